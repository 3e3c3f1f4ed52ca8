// The items: product with its specific groups, the item taxes, the returned-goods tax, the
// item observations and the item value.
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader_internal.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using dfe::tcDe10;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::TRUViXmlNode;
using leitura::Tabela;

namespace {

// The situation groups of ICMS in the order they are read: with several in one ICMS, the
// last read sets the fields.
constexpr const char* kGruposICMS[] = {
    "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",    "ICMS40",
    "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",    "ICMSSN101",
    "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart",  "ICMSST",
};

}  // namespace

void TNFeXmlReader::Ler_det(TNo no) {
  TDetCollectionItem& item = nfe_->Det.New();
  // Numbered by position; the nItem attribute is not trusted.
  item.Prod.nItem = nfe_->Det.Count();
  item.infAdProd = Texto(no, "infAdProd");
  Ler_prod(Filho(no, "prod"), item.Prod);
  Ler_imposto(Filho(no, "imposto"), item.Imposto);
  if (TNo devol = Filho(no, "impostoDevol")) {
    item.pDevol = Moeda(devol, "pDevol");
    if (TNo ipi = Filho(devol, "IPI")) item.vIPIDevol = Moeda(ipi, "vIPIDevol");
  }
  Ler_obsItem(Filho(no, "obsItem"), item);
  item.vItem = Moeda(no, "vItem");
  if (TNo e = Filho(no, "DFeReferenciado")) Ler_DFeReferenciado(e, *item.DFeReferenciado);
}

void TNFeXmlReader::Ler_prod(TNo no, TProd& p) const {
  if (no == nullptr) return;
  const bool desde400 = Versao() >= 4.0;
  p.cProd = Texto(no, "cProd");
  p.cEAN = Texto(no, "cEAN");
  p.cBarra = Texto(no, "cBarra");
  p.xProd = Texto(no, "xProd");
  p.NCM = Texto(no, "NCM");
  p.CEST = Texto(no, "CEST");
  if (desde400) {
    p.indEscala = Tabela(StrToIndEscala, Texto(no, "indEscala"));
    p.CNPJFab = Texto(no, "CNPJFab");
    p.cBenef = Texto(no, "cBenef");
    for (const TRUViXmlNode* cred : no->Childrens().FindAll("gCred")) {
      TCredPresumidoCollectionItem& c = p.CredPresumido.New();
      const dfe::TRUViXMLNodeList& filhos = cred->Childrens();
      c.cCredPresumido = Texto(filhos.FindAnyNs("cCredPresumido"));
      c.pCredPresumido = Decimal(filhos.FindAnyNs("pCredPresumido"), tcDe4);
      c.vCredPresumido = Decimal(filhos.FindAnyNs("vCredPresumido"));
    }
  }
  p.tpCredPresIBSZFM = Codigo(no, "tpCredPresIBSZFM", dfe::StrToTpCredPresIBSZFM);
  p.EXTIPI = Texto(no, "EXTIPI");
  p.CFOP = Texto(no, "CFOP");
  p.uCom = Texto(no, "uCom");
  p.qCom = Moeda(no, "qCom", tcDe4);
  p.vUnCom = Decimal(no, "vUnCom", tcDe10);
  p.vProd = Moeda(no, "vProd");
  p.cEANTrib = Texto(no, "cEANTrib");
  p.cBarraTrib = Texto(no, "cBarraTrib");
  p.uTrib = Texto(no, "uTrib");
  p.qTrib = Moeda(no, "qTrib", tcDe4);
  p.vUnTrib = Decimal(no, "vUnTrib", tcDe10);
  p.vFrete = Moeda(no, "vFrete");
  p.vSeg = Moeda(no, "vSeg");
  p.vDesc = Moeda(no, "vDesc");
  p.vOutro = Moeda(no, "vOutro");
  p.IndTot = Tabela(StrToIndicadorTotal, Texto(no, "indTot"));
  p.xPed = Texto(no, "xPed");
  p.nItemPed = Texto(no, "nItemPed");
  p.nRECOPI = Texto(no, "nRECOPI");
  p.nFCI = Texto(no, "nFCI");
  p.indBemMovelUsado = Codigo(no, "indBemMovelUsado", dfe::StrToIndicadorEx);
  for (const TRUViXmlNode* nve : no->Childrens().FindAll("NVE")) p.NVE.New().NVE = Texto(nve);
  for (const TRUViXmlNode* di : no->Childrens().FindAll("DI")) Ler_DI(di, p);
  for (const TRUViXmlNode* e : no->Childrens().FindAll("detExport")) Ler_detExport(e, p);
  for (const TRUViXmlNode* r : no->Childrens().FindAll("rastro")) Ler_rastro(r, p);
  if (TNo nff = Filho(no, "infProdNFF")) {
    p.infProdNFF->cProdFisco = Texto(nff, "cProdFisco");
    p.infProdNFF->cOperNFF = Texto(nff, "cOperNFF");
  }
  if (TNo emb = Filho(no, "infProdEmb")) {
    p.infProdEmb->xEmb = Texto(emb, "xEmb");
    p.infProdEmb->qVolEmb = Moeda(emb, "qVolEmb", tcDe3);
    p.infProdEmb->uEmb = Texto(emb, "uEmb");
  }
  if (TNo e = Filho(no, "veicProd")) Ler_veicProd(e, *p.veicProd);
  for (const TRUViXmlNode* m : no->Childrens().FindAll("med")) Ler_med(m, p);
  for (const TRUViXmlNode* a : no->Childrens().FindAll("arma")) Ler_arma(a, p);
  if (TNo e = Filho(no, "comb")) Ler_comb(e, *p.comb);
}

void TNFeXmlReader::Ler_DI(TNo no, TProd& p) const {
  TDICollectionItem& di = p.DI.New();
  di.nDi = Texto(no, "nDI");
  di.dDi = Data(no, "dDI");
  di.xLocDesemb = Texto(no, "xLocDesemb");
  di.UFDesemb = Texto(no, "UFDesemb");
  di.dDesemb = Data(no, "dDesemb");
  // Read as numbers, so "01" and "1" are the same code.
  di.tpViaTransp = Tabela(StrToTipoViaTransp, rtl::IntToStr(Inteiro(no, "tpViaTransp")));
  di.vAFRMM = Moeda(no, "vAFRMM");
  di.tpIntermedio = Tabela(StrToTipoIntermedio, rtl::IntToStr(Inteiro(no, "tpIntermedio")));
  di.CNPJ = ObterCNPJCPF(no);
  di.UFTerceiro = Texto(no, "UFTerceiro");
  di.cExportador = Texto(no, "cExportador");
  for (const TRUViXmlNode* a : no->Childrens().FindAll("adi")) {
    TAdiCollectionItem& adi = di.adi.New();
    adi.nAdicao = Inteiro(a, "nAdicao");
    adi.nSeqAdi = Inteiro(a, "nSeqAdic");
    adi.cFabricante = Texto(a, "cFabricante");
    adi.vDescDI = Moeda(a, "vDescDI");
    adi.nDraw = Texto(a, "nDraw");
  }
}

void TNFeXmlReader::Ler_detExport(TNo no, TProd& p) const {
  TdetExportCollectionItem& e = p.detExport.New();
  e.nDraw = Texto(no, "nDraw");
  if (TNo ind = Filho(no, "exportInd")) {
    e.nRE = Texto(ind, "nRE");
    e.chNFe = Texto(ind, "chNFe");
    e.qExport = Moeda(ind, "qExport", tcDe4);
  }
}

void TNFeXmlReader::Ler_rastro(TNo no, TProd& p) const {
  TRastroCollectionItem& r = p.rastro.New();
  r.nLote = Texto(no, "nLote");
  r.qLote = Moeda(no, "qLote", tcDe3);
  r.dFab = Data(no, "dFab");
  r.dVal = Data(no, "dVal");
  r.cAgreg = Texto(no, "cAgreg");
}

void TNFeXmlReader::Ler_veicProd(TNo no, TveicProd& v) const {
  if (no == nullptr) return;
  v.tpOP = Tabela(StrToTipoOperacao, Texto(no, "tpOp"));
  v.chassi = Texto(no, "chassi");
  v.cCor = Texto(no, "cCor");
  v.xCor = Texto(no, "xCor");
  v.pot = Texto(no, "pot");
  v.Cilin = Texto(no, "cilin");
  v.pesoL = Texto(no, "pesoL");
  v.pesoB = Texto(no, "pesoB");
  v.nSerie = Texto(no, "nSerie");
  v.tpComb = Texto(no, "tpComb");
  v.nMotor = Texto(no, "nMotor");
  v.CMT = Texto(no, "CMT");
  v.dist = Texto(no, "dist");
  v.anoMod = Inteiro(no, "anoMod");
  v.anoFab = Inteiro(no, "anoFab");
  v.tpPint = Texto(no, "tpPint");
  v.tpVeic = Inteiro(no, "tpVeic");
  v.espVeic = Inteiro(no, "espVeic");
  v.VIN = Texto(no, "VIN");
  v.condVeic = Tabela(StrToCondicaoVeiculo, Texto(no, "condVeic"));
  v.cMod = Texto(no, "cMod");
  v.cCorDENATRAN = Texto(no, "cCorDENATRAN");
  v.lota = Inteiro(no, "lota");
  v.tpRest = Inteiro(no, "tpRest");
}

void TNFeXmlReader::Ler_med(TNo no, TProd& p) const {
  TMedCollectionItem& m = p.med.New();
  m.cProdANVISA = Texto(no, "cProdANVISA");
  m.xMotivoIsencao = Texto(no, "xMotivoIsencao");
  m.nLote = Texto(no, "nLote");
  m.qLote = Moeda(no, "qLote", tcDe3);
  m.dFab = Data(no, "dFab");
  m.dVal = Data(no, "dVal");
  m.vPMC = Moeda(no, "vPMC");
}

void TNFeXmlReader::Ler_arma(TNo no, TProd& p) const {
  TArmaCollectionItem& a = p.arma.New();
  a.tpArma = Tabela(StrToTipoArma, Texto(no, "tpArma"));
  a.nSerie = Texto(no, "nSerie");
  a.nCano = Texto(no, "nCano");
  a.descr = Texto(no, "descr");
}

void TNFeXmlReader::Ler_comb(TNo no, TComb& c) const {
  if (no == nullptr) return;
  c.cProdANP = Inteiro(no, "cProdANP");
  c.pMixGN = Moeda(no, "pMixGN", tcDe4);
  c.descANP = Texto(no, "descANP");
  c.pGLP = Moeda(no, "pGLP", tcDe4);
  c.pGNn = Moeda(no, "pGNn", tcDe4);
  c.pGNi = Moeda(no, "pGNi", tcDe4);
  c.vPart = Moeda(no, "vPart");
  c.CODIF = Texto(no, "CODIF");
  c.qTemp = Moeda(no, "qTemp", tcDe4);
  c.UFcons = Texto(no, "UFCons");
  // An older spelling the writer never uses; ICMSCons below overrides it when present.
  c.ICMSCons.UFcons = Texto(no, "UFcons");
  if (TNo cide = Filho(no, "CIDE")) {
    c.CIDE.qBCProd = Moeda(cide, "qBCProd", tcDe4);
    c.CIDE.vAliqProd = Moeda(cide, "vAliqProd", tcDe4);
    c.CIDE.vCIDE = Moeda(cide, "vCIDE");
  }
  if (TNo enc = Filho(no, "encerrante")) {
    c.encerrante.nBico = Inteiro(enc, "nBico");
    c.encerrante.nBomba = Inteiro(enc, "nBomba");
    c.encerrante.nTanque = Inteiro(enc, "nTanque");
    c.encerrante.vEncIni = Moeda(enc, "vEncIni", tcDe3);
    c.encerrante.vEncFin = Moeda(enc, "vEncFin", tcDe3);
  }
  c.pBio = Moeda(no, "pBio", tcDe4);
  for (const TRUViXmlNode* o : no->Childrens().FindAll("origComb")) {
    TorigCombCollectionItem& orig = c.origComb.New();
    orig.indImport = Tabela(StrToIndImport, Texto(o, "indImport"));
    orig.cUFOrig = Inteiro(o, "cUFOrig");
    orig.pOrig = Moeda(o, "pOrig", tcDe4);
  }
  if (TNo icms = Filho(no, "ICMSComb")) {
    c.ICMS.vBCICMS = Moeda(icms, "vBCICMS");
    c.ICMS.vICMS = Moeda(icms, "vICMS");
    c.ICMS.vBCICMSST = Moeda(icms, "vBCICMSST");
    c.ICMS.vICMSST = Moeda(icms, "vICMSST");
  }
  if (TNo inter = Filho(no, "ICMSInter")) {
    c.ICMSInter.vBCICMSSTDest = Moeda(inter, "vBCICMSSTDest");
    c.ICMSInter.vICMSSTDest = Moeda(inter, "vICMSSTDest");
  }
  if (TNo cons = Filho(no, "ICMSCons")) {
    c.ICMSCons.vBCICMSSTCons = Moeda(cons, "vBCICMSSTCons");
    c.ICMSCons.vICMSSTCons = Moeda(cons, "vICMSSTCons");
    c.ICMSCons.UFcons = Texto(cons, "UFCons");
  }
}

void TNFeXmlReader::Ler_imposto(TNo no, TImposto& imp) const {
  if (no == nullptr) return;
  imp.vTotTrib = Moeda(no, "vTotTrib");

  if (TNo icms = Filho(no, "ICMS")) {
    for (const char* grupo : kGruposICMS)
      if (TNo situacao = Filho(icms, grupo)) Ler_ICMS(situacao, imp.ICMS);
    // The partition and transfer groups share their codes with the plain groups; the model
    // tells them apart by their own members.
    dfe::TCSTIcms& cst = imp.ICMS.CST;
    if (icms->Childrens().FindAnyNs("ICMSPart") != nullptr) {
      if (cst == dfe::cst10) cst = dfe::cstPart10;
      else if (cst == dfe::cst90) cst = dfe::cstPart90;
    } else if (icms->Childrens().FindAnyNs("ICMSST") != nullptr) {
      if (cst == dfe::cst41) cst = dfe::cstRep41;
      else if (cst == dfe::cst60) cst = dfe::cstRep60;
    }
  }

  if (TNo uf = Filho(no, "ICMSUFDest")) {
    TICMSUFDest& d = *imp.ICMSUFDest;
    d.vBCUFDest = Moeda(uf, "vBCUFDest");
    d.vBCFCPUFDest = Moeda(uf, "vBCFCPUFDest");
    d.pFCPUFDest = Moeda(uf, "pFCPUFDest");
    d.pICMSUFDest = Moeda(uf, "pICMSUFDest");
    d.pICMSInter = Moeda(uf, "pICMSInter");
    d.pICMSInterPart = Moeda(uf, "pICMSInterPart");
    d.vFCPUFDest = Moeda(uf, "vFCPUFDest");
    d.vICMSUFDest = Moeda(uf, "vICMSUFDest");
    d.vICMSUFRemet = Moeda(uf, "vICMSUFRemet");
  }

  if (TNo e = Filho(no, "IPI")) Ler_IPI(e, *imp.IPI);

  if (TNo ii = Filho(no, "II")) {
    imp.II.vBc = Moeda(ii, "vBC");
    imp.II.vDespAdu = Moeda(ii, "vDespAdu");
    imp.II.vII = Moeda(ii, "vII");
    imp.II.vIOF = Moeda(ii, "vIOF");
  }

  Ler_PIS(Filho(no, "PIS"), imp.PIS);
  if (TNo st = Filho(no, "PISST")) {
    TPISST& p = *imp.PISST;
    p.vBc = Moeda(st, "vBC");
    p.pPis = Moeda(st, "pPIS");
    p.qBCProd = Moeda(st, "qBCProd", tcDe4);
    p.vAliqProd = Moeda(st, "vAliqProd", tcDe4);
    p.vPIS = Moeda(st, "vPIS");
    p.indSomaPISST = Tabela(StrToIndSomaPISST, Texto(st, "indSomaPISST"));
  }

  Ler_COFINS(Filho(no, "COFINS"), imp.COFINS);
  if (TNo st = Filho(no, "COFINSST")) {
    TCOFINSST& c = *imp.COFINSST;
    c.vBC = Moeda(st, "vBC");
    c.pCOFINS = Moeda(st, "pCOFINS");
    c.qBCProd = Moeda(st, "qBCProd", tcDe4);
    c.vAliqProd = Moeda(st, "vAliqProd", tcDe4);
    c.vCOFINS = Moeda(st, "vCOFINS");
    c.indSomaCOFINSST = Tabela(StrToIndSomaCOFINSST, Texto(st, "indSomaCOFINSST"));
  }

  if (TNo e = Filho(no, "ISSQN")) Ler_ISSQN(e, *imp.ISSQN);
  if (TNo e = Filho(no, "IS")) Ler_ISel(e, *imp.ISel);
  if (TNo e = Filho(no, "IBSCBS")) Ler_IBSCBS(e, *imp.IBSCBS);
}

void TNFeXmlReader::Ler_ICMS(TNo no, TICMS& i) const {
  // Every field is read, the ones the situation does not use included; the situation is
  // the group's CST or CSOSN, not its name.
  i.orig = Codigo(no, "orig", dfe::StrToOrigemMercadoria);
  i.CST = Codigo(no, "CST", dfe::StrToCSTIcms);
  i.CSOSN = Codigo(no, "CSOSN", dfe::StrToCSOSNIcms);
  i.modBC = Tabela(StrToDeterminacaoBaseIcms, Texto(no, "modBC"));
  i.pRedBC = Moeda(no, "pRedBC");
  i.vBC = Moeda(no, "vBC");
  i.pICMS = Moeda(no, "pICMS");
  i.vICMSOp = Moeda(no, "vICMSOp");
  i.pDif = Moeda(no, "pDif", tcDe4);
  i.vICMSDif = Moeda(no, "vICMSDif");
  i.vICMS = Moeda(no, "vICMS");
  i.vBCFCP = Moeda(no, "vBCFCP");
  i.pFCP = Moeda(no, "pFCP");
  i.vFCP = Moeda(no, "vFCP");
  i.modBCST = Tabela(StrToDeterminacaoBaseIcmsST, Texto(no, "modBCST"));
  i.pMVAST = Moeda(no, "pMVAST");
  i.pRedBCST = Moeda(no, "pRedBCST");
  i.vBCST = Moeda(no, "vBCST");
  i.pICMSST = Moeda(no, "pICMSST");
  i.vICMSST = Moeda(no, "vICMSST");
  i.vBCFCPST = Moeda(no, "vBCFCPST");
  i.pFCPST = Moeda(no, "pFCPST");
  i.vFCPST = Moeda(no, "vFCPST");
  i.UFST = Texto(no, "UFST");
  i.pBCOp = Moeda(no, "pBCOp");
  i.vBCSTRet = Moeda(no, "vBCSTRet");
  i.vICMSSTRet = Moeda(no, "vICMSSTRet");
  i.vICMSDeson = Moeda(no, "vICMSDeson");
  i.vBCFCPSTRet = Moeda(no, "vBCFCPSTRet");
  i.pFCPSTRet = Moeda(no, "pFCPSTRet");
  i.vFCPSTRet = Moeda(no, "vFCPSTRet");
  i.pST = Moeda(no, "pST", tcDe4);
  i.motDesICMS = Tabela(StrToMotivoDesoneracaoICMS, Texto(no, "motDesICMS"));
  i.pCredSN = Moeda(no, "pCredSN");
  i.vCredICMSSN = Moeda(no, "vCredICMSSN");
  i.vBCSTDest = Moeda(no, "vBCSTDest");
  i.vICMSSTDest = Moeda(no, "vICMSSTDest");
  i.pRedBCEfet = Moeda(no, "pRedBCEfet");
  i.vBCEfet = Moeda(no, "vBCEfet");
  i.pICMSEfet = Moeda(no, "pICMSEfet");
  i.vICMSEfet = Moeda(no, "vICMSEfet");
  i.vICMSSubstituto = Moeda(no, "vICMSSubstituto");
  i.vICMSSTDeson = Moeda(no, "vICMSSTDeson");
  i.motDesICMSST = Tabela(StrToMotivoDesoneracaoICMS, Texto(no, "motDesICMSST"));
  i.pFCPDif = Moeda(no, "pFCPDif", tcDe4);
  i.vFCPDif = Moeda(no, "vFCPDif");
  i.vFCPEfet = Moeda(no, "vFCPEfet");
  i.adRemICMS = Moeda(no, "adRemICMS", tcDe4);
  i.vICMSMono = Moeda(no, "vICMSMono");
  i.adRemICMSReten = Moeda(no, "adRemICMSReten", tcDe4);
  i.vICMSMonoReten = Moeda(no, "vICMSMonoReten");
  i.vICMSMonoDif = Moeda(no, "vICMSMonoDif");
  i.adRemICMSRet = Moeda(no, "adRemICMSRet", tcDe4);
  i.vICMSMonoRet = Moeda(no, "vICMSMonoRet");
  i.qBCMono = Moeda(no, "qBCMono");
  i.qBCMonoReten = Moeda(no, "qBCMonoReten");
  i.pRedAdRem = Moeda(no, "pRedAdRem");
  if (i.pRedAdRem != 0) i.motRedAdRem = Tabela(StrToMotRedAdRem, Texto(no, "motRedAdRem"));
  i.qBCMonoRet = Moeda(no, "qBCMonoRet");
  i.vICMSMonoOp = Moeda(no, "vICMSMonoOp");
  i.qBCMonoDif = Moeda(no, "qBCMonoDif");
  i.adRemICMSDif = Moeda(no, "adRemICMSDif", tcDe4);
  const std::string deduz = Texto(no, "indDeduzDeson");
  i.indDeduzDeson = deduz == "1" ? dfe::tieSim : deduz == "0" ? dfe::tieNao : dfe::tieNenhum;
  i.cBenefRBC = Texto(no, "cBenefRBC");
}

void TNFeXmlReader::Ler_IPI(TNo no, TIPI& ipi) const {
  if (no == nullptr) return;
  ipi.clEnq = Texto(no, "clEnq");
  ipi.CNPJProd = Texto(no, "CNPJProd");
  ipi.cSelo = Texto(no, "cSelo");
  ipi.qSelo = Inteiro64(no, "qSelo");
  ipi.cEnq = Texto(no, "cEnq");
  // A group with neither IPITrib nor IPINT keeps the non-taxed code of the operation.
  ipi.CST = nfe_->Ide.tpNF == dfe::tnEntrada ? ipi53 : ipi03;
  if (TNo trib = Filho(no, "IPITrib")) {
    ipi.CST = Tabela(StrToCstIpi, Texto(trib, "CST"));
    ipi.vBC = Moeda(trib, "vBC");
    ipi.qUnid = Moeda(trib, "qUnid", tcDe4);
    ipi.vUnid = Moeda(trib, "vUnid", tcDe4);
    ipi.pIPI = Moeda(trib, "pIPI");
    ipi.vIPI = Moeda(trib, "vIPI");
  }
  if (TNo nt = Filho(no, "IPINT")) ipi.CST = Tabela(StrToCstIpi, Texto(nt, "CST"));
}

void TNFeXmlReader::Ler_PIS(TNo no, TPIS& pis) const {
  if (no == nullptr) return;
  if (TNo g = Filho(no, "PISAliq")) {
    pis.CST = Codigo(g, "CST", dfe::StrToCSTPis);
    pis.vBC = Moeda(g, "vBC");
    pis.pPIS = Moeda(g, "pPIS");
    pis.vPIS = Moeda(g, "vPIS");
  }
  if (TNo g = Filho(no, "PISQtde")) {
    pis.CST = Codigo(g, "CST", dfe::StrToCSTPis);
    pis.qBCProd = Moeda(g, "qBCProd", tcDe4);
    pis.vAliqProd = Moeda(g, "vAliqProd", tcDe4);
    pis.vPIS = Moeda(g, "vPIS");
  }
  if (TNo g = Filho(no, "PISNT")) pis.CST = Codigo(g, "CST", dfe::StrToCSTPis);
  if (TNo g = Filho(no, "PISOutr")) {
    pis.CST = Codigo(g, "CST", dfe::StrToCSTPis);
    pis.vBC = Moeda(g, "vBC");
    pis.pPIS = Moeda(g, "pPIS");
    pis.qBCProd = Moeda(g, "qBCProd", tcDe4);
    pis.vAliqProd = Moeda(g, "vAliqProd", tcDe4);
    pis.vPIS = Moeda(g, "vPIS");
  }
}

void TNFeXmlReader::Ler_COFINS(TNo no, TCOFINS& cofins) const {
  if (no == nullptr) return;
  if (TNo g = Filho(no, "COFINSAliq")) {
    cofins.CST = Codigo(g, "CST", dfe::StrToCSTCofins);
    cofins.vBC = Moeda(g, "vBC");
    cofins.pCOFINS = Moeda(g, "pCOFINS");
    cofins.vCOFINS = Moeda(g, "vCOFINS");
  }
  if (TNo g = Filho(no, "COFINSQtde")) {
    cofins.CST = Codigo(g, "CST", dfe::StrToCSTCofins);
    cofins.qBCProd = Moeda(g, "qBCProd", tcDe4);
    cofins.vAliqProd = Moeda(g, "vAliqProd", tcDe4);
    cofins.vCOFINS = Moeda(g, "vCOFINS");
  }
  if (TNo g = Filho(no, "COFINSNT")) cofins.CST = Codigo(g, "CST", dfe::StrToCSTCofins);
  if (TNo g = Filho(no, "COFINSOutr")) {
    cofins.CST = Codigo(g, "CST", dfe::StrToCSTCofins);
    cofins.vBC = Moeda(g, "vBC");
    cofins.pCOFINS = Moeda(g, "pCOFINS");
    cofins.qBCProd = Moeda(g, "qBCProd", tcDe4);
    cofins.vAliqProd = Moeda(g, "vAliqProd", tcDe4);
    cofins.vCOFINS = Moeda(g, "vCOFINS");
  }
}

void TNFeXmlReader::Ler_ISSQN(TNo no, TISSQN& s) const {
  if (no == nullptr) return;
  s.vBC = Moeda(no, "vBC");
  s.vAliq = Moeda(no, "vAliq");
  s.vISSQN = Moeda(no, "vISSQN");
  s.cMunFG = Inteiro(no, "cMunFG");
  s.cListServ = Texto(no, "cListServ");
  s.cSitTrib = Tabela(StrToISSQNcSitTrib, Texto(no, "cSitTrib"));
  s.vDeducao = Moeda(no, "vDeducao");
  s.vOutro = Moeda(no, "vOutro");
  s.vDescIncond = Moeda(no, "vDescIncond");
  s.vDescCond = Moeda(no, "vDescCond");
  s.vISSRet = Moeda(no, "vISSRet");
  s.indISS = Tabela(StrToIndISS, Texto(no, "indISS"));
  s.cServico = Texto(no, "cServico");
  s.cMun = Inteiro(no, "cMun");
  s.cPais = Inteiro(no, "cPais");
  s.nProcesso = Texto(no, "nProcesso");
  s.indIncentivo = Codigo(no, "indIncentivo", dfe::StrToIndIncentivo);
}

void TNFeXmlReader::Ler_obsItem(TNo no, TDetCollectionItem& item) const {
  if (no == nullptr) return;
  auto ler = [this](TNo obs, TGrupoOpcional<TobsItem>& destino) {
    if (obs == nullptr) return;
    if (const dfe::TRUViXmlAttribute* campo = obs->Attributes().Items("xCampo"))
      destino->xCampo = campo->Content();
    destino->xTexto = Texto(obs, "xTexto");
  };
  ler(Filho(no, "obsCont"), item.obsCont);
  ler(Filho(no, "obsFisco"), item.obsFisco);
}

}  // namespace nfe

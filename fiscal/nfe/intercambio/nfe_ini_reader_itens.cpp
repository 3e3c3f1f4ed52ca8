// The item sections of TNFeIniReader: "Produto"nnn with its detail sections, and the item's
// tax sections ("ICMS"nnn to "ISSQN"nnn, then the reform groups of the base).
#include "fiscal/nfe/intercambio/nfe_ini_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using intercambio::kFim;
using intercambio::Numerada;

namespace {

std::string ItemIniReader(int n) { return rtl::IntToStrZero(n, 3); }

}  // namespace

void TNFeIniReader::LerItens(const TLeitor& l) const {
  for (int n = 1;; ++n) {
    const std::string nnn = ItemIniReader(n);
    const std::string& sec = l.Secao("Produto" + nnn, "det" + nnn);
    // "Codigo" comes before "cProd" in this one test; a key present but empty does not end
    // the list.
    if (l.Texto(sec, {"Codigo", "cProd"}, kFim) == kFim) break;
    TDetCollectionItem& item = nfe_.Det.New();
    item.Prod.nItem = n;
    LerProduto(l, sec, item);
    LerDetalhesProduto(l, item, n);
    LerImpostoItem(l, item.Imposto, n);
    const std::string obsCont = "obsContItem" + nnn;
    item.obsCont->xCampo = l.Ler(obsCont, "xCampo");
    item.obsCont->xTexto = l.Ler(obsCont, "xTexto");
    const std::string obsFisco = "obsFiscoItem" + nnn;
    item.obsFisco->xCampo = l.Ler(obsFisco, "xCampo");
    item.obsFisco->xTexto = l.Ler(obsFisco, "xTexto");
    Ler_DFeReferenciado(l.Ini(), *item.DFeReferenciado, n);
  }
}

void TNFeIniReader::LerProduto(const TLeitor& l, const std::string& sec,
                               TDetCollectionItem& item) const {
  TProd& p = item.Prod;
  bool ok = false;
  p.cProd = l.Texto(sec, {"cProd", "Codigo"});
  if (!l.Ler(sec, "cEAN").empty() || !l.Ler(sec, "EAN").empty())
    p.cEAN = l.Texto(sec, {"cEAN", "EAN"});
  p.cBarra = l.Ler(sec, "cBarra");
  p.xProd = l.Texto(sec, {"xProd", "Descricao"});
  p.NCM = l.Ler(sec, "NCM");
  p.CEST = l.Ler(sec, "CEST");
  p.indEscala = StrToIndEscala(ok, l.Ler(sec, "indEscala"));
  p.CNPJFab = l.Ler(sec, "CNPJFab");
  p.cBenef = l.Ler(sec, "cBenef");
  p.tpCredPresIBSZFM = dfe::StrToTpCredPresIBSZFM(l.Ler(sec, "tpCredPresIBSZFM"));
  p.EXTIPI = l.Ler(sec, "EXTIPI");
  p.CFOP = l.Ler(sec, "CFOP");
  p.uCom = l.Texto(sec, {"uCom", "Unidade"});
  p.qCom = l.Valor(sec, {"qCom", "Quantidade"});
  p.vUnCom = l.Real(sec, {"vUnCom", "ValorUnitario"});
  p.vProd = l.Valor(sec, {"vProd", "ValorTotal"});
  const std::string cEANTrib = l.Ler(sec, "cEANTrib");
  if (!cEANTrib.empty()) p.cEANTrib = cEANTrib;
  p.cBarraTrib = l.Ler(sec, "cBarraTrib");
  p.uTrib = l.Ler(sec, "uTrib", p.uCom);
  p.qTrib = l.Valor(sec, {"qTrib"}, p.qCom);
  p.vUnTrib = l.Real(sec, {"vUnTrib"}, p.vUnCom);
  p.vFrete = l.Valor(sec, {"vFrete"});
  p.vSeg = l.Valor(sec, {"vSeg"});
  p.vDesc = l.Valor(sec, {"vDesc", "ValorDesconto"});
  p.vOutro = l.Valor(sec, {"vOutro"});
  p.IndTot = StrToIndicadorTotal(ok, l.Ler(sec, "indTot", "1"));
  p.xPed = l.Ler(sec, "xPed");
  p.nItemPed = l.Ler(sec, "nItemPed");
  p.nFCI = l.Ler(sec, "nFCI");
  p.nRECOPI = l.Ler(sec, "nRECOPI");
  p.indBemMovelUsado = dfe::StrToIndicadorEx(l.Ler(sec, "indBemMovelUsado"));
  item.infAdProd = l.Ler(sec, "infAdProd");
  item.pDevol = l.Valor(sec, {"pDevol"});
  item.vIPIDevol = l.Valor(sec, {"vIPIDevol"});
  item.Imposto.vTotTrib = l.Valor(sec, {"vTotTrib"});
  item.vItem = l.Valor(sec, {"vItem"});
}

void TNFeIniReader::LerDetalhesProduto(const TLeitor& l, TDetCollectionItem& item,
                                       int n) const {
  TProd& p = item.Prod;
  const std::string nnn = ItemIniReader(n);
  bool ok = false;

  // These four lists end at an empty key only.
  for (int k = 1;; ++k) {
    const std::string sec = "gCred" + nnn + rtl::IntToStr(k);
    const std::string codigo = l.Ler(sec, "cCredPresumido");
    if (codigo.empty()) break;
    TCredPresumidoCollectionItem& c = p.CredPresumido.New();
    c.cCredPresumido = codigo;
    c.pCredPresumido = l.Real(sec, {"pCredPresumido"});
    c.vCredPresumido = l.Real(sec, {"vCredPresumido"});
  }
  for (int k = 1;; ++k) {
    const std::string codigo = l.Ler(Numerada("NVE" + nnn, k), "NVE");
    if (codigo.empty()) break;
    p.NVE.New().NVE = codigo;
  }
  for (int k = 1;; ++k) {
    const std::string sec = Numerada("rastro" + nnn, k);
    const std::string lote = l.Ler(sec, "nLote");
    if (lote.empty()) break;
    TRastroCollectionItem& r = p.rastro.New();
    r.nLote = lote;
    r.qLote = l.Valor(sec, {"qLote"});
    r.dFab = l.Data(sec, {"dFab"});
    r.dVal = l.Data(sec, {"dVal"});
    r.cAgreg = l.Ler(sec, "cAgreg");
  }
  for (int d = 1;; ++d) {
    const std::string ddd = nnn + ItemIniReader(d);
    const std::string sec = "DI" + ddd;
    // The old name before the tag, unlike the other keys.
    const std::string nDi = l.Texto(sec, {"NumeroDI", "nDi"});
    if (nDi.empty()) break;
    TDICollectionItem& di = p.DI.New();
    di.nDi = nDi;
    di.dDi = l.Data(sec, {"dDi", "DataRegistroDI"});
    di.xLocDesemb = l.Texto(sec, {"xLocDesemb", "LocalDesembaraco"});
    di.UFDesemb = l.Texto(sec, {"UFDesemb", "UFDesembaraco"});
    di.dDesemb = l.Data(sec, {"dDesemb", "DataDesembaraco"});
    di.cExportador = l.Texto(sec, {"cExportador", "CodigoExportador"});
    di.tpViaTransp = StrToTipoViaTransp(ok, l.Ler(sec, "tpViaTransp"));
    di.vAFRMM = l.Valor(sec, {"vAFRMM"});
    di.tpIntermedio = StrToTipoIntermedio(ok, l.Ler(sec, "tpIntermedio"));
    di.CNPJ = l.Ler(sec, "CNPJ");
    di.UFTerceiro = l.Ler(sec, "UFTerceiro");
    for (int a = 1;; ++a) {
      const std::string aaa = ddd + ItemIniReader(a);
      const std::string& adi = l.Secao("LADI" + aaa, "adi" + aaa);
      const std::string nAdicao = l.Texto(adi, {"nAdicao", "NumeroAdicao"}, kFim);
      if (nAdicao.empty() || nAdicao == kFim) break;
      TAdiCollectionItem& ad = di.adi.New();
      ad.nAdicao = rtl::StrToInt(nAdicao);
      ad.nSeqAdi = static_cast<int>(l.Inteiro(adi, {"nSeqAdi"}, a));
      ad.cFabricante = l.Texto(adi, {"cFabricante", "CodigoFabricante"});
      ad.vDescDI = l.Valor(adi, {"vDescDI", "DescontoADI"});
      ad.nDraw = l.Ler(adi, "nDraw");
    }
  }
  for (int k = 1;; ++k) {
    const std::string sec = Numerada("detExport" + nnn, k);
    if (!l.Preenchido(sec, "nRE") && !l.Preenchido(sec, "chNFe") && !l.Preenchido(sec, "nDraw"))
      break;
    TdetExportCollectionItem& e = p.detExport.New();
    e.nDraw = l.Ler(sec, "nDraw");
    e.nRE = l.Ler(sec, "nRE");
    e.chNFe = l.Ler(sec, "chNFe");
    e.qExport = l.Valor(sec, {"qExport"});
  }

  const std::string devol = "impostoDevol" + nnn;
  if (l.Preenchido(devol, "pDevol")) {
    item.pDevol = l.Valor(devol, {"pDevol"});
    item.vIPIDevol = l.Valor(devol, {"vIPIDevol"});
  }

  const std::string& veic = l.Secao("Veiculo" + nnn, "veicProd" + nnn);
  if (l.Preenchido(veic, "Chassi")) {
    TveicProd& v = *p.veicProd;
    v.tpOP = StrToTipoOperacao(ok, l.Ler(veic, "tpOP", "0"));
    v.chassi = l.Ler(veic, "Chassi");
    v.cCor = l.Ler(veic, "cCor");
    v.xCor = l.Ler(veic, "xCor");
    v.pot = l.Ler(veic, "pot");
    v.Cilin = l.Texto(veic, {"Cilin", "CM3"});
    v.pesoL = l.Ler(veic, "pesoL");
    v.pesoB = l.Ler(veic, "pesoB");
    v.nSerie = l.Ler(veic, "nSerie");
    v.tpComb = l.Ler(veic, "tpComb");
    v.nMotor = l.Ler(veic, "nMotor");
    v.CMT = l.Texto(veic, {"CMT", "CMKG"});
    v.dist = l.Ler(veic, "dist");
    v.anoMod = static_cast<int>(l.Inteiro(veic, {"anoMod"}));
    v.anoFab = static_cast<int>(l.Inteiro(veic, {"anoFab"}));
    v.tpPint = l.Ler(veic, "tpPint");
    v.tpVeic = static_cast<int>(l.Inteiro(veic, {"tpVeic"}));
    v.espVeic = static_cast<int>(l.Inteiro(veic, {"espVeic"}));
    v.VIN = l.Ler(veic, "VIN");
    v.condVeic = StrToCondicaoVeiculo(ok, l.Ler(veic, "condVeic", "1"));
    v.cMod = l.Ler(veic, "cMod");
    v.cCorDENATRAN = l.Ler(veic, "cCorDENATRAN");
    v.lota = static_cast<int>(l.Inteiro(veic, {"lota"}));
    v.tpRest = static_cast<int>(l.Inteiro(veic, {"tpRest"}));
  }

  for (int k = 1;; ++k) {
    const std::string& sec = l.Secao(Numerada("Medicamento" + nnn, k), Numerada("med" + nnn, k));
    if (!l.Preenchido(sec, "cProdANVISA")) break;
    TMedCollectionItem& m = p.med.New();
    m.cProdANVISA = l.Ler(sec, "cProdANVISA");
    m.xMotivoIsencao = l.Ler(sec, "xMotivoIsencao");
    m.nLote = l.Ler(sec, "nLote");
    m.qLote = l.Valor(sec, {"qLote"});
    m.dFab = l.Data(sec, {"dFab"});
    m.dVal = l.Data(sec, {"dVal"});
    m.vPMC = l.Valor(sec, {"vPMC"});
  }
  for (int k = 1;; ++k) {
    const std::string sec = Numerada("Arma" + nnn, k);
    if (!l.Preenchido(sec, "nSerie")) break;
    TArmaCollectionItem& a = p.arma.New();
    a.tpArma = StrToTipoArma(ok, l.Ler(sec, "tpArma", "0"));
    a.nSerie = l.Ler(sec, "nSerie");
    a.nCano = l.Ler(sec, "nCano");
    a.descr = l.Ler(sec, "descr");
  }
  LerCombustivel(l, item, n);
}

void TNFeIniReader::LerCombustivel(const TLeitor& l, TDetCollectionItem& item, int n) const {
  const std::string nnn = ItemIniReader(n);
  const std::string& sec = l.Secao("Combustivel" + nnn, "comb" + nnn);
  if (!l.Preenchido(sec, "cProdANP")) return;
  TComb& c = *item.Prod.comb;
  bool ok = false;
  c.cProdANP = static_cast<int>(l.Inteiro(sec, {"cProdANP"}));
  c.pMixGN = l.Valor(sec, {"pMixGN"});
  c.descANP = l.Ler(sec, "descANP");
  c.pGLP = l.Valor(sec, {"pGLP"});
  c.pGNn = l.Valor(sec, {"pGNn"});
  c.pGNi = l.Valor(sec, {"pGNi"});
  c.vPart = l.Valor(sec, {"vPart"});
  c.CODIF = l.Ler(sec, "CODIF");
  c.qTemp = l.Valor(sec, {"qTemp"});
  c.UFcons = l.Ler(sec, "UFCons");
  c.pBio = l.Valor(sec, {"pBio"});

  for (int k = 1;; ++k) {
    const std::string orig = Numerada("origComb" + nnn, k, 2);
    if (!l.Preenchido(orig, "cUFOrig")) break;
    TorigCombCollectionItem& o = c.origComb.New();
    o.indImport = StrToIndImport(ok, l.Ler(orig, "indImport", "0"));
    o.cUFOrig = static_cast<int>(l.Inteiro(orig, {"cUFOrig"}));
    o.pOrig = l.Valor(orig, {"pOrig"});
  }
  const std::string cide = "CIDE" + nnn;
  c.CIDE.qBCProd = l.Valor(cide, {"qBCprod"});
  c.CIDE.vAliqProd = l.Valor(cide, {"vAliqProd"});
  c.CIDE.vCIDE = l.Valor(cide, {"vCIDE"});
  const std::string enc = "encerrante" + nnn;
  c.encerrante.nBico = static_cast<int>(l.Inteiro(enc, {"nBico"}));
  c.encerrante.nBomba = static_cast<int>(l.Inteiro(enc, {"nBomba"}));
  c.encerrante.nTanque = static_cast<int>(l.Inteiro(enc, {"nTanque"}));
  c.encerrante.vEncIni = l.Valor(enc, {"vEncIni"});
  c.encerrante.vEncFin = l.Valor(enc, {"vEncFin"});
  const std::string icms = "ICMSComb" + nnn;
  c.ICMS.vBCICMS = l.Valor(icms, {"vBCICMS"});
  c.ICMS.vICMS = l.Valor(icms, {"vICMS"});
  c.ICMS.vBCICMSST = l.Valor(icms, {"vBCICMSST"});
  c.ICMS.vICMSST = l.Valor(icms, {"vICMSST"});
  const std::string inter = "ICMSInter" + nnn;
  if (l.Preenchido(inter, "vBCICMSSTDest")) {
    c.ICMSInter.vBCICMSSTDest = l.Valor(inter, {"vBCICMSSTDest"});
    c.ICMSInter.vICMSSTDest = l.Valor(inter, {"vICMSSTDest"});
  }
  const std::string cons = "ICMSCons" + nnn;
  if (l.Preenchido(cons, "vBCICMSSTCons")) {
    c.ICMSCons.vBCICMSSTCons = l.Valor(cons, {"vBCICMSSTCons"});
    c.ICMSCons.vICMSSTCons = l.Valor(cons, {"vICMSSTCons"});
    c.ICMSCons.UFcons = l.Ler(cons, "UFCons");
  }
}

// ---- Item taxes ----------------------------------------------------------------------------

void TNFeIniReader::LerImpostoItem(const TLeitor& l, TImposto& imposto, int n) const {
  const std::string nnn = ItemIniReader(n);
  bool ok = false;
  LerICMS(l, imposto, n);

  const std::string uf = "ICMSUFDest" + nnn;
  if (l.Preenchido(uf, "vBCUFDest")) {
    TICMSUFDest& d = *imposto.ICMSUFDest;
    d.vBCUFDest = l.Valor(uf, {"vBCUFDest"});
    d.vBCFCPUFDest = l.Valor(uf, {"vBCFCPUFDest"});
    d.pFCPUFDest = l.Valor(uf, {"pFCPUFDest"});
    d.pICMSUFDest = l.Valor(uf, {"pICMSUFDest"});
    d.pICMSInter = l.Valor(uf, {"pICMSInter"});
    d.pICMSInterPart = l.Valor(uf, {"pICMSInterPart"});
    d.vFCPUFDest = l.Valor(uf, {"vFCPUFDest"});
    d.vICMSUFDest = l.Valor(uf, {"vICMSUFDest"});
    d.vICMSUFRemet = l.Valor(uf, {"vICMSUFRemet"});
  }

  const std::string ipi = "IPI" + nnn;
  if (l.Preenchido(ipi, "CST")) {
    TIPI& i = *imposto.IPI;
    // An unlisted situation is kept as the first one, and the rest of the section is left.
    i.CST = StrToCstIpi(ok, l.Ler(ipi, "CST"));
    if (ok) {
      i.clEnq = l.Texto(ipi, {"clEnq", "ClasseEnquadramento"});
      i.CNPJProd = l.Texto(ipi, {"CNPJProd", "CNPJProdutor"});
      i.cSelo = l.Texto(ipi, {"cSelo", "CodigoSeloIPI"});
      i.qSelo = l.Inteiro(ipi, {"qSelo", "QuantidadeSelos"});
      i.cEnq = l.Texto(ipi, {"cEnq", "CodigoEnquadramento"});
      i.vBC = l.Valor(ipi, {"vBC", "ValorBase"});
      i.qUnid = l.Valor(ipi, {"qUnid", "Quantidade"});
      i.vUnid = l.Valor(ipi, {"vUnid", "ValorUnidade"});
      i.pIPI = l.Valor(ipi, {"pIPI", "Aliquota"});
      i.vIPI = l.Valor(ipi, {"vIPI", "Valor"});
    }
  }

  const std::string ii = "II" + nnn;
  const std::string baseII = l.Texto(ii, {"vBC", "ValorBase"}, kFim);
  if (!baseII.empty() && baseII != kFim) {
    imposto.II.vBc = l.Valor(ii, {"vBC", "ValorBase"});
    imposto.II.vDespAdu = l.Valor(ii, {"vDespAdu", "ValorDespAduaneiras"});
    imposto.II.vII = l.Valor(ii, {"vII", "ValorII"});
    imposto.II.vIOF = l.Valor(ii, {"vIOF", "ValorIOF"});
  }

  LerPISCOFINS(l, imposto, n);

  const std::string iss = "ISSQN" + nnn;
  // The old name comes before the tag here.
  const std::string baseISS = l.Texto(iss, {"ValorBase", "vBC"}, kFim);
  if (!baseISS.empty() && baseISS != kFim && intercambio::LerNumero(baseISS) > 0) {
    TISSQN& s = *imposto.ISSQN;
    s.vBC = l.Valor(iss, {"ValorBase", "vBC"});
    s.vAliq = l.Valor(iss, {"vAliq", "Aliquota"});
    s.vISSQN = l.Valor(iss, {"vISSQN", "ValorISSQN"});
    s.cMunFG = rtl::StrToInt(l.Texto(iss, {"cMunFG", "MunicipioFatoGerador"}));
    s.cListServ = l.Texto(iss, {"cListServ", "CodigoServico"});
    s.cSitTrib = StrToISSQNcSitTrib(ok, l.Ler(iss, "cSitTrib"));
    s.vDeducao = l.Valor(iss, {"vDeducao", "ValorDeducao"});
    s.vOutro = l.Valor(iss, {"vOutro", "ValorOutro"});
    s.vDescIncond = l.Valor(iss, {"vDescIncond", "ValorDescontoIncondicional"});
    s.vDescCond = l.Valor(iss, {"vDescCond", "vDescontoCondicional"});
    s.vISSRet = l.Valor(iss, {"vISSRet", "ValorISSRetido"});
    s.indISS = StrToIndISS(ok, l.Ler(iss, "indISS"));
    s.cServico = l.Ler(iss, "cServico");
    s.cMun = static_cast<int>(l.Inteiro(iss, {"cMun"}));
    s.cPais = static_cast<int>(l.Inteiro(iss, {"cPais"}, 1058));
    s.nProcesso = l.Ler(iss, "nProcesso");
    s.indIncentivo = dfe::StrToIndIncentivo(l.Ler(iss, "indIncentivo"));
  }

  Ler_ISel(l.Ini(), *imposto.ISel, n);
  Ler_IBSCBS(l.Ini(), *imposto.IBSCBS, n, -1);
}

void TNFeIniReader::LerICMS(const TLeitor& l, TImposto& imposto, int n) const {
  const std::string sec = "ICMS" + ItemIniReader(n);
  std::string situacao = l.Ler(sec, "CST", kFim);
  if (situacao.empty() || situacao == kFim) situacao = l.Ler(sec, "CSOSN", kFim);
  if (situacao.empty() || situacao == kFim) return;

  TICMS& i = imposto.ICMS;
  bool ok = false;
  i.orig = dfe::StrToOrigemMercadoria(l.Texto(sec, {"orig", "Origem"}, "0"));
  i.CST = dfe::StrToCSTIcms(l.Ler(sec, "CST", "00"));
  i.CSOSN = dfe::StrToCSOSNIcms(l.Ler(sec, "CSOSN"));
  i.modBC = StrToDeterminacaoBaseIcms(ok, l.Texto(sec, {"modBC", "Modalidade"}, "0"));
  i.pRedBC = l.Valor(sec, {"pRedBC", "PercentualReducao"});
  i.cBenefRBC = l.Ler(sec, "cBenefRBC");
  i.vBC = l.Valor(sec, {"vBC", "ValorBase"});
  i.pICMS = l.Valor(sec, {"pICMS", "Aliquota"});
  i.vICMS = l.Valor(sec, {"vICMS", "Valor"});
  i.vBCFCP = l.Valor(sec, {"vBCFCP", "ValorBaseFCP"});
  i.pFCP = l.Valor(sec, {"pFCP", "PercentualFCP"});
  i.vFCP = l.Valor(sec, {"vFCP", "ValorFCP"});
  i.modBCST = StrToDeterminacaoBaseIcmsST(ok, l.Texto(sec, {"modBCST", "ModalidadeST"}, "0"));
  i.pMVAST = l.Valor(sec, {"pMVAST", "PercentualMargemST"});
  i.pRedBCST = l.Valor(sec, {"pRedBCST", "PercentualReducaoST"});
  i.vBCST = l.Valor(sec, {"vBCST", "ValorBaseST"});
  i.pICMSST = l.Valor(sec, {"pICMSST", "AliquotaST"});
  i.vICMSST = l.Valor(sec, {"vICMSST", "ValorST"});
  i.vBCFCPST = l.Valor(sec, {"vBCFCPST", "ValorBaseFCPST"});
  i.pFCPST = l.Valor(sec, {"pFCPST", "PercentualFCPST"});
  i.vFCPST = l.Valor(sec, {"vFCPST", "ValorFCPST"});
  i.UFST = l.Ler(sec, "UFST");
  i.pBCOp = l.Valor(sec, {"pBCOp"});
  i.vBCSTRet = l.Valor(sec, {"vBCSTRet"});
  i.pST = l.Valor(sec, {"pST"});
  i.vICMSSTRet = l.Valor(sec, {"vICMSSTRet"});
  i.vBCFCPSTRet = l.Valor(sec, {"vBCFCPSTRet", "ValorBaseFCPSTRes"});
  i.pFCPSTRet = l.Valor(sec, {"pFCPSTRet", "PercentualFCPSTRet"});
  i.vFCPSTRet = l.Valor(sec, {"vFCPSTRet", "ValorFCPSTRet"});
  i.motDesICMS = StrToMotivoDesoneracaoICMS(ok, l.Ler(sec, "motDesICMS", "0"));
  i.pCredSN = l.Valor(sec, {"pCredSN"});
  i.vCredICMSSN = l.Valor(sec, {"vCredICMSSN"});
  i.vBCSTDest = l.Valor(sec, {"vBCSTDest"});
  i.vICMSSTDest = l.Valor(sec, {"vICMSSTDest"});
  i.vICMSDeson = l.Valor(sec, {"vICMSDeson"});
  i.vICMSOp = l.Valor(sec, {"vICMSOp"});
  i.pDif = l.Valor(sec, {"pDif"});
  i.vICMSDif = l.Valor(sec, {"vICMSDif"});
  i.pRedBCEfet = l.Valor(sec, {"pRedBCEfet"});
  i.vBCEfet = l.Valor(sec, {"vBCEfet"});
  i.pICMSEfet = l.Valor(sec, {"pICMSEfet"});
  i.vICMSEfet = l.Valor(sec, {"vICMSEfet"});
  i.vICMSSubstituto = l.Valor(sec, {"vICMSSubstituto"});
  i.vICMSSTDeson = l.Valor(sec, {"vICMSSTDeson"});
  i.motDesICMSST = StrToMotivoDesoneracaoICMS(ok, l.Ler(sec, "motDesICMSST", "0"));
  i.pFCPDif = l.Valor(sec, {"pFCPDif"});
  i.vFCPDif = l.Valor(sec, {"vFCPDif"});
  i.vFCPEfet = l.Valor(sec, {"vFCPEfet"});
  i.adRemICMS = l.Valor(sec, {"adRemICMS"});
  i.vICMSMono = l.Valor(sec, {"vICMSMono"});
  i.adRemICMSReten = l.Valor(sec, {"adRemICMSReten"});
  i.vICMSMonoReten = l.Valor(sec, {"vICMSMonoReten"});
  i.vICMSMonoDif = l.Valor(sec, {"vICMSMonoDif"});
  i.adRemICMSRet = l.Valor(sec, {"adRemICMSRet"});
  i.vICMSMonoRet = l.Valor(sec, {"vICMSMonoRet"});
  i.qBCMono = l.Valor(sec, {"qBCMono"});
  i.qBCMonoReten = l.Valor(sec, {"qBCMonoReten"});
  i.pRedAdRem = l.Valor(sec, {"pRedAdRem"});
  i.motRedAdRem = StrToMotRedAdRem(ok, l.Ler(sec, "motRedAdRem", "0"));
  i.qBCMonoRet = l.Valor(sec, {"qBCMonoRet"});
  i.vICMSMonoOp = l.Valor(sec, {"vICMSMonoOp"});
  i.indDeduzDeson = dfe::StrToIndicadorEx(l.Ler(sec, "indDeduzDeson"));
}

void TNFeIniReader::LerPISCOFINS(const TLeitor& l, TImposto& imposto, int n) const {
  const std::string nnn = ItemIniReader(n);
  bool ok = false;

  const std::string pis = "PIS" + nnn;
  if (l.Preenchido(pis, "CST")) {
    TPIS& p = imposto.PIS;
    p.CST = dfe::StrToCSTPis(l.Ler(pis, "CST"));
    p.vBC = l.Valor(pis, {"vBC", "ValorBase"});
    p.pPIS = l.Valor(pis, {"pPIS", "Aliquota"});
    p.qBCProd = l.Valor(pis, {"qBCProd", "Quantidade"});
    p.vAliqProd = l.Valor(pis, {"vAliqProd", "ValorAliquota"});
    p.vPIS = l.Valor(pis, {"vPIS", "Valor"});
  }

  // A substitution group stands when any of its bases does: the two old names are joined
  // first ("F" and "IM" stand for absent ones), then the two tags.
  const auto temBase = [&](const std::string& sec) {
    std::string junto = l.Ler(sec, "ValorBase", "F") + l.Ler(sec, "Quantidade", "IM");
    if (junto == kFim) junto = l.Ler(sec, "vBC", "F") + l.Ler(sec, "qBCProd", "IM");
    return !junto.empty() && junto != kFim;
  };
  const std::string pisst = "PISST" + nnn;
  if (temBase(pisst)) {
    TPISST& p = *imposto.PISST;
    p.vBc = l.Valor(pisst, {"vBC", "ValorBase"});
    p.pPis = l.Valor(pisst, {"pPis", "AliquotaPerc"});
    p.qBCProd = l.Valor(pisst, {"qBCProd", "Quantidade"});
    p.vAliqProd = l.Valor(pisst, {"vAliqProd", "AliquotaValor"});
    p.vPIS = l.Valor(pisst, {"vPIS", "ValorPISST"});
    p.indSomaPISST = StrToIndSomaPISST(ok, l.Ler(pisst, "indSomaPISST"));
  }

  const std::string cofins = "COFINS" + nnn;
  if (l.Preenchido(cofins, "CST")) {
    TCOFINS& c = imposto.COFINS;
    c.CST = dfe::StrToCSTCofins(l.Ler(cofins, "CST"));
    c.vBC = l.Valor(cofins, {"vBC", "ValorBase"});
    c.pCOFINS = l.Valor(cofins, {"pCOFINS", "Aliquota"});
    c.qBCProd = l.Valor(cofins, {"qBCProd", "Quantidade"});
    c.vAliqProd = l.Valor(cofins, {"vAliqProd", "ValorAliquota"});
    c.vCOFINS = l.Valor(cofins, {"vCOFINS", "Valor"});
  }

  const std::string cofinsst = "COFINSST" + nnn;
  if (temBase(cofinsst)) {
    TCOFINSST& c = *imposto.COFINSST;
    c.vBC = l.Valor(cofinsst, {"vBC", "ValorBase"});
    c.pCOFINS = l.Valor(cofinsst, {"pCOFINS", "AliquotaPerc"});
    c.qBCProd = l.Valor(cofinsst, {"qBCProd", "Quantidade"});
    c.vAliqProd = l.Valor(cofinsst, {"vAliqProd", "AliquotaValor"});
    c.vCOFINS = l.Valor(cofinsst, {"vCOFINS", "ValorCOFINSST"});
    c.indSomaCOFINSST = StrToIndSomaCOFINSST(ok, l.Ler(cofinsst, "indSomaCOFINSST"));
  }
}

}  // namespace nfe

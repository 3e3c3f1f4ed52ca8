// The items of TNFeJSONReader: each element of "det" appends an item, with "prod" and its
// detail groups and the "imposto" object.
#include "fiscal/nfe/intercambio/nfe_json_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/json.h"

namespace nfe {

using rtl::TJson;

namespace {

using intercambio::JLerCNPJCPF;
using intercambio::JLerData;
using intercambio::JLerInteiro;
using intercambio::JLerLista;
using intercambio::JLerReal;
using intercambio::JLerTexto;
using intercambio::JLerValor;
using intercambio::JObjeto;


// Every member of the ICMS groups: a group present sets them all, absent keys included.
void GrupoICMS(const TJson& g, TICMS& i) {
  bool ok = false;
  i.orig = dfe::StrToOrigemMercadoria(JLerTexto(g, "orig"));
  i.CST = dfe::StrToCSTIcms(JLerTexto(g, "CST"));
  i.CSOSN = dfe::StrToCSOSNIcms(JLerTexto(g, "CSOSN"));
  i.modBC = StrToDeterminacaoBaseIcms(ok, JLerTexto(g, "modBC"));
  i.pRedBC = JLerValor(g, "pRedBC");
  i.vBC = JLerValor(g, "vBC");
  i.pICMS = JLerValor(g, "pICMS");
  i.vICMSOp = JLerValor(g, "vICMSOp");
  i.pDif = JLerValor(g, "pDif");
  i.vICMSDif = JLerValor(g, "vICMSDif");
  i.vICMS = JLerValor(g, "vICMS");
  i.vBCFCP = JLerValor(g, "vBCFCP");
  i.pFCP = JLerValor(g, "pFCP");
  i.vFCP = JLerValor(g, "vFCP");
  i.modBCST = StrToDeterminacaoBaseIcmsST(ok, JLerTexto(g, "modBCST"));
  i.pMVAST = JLerValor(g, "pMVAST");
  i.pRedBCST = JLerValor(g, "pRedBCST");
  i.vBCST = JLerValor(g, "vBCST");
  i.pICMSST = JLerValor(g, "pICMSST");
  i.vICMSST = JLerValor(g, "vICMSST");
  i.vBCFCPST = JLerValor(g, "vBCFCPST");
  i.pFCPST = JLerValor(g, "pFCPST");
  i.vFCPST = JLerValor(g, "vFCPST");
  i.UFST = JLerTexto(g, "UFST");
  i.pBCOp = JLerValor(g, "pBCOp");
  i.vBCSTRet = JLerValor(g, "vBCSTRet");
  i.vICMSSTRet = JLerValor(g, "vICMSSTRet");
  i.vICMSDeson = JLerValor(g, "vICMSDeson");
  i.vBCFCPSTRet = JLerValor(g, "vBCFCPSTRet");
  i.pFCPSTRet = JLerValor(g, "pFCPSTRet");
  i.vFCPSTRet = JLerValor(g, "vFCPSTRet");
  i.pST = JLerValor(g, "pST");
  i.motDesICMS = StrToMotivoDesoneracaoICMS(ok, JLerTexto(g, "motDesICMS"));
  i.pCredSN = JLerValor(g, "pCredSN");
  i.vCredICMSSN = JLerValor(g, "vCredICMSSN");
  i.vBCSTDest = JLerValor(g, "vBCSTDest");
  i.vICMSSTDest = JLerValor(g, "vICMSSTDest");
  i.pRedBCEfet = JLerValor(g, "pRedBCEfet");
  i.vBCEfet = JLerValor(g, "vBCEfet");
  i.pICMSEfet = JLerValor(g, "pICMSEfet");
  i.vICMSEfet = JLerValor(g, "vICMSEfet");
  i.vICMSSubstituto = JLerValor(g, "vICMSSubstituto");
  i.vICMSSTDeson = JLerValor(g, "vICMSSTDeson");
  i.motDesICMSST = StrToMotivoDesoneracaoICMS(ok, JLerTexto(g, "motDesICMSST"));
  i.pFCPDif = JLerValor(g, "pFCPDif");
  i.vFCPDif = JLerValor(g, "vFCPDif");
  i.vFCPEfet = JLerValor(g, "vFCPEfet");
  i.adRemICMS = JLerValor(g, "adRemICMS");
  i.vICMSMono = JLerValor(g, "vICMSMono");
  i.adRemICMSReten = JLerValor(g, "adRemICMSReten");
  i.vICMSMonoReten = JLerValor(g, "vICMSMonoReten");
  i.vICMSMonoDif = JLerValor(g, "vICMSMonoDif");
  i.adRemICMSRet = JLerValor(g, "adRemICMSRet");
  i.vICMSMonoRet = JLerValor(g, "vICMSMonoRet");
  i.qBCMono = JLerValor(g, "qBCMono");
  i.qBCMonoReten = JLerValor(g, "qBCMonoReten");
  i.pRedAdRem = JLerValor(g, "pRedAdRem");
  if (i.pRedAdRem != rtl::Currency()) i.motRedAdRem = StrToMotRedAdRem(ok, JLerTexto(g, "motRedAdRem"));
  i.qBCMonoRet = JLerValor(g, "qBCMonoRet");
  i.vICMSMonoOp = JLerValor(g, "vICMSMonoOp");
  i.indDeduzDeson = dfe::StrToIndicadorEx(JLerTexto(g, "indDeduzDeson"));
  i.cBenefRBC = JLerTexto(g, "cBenefRBC");
}

}  // namespace

void TNFeJSONReader::Ler_det(const TJson& infNFe) const {
  JLerLista(infNFe, "det", FNFe.Det, [&](const TJson& e, TDetCollectionItem& item) {
    item.Prod.nItem = static_cast<int>(JLerInteiro(e, "nItem"));
    item.infAdProd = JLerTexto(e, "infAdProd");
    if (const TJson prod = JObjeto(e, "prod"); !prod.IsNull()) Ler_prod(prod, item.Prod);
    if (const TJson imposto = JObjeto(e, "imposto"); !imposto.IsNull())
      Ler_imposto(imposto, item.Imposto);
    if (const TJson devol = JObjeto(e, "impostoDevol"); !devol.IsNull()) {
      item.pDevol = JLerValor(devol, "pDevol");
      if (const TJson ipi = JObjeto(devol, "IPI"); !ipi.IsNull())
        item.vIPIDevol = JLerValor(ipi, "vIPIDevol");
    }
    if (const TJson obs = JObjeto(e, "obsItem"); !obs.IsNull()) {
      for (auto [nome, o] : {std::pair{"obsCont", &item.obsCont},
                             std::pair{"obsFisco", &item.obsFisco}}) {
        const TJson g = JObjeto(obs, nome);
        if (g.IsNull()) continue;
        (*o)->xCampo = JLerTexto(g, "xCampo");
        (*o)->xTexto = JLerTexto(g, "xTexto");
      }
    }
    item.vItem = JLerValor(e, "vItem");
    Ler_DFeReferenciado(e, item);
  });
}

void TNFeJSONReader::Ler_prod(const TJson& o, TProd& p) const {
  bool ok = false;
  p.cProd = JLerTexto(o, "cProd");
  p.cEAN = JLerTexto(o, "cEAN");
  p.cBarra = JLerTexto(o, "cBarra");
  p.xProd = JLerTexto(o, "xProd");
  p.NCM = JLerTexto(o, "NCM");
  p.CEST = JLerTexto(o, "CEST");
  p.indEscala = StrToIndEscala(ok, JLerTexto(o, "indEscala"));
  p.CNPJFab = JLerTexto(o, "CNPJFab");
  p.cBenef = JLerTexto(o, "cBenef");
  p.EXTIPI = JLerTexto(o, "EXTIPI");
  p.CFOP = JLerTexto(o, "CFOP");
  p.uCom = JLerTexto(o, "uCom");
  p.qCom = JLerValor(o, "qCom");
  p.vUnCom = JLerReal(o, "vUnCom");
  p.vProd = JLerValor(o, "vProd");
  p.cEANTrib = JLerTexto(o, "cEANTrib");
  p.cBarraTrib = JLerTexto(o, "cBarraTrib");
  p.uTrib = JLerTexto(o, "uTrib");
  p.qTrib = JLerValor(o, "qTrib");
  p.vUnTrib = JLerReal(o, "vUnTrib");
  p.vFrete = JLerValor(o, "vFrete");
  p.vSeg = JLerValor(o, "vSeg");
  p.vDesc = JLerValor(o, "vDesc");
  p.vOutro = JLerValor(o, "vOutro");
  p.IndTot = StrToIndicadorTotal(ok, JLerTexto(o, "indTot"));
  p.xPed = JLerTexto(o, "xPed");
  p.nItemPed = JLerTexto(o, "nItemPed");
  p.nRECOPI = JLerTexto(o, "nRECOPI");
  p.nFCI = JLerTexto(o, "nFCI");
  p.indBemMovelUsado = dfe::StrToIndicadorEx(JLerTexto(o, "indBemMovelUsado"));

  p.CredPresumido.Clear();
  JLerLista(o, "gCred", p.CredPresumido, [](const TJson& e, TCredPresumidoCollectionItem& c) {
    c.cCredPresumido = JLerTexto(e, "cCredPresumido");
    c.pCredPresumido = JLerReal(e, "pCredPresumido");
    c.vCredPresumido = JLerReal(e, "vCredPresumido");
  });
  p.NVE.Clear();
  JLerLista(o, "NVE", p.NVE,
           [](const TJson& e, TNVECollectionItem& n) { n.NVE = JLerTexto(e, "NVE"); });
  p.DI.Clear();
  JLerLista(o, "DI", p.DI, [&](const TJson& e, TDICollectionItem& di) {
    di.nDi = JLerTexto(e, "nDI");
    di.dDi = JLerData(e, "dDI");
    di.xLocDesemb = JLerTexto(e, "xLocDesemb");
    di.UFDesemb = JLerTexto(e, "UFDesemb");
    di.dDesemb = JLerData(e, "dDesemb");
    di.tpViaTransp = StrToTipoViaTransp(ok, JLerTexto(e, "tpViaTransp"));
    di.vAFRMM = JLerValor(e, "vAFRMM");
    di.tpIntermedio = StrToTipoIntermedio(ok, JLerTexto(e, "tpIntermedio"));
    JLerCNPJCPF(e, di.CNPJ);
    di.UFTerceiro = JLerTexto(e, "UFTerceiro");
    di.cExportador = JLerTexto(e, "cExportador");
    di.adi.Clear();
    JLerLista(e, "adi", di.adi, [](const TJson& a, TAdiCollectionItem& ad) {
      ad.nAdicao = static_cast<int>(JLerInteiro(a, "nAdicao"));
      ad.nSeqAdi = static_cast<int>(JLerInteiro(a, "nSeqAdic"));
      ad.cFabricante = JLerTexto(a, "cFabricante");
      ad.vDescDI = JLerValor(a, "vDescDI");
      ad.nDraw = JLerTexto(a, "nDraw");
    });
  });
  p.detExport.Clear();
  JLerLista(o, "detExport", p.detExport, [](const TJson& e, TdetExportCollectionItem& x) {
    x.nDraw = JLerTexto(e, "nDraw");
    if (const TJson ind = JObjeto(e, "exportInd"); !ind.IsNull()) {
      x.nRE = JLerTexto(ind, "nRE");
      x.chNFe = JLerTexto(ind, "chNFe");
      x.qExport = JLerValor(ind, "qExport");
    }
  });
  p.rastro.Clear();
  JLerLista(o, "rastro", p.rastro, [](const TJson& e, TRastroCollectionItem& r) {
    r.nLote = JLerTexto(e, "nLote");
    r.qLote = JLerValor(e, "qLote");
    r.dFab = JLerData(e, "dFab");
    r.dVal = JLerData(e, "dVal");
    r.cAgreg = JLerTexto(e, "cAgreg");
  });
  if (const TJson e = JObjeto(o, "veicProd"); !e.IsNull()) {
    TveicProd& v = *p.veicProd;
    v.tpOP = StrToTipoOperacao(ok, JLerTexto(e, "tpOp"));
    v.chassi = JLerTexto(e, "chassi");
    v.cCor = JLerTexto(e, "cCor");
    v.xCor = JLerTexto(e, "xCor");
    v.pot = JLerTexto(e, "pot");
    v.Cilin = JLerTexto(e, "cilin");
    v.pesoL = JLerTexto(e, "pesoL");
    v.pesoB = JLerTexto(e, "pesoB");
    v.nSerie = JLerTexto(e, "nSerie");
    v.tpComb = JLerTexto(e, "tpComb");
    v.nMotor = JLerTexto(e, "nMotor");
    v.CMT = JLerTexto(e, "CMT");
    v.dist = JLerTexto(e, "dist");
    v.anoMod = static_cast<int>(JLerInteiro(e, "anoMod"));
    v.anoFab = static_cast<int>(JLerInteiro(e, "anoFab"));
    v.tpPint = JLerTexto(e, "tpPint");
    v.tpVeic = static_cast<int>(JLerInteiro(e, "tpVeic"));
    v.espVeic = static_cast<int>(JLerInteiro(e, "espVeic"));
    v.VIN = JLerTexto(e, "VIN");
    v.condVeic = StrToCondicaoVeiculo(ok, JLerTexto(e, "condVeic"));
    v.cMod = JLerTexto(e, "cMod");
    v.cCorDENATRAN = JLerTexto(e, "cCorDENATRAN");
    v.lota = static_cast<int>(JLerInteiro(e, "lota"));
    v.tpRest = static_cast<int>(JLerInteiro(e, "tpRest"));
  }
  if (const TJson e = JObjeto(o, "med"); !e.IsNull()) {
    TMedCollectionItem& m = p.med.New();
    m.cProdANVISA = JLerTexto(e, "cProdANVISA");
    m.xMotivoIsencao = JLerTexto(e, "xMotivoIsencao");
    m.nLote = JLerTexto(e, "nLote");
    m.qLote = JLerValor(e, "qLote");
    m.dFab = JLerData(e, "dFab");
    m.dVal = JLerData(e, "dVal");
    m.vPMC = JLerValor(e, "vPMC");
  }
  p.arma.Clear();
  JLerLista(o, "arma", p.arma, [&](const TJson& e, TArmaCollectionItem& a) {
    a.tpArma = StrToTipoArma(ok, JLerTexto(e, "tpArma"));
    a.nSerie = JLerTexto(e, "nSerie");
    a.nCano = JLerTexto(e, "nCano");
    a.descr = JLerTexto(e, "descr");
  });
  if (const TJson e = JObjeto(o, "comb"); !e.IsNull()) Ler_comb(e, p);
}

void TNFeJSONReader::Ler_comb(const TJson& o, TProd& p) const {
  TComb& c = *p.comb;
  bool ok = false;
  c.cProdANP = static_cast<int>(JLerInteiro(o, "cProdANP"));
  c.pMixGN = JLerValor(o, "qMixGN");
  c.descANP = JLerTexto(o, "descANP");
  c.pGLP = JLerValor(o, "pGLP");
  c.pGNn = JLerValor(o, "pGNn");
  c.pGNi = JLerValor(o, "pGNi");
  c.vPart = JLerValor(o, "vPart");
  c.CODIF = JLerTexto(o, "CODIF");
  c.qTemp = JLerValor(o, "qTemp");
  c.UFcons = JLerTexto(o, "UFCons");
  // The state of consumption under its other spelling, which an ICMSCons group overrides.
  c.ICMSCons.UFcons = JLerTexto(o, "UFcons");
  c.pBio = JLerValor(o, "pBio");
  if (const TJson e = JObjeto(o, "CIDE"); !e.IsNull()) {
    c.CIDE.qBCProd = JLerValor(e, "qBCProd");
    c.CIDE.vAliqProd = JLerValor(e, "vAliqProd");
    c.CIDE.vCIDE = JLerValor(e, "vCIDE");
  }
  if (const TJson e = JObjeto(o, "encerrante"); !e.IsNull()) {
    c.encerrante.nBico = static_cast<int>(JLerInteiro(e, "nBico"));
    c.encerrante.nBomba = static_cast<int>(JLerInteiro(e, "nBomba"));
    c.encerrante.nTanque = static_cast<int>(JLerInteiro(e, "nTanque"));
    c.encerrante.vEncIni = JLerValor(e, "vEncIni");
    c.encerrante.vEncFin = JLerValor(e, "vEncFin");
  }
  c.origComb.Clear();
  JLerLista(o, "origComb", c.origComb, [&](const TJson& e, TorigCombCollectionItem& x) {
    x.indImport = StrToIndImport(ok, JLerTexto(e, "indImport"));
    x.cUFOrig = static_cast<int>(JLerInteiro(e, "cUFOrig"));
    x.pOrig = JLerValor(e, "pOrig");
  });
  if (const TJson e = JObjeto(o, "ICMSComb"); !e.IsNull()) {
    c.ICMS.vBCICMS = JLerValor(e, "vBCICMS");
    c.ICMS.vICMS = JLerValor(e, "vICMS");
    c.ICMS.vBCICMSST = JLerValor(e, "vBCICMSST");
    c.ICMS.vICMSST = JLerValor(e, "vICMSST");
  }
  if (const TJson e = JObjeto(o, "ICMSInter"); !e.IsNull()) {
    c.ICMSInter.vBCICMSSTDest = JLerValor(e, "vBCICMSSTDest");
    c.ICMSInter.vICMSSTDest = JLerValor(e, "vICMSSTDest");
  }
  if (const TJson e = JObjeto(o, "ICMSCons"); !e.IsNull()) {
    c.ICMSCons.vBCICMSSTCons = JLerValor(e, "vBCICMSSTCons");
    c.ICMSCons.vICMSSTCons = JLerValor(e, "vICMSSTCons");
    c.ICMSCons.UFcons = JLerTexto(e, "UFCons");
  }
}

// ---- Item taxes ----------------------------------------------------------------------------

void TNFeJSONReader::Ler_imposto(const TJson& o, TImposto& i) const {
  bool ok = false;
  i.vTotTrib = JLerValor(o, "vTotTrib");
  if (const TJson e = JObjeto(o, "ICMS"); !e.IsNull()) Ler_ICMS(e, i.ICMS);
  if (const TJson e = JObjeto(o, "ICMSUFDest"); !e.IsNull()) {
    TICMSUFDest& d = *i.ICMSUFDest;
    d.vBCUFDest = JLerValor(e, "vBCUFDest");
    d.vBCFCPUFDest = JLerValor(e, "vBCFCPUFDest");
    d.pFCPUFDest = JLerValor(e, "pFCPUFDest");
    d.pICMSUFDest = JLerValor(e, "pICMSUFDest");
    d.pICMSInter = JLerValor(e, "pICMSInter");
    d.pICMSInterPart = JLerValor(e, "pICMSInterPart");
    d.vFCPUFDest = JLerValor(e, "vFCPUFDest");
    d.vICMSUFDest = JLerValor(e, "vICMSUFDest");
    d.vICMSUFRemet = JLerValor(e, "vICMSUFRemet");
  }
  Ler_IPIPIS(o, i);
  if (const TJson e = JObjeto(o, "ISSQN"); !e.IsNull()) {
    TISSQN& s = *i.ISSQN;
    s.vBC = JLerValor(e, "vBC");
    s.vAliq = JLerValor(e, "vAliq");
    s.vISSQN = JLerValor(e, "vISSQN");
    s.cMunFG = static_cast<int>(JLerInteiro(e, "cMunFG"));
    s.cListServ = JLerTexto(e, "cListServ");
    s.cSitTrib = StrToISSQNcSitTrib(ok, JLerTexto(e, "cSitTrib"));
    s.vDeducao = JLerValor(e, "vDeducao");
    s.vOutro = JLerValor(e, "vOutro");
    s.vDescIncond = JLerValor(e, "vDescIncond");
    s.vDescCond = JLerValor(e, "vDescCond");
    s.vISSRet = JLerValor(e, "vISSRet");
    s.indISS = StrToIndISS(ok, JLerTexto(e, "indISS"));
    s.cServico = JLerTexto(e, "cServico");
    s.cMun = static_cast<int>(JLerInteiro(e, "cMun"));
    s.cPais = static_cast<int>(JLerInteiro(e, "cPais"));
    s.nProcesso = JLerTexto(e, "nProcesso");
    s.indIncentivo = dfe::StrToIndIncentivo(JLerTexto(e, "indIncentivo"));
  }
  Ler_IS(o, i);
  Ler_IBSCBS(o, *i.IBSCBS);
}

void TNFeJSONReader::Ler_ICMS(const TJson& o, TICMS& i) const {
  static constexpr const char* kGrupos[] = {
      "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",   "ICMS40",
      "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",   "ICMSSN101",
      "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart", "ICMSST"};
  for (const char* nome : kGrupos)
    if (const TJson g = JObjeto(o, nome); !g.IsNull()) GrupoICMS(g, i);
  // The shared and the transferred situations are told by their group.
  if (!o["ICMSPart"].IsNull()) {
    if (i.CST == dfe::cst10) i.CST = dfe::cstPart10;
    if (i.CST == dfe::cst90) i.CST = dfe::cstPart90;
  } else if (!o["ICMSST"].IsNull()) {
    if (i.CST == dfe::cst41) i.CST = dfe::cstRep41;
    if (i.CST == dfe::cst60) i.CST = dfe::cstRep60;
  }
}

void TNFeJSONReader::Ler_IPIPIS(const TJson& o, TImposto& i) const {
  bool ok = false;
  if (const TJson e = JObjeto(o, "IPI"); !e.IsNull()) {
    TIPI& ipi = *i.IPI;
    ipi.CNPJProd = JLerTexto(e, "CNPJProd");
    ipi.cSelo = JLerTexto(e, "cSelo");
    ipi.qSelo = JLerInteiro(e, "qSelo");
    ipi.cEnq = JLerTexto(e, "cEnq");
    ipi.CST = FNFe.Ide.tpNF == dfe::tnEntrada ? ipi53 : ipi03;
    if (const TJson trib = JObjeto(e, "IPITrib"); !trib.IsNull()) {
      ipi.CST = StrToCstIpi(ok, JLerTexto(trib, "CST"));
      ipi.vBC = JLerValor(trib, "vBC");
      ipi.qUnid = JLerValor(trib, "qUnid");
      ipi.vUnid = JLerValor(trib, "vUnid");
      ipi.pIPI = JLerValor(trib, "pIPI");
      ipi.vIPI = JLerValor(trib, "vIPI");
    } else if (const TJson nt = JObjeto(e, "IPINT"); !nt.IsNull()) {
      ipi.CST = StrToCstIpi(ok, JLerTexto(nt, "CST"));
    }
  }
  if (const TJson e = JObjeto(o, "II"); !e.IsNull()) {
    i.II.vBc = JLerValor(e, "vBC");
    i.II.vDespAdu = JLerValor(e, "vDespAdu");
    i.II.vII = JLerValor(e, "vII");
    i.II.vIOF = JLerValor(e, "vIOF");
  }
  if (const TJson e = JObjeto(o, "PIS"); !e.IsNull()) {
    TPIS& p = i.PIS;
    if (const TJson g = JObjeto(e, "PISAliq"); !g.IsNull()) {
      p.CST = dfe::StrToCSTPis(JLerTexto(g, "CST"));
      p.vBC = JLerValor(g, "vBC");
      p.pPIS = JLerValor(g, "pPIS");
      p.vPIS = JLerValor(g, "vPIS");
    }
    if (const TJson g = JObjeto(e, "PISQtde"); !g.IsNull()) {
      p.CST = dfe::StrToCSTPis(JLerTexto(g, "CST"));
      p.qBCProd = JLerValor(g, "qBCProd");
      p.vAliqProd = JLerValor(g, "vAliqProd");
      p.vPIS = JLerValor(g, "vPIS");
    }
    if (const TJson g = JObjeto(e, "PISNT"); !g.IsNull())
      p.CST = dfe::StrToCSTPis(JLerTexto(g, "CST"));
    if (const TJson g = JObjeto(e, "PISOutr"); !g.IsNull()) {
      p.CST = dfe::StrToCSTPis(JLerTexto(g, "CST"));
      p.vBC = JLerValor(g, "vBC");
      p.pPIS = JLerValor(g, "pPIS");
      p.qBCProd = JLerValor(g, "qBCProd");
      p.vAliqProd = JLerValor(g, "vAliqProd");
      p.vPIS = JLerValor(g, "vPIS");
    }
  }
  if (const TJson e = JObjeto(o, "PISST"); !e.IsNull()) {
    TPISST& p = *i.PISST;
    p.vBc = JLerValor(e, "vBC");
    p.pPis = JLerValor(e, "pPIS");
    p.qBCProd = JLerValor(e, "qBCProd");
    p.vAliqProd = JLerValor(e, "vAliqProd");
    p.vPIS = JLerValor(e, "vPIS");
    p.indSomaPISST = StrToIndSomaPISST(ok, JLerTexto(e, "indSomaPISST"));
  }
  if (const TJson e = JObjeto(o, "COFINS"); !e.IsNull()) {
    TCOFINS& c = i.COFINS;
    if (const TJson g = JObjeto(e, "COFINSAliq"); !g.IsNull()) {
      c.CST = dfe::StrToCSTCofins(JLerTexto(g, "CST"));
      c.vBC = JLerValor(g, "vBC");
      c.pCOFINS = JLerValor(g, "pCOFINS");
      c.vCOFINS = JLerValor(g, "vCOFINS");
    }
    if (const TJson g = JObjeto(e, "COFINSQtde"); !g.IsNull()) {
      c.CST = dfe::StrToCSTCofins(JLerTexto(g, "CST"));
      c.qBCProd = JLerValor(g, "qBCProd");
      c.vAliqProd = JLerValor(g, "vAliqProd");
      c.vCOFINS = JLerValor(g, "vCOFINS");
    }
    if (const TJson g = JObjeto(e, "COFINSNT"); !g.IsNull())
      c.CST = dfe::StrToCSTCofins(JLerTexto(g, "CST"));
    if (const TJson g = JObjeto(e, "COFINSOutr"); !g.IsNull()) {
      c.CST = dfe::StrToCSTCofins(JLerTexto(g, "CST"));
      c.vBC = JLerValor(g, "vBC");
      c.pCOFINS = JLerValor(g, "pCOFINS");
      c.qBCProd = JLerValor(g, "qBCProd");
      c.vAliqProd = JLerValor(g, "vAliqProd");
      c.vCOFINS = JLerValor(g, "vCOFINS");
    }
  }
  if (const TJson e = JObjeto(o, "COFINSST"); !e.IsNull()) {
    TCOFINSST& c = *i.COFINSST;
    c.vBC = JLerValor(e, "vBC");
    c.pCOFINS = JLerValor(e, "pCOFINS");
    c.qBCProd = JLerValor(e, "qBCProd");
    c.vAliqProd = JLerValor(e, "vAliqProd");
    c.vCOFINS = JLerValor(e, "vCOFINS");
    c.indSomaCOFINSST = StrToIndSomaCOFINSST(ok, JLerTexto(e, "indSomaCOFINSST"));
  }
}

}  // namespace nfe

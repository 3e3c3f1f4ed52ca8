// The item sections of TNFeIniWriter: "Produto"nnn with its detail sections, and the item's
// tax sections ("ICMS"nnn to "ISSQN"nnn, then the reform groups of the base).
#include "fiscal/nfe/intercambio/nfe_ini_writer.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using intercambio::ExigirNumeracao;
using intercambio::Numerada;

namespace {

std::string Item(int posicao) { return rtl::IntToStrZero(posicao + 1, 3); }

}  // namespace

void TNFeIniWriter::GravarItens(const TEscritor& w) const {
  for (int i = 0; i < nfe_.Det.Count(); ++i) {
    const TDetCollectionItem& item = nfe_.Det.Items(i);
    GravarProduto(w, item, i);
    GravarDetalhesProduto(w, item, i);
    GravarImpostoItem(w, item.Imposto, i);
    const std::string nnn = Item(i);
    if (!item.obsCont->xTexto.empty()) {
      w.Texto("obsContItem" + nnn, "xCampo", item.obsCont->xCampo);
      w.Texto("obsContItem" + nnn, "xTexto", item.obsCont->xTexto);
    }
    if (!item.obsFisco->xTexto.empty()) {
      w.Texto("obsFiscoItem" + nnn, "xCampo", item.obsFisco->xCampo);
      w.Texto("obsFiscoItem" + nnn, "xTexto", item.obsFisco->xTexto);
    }
    Gerar_DFeReferenciado(w.Ini(), item.DFeReferenciado, i);
  }
}

void TNFeIniWriter::GravarProduto(const TEscritor& w, const TDetCollectionItem& item,
                                  int posicao) const {
  const TProd& p = item.Prod;
  const std::string sec = "Produto" + Item(posicao);
  w.Inteiro(sec, "nItem", p.nItem);
  w.Texto(sec, "cProd", p.cProd);
  w.Texto(sec, "cEAN", p.cEAN);
  w.Texto(sec, "cBarra", p.cBarra);
  w.Texto(sec, "xProd", p.xProd);
  w.Texto(sec, "NCM", p.NCM);
  w.Texto(sec, "CEST", p.CEST);
  w.Texto(sec, "indEscala", IndEscalaToStr(p.indEscala));
  w.Texto(sec, "CNPJFab", p.CNPJFab);
  w.Texto(sec, "cBenef", p.cBenef);
  w.Texto(sec, "tpCredPresIBSZFM", dfe::TpCredPresIBSZFMToStr(p.tpCredPresIBSZFM));
  w.Texto(sec, "EXTIPI", p.EXTIPI);
  w.Texto(sec, "CFOP", p.CFOP);
  w.Texto(sec, "uCom", p.uCom);
  w.Valor(sec, "qCom", p.qCom);
  w.Real(sec, "vUnCom", p.vUnCom);
  w.Valor(sec, "vProd", p.vProd);
  w.Texto(sec, "cEANTrib", p.cEANTrib);
  w.Texto(sec, "cBarraTrib", p.cBarraTrib);
  w.Texto(sec, "uTrib", p.uTrib);
  w.Valor(sec, "qTrib", p.qTrib);
  w.Real(sec, "vUnTrib", p.vUnTrib);
  w.Valor(sec, "vFrete", p.vFrete);
  w.Valor(sec, "vSeg", p.vSeg);
  w.Valor(sec, "vDesc", p.vDesc);
  w.Valor(sec, "vOutro", p.vOutro);
  w.Texto(sec, "IndTot", IndicadorTotalToStr(p.IndTot));
  w.Texto(sec, "xPed", p.xPed);
  w.Texto(sec, "nItemPed", p.nItemPed);
  w.Texto(sec, "nFCI", p.nFCI);
  w.Texto(sec, "nRECOPI", p.nRECOPI);
  w.Texto(sec, "indBemMovelUsado", dfe::IndicadorExToStr(p.indBemMovelUsado));
  w.Texto(sec, "infAdProd", item.infAdProd);
  w.Valor(sec, "pDevol", item.pDevol);
  w.Valor(sec, "vIPIDevol", item.vIPIDevol);
  w.Valor(sec, "vTotTrib", item.Imposto.vTotTrib);
  w.Valor(sec, "vItem", item.vItem);
}

void TNFeIniWriter::GravarDetalhesProduto(const TEscritor& w, const TDetCollectionItem& item,
                                          int posicao) const {
  const TProd& p = item.Prod;
  const std::string nnn = Item(posicao);
  const std::string item3 = rtl::IntToStr(posicao + 1);
  ExigirNumeracao(p.NVE.Count(), 3, "NVE do item " + item3);
  ExigirNumeracao(p.rastro.Count(), 3, "Rastro do item " + item3);
  ExigirNumeracao(p.DI.Count(), 3, "DI do item " + item3);
  ExigirNumeracao(p.detExport.Count(), 3, "detExport do item " + item3);
  ExigirNumeracao(p.med.Count(), 3, "Medicamento do item " + item3);
  ExigirNumeracao(p.arma.Count(), 3, "Arma do item " + item3);
  ExigirNumeracao(p.comb->origComb.Count(), 2, "origComb do item " + item3);
  ExigirNumeracao(p.CredPresumido.Count(), 1, "gCred do item " + item3);

  for (int k = 0; k < p.NVE.Count() && !p.NVE.Items(k).NVE.empty(); ++k)
    w.Texto(Numerada("NVE" + nnn, k + 1), "NVE", p.NVE.Items(k).NVE);
  for (int k = 0; k < p.rastro.Count() && !p.rastro.Items(k).nLote.empty(); ++k) {
    const std::string sec = Numerada("Rastro" + nnn, k + 1);
    const TRastroCollectionItem& r = p.rastro.Items(k);
    w.Texto(sec, "nLote", r.nLote);
    w.Valor(sec, "qLote", r.qLote);
    w.DataHora(sec, "dFab", r.dFab);
    w.DataHora(sec, "dVal", r.dVal);
    w.Texto(sec, "cAgreg", r.cAgreg);
  }
  for (int d = 0; d < p.DI.Count() && !p.DI.Items(d).nDi.empty(); ++d) {
    const TDICollectionItem& di = p.DI.Items(d);
    ExigirNumeracao(di.adi.Count(), 3, "LADI da DI " + di.nDi);
    const std::string ddd = nnn + rtl::IntToStrZero(d + 1, 3);
    const std::string sec = "DI" + ddd;
    w.Texto(sec, "nDi", di.nDi);
    w.Data(sec, "dDi", di.dDi);
    w.Texto(sec, "xLocDesemb", di.xLocDesemb);
    w.Texto(sec, "UFDesemb", di.UFDesemb);
    w.Data(sec, "dDesemb", di.dDesemb);
    w.Texto(sec, "cExportador", di.cExportador);
    w.Texto(sec, "tpViaTransp", TipoViaTranspToStr(di.tpViaTransp));
    if (di.tpViaTransp == tvMaritima) w.Valor(sec, "vAFRMM", di.vAFRMM);
    w.Texto(sec, "tpIntermedio", TipoIntermedioToStr(di.tpIntermedio));
    if (di.tpIntermedio != tiContaPropria) {
      w.Texto(sec, "CNPJ", di.CNPJ);
      w.Texto(sec, "UFTerceiro", di.UFTerceiro);
    }
    for (int a = 0; a < di.adi.Count(); ++a) {
      const std::string adi = Numerada("LADI" + ddd, a + 1);
      const TAdiCollectionItem& ad = di.adi.Items(a);
      w.Inteiro(adi, "nAdicao", ad.nAdicao);
      w.Inteiro(adi, "nSeqAdi", ad.nSeqAdi);
      w.Texto(adi, "cFabricante", ad.cFabricante);
      w.Valor(adi, "vDescDI", ad.vDescDI);
      w.Texto(adi, "nDraw", ad.nDraw);
    }
  }
  // Only details with a drawback act; they are numbered without a gap, since the reader
  // stops at the first missing number.
  int exportacao = 0;
  for (const TdetExportCollectionItem& e : p.detExport) {
    if (e.nDraw.empty()) continue;
    const std::string sec = Numerada("detExport" + nnn, ++exportacao);
    w.Texto(sec, "nDraw", e.nDraw);
    w.Texto(sec, "nRe", e.nRE);
    w.Texto(sec, "chNFe", e.chNFe);
    w.Valor(sec, "qExport", e.qExport);
  }

  if (item.pDevol > rtl::Currency()) {
    w.Valor("impostoDevol" + nnn, "pDevol", item.pDevol);
    w.Valor("impostoDevol" + nnn, "vIPIDevol", item.vIPIDevol);
  }

  const TveicProd& v = p.veicProd;
  if (!v.chassi.empty()) {
    const std::string sec = "Veiculo" + nnn;
    w.Texto(sec, "tpOP", TipoOperacaoToStr(v.tpOP));
    w.Texto(sec, "Chassi", v.chassi);
    w.Texto(sec, "cCor", v.cCor);
    w.Texto(sec, "xCor", v.xCor);
    w.Texto(sec, "pot", v.pot);
    w.Texto(sec, "Cilin", v.Cilin);
    w.Texto(sec, "pesoL", v.pesoL);
    w.Texto(sec, "pesoB", v.pesoB);
    w.Texto(sec, "nSerie", v.nSerie);
    w.Texto(sec, "tpComb", v.tpComb);
    w.Texto(sec, "nMotor", v.nMotor);
    w.Texto(sec, "CMT", v.CMT);
    w.Texto(sec, "dist", v.dist);
    w.Inteiro(sec, "anoMod", v.anoMod);
    w.Inteiro(sec, "anoFab", v.anoFab);
    w.Texto(sec, "tpPint", v.tpPint);
    w.Inteiro(sec, "tpVeic", v.tpVeic);
    w.Inteiro(sec, "espVeic", v.espVeic);
    w.Texto(sec, "VIN", v.VIN);
    w.Texto(sec, "condVeic", CondicaoVeiculoToStr(v.condVeic));
    w.Texto(sec, "cMod", v.cMod);
    w.Texto(sec, "cCorDENATRAN", v.cCorDENATRAN);
    w.Inteiro(sec, "lota", v.lota);
    w.Inteiro(sec, "tpRest", v.tpRest);
  }

  const bool layout4 = nfe_.infNFe.Versao >= 4;
  for (int k = 0; k < p.med.Count(); ++k) {
    const std::string sec = Numerada("Medicamento" + nnn, k + 1);
    const TMedCollectionItem& m = p.med.Items(k);
    if (layout4) {
      w.Texto(sec, "cProdANVISA", m.cProdANVISA);
      w.Texto(sec, "xMotivoIsencao", m.xMotivoIsencao);
    } else {
      w.Texto(sec, "nLote", m.nLote);
      w.Valor(sec, "qLote", m.qLote);
      w.Data(sec, "dFab", m.dFab);
      w.Data(sec, "dVal", m.dVal);
    }
    w.Valor(sec, "vPMC", m.vPMC);
  }
  for (int k = 0; k < p.arma.Count(); ++k) {
    const std::string sec = Numerada("Arma" + nnn, k + 1);
    const TArmaCollectionItem& a = p.arma.Items(k);
    w.Texto(sec, "tpArma", TipoArmaToStr(a.tpArma));
    w.Texto(sec, "nSerie", a.nSerie);
    w.Texto(sec, "nCano", a.nCano);
    w.Texto(sec, "descr", a.descr);
  }
  GravarCombustivel(w, item, posicao);
  for (int k = 0; k < p.CredPresumido.Count(); ++k) {
    const std::string sec = "gCred" + nnn + rtl::IntToStr(k + 1);
    const TCredPresumidoCollectionItem& c = p.CredPresumido.Items(k);
    w.Texto(sec, "cCredPresumido", c.cCredPresumido);
    w.Real(sec, "pCredPresumido", c.pCredPresumido);
    w.Real(sec, "vCredPresumido", c.vCredPresumido);
  }
}

void TNFeIniWriter::GravarCombustivel(const TEscritor& w, const TDetCollectionItem& item,
                                      int posicao) const {
  const TComb& c = item.Prod.comb;
  const std::string nnn = Item(posicao);
  if (c.cProdANP > 0) {
    const std::string sec = "Combustivel" + nnn;
    w.Inteiro(sec, "cProdANP", c.cProdANP);
    w.Valor(sec, "pMixGN", c.pMixGN);
    w.Texto(sec, "descANP", c.descANP);
    w.Valor(sec, "pGLP", c.pGLP);
    w.Valor(sec, "pGNn", c.pGNn);
    w.Valor(sec, "pGNi", c.pGNi);
    w.Valor(sec, "vPart", c.vPart);
    w.Texto(sec, "CODIF", c.CODIF);
    w.Valor(sec, "qTemp", c.qTemp);
    w.Texto(sec, "UFCons", c.UFcons);
    w.Valor(sec, "pBio", c.pBio);
  }
  for (int k = 0; k < c.origComb.Count(); ++k) {
    const std::string sec = Numerada("origComb" + nnn, k + 1, 2);
    const TorigCombCollectionItem& o = c.origComb.Items(k);
    w.Texto(sec, "indImport", IndImportToStr(o.indImport));
    w.Inteiro(sec, "cUFOrig", o.cUFOrig);
    w.Valor(sec, "pOrig", o.pOrig);
  }
  w.Valor("CIDE" + nnn, "qBCprod", c.CIDE.qBCProd);
  w.Valor("CIDE" + nnn, "vAliqProd", c.CIDE.vAliqProd);
  w.Valor("CIDE" + nnn, "vCIDE", c.CIDE.vCIDE);
  const std::string enc = "encerrante" + nnn;
  w.Inteiro(enc, "nBico", c.encerrante.nBico);
  w.Inteiro(enc, "nBomba", c.encerrante.nBomba);
  w.Inteiro(enc, "nTanque", c.encerrante.nTanque);
  w.Valor(enc, "vEncIni", c.encerrante.vEncIni);
  w.Valor(enc, "vEncFin", c.encerrante.vEncFin);
  const std::string icms = "ICMSComb" + nnn;
  w.Valor(icms, "vBCICMS", c.ICMS.vBCICMS);
  w.Valor(icms, "vICMS", c.ICMS.vICMS);
  w.Valor(icms, "vBCICMSST", c.ICMS.vBCICMSST);
  w.Valor(icms, "vICMSST", c.ICMS.vICMSST);
  if (c.ICMSInter.vBCICMSSTDest > rtl::Currency()) {
    w.Valor("ICMSInter" + nnn, "vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest);
    w.Valor("ICMSInter" + nnn, "vICMSSTDest", c.ICMSInter.vICMSSTDest);
  }
  if (c.ICMSCons.vBCICMSSTCons > rtl::Currency()) {
    const std::string cons = "ICMSCons" + nnn;
    w.Valor(cons, "vBCICMSSTCons", c.ICMSCons.vBCICMSSTCons);
    w.Valor(cons, "vICMSSTCons", c.ICMSCons.vICMSSTCons);
    w.Texto(cons, "UFCons", c.ICMSCons.UFcons);
  }
}

// ---- Item taxes ----------------------------------------------------------------------------

void TNFeIniWriter::GravarImpostoItem(const TEscritor& w, const TImposto& imposto,
                                      int posicao) const {
  const std::string nnn = Item(posicao);
  GravarICMS(w, imposto, posicao);

  const TICMSUFDest& d = imposto.ICMSUFDest;
  const std::string uf = "ICMSUFDEST" + nnn;
  w.Valor(uf, "vBCUFDest", d.vBCUFDest);
  w.Valor(uf, "vBCFCPUFDest", d.vBCFCPUFDest);
  w.Valor(uf, "pICMSUFDest", d.pICMSUFDest);
  w.Valor(uf, "pICMSInter", d.pICMSInter);
  w.Valor(uf, "pICMSInterPart", d.pICMSInterPart);
  w.Valor(uf, "vICMSUFDest", d.vICMSUFDest);
  w.Valor(uf, "vICMSUFRemet", d.vICMSUFRemet);
  w.Valor(uf, "pFCPUFDest", d.pFCPUFDest);
  w.Valor(uf, "vFCPUFDest", d.vFCPUFDest);

  const TIPI& i = imposto.IPI;
  if (!i.cEnq.empty()) {
    const std::string sec = "IPI" + nnn;
    w.Texto(sec, "CST", CstIpiToStr(i.CST));
    w.Texto(sec, "cEnq", i.cEnq);
    w.Texto(sec, "clEnq", i.clEnq);
    w.Texto(sec, "CNPJProd", i.CNPJProd);
    w.Texto(sec, "cSelo", i.cSelo);
    w.Inteiro(sec, "qSelo", i.qSelo);
    w.Valor(sec, "vBC", i.vBC);
    w.Valor(sec, "qUnid", i.qUnid);
    w.Valor(sec, "vUnid", i.vUnid);
    w.Valor(sec, "pIPI", i.pIPI);
    w.Valor(sec, "vIPI", i.vIPI);
  }

  if (imposto.II.vBc > rtl::Currency()) {
    const std::string sec = "II" + nnn;
    w.Valor(sec, "vBc", imposto.II.vBc);
    w.Valor(sec, "vDespAdu", imposto.II.vDespAdu);
    w.Valor(sec, "vII", imposto.II.vII);
    w.Valor(sec, "vIOF", imposto.II.vIOF);
  }

  GravarPISCOFINS(w, imposto, posicao);

  const TISSQN& s = imposto.ISSQN;
  if (s.vBC > rtl::Currency()) {
    const std::string sec = "ISSQN" + nnn;
    w.Valor(sec, "vBC", s.vBC);
    w.Valor(sec, "vAliq", s.vAliq);
    w.Valor(sec, "vISSQN", s.vISSQN);
    w.Inteiro(sec, "cMunFG", s.cMunFG);
    w.Texto(sec, "cListServ", s.cListServ);
    w.Texto(sec, "cSitTrib", ISSQNcSitTribToStr(s.cSitTrib));
    w.Valor(sec, "vDeducao", s.vDeducao);
    w.Valor(sec, "vOutro", s.vOutro);
    w.Valor(sec, "vDescIncond", s.vDescIncond);
    w.Valor(sec, "vDescCond", s.vDescCond);
    w.Valor(sec, "vISSRet", s.vISSRet);
    w.Texto(sec, "indISS", IndISSToStr(s.indISS));
    w.Texto(sec, "cServico", s.cServico);
    w.Inteiro(sec, "cMun", s.cMun);
    w.Inteiro(sec, "cPais", s.cPais);
    w.Texto(sec, "nProcesso", s.nProcesso);
    w.Texto(sec, "indIncentivo", dfe::IndIncentivoToStr(s.indIncentivo));
  }

  if (!imposto.ISel->CSTIS.empty()) Gerar_ISel(w.Ini(), imposto.ISel, posicao);
  Gerar_IBSCBS(w.Ini(), imposto.IBSCBS, posicao, -1);
}

void TNFeIniWriter::GravarICMS(const TEscritor& w, const TImposto& imposto, int posicao) const {
  const TICMS& i = imposto.ICMS;
  const std::string sec = "ICMS" + Item(posicao);
  w.Texto(sec, "orig", dfe::OrigemMercadoriaToStr(i.orig));
  w.Texto(sec, "CST", dfe::CSTIcmsToStr(i.CST));
  w.Texto(sec, "CSOSN", dfe::CSOSNIcmsToStr(i.CSOSN));
  w.Texto(sec, "modBC", DeterminacaoBaseIcmsToStr(i.modBC));
  w.Valor(sec, "pRedBC", i.pRedBC);
  w.Texto(sec, "cBenefRBC", i.cBenefRBC);
  w.Valor(sec, "vBC", i.vBC);
  w.Valor(sec, "pICMS", i.pICMS);
  w.Valor(sec, "vICMS", i.vICMS);
  w.Valor(sec, "vBCFCP", i.vBCFCP);
  w.Valor(sec, "pFCP", i.pFCP);
  w.Valor(sec, "vFCP", i.vFCP);
  w.Texto(sec, "modBCST", DeterminacaoBaseIcmsSTToStr(i.modBCST));
  w.Valor(sec, "pMVAST", i.pMVAST);
  w.Valor(sec, "pRedBCST", i.pRedBCST);
  w.Valor(sec, "vBCST", i.vBCST);
  w.Valor(sec, "pICMSST", i.pICMSST);
  w.Valor(sec, "vICMSST", i.vICMSST);
  w.Valor(sec, "vBCFCPST", i.vBCFCPST);
  w.Valor(sec, "pFCPST", i.pFCPST);
  w.Valor(sec, "vFCPST", i.vFCPST);
  w.Texto(sec, "UFST", i.UFST);
  w.Valor(sec, "pBCOp", i.pBCOp);
  w.Valor(sec, "vBCSTRet", i.vBCSTRet);
  w.Valor(sec, "pST", i.pST);
  w.Valor(sec, "vICMSSTRet", i.vICMSSTRet);
  w.Valor(sec, "vBCFCPSTRet", i.vBCFCPSTRet);
  w.Valor(sec, "pFCPSTRet", i.pFCPSTRet);
  w.Valor(sec, "vFCPSTRet", i.vFCPSTRet);
  w.Texto(sec, "motDesICMS", MotivoDesoneracaoICMSToStr(i.motDesICMS));
  w.Valor(sec, "pCredSN", i.pCredSN);
  w.Valor(sec, "vCredICMSSN", i.vCredICMSSN);
  w.Valor(sec, "vBCSTDest", i.vBCSTDest);
  w.Valor(sec, "vICMSSTDest", i.vICMSSTDest);
  w.Valor(sec, "vICMSDeson", i.vICMSDeson);
  w.Valor(sec, "vICMSOp", i.vICMSOp);
  w.Valor(sec, "pDif", i.pDif);
  w.Valor(sec, "vICMSDif", i.vICMSDif);
  w.Valor(sec, "pRedBCEfet", i.pRedBCEfet);
  w.Valor(sec, "vBCEfet", i.vBCEfet);
  w.Valor(sec, "pICMSEfet", i.pICMSEfet);
  w.Valor(sec, "vICMSEfet", i.vICMSEfet);
  w.Valor(sec, "vICMSSubstituto", i.vICMSSubstituto);
  w.Valor(sec, "vICMSSTDeson", i.vICMSSTDeson);
  w.Texto(sec, "motDesICMSST", MotivoDesoneracaoICMSToStr(i.motDesICMSST));
  w.Valor(sec, "pFCPDif", i.pFCPDif);
  w.Valor(sec, "vFCPDif", i.vFCPDif);
  w.Valor(sec, "vFCPEfet", i.vFCPEfet);
  w.Valor(sec, "adRemICMS", i.adRemICMS);
  w.Valor(sec, "vICMSMono", i.vICMSMono);
  w.Valor(sec, "adRemICMSReten", i.adRemICMSReten);
  w.Valor(sec, "vICMSMonoReten", i.vICMSMonoReten);
  w.Valor(sec, "vICMSMonoDif", i.vICMSMonoDif);
  w.Valor(sec, "adRemICMSRet", i.adRemICMSRet);
  w.Valor(sec, "vICMSMonoRet", i.vICMSMonoRet);
  w.Valor(sec, "qBCMono", i.qBCMono);
  w.Valor(sec, "qBCMonoReten", i.qBCMonoReten);
  w.Valor(sec, "pRedAdRem", i.pRedAdRem);
  w.Texto(sec, "motRedAdRem", MotRedAdRemToStr(i.motRedAdRem));
  w.Valor(sec, "qBCMonoRet", i.qBCMonoRet);
  w.Valor(sec, "vICMSMonoOp", i.vICMSMonoOp);
  w.Texto(sec, "indDeduzDeson", dfe::IndicadorExToStr(i.indDeduzDeson));
}

void TNFeIniWriter::GravarPISCOFINS(const TEscritor& w, const TImposto& imposto,
                                    int posicao) const {
  const std::string nnn = Item(posicao);
  // Which keys follow the CST: the rate form (01, 02), the quantity form (03), none for the
  // non-taxed situations (04 to 09), and both forms for every other situation, whose base
  // and value the layout carries in its "other" group.
  enum class TForma { Aliquota, Quantidade, Nenhuma, Ambas };
  const auto forma = [](const std::string& cst) {
    if (cst == "01" || cst == "02") return TForma::Aliquota;
    if (cst == "03") return TForma::Quantidade;
    if (cst >= "04" && cst <= "09") return TForma::Nenhuma;
    return TForma::Ambas;
  };
  const auto valores = [&](const std::string& sec, const std::string& cst, const char* aliquota,
                           const char* valor, rtl::Currency vBC, rtl::Currency p,
                           rtl::Currency qBCProd, rtl::Currency vAliqProd, rtl::Currency v) {
    w.Texto(sec, "CST", cst);
    const TForma f = forma(cst);
    if (f == TForma::Nenhuma) return;
    if (f != TForma::Quantidade) {
      w.Valor(sec, "vBC", vBC);
      w.Valor(sec, aliquota, p);
    }
    if (f != TForma::Aliquota) {
      w.Valor(sec, "qBCProd", qBCProd);
      w.Valor(sec, "vAliqProd", vAliqProd);
    }
    w.Valor(sec, valor, v);
  };

  const TPIS& pis = imposto.PIS;
  valores("PIS" + nnn, dfe::CSTPisToStr(pis.CST), "pPIS", "vPIS", pis.vBC, pis.pPIS,
          pis.qBCProd, pis.vAliqProd, pis.vPIS);
  // A substitution by quantity has no base; it stands all the same.
  const TPISST& pisst = imposto.PISST;
  if (pisst.vBc > rtl::Currency() || pisst.qBCProd > rtl::Currency()) {
    const std::string sec = "PISST" + nnn;
    w.Valor(sec, "vBc", pisst.vBc);
    w.Valor(sec, "pPis", pisst.pPis);
    w.Valor(sec, "qBCProd", pisst.qBCProd);
    w.Valor(sec, "vAliqProd", pisst.vAliqProd);
    w.Valor(sec, "vPIS", pisst.vPIS);
    w.Texto(sec, "indSomaPISST", IndSomaPISSTToStr(pisst.indSomaPISST));
  }
  const TCOFINS& cofins = imposto.COFINS;
  valores("COFINS" + nnn, dfe::CSTCofinsToStr(cofins.CST), "pCOFINS", "vCOFINS", cofins.vBC,
          cofins.pCOFINS, cofins.qBCProd, cofins.vAliqProd, cofins.vCOFINS);
  const TCOFINSST& cofinsst = imposto.COFINSST;
  if (cofinsst.vBC > rtl::Currency() || cofinsst.qBCProd > rtl::Currency()) {
    const std::string sec = "COFINSST" + nnn;
    w.Valor(sec, "vBC", cofinsst.vBC);
    w.Valor(sec, "pCOFINS", cofinsst.pCOFINS);
    w.Valor(sec, "qBCProd", cofinsst.qBCProd);
    w.Valor(sec, "vAliqProd", cofinsst.vAliqProd);
    w.Valor(sec, "vCOFINS", cofinsst.vCOFINS);
    w.Texto(sec, "indSomaCOFINSST", IndSomaCOFINSSTToStr(cofinsst.indSomaCOFINSST));
  }
}

}  // namespace nfe

// Reading of the service value, the taxes (ICMS groups, the destination state's ICMS, federal
// taxes, the IBS/CBS tree), the simplified CT-e's totals and the linked payments.
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "platform/rtl/numbers.h"

namespace cte {

void TCTeXmlReader::LerVPrest(TNo no) {
  if (no == nullptr) return;
  TVPrest& v = cte_->vPrest;
  v.vTPrest = Moeda(no, "vTPrest");
  v.vRec = Moeda(no, "vRec");
  LerComp(no, v.Comp);
}

void TCTeXmlReader::LerComp(TNo pai, TCompCollection& lista) const {
  lista.Clear();
  for (TNo c : Filhos(pai, "Comp")) {
    TCompCollectionItem& item = lista.New();
    item.xNome = Texto(c, "xNome");
    item.vComp = Moeda(c, "vComp");
  }
}

void TCTeXmlReader::LerImp(TNo no) {
  if (no == nullptr) return;
  TImp& imp = cte_->imp;
  imp.vTotTrib = Moeda(no, "vTotTrib");
  imp.infAdFisco = Texto(no, "infAdFisco");
  LerICMS(Filho(no, "ICMS"), imp.ICMS);
  if (TNo u = Filho(no, "ICMSUFFim")) {
    TICMSUFFim& f = imp.ICMSUFFim;
    f.vBCUFFim = Moeda(u, "vBCUFFim");
    f.pFCPUFFim = Moeda(u, "pFCPUFFim");
    f.pICMSUFFim = Moeda(u, "pICMSUFFim");
    f.pICMSInter = Moeda(u, "pICMSInter");
    f.pICMSInterPart = Moeda(u, "pICMSInterPart");
    f.vFCPUFFim = Moeda(u, "vFCPUFFim");
    f.vICMSUFFim = Moeda(u, "vICMSUFFim");
    f.vICMSUFIni = Moeda(u, "vICMSUFIni");
  }
  if (TNo f = Filho(no, "infTribFed")) {
    TinfTribFed& t = imp.infTribFed;
    t.vPIS = Moeda(f, "vPIS");
    t.vCOFINS = Moeda(f, "vCOFINS");
    t.vIR = Moeda(f, "vIR");
    t.vINSS = Moeda(f, "vINSS");
    t.vCSLL = Moeda(f, "vCSLL");
  }
  LerIBSCBS(FilhoExato(no, "IBSCBS"), imp.IBSCBS);
  imp.vTotDFe = Decimal(no, "vTotDFe");
}

namespace {

// The empty CST is cstVazio; any other text outside the table raises.
dfe::TCSTIcms CST(const std::string& texto) {
  return texto.empty() ? dfe::cstVazio : dfe::StrToCSTIcms(texto);
}

}  // namespace

void TCTeXmlReader::LerICMS(TNo no, TICMS& icms) const {
  if (no == nullptr) return;
  // Each group present is read in this order; should there be several, the last sets
  // SituTrib. The relieved amount and the benefit code close every group but ICMS00.
  if (TNo g = Filho(no, "ICMS00")) {
    icms.SituTrib = dfe::cst00;
    TCST00& c = icms.ICMS00;
    c.CST = CST(Texto(g, "CST"));
    c.vBC = Moeda(g, "vBC");
    c.pICMS = Moeda(g, "pICMS");
    c.vICMS = Moeda(g, "vICMS");
  }
  if (TNo g = Filho(no, "ICMS20")) {
    icms.SituTrib = dfe::cst20;
    TCST20& c = icms.ICMS20;
    c.CST = CST(Texto(g, "CST"));
    c.pRedBC = Moeda(g, "pRedBC");
    c.vBC = Moeda(g, "vBC");
    c.pICMS = Moeda(g, "pICMS");
    c.vICMS = Moeda(g, "vICMS");
    c.vICMSDeson = Decimal(g, "vICMSDeson");
    c.cBenef = Texto(g, "cBenef");
  }
  if (TNo g = Filho(no, "ICMS45")) {
    TCST45& c = icms.ICMS45;
    c.CST = CST(Texto(g, "CST"));
    if (c.CST == dfe::cst40 || c.CST == dfe::cst41 || c.CST == dfe::cst51) icms.SituTrib = c.CST;
    c.vICMSDeson = Decimal(g, "vICMSDeson");
    c.cBenef = Texto(g, "cBenef");
  }
  if (TNo g = Filho(no, "ICMS60")) {
    icms.SituTrib = dfe::cst60;
    TCST60& c = icms.ICMS60;
    c.CST = CST(Texto(g, "CST"));
    c.vBCSTRet = Moeda(g, "vBCSTRet");
    c.vICMSSTRet = Moeda(g, "vICMSSTRet");
    c.pICMSSTRet = Moeda(g, "pICMSSTRet");
    c.vCred = Moeda(g, "vCred");
    c.vICMSDeson = Decimal(g, "vICMSDeson");
    c.cBenef = Texto(g, "cBenef");
  }
  if (TNo g = Filho(no, "ICMS90")) {
    icms.SituTrib = dfe::cst90;
    TCST90& c = icms.ICMS90;
    c.CST = CST(Texto(g, "CST"));
    c.pRedBC = Moeda(g, "pRedBC");
    c.vBC = Moeda(g, "vBC");
    c.pICMS = Moeda(g, "pICMS");
    c.vICMS = Moeda(g, "vICMS");
    c.vCred = Moeda(g, "vCred");
    c.vICMSDeson = Decimal(g, "vICMSDeson");
    c.cBenef = Texto(g, "cBenef");
  }
  if (TNo g = Filho(no, "ICMSOutraUF")) {
    icms.SituTrib = dfe::cstICMSOutraUF;
    TICMSOutraUF& c = icms.ICMSOutraUF;
    c.CST = CST(Texto(g, "CST"));
    c.pRedBCOutraUF = Moeda(g, "pRedBCOutraUF");
    c.vBCOutraUF = Moeda(g, "vBCOutraUF");
    c.pICMSOutraUF = Moeda(g, "pICMSOutraUF");
    c.vICMSOutraUF = Moeda(g, "vICMSOutraUF");
    c.vICMSDeson = Decimal(g, "vICMSDeson");
    c.cBenef = Texto(g, "cBenef");
  }
  if (TNo g = Filho(no, "ICMSSN")) {
    icms.SituTrib = dfe::cstICMSSN;
    icms.ICMSSN.CST = CST(Texto(g, "CST"));
    icms.ICMSSN.indSN = Inteiro(g, "indSN");
  }
}

// ---- IBS/CBS: every lookup by exact name -----------------------------------------------------

void TCTeXmlReader::LerIBSCBS(TNo no, TIBSCBS& g) const {
  if (no == nullptr) return;
  const std::string cst = Texto(FilhoExato(no, "CST"));
  g.CST = cst.empty() ? dfe::cstNenhum : dfe::StrToCSTIBSCBS(cst);
  g.cClassTrib = Texto(FilhoExato(no, "cClassTrib"));
  const std::string doacao = Texto(FilhoExato(no, "indDoacao"));
  g.indDoacao = doacao.empty() ? dfe::tieNenhum : dfe::StrToIndicadorEx(doacao);
  LerGIBSCBS(FilhoExato(no, "gIBSCBS"), g.gIBSCBS);
  LerGEstornoCred(FilhoExato(no, "gEstornoCred"), g.gEstornoCred);
}

void TCTeXmlReader::LerGIBSCBS(TNo no, TgIBSCBS& g) const {
  if (no == nullptr) return;
  g.vBC = Decimal(FilhoExato(no, "vBC"));
  g.vIBS = Decimal(FilhoExato(no, "vIBS"));
  LerGIBSUF(FilhoExato(no, "gIBSUF"), g.gIBSUF);
  LerGIBSMun(FilhoExato(no, "gIBSMun"), g.gIBSMun);
  LerGCBS(FilhoExato(no, "gCBS"), g.gCBS);
  LerGTribRegular(FilhoExato(no, "gTribRegular"), g.gTribRegular);
  LerGTribCompraGov(FilhoExato(no, "gTribCompraGov"), g.gTribCompraGov);
}

void TCTeXmlReader::LerGIBSUF(TNo no, TgIBSUFValores& g) const {
  if (no == nullptr) return;
  g.pIBS = Decimal(FilhoExato(no, "pIBSUF"), dfe::tcDe4);
  LerGDif(FilhoExato(no, "gDif"), g.gDif);
  LerGDevTrib(FilhoExato(no, "gDevTrib"), g.gDevTrib, false);
  LerGRed(FilhoExato(no, "gRed"), g.gRed);
  g.vIBS = Decimal(FilhoExato(no, "vIBSUF"));
}

void TCTeXmlReader::LerGIBSMun(TNo no, TgIBSMunValores& g) const {
  if (no == nullptr) return;
  g.pIBS = Decimal(FilhoExato(no, "pIBSMun"), dfe::tcDe4);
  LerGDif(FilhoExato(no, "gDif"), g.gDif);
  LerGDevTrib(FilhoExato(no, "gDevTrib"), g.gDevTrib, false);
  LerGRed(FilhoExato(no, "gRed"), g.gRed);
  g.vIBS = Decimal(FilhoExato(no, "vIBSMun"));
}

void TCTeXmlReader::LerGCBS(TNo no, TgCBSValores& g) const {
  if (no == nullptr) return;
  g.pCBS = Decimal(FilhoExato(no, "pCBS"), dfe::tcDe4);
  LerGDif(FilhoExato(no, "gDif"), g.gDif);
  LerGDevTrib(FilhoExato(no, "gDevTrib"), g.gDevTrib, true);
  LerGRed(FilhoExato(no, "gRed"), g.gRed);
  LerGALCZFMCBS(FilhoExato(no, "gALCZFMCBS"), g.gALCZFMCBS);
  g.vCBS = Decimal(FilhoExato(no, "vCBS"));
}

void TCTeXmlReader::LerGDif(TNo no, TgDif& g) const {
  if (no == nullptr) return;
  g.pDif = Decimal(FilhoExato(no, "pDif"), dfe::tcDe4);
  g.vDif = Decimal(FilhoExato(no, "vDif"));
}

void TCTeXmlReader::LerGDevTrib(TNo no, TgDevTrib& g, bool comPercentual) const {
  if (no == nullptr) return;
  if (comPercentual) g.pDevTrib = Decimal(FilhoExato(no, "pDevTrib"), dfe::tcDe4);
  g.vDevTrib = Decimal(FilhoExato(no, "vDevTrib"));
}

void TCTeXmlReader::LerGRed(TNo no, TgRed& g) const {
  if (no == nullptr) return;
  g.pRedAliq = Decimal(FilhoExato(no, "pRedAliq"), dfe::tcDe4);
  g.pAliqEfet = Decimal(FilhoExato(no, "pAliqEfet"), dfe::tcDe4);
}

void TCTeXmlReader::LerGALCZFMCBS(TNo no, TgALCZFMCBS& g) const {
  if (no == nullptr) return;
  if (const std::string tp = Texto(FilhoExato(no, "tpALCZFMCBS")); !tp.empty())
    g.tpALCZFMCBS = dfe::StrToTpALCZFMCBS(tp);
  g.nProcSuframa = Texto(FilhoExato(no, "nProcSuframa"));
  g.pAliqEfetRegCBS = Decimal(FilhoExato(no, "pAliqEfetRegCBS"), dfe::tcDe4);
  g.vTribRegCBS = Decimal(FilhoExato(no, "vTribRegCBS"));
}

void TCTeXmlReader::LerGTribRegular(TNo no, TgTribRegular& g) const {
  if (no == nullptr) return;
  g.CSTReg = dfe::StrToCSTIBSCBS(Texto(FilhoExato(no, "CSTReg")));
  g.cClassTribReg = Texto(FilhoExato(no, "cClassTribReg"));
  g.pAliqEfetRegIBSUF = Decimal(FilhoExato(no, "pAliqEfetRegIBSUF"), dfe::tcDe4);
  g.vTribRegIBSUF = Decimal(FilhoExato(no, "vTribRegIBSUF"));
  g.pAliqEfetRegIBSMun = Decimal(FilhoExato(no, "pAliqEfetRegIBSMun"), dfe::tcDe4);
  g.vTribRegIBSMun = Decimal(FilhoExato(no, "vTribRegIBSMun"));
  g.pAliqEfetRegCBS = Decimal(FilhoExato(no, "pAliqEfetRegCBS"), dfe::tcDe4);
  g.vTribRegCBS = Decimal(FilhoExato(no, "vTribRegCBS"));
}

void TCTeXmlReader::LerGTribCompraGov(TNo no, TgTribCompraGov& g) const {
  if (no == nullptr) return;
  g.pAliqIBSUF = Decimal(FilhoExato(no, "pAliqIBSUF"), dfe::tcDe4);
  g.vTribIBSUF = Decimal(FilhoExato(no, "vTribIBSUF"));
  g.pAliqIBSMun = Decimal(FilhoExato(no, "pAliqIBSMun"), dfe::tcDe4);
  g.vTribIBSMun = Decimal(FilhoExato(no, "vTribIBSMun"));
  g.pAliqCBS = Decimal(FilhoExato(no, "pAliqCBS"), dfe::tcDe4);
  g.vTribCBS = Decimal(FilhoExato(no, "vTribCBS"));
}

void TCTeXmlReader::LerGEstornoCred(TNo no, TgEstornoCred& g) const {
  if (no == nullptr) return;
  g.vIBSEstCred = Decimal(FilhoExato(no, "vIBSEstCred"));
  g.vCBSEstCred = Decimal(FilhoExato(no, "vCBSEstCred"));
}

// ---- Totals and linked payments --------------------------------------------------------------

void TCTeXmlReader::LerTotal(TNo no) {
  if (no == nullptr) return;
  cte_->total.vTPrest = Moeda(no, "vTPrest");
  cte_->total.vTRec = Moeda(no, "vTRec");
  if (cte_->ide.tpCTe == tcCTeSimp) cte_->imp.vTotDFe = Decimal(no, "vTotDFe");
}

void TCTeXmlReader::LerPgtoVinc(TNo no) {
  if (no == nullptr) return;
  TpgtoCollection& lista = cte_->pgtoVinc.pgto;
  lista.Clear();
  for (TNo pgto : no->Childrens().FindAll("pgto")) LerPgto(pgto, lista);
}

void TCTeXmlReader::LerPgto(TNo no, TpgtoCollection& lista) const {
  TpgtoCollectionItem& item = lista.New();
  item.nPag = rtl::StrToInt(dfe::ObterConteudoAtributo(no->Attributes().Items("nPag")));
  item.idTransacao = dfe::ObterConteudoAtributo(no->Attributes().Items("idTransacao"));
  item.tpMeioPgto = Texto(FilhoExato(no, "tpMeioPgto"));
  item.CNPJReceb = Texto(FilhoExato(no, "CNPJReceb"));
  item.CNPJBasePSP = Texto(FilhoExato(no, "CNPJBasePSP"));
}

}  // namespace cte

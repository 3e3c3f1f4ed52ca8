// IBSCBS of imp (layout 4.00): the IBS of the states and municipalities and the CBS, with
// their deferral, refund and reduction, the regular and government-purchase taxation and the
// credit reversal.
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"

namespace cte {

TNoXml TCTeXmlWriter::GerarIBSCBS(const TIBSCBS& IBSCBS) {
  if (IBSCBS.CST == dfe::cstNenhum || IBSCBS.cClassTrib.empty()) return nullptr;
  const auto nivel = AbrirNivel("IBSCBS");
  TNoXml no = CriarElemento("IBSCBS");
  Campo(*no, dfe::tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSToStr(IBSCBS.CST),
        "Código da situação tributária");
  Campo(*no, dfe::tcStr, "#2", "cClassTrib", 6, 6, 1, IBSCBS.cClassTrib,
        "Código de Classificação Tributária do IBS e CBS");
  if (IBSCBS.indDoacao == dfe::tieSim)
    Campo(*no, dfe::tcStr, "#3", "indDoacao", 1, 1, 0, "1", "Informar quando doação");

  const dfe::TCSTIBSCBS cst = IBSCBS.CST;
  const bool comValores = cst == dfe::cst000 || cst == dfe::cst200 ||
                          (ModeloCTeOS() && cst == dfe::cst222);
  if (comValores) no->AppendLeaf(GerarGIBSCBS(IBSCBS.gIBSCBS));
  const TgEstornoCred& estorno = IBSCBS.gEstornoCred;
  if (estorno.vIBSEstCred > 0 || estorno.vCBSEstCred > 0)
    no->AppendLeaf(GerarGEstornoCred(estorno));
  return no;
}

TNoXml TCTeXmlWriter::GerarGIBSCBS(const TgIBSCBS& g) {
  TNoXml no = CriarElemento("gIBSCBS");
  Campo(*no, dfe::tcDe2, "#4", "vBC", 1, 15, 1, g.vBC, "Valor da BC do ICMS");
  no->AppendLeaf(GerarGIBSUF(g.gIBSUF));
  no->AppendLeaf(GerarGIBSMun(g.gIBSMun));
  Campo(*no, dfe::tcDe2, "#26a", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS");
  no->AppendLeaf(GerarGCBS(g.gCBS));
  if (g.gTribRegular.CSTReg != dfe::cstNenhum) no->AppendLeaf(GerarGTribRegular(g.gTribRegular));
  if (g.gTribCompraGov.pAliqIBSUF > 0 && cte_.ide.gCompraGov.tpEnteGov != dfe::tcgNenhum)
    no->AppendLeaf(GerarGTribCompraGov(g.gTribCompraGov));
  return no;
}

namespace {

bool ComReducao(const TgRed& gRed, double pRedutor) {
  return gRed.pRedAliq > 0 || gRed.pAliqEfet > 0 || pRedutor > 0;
}

}  // namespace

TNoXml TCTeXmlWriter::GerarGIBSUF(const TgIBSUFValores& g) {
  TNoXml no = CriarElemento("gIBSUF");
  Campo(*no, dfe::tcDe4, "#6", "pIBSUF", 1, 7, 1, g.pIBS, "Alíquota do IBS de competência das UF");
  if (g.gDif.pDif > 0) no->AppendLeaf(GerarGDif(g.gDif));
  if (g.gDevTrib.vDevTrib > 0) no->AppendLeaf(GerarGDevTrib(g.gDevTrib));
  if (ComReducao(g.gRed, cte_.ide.gCompraGov.pRedutor)) no->AppendLeaf(GerarGRed(g.gRed));
  Campo(*no, dfe::tcDe2, "#23", "vIBSUF", 1, 15, 1, g.vIBS, "Valor do IBS de competência da UF");
  return no;
}

TNoXml TCTeXmlWriter::GerarGIBSMun(const TgIBSMunValores& g) {
  TNoXml no = CriarElemento("gIBSMun");
  Campo(*no, dfe::tcDe4, "#6", "pIBSMun", 1, 7, 1, g.pIBS,
        "Alíquota do IBS de competência do Município");
  if (g.gDif.pDif > 0) no->AppendLeaf(GerarGDif(g.gDif));
  if (g.gDevTrib.vDevTrib > 0) no->AppendLeaf(GerarGDevTrib(g.gDevTrib));
  if (ComReducao(g.gRed, cte_.ide.gCompraGov.pRedutor)) no->AppendLeaf(GerarGRed(g.gRed));
  Campo(*no, dfe::tcDe2, "#23", "vIBSMun", 1, 15, 1, g.vIBS,
        "Valor do IBS de competência do Município");
  return no;
}

TNoXml TCTeXmlWriter::GerarGCBS(const TgCBSValores& g) {
  TNoXml no = CriarElemento("gCBS");
  Campo(*no, dfe::tcDe4, "#44", "pCBS", 1, 7, 1, g.pCBS, "Alíquota da CBS");
  if (g.gDif.pDif > 0) no->AppendLeaf(GerarGDif(g.gDif));
  if (g.gDevTrib.vDevTrib > 0) no->AppendLeaf(GerarGDevTrib(g.gDevTrib));
  if (ComReducao(g.gRed, cte_.ide.gCompraGov.pRedutor)) no->AppendLeaf(GerarGRed(g.gRed));
  if (g.gALCZFMCBS.pAliqEfetRegCBS > 0 || g.gALCZFMCBS.vTribRegCBS > 0)
    no->AppendLeaf(GerarGALCZFMCBS(g.gALCZFMCBS));
  Campo(*no, dfe::tcDe2, "#61", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS");
  return no;
}

TNoXml TCTeXmlWriter::GerarGDif(const TgDif& g) {
  TNoXml no = CriarElemento("gDif");
  Campo(*no, dfe::tcDe4, "#10", "pDif", 1, 7, 1, g.pDif, "Percentual de diferimento");
  Campo(*no, dfe::tcDe2, "#11", "vDif", 1, 15, 1, g.vDif, "Valor do Diferimento");
  return no;
}

TNoXml TCTeXmlWriter::GerarGDevTrib(const TgDevTrib& g) {
  TNoXml no = CriarElemento("gDevTrib");
  Campo(*no, dfe::tcDe2, "#12", "pDevTrib", 1, 15, 0, g.pDevTrib, "Percentual de devolução do IBS");
  Campo(*no, dfe::tcDe2, "#13", "vDevTrib", 1, 15, 1, g.vDevTrib, "Valor do tributo devolvido");
  return no;
}

TNoXml TCTeXmlWriter::GerarGRed(const TgRed& g) {
  TNoXml no = CriarElemento("gRed");
  Campo(*no, dfe::tcDe4, "#15", "pRedAliq", 1, 7, 1, g.pRedAliq,
        "Percentual da redução de alíquota");
  Campo(*no, dfe::tcDe4, "#16", "pAliqEfet", 1, 7, 1, g.pAliqEfet,
        "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo");
  return no;
}

TNoXml TCTeXmlWriter::GerarGALCZFMCBS(const TgALCZFMCBS& g) {
  // Created in the document itself, without the writer's default prefix.
  TNoXml no = Document().CreateElement("gALCZFMCBS");
  Campo(*no, dfe::tcStr, "UB66b", "tpALCZFMCBS", 1, 1, 1, dfe::TpALCZFMCBSToStr(g.tpALCZFMCBS),
        "Tipo de aplicação da alíquota zero da CBS");
  Campo(*no, dfe::tcStr, "UB66c", "nProcSuframa", 8, 12, 0, g.nProcSuframa,
        "Número do processo na Suframa para o item comercializado");
  Campo(*no, dfe::tcDe4, "UB66d", "pAliqEfetRegCBS", 1, 7, 1, g.pAliqEfetRegCBS,
        "Percentual efetivo sem a redução");
  Campo(*no, dfe::tcDe2, "UB66e", "vTribRegCBS", 1, 15, 1, g.vTribRegCBS,
        "Valor efetivo sem a redução");
  return no;
}

TNoXml TCTeXmlWriter::GerarGTribRegular(const TgTribRegular& g) {
  TNoXml no = CriarElemento("gTribRegular");
  Campo(*no, dfe::tcStr, "#56", "CSTReg", 3, 3, 1, dfe::CSTIBSCBSToStr(g.CSTReg),
        "Código da situação tributária");
  Campo(*no, dfe::tcStr, "#57", "cClassTribReg", 6, 6, 1, g.cClassTribReg,
        "Código de Classificação Tributária do IBS e CBS");
  Campo(*no, dfe::tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, g.pAliqEfetRegIBSUF,
        "Valor da alíquota");
  Campo(*no, dfe::tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, g.vTribRegIBSUF, "Valor do Tributo");
  Campo(*no, dfe::tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, g.pAliqEfetRegIBSMun,
        "Valor da alíquota");
  Campo(*no, dfe::tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, g.vTribRegIBSMun, "Valor do Tributo");
  Campo(*no, dfe::tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, g.pAliqEfetRegCBS,
        "Valor da alíquota");
  Campo(*no, dfe::tcDe2, "#63", "vTribRegCBS", 1, 15, 1, g.vTribRegCBS, "Valor do Tributo");
  return no;
}

TNoXml TCTeXmlWriter::GerarGTribCompraGov(const TgTribCompraGov& g) {
  TNoXml no = CriarElemento("gTribCompraGov");
  Campo(*no, dfe::tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, g.pAliqIBSUF, "Aliquota do IBS UF");
  Campo(*no, dfe::tcDe2, "#1", "vTribIBSUF", 1, 15, 1, g.vTribIBSUF,
        "Valor da Tributação do IBS UF");
  Campo(*no, dfe::tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, g.pAliqIBSMun, "Aliquota do IBS Municipal");
  Campo(*no, dfe::tcDe2, "#1", "vTribIBSMun", 1, 15, 1, g.vTribIBSMun,
        "Valor da Tributação do IBS Municipal");
  Campo(*no, dfe::tcDe4, "#1", "pAliqCBS", 1, 7, 1, g.pAliqCBS, "Aliquota do CBS");
  Campo(*no, dfe::tcDe2, "#1", "vTribCBS", 1, 15, 1, g.vTribCBS, "Valor da Tributação do CBS");
  return no;
}

TNoXml TCTeXmlWriter::GerarGEstornoCred(const TgEstornoCred& g) {
  // Created in the document itself, without the writer's default prefix. Both amounts are
  // TDec1302RTC in the layout: up to 13 integer digits.
  TNoXml no = Document().CreateElement("gEstornoCred");
  Campo(*no, dfe::tcDe2, "#1", "vIBSEstCred", 1, 15, 1, g.vIBSEstCred,
        "Valor do IBS a ser estornado");
  Campo(*no, dfe::tcDe2, "#1", "vCBSEstCred", 1, 15, 1, g.vCBSEstCred,
        "Valor do CBS a ser estornado");
  return no;
}

}  // namespace cte

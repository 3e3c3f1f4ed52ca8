#include "fiscal/nfe/xml/dfe_rtc_xml_writer.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/nfe_xml_writer_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfe {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;

namespace {

constexpr const char* kDescCST = "Código da situação tributária ";
constexpr const char* kDescClassTrib = "Código de Classificação Tributária do IBS e CBS";
constexpr const char* kDescCredPres = "Valor do Crédito Presumido";
constexpr const char* kDescCredPresCondSus = "Valor do Crédito Presumido em condição suspensiva.";
constexpr const char* kDescDif = "Valor do Diferimento";
constexpr const char* kDescDevTrib = "Valor do tributo devolvido";

// "yyyy-mm" of an assessment period; a period that is not set gives "", which the required
// field reports as missing.
std::string Competencia(rtl::TDateTime data) {
  if (data == 0) return {};
  return rtl::FormatDateTime("yyyy'-'mm", data);
}

// The occurrence switches of the IBSCBSTot sub-groups: 1 always, 0 when some value is
// above zero, anything else never.
bool GerarPorOcorrencia(int ocorrencia, bool algumValor) {
  return ocorrencia == 1 || (ocorrencia == 0 && algumValor);
}

// The groups of the NF-e and NFC-e are those of their published layouts; the other models
// keep the groups their writers were given.
bool ModeloNFe(dfe::TModelosDFe modelo) {
  return modelo == dfe::mdfNFe || modelo == dfe::mdfNFCe;
}

bool ContemCST(dfe::TCSTIBSCBS cst, std::initializer_list<dfe::TCSTIBSCBS> lista) {
  for (dfe::TCSTIBSCBS c : lista)
    if (c == cst) return true;
  return false;
}

}  // namespace

TDFeRTCXmlWriter::TDFeRTCXmlWriter(std::unique_ptr<dfe::TRUViXmlWriterOptions> opcoes)
    : dfe::TRUViXmlWriter(opcoes ? std::move(opcoes)
                                 : std::make_unique<dfe::TRUViXmlWriterOptions>()) {}

std::unique_ptr<dfe::TRUViXmlNode> TDFeRTCXmlWriter::EscreverCampo(
    dfe::TRUViTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
    int ocorrencias, const dfe::TValorCampo& valor, std::string_view descricao,
    bool parseTextoXml, std::string_view atributo) {
  TNoXml no = dfe::TRUViXmlWriter::EscreverCampo(tipo, id, tag, min, max, ocorrencias, valor,
                                                 descricao, parseTextoXml, atributo);
  if (no && ocorrencias == 1 && min > 0 && no->Childrens().Count() == 0) return nullptr;
  return no;
}

TNoXml TDFeRTCXmlWriter::CriarElementoSimples(const std::string& nome) {
  return Document().CreateElement(nome);
}

// ---- Item IBSCBS ------------------------------------------------------------------------------

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBS(const TIBSCBS& IBSCBS) {
  if (IBSCBS.CST == dfe::cstNenhum || IBSCBS.cClassTrib.empty()) return nullptr;
  FpGerarGrupoIBSCBSTot = true;

  const auto nivel = AbrirNivel("IBSCBS");
  TNoXml e = CriarElemento("IBSCBS");
  AnexarCampo(*e, tcStr, "#1", "CST", 3, 3, 1, dfe::CSTIBSCBSToStr(IBSCBS.CST), kDescCST);
  AnexarCampo(*e, tcStr, "#2", "cClassTrib", 6, 6, 1, IBSCBS.cClassTrib, kDescClassTrib);
  if (IBSCBS.indDoacao == dfe::tieSim)
    AnexarCampo(*e, tcStr, "#3", "indDoacao", 1, 1, 0, "1", "Informar quando doação");

  switch (ModelosDFe()) {
    case dfe::mdfBPe:
    case dfe::mdfBPeTM:
    case dfe::mdfBPeTA:
      e->AppendLeaf(Gerar_IBSCBSBPe(IBSCBS));
      break;
    case dfe::mdfCTe:
    case dfe::mdfCTeOS:
    case dfe::mdfCTeSimp:
    case dfe::mdfGTVe:
      e->AppendLeaf(Gerar_IBSCBSCTe(IBSCBS));
      break;
    case dfe::mdfNF3e:
      e->AppendLeaf(Gerar_IBSCBSNF3e(IBSCBS));
      break;
    case dfe::mdfNFAg:
      e->AppendLeaf(Gerar_IBSCBSNFAg(IBSCBS));
      break;
    case dfe::mdfNFCom:
      e->AppendLeaf(Gerar_IBSCBSNFCom(IBSCBS));
      break;
    case dfe::mdfNFe:
    case dfe::mdfNFCe:
      e->AppendLeaf(Gerar_IBSCBSNFe(IBSCBS));
      break;
    case dfe::mdfNFGas:
      e->AppendLeaf(Gerar_IBSCBSNFGas(IBSCBS));
      break;
  }

  const bool nfe55 = ModelosDFe() == dfe::mdfNFe;
  const TgEstornoCred& estorno = IBSCBS.gEstornoCred;
  // A stock-loss debit note reverses the credit of every item, even one with nothing to
  // reverse.
  if (estorno.Informado || estorno.vIBSEstCred > 0 || estorno.vCBSEstCred > 0 ||
      (nfe55 && tpNFDebito() == dfe::tdPerdaEmEstoque))
    e->AppendLeaf(Gerar_gEstornoCred(estorno));
  if (nfe55) {
    if (IBSCBS.gCredPresOper.cCredPres != dfe::cpNenhum)
      e->AppendLeaf(Gerar_gCredPresOper(IBSCBS.gCredPresOper));
    else if (IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM != dfe::tcpNenhum)
      e->AppendLeaf(Gerar_gCredPresIBSZFM(IBSCBS.gCredPresIBSZFM));
  }
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSBPe(const TIBSCBS& IBSCBS) {
  const bool lista = ModelosDFe() == dfe::mdfBPeTM
                         ? IBSCBS.CST == dfe::cst200
                         : ContemCST(IBSCBS.CST, {dfe::cst000, dfe::cst200, dfe::cst222});
  return lista ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSCTe(const TIBSCBS& IBSCBS) {
  bool lista = false;
  switch (ModelosDFe()) {
    case dfe::mdfCTeOS:
      lista = ContemCST(IBSCBS.CST, {dfe::cst000, dfe::cst200, dfe::cst222});
      break;
    case dfe::mdfGTVe:
      break;
    default:
      lista = ContemCST(IBSCBS.CST, {dfe::cst000, dfe::cst200});
      break;
  }
  return lista ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSNF3e(const TIBSCBS& IBSCBS) {
  if (ContemCST(IBSCBS.CST, {dfe::cst000, dfe::cst200, dfe::cst510, dfe::cst830}))
    return Gerar_gIBSCBS(IBSCBS.gIBSCBS);
  return nullptr;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSNFAg(const TIBSCBS& IBSCBS) {
  return IBSCBS.CST == dfe::cst000 ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSNFCom(const TIBSCBS& IBSCBS) {
  if (ContemCST(IBSCBS.CST, {dfe::cst000, dfe::cst200})) return Gerar_gIBSCBS(IBSCBS.gIBSCBS);
  return nullptr;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSNFe(const TIBSCBS& IBSCBS) {
  if (IBSCBS.CST == dfe::cst620) return Gerar_gIBSCBSMono(IBSCBS.gIBSCBSMono);
  if (ModelosDFe() == dfe::mdfNFCe) {
    if (ContemCST(IBSCBS.CST, {dfe::cst000, dfe::cst200})) return Gerar_gIBSCBS(IBSCBS.gIBSCBS);
    return nullptr;
  }
  if (ContemCST(IBSCBS.CST,
                {dfe::cst000, dfe::cst200, dfe::cst510, dfe::cst515, dfe::cst550, dfe::cst830}))
    return Gerar_gIBSCBS(IBSCBS.gIBSCBS);
  if (IBSCBS.CST == dfe::cst800) return Gerar_gTransfCred(IBSCBS.gTransfCred);
  if (IBSCBS.CST == dfe::cst811) return Gerar_gAjusteCompet(IBSCBS.gAjusteCompet);
  return nullptr;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSNFGas(const TIBSCBS& IBSCBS) {
  return IBSCBS.CST == dfe::cst000 ? Gerar_gIBSCBS(IBSCBS.gIBSCBS) : nullptr;
}

// ---- gIBSCBS ----------------------------------------------------------------------------------

TNoXml TDFeRTCXmlWriter::Gerar_gIBSCBS(const TgIBSCBS& g) {
  const auto nivel = AbrirNivel("gIBSCBS");
  TNoXml e = CriarElemento("gIBSCBS");
  AnexarCampo(*e, tcDe2, "#4", "vBC", 1, 15, 1, g.vBC, "Valor da Base de Calculo IBS/CBS");
  e->AppendLeaf(Gerar_gIBSUF(g.gIBSUF));
  e->AppendLeaf(Gerar_gIBSMun(g.gIBSMun));
  AnexarCampo(*e, tcDe2, "#26a", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS");
  e->AppendLeaf(Gerar_gCBS(g.gCBS));
  if (g.gTribRegular.CSTReg != dfe::cstNenhum) e->AppendLeaf(Gerar_gTribRegular(g.gTribRegular));
  // The government-purchase rates apply only when the identification names the buyer.
  if (g.gTribCompraGov.Informado ||
      (g.gTribCompraGov.pAliqIBSUF > 0 && FtpEnteGov != dfe::tcgNenhum))
    e->AppendLeaf(Gerar_gTribCompraGov(g.gTribCompraGov));
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gIBSUF(const TgIBSUFValores& g) {
  const auto nivel = AbrirNivel("gIBSUF");
  TNoXml e = CriarElemento("gIBSUF");
  AnexarCampo(*e, tcDe4, "#6", "pIBSUF", 1, 7, 1, g.pIBSUF,
                               "Alíquota do IBS de competência das UF");
  AnexarDifDevTribRed(*e, g.gDif, g.gDevTrib, g.gRed);
  AnexarCampo(*e, tcDe2, "#23", "vIBSUF", 1, 15, 1, g.vIBSUF,
                               "Valor do IBS de competência da UF");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gIBSMun(const TgIBSMunValores& g) {
  const auto nivel = AbrirNivel("gIBSMun");
  TNoXml e = CriarElemento("gIBSMun");
  AnexarCampo(*e, tcDe4, "#6", "pIBSMun", 1, 7, 1, g.pIBSMun,
                               "Alíquota do IBS de competência do Município");
  AnexarDifDevTribRed(*e, g.gDif, g.gDevTrib, g.gRed);
  AnexarCampo(*e, tcDe2, "#23", "vIBSMun", 1, 15, 1, g.vIBSMun,
                               "Valor do IBS de competência do Município");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gCBS(const TgCBSValores& g) {
  const auto nivel = AbrirNivel("gCBS");
  TNoXml e = CriarElemento("gCBS");
  AnexarCampo(*e, tcDe4, "#44", "pCBS", 1, 7, 1, g.pCBS, "Alíquota da CBS");
  AnexarDifDevTribRed(*e, g.gDif, g.gDevTrib, g.gRed);
  if (!ModeloNFe(ModelosDFe()) &&
      (g.gALCZFMCBS.pAliqEfetRegCBS > 0 || g.gALCZFMCBS.vTribRegCBS > 0))
    e->AppendLeaf(Gerar_gALCZFMCBS(g.gALCZFMCBS));
  AnexarCampo(*e, tcDe2, "#61", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS");
  return e;
}

void TDFeRTCXmlWriter::AnexarDifDevTribRed(dfe::TRUViXmlNode& pai, const TgDif& gDif,
                                           const TgDevTrib& gDevTrib, const TgRed& gRed) {
  if (gDif.Informado || gDif.pDif > 0 || gDif.vDif > 0) pai.AppendLeaf(Gerar_gDif(gDif));
  if (gDevTrib.Informado || gDevTrib.vDevTrib > 0) pai.AppendLeaf(Gerar_gDevTrib(gDevTrib));
  if (gRed.Informado || gRed.pRedAliq > 0 || gRed.pAliqEfet > 0 || FpRedutor > 0)
    pai.AppendLeaf(Gerar_gRed(gRed));
}

TNoXml TDFeRTCXmlWriter::Gerar_gDif(const TgDif& g) {
  const auto nivel = AbrirNivel("gDif");
  TNoXml e = CriarElemento("gDif");
  AnexarCampo(*e, tcDe4, "#10", "pDif", 1, 7, 1, g.pDif, "Percentual de diferimento");
  AnexarCampo(*e, tcDe2, "#11", "vDif", 1, 15, 1, g.vDif, "Valor do Diferimento");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gDevTrib(const TgDevTrib& g) {
  const auto nivel = AbrirNivel("gDevTrib");
  TNoXml e = CriarElemento("gDevTrib");
  if (!ModeloNFe(ModelosDFe()))
    AnexarCampo(*e, tcDe2, "#12", "pDevTrib", 1, 15, 0, g.pDevTrib,
                                 "Percentual de devolução do IBS");
  AnexarCampo(*e, tcDe2, "#13", "vDevTrib", 1, 15, 1, g.vDevTrib, "Valor do tributo devolvido");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gRed(const TgRed& g) {
  const auto nivel = AbrirNivel("gRed");
  TNoXml e = CriarElemento("gRed");
  AnexarCampo(*e, tcDe4, "#15", "pRedAliq", 1, 7, 1, g.pRedAliq,
                               "Percentual da redução de alíquota");
  AnexarCampo(*e, tcDe4, "#16", "pAliqEfet", 1, 7, 1, g.pAliqEfet,
      "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gALCZFMCBS(const TgALCZFMCBS& g) {
  const auto nivel = AbrirNivel("gALCZFMCBS");
  TNoXml e = CriarElementoSimples("gALCZFMCBS");
  AnexarCampo(*e, tcStr, "UB66b", "tpALCZFMCBS", 1, 1, 1,
                               dfe::TpALCZFMCBSToStr(g.tpALCZFMCBS),
                               "Tipo de aplicação da alíquota zero da CBS");
  AnexarCampo(*e, tcStr, "UB66c", "nProcSuframa", 8, 12, 0, g.nProcSuframa,
                               "Número do processo na Suframa para o item comercializado");
  AnexarCampo(*e, tcDe4, "UB66d", "pAliqEfetRegCBS", 1, 7, 1, g.pAliqEfetRegCBS,
                               "Percentual efetivo sem a redução");
  AnexarCampo(*e, tcDe2, "UB66e", "vTribRegCBS", 1, 15, 1, g.vTribRegCBS,
                               "Valor efetivo sem a redução");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gTribRegular(const TgTribRegular& g) {
  const auto nivel = AbrirNivel("gTribRegular");
  TNoXml e = CriarElemento("gTribRegular");
  AnexarCampo(*e, tcStr, "#56", "CSTReg", 3, 3, 1, dfe::CSTIBSCBSToStr(g.CSTReg), kDescCST);
  AnexarCampo(*e, tcStr, "#57", "cClassTribReg", 6, 6, 1, g.cClassTribReg, kDescClassTrib);
  AnexarCampo(*e, tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, g.pAliqEfetRegIBSUF,
                               "Valor da alíquota");
  AnexarCampo(*e, tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, g.vTribRegIBSUF, "Valor do Tributo");
  AnexarCampo(*e, tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, g.pAliqEfetRegIBSMun,
                               "Valor da alíquota");
  AnexarCampo(*e, tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, g.vTribRegIBSMun,
                               "Valor do Tributo");
  AnexarCampo(*e, tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, g.pAliqEfetRegCBS,
                               "Valor da alíquota");
  AnexarCampo(*e, tcDe2, "#63", "vTribRegCBS", 1, 15, 1, g.vTribRegCBS, "Valor do Tributo");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gTribCompraGov(const TgTribCompraGov& g) {
  const auto nivel = AbrirNivel("gTribCompraGov");
  TNoXml e = CriarElemento("gTribCompraGov");
  AnexarCampo(*e, tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, g.pAliqIBSUF, "Aliquota do IBS UF");
  AnexarCampo(*e, tcDe2, "#1", "vTribIBSUF", 1, 15, 1, g.vTribIBSUF,
                               "Valor da Tributação do IBS UF");
  AnexarCampo(*e, tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, g.pAliqIBSMun,
                               "Aliquota do IBS Municipal");
  AnexarCampo(*e, tcDe2, "#1", "vTribIBSMun", 1, 15, 1, g.vTribIBSMun,
                               "Valor da Tributação do IBS Municipal");
  AnexarCampo(*e, tcDe4, "#1", "pAliqCBS", 1, 7, 1, g.pAliqCBS, "Aliquota do CBS");
  AnexarCampo(*e, tcDe2, "#1", "vTribCBS", 1, 15, 1, g.vTribCBS, "Valor da Tributação do CBS");
  return e;
}

// ---- Single-phase (fuel) ----------------------------------------------------------------------

namespace {

// A half of a single-phase group takes part when it was read or set, or holds a value.
bool Ha(const TgMonoPadraoIBSQtde& g) {
  return g.Informado || g.qBCMono > 0 || g.adRemIBS > 0 || g.vIBSMono > 0;
}
bool Ha(const TgMonoPadraoCBSQtde& g) {
  return g.Informado || g.qBCMono > 0 || g.adRemCBS > 0 || g.vCBSMono > 0;
}
bool Ha(const TgMonoRetenIBSQtde& g) {
  return g.Informado || g.qBCMonoReten > 0 || g.adRemIBSReten > 0 || g.vIBSMonoReten > 0;
}
bool Ha(const TgMonoRetenCBSQtde& g) {
  return g.Informado || g.qBCMonoReten > 0 || g.adRemCBSReten > 0 || g.vCBSMonoReten > 0;
}
bool Ha(const TgMonoRetIBS& g) {
  return g.Informado || g.qBCMonoRet > 0 || g.adRemIBSRet > 0 || g.vIBSMonoRet > 0;
}
bool Ha(const TgMonoRetCBS& g) {
  return g.Informado || g.qBCMonoRet > 0 || g.adRemCBSRet > 0 || g.vCBSMonoRet > 0;
}
bool Ha(const TgMonoDifIBS& g) { return g.Informado || g.pDifIBS > 0 || g.vIBSMonoDif > 0; }
bool Ha(const TgMonoDifCBS& g) { return g.Informado || g.pDifCBS > 0 || g.vCBSMonoDif > 0; }

// The quantity both halves share: the IBS one, or the CBS one when only that is set.
double Quantidade(double ibs, double cbs) { return ibs > 0 ? ibs : cbs; }

}  // namespace

TNoXml TDFeRTCXmlWriter::Gerar_gIBSCBSMono(const TgIBSCBSMono& g) {
  const TgIBSMonoAdRem& ibs = g.gIBSMonoAdRem;
  const TgCBSMonoAdRem& cbs = g.gCBSMonoAdRem;
  const bool padrao = Ha(ibs.gMonoPadrao) || Ha(cbs.gMonoPadrao);
  const bool reten = Ha(ibs.gMonoReten) || Ha(cbs.gMonoReten);
  const bool ret = Ha(ibs.gMonoRet) || Ha(cbs.gMonoRet);
  const bool dif = Ha(ibs.gMonoDif) || Ha(cbs.gMonoDif);
  if (!g.Informado && !padrao && !reten && !ret && !dif && !(g.vTotIBSMonoItem > 0) &&
      !(g.vTotCBSMonoItem > 0))
    return nullptr;

  const auto nivel = AbrirNivel("gIBSCBSMono");
  TNoXml e = CriarElementoSimples("gIBSCBSMono");
  if (padrao) e->AppendLeaf(Gerar_gMonoPadrao(ibs.gMonoPadrao, cbs.gMonoPadrao));
  if (reten) e->AppendLeaf(Gerar_gMonoReten(ibs.gMonoReten, cbs.gMonoReten));
  if (ret) e->AppendLeaf(Gerar_gMonoRet(ibs.gMonoRet, cbs.gMonoRet));
  if (dif) e->AppendLeaf(Gerar_gMonoDif(ibs.gMonoDif, cbs.gMonoDif));
  AnexarCampo(*e, tcDe2, "UB104", "vTotIBSMonoItem", 1, 15, 1, g.vTotIBSMonoItem,
                               "Total de IBS Monofásico.");
  AnexarCampo(*e, tcDe2, "UB105", "vTotCBSMonoItem", 1, 15, 1, g.vTotCBSMonoItem,
                               "Total da CBS Monofásica");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gMonoPadrao(const TgMonoPadraoIBSQtde& ibs,
                                          const TgMonoPadraoCBSQtde& cbs) {
  const auto nivel = AbrirNivel("gMonoPadrao");
  TNoXml e = CriarElementoSimples("gMonoPadrao");
  AnexarCampo(*e, tcDe4, "UB85", "qBCMono", 1, 15, 1,
                               Quantidade(ibs.qBCMono, cbs.qBCMono), "Quantidade tributada");
  AnexarCampo(*e, tcDe4, "UB86", "adRemIBS", 1, 7, 1, ibs.adRemIBS, "Alíquota ad rem do IBS");
  AnexarCampo(*e, tcDe4, "UB87", "adRemCBS", 1, 7, 1, cbs.adRemCBS, "Alíqutoa ad rem da CBS");
  AnexarCampo(*e, tcDe2, "UB88", "vIBSMono", 1, 15, 1, ibs.vIBSMono, "Valor do IBS monofásico");
  AnexarCampo(*e, tcDe2, "UB89", "vCBSMono", 1, 15, 1, cbs.vCBSMono, "Valor da CBS monofásica");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gMonoReten(const TgMonoRetenIBSQtde& ibs,
                                         const TgMonoRetenCBSQtde& cbs) {
  const auto nivel = AbrirNivel("gMonoReten");
  TNoXml e = CriarElementoSimples("gMonoReten");
  AnexarCampo(*e, tcDe4, "UB91", "qBCMonoReten", 1, 15, 1,
                               Quantidade(ibs.qBCMonoReten, cbs.qBCMonoReten),
                               "Quantidade tributada sujeita a retenção");
  AnexarCampo(*e, tcDe4, "UB92", "adRemIBSReten", 1, 7, 1, ibs.adRemIBSReten,
                               "Alíquota ad rem do imposto sujeito a retenção");
  AnexarCampo(*e, tcDe2, "UB93", "vIBSMonoReten", 1, 15, 1, ibs.vIBSMonoReten,
                               "Valor do IBS monofásico sujeito a retenção");
  AnexarCampo(*e, tcDe4, "UB93a", "adRemCBSReten", 1, 7, 1, cbs.adRemCBSReten,
                               "Alíquota ad rem da CBS sujeita à retenção");
  AnexarCampo(*e, tcDe2, "UB93b", "vCBSMonoReten", 1, 15, 1, cbs.vCBSMonoReten,
                               "Valor total da CBS monofásica sujeita a retenção");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gMonoRet(const TgMonoRetIBS& ibs, const TgMonoRetCBS& cbs) {
  const auto nivel = AbrirNivel("gMonoRet");
  TNoXml e = CriarElementoSimples("gMonoRet");
  AnexarCampo(*e, tcDe4, "UB95", "qBCMonoRet", 1, 15, 1,
                               Quantidade(ibs.qBCMonoRet, cbs.qBCMonoRet),
                               "Quantidade tributada retida anteriormente");
  AnexarCampo(*e, tcDe4, "UB96", "adRemIBSRet", 1, 7, 1, ibs.adRemIBSRet,
                               "Alíquota ad rem do IBS retido anteriormente");
  AnexarCampo(*e, tcDe2, "UB97", "vIBSMonoRet", 1, 15, 1, ibs.vIBSMonoRet,
                               "Valor do IBS monofásico retido anteriormente");
  AnexarCampo(*e, tcDe4, "UB98", "adRemCBSRet", 1, 7, 1, cbs.adRemCBSRet,
                               "Alíquota ad rem da CBS retida anteriormente");
  AnexarCampo(*e, tcDe2, "UB99", "vCBSMonoRet", 1, 15, 1, cbs.vCBSMonoRet,
                               "Valor da CBS monofásica retida anteriormente");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gMonoDif(const TgMonoDifIBS& ibs, const TgMonoDifCBS& cbs) {
  const auto nivel = AbrirNivel("gMonoDif");
  TNoXml e = CriarElementoSimples("gMonoDif");
  AnexarCampo(*e, tcDe4, "UB101", "pDifIBS", 1, 7, 1, ibs.pDifIBS,
                               "Percentual do diferimento do imposto monofásico");
  AnexarCampo(*e, tcDe2, "UB102", "vIBSMonoDif", 1, 15, 1, ibs.vIBSMonoDif,
                               "Valor do IBS monofásico diferido");
  AnexarCampo(*e, tcDe4, "UB103", "pDifCBS", 1, 7, 1, cbs.pDifCBS,
                               "Percentual do diferimento do imposto monofásico");
  AnexarCampo(*e, tcDe2, "UB103a", "vCBSMonoDif", 1, 15, 1, cbs.vCBSMonoDif,
                               "Valor da CBS monofásica diferida");
  return e;
}

// ---- Other item groups ------------------------------------------------------------------------

TNoXml TDFeRTCXmlWriter::Gerar_gTransfCred(const TgTransfCred& g) {
  const auto nivel = AbrirNivel("gTransfCred");
  TNoXml e = CriarElementoSimples("gTransfCred");
  AnexarCampo(*e, tcDe2, "UB85", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS");
  AnexarCampo(*e, tcDe2, "UB86", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gAjusteCompet(const TgAjusteCompet& g) {
  const auto nivel = AbrirNivel("gAjusteCompet");
  TNoXml e = CriarElementoSimples("gAjusteCompet");
  AnexarCampo(*e, tcStr, "UB112", "competApur", 7, 7, 1, Competencia(g.competApur));
  AnexarCampo(*e, tcDe2, "UB113", "vIBS", 1, 15, 1, g.vIBS, "Valor da IBS");
  AnexarCampo(*e, tcDe2, "UB114", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gEstornoCred(const TgEstornoCred& g) {
  const auto nivel = AbrirNivel("gEstornoCred");
  TNoXml e = CriarElemento("gEstornoCred");
  AnexarCampo(*e, tcDe2, "#1", "vIBSEstCred", 1, 15, 1, g.vIBSEstCred,
                               "Valor do IBS a ser estornado");
  AnexarCampo(*e, tcDe2, "#1", "vCBSEstCred", 1, 15, 1, g.vCBSEstCred,
                               "Valor do CBS a ser estornado");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gCredPresOper(const TgCredPresOper& g) {
  const auto nivel = AbrirNivel("gCredPresOper");
  TNoXml e = CriarElementoSimples("gCredPresOper");
  AnexarCampo(*e, tcDe2, "#1", "vBCCredPres", 1, 15, 1, g.vBCCredPres,
                               "Valor da Base de Cálculo do Crédito Presumido da Operação ");
  AnexarCampo(*e, tcStr, "#1", "cCredPres", 2, 2, 1, dfe::CCredPresToStr(g.cCredPres));
  const auto informado = [](const TgIBSCBSCredPres& c) {
    return c.Informado || c.pCredPres > 0 || c.vCredPres > 0 || c.vCredPresCondSus > 0;
  };
  if (informado(g.gIBSCredPres))
    e->AppendLeaf(Gerar_gIBSCBSCredPres(g.gIBSCredPres, "gIBSCredPres"));
  if (informado(g.gCBSCredPres))
    e->AppendLeaf(Gerar_gIBSCBSCredPres(g.gCBSCredPres, "gCBSCredPres"));
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gIBSCBSCredPres(const TgIBSCBSCredPres& g,
                                               const std::string& nomeGrupo) {
  const auto nivel = AbrirNivel(nomeGrupo);
  TNoXml e = CriarElementoSimples(nomeGrupo);
  AnexarCampo(*e, tcDe4, "UB57", "pCredPres", 1, 7, 1, g.pCredPres,
                               "Percentual do Crédito Presumido");
  // The credit is either under a suspensive condition or not: one of the two values.
  if (g.CondSus || g.vCredPresCondSus > 0)
    AnexarCampo(*e, tcDe2, "UB59", "vCredPresCondSus", 1, 15, 1, g.vCredPresCondSus,
                                 kDescCredPresCondSus);
  else
    AnexarCampo(*e, tcDe2, "UB58", "vCredPres", 1, 15, 1, g.vCredPres, kDescCredPres);
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gCredPresIBSZFM(const TCredPresIBSZFM& g) {
  const auto nivel = AbrirNivel("gCredPresIBSZFM");
  TNoXml e = CriarElementoSimples("gCredPresIBSZFM");
  AnexarCampo(*e, tcStr, "UB132", "competApur", 7, 7, 1, Competencia(g.competApur));
  AnexarCampo(*e, tcStr, "UB133", "tpCredPresIBSZFM", 1, 15, 1, dfe::TpCredPresIBSZFMToStr(g.tpCredPresIBSZFM),
      "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do crédito "
      "presumido na ZFM");
  AnexarCampo(*e, tcDe2, "UB134", "vCredPresIBSZFM", 1, 15, 1, g.vCredPresIBSZFM,
                    "Valor do crédito presumido calculado sobre o saldo devedor apurado");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_ISel(const TgIS& g) {
  const auto nivel = AbrirNivel("IS");
  TNoXml e = CriarElementoSimples("IS");
  AnexarCampo(*e, tcStr, "UB03", "CSTIS", 3, 3, 1, g.CSTIS, kDescCST);
  AnexarCampo(*e, tcStr, "UB04", "cClassTribIS", 6, 6, 1, g.cClassTribIS, kDescClassTrib);
  const double especifica = g.pISEspec != 0 ? g.pISEspec : g.adRemIS;
  const bool temUnidade = !g.uTrib.empty() || g.qTrib > 0;
  if (g.vBCIS > 0 || g.pIS > 0 || especifica > 0 || g.vIS > 0 || temUnidade) {
    AnexarCampo(*e, tcDe2, "UB06", "vBCIS", 1, 15, 1, g.vBCIS,
                                 "Valor da Base de Cálculo do Imposto Seletivo");
    AnexarCampo(*e, tcDe4, "UB07", "pIS", 1, 7, 1, g.pIS,
                                 "Alíquota do Imposto Seletivo (percentual)");
    AnexarCampo(*e, tcDe4, "UB08", "pISEspec", 1, 7, 0, especifica,
                                 "Alíquota específica por unidade de medida apropriada");
    if (temUnidade) {
      AnexarCampo(*e, tcStr, "UB09", "uTrib", 1, 6, 1, g.uTrib, "Unidade Tributável");
      AnexarCampo(*e, tcDe4, "UB10", "qTrib", 1, 15, 1, g.qTrib, "Quantidade Tributável");
    }
    AnexarCampo(*e, tcDe2, "UB11", "vIS", 1, 15, 1, g.vIS, "Valor do Imposto Seletivo");
  }
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_DFeReferenciado(const TDFeReferenciado& g) {
  if (rtl::Trim(g.chaveAcesso).empty()) return nullptr;
  constexpr const char* kDesc = "Chave de acesso do DF-e referenciado";
  const auto nivel = AbrirNivel("DFeReferenciado");
  TNoXml e = CriarElementoSimples("DFeReferenciado");
  AnexarCampo(*e, tcStr, "VB02", "chaveAcesso", 44, 44, 1, g.chaveAcesso, kDesc);
  if (!dfe::ChaveAcessoValida(g.chaveAcesso))
    RegistrarAlerta("VB02", "chaveAcesso", kDesc, "Conteúdo inválido");
  AnexarCampo(*e, tcInt, "VB03", "nItem", 1, 3, 0, g.nItem, "Numero do item");
  return e;
}

// ---- Identification ---------------------------------------------------------------------------

TNoXml TDFeRTCXmlWriter::Gerar_gCompraGov(const TgCompraGov& g) {
  FpRedutor = g.pRedutor;
  FtpEnteGov = g.tpEnteGov;
  if (!g.Informado && !(g.pRedutor > 0)) return nullptr;
  const auto nivel = AbrirNivel("gCompraGov");
  TNoXml e = CriarElementoSimples("gCompraGov");
  AnexarCampo(*e, tcStr, "B32", "tpEnteGov", 1, 1, 1, dfe::TpEnteGovToStr(g.tpEnteGov),
                               "Tipo de Ente governamental");
  AnexarCampo(*e, tcDe4, "B33", "pRedutor", 1, 7, 1, g.pRedutor,
                               "Percentual de redução de aliquota em compra governamental");
  AnexarCampo(*e, tcStr, "B34", "tpOperGov", 1, 1, 1, dfe::TpOperGovToStr(g.tpOperGov),
                               "Tipo de Operação com o ente governamental");
  if (!ModeloNFe(ModelosDFe()))
    for (const TDFErefCollectionItem& ref : g.refDFeAnt)
    AnexarCampo(*e, tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeChave, "Chave do DFe");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gCompraGovReduzido(const TgCompraGovReduzido& g) {
  FpRedutor = g.pRedutor;
  FtpEnteGov = g.tpEnteGov;
  if (!(g.pRedutor > 0)) return nullptr;
  const auto nivel = AbrirNivel("gCompraGov");
  TNoXml e = CriarElementoSimples("gCompraGov");
  AnexarCampo(*e, tcStr, "B32", "tpEnteGov", 1, 1, 1, dfe::TpEnteGovToStr(g.tpEnteGov),
                               "Tipo de Ente governamental");
  AnexarCampo(*e, tcDe4, "B33", "pRedutor", 1, 7, 1, g.pRedutor,
                               "Percentual de redução de aliquota em compra governamental");
  AnexarCampo(*e, tcStr, "B34", "tpOperGov", 1, 1, 1, dfe::TpOperGovToStr(g.tpOperGov),
                               "Tipo de Operação com o ente governamental");
  for (const TrefDFeAntCollectionItem& ref : g.refDFe)
    AnexarCampo(*e, tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeAnt, "Chave do DFe");
  return e;
}

namespace {

constexpr int kMaximoPagAntecipado = 99;
constexpr int kMaximoPgto = 99;

}  // namespace

TNoXml TDFeRTCXmlWriter::Gerar_gPagAntecipado(const TgPagAntecipado& g) {
  if (g.refNFe.Empty()) return nullptr;
  constexpr const char* kDesc = "NFe Referenciada";
  const auto nivel = AbrirNivel("gPagAntecipado");
  TNoXml e = CriarElementoSimples("gPagAntecipado");
  for (const TrefDFePagAntCollectionItem& ref : g.refNFe)
    AnexarCampo(*e, tcStr, "BC02", "refNFe", 44, 44, 1, ref.refDFEChave, kDesc);
  if (g.refNFe.Count() > kMaximoPagAntecipado)
    RegistrarAlerta("BB02", "refNFe", kDesc,
                    escrita::kMaximoOcorrencias + std::to_string(kMaximoPagAntecipado));
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gPagAntecipadoIde(const TgPagAntecipado& g) {
  if (g.refNFe.Empty()) return nullptr;
  constexpr const char* kDesc = "NFe Referenciada";
  const auto nivel = AbrirNivel("gPagAntecipado");
  TNoXml e = CriarElementoSimples("gPagAntecipado");
  for (const TrefDFePagAntCollectionItem& ref : g.refNFe)
    AnexarCampo(*e, tcStr, "BC02", "chDFePagAnt", 44, 44, 1, ref.refDFEChave, kDesc);
  if (g.refNFe.Count() > kMaximoPagAntecipado)
    RegistrarAlerta("BB02", "chDFePagAnt", kDesc,
                    escrita::kMaximoOcorrencias + std::to_string(kMaximoPagAntecipado));
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gPagAntecipadoProd(const TgPagAntecipadoProd& g) {
  const auto nivel = AbrirNivel("gPagAntecipado");
  TNoXml e = CriarElementoSimples("gPagAntecipado");
  AnexarCampo(*e, tcStr, "#171", "chDFePagAnt", 44, 44, 1, g.chDFePagAnt,
                               "Chave de acesso do DF-e de antecipação de pagamento");
  AnexarCampo(*e, tcInt, "#172", "nItemPagAnt", 1, 3, 0, g.nItemPagAnt,
                    "Nùmero do item do DF-e de antecipação para refência direta a um item");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_pgtoVinc(const TpgtoVinc& g) {
  if (g.pgto.Empty()) return nullptr;
  const auto nivel = AbrirNivel("pgtoVinc");
  TNoXml e = CriarElemento("pgtoVinc");
  escrita::AnexarNos(*e, Gerar_pgto(g.pgto));
  return e;
}

TNosXml TDFeRTCXmlWriter::Gerar_pgto(const TpgtoCollection& pgto) {
  TNosXml nos;
  nos.reserve(static_cast<size_t>(pgto.Count()));
  for (const TpgtoCollectionItem& item : pgto) {
    const auto nivel = AbrirNivel("pgto");
    TNoXml e = CriarElemento("pgto");
    e->SetAttribute("nPag", std::to_string(item.nPag));
    e->SetAttribute("idTransacao", item.idTransacao);
    AnexarCampo(*e, tcStr, "#44", "tpMeioPgto", 2, 2, 1, item.tpMeioPgto,
                                 "Meio de pagamento utilizado");
    AnexarCampo(*e, tcStr, "#44", "CNPJReceb", 14, 14, 1, item.CNPJReceb,
                                 "CNPJ do recebedor do pagamento");
    AnexarCampo(*e, tcStr, "#44", "CNPJBasePSP", 8, 8, 1, item.CNPJBasePSP,
                                 "CNPJ base da instituição financeira");
    nos.push_back(std::move(e));
  }
  if (pgto.Count() > kMaximoPgto)
    RegistrarAlerta("#42", "pgto", "", escrita::kMaximoOcorrencias + std::to_string(kMaximoPgto));
  if (pgto.Empty())
    RegistrarAlerta("#42", "pgto", "",
                    "Número de ocorrências menor que o mínimo permitido - Mínimo 1");
  return nos;
}

// ---- Totals -----------------------------------------------------------------------------------

TNoXml TDFeRTCXmlWriter::Gerar_ISTot(const TISTot& g) {
  if (!g.Informado && !(g.vIS > 0)) return nullptr;
  const auto nivel = AbrirNivel("ISTot");
  TNoXml e = CriarElementoSimples("ISTot");
  AnexarCampo(*e, tcDe2, "W35", "vIS", 1, 15, 1, g.vIS, "Valor Total do Imposto Seletivo");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_IBSCBSTot(const TIBSCBSTot& g) {
  if (!FpGerarGrupoIBSCBSTot && !g.Informado) return nullptr;
  const auto nivel = AbrirNivel("IBSCBSTot");
  TNoXml e = CriarElemento("IBSCBSTot");
  AnexarCampo(*e, tcDe2, "#1", "vBCIBSCBS", 1, 15, 1, g.vBCIBSCBS,
                               "Total da Base de cálculo do IBS/CBS");
  const TgIBS& ibs = g.gIBS;
  if (GerarPorOcorrencia(nrOcorrgIBSTot_,
                         ibs.Informado || ibs.vIBS > 0 || ibs.gIBSUFTot.vDif > 0 ||
                             ibs.gIBSMunTot.vDif > 0 ||
                             ibs.gIBSUFTot.vDevTrib > 0 || ibs.gIBSMunTot.vDevTrib > 0 ||
                             ibs.vCredPres > 0 || ibs.vCredPresCondSus > 0))
    e->AppendLeaf(Gerar_gIBSTot(ibs));
  const TgCBS& cbs = g.gCBS;
  if (GerarPorOcorrencia(nrOcorrgCBSTot_, cbs.Informado || cbs.vCBS > 0 || cbs.vDif > 0 ||
                                              cbs.vDevTrib > 0 ||
                                              cbs.vCredPres > 0 || cbs.vCredPresCondSus > 0))
    e->AppendLeaf(Gerar_gCBSTot(cbs));
  const TgMono& mono = g.gMono;
  if (GerarPorOcorrencia(nrOcorrgMonoTot_, mono.Informado || mono.vIBSMono > 0 ||
                                               mono.vCBSMono > 0 ||
                                               mono.vIBSMonoReten > 0 || mono.vCBSMonoReten > 0 ||
                                               mono.vIBSMonoRet > 0 || mono.vCBSMonoRet > 0))
    e->AppendLeaf(Gerar_gMonoTot(mono));
  if (g.gEstornoCred.Informado || g.gEstornoCred.vIBSEstCred > 0 ||
      g.gEstornoCred.vCBSEstCred > 0)
    e->AppendLeaf(Gerar_gEstornoCredTot(g.gEstornoCred));
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gIBSTot(const TgIBS& g) {
  const auto nivel = AbrirNivel("gIBS");
  TNoXml e = CriarElemento("gIBS");
  e->AppendLeaf(Gerar_gIBSUFTot(g.gIBSUFTot));
  e->AppendLeaf(Gerar_gIBSMunTot(g.gIBSMunTot));
  AnexarCampo(*e, tcDe2, "#15", "vIBS", 1, 15, 1, g.vIBS, "Total do IBS (IBS UF + IBS Mun)");
  if (ModelosDFe() == dfe::mdfNFe || ModelosDFe() == dfe::mdfNFCe) {
    AnexarCampo(*e, tcDe2, "#15", "vCredPres", 1, 15, 1, g.vCredPres, kDescCredPres);
    AnexarCampo(*e, tcDe2, "#15", "vCredPresCondSus", 1, 15, 1, g.vCredPresCondSus,
                                 kDescCredPresCondSus);
  }
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gIBSUFTot(const TgIBSUFTot& g) {
  const auto nivel = AbrirNivel("gIBSUF");
  TNoXml e = CriarElemento("gIBSUF");
  AnexarCampo(*e, tcDe2, "#4", "vDif", 1, 15, 1, g.vDif, kDescDif);
  AnexarCampo(*e, tcDe2, "#5", "vDevTrib", 1, 15, 1, g.vDevTrib, kDescDevTrib);
  AnexarCampo(*e, tcDe2, "#7", "vIBSUF", 1, 15, 1, g.vIBSUF,
                               "Valor do IBS de competência da UF");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gIBSMunTot(const TgIBSMunTot& g) {
  const auto nivel = AbrirNivel("gIBSMun");
  TNoXml e = CriarElemento("gIBSMun");
  AnexarCampo(*e, tcDe2, "#9", "vDif", 1, 15, 1, g.vDif, kDescDif);
  AnexarCampo(*e, tcDe2, "#10", "vDevTrib", 1, 15, 1, g.vDevTrib, kDescDevTrib);
  AnexarCampo(*e, tcDe2, "#12", "vIBSMun", 1, 15, 1, g.vIBSMun,
                               "Valor do IBS de competência do Município");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gCBSTot(const TgCBS& g) {
  const auto nivel = AbrirNivel("gCBS");
  TNoXml e = CriarElemento("gCBS");
  AnexarCampo(*e, tcDe2, "#17", "vDif", 1, 15, 1, g.vDif, kDescDif);
  AnexarCampo(*e, tcDe2, "#18", "vDevTrib", 1, 15, 1, g.vDevTrib, kDescDevTrib);
  AnexarCampo(*e, tcDe2, "#21", "vCBS", 1, 15, 1, g.vCBS, "Valor da CBS");
  if (ModelosDFe() == dfe::mdfNFe || ModelosDFe() == dfe::mdfNFCe) {
    AnexarCampo(*e, tcDe2, "#15", "vCredPres", 1, 15, 1, g.vCredPres, kDescCredPres);
    AnexarCampo(*e, tcDe2, "#15", "vCredPresCondSus", 1, 15, 1, g.vCredPresCondSus,
                                 kDescCredPresCondSus);
  }
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gMonoTot(const TgMono& g) {
  const auto nivel = AbrirNivel("gMono");
  TNoXml e = CriarElementoSimples("gMono");
  AnexarCampo(*e, tcDe2, "W58", "vIBSMono", 1, 15, 1, g.vIBSMono, "Valor do IBS monofásico");
  AnexarCampo(*e, tcDe2, "W59", "vCBSMono", 1, 15, 1, g.vCBSMono, "Valor da CBS monofásica");
  AnexarCampo(*e, tcDe2, "W58", "vIBSMonoReten", 1, 15, 1, g.vIBSMonoReten,
                               "Valor do IBS monofásico sujeito a retenção");
  AnexarCampo(*e, tcDe2, "W59", "vCBSMonoReten", 1, 15, 1, g.vCBSMonoReten,
                               "Valor total da CBS monofásica sujeita a retenção");
  AnexarCampo(*e, tcDe2, "W58", "vIBSMonoRet", 1, 15, 1, g.vIBSMonoRet,
                               "Valor do IBS monofásico retido anteriormente");
  AnexarCampo(*e, tcDe2, "W59", "vCBSMonoRet", 1, 15, 1, g.vCBSMonoRet,
                               "Valor da CBS monofásica retida anteriormente");
  return e;
}

TNoXml TDFeRTCXmlWriter::Gerar_gEstornoCredTot(const TgEstornoCred& g) {
  const auto nivel = AbrirNivel("gEstornoCred");
  TNoXml e = CriarElemento("gEstornoCred");
  AnexarCampo(*e, tcDe2, "#1", "vIBSEstCred", 1, 15, 1, g.vIBSEstCred,
                               "Valor do IBS a ser estornado");
  AnexarCampo(*e, tcDe2, "#1", "vCBSEstCred", 1, 15, 1, g.vCBSEstCred,
                               "Valor do CBS a ser estornado");
  return e;
}

}  // namespace nfe

// The complement group compl: characteristics, the flow through the carrier's terminals, the
// programmed delivery, the freight municipalities and the two observation lists.
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

using escrita::AnexarNos;

namespace {

bool Vazio(const std::string& texto) { return rtl::Trim(texto).empty(); }

bool FluxoVazio(const TFluxo& f) {
  return Vazio(f.xOrig) && Vazio(f.xDest) && Vazio(f.xRota) && f.pass.Count() == 0;
}

bool EntregaInformada(const TEntrega& e) {
  return e.TipoData != tdNaoInformado && e.TipoHora != thNaoInformado;
}

}  // namespace

TNoXml TCTeXmlWriter::GerarCompl() {
  const TCompl& c = cte_.Compl;
  const bool temEmi = !ModeloCTeSimp();
  const bool temFluxo = !ModeloGTVe();
  const bool cte = ModeloCTe();

  const bool vazio = Vazio(c.xCaracAd) && Vazio(c.xCaracSer) && (!temEmi || Vazio(c.xEmi)) &&
                     (!temFluxo || FluxoVazio(c.fluxo)) &&
                     (!cte || (!EntregaInformada(c.Entrega) && Vazio(c.origCalc) &&
                               Vazio(c.destCalc))) &&
                     Vazio(c.xObs) && c.ObsCont.Count() == 0 && c.ObsFisco.Count() == 0;
  if (vazio) return nullptr;

  TNoXml no = CriarElemento("compl");
  dfe::TRUViXmlNode& g = *no;
  Campo(g, dfe::tcStr, "#060", "xCaracAd", 1, 15, 0, c.xCaracAd,
        "Caracteristica adicional do transporte");
  Campo(g, dfe::tcStr, "#061", "xCaracSer", 1, 30, 0, c.xCaracSer,
        "Caracteristica adicional do serviço");
  if (temEmi) Campo(g, dfe::tcStr, "#062", "xEmi", 1, 20, 0, c.xEmi, "Funcionário emissor do CTe");
  if (temFluxo) g.AppendLeaf(GerarFluxo());
  if (cte) {
    if (EntregaInformada(c.Entrega)) g.AppendLeaf(GerarEntrega());
    Campo(g, dfe::tcStr, "#063", "origCalc", 2, 40, 0, c.origCalc,
          "Município origem para efeito de cálculo do frete");
    Campo(g, dfe::tcStr, "#064", "destCalc", 2, 40, 0, c.destCalc,
          "Município destino para efeito de cálculo do frete");
  }
  Campo(g, dfe::tcStr, cte ? "#065" : "#063", "xObs", 1, 2000, 0, c.xObs, "Observações Gerais");
  AnexarNos(g, GerarObsCont());
  AnexarNos(g, GerarObsFisco());
  return no;
}

TNoXml TCTeXmlWriter::GerarFluxo() {
  const TFluxo& f = cte_.Compl.fluxo;
  if (FluxoVazio(f)) return nullptr;
  TNoXml no = CriarElemento("fluxo");
  Campo(*no, dfe::tcStr, "#064", "xOrig", 1, 60, 0, f.xOrig, "Sigla ou código interno de Origem");
  AnexarNos(*no, GerarPass());
  Campo(*no, dfe::tcStr, "#067", "xDest", 1, 60, 0, f.xDest, "Sigla ou código interno do Destino");
  Campo(*no, dfe::tcStr, "#068", "xRota", 1, 10, 0, f.xRota, "Código da Rota de Entrega");
  return no;
}

TNosXml TCTeXmlWriter::GerarPass() {
  const TPassCollection& lista = cte_.Compl.fluxo.pass;
  TNosXml nos;
  for (const TPassCollectionItem& item : lista) {
    TNoXml no = CriarElemento("pass");
    Campo(*no, dfe::tcStr, "#066", "xPass", 1, 15, 1, item.xPass,
          "Sigla ou código interno da Passagem");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 990, "990", "#065", "pass", "");
  return nos;
}

TNoXml TCTeXmlWriter::GerarEntrega() {
  const TEntrega& e = cte_.Compl.Entrega;
  TNoXml no = CriarElemento("Entrega");
  switch (e.TipoData) {
    case tdSemData:
      no->AppendLeaf(GerarSemData());
      break;
    case tdNaData:
    case tdAteData:
    case tdApartirData:
      no->AppendLeaf(GerarComData());
      break;
    case tdNoPeriodo:
      no->AppendLeaf(GerarNoPeriodo());
      break;
    case tdNaoInformado:
      break;
  }
  switch (e.TipoHora) {
    case thSemHorario:
      no->AppendLeaf(GerarSemHora());
      break;
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario:
      no->AppendLeaf(GerarComHora());
      break;
    case thNoIntervalo:
      no->AppendLeaf(GerarNoInter());
      break;
    case thNaoInformado:
      break;
  }
  return no;
}

namespace {
constexpr const char* kTpPer = "Tipo de data/período programado para entrega";
constexpr const char* kTpHor = "Tipo de hora para entrega";
}  // namespace

TNoXml TCTeXmlWriter::GerarSemData() {
  TNoXml no = CriarElemento("semData");
  Campo(*no, dfe::tcStr, "#071", "tpPer", 1, 1, 1,
        TpDataPeriodoToStr(cte_.Compl.Entrega.semData.tpPer), kTpPer);
  return no;
}

TNoXml TCTeXmlWriter::GerarComData() {
  const TComData& d = cte_.Compl.Entrega.comData;
  TNoXml no = CriarElemento("comData");
  Campo(*no, dfe::tcStr, "#073", "tpPer", 1, 1, 1, TpDataPeriodoToStr(d.tpPer), kTpPer);
  Campo(*no, dfe::tcDat, "#074", "dProg", 10, 10, 1, d.dProg, "Data programada");
  return no;
}

TNoXml TCTeXmlWriter::GerarNoPeriodo() {
  const TNoPeriodo& d = cte_.Compl.Entrega.noPeriodo;
  TNoXml no = CriarElemento("noPeriodo");
  Campo(*no, dfe::tcStr, "#076", "tpPer", 1, 1, 1, TpDataPeriodoToStr(d.tpPer), kTpPer);
  Campo(*no, dfe::tcDat, "#077", "dIni", 10, 10, 1, d.dIni, "Data inicial");
  Campo(*no, dfe::tcDat, "#078", "dFim", 10, 10, 1, d.dFim, "Data final");
  return no;
}

TNoXml TCTeXmlWriter::GerarSemHora() {
  TNoXml no = CriarElemento("semHora");
  Campo(*no, dfe::tcStr, "#080", "tpHor", 1, 1, 1,
        TpHorarioIntervaloToStr(cte_.Compl.Entrega.semHora.tpHor), kTpHor);
  return no;
}

TNoXml TCTeXmlWriter::GerarComHora() {
  const TComHora& h = cte_.Compl.Entrega.comHora;
  TNoXml no = CriarElemento("comHora");
  Campo(*no, dfe::tcStr, "#082", "tpHor", 1, 1, 1, TpHorarioIntervaloToStr(h.tpHor), kTpHor);
  Campo(*no, dfe::tcStr, "#083", "hProg", 8, 8, 1, escrita::Hora(h.hProg), "Hora programada");
  return no;
}

TNoXml TCTeXmlWriter::GerarNoInter() {
  const TNoInter& h = cte_.Compl.Entrega.noInter;
  TNoXml no = CriarElemento("noInter");
  Campo(*no, dfe::tcStr, "#085", "tpHor", 1, 1, 1, TpHorarioIntervaloToStr(h.tpHor), kTpHor);
  Campo(*no, dfe::tcStr, "#086", "hIni", 8, 8, 1, escrita::Hora(h.hIni), "Hora inicial");
  Campo(*no, dfe::tcStr, "#087", "hFim", 8, 8, 1, escrita::Hora(h.hFim), "Hora final");
  return no;
}

TNosXml TCTeXmlWriter::GerarObsCont() {
  return GerarObservacoes(cte_.Compl.ObsCont, "ObsCont", "Observações de interesse do Contribuite");
}

TNosXml TCTeXmlWriter::GerarObsFisco() {
  return GerarObservacoes(cte_.Compl.ObsFisco, "ObsFisco", "Observações de interesse do Fisco");
}

TNosXml TCTeXmlWriter::GerarObservacoes(const TObsContCollection& lista, const char* tag,
                                        const char* descricao) {
  TNosXml nos;
  for (const TObsContCollectionItem& item : lista) {
    TNoXml no = CriarElemento(tag);
    no->SetAttribute("xCampo", item.xCampo);
    const std::string xCampo = rtl::Trim(item.xCampo);
    if (rtl::UTF8Length(xCampo) > 20)
      RegistrarAlerta("ZO5", "xCampo", "Identificação do Campo",
                      "Tamanho maior que o máximo permitido");
    else if (xCampo.empty())
      RegistrarAlerta("ZO5", "xCampo", "Identificação do Campo", "Nenhum valor informado");
    Campo(*no, dfe::tcStr, "Z06", "xTexto", 1, 160, 1, item.xTexto, "Conteúdo do Campo");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "F01", tag, descricao);
  return nos;
}

}  // namespace cte

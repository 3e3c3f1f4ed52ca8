// The printed CT-e event and the printed number voiding, A4.
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/eventos/evento_class.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_internal.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "fiscal/cte/webservices/cte_mensagens.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::impressao {

namespace {

struct TTituloEvento {
  dfe::RODAdUzodOrurov tipo;
  const char* pagina;
  const char* evento;
};

const TTituloEvento kTitulosEvento[] = {
    {dfe::teCCe, "CARTA DE CORREÇÃO ELETRÔNICA", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {dfe::teCancelamento, "CANCELAMENTO", "CANCELAMENTO"},
    {dfe::teEPEC, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA"},
    {dfe::teMultiModal, "REGISTROS DO MULTIMODAL", "REGISTROS DO MULTIMODAL"},
    {dfe::tePrestDesacordo, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "PRESTAÇÃO DE SERVIÇO EM DESACORDO"},
    {dfe::teGTV, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DA GTV"},
    {dfe::teComprEntrega, "COMPROVANTE DE ENTREGA", "COMPROVANTE DE ENTREGA"},
    {dfe::teCancComprEntrega, "CANCELAMENTO DO COMPROVANTE DE ENTREGA", "CANCELAMENTO DO COMPROVANTE DE ENTREGA"},
    {dfe::teCancPrestDesacordo, "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO",
     "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO"},
    {dfe::teInsucessoEntregaCTe, "INSUCESSO NA ENTREGA", "INSUCESSO NA ENTREGA"},
    {dfe::teCancInsucessoEntregaCTe, "CANCELAMENTO DO INSUCESSO NA ENTREGA", "CANCELAMENTO DO INSUCESSO NA ENTREGA"},
};

const TTituloEvento* Titulo(dfe::RODAdUzodOrurov tipo) {
  for (const TTituloEvento& t : kTitulosEvento)
    if (t.tipo == tipo) return &t;
  return nullptr;
}

std::string Valor(rtl::Currency v) { return dfe::FormatarNumero("#0.00", v.ToDouble()); }

// The heading and the lines of the conditions band.
std::vector<std::string> Condicoes(const TInfEvento& e, std::string& titulo) {
  const TDetEvento& d = e.detEvento;
  switch (e.tpEvento) {
    case dfe::teCCe:
      titulo = "CONDIÇÕES DE USO";
      return {"A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a "
              "utilizacao de carta de correcao, para regularização",
              "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, "
              "desde que o erro nao esteja relacionado com:",
              "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença "
              "de preço, quantidade, valor da prestação;",
              "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
              "destinatário;",
              "III - a data de emissão ou de saída."};
    case dfe::teCancelamento:
      titulo = "DESCRIÇÃO";
      return {"Protocolo do CTe Cancelado: " + d.nProt, "Motivo do Cancelamento    : " + d.xJust,
              "Chave do CTe Cancelado    : " + e.chCTe};
    case dfe::teEPEC:
      titulo = "DESCRIÇÃO";
      return {"Motivo do EPEC     : " + d.xJust, "Valor do ICMS      : " + Valor(d.vICMS),
              "Valor da Prestação : " + Valor(d.vTPrest), "Valor da Carga     : " + Valor(d.vCarga),
              "UF de inicio/fim da prestação: " + d.UFIni + " / " + d.UFFim};
    case dfe::teMultiModal:
      titulo = "DESCRIÇÃO";
      return {"Registro : " + d.xRegistro, "Documento: " + d.nDoc};
    case dfe::tePrestDesacordo:
      titulo = "JUSTIFICATIVA";
      return {d.xOBS};
    case dfe::teGTV:
      titulo = "INFORMAÇÕES DO GTV";
      if (d.infGTV.Count() == 0) return {};
      return {"Documento    : " + d.infGTV.Items(0).nDoc, "Identificador: " + d.infGTV.Items(0).id};
    case dfe::teComprEntrega:
      titulo = "DESCRIÇÃO";
      return {"Documento: " + d.nDoc, "Nome     : " + d.xNome,
              "Latitude : " + dfe::FormatarNumero("#0.000000", d.latitude),
              "Longitude: " + dfe::FormatarNumero("#0.000000", d.longitude)};
    case dfe::teCancComprEntrega:
      titulo = "DESCRIÇÃO";
      return {"Protocolo do Evento de Cancelamento: " + d.nProtCE};
    case dfe::teCancPrestDesacordo:
      titulo = "DESCRIÇÃO";
      return {"Protocolo do Evento de Prestação Cancelado: " + d.nProt};
    case dfe::teInsucessoEntregaCTe: {
      titulo = "DESCRIÇÃO";
      static const char* kMotivos[] = {"Não Encontrado", "Recusa", "Inexistente"};
      const std::string motivo = d.tpMotivo == tmOutro ? d.xJustMotivo : kMotivos[static_cast<int>(d.tpMotivo) % 3];
      return {"Protocolo: " + d.nProt, "Data/Hora: " + DataHora(d.dhTentativaEntrega),
              "Tentativa: " + rtl::IntToStr(d.nTentativa), "Latitude : " + dfe::FormatarNumero("#0.000000", d.latitude),
              "Longitude: " + dfe::FormatarNumero("#0.000000", d.longitude), "Motivo   : " + motivo};
    }
    case dfe::teCancInsucessoEntregaCTe:
      titulo = "DESCRIÇÃO";
      return {"Protocolo do Evento de Cancelamento: " + d.nProt};
    default:
      titulo = "CONDICÕES DE USO";
      return {};
  }
}

std::string JuntarDacteEvento(const std::vector<std::string>& linhas) {
  std::string t;
  for (const std::string& l : linhas) t += (t.empty() ? "" : "\n") + l;
  return t;
}

}  // namespace

void MontarEvento(report::TReport& r, const TInfEventoCollectionItem& item, const TCTe* c, TRUViCTeDACTeRL& d) {
  r.Page = report::TPageSetup::A4();
  r.Page.MarginLeft = r.Page.MarginRight = r.Page.MarginTop = r.Page.MarginBottom = 7;
  r.ShowProgress = false;
  const TInfEvento& e = item.InfEvento;
  const TTituloEvento* t = Titulo(e.tpEvento);
  r.Title = "Evento";
  TBand& titulo = r.AddBand(report::TBandType::Title, "rlb_01_Titulo");
  titulo.Height = 60;
  Caixa(titulo, 0, 0, kLargura, 56);
  Rotulo(titulo, 4, 4, kLargura - 8, 18, t ? t->pagina : "CARTA DE CORREÇÃO ELETRÔNICA", 16, true, THAlign::Center);
  Rotulo(titulo, 4, 26, kLargura - 8, 12, "Não possui valor fiscal, simples representação do evento indicado abaixo.",
         10, false, THAlign::Center);
  Rotulo(titulo, 4, 40, kLargura - 8, 12, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 10, false,
         THAlign::Center);
  if (c != nullptr) {
    TBand& doc = r.AddBand(report::TBandType::Title, "rlb_02_Documento");
    doc.Height = 70;
    const std::string chave = dfe::ChaveSemPrefixo(c->infCTe.Id);
    Campo(doc, 0, 0, 80, 28, "MODELO", rtl::IntToStr(c->ide.modelo));
    Campo(doc, 80, 0, 80, 28, "SÉRIE", rtl::IntToStr(c->ide.serie));
    Campo(doc, 160, 0, 120, 28, "NÚMERO", NumeroCTe(c->ide.nCT));
    Campo(doc, 280, 0, 150, 28, "DATA E HORA DE EMISSÃO", DataHora(c->ide.dhEmi));
    Code128(doc, 432, 0, 310, 28, chave);
    Campo(doc, 0, 30, kLargura, 28, "Chave de acesso", dfe::SepararChaveEmBlocos(chave), 10, true);
    TBand& emit = r.AddBand(report::TBandType::Title, "rlb_03_Emitente");
    emit.Height = 58;
    Campo(emit, 0, 0, 500, 26, "EMITENTE - NOME / RAZÃO SOCIAL", c->emit.xNome);
    Campo(emit, 500, 0, 242, 26, "CNPJ", dfe::FormatarCNPJ(c->emit.CNPJ));
    Campo(emit, 0, 26, 500, 26, "ENDEREÇO", c->emit.enderEmit.xLgr + ", " + c->emit.enderEmit.nro);
    Campo(emit, 500, 26, 242, 26, "INSCRIÇÃO ESTADUAL", c->emit.IE);
  }
  TBand& evento = r.AddBand(report::TBandType::Title, "rlb_05_Evento");
  evento.Height = 90;
  Rotulo(evento, 0, 0, kLargura, 12, t ? t->evento : "CARTA DE CORREÇÃO ELETRÔNICA", 10, true);
  Campo(evento, 0, 14, 100, 26, "ORGÃO", rtl::IntToStr(e.cOrgao()));
  Campo(evento, 100, 14, 250, 26, "AMBIENTE",
        e.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  Campo(evento, 350, 14, 200, 26, "DATA E HORA DE EMISSÃO DO EVENTO", DataHora(e.dhEvento));
  Campo(evento, 550, 14, 192, 26, "EVENTO", e.TipoEvento());
  Campo(evento, 0, 40, 350, 26, "DESCRIÇÃO DO EVENTO", e.DescEvento());
  Campo(evento, 350, 40, 120, 26, "SEQUÊNCIA DO EVENTO", rtl::IntToStr(e.nSeqEvento));
  Campo(evento, 470, 40, 272, 26, "STATUS",
        rtl::IntToStr(item.RetInfEvento.cStat) + " - " + item.RetInfEvento.xMotivo);
  Campo(evento, 0, 66, kLargura, 24, "N° PROTOCOLO",
        item.RetInfEvento.nProt + " " + DataHora(item.RetInfEvento.dhRegEvento));
  const bool homologacao = e.tpAmb == dfe::taHomologacao;
  if (t != nullptr || homologacao) {
    TBand& condicoes = r.AddBand(report::TBandType::Title, "rlb_06_Condicoes");
    condicoes.Height = 137;
    std::string tituloCondicoes;
    const std::vector<std::string> linhas = Condicoes(e, tituloCondicoes);
    Rotulo(condicoes, 0, 0, kLargura, 12, tituloCondicoes, 10, true);
    Caixa(condicoes, 0, 14, kLargura, 120);
    if (t != nullptr) Memo(condicoes, 4, 16, kLargura - 8, 116, JuntarDacteEvento(linhas), 8);
    if (homologacao) {
      report::TLabel& banner =
          Rotulo(condicoes, 0, 60, kLargura, 24, "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", 18, true, THAlign::Center);
      banner.Font.Color = kCinzaFaixa;
    }
  }
  if (e.tpEvento == dfe::teCCe) {
    TBand& correcao = r.AddBand(report::TBandType::Title, "rlb_07_Correcao");
    correcao.Height = 352;
    std::string item, grupo, campo, valor;
    for (int i = 0; i < e.detEvento.infCorrecao.Count(); ++i) {
      const auto& x = e.detEvento.infCorrecao.Items(i);
      item += rtl::IntToStr(x.nroItemAlterado) + "\n";
      grupo += x.grupoAlterado + "\n";
      campo += x.campoAlterado + "\n";
      valor += x.valorAlterado + "\n";
    }
    Rotulo(correcao, 0, 0, kLargura, 12, "CORREÇÃO", 10, true);
    Caixa(correcao, 0, 14, kLargura, 336);
    Campo(correcao, 0, 14, 60, 336, "ITEM", item, 8);
    Campo(correcao, 60, 14, 180, 336, "GRUPO", grupo, 8);
    Campo(correcao, 240, 14, 180, 336, "CAMPO", campo, 8);
    Campo(correcao, 420, 14, 322, 336, "VALOR", valor, 8);
  }
  TBand& sistema = r.AddBand(report::TBandType::PageFooter, "rlb_10_Sistema");
  sistema.Height = 19;
  Rotulo(sistema, 0, 4, 360, 11, "DATA E HORA DA IMPRESSÃO: " + DataHora(rtl::Now()), 8);
  Rotulo(sistema, 360, 4, 382, 11, rtl::Trim(d.Sistema) + " - " + d.Usuario, 8, false, THAlign::Right);
}

void MontarInutilizacao(report::TReport& r, const TinutCTe& inut, TRUViCTeDACTeRL& d) {
  r.Page = report::TPageSetup::A4();
  r.Page.MarginLeft = r.Page.MarginRight = r.Page.MarginTop = r.Page.MarginBottom = 7;
  r.ShowProgress = false;
  r.Title = "Inutilização";
  const TRetInutCTe& ret = inut.RetInutCTe;
  TBand& titulo = r.AddBand(report::TBandType::Title, "rlb_01_Titulo");
  titulo.Height = 61;
  Caixa(titulo, 0, 0, 718, 58);
  Rotulo(titulo, 4, 4, 710, 18, "INUTILIZAÇÃO DE NUMERAÇÃO DO CT-E", 16, true, THAlign::Center);
  Rotulo(titulo, 4, 26, 710, 12, "Não possui valor fiscal, simples representação do fato indicado abaixo.", 10,
         false, THAlign::Center);
  Rotulo(titulo, 4, 40, 710, 12, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 10, false, THAlign::Center);
  TBand& corpo = r.AddBand(report::TBandType::Title, "rlb_03_Inutilizacao");
  corpo.Height = 150;
  Rotulo(corpo, 0, 0, 718, 14, "INUTILIZAÇÃO DE NUMERAÇÃO", 11, true);
  Campo(corpo, 0, 16, 100, 28, "ORGÃO", rtl::IntToStr(ret.cUF));
  Campo(corpo, 100, 16, 318, 28, "AMBIENTE",
        inut.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL", 9, true);
  Campo(corpo, 418, 16, 100, 28, "ANO", rtl::IntToStr(ret.ano));
  Campo(corpo, 518, 16, 100, 28, "MODELO", rtl::IntToStr(ret.Modelo));
  Campo(corpo, 618, 16, 100, 28, "SÉRIE", rtl::IntToStr(ret.Serie));
  Campo(corpo, 0, 44, 300, 28, "NÚMERAÇÃO INUTILIZADA", rtl::IntToStr(ret.nCTIni) + " a " + rtl::IntToStr(ret.nCTFin));
  Campo(corpo, 300, 44, 418, 28, "STATUS", rtl::IntToStr(ret.cStat) + " - " + ret.xMotivo);
  Campo(corpo, 0, 72, 718, 28, "Nº PROTOCOLO", ret.nProt + " " + DataHora(ret.dhRecbto));
  Caixa(corpo, 0, 100, 718, 48);
  Rotulo(corpo, 2, 101, 300, 9, "JUSTIFICATIVA", 7);
  Memo(corpo, 3, 112, 712, 34, rtl::StringReplace(ret.xJust, d.CaractereQuebraDeLinha(), "\n", rtl::rfReplaceAll), 9);
  TBand& rodape = r.AddBand(report::TBandType::PageFooter, "rlb_07_Rodape");
  rodape.Height = 32;
  Rotulo(rodape, 0, 4, 360, 11, "DATA E HORA DA IMPRESSÃO: " + DataHora(rtl::Now()), 8);
  const std::string sistema = LinhaSistema(d);
  Rotulo(rodape, 360, 4, 358, 11, sistema.empty() ? "Projeto RUVi" : rtl::Trim(d.Sistema) + " - " + d.Usuario, 8,
         false, THAlign::Right);
}

}  // namespace cte::impressao

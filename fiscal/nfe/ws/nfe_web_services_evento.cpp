// The event service (TNFeEnvEvento): routing by event type, signing and validating the
// lot, and the processed event of every registered answer.
#include <string>
#include <vector>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/nfe_web_services_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace {

using ws_nfe::ConteudoElemento;
using ws_nfe::DataHoraLog;
using ws_nfe::Linhas;
using ws_nfe::VersaoComPonto;
using ws_nfe::kAtributoNamespaceNFe;
using ws_nfe::kCRLF;

struct TRota {
  TLayOut layout;
  std::string uf;
};

// Where an event goes: its layout (which names the service) and the services-INI state.
// ufChave is the state of the event's key, already "SVC-AN" / "SVC-RS" in those forms of
// emission.
TRota RotaDoEvento(dfe::RODAdUzodOrurov tipo, const std::string& ufChave,
                   const TConfiguracoesNFe& c) {
  switch (tipo) {
    case dfe::teCCe:
    case dfe::teCancelamento:
    case dfe::tePedProrrog1:
    case dfe::tePedProrrog2:
    case dfe::teCanPedProrrog1:
    case dfe::teCanPedProrrog2:
    case dfe::teCancSubst:
      return {LayNFeEvento, ufChave};
    case dfe::teEPECNFe:
      // São Paulo runs its own NFC-e EPEC service.
      if (c.WebServices().UFCodigo() == 35 && c.Geral().ModeloDF() == moNFCe)
        return {LayNFCeEPEC, ufChave};
      return {LayNFeEventoAN, "AN"};
    case dfe::teInsucessoEntregaNFe:
    case dfe::teCancInsucessoEntregaNFe:
      return {LayNFeEvento, "SVRS"};
    case dfe::teConcFinanceira:
    case dfe::teCancConcFinanceira:
      return {LayNFeEvento, c.Geral().ModeloDF() == moNFe ? "SVRS" : ufChave};
    default:
      if (tipo >= dfe::teCancGenerico && tipo <= dfe::teAtualizacaoDataPrevisaoEntrega)
        return {LayNFeEvento, "SVRS"};
      return {LayNFeEventoAN, "AN"};
  }
}

// The schema of an event type's detail; schErro for a type without one.
TSchemaNFe SchemaDoEvento(dfe::RODAdUzodOrurov tipo) {
  switch (tipo) {
    case dfe::teCCe: return schEnvCCe;
    case dfe::teCancelamento: return schcancNFe;
    case dfe::tePedProrrog1: return schPedProrrog1;
    case dfe::tePedProrrog2: return schPedProrrog2;
    case dfe::teCanPedProrrog1: return schCanPedProrrog1;
    case dfe::teCanPedProrrog2: return schCanPedProrrog2;
    case dfe::teCancSubst: return schCancSubst;
    case dfe::teManifDestConfirmacao: return schManifDestConfirmacao;
    case dfe::teManifDestCiencia: return schManifDestCiencia;
    case dfe::teManifDestDesconhecimento: return schManifDestDesconhecimento;
    case dfe::teManifDestOperNaoRealizada: return schManifDestOperNaoRealizada;
    case dfe::teEPECNFe: return schEnvEPEC;
    case dfe::teComprEntregaNFe: return schCompEntrega;
    case dfe::teCancComprEntregaNFe: return schCancCompEntrega;
    case dfe::teAtorInteressadoNFe: return schAtorInteressadoNFe;
    case dfe::teInsucessoEntregaNFe: return schInsucessoEntregaNFe;
    case dfe::teCancInsucessoEntregaNFe: return schCancInsucessoEntregaNFe;
    case dfe::teConcFinanceira: return schConcFinanceira;
    case dfe::teCancConcFinanceira: return schCancConcFinanceira;
    default:
      // The fifteen tax-reform events follow each other in both enumerations.
      if (tipo >= dfe::teCancGenerico && tipo <= dfe::teAtualizacaoDataPrevisaoEntrega)
        return static_cast<TSchemaNFe>(schCancGenerico + (tipo - dfe::teCancGenerico));
      return schErro;
  }
}

// The evento elements of a lot text, in order, each from "<evento " to its "</evento>".
std::vector<std::string> CortarEventos(const std::string& corpo) {
  std::vector<std::string> eventos;
  const std::string fim = "</evento>";
  size_t de = 0;
  for (;;) {
    const size_t inicio = corpo.find("<evento ", de);
    if (inicio == std::string::npos) break;
    const size_t termino = corpo.find(fim, inicio);
    if (termino == std::string::npos) break;
    eventos.push_back(corpo.substr(inicio, termino + fim.size() - inicio));
    de = termino + fim.size();
  }
  return eventos;
}

bool MesmoEvento(const TRetInfEvento& retorno, const TInfEvento& evento) {
  return dfe::ChaveSemPrefixo(retorno.chNFe) == dfe::ChaveSemPrefixo(evento.chNFe) &&
         retorno.tpEvento == evento.tpEvento && retorno.nSeqEvento == evento.nSeqEvento;
}

}  // namespace

TNFeEnvEvento::TNFeEnvEvento(TRUViNFe& owner, TEventoNFe& evento)
    : TNFeWebService(owner), evento_(evento) {
  TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  SetStatus(stNFeEvento);
  SetLayout(LayNFeEvento);
  SetArqEnv("ped-eve");
  SetArqResp("eve");
  cStat_ = 0;
  xMotivo_.clear();
  cnpj_.clear();
  tpAmb_ = ConfiguracoesNFe().WebServices().Ambiente();
  eventoRetorno_ = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
  if (evento_.Evento().Count() <= 0)
    throw ERUViNFeException("ERRO: Nenhum Evento adicionado ao Lote");
  const TConfiguracoesNFe& c = ConfiguracoesNFe();
  const TInfEvento& primeiro = evento_.Evento().Items(0).InfEvento;
  cnpj_ = primeiro.CNPJ;
  tpAmb_ = primeiro.tpAmb;
  ie_ = primeiro.detEvento.IE;

  const std::string modeloChave = dfe::ModeloDaChave(dfe::ChaveSemPrefixo(primeiro.chNFe));
  const TpcnModeloDF modelo = modeloChave == "55"   ? moNFe
                              : modeloChave == "65" ? moNFCe
                                                    : c.Geral().ModeloDF();
  const std::string ufChave = UFContingencia(
      dfe::ObterUFPorCodigo(dfe::UFDaChave(dfe::ChaveSemPrefixo(primeiro.chNFe))));
  const TRota rota = RotaDoEvento(primeiro.tpEvento, ufChave, c);
  SetLayout(rota.layout);
  LerServico(ModeloDFToPrefixo(modelo), rota.uf, tpAmb_);
}

void TNFeEnvEvento::DefinirServicoEAction() {
  DefinirServicoEActionPadrao(Layout400(), "NFeRecepcaoEvento4", "/nfeRecepcaoEvento",
                              "RecepcaoEvento");
}

void TNFeEnvEvento::PrepararIntegrador() {
  TNFeWebService::PrepararIntegrador();
  dfe::TRUViIntegrador* integrador = RUViNFe().Integrador();
  TNotasFiscais& notas = RUViNFe().NotasFiscais();
  if (integrador == nullptr || evento_.Evento().Count() <= 0 || notas.Count() <= 0) return;
  if (evento_.Evento().Items(0).InfEvento.tpEvento != dfe::teCancelamento) return;
  const TNFe& primeira = notas.Items(0).NFe();
  rtl::TStringList& p = integrador->Parametros();
  p.SetValues("versaoDados", VersaoComPonto(primeira.infNFe.Versao));
  p.SetValues("NumeroNFCe", notas.Items(0).NumID());
  p.SetValues("DataHoraNFCeGerado", rtl::FormatDateTime("yyyymmddhhnnss", primeira.Ide.dEmi));
  p.SetValues("ValorNFCe", VersaoComPonto(primeira.Total.ICMSTot.vNF.ToDouble()));
}

void TNFeEnvEvento::DefinirDadosMsg() {
  TEventoNFe lote;
  lote.SetidLote(idLote_);
  for (int i = 0; i < evento_.Evento().Count(); ++i) {
    TInfEvento& copia = lote.Evento().New().InfEvento;
    copia = evento_.Evento().Items(i).InfEvento;
    copia.tpAmb = tpAmb_;
  }
  schemaEvento_ = SchemaDoEvento(lote.Evento().Items(lote.Evento().Count() - 1).InfEvento.tpEvento);
  lote.SetVersao(VersaoServico());
  AplicarOpcoesWriter(lote);
  lote.SetTimeZoneConf(ConfiguracoesNFe().WebServices().TimeZoneConf());
  lote.GerarXml();

  const std::string& xml = lote.XmlEnvio();
  const size_t inicio = xml.find("<evento ");
  const size_t fim = xml.rfind("</envEvento>");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio)
    throw ERUViNFeException("Falha na geração do lote de eventos: nenhum evento gerado");
  const std::string cabecalho = xml.substr(0, inicio);
  const std::vector<std::string> eventos = CortarEventos(xml.substr(inicio, fim - inicio));

  // Each event is signed alone; a declaration the signer puts in front goes once before
  // the lot.
  eventosAssinados_.clear();
  std::string declaracao, assinados;
  for (const std::string& evento : eventos) {
    AssinarDadosMsg(evento, "evento", "infEvento", "Falha ao assinar o Envio de Evento ");
    std::string assinado = rtl::TrimLeft(DadosMsg());
    const size_t fimDeclaracao = assinado.find("?>");
    if (rtl::StartsStr("<?", assinado) && fimDeclaracao != std::string::npos) {
      if (declaracao.empty()) declaracao = assinado.substr(0, fimDeclaracao + 2);
      assinado = rtl::Trim(assinado.substr(fimDeclaracao + 2));
    }
    eventosAssinados_.push_back(assinado);
    assinados += assinado;
  }
  SetDadosMsg(declaracao + cabecalho + assinados + "</envEvento>");

  const double versao = rtl::StrToFloatDef(VersaoServico(), 0, rtl::TFormatSettings::Invariant());
  std::string erro;
  if (schemaEvento_ == schErro)
    throw ERUViNFeException("Falha na validação da Mensagem do Evento: Schema do Evento não foi "
                            "definido");
  if (!RUViNFe().SSL().Validar(DadosMsg(), RUViNFe().GerarNomeArqSchema(Layout(), versao), erro))
    throw ERUViNFeException("Falha na validação da Mensagem do Evento: " + erro);

  // Each detail against the schema of its own event type, so a lot that mixes types is
  // judged event by event.
  for (size_t i = 0; i < eventos.size(); ++i) {
    const TSchemaNFe schema =
        SchemaDoEvento(lote.Evento().Items(static_cast<int>(i)).InfEvento.tpEvento);
    if (schema == schErro)
      throw ERUViNFeException("Falha na validação da Mensagem do Evento: Schema do Evento não "
                              "foi definido");
    const std::string detalhe = "<detEvento versao=\"" + VersaoServico() + "\" " +
                                kAtributoNamespaceNFe + ">" +
                                ConteudoElemento(eventos[i], "detEvento") + "</detEvento>";
    if (!RUViNFe().SSL().Validar(detalhe, RUViNFe().GerarNomeArqSchemaEvento(schema, versao),
                                 erro))
      throw ERUViNFeException("Falha na validação dos dados do Evento: " + erro);
  }

  for (int i = 0; i < evento_.Evento().Count() && i < lote.Evento().Count(); ++i)
    evento_.Evento().Items(i).InfEvento.id = lote.Evento().Items(i).InfEvento.id;
}

bool TNFeEnvEvento::TratarResposta() {
  evento_.SetidLote(idLote_);
  ExtrairRetorno({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
  eventoRetorno_->XmlRetorno = RetWS();
  if (!eventoRetorno_->LerXml()) FalharLeitura("envio de evento", eventoRetorno_->MsgErro);
  cStat_ = eventoRetorno_->cStat;
  xMotivo_ = eventoRetorno_->xMotivo;
  tpAmb_ = eventoRetorno_->tpAmb;
  SetMsg(xMotivo_);
  if (cStat_ != 128) return false;

  const std::string versaoEvento = RUViNFe().LerVersaoDeParams(LayNFeEvento);
  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  const dfe::RODAdUzodOrurov tipoLote = evento_.Evento().Items(0).InfEvento.tpEvento;
  TRetInfEventoCollection& respostas = eventoRetorno_->retEvento;

  for (int i = 0; i < evento_.Evento().Count(); ++i) {
    TInfEventoCollectionItem& evento = evento_.Evento().Items(i);
    TRetInfEvento* resposta = nullptr;
    for (int j = 0; j < respostas.Count() && resposta == nullptr; ++j)
      if (MesmoEvento(respostas.Items(j).RetInfEvento, evento.InfEvento))
        resposta = &respostas.Items(j).RetInfEvento;
    if (resposta == nullptr) continue;

    TRetInfEvento& ret = evento.RetInfEvento;
    ret.tpAmb = resposta->tpAmb;
    ret.nProt = resposta->nProt;
    ret.dhRegEvento = resposta->dhRegEvento;
    ret.cStat = resposta->cStat;
    ret.xMotivo = resposta->xMotivo;

    // 135 and 155: registered and linked to the note; 136: registered without the link.
    if (resposta->cStat != 135 && resposta->cStat != 136 && resposta->cStat != 155) continue;
    if (static_cast<size_t>(i) >= eventosAssinados_.size()) continue;

    const std::string processado =
        GerarProcEventoNFe(eventosAssinados_[static_cast<size_t>(i)], *resposta, versaoEvento);
    if (arquivos.SalvarEvento()) {
      const std::string pasta = rtl::IncludeTrailingPathDelimiter(arquivos.GetPathEvento(
          tipoLote, evento.InfEvento.CNPJ, evento.InfEvento.detEvento.IE));
      const std::string nome = NomeArquivoProcEventoNFe(evento.InfEvento.id);
      RUViNFe().Gravar(nome, processado, pasta);
      resposta->NomeArquivo = ret.NomeArquivo = pasta + nome;
    }
    resposta->XML = ret.XML = processado;
  }
  return true;
}

std::string TNFeEnvEvento::MontarMensagemLog() {
  std::string texto =
      Linhas({"Versão Layout: " + eventoRetorno_->versao + " ",
              "Ambiente: " + dfe::TipoAmbienteToStr(eventoRetorno_->tpAmb) + " ",
              "Versão Aplicativo: " + eventoRetorno_->verAplic + " ",
              "Status Código: " + rtl::IntToStr(eventoRetorno_->cStat) + " ",
              "Status Descrição: " + eventoRetorno_->xMotivo + " "});
  if (eventoRetorno_->retEvento.Count() > 0)
    texto += "Recebimento: " +
             DataHoraLog(eventoRetorno_->retEvento.Items(0).RetInfEvento.dhRegEvento) + " " +
             kCRLF;
  return texto;
}

std::string TNFeEnvEvento::GerarPrefixoArquivo() { return rtl::IntToStr(idLote_); }

}  // namespace nfe

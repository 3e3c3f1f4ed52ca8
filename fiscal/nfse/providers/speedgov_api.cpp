#include "fiscal/nfse/providers/speedgov_api.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// A member as text, numbers too: the vendor writes its error codes either way.
std::string TextoJson(const rtl::TJson& item, const char* nome) {
  if (!item.Has(nome)) return "";
  const rtl::TJson v = item[nome];
  if (v.IsString()) return v.AsString();
  if (v.IsNumber()) return v.Dump();
  return "";
}

// The vendor's error answers, an object or an array, as the list the national steps read.
std::string ComErros(const std::string& resposta) {
  if (resposta.find("codigo_erro") == std::string::npos) return resposta;
  return "{\"Erros\":" + resposta + "}";
}

rtl::TDateTime DataSpeedGov(const std::string& t) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(t, d) ? d : 0;
}

}  // namespace

std::string TRUViNFSeXWebserviceSpeedGovAPIPropria::ConsultarSituacao(const std::string&,
                                                                      const std::string& aMSG) {
  return Enviar(aMSG);
}

std::string TRUViNFSeXWebserviceSpeedGovAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  const std::string r = TRUViNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
  if (r.find("\"Message\"") == std::string::npos) return r;
  // Read as JSON: the text is the member's whatever blanks or escapes the answer uses.
  try {
    const rtl::TJson j = rtl::TJson::Parse(r);
    if (j.IsObject() && j.Has("Message") && j["Message"].IsString())
      return ErroNaoJson(j["Message"].AsString());
  } catch (const rtl::EJsonError&) {
    // Not JSON after all: the national error object already stands for it.
  }
  return r;
}

void TRUViNFSeProviderSpeedGovAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  ConfigGeral().ServicosDisponibilizados.ConsultarSituacao = true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSpeedGovAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SpeedGovAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSpeedGovAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SpeedGovAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSpeedGovAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  // The base refuses a service without address, naming the environment.
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  const char* tipo = metodo == tmGerar ? "application/xml; charset=utf-8" : "application/json";
  return std::make_unique<TRUViNFSeXWebserviceSpeedGovAPIPropria>(Owner(), metodo, url + Path(),
                                                                  Method(), tipo);
}

std::string TRUViNFSeProviderSpeedGovAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                                TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  SetPath(metodo == tmGerar ? "/v101" : "");
  SetMethod("POST");
  return SubstituirQuebraDeLinha(msg, "");
}

void TRUViNFSeProviderSpeedGovAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  r.ArquivoRetorno = ComErros(r.ArquivoRetorno);
  TRUViNFSeProviderPadraoNacional::TratarRetornoEmitir(r);
}

void TRUViNFSeProviderSpeedGovAPIPropria::PrepararConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) return Erro(r, "X101", "Número do Protocolo não informado.");
  SetPath("/v101/protocolo/" + CodificarParteUrl(r.Protocolo));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderSpeedGovAPIPropria::TratarRetornoConsultaSituacao(
    TNFSeConsultaSituacaoResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    const rtl::TJson j = rtl::TJson::Parse(ComErros(r.ArquivoRetorno));
    if (!j.IsObject()) throw rtl::Exception("resposta não é um objeto JSON");
    LerMensagensRetornoJson(j, r, "Erros");
    r.Sucesso = r.Erros.Count() == 0;
    r.Data = DataSpeedGov(j.GetString("dataHoraProcessamento"));
    r.idNota = j.GetString("chaveAcesso");
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderSpeedGovAPIPropria::LerMensagensRetornoJson(const rtl::TJson& json,
                                                                  TNFSeWebserviceResponse& r,
                                                                  const std::string& lista) {
  const auto ler = [](const rtl::TJson& item, TNFSeEventoCollection& destino) {
    if (!item.IsObject()) return;
    const std::string erro = TextoJson(item, "codigo_erro");
    const std::string codigo = TextoJson(item, "codigo");
    if (erro.empty() && codigo.empty()) return;
    TNFSeEventoCollectionItem& e = destino.New();
    e.Codigo = erro.empty() ? codigo : erro;
    e.Descricao = TextoJson(item, erro.empty() ? "descricao" : "mensagem");
    e.Correcao = TextoJson(item, erro.empty() ? "complemento" : "detalhes");
  };
  LerListasMensagensJson(json, r, lista, ler);
}

}  // namespace nfse

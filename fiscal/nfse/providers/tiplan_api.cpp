#include "fiscal/nfse/providers/tiplan_api.h"

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/json.h"

namespace nfse {

std::string TRUViNFSeXWebserviceTiplanAPIPropria::TratarXmlRetornado(const std::string& aXML) {
  const std::string texto = TRUViNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
  if (!EhJson(texto)) return texto;
  rtl::TJson j;
  try {
    j = rtl::TJson::Parse(texto);
  } catch (const rtl::EJsonError&) {
    return texto;
  }
  if (!j.IsObject() || !j.Has("Message")) return texto;
  // The API's own error as the national error structure the answer steps read.
  rtl::TJson erro = rtl::TJson::Object();
  erro.Set("mensagem", "").Set("codigo", "E9999").Set("descricao", j["Message"].AsString());
  erro.Set("complemento", "");
  rtl::TJson resultado = rtl::TJson::Object();
  for (const char* k : {"tipoAmbiente", "versaoAplicativo", "dataHoraProcessamento", "idDps",
                        "chaveAcesso", "nfseXmlGZipB64"})
    resultado.Set(k, "");
  rtl::TJson erros = rtl::TJson::Array();
  erros.Add(erro);
  resultado.Set("erros", erros);
  return resultado.Dump();
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderTiplanAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceTiplanAPIPropria>(
      Owner(), metodo, URLObrigatoria(metodo) + Path(), Method(), "application/json");
}

std::string TRUViNFSeProviderTiplanAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                              TMetodo metodo) {
  const std::string corpo = TRUViNFSeProviderPadraoNacional::TratarMsgEnvio(msg, metodo);
  if (metodo == tmGerar || metodo == tmEnviarEvento) SetPath("");
  return corpo;
}

void TRUViNFSeProviderTiplanAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return Erro(r, "X102", "Número do RPS/DPS não informado.");
  SetPath("/" + CodificarParteUrl(r.NumeroRps));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

}  // namespace nfse

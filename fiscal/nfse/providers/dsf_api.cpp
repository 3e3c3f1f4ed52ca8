#include "fiscal/nfse/providers/dsf_api.h"

#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/json.h"

namespace nfse {

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderDSFAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_DSFAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderDSFAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_DSFAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderDSFAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceDSFAPIPropria>(
      Owner(), metodo, URLObrigatoria(metodo) + Path(), Method(), "application/json");
}

// The national wrapping; only the DPS path is DSF's.
std::string TRUViNFSeProviderDSFAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                           TMetodo metodo) {
  const std::string corpo = TRUViNFSeProviderPadraoNacional::TratarMsgEnvio(msg, metodo);
  if (metodo == tmGerar) SetPath("/dps");
  return corpo;
}

void TRUViNFSeProviderDSFAPIPropria::LerMensagensRetornoJson(const rtl::TJson& json,
                                                             TNFSeWebserviceResponse& r,
                                                             const std::string& lista) {
  const auto ler = [](const rtl::TJson& item, TNFSeEventoCollection& destino) {
    if (!item.IsObject()) return;
    const bool maiuscula = !item.GetString("Codigo").empty();
    if (!maiuscula && item.GetString("codigo").empty()) return;
    TNFSeEventoCollectionItem& e = destino.New();
    e.Codigo = item.GetString(maiuscula ? "Codigo" : "codigo");
    e.Descricao = item.GetString(maiuscula ? "Descricao" : "mensagem");
    e.Correcao = item.GetString(maiuscula ? "Complemento" : "complemento");
  };
  const auto membro = [&](const std::string& nome, TNFSeEventoCollection& destino) {
    if (!json.Has(nome)) return;
    const rtl::TJson v = json[nome];
    if (!v.IsArray()) return ler(v, destino);
    for (int i = 0; i < v.Count(); ++i) ler(v[static_cast<std::size_t>(i)], destino);
  };
  for (const std::string& nome : {lista, std::string("erros"), std::string("erro")})
    membro(nome, r.Erros);
  for (const char* nome : {"Alertas", "alertas"}) membro(nome, r.Alertas);
}

}  // namespace nfse

#include "fiscal/nfse/providers/infisc_api.h"

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"

namespace nfse {

// pAliq is the last element of the 1.01 group: a zero one the base left out is appended.
TNoXml TNFSeW_InfiscAPIPropria::GerarTributacaoMunicipal() {
  TNoXml e = TNFSeW_PadraoNacional::GerarTributacaoMunicipal();
  const TNFSe& n = NFSe();
  const TtribMun& t = n.Servico.Valores.tribMun;
  if (t.tpRetISSQN == trNaoRetido && n.OptanteSN != osnNaoOptante && t.pAliq == 0)
    Campo(*e, dfe::tcDe2, "#1", "pAliq", 1, 3, 1, t.pAliq);
  return e;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderInfiscAPIPropria::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_InfiscAPIPropria>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderInfiscAPIPropria::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_InfiscAPIPropria>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderInfiscAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceInfiscAPIPropria>(
      Owner(), metodo, URLObrigatoria(metodo) + Path(), Method(), "application/json");
}

void TRUViNFSeProviderInfiscAPIPropria::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  SetPath("/nfse/pdf/" + CodificarParteUrl(r.ChaveNFSe));
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

}  // namespace nfse

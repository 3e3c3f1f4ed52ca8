#include "fiscal/nfse/providers/rlz_api.h"

#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

QV_NFSE_FABRICAS(TRUViNFSeProviderRLZAPIPropria, TNFSeW_RLZAPIPropria, TNFSeR_RLZAPIPropria)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderRLZAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceRLZAPIPropria>(
      Owner(), metodo, URLObrigatoria(metodo) + Path(), Method(), "application/json");
}

}  // namespace nfse

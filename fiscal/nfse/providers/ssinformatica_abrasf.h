// SSInformatica's SOAP header: a WS-Security UsernameToken drawn anew for every request, its
// nonce random, its creation time now in the issuer's state's offset.
#pragma once

#include <string>

namespace nfse {

class TRUViNFSeX;

// wsse:Security holding the UsernameToken of `usuario` (escaped), with wsse:Password the
// Base64 of the issuer's CNPJ, wsse:Nonce `nonce`, wsu:Created `criado` and wsu:Id
// "UsernameToken-" + Base64(SHA-1(nonce + criado + password)).
std::string UsernameTokenSSInformatica(const std::string& usuario, const std::string& cnpj,
                                       const std::string& nonce, const std::string& criado);

// The header of one request: a Base64 nonce of a random number below 99999999 and the
// creation time "yyyy-mm-ddThh:nn:ss-03:00" of the component's time-zone setting and state.
std::string DadosUsuarioSSInformatica(TRUViNFSeX& componente);

}  // namespace nfse

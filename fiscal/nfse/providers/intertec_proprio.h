// Intertec: the Giap document, answers and services unchanged, with a 401 answer told as an
// error of its own as Balker does. No municipality of the carried services INI names it: its
// endpoints come from the installer's copy.
#pragma once

#include "fiscal/nfse/providers/giap_proprio.h"

namespace nfse {

using TNFSeW_Intertec = TNFSeW_Giap;
using TNFSeR_Intertec = TNFSeR_Giap;
using TRUViNFSeXWebserviceIntertec = TRUViNFSeXWebserviceGiap;

class TRUViNFSeProviderIntertec : public TRUViNFSeProviderGiap {
public:
  using TRUViNFSeProviderGiap::TRUViNFSeProviderGiap;

  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& /*elementoLista*/,
                           const std::string& /*elementoMensagem*/) override {
    giap::LerMensagens(raiz, r, true);
  }
};

}  // namespace nfse

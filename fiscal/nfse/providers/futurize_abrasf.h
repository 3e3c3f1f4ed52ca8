// Futurize's ABRASF 2.02 provider, a member of the ABRASF 2 family (the standard request
// wrapper): single notes through GerarNfse without the client certificate, and a Servico that
// carries the national service code as "cTribNac" and the NBS code as "cNBS" in place of the
// ABRASF item code and CodigoNbs; its reader takes both codes back from beside Servico.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/providers/abrasf2_familia.h"

namespace nfse {

class TNFSeW_Futurize202 : public TNFSeW_ABRASF2Familia {
public:
  using TNFSeW_ABRASF2Familia::TNFSeW_ABRASF2Familia;
  TNoXml GerarServico() override;
};

// "CTribNac" beside Servico replaces the item code (with its description from the service
// table) only when present, so an answer without it keeps the code the base read.
class TNFSeR_Futurize202 : public TNFSeR_ABRASF2Familia {
public:
  using TNFSeR_ABRASF2Familia::TNFSeR_ABRASF2Familia;
  void LerServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderFuturize202 : public TRUViNFSeProviderABRASF2Familia {
public:
  explicit TRUViNFSeProviderFuturize202(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF2Familia(owner, "Futurize202") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
};

}  // namespace nfse

// DSF's ABRASF providers. 1.00: the ABRASF 1 messages in the ABRASF 2 namespace, carried as
// "nfse:<Op>V3" with the fixed version-3 header in arg0 and the message in arg1 (both CDATA,
// the namespace single-slashed inside as DSF's server expects), answers escaped in "return";
// the seven tax values always written. 2.00: "nfse:<Op>" holding the message as it is, the RPS
// without namespace and the message's first default namespace dropped once it is validated;
// 2.03 signs every query too and declares no namespace. The answers' entities are decoded.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_DSF : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeW_DSF200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_DSF : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeR_DSF200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceDSF : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceDSF(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  // Every ABRASF 2 namespace of the message in its single-slash form.
  static std::string AlterarNameSpace(const std::string& mensagem);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // UTF-8 without declaration, the Body, then the escaped document inside "return" decoded
  // once (its own escaped texts stay escaped).
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeXWebserviceDSF200 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceDSF200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             unsigned limpeza = lpEntidades | lpEspacos | lpQuebras);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
};

// 2.03 first makes the raw answer UTF-8 without its declaration.
class TRUViNFSeXWebserviceDSF203 : public TRUViNFSeXWebserviceDSF200 {
public:
  TRUViNFSeXWebserviceDSF203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
};

class TRUViNFSeProviderDSF : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
};

class TRUViNFSeProviderDSF200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The base's validation, then the first default declaration of the ABRASF 2 namespace
  // removed from the message sent.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

class TRUViNFSeProviderDSF203 : public TRUViNFSeProviderDSF200 {
public:
  using TRUViNFSeProviderDSF200::TRUViNFSeProviderDSF200;
  void DefinirConfiguracao() override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
};

}  // namespace nfse

// The Actcon system's ABRASF providers, 2.01 and 2.02: asynchronous lots, the lot, RPS
// cancellation and substitution signed, the message namespace, service namespace and action
// base taken from the municipality's services INI (XMLNameSpace, NameSpace, SoapAction of the
// environment), the schemas in a folder per municipality and environment, and the answer
// given back with a UTF-8 declaration.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// The base of both writers; no provider makes it.
class TNFSeW_Actcon200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeW_Actcon201 : public TNFSeW_Actcon200 {
public:
  using TNFSeW_Actcon200::TNFSeW_Actcon200;
};

class TNFSeW_Actcon202 : public TNFSeW_Actcon200 {
public:
  using TNFSeW_Actcon200::TNFSeW_Actcon200;
  // The emission date alone when the parameter DataEmissao names a "Date" form, else with
  // its time; the aliquot divided by 100 unless NaoDividir100; the taker as "Tomador".
  void DefinirOpcoes() override;
};

class TNFSeR_Actcon201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Actcon202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// "<nfse:" + Op + "Request xmlns:nfse=...>" (Namespace) with the header and message escaped;
// action SoapAction + Op.
class TRUViNFSeXWebserviceActcon200 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceActcon200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                const std::string& nameSpace, const std::string& soapAction);
  // xmlns:nfse="<the environment's NameSpace>".
  std::string Namespace() const { return "xmlns:nfse=\"" + nameSpace_ + "\""; }
  const std::string& SoapAction() const { return soapAction_; }
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
  std::string soapAction_;
};

class TRUViNFSeProviderActcon201 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The base folder, then the IBGE code and "Homologacao" or "Producao".
  std::string GetSchemaPath() override;
};

class TRUViNFSeProviderActcon202 : public TRUViNFSeProviderActcon201 {
public:
  using TRUViNFSeProviderActcon201::TRUViNFSeProviderActcon201;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
};

}  // namespace nfse

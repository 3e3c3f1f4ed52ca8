// The ISSDigital system's ABRASF 2.00 provider: the 2.0x base without a client certificate,
// the issuer's web-service password and secret phrase added to four queries, and a SOAP 1.1
// client that carries each message as escaped text inside an "xml" element.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

class TNFSeW_ISSDigital200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_ISSDigital200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceISSDigital200 : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace`: the vendor's service namespace, bound to "ws" on every envelope.
  TRUViNFSeXWebserviceISSDigital200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                    const std::string& nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The saved envelope carries the escaped message with its credentials blanked too.
  void SalvarEnvio(const std::string& aEnvio, const std::string& aMsg) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& msg,
                     const std::string& resposta);
  std::string nameSpace_;
};

class TRUViNFSeProviderISSDigital200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // The password and phrase, escaped, before the first "</Prestador>" of the batch, RPS,
  // range and services-provided queries; then the base's validation.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

}  // namespace nfse

// The Fiorilli system's ABRASF 2.00 provider: the 2.0x base with its batch number as a plain
// integer, the item code unchanged, the description and municipality at their second place,
// and a SOAP 1.1 client that ends every operation element with the web-service login.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

class TNFSeW_Fiorilli200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Fiorilli200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceFiorilli200 : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace`: the vendor's service namespace, bound to "ws" on every envelope.
  TRUViNFSeXWebserviceFiorilli200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                  const std::string& nameSpace);

  // <username>WSUser</username><password>WSSenha</password>, escaped, read when asked.
  std::string DadosUsuario() const;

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

private:
  std::string Chamar(const std::string& operacao, const std::string& msg,
                     const std::string& resposta);
  std::string nameSpace_;
};

class TRUViNFSeProviderFiorilli200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // The batch number as the integer it denotes (0 when none), then the base's step.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
};

}  // namespace nfse

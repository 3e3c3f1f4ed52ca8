// The Pronim system's ABRASF providers (1.00, 2.02, 2.03): one SOAP 1.1 service with the
// interfaces INFSEGeracao and INFSEConsultas, the ABRASF message as the text of
// tem:xmlEnvio (escaped in 1.00, a CDATA section in 2.0x), a tem:cabecalho header with the
// two version numbers, and messages without the ABRASF namespace declaration.
//
// The messages are built and signed without that declaration, so the signature covers the
// form on the wire; the schema check judges a copy that has it back on the root.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

class TNFSeW_Pronim : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeW_Pronim202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // The aliquot, the withholding responsible and the taker's country by the note.
  bool GerarXml() override;
  void DefinirOpcoes() override;
};

class TNFSeR_Pronim : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeR_Pronim202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// What both clients share: the operation element, the header, the action and the answer.
class TRUViNFSeXWebservicePronimBase : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace`: the service's namespace (ending with "/"), bound to "tem" and beginning
  // every SOAP action.
  TRUViNFSeXWebservicePronimBase(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 const std::string& nameSpace);

protected:
  virtual std::string Carga(const std::string& msg) const = 0;
  std::string Chamar(const std::string& cabecalho, const std::string& msg,
                     const std::string& interface, const std::string& operacao,
                     const std::string& resultado, const std::string& resposta);

private:
  std::string nameSpace_;
};

class TRUViNFSeXWebservicePronim : public TRUViNFSeXWebservicePronimBase {
public:
  using TRUViNFSeXWebservicePronimBase::TRUViNFSeXWebservicePronimBase;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // "<" and ">" written as "&lt;" and "&gt;", nothing else escaped.
  std::string Carga(const std::string& msg) const override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeXWebservicePronim202 : public TRUViNFSeXWebservicePronimBase {
public:
  using TRUViNFSeXWebservicePronimBase::TRUViNFSeXWebservicePronimBase;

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
  std::string Carga(const std::string& msg) const override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

// <tem:cabecalho versao="a"><tem:versaoDados>d</tem:versaoDados></tem:cabecalho>.
std::string CabecalhoPronim(const std::string& versaoAtrib, const std::string& versaoDados);
// `xml` with ` xmlns="ns"` on its root element.
std::string ComNameSpaceNaRaiz(const std::string& xml, const std::string& ns);

class TRUViNFSeProviderPronim : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

class TRUViNFSeProviderPronim202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

class TRUViNFSeProviderPronim203 : public TRUViNFSeProviderPronim202 {
public:
  using TRUViNFSeProviderPronim202::TRUViNFSeProviderPronim202;

  void DefinirConfiguracao() override;
};

}  // namespace nfse

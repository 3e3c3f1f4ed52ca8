// The SilTecnologia system's ABRASF providers: the 1.00 form (no client certificate, signed
// batch) and the 2.03 form (signed batch, queries and cancellation), each with a SOAP 1.1
// client that carries the message in a CDATA section of an "xml" element.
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

class TNFSeW_SilTecnologia : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
};

class TNFSeR_SilTecnologia : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeW_SilTecnologia203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_SilTecnologia203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The operation element, prefixed, holding <xml><![CDATA[message]]></xml>; no SOAP action.
class TRUViNFSeXWebserviceSilTecnologiaBase : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceSilTecnologiaBase(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                        const std::string& prefixo);

protected:
  std::string Chamar(const std::string& operacao, const std::string& msg,
                     const TListaTextos& respostas);

private:
  std::string prefixo_;
};

class TRUViNFSeXWebserviceSilTecnologia : public TRUViNFSeXWebserviceSilTecnologiaBase {
public:
  TRUViNFSeXWebserviceSilTecnologia(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeXWebserviceSilTecnologia203 : public TRUViNFSeXWebserviceSilTecnologiaBase {
public:
  TRUViNFSeXWebserviceSilTecnologia203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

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
};

class TRUViNFSeProviderSilTecnologia : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
};

class TRUViNFSeProviderSilTecnologia203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // An answer that is a bare <return> holding text (the service's refusal) is one error with
  // that text; any other answer is read by the base.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
};

}  // namespace nfse

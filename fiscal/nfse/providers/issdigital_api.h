// ISSDigital's own API: national DPS documents sent to the vendor's SOAP service (emission
// inside a CDATA section, status and batch queries signed), the other services through the
// national paths with the vendor's client. The vendor's SOAP namespace is the municipality's
// or provider's NameSpace of the services INI.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_ISSDigitalAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  // The national prest group with xNome whatever the emitter.
  TNoXml GerarPrestador() override;
};

class TRUViNFSeXWebserviceISSDigitalAPIPropria : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceISSDigitalAPIPropria(TRUViNFSeX& owner, TMetodo metodo,
                                            const std::string& url, const std::string& method,
                                            const std::string& mimeType, std::string nameSpace);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string EnviarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorChave(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarDFe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarParam(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operacao(const std::string& operacao, const std::string& conteudo,
                       const TListaTextos& tags);
  std::string Direto(const std::string& aMSG);
  std::string nameSpace_;
};

class TRUViNFSeProviderISSDigitalAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  std::string ConsultaDps(TNFSeWebserviceResponse& r, const std::string& raiz);
};

}  // namespace nfse

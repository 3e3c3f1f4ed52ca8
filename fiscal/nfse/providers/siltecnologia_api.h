// SilTecnologia's own API: the note written as a national NFS-e document (with its DPS
// inside), signed on infNFSe and sent to the vendor's SOAP service; events as a national
// event document signed on infEvento, a substitution through its own operation. The
// vendor's namespace is the services INI's NameSpace of the municipality or provider.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_SilTecnologiaAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void DefinirOpcoes() override;
  bool GerarXml() override;
};

class TNFSeR_SilTecnologiaAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
  void LerIniEmitente(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeXWebserviceSilTecnologiaAPIPropria : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceSilTecnologiaAPIPropria(TRUViNFSeX& owner, TMetodo metodo,
                                               const std::string& url, const std::string& method,
                                               std::string nameSpace);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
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
  std::string Operacao(const std::string& operacao, const std::string& aMSG);
  std::string Direto(const std::string& aMSG);
  std::string nameSpace_;
};

class TRUViNFSeProviderSilTecnologiaAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void AssinarEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
};

}  // namespace nfse

// Fiorilli's own API for national-layout documents: single DPS and DPS batches inside the
// vendor's SOAP messages, the batch query by protocol, the cancellation event inside the
// vendor's envelope; layout 1.01 adds queries by DPS and by key. The other services take the
// national paths through the vendor's client. The vendor's namespace is the services INI's
// NameSpace of the municipality or provider.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_FiorilliAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override;

protected:
  std::string NameSpaceDPS() override;
  void DefinirAtributosInfDPS(dfe::TRUViXmlNode& infDPS) override;
};

class TNFSeW_FiorilliAPIPropria101 : public TNFSeW_FiorilliAPIPropria {
public:
  using TNFSeW_FiorilliAPIPropria::TNFSeW_FiorilliAPIPropria;

protected:
  std::string NameSpaceDPS() override;
  void DefinirAtributosInfDPS(dfe::TRUViXmlNode& infDPS) override;
};

class TRUViNFSeXWebserviceFiorilliAPIPropria : public TRUViNFSeXWebserviceMisto1 {
public:
  TRUViNFSeXWebserviceFiorilliAPIPropria(TRUViNFSeX& owner, TMetodo metodo,
                                         const std::string& url, const std::string& method,
                                         const std::string& mimeType, std::string nameSpace,
                                         bool versao101);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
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
  std::string Soap(const std::string& acao, const std::string& corpo, bool comNamespace);
  std::string nameSpace_;
  bool versao101_;
};

class TRUViNFSeProviderFiorilliAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

protected:
  virtual bool Versao101() const { return false; }
  std::string ItemMensagem() const { return Versao101() ? "mensagem" : "Mensagem"; }

private:
  bool naoAssinar_ = false;
};

class TRUViNFSeProviderFiorilliAPIPropria101 : public TRUViNFSeProviderFiorilliAPIPropria {
public:
  using TRUViNFSeProviderFiorilliAPIPropria::TRUViNFSeProviderFiorilliAPIPropria;

  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;

protected:
  bool Versao101() const override { return true; }
};

}  // namespace nfse

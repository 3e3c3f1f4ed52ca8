// The eGoverneISS system's provider: its own flat RPS document over SOAP 1.1 in the .NET
// data-contract style, prefixes "eis", "eis1" and "eis2" declared on the envelope; the
// issuer's access key (escaped, and masked in saved copies) in every request instead of a
// certificate. Batch and single-note emission, batch query (by the code the last emission's
// alert gave, else the caller's lot number), query by RPS and cancellation; the answers'
// Erro/Mensagem items, and a per-note MensagemErro, are errors.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

class TNFSeW_eGoverneISS : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

class TNFSeR_eGoverneISS : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  // "eis:NotaFiscal" in the text: an NFS-e (only its link read); otherwise the RPS read in
  // full by local names.
  bool LerXml() override;

private:
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceeGoverneISS : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceeGoverneISS(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The Body's content without the standard prefixes.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operar(const char* operacao, const std::string& aMSG);
};

class TRUViNFSeProvidereGoverneISS : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // The lot code the last emission answer gave; the next lot query takes and clears it.
  const std::string& CodigoLote() const { return codigoLote_; }

private:
  // The access key escaped for an element's content.
  std::string Chave() const;
  // The answer parsed; `ler` gets the root. X201 empty, X999 on a failure.
  template <class F>
  void LerResposta(TNFSeWebserviceResponse& r, const std::string& resultado, F&& ler);
  // Each `item` of `lista` in the root's first `resultado`: its MensagemErro an error, its
  // number, code and link a summary.
  void LerNotas(const dfe::TRUViXmlNode& raiz, TNFSeWebserviceResponse& r,
                const std::string& resultado, const std::string& lista, const std::string& item,
                const char* codigo, const char* link);

  std::string codigoLote_;
};

}  // namespace nfse

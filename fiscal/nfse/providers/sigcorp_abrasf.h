// SigCorp's ABRASF 2 providers, versions 2.03 and 2.04, and their one client. Each service is
// a SOAP 1.1 call of "ws:<operation>" (the prefix bound to the environment's NameSpace of the
// services INI), its action the environment's SoapAction (else the NameSpace) + "#" + the
// operation; with the Params key SubVersao 1 the element is "ws:<operation>Request" holding
// the escaped header and message, otherwise the message in CDATA inside "xml".
//
// The DANFSE is a GET of the DANFSE address (the national section's when the Params route
// ObterDANFSE there) + "/danfse/" + the key percent-encoded: only an answer that starts as a
// PDF is saved, under the key; anything else gives its JSON messages or X214, and no file.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace rtl {
class TJson;
}

namespace nfse {

// A DANFSE answer of either variant: true for a PDF (the answer starts with "%PDF-");
// otherwise X201 when empty, the messages that `mensagens` files from a JSON object, and X214
// when none was filed. X999 for an answer whose messages cannot be read.
bool TratarRespostaDANFSE(TNFSeWebserviceResponse& r,
                          const std::function<void(const rtl::TJson&)>& mensagens);

class TNFSeW_SigCorp203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

// The declaration ends with the IBS/CBS group; Servico in the vendor's order (the NBS code
// both as CodigoNbs and cNBS, the retention flags); Obra with only CodigoObra when it has one.
class TNFSeW_SigCorp204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarConstrucaoCivil() override;
};

// The NFS-e, RPS and cancellation dates as YYYY/MM/DD, or DD/MM/YYYY or MM/DD/YYYY as the
// Params key FormatoData says ("NFSe", "Rps", "Canc" + "DDMMAAAA" / "MMDDAAAA").
class TNFSeR_SigCorp203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  rtl::TDateTime LerDataEmissao(const dfe::TRUViXmlNode* no) override;
  rtl::TDateTime LerDataEmissaoRps(const dfe::TRUViXmlNode* no) override;
  rtl::TDateTime LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no) override;
};

class TNFSeR_SigCorp204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerInfNfse(const dfe::TRUViXmlNode* no) override;
  void LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no) override;
  void LerServico(const dfe::TRUViXmlNode* no) override;
  void LerConstrucaoCivil(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeXWebserviceSigCorp204 : public TRUViNFSeXWebserviceMisto1 {
public:
  using TRUViNFSeXWebserviceMisto1::TRUViNFSeXWebserviceMisto1;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  // The request path as it stands, no action, the answer whole.
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

  // Read from the provider's configuration at each use.
  std::string NameSpace() const;
  std::string SoapAction() const;
  int SubVersao() const;

protected:
  // A PDF as it came; otherwise entities decoded, the declaration dropped, line breaks
  // normalised.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operar(const char* operacao, const char* resposta, const std::string& aCabecalho,
                     const std::string& aMSG);
};

// What both versions share: the client, the DANFSE and the JSON messages.
class TRUViNFSeProviderSigCorp : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // No validation for the DANFSE, whose request is a path.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  // X118 without the key.
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  void AssinarObterDANFSE(TNFSeObterDANFSEResponse&) override {}
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  // The members `lista`, "erros", "erro" into Erros and "Alertas", "alertas" into Alertas:
  // an array one message per element, an object one message; an element of another kind
  // raises, so that the caller files X999.
  void LerMensagensJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                        const std::string& lista);

  const std::string& PathDANFSE() const { return path_; }

protected:
  // The settings both versions share, after the version's own.
  void ConfigurarSigCorp(const char* versao);

private:
  std::string path_;
  std::string method_ = "POST";
};

class TRUViNFSeProviderSigCorp203 : public TRUViNFSeProviderSigCorp {
public:
  using TRUViNFSeProviderSigCorp::TRUViNFSeProviderSigCorp;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // RetCancelamento/NfseCancelamento/Cancelamento/Confirmacao (X209, X210, X204 for the
  // missing steps) into RetCancelamento.
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

class TRUViNFSeProviderSigCorp204 : public TRUViNFSeProviderSigCorp {
public:
  using TRUViNFSeProviderSigCorp::TRUViNFSeProviderSigCorp;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
};

}  // namespace nfse

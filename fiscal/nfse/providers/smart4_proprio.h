// Smart4: upper-case documents of its own (NFSE, IDENTIFICACAO, NOTAS, NOTA) sent through one
// SOAP 1.1 operation, ExecuteRequest, with an operation code (1 emission, 2 cancellation, 3
// queries), the user, the MD5 of the password and the document escaped as text in
// nfse:Webxml. No certificate and no signature.
//
// The service namespace (prefix "nfse") comes from the provider section's ProNameSpace /
// HomNameSpace; a call without one is refused before anything is sent. The password digest
// is blanked in every saved copy.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/providers/assessorpublico_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

// The RPS "NOTA" with its TOMADOR, IMPOSTOS and SERVICOS groups.
class TNFSeW_Smart4 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// The RPS and the NFS-e share "NOTA": a text holding "NOTA" is read as an NFS-e (the root's
// NOTA child or the root), any other as the flat RPS form.
// Its notes are AssessorPublico's (the provider's registration as PRESTCODMOBILIARIO); its
// RPS is its own.
class TNFSeR_Smart4 : public TNFSeR_AssessorPublico {
public:
  explicit TNFSeR_Smart4(IRUViNFSeXProvider& provider)
      : TNFSeR_AssessorPublico(provider, "PRESTCODMOBILIARIO") {}
  bool LerXml() override;
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceSmart4 : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceSmart4(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::string nameSpace);

  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;

  // nfse:Usuario (escaped) and nfse:Senha, the password's MD5 in 32 lower-case hex digits
  // (of its Windows-1252 bytes).
  std::string DadosUsuario() const;

protected:
  // The body with its entities decoded (the escaped answer becomes elements), without the
  // declaration, line breaks normalised.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(int operacao, const std::string& aMSG);
  std::string ns_;
};

class TRUViNFSeProviderSmart4 : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // "<NOTA>" + the content of the generated NOTA + "</NOTA>".
  std::string PrepararRpsParaLote(const std::string& xml) override;
  // NFSE with the competence of the first DATAEMISSAO, the registration and NOTAS.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // A Mensagem without inconsistencies is the protocol.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Each `elementoMensagem` of the `elementoLista` child of `raiz` (or of `raiz`) is an error
  // with its ERRO text; without any, one error with the whole text of raiz's NFSe.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  std::string NameSpace();
  // The notes of a query answer loaded and saved; X203 without any.
  void LerNotas(TNFSeWebserviceResponse& r);
};

}  // namespace nfse

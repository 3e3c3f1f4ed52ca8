// SmarAPD in its own layout: one "nfd" document per RPS, joined into a signed "tbnfd" batch
// and sent escaped, after the user's CPF and the password's hash, in the operations of its
// SOAP 1.1 service (nfdEntrada, nfdSaida, urlNfd, nfdEntradaCancelar). The issued NFS-e comes
// back as a tbnfd holding nfdok / NewDataSet / NOTA_FISCAL.
//
// The service namespace (prefix "sil", also the default namespace of nfd) comes from the
// provider section's ProNameSpace / HomNameSpace; a call without one is refused before
// anything is sent. hashSenha is blanked in every saved copy.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

// The RPS "nfd" with its tbfatura and tbservico groups; decimals with a comma.
class TNFSeW_SmarAPD : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  void DefinirOpcoes() override;
  bool GerarXml() override;
};

// A document whose root is nfdok, tbnfd or one holding nfdok / NewDataSet is an NFS-e; an
// "nfd" root is an RPS.
class TNFSeR_SmarAPD : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceSmarAPD : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceSmarAPD(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                              std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // cpfUsuario (escaped) and hashSenha: the Base64 SHA-1 of the password with a-z upper-cased,
  // taken in Windows-1252.
  std::string DadosUsuario() const;
  static std::string HashSenha(const std::string& senha);

protected:
  // The body, line breaks normalised, each "tag &lt;name&gt;" made "tag [name]", entities
  // decoded, declaration and blanks between tags removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& conteudo);
  std::string ns_;
};

class TRUViNFSeProviderSmarAPD : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // "<nfd>" + the content of the generated nfd + "</nfd>", without its namespace.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // return / nfd / recibo: codrecibo the protocol, datahora its date.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Each `elementoMensagem` child of raiz: one holding "Erro:" is an error with that text;
  // any other is an error only with both Codigo and Descricao.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  std::string NameSpace();
};

}  // namespace nfse

// RLZ in its own layout: one flat "nota" document per RPS (lower-case names, the taxpayer's
// access key in "chave"), sent one at a time, escaped, in the "params" of the RPC operation
// urn:gravaNotaXML; the month query "notas" (year, month, issuer, key) in urn:listarNotasXML.
// Answers come back escaped inside "return", whose "nota" children carry a "codigo" ("1" is
// success) with its "mensagem".
//
// The key travels XML-escaped and is blanked in every saved copy (requests, RPS files and
// the notes' RPS once the message is built).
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

// At most ten service items: more are all written, with an alert.
class TNFSeW_RLZ : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

private:
  TNoXml GerarTomadorRLZ();
};

// The returned note (root "nota", or a root holding one) into the model.
class TNFSeR_RLZ : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& nota);

private:
  // The address, names and registration of `pessoa` ("prestador" / "tomador").
  void LerPessoaRLZ(const dfe::TRUViXmlNode* pessoa, TEndereco& endereco, std::string& nome,
                    std::string& inscricao, std::string& cpfCnpj);
};

class TRUViNFSeXWebserviceRLZ : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceRLZ(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The SOAP body, its entities decoded (an "&" of the data kept escaped), no declaration.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& aMSG);
};

class TRUViNFSeProviderRLZ : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // X002, X003; then each note's document, one line, signed only as ConfigAssinar asks,
  // saved and joined without declarations. No batch number is needed.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The month of InfConsultaNFSe.DataInicial (X115 without one).
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Each `elementoMensagem` child of raiz whose codigo is not "1" is an error with its
  // mensagem; the list tag is not used and no alerts come.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // The note's fields into the response, its XML loaded into `nota` (a new note when null)
  // and saved; X203 without a number.
  void LerNotaRLZ(const dfe::TRUViXmlNode& no, TNotaFiscal* nota, TNFSeEmiteResponse& r);
};

}  // namespace nfse

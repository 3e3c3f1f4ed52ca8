// The ISSCambe system: one RPS per call as a "declaracaoPrestacaoServico" inside
// "GeracaoNFSeRequest", the query of NFS-e by a range of numbers or dates
// ("ConsultarNFSeRequest"), both SOAP 1.1 under an "auth:authentication" header with the
// issuer's web-service user, password and CNPJ. Nothing is signed, no client certificate.
//
// The schema namespace (".../nfse-ws/xmlschema/v1_0") is the services INI's ProNameSpace /
// HomNameSpace; the security namespace is the same host's "/nfse-ws/security". Saved copies
// carry the password blanked.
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

// The four groups RPS (only with a number), dadosPrestador, dadosTomador, demaisDados; line
// breaks as CR LF, repeated blanks kept.
class TNFSeW_ISSCambe : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  void DefinirOpcoes() override;
  bool GerarXml() override;
};

// An answer holding DadosNFSe as the NFS-e of its ListaDadosNFSeInfo/DadosNFSe/EspelhoXML/NFSe;
// an RPS is not read back (true, nothing read).
class TNFSeR_ISSCambe : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool XmlEhNFSe(const std::string& xml) override;

private:
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceISSCambe : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace`: the schema namespace; `nameSpaceSeguranca`: the header's.
  TRUViNFSeXWebserviceISSCambe(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               std::string nameSpace, std::string nameSpaceSeguranca);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho, const std::string& aMSG) override;
  // auth:username, auth:password, auth:CNPJ (letters and digits, upper case), XML-escaped.
  std::string ObterCabecalhoAutenticacao();

protected:
  // Body content, entities decoded, standard prefixes removed, every "&" as "&amp;".
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& aMSG);
  std::string nameSpace_;
  std::string nameSpaceSeguranca_;
};

class TRUViNFSeProviderISSCambe : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;

  std::string TipoPessoaToStr(TTipoPessoa t) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, const std::string& s) override;
  // tsIsenta and tsImune are both "5", read back as tsIsenta.
  std::string SituacaoTribToStr(TSituacaoTrib t) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string& s) override;

  // X105 / X106 for a range without its numbers; a period without both dates sends no
  // faixaData.
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  // Each MensagemRetorno with a Mensagem: an error (Codigo, Mensagem, Correcao).
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // The answer of the emission and of the query: messages, the note's number and link, the
  // whole answer loaded into the note of that number (or a new one) and saved.
  void TratarRetornoNota(TNFSeWebserviceResponse& r);
};

}  // namespace nfse

// EL in its own layout (version 1.00): the RPS "Rps", sent in an asynchronous
// lot of at most five inside el:EnviarLoteRpsEnvio, which needs a login: the
// issuer's document and web-service password give a hash that the lot carries,
// and the session is closed after the lot. The lot's situation and result, the
// query by RPS or NFS-e number and the cancellation need no login. Each request
// is a small document sent as the SOAP 1.1 body, without action or signature;
// the answers are read from their "return". A note found by a query is rebuilt
// as an NFS-e from the sent RPS and the answer's summary.
//
// The service namespace (bound to the prefix el) is the provider section's
// ProNameSpace / HomNameSpace in the services INI, the schema namespace of the
// lot its ProXMLNameSpace / HomXMLNameSpace; without them nothing is sent. The
// password is blanked in saved copies.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

class TNFSeW_EL : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  // The item code as it stands (without zeros on the left with
  // NaoFormatarItemServico); aliquots divided by 100 unless NaoDividir100.
  void DefinirOpcoes() override;
  bool GerarXml() override;

  // The last 15 characters of 15 zeros, the RPS number's digits and the series.
  static std::string IdRps(const std::string& numero, const std::string& serie);
  // The replaced RPS's digits and series, zeros on the left to 15, cut to the
  // first 15.
  static std::string IdRpsSubstituido(const std::string& numero, const std::string& serie);

private:
  TNoXml GerarIdentificacao(const char* nome, const std::string& cpfCnpj,
                            const std::string& inscricaoMunicipal);
  TNoXml GerarEndereco(const TEndereco& e);
  TNoXml GerarContato(const std::string& telefone, const std::string& email);
  TNoXml GerarServicos();
  TNoXml GerarValores();
};

// An "Nfse" (text holding "<Nfse") as MontarXmlNfse builds it, or an "Rps".
class TNFSeR_EL : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);

private:
  void LerComum(const dfe::TRUViXmlNode& no);
  void LerDadosPrestador(const dfe::TRUViXmlNode* no);
  void LerDadosTomador(const dfe::TRUViXmlNode* no);
  void LerEndereco(const dfe::TRUViXmlNode* no, TEndereco& e);
  void LerServicos(const dfe::TRUViXmlNode& no);
  void LerValores(const dfe::TRUViXmlNode* no);
};

// Each message unchanged as the SOAP body, no action; the whole treated answer
// returned.
class TRUViNFSeXWebserviceEL : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string AbrirSessao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string FecharSessao(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The SOAP body, entities decoded, the declaration removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG);
};

class TRUViNFSeProviderEL : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // Login, the lot when a hash came back, logout; Sucesso when no step filed an
  // error.
  void Emite() override;

  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // An answer without return is an error: nothing says the lot was taken.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // One summary per returned NFS-e; every note with its RPS number is rebuilt.
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Each `elementoMensagem` of the root's `elementoLista` (else of the root):
  // "c - d - x" is code c, description d, correction x; a text without " - " is
  // the description.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;

  // The NFS-e document of an RPS and one answer summary (idNota, numero,
  // rpsNumero): the RPS's elements under notasFiscais/Nfse with
  // IdentificacaoNfse, series "NFS-e".
  std::string MontarXmlNfse(const std::string& xmlRps, const std::string& xmlResumo) const;
  // The login's hash; "" before a login or after one that failed.
  const std::string& Hash() const { return hash_; }

private:
  void AbrirSessao(const std::string& lote);
  void FecharSessao(const std::string& lote);
  // One login or logout exchange; its answer, or "" with its error filed in the
  // emission response.
  std::string Sessao(TMetodo metodo, const std::string& lote, const std::string& msg);
  std::string Documento() const;
  std::string NameSpaceServico() const;
  std::string Raiz(const std::string& nome, const std::string& conteudo) const;
  // Every note with the RPS number `numeroRps` rebuilt from its RPS and the
  // summary `resumo`.
  void AtualizarNotas(const std::string& numeroRps, const std::string& resumo);

  std::string hash_;
};

}  // namespace nfse

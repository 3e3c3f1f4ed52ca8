// TRUViNFSeXProvider, the base of every NFS-e provider: it owns the five parameter records
// (nfsex_parametros.h), gives them the base values, reads the municipality's endpoints and
// parameters from the services INI, and answers the 42 code conversions with the base
// tables. A provider class derives from it (through the layout bases), calls the base's
// DefinirConfiguracao first in its own, and overrides what its municipal system changes.
//
// The documents (GerarXml, LerXML, GerarIni, LerIni) go through the writer and reader the
// provider makes (CriarGravadorXml, CriarLeitorXml), filled here from the component's
// configuration; the base makes none. The services (GeraLote, Emite...) run one fixed
// pipeline: the provider's Preparar step of the service (checks and message), its Assinar
// step, the schema validation, one web-service client from CriarClienteWebService, the
// client's method, and the TratarRetorno step on the answer. Request, signing, validation
// and exchange failures become items of the response's Erros (X001, X1xx, X800, X801, X999);
// an error raised by a step itself passes to the caller, with Sucesso false and the status
// idle. What the base cannot do raises ERUViNFSeException "... não disponível", so that a
// provider that does not supply it fails loudly. The provider reaches the component through
// its owner; it lives on the component's thread and never outlives it.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"

namespace nfse {

class TRUViNFSeX;
class TRUViNFSeXWebservice;
class TNotaFiscal;
class TNFSeWebserviceResponse;
struct TNFSeParamsResponse;
class TNFSeWClass;
class TNFSeRClass;
class TNFSeEmiteResponse;
class TNFSeConsultaSituacaoResponse;
class TNFSeConsultaLoteRpsResponse;
class TNFSeConsultaNFSeporRpsResponse;
class TNFSeConsultaNFSeResponse;
class TNFSeConsultaLinkNFSeResponse;
class TNFSeCancelaNFSeResponse;
class TNFSeSubstituiNFSeResponse;
class TNFSeGerarTokenResponse;
class TNFSeEnviarEventoResponse;
class TNFSeConsultarEventoResponse;
class TNFSeConsultarDFeResponse;
class TNFSeConsultarParamResponse;
class TNFSeConsultarSeqRpsResponse;
class TNFSeObterDANFSEResponse;

class TRUViNFSeXProvider : public IRUViNFSeXProvider {
public:
  // A null owner raises dfe::ERUViDFeException "Componente RUViNFSeX não informado". The
  // records start empty; Criar runs the configuration step.
  explicit TRUViNFSeXProvider(TRUViNFSeX* owner);
  ~TRUViNFSeXProvider() override;
  TRUViNFSeXProvider(const TRUViNFSeXProvider&) = delete;
  TRUViNFSeXProvider& operator=(const TRUViNFSeXProvider&) = delete;

  // A provider of class T for the component, with its most derived DefinirConfiguracao run
  // (a constructor cannot call an override). Errors of either step pass to the caller.
  template <class T>
  static std::unique_ptr<IRUViNFSeXProvider> Criar(TRUViNFSeX& owner) {
    auto provedor = std::make_unique<T>(&owner);
    provedor->DefinirConfiguracao();
    return provedor;
  }

  // The base values of the five records (the component's provider, version, municipality,
  // environment, signing policy and table file included), every schema "nfse.xsd", then
  // LerURLsDoMunicipio. Overrides call it first.
  virtual void DefinirConfiguracao();
  // The endpoints, namespaces, SOAP actions, link templates and parameters of the
  // municipality section (the configured IBGE code) and of its provider section (the
  // configured provider name), with the national services of "PadraoNacional" that the
  // parameters send there. Missing sections and keys read as "".
  virtual void LerURLsDoMunicipio();

  // The service's address in the configured environment (homologation when the environment
  // code is 2); "" for tmGerarLote and tmTodos.
  std::string ObterURLServico(TMetodo metodo) const;
  // The service's address; none raises "Não informado a URL de Homologação/Produção, ...".
  std::string URLObrigatoria(TMetodo metodo) const;
  // Every schema file name := nome, and Validar on.
  void DefinirTodosSchemas(const std::string& nome);
  // Every message namespace and the default namespace := namespaceURI.
  void DefinirTodosNameSpaces(const std::string& namespaceURI);
  const std::string& DefaultNameSpaceURI() const { return defaultNameSpaceURI_; }

  TConfigGeral& ConfigGeral() { return configGeral_; }
  TConfigWebServices& ConfigWebServices() { return configWebServices_; }
  TConfigMsgDados& ConfigMsgDados() { return configMsgDados_; }
  TConfigAssinar& ConfigAssinar() { return configAssinar_; }
  TConfigSchemas& ConfigSchemas() { return configSchemas_; }

  // The component's response objects; the provider owns none.
  TNFSeEmiteResponse& GerarResponse() const;
  TNFSeEmiteResponse& EmiteResponse() const;
  TNFSeConsultaSituacaoResponse& ConsultaSituacaoResponse() const;
  TNFSeConsultaLoteRpsResponse& ConsultaLoteRpsResponse() const;
  TNFSeConsultaNFSeporRpsResponse& ConsultaNFSeporRpsResponse() const;
  TNFSeConsultaNFSeResponse& ConsultaNFSeResponse() const;
  TNFSeConsultaLinkNFSeResponse& ConsultaLinkNFSeResponse() const;
  TNFSeCancelaNFSeResponse& CancelaNFSeResponse() const;
  TNFSeSubstituiNFSeResponse& SubstituiNFSeResponse() const;
  TNFSeGerarTokenResponse& GerarTokenResponse() const;
  TNFSeEnviarEventoResponse& EnviarEventoResponse() const;
  TNFSeConsultarEventoResponse& ConsultarEventoResponse() const;
  TNFSeConsultarDFeResponse& ConsultarDFeResponse() const;
  TNFSeConsultarParamResponse& ConsultarParamResponse() const;
  TNFSeConsultarSeqRpsResponse& ConsultarSeqRpsResponse() const;
  TNFSeObterDANFSEResponse& ObterDANFSEResponse() const;

  // The provider's writer and reader for a note (an ABRASF or national class, or the
  // provider's own), made with TNFSeWClass::Criar / TNFSeRClass::Criar; not filled yet.
  // Here: "CriarGravadorXml: operação do provedor NFS-e não disponível nesta versão".
  virtual std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe);
  virtual std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe);

  // ---- IRUViNFSeXProvider ----
  // The writer filled with the component's environment, municipality, issuer and credentials,
  // provider, version, services INI, description format, time zone and text options; the
  // text is its ConteudoTxt when it has one, else its document; the alerts one per line.
  bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) override;
  // The reader on the text; afterwards a taker without a name is "Tomador Não Identificado".
  bool LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& aTipo,
              std::string& aXmlTratado) override;
  // Through the writer, with the component's GerarTodasSecoes and Documentar.
  std::string GerarIni(TNFSe& aNFSe) override;
  // Through the reader, set up as for LerXML.
  bool LerIni(const std::string& aINI, TNFSe& aNFSe) override;
  void GeraLote() override;
  void Emite() override;
  void ConsultaSituacao() override;
  void ConsultaLoteRps() override;
  void ConsultaNFSeporRps() override;
  void ConsultaNFSe() override;
  void ConsultaLinkNFSe() override;
  void CancelaNFSe() override;
  void SubstituiNFSe() override;
  void GerarToken() override;
  void EnviarEvento() override;
  void ConsultarEvento() override;
  void ConsultarDFe() override;
  void ConsultarParam() override;
  void ConsultarSeqRps() override;
  void ObterDANFSE() override;

  TConfigGeral& GetConfigGeral() override { return configGeral_; }
  TConfigWebServices& GetConfigWebServices() override { return configWebServices_; }
  TConfigMsgDados& GetConfigMsgDados() override { return configMsgDados_; }
  TConfigAssinar& GetConfigAssinar() override { return configAssinar_; }
  TConfigSchemas& GetConfigSchemas() override { return configSchemas_; }

  // The schemas folder followed by the provider's folder ("PadraoNacional" with an own API,
  // else the provider name) and the version text, each ended with a delimiter.
  std::string GetSchemaPath() override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;  // "" is snNao
  std::string SimNaoDescricao(TnfseSimNao t) override;
  std::string SimNaoOpcToStr(TnfseSimNaoOpc t) override;
  TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, const std::string& s) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;
  std::string TipoPessoaToStr(TTipoPessoa t) override;
  TTipoPessoa StrToTipoPessoa(bool& ok, const std::string& s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string& s) override;
  std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) override;
  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) override;
  std::string SituacaoTribToStr(TSituacaoTrib t) override;
  TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string& s) override;
  std::string TributacaoToStr(TTributacao t) override;
  TTributacao StrToTributacao(bool& ok, const std::string& s) override;
  std::string TributacaoDescricao(TTributacao t) override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) override;
  std::string DeducaoPorToStr(TDeducaoPor t) override;
  TDeducaoPor StrToDeducaoPor(bool& ok, const std::string& s) override;
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const std::string& s) override;
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, const std::string& s) override;
  std::string StatusRPSToStr(TStatusRPS t) override;
  TStatusRPS StrToStatusRPS(bool& ok, const std::string& s) override;
  std::string tpDedRedToStr(TtpDedRed t) override;
  TtpDedRed StrTotpDedRed(bool& ok, const std::string& s) override;


  // ---- Pipeline steps ----
  // The client of one exchange of `metodo`, at ObterURLServico(metodo); the provider's.
  virtual std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo);
  // Validates ArquivoEnvio against the schema of `metodo` when ConfigSchemas().Validar: X001
  // for the schema "***", X800 "Erro de Validação: ..." for an invalid message. A missing
  // schema file raises the validator's error.
  virtual void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo);
  // The message as sent (Emite and EnviarEvento); here unchanged.
  virtual std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo);

  // Per-service steps; Preparar checks the request and calls GerarMsgDados, which writes
  // ArquivoEnvio; Assinar signs it in place as ConfigAssinar says (X801 on failure);
  // TratarRetorno reads ArquivoRetorno. Preparar, GerarMsgDados and TratarRetorno refuse
  // here ("... não disponível").
#define QV_NFSE_PASSOS(Servico, Resposta)                                \
  virtual void Preparar##Servico(Resposta& r);                           \
  virtual void GerarMsgDados##Servico(Resposta& r, TNFSeParamsResponse& p); \
  virtual void Assinar##Servico(Resposta& r);                            \
  virtual void TratarRetorno##Servico(Resposta& r);
  QV_NFSE_PASSOS(Emitir, TNFSeEmiteResponse)
  QV_NFSE_PASSOS(ConsultaSituacao, TNFSeConsultaSituacaoResponse)
  QV_NFSE_PASSOS(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse)
  QV_NFSE_PASSOS(ConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse)
  QV_NFSE_PASSOS(ConsultaNFSe, TNFSeConsultaNFSeResponse)
  QV_NFSE_PASSOS(ConsultaLinkNFSe, TNFSeConsultaLinkNFSeResponse)
  QV_NFSE_PASSOS(CancelaNFSe, TNFSeCancelaNFSeResponse)
  QV_NFSE_PASSOS(SubstituiNFSe, TNFSeSubstituiNFSeResponse)
  QV_NFSE_PASSOS(GerarToken, TNFSeGerarTokenResponse)
  QV_NFSE_PASSOS(EnviarEvento, TNFSeEnviarEventoResponse)
  QV_NFSE_PASSOS(ConsultarEvento, TNFSeConsultarEventoResponse)
  QV_NFSE_PASSOS(ConsultarDFe, TNFSeConsultarDFeResponse)
  QV_NFSE_PASSOS(ConsultarParam, TNFSeConsultarParamResponse)
  QV_NFSE_PASSOS(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
  QV_NFSE_PASSOS(ObterDANFSE, TNFSeObterDANFSEResponse)
#undef QV_NFSE_PASSOS

  // ---- Helpers ----
  // ` Id="Lote_<n>"` with the configured identifier name; "" without one.
  virtual std::string MontarIdLote(const std::string& aNumeroLote);
  // ` Id="Canc_<a><b><c>"`; "" without an identifier name.
  virtual std::string MontarIdCancelamento(const std::string& a, const std::string& b,
                                           const std::string& c);
  // ` Id="<IdSignatureValue><id of the element>"` with IdSignatureValue set; else "".
  virtual std::string MontarIdAssinatura(const std::string& xml, const std::string& elemento,
                                         const std::string& atributo);
  // The RPS's content after its own start tag, behind a bare "<Rps>" (with PrefixoTS).
  virtual std::string PrepararRpsParaLote(const std::string& xml);
  // <cabecalho versao="..." xmlns="..."><versaoDados>...</versaoDados></cabecalho>.
  std::string MontarCabecalho(const std::string& aNameSpace);
  std::string MontarTagCpfCnpj(const std::string& documento, const std::string& prefixo);
  std::string MontarTagInscricaoMunicipal(const std::string& im, const std::string& prefixo);
  // The note given filled from the returned NFS-e, or a new last note of the list.
  TNotaFiscal& CarregarNFSeRetornada(TNotaFiscal* nota, const std::string& xml);
  // Saved files as the component's Arquivos say; the RPS copy without credentials.
  void SalvarArquivoRps(TNotaFiscal& nota);
  void SalvarArquivoNFSe(TNotaFiscal& nota);
  void SalvarConteudoNFSe(const std::string& id, const std::string& conteudo);
  void SalvarPDFNFSe(const std::string& id, const std::string& pdf);
  // The event or cancellation file name (the form's extension); written when Salvar is on.
  std::string SalvarArquivoEvento(const std::string& nome, const std::string& xml,
                                  rtl::TDateTime data);
  std::string SalvarArquivoCancelamento(const std::string& nome, const std::string& xml);

protected:
  TRUViNFSeX& Owner() const { return *owner_; }
  // The signature of ArquivoEnvio as the Assinar steps make it: `assinar` the flag, the
  // element to sign docElemento, the reference infElemento, the identifier of `idDe`.
  void AssinarMensagem(TNFSeWebserviceResponse& r, bool assinar, const std::string& docElemento,
                       const std::string& infElemento, const std::string& idDe);
  // The identifier attribute name: ConfigGeral.Identificador with IncluirURI, else "ID".
  std::string NomeAtributoId() const;

private:
  struct TServico;
  void Executar(TServico& s);
  void SalvarConteudo(const std::string& nome, const std::string& conteudo, TFormatoArq formato,
                      bool xmlPorGravar);
  void PrepararGravador(TNFSeWClass& gravador, TNFSe& aNFSe) const;
  void PrepararLeitor(TNFSeRClass& leitor, TNFSe& aNFSe, const std::string& texto) const;

  TRUViNFSeX* owner_;
  TConfigGeral configGeral_;
  TConfigWebServices configWebServices_;
  TConfigMsgDados configMsgDados_;
  TConfigAssinar configAssinar_;
  TConfigSchemas configSchemas_;
  std::string defaultNameSpaceURI_;
};

}  // namespace nfse

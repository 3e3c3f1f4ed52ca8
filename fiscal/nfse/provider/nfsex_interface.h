// IRUViNFSeXProvider: the component's only way to a provider, and the writers', readers' and
// printed forms' way to the provider's own codes. The component owns its one provider; every
// other holder keeps a plain pointer for the length of a call. The entries keep the order of
// the interface they port (documents, services, records, version, the 42 conversions).
//
// A service entry takes no arguments: it reads its request from its response object of the
// component's TWebServices and from the list of notes, and leaves there its success flag,
// messages and results. Transport and server failures are items of Erros, not exceptions.
// A conversion named ...ToStr, ...Descr or ...Descricao gives a text; one named StrTo... takes
// an ok flag and a text and, for a text it does not know, sets ok false and gives the first
// value of its list, never raising. Runs on the component's thread.
#pragma once

#include <string>

#include "fiscal/nfse/model/nfsex_conversao.h"

namespace nfse {

struct TNFSe;
struct TConfigGeral;
struct TConfigWebServices;
struct TConfigMsgDados;
struct TConfigAssinar;
struct TConfigSchemas;

class IRUViNFSeXProvider {
public:
  virtual ~IRUViNFSeXProvider() = default;

  // ---- Documents ----
  // The RPS (or DPS) of a note and the writer's alert text.
  virtual bool GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) = 0;
  // Reads an RPS, NFS-e or mirror into the note; the kind read and the text as kept.
  virtual bool LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& aTipo,
                      std::string& aXmlTratado) = 0;
  virtual std::string GerarIni(TNFSe& aNFSe) = 0;
  virtual bool LerIni(const std::string& aINI, TNFSe& aNFSe) = 0;

  // ---- Services ----
  virtual void GeraLote() = 0;
  virtual void Emite() = 0;
  virtual void ConsultaSituacao() = 0;
  virtual void ConsultaLoteRps() = 0;
  virtual void ConsultaNFSeporRps() = 0;
  virtual void ConsultaNFSe() = 0;
  virtual void ConsultaLinkNFSe() = 0;
  virtual void CancelaNFSe() = 0;
  virtual void SubstituiNFSe() = 0;
  virtual void GerarToken() = 0;
  virtual void EnviarEvento() = 0;
  virtual void ConsultarEvento() = 0;
  virtual void ConsultarDFe() = 0;
  virtual void ConsultarParam() = 0;
  virtual void ConsultarSeqRps() = 0;
  virtual void ObterDANFSE() = 0;

  // ---- Records ----
  virtual TConfigGeral& GetConfigGeral() = 0;
  virtual TConfigWebServices& GetConfigWebServices() = 0;
  virtual TConfigMsgDados& GetConfigMsgDados() = 0;
  virtual TConfigAssinar& GetConfigAssinar() = 0;
  virtual TConfigSchemas& GetConfigSchemas() = 0;

  // ---- Version ----
  virtual std::string GetSchemaPath() = 0;
  virtual void AlteraVersao(TVersaoNFSe aVersao) = 0;
  virtual bool SuportaVersao(TVersaoNFSe aVersao) = 0;

  // ---- Conversions ----
  virtual std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) = 0;
  virtual TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) = 0;
  virtual std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) = 0;
  virtual std::string SimNaoToStr(TnfseSimNao t) = 0;
  virtual TnfseSimNao StrToSimNao(bool& ok, const std::string& s) = 0;
  virtual std::string SimNaoDescricao(TnfseSimNao t) = 0;
  virtual std::string SimNaoOpcToStr(TnfseSimNaoOpc t) = 0;
  virtual TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, const std::string& s) = 0;
  virtual std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) = 0;
  virtual TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                                      const std::string& s) = 0;
  virtual std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) = 0;
  virtual std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) = 0;
  virtual TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) = 0;
  virtual std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) = 0;
  virtual std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) = 0;
  virtual TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) = 0;
  virtual std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) = 0;
  virtual std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) = 0;
  virtual std::string TipoPessoaToStr(TTipoPessoa t) = 0;
  virtual TTipoPessoa StrToTipoPessoa(bool& ok, const std::string& s) = 0;
  virtual std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) = 0;
  virtual TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string& s) = 0;
  virtual std::string ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) = 0;
  virtual std::string TipoRPSToStr(TTipoRPS t) = 0;
  virtual TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) = 0;
  virtual std::string SituacaoTribToStr(TSituacaoTrib t) = 0;
  virtual TSituacaoTrib StrToSituacaoTrib(bool& ok, const std::string& s) = 0;
  virtual std::string TributacaoToStr(TTributacao t) = 0;
  virtual TTributacao StrToTributacao(bool& ok, const std::string& s) = 0;
  virtual std::string TributacaoDescricao(TTributacao t) = 0;
  virtual std::string TipoDeducaoToStr(TTipoDeducao t) = 0;
  virtual TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) = 0;
  virtual std::string DeducaoPorToStr(TDeducaoPor t) = 0;
  virtual TDeducaoPor StrToDeducaoPor(bool& ok, const std::string& s) = 0;
  virtual std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) = 0;
  virtual TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const std::string& s) = 0;
  virtual std::string CondicaoPagToStr(TnfseCondicaoPagamento t) = 0;
  virtual TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, const std::string& s) = 0;
  virtual std::string StatusRPSToStr(TStatusRPS t) = 0;
  virtual TStatusRPS StrToStatusRPS(bool& ok, const std::string& s) = 0;
  virtual std::string tpDedRedToStr(TtpDedRed t) = 0;
  virtual TtpDedRed StrTotpDedRed(bool& ok, const std::string& s) = 0;
};

}  // namespace nfse

// The response object of each NFS-e service (TWebServices, owned by the component) and the
// request data of four services. The component clears a service's response and fills its
// request fields before it calls the provider; the provider leaves in the same object its
// success flag, its Erros and Alertas (items with Codigo and Descricao), the documents named
// in the answer and the raw exchange, which the caller reads when the call returns. Values
// stay readable until the same service runs again. Plain objects of the component's thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"
#include "platform/rtl/string_list.h"

namespace nfse {

// ---- Request data ------------------------------------------------------------------------------

struct TInfConsultaNFSe {
  TtpConsulta tpConsulta = tcPorNumero;
  TtpPeriodo tpPeriodo = tpEmissao;
  TtpRetorno tpRetorno = trXml;
  std::string NumeroIniNFSe;
  std::string NumeroFinNFSe;
  std::string SerieNFSe;
  std::string NumeroLote;
  rtl::TDateTime DataInicial = 0;
  rtl::TDateTime DataFinal = 0;
  std::string CNPJPrestador;
  std::string IMPrestador;
  std::string CNPJTomador;
  std::string IMTomador;
  std::string CNPJInter;
  std::string IMInter;
  std::string RazaoInter;
  std::string CadEconomico;
  std::string CodServ;
  std::string CodVerificacao;
  std::string ChaveNFSe;
  int Pagina = 1;
  std::string NumeroRps;
  rtl::TDateTime DataRecibo = 0;

  // Reads the section "ConsultarNFSe" of INI text (a "\xHH" stands for that byte) or of the INI file
  // so named; every key replaces its field, an absent one gives the default. Text that is
  // neither raises "String INI informada não é válida."; a missing file "Arquivo: <name> não
  // encontrado.". The dates given as text take "/", "-" or "."; an
  // impossible one raises.
  bool LerFromIni(const std::string& aIniStr);
};

struct TInfConsultaLinkNFSe {
  rtl::TDateTime Competencia = 0;
  rtl::TDateTime DtEmissao = 0;
  std::string NumeroNFSe;
  std::string SerieNFSe;
  int NumeroRps = 0;
  std::string SerieRps;
  std::string TipoRps;
  int Pagina = 0;
  std::string CnpjCpfToma;

  // Reads the section "ConsultarLinkNFSe" of INI text (a "\xHH" stands for that byte) or of the INI file
  // so named; every key replaces its field, an absent one gives the default. Text that is
  // neither raises "String INI informada não é válida."; a missing file "Arquivo: <name> não
  // encontrado.".
  bool LerFromIni(const std::string& aIniStr);
};

// A cancellation or substitution request.
struct TInfCancelamento {
  std::string NumeroNFSe;
  std::string SerieNFSe;
  std::string ChaveNFSe;
  rtl::TDateTime DataEmissaoNFSe = 0;
  std::string CodCancelamento;
  std::string MotCancelamento;
  std::string NumeroLote;
  int NumeroRps = 0;
  std::string SerieRps;
  double ValorNFSe = 0;
  std::string CodVerificacao;
  std::string email;
  std::string NumeroNFSeSubst;  // number and series of the substituting note
  std::string SerieNFSeSubst;
  std::string CodServ;
  int CodMunicipio = 0;  // IBGE code
  std::string CNPJCPFTomador;

  // Reads the section "CancelarNFSe" of INI text (a "\xHH" stands for that byte) or of the INI file
  // so named; every key replaces its field, an absent one gives the default. Text that is
  // neither raises "String INI informada não é válida."; a missing file "Arquivo: <name> não
  // encontrado.". ValorNFSe takes "." or "," as its decimal mark
  // (the last one).
  bool LerFromIni(const std::string& aIniStr);
};

// The event request of the national layout.
struct TpedRegEvento {
  std::string ID;
  int tpAmb = 0;
  std::string verAplic;
  rtl::TDateTime dhEvento = 0;
  std::string chNFSe;
  int nPedRegEvento = 0;
  TtpEvento tpEvento = teCancelamento;
  int cMotivo = 0;
  std::string xMotivo;
  std::string chSubstituta;
};

// An NFS-e event: the processed event as an answer returns it, and the request.
struct TInfEvento {
  std::string ID;
  std::string verAplic;
  int ambGer = 0;
  int nSeqEvento = 0;
  rtl::TDateTime dhProc = 0;
  std::string nDFe;
  TpedRegEvento pedRegEvento;

  // Reads the section "Evento" of INI text (a "\xHH" stands for that byte) or of the INI file
  // so named; every key replaces its field, an absent one gives the default. Text that is
  // neither raises "String INI informada não é válida."; a missing file "Arquivo: <name> não
  // encontrado.". Only pedRegEvento is read.
  bool LerFromIni(const std::string& aIniStr);
};

// ---- Answer lists ------------------------------------------------------------------------------

// One message of an answer: a service's code or one of the component's "X001".."X999".
struct TNFSeEventoCollectionItem {
  std::string Codigo;
  std::string Descricao;
  std::string Correcao;
};
using TNFSeEventoCollection = rtl::TOwnedCollection<TNFSeEventoCollectionItem>;

// One document named in an answer (a note, an RPS or an event).
struct TNFSeResumoCollectionItem {
  std::string NumeroNota;
  std::string CodigoVerificacao;
  std::string NumeroRps;
  std::string SerieRps;
  std::string Situacao;
  std::string DescSituacao;
  std::string Link;
  std::string LinkVerificacao;
  std::string Protocolo;
  std::string SerieNota;
  rtl::TDateTime Data = 0;
  int64_t NSU = 0;
  std::string ChaveDFe;
  std::string TipoDoc;
  std::string TipoEvento;
  std::string idNota;
  std::string idRps;
  std::string NomeArq;
  int nSeqEvento = 0;
  std::string idEvento;
  TtpEvento tpEvento = teCancelamento;
  std::string XmlRetorno;
};
using TNFSeResumoCollection = rtl::TOwnedCollection<TNFSeResumoCollectionItem>;

struct TNotasCanceladasCollectionItem {
  std::string NumeroNota;
  std::string CodigoVerficacao;
  std::string InscricaoMunicipalPrestador;
};
using TNotasCanceladasCollection = rtl::TOwnedCollection<TNotasCanceladasCollectionItem>;

struct TRetCancelamento {
  std::string NumeroLote;
  std::string Situacao;
  rtl::TDateTime DataHora = 0;
  std::string MsgCanc;
  std::string Sucesso;  // a text, as the answers give it
  std::string Link;
  std::string NumeroNota;
  TPedidoCancelamento Pedido;  // the request as the answer echoes it
  TNotasCanceladasCollection NotasCanceladas;
};

// Cancellation state of a note found by a query.
struct TNFSeCancelamento {
  rtl::TDateTime DataHora = 0;
  std::string Motivo;
  // A date after 0 and a reason that is not blank.
  bool Cancelada() const;
};

// What a provider's preparing step hands to its message-building step.
struct TNFSeParamsResponse {
  std::string Xml;
  std::string TagEnvio;
  std::string Prefixo;
  std::string Prefixo2;
  std::string NameSpace;
  std::string NameSpace2;
  std::string IdAttr;
  std::string Versao;
  std::string Serie;
  std::string Motivo;
  std::string CodigoVerificacao;

  void Clear() { *this = TNFSeParamsResponse{}; }
};

// ---- Responses ---------------------------------------------------------------------------------

// A field a subclass declares again under the same name is a separate value: read through the
// subclass it is the subclass's, read as a plain TNFSeWebserviceResponse the base one.
class TNFSeWebserviceResponse {
public:
  TNFSeWebserviceResponse() = default;
  virtual ~TNFSeWebserviceResponse() = default;
  TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = delete;
  TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = delete;

  // Empties the results, the messages and the documents; keeps LinkVerificacao, Status,
  // CodigoVerificacao, NumNotaSubstituidora, PathNome and the request/response records.
  virtual void Clear();

  std::string Situacao;
  std::string DescSituacao;
  std::string NumeroLote;
  bool Sucesso = false;
  std::string NumeroNota;
  std::string SerieNota;
  rtl::TDateTime Data = 0;
  rtl::TDateTime DataCanc = 0;
  bool SucessoCanc = false;
  std::string idNota;
  std::string idRps;
  std::string Link;
  std::string LinkVerificacao;
  int Status = 0;
  std::string Protocolo;
  std::string NumeroRps;
  std::string SerieRps;
  std::string CodigoVerificacao;
  std::string idEvento;
  TtpEvento tpEvento = teCancelamento;
  int nSeqEvento = 0;
  std::string NumNotaSubstituidora;
  std::string PathNome;
  TNFSeEventoCollection Alertas;
  TNFSeEventoCollection Erros;
  TNFSeResumoCollection Resumos;
  std::string EnvelopeEnvio;
  std::string EnvelopeRetorno;
  std::string ArquivoEnvio;
  std::string ArquivoRetorno;
  std::string HtmlRetorno;
  // The HTTP request and response as carried for callers; nothing here fills them.
  std::string ReqUrl;
  std::string ReqMethod;
  std::string ReqHeaders;
  std::string ReqContentType;
  int64_t ReqContentLength = 0;
  std::string ReqContent;
  std::string RespHeaders;
  int RespStatusCode = 0;
  int64_t RespContentLength = 0;
  std::string RespContent;
  int RespTime = 0;

  // Other names of ArquivoEnvio and ArquivoRetorno.
  const std::string& XmlEnvio() const { return ArquivoEnvio; }
  void SetXmlEnvio(const std::string& valor) { ArquivoEnvio = valor; }
  const std::string& XmlRetorno() const { return ArquivoRetorno; }
  void SetXmlRetorno(const std::string& valor) { ArquivoRetorno = valor; }
};

// Emission, and batch generation without sending.
class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  int MaxRps = 0;
  int MinRps = 0;
  // meAutomatico until the first Clear, meLoteAssincrono after it.
  TmodoEnvio ModoEnvio = meAutomatico;
  std::string CodigoVerificacao;
  std::string ChaveNotaNacional;
  std::string NomeArq;
};

class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;
};

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  std::string CodigoVerificacao;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  std::string NumeroRps;
  std::string SerieRps;
  std::string TipoRps;
  std::string CodigoVerificacao;
  TNFSeCancelamento Cancelamento;
  std::string CNPJCPFTomador;
  TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
public:
  TNFSeConsultaNFSeResponse() { Clear(); }
  void Clear() override;

  TMetodo Metodo = tmConsultarNFSe;  // the service kind actually used
  TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeConsultaLinkNFSeResponse : public TNFSeWebserviceResponse {
public:
  TNFSeConsultaLinkNFSeResponse() { Clear(); }
  void Clear() override;

  TMetodo Metodo = tmConsultarLinkNFSe;
  TInfConsultaLinkNFSe InfConsultaLinkNFSe;
};

class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
public:
  TNFSeCancelaNFSeResponse() { Clear(); }
  void Clear() override;

  std::string CodigoVerificacao;
  TInfCancelamento InfCancelamento;
  TRetCancelamento RetCancelamento;
};

class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
public:
  std::string NumeroRps;
  std::string SerieRps;
  std::string TipoRps;
  std::string CodigoVerificacao;
  std::string PedCanc;  // the cancellation request part of the substitution message
  std::string NumNotaSubstituida;
  std::string NumNotaSubstituidora;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  std::string Token;
  rtl::TDateTime DataExpiracao = 0;
};

class TNFSeAbreSessaoResponse : public TNFSeWebserviceResponse {
public:
  std::string HashIdent;
};

class TNFSeFechaSessaoResponse : public TNFSeWebserviceResponse {
public:
  std::string HashIdent;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;  // InfEvento is kept

  std::string Token;
  rtl::TDateTime DataExpiracao = 0;
  TInfEvento InfEvento;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  std::string ChaveNFSe;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  int64_t NSU = 0;  // -1 after Clear
  std::string ChaveNFSe;
  std::string Cnpj;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  TParamMunic tpParamMunic = pmAliquota;
  int CodigoMunicipio = 0;
  std::string CodigoServico;
  rtl::TDateTime Competencia = 0;
  std::string NumeroBeneficio;
  rtl::TStringList Parametros;
};

class TNFSeConsultarSeqRpsResponse : public TNFSeWebserviceResponse {
public:
  void Clear() override;

  std::string CodCid;
  std::string IMPrestador;
  std::string CPFCNPJRemetente;
  int NroUltimoRps = 0;
};

class TNFSeObterDANFSEResponse : public TNFSeWebserviceResponse {
public:
  TNFSeObterDANFSEResponse() { Clear(); }
  void Clear() override;

  TMetodo Metodo = tmObterDANFSE;
  std::string ChaveNFSe;
};

// One response object per service, created with the component and freed with it.
class TWebServices {
public:
  TWebServices() = default;
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TNFSeEmiteResponse Gerar;  // batch generation without sending
  TNFSeEmiteResponse Emite;
  TNFSeConsultaSituacaoResponse ConsultaSituacao;
  TNFSeConsultaLoteRpsResponse ConsultaLoteRps;
  TNFSeConsultaNFSeporRpsResponse ConsultaNFSeporRps;
  TNFSeConsultaNFSeResponse ConsultaNFSe;
  TNFSeConsultaLinkNFSeResponse ConsultaLinkNFSe;
  TNFSeCancelaNFSeResponse CancelaNFSe;
  TNFSeSubstituiNFSeResponse SubstituiNFSe;
  TNFSeGerarTokenResponse GerarToken;
  TNFSeEnviarEventoResponse EnviarEvento;
  TNFSeConsultarEventoResponse ConsultarEvento;
  TNFSeConsultarDFeResponse ConsultarDFe;
  TNFSeConsultarParamResponse ConsultarParam;
  TNFSeConsultarSeqRpsResponse ConsultarSeqRps;
  TNFSeObterDANFSEResponse ObterDANFSE;
};

}  // namespace nfse

#include "fiscal/nfse/providers/abrasf1_familia.h"

#include <cstring>
#include <iterator>
#include <span>

#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

// Where the operation element's namespace comes from and where it is declared.
enum TOrigemNs { onFixo, onINI, onCidade };
enum TLugarNs { lnEnvelope, lnElemento };
// The SOAPAction: empty, the operation's text as it stands, the namespace followed by it, or
// the Horus city address, "#" and the operation.
enum TFormaAcao { faVazia, faFixa, faNs, faCidade };
// How the message travels: escaped text, CDATA, as it stands, or (Kalana) the children of the
// ABRASF root with the access key before or after them.
enum TCargaFamilia { cfEscapada, cfCDATA, cfCrua, cfChaveAntes, cfChaveDepois };

// The ConfigAssinar flags a member sets.
enum TAssinadas : unsigned {
  asRps = 1u << 0,
  asLote = 1u << 1,
  asSituacao = 1u << 2,
  asConsLote = 1u << 3,
  asConsRps = 1u << 4,
  asConsNfse = 1u << 5,
  asFaixa = 1u << 6,
  asCanc = 1u << 7,
  asRpsGerar = 1u << 8,
};

// One service of a member's client.
struct TOpFamilia {
  TMetodo metodo;
  const char* op;         // operation element, without the member's prefix
  const char* interno;    // request element inside it (MetropolisWeb); "" none
  const char* cabecalho;  // header element; "" the header is not sent
  const char* dados;      // data element ("" the message directly inside the operation);
                          // for the key forms the ABRASF root whose children are sent
  TCargaFamilia carga;
  const char* acao;       // SOAPAction text ("" the operation's name)
  const char* tags[3];    // answer tags, null-ended; none: the whole cleaned answer
};

struct TMembroABRASF1 {
  const char* nome;
  bool soap12;
  const char* identificador;
  bool certificadoHttp;
  unsigned assinadas;
  const char* prefixo;  // of the operation element; "" a default xmlns on it
  TOrigemNs origem;
  const char* nsFixo;   // onFixo
  TLugarNs lugar;
  TFormaAcao acao;
  unsigned limpeza;     // TLimpeza steps
  bool xmlNameSpace;    // the messages take the INI's XMLNameSpace, which must be there
  void (*configurar)(TRUViNFSeProviderABRASF1Familia& p);
  void (*opcoes)(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams& params);
  std::span<const TOpFamilia> ops;
};

namespace {

// ---- SOAP bodies ------------------------------------------------------------------------

constexpr TOpFamilia kGeNFe[] = {
    {tmRecepcionar, "RecepcionarLoteRPSRequest", "", "", "inputXML", cfEscapada,
     "#RecepcionarLoteRPS", {"outputXML", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRpsRequest", "", "", "inputXML", cfEscapada,
     "#ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", "", "", "inputXML", cfEscapada,
     "#ConsultarSituacaoLoteRps", {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsRequest", "", "", "inputXML", cfEscapada,
     "#ConsultarNfseRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfseRequest", "", "", "inputXML", cfEscapada, "#ConsultarNfse",
     {"outputXML", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfseRequest", "", "", "inputXML", cfEscapada, "#CancelarNfse",
     {"outputXML", "CancelarNfseResposta"}},
};

constexpr TOpFamilia kGovBr[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "", "tem:xmlEnvio", cfEscapada,
     "INFSEGeracao/RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRps", "", "", "tem:xmlEnvio", cfEscapada,
     "INFSEConsultas/ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "", "tem:xmlEnvio", cfEscapada,
     "INFSEConsultas/ConsultarSituacaoLoteRps", {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "", "tem:xmlEnvio", cfEscapada,
     "INFSEConsultas/ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfse", "", "", "tem:xmlEnvio", cfEscapada,
     "INFSEConsultas/ConsultarNfse", {"outputXML", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfse", "", "", "tem:xmlEnvio", cfEscapada,
     "INFSEGeracao/CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
};

constexpr TOpFamilia kHorus[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "", "", "xml", cfEscapada, "",
     {"return", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "", "", "xml", cfEscapada, "",
     {"return", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio", "", "", "xml", cfEscapada, "",
     {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "", "", "xml", cfEscapada, "",
     {"return", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfseEnvio", "", "", "xml", cfEscapada, "",
     {"return", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfseEnvio", "", "", "xml", cfEscapada, "",
     {"return", "CancelarNfseResposta"}},
};

constexpr TOpFamilia kKalana[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "", "", "EnviarLoteRpsEnvio", cfChaveAntes, "",
     {"EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "", "", "ConsultarLoteRpsEnvio", cfChaveAntes, "",
     {"ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsEnvio", "", "", "ConsultarSituacaoLoteRpsEnvio",
     cfChaveDepois, "", {"ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRpsEnvio", "", "", "ConsultarNfseRpsEnvio",
     cfChaveAntes, "", {"ConsultarNfsePorRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfseRequest", "", "nfseCabecMsg", "nfseDadosMsg", cfEscapada, "",
     {"outputXML", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfseRequest", "", "nfseCabecMsg", "nfseDadosMsg", cfEscapada, "",
     {"outputXML", "CancelarNfseResposta"}},
};

constexpr TOpFamilia kLexsom[] = {
    {tmRecepcionar, "RecebeLoteRPS", "", "", "xml", cfCrua, "",
     {"RecebeLoteRPSResult", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRPS", "", "", "xml", cfCrua, "",
     {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRPS", "", "", "xml", cfCrua, "",
     {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNFSEPorRPS", "", "", "xml", cfCrua, "",
     {"ConsultarNFSEPorRPSResult", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultaNFSE", "", "", "xml", cfCrua, "",
     {"ConsultaNFSEResult", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelamentoNFSE", "", "", "xml", cfCrua, "",
     {"CancelamentoNFSEResult", "CancelarNfseResposta"}},
};

constexpr TOpFamilia kISSCuritiba[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "", "", "", cfCrua, "", {"RecepcionarLoteRpsResult"}},
    {tmConsultarLote, "ConsultarLoteRps", "", "", "", cfCrua, "", {"ConsultarLoteRpsResult"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "", "", "", cfCrua, "",
     {"ConsultarSituacaoLoteRpsResult"}},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "", "", "", cfCrua, "",
     {"ConsultarNfsePorRpsResult"}},
    {tmConsultarNFSe, "ConsultarNfse", "", "", "", cfCrua, "", {"ConsultarNfseResult"}},
    {tmCancelarNFSe, "CancelarNfse", "", "", "", cfCrua, "", {"CancelarNfseResult"}},
};

// ISSNatal: header and data escaped, the service base of the environment.
constexpr TOpFamilia kISSNatal[] = {
    {tmRecepcionar, "RecepcionarLoteRpsRequest", "", "nfseCabecMsg", "nfseDadosMsg", cfEscapada,
     "", {"outputXML", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRpsRequest", "", "nfseCabecMsg", "nfseDadosMsg", cfEscapada,
     "", {"outputXML", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", "", "nfseCabecMsg", "nfseDadosMsg",
     cfEscapada, "", {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "", "nfseCabecMsg", "nfseDadosMsg",
     cfEscapada, "", {"outputXML", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfseRequest", "", "nfseCabecMsg", "nfseDadosMsg", cfEscapada, "",
     {"outputXML", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfseRequest", "", "nfseCabecMsg", "nfseDadosMsg", cfEscapada, "",
     {"outputXML", "CancelarNfseResposta"}},
};

// FISSLex: the queries as XML (their root cut off by the validation step), no answer tags.
constexpr TOpFamilia kFISSLex[] = {
    {tmRecepcionar, "WS_RecepcionarLoteRps.Execute", "", "", "fiss:Enviarloterpsenvio", cfEscapada,
     "action/AWS_RECEPCIONARLOTERPS.Execute", {"Enviarloterpsresposta", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "WS_ConsultaLoteRps.Execute", "", "", "fiss:Consultarloterpsenvio", cfCrua,
     "action/AWS_CONSULTALOTERPS.Execute", {}},
    {tmConsultarSituacao, "WS_ConsultarSituacaoLoteRps.Execute", "", "",
     "fiss:Consultarsituacaoloterpsenvio", cfCrua, "action/AWS_CONSULTARSITUACAOLOTERPS.Execute",
     {"Consultarsituacaoloterpsresposta"}},
    {tmConsultarNFSePorRps, "WS_ConsultaNfsePorRps.Execute", "", "", "fiss:Consultarnfserpsenvio",
     cfCrua, "action/AWS_CONSULTANFSEPORRPS.Execute", {}},
    {tmConsultarNFSe, "WS_ConsultaNfse.Execute", "", "", "fiss:Consultarnfseenvio", cfCrua,
     "action/AWS_CONSULTANFSE.Execute", {}},
    {tmCancelarNFSe, "WS_CancelarNfse.Execute", "", "", "fiss:Cancelarnfseenvio", cfEscapada,
     "action/AWS_CANCELARNFSE.Execute", {"Cancelarnfseresposta", "CancelarNfseResposta"}},
};

// ISSRecife and ISSRio: escaped inside inputXML, the service namespace on each operation.
constexpr TOpFamilia kRecifeRio[] = {
    {tmRecepcionar, "RecepcionarLoteRpsRequest", "", "", "inputXML", cfEscapada,
     "RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRpsRequest", "", "", "inputXML", cfEscapada,
     "ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRpsRequest", "", "", "inputXML", cfEscapada,
     "ConsultarSituacaoLoteRps", {"outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "", "", "inputXML", cfEscapada,
     "ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfseRequest", "", "", "inputXML", cfEscapada, "ConsultarNfse",
     {"outputXML", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfseRequest", "", "", "inputXML", cfEscapada, "CancelarNfse",
     {"outputXML", "CancelarNfseResposta"}},
    {tmGerar, "GerarNfseRequest", "", "", "inputXML", cfEscapada, "GerarNfse",
     {"outputXML", "GerarNfseResposta"}},
};

// ISSSalvador: CDATA, no cancellation.
constexpr TOpFamilia kISSSalvador[] = {
    {tmRecepcionar, "EnviarLoteRPS", "", "", "tem:loteXML", cfCDATA, "IEnvioLoteRPS/EnviarLoteRPS",
     {"EnviarLoteRPSResult", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRPS", "", "", "tem:loteXML", cfCDATA,
     "IConsultaLoteRPS/ConsultarLoteRPS", {"ConsultarLoteRPSResult", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRPS", "", "", "tem:loteXML", cfCDATA,
     "IConsultaSituacaoLoteRPS/ConsultarSituacaoLoteRPS",
     {"ConsultarSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfseRPS", "", "", "tem:consultaxml", cfCDATA,
     "IConsultaNfseRPS/ConsultarNfseRPS", {"ConsultarNfseRPSResult", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfse", "", "", "tem:consultaxml", cfCDATA,
     "IConsultaNfse/ConsultarNfse", {"ConsultarNfseResult", "ConsultarNfseResposta"}},
};

// ISSSJP: header and message as arg0 and arg1, CDATA for the batch and the NFS-e query.
constexpr TOpFamilia kISSSJP[] = {
    {tmRecepcionar, "nfse_RecepcionarLoteRpsV3", "", "arg0", "arg1", cfCDATA,
     "RecepcionarLoteRpsV3", {"return", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "nfse_ConsultarLoteRpsV3", "", "arg0", "arg1", cfEscapada,
     "ConsultarLoteRpsV3", {"return", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "nfse_ConsultarSituacaoLoteRpsV3", "", "arg0", "arg1", cfEscapada,
     "ConsultarSituacaoLoteRpsV3", {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "nfse_ConsultarNfsePorRpsV3", "", "arg0", "arg1", cfEscapada,
     "ConsultarNfsePorRpsV3", {"return", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "nfse_ConsultarNfseV3", "", "arg0", "arg1", cfCDATA, "ConsultarNfseV3",
     {"return", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "nfse_CancelarNfseV3", "", "arg0", "arg1", cfEscapada, "CancelarNfseV3",
     {"return", "CancelarNfseResposta"}},
};

// MetropolisWeb: a request element inside the operation, header and data escaped.
constexpr TOpFamilia kMetropolisWeb[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "RecepcionarLoteRpsRequest", "nfseCabecMsg",
     "nfseDadosMsg", cfEscapada, "",
     {"RecepcionarLoteRpsResponse", "outputXML", "EnviarLoteRpsResposta"}},
    {tmConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsRequest", "nfseCabecMsg",
     "nfseDadosMsg", cfEscapada, "",
     {"ConsultarLoteRpsResponse", "outputXML", "ConsultarLoteRpsResposta"}},
    {tmConsultarSituacao, "ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRpsRequest",
     "nfseCabecMsg", "nfseDadosMsg", cfEscapada, "",
     {"ConsultarSituacaoLoteRpsResponse", "outputXML", "ConsultarSituacaoLoteRpsResposta"}},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRpsRequest", "nfseCabecMsg",
     "nfseDadosMsg", cfEscapada, "",
     {"ConsultarNfsePorRpsResponse", "outputXML", "ConsultarNfseRpsResposta"}},
    {tmConsultarNFSe, "ConsultarNfse", "ConsultarNfseRequest", "nfseCabecMsg", "nfseDadosMsg",
     cfEscapada, "", {"ConsultarNfseResponse", "outputXML", "ConsultarNfseResposta"}},
    {tmCancelarNFSe, "CancelarNfse", "CancelarNfseRequest", "nfseCabecMsg", "nfseDadosMsg",
     cfEscapada, "", {"CancelarNfseResponse", "outputXML", "CancelarNfseResposta"}},
};

// ---- Configuration and writer options -----------------------------------------------------

void ConfigurarHorus(TRUViNFSeProviderABRASF1Familia& p) {
  p.DefinirTodosNameSpaces(kABRASFv2Namespace);
  p.ConfigWebServices().VersaoDados = "1.00";
  p.ConfigWebServices().VersaoAtrib = "1.00";
  p.ConfigWebServices().AtribVerLote = "versao";
}

void ConfigurarKalana(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigGeral().Autenticacao.RequerCertificado = false;
  p.ConfigGeral().Autenticacao.RequerChaveAcesso = true;
  p.ConfigGeral().ElementosSecretos.push_back("Chave");
}

// The messages in the municipality's own namespace; a missing setting is refused by the
// client (NameSpaceObrigatorio), so the configuration never raises.
void ConfigurarISSCuritiba(TRUViNFSeProviderABRASF1Familia& p) {
  const std::string ns = NameSpaceDoINI(p, true);
  if (!ns.empty()) p.DefinirTodosNameSpaces(ns);
}

void ConfigurarISSNatal(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigWebServices().VersaoDados = "2";
  p.ConfigWebServices().VersaoAtrib = "1";
  p.ConfigMsgDados().DadosCabecalho = p.MontarCabecalho("");
}

void ConfigurarFISSLex(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigGeral().Particularidades.PermiteTagOutrasInformacoes = true;
}

void ConfigurarISSRecife(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigGeral().QuebradeLinha = "&#xD;&#xA;";
}

void ConfigurarISSRio(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigGeral().QuebradeLinha = "\r\n";
  p.ConfigGeral().ServicosDisponibilizados.EnviarUnitario = true;
}

void ConfigurarISSSalvador(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigGeral().ServicosDisponibilizados.CancelarNfse = false;
  p.ConfigSchemas().Validar = false;
}

void ConfigurarMetropolisWeb(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigGeral().QuebradeLinha = "&#xd;";
}

// Each message kind in a version-3 namespace of its own under the municipality's base, the
// RPS types under "tipos", a fixed version-3 header, and only the six version-3 schemas.
void ConfigurarISSSJP(TRUViNFSeProviderABRASF1Familia& p) {
  p.ConfigMsgDados().PrefixoTS = "tipos";
  DefinirMensagensVersao3(p, NameSpaceDoINI(p, false));
}

void OpcoesGovBr(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.NrOcorrAliquota = 1;
  w.NrOcorrValorISSRetido_1 = -1;
  w.NrOcorrValorISSRetido_2 = 0;
}

void OpcoesKalana(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.FormatoItemListaServico = filsSemFormatacao;
}

void OpcoesLexsom(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
}

void OpcoesISSCuritiba(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.FormatoItemListaServico = filsSemFormatacao;
  w.DivAliq100 = true;
}

void OpcoesISSNatal(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.NrOcorrBaseCalc = 1;
  w.DivAliq100 = true;
}

void OpcoesFISSLex(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.NrOcorrOutrasInformacoes = 0;
}

void OpcoesISSRecife(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.FormatoItemListaServico = filsSemFormatacao;
  w.DivAliq100 = true;
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorIss = w.NrOcorrValorTotalRecebido = 1;
}

void OpcoesISSRio(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.DivAliq100 = true;
  w.FormatoItemListaServico = filsSemFormatacao;
}

void OpcoesISSSalvador(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.FormatoItemListaServico = filsSemFormatacao;
  w.DivAliq100 = true;
  w.NrOcorrValorDeducoes = w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrValorISSRetido_1 = w.NrOcorrOutrasRet = 1;
  w.NrOcorrDescIncond = w.NrOcorrDescCond = 1;
}

void OpcoesISSSJP(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams&) {
  w.DivAliq100 = true;
  w.SetPrefixoPadrao("tipos");
}

void OpcoesMetropolisWeb(TNFSeW_ABRASFv1& w, const TRUViNFSeXConfigParams& params) {
  w.NrOcorrAliquota = 1;
  w.DivAliq100 = !params.TemParametro("NaoDividir100");
}

// ---- The rows -------------------------------------------------------------------------------

const TMembroABRASF1 kMembros[] = {
    {"geNFe", false, "id", false, asLote | asSituacao | asConsLote | asConsRps | asCanc, "ns1",
     onFixo, "urn:NFSE", lnElemento, faNs, 0, false, nullptr, nullptr, kGeNFe},
    {"GovBr", false, "id", false, asRps | asCanc, "tem", onINI, "", lnEnvelope, faNs, 0, false,
     nullptr, OpcoesGovBr, kGovBr},
    {"Horus", false, "Id", true, 0, "ser", onCidade, "", lnEnvelope, faCidade,
     lpEntidades | lpEspacos | lpSemDeclaracao, false, ConfigurarHorus, nullptr, kHorus},
    {"Kalana", false, "Id", false, 0, "wsn", onINI, "", lnEnvelope, faVazia, lpEntidades,
     false, ConfigurarKalana, OpcoesKalana, kKalana},
    {"Lexsom", false, "id", false, asLote | asCanc, "", onINI, "", lnElemento, faNs, 0, false,
     nullptr, OpcoesLexsom, kLexsom},
    {"ISSCuritiba", true, "id", true, asLote, "", onINI, "", lnElemento, faNs, 0, true,
     ConfigurarISSCuritiba, OpcoesISSCuritiba, kISSCuritiba},
    {"ISSNatal", false, "Id", true, asRps | asLote | asCanc, "wsn", onINI, "", lnEnvelope, faVazia,
     lpEntidades, false, ConfigurarISSNatal, OpcoesISSNatal, kISSNatal},
    {"FISSLex", false, "id", true, asLote, "fiss", onFixo, "FISS-LEX", lnEnvelope, faNs,
     lpEntidades | lpEspacos, false, ConfigurarFISSLex, OpcoesFISSLex, kFISSLex},
    {"ISSRecife", false, "Id", true, 0, "", onINI, "", lnElemento, faNs, lpEntidades, false,
     ConfigurarISSRecife, OpcoesISSRecife, kRecifeRio},
    {"ISSRio", false, "Id", true, asCanc, "", onINI, "", lnElemento, faNs, lpEntidades, false,
     ConfigurarISSRio, OpcoesISSRio, kRecifeRio},
    {"ISSSalvador", false, "id", true, asRps | asLote | asCanc | asRpsGerar, "tem", onINI, "",
     lnEnvelope, faNs, lpEntidades, false, ConfigurarISSSalvador, OpcoesISSSalvador,
     kISSSalvador},
    {"ISSSJP", false, "Id", true,
     asLote | asSituacao | asConsLote | asConsRps | asConsNfse | asFaixa, "nfse", onINI, "",
     lnEnvelope, faFixa, lpEntidades | lpSemDeclaracao | lpEspacos | lpSemPrefixos, false,
     ConfigurarISSSJP, OpcoesISSSJP, kISSSJP},
    {"MetropolisWeb", false, "id", false, asRps | asLote | asCanc, "end", onINI, "", lnEnvelope,
     faVazia, lpEntidades | lpSemDeclaracao, false, ConfigurarMetropolisWeb, OpcoesMetropolisWeb,
     kMetropolisWeb},
};

const TMembroABRASF1& LinhaDoMembro(const std::string& nome) {
  for (const TMembroABRASF1& m : kMembros)
    if (nome == m.nome) return m;
  throw ERUViNFSeException("Membro ABRASF 1 sem linha: " + nome);
}

// ---- The client -------------------------------------------------------------------------------

// The client of a member on SOAP 1.1 or 1.2 (Transporte): the methods of its row run their
// operation, the others refuse as the transport does.
template <class Transporte>
class TClienteABRASF1 : public Transporte {
public:
  // `ns` the namespace of the operation element; `chave` the access key (Kalana).
  TClienteABRASF1(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                  const TMembroABRASF1& m, std::string ns, std::string chave)
      : Transporte(owner, metodo, url, "POST", m.soap12 ? "application/soap+xml" : "text/xml"),
        m_(m),
        ns_(std::move(ns)),
        chave_(std::move(chave)) {}

#define QV_OPERACAO(Metodo, Servico)                                              \
  std::string Metodo(const std::string& aCabecalho, const std::string& aMSG) override { \
    if (const TOpFamilia* o = Operacao(Servico)) return Operar(*o, aCabecalho, aMSG);   \
    return Transporte::Metodo(aCabecalho, aMSG);                                  \
  }
  QV_OPERACAO(Recepcionar, tmRecepcionar)
  QV_OPERACAO(ConsultarLote, tmConsultarLote)
  QV_OPERACAO(ConsultarSituacao, tmConsultarSituacao)
  QV_OPERACAO(ConsultarNFSePorRps, tmConsultarNFSePorRps)
  QV_OPERACAO(ConsultarNFSe, tmConsultarNFSe)
  QV_OPERACAO(Cancelar, tmCancelarNFSe)
  QV_OPERACAO(GerarNFSe, tmGerar)
#undef QV_OPERACAO

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override {
    return LimparResposta(aXML, m_.limpeza);
  }

private:
  const TOpFamilia* Operacao(TMetodo metodo) const {
    for (const TOpFamilia& o : m_.ops)
      if (o.metodo == metodo) return &o;
    return nullptr;
  }

  std::string Operar(const TOpFamilia& o, const std::string& aCabecalho, const std::string& aMSG) {
    this->SetMsgOrig(aMSG);
    TListaTextos tags;
    for (const char* t : o.tags)
      if (t != nullptr) tags.push_back(t);
    TListaTextos namespaces;
    if (m_.lugar == lnEnvelope) namespaces.push_back(Declaracao());
    return this->Executar(Acao(o), Corpo(o, aCabecalho, aMSG), tags, namespaces);
  }

  std::string Declaracao() const {
    const std::string nome = *m_.prefixo != '\0' ? "xmlns:" + std::string(m_.prefixo) : "xmlns";
    return nome + "=\"" + ns_ + "\"";
  }

  std::string Acao(const TOpFamilia& o) const {
    const std::string texto = *o.acao != '\0' ? o.acao : o.op;
    switch (m_.acao) {
      case faVazia: return "";
      case faFixa: return texto;
      case faNs: return ns_ + texto;
      case faCidade: return ns_ + "#" + o.op;
    }
    return "";
  }

  // Escaped text carries "&" escaped too, so that the server decodes the signed bytes.
  static std::string Carga(TCargaFamilia carga, const std::string& texto) {
    switch (carga) {
      case cfEscapada: return EscaparValorXml(texto);
      case cfCDATA: return SecaoCDATA(texto);
      default: return texto;
    }
  }

  std::string Corpo(const TOpFamilia& o, const std::string& aCabecalho, const std::string& aMSG) {
    const std::string op =
        *m_.prefixo != '\0' ? std::string(m_.prefixo) + ":" + o.op : std::string(o.op);
    const std::string abre = m_.lugar == lnElemento ? op + " " + Declaracao() : op;
    std::string dentro;
    if (o.carga == cfChaveAntes || o.carga == cfChaveDepois) {
      const std::string chave = ElementoXml("Chave", EscaparValorXml(chave_));
      const std::string filhos = dfe::ws::ConteudoElemento(aMSG, o.dados);
      dentro = o.carga == cfChaveAntes ? chave + filhos : filhos + chave;
    } else {
      if (*o.cabecalho != '\0') dentro = ElementoXml(o.cabecalho, Carga(o.carga, aCabecalho));
      dentro += *o.dados != '\0' ? ElementoXml(o.dados, Carga(o.carga, aMSG))
                                 : Carga(o.carga, aMSG);
      if (*o.interno != '\0') dentro = ElementoXml(o.interno, dentro);
    }
    return "<" + abre + ">" + dentro + "</" + op + ">";
  }

  const TMembroABRASF1& m_;
  std::string ns_;
  std::string chave_;
};

}  // namespace

// ---- Writer and provider ----------------------------------------------------------------------

void TNFSeW_ABRASF1Familia::DefinirOpcoes() {
  TNFSeW_ABRASFv1::DefinirOpcoes();
  auto& p = dynamic_cast<TRUViNFSeProviderABRASF1Familia&>(Provider());
  if (p.Membro().opcoes != nullptr) p.Membro().opcoes(*this, p.GetConfigGeral().Params);
}

TRUViNFSeProviderABRASF1Familia::TRUViNFSeProviderABRASF1Familia(TRUViNFSeX* owner,
                                                                 const std::string& membro)
    : TRUViNFSeProviderABRASFv1(owner), membro_(&LinhaDoMembro(membro)) {}

void TRUViNFSeProviderABRASF1Familia::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv1::DefinirConfiguracao();
  const TMembroABRASF1& m = *membro_;
  ConfigGeral().Identificador = m.identificador;
  ConfigGeral().UseCertificateHTTP = m.certificadoHttp;
  TConfigAssinar& a = ConfigAssinar();
  const unsigned s = m.assinadas;
  a.Rps = (s & asRps) != 0;
  a.LoteRps = (s & asLote) != 0;
  a.ConsultarSituacao = (s & asSituacao) != 0;
  a.ConsultarLote = (s & asConsLote) != 0;
  a.ConsultarNFSeRps = (s & asConsRps) != 0;
  a.ConsultarNFSe = (s & asConsNfse) != 0;
  a.ConsultarNFSePorFaixa = (s & asFaixa) != 0;
  a.CancelarNFSe = (s & asCanc) != 0;
  a.RpsGerarNFSe = (s & asRpsGerar) != 0;
  if (m.configurar != nullptr) m.configurar(*this);
}

QV_NFSE_FABRICAS(TRUViNFSeProviderABRASF1Familia, TNFSeW_ABRASF1Familia, TNFSeR_ABRASF1Familia)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderABRASF1Familia::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const TMembroABRASF1& m = *membro_;
  if (m.xmlNameSpace) NameSpaceObrigatorio(*this, true);
  std::string ns;
  switch (m.origem) {
    case onFixo: ns = m.nsFixo; break;
    case onINI: ns = NameSpaceObrigatorio(*this, false); break;
    case onCidade: {
      // Homologation always answers at the "teste" alias.
      const std::string alias = ConfigGeral().Ambiente == dfe::taHomologacao
                                    ? "teste"
                                    : ConfigGeral().Params.ValorParametro("AliasCidade");
      ns = "http://" + alias + "." + NameSpaceObrigatorio(*this, false) + "/service?wsdl";
      break;
    }
  }
  const std::string chave = Owner().Configuracoes().Geral().Emitente().WSChaveAcesso;
  if (m.soap12)
    return std::make_unique<TClienteABRASF1<TRUViNFSeXWebserviceSoap12>>(Owner(), metodo, url, m,
                                                                         ns, chave);
  return std::make_unique<TClienteABRASF1<TRUViNFSeXWebserviceSoap11>>(Owner(), metodo, url, m,
                                                                       ns, chave);
}

}  // namespace nfse

namespace nfse {

namespace {

using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::Texto;

constexpr const char* kSemLista = "Lista de NFSe não encontrada! (ListaNfse)";
constexpr const char* kSemNFSe = "Não foi retornado nenhuma NFSe.";

// The items of a ListaNfse: its CompNfse, else its ComplNfse children.
std::vector<dfe::TRUViXmlNode*> ItensDaLista(const dfe::TRUViXmlNode* lista) {
  std::vector<dfe::TRUViXmlNode*> itens = Filhos(lista, "CompNfse");
  return itens.empty() ? Filhos(lista, "ComplNfse") : itens;
}

std::string DeclaracaoPadrao(const std::string& ns) { return "xmlns=\"" + ns + "\""; }

}  // namespace

// ---- ISSNatal and MetropolisWeb writers ------------------------------------------------------

TNoXml TNFSeW_ISSNatal::GerarServico() {
  TNoXml e = TNFSeW_ABRASF1Familia::GerarServico();
  const TNFSe& n = NFSe();
  Campo(*e, dfe::tcStr, "#32", "CodigoNbs", 1, 9, 1, rtl::OnlyNumber(n.Servico.CodigoNBS));
  const TIBSCBSDPS& g = n.IBSCBS;
  const bool vazio = g.dest.xNome.empty() && g.imovel.cCIB.empty() && g.imovel.ender.CEP.empty() &&
                     g.imovel.ender.endExt.cEndPost.empty() &&
                     g.valores.trib.gIBSCBS.CST == dfe::cstNenhum;
  if (!vazio) Anexar(*e, GerarIBSCBS(g));
  return e;
}

TNoXml TNFSeW_ISSNatal::GerarIBSCBS(const TIBSCBSDPS& ibscbs) {
  TNoXml e = TNFSeW_ABRASF1Familia::GerarIBSCBS(ibscbs);
  const TIBSCBSNfse& t = NFSe().infNFSe.IBSCBS;
  using dfe::tcDe2;
  const auto grupo = [this](const char* nome) { return CriarElemento(nome); };
  TNoXml resumo = grupo("resumo");
  Campo(*resumo, dfe::tcInt, "#1", "cLocalidadeIncid", 7, 7, 1, t.cLocalidadeIncid);
  Campo(*resumo, dfe::tcStr, "#1", "xLocalidadeIncid", 1, 150, 1, t.xLocalidadeIncid);
  Campo(*resumo, tcDe2, "#1", "pRedutor", 1, 7, 1, t.pRedutor);
  const auto tres = [&](dfe::TRUViXmlNode& pai, const char* nome, const char* a, double va,
                        const char* b, double vb, const char* c, double vc) {
    TNoXml g = grupo(nome);
    Campo(*g, tcDe2, "#1", a, 1, 7, 1, va);
    Campo(*g, tcDe2, "#1", b, 1, 7, 1, vb);
    Campo(*g, tcDe2, "#1", c, 1, 7, 1, vc);
    Anexar(pai, std::move(g));
  };
  const TvaloresIBSCBS& v = t.valores;
  TNoXml valores = grupo("valores");
  Campo(*valores, tcDe2, "#1", "vBC", 1, 15, 1, v.vBC);
  tres(*valores, "uf", "pIBSUF", v.uf.pIBSUF, "pRedAliqUF", v.uf.pRedAliqUF, "pAliqEfetUF",
       v.uf.pAliqEfetUF);
  tres(*valores, "mun", "pIBSMun", v.mun.pIBSMun, "pRedAliqMun", v.mun.pRedAliqMun,
       "pAliqEfetMun", v.mun.pAliqEfetMun);
  tres(*valores, "fed", "pCBS", v.fed.pCBS, "pRedAliqCBS", v.fed.pRedAliqCBS, "pAliqEfetCBS",
       v.fed.pAliqEfetCBS);
  Anexar(*resumo, std::move(valores));
  const auto dois = [&](dfe::TRUViXmlNode& pai, const char* nome, const char* a, double va,
                        const char* b, double vb) {
    TNoXml g = grupo(nome);
    Campo(*g, tcDe2, "#1", a, 1, 15, 1, va);
    Campo(*g, tcDe2, "#1", b, 1, 15, 1, vb);
    Anexar(pai, std::move(g));
  };
  const TtotCIBS& tot = t.totCIBS;
  TNoXml totais = grupo("totCIBS");
  Campo(*totais, tcDe2, "#1", "vTotNF", 1, 15, 1, tot.vTotNF);
  TNoXml gIBS = grupo("gIBS");
  Campo(*gIBS, tcDe2, "#1", "vIBSTot", 1, 15, 1, tot.gIBS.vIBSTot);
  dois(*gIBS, "gIBSUFTot", "vDifUF", tot.gIBS.gIBSUFTot.vDifUF, "vIBSUF",
       tot.gIBS.gIBSUFTot.vIBSUF);
  dois(*gIBS, "gIBSMunTot", "vDifMun", tot.gIBS.gIBSMunTot.vDifMun, "vIBSMun",
       tot.gIBS.gIBSMunTot.vIBSMun);
  Anexar(*totais, std::move(gIBS));
  dois(*totais, "gCBS", "vDifCBS", tot.gCBS.vDifCBS, "vCBS", tot.gCBS.vCBS);
  Anexar(*resumo, std::move(totais));
  Anexar(*e, std::move(resumo));
  return e;
}

TNoXml TNFSeW_MetropolisWeb::GerarServico() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  TNoXml e = CriarElemento("Servico");
  Anexar(*e, GerarValores());
  Campo(*e, dfe::tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
        FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  Campo(*e, dfe::tcStr, "#30", "CodigoCnae", 1, 7, NrOcorrCodigoCnae,
        rtl::OnlyNumber(s.CodigoCnae), "Classificação Nacional de Atividades Econômicas");
  Campo(*e, dfe::tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 0,
        s.CodigoTributacaoMunicipio, "Codigo de tributação pelo ISSQN do municipio");
  Campo(*e, dfe::tcStr, "#31", "CodigoNbs", 1, 9, 0, s.CodigoNBS);
  Campo(*e, dfe::tcStr, "#1", "IndOp", 6, 6, 1, n.IBSCBS.cIndOp);
  Campo(*e, dfe::tcStr, "#1", "CclassTrib", 6, 6, 1, n.IBSCBS.valores.trib.gIBSCBS.cClassTrib);
  CampoComQuebras(*e, "#32", "Discriminacao", 1, 2000, 1, s.Discriminacao,
                  "Discriminação do Serviço");
  Campo(*e, dfe::tcStr, "#33", "CodigoMunicipio", 1, 7, 1, rtl::OnlyNumber(s.CodigoMunicipio),
        "Código IBGE do município");
  return e;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSNatal::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSNatal>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

void TNFSeR_ISSNatal::LerServico(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASF1Familia::LerServico(no);
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TNFSe& n = NFSe();
  n.Servico.CodigoNBS = Texto(s, "CodigoNbs");
  const dfe::TRUViXmlNode* g = Filho(s, "IBSCBS");
  if (g == nullptr) return;
  LerIBSCBS(g, n.IBSCBS);
  LerIBSCBSNFSe(Filho(g, "resumo"), n.infNFSe.IBSCBS);
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSNatal::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSNatal>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderMetropolisWeb::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_MetropolisWeb>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

// ---- ISSRecife and ISSRio: unitary emission ----------------------------------------------------

void TRUViNFSeProviderABRASF1Unitario::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASF1Familia::PrepararEmitir(r);
  const int n = Owner().NotasFiscais().Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  const std::string lista = ListaRps(ConfigAssinar().RpsGerarNFSe, "");
  const std::string& ns = ConfigMsgDados().GerarNFSe.xmlns;
  r.ArquivoEnvio = "<GerarNfseEnvio" + (rtl::Trim(ns).empty() ? "" : " " + DeclaracaoPadrao(ns)) +
                   ">" + lista + "</GerarNfseEnvio>";
}

void TRUViNFSeProviderABRASF1Unitario::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio != meUnitario) return TRUViNFSeProviderABRASF1Familia::TratarRetornoEmitir(r);
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetornoLote", "MensagemRetorno");
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = Texto(&raiz, "Protocolo");
    LerUnitario(raiz, r);
  });
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderABRASF1Unitario::CriarClienteWebService(
    TMetodo metodo) {
  // The unitary message is sent in the national-layout namespace of the INI.
  if (metodo == tmGerar) NameSpaceObrigatorio(*this, true);
  return TRUViNFSeProviderABRASF1Familia::CriarClienteWebService(metodo);
}

void TRUViNFSeProviderABRASF1Unitario::CarregarCompNfse(const dfe::TRUViXmlNode& comp) {
  const dfe::TRUViXmlNode* inf = Filho(Filho(&comp, "Nfse"), "InfNfse");
  const std::string rps = Texto(Filho(inf, "IdentificacaoRps"), "Numero");
  const std::string numero = Texto(inf, "Numero");
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = rps.empty() ? nullptr : notas.FindByRps(rps);
  if (nota == nullptr && !numero.empty()) nota = notas.FindByNFSe(numero);
  CarregarESalvar(nota, comp);
}

void TRUViNFSeProviderISSRecife::LerUnitario(const dfe::TRUViXmlNode& raiz,
                                             TNFSeEmiteResponse& r) {
  const dfe::TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
  if (lista == nullptr) return AdicionarErro(r, "X202", kSemLista);
  const std::vector<dfe::TRUViXmlNode*> comps = Filhos(lista, "CompNfse");
  if (comps.empty()) return AdicionarErro(r, "X203", kSemNFSe);
  for (const dfe::TRUViXmlNode* comp : comps) {
    CaminhoObrigatorio(comp, {"Nfse", "InfNfse", "IdentificacaoRps", "Numero"});
    CarregarCompNfse(*comp);
  }
}

void TRUViNFSeProviderISSRecife::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASF1Unitario::ValidarMensagem(r, metodo);
  if (metodo != tmGerar || r.Erros.Count() > 0) return;
  const std::string nacional = NameSpaceDoINI(*this, true);
  r.ArquivoEnvio = rtl::StringReplace(
      r.ArquivoEnvio, DeclaracaoPadrao(kABRASFv1Namespace),
      "xmlns:ns2=\"" + std::string(kABRASFv1Namespace) + "\" " + DeclaracaoPadrao(nacional),
      rtl::rfReplaceAll);
}

void TRUViNFSeProviderISSRio::LerUnitario(const dfe::TRUViXmlNode& raiz, TNFSeEmiteResponse& r) {
  const dfe::TRUViXmlNode* comp = Filho(&raiz, "CompNfse");
  if (comp == nullptr) return AdicionarErro(r, "X203", kSemNFSe);
  // A CompNfse without its RPS identification is still an issued NFS-e: kept by its number.
  CarregarCompNfse(*comp);
}

void TRUViNFSeProviderISSRio::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASF1Unitario::ValidarMensagem(r, metodo);
  if (metodo != tmGerar || r.Erros.Count() > 0) return;
  const std::string abrasf = DeclaracaoPadrao(kABRASFv1Namespace);
  std::string s = rtl::StringReplace(r.ArquivoEnvio, abrasf,
                                     DeclaracaoPadrao(NameSpaceDoINI(*this, true)),
                                     rtl::rfReplaceAll);
  r.ArquivoEnvio =
      rtl::StringReplace(s, "<InfRps Id=", "<InfRps " + abrasf + " Id=", rtl::rfReplaceAll);
}

// ---- FISSLex ---------------------------------------------------------------------------------

void TRUViNFSeProviderFISSLex::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  TRUViNFSeProviderABRASF1Familia::ValidarMensagem(r, metodo);
  const char* raiz = nullptr;
  switch (metodo) {
    case tmConsultarSituacao: raiz = "ConsultarSituacaoLoteRpsEnvio"; break;
    case tmConsultarLote: raiz = "ConsultarLoteRpsEnvio"; break;
    case tmConsultarNFSePorRps: raiz = "ConsultarNfseRpsEnvio"; break;
    case tmConsultarNFSe: raiz = "ConsultarNfseEnvio"; break;
    default: return;
  }
  const std::string inicio =
      "<" + std::string(raiz) + " " + DeclaracaoPadrao(kABRASFv1Namespace) + ">";
  const std::string fim = "</" + std::string(raiz) + ">";
  const std::size_t i = r.ArquivoEnvio.find(inicio);
  if (i == std::string::npos) {
    r.ArquivoEnvio.clear();
    return;
  }
  const std::size_t de = i + inicio.size();
  const std::size_t ate = r.ArquivoEnvio.find(fim, de);
  r.ArquivoEnvio = r.ArquivoEnvio.substr(de, ate == std::string::npos ? ate : ate - de);
}

void TRUViNFSeProviderFISSLex::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    r.Situacao = "3";
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    r.Situacao = Texto(&raiz, "SituacaoLoteRps");
    const dfe::TRUViXmlNode* lista = Filho(Filho(&raiz, "Consultarloterpsresposta"), "ListaNfse");
    if (lista == nullptr) return AdicionarErro(r, "X202", kSemLista);
    const std::vector<dfe::TRUViXmlNode*> itens = ItensDaLista(lista);
    if (itens.empty()) return AdicionarErro(r, "X203", kSemNFSe);
    for (const dfe::TRUViXmlNode* item : itens) {
      std::vector<dfe::TRUViXmlNode*> notas = Filhos(item, "tcCompNfse");
      if (notas.empty()) notas.push_back(const_cast<dfe::TRUViXmlNode*>(item));
      for (const dfe::TRUViXmlNode* t : notas) {
        if (!ProcessarCompNfse(Filho(t, "Nfse"), t, r)) return AdicionarErro(r, "X203", kSemNFSe);
        r.Situacao = "4";
      }
    }
  });
}

void TRUViNFSeProviderFISSLex::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  Owner().NotasFiscais().Clear();
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* no = Filho(Filho(&raiz, "Consultarnfserpsresposta"), "CompNfse");
    if (no == nullptr) no = Filho(&raiz, "ComplNfse");
    if (no == nullptr) return AdicionarErro(r, "X203", kSemNFSe);
    const dfe::TRUViXmlNode* t = Filho(no, "tcCompNfse");
    if (t == nullptr) t = no;
    LerConfirmacaoCancelamento(t, r);
    const dfe::TRUViXmlNode* inf = Filho(Filho(t, "Nfse"), "InfNfse");
    if (inf == nullptr) return;
    r.idNota = abrasf::Atributo(inf, "Id");
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    CarregarESalvar(Owner().NotasFiscais().FindByNFSe(r.NumeroNota), *no);
  });
}

void TRUViNFSeProviderFISSLex::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  Owner().NotasFiscais().Clear();
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* lista = Filho(Filho(&raiz, "Consultarnfseresposta"), "ListaNfse");
    if (lista == nullptr) return AdicionarErro(r, "X202", kSemLista);
    const std::vector<dfe::TRUViXmlNode*> itens = ItensDaLista(lista);
    if (itens.empty()) return AdicionarErro(r, "X203", kSemNFSe);
    for (const dfe::TRUViXmlNode* item : itens) {
      const dfe::TRUViXmlNode* t = Filho(item, "tcCompNfse");
      const dfe::TRUViXmlNode* inf = Filho(Filho(t != nullptr ? t : item, "Nfse"), "InfNfse");
      if (inf == nullptr) return AdicionarErro(r, "X203", kSemNFSe);
      CarregarESalvar(Owner().NotasFiscais().FindByNFSe(Texto(inf, "Numero")), *item);
    }
  });
}

// ---- ISSSalvador -------------------------------------------------------------------------------

bool TNFSeW_ISSSalvador::GerarXml() {
  Opcoes().SuprimirDecimais = true;
  return TNFSeW_ABRASF1Familia::GerarXml();
}

void TNFSeW_ISSSalvador::DefinirIDRps() {
  NFSe().InfID.ID = "rps" + rtl::OnlyNumber(NFSe().IdentificacaoRps.Numero);
}

TNoXml TNFSeW_ISSSalvador::GerarServico() {
  TNoXml e = TNFSeW_ABRASF1Familia::GerarServico();
  const TDadosServico& s = NFSe().Servico;
  Campo(*e, dfe::tcStr, "#1", "NBS", 1, 9, 0, s.CodigoNBS);
  Campo(*e, dfe::tcStr, "#1", "cClassTrib", 1, 6, 0, s.cClassTrib);
  Campo(*e, dfe::tcStr, "#1", "INDOP", 1, 6, 0, s.INDOP);
  return e;
}

void TNFSeR_ISSSalvador::LerServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TNFSeR_ABRASF1Familia::LerServico(no);
  TDadosServico& sv = NFSe().Servico;
  sv.CodigoNBS = Texto(s, "NBS");
  sv.cClassTrib = Texto(s, "cClassTrib");
  sv.INDOP = Texto(s, "INDOP");
}

QV_NFSE_FABRICAS(TRUViNFSeProviderISSSalvador, TNFSeW_ISSSalvador, TNFSeR_ISSSalvador)

void TRUViNFSeProviderISSSalvador::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const std::string data = Texto(&raiz, "DataRecebimento");
    r.Data = data.empty() ? 0 : rtl::StrToDate(data, rtl::TFormatSettings::Brazil());
    r.Protocolo = Texto(&raiz, "Protocolo");
  });
}

void TRUViNFSeProviderISSSalvador::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  AdicionarErro(r, "X001", abrasf::kNaoImplementado);
  Owner().SetStatus(stNFSeIdle);
}

// ---- ISSSJP ------------------------------------------------------------------------------------

void TRUViNFSeProviderISSSJP::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                           TNFSeParamsResponse& p) {
  p.IdAttr = " Id=\"" + EscaparValorXml(r.NumeroLote) + "\" ";
  const std::string raiz = p.Prefixo + "ConsultarLoteRpsEnvio";
  r.ArquivoEnvio = "<" + raiz + p.IdAttr + p.NameSpace + ">" +
                   ElementoXml(p.Prefixo + "Prestador", PrestadorCnpj(p.Prefixo2)) +
                   ElementoXml(p.Prefixo + "Protocolo", EscaparValorXml(r.Protocolo)) + "</" +
                   raiz + ">";
}

void TRUViNFSeProviderISSSJP::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r,
                                                        TNFSeParamsResponse& p) {
  const std::string cnpj =
      rtl::UpperCase(rtl::OnlyAlphaNum(Owner().Configuracoes().Geral().Emitente().CNPJ));
  p.IdAttr = " Id=\"" + cnpj + "\" ";
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + p.IdAttr + p.NameSpace + ">" +
                   ElementoXml(p.Prefixo + "Prestador", PrestadorCnpj(p.Prefixo2)) + p.Xml + "</" +
                   raiz + ">";
}

}  // namespace nfse

#include "fiscal/nfse/providers/prodata_familia.h"

#include <span>

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// The members with steps of their own.
enum TIdProdata { ipProdata, ipPRODAUB, ipSafeWeb, ipSH3, ipSiam, ipSiapSistemas, ipSigep,
                  ipSintese, ipPublicSoft, ipSaatri201, ipSaatri203, ipSiapNet };

// How a member's client carries the message.
enum TFormaProdata {
  fmpSer,           // ser:<Op>Request, nfseCabecMsg and nfseDadosMsg escaped, vendor namespace
  fmpNfse,          // nfse:<Op>Request, the same in the ABRASF service namespace
  fmpSaatri,        // the same under a WS-Security header, its action under "/Infse/"
  fmpSintese,       // nfse:<Envio element> with nfseCabecMsg and nfseDadosMsg escaped
  fmpSafeWeb,       // <Op xmlns=vendor> with cabecalho and the Envio element escaped
  fmpSiam,          // tem:<Op> with tem:param escaped, no header
  fmpSiapSistemas,  // nfse:<Op> with header and message as they stand
  fmpSigep,         // ws:<op> with the Envio element escaped, no header
  fmpRest           // the message posted to the service's REST path (PublicSoft)
};

// One clean-up step of an answer after the SOAP Body is taken.
enum TPassoProdata {
  ppFim, ppEntidades, ppDesescapar, ppSemDeclaracao, ppSemDeclaracoes, ppEspacos, ppQuebras,
  ppCDATA, ppPrefixos
};

enum TAssinadasProdata : unsigned {
  apRps = 1u << 0,
  apLote = 1u << 1,
  apCanc = 1u << 2,
  apRpsGerar = 1u << 3,
  apRpsSubst = 1u << 4,
  apSubst = 1u << 5,
};

}  // namespace

struct TMembroProdata {
  const char* nome;
  TIdProdata id;
  const char* versao;  // VersaoDados and VersaoAtrib; "" keeps the base's "2.00"
  unsigned assinadas;  // TAssinadasProdata
  bool cabecalho;      // the header rebuilt as the last configuration step
  TFormaProdata forma;
  // The operations; for SafeWeb and Sigep the second name is the Envio element, for Sintese
  // and SiapSistemas the action name.
  std::span<const TOperacaoMembro> ops;
  TPassoProdata limpeza[6];  // ppFim-ended
  bool declaracaoAntes;      // the raw answer's declaration dropped before the Body is taken
  bool semCertificado;       // no client certificate on the connection
  void (*configurar)(TRUViNFSeProviderProdataFamilia& p);
  void (*opcoes)(TNFSeW_ABRASFv2& w);
};

namespace {

// ---- Operations ------------------------------------------------------------------------------

constexpr TOperacaoMembro kOpsSintese[] = {
    {tmRecepcionar, "EnviarLoteRpsEnvio", "RecepcionarLoteRps", "EnviarLoteRpsResposta"},
    {tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "RecepcionarLoteRpsSincrono",
     "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "GerarNfseEnvio", "GerarNfse", "GerarNfseResposta"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRps", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", "ConsultarNfseFaixa",
     "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "ConsultarNfseRps",
     "ConsultarNfseRpsResposta"},
    {tmConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio",
     "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"},
    {tmConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio",
     "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"},
    {tmCancelarNFSe, "CancelarNfseEnvio", "CancelarNfse", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfseEnvio", "SubstituirNfse", "SubstituirNfseResposta"},
};

constexpr TOperacaoMembro kOpsSafeWeb[] = {
    {tmRecepcionar, "RecepcionarLoteRps", "enviarLoteRpsEnvio", "EnviarLoteRpsResposta"},
    {tmConsultarLote, "ConsultarLoteRps", "consultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorFaixa, "ConsultarNfseFaixa", "consultarNfseFaixaEnvio",
     "ConsultarNfseFaixaResposta"},
    {tmConsultarNFSePorRps, "ConsultarNfsePorRps", "consultarNfseRpsEnvio",
     "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "CancelarNfse", "cancelarNfseEnvio", "CancelarNfseResposta"},
    {tmSubstituirNFSe, "SubstituirNfse", "substituirNfseEnvio", "SubstituirNfseResposta"},
};

constexpr TOperacaoMembro kOpsSiam[] = {
    {tmRecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "", "EnviarLoteRpsSincronoResposta"},
    {tmConsultarLote, "ConsultarLoteRpsEnvio", "", "ConsultarLoteRpsResposta"},
    {tmCancelarNFSe, "CancelarNfseEnvio", "", "CancelarNfseResposta"},
};

constexpr TOperacaoMembro kOpsSiapSistemas[] = {
    {tmRecepcionar, "RecepcionarLoteRps.Execute", "ARECEPCIONARLOTERPS.Execute",
     "Enviarloterpsresposta"},
    {tmRecepcionarSincrono, "RecepcionarLoteRpsSincrono.Execute",
     "ARECEPCIONARLOTERPSSINCRONO.Execute", "Enviarloterpssincronoresposta"},
    {tmGerar, "GerarNfse.Execute", "AGERARNFSE.Execute", "Gerarnfseresposta"},
    {tmConsultarLote, "ConsultarLoteRps.Execute", "ACONSULTARLOTERPS.Execute",
     "Consultarloterpsresposta"},
    {tmCancelarNFSe, "CancelarNfse.Execute", "ACANCELARNFSE.Execute", "Cancelarnfseresposta"},
};

// Sigep's unitary emission is answered inside GerarNfseRetorno; the others repeat the answer
// element.
constexpr TOperacaoMembro kOpsSigep[] = {
    {tmRecepcionarSincrono, "enviarLoteRpsSincrono", "EnviarLoteRpsSincronoEnvio",
     "EnviarLoteRpsSincronoResposta"},
    {tmGerar, "gerarNfse", "GerarNfseEnvio", "GerarNfseResposta"},
    {tmConsultarLote, "consultarLoteRps", "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"},
    {tmConsultarNFSePorRps, "consultarNfseRps", "ConsultarNfseRpsEnvio",
     "ConsultarNfseRpsResposta"},
    {tmCancelarNFSe, "cancelarNfse", "CancelarNfseEnvio", "CancelarNfseResposta"},
};

// ---- Configuration and writer options ---------------------------------------------------

void ConfigurarProdata(TRUViNFSeProviderProdataFamilia& p) {
  p.ConfigGeral().ModoEnvio = meLoteAssincrono;
}

void ConfigurarPRODAUB(TRUViNFSeProviderProdataFamilia& p) {
  p.ConfigWebServices().AtribVerLote = "versao";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
  p.ConfigAssinar().IdSignatureValue = "ID_ASSINATURA_";
}

// The header that SafeWeb's configuration stores; its client builds it again at each request
// from the settings then in force.
std::string CabecalhoSafeWeb(TRUViNFSeX& owner) {
  TConfiguracoesNFSe& c = owner.Configuracoes();
  return "<CabecalhoEnvio versao=\"2\" xmlns=\"" + std::string(kABRASFv2Namespace) +
         "\"><versaoDados>2</versaoDados><TpAmb>" +
         std::to_string(c.WebServices().AmbienteCodigo()) + "</TpAmb><Cnpj>" +
         EscaparValorXml(c.Geral().Emitente().WSUser) + "</Cnpj><CodigoIbge>" +
         std::to_string(c.Geral().CodigoMunicipio()) + "</CodigoIbge></CabecalhoEnvio>";
}

void ConfigurarSafeWeb(TRUViNFSeProviderProdataFamilia& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ModoEnvio = meLoteAssincrono;
  g.Autenticacao.RequerLogin = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteSincrono = s.EnviarUnitario = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
}

void ConfigurarSH3(TRUViNFSeProviderProdataFamilia& p) {
  p.ConfigGeral().QuebradeLinha = "&lt;br&gt";
}

// The messages in the vendor's own XSD namespace; a missing setting is refused by the client,
// so the configuration never raises.
void ConfigurarSiam(TRUViNFSeProviderProdataFamilia& p) {
  TRUViNFSeXServicosDispobilizados& s = p.ConfigGeral().ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarRps = s.ConsultarFaixaNfse = false;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
  const std::string ns = NameSpaceDoINI(p, true);
  if (!ns.empty()) p.DefinirTodosNameSpaces(ns);
}

void ConfigurarSiapSistemas(TRUViNFSeProviderProdataFamilia& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.ConsultaNFSe = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.ConsultarRps = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = false;
  s.ConsultarServicoTomado = s.SubstituirNfse = false;
  p.ConfigWebServices().AtribVerLote.clear();
  p.ConfigAssinar().IncluirURI = false;
  TConfigMsgDados& m = p.ConfigMsgDados();
  m.LoteRps.DocElemento = "nfse:Enviarloterpsenvio";
  m.ConsultarLote.DocElemento = "nfse:Consultarloterpsenvio";
  m.CancelarNFSe.DocElemento = "nfse:Cancelarnfseenvio";
  m.GerarNFSe.DocElemento = "nfse:Gerarnfseenvio";
  m.LoteRpsSincrono.DocElemento = "nfse:Enviarloterpssincronoenvio";
  m.DadosCabecalho = "<nfse:Cabecalho xmlns=\"" + std::string(kABRASFv2Namespace) +
                     "\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>";
  p.ConfigSchemas().Validar = false;
}

void ConfigurarSigep(TRUViNFSeProviderProdataFamilia& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Identificador.clear();
  g.ConsultaNFSe = false;
  g.CancPreencherMotivo = g.CancPreencherCodVerificacao = true;
  g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = false;
  s.ConsultarServicoTomado = s.SubstituirNfse = false;
  g.ElementosSecretos.push_back("chavePrivada");
  p.ConfigAssinar().IncluirURI = false;
  TConfigSchemas& c = p.ConfigSchemas();
  c.ConsultarNFSePorFaixa = c.ConsultarNFSeServicoPrestado = "***";
  c.ConsultarNFSeServicoTomado = c.SubstituirNFSe = "***";
}

void ConfigurarSintese(TRUViNFSeProviderProdataFamilia& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  p.ConfigWebServices().AtribVerLote = "versao";
  p.ConfigMsgDados().GerarPrestadorLoteRps = true;
}

void ConfigurarPublicSoft(TRUViNFSeProviderProdataFamilia& p) {
  TConfigGeral& g = p.ConfigGeral();
  g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.GerarToken = true;
  p.ConfigSchemas().Validar = false;
}

void OpcoesPublicSoft(TNFSeW_ABRASFv2& w) { w.NrOcorrID = 1; }

// The password travels in the WS-Security header; saved copies blank it.
void ConfigurarSaatri(TRUViNFSeProviderProdataFamilia& p) {
  p.ConfigGeral().Autenticacao.RequerLogin = true;
  p.ConfigGeral().ElementosSecretos.push_back("Password");
}

void OpcoesSaatri201(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorIss = w.NrOcorrAliquota = 1;
  w.GerarIDRps = true;
}

void OpcoesSaatri203(TNFSeW_ABRASFv2& w) {
  OpcoesSaatri201(w);
  w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
}

void OpcoesProdata(TNFSeW_ABRASFv2& w) {
  w.NrOcorrValorPis = w.NrOcorrValorCofins = w.NrOcorrValorInss = w.NrOcorrValorIr = 1;
  w.NrOcorrValorCsll = w.NrOcorrAliquota = 1;
  w.NrOcorrValorIss = -1;
  w.FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
}

void OpcoesPRODAUB(TNFSeW_ABRASFv2& w) {
  w.NrOcorrInformacoesComplemetares = 0;
  w.TagTomador = "TomadorServico";
}

void OpcoesSafeWeb(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = dfe::tcDatHor;
  w.FormatoAliq = dfe::tcDe2;
  w.NrOcorrAliquota = 1;
  // The declaration keeps its Id: each RPS is signed, and a signature over a declaration
  // without Id could not be verified once the RPS stands inside the batch.
  w.GerarIDRps = true;
}

void OpcoesSH3(TNFSeW_ABRASFv2& w) { w.NrOcorrValorIss = w.NrOcorrAliquota = 1; }

void OpcoesSiapSistemas(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = dfe::tcDe2;
  w.FormatoEmissao = w.FormatoCompetencia = dfe::tcDat;
  w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrID = 1;
  w.NrOcorrRegimeEspecialTributacao = -1;
  w.TagTomador = "TomadorServico";
}

void OpcoesSigep(TNFSeW_ABRASFv2& w) {
  w.FormatoEmissao = w.FormatoCompetencia = dfe::tcDatHor;
  w.FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  w.NrMinExigISS = w.NrMaxExigISS = 2;
  w.NrOcorrTipoLogradouro = w.NrOcorrLogradouro = w.NrOcorrDDD = w.NrOcorrTipoTelefone = 0;
  w.NrOcorrInscEstTomador_1 = 0;
  w.NrOcorrCompetencia = w.NrOcorrEndereco = w.NrOcorrSerieRPS = w.NrOcorrValorIss = -1;
  w.NrOcorrIssRetido = w.NrOcorrRespRetencao = w.NrOcorrCodigoPaisServico = -1;
  w.NrOcorrCodigoPaisTomador = w.NrOcorrMunIncid = w.NrOcorrRegimeEspecialTributacao = -1;
  w.NrOcorrOptanteSimplesNacional = w.NrOcorrIncentCultural = -1;
}

void OpcoesSintese(TNFSeW_ABRASFv2& w) {
  w.FormatoAliq = dfe::tcDe2;
  w.TagTomador = "TomadorServico";
  w.NrOcorrCodigoPaisTomador = w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
  w.NrOcorrCodigoServicoNacional = -1;
  w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
  w.FormatoItemListaServico = filsSemFormatacao;
}

// ---- The rows ------------------------------------------------------------------------------

constexpr unsigned kAssinaPadraoProdata = apRps | apLote | apCanc | apRpsGerar | apRpsSubst;
constexpr TPassoProdata kPassosPublicSoft[] = {ppEntidades, ppSemDeclaracao, ppEspacos, ppQuebras,
                                               ppPrefixos};

const TMembroProdata kMembrosProdata[] = {
    {"Prodata201", ipProdata, "2.01", kAssinaPadraoProdata, true, fmpSer, kOperacoesABRASFv2,
     {ppEntidades, ppEspacos, ppSemDeclaracao, ppFim}, false, false, ConfigurarProdata,
     OpcoesProdata},
    {"PRODAUB204", ipPRODAUB, "2.04", apRps | apLote | apCanc | apRpsGerar, true, fmpNfse,
     kOperacoesABRASFv2, {ppEntidades, ppSemDeclaracao, ppPrefixos, ppFim}, false, false,
     ConfigurarPRODAUB, OpcoesPRODAUB},
    {"Saatri201", ipSaatri201, "2.01", kAssinaPadraoProdata, true, fmpSaatri,
     kOperacoesABRASFv2, {ppQuebras, ppEntidades, ppFim}, false, true, ConfigurarSaatri,
     OpcoesSaatri201},
    {"Saatri203", ipSaatri203, "2.03", kAssinaPadraoProdata, true, fmpSaatri, kOperacoesABRASFv2,
     {ppQuebras, ppEntidades, ppFim}, false, true, ConfigurarSaatri, OpcoesSaatri203},
    {"SafeWeb200", ipSafeWeb, "", kAssinaPadraoProdata, false, fmpSafeWeb, kOpsSafeWeb,
     {ppEntidades, ppSemDeclaracao, ppFim}, false, false, ConfigurarSafeWeb, OpcoesSafeWeb},
    {"SH3200", ipSH3, "", apLote, false, fmpNfse, kOperacoesABRASFv2,
     {ppEspacos, ppCDATA, ppSemDeclaracoes, ppQuebras, ppFim}, false, false, ConfigurarSH3,
     OpcoesSH3},
    {"Siam200", ipSiam, "", 0, false, fmpSiam, kOpsSiam, {ppFim}, false, true, ConfigurarSiam,
     nullptr},
    {"SiapNet200", ipSiapNet, "", apRps | apLote | apRpsGerar, false, fmpNfse,
     kOperacoesABRASFv2, {ppEntidades, ppSemDeclaracao, ppQuebras, ppEspacos, ppFim}, false,
     false, nullptr, nullptr},
    {"SiapSistemas203", ipSiapSistemas, "", 0, false, fmpSiapSistemas, kOpsSiapSistemas,
     {ppFim}, false, false, ConfigurarSiapSistemas, OpcoesSiapSistemas},
    {"Sigep200", ipSigep, "1.01", apRps | apLote | apCanc | apRpsGerar, false, fmpSigep,
     kOpsSigep, {ppDesescapar, ppSemDeclaracao, ppEspacos, ppQuebras, ppPrefixos, ppFim},
     false, false, ConfigurarSigep, OpcoesSigep},
    {"Sintese204", ipSintese, "2.04", apRps | apLote | apRpsGerar | apCanc, true, fmpSintese,
     kOpsSintese, {ppEntidades, ppSemDeclaracao, ppFim}, true, false, ConfigurarSintese,
     OpcoesSintese},
    // Its client posts to the REST path of each service and cleans the answer itself.
    {"PublicSoft203", ipPublicSoft, "", kAssinaPadraoProdata | apSubst, false, fmpRest, {},
     {ppFim}, false, false, ConfigurarPublicSoft, OpcoesPublicSoft},
};

const TMembroProdata& LinhaDoMembroProdata(const std::string& nome) {
  for (const TMembroProdata& m : kMembrosProdata)
    if (nome == m.nome) return m;
  throw ERUViNFSeException("Membro ABRASF 2 sem linha: " + nome);
}

// Every XML declaration of the text, not only the first.
std::string SemDeclaracoesXml(std::string s) {
  for (std::string antes; antes != s;) {
    antes = s;
    s = RemoverDeclaracaoXML(s);
  }
  return s;
}

// The clean-up steps in order, up to the first ppFim.
std::string AplicarPassosProdata(std::string s, std::span<const TPassoProdata> passos) {
  for (const TPassoProdata passo : passos) {
    switch (passo) {
      case ppFim: return s;
      case ppEntidades: s = DecodificarEntidadesRespostas(s); break;
      case ppDesescapar: s = dfe::DesescaparEntidadesXml(s); break;
      case ppSemDeclaracao: s = RemoverDeclaracaoXML(s); break;
      case ppSemDeclaracoes: s = SemDeclaracoesXml(s); break;
      case ppEspacos: s = dfe::RemoverEspacosEntreTags(s); break;
      case ppQuebras: s = dfe::NormalizarQuebrasLinha(s); break;
      case ppCDATA: s = dfe::RemoverCDATA(s); break;
      case ppPrefixos: s = dfe::RemoverPrefixosPadrao(s); break;
    }
  }
  return s;
}

// The member's vendor setting its client form needs; none raises naming the key.
std::string AjusteDoFornecedor(TRUViNFSeProviderProdataFamilia& p) {
  switch (p.Membro().forma) {
    case fmpSer:
    case fmpSafeWeb:
    case fmpSiam:
    case fmpSigep: return NameSpaceObrigatorio(p, false);
    case fmpSintese: {
      std::string base = SoapActionObrigatoria(p);
      if (base.back() != '/') base += '/';
      return base;
    }
    case fmpSiapSistemas: {
      // The parameters hold ":" as "="; a namespace URI gets its ":" back.
      const std::string alias = rtl::StringReplace(
          p.ConfigGeral().Params.ValorParametro("AliasCidade"), "=", ":", rtl::rfReplaceAll);
      if (alias.empty())
        throw ERUViNFSeException(
            "AliasCidade do provedor não informado: chave Params do INI de serviços");
      return alias;
    }
    default: return "";
  }
}

// ---- The client ------------------------------------------------------------------------------

// The answer element where a member names it apart from the ABRASF 2 table: Prodata and Saatri
// answer the range as "ConsultarNfsePorFaixaResposta", Saatri its synchronous batch as the
// asynchronous one, SiapNet its batch as "RecepcionarLoteRpsResposta".
const char* RespostaDoMembro(TIdProdata id, const TOperacaoMembro& o) {
  const bool saatri = id == ipSaatri201 || id == ipSaatri203;
  if (o.metodo == tmConsultarNFSePorFaixa && (saatri || id == ipProdata))
    return "ConsultarNfsePorFaixaResposta";
  if (o.metodo == tmRecepcionarSincrono && saatri) return "EnviarLoteRpsResposta";
  if (o.metodo == tmRecepcionar && id == ipSiapNet) return "RecepcionarLoteRpsResposta";
  return o.resposta;
}

// OASIS Web Services Security 1.0, UsernameToken Profile 1.0: the password as PasswordText.
std::string CabecalhoWsSecurity(const std::string& usuario, const std::string& senha) {
  return "<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"http://docs.oasis-open.org/"
         "wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" xmlns:wsu=\"http://"
         "docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">"
         "<wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>" +
         EscaparValorXml(usuario) +
         "</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
         "oasis-200401-wss-username-token-profile-1.0#PasswordText\">" +
         EscaparValorXml(senha) + "</wsse:Password></wsse:UsernameToken></wsse:Security>";
}

class TClienteProdata : public TRUViNFSeXWebserviceMembro {
public:
  // `ajuste` the vendor's setting the form needs (namespace, SOAPAction base or alias).
  TClienteProdata(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                  const TMembroProdata& m, std::string ajuste, std::string tagResposta)
      : TRUViNFSeXWebserviceMembro(owner, metodo, url, m.ops, 0),
        m_(m),
        ajuste_(std::move(ajuste)),
        tagResposta_(std::move(tagResposta)) {}

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override {
    const std::string op = o.op;
    switch (m_.forma) {
      case fmpSer: return PedidoPadraoABRASF2("ser", op, aCabecalho, aMSG);
      case fmpNfse:
      case fmpSaatri: return PedidoPadraoABRASF2("nfse", op, aCabecalho, aMSG);
      case fmpSintese:
        return ElementoXml("nfse:" + op, ElementoXml("nfseCabecMsg", EscaparCarga(aCabecalho)) +
                                             ElementoXml("nfseDadosMsg", EscaparCarga(aMSG)));
      case fmpSafeWeb:
        return "<" + op + " xmlns=\"" + EscaparValorXml(ajuste_) + "\">" +
               ElementoXml("cabecalho", EscaparCarga(CabecalhoSafeWeb(Owner()))) +
               ElementoXml(o.acao, EscaparCarga(aMSG)) + "</" + op + ">";
      case fmpSiam: return ElementoXml("tem:" + op, ElementoXml("tem:param", EscaparCarga(aMSG)));
      case fmpSiapSistemas: return ElementoXml("nfse:" + op, aCabecalho + aMSG);
      case fmpSigep: return ElementoXml("ws:" + op, ElementoXml(o.acao, EscaparCarga(aMSG)));
      case fmpRest: break;  // TClientePublicSoft
    }
    return "";
  }

  std::string Acao(const TOperacaoMembro& o) override {
    switch (m_.forma) {
      case fmpSer: return ajuste_ + "/" + o.op;
      case fmpNfse: return std::string(kABRASFServicoNamespace) + "/" + o.op;
      case fmpSaatri: return std::string(kABRASFServicoNamespace) + "/Infse/" + o.op;
      case fmpSintese: return ajuste_ + o.acao;
      case fmpSafeWeb: return ajuste_ + o.op;
      case fmpSiam: return ajuste_ + "INfse/" + o.op;
      case fmpSiapSistemas: return ajuste_ + "RPSaction/" + o.acao;
      case fmpSigep:
      case fmpRest: return "";
    }
    return "";
  }

  TListaTextos Namespaces() override {
    const std::string servico = "xmlns:nfse=\"" + std::string(kABRASFServicoNamespace) + "\"";
    switch (m_.forma) {
      case fmpSer: return {"xmlns:ser=\"" + EscaparValorXml(ajuste_) + "\""};
      case fmpNfse:
      case fmpSaatri:
      case fmpSintese: return {servico};
      case fmpSiam: return {"xmlns:tem=\"" + EscaparValorXml(ajuste_) + "\""};
      case fmpSiapSistemas: return {"xmlns:nfse=\"" + EscaparValorXml(ajuste_) + "RPS\""};
      case fmpSigep: return {"xmlns:ws=\"" + EscaparValorXml(ajuste_) + "\""};
      default: return {};
    }
  }

  TListaTextos Tags(const TOperacaoMembro& o) override {
    switch (m_.forma) {
      case fmpSafeWeb: return {std::string(o.op) + "Result", o.resposta};
      case fmpSiam: return {"return", "outputXML", o.resposta};
      case fmpSiapSistemas: return {o.resposta};
      case fmpSigep: return {o.metodo == tmGerar ? "GerarNfseRetorno" : o.resposta, o.resposta};
      default: return {m_.id == ipSH3 ? tagResposta_ : "outputXML", RespostaDoMembro(m_.id, o)};
    }
  }

  std::string TratarXmlRetornado(const std::string& aXML) override {
    return AplicarPassosProdata(
        ConteudoDoElementoBody(m_.declaracaoAntes ? RemoverDeclaracaoXML(aXML) : aXML),
        m_.limpeza);
  }

  // Saatri's WS-Security header, from the user and password in force at each call.
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override {
    if (m_.forma != fmpSaatri)
      return TRUViNFSeXWebserviceMembro::DefinirMsgEnvio(message, soapAction, soapHeader,
                                                         namespaces);
    const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
    return TRUViNFSeXWebserviceMembro::DefinirMsgEnvio(
        message, soapAction, CabecalhoWsSecurity(e.WSUser, e.WSSenha), namespaces);
  }

private:
  const TMembroProdata& m_;
  std::string ajuste_;
  std::string tagResposta_;
};

// The content of the first element named Mensagem in any letter case, entities decoded; ""
// when there is none.
std::string MensagemDaResposta(const std::string& xml) {
  const std::string baixo = rtl::LowerCase(xml);
  for (std::size_t p = baixo.find("<mensagem"); p != std::string::npos;
       p = baixo.find("<mensagem", p + 1)) {
    const char depois = p + 9 < baixo.size() ? baixo[p + 9] : '\0';
    if (depois != '>' && depois != ' ' && depois != '/') continue;
    const std::size_t ini = baixo.find('>', p);
    if (ini == std::string::npos || baixo[ini - 1] == '/') return "";
    const std::size_t fim = baixo.find("</mensagem", ini);
    if (fim == std::string::npos) return "";
    return rtl::Trim(DecodificarEntidadesXml(xml.substr(ini + 1, fim - ini - 1)));
  }
  return "";
}

// PublicSoft: the ABRASF messages posted to one REST path per service, with the city code
// (the WSSenha) and a token in the headers: the WSChaveAcesso for the token request, the
// token it returned for every other call.
class TClientePublicSoft : public TRUViNFSeXWebserviceRest {
public:
  TClientePublicSoft(TRUViNFSeX& owner, TMetodo metodo, const std::string& url)
      : TRUViNFSeXWebserviceRest(owner, metodo, url, "POST", "application/xml"),
        pedidoDeToken_(metodo == tmGerarToken) {}

  std::string Recepcionar(const std::string&, const std::string& aMSG) override {
    return Postar(std::string(kDeclaracaoUTF8) + aMSG, aMSG);
  }
  std::string RecepcionarSincrono(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string GerarNFSe(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string ConsultarLote(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string ConsultarNFSePorRps(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string ConsultarNFSeServicoPrestado(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string ConsultarNFSeServicoTomado(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string Cancelar(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string SubstituirNFSe(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }
  std::string GerarToken(const std::string&, const std::string& aMSG) override {
    return Postar(aMSG, aMSG);
  }

protected:
  // The message as UTF-8, which the batch's declaration names.
  std::string DefinirMsgEnvio(const std::string& message, const std::string&, const std::string&,
                              const TListaTextos&) override {
    PrepararHttpClient();
    return message;
  }

  // Only these headers; CR and LF dropped, so no value read from an answer adds a header.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override {
    TRUViNFSeX& o = Owner();
    const TEmitenteConfNFSe& e = o.Configuracoes().Geral().Emitente();
    headers.AddHeader("codigoCidade", SemQuebras(e.WSSenha));
    headers.AddHeader("token", SemQuebras(pedidoDeToken_ ? e.WSChaveAcesso
                                                         : o.WebService().GerarToken.Token));
    if (o.Configuracoes().WebServices().AmbienteCodigo() == 1)
      headers.AddHeader("producao", "true");
  }

  // A text answer becomes one message of empty code; markup is cleaned.
  std::string TratarXmlRetornado(const std::string& aXML) override {
    if (aXML.find('<') == std::string::npos || aXML.find('>') == std::string::npos)
      return ListaMensagemDaPagina(aXML);
    return AplicarPassosProdata(aXML, kPassosPublicSoft);
  }

  // The token's answer is saved without it.
  void SalvarRetornoSoap(const std::string& aRetorno) override {
    TRUViNFSeXWebserviceRest::SalvarRetornoSoap(SemToken(aRetorno));
  }
  void SalvarRetorno(const std::string& aRetorno) override {
    TRUViNFSeXWebserviceRest::SalvarRetorno(SemToken(aRetorno));
  }

private:
  static constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

  std::string Postar(const std::string& corpo, const std::string& aMSG) {
    SetMsgOrig(aMSG);
    return Executar("", corpo, {}, {});
  }
  // The Mensagem's text blanked wherever it stands, whatever the tag's letter case.
  std::string SemToken(const std::string& texto) const {
    const std::string token = MensagemDaResposta(texto);
    if (!pedidoDeToken_ || token.empty()) return texto;
    return rtl::StringReplace(texto, token, "", rtl::rfReplaceAll);
  }
  static std::string SemQuebras(const std::string& valor) {
    std::string s;
    for (const char c : valor)
      if (c != '\r' && c != '\n') s += c;
    return s;
  }

  bool pedidoDeToken_;
};

// Everything from `de` up to (not including) `ate`, when both stand in that order.
void RemoverTrecho(std::string& s, const std::string& de, const std::string& ate) {
  const std::size_t ini = s.find(de);
  if (ini == std::string::npos) return;
  const std::size_t fim = s.find(ate, ini);
  if (fim != std::string::npos) s.erase(ini, fim - ini);
}

}  // namespace

// ---- Writer --------------------------------------------------------------------------------

void TNFSeW_ProdataFamilia::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  auto& p = dynamic_cast<TRUViNFSeProviderProdataFamilia&>(Provider());
  if (p.Membro().opcoes != nullptr) p.Membro().opcoes(*this);
}

void TNFSeW_ProdataFamilia::DefinirIDRps() {
  auto& p = dynamic_cast<TRUViNFSeProviderProdataFamilia&>(Provider());
  TNFSe& n = NFSe();
  const TIdProdata id = p.Membro().id;
  if (id == ipSafeWeb)
    n.InfID.ID = "rps" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  else if (id == ipSaatri201 || id == ipSaatri203)
    n.InfID.ID = "rps" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie +
                 p.TipoRPSToStr(n.IdentificacaoRps.Tipo);
  else
    TNFSeW_ABRASFv2::DefinirIDRps();
}

void TNFSeW_ProdataFamilia::DefinirIDDeclaracao() {
  auto& p = dynamic_cast<TRUViNFSeProviderProdataFamilia&>(Provider());
  TNFSe& n = NFSe();
  switch (p.Membro().id) {
    case ipPRODAUB:
      n.InfID.ID = "ID_" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) +
                   n.IdentificacaoRps.Serie + p.TipoRPSToStr(n.IdentificacaoRps.Tipo);
      break;
    case ipSaatri201:
    case ipSaatri203:
      n.InfID.ID = "Declaracao_" + rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj);
      break;
    default: TNFSeW_ABRASFv2::DefinirIDDeclaracao();
  }
}

bool TNFSeW_ProdataFamilia::Saatri203() {
  return dynamic_cast<TRUViNFSeProviderProdataFamilia&>(Provider()).Membro().id == ipSaatri203;
}

// Saatri 2.03: the ABRASF 2 declaration up to IncentivoFiscal (written only when filled), then
// RegimeApuracaoSN and IbsCbs, and none of the later ABRASF 2 elements.
TNoXml TNFSeW_ProdataFamilia::GerarInfDeclaracaoPrestacaoServico() {
  if (!Saatri203()) return TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  DefinirIDDeclaracao();
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("InfDeclaracaoPrestacaoServico");
  if (const std::string ns = ObterNameSpace(); !ns.empty()) e->SetNamespace(ns);
  const std::string& identificador = p.GetConfigGeral().Identificador;
  if (!identificador.empty() && GerarIDDeclaracao) e->SetAttribute(identificador, n.InfID.ID);
  Campo(*e, dfe::tcStr, "#4", "Id", 1, 15, NrOcorrID < 0 ? -1 : (NrOcorrID > 1 ? 0 : NrOcorrID),
        n.InfID.ID);
  if (!n.IdentificacaoRps.Numero.empty() && GerarTagRps) Anexar(*e, GerarRps());
  Anexar(*e, GerarListaServicos());
  Campo(*e, FormatoCompetencia, "#4", "Competencia", 10, 10, 1, n.Competencia,
        "Data e Hora de Emissão");
  Anexar(*e, GerarServico());
  Anexar(*e, GerarPrestador());
  Anexar(*e, GerarTomador());
  Anexar(*e, GerarIntermediarioServico());
  Anexar(*e, GerarConstrucaoCivil());
  if (GerarAtividadeEventoAposConstrucaoCivil) Anexar(*e, GerarEvento());
  Campo(*e, dfe::tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
        p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  Campo(*e, dfe::tcStr, "#7", "OptanteSimplesNacional", 1, 1, 1,
        p.SimNaoToStr(n.OptanteSimplesNacional));
  Campo(*e, dfe::tcStr, "#8", "IncentivoFiscal", 1, 1, 0, p.SimNaoToStr(n.IncentivadorCultural));
  Campo(*e, dfe::tcStr, "#1", "RegimeApuracaoSN", 1, 1, 1,
        RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  Anexar(*e, GerarIbsCbs());
  return e;
}

TNoXml TNFSeW_ProdataFamilia::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarServico();
  if (!Saatri203()) return e;
  const TtribFed& f = NFSe().Servico.Valores.tribFed;
  Campo(*e, dfe::tcStr, "#27", "CSTPisCofins", 1, 15, 0, CSTToStr(f.CST));
  Campo(*e, dfe::tcStr, "#28", "RetencaoPisCofinsCsll", 1, 15, 0,
        tpRetPisCofinsToStr(f.tpRetPisCofins));
  return e;
}

TNoXml TNFSeW_ProdataFamilia::GerarValores() {
  TNoXml e = TNFSeW_ABRASFv2::GerarValores();
  if (!Saatri203()) return e;
  const TValores& v = NFSe().Servico.Valores;
  Campo(*e, dfe::tcDe2, "#27", "AliquotaPis", 1, 15, 0, v.AliquotaPis);
  Campo(*e, dfe::tcDe2, "#28", "AliquotaCofins", 1, 15, 0, v.AliquotaCofins);
  return e;
}

TNoXml TNFSeW_ProdataFamilia::GerarGrupoIbsCbs(const std::string& tag, double percentual,
                                              double reducao, double efetiva, double valor) {
  TNoXml g = CriarElemento(tag);
  Campo(*g, dfe::tcDe2, "#1", "Percentual", 1, 7, 1, percentual);
  Campo(*g, dfe::tcDe2, "#1", "PercRedAliq", 1, 7, 0, reducao);
  Campo(*g, dfe::tcDe2, "#1", "PercAliqEfet", 1, 7, 1, efetiva);
  Campo(*g, dfe::tcDe2, "#1", "Valor", 1, 15, 1, valor);
  return g;
}

TNoXml TNFSeW_ProdataFamilia::GerarIbsCbs() {
  const TNFSe& n = NFSe();
  const TIBSCBSDPS& d = n.IBSCBS;
  const TIBSCBSNfse& i = n.infNFSe.IBSCBS;
  TNoXml g = CriarElemento("IbsCbs");
  Campo(*g, dfe::tcInt, "#1", "MunicipioIncidencia", 7, 7, 1, i.cLocalidadeIncid);
  Campo(*g, dfe::tcStr, "#1", "IndicadorFinalidade", 1, 1, 1, d.indFinal == ifSim ? "1" : "2");
  Campo(*g, dfe::tcStr, "#1", "IndicadorOperacao", 6, 6, 1, d.cIndOp);
  Campo(*g, dfe::tcStr, "#1", "ClassificacaoTributaria", 6, 6, 1,
        d.valores.trib.gIBSCBS.cClassTrib);
  Campo(*g, dfe::tcStr, "#1", "IndicadorDestino", 1, 1, 1, indDestToStr(d.indDest));
  Campo(*g, dfe::tcDe2, "#1", "BaseCalculo", 1, 15, 1, i.valores.vBC);
  const TvaloresIBSCBS& v = i.valores;
  Anexar(*g, GerarGrupoIbsCbs("IbsMunicipal", v.mun.pIBSMun, v.mun.pRedAliqMun,
                              v.mun.pAliqEfetMun, i.totCIBS.gIBS.gIBSMunTot.vIBSMun));
  Anexar(*g, GerarGrupoIbsCbs("IbsEstadual", v.uf.pIBSUF, v.uf.pRedAliqUF, v.uf.pAliqEfetUF,
                              i.totCIBS.gIBS.gIBSUFTot.vIBSUF));
  Anexar(*g, GerarGrupoIbsCbs("Cbs", v.fed.pCBS, v.fed.pRedAliqCBS, v.fed.pAliqEfetCBS,
                              i.totCIBS.gCBS.vCBS));
  return g;
}

// ---- Reader (SiapNet) -------------------------------------------------------------------------

namespace {

bool EhSiapNet(IRUViNFSeXProvider& p) {
  return dynamic_cast<TRUViNFSeProviderProdataFamilia&>(p).Membro().id == ipSiapNet;
}

// A six-digit IBGE code with its check digit.
std::string MunicipioSiapNet(const dfe::TRUViXmlNode* e) {
  return dfe::CompletarCodigoMunicipioComDV(abrasf::Texto(e, "CodigoMunicipio"));
}

}  // namespace

void TNFSeR_ProdataFamilia::LerEnderecoPrestador(const dfe::TRUViXmlNode* no,
                                                 const std::string& nome) {
  if (!EhSiapNet(Provider())) {
    TNFSeR_ABRASFv2::LerEnderecoPrestador(no, nome);
    return;
  }
  const dfe::TRUViXmlNode* e = abrasf::Filho(no, nome);
  if (e == nullptr) return;
  TEndereco& end = NFSe().Prestador.Endereco;
  end.Endereco = abrasf::Texto(e, "Endereco");
  end.Numero = abrasf::Texto(e, "Numero");
  end.Complemento = abrasf::Texto(e, "Complemento");
  end.Bairro = abrasf::Texto(e, "Bairro");
  end.CodigoMunicipio = MunicipioSiapNet(e);
  end.UF = abrasf::Texto(e, "Uf");
  end.CodigoPais = abrasf::Inteiro(e, "CodigoPais");
  end.CEP = abrasf::Texto(e, "Cep");
  std::string uf;
  end.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(end.CodigoMunicipio, 0), uf);
  if (end.UF.empty()) end.UF = uf;
}

void TNFSeR_ProdataFamilia::LerEnderecoTomador(const dfe::TRUViXmlNode* no) {
  if (!EhSiapNet(Provider())) {
    TNFSeR_ABRASFv2::LerEnderecoTomador(no);
    return;
  }
  TEndereco& end = NFSe().Tomador.Endereco;
  if (const dfe::TRUViXmlNode* e = abrasf::Filho(no, "Endereco")) {
    end.Endereco = abrasf::Texto(e, "Endereco");
    end.Numero = abrasf::Texto(e, "Numero");
    end.Complemento = abrasf::Texto(e, "Complemento");
    end.Bairro = abrasf::Texto(e, "Bairro");
    end.CodigoMunicipio = MunicipioSiapNet(e);
    end.UF = abrasf::Texto(e, "Uf");
    end.CEP = abrasf::Texto(e, "Cep");
    std::string uf;
    end.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(end.CodigoMunicipio, 0), uf);
    if (end.UF.empty()) end.UF = uf;
  }
  if (const dfe::TRUViXmlNode* x = abrasf::Filho(no, "EnderecoExterior")) {
    const std::string completo = abrasf::Texto(x, "EnderecoCompletoExterior");
    if (!completo.empty()) end.Endereco = completo;
    end.CodigoPais = abrasf::Inteiro(x, "CodigoPais");
    if (end.CodigoPais != 1058 && end.CodigoPais > 0) end.UF = "EX";
  }
}

// The service without the tcDadosServico wrapper, city codes completed, the description's
// line-break text as CR LF, the retained ISS kept in ValorIss too; no TipoRecolhimento.
void TNFSeR_ProdataFamilia::LerServico(const dfe::TRUViXmlNode* no) {
  IRUViNFSeXProvider& p = Provider();
  if (!EhSiapNet(p)) {
    TNFSeR_ABRASFv2::LerServico(no);
    return;
  }
  const dfe::TRUViXmlNode* s = abrasf::Filho(no, "Servico");
  if (s == nullptr) return;
  TDadosServico& sv = NFSe().Servico;
  bool ok = false;
  LerValores(s);
  sv.ItemListaServico = NormatizarItemListaServico(abrasf::Texto(s, "ItemListaServico"));
  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  const std::string responsavel = abrasf::Texto(s, "ResponsavelRetencao");
  sv.ResponsavelRetencao =
      responsavel.empty() ? rtNenhum : p.StrToResponsavelRetencao(ok, responsavel);
  sv.CodigoCnae = abrasf::Texto(s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = abrasf::Texto(s, "CodigoTributacaoMunicipio");
  sv.CodigoNBS = abrasf::Texto(s, "CodigoNbs");
  sv.Discriminacao = abrasf::Texto(s, "Discriminacao");
  const std::string& quebra = p.GetConfigGeral().QuebradeLinha;
  if (!quebra.empty())
    sv.Discriminacao = rtl::StringReplace(sv.Discriminacao, quebra, "\r\n", rtl::rfReplaceAll);
  sv.CodigoMunicipio = MunicipioSiapNet(s);
  sv.MunicipioPrestacaoServico = NomeMunicipioUF(rtl::StrToIntDef(sv.CodigoMunicipio, 0));
  sv.CodigoPais = abrasf::Inteiro(s, "CodigoPais");
  sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, abrasf::Texto(s, "ExigibilidadeISS"));
  sv.IdentifNaoExigibilidade = abrasf::Texto(s, "IdentifNaoExigibilidade");
  sv.MunicipioIncidencia = rtl::StrToIntDef(
      dfe::CompletarCodigoMunicipioComDV(abrasf::Texto(s, "MunicipioIncidencia")), 0);
  sv.xMunicipioIncidencia = NomeMunicipioUF(sv.MunicipioIncidencia);
  sv.NumeroProcesso = abrasf::Texto(s, "NumeroProcesso");
  TValores& v = sv.Valores;
  if (v.IssRetido == stNenhum)
    v.IssRetido = p.StrToSituacaoTributaria(ok, abrasf::Texto(s, "IssRetido"));
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  v.RetencoesFederais =
      v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
  const double liquido = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                         v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > liquido) v.ValorLiquidoNfse = liquido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

// ---- Provider ------------------------------------------------------------------------------

TRUViNFSeProviderProdataFamilia::TRUViNFSeProviderProdataFamilia(TRUViNFSeX* owner,
                                                                 const std::string& membro)
    : TRUViNFSeProviderABRASFv2(owner), membro_(&LinhaDoMembroProdata(membro)) {}

void TRUViNFSeProviderProdataFamilia::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  const TMembroProdata& m = *membro_;
  TConfigAssinar& a = ConfigAssinar();
  const unsigned s = m.assinadas;
  a.Rps = (s & apRps) != 0;
  a.LoteRps = (s & apLote) != 0;
  a.CancelarNFSe = (s & apCanc) != 0;
  a.RpsGerarNFSe = (s & apRpsGerar) != 0;
  a.RpsSubstituirNFSe = (s & apRpsSubst) != 0;
  a.SubstituirNFSe = (s & apSubst) != 0;
  if (m.semCertificado) ConfigGeral().UseCertificateHTTP = false;
  if (*m.versao != '\0') {
    ConfigWebServices().VersaoDados = m.versao;
    ConfigWebServices().VersaoAtrib = m.versao;
  }
  if (m.configurar != nullptr) m.configurar(*this);
  // After the versions and the namespaces, whose values the header carries.
  if (m.cabecalho) ConfigMsgDados().DadosCabecalho = MontarCabecalho("");
  if (m.id == ipSafeWeb) ConfigMsgDados().DadosCabecalho = CabecalhoSafeWeb(Owner());
}

std::string TRUViNFSeProviderProdataFamilia::MontarIdAssinatura(const std::string& xml,
                                                                const std::string& elemento,
                                                                const std::string& atributo) {
  if (membro_->id != ipPRODAUB)
    return TRUViNFSeProviderABRASFv2::MontarIdAssinatura(xml, elemento, atributo);
  const std::string& valor = ConfigAssinar().IdSignatureValue;
  if (valor.empty()) return "";
  const std::string id = dfe::ObterURIReferencia(xml, elemento, atributo.empty() ? "Id" : atributo);
  const std::size_t sep = id.find('_');
  return " Id=\"" + valor + (sep == std::string::npos ? id : id.substr(sep + 1)) + "\"";
}

std::string TRUViNFSeProviderProdataFamilia::MontarIdCancelamento(const std::string& a,
                                                                  const std::string& b,
                                                                  const std::string& c) {
  if (membro_->id != ipPRODAUB)
    return TRUViNFSeProviderABRASFv2::MontarIdCancelamento(a, b, c);
  const std::string& id = ConfigGeral().Identificador;
  return id.empty() ? "" : " " + id + "=\"ID_PEDIDO_CANCELAMENTO_" + c + "\"";
}

// Sigep's credentials and edits are made before the signing step, so that the signature
// covers the message as it is sent.
bool TRUViNFSeProviderProdataFamilia::PrepararSigep(TNFSeWebserviceResponse& r) {
  if (membro_->id != ipSigep) return true;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.WSUser.empty()) {
    AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
    return false;
  }
  if (e.WSSenha.empty()) {
    AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
    return false;
  }
  std::string& s = r.ArquivoEnvio;
  for (const char* raiz : {"EnviarLoteRpsSincronoEnvio", "GerarNfseEnvio", "ConsultarLoteRpsEnvio",
                           "ConsultarNfseRpsEnvio", "CancelarNfseEnvio"}) {
    const std::string abre = "<" + std::string(raiz) + " xmlns=\"" + kABRASFv2Namespace + "\">";
    if (s.rfind(abre, 0) != 0) continue;
    s.insert(abre.size(), "<credenciais>" + ElementoXml("usuario", EscaparValorXml(e.WSUser)) +
                              ElementoXml("senha", EscaparValorXml(e.WSSenha)) +
                              ElementoXml("chavePrivada", EscaparValorXml(e.WSChaveAcesso)) +
                              "</credenciais>");
    if (std::string(raiz) == "ConsultarNfseRpsEnvio") RemoverTrecho(s, "<Serie>", "<Tipo>");
    if (std::string(raiz) == "CancelarNfseEnvio") {
      s = rtl::StringReplace(s, "MotivoCancelamento", "DescricaoCancelamento", rtl::rfReplaceAll);
      RemoverTrecho(s, "<CodigoMunicipio>", "<CodigoVerificacao>");
    }
    break;
  }
  return true;
}

void TRUViNFSeProviderProdataFamilia::AssinarEmitir(TNFSeEmiteResponse& r) {
  if (PrepararSigep(r)) TRUViNFSeProviderABRASFv2::AssinarEmitir(r);
}

void TRUViNFSeProviderProdataFamilia::AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (PrepararSigep(r)) TRUViNFSeProviderABRASFv2::AssinarConsultaLoteRps(r);
}

void TRUViNFSeProviderProdataFamilia::AssinarConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (PrepararSigep(r)) TRUViNFSeProviderABRASFv2::AssinarConsultaNFSeporRps(r);
}

void TRUViNFSeProviderProdataFamilia::AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  if (PrepararSigep(r)) TRUViNFSeProviderABRASFv2::AssinarCancelaNFSe(r);
}

void TRUViNFSeProviderProdataFamilia::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                          TNFSeParamsResponse& p) {
  if (membro_->id != ipSiapSistemas || (r.ModoEnvio != meLoteAssincrono &&
                                        r.ModoEnvio != meLoteSincrono)) {
    TRUViNFSeProviderABRASFv2::GerarMsgDadosEmitir(r, p);
    return;
  }
  const std::string& p2 = p.Prefixo2;
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + "><" + p.Prefixo + "LoteRps" + p.NameSpace2 + ">" +
      ElementoXml(p2 + "NumeroLote", EscaparValorXml(r.NumeroLote)) +
      ElementoXml(p2 + "Cnpj", MontarTagCpfCnpj(e.CNPJ, p2)) +
      MontarTagInscricaoMunicipal(e.InscMun, p2) +
      ElementoXml(p2 + "QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
      ElementoXml(p2 + "ListaRps", p.Xml) +
      ElementoXml(p2 + "Id", "Lote_" + EscaparValorXml(r.NumeroLote)) +
      ElementoXml(p2 + "Versao", EscaparValorXml(ConfigWebServices().VersaoDados)) + "</" +
      p.Prefixo + "LoteRps></" + raiz + ">";
}

// ---- PublicSoft: REST paths and token ----------------------------------------------------

void TRUViNFSeProviderProdataFamilia::PrepararEmitir(TNFSeEmiteResponse& r) {
  TRUViNFSeProviderABRASFv2::PrepararEmitir(r);
  path_ = r.ModoEnvio == meLoteSincrono ? "/api/enviar-lote-rps-sincrono-envio"
          : r.ModoEnvio == meUnitario   ? "/api/gerar-nfse-envio"
                                        : "/api/enviar-lote-rps-envio";
}

#define QV_PUBLICSOFT_CAMINHO(Passo, Resposta, Caminho)                         \
  void TRUViNFSeProviderProdataFamilia::Passo(Resposta& r) {                    \
    TRUViNFSeProviderABRASFv2::Passo(r);                                        \
    path_ = Caminho;                                                            \
  }
QV_PUBLICSOFT_CAMINHO(PrepararConsultaLoteRps, TNFSeConsultaLoteRpsResponse,
                      "/api/consultar-lote-rps-envio")
QV_PUBLICSOFT_CAMINHO(PrepararConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse,
                      "/api/consultar-nfse-rps-envio")
QV_PUBLICSOFT_CAMINHO(PrepararConsultaNFSeServicoPrestado, TNFSeConsultaNFSeResponse,
                      "/api/consultar-nfse-servico-prestado-envio")
QV_PUBLICSOFT_CAMINHO(PrepararConsultaNFSeServicoTomado, TNFSeConsultaNFSeResponse,
                      "/api/consultar-nfse-servico-tomado-envio")
QV_PUBLICSOFT_CAMINHO(PrepararCancelaNFSe, TNFSeCancelaNFSeResponse, "/api/cancelar-nfse-envio")
QV_PUBLICSOFT_CAMINHO(PrepararSubstituiNFSe, TNFSeSubstituiNFSeResponse,
                      "/api/substituir-nfse-envio")
#undef QV_PUBLICSOFT_CAMINHO

// No message: the credentials travel in the headers.
void TRUViNFSeProviderProdataFamilia::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  if (membro_->id != ipPublicSoft) {
    TRUViNFSeProviderABRASFv2::PrepararGerarToken(r);
    return;
  }
  r.Clear();
  r.ArquivoEnvio.clear();
  path_ = "/api/gerar-token";
}

// The Mensagem of the answer is the token, unless it speaks of an error ("erro" in any case)
// or stands in a message list: then the answer's messages, or that text when it lists none.
// An answer without token is an error, never a success with an empty token.
void TRUViNFSeProviderProdataFamilia::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  if (membro_->id != ipPublicSoft) return;
  if (r.ArquivoRetorno.empty()) {
    AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    return;
  }
  const std::string mensagem = MensagemDaResposta(r.ArquivoRetorno);
  // A message list (a text answer comes as one) is never a token.
  const bool lista = rtl::LowerCase(r.ArquivoRetorno).find("<listamensagemretorno") !=
                     std::string::npos;
  if (!lista && rtl::LowerCase(mensagem).find("erro") == std::string::npos) {
    if (mensagem.empty())
      AdicionarErro(r, "X214", "Não foi retornado nenhum Token.");
    else
      r.Token = mensagem;
    return;
  }
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
  });
  if (r.Erros.Count() == 0) AdicionarErro(r, "", mensagem);
}

std::string TRUViNFSeProviderProdataFamilia::TipoRPSToStr(TTipoRPS t) {
  if (membro_->id != ipSigep) return TRUViNFSeProviderABRASFv2::TipoRPSToStr(t);
  switch (t) {
    case trRPS: return "R1";
    case trNFConjugada: return "R2";
    case trCupom: return "R3";
    default: return "";
  }
}

TTipoRPS TRUViNFSeProviderProdataFamilia::StrToTipoRPS(bool& ok, const std::string& s) {
  if (membro_->id != ipSigep) return TRUViNFSeProviderABRASFv2::StrToTipoRPS(ok, s);
  ok = true;
  if (s == "R1") return trRPS;
  if (s == "R2") return trNFConjugada;
  if (s == "R3") return trCupom;
  ok = s.empty();
  return trNone;
}

std::string TRUViNFSeProviderProdataFamilia::StatusRPSToStr(TStatusRPS t) {
  if (membro_->id != ipSigep) return TRUViNFSeProviderABRASFv2::StatusRPSToStr(t);
  return t == srCancelado ? "CA" : "CO";
}

TStatusRPS TRUViNFSeProviderProdataFamilia::StrToStatusRPS(bool& ok, const std::string& s) {
  if (membro_->id != ipSigep) return TRUViNFSeProviderABRASFv2::StrToStatusRPS(ok, s);
  ok = s == "CO" || s == "CA";
  return s == "CA" ? srCancelado : srNormal;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderProdataFamilia, TNFSeW_ProdataFamilia, TNFSeR_ProdataFamilia)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderProdataFamilia::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  if (membro_->forma == fmpRest)
    return std::make_unique<TClientePublicSoft>(Owner(), metodo, url + path_);
  const std::string ajuste = AjusteDoFornecedor(*this);
  return std::make_unique<TClienteProdata>(Owner(), metodo, url, *membro_, ajuste,
                                           ConfigGeral().Params.ValorParametro("ResponseTag"));
}

}  // namespace nfse

#include "fiscal/nfse/provider/nfsex_provider_base.h"

#include <iterator>
#include <string_view>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using detail::TextoDe;
using detail::TextoDoPar;
using detail::TPar;
using detail::ValorDe;
using detail::ValorDoPar;

[[noreturn]] void NaoDisponivelProviderBase(const char* operacao) {
  throw ERUViNFSeException(std::string(operacao) +
                           ": operação do provedor NFS-e não disponível nesta versão");
}

// The national services a municipality may send to "PadraoNacional", in reading order.
constexpr const char* kServicosNacionais[] = {
    "ConsultarNFSeRPS", "ConsultarNFSePorChave", "EnviarEvento", "ConsultarEvento",
    "ConsultarDFe",     "ConsultarParam",        "ObterDANFSE"};

std::string ComDelimitador(const std::string& pasta) {
  return rtl::IncludeTrailingPathDelimiter(rtl::Trim(pasta));
}

// ---- Base code tables ------------------------------------------------------------------------

constexpr std::string_view kSituacaoLoteRps[] = {"1", "2", "3", "4"};
constexpr std::string_view kSituacaoLoteRpsDescr[] = {
    "Lote Não Recebido", "Lote Não Processado", "Lote Processado com Erro",
    "Lote Processado com Sucesso"};
constexpr std::string_view kSimNao[] = {"1", "2"};
// An empty text reads as snNao as well.
constexpr TPar<TnfseSimNao> kSimNaoLeitura[] = {{"1", snSim}, {"2", snNao}, {"", snNao}};
QV_NFSE_TEXTOS(kSimNaoOpc, snoNenhum, "1", "2", "");
QV_NFSE_TEXTOS(kRegimeEspecial, retOutros, "", "1", "2", "3", "4", "5", "6", "7", "8", "9",
               "10", "11", "12", "13", "14");
constexpr std::string_view kRegimeEspecialDescr[] = {
    "", "1 - Microempresa municipal", "2 - Estimativa", "3 - Sociedade de profissionais",
    "4 - Cooperativa", "5 - Microempresário Individual (MEI)",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)", "7 - Lucro Real",
    "8 - Lucro Presumido", "9 - Simples Nacional", "10 - Imune",
    "11 - Empresa Individual de Resp. Limitada (EIRELI)", "12 - Empresa de Pequeno Porte (EPP)",
    "13 - Microempresário", "14 - Outros/Sem Vinculo"};
constexpr std::string_view kSituacaoTributaria[] = {"1", "2", "3", ""};
constexpr std::string_view kSituacaoTributariaDescr[] = {"1 - Sim", "2 - Nao",
                                                         "3 - Substituicao"};
// An empty text reads as rtPrestador, the first member with that code.
QV_NFSE_TEXTOS(kResponsavelRetencao, rtNenhum, "1", "", "2", "");
constexpr std::string_view kResponsavelRetencaoDescr[] = {"1 - Tomador", "3 - Prestador",
                                                          "2 - Intermediário"};
QV_NFSE_TEXTOS(kTipoPessoa, tpPJforaPais, "1", "2", "3", "4", "5");
QV_NFSE_TEXTOS(kExigibilidadeISS, exiISSFixo, "1", "2", "3", "4", "5", "6", "7", "8");
QV_NFSE_TEXTOS(kExigibilidadeISSDescr, exiISSFixo, "1 - Exigível", "2 - Não Incidência",
               "3 - Isenção", "4 - Exportação", "5 - Imunidade",
               "6 - Suspensa Decisao Judicial", "7 - Suspensa Processo Administrativo",
               "8 - ISS Fixo");
QV_NFSE_TEXTOS(kTipoRPS, trNone, "1", "2", "3", "0");
constexpr std::string_view kSituacaoTrib[] = {"tp", "tt", "is", "im", "nt"};
QV_NFSE_TEXTOS(kTributacao, ttMEI, "C", "E", "F", "K", "N", "T", "G", "H", "M");
QV_NFSE_TEXTOS(kTributacaoDescr, ttMEI, "C - Isenta de ISS", "E - Não Incidência no Município",
               "F - Imune", "K - Exigibilidade Susp.Dec.J/Proc.A", "N - Não Tributável",
               "T - Tributável", "G - Tributável Fixo", "H - Tributável S.N.",
               "M - Micro Empreendedor Individual(MEI)");
constexpr TPar<TTipoDeducao> kTipoDeducao[] = {
    {"1", tdNenhum},     {"2", tdMateriais},      {"3", tdPercentual},   {"4", tdValor},
    {"5", tdPercMateriais}, {"6", tdVeiculacao}, {"7", tdIntermediacao}};
QV_NFSE_TEXTOS(kDeducaoPor, dpValor, "", "Percentual", "Valor");
constexpr std::string_view kTipoTributacaoRPS[] = {"T", "F", "A", "B", "M", "N", "X", "V", "P"};
constexpr TPar<TnfseCondicaoPagamento> kCondicaoPag[] = {
    {"1", cpAVista}, {"2", cpNaApresentacao}, {"3", cpAPrazo}, {"4", cpCartaoDebito},
    {"5", cpCartaoCredito}};
QV_NFSE_TEXTOS(kStatusRPS, srCancelado, "1", "2");
QV_NFSE_TEXTOS(kTpDedRed, drOutrasDeducoes, "1", "2", "3", "4", "5", "6", "7", "8", "9", "99");

constexpr TPar<TnfseNaturezaOperacao> kNaturezaOperacaoDescr[] = {
    {"1 - Tributação no município", no1},
    {"2 - Tributação fora do município", no2},
    {"3 - Isenção", no3},
    {"4 - Imune", no4},
    {"5 - Exigibilidade susp. por decisão judicial", no5},
    {"6 - Exigibilidade susp. por proced. adm.", no6},
    {"5.1 - Tributacao No Municipio com retenção de ISS", no51},
    {"9 - Tributacao No Municipio Sem Retenção de ISS", no52},
    {"5.8 - Não tributável", no58},
    {"7 - Simples Nacional (Dentro Estado)", no59},
    {"6.1 - Tributacao No Municipio Com Retenção de ISS", no61},
    {"6.2 - Tributacao No Municipio Sem Retenção de ISS", no62},
    {"6.3 - Tributação fora do municipio com retenção de ISS", no63},
    {"6.4 - Tributacao fora do municipio sem retenção de ISS", no64},
    {"6.8 - Não tributável", no68},
    {"8 - Simples Nacional (Fora Estado)", no69},
    {"7.8 - Não tributável", no78},
    {"7.9 - Imposto recolhido pelo regime único de arrecadação", no79},
    {"101 - ISS devido no município", no101},
    {"103 - ISENTO", no103},
    {"106 - ISS FIXO", no106},
    {"107 - ISS devido para o Municipio (Simples Nacional)", no107},
    {"108 - ISS devido para outro Muinicipio (Simples Nacional)", no108},
    {"110 - ISS retido pelo tomador devido para outros municipios (Simples Nacional)", no110},
    {"111 - ISS RECOLHIDO NO PROJETO", no111},
    {"112 - ISS NÃO TRIBUTÁVEL", no112},
    {"113 - Nota Eletronica Avulsa", no113},
    {"104 - ISS devido para origem prestado outro Município", no114},
    {"115 - ISS devido para municipio, prestado em outro municipio", no115},
    {"121 - ISS Fixo (Sociedade de Profissionais)", no121},
    {"201 - ISS retido pelo tomador ou intermediário do serviço", no201},
    {"301 - Operação imune, isenta ou não tributada", no301},
    {"305 - Imunidade Tributária", no305},
    {"501 - ISS devido no município (Simples Nacional)", no501},
    {"511 - Prestação de serviço no município - iss mensal sem retenção na fonte", no511},
    {"512 - Prestação de serviço no município - iss mensal com retenção na fonte", no512},
    {"515 - Prestação de serviço iss distribuido por rateio com retenção na fonte", no515},
    {"521 - Construção civil - no município - iss mensal sem retenção na fonte", no521},
    {"522 - Construção civil - no município - iss mensal com retenção na fonte", no522},
    {"539 - Prestacao de serviço - recolhimento antecipado", no539},
    {"541 - MEI (Simples Nacional)", no541},
    {"549 - Prestacao de serviço - isento ou imune - nao tributavel", no549},
    {"601 - ISS retido pelo tomador ou intermediário do serviço (Simples Nacional)", no601},
    {"611 - Prestação de serviço em outro município - iss mensal sem retenção na fonte", no611},
    {"612 - Prestação de serviço em outro município - iss mensal com retenção na fonte", no612},
    {"613 - Prestação de serviço em outro município - iss mensal devido no local da "
     "prestaçâo",
     no613},
    {"615 - Prestação de serviço em outro município - devido em outro município - "
     "semretenção na fonte",
     no615},
    {"621 - Construção civil - outro município - iss mensal sem retenção na fonte", no621},
    {"622 - Construção civil - em outro município - iss mensal com retenção na fonte", no622},
    {"701 - Operação imune, isenta ou não tributada (Simples Nacional)", no701},
    {"711 - Prestação de serviço para o exterior - iss mensal sem retenção na fonte", no711},
    {"712 - Prestação de serviço para o exterior - iss mensal com retenção na fonte", no712},
    {"901 - ISS retido ou sujeito à substituição tributária devido no município", no901},
    {"902 - ISS retido ou sujeito à substituição tributária devido para outro município",
     no902},
    {"911 - Prestação de serviço não enquadrada nas situações anteriores - sem retenção",
     no911},
    {"912 - Prestação de serviço não enquadrada nas situações anteriores - com retenção",
     no912},
    {"921 - ISS a ser recolhido pelo prestador do serviço", no921},
    {"931 - Serviço imune, isento ou não tributado", no931},
    {"951 - ISS retido ou sujeito à substituição tributária no município (prestador optante "
     "pelo Simples Nacional)",
     no951},
    {"952 - ISS retido ou sujeito à substituição tributária, devido para outro município "
     "(prestador optante pelo Simples",
     no952},
    {"971 - ISS a ser recolhido pelo prestador do serviço (prestador optante pelo Simples "
     "Nacional)",
     no971},
    {"981 - Serviço imune, isento ou não tributado (prestador optante pelo Simples Nacional)",
     no981},
    {"991 - Nota Fiscal de Serviços Avulsa (ISS pago antecipadamente pelo prestador)", no991},
};

}  // namespace

// ---- Life and configuration ------------------------------------------------------------------

TRUViNFSeXProvider::TRUViNFSeXProvider(TRUViNFSeX* owner) : owner_(owner) {
  if (owner_ == nullptr) throw dfe::ERUViDFeException("Componente RUViNFSeX não informado");
}

TRUViNFSeXProvider::~TRUViNFSeXProvider() = default;

void TRUViNFSeXProvider::DefinirConfiguracao() {
  const TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TGeralConfNFSe& geral = conf.Geral();

  TConfigGeral& g = configGeral_;
  g.Identificador = "Id";
  g.QuebradeLinha = ";";
  g.UseCertificateHTTP = true;
  g.UseAuthorizationHeader = false;
  g.NumMaxRpsGerar = 1;
  g.NumMaxRpsEnviar = 50;
  g.NumMinRpsEnviar = 1;
  g.TabServicosExt = false;
  g.ModoEnvio = meAutomatico;
  g.ConsultaSitLote = false;
  g.ConsultaLote = true;
  g.ConsultaNFSe = true;
  g.ConsultaPorFaixa = false;
  g.CancPreencherMotivo = false;
  g.CancPreencherSerieNfse = false;
  g.CancPreencherCodVerificacao = false;
  g.ConsultaPorFaixaPreencherNumNfseFinal = false;
  g.Provedor = geral.Provedor();
  g.Versao = geral.Versao();
  g.xMunicipio = geral.xMunicipio();
  g.Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? dfe::taProducao : dfe::taHomologacao;
  g.CodIBGE = rtl::IntToStr(geral.CodigoMunicipio());
  g.DetalharServico = false;
  g.IniTabServicos = conf.Arquivos().IniTabServicos();
  for (TFormatoArq* f : {&g.FormatoArqEnvio, &g.FormatoArqRetorno, &g.FormatoArqEnvioSoap,
                         &g.FormatoArqRetornoSoap, &g.FormatoArqRecibo, &g.FormatoArqNota,
                         &g.FormatoArqEvento})
    *f = tfaXml;
  g.ImprimirOptanteSN = true;
  g.Autenticacao = TRUViNFSeXAutenticacao{};
  g.Autenticacao.RequerCertificado = true;
  g.ServicosDisponibilizados = TRUViNFSeXServicosDispobilizados{};
  g.Particularidades = TRUViNFSeXParticularidades{};

  TConfigMsgDados& m = configMsgDados_;
  m.Prefixo.clear();
  m.PrefixoTS.clear();
  m.UsarNumLoteConsLote = false;
  const auto elemento = [](TDocElement& e, const char* inf, const char* doc) {
    e = TDocElement{"", inf, doc};
  };
  elemento(m.XmlRps, "InfRps", "Rps");
  elemento(m.LoteRps, "LoteRps", "EnviarLoteRpsEnvio");
  elemento(m.LoteRpsSincrono, "LoteRps", "EnviarLoteRpsSincronoEnvio");
  elemento(m.ConsultarSituacao, "", "ConsultarSituacaoLoteRpsEnvio");
  elemento(m.ConsultarLote, "", "ConsultarLoteRpsEnvio");
  elemento(m.ConsultarNFSeRps, "", "ConsultarNfseRpsEnvio");
  elemento(m.ConsultarNFSe, "", "ConsultarNfseEnvio");
  elemento(m.ConsultarNFSePorChave, "", "");
  elemento(m.ConsultarNFSePorFaixa, "", "ConsultarNfseFaixaEnvio");
  elemento(m.ConsultarNFSeServicoPrestado, "", "ConsultarNfseServicoPrestadoEnvio");
  elemento(m.ConsultarNFSeServicoTomado, "", "ConsultarNfseServicoTomadoEnvio");
  elemento(m.ConsultarLinkNFSe, "", "");
  elemento(m.CancelarNFSe, "InfPedidoCancelamento", "Pedido");
  elemento(m.GerarNFSe, "", "GerarNfseEnvio");
  elemento(m.SubstituirNFSe, "SubstituicaoNfse", "SubstituirNfseEnvio");
  for (TDocElement* e : {&m.AbrirSessao, &m.FecharSessao, &m.GerarToken, &m.EnviarEvento,
                         &m.ConsultarEvento, &m.ConsultarDFe, &m.ConsultarParam,
                         &m.ConsultarSeqRps, &m.ObterDANFSE})
    elemento(*e, "", "");

  configAssinar_ = TConfigAssinar{};
  configAssinar_.IncluirURI = true;
  configAssinar_.Assinaturas = geral.Assinaturas();

  DefinirTodosSchemas("nfse.xsd");
  configWebServices_.AtribVerLote.clear();
  LerURLsDoMunicipio();
}

void TRUViNFSeXProvider::LerURLsDoMunicipio() {
  const TConfiguracoesNFSe& conf = owner_->Configuracoes();
  rtl::TMemIniFile ini;
  ini.SetStrings(conf.WebServices().Params());
  const std::string municipio = rtl::IntToStr(conf.Geral().CodigoMunicipio());
  const std::string provedor = conf.Geral().xProvedor();
  TConfigWebServices& ws = configWebServices_;

  ws.LoadUrlProducao(ini, municipio);
  ws.LoadUrlHomologacao(ini, municipio);
  ws.LoadLinkUrlProducao(ini, municipio);
  ws.LoadLinkUrlHomologacao(ini, municipio);
  ws.LoadXMLNameSpaceProducao(ini, municipio);
  ws.LoadXMLNameSpaceHomologacao(ini, municipio);
  ws.LoadNameSpaceProducao(ini, municipio);
  ws.LoadNameSpaceHomologacao(ini, municipio);
  ws.LoadSoapActionProducao(ini, municipio);
  ws.LoadSoapActionHomologacao(ini, municipio);
  configGeral_.LoadParams(ini, municipio);

  const std::string paramsMunicipio = ini.ReadString(municipio, "Params", "");
  const bool soDoMunicipio = paramsMunicipio.find('*') != std::string::npos;
  // Appended after the municipality's, so a name in both answers with the municipality's.
  configGeral_.LoadParams(ini, provedor);
  const std::string paramsAPI =
      soDoMunicipio ? paramsMunicipio
                    : paramsMunicipio + ini.ReadString(provedor, "Params", "");
  const bool apiPropria = paramsAPI.find("APIPropria:") != std::string::npos;
  const bool nacional = conf.Geral().Provedor() == proPadraoNacional;

  const bool semProducao = ini.ReadString(municipio, "ProRecepcionar", "").empty();
  const bool semHomologacao = ini.ReadString(municipio, "HomRecepcionar", "").empty();
  if (semProducao || (nacional && !apiPropria)) ws.LoadUrlProducao(ini, provedor);
  if (semHomologacao || (nacional && !apiPropria)) ws.LoadUrlHomologacao(ini, provedor);
  if (ws.Producao.LinkURL.empty() || nacional) ws.LoadLinkUrlProducao(ini, provedor);
  if (ws.Homologacao.LinkURL.empty() || nacional) ws.LoadLinkUrlHomologacao(ini, provedor);

  if (!soDoMunicipio) {
    const TRUViNFSeXConfigParams& p = configGeral_.Params;
    for (const char* servico : kServicosNacionais) {
      if (p.ParamTemValor("ServicosPadraoNacional", servico) &&
          !p.ParamTemValor("ServicosAPIPropria", servico)) {
        ws.LoadUrlProducaoAPIPadraoNacional(ini, servico);
        ws.LoadUrlHomologacaoAPIPadraoNacional(ini, servico);
      }
    }
    const bool linkNacional = p.ParamTemValor("ServicosPadraoNacional", "LinkNFSe");
    if (ws.Producao.LinkURL.empty() && linkNacional)
      ws.Producao.LinkURL = ini.ReadString("PadraoNacional", "ProLinkURL", "");
    if (ws.Homologacao.LinkURL.empty() && linkNacional)
      ws.Homologacao.LinkURL = ini.ReadString("PadraoNacional", "HomLinkURL", "");
  }

  if (ws.Producao.XMLNameSpace.empty()) ws.LoadXMLNameSpaceProducao(ini, provedor);
  if (ws.Homologacao.XMLNameSpace.empty()) ws.LoadXMLNameSpaceHomologacao(ini, provedor);
  if (ws.Producao.NameSpace.empty()) ws.LoadNameSpaceProducao(ini, provedor);
  if (ws.Homologacao.NameSpace.empty()) ws.LoadNameSpaceHomologacao(ini, provedor);
  if (ws.Producao.SoapAction.empty()) ws.LoadSoapActionProducao(ini, provedor);
  if (ws.Homologacao.SoapAction.empty()) ws.LoadSoapActionHomologacao(ini, provedor);
}

std::string TRUViNFSeXProvider::ObterURLServico(TMetodo metodo) const {
  const TWebserviceInfo& w = owner_->Configuracoes().WebServices().AmbienteCodigo() == 2
                                 ? configWebServices_.Homologacao
                                 : configWebServices_.Producao;
  switch (metodo) {
    case tmRecepcionar: return w.Recepcionar;
    case tmConsultarSituacao: return w.ConsultarSituacao;
    case tmConsultarLote: return w.ConsultarLote;
    case tmConsultarNFSePorRps: return w.ConsultarNFSeRps;
    case tmConsultarNFSe: return w.ConsultarNFSe;
    case tmConsultarNFSePorFaixa: return w.ConsultarNFSePorFaixa;
    case tmConsultarNFSeServicoPrestado: return w.ConsultarNFSeServicoPrestado;
    case tmConsultarNFSeServicoTomado: return w.ConsultarNFSeServicoTomado;
    case tmCancelarNFSe: return w.CancelarNFSe;
    case tmGerar: return w.GerarNFSe;
    case tmRecepcionarSincrono: return w.RecepcionarSincrono;
    case tmSubstituirNFSe: return w.SubstituirNFSe;
    case tmAbrirSessao: return w.AbrirSessao;
    case tmFecharSessao: return w.FecharSessao;
    case tmTeste: return w.TesteEnvio;
    case tmGerarToken: return w.GerarToken;
    case tmEnviarEvento: return w.EnviarEvento;
    case tmConsultarEvento: return w.ConsultarEvento;
    case tmConsultarDFe: return w.ConsultarDFe;
    case tmConsultarParam: return w.ConsultarParam;
    case tmConsultarSeqRps: return w.ConsultarSeqRps;
    case tmConsultarLinkNFSe: return w.ConsultarLinkNFSe;
    case tmConsultarNFSePorChave: return w.ConsultarNFSePorChave;
    case tmObterDANFSE: return w.ObterDANFSE;
    case tmGerarLote:
    case tmTodos: break;
  }
  return "";
}

std::string TRUViNFSeXProvider::URLObrigatoria(TMetodo metodo) const {
  const std::string url = ObterURLServico(metodo);
  if (!url.empty()) return url;
  throw ERUViNFSeException(configGeral_.Ambiente == dfe::taHomologacao
                               ? "Não informado a URL de Homologação, favor entrar em contato com "
                                 "a Prefeitura ou Provedor."
                               : "Não informado a URL de Produção, favor entrar em contato com a "
                                 "Prefeitura ou Provedor.");
}

void TRUViNFSeXProvider::DefinirTodosSchemas(const std::string& nome) {
  TConfigSchemas& s = configSchemas_;
  for (std::string* arquivo :
       {&s.Recepcionar, &s.ConsultarSituacao, &s.ConsultarLote, &s.ConsultarNFSeRps,
        &s.ConsultarNFSe, &s.ConsultarNFSePorChave, &s.ConsultarNFSePorFaixa,
        &s.ConsultarNFSeServicoPrestado, &s.ConsultarNFSeServicoTomado, &s.CancelarNFSe,
        &s.GerarNFSe, &s.RecepcionarSincrono, &s.SubstituirNFSe, &s.AbrirSessao,
        &s.FecharSessao, &s.Teste, &s.GerarToken, &s.EnviarEvento, &s.ConsultarEvento,
        &s.ConsultarDFe, &s.ConsultarParam, &s.ConsultarSeqRps, &s.ConsultarLinkNFSe,
        &s.ObterDANFSE})
    *arquivo = nome;
  s.Validar = true;
}

void TRUViNFSeXProvider::DefinirTodosNameSpaces(const std::string& namespaceURI) {
  TConfigMsgDados& m = configMsgDados_;
  for (TDocElement* e :
       {&m.XmlRps, &m.LoteRps, &m.LoteRpsSincrono, &m.ConsultarSituacao, &m.ConsultarLote,
        &m.ConsultarNFSeRps, &m.ConsultarNFSe, &m.ConsultarNFSePorChave,
        &m.ConsultarNFSePorFaixa, &m.ConsultarNFSeServicoPrestado,
        &m.ConsultarNFSeServicoTomado, &m.ConsultarLinkNFSe, &m.CancelarNFSe, &m.GerarNFSe,
        &m.SubstituirNFSe, &m.AbrirSessao, &m.FecharSessao, &m.GerarToken, &m.EnviarEvento,
        &m.ConsultarEvento, &m.ConsultarDFe, &m.ConsultarParam, &m.ConsultarSeqRps,
        &m.ObterDANFSE})
    e->xmlns = namespaceURI;
  defaultNameSpaceURI_ = namespaceURI;
}

std::string TRUViNFSeXProvider::GetSchemaPath() {
  const TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TGeralConfNFSe& geral = conf.Geral();
  const std::string pasta = ComDelimitador(
      conf.Arquivos().PathSchemas() + (geral.APIPropria() ? "PadraoNacional" : geral.xProvedor()));
  return ComDelimitador(pasta + VersaoNFSeToStr(geral.Versao()));
}

// ---- Responses -------------------------------------------------------------------------------

TNFSeEmiteResponse& TRUViNFSeXProvider::GerarResponse() const { return owner_->WebService().Gerar; }
TNFSeEmiteResponse& TRUViNFSeXProvider::EmiteResponse() const { return owner_->WebService().Emite; }
TNFSeConsultaSituacaoResponse& TRUViNFSeXProvider::ConsultaSituacaoResponse() const {
  return owner_->WebService().ConsultaSituacao;
}
TNFSeConsultaLoteRpsResponse& TRUViNFSeXProvider::ConsultaLoteRpsResponse() const {
  return owner_->WebService().ConsultaLoteRps;
}
TNFSeConsultaNFSeporRpsResponse& TRUViNFSeXProvider::ConsultaNFSeporRpsResponse() const {
  return owner_->WebService().ConsultaNFSeporRps;
}
TNFSeConsultaNFSeResponse& TRUViNFSeXProvider::ConsultaNFSeResponse() const {
  return owner_->WebService().ConsultaNFSe;
}
TNFSeConsultaLinkNFSeResponse& TRUViNFSeXProvider::ConsultaLinkNFSeResponse() const {
  return owner_->WebService().ConsultaLinkNFSe;
}
TNFSeCancelaNFSeResponse& TRUViNFSeXProvider::CancelaNFSeResponse() const {
  return owner_->WebService().CancelaNFSe;
}
TNFSeSubstituiNFSeResponse& TRUViNFSeXProvider::SubstituiNFSeResponse() const {
  return owner_->WebService().SubstituiNFSe;
}
TNFSeGerarTokenResponse& TRUViNFSeXProvider::GerarTokenResponse() const {
  return owner_->WebService().GerarToken;
}
TNFSeEnviarEventoResponse& TRUViNFSeXProvider::EnviarEventoResponse() const {
  return owner_->WebService().EnviarEvento;
}
TNFSeConsultarEventoResponse& TRUViNFSeXProvider::ConsultarEventoResponse() const {
  return owner_->WebService().ConsultarEvento;
}
TNFSeConsultarDFeResponse& TRUViNFSeXProvider::ConsultarDFeResponse() const {
  return owner_->WebService().ConsultarDFe;
}
TNFSeConsultarParamResponse& TRUViNFSeXProvider::ConsultarParamResponse() const {
  return owner_->WebService().ConsultarParam;
}
TNFSeConsultarSeqRpsResponse& TRUViNFSeXProvider::ConsultarSeqRpsResponse() const {
  return owner_->WebService().ConsultarSeqRps;
}
TNFSeObterDANFSEResponse& TRUViNFSeXProvider::ObterDANFSEResponse() const {
  return owner_->WebService().ObterDANFSE;
}

// ---- Documents and services: the pipeline's ---------------------------------------------------

std::unique_ptr<TNFSeWClass> TRUViNFSeXProvider::CriarGravadorXml(TNFSe&) {
  NaoDisponivelProviderBase("CriarGravadorXml");
}

std::unique_ptr<TNFSeRClass> TRUViNFSeXProvider::CriarLeitorXml(TNFSe&) {
  NaoDisponivelProviderBase("CriarLeitorXml");
}

void TRUViNFSeXProvider::PrepararGravador(TNFSeWClass& w, TNFSe& aNFSe) const {
  const TConfiguracoesNFSe& conf = owner_->Configuracoes();
  const TGeralConfNFSe& geral = conf.Geral();
  const TEmitenteConfNFSe& emitente = geral.Emitente();
  w.SetNFSe(aNFSe);
  w.Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? dfe::taProducao : dfe::taHomologacao;
  w.CodMunEmit = geral.CodigoMunicipio();
  w.CNPJPrefeitura = geral.CNPJPrefeitura();
  w.CNPJEmitente = emitente.CNPJ;
  w.Usuario = emitente.WSUser;
  w.Senha = emitente.WSSenha;
  w.ChaveAcesso = emitente.WSChaveAcesso;
  w.ChaveAutoriz = emitente.WSChaveAutoriz;
  w.FraseSecreta = emitente.WSFraseSecr;
  w.Provedor = geral.Provedor();
  w.VersaoNFSe = geral.Versao();
  w.IniParams = &geral.PIniParams();
  w.FormatoDiscriminacao = geral.FormatoDiscriminacao();
  w.TimeZoneConf = conf.WebServices().TimeZoneConf();
  TXmlWriterOptions& op = w.Opcoes();
  op.FormatoAlerta = geral.FormatoAlerta();
  op.RetirarAcentos = geral.RetirarAcentos();
  op.RetirarEspacos = geral.RetirarEspacos();
  op.IdentarXML = geral.IdentarXML();
  op.QuebraLinha = conf.WebServices().QuebradeLinha();
}

void TRUViNFSeXProvider::PrepararLeitor(TNFSeRClass& r, TNFSe& aNFSe,
                                        const std::string& texto) const {
  const TConfiguracoesNFSe& conf = owner_->Configuracoes();
  r.SetNFSe(aNFSe);
  r.SetArquivo(texto);
  r.Ambiente = conf.WebServices().AmbienteCodigo() == 1 ? dfe::taProducao : dfe::taHomologacao;
  r.Provedor = conf.Geral().Provedor();
  r.IniParams = &conf.Geral().PIniParams();
}

bool TRUViNFSeXProvider::GerarXml(TNFSe& aNFSe, std::string& aXml, std::string& aAlerts) {
  std::unique_ptr<TNFSeWClass> w = CriarGravadorXml(aNFSe);
  PrepararGravador(*w, aNFSe);
  const bool gerado = w->GerarXml();
  aXml = w->ConteudoTxt();
  if (aXml.empty()) {
    if (w->Opcoes().IdentarXML)
      w->Document().SetSaveOptions(w->Document().SaveOptions() | dfe::xsoFormat);
    aXml = w->Document().Xml();
  }
  aAlerts = w->ListaDeAlertas().Text();
  return gerado;
}

bool TRUViNFSeXProvider::LerXML(const std::string& aXML, TNFSe& aNFSe, TtpXML& aTipo,
                                std::string& aXmlTratado) {
  std::unique_ptr<TNFSeRClass> r = CriarLeitorXml(aNFSe);
  PrepararLeitor(*r, aNFSe, aXML);
  const bool lido = r->LerXml();
  aTipo = r->tpXML;
  aXmlTratado = r->Arquivo();
  if (aNFSe.Tomador.RazaoSocial.empty()) aNFSe.Tomador.RazaoSocial = "Tomador Não Identificado";
  return lido;
}

std::string TRUViNFSeXProvider::GerarIni(TNFSe& aNFSe) {
  std::unique_ptr<TNFSeWClass> w = CriarGravadorXml(aNFSe);
  PrepararGravador(*w, aNFSe);
  const TGeralConfNFSe& geral = owner_->Configuracoes().Geral();
  w->Opcoes().GerarTodasSecoes = geral.GerarTodasSecoes();
  w->Opcoes().Documentar = geral.Documentar();
  return w->GerarIni();
}

bool TRUViNFSeXProvider::LerIni(const std::string& aINI, TNFSe& aNFSe) {
  std::unique_ptr<TNFSeRClass> r = CriarLeitorXml(aNFSe);
  PrepararLeitor(*r, aNFSe, aINI);
  return r->LerIni();
}

// ---- Conversions -----------------------------------------------------------------------------

std::string TRUViNFSeXProvider::SituacaoLoteRpsToStr(TSituacaoLoteRps t) {
  return TextoDe(kSituacaoLoteRps, t);
}
TSituacaoLoteRps TRUViNFSeXProvider::StrToSituacaoLoteRps(bool& ok, const std::string& s) {
  return ValorDe<TSituacaoLoteRps>(ok, s, kSituacaoLoteRps);
}
std::string TRUViNFSeXProvider::SituacaoLoteRpsToDescr(TSituacaoLoteRps t) {
  return TextoDe(kSituacaoLoteRpsDescr, t);
}

std::string TRUViNFSeXProvider::SimNaoToStr(TnfseSimNao t) { return TextoDe(kSimNao, t); }
TnfseSimNao TRUViNFSeXProvider::StrToSimNao(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kSimNaoLeitura);
}
std::string TRUViNFSeXProvider::SimNaoDescricao(TnfseSimNao t) {
  return t == snSim ? "Sim" : "Não";
}

std::string TRUViNFSeXProvider::SimNaoOpcToStr(TnfseSimNaoOpc t) { return TextoDe(kSimNaoOpc, t); }
TnfseSimNaoOpc TRUViNFSeXProvider::StrToSimNaoOpc(bool& ok, const std::string& s) {
  return ValorDe<TnfseSimNaoOpc>(ok, s, kSimNaoOpc);
}

std::string TRUViNFSeXProvider::RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) {
  return TextoDe(kRegimeEspecial, t);
}
TnfseRegimeEspecialTributacao TRUViNFSeXProvider::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return ValorDe<TnfseRegimeEspecialTributacao>(ok, s, kRegimeEspecial);
}
std::string TRUViNFSeXProvider::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  return TextoDe(kRegimeEspecialDescr, t);
}

std::string TRUViNFSeXProvider::SituacaoTributariaToStr(TnfseSituacaoTributaria t) {
  return TextoDe(kSituacaoTributaria, t);
}
TnfseSituacaoTributaria TRUViNFSeXProvider::StrToSituacaoTributaria(bool& ok,
                                                                    const std::string& s) {
  return ValorDe<TnfseSituacaoTributaria>(ok, s, kSituacaoTributaria);
}
std::string TRUViNFSeXProvider::SituacaoTributariaDescricao(TnfseSituacaoTributaria t) {
  return TextoDe(kSituacaoTributariaDescr, t);
}

std::string TRUViNFSeXProvider::ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) {
  return TextoDe(kResponsavelRetencao, t);
}
TnfseResponsavelRetencao TRUViNFSeXProvider::StrToResponsavelRetencao(bool& ok,
                                                                      const std::string& s) {
  return ValorDe<TnfseResponsavelRetencao>(ok, s, kResponsavelRetencao);
}
std::string TRUViNFSeXProvider::ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) {
  return TextoDe(kResponsavelRetencaoDescr, t);
}

std::string TRUViNFSeXProvider::NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) {
  return TextoDoPar(kNaturezaOperacaoDescr, t);
}

std::string TRUViNFSeXProvider::TipoPessoaToStr(TTipoPessoa t) { return TextoDe(kTipoPessoa, t); }
TTipoPessoa TRUViNFSeXProvider::StrToTipoPessoa(bool& ok, const std::string& s) {
  return ValorDe<TTipoPessoa>(ok, s, kTipoPessoa);
}

std::string TRUViNFSeXProvider::ExigibilidadeISSToStr(TnfseExigibilidadeISS t) {
  return TextoDe(kExigibilidadeISS, t);
}
TnfseExigibilidadeISS TRUViNFSeXProvider::StrToExigibilidadeISS(bool& ok,
                                                                const std::string& s) {
  return ValorDe<TnfseExigibilidadeISS>(ok, s, kExigibilidadeISS);
}
std::string TRUViNFSeXProvider::ExigibilidadeISSDescricao(TnfseExigibilidadeISS t) {
  return TextoDe(kExigibilidadeISSDescr, t);
}

std::string TRUViNFSeXProvider::TipoRPSToStr(TTipoRPS t) { return TextoDe(kTipoRPS, t); }
TTipoRPS TRUViNFSeXProvider::StrToTipoRPS(bool& ok, const std::string& s) {
  return ValorDe<TTipoRPS>(ok, s, kTipoRPS);
}

std::string TRUViNFSeXProvider::SituacaoTribToStr(TSituacaoTrib t) {
  return TextoDe(kSituacaoTrib, t);
}
TSituacaoTrib TRUViNFSeXProvider::StrToSituacaoTrib(bool& ok, const std::string& s) {
  return ValorDe<TSituacaoTrib>(ok, s, kSituacaoTrib);
}

std::string TRUViNFSeXProvider::TributacaoToStr(TTributacao t) { return TextoDe(kTributacao, t); }
TTributacao TRUViNFSeXProvider::StrToTributacao(bool& ok, const std::string& s) {
  return ValorDe<TTributacao>(ok, s, kTributacao);
}
std::string TRUViNFSeXProvider::TributacaoDescricao(TTributacao t) {
  return TextoDe(kTributacaoDescr, t);
}

std::string TRUViNFSeXProvider::TipoDeducaoToStr(TTipoDeducao t) {
  return TextoDoPar(kTipoDeducao, t);
}
TTipoDeducao TRUViNFSeXProvider::StrToTipoDeducao(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kTipoDeducao);
}

std::string TRUViNFSeXProvider::DeducaoPorToStr(TDeducaoPor t) { return TextoDe(kDeducaoPor, t); }
TDeducaoPor TRUViNFSeXProvider::StrToDeducaoPor(bool& ok, const std::string& s) {
  return ValorDe<TDeducaoPor>(ok, s, kDeducaoPor);
}

std::string TRUViNFSeXProvider::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  return TextoDe(kTipoTributacaoRPS, t);
}
TTipoTributacaoRPS TRUViNFSeXProvider::StrToTipoTributacaoRPS(bool& ok, const std::string& s) {
  return ValorDe<TTipoTributacaoRPS>(ok, s, kTipoTributacaoRPS);
}

std::string TRUViNFSeXProvider::CondicaoPagToStr(TnfseCondicaoPagamento t) {
  return TextoDoPar(kCondicaoPag, t);
}
TnfseCondicaoPagamento TRUViNFSeXProvider::StrToCondicaoPag(bool& ok, const std::string& s) {
  return ValorDoPar(ok, s, kCondicaoPag);
}

std::string TRUViNFSeXProvider::StatusRPSToStr(TStatusRPS t) { return TextoDe(kStatusRPS, t); }
TStatusRPS TRUViNFSeXProvider::StrToStatusRPS(bool& ok, const std::string& s) {
  return ValorDe<TStatusRPS>(ok, s, kStatusRPS);
}

std::string TRUViNFSeXProvider::tpDedRedToStr(TtpDedRed t) { return TextoDe(kTpDedRed, t); }
TtpDedRed TRUViNFSeXProvider::StrTotpDedRed(bool& ok, const std::string& s) {
  return ValorDe<TtpDedRed>(ok, s, kTpDedRed);
}

}  // namespace nfse

#include "fiscal/ciot/ws/ciot_web_services.h"

#include <exception>
#include <string>

#include "fiscal/ciot/ciot.h"
#include "fiscal/ciot/ciot_configuracoes.h"
#include "fiscal/ciot/ciot_exception.h"
#include "fiscal/ciot/contratos.h"
#include "fiscal/ciot/layouts/ciot_retorno.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace ciot {

namespace {

constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

std::string Declaracao(const std::string& prefixo, const std::string& ns) {
  return " xmlns:" + prefixo + "=\"" + ns + "\"";
}

std::string SemPrimeiraDeclaracao(const std::string& xml) {
  const std::size_t a = xml.find("<?");
  if (a == std::string::npos) return xml;
  const std::size_t b = xml.find("?>", a);
  return b == std::string::npos ? xml : xml.substr(0, a) + xml.substr(b + 2);
}

// The content of the answer's first Body element, whatever its prefix: its children as XML,
// or its text when it holds no element (a body that carries its message escaped); "" when
// the answer is not XML or has no body.
std::string ConteudoDoCorpo(const std::string& resposta) {
  dfe::TRUViXmlDocument doc;
  try {
    doc.LoadFromXml(resposta);
  } catch (const dfe::ERUViXmlException&) {
    return "";
  }
  std::vector<const dfe::TRUViXmlNode*> pilha;
  if (doc.Root() != nullptr) pilha.push_back(doc.Root());
  while (!pilha.empty()) {
    const dfe::TRUViXmlNode* no = pilha.back();
    pilha.pop_back();
    if (no->LocalName() == "Body")
      return no->Childrens().Count() > 0 ? no->InnerXml() : no->Content();
    const dfe::TRUViXMLNodeList& filhos = no->Childrens();
    for (int i = filhos.Count(); i-- > 0;) pilha.push_back(filhos.Items(i));
  }
  return "";
}

struct TOperacaoEFrete {
  const char* arquivo;  // ped-/res- suffix
  const char* metodo;
  const char* prefixoExtra;
  const char* caminhoExtra;  // root + caminho (+ metodo when comMetodo)
  bool comMetodo;
  const char* prefixoExtra2 = "";  // a second one, root + caminho + metodo
  const char* caminhoExtra2 = "";
};

bool OperacaoEFrete(TpOperacao op, TOperacaoEFrete& o) {
  switch (op) {
    case opLogin: o = {"Login", "Login", "", "", false}; return true;
    case opLogout: o = {"Logout", "Logout", "obj1", "/efrete/objects", false}; return true;
    case opGravarProprietario: o = {"GravarProp", "Gravar", "", "", false}; return true;
    case opGravarVeiculo: o = {"GravarVeic", "Gravar", "", "", false}; return true;
    case opGravarMotorista: o = {"GravarMot", "Gravar", "", "", false}; return true;
    case opAdicionar:
      o = {"AdicOperTransp", "AdicionarOperacaoTransporte", "adic", "/efrete/pefV2/", true,
           "adic1", "/efrete/pef/"};
      return true;
    case opAdicionarViagem:
      o = {"AdicViagem", "AdicionarViagem", "adic", "/efrete/pefV2/", true};
      return true;
    case opAdicionarPagamento:
      o = {"AdicPag", "AdicionarPagamento", "adic", "/efrete/pefV2/", true};
      return true;
    case opObterCodigoIOT:
      o = {"ObterCodigoIOT", "ObterCodigoIdentificacaoOperacaoTransportePorIdOperacaoCliente", "",
           "", false};
      return true;
    case opObterPdf:
      o = {"ObterOperTranspPDF", "ObterOperacaoTransportePdf", "", "", false};
      return true;
    case opRetificar:
      o = {"RetifOperTransp", "RetificarOperacaoTransporte", "ret", "/efrete/pefV2/", true};
      return true;
    case opCancelar:
      o = {"CancOperTransp", "CancelarOperacaoTransporte", "", "", false};
      return true;
    case opCancelarPagamento: o = {"CancPag", "CancelarPagamento", "", "", false}; return true;
    case opEncerrar:
      o = {"EncerOperTransp", "EncerrarOperacaoTransporte", "enc", "/efrete/pefV2/", true};
      return true;
    case opConsultarTipoCarga:
      o = {"ConsultarTipoCarga", "ConsultarTipoCarga", "", "", false};
      return true;
    case opAlterarDataLiberacaoPagamento:
      o = {"AlterarDataLiberacaoPagamento", "AlterarDataLiberacaoPagamento", "", "", false};
      return true;
    case opRegistrarQtdeMercadoriaDesembarque:
      o = {"RegistrarQtdeMercadoriaDesembarque", "RegistrarQuantidadeDaMercadoriaNoDesembarque",
           "reg", "/efrete/pefV2/objects/", true};
      return true;
    case opRegistrarPagamentoQuitacao:
      o = {"RegistrarPagamentoQuitacao", "RegistrarPagamentoQuitacao", "reg",
           "/efrete/pefV2/objects/", true};
      return true;
    default:
      return false;
  }
}

// The action base and the family's namespace declarations of an eFrete operation.
std::string FamiliaEFrete(TpOperacao op, const std::string& raiz, std::string& declaracoes) {
  const auto d = [&](const char* p, const char* caminho) {
    declaracoes += Declaracao(p, raiz + caminho);
  };
  switch (op) {
    case opLogin:
    case opLogout:
      d("log", "/efrete/logon");
      d("obj", "/efrete/logon/objects");
      return "/efrete/logon/";
    case opGravarProprietario:
      d("prop", "/efrete/proprietarios");
      d("obj", "/efrete/proprietarios/objects");
      d("obj1", "/efrete/objects");
      return "/efrete/proprietarios/";
    case opGravarVeiculo:
      d("veic", "/efrete/veiculos");
      d("obj", "/efrete/veiculos/objects");
      d("obj1", "/efrete/objects");
      return "/efrete/veiculos/";
    case opGravarMotorista:
      d("mot", "/efrete/motoristas");
      d("obj", "/efrete/motoristas/objects");
      d("obj1", "/efrete/objects");
      return "/efrete/motoristas/";
    case opAdicionar:
      d("pef", "/efrete/pefV2");
      d("obj", "/efrete/objects");
      d("obj1", "/efrete/pefV2/objects");
      d("obj2", "/efrete/pef/objects");
      return "/efrete/pefV2/";
    case opObterCodigoIOT:
    case opObterPdf:
    case opCancelar:
      d("pef", "/efrete/pefV2");
      d("obj", "/efrete/pef/objects");
      d("obj1", "/efrete/objects");
      return "/efrete/pefV2/";
    default:
      d("pef", "/efrete/pefV2");
      d("obj", "/efrete/pefV2/objects");
      d("obj1", "/efrete/objects");
      return "/efrete/pefV2/";
  }
}

const char* ArquivoPamcard(TpOperacao op) {
  switch (op) {
    case opAdicionar: return "InserirContratoFrete";
    case opAdicionarViagem: return "InsertTrip";
    case opAdicionarPagamento: return "PayParcel";
    case opObterCodigoIOT: return "FindFreightContract";
    case opCancelar: return "CancelTrip";
    case opEncerrar: return "CloseFreightContract";
    case opIncluirRota: return "InsertRoute";
    case opRoteirizar: return "Router";
    case opIncluirCartaoPortador: return "InsertCardFreight";
    case opConsultaViagem: return "FindTrip";
    case opConsultaParcela: return "FindParcelStatus";
    case opConsultarCartao: return "FindCard";
    case opConsultarConta: return "FindFavoredAccount";
    case opConsultarFavorecido: return "FindFavored";
    case opConsultarFrota: return "FindFleet";
    case opConsultarRNTRC: return "FindRNTRC";
    case opConsultarTAG: return "FindTag";
    case opPagamentoPedagio: return "PayToll";
    default: return "";
  }
}

const char* CaminhoAgencia(TpOperacao op) {
  switch (op) {
    case opAdicionar: return "DeclaracaoOperacaoTransporte";
    case opObterCodigoIOT:
    case opConsultarCIOTGerado: return "ConsultarCIOTGerado";
    case opRetificar: return "RetificacaoOperacaoTransporte";
    case opCancelar: return "CancelamentoOperacaoTransporte";
    case opEncerrar: return "EncerramentoOperacaoTransporte";
    case opConsultarFrota: return "ConsultarFrotaTransportador";
    case opConsultarSituacaoTransportador: return "ConsultarSituacaoTransportador";
    case opConsultarExcecao: return "ConsultarExcecao";
    default: return "";
  }
}

// The envelope attributes and names of the configured integrator (the free-form call too).
void EnvelopeDoIntegrador(TRUViCIOT& c, dfe::TDFeWebService& ws, std::string& nsPamcard) {
  if (c.Configuracoes().Geral().Integradora() == iPamcard) {
    nsPamcard = c.LerChaveDeParams("Namespace-Pamcard");
    ws.SetSoapVersion("soapenv");
    ws.SetSoapEnvelopeAtributtes(Declaracao("soapenv", kSoap11).substr(1) +
                                 Declaracao("web", nsPamcard));
  } else {
    ws.SetSoapVersion("soap");
    ws.SetSoapEnvelopeAtributtes(Declaracao("soap", kSoap11).substr(1));
  }
}

}  // namespace

// --- TCIOTWebService -----------------------------------------------------------------------

TCIOTWebService::TCIOTWebService(TRUViCIOT& owner) : dfe::TDFeWebService(owner), componente_(owner) {
  SetHeaderElement("");
  SetBodyElement("");
  SetMimeType("text/xml");
  SetSoapVersion("soap");
}

TCIOTWebService::~TCIOTWebService() = default;

void TCIOTWebService::Clear() {
  dfe::TDFeWebService::Clear();
  status_ = stCIOTIdle;
  usarGet_ = false;
}

void TCIOTWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  componente_.SetStatus(status_);
}

void TCIOTWebService::DefinirURL() {
  SetVersaoServico("");
  SetURL("");
  double versao = 0;
  std::string url;
  componente_.LerServicoDeParams(layout_, versao, url);
  SetVersaoServico(rtl::FormatFloat("0.00", versao, rtl::TFormatSettings::Invariant()));
  SetURL(url);
}

void TCIOTWebService::MontarEnvelopeSoap() {
  SetDadosMsg(SemPrimeiraDeclaracao(DadosMsg()));
  const TCIOTIntegradora integradora = componente_.Configuracoes().Geral().Integradora();
  if (integradora == iANTT) {
    SetEnvelopeSoap(DadosMsg());
    return;
  }
  const std::string& v = SoapVersion();
  const bool pamcard = integradora == iPamcard;
  SetEnvelopeSoap("<" + v + ":Envelope " + SoapEnvelopeAtributtes() + "><" + v + ":Header/><" + v +
                  ":Body>" + (pamcard ? "<web:execute>" : "") + DadosMsg() +
                  (pamcard ? "</web:execute>" : "") + "</" + v + ":Body></" + v + ":Envelope>");
}

void TCIOTWebService::EnviarEnvelope() {
  if (!usarGet_) {
    dfe::TDFeWebService::EnviarEnvelope();
    return;
  }
  SetRetWS("");
  SetRetornoWS("");
  const dfe::TCertificadosConf& certificados = Configuracoes().Certificados();
  const bool temCertificado = !certificados.NumeroSerie().empty() ||
                              !certificados.DadosPFX().empty() ||
                              !certificados.ArquivoPFX().empty();
  if (temCertificado && certificados.VerificarValidade()) {
    const rtl::TDateTime vencimento = Owner().SSL().CertDataVenc();
    if (rtl::Now() > vencimento)
      GerarException("Data de Validade do Certificado já expirou: " +
                     rtl::FormatDateTime("dd/mm/yyyy", vencimento, rtl::TFormatSettings::Brazil()));
  }
  for (;;) {
    try {
      const std::string resposta = Owner().SSL().HTTPGet(URL());
      const int status = Owner().SSL().HTTPResultCode();
      // An error page is no answer.
      if (status < 200 || status > 299)
        throw dfe::ERUViDFeException("HTTP " + std::to_string(status) + " em " + URL());
      SetRetornoWS(resposta);
      return;
    } catch (const std::exception&) {
      bool retentar = false, tratado = false;
      if (Owner().OnTransmitError())
        Owner().OnTransmitError()(Owner().SSL().HTTPResultCode(), Owner().SSL().InternalErrorCode(),
                                  URL(), EnvelopeSoap(), SoapAction(), retentar, tratado);
      if (retentar) continue;
      if (tratado) return;
      throw;
    }
  }
}

void TCIOTWebService::GravarEnvio() {
  if (ArqEnv().empty()) return;
  if (Configuracoes().Geral().Salvar())
    Owner().Gravar(GerarPrefixoArquivo() + "-" + ArqEnv() + ".xml", OcultarCredenciais(DadosMsg()));
  if (Configuracoes().WebServices().Salvar())
    Owner().Gravar(GerarPrefixoArquivo() + "-" + ArqEnv() + "-soap.xml",
                   OcultarCredenciais(EnvelopeSoap()));
}

void TCIOTWebService::GravarResposta() {
  if (ArqResp().empty()) return;
  if (Configuracoes().Geral().Salvar())
    Owner().Gravar(GerarPrefixoArquivo() + "-" + ArqResp() + ".xml", OcultarCredenciais(RetWS()));
  if (Configuracoes().WebServices().Salvar())
    Owner().Gravar(GerarPrefixoArquivo() + "-" + ArqResp() + "-soap.xml",
                   OcultarCredenciais(RetornoWS()));
}

void TCIOTWebService::EncerrarServico() { componente_.SetStatus(stCIOTIdle); }

// --- TCIOTEnviar ---------------------------------------------------------------------------

TCIOTEnviar::TCIOTEnviar(TRUViCIOT& owner, TContratos& contratos)
    : TCIOTWebService(owner), contratos_(contratos), retornoEnvio_(std::make_unique<TRetornoEnvio>()) {}

TCIOTEnviar::~TCIOTEnviar() = default;

void TCIOTEnviar::Clear() {
  TCIOTWebService::Clear();
  status_ = stCIOTEnviar;
  CodRetorno = 0;
  retornoEnvio_ = std::make_unique<TRetornoEnvio>();
}

void TCIOTEnviar::DefinirURL() {
  const TCIOTIntegradora integradora = Componente().Configuracoes().Geral().Integradora();
  const TpOperacao op =
      contratos_.Count() > 0 ? contratos_.Items(0).CIOT().Integradora.Operacao : opLogin;
  switch (integradora) {
    case iRepom:
      throw ERUViCIOTException("Envio de CIOT não disponível para a integradora REPOM.");
    case iNone:
      throw ERUViCIOTException("Envio de CIOT não disponível: nenhuma integradora configurada.");
    case iPamcard:
      layout_ = LayPamcard;
      TCIOTWebService::DefinirURL();
      return;
    case iANTT: {
      layout_ = LayANTT;
      TCIOTWebService::DefinirURL();
      std::string url = URL();
      if (url.empty()) return;
      if (url.back() != '/') url += '/';
      url += CaminhoAgencia(op);
      if (op == opConsultarExcecao)
        url += "?CPFCNPJTransportador=" +
               rtl::UpperCase(rtl::OnlyAlphaNum(
                   contratos_.Items(0).CIOT().ConsultarTransportador.CpfCnpjTransportador));
      SetURL(url);
      return;
    }
    default:
      switch (op) {
        case opLogin:
        case opLogout: layout_ = LayeFreteLogon; break;
        case opGravarProprietario: layout_ = layeFreteProprietarios; break;
        case opGravarVeiculo: layout_ = LayeFreteVeiculos; break;
        case opGravarMotorista: layout_ = LayeFreteMotoristas; break;
        default: layout_ = LayeFreteOperacaoTransporte; break;
      }
      TCIOTWebService::DefinirURL();
      return;
  }
}

void TCIOTEnviar::DefinirServicoEAction() {
  TRUViCIOT& c = Componente();
  const TCIOTIntegradora integradora = c.Configuracoes().Geral().Integradora();
  const TpOperacao op =
      contratos_.Count() > 0 ? contratos_.Items(0).CIOT().Integradora.Operacao : opLogin;
  if (integradora == iPamcard) {
    std::string ns;
    EnvelopeDoIntegrador(c, *this, ns);
    SetServico(ns + "/WSTransacional/executeRequest");
    SetSoapAction(Servico());
    SetArqEnv(std::string("ped-") + ArquivoPamcard(op));
    SetArqResp(std::string("res-") + ArquivoPamcard(op));
    return;
  }
  if (integradora == iANTT) {
    SetMimeType("application/json");
    usarGet_ = op == opConsultarExcecao;
    const std::string caminho = CaminhoAgencia(op);
    SetServico(caminho);
    SetSoapAction("*");
    SetArqEnv("ped-" + caminho);
    SetArqResp("res-" + caminho);
    return;
  }
  const std::string raiz = c.LerChaveDeParams("Namespace-eFrete");
  std::string declaracoes;
  const std::string base = FamiliaEFrete(op, raiz, declaracoes);
  TOperacaoEFrete o{};
  std::string metodo;
  if (OperacaoEFrete(op, o)) {
    metodo = o.metodo;
    SetArqEnv(std::string("ped-") + o.arquivo);
    SetArqResp(std::string("res-") + o.arquivo);
    if (*o.prefixoExtra)
      declaracoes += Declaracao(o.prefixoExtra,
                                raiz + o.caminhoExtra + (o.comMetodo ? metodo : std::string()));
    if (*o.prefixoExtra2) declaracoes += Declaracao(o.prefixoExtra2, raiz + o.caminhoExtra2 + metodo);
  }
  SetSoapVersion("soap");
  SetSoapEnvelopeAtributtes(Declaracao("soap", kSoap11).substr(1) + declaracoes);
  SetServico(raiz + "/efrete/pefV2/" + metodo);
  SetSoapAction(raiz + base + metodo);
}

void TCIOTEnviar::DefinirDadosMsg() {
  if (contratos_.Count() == 0) {
    SetDadosMsg("");
    return;
  }
  SetDadosMsg(contratos_.Items(0).XMLAssinado());
}

bool TCIOTEnviar::TratarResposta() {
  TRUViCIOT& c = Componente();
  const TConfiguracoesCIOT& conf = c.Configuracoes();
  const TCIOTIntegradora integradora = conf.Geral().Integradora();
  SetRetWS(integradora == iANTT ? RetornoWS() : ConteudoDoCorpo(RetornoWS()));
  retornoEnvio_->Integradora = integradora;
  if (contratos_.Count() > 0) retornoEnvio_->Operacao = contratos_.Items(0).CIOT().Integradora.Operacao;
  retornoEnvio_->Leitor().SetArquivo(rtl::DecodeAnsiFallback(RetWS()));
  retornoEnvio_->LerXml();
  TRetEnvio& r = retornoEnvio_->RetEnvio();

  if (!r.PDF.empty()) {
    // A name taken from the answer keeps only letters and digits: it cannot leave the folder.
    std::string nome = NomePDF.empty() ? rtl::OnlyAlphaNum(r.ProtocoloServico) : NomePDF;
    if (nome.empty()) nome = rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-CIOT";
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(
        c.Configuracoes().Arquivos().GetPathDownload(conf.Geral().Usuario(),
                                                     conf.Geral().CNPJEmitente(), "", rtl::Now()));
    rtl::ForceDirectories(pasta);
    const std::string arquivo = pasta + nome + ".pdf";
    rtl::WriteFileBytes(arquivo, r.PDF);
    r.PDFNomeArquivo = arquivo;
  }

  if (integradora == iPamcard || integradora == iANTT)
    SetMsg(r.Codigo + " - " + r.Mensagem);
  else if (!r.Mensagem.empty())
    SetMsg(r.Mensagem + "\r\n" + r.Codigo);
  else
    SetMsg(r.Sucesso + "\r\n" + r.ProtocoloServico);
  return r.Sucesso == "true";
}

std::string TCIOTEnviar::MontarMensagemLog() {
  if (CodRetorno == 0) return "";
  return "Controle Negocial:\r\n Codigo Retorno: " + std::to_string(CodRetorno) +
         " \r\n Mensagem: " + Msg() + " \r\n";
}

std::string TCIOTEnviar::MontarMensagemErro(const std::exception&) {
  return "WebService Enviar Documento:\r\n- Inativo ou Inoperante tente novamente.";
}

// --- TCIOTEnvioWebService ------------------------------------------------------------------

TCIOTEnvioWebService::TCIOTEnvioWebService(TRUViCIOT& owner) : TCIOTWebService(owner) {}

void TCIOTEnvioWebService::Clear() {
  TCIOTWebService::Clear();
  status_ = stCIOTEnvioWebService;
}

void TCIOTEnvioWebService::DefinirURL() { SetURL(URLEnvio); }

void TCIOTEnvioWebService::DefinirServicoEAction() {
  std::string ns;
  EnvelopeDoIntegrador(Componente(), *this, ns);
  SetSoapAction(SoapActionEnvio);
  SetServico(SoapAction());
}

void TCIOTEnvioWebService::DefinirDadosMsg() { SetDadosMsg(XMLEnvio); }

bool TCIOTEnvioWebService::TratarResposta() {
  SetRetWS(ConteudoDoCorpo(RetornoWS()));
  return true;
}

std::string TCIOTEnvioWebService::MontarMensagemErro(const std::exception&) {
  return "WebService: " + Servico() + "\r\n- Inativo ou Inoperante tente novamente.";
}

// --- TWebServices --------------------------------------------------------------------------

TWebServices::TWebServices(TRUViCIOT& owner, TContratos& contratos)
    : owner_(owner),
      enviar_(std::make_unique<TCIOTEnviar>(owner, contratos)),
      envioWebService_(std::make_unique<TCIOTEnvioWebService>(owner)) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(const std::string& nomePDF) {
  enviar_->NomePDF = nomePDF;
  if (!enviar_->Executar()) owner_.GerarException(enviar_->Msg());
  return true;
}

}  // namespace ciot

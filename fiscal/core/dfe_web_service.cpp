#include "fiscal/core/dfe_web_service.h"

#include <exception>
#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/ws_textos.h"
#include "fiscal/core/xml_writer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/user_interface.h"

namespace dfe {

namespace {

// Winsock's WSAETIMEDOUT, the socket time-out of the transports.
constexpr int kTimeOutSocket = 10060;

// The Integrador's answer field: Base64 when it decodes, otherwise the text as it is.
std::string DecodificarSePossivel(const std::string& texto) {
  try {
    return rtl::DecodeAnsiFallback(rtl::DecodeBase64(texto));
  } catch (const rtl::EConvertError&) {
    return texto;
  }
}

// A configured certificate past its validity fails before anything is sent.
void VerificaValidadeCertificado(const TDFeWebService& ws) {
  const TCertificadosConf& certificados = ws.Configuracoes().Certificados();
  const bool temCertificado = !certificados.NumeroSerie().empty() ||
                              !certificados.DadosPFX().empty() ||
                              !certificados.ArquivoPFX().empty();
  if (temCertificado && certificados.VerificarValidade()) {
    const rtl::TDateTime vencimento = ws.Owner().SSL().CertDataVenc();
    if (rtl::Now() > vencimento)
      throw ERUViDFeException(
          "Data de Validade do Certificado já expirou: " +
          rtl::FormatDateTime("dd/mm/yyyy", vencimento, rtl::TFormatSettings::Brazil()));
  }
}

}  // namespace

TDFeWebService::TDFeWebService(TRUViDFe& owner)
    : owner_(owner),
      soapVersion_("soap12"),
      soapEnvelopeAtributtes_(
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
          "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\""),
      headerElement_("nfeCabecMsg"),
      bodyElement_("nfeDadosMsg") {
  TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

TConfiguracoes& TDFeWebService::Configuracoes() const { return owner_.Configuracoes(); }

void TDFeWebService::Clear() {
  dadosMsg_.clear();
  retornoWS_.clear();
  retWS_.clear();
  msg_.clear();
  if (TRUViIntegrador* integrador = owner_.Integrador()) integrador->Clear();
}

bool TDFeWebService::Executar() {
  FazerLog("Inicio " + ClassName(), false);
  PrepararServico();

  bool resultado = false;
  try {
    DefinirDadosMsg();
    if (owner_.Integrador() != nullptr) PrepararIntegrador();
    MontarEnvelopeSoap();
    GravarEnvio();
    if (owner_.OnAntesDeTransmitir()) {
      // An exchange that cannot go out must not be journaled as sent.
      VerificaValidadeCertificado(*this);
      owner_.OnAntesDeTransmitir()(ClassName(), dadosMsg_);
    }
    try {
      EnviarEnvelope();
      // The answer is logged and saved whether or not it could be read.
      std::exception_ptr erroLeitura;
      try {
        resultado = TratarResposta();
        if (owner_.OnTransmitted())
          owner_.OnTransmitted()(envelopeSoap_, owner_.SSL().HTTPResultCode());
      } catch (...) {
        erroLeitura = std::current_exception();
      }
      FazerLog(MontarMensagemLog(), true);
      GravarResposta();
      if (erroLeitura) std::rethrow_exception(erroLeitura);
    } catch (const ERUViDFeException& e) {
      bool tratado = false;
      owner_.FazerLog("ERRO: " + e.Message, tratado);
      if (!tratado) throw;
    } catch (const std::exception& e) {
      resultado = false;
      GerarException(MontarMensagemErro(e), &e);
    }
  } catch (...) {
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

void TDFeWebService::FazerLog(const std::string& msg, bool exibir) {
  if (msg.empty()) return;
  bool tratado = false;
  owner_.FazerLog(msg, tratado);
  if (!tratado && exibir && Configuracoes().WebServices().Visualizar()) {
    ui::TDialogRequest caixa;
    caixa.Type = ui::mtInformation;
    caixa.Text = msg;
    ui::Ui().ShowDialog(caixa);
  }
}

void TDFeWebService::GerarException(const std::string& msg, const std::exception* e) {
  owner_.GerarException(msg, e);
}

void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (url_.empty()) GerarException("URL não definida para: " + ClassName());
  DefinirServicoEAction();
  if (servico_.empty()) GerarException("Servico não definido para: " + ClassName());
  if (soapAction_.empty()) GerarException("SoapAction não definido para: " + ClassName());
  if (soapAction_ == "*") soapAction_.clear();
}

void TDFeWebService::DefinirServicoEAction() {
  servico_.clear();
  soapAction_.clear();
  GerarException("DefinirServicoEAction não implementado para: " + ClassName());
}

void TDFeWebService::DefinirURL() {
  GerarException("DefinirURL não implementado para: " + ClassName());
}

void TDFeWebService::DefinirDadosMsg() {
  dadosMsg_.clear();
  GerarException("DefinirDadosMsg não implementado para: " + ClassName());
}

void TDFeWebService::PrepararIntegrador() {
  TRUViIntegrador* integrador = owner_.Integrador();
  if (integrador == nullptr) return;
  integrador->Clear();
  integrador->Parametros().SetValues("versaoDados", versaoServico_);
  integrador->Parametros().SetValues("cUF",
                                     std::to_string(Configuracoes().WebServices().UFCodigo()));
}

void TDFeWebService::MontarEnvelopeSoap() {
  std::string texto = "<" + soapVersion_ + ":Envelope " + soapEnvelopeAtributtes_ + ">";
  if (!headerElement_.empty()) {
    texto += "<" + soapVersion_ + ":Header>";
    texto += "<" + headerElement_ + " xmlns=\"" + servico_ + "\">";
    texto += MontarCabecMsg();
    texto += "</" + headerElement_ + ">";
    texto += "</" + soapVersion_ + ":Header>";
  }
  texto += "<" + soapVersion_ + ":Body>";
  texto += "<" + bodyElement_ + " xmlns=\"" + servico_ + "\">";
  texto += dadosMsg_;
  texto += "</" + bodyElement_ + ">";
  texto += "</" + soapVersion_ + ":Body>";
  texto += "</" + soapVersion_ + ":Envelope>";
  envelopeSoap_ = texto;
}

void TDFeWebService::GravarEnvio() {
  if (arqEnv_.empty()) return;
  const std::string prefixo = GerarPrefixoArquivo();
  if (Configuracoes().Geral().Salvar())
    owner_.Gravar(prefixo + "-" + arqEnv_ + ".xml", dadosMsg_, "", ContemAssinatura(dadosMsg_));
  if (Configuracoes().WebServices().Salvar())
    owner_.Gravar(prefixo + "-" + arqEnv_ + "-soap.xml", envelopeSoap_, "",
                  ContemAssinatura(envelopeSoap_));
}


void TDFeWebService::EnviarEnvelope() {
  retWS_.clear();
  retornoWS_.clear();
  VerificaValidadeCertificado(*this);

  if ((mimeType_.empty() || rtl::ContainsText(mimeType_, "xml")) && !envelopeSoap_.empty() &&
      !ContemAssinatura(envelopeSoap_) && !ws::DeclaraUTF8(envelopeSoap_))
    envelopeSoap_ = ws::kDeclaracaoUTF8 + ws::SemDeclaracao(envelopeSoap_);

  for (;;) {
    retWS_.clear();
    retornoWS_.clear();
    httpResultCode_ = internalErrorCode_ = 0;
    try {
      retornoWS_ = Transmitir();
      return;
    } catch (const std::exception&) {
      bool retentar = false, tratado = false;
      if (owner_.OnTransmitError())
        owner_.OnTransmitError()(httpResultCode_, internalErrorCode_, url_, envelopeSoap_,
                                 soapAction_, retentar, tratado);
      if (retentar) continue;
      if (tratado) {
        retornoWS_.clear();
        return;
      }
      if (internalErrorCode_ == kTimeOutSocket)
        throw ERUViDFeExceptionTimeOut("Connection Time Out");
      throw;
    }
  }
}

std::string TDFeWebService::Transmitir() {
  if (owner_.OnTransmit()) {
    std::string resposta;
    owner_.OnTransmit()(envelopeSoap_, url_, soapAction_, mimeType_, resposta, httpResultCode_,
                        internalErrorCode_);
    if (internalErrorCode_ != 0) throw ERUViDFeException("Erro ao Transmitir");
    return resposta;
  }

  if (TRUViIntegrador* integrador = owner_.Integrador()) {
    // The Integrador reads the envelope's bytes in the 8-bit code page, not as UTF-8.
    integrador->Parametros().SetValues("dados",
                                       rtl::EncodeBase64(rtl::Utf8ToCp1252(envelopeSoap_)));
    integrador->Enviar(true);
    const rtl::TStringList& respostas = integrador->Respostas();
    // The answer is the seventh field: an answer without one is an error, whose text is
    // the third field.
    if (respostas.Count() < 7) {
      if (respostas.Count() < 3) throw ERUViDFeException("Resposta do Integrador inválida");
      throw ERUViDFeException(respostas.Strings(2));
    }
    return DecodificarSePossivel(respostas.Strings(6));
  }

  TDFeSSL& ssl = owner_.SSL();
  try {
    std::string resposta = ssl.Enviar(envelopeSoap_, url_, soapAction_, mimeType_,
                                      authorizationHeader_, validateReturnCode_);
    httpResultCode_ = ssl.HTTPResultCode();
    internalErrorCode_ = ssl.InternalErrorCode();
    return resposta;
  } catch (...) {
    httpResultCode_ = ssl.HTTPResultCode();
    internalErrorCode_ = ssl.InternalErrorCode();
    throw;
  }
}

bool TDFeWebService::TratarResposta() {
  GerarException("TratarResposta não implementado para: " + ClassName());
  return false;
}

void TDFeWebService::GravarResposta() {
  if (arqResp_.empty()) return;
  const std::string prefixo = GerarPrefixoArquivo();
  if (Configuracoes().Geral().Salvar())
    owner_.Gravar(prefixo + "-" + arqResp_ + ".xml", retWS_, "", true);
  if (Configuracoes().WebServices().Salvar())
    owner_.Gravar(prefixo + "-" + arqResp_ + "-soap.xml", retornoWS_, "", true);
}

void TDFeWebService::VerificarRetorno() {
  if (!retWS_.empty()) return;
  std::string texto = "Erro ao obter resposta do webservice.";
  if (!retornoWS_.empty()) texto += "\n" + retornoWS_;
  throw ERUViDFeException(texto);
}

std::string TDFeWebService::ObterNamespaceWsdl() { return owner_.GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::AssinarDadosMsg(const std::string& conteudoXML,
                                     const std::string& docElement,
                                     const std::string& infElement, const std::string& msgErro,
                                     const std::string& signatureNode,
                                     const std::string& selectionNamespaces,
                                     const std::string& idSignature) {
  try {
    dadosMsg_ = owner_.SSL().Assinar(conteudoXML, docElement, infElement, signatureNode,
                                     selectionNamespaces, idSignature, "", "");
  } catch (const std::exception& e) {
    GerarException(msgErro, &e);
  }
}

std::string TDFeWebService::MontarMensagemLog() { return ""; }

std::string TDFeWebService::MontarMensagemErro(const std::exception&) { return ""; }

std::string TDFeWebService::MontarCabecMsg() { return MontarCUF() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarVersaoDadosSoap() {
  GerarException("GerarVersaoDadosSoap não implementado para: " + ClassName());
  return "";
}

std::string TDFeWebService::MontarCUF() {
  return "<cUF>" + std::to_string(Configuracoes().WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::GerarPrefixoArquivo() {
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
}

void TDFeWebService::AplicarOpcoesGerador(TGerador& gerador) const {
  const TConfiguracoes& c = Configuracoes();
  TGeradorOpcoes& o = gerador.Opcoes();
  o.FormatoAlerta = c.Geral().FormatoAlerta();
  o.RetirarAcentos = c.Geral().RetirarAcentos();
  o.RetirarEspacos = c.Geral().RetirarEspacos();
  o.IdentarXML = c.Geral().IdentarXML();
  o.QuebraLinha = c.WebServices().QuebradeLinha();
}

void TDFeWebService::AplicarOpcoesWriter(TRUViXmlWriter& writer) const {
  const TConfiguracoes& c = Configuracoes();
  TRUViXmlWriterOptions& o = writer.Opcoes();
  o.FormatoAlerta = c.Geral().FormatoAlerta();
  o.RetirarAcentos = c.Geral().RetirarAcentos();
  o.RetirarEspacos = c.Geral().RetirarEspacos();
  o.IdentarXML = c.Geral().IdentarXML();
  o.QuebraLinha = c.WebServices().QuebradeLinha();
}

}  // namespace dfe

#include "fiscal/tables/gtin_web_services.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/tables/cons_gtin.h"
#include "fiscal/tables/gtin.h"
#include "fiscal/tables/gtin_configuracoes.h"
#include "fiscal/tables/ret_cons_gtin.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace tables {

namespace {

constexpr const char* kCRLFGtinWebServices = "\r\n";

std::string VersaoComPonto(double versao) {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return rtl::FormatFloat("0.00", versao, fs);
}

// The HTML names of accented letters that some answers carry, which XML does not know.
std::string SemEntidadesHtml(std::string texto) {
  static const char* const kEntidades[][2] = {
      {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},
      {"&atilde;", "ã"}, {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"},
      {"&eacute;", "é"}, {"&Eacute;", "É"}, {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},
      {"&iacute;", "í"}, {"&Iacute;", "Í"}, {"&oacute;", "ó"}, {"&Oacute;", "Ó"},
      {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},  {"&Ocirc;", "Ô"},
      {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},
      {"&ccedil;", "ç"}, {"&Ccedil;", "Ç"}};
  if (texto.find('&') == std::string::npos) return texto;
  for (const auto& e : kEntidades) texto = rtl::StringReplace(texto, e[0], e[1], rtl::rfReplaceAll);
  return texto;
}

// The first element of that local name, compared without regard to case.
const dfe::TRUViXmlNode* BuscarGtinWebServices(const dfe::TRUViXmlNode& no, const std::string& nome) {
  if (no.NodeType() != dfe::ntElement) return nullptr;
  if (rtl::SameText(no.LocalName(), nome)) return &no;
  for (const dfe::TRUViXmlNode& filho : no.Childrens())
    if (const dfe::TRUViXmlNode* achado = BuscarGtinWebServices(filho, nome)) return achado;
  return nullptr;
}

bool CarregarGtinWebServices(dfe::TRUViXmlDocument& doc, const std::string& xml) {
  try {
    doc.LoadFromXml(xml);
    return doc.Root() != nullptr;
  } catch (const dfe::ERUViXmlException&) {
    return false;
  }
}

// The text that holds the catalogue's retConsGTIN inside ccgConsGTINResponse: the SOAP
// answer itself when it carries the element, or the element's text when the answer
// escaped the document; "" when there is none. `documento` gets retConsGTIN alone.
std::string TextoDoRetorno(const std::string& soap, std::string& documento) {
  documento.clear();
  const std::string texto = SemEntidadesHtml(soap);
  dfe::TRUViXmlDocument doc;
  if (!CarregarGtinWebServices(doc, texto)) return "";
  const dfe::TRUViXmlNode* resposta = BuscarGtinWebServices(*doc.Root(), "ccgConsGTINResponse");
  if (resposta == nullptr) return "";
  if (const dfe::TRUViXmlNode* ret = BuscarGtinWebServices(*resposta, "retConsGTIN")) {
    documento = ret->OuterXml();
    return texto;
  }
  const std::string interno = SemEntidadesHtml(rtl::Trim(resposta->Content()));
  dfe::TRUViXmlDocument doc2;
  if (!CarregarGtinWebServices(doc2, interno)) return "";
  const dfe::TRUViXmlNode* ret = BuscarGtinWebServices(*doc2.Root(), "retConsGTIN");
  if (ret == nullptr) return "";
  documento = ret->OuterXml();
  return interno;
}

}  // namespace

// --- TGTINWebService ----------------------------------------------------------------------

TGTINWebService::TGTINWebService(TRUViGTIN& owner) : dfe::TDFeWebService(owner), gtin_(owner) {
  SetHeaderElement("");
  SetBodyElement("ccgConsGTIN");
}

TConfiguracoesGTIN& TGTINWebService::ConfiguracoesGTIN() const { return gtin_.Configuracoes(); }

void TGTINWebService::Clear() {
  dfe::TDFeWebService::Clear();
  gtin_.SSL().SetUseCertificateHTTP(true);
}

void TGTINWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  gtin_.SetStatus(status_);
}

void TGTINWebService::DefinirURL() {
  double versao = 0;
  std::string url;
  SetVersaoServico("");
  SetURL("");
  gtin_.LerServicoDeParams(layout_, versao, url);
  SetURL(url);
  SetVersaoServico(VersaoComPonto(versao));
}

void TGTINWebService::MontarEnvelopeSoap() {
  const std::string& soap = SoapVersion();
  SetEnvelopeSoap("<" + soap + ":Envelope " + SoapEnvelopeAtributtes() + "><" + soap +
                  ":Body><" + BodyElement() + " xmlns=\"" + Servico() + "\"><nfeDadosMsg>" +
                  DadosMsg() + "</nfeDadosMsg></" + BodyElement() + "></" + soap + ":Body></" +
                  soap + ":Envelope>");
}

void TGTINWebService::EncerrarServico() { gtin_.SetStatus(stGTINIdle); }

// --- TGTINConsulta ------------------------------------------------------------------------

TGTINConsulta::TGTINConsulta(TRUViGTIN& owner) : TGTINWebService(owner) {
  TGTINConsulta::Clear();
}

void TGTINConsulta::Clear() {
  TGTINWebService::Clear();
  SetStatus(stGTINConsulta);
  SetLayout(LayGTINConsulta);
  SetArqEnv("cons-gtin");
  SetArqResp("gtin");
  versao_.clear();
  verAplic_.clear();
  xMotivo_.clear();
  xProd_.clear();
  ncm_.clear();
  cest_.clear();
  cStat_ = 0;
  tpGTIN_ = 0;
  dhResp_ = 0;
  tpAmb_ = ConfiguracoesGTIN().WebServices().Ambiente();
  uf_ = ConfiguracoesGTIN().WebServices().UF();
}

void TGTINConsulta::SetGTIN(const std::string& valor) {
  const std::string digitos = rtl::OnlyNumber(valor);
  if (digitos != gtin_) gtin_ = digitos;
}

void TGTINConsulta::DefinirServicoEAction() {
  SetServico(ObterNamespaceWsdl() + "ccgConsGtin");
  SetSoapAction(Servico() + "/ccgConsGTIN");
}

void TGTINConsulta::DefinirURL() {
  uf_ = ConfiguracoesGTIN().WebServices().UF();
  TGTINWebService::DefinirURL();
}

void TGTINConsulta::DefinirDadosMsg() {
  TConsultarGTIN pedido;
  pedido.GTIN = gtin_;
  pedido.versao = VersaoServico();
  SetDadosMsg(pedido.GerarXML());
}

bool TGTINConsulta::TratarResposta() {
  TRetConsultarGTIN retorno;
  std::string documento;
  retorno.XmlRetorno = TextoDoRetorno(RetornoWS(), documento);
  SetRetWS(documento);
  // An answer without the catalogue's document carries nothing to show.
  VerificarRetorno();
  if (!retorno.LerXml())
    throw dfe::ERUViDFeException("Retorno inválido do webservice (consulta GTIN): " +
                                 retorno.MsgErro);
  versao_ = retorno.versao;
  verAplic_ = retorno.verAplic;
  cStat_ = retorno.cStat;
  xMotivo_ = retorno.xMotivo;
  dhResp_ = retorno.dhResp;
  tpGTIN_ = retorno.tpGTIN;
  xProd_ = retorno.xProd;
  cest_ = retorno.CEST;
  ncm_ = retorno.NCM.size() >= 8 ? retorno.NCM.substr(0, 8)
                                 : std::string(8 - retorno.NCM.size(), '0') + retorno.NCM;
  SetMsg(xMotivo_);
  return true;
}

std::string TGTINConsulta::MontarMensagemLog() {
  return "Versão Layout: " + versao_ + " " + kCRLFGtinWebServices + "GTIN: " + gtin_ + " " + kCRLFGtinWebServices +
         "Versão Aplicativo: " + verAplic_ + " " + kCRLFGtinWebServices + "Status Código: " +
         rtl::IntToStr(cStat_) + " " + kCRLFGtinWebServices + "Status Descrição: " + xMotivo_ + " " + kCRLFGtinWebServices +
         "Resposta: " + (dhResp_ == 0 ? "" : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dhResp_)) +
         " " + kCRLFGtinWebServices + "Tipo GTIN: " + rtl::IntToStr(tpGTIN_) + " " + kCRLFGtinWebServices + "Produto: " + xProd_ +
         " " + kCRLFGtinWebServices + "NCM: " + ncm_ + " " + kCRLFGtinWebServices + "CEST: " + cest_ + " " + kCRLFGtinWebServices;
}

std::string TGTINConsulta::GerarPrefixoArquivo() { return rtl::Trim(gtin_); }

// --- TGTINEnvioWebService -----------------------------------------------------------------

TGTINEnvioWebService::TGTINEnvioWebService(TRUViGTIN& owner) : TGTINWebService(owner) {
  TGTINEnvioWebService::Clear();
}

void TGTINEnvioWebService::Clear() {
  TGTINWebService::Clear();
  SetStatus(stGTINEnvioWebService);
  versao_.clear();
}

void TGTINEnvioWebService::DefinirServicoEAction() {
  const size_t barra = soapActionEnvio_.rfind('/');
  SetServico(barra == std::string::npos ? soapActionEnvio_ : soapActionEnvio_.substr(0, barra));
  SetSoapAction(soapActionEnvio_);
}

void TGTINEnvioWebService::DefinirURL() { SetURL(urlEnvio_); }

void TGTINEnvioWebService::DefinirDadosMsg() { SetDadosMsg(xmlEnvio_); }

bool TGTINEnvioWebService::TratarResposta() {
  dfe::TRUViXmlDocument doc;
  const dfe::TRUViXmlNode* corpo =
      CarregarGtinWebServices(doc, RetornoWS()) ? BuscarGtinWebServices(*doc.Root(), "Body") : nullptr;
  SetRetWS(corpo == nullptr ? "" : rtl::Trim(corpo->InnerXml()));
  return true;
}

std::string TGTINEnvioWebService::MontarMensagemErro(const std::exception&) {
  return "WebService: " + Servico() + kCRLFGtinWebServices + "- Inativo ou Inoperante tente novamente.";
}

std::string TGTINEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + versao_ + "</versaoDados>";
}

}  // namespace tables

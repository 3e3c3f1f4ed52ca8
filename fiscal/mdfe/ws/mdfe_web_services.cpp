#include "fiscal/mdfe/ws/mdfe_web_services.h"

#include <chrono>
#include <thread>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/eventos/ret_evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/ws/mdfe_web_services_internal.h"
#include "fiscal/nfe/ws/cons_reci_dfe.h"
#include "fiscal/nfe/ws/cons_stat_serv.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_cons_stat_serv.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace ws {

std::string VersaoTexto(double versao) {
  return rtl::FormatFloat("0.00", versao, rtl::TFormatSettings::Invariant());
}

std::string DataHoraLog(rtl::TDateTime dataHora) {
  return dataHora == 0 ? ""
                       : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", dataHora,
                                             rtl::TFormatSettings::Brazil());
}

namespace {

const dfe::TRUViXmlNode* BuscarElemento(const dfe::TRUViXmlNode& no, const std::string& nome) {
  if (no.NodeType() != dfe::ntElement) return nullptr;
  if (no.LocalName() == nome) return &no;
  for (const dfe::TRUViXmlNode& filho : no.Childrens())
    if (const dfe::TRUViXmlNode* achado = BuscarElemento(filho, nome)) return achado;
  return nullptr;
}

bool TemElementoFilho(const dfe::TRUViXmlNode& no) {
  for (const dfe::TRUViXmlNode& filho : no.Childrens())
    if (filho.NodeType() == dfe::ntElement) return true;
  return false;
}

}  // namespace

std::string ConteudoRetorno(const std::string& xml, std::initializer_list<const char*> nomes) {
  if (rtl::Trim(xml).empty()) return "";
  dfe::TRUViXmlDocument doc;
  try {
    doc.LoadFromXml(xml);
  } catch (const rtl::Exception&) {
    return "";  // nothing to read: the caller reports the empty reply
  }
  if (doc.Root() == nullptr) return "";
  for (const char* nome : nomes) {
    const dfe::TRUViXmlNode* e = BuscarElemento(*doc.Root(), nome);
    if (e == nullptr) continue;
    const std::string conteudo = rtl::Trim(TemElementoFilho(*e) ? e->InnerXml() : e->Content());
    if (!conteudo.empty()) return conteudo;
  }
  return "";
}

std::string SemDeclaracao(const std::string& xml) {
  const size_t inicio = xml.find("<?");
  if (inicio == std::string::npos) return xml;
  const size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return xml;
  return xml.substr(0, inicio) + xml.substr(fim + 2);
}

namespace {

size_t InicioTag(const std::string& xml, const std::string& tag) {
  for (size_t p = xml.find("<" + tag); p != std::string::npos; p = xml.find("<" + tag, p + 1)) {
    const size_t q = p + tag.size() + 1;
    if (q < xml.size() && (xml[q] == '>' || xml[q] == ' ' || xml[q] == '/')) return p;
  }
  return std::string::npos;
}

}  // namespace

std::string ConteudoElemento(const std::string& xml, const std::string& tag) {
  const size_t inicio = InicioTag(xml, tag);
  if (inicio == std::string::npos) return "";
  const size_t abertura = xml.find('>', inicio);
  if (abertura == std::string::npos) return "";
  const size_t fecho = xml.find("</" + tag + ">", abertura);
  if (fecho == std::string::npos) return "";
  return xml.substr(abertura + 1, fecho - abertura - 1);
}

std::string ElementoCompleto(const std::string& xml, const std::string& tag) {
  const size_t inicio = InicioTag(xml, tag);
  if (inicio == std::string::npos) return "";
  const std::string fim = "</" + tag + ">";
  const size_t fecho = xml.find(fim, inicio);
  if (fecho == std::string::npos) return "";
  return xml.substr(inicio, fecho + fim.size() - inicio);
}

std::string NomeSeguro(const std::string& texto) { return rtl::OnlyAlphaNum(texto); }

}  // namespace ws

namespace {

constexpr const char* kModeloWebServices = "MDFe";

// gzip with a fixed header (no flags, modification time 0, extra flags 0, system 255), so
// one manifest always compresses to the same bytes.
std::string GZipFixo(const std::string& texto) {
  std::string gz = rtl::GZipCompress(texto);
  if (gz.size() >= 10) {
    gz[3] = '\0';
    gz[4] = gz[5] = gz[6] = gz[7] = '\0';
    gz[8] = '\0';
    gz[9] = '\xFF';
  }
  return gz;
}

std::string Motivo(const std::string& servico) {
  return "WebService " + servico + ":\r\n- Inativo ou Inoperante tente novamente.";
}

std::string ComCausaWebServices(const std::string& texto, const std::exception& e) {
  return texto + "\r\n" + e.what();
}

}  // namespace

// ---- Base --------------------------------------------------------------------------------------

TMDFeWebService::TMDFeWebService(TRUViMDFe& owner) : dfe::TDFeWebService(owner), mdfe_(owner) {
  SetHeaderElement("mdfeCabecMsg");
  SetBodyElement("mdfeDadosMsg");
}

TConfiguracoesMDFe& TMDFeWebService::ConfiguracoesMDFe() const { return mdfe_.Configuracoes(); }

void TMDFeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  status_ = stMDFeIdle;
  mdfe_.SSL().SetUseCertificateHTTP(true);
}

void TMDFeWebService::PrepararServico() {
  dfe::TDFeWebService::PrepararServico();
  mdfe_.SetStatus(status_);
}

void TMDFeWebService::DefinirURL() {
  double versao = 0;
  std::string url;
  SetVersaoServico("");
  SetURL("");
  mdfe_.LerServicoDeParams(layout_, versao, url);
  SetURL(url);
  SetVersaoServico(ws::VersaoTexto(versao));
}

void TMDFeWebService::LerServico(int cUF, dfe::TRUViTipoAmbiente ambiente, double versao) {
  std::string url;
  SetVersaoServico("");
  SetURL("");
  mdfe_.dfe::TRUViDFe::LerServicoDeParams(kModeloWebServices, brasil::UFDoCodigo(cUF), ambiente,
                                          LayOutMDFeToServico(layout_), versao, url);
  SetURL(url);
  SetVersaoServico(ws::VersaoTexto(versao));
}

void TMDFeWebService::DefinirServicoEAcao(const char* servico, const char* acao) {
  SetServico(ObterNamespaceWsdl() + servico);
  SetSoapAction(Servico() + acao);
}

std::string TMDFeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico().empty()) SetVersaoServico(mdfe_.LerVersaoDeParams(layout_));
  return "<versaoDados>" + VersaoServico() + "</versaoDados>";
}

void TMDFeWebService::EncerrarServico() { mdfe_.SetStatus(stMDFeIdle); }

void TMDFeWebService::ExtrairRetorno(std::initializer_list<const char*> elementos) {
  SetRetWS(ws::ConteudoRetorno(RetornoWS(), elementos));
  VerificarRetorno();
}

// ---- Status ------------------------------------------------------------------------------------

TMDFeStatusServico::TMDFeStatusServico(TRUViMDFe& owner) : TMDFeWebService(owner) {
  TMDFeStatusServico::Clear();
}

void TMDFeStatusServico::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeStatusServico);
  SetLayout(LayMDFeStatusServico);
  SetArqEnv("ped-sta");
  SetArqResp("sta");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xObs.clear();
  cStat = TMed = 0;
  dhRecbto = dhRetorno = 0;
  tpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  cUF = ConfiguracoesMDFe().WebServices().UFCodigo();
}

void TMDFeStatusServico::DefinirServicoEAction() {
  DefinirServicoEAcao("MDFeStatusServico", "/mdfeStatusServicoMDF");
}

void TMDFeStatusServico::DefinirDadosMsg() {
  nfe::TConsStatServ consulta(VersaoServico(), kAtributoNamespaceMDFe, "MDFe", false);
  consulta.tpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  consulta.cUF = ConfiguracoesMDFe().WebServices().UFCodigo();
  SetDadosMsg(consulta.GerarXML());
}

bool TMDFeStatusServico::TratarResposta() {
  ExtrairRetorno({"mdfeStatusServicoMDFResult"});
  nfe::TRetConsStatServ r("MDFe");
  r.XmlRetorno = RetWS();
  if (!r.LerXml()) throw ERUViMDFeException("Retorno inválido do webservice (status)");
  versao = r.versao;
  tpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  cUF = r.cUF;
  dhRecbto = r.dhRecbto;
  TMed = r.tMed;
  dhRetorno = r.dhRetorno;
  xObs = r.xObs;
  SetMsg(xMotivo + ws::kCRLF + xObs);
  dfe::TWebServicesConf& w = ConfiguracoesMDFe().WebServices();
  if (w.AjustaAguardaConsultaRet()) w.SetAguardarConsultaRet(TMed * 1000);
  return cStat == 107;
}

std::string TMDFeStatusServico::MontarMensagemLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(tpAmb) +
         "\r\nVersão Aplicativo: " + verAplic + " \r\nStatus Código: " + std::to_string(cStat) +
         "\r\nStatus Descrição: " + xMotivo + "\r\nUF: " + brasil::UFDoCodigo(cUF) +
         "\r\nRecebimento: " + ws::DataHoraLog(dhRecbto) + "\r\nTempo Médio: " +
         std::to_string(TMed) + "\r\nRetorno: " + ws::DataHoraLog(dhRetorno) +
         "\r\nObservação: " + xObs + "\r\n";
}

std::string TMDFeStatusServico::MontarMensagemErro(const std::exception& e) {
  return ComCausaWebServices("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.", e);
}

// ---- Reception ---------------------------------------------------------------------------------

TMDFeRecepcao::TMDFeRecepcao(TRUViMDFe& owner, TManifestos& manifestos)
    : TMDFeWebService(owner), manifestos_(manifestos) {
  TMDFeRecepcao::Clear();
}

TMDFeRecepcao::~TMDFeRecepcao() = default;

void TMDFeRecepcao::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeRecepcao);
  SetLayout(LayMDFeRecepcaoSinc);
  SetArqEnv("env-lot");
  SetArqResp("rec");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Recibo.clear();
  Protocolo.clear();
  MsgUnZip.clear();
  TMed = cStat = 0;
  dhRecbto = 0;
  TpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  cUF = ConfiguracoesMDFe().WebServices().UFCodigo();
  retornoSincrono_ = std::make_unique<TRetConsSitMDFe>(VersaoServico().empty() ? "3.00" : VersaoServico());
}

std::string TMDFeRecepcao::Lote() const { return rtl::Trim(lote_); }

void TMDFeRecepcao::PrepararServico() {
  Sincrono = true;
  bool ok = false;
  versaoDF_ = manifestos_.Count() > 0
                  ? DblToVersaoMDFe(ok, manifestos_.Items(0).MDFe().infMDFe.versao)
                  : ConfiguracoesMDFe().Geral().VersaoDF();
  if (manifestos_.Count() > 0 && !ok) versaoDF_ = ConfiguracoesMDFe().Geral().VersaoDF();
  TMDFeWebService::PrepararServico();
}

void TMDFeRecepcao::DefinirURL() {
  const dfe::TWebServicesConf& w = ConfiguracoesMDFe().WebServices();
  cUF = w.UFCodigo();
  if (manifestos_.Count() > 0) {
    const TMDFe& m = manifestos_.Items(0).MDFe();
    cUF = m.Ide.cUF;
    if (m.Ide.tpAmb != w.Ambiente())
      throw ERUViMDFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
          "(Configuracoes.WebServices.Ambiente)");
  }
  SetLayout(LayMDFeRecepcaoSinc);
  TpAmb = w.Ambiente();
  LerServico(cUF, TpAmb, VersaoMDFeToDbl(versaoDF_));
}

void TMDFeRecepcao::DefinirServicoEAction() {
  DefinirServicoEAcao("MDFeRecepcaoSinc", "/mdfeRecepcao");
}

void TMDFeRecepcao::DefinirDadosMsg() {
  if (manifestos_.Count() > 1)
    GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. "
                   "Quantidade atual: " + std::to_string(manifestos_.Count()));
  std::string texto;
  if (manifestos_.Count() == 1) {
    const std::string& assinado = manifestos_.Items(0).XMLAssinado();
    const size_t inicio = assinado.find("<MDFe");
    const size_t fim = inicio == std::string::npos ? inicio : assinado.find("</MDFe>", inicio);
    if (fim != std::string::npos) texto = assinado.substr(inicio, fim + 7 - inicio);
  }
  MsgUnZip = texto;
  // The text is UTF-8 and declares no other encoding: it is compressed as it stands.
  SetDadosMsg(rtl::EncodeBase64(GZipFixo(texto)));
  if (DadosMsg().size() > 2097152)
    throw ERUViMDFeException("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: " +
                             std::to_string(DadosMsg().size() / 1024) + " Kbytes");
  Recibo.clear();
}

bool TMDFeRecepcao::TratarResposta() {
  std::string ret = ws::ConteudoRetorno(RetornoWS(), {"mdfeRecepcaoLoteResult"});
  if (rtl::Trim(ret).empty()) ret = ws::ConteudoRetorno(RetornoWS(), {"mdfeRecepcaoResult"});
  SetRetWS(ret);
  VerificarRetorno();
  if (ret.find("retMDFe") != std::string::npos)
    ret = rtl::StringReplace(ret, "retMDFe", "retConsSitMDFe", rtl::rfReplaceAll | rtl::rfIgnoreCase);
  retornoSincrono_ = std::make_unique<TRetConsSitMDFe>(VersaoServico());
  TRetConsSitMDFe& r = *retornoSincrono_;
  r.XmlRetorno = ret;
  if (!r.LerXml()) throw ERUViMDFeException("Retorno inválido do webservice (recepção)");
  const nfe::TProcDFe& prot = r.protMDFe;
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  dhRecbto = prot.dhRecbto;
  cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
  xMotivo = !prot.xMotivo.empty() ? prot.xMotivo : r.xMotivo;
  SetMsg(xMotivo);
  if (r.cStat != 100 || !TRUViMDFe::cStatProcessado(prot.cStat)) return false;

  Protocolo = prot.nProt;
  const std::string chave = dfe::ChaveSemPrefixo(prot.chDFe);
  for (int i = 0; i < manifestos_.Count(); ++i) {
    TManifesto& m = manifestos_.Items(i);
    if (m.NumID() != chave) continue;
    if (ConfiguracoesMDFe().Geral().ValidarDigest() && !prot.digVal.empty() &&
        prot.digVal != m.MDFe().signature.DigestValue)
      throw ERUViMDFeException("DigestValue do documento " + m.NumID() + " não confere.");
    nfe::TProcDFe& p = m.MDFe().procMDFe;
    p.cStat = prot.cStat;
    p.tpAmb = r.tpAmb;
    p.verAplic = r.verAplic;
    p.chDFe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.xMotivo = prot.xMotivo;
    nfe::TProcDFe proc(VersaoServico(), kAtributoNamespaceMDFe, "mdfeProc", "MDFe");
    proc.XML_DFe = ws::SemDeclaracao(m.XMLAssinado());
    proc.XML_prot = r.XMLprotMDFe;
    m.SetXMLOriginal(proc.GerarXML());
    TArquivosConfMDFe& arquivos = ConfiguracoesMDFe().Arquivos();
    if (arquivos.Salvar() && (!arquivos.SalvarApenasMDFeProcessados() || m.Processado())) {
      if (!m.NomeArq().empty() && rtl::FileExists(m.NomeArq()))
        RUViMDFe().Gravar(m.NomeArq(), m.XMLOriginal());
      if (m.NomeArq().empty() || m.CalcularNomeArquivoCompleto() != m.NomeArq()) m.GravarXML();
    }
    break;
  }
  return true;
}

std::string TMDFeRecepcao::GerarPrefixoArquivo() {
  if (!Recibo.empty()) {
    SetArqResp("pro-rec");
    return ws::NomeSeguro(Recibo);
  }
  SetArqResp("pro-lot");
  return ws::NomeSeguro(Lote());
}

std::string TMDFeRecepcao::MontarMensagemLog() {
  const TRetConsSitMDFe& r = *retornoSincrono_;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " +
         std::to_string(r.cStat) + " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " +
         brasil::UFDoCodigo(r.cUF) + " \r\ndhRecbto: " + ws::DataHoraLog(r.protMDFe.dhRecbto) +
         " \r\nchMDFe: " + r.chMDFe + " \r\n";
}

std::string TMDFeRecepcao::MontarMensagemErro(const std::exception& e) {
  return ComCausaWebServices(Motivo("Recepção MDF-e"), e);
}

// ---- Receipt query -----------------------------------------------------------------------------

TMDFeRecibo::TMDFeRecibo(TRUViMDFe& owner, TManifestos& manifestos)
    : TMDFeWebService(owner), manifestos_(manifestos) {
  TMDFeRecibo::Clear();
}

TMDFeRecibo::~TMDFeRecibo() = default;

void TMDFeRecibo::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeRecibo);
  SetLayout(LayMDFeRetRecepcao);
  SetArqEnv("ped-rec");
  SetArqResp("pro-rec");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  xMsg.clear();
  cStat = cMsg = 0;
  TpAmb = ConfiguracoesMDFe().WebServices().Ambiente();
  cUF = ConfiguracoesMDFe().WebServices().UFCodigo();
  retorno_ = std::make_unique<nfe::TRetConsReciDFe>("MDFe");
}

namespace {

// The receipt services' lookup: the first manifest's version and state, refused when its
// environment is not the configured one.
void URLDoRecibo(TConfiguracoesMDFe& c, TManifestos& manifestos, int& cUF,
                 dfe::TRUViTipoAmbiente& tpAmb, TVersaoMDFe& versaoDF) {
  const dfe::TWebServicesConf& w = c.WebServices();
  versaoDF = c.Geral().VersaoDF();
  cUF = w.UFCodigo();
  if (manifestos.Count() > 0) {
    const TMDFe& m = manifestos.Items(0).MDFe();
    bool ok = false;
    const TVersaoMDFe v = DblToVersaoMDFe(ok, m.infMDFe.versao);
    if (ok) versaoDF = v;
    cUF = m.Ide.cUF;
    if (m.Ide.tpAmb != w.Ambiente())
      throw ERUViMDFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente "
          "(Configuracoes.WebServices.Ambiente)");
  }
  tpAmb = w.Ambiente();
}

}  // namespace

void TMDFeRecibo::DefinirURL() {
  TVersaoMDFe versaoDF = ve300;
  URLDoRecibo(ConfiguracoesMDFe(), manifestos_, cUF, TpAmb, versaoDF);
  LerServico(cUF, TpAmb, VersaoMDFeToDbl(versaoDF));
}

void TMDFeRecibo::DefinirServicoEAction() {
  DefinirServicoEAcao("MDFeRetRecepcao", "/mdfeRetRecepcao");
}

void TMDFeRecibo::DefinirDadosMsg() {
  nfe::TConsReciDFe consulta(VersaoServico(), kAtributoNamespaceMDFe, "MDFe");
  consulta.tpAmb = TpAmb;
  consulta.nRec = Recibo;
  SetDadosMsg(consulta.GerarXML());
}

bool TMDFeRecibo::TratarResposta() {
  ExtrairRetorno({"mdfeRetRecepcaoResult"});
  retorno_ = std::make_unique<nfe::TRetConsReciDFe>("MDFe");
  retorno_->XmlRetorno = RetWS();
  if (!retorno_->LerXML()) throw ERUViMDFeException("Retorno inválido do webservice (recibo)");
  versao = retorno_->versao;
  TpAmb = retorno_->tpAmb;
  verAplic = retorno_->verAplic;
  cStat = retorno_->cStat;
  xMotivo = retorno_->xMotivo;
  cUF = retorno_->cUF;
  xMsg = retorno_->xMsg;
  cMsg = retorno_->cMsg;
  SetMsg(xMotivo);
  return cStat == 104;
}

std::string TMDFeRecibo::GerarPrefixoArquivo() { return ws::NomeSeguro(Recibo); }

std::string TMDFeRecibo::MontarMensagemLog() {
  const nfe::TRetConsReciDFe& r = *retorno_;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + dfe::TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nRecibo: " + r.nRec +
         " \r\nStatus Código: " + std::to_string(r.cStat) + " \r\nStatus Descrição: " +
         r.xMotivo + " \r\nUF: " + brasil::UFDoCodigo(r.cUF) + " \r\n";
}

// ---- Receipt follow-up -------------------------------------------------------------------------

TMDFeRetRecepcao::TMDFeRetRecepcao(TRUViMDFe& owner, TManifestos& manifestos)
    : TMDFeRecibo(owner, manifestos) {
  TMDFeRetRecepcao::Clear();
}

void TMDFeRetRecepcao::Clear() {
  TMDFeRecibo::Clear();
  SetStatus(stMDFeRetRecepcao);
  Protocolo.clear();
}

bool TMDFeRetRecepcao::Executar() {
  RUViMDFe().SetStatus(stMDFeRetRecepcao);
  const uint32_t espera = ConfiguracoesMDFe().WebServices().AguardarConsultaRet();
  if (espera > 0) std::this_thread::sleep_for(std::chrono::milliseconds(espera));
  bool ok = false;
  try {
    ok = TMDFeRecibo::Executar();
  } catch (...) {
    RUViMDFe().SetStatus(stMDFeIdle);
    throw;
  }
  RUViMDFe().SetStatus(stMDFeIdle);
  return ok;
}

std::string TMDFeRetRecepcao::MontarMensagemLog() {
  return TMDFeRecibo::MontarMensagemLog() + "cMsg: " + std::to_string(MDFeRetorno().cMsg) +
         " \r\nxMsg: " + MDFeRetorno().xMsg + " \r\n";
}

// ---- Free-form call ----------------------------------------------------------------------------

TMDFeEnvioWebService::TMDFeEnvioWebService(TRUViMDFe& owner) : TMDFeWebService(owner) {
  TMDFeEnvioWebService::Clear();
}

void TMDFeEnvioWebService::Clear() {
  TMDFeWebService::Clear();
  SetStatus(stMDFeEnvioWebService);
  versao_.clear();
}

void TMDFeEnvioWebService::DefinirURL() { SetURL(URLEnvio); }

void TMDFeEnvioWebService::DefinirServicoEAction() {
  SetSoapAction(SoapActionEnvio);
  SetServico(SoapAction());
}

void TMDFeEnvioWebService::DefinirDadosMsg() { SetDadosMsg(XMLEnvio); }

std::string TMDFeEnvioWebService::GerarVersaoDadosSoap() {
  return "<versaoDados>" + versao_ + "</versaoDados>";
}

bool TMDFeEnvioWebService::TratarResposta() {
  SetRetWS(ws::ConteudoRetorno(RetornoWS(), {"Body"}));
  return true;
}

std::string TMDFeEnvioWebService::MontarMensagemErro(const std::exception& e) {
  return ComCausaWebServices("WebService: " + Servico() + "\r\n- Inativo ou Inoperante tente novamente.", e);
}

// ---- TWebServices ------------------------------------------------------------------------------

TWebServices::TWebServices(TRUViMDFe& owner)
    : StatusServico(owner),
      Enviar(owner, owner.Manifestos()),
      Retorno(owner, owner.Manifestos()),
      Recibo(owner, owner.Manifestos()),
      Consulta(owner, owner.Manifestos()),
      EnvEvento(owner, owner.EventoMDFe()),
      ConsMDFeNaoEnc(owner),
      DistribuicaoDFe(owner),
      EnvioWebService(owner),
      owner_(owner) {}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(int64_t lote, bool sincrono) {
  return Envia(std::to_string(lote), sincrono);
}

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
  Enviar.Clear();
  Retorno.Clear();
  Enviar.SetLote(lote);
  Enviar.Sincrono = sincrono;
  const bool ok = Enviar.Executar();
  // The reception is synchronous: its reply is final, and no receipt query follows it (one
  // would fail for want of a receipt and report an authorised manifest as refused).
  Retorno.TpAmb = Enviar.TpAmb;
  Retorno.verAplic = Enviar.verAplic;
  Retorno.cStat = Enviar.cStat;
  Retorno.xMotivo = Enviar.xMotivo;
  Retorno.cUF = Enviar.cUF;
  Retorno.SetMsg(Enviar.Msg());
  Retorno.Recibo = Enviar.Recibo;
  Retorno.Protocolo = Enviar.Protocolo;
  if (!ok) owner_.GerarException(Enviar.Msg());
  return true;
}

bool TWebServices::ConsultaMDFeNaoEnc(const std::string& cnpjCpf) {
  ConsMDFeNaoEnc.CNPJCPF = cnpjCpf;
  if (!ConsMDFeNaoEnc.Executar()) owner_.GerarException(ConsMDFeNaoEnc.Msg());
  return true;
}

}  // namespace mdfe

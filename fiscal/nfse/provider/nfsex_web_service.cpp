#include "fiscal/nfse/provider/nfsex_web_service.h"

#include <cstdio>
#include <random>
#include <string_view>
#include <utility>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_http.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::ERUViDFeException;

constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char* kCrLf = "\r\n";

struct TPartes {
  const char* envio;
  const char* resposta;
};

TPartes PartesDoMetodo(TMetodo m) {
  switch (m) {
    case tmRecepcionar: return {"env-lot", "rec"};
    case tmConsultarSituacao: return {"con-sit", "sit"};
    case tmConsultarLote: return {"con-lot", "lista-nfse-con-lot"};
    case tmConsultarNFSePorRps: return {"con-nfse-rps", "comp-nfse"};
    case tmConsultarNFSe: return {"con-nfse", "lista-nfse-con"};
    case tmConsultarNFSePorFaixa: return {"con-nfse-fai", "lista-nfse-fai"};
    case tmConsultarNFSeServicoPrestado: return {"con-nfse-ser-pres", "lista-nfse-ser-pres"};
    case tmConsultarNFSeServicoTomado: return {"con-nfse-ser-tom", "lista-nfse-ser-tom"};
    case tmCancelarNFSe: return {"ped-can", "can"};
    case tmGerar: return {"ger-nfse", "lista-nfse-ger"};
    case tmRecepcionarSincrono: return {"env-lot-sinc", "lista-nfse-sinc"};
    case tmSubstituirNFSe: return {"ped-sub", "sub"};
    case tmAbrirSessao: return {"abr-ses", "ret-abr"};
    case tmFecharSessao: return {"fec-ses", "ret-fec"};
    case tmTeste: return {"env-lot-teste", "rec-teste"};
    case tmGerarToken: return {"ped-token", "ret-token"};
    case tmEnviarEvento: return {"env-eve", "eve"};
    case tmConsultarEvento: return {"con-eve", "eve"};
    case tmConsultarDFe: return {"con-dfe", "dfe"};
    case tmConsultarParam: return {"con-param", "param"};
    case tmConsultarSeqRps: return {"con-seqrps", "seqrps"};
    case tmConsultarLinkNFSe: return {"con-link", "link"};
    case tmConsultarNFSePorChave:
    case tmObterDANFSE: return {"con-nfse-chv", "lista-nfse-chv"};
    default: return {"request", "response"};
  }
}

std::string Extensao(TFormatoArq f) {
  switch (f) {
    case tfaJson: return ".json";
    case tfaTxt: return ".txt";
    default: return ".xml";
  }
}

// 8 random upper-case hexadecimal digits of a number below 2^31 - 1.
std::string HexAleatorio() {
  static thread_local std::mt19937 gerador{std::random_device{}()};
  std::uniform_int_distribution<long> d(0, 2147483646L);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08lX", d(gerador));
  return buf;
}

std::string SoapEnvelope(const char* envNs, const std::string& message,
                         const std::string& soapHeader, const TListaTextos& namespaces) {
  std::string s = "<soapenv:Envelope xmlns:soapenv=\"";
  s += envNs;
  s += '"';
  for (const std::string& n : namespaces) {
    s += ' ';
    s += n;
  }
  s += '>';
  if (!soapHeader.empty())
    s += "<soapenv:Header>" + soapHeader + "</soapenv:Header>";
  else
    s += "<soapenv:Header/>";
  s += "<soapenv:Body>" + message + "</soapenv:Body></soapenv:Envelope>";
  return s;
}

// The names whose element content a saved copy blanks.
constexpr std::string_view kElementosSecretos[] = {"senha", "password", "Senha", "FraseSecreta",
                                                   "Token"};

bool CaractereDeNome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '_' || c == '-' || c == '.' || c == ':';
}

// Blanks the content of every element whose local name is `nome`.
void OcultarElemento(std::string& s, std::string_view nome) {
  size_t pos = 0;
  while ((pos = s.find('<', pos)) != std::string::npos) {
    size_t fimNome = pos + 1;
    while (fimNome < s.size() && CaractereDeNome(s[fimNome])) ++fimNome;
    const std::string_view qual(s.data() + pos + 1, fimNome - pos - 1);
    const size_t doisPontos = qual.rfind(':');
    const std::string_view local =
        doisPontos == std::string_view::npos ? qual : qual.substr(doisPontos + 1);
    if (local != nome || fimNome >= s.size() || (s[fimNome] != '>' && s[fimNome] != ' ' &&
                                                 s[fimNome] != '\t' && s[fimNome] != '/')) {
      ++pos;
      continue;
    }
    const size_t fimTag = s.find('>', fimNome);
    if (fimTag == std::string::npos) return;
    if (s[fimTag - 1] == '/') {  // empty element
      pos = fimTag;
      continue;
    }
    const std::string fecho = "</" + std::string(qual) + ">";
    const size_t fim = s.find(fecho, fimTag);
    if (fim == std::string::npos) return;
    s.erase(fimTag + 1, fim - fimTag - 1);
    pos = fimTag + 1;
  }
}

// Blanks the content of every escaped element ("&lt;nome&gt;...&lt;/nome&gt;") whose local
// name is `nome`: a message carried as text inside an envelope.
void OcultarElementoEscapado(std::string& s, std::string_view nome) {
  constexpr std::string_view abre = "&lt;";
  constexpr std::string_view fecha = "&gt;";
  size_t pos = 0;
  while ((pos = s.find(abre, pos)) != std::string::npos) {
    size_t fimNome = pos + abre.size();
    while (fimNome < s.size() && CaractereDeNome(s[fimNome])) ++fimNome;
    const std::string_view qual(s.data() + pos + abre.size(), fimNome - pos - abre.size());
    const size_t doisPontos = qual.rfind(':');
    const std::string_view local =
        doisPontos == std::string_view::npos ? qual : qual.substr(doisPontos + 1);
    if (local != nome || s.compare(fimNome, fecha.size(), fecha) != 0) {
      pos = fimNome;
      continue;
    }
    const size_t inicio = fimNome + fecha.size();
    const std::string fecho = "&lt;/" + std::string(qual) + "&gt;";
    const size_t fim = s.find(fecho, inicio);
    if (fim == std::string::npos) return;
    s.erase(inicio, fim - inicio);
    pos = inicio;
  }
}

// Blanks the string value of every JSON member named `nome`.
void OcultarMembroJson(std::string& s, std::string_view nome) {
  const std::string chave = "\"" + std::string(nome) + "\"";
  size_t pos = 0;
  while ((pos = s.find(chave, pos)) != std::string::npos) {
    size_t i = pos + chave.size();
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    if (i >= s.size() || s[i] != ':') {
      pos = i;
      continue;
    }
    ++i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
    if (i >= s.size() || s[i] != '"') {
      pos = i;
      continue;
    }
    const size_t inicio = i + 1;
    size_t j = inicio;
    while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
    if (j >= s.size()) return;
    s.erase(inicio, j - inicio);
    pos = inicio + 1;
  }
}

// An address with the value of its "token" and "tokenAuth" query parameters blanked, for the
// error texts that travel to the log and the response.
std::string OcultarTokenUrl(const std::string& url) {
  std::string s = url;
  for (const std::string chave : {"token=", "tokenAuth="}) {
    for (size_t p = s.find(chave); p != std::string::npos; p = s.find(chave, p + 1)) {
      if (p == 0 || (s[p - 1] != '?' && s[p - 1] != '&')) continue;
      const size_t ini = p + chave.size();
      s.replace(ini, s.find('&', ini) == std::string::npos ? std::string::npos
                                                            : s.find('&', ini) - ini,
                "****");
    }
  }
  return s;
}

// Blanks the value line of the multipart part named "senha".
void OcultarParteSenha(std::string& s) {
  const std::string marca = "Content-Disposition: form-data; name=\"senha\"\r\n\r\n";
  size_t pos = 0;
  while ((pos = s.find(marca, pos)) != std::string::npos) {
    const size_t inicio = pos + marca.size();
    const size_t fim = s.find(kCrLf, inicio);
    if (fim == std::string::npos) return;
    s.erase(inicio, fim - inicio);
    pos = inicio;
  }
}

// Message-box hook of the clients; none by default, so a run without a screen never waits.
TCaixaMensagemNFSe& CaixaMensagem() {
  static TCaixaMensagemNFSe caixa;
  return caixa;
}

}  // namespace

void SetCaixaMensagemNFSe(TCaixaMensagemNFSe caixa) { CaixaMensagem() = std::move(caixa); }

std::string OcultarCredenciais(const std::string& texto,
                               const std::vector<std::string>& outros) {
  std::string s = texto;
  for (std::string_view nome : kElementosSecretos) {
    OcultarElemento(s, nome);
    OcultarElementoEscapado(s, nome);
  }
  for (const std::string& nome : outros) {
    OcultarElemento(s, nome);
    OcultarElementoEscapado(s, nome);
    OcultarMembroJson(s, nome);
  }
  for (std::string_view nome : {std::string_view("senha"), std::string_view("password"),
                                std::string_view("Token")})
    OcultarMembroJson(s, nome);
  OcultarParteSenha(s);
  return s;
}

// ---- TRUViNFSeXWebservice ------------------------------------------------------------------

TRUViNFSeXWebservice::TRUViNFSeXWebservice(TRUViNFSeX& owner, TMetodo metodo,
                                           const std::string& url, const std::string& method)
    : owner_(owner), metodo_(metodo), method_(method), url_(url) {
  const TPartes p = PartesDoMetodo(metodo);
  arqEnv_ = p.envio;
  arqResp_ = p.resposta;
}

TRUViNFSeXWebservice::~TRUViNFSeXWebservice() = default;

std::string TRUViNFSeXWebservice::BaseURL() const {
  if (url_.empty()) return "";
  const size_t esquema = url_.find("//");
  const size_t barra = url_.find('/', esquema == std::string::npos ? 0 : esquema + 2);
  return barra == std::string::npos ? url_ : url_.substr(0, barra + 1);
}

void TRUViNFSeXWebservice::NaoImplementado(const std::string& servico) const {
  throw ERUViDFeException("Serviço " + servico + " não implementado para este provedor.");
}

#define QV_NFSE_RECUSA(metodo, nome)                                                     \
  std::string TRUViNFSeXWebservice::metodo(const std::string&, const std::string&) {     \
    NaoImplementado(nome);                                                               \
  }
QV_NFSE_RECUSA(Recepcionar, "Recepcionar")
QV_NFSE_RECUSA(ConsultarLote, "Consultar Lote")
QV_NFSE_RECUSA(ConsultarSituacao, "Consultar Situação")
QV_NFSE_RECUSA(ConsultarNFSePorRps, "Consultar NFSe Por RPS")
QV_NFSE_RECUSA(ConsultarNFSe, "Consultar NFSe")
QV_NFSE_RECUSA(ConsultarNFSePorChave, "Consultar NFSe Por Chave")
QV_NFSE_RECUSA(ConsultarNFSePorFaixa, "Consultar NFSe Por Faixa")
QV_NFSE_RECUSA(ConsultarNFSeServicoPrestado, "Consultar Serviço Prestado NFSe")
QV_NFSE_RECUSA(ConsultarNFSeServicoTomado, "Consultar Serviço Tomado NFSe")
QV_NFSE_RECUSA(ConsultarLinkNFSe, "Consultar Link NFSe")
QV_NFSE_RECUSA(Cancelar, "Cancelar")
QV_NFSE_RECUSA(GerarNFSe, "Gerar NFSe")
QV_NFSE_RECUSA(RecepcionarSincrono, "Recepcionar Síncrono")
QV_NFSE_RECUSA(SubstituirNFSe, "Substituir NFSe")
QV_NFSE_RECUSA(GerarToken, "Gerar Token")
QV_NFSE_RECUSA(AbrirSessao, "Abrir Sessão")
QV_NFSE_RECUSA(FecharSessao, "Fechar Sessão")
QV_NFSE_RECUSA(TesteEnvio, "Teste Envio")
QV_NFSE_RECUSA(EnviarEvento, "Enviar Evento")
QV_NFSE_RECUSA(ConsultarEvento, "Consultar Evento")
QV_NFSE_RECUSA(ConsultarDFe, "Consultar DFe")
QV_NFSE_RECUSA(ConsultarParam, "Consultar Parâmetro")
QV_NFSE_RECUSA(ConsultarSeqRps, "Consultar Sequencial RPS")
QV_NFSE_RECUSA(ObterDANFSE, "Obter DANFSE")
#undef QV_NFSE_RECUSA

std::string TRUViNFSeXWebservice::Executar(const std::string& soapAction,
                                           const std::string& message, const TListaTextos& tags,
                                           const TListaTextos& namespaces) {
  return Executar(soapAction, message, "", tags, namespaces);
}

std::string TRUViNFSeXWebservice::Executar(const std::string& soapAction,
                                           const std::string& message,
                                           const std::string& soapHeader,
                                           const TListaTextos& tags,
                                           const TListaTextos& namespaces) {
  envio_ = DefinirMsgEnvio(message, soapAction, soapHeader, namespaces);
  SalvarEnvio(envio_, msgOrig_);
  VerificarValidadeCertificado();
  if (owner_.OnAntesDeTransmitir()) owner_.OnAntesDeTransmitir()(MetodoDescricao(metodo_), envio_);
  EnviarDados(soapAction);
  SalvarRetornoSoap(retorno_);
  htmlRetorno_ = ExtrairHtmlRetorno(retorno_);
  const std::string resultado = ExtrairRetorno(retorno_, tags);
  SalvarRetorno(resultado);
  return resultado;
}

dfe::TDFeSSLHttpClass& TRUViNFSeXWebservice::PrepararHttpClient() {
  httpClient_ = &owner_.SSL().SSLHttpClass();
  httpClient_->Clear();
  return *httpClient_;
}

void TRUViNFSeXWebservice::FazerLog(const std::string& msg, bool exibir) {
  if (msg.empty()) return;
  bool tratado = false;
  owner_.FazerLog(msg, tratado);
  if (!tratado && exibir && owner_.Configuracoes().WebServices().Visualizar() && CaixaMensagem())
    CaixaMensagem()(msg);
}

void TRUViNFSeXWebservice::GerarException(const std::string& msg, const std::exception* e) {
  owner_.GerarException(msg, e);
}

std::string TRUViNFSeXWebservice::ExtrairBody(const std::string& aXML) {
  return ConteudoDoElementoBody(aXML);
}

std::string TRUViNFSeXWebservice::GerarPrefixoArquivo() {
  if (!prefixo_.empty()) {
    std::string p;
    for (const char c : prefixo_)
      if (c != ' ' && c != '(' && c != ')' && c != ',' && c != '-' && c != '.' && c != '/')
        p += c;
    return p;
  }
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
}

void TRUViNFSeXWebservice::Gravar(const std::string& nome, const std::string& conteudo,
                                  bool comoXml) {
  if (comoXml) {
    const std::string texto =
        ContemDeclaracaoUTF8(conteudo) ? conteudo : RemoverDeclaracaoXML(conteudo);
    owner_.Gravar(nome, texto, path_, true);
  } else {
    SalvarArquivo(nome, conteudo, path_);
  }
}

void TRUViNFSeXWebservice::SalvarEnvio(const std::string& aEnvio, const std::string& aMsg) {
  if (arqEnv_.empty()) return;
  const TConfiguracoesNFSe& conf = owner_.Configuracoes();
  const TConfigGeral& cg = owner_.Provider()->GetConfigGeral();
  if (conf.Geral().Salvar()) {
    prefixo_ = GerarPrefixoArquivo();
    std::string texto = OcultarCredenciais(aMsg, cg.ElementosSecretos);
    if (cg.FormatoArqEnvio != tfaXml) texto = RemoverDeclaracaoXML(texto);
    Gravar(prefixo_ + "-" + arqEnv_ + Extensao(cg.FormatoArqEnvio), texto,
           cg.FormatoArqEnvio == tfaXml);
  }
  if (conf.WebServices().Salvar()) {
    prefixo_ = GerarPrefixoArquivo();
    Gravar(prefixo_ + "-" + arqEnv_ + "-soap" + Extensao(cg.FormatoArqEnvioSoap),
           OcultarCredenciais(aEnvio, cg.ElementosSecretos), cg.FormatoArqEnvio == tfaXml);
  }
}

void TRUViNFSeXWebservice::SalvarRetornoSoap(const std::string& aRetorno) {
  if (arqResp_.empty() || !owner_.Configuracoes().WebServices().Salvar()) return;
  const TConfigGeral& cg = owner_.Provider()->GetConfigGeral();
  prefixo_ = GerarPrefixoArquivo();
  const std::string nome = prefixo_ + "-" + arqResp_ + "-soap" + Extensao(cg.FormatoArqRetornoSoap);
  if (cg.FormatoArqRetornoSoap == tfaXml) {
    Gravar(nome, aRetorno, true);
  } else {
    const bool pdf = owner_.WebService().ConsultaNFSe.InfConsultaNFSe.tpRetorno == trPDF;
    Gravar(nome, pdf ? aRetorno : RemoverDeclaracaoXML(aRetorno), false);
  }
}

void TRUViNFSeXWebservice::SalvarRetorno(const std::string& aRetorno) {
  if (arqResp_.empty() || !owner_.Configuracoes().Geral().Salvar()) return;
  const TConfigGeral& cg = owner_.Provider()->GetConfigGeral();
  prefixo_ = GerarPrefixoArquivo();
  const std::string nome = prefixo_ + "-" + arqResp_ + Extensao(cg.FormatoArqRetorno);
  if (cg.FormatoArqRetorno == tfaXml) {
    Gravar(nome, aRetorno, true);
  } else {
    const bool pdf = aRetorno.find("%PDF-") != std::string::npos;
    Gravar(nome, pdf ? aRetorno : RemoverDeclaracaoXML(aRetorno), false);
  }
}

bool TRUViNFSeXWebservice::SalvarArquivo(const std::string& nomeArquivo,
                                         const std::string& conteudo, const std::string& pasta) {
  const std::string nome = rtl::ExtractFileName(nomeArquivo);
  if (nome.empty()) throw ERUViDFeException("Nome de arquivo não informado");
  std::string dir = rtl::ExtractFilePath(nomeArquivo);
  if (dir.empty()) dir = pasta;
  if (dir.empty()) dir = owner_.Configuracoes().Arquivos().PathSalvar();
  dir = rtl::IncludeTrailingPathDelimiter(dir);
  try {
    rtl::ForceDirectories(dir);
    rtl::WriteFileBytes(dir + nome,
                        rtl::Utf8ToCp1252(rtl::StringReplace(conteudo, "<-><->", "", rtl::rfReplaceAll)));
    return true;
  } catch (const rtl::Exception& e) {
    GerarException("Erro ao salvar.", &e);
    return false;
  }
}

void TRUViNFSeXWebservice::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  if (owner_.Provider()->GetConfigGeral().UseAuthorizationHeader)
    headers.AddHeader("Authorization", owner_.Configuracoes().Geral().Emitente().WSChaveAutoriz);
}

std::string TRUViNFSeXWebservice::ExtrairRetorno(const std::string& aRetorno,
                                                 const TListaTextos& tags) {
  // Before the provider's treatment walks the whole answer.
  dfe::VerificarTamanhoXml(aRetorno.size());
  const std::string texto = TratarXmlRetornado(aRetorno);
  if (texto.empty()) return "";
  if (texto.find('<') == std::string::npos || texto.find('>') == std::string::npos || tags.empty())
    return texto;
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(texto);
  VerificarFalhaSoap(doc);
  dfe::TRUViXmlNode* raiz = doc.Root();
  if (raiz == nullptr) return "";
  dfe::TRUViXmlNode* no = raiz;
  if (raiz->Name() != "a") {
    for (const std::string& tag : tags) {
      if (no == nullptr) break;
      no = no->Childrens().FindAnyNs(tag);
    }
    if (no == nullptr) no = raiz->Childrens().FindAnyNs(tags.front());
    if (no == nullptr) no = raiz;
  }
  return useOuterXml_ ? no->OuterXml() : no->Content();
}

std::string TRUViNFSeXWebservice::TratarXmlRetornado(const std::string& aXML) {
  return ExtrairBody(aXML);
}

void TRUViNFSeXWebservice::VerificarFalhaSoap(const dfe::TRUViXmlDocument& documento) {
  dfe::TRUViXmlNode* raiz = documento.Root();
  if (raiz == nullptr) return;
  dfe::TRUViXmlNode* falha =
      raiz->LocalName() == faultNode_ ? raiz : raiz->Childrens().FindAnyNs(faultNode_);
  if (falha == nullptr) return;
  const auto texto = [&](const std::string& nome) {
    dfe::TRUViXmlNode* n = falha->Childrens().FindAnyNs(nome);
    return n == nullptr ? std::string() : rtl::Trim(n->Content());
  };
  const std::string codigo = texto(faultCodeNode_);
  const std::string msg = texto(faultMsgNode_);
  if (!codigo.empty() || !msg.empty())
    throw ERUViDFeException((codigo.empty() ? "999" : codigo) + " - " +
                            (msg.empty() ? "Erro Desconhecido." : msg));
  throw ERUViDFeException(texto("Code") + " - " + texto("Reason") + " - " + texto("Detail"));
}

void TRUViNFSeXWebservice::VerificarValidadeCertificado() {
  const bool usar = owner_.Provider()->GetConfigGeral().UseCertificateHTTP;
  owner_.SSL().SetUseCertificateHTTP(usar);
  if (!usar) return;
  const dfe::TCertificadosConf& c = owner_.Configuracoes().Certificados();
  const bool configurado =
      !c.NumeroSerie().empty() || !c.DadosPFX().empty() || !c.ArquivoPFX().empty();
  if (!configurado || !c.VerificarValidade()) return;
  const rtl::TDateTime venc = owner_.SSL().CertDataVenc();
  if (venc < rtl::Now())
    throw ERUViDFeException("Data de Validade do Certificado já expirou: " +
                            rtl::FormatDateTime("dd/mm/yyyy", venc));
}

void TRUViNFSeXWebservice::EnviarDados(const std::string& soapAction) {
  for (;;) {
    bool retentar = false;
    bool tratado = false;
    retorno_.clear();
    int httpCode = 0;
    int internalCode = 0;
    try {
      if (owner_.OnTransmit()) {
        owner_.OnTransmit()(envio_, url_, soapAction, mimeType_, retorno_, httpCode,
                            internalCode);
        if (internalCode != 0) throw ERUViDFeException("Erro ao Transmitir");
      } else {
        ExecutarHttp(httpCode, internalCode);
      }
      return;
    } catch (const rtl::Exception&) {
      if (!owner_.OnTransmitError()) throw;
      owner_.OnTransmitError()(httpCode, internalCode, url_, envio_, soapAction, retentar,
                               tratado);
      if (retentar) continue;
      if (!tratado) throw;
      return;
    }
  }
}

void TRUViNFSeXWebservice::ExecutarHttp(int& httpResultCode, int& internalErrorCode) {
  ConfigurarHttp();
  dfe::TDFeSSLHttpClass& http = *httpClient_;
  try {
    try {
      http.HTTPMethod(http.Method(), http.URL());
    } catch (...) {
      httpResultCode = http.HTTPResultCode();
      internalErrorCode = http.InternalErrorCode();
      throw;
    }
    httpResultCode = http.HTTPResultCode();
    internalErrorCode = http.InternalErrorCode();
    httpResultCode_ = httpResultCode;
    retorno_ = http.DataResp().Bytes();
    if (retorno_.empty()) throw ERUViDFeException("WebService retornou um XML vazio.");
    if (retorno_.find('<') != std::string::npos && retorno_.find('>') != std::string::npos)
      LevantarExcecaoHttp();
  } catch (const rtl::Exception& e) {
    throw ERUViDFeException("Erro Interno: " + std::to_string(http.InternalErrorCode()) + kCrLf +
                            "Erro HTTP: " + std::to_string(http.HTTPResultCode()) + kCrLf +
                            "URL: " + OcultarTokenUrl(http.URL()) + kCrLf + http.LastErrorDesc() + kCrLf +
                            // The HTTP layer's text names the address as it stands.
                            rtl::StringReplace(e.what(), http.URL(), OcultarTokenUrl(http.URL()),
                                               rtl::rfReplaceAll));
  }
}

void TRUViNFSeXWebservice::ConfigurarHttp() {
  if (httpClient_ == nullptr) PrepararHttpClient();
  dfe::TDFeSSLHttpClass& http = *httpClient_;
  http.SetURL(url_);
  http.SetMethod(method_);
  http.SetMimeType(mimeType_);
  DefinirCabecalhosHttp(http.HeaderReq());
  if (method_ == "POST") {
    http.DataReq().Clear();
    http.DataReq().Bytes() = envio_;
  }
}

void TRUViNFSeXWebservice::LevantarExcecaoHttp() {
  const std::string inicio = rtl::LowerCase(retorno_.substr(0, 50));
  const size_t enc = inicio.find("encoding");
  if (enc == std::string::npos || inicio.find("utf-8", enc) == std::string::npos) return;
  if (httpResultCode_ == 200 || httpResultCode_ == 201 || httpResultCode_ == 202) return;
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(retorno_);
  VerificarFalhaSoap(doc);
}

std::string TRUViNFSeXWebservice::ExtrairHtmlRetorno(const std::string& aRetorno) {
  const size_t inicio = aRetorno.find("<codigo_html>");
  if (inicio == std::string::npos) return "";
  const std::string fecho = "</codigo_html>";
  const size_t fim = aRetorno.find(fecho, inicio);
  std::string s = fim == std::string::npos ? aRetorno.substr(inicio)
                                           : aRetorno.substr(inicio, fim + fecho.size() - inicio);
  s = rtl::StringReplace(s, "&lt;", "<", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "&gt;", ">", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "&quot;", "\"", rtl::rfReplaceAll);
}

std::string TRUViNFSeXWebservice::DecodificarEntidades(const std::string& texto,
                                                       bool decodificar) {
  if (!decodificar) return CodificarEntidades(texto);
  return rtl::StringReplace(DecodificarEntidadesXml(texto), "&", "&amp;", rtl::rfReplaceAll);
}

// ---- Transports ----------------------------------------------------------------------------

TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mimeType)
    : TRUViNFSeXWebservice(owner, metodo, url, method) {
  SetMimeType(mimeType);
}

std::string TRUViNFSeXWebserviceSoap11::DefinirMsgEnvio(const std::string& message,
                                                        const std::string& soapAction,
                                                        const std::string& soapHeader,
                                                        const TListaTextos& namespaces) {
  // Text in memory is UTF-8 already, so the envelope's bytes are its UTF-8 form.
  const std::string corpo = SoapEnvelope(kSoap11, message, soapHeader, namespaces);
  PrepararHttpClient().HeaderReq().AddHeader("SOAPAction", soapAction);
  return corpo;
}

TRUViNFSeXWebserviceSoap12::TRUViNFSeXWebserviceSoap12(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mimeType)
    : TRUViNFSeXWebservice(owner, metodo, url, method) {
  SetMimeType(mimeType);
}

std::string TRUViNFSeXWebserviceSoap12::DefinirMsgEnvio(const std::string& message,
                                                        const std::string& soapAction,
                                                        const std::string& soapHeader,
                                                        const TListaTextos& namespaces) {
  const std::string corpo = SoapEnvelope(kSoap12, message, soapHeader, namespaces);
  PrepararHttpClient();
  if (MimeType().find(";action=") == std::string::npos)
    SetMimeType(MimeType() + ";action=\"" + soapAction + "\"");
  return corpo;
}

TRUViNFSeXWebserviceNoSoap::TRUViNFSeXWebserviceNoSoap(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mimeType)
    : TRUViNFSeXWebservice(owner, metodo, url, method) {
  SetMimeType(mimeType);
}

std::string TRUViNFSeXWebserviceNoSoap::DefinirMsgEnvio(const std::string& message,
                                                        const std::string& soapAction,
                                                        const std::string&,
                                                        const TListaTextos&) {
  PrepararHttpClient().HeaderReq().AddHeader("SOAPAction", soapAction);
  return message;
}

std::string TRUViNFSeXWebserviceNoSoap::ExtrairBody(const std::string& aXML) { return aXML; }

TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest(TRUViNFSeX& owner, TMetodo metodo,
                                                   const std::string& url,
                                                   const std::string& method,
                                                   const std::string& mimeType)
    : TRUViNFSeXWebserviceNoSoap(owner, metodo, url, method, mimeType) {}

std::string TRUViNFSeXWebserviceRest::DefinirMsgEnvio(const std::string& message,
                                                      const std::string&, const std::string&,
                                                      const TListaTextos&) {
  PrepararHttpClient();
  return rtl::Utf8ToCp1252(message);
}

namespace {

// The web-service user and password, each required; through the component's error routine,
// so a handler that marks the error handled lets the empty value go.
void ExigirCredenciais(TRUViNFSeX& owner, std::string& usuario, std::string& senha) {
  const TConfiguracoesNFSe& conf = owner.Configuracoes();
  usuario = rtl::Trim(conf.Geral().Emitente().WSUser);
  const std::string inicio = "O provedor " + conf.Geral().xProvedor() +
                             " necessita que a propriedade: Configuracoes.Geral.Emitente.";
  if (usuario.empty()) owner.GerarException(inicio + "WSUser seja informada.");
  senha = rtl::Trim(conf.Geral().Emitente().WSSenha);
  if (senha.empty()) owner.GerarException(inicio + "WSSenha seja informada.");
}

}  // namespace

TRUViNFSeXWebserviceRest2::TRUViNFSeXWebserviceRest2(TRUViNFSeX& owner, TMetodo metodo,
                                                     const std::string& url,
                                                     const std::string& method,
                                                     const std::string& mimeType)
    : TRUViNFSeXWebserviceNoSoap(owner, metodo, url, method, mimeType) {}

std::string TRUViNFSeXWebserviceRest2::DefinirMsgEnvio(const std::string& message,
                                                       const std::string&, const std::string&,
                                                       const TListaTextos&) {
  std::string usuario, senha;
  ExigirCredenciais(Owner(), usuario, senha);
  std::string xml = rtl::StringReplace(message, "\n", "", rtl::rfReplaceAll);
  xml = rtl::StringReplace(xml, "\r", "", rtl::rfReplaceAll);
  const std::string corpo = "{\"xml\": \"" + EscaparJson(xml) + "\", \"usuario\": \"" +
                            EscaparJson(usuario) + "\", \"senha\": \"" + EscaparJson(senha) +
                            "\"}";
  PrepararHttpClient();
  return rtl::Utf8ToCp1252(corpo);
}

TRUViNFSeXWebserviceMulti1::TRUViNFSeXWebserviceMulti1(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string&)
    : TRUViNFSeXWebserviceNoSoap(owner, metodo, url, method, "") {
  bound_ = HexAleatorio() + "_Synapse_boundary";
  SetMimeType("multipart/form-data; boundary=\"" + bound_ + "\"");
}

std::string TRUViNFSeXWebserviceMulti1::DefinirMsgEnvio(const std::string& message,
                                                        const std::string&, const std::string&,
                                                        const TListaTextos&) {
  std::string usuario, senha;
  ExigirCredenciais(Owner(), usuario, senha);
  for (const auto& [valor, nome] : {std::pair{&usuario, "WSUser"}, std::pair{&senha, "WSSenha"}})
    if (valor->find_first_of("\r\n") != std::string::npos)
      throw ERUViNFSeException(std::string("A propriedade Configuracoes.Geral.Emitente.") + nome +
                               " não pode conter quebras de linha.");
  SetPrefixo(GerarPrefixoArquivo());
  const std::string arquivo = Prefixo() + "-" + ArqEnv() + ".xml";
  const std::string b = "--" + bound_;
  std::string s;
  s += b + kCrLf;
  s += "Content-Disposition: form-data; name=\"login\"" + std::string(kCrLf) + kCrLf;
  s += usuario + kCrLf;
  s += b + kCrLf;
  s += "Content-Disposition: form-data; name=\"senha\"" + std::string(kCrLf) + kCrLf;
  s += senha + kCrLf;
  s += b + kCrLf;
  s += "Content-Disposition: form-data; name=\"" + parteArquivo_ + "\"; filename=\"" + arquivo +
       "\"" + kCrLf;
  s += linhaTipoArquivo_ + kCrLf + kCrLf;
  s += message + kCrLf;
  s += b + "--" + kCrLf;
  PrepararHttpClient();
  return rtl::Utf8ToCp1252(s);
}

TRUViNFSeXWebserviceMulti2::TRUViNFSeXWebserviceMulti2(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string&)
    : TRUViNFSeXWebserviceNoSoap(owner, metodo, url, method, "") {
  bound_ = "----=_Part_3_" + HexAleatorio();
  SetMimeType("multipart/form-data; boundary=\"" + bound_ + "\"");
}

std::string TRUViNFSeXWebserviceMulti2::DefinirMsgEnvio(const std::string& message,
                                                        const std::string&, const std::string&,
                                                        const TListaTextos&) {
  SetPrefixo(GerarPrefixoArquivo());
  const std::string arquivo = Prefixo() + "-" + ArqEnv() + ".xml";
  const std::string b = "--" + bound_;
  std::string s;
  s += b + kCrLf;
  s += "Content-Type: text/xml; charset=Cp1252; name=" + arquivo + kCrLf;
  s += std::string("Content-Transfer-Encoding: binary") + kCrLf;
  s += "Content-Disposition: form-data; name=\"" + arquivo + "\"; filename=\"" + arquivo + "\"" +
       kCrLf + kCrLf;
  s += message + kCrLf;
  s += b + "--" + kCrLf;
  PrepararHttpClient();
  return rtl::Utf8ToCp1252(s);
}

TRUViNFSeXWebserviceMisto1::TRUViNFSeXWebserviceMisto1(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mimeType)
    : TRUViNFSeXWebservice(owner, metodo, url, method) {
  SetMimeType(mimeType);
}

std::string TRUViNFSeXWebserviceMisto1::DefinirMsgEnvio(const std::string& message,
                                                        const std::string& soapAction,
                                                        const std::string& soapHeader,
                                                        const TListaTextos& namespaces) {
  if (MimeType() == "application/json") {
    PrepararHttpClient();
    return rtl::Utf8ToCp1252(message);
  }
  const std::string corpo = SoapEnvelope(kSoap11, message, soapHeader, namespaces);
  PrepararHttpClient().HeaderReq().AddHeader("SOAPAction", soapAction);
  return corpo;
}

TRUViNFSeXWebserviceMisto3::TRUViNFSeXWebserviceMisto3(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mimeType)
    : TRUViNFSeXWebserviceMulti1(owner, metodo, url, method, mimeType) {
  if (mimeType == "application/json") {
    bound_.clear();
    SetMimeType(mimeType);
  }
}

std::string TRUViNFSeXWebserviceMisto3::DefinirMsgEnvio(const std::string& message,
                                                        const std::string& soapAction,
                                                        const std::string& soapHeader,
                                                        const TListaTextos& namespaces) {
  if (MimeType() == "application/json") {
    PrepararHttpClient();
    return rtl::Utf8ToCp1252(message);
  }
  return TRUViNFSeXWebserviceMulti1::DefinirMsgEnvio(message, soapAction, soapHeader,
                                                     namespaces);
}

TRUViNFSeXWebserviceMisto4::TRUViNFSeXWebserviceMisto4(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       const std::string& method,
                                                       const std::string& mimeType)
    : TRUViNFSeXWebserviceMulti2(owner, metodo, url, method, mimeType) {
  if (mimeType == "application/json") {
    bound_.clear();
    SetMimeType(mimeType);
  }
}

std::string TRUViNFSeXWebserviceMisto4::DefinirMsgEnvio(const std::string& message,
                                                        const std::string& soapAction,
                                                        const std::string& soapHeader,
                                                        const TListaTextos& namespaces) {
  if (MimeType() == "application/json") {
    PrepararHttpClient();
    return rtl::Utf8ToCp1252(message);
  }
  return TRUViNFSeXWebserviceMulti2::DefinirMsgEnvio(message, soapAction, soapHeader,
                                                     namespaces);
}

}  // namespace nfse

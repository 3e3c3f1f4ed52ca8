#include "fiscal/core/dfe_ssl.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <initializer_list>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_http.h"
#include "fiscal/core/dfe_open_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/dfe_win_crypt.h"
#include "fiscal/core/dfe_win_sec_cng_crypt.h"
#include "fiscal/core/dfe_xs_lib_xml2.h"
#include "fiscal/core/xml_document.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// The text after the first "CN=" up to the first of `fins` found after it (tried in
// order), else to the end; "" without "CN=".
std::string TextoAposCN(const std::string& nome, std::initializer_list<const char*> fins) {
  const size_t inicio = nome.find("CN=");
  if (inicio == std::string::npos) return "";
  const size_t valor = inicio + 3;
  for (const char* fim : fins) {
    const size_t p = nome.find(fim, valor);
    if (p != std::string::npos) return nome.substr(valor, p - valor);
  }
  return nome.substr(valor);
}

// The 14 characters after the ":" that follows "CN=", when they make a valid CNPJ or CPF.
std::string CNPJDoSubject(const std::string& subject) {
  const size_t cn = subject.find("CN=");
  if (cn == std::string::npos) return "";
  const size_t doisPontos = subject.find(':', cn);
  if (doisPontos == std::string::npos) return "";
  const std::string numero = rtl::UpperCase(rtl::OnlyAlphaNum(subject.substr(doisPontos + 1, 14)));
  if (CNPJValido(numero) || CPFValido(numero)) return numero;
  return "";
}

// A steady clock keeps the send deadline right when the wall clock is changed.
using TRelogio = std::chrono::steady_clock;
constexpr auto kIntervaloEspera = std::chrono::milliseconds(50);

std::string Embaralhar(const std::string& texto, const std::string& chave) {
  if (chave.empty()) return texto;
  std::string saida = texto;
  for (size_t i = 0; i < saida.size(); ++i) {
    const char k = chave[i % chave.size()];
    // A byte equal to its key byte stays as it is, so the scrambled form holds no NUL.
    if (saida[i] != k) saida[i] = static_cast<char>(saida[i] ^ k);
  }
  return saida;
}

struct TRegistroAssinador {
  std::mutex trava;
  TDFeSSLXmlSignLibXml2Factory fabrica;
  bool definido = false;  // a maker was installed (a null one included)
};

TRegistroAssinador& RegistroAssinador() {
  static TRegistroAssinador registro;
  return registro;
}

// The text from the first "<?" to the next "?>"; "" when there is none.
std::string DeclaracaoXml(const std::string& xml) {
  const size_t inicio = xml.find("<?");
  if (inicio == std::string::npos) return "";
  const size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return "";
  return xml.substr(inicio, fim + 2 - inicio);
}

bool DeclaraUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  const size_t encoding = inicio.find("encoding");
  return encoding != std::string::npos && inicio.find("utf-8", encoding) != std::string::npos;
}

// Restores the value on every way out of the scope.
class TRestaurarUseCertificateHTTP {
public:
  explicit TRestaurarUseCertificateHTTP(TDFeSSL& ssl) : ssl_(ssl), valor_(ssl.UseCertificateHTTP()) {}
  ~TRestaurarUseCertificateHTTP() { ssl_.SetUseCertificateHTTP(valor_); }
  TRestaurarUseCertificateHTTP(const TRestaurarUseCertificateHTTP&) = delete;
  TRestaurarUseCertificateHTTP& operator=(const TRestaurarUseCertificateHTTP&) = delete;

private:
  TDFeSSL& ssl_;
  bool valor_;
};

// The file's modification day, in local time, is today.
bool GravadoHoje(const std::string& arquivo) {
  const int64_t idade = rtl::FileAgeUnix(arquivo);
  if (idade < 0) return false;
  const time_t instante = static_cast<time_t>(idade);
  std::tm local{};
  if (localtime_r(&instante, &local) == nullptr) return false;
  rtl::TDateTime dia = 0;
  return rtl::TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, dia) &&
         rtl::SameDate(dia, rtl::Date());
}

std::string Formatar(const std::string& modelo, const std::string& valor) {
  return rtl::StringReplace(modelo, "%s", valor, 0);
}

}  // namespace

// --- TDadosCertificado -------------------------------------------------------------------

void TDadosCertificado::SetSubjectName(const std::string& v) {
  if (v == subjectName_) return;
  subjectName_ = v;
  razaoSocial_ = TextoAposCN(v, {":", ","});
  cnpj_ = CNPJDoSubject(v);
}

void TDadosCertificado::SetIssuerName(const std::string& v) {
  if (v == issuerName_) return;
  issuerName_ = v;
  certificadora_ = rtl::Trim(TextoAposCN(v, {"RFB", ","}));
}

// --- TListaCertificados ------------------------------------------------------------------

TDadosCertificado& TListaCertificados::New() {
  items_.push_back(std::make_unique<TDadosCertificado>());
  return *items_.back();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> item) {
  if (!item) throw rtl::EArgumentOutOfRangeException();
  items_.push_back(std::move(item));
  return Count() - 1;
}

TDadosCertificado& TListaCertificados::Items(int index) {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *items_[static_cast<size_t>(index)];
}

const TDadosCertificado& TListaCertificados::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *items_[static_cast<size_t>(index)];
}

void TListaCertificados::SetItems(int index, std::unique_ptr<TDadosCertificado> item) {
  if (index < 0 || index >= Count() || !item) throw rtl::EArgumentOutOfRangeException();
  items_[static_cast<size_t>(index)] = std::move(item);
}

// --- TDFeSSLCryptClass -------------------------------------------------------------------

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ssl) : ssl_(ssl) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

void TDFeSSLCryptClass::Recusar(const std::string& operacao) const {
  throw ERUViDFeException("\"" + operacao + "\" não suportado em: " + ClassName());
}

void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  try {
    if (!ssl_.URLPFX().empty())
      CarregarCertificadoDaURLPFX();
    else if (!ssl_.DadosPFX().empty())
      CarregarCertificadoDeDadosPFX();
    else if (!ssl_.ArquivoPFX().empty())
      CarregarCertificadoDoArquivoPFX();
    else if (!ssl_.NumeroSerie().empty())
      CarregarCertificadoDeNumeroSerie();
    else
      throw ERUViDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
    LerDadosCertificadoCarregado();
  } catch (...) {
    DescarregarCertificado();
    throw;
  }
  certificadoLido_ = true;
}

void TDFeSSLCryptClass::CarregarSeNecessarioParaLer() {
  if (dados_.NumeroSerie().empty() && !certificadoLido_) CarregarCertificado();
}

std::string TDFeSSLCryptClass::CertNumeroSerie() {
  CarregarSeNecessarioParaLer();
  return dados_.NumeroSerie();
}
std::string TDFeSSLCryptClass::CertIssuerName() {
  CarregarSeNecessarioParaLer();
  return dados_.IssuerName();
}
std::string TDFeSSLCryptClass::CertCertificadora() {
  CarregarSeNecessarioParaLer();
  return dados_.Certificadora();
}
rtl::TDateTime TDFeSSLCryptClass::CertDataVenc() {
  CarregarSeNecessarioParaLer();
  return dados_.DataVenc();
}
std::string TDFeSSLCryptClass::CertSubjectName() {
  CarregarSeNecessarioParaLer();
  return dados_.SubjectName();
}
std::string TDFeSSLCryptClass::CertRazaoSocial() {
  CarregarSeNecessarioParaLer();
  return dados_.RazaoSocial();
}
std::string TDFeSSLCryptClass::CertCNPJ() {
  CarregarSeNecessarioParaLer();
  return dados_.CNPJ();
}
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() {
  CarregarSeNecessarioParaLer();
  return dados_.Tipo();
}

std::string TDFeSSLCryptClass::CertPFXData() { return ssl_.DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDoArquivoPFX() {
  const std::string arquivo = ssl_.ArquivoPFX();
  if (!rtl::FileExists(arquivo)) throw ERUViDFeException("Arquivo: " + arquivo + " não encontrado");
  ssl_.SetDadosPFX(rtl::ReadFileBytes(arquivo));
  CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDaURLPFX() {
  // Both are taken before loading from the file or the data empties them in the facade.
  const std::string arquivo = ssl_.ArquivoPFX();
  const std::string url = ssl_.URLPFX();
  bool copiaLocal = false;
  std::string cnpjLocal;
  if (!arquivo.empty() && rtl::FileExists(arquivo)) {
    CarregarCertificadoDoArquivoPFX();
    LerDadosCertificadoCarregado();
    copiaLocal = true;
    cnpjLocal = dados_.CNPJ();
    const rtl::TDateTime hoje = rtl::Date();
    const double diasRestantes = rtl::DateOf(dados_.DataVenc()) - hoje;
    const bool gravadoHoje = GravadoHoje(arquivo);
    if (diasRestantes > 15 || gravadoHoje) return;
  }

  std::string corpo;
  {
    TRestaurarUseCertificateHTTP restaurar(ssl_);
    ssl_.SetUseCertificateHTTP(false);
    corpo = ssl_.HTTPGet(url);
  }
  const int status = ssl_.HTTPResultCode();
  if (status < 200 || status > 202)
    throw ERUViDFeException("Http erro " + std::to_string(status) + ", baixando Certificado de " + url);
  if (corpo.empty()) throw ERUViDFeException(Formatar("Certificado obtido de %s é inválido", url));

  ssl_.SetDadosPFX(corpo);
  try {
    DescarregarCertificado();
    CarregarCertificadoDeDadosPFX();
    LerDadosCertificadoCarregado();
  } catch (const std::exception&) {
    throw ERUViDFeException(Formatar("Certificado obtido de %s é inválido", url));
  }
  if (copiaLocal && !cnpjLocal.empty() && dados_.CNPJ() != cnpjLocal)
    throw ERUViDFeException(
        Formatar("CNPJ do Certificado obtido de %s é diferente do CNPJ atual", url));
  if (!arquivo.empty()) {
    rtl::DeleteFile(arquivo);
    rtl::WriteFileBytes(arquivo, corpo);
  }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  throw ERUViDFeException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + ClassName());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() {
  Recusar("CarregarCertificadoDeNumeroSerie");
}

void TDFeSSLCryptClass::Clear() {
  dados_.Clear();
  lista_.Clear();
}

std::string TDFeSSLCryptClass::CalcHash(rtl::TStream&, TSSLDgst, bool) { Recusar("CalcHash"); }

std::string TDFeSSLCryptClass::CalcHashTexto(const std::string& dados, TSSLDgst digest,
                                             bool assina) {
  rtl::TStringStream stream(dados);
  return CalcHash(stream, digest, assina);
}

bool TDFeSSLCryptClass::ValidarHashTexto(const std::string& dados, TSSLDgst digest,
                                         const std::string& hash, bool assinado) {
  rtl::TStringStream stream(dados);
  return ValidarHash(stream, digest, hash, assinado);
}

bool TDFeSSLCryptClass::ValidarHash(rtl::TStream&, TSSLDgst, const std::string&, bool) {
  Recusar("ValidarHash");
}

void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  certificadoLido_ = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { Recusar("SelecionarCertificado"); }

void TDFeSSLCryptClass::LerCertificadosStore() { Recusar("LerCertificadosStore"); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) {
  Recusar("CarregarCertificadoPublico");
}

// --- TDFeSSLXmlSignClass -----------------------------------------------------------------

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&,
                                         const std::string&, const std::string&,
                                         const std::string&, const std::string&,
                                         const std::string&, const std::string&) {
  throw ERUViDFeException(ClassName() + ".Assinar, não implementado");
}

std::string TDFeSSLXmlSignClass::AssinarDocumento(TRUViXmlDocument&, const std::string&,
                                                   const std::string&) {
  return {};
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string&) {
  throw ERUViDFeException("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string&,
                                              const std::string&, const std::string&,
                                              const std::string&, const std::string&,
                                              const std::string&) {
  throw ERUViDFeException("\"ValidarAssinatura\" não suportado em: " + ClassName());
}

TSSLDgst TDFeSSLXmlSignClass::ObterDigestDaAssinatura(const std::string& conteudoXML) {
  static const char* const kPrefixos[] = {
      "SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#",
      "SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#",
  };
  for (const char* prefixo : kPrefixos) {
    const size_t p = conteudoXML.find(prefixo);
    if (p == std::string::npos) continue;
    const size_t inicio = p + std::char_traits<char>::length(prefixo);
    const size_t fim = conteudoXML.find('"', inicio);
    const std::string valor = rtl::LowerCase(
        conteudoXML.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
    if (valor == "rsa-sha1") return dgstSHA1;
    if (valor == "rsa-sha256") return dgstSHA256;
    if (valor == "rsa-sha512") return dgstSHA512;
    throw ERUViDFeException("Digest Algorithm, \"" + valor + "\" não suportado");
  }
  throw ERUViDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
}

void RegistrarSSLXmlSignLibXml2(TDFeSSLXmlSignLibXml2Factory factory) {
  TRegistroAssinador& registro = RegistroAssinador();
  std::lock_guard<std::mutex> trava(registro.trava);
  registro.fabrica = std::move(factory);
  registro.definido = true;
}

namespace {

// The libxml2 signer, unless a maker was chosen before.
void RegistrarAssinadorPadrao() {
  TRegistroAssinador& registro = RegistroAssinador();
  std::lock_guard<std::mutex> trava(registro.trava);
  if (registro.definido) return;
  registro.fabrica = NovoDFeSSLXmlSignLibXml2;
  registro.definido = true;
}

}  // namespace

// --- TDFeSendThread ----------------------------------------------------------------------

struct TDFeSendThread::Estado {
  // Owned by the worker, so they live as long as it runs, whatever became of the facade.
  // The back end is bound to the copy: declared after it, it is destroyed first.
  std::unique_ptr<TDFeSSL> copia;
  std::unique_ptr<TDFeSSLHttpClass> http;
  std::shared_ptr<std::mutex> travaEnvio;
  std::string conteudoXML, url, soapAction, mimeType;

  mutable std::mutex trava;  // guards the three results
  std::string response, exceptMessage;
  bool httpDone = false;
  std::atomic<bool> terminou{false};
  std::atomic<bool> abandonado{false};
};

TDFeSendThread::TDFeSendThread(TDFeSSL* ssl, const std::string& conteudoXML,
                               const std::string& url, const std::string& soapAction,
                               const std::string& mimeType) {
  if (ssl == nullptr || conteudoXML.empty() || url.empty())
    throw ERUViDFeException("TDFeSendThread, parâmetros inválidos");
  estado_ = std::make_shared<Estado>();
  estado_->copia = ssl->CopiaParaEnvio();
  estado_->http = ssl->NovoSSLHttpClassComCA(ssl->SSLHttpLib(), *estado_->copia);
  estado_->travaEnvio = ssl->sendLock_;
  estado_->conteudoXML = conteudoXML;
  estado_->url = url;
  estado_->soapAction = soapAction;
  estado_->mimeType = mimeType;
  trabalhador_ = std::thread([estado = estado_] {
    {
      std::lock_guard<std::mutex> trava(estado->trava);
      estado->httpDone = false;
      estado->response.clear();
      estado->exceptMessage.clear();
    }
    try {
      std::lock_guard<std::mutex> envio(*estado->travaEnvio);
      if (!estado->abandonado) {
        std::string resposta = estado->http->Enviar(estado->conteudoXML, estado->url,
                                                    estado->soapAction, estado->mimeType, "", true);
        std::lock_guard<std::mutex> trava(estado->trava);
        estado->response = std::move(resposta);
        estado->httpDone = true;
      }
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> trava(estado->trava);
      estado->exceptMessage = e.what();
    } catch (...) {
      std::lock_guard<std::mutex> trava(estado->trava);
      estado->exceptMessage = "Erro desconhecido";
    }
    estado->terminou = true;
  });
}

TDFeSendThread::~TDFeSendThread() {
  if (!trabalhador_.joinable()) return;
  if (estado_->abandonado)
    trabalhador_.detach();
  else
    trabalhador_.join();
}

bool TDFeSendThread::Done() const {
  if (estado_->terminou) return true;
  std::lock_guard<std::mutex> trava(estado_->trava);
  return !estado_->response.empty() || !estado_->exceptMessage.empty();
}

bool TDFeSendThread::HttpDone() const {
  std::lock_guard<std::mutex> trava(estado_->trava);
  return estado_->httpDone;
}

std::string TDFeSendThread::Response() const {
  std::lock_guard<std::mutex> trava(estado_->trava);
  return estado_->response;
}

std::string TDFeSendThread::ExceptMessage() const {
  std::lock_guard<std::mutex> trava(estado_->trava);
  return estado_->exceptMessage;
}

void TDFeSendThread::Abandonar() {
  estado_->abandonado = true;
  if (!HttpDone() && !estado_->terminou) estado_->http->Abortar();
}

// --- TDFeSSL -----------------------------------------------------------------------------

TDFeSSL::TDFeSSL() : sendLock_(std::make_shared<std::mutex>()) {
  RegistrarAssinadorPadrao();
  Clear();
}

TDFeSSL::~TDFeSSL() {
  if (sslCrypt_) sslCrypt_->DescarregarCertificado();
  sslCrypt_.reset();
  sslHttp_.reset();
  sslXmlSign_.reset();
}

void TDFeSSL::Clear() {
  arquivoPFX_.clear();
  dadosPFX_.clear();
  urlPFX_.clear();
  numeroSerie_.clear();
  senhaCifrada_.clear();
  chaveSenha_.clear();
  proxyHost_.clear();
  proxyPort_.clear();
  proxyUser_.clear();
  proxyPass_.clear();
  nameSpaceURI_.clear();
  arquivoCA_.clear();
  sslType_ = LT_TLSv1_2;
  sslDgst_ = dgstSHA1;
  sslC14NMode_ = cmC14N_1_0;
  storeLocation_ = slCurrentUser;
  storeName_ = "My";
  timeOut_ = 5000;
  timeOutPorThread_ = false;
  useCertificateHTTP_ = true;
  sslCryptLib_ = cryNone;
  sslHttpLib_ = httpNone;
  sslXmlSignLib_ = xsNone;
  sslCrypt_ = std::make_unique<TDFeSSLCryptClass>(*this);
  sslHttp_ = NovoSSLHttpClass(httpNone, *this);
  sslXmlSign_ = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib lib) {
  if (lib == sslCryptLib_) return;
  if (lib == cryCapicom)
    throw ERUViDFeException(
        "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}");
  std::unique_ptr<TDFeSSLCryptClass> novo;
  switch (lib) {
    case cryOpenSSL: novo = std::make_unique<TDFeOpenSSL>(*this); break;
    case cryWinCrypt: novo = std::make_unique<TDFeWinCrypt>(*this); break;
    case cryCNGCrypt: novo = std::make_unique<TDFeWinSecCNGCrypt>(*this); break;
    default: novo = std::make_unique<TDFeSSLCryptClass>(*this); break;
  }
  sslCrypt_ = std::move(novo);
  sslCryptLib_ = lib;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib lib) {
  if (lib == sslHttpLib_) return;
  // The back end may read the choice while it is built (WinINet and WinHTTP share a class).
  const TSSLHttpLib anterior = sslHttpLib_;
  sslHttpLib_ = lib;
  try {
    sslHttp_ = NovoSSLHttpClassComCA(lib, *this);
  } catch (...) {
    sslHttpLib_ = anterior;
    throw;
  }
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib lib) {
  if (lib == sslXmlSignLib_) return;
  std::unique_ptr<TDFeSSLXmlSignClass> novo;
  switch (lib) {
    case xsXmlSec:
      throw ERUViDFeException(
          "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
          "{$DEFINE DFE_SEM_XMLSEC}");
    case xsMsXml:
      throw ERUViDFeException(
          "Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}");
    case xsMsXmlCapicom:
      throw ERUViDFeException(
          "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de "
          "compilação {$DEFINE DFE_SEM_MSXML}");
    case xsLibXml2: {
      TDFeSSLXmlSignLibXml2Factory fabrica;
      {
        TRegistroAssinador& registro = RegistroAssinador();
        std::lock_guard<std::mutex> trava(registro.trava);
        fabrica = registro.fabrica;
      }
      if (!fabrica) throw ERUViDFeException("Suporte a \"xsLibXml2\" não registrado");
      novo = fabrica(*this);
      if (!novo) throw ERUViDFeException("Suporte a \"xsLibXml2\" não registrado");
      break;
    }
    case xsNone: novo = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
  }
  sslXmlSign_ = std::move(novo);
  sslXmlSignLib_ = lib;
}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSL::NovoSSLHttpClass(TSSLHttpLib lib, TDFeSSL& owner) {
  return NovoDFeSSLHttpClass(lib, owner);
}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSL::NovoSSLHttpClassComCA(TSSLHttpLib lib,
                                                                 TDFeSSL& owner) {
  std::unique_ptr<TDFeSSLHttpClass> http = NovoSSLHttpClass(lib, owner);
  http->SetArquivoCA(owner.arquivoCA_);
  return http;
}

void TDFeSSL::SetArquivoCA(const std::string& v) {
  arquivoCA_ = v;
  sslHttp_->SetArquivoCA(v);
}

void TDFeSSL::DescarregarSeLido() {
  if (CertificadoLido()) DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const std::string& v) {
  if (v == arquivoPFX_) return;
  arquivoPFX_ = v;
  if (v.empty()) return;
  numeroSerie_.clear();
  dadosPFX_.clear();
  DescarregarSeLido();
}

void TDFeSSL::SetDadosPFX(const std::string& v) {
  if (v == dadosPFX_) return;
  dadosPFX_ = v;
  if (v.empty()) return;
  arquivoPFX_.clear();
  urlPFX_.clear();
  numeroSerie_.clear();
  DescarregarSeLido();
}

void TDFeSSL::SetURLPFX(const std::string& v) {
  if (v == urlPFX_) return;
  urlPFX_ = v;
  if (v.empty()) return;
  numeroSerie_.clear();
  dadosPFX_.clear();
  DescarregarSeLido();
}

void TDFeSSL::SetNumeroSerie(const std::string& v) {
  std::string normal;
  for (char c : v)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') normal += c;
  normal = rtl::Trim(rtl::UpperCase(normal));
  if (normal == numeroSerie_) return;
  numeroSerie_ = normal;
  if (normal.empty()) return;
  arquivoPFX_.clear();
  dadosPFX_.clear();
  urlPFX_.clear();
  DescarregarSeLido();
}

std::string TDFeSSL::Senha() const { return Embaralhar(senhaCifrada_, chaveSenha_); }

void TDFeSSL::SetSenha(const std::string& v) {
  if (Embaralhar(v, chaveSenha_) == senhaCifrada_) return;
  // A new key per password, from the time of day (hhnnsszzz).
  chaveSenha_ = rtl::FormatDateTime("hhnnsszzz", rtl::Now());
  senhaCifrada_ = Embaralhar(v, chaveSenha_);
  DescarregarSeLido();
}

void TDFeSSL::CarregarCertificado() { sslCrypt_->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() {
  if (!CertificadoLido()) CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado() { sslCrypt_->DescarregarCertificado(); }

void TDFeSSL::LerCertificadosStore() { sslCrypt_->LerCertificadosStore(); }

std::string TDFeSSL::SelecionarCertificado() {
  const std::string serie = sslCrypt_->SelecionarCertificado();
  if (!serie.empty()) {
    SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& dadosX509Base64) {
  DescarregarCertificado();
  if (dadosX509Base64.empty()) return false;
  return sslCrypt_->CarregarCertificadoPublico(dadosX509Base64);
}

void TDFeSSL::ValidarCNPJCertificado(const std::string& cnpjDocumento) {
  const std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(cnpjDocumento));
  if (documento.size() != 14) return;
  const std::string certificado = rtl::UpperCase(rtl::OnlyAlphaNum(CertCNPJ()));
  if (certificado.size() != 14) return;
  if (!CNPJValido(documento)) throw ERUViDFeException("Erro CNPJ Documento: CNPJ inválido.");
  if (documento.substr(0, 8) != certificado.substr(0, 8))
    throw ERUViDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

void* TDFeSSL::CertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return sslCrypt_->CertContextWinApi();
}

std::string TDFeSSL::Codificar(const std::string& bytes, TSSLHashOutput modoSaida) const {
  switch (modoSaida) {
    case outHexa: return rtl::BinToHex(bytes, true);
    case outBase64: return rtl::Trim(rtl::EncodeBase64(bytes));
    case outBinary: break;
  }
  return bytes;
}

std::string TDFeSSL::CalcHash(rtl::TStream* stream, TSSLDgst digest, TSSLHashOutput modoSaida,
                              bool assina) {
  if (stream == nullptr) throw ERUViDFeException("Stream inválido");
  if (stream->Size() == 0) throw ERUViDFeException("Stream vazio");
  return Codificar(sslCrypt_->CalcHash(*stream, digest, assina), modoSaida);
}

std::string TDFeSSL::CalcHash(const std::string& binaryString, TSSLDgst digest,
                              TSSLHashOutput modoSaida, bool assina) {
  if (binaryString.empty()) throw ERUViDFeException("Stream vazio");
  return Codificar(sslCrypt_->CalcHashTexto(binaryString, digest, assina), modoSaida);
}

std::string TDFeSSL::CalcHash(const rtl::TStringList& lista, TSSLDgst digest,
                              TSSLHashOutput modoSaida, bool assina) {
  rtl::TStringStream stream(lista.Text());
  return CalcHash(&stream, digest, modoSaida, assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& nomeArquivo, TSSLDgst digest,
                                     TSSLHashOutput modoSaida, bool assina) {
  rtl::TFileStream stream(nomeArquivo, rtl::fmOpenRead);
  return CalcHash(&stream, digest, modoSaida, assina);
}

bool TDFeSSL::ValidarHash(rtl::TStream* stream, TSSLDgst digest, const std::string& hash,
                          bool assinado) {
  if (stream == nullptr) throw ERUViDFeException("Stream inválido");
  if (stream->Size() == 0) throw ERUViDFeException("Stream vazio");
  if (hash.empty()) throw ERUViDFeException("Hash vazio");
  return sslCrypt_->ValidarHash(*stream, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const std::string& sourceString, TSSLDgst digest,
                          const std::string& hash, bool assinado) {
  if (sourceString.empty()) throw ERUViDFeException("Stream vazio");
  if (hash.empty()) throw ERUViDFeException("Hash vazio");
  return sslCrypt_->ValidarHashTexto(sourceString, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const rtl::TStringList& lista, TSSLDgst digest,
                          const std::string& hash, bool assinado) {
  rtl::TStringStream stream(lista.Text());
  return ValidarHash(&stream, digest, hash, assinado);
}

std::string TDFeSSL::CalcHMAC(const std::string& binaryString, const std::string& key,
                              TSSLDgst digest) {
  const size_t bloco = digest == dgstSHA512 ? 128 : 64;
  auto resumo = [&](const std::string& dados) {
    rtl::TStringStream stream(dados);
    return sslCrypt_->CalcHash(stream, digest, false);
  };
  std::string chave = key.size() > bloco ? resumo(key) : key;
  chave.resize(bloco, '\0');
  std::string interno(bloco, '\x36'), externo(bloco, '\x5C');
  for (size_t i = 0; i < bloco; ++i) {
    interno[i] = static_cast<char>(interno[i] ^ chave[i]);
    externo[i] = static_cast<char>(externo[i] ^ chave[i]);
  }
  return resumo(externo + resumo(interno + binaryString));
}

std::string TDFeSSL::Assinar(const std::string& conteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& signatureNode,
                             const std::string& selectionNamespaces,
                             const std::string& idSignature, const std::string& idAttr,
                             const std::string& idSignatureValue) {
  const std::string declaracao = DeclaraUTF8(conteudoXML) ? DeclaracaoXml(conteudoXML) : "";
  if (antesDeAssinar_) {
    std::string alterado = conteudoXML;
    antesDeAssinar_(alterado, docElement, infElement, signatureNode, selectionNamespaces,
                    idSignature);
    if (alterado != conteudoXML) return alterado;
  }
  std::string assinado =
      sslXmlSign_->Assinar(conteudoXML, docElement, infElement, signatureNode,
                           selectionNamespaces, idSignature, idAttr, idSignatureValue);
  if (!declaracao.empty()) {
    const std::string atual = DeclaracaoXml(assinado);
    if (atual.empty())
      assinado = declaracao + assinado;
    else if (atual != declaracao)
      assinado.replace(assinado.find(atual), atual.size(), declaracao);
  }
  return assinado;
}

std::string TDFeSSL::AssinarDocumento(TRUViXmlDocument& documento, const std::string& docElement,
                                      const std::string& infElement,
                                      const std::string& declaracao) {
  // The hook sees and may change the text, as with Assinar.
  if (!antesDeAssinar_ && (declaracao.empty() || DeclaraUTF8(declaracao))) {
    std::string assinado = sslXmlSign_->AssinarDocumento(documento, docElement, infElement);
    if (!assinado.empty()) return declaracao + assinado;
  }
  return Assinar(declaracao + documento.Xml(), docElement, infElement);
}

bool TDFeSSL::Validar(const std::string& conteudoXML, const std::string& arqSchema,
                      std::string& msgErro) {
  if (arqSchema.empty()) throw ERUViDFeException("Arquivo de Schema não especificado");
  if (!rtl::FileExists(arqSchema))
    throw ERUViDFeException("Arquivo \n" + arqSchema + "\nNão encontrado");
  return sslXmlSign_->Validar(conteudoXML, arqSchema, msgErro);
}

bool TDFeSSL::VerificarAssinatura(const std::string& conteudoXML, std::string& msgErro,
                                  const std::string& infElement, const std::string& signatureNode,
                                  const std::string& selectionNamespaces,
                                  const std::string& idSignature, const std::string& idAttr) {
  msgErro.clear();
  return sslXmlSign_->VerificarAssinatura(conteudoXML, msgErro, infElement, signatureNode,
                                          selectionNamespaces, idSignature, idAttr);
}

std::unique_ptr<TDFeSSL> TDFeSSL::CopiaParaEnvio() {
  auto copia = std::make_unique<TDFeSSL>();
  copia->sendLock_ = sendLock_;
  copia->SetSSLCryptLib(sslCryptLib_);
  // The copy's own HTTP back end stays the inert one: the worker's is made apart.
  copia->sslHttpLib_ = sslHttpLib_;
  copia->sslType_ = sslType_;
  copia->sslDgst_ = sslDgst_;
  copia->sslC14NMode_ = sslC14NMode_;
  copia->storeLocation_ = storeLocation_;
  copia->storeName_ = storeName_;
  copia->proxyHost_ = proxyHost_;
  copia->proxyPort_ = proxyPort_;
  copia->proxyUser_ = proxyUser_;
  copia->proxyPass_ = proxyPass_;
  copia->timeOut_ = timeOut_;
  copia->nameSpaceURI_ = nameSpaceURI_;
  copia->useCertificateHTTP_ = useCertificateHTTP_;
  copia->arquivoCA_ = arquivoCA_;
  copia->senhaCifrada_ = senhaCifrada_;
  copia->chaveSenha_ = chaveSenha_;
  // A loaded certificate travels as its PFX bytes; otherwise the sources as they are.
  const std::string pfx = CertificadoLido() ? sslCrypt_->CertPFXData() : std::string();
  if (!pfx.empty()) {
    copia->dadosPFX_ = pfx;
  } else {
    copia->arquivoPFX_ = arquivoPFX_;
    copia->dadosPFX_ = dadosPFX_;
    copia->urlPFX_ = urlPFX_;
    copia->numeroSerie_ = numeroSerie_;
  }
  return copia;
}

std::string TDFeSSL::Enviar(const std::string& conteudoXML, const std::string& url,
                            const std::string& soapAction, const std::string& mimeType,
                            const std::string& authorizationHeader, bool validateReturnCode) {
  if (useCertificateHTTP_) CarregarCertificadoSeNecessario();
  const std::string mime = mimeType.empty() ? "application/soap+xml; charset=utf-8" : mimeType;
  if (!timeOutPorThread_) {
    std::lock_guard<std::mutex> envio(*sendLock_);
    return sslHttp_->Enviar(conteudoXML, url, soapAction, mime, authorizationHeader,
                            validateReturnCode);
  }

  TDFeSendThread envio(this, conteudoXML, url, soapAction, mime);
  const auto prazo = TRelogio::now() + std::chrono::milliseconds(timeOut_ > 0 ? timeOut_ : 0);
  while (!envio.Done() && TRelogio::now() <= prazo) std::this_thread::sleep_for(kIntervaloEspera);
  const std::string resposta = envio.Response();
  const std::string erro = envio.ExceptMessage();
  if (!envio.Done()) envio.Abandonar();
  if (!erro.empty()) throw ERUViDFeException("Erro na thread de envio: " + erro);
  if (resposta.empty())
    throw ERUViDFeException("Timeout - Não foi possível obter a resposta do servidor");
  return resposta;
}

void TDFeSSL::HTTPMethod(const std::string& method, const std::string& url) {
  sslHttp_->HTTPMethod(method, url);
}

std::string TDFeSSL::HTTPGet(const std::string& url) {
  sslHttp_->Clear();
  sslHttp_->HTTPMethod("GET", url);
  return sslHttp_->DataResp().Bytes();
}

std::string TDFeSSL::HTTPPost(const std::string& dataToSend, const std::string& url) {
  sslHttp_->Clear();
  sslHttp_->DataReq().WriteString(dataToSend);
  sslHttp_->HTTPMethod("POST", url);
  return sslHttp_->DataResp().Bytes();
}

int TDFeSSL::HTTPResultCode() const { return sslHttp_->HTTPResultCode(); }

int TDFeSSL::InternalErrorCode() const { return sslHttp_->InternalErrorCode(); }

}  // namespace dfe

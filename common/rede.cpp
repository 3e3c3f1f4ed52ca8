#include "common/rede.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/texto.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/files.h"
#include "platform/rtl/json.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

const char* const kTextoSemSuporte =
    "Não encontramos o arquivo de suporte no seu PC e não conseguimos fazer o download "
    "automaticamente.\rVamos direcionálo para fazer o download manualmente.";

// The host of an http(s) address, without user information and port.
std::string HostDe(const std::string& url) {
  std::size_t inicio = url.find("://");
  inicio = inicio == std::string::npos ? 0 : inicio + 3;
  std::string autoridade = url.substr(inicio, url.find_first_of("/?#", inicio) - inicio);
  if (const std::size_t arroba = autoridade.rfind('@'); arroba != std::string::npos)
    autoridade.erase(0, arroba + 1);
  if (!autoridade.empty() && autoridade.front() == '[')
    return autoridade.substr(0, autoridade.find(']') + 1);
  return autoridade.substr(0, autoridade.find(':'));
}

// The same failure with the host of `url` hidden.
[[noreturn]] void RelancaSemHost(const net::ENetError& e, const std::string& url) {
  const std::string host = HostDe(url);
  std::string texto = e.Message;
  if (!host.empty())
    texto = rtl::StringReplace(texto, host, "***", rtl::rfReplaceAll | rtl::rfIgnoreCase);
  throw net::ENetError(e.Kind, e.Code, texto);
}

bool Sucesso(const net::THttpResponse& r) { return r.Status >= 200 && r.Status <= 299; }

void ExigeSucesso(const net::THttpResponse& r) {
  if (!Sucesso(r))
    throw EErroHTTP(r.Status,
                    r.StatusLine.empty() ? "HTTP " + std::to_string(r.Status) : r.StatusLine);
}

net::THttpResponse Baixa(net::THttpClient& http, const std::string& url,
                         const std::string* arquivo) {
  net::THttpOptions opcoes = OpcoesHttp();
  opcoes.FollowRedirects = true;
  try {
    net::THttpResponse r = arquivo ? http.Download(url, *arquivo, opcoes) : http.Get(url, opcoes);
    ExigeSucesso(r);
    return r;
  } catch (const net::ENetError& e) {
    RelancaSemHost(e, url);
  }
}


// A whole number of decimal digits only; -1 otherwise (and beyond int).
int IndiceJSON(const std::string& texto) {
  if (texto.empty() || texto.size() > 9) return -1;
  for (char c : texto)
    if (!rtl::CharIsNum(c)) return -1;
  return std::stoi(texto);
}

std::string FormataValorJSON(const rtl::TJson& v) {
  switch (v.Type()) {
    case rtl::TJsonType::String:
    case rtl::TJsonType::Number:
    case rtl::TJsonType::Boolean:
      return v.AsString();
    default:
      return "";
  }
}

// The field as a number: 0 when missing, NULL, or a text that is not a JSON number.
double NumeroDoCampo(const db::TDataSet& d, const std::string& nome) {
  const db::TField* f = d.Active() && !d.IsEmpty() ? d.FindField(nome) : nullptr;
  if (!f || f->IsNull()) return 0;
  switch (f->DataType()) {
    case db::TFieldType::ftFloat:
    case db::TFieldType::ftInteger:
    case db::TFieldType::ftLargeint:
      return f->AsFloat();
    default:
      try {
        const rtl::TJson n = rtl::TJson::Parse(rtl::Trim(f->AsString()));
        return n.IsNumber() ? n.AsFloat() : 0;
      } catch (const rtl::EJsonError&) {
        return 0;
      }
  }
}

// The member `nome` of the current record (a JSON object or array kept as text) loaded into
// `destino`; an empty table when there is none.
void CarregaMembro(const db::TDataSet& origem, const std::string& nome, db::TMemTable& destino) {
  const db::TField* f = origem.Active() && !origem.IsEmpty() ? origem.FindField(nome) : nullptr;
  CarregaDataSetJSON(destino, f ? f->AsString() : "[]");
}

struct TPkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct TMdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct TBioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};

std::string LeArquivoAssinatura(const std::string& caminho, const char* oQue) {
  try {
    return rtl::ReadFileBytes(caminho);
  } catch (const rtl::EInOutError& e) {
    throw EAssinaturaInvalida(std::string("Não foi possível ler ") + oQue + ": " + e.Message);
  }
}

}  // namespace

std::string CodificaURL(const std::string& texto) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : texto) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

net::THttpOptions OpcoesHttp() {
  net::THttpOptions o;
  o.CaFile = Settings().ArquivoCA();
  return o;
}

net::THttpResponse PostaRest(TClienteRest& rest, const std::string& url, const std::string& corpo,
                             const std::string& contentType) {
  net::THttpRequest r;
  r.Method = "POST";
  r.Url = url;
  r.Headers = {{"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
               {"Accept-Charset", "utf-8, *;q=0.8"},
               {"Content-Type", contentType}};
  r.Body = corpo;
  try {
    return rest.Http.Send(r, rest.Opcoes);
  } catch (const net::ENetError& e) {
    RelancaSemHost(e, url);
  }
}

std::string EscapaJSON(const std::string& texto) {
  static const char kHex[] = "0123456789abcdef";
  const std::string utf8 = rtl::DecodeAnsiFallback(texto);
  std::string r;
  r.reserve(utf8.size() + 8);
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        r += "\\\"";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '\t':
        r += "\\t";
        break;
      case '\r':
        r += "\\r";
        break;
      case '\n':
        r += "\\n";
        break;
      case '\b':
        r += "\\b";
        break;
      case '\f':
        r += "\\f";
        break;
      default:
        if (c < 0x20) {
          r += "\\u00";
          r += kHex[c >> 4];
          r += kHex[c & 15];
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  return r;
}

// --- Downloads and archives ------------------------------------------------------------------

void BaixaURLStream(net::THttpClient& http, const std::string& url, rtl::TStream& destino) {
  destino.WriteString(Baixa(http, url, nullptr).Body);
}

bool BaixaDescompactaArquivo(const std::string& url, const std::string& nomeArquivo,
                             const std::string& pasta) {
  const std::string arquivo = pasta + nomeArquivo;
  try {
    net::THttpClient http;
    Baixa(http, url, &arquivo);
    DescompactaZip(arquivo, pasta);
    rtl::DeleteFile(arquivo);
    return true;
  } catch (const rtl::Exception& e) {
    MensagemFalha(e.Message);
    return false;
  }
}

bool DescompactaZip(const std::string& arquivo, const std::string& pasta) {
  if (!rtl::FileExists(arquivo)) return true;
  const rtl::TZipReader zip = rtl::TZipReader::FromFile(arquivo);
  const std::string destino = rtl::IncludeTrailingPathDelimiter(pasta);
  // Every name is checked before the first file is written, so a hostile archive leaves
  // nothing behind.
  std::vector<std::string> nomes;
  for (int i = 0; i < zip.Count(); ++i) {
    const std::string nome = rtl::NormalizePathDelimiters(zip.Name(i));
    bool valido = !nome.empty() && nome.front() != '/' && nome.find('\0') == std::string::npos;
    for (const std::string& parte : rtl::SplitString(nome, "/")) valido = valido && parte != "..";
    if (!valido)
      throw rtl::Exception("Nome inválido no arquivo compactado \"" +
                           rtl::ExtractFileName(arquivo) + "\": " + zip.Name(i));
    nomes.push_back(nome);
  }
  for (int i = 0; i < zip.Count(); ++i) {
    const std::string caminho = destino + nomes[static_cast<std::size_t>(i)];
    if (caminho.back() == '/') {
      rtl::ForceDirectories(caminho);
      continue;
    }
    rtl::ForceDirectories(rtl::ExtractFilePath(caminho));
    rtl::WriteFileBytes(caminho, zip.Read(i));
  }
  return true;
}

// --- Signatures of downloaded programs -------------------------------------------------------

void VerificaAssinatura(std::string_view dados, std::string_view assinatura,
                        const std::string& chavePublicaPem) {
  std::unique_ptr<BIO, TBioFree> bio(
      BIO_new_mem_buf(chavePublicaPem.data(), static_cast<int>(chavePublicaPem.size())));
  std::unique_ptr<EVP_PKEY, TPkeyFree> chave(
      bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
  if (!chave) throw EAssinaturaInvalida("Chave pública do fabricante inválida.");

  const EVP_MD* resumo = nullptr;
  if (EVP_PKEY_is_a(chave.get(), "RSA")) {
    // Below 2048 bits RSA no longer resists a determined forger.
    if (EVP_PKEY_get_bits(chave.get()) < 2048)
      throw EAssinaturaInvalida("Chave pública do fabricante curta demais.");
    resumo = EVP_sha256();
  } else if (!EVP_PKEY_is_a(chave.get(), "ED25519")) {
    throw EAssinaturaInvalida("Tipo de chave pública do fabricante não aceito.");
  }
  std::unique_ptr<EVP_MD_CTX, TMdCtxFree> ctx(EVP_MD_CTX_new());
  const bool valida =
      ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, resumo, nullptr, chave.get()) == 1 &&
      EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(assinatura.data()),
                       assinatura.size(), reinterpret_cast<const unsigned char*>(dados.data()),
                       dados.size()) == 1;
  if (!valida) throw EAssinaturaInvalida("Assinatura inválida.");
}

void VerificaAssinaturaArquivo(const std::string& arquivo, const std::string& arquivoAssinatura,
                               const std::string& arquivoChavePublica) {
  if (arquivoChavePublica.empty())
    throw EAssinaturaInvalida("Chave pública do fabricante não configurada.");
  const std::string chave = LeArquivoAssinatura(arquivoChavePublica, "a chave pública");
  const std::string assinatura = LeArquivoAssinatura(arquivoAssinatura, "a assinatura");
  const std::string dados = LeArquivoAssinatura(arquivo, "o arquivo assinado");
  VerificaAssinatura(dados, assinatura, chave);
}

// --- The program and the machine ---------------------------------------------------------------

std::string VersaoExe() {
#ifdef QV_VERSAO
  return QV_VERSAO;
#else
  return "";
#endif
}

std::string NomeComputador() {
  char nome[256] = {};
  if (::gethostname(nome, sizeof nome - 1) != 0) return "";
  return nome;
}

std::string IPLocal() {
  const std::string nome = NomeComputador();
  if (nome.empty()) return "";
  addrinfo dica{};
  dica.ai_family = AF_INET;
  dica.ai_socktype = SOCK_STREAM;
  addrinfo* lista = nullptr;
  if (::getaddrinfo(nome.c_str(), nullptr, &dica, &lista) != 0) return "";
  std::string ultimo;
  for (const addrinfo* a = lista; a; a = a->ai_next) {
    char texto[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (::inet_ntop(AF_INET, &sin->sin_addr, texto, sizeof texto)) ultimo = texto;
  }
  ::freeaddrinfo(lista);
  return ultimo;
}

std::string PastaTemporaria() { return rtl::TempFolder(); }

void IniciaProgramaDestacado(const std::string& programa,
                             const std::vector<std::string>& argumentos) {
  auto falha = [&programa](int erro) {
    throw rtl::Exception("Não foi possível iniciar \"" + programa + "\": " + std::strerror(erro));
  };
  // Everything the children need is built before fork: after it, in a process that may run
  // other threads, only async-signal-safe calls are allowed.
  std::vector<std::string> textos{programa};
  textos.insert(textos.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (std::string& t : textos) argv.push_back(t.data());
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through the pipe; a successful exec closes it.
  int canal[2];
  if (::pipe2(canal, O_CLOEXEC) != 0) falha(errno);
  const pid_t filho = ::fork();
  if (filho < 0) {
    const int erro = errno;
    ::close(canal[0]);
    ::close(canal[1]);
    falha(erro);
  }
  if (filho == 0) {
    ::close(canal[0]);
    ::setsid();
    // The middle child ends at once, so the program is adopted by init and never becomes a
    // zombie of ours.
    const pid_t neto = ::fork();
    if (neto != 0) {
      if (neto < 0) {
        const int erro = errno;
        (void)!::write(canal[1], &erro, sizeof erro);
      }
      ::_exit(0);
    }
    ::execv(argv[0], argv.data());
    const int erro = errno;
    (void)!::write(canal[1], &erro, sizeof erro);
    ::_exit(127);
  }
  ::close(canal[1]);
  int estado = 0;
  while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
  }
  int erro = 0;
  ssize_t lidos;
  while ((lidos = ::read(canal[0], &erro, sizeof erro)) < 0 && errno == EINTR) {
  }
  ::close(canal[0]);
  if (lidos == static_cast<ssize_t>(sizeof erro)) falha(erro);
}

void AbreSuporteRemoto(const std::string& pasta) {
  const std::string destino =
      pasta.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(pasta);
  const std::string programa = destino + Settings().ProgramaSuporte();
  if (rtl::FileExists(programa)) {
    try {
      IniciaProgramaDestacado(programa);
    } catch (const rtl::Exception& e) {
      MensagemFalha(e.Message);
    }
    return;
  }

  const std::string host = Settings().HostAtualizacao();
  if (host.empty()) {
    MensagemFalha("Endereço do serviço de atualização não configurado.");
    return;
  }
  const std::string url = "https://" + host + "/arquivos/SuporteVNC.zip";
  const std::string zip = destino + "SuporteVNC.zip";
  const std::string assinatura = zip + ".sig";
  auto apaga = [&] {
    rtl::DeleteFile(zip);
    rtl::DeleteFile(assinatura);
  };
  try {
    net::THttpClient http;
    Baixa(http, url, &zip);
    Baixa(http, url + ".sig", &assinatura);
  } catch (const rtl::Exception& e) {
    apaga();
    MensagemFalha(e.Message);
    MensagemInformacao(kTextoSemSuporte);
    ui::Ui().OpenDocument(url);
    return;
  }
  try {
    VerificaAssinaturaArquivo(zip, assinatura, Settings().ChavePublicaFabricante());
    DescompactaZip(zip, destino);
    apaga();
    if (!rtl::FileExists(programa))
      throw rtl::Exception("O arquivo de suporte baixado não contém \"" +
                           Settings().ProgramaSuporte() + "\".");
    // Archives carry no Unix permissions, and the tool was just found authentic.
    if (::chmod(programa.c_str(), 0755) != 0)
      throw rtl::Exception("Não foi possível tornar executável \"" + programa +
                           "\": " + std::strerror(errno));
    IniciaProgramaDestacado(programa);
  } catch (const EAssinaturaInvalida& e) {
    apaga();
    MensagemFalha(
        "O programa de suporte baixado não passou na verificação de autenticidade "
        "e não foi executado. " +
        e.Message);
  } catch (const rtl::Exception& e) {
    apaga();
    MensagemFalha(e.Message);
  }
}

// --- JSON ------------------------------------------------------------------------------------

void CarregaDataSetJSON(db::TMemTable& destino, const std::string& json) {
  if (json.empty()) return;
  std::string texto = rtl::Trim(json);
  if (texto.empty() || texto.front() != '[') texto = "[" + texto + "]";
  destino.LoadFromJSON(texto);
}

std::string FormataJSON(const std::string& json) {
  try {
    return rtl::TJson::Parse(json).Dump();
  } catch (const rtl::EJsonError&) {
    return "";
  }
}

std::string LeValorJSON(const std::string& caminho, const std::string& json) {
  rtl::TJson atual;
  try {
    atual = rtl::TJson::Parse(json);
  } catch (const rtl::EJsonError&) {
    return "";
  }
  for (const std::string& passo : rtl::SplitString(caminho, ".")) {
    const std::size_t abre = passo.find('[');
    if (abre == std::string::npos) {
      if (!atual.IsObject() || !atual.Has(passo)) return "";
      atual = atual[passo];
      continue;
    }
    if (passo.back() != ']') return "";
    const std::string nome = passo.substr(0, abre);
    const int indice = IndiceJSON(passo.substr(abre + 1, passo.size() - abre - 2));
    if (!nome.empty()) {
      if (!atual.IsObject() || !atual.Has(nome)) return "";
      atual = atual[nome];
    }
    if (!atual.IsArray() || indice < 0 || indice >= atual.Count()) return "";
    atual = atual[static_cast<std::size_t>(indice)];
  }
  return FormataValorJSON(atual);
}

std::string ExtraiEntre(const std::string& chave, const std::string& texto) {
  if (chave.empty()) return "";
  const std::size_t pos = texto.find(chave);
  if (pos == std::string::npos) return "";
  const std::size_t inicio = pos + chave.size() + 2;
  if (inicio + 1 > texto.size()) return "";
  return texto.substr(inicio, texto.size() - 1 - inicio);
}

// --- Geocoding and text files ----------------------------------------------------------------

void GeocodificaEndereco(const std::string& endereco, double& latitude, double& longitude) {
  latitude = 0;
  longitude = 0;
  MostraAguarde("");
  struct TFecha {
    ~TFecha() { FechaAguarde(); }
  } fecha;

  const std::string chave =
      ExecutaSQL("select google_chave from parametros where empresa = :empresa", "C",
                 {{"empresa", Cad()._empresa}});
  const std::string url = "https://" + Settings().HostGeocodificacao() +
                          "/maps/api/geocode/json?key=" + CodificaURL(chave) +
                          "&address=" + CodificaURL(RemoveAcentos(endereco));
  net::THttpRequest pedido;
  pedido.Method = "POST";
  pedido.Url = url;
  pedido.Headers = {{"Accept", "application/json"}};
  net::THttpClient http;
  net::THttpResponse resposta;
  try {
    resposta = http.Send(pedido, OpcoesHttp());
  } catch (const net::ENetError& e) {
    RelancaSemHost(e, url);
  }
  if (!Sucesso(resposta)) {
    // The reason phrase of "HTTP/1.1 403 Forbidden".
    std::string motivo = resposta.StatusLine;
    for (int i = 0; i < 2 && !motivo.empty(); ++i) {
      const std::size_t espaco = motivo.find(' ');
      motivo = espaco == std::string::npos ? "" : motivo.substr(espaco + 1);
    }
    if (motivo.empty()) motivo = std::to_string(resposta.Status);
    MensagemInformacao("Falhou com " + motivo + ": " + resposta.Body);
    return;
  }
  db::TMemTable cdsGeocode, cdsGeocodeResult, cdsGeocodeGeometry, cdsGeocodeDados;
  CarregaDataSetJSON(cdsGeocode, resposta.Body);
  CarregaMembro(cdsGeocode, "results", cdsGeocodeResult);
  CarregaMembro(cdsGeocodeResult, "geometry", cdsGeocodeGeometry);
  CarregaMembro(cdsGeocodeGeometry, "location", cdsGeocodeDados);
  latitude = NumeroDoCampo(cdsGeocodeDados, "lat");
  longitude = NumeroDoCampo(cdsGeocodeDados, "lng");
}

void SalvaTextoArquivo(const std::string& texto, const std::string& nome,
                       const std::string& extensao, const std::string& pasta) {
  const std::string caminho =
      rtl::IncludeTrailingPathDelimiter(rtl::NormalizePathDelimiters(pasta)) + nome + "." +
      extensao;
  rtl::WriteFileBytes(caminho, rtl::Utf8ToCp1252(texto + "\r\n"));
}

}  // namespace common

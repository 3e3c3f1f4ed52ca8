#include "platform/net/smtp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>

#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace net {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A header value on one line: CR and LF taken out, so that no value can start a header.
std::string UmaLinha(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

bool Ascii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// RFC 2047: a non-ASCII text as UTF-8 Base64 words (each under the line length and cut on
// whole characters), an ASCII one as it is.
std::string Palavras(const std::string& texto) {
  const std::string t = UmaLinha(texto);
  if (Ascii(t)) return t;
  std::string out, parte;
  auto fechar = [&] {
    if (parte.empty()) return;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + rtl::EncodeBase64(parte) + "?=";
    parte.clear();
  };
  for (std::size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (parte.size() + n > 45) fechar();
    parte.append(t, i, n);
    i += n;
  }
  fechar();
  return out;
}

void ExigirEndereco(const std::string& a) {
  if (a.empty() || a.find_first_of(" \t\r\n<>,") != std::string::npos)
    throw rtl::Exception("Endereço de e-mail inválido: " + UmaLinha(a));
}

std::string Endereco(const std::string& nome, const std::string& email) {
  ExigirEndereco(email);
  if (nome.empty()) return "<" + email + ">";
  std::string n = UmaLinha(nome);
  if (Ascii(n)) {
    n = rtl::StringReplace(rtl::StringReplace(n, "\\", "\\\\", rtl::rfReplaceAll), "\"", "\\\"", rtl::rfReplaceAll);
    return "\"" + n + "\" <" + email + ">";
  }
  return Palavras(n) + " <" + email + ">";
}

std::string Lista(const std::vector<std::string>& enderecos) {
  std::string s;
  for (const std::string& e : enderecos) {
    ExigirEndereco(e);
    s += (s.empty() ? "" : ",\r\n ") + std::string("<") + e + ">";
  }
  return s;
}

std::string Fronteira() {
  static std::mt19937_64 gerador{std::random_device{}()};
  static std::mutex m;
  std::lock_guard<std::mutex> trava(m);
  char buf[40];
  std::snprintf(buf, sizeof buf, "=_qv_%016llx", static_cast<unsigned long long>(gerador()));
  return buf;
}

std::string TipoPorExtensao(const std::string& nome) {
  const std::string ext = rtl::LowerCase(rtl::ExtractFileExt(nome));
  if (ext == ".pdf") return "application/pdf";
  if (ext == ".xml") return "application/xml";
  if (ext == ".txt") return "text/plain";
  if (ext == ".html" || ext == ".htm") return "text/html";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  return "application/octet-stream";
}

// A filename parameter: ASCII quoted, or RFC 2231 UTF-8 percent-encoded.
std::string ParametroNome(const std::string& nome) {
  const std::string n = UmaLinha(nome);
  if (Ascii(n) && n.find('"') == std::string::npos && n.find('\\') == std::string::npos)
    return "filename=\"" + n + "\"";
  std::string s = "filename*=UTF-8''";
  for (unsigned char c : n) {
    if (std::isalnum(c) || std::strchr("-._~", c)) {
      s += static_cast<char>(c);
    } else {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      s += b;
    }
  }
  return s;
}

std::string Texto(const std::string& tipo, const std::string& corpo) {
  return "Content-Type: " + tipo + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
         rtl::EncodeBase64(corpo, 76) + "\r\n";
}

std::string Corpo(const TMailMessage& m) {
  if (!m.TextBody.empty() && !m.HtmlBody.empty()) {
    const std::string f = Fronteira();
    return "Content-Type: multipart/alternative; boundary=\"" + f + "\"\r\n\r\n--" + f + "\r\n" +
           Texto("text/plain", m.TextBody) + "--" + f + "\r\n" + Texto("text/html", m.HtmlBody) + "--" + f + "--\r\n";
  }
  if (!m.HtmlBody.empty()) return Texto("text/html", m.HtmlBody);
  return Texto("text/plain", m.TextBody);
}

std::string Parte(const TMailPart& p) {
  const std::string tipo = p.ContentType.empty() ? TipoPorExtensao(p.FileName) : UmaLinha(p.ContentType);
  std::string s = "Content-Type: " + tipo;
  if (!p.FileName.empty()) s += "; name=\"" + Palavras(p.FileName) + "\"";
  s += "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: ";
  s += p.Inline ? "inline" : "attachment";
  if (!p.FileName.empty()) s += "; " + ParametroNome(p.FileName);
  return s + "\r\n\r\n" + rtl::EncodeBase64(p.Data, 76) + "\r\n";
}

struct TLeitura {
  const std::string* dados;
  std::size_t pos = 0;
};

size_t LerSmtpClient(char* buffer, size_t size, size_t n, void* userdata) {
  auto* l = static_cast<TLeitura*>(userdata);
  const std::size_t resto = l->dados->size() - l->pos;
  const std::size_t k = std::min(resto, size * n);
  std::memcpy(buffer, l->dados->data() + l->pos, k);
  l->pos += k;
  return k;
}

[[noreturn]] void Falhar(CURLcode rc, const std::string& servidor, const char* erro, long resposta,
                         const std::string& senha) {
  std::string detalhe = erro != nullptr && *erro ? erro : curl_easy_strerror(rc);
  if (!senha.empty()) detalhe = rtl::StringReplace(detalhe, senha, "****", rtl::rfReplaceAll);
  const std::string texto = detalhe + " (" + servidor + (resposta > 0 ? ", reply " + std::to_string(resposta) : "") + ")";
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
      throw ENetError(TNetErrorKind::neDns, rc, "Mail server not found: " + texto);
    case CURLE_COULDNT_CONNECT:
      throw ENetError(TNetErrorKind::neConnect, rc, "No connection to the mail server: " + texto);
    case CURLE_OPERATION_TIMEDOUT:
      throw ENetError(TNetErrorKind::neTimeout, rc, "Mail server timed out: " + texto);
    case CURLE_USE_SSL_FAILED:
      throw ENetError(TNetErrorKind::neTls, rc,
                      "The mail server offers no STARTTLS and the session may not go on without TLS: " + texto);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      throw ENetError(TNetErrorKind::neTls, rc, "TLS failure with the mail server: " + texto);
    case CURLE_LOGIN_DENIED:
      throw ENetError(TNetErrorKind::neOther, rc, "The mail server refused the login: " + texto);
    default:
      break;
  }
  if (resposta >= 400)
    throw ENetError(TNetErrorKind::neOther, rc, "The mail server refused the message: " + texto);
  throw ENetError(rc == CURLE_SEND_ERROR ? TNetErrorKind::neSend : TNetErrorKind::neReceive, rc,
                  "Mail not sent: " + texto);
}

}  // namespace

std::string BuildMailMessage(const TMailMessage& m, rtl::TDateTime now) {
  std::string h;
  const int minutos = rtl::LocalUTCOffsetMinutes(now);
  char zona[16];
  std::snprintf(zona, sizeof zona, "%c%02d%02d", minutos < 0 ? '-' : '+', std::abs(minutos) / 60, std::abs(minutos) % 60);
  static const char* const dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const int dow = rtl::DayOfWeek(now) - 1;
  h += "Date: " + std::string(dias[dow]) + ", " + rtl::FormatDateTime("d", now) + " " +
       meses[rtl::MonthOf(now) - 1] + " " + rtl::FormatDateTime("yyyy hh:nn:ss", now) + " " + zona + "\r\n";
  h += "From: " + Endereco(m.FromName, m.From) + "\r\n";
  if (!m.To.empty()) h += "To: " + Lista(m.To) + "\r\n";
  if (!m.Cc.empty()) h += "Cc: " + Lista(m.Cc) + "\r\n";
  if (!m.ReplyTo.empty()) h += "Reply-To: " + Lista(m.ReplyTo) + "\r\n";
  for (const std::string& b : m.Bcc) ExigirEndereco(b);
  h += "Subject: " + Palavras(m.Subject) + "\r\n";
  const std::string dominio = m.From.substr(m.From.find('@') == std::string::npos ? 0 : m.From.find('@') + 1);
  h += "Message-ID: <" + Fronteira().substr(5) + "@" + (dominio.empty() ? "localhost" : dominio) + ">\r\n";
  if (!m.ReadReceiptTo.empty()) {
    ExigirEndereco(m.ReadReceiptTo);
    h += "Disposition-Notification-To: <" + m.ReadReceiptTo + ">\r\n";
  }
  h += "MIME-Version: 1.0\r\n";
  if (m.Parts.empty()) return h + Corpo(m);
  const std::string f = Fronteira();
  std::string corpo = "Content-Type: multipart/mixed; boundary=\"" + f + "\"\r\n\r\n";
  corpo += "--" + f + "\r\n" + Corpo(m);
  for (const TMailPart& p : m.Parts) corpo += "--" + f + "\r\n" + Parte(p);
  corpo += "--" + f + "--\r\n";
  return h + corpo;
}

void SendMail(const TMailMessage& m, const TSmtpOptions& o) {
  if (rtl::Trim(o.Host).empty()) throw rtl::Exception("Servidor de e-mail não informado");
  ExigirEndereco(m.From);
  std::vector<std::string> destinos = m.To;
  destinos.insert(destinos.end(), m.Cc.begin(), m.Cc.end());
  destinos.insert(destinos.end(), m.Bcc.begin(), m.Bcc.end());
  if (destinos.empty()) throw rtl::Exception("Nenhum destinatário de e-mail informado");
  const std::string mensagem = BuildMailMessage(m, rtl::Now());
  GlobalInit();

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> c(curl_easy_init(), curl_easy_cleanup);
  if (!c) throw ENetError(TNetErrorKind::neOther, CURLE_OUT_OF_MEMORY, "Out of memory starting a mail session");
  CURL* h = c.get();
  const bool implicito = o.Security == TSmtpSecurity::ssImplicitTls;
  const std::string servidor = (implicito ? "smtps://" : "smtp://") + rtl::Trim(o.Host) + ":" + std::to_string(o.Port);
  curl_easy_setopt(h, CURLOPT_URL, servidor.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // STARTTLS whenever offered; required when asked, and whenever a password would otherwise
  // travel in the clear.
  long tls = CURLUSESSL_TRY;
  if (o.Security == TSmtpSecurity::ssStartTls || (!o.User.empty() && !o.AllowPlainAuth)) tls = CURLUSESSL_ALL;
  if (!implicito) curl_easy_setopt(h, CURLOPT_USE_SSL, tls);
  if (!o.User.empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, o.User.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, o.Password.c_str());
  }
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, o.VerifyPeer ? 1L : 0L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, o.VerifyHost ? 2L : 0L);
  if (!o.CaFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, o.CaFile.c_str());
  curl_blob ca{const_cast<char*>(o.CaPem.data()), o.CaPem.size(), CURL_BLOB_COPY};
  if (!o.CaPem.empty()) curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &ca);
  if (o.ConnectTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.ConnectTimeoutMs));
  if (o.TotalTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(o.TotalTimeoutMs));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  const std::string de = "<" + m.From + ">";
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.c_str());
  curl_slist* rcpt = nullptr;
  for (const std::string& d : destinos) {
    ExigirEndereco(d);
    rcpt = curl_slist_append(rcpt, ("<" + d + ">").c_str());
  }
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lista(rcpt, curl_slist_free_all);
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt);
  TLeitura leitura{&mensagem};
  curl_easy_setopt(h, CURLOPT_READFUNCTION, LerSmtpClient);
  curl_easy_setopt(h, CURLOPT_READDATA, &leitura);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  char erro[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
  const CURLcode rc = curl_easy_perform(h);
  if (rc == CURLE_OK) return;
  long resposta = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &resposta);
  Falhar(rc, rtl::Trim(o.Host) + ":" + std::to_string(o.Port), erro, resposta, o.Password);
}

}  // namespace net

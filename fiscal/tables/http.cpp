#include "fiscal/tables/http.h"

#include "platform/rtl/compression.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace tables {

namespace {

bool TemHeader(const net::THttpHeaders& headers, const std::string& nome) {
  for (const auto& [n, v] : headers)
    if (rtl::SameText(n, nome)) return true;
  return false;
}

}  // namespace

TRUViHTTP::TRUViHTTP() : http_(std::make_unique<net::THttpClient>()) {}
TRUViHTTP::~TRUViHTTP() = default;

std::string TRUViHTTP::URLSemConsulta(const std::string& url) {
  return url.substr(0, url.find_first_of("?#"));
}

void TRUViHTTP::Log(const std::string& linha) const {
  if (arqLOG_.empty() || nivelLog_ <= 0) return;
  rtl::AppendFileBytes(arqLOG_,
                       rtl::FormatDateTime("dd/mm/yy hh:nn:ss:zzz", rtl::Now()) + " - " + linha +
                           "\r\n");
}

void TRUViHTTP::HTTPGet(const std::string& url) {
  net::THttpOptions o;
  if (timeOut_ > 0) {
    o.TotalTimeoutMs = timeOut_;
    if (o.ConnectTimeoutMs > timeOut_) o.ConnectTimeoutMs = timeOut_;
  } else {
    o.TotalTimeoutMs = 0;
  }
  o.CaFile = arquivoCA_;
  if (!arquivoPFX_.empty()) {
    o.ClientPfx = rtl::ReadFileBytes(arquivoPFX_);
    o.ClientPassword = senhaPFX_;
  }
  o.ProxyHost = proxyHost_;
  o.ProxyPort = rtl::StrToIntDef(rtl::Trim(proxyPort_), 0);
  o.ProxyUser = proxyUser_;
  o.ProxyPassword = proxyPass_;
  o.FollowRedirects = true;

  net::THttpRequest pedido;
  pedido.Method = "GET";
  pedido.Url = url;
  pedido.Headers = headers_;
  if (compress_ && !TemHeader(pedido.Headers, "Accept-Encoding"))
    pedido.Headers.emplace_back("Accept-Encoding", "gzip, deflate");

  resposta_ = net::THttpResponse();
  Log("GET " + URLSemConsulta(url));
  resposta_ = http_->Send(pedido, o);
  Log(resposta_.StatusLine);

  if (compress_) {
    const std::string codificacao = rtl::LowerCase(rtl::Trim(resposta_.Header("Content-Encoding")));
    if (codificacao == "gzip" || codificacao == "x-gzip")
      resposta_.Body = rtl::GZipDecompress(resposta_.Body);
    else if (codificacao == "deflate")
      resposta_.Body = rtl::Decompress(resposta_.Body);
  }
  if (resposta_.Status < 200 || resposta_.Status > 299)
    throw ERUViHTTPError(resposta_.Status,
                         "Erro HTTP: " +
                             (resposta_.StatusLine.empty() ? rtl::IntToStr(resposta_.Status)
                                                           : resposta_.StatusLine) +
                             "\nURL: " + URLSemConsulta(url));
}

std::string TRUViHTTP::DecodificarRespostaHTTP() const {
  const std::string tipo = rtl::LowerCase(resposta_.Header("Content-Type"));
  if (respIsUTF8_ || tipo.find("charset=utf-8") != std::string::npos ||
      tipo.find("charset=\"utf-8\"") != std::string::npos)
    return resposta_.Body;
  return rtl::DecodeAnsiFallback(resposta_.Body);
}

}  // namespace tables

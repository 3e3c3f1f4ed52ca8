#include "common/fotos.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "common/rede.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/formulario.h"

namespace common {

namespace {

void ExigeHttps(const std::string& endereco) {
  if (!rtl::StartsText("https://", endereco))
    throw rtl::Exception("Endereço recusado (somente https): " + endereco);
}

net::THttpOptions Opcoes() {
  net::THttpOptions o = OpcoesHttp();
  o.TlsMinimum = net::TTlsVersion::tls12;
  return o;
}

// The kind an address's ending names; "" for none.
std::string FormatoDoEndereco(const std::string& endereco) {
  const std::string fim = rtl::UpperCase(rtl::RightStr(endereco, 3));
  if (fim == "JPG" || fim == "PEG" || fim == "EBP") return "JPEG";
  if (fim == "BMP" || fim == "GIF" || fim == "PNG") return fim;
  return "";
}

void Mostra(ui::TControle& imagem, const std::string& bytes, const std::string& formato) {
  imagem.Imagem = bytes;
  imagem.Formato = formato;
  imagem.Changed();
}

}  // namespace

std::string FormatoImagem(const std::string& b) {
  if (b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return "JPEG";
  if (rtl::StartsStr("BM", b) && b.size() > 14) return "BMP";
  if (rtl::StartsStr("\x89PNG", b)) return "PNG";
  if (rtl::StartsStr("GIF8", b)) return "GIF";
  return "";
}

std::string CarregaImagemStream(const std::string& endereco, ui::TControle* imagem) {
  const std::string formato = FormatoDoEndereco(endereco);
  std::string url = endereco;
  // The server keeps a JPEG beside each WEBP picture.
  if (const auto p = url.rfind("webp"); p != std::string::npos && p > 0 && url[p - 1] == '.' &&
                                         p + 4 == url.size())
    url = url.substr(0, p - 1) + ".jpg";
  ExigeHttps(url);
  net::THttpClient http;
  const net::THttpResponse r = http.Get(url, Opcoes());
  if (r.Status < 200 || r.Status > 299) throw EErroHTTP(r.Status, r.StatusLine);
  if (imagem && !r.Body.empty() && !formato.empty()) {
    if (FormatoImagem(r.Body) != formato)
      throw rtl::Exception("A imagem de " + url + " não é " + formato + " válida");
    Mostra(*imagem, r.Body, formato);
  }
  return r.Body;
}

bool BaixaArquivo(const std::string& endereco, const std::string& arquivo) {
  try {
    ExigeHttps(endereco);
    net::THttpClient http;
    const net::THttpResponse r = http.Download(endereco, arquivo, Opcoes());
    if (r.Status < 200 || r.Status > 299) throw EErroHTTP(r.Status, r.StatusLine);
    return true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    CaixaMensagem("Erro ao baixar arquivo: " + e.Message, "", ui::mtError);
    return false;
  }
}

void CarregaFoto(const std::string& coluna, int codigo, ui::TControle& imagem) {
  ValidaIdentificadorSQL(coluna);
  db::TQuery q(&Cad().erp);
  q.SetSQL("select url, foto from fotos where " + coluna +
           " = :codigo and :codigo > 0 order by codigo desc limit 1");
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.Open();
  if (q.IsEmpty()) {
    Mostra(imagem, "", "");
    return;
  }
  const std::string url = q.FieldByName("url").AsString();
  if (!url.empty()) {
    CarregaImagemStream(url, &imagem);
    return;
  }
  if (!q.FieldByName("foto").IsNull()) {
    const std::string bytes = q.FieldByName("foto").AsBytes();
    const std::string f = FormatoImagem(bytes);
    if (f != "JPEG" && f != "BMP") throw rtl::Exception("A foto guardada não é JPEG nem bitmap");
    Mostra(imagem, bytes, f);
    return;
  }
  db::TQuery& p = Cad().parametros;
  if (!p.Active()) p.Open();
  const std::string logo = p.IsEmpty() ? "" : p.FieldByName("logo").AsString();
  try {
    const std::string bytes = rtl::ReadFileBytes(logo);
    if (const std::string f = FormatoImagem(bytes); !f.empty()) Mostra(imagem, bytes, f);
  } catch (const rtl::EInOutError&) {
    // No logo: the control keeps what it shows.
  }
}

}  // namespace common

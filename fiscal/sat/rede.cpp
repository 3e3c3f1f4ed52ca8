#include "fiscal/sat/rede.h"

#include <iterator>
#include <string_view>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_r_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

constexpr std::string_view kInterfaces[] = {"ETHE", "WIFI"};
constexpr std::string_view kSeguranca[] = {"", "WEP", "WPA", "WPA2", "WPAPERSONAL",
                                           "WPAENTERPRISE"};
constexpr std::string_view kLanRede[] = {"DHCP", "PPPoE", "IPFIX"};

template <std::size_t N>
std::string TextoRede(int v, const std::string_view (&textos)[N]) {
  return v >= 0 && v < static_cast<int>(N) ? std::string(textos[v]) : std::string();
}

template <std::size_t N>
int Valor(const std::string& s, const std::string_view (&textos)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (rtl::AnsiSameText(s, std::string(textos[i]))) return static_cast<int>(i);
  return 0;
}

}  // namespace

std::string TipoInterfaceToStr(TTipoInterface v) { return TextoRede(v, kInterfaces); }
TTipoInterface StrToTipoInterface(const std::string& s) {
  return static_cast<TTipoInterface>(Valor(s, kInterfaces));
}
std::string SegSemFioToStr(TSegSemFio v) { return TextoRede(v, kSeguranca); }
TSegSemFio StrToSegSemFio(const std::string& s) {
  return static_cast<TSegSemFio>(Valor(s, kSeguranca));
}
std::string TipoLanToStr(TTipoLan v) { return TextoRede(v, kLanRede); }
TTipoLan StrToTipoLan(const std::string& s) { return static_cast<TTipoLan>(Valor(s, kLanRede)); }

// --- TRede -----------------------------------------------------------------------------------

std::string TRede::GetXMLString() {
  TRedeW w(*this);
  w.Gerador().Opcoes().IdentarXML = true;
  w.Gerador().Opcoes().TamanhoIdentacao = 3;
  w.GerarXml();
  return TextoUTF8(w.Gerador().ArquivoFormatoXML());
}

void TRede::SetXMLString(const std::string& valor) {
  TRedeR r(*this);
  r.Leitor().SetArquivo(rtl::DecodeAnsiFallback(valor));
  r.LerXml();
}

bool TRede::LoadFromFile(const std::string& arquivo) {
  SetXMLString(LerArquivoTexto(arquivo));
  return true;
}

bool TRede::SaveToFile(const std::string& arquivo, bool /*apenasTagsAplicacao*/) {
  std::string texto = GetXMLString();
  if (!rtl::EndsStr("\r\n", texto)) texto += "\r\n";
  rtl::WriteFileBytes(arquivo, texto);
  return true;
}

// --- TRedeW ----------------------------------------------------------------------------------

TRedeW::TRedeW(TRede& rede) : gerador_(std::make_unique<dfe::TGerador>()), rede_(rede) {}
TRedeW::~TRedeW() = default;

bool TRedeW::GerarXml() {
  dfe::TGerador& g = *gerador_;
  const TRede& r = rede_;
  auto texto = [&](const char* id, const char* tag, int min, int max, int oc,
                   const std::string& valor) {
    g.wCampo(dfe::tcStr, id, tag, min, max, oc, valor, tag);
  };
  // A credential: sizes checked on the value itself, which is then written untrimmed and
  // unfiltered, only escaped.
  auto credencial = [&](const char* id, const char* tag, int max, const std::string& valor) {
    g.Opcoes().SomenteValidar = true;
    g.wCampo(dfe::tcStrOrig, id, tag, 1, max, 0, valor, tag, false);
    g.Opcoes().SomenteValidar = false;
    const int alertas = g.ListaDeAlertas().Count();
    g.wCampo(dfe::tcStrOrig, id, tag, 0, 9999, 0, EscaparAtributo(valor), tag, false);
    while (g.ListaDeAlertas().Count() > alertas) g.ListaDeAlertas().Delete(alertas);
  };

  g.LayoutArquivoTXT().Clear();
  g.wTexto("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  if (g.Opcoes().IdentarXML) g.wTexto("\r\n");
  g.wGrupo("config");
  texto("C01", "tipoInter", 1, 4, 1, TipoInterfaceToStr(r.tipoInter));
  if (r.tipoInter == infWIFI) {
    credencial("C02", "SSID", 32, r.SSID);
    texto("C03", "seg", 1, 25, 0, SegSemFioToStr(r.seg));
    credencial("C04", "codigo", 64, r.codigo);
  }
  texto("C05", "tipoLan", 1, 8, 1, TipoLanToStr(r.tipoLan));
  if (r.tipoLan == lanPPPoE) {
    credencial("C11", "usuario", 64, r.usuario);
    credencial("C12", "senha", 64, r.senha);
  }
  if (r.tipoLan == lanIPFIX) {
    texto("C06", "lanIP", 1, 15, 0, r.lanIP);
    texto("C07", "lanMask", 1, 15, 0, r.lanMask);
    texto("C08", "lanGW", 1, 15, 0, r.lanGW);
    texto("C09", "lanDNS1", 1, 15, 0, r.lanDNS1);
    texto("C10", "lanDNS2", 1, 15, 0, r.lanDNS2);
  }
  g.wCampo(dfe::tcInt, "C13", "proxy", 1, 1, 1, r.proxy, "proxy");
  if (r.proxy > 0) {
    texto("C14", "proxy_ip", 1, 15, 0, r.proxy_ip);
    g.wCampo(dfe::tcInt, "C15", "proxy_porta", 1, 5, 0, r.proxy_porta, "proxy_porta");
    credencial("C16", "proxy_user", 64, r.proxy_user);
    credencial("C17", "proxy_senha", 64, r.proxy_senha);
  }
  g.wGrupo("/config");
  return g.ListaDeAlertas().Count() == 0;
}

// --- TRedeR ----------------------------------------------------------------------------------

TRedeR::TRedeR(TRede& rede) : leitor_(std::make_unique<dfe::TLeitor>()), rede_(rede) {}
TRedeR::~TRedeR() = default;

bool TRedeR::LerXml() {
  using detail::Inteiro;
  using detail::Texto;
  dfe::TLeitor& l = *leitor_;
  TRede& r = rede_;
  r.Clear();
  if (l.rExtrai(1, "config").empty()) return true;
  r.tipoInter = StrToTipoInterface(Texto(l, "tipoInter"));
  r.SSID = Texto(l, "SSID");
  r.seg = StrToSegSemFio(Texto(l, "seg"));
  r.codigo = Texto(l, "codigo");
  r.tipoLan = StrToTipoLan(Texto(l, "tipoLan"));
  r.lanIP = Texto(l, "lanIP");
  r.lanMask = Texto(l, "lanMask");
  r.lanGW = Texto(l, "lanGW");
  r.lanDNS1 = Texto(l, "lanDNS1");
  r.lanDNS2 = Texto(l, "lanDNS2");
  r.usuario = Texto(l, "usuario");
  r.senha = Texto(l, "senha");
  r.proxy = Inteiro(l, "proxy");
  r.proxy_ip = Texto(l, "proxy_ip");
  r.proxy_porta = Inteiro(l, "proxy_porta");
  r.proxy_user = Texto(l, "proxy_user");
  r.proxy_senha = Texto(l, "proxy_senha");
  return true;
}

}  // namespace sat

#include "common/settings.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

// With the high bit set, ASCII text never scrambles into control bytes (NUL, CR, LF) that
// would cut a line of a connection file.
constexpr unsigned char kChaveSenhasPadrao = 0xA5;

// The trimmed, non-empty entries of a ";"-separated value.
std::vector<std::string> ListaConfigurada(const std::string& valor) {
  std::vector<std::string> itens;
  std::size_t inicio = 0;
  while (inicio <= valor.size()) {
    std::size_t fim = valor.find(';', inicio);
    if (fim == std::string::npos) fim = valor.size();
    const std::string item = rtl::Trim(valor.substr(inicio, fim - inicio));
    if (!item.empty()) itens.push_back(item);
    inicio = fim + 1;
  }
  return itens;
}

}  // namespace

TSettings::TSettings() : ini_(std::make_unique<rtl::TMemIniFile>()) {}
TSettings::~TSettings() = default;
TSettings::TSettings(TSettings&&) noexcept = default;
TSettings& TSettings::operator=(TSettings&&) noexcept = default;

std::string TSettings::DefaultPath() {
  const char* env = std::getenv("QUORVANTIX_SETTINGS");
  if (env && *env) return env;
  return rtl::ProgramPath() + "quorvantix.conf";
}

void TSettings::Load(const std::string& path) {
  auto ini = std::make_unique<rtl::TMemIniFile>(path);
  std::string aviso;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0) {
    aviso = "O arquivo de configuração \"" + path +
            "\" pode ser lido por outros usuários do sistema; restrinja-o ao dono "
            "(chmod 600).";
  }
  ini_ = std::move(ini);
  fileName_ = path;
  permissionWarning_ = std::move(aviso);
}

std::string TSettings::ReadString(const std::string& section, const std::string& key,
                                  const std::string& def) const {
  const std::string var = "QUORVANTIX_" + rtl::UpperCase(section) + "_" + rtl::UpperCase(key);
  if (const char* env = std::getenv(var.c_str())) return env;
  return ini_->ReadString(section, key, def);
}

std::string TSettings::UsuarioSistema() const { return ReadString("sistema", "usuario"); }
std::string TSettings::SenhaSistema() const { return ReadString("sistema", "senha"); }
std::string TSettings::CodigoAtivacaoSat() const { return ReadString("sat", "codigo_ativacao"); }
std::string TSettings::CnpjFabricante() const {
  return rtl::Trim(ReadString("arquivos_cfg", "cnpj_fabricante"));
}

unsigned char TSettings::ChaveSenhas() const {
  const std::string texto = rtl::Trim(ReadString("senhas", "chave"));
  if (texto.empty()) return kChaveSenhasPadrao;
  int valor = 0;
  if (!rtl::TryStrToInt(texto, valor) || valor < 1 || valor > 255)
    throw rtl::EConvertError(
        "Configuração inválida: [senhas] chave deve ser um número de 1 a 255.");
  return static_cast<unsigned char>(valor);
}

namespace {

// A whole number of seconds in 1..86400 under [secao] chave, else `padrao`; anything else
// raises rtl::EConvertError naming the key.
int Segundos(const TSettings& s, const char* secao, const char* chave, int padrao) {
  const std::string texto = rtl::Trim(s.ReadString(secao, chave));
  if (texto.empty()) return padrao;
  int valor = 0;
  if (!rtl::TryStrToInt(texto, valor) || valor < 1 || valor > 86400)
    throw rtl::EConvertError(std::string("Configuração inválida: [") + secao + "] " + chave +
                             " deve ser um número de segundos de 1 a 86400.");
  return valor;
}

}  // namespace

int TSettings::EsperaBancoSegundos() const { return Segundos(*this, "monitor", "espera_banco", 60); }
int TSettings::ReservaEnvioSegundos() const { return Segundos(*this, "envio", "reserva", 600); }

std::string TSettings::PastaLayout() const {
  const std::string pasta = ReadString("layout", "pasta");
  return pasta.empty() ? rtl::ProgramPath() : rtl::IncludeTrailingPathDelimiter(pasta);
}

std::string TSettings::UrlApi() const { return rtl::Trim(ReadString("servicos", "api_url")); }
std::string TSettings::ChaveApi() const { return rtl::Trim(ReadString("servicos", "api_chave")); }
std::string TSettings::HostWebhookWhatsapp() const {
  return rtl::Trim(ReadString("servicos", "webhook_whatsapp"));
}
std::string TSettings::HostWebhookRelatorio() const {
  return rtl::Trim(ReadString("servicos", "webhook_relatorio"));
}
std::string TSettings::HostAtualizacao() const {
  return rtl::Trim(ReadString("servicos", "atualizacao"));
}
std::string TSettings::ChavePublicaFabricante() const {
  return rtl::Trim(ReadString("servicos", "chave_publica"));
}
std::string TSettings::ProgramaSuporte() const {
  const std::string nome = rtl::Trim(ReadString("suporte", "programa"));
  return nome.empty() ? "SuporteVNC" : nome;
}
std::string TSettings::ArquivoCA() const { return rtl::Trim(ReadString("rede", "ca_arquivo")); }
std::string TSettings::ArquivoCASefaz() const {
  return rtl::Trim(ReadString("sefaz", "ca_arquivo"));
}
std::string TSettings::ChaveIniNFe() const { return ReadString("sefaz", "chave_ini"); }
std::string TSettings::HostGeocodificacao() const {
  const std::string host = rtl::Trim(ReadString("rede", "geocodificacao"));
  return host.empty() ? "maps.googleapis.com" : host;
}

std::string TSettings::SenhaPelix() const { return ReadString("monitor", "senha_pelix"); }
std::string TSettings::SenhaMonitor() const { return ReadString("monitor", "senha_monitor"); }
std::string TSettings::HostBancoInterno() const {
  return rtl::Trim(ReadString("monitor", "host_interno"));
}
std::vector<std::string> TSettings::RedesInternas() const {
  return ListaConfigurada(ReadString("monitor", "redes_internas"));
}
std::vector<std::string> TSettings::ArquivosDesenvolvedor() const {
  return ListaConfigurada(ReadString("monitor", "arquivos_desenvolvedor"));
}

std::string TSettings::RespTecCnpj() const { return rtl::Trim(ReadString("resp_tec", "cnpj")); }
std::string TSettings::RespTecContato() const {
  return rtl::Trim(ReadString("resp_tec", "contato"));
}
std::string TSettings::RespTecEmail() const { return rtl::Trim(ReadString("resp_tec", "email")); }
std::string TSettings::RespTecFone() const { return rtl::Trim(ReadString("resp_tec", "fone")); }
std::string TSettings::RespTecCsrt() const { return rtl::Trim(ReadString("resp_tec", "csrt")); }
std::string TSettings::SiteFabricante() const { return rtl::Trim(ReadString("resp_tec", "site")); }

TSettings& Settings() {
  static TSettings instance = [] {
    TSettings s;
    s.Load(TSettings::DefaultPath());
    return s;
  }();
  return instance;
}

}  // namespace common

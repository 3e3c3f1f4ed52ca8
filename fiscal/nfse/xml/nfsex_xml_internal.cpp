#include "fiscal/nfse/xml/nfsex_xml_internal.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <optional>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kRecursoTabServicos = "TabServicos";

std::shared_ptr<const rtl::TMemIniFile> IniDeLinhas(const rtl::TStringList& linhas) {
  auto ini = std::make_shared<rtl::TMemIniFile>();
  ini->SetStrings(linhas);
  return ini;
}

std::string TextoDoRecurso() {
  RegistrarRecursosNFSe();
  const std::optional<std::string_view> dados = rtl::Resources::Find(kRecursoTabServicos);
  return dados ? rtl::DecodeAnsiFallback(*dados) : std::string();
}

// The built-in table, parsed once and only read afterwards.
const std::shared_ptr<const rtl::TMemIniFile>& IniDoRecurso() {
  static const std::shared_ptr<const rtl::TMemIniFile> ini = [] {
    rtl::TStringList linhas;
    linhas.SetText(TextoDoRecurso());
    return IniDeLinhas(linhas);
  }();
  return ini;
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

// A trailing "Z" or "+hh:mm", "-hh:mm", "+hhmm" after a time part.
std::string SemFuso(std::string s) {
  if (s.find(':') == std::string::npos) return s;
  if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) {
    s.pop_back();
    return rtl::TrimRight(s);
  }
  const auto sinal = [&](std::size_t p) { return s[p] == '+' || s[p] == '-'; };
  const std::size_t n = s.size();
  if (n >= 6 && sinal(n - 6) && Digito(s[n - 5]) && Digito(s[n - 4]) && s[n - 3] == ':' &&
      Digito(s[n - 2]) && Digito(s[n - 1])) {
    const std::string resto = s.substr(0, n - 6);
    if (resto.find(':') != std::string::npos) return rtl::TrimRight(resto);
  }
  if (n >= 5 && sinal(n - 5) && Digito(s[n - 4]) && Digito(s[n - 3]) && Digito(s[n - 2]) &&
      Digito(s[n - 1])) {
    const std::string resto = s.substr(0, n - 5);
    if (resto.find(':') != std::string::npos) return rtl::TrimRight(resto);
  }
  return s;
}

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- Service table ------------------------------------------------------------------------

TTabServicos::TTabServicos() = default;
TTabServicos::~TTabServicos() = default;

void TTabServicos::Carregar(const TConfigGeral& config, bool somenteUmaVez) {
  if (somenteUmaVez && carregado_) return;
  if (!linhasProntas_ || linhas_.Count() == 0) {
    const std::string arquivo = rtl::Trim(config.IniTabServicos);
    std::string texto;
    if (!arquivo.empty() && rtl::FileExists(arquivo))
      texto = rtl::DecodeAnsiFallback(rtl::ReadFileBytes(arquivo));
    if (texto.empty()) {
      // The built-in table: shared, its lines made only when someone asks for them.
      ini_ = IniDoRecurso();
      linhas_.Clear();
      linhasProntas_ = false;
      carregado_ = true;
      return;
    }
    linhas_.SetText(texto);
    linhasProntas_ = true;
  }
  ini_ = IniDeLinhas(linhas_);
  carregado_ = true;
}

std::string TTabServicos::Descricao(const std::string& codigo, const TConfigGeral& config) const {
  const std::string digitos = rtl::OnlyNumber(codigo);
  if (config.TabServicosExt) return ObterDescricaoServicoTxt(digitos);
  if (!ini_ || digitos.empty()) return {};
  return ini_->ReadString(digitos, "Descricao", "");
}

const rtl::TStringList& TTabServicos::Linhas() const {
  if (!linhasProntas_ && carregado_ && ini_ == IniDoRecurso()) {
    linhas_.SetText(TextoDoRecurso());
    linhasProntas_ = true;
  }
  return linhas_;
}

void TTabServicos::SetLinhas(const rtl::TStringList& linhas) {
  linhas_.Assign(linhas);
  linhasProntas_ = true;
  ini_ = IniDeLinhas(linhas_);
  carregado_ = true;
}

// ---- INI values ---------------------------------------------------------------------------

namespace ini {

double Numero(const std::string& texto, double def) {
  std::string s = rtl::Trim(texto);
  if (s.empty()) return def;
  // Every mark but the last is a thousands separator.
  const std::size_t ultima = s.find_last_of(".,");
  if (ultima != std::string::npos) {
    std::string limpo;
    limpo.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '.' || s[i] == ',') {
        if (i == ultima) limpo += '.';
      } else {
        limpo += s[i];
      }
    }
    s = limpo;
  }
  double v = 0;
  return rtl::TryStrToFloat(s, v, rtl::TFormatSettings::Invariant()) ? v : def;
}

rtl::TDateTime Data(const std::string& texto) {
  std::string s = SemFuso(rtl::Trim(texto));
  if (s.empty() || s == "0") return 0;
  rtl::TDateTime dt = 0;
  // ISO 8601 first: its year-first order cannot be a short date.
  if (s.size() >= 10 && Digito(s[0]) && Digito(s[3]) && s[4] == '-' && rtl::TryISO8601ToDate(s, dt))
    return dt;
  const std::size_t fimData = s.find_first_of(" T");
  for (std::size_t i = 0; i < s.size() && i < fimData; ++i)
    if (s[i] == '-' || s[i] == '.') s[i] = '/';
  if (fimData != std::string::npos && s[fimData] == 'T') s[fimData] = ' ';
  const rtl::TFormatSettings& fs = rtl::DefaultFormatSettings();
  return rtl::TryStrToDateTime(s, dt, fs) ? dt : 0;
}

std::string DecodificarEscapes(const std::string& texto) {
  if (texto.find("\\x") == std::string::npos) return texto;
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\\' && i + 3 < texto.size() && texto[i + 1] == 'x') {
      const int a = ValorHex(texto[i + 2]);
      const int b = ValorHex(texto[i + 3]);
      if (a >= 0 && b >= 0) {
        const char byte = static_cast<char>(a * 16 + b);
        r += rtl::Cp1252ToUtf8(std::string_view(&byte, 1));
        i += 3;
        continue;
      }
    }
    r += texto[i];
  }
  return r;
}

bool EhConteudo(const std::string& texto) {
  return texto.find('[') != std::string::npos && texto.find(']') != std::string::npos &&
         texto.find('=') != std::string::npos;
}

bool TSecao::Existe() const { return ini_.SectionExists(nome_); }

std::string TSecao::S(const char* chave, const std::string& def) const {
  return ini_.ReadString(nome_, chave, def);
}

int TSecao::I(const char* chave, int def) const { return ini_.ReadInteger(nome_, chave, def); }

bool TSecao::F(const char* chave, bool def) const { return ini_.ReadBool(nome_, chave, def); }

void TSecao::DSeTiver(const char* chave, rtl::TDateTime& campo) const {
  const std::string v = S(chave);
  if (!v.empty()) campo = Data(v);
}

rtl::TDateTime TSecao::DataEstrita(const char* chave, rtl::TDateTime def) const {
  return ini_.ReadDate(nome_, chave, def);
}

rtl::TDateTime TSecao::DataHoraEstrita(const char* chave, rtl::TDateTime def) const {
  return ini_.ReadDateTime(nome_, chave, def);
}

}  // namespace ini

std::string Trocar(const std::string& texto, const std::string& de, const std::string& para) {
  if (de.empty() || texto.find(de) == std::string::npos) return texto;
  return rtl::StringReplace(texto, de, para, rtl::rfReplaceAll);
}

std::string NomeDaClasse(const std::type_info& tipo) {
  int estado = 0;
  std::unique_ptr<char, void (*)(void*)> nome(abi::__cxa_demangle(tipo.name(), nullptr, nullptr,
                                                                 &estado),
                                             std::free);
  std::string s = estado == 0 && nome ? std::string(nome.get()) : std::string(tipo.name());
  const std::size_t p = s.rfind("::");
  return p == std::string::npos ? s : s.substr(p + 2);
}

}  // namespace nfse

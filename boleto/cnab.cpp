#include "boleto/cnab.h"

#include <algorithm>
#include <cstring>

#include "boleto/boleto_tipos.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

bool Ascii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

int Caracteres(std::string_view s) {
  return Ascii(s) ? static_cast<int>(s.size()) : rtl::UTF8Length(std::string(s));
}

bool EhControle(char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; }

// The first n characters of s.
std::string_view Primeiros(std::string_view s, int n) {
  if (Ascii(s)) return s.substr(0, static_cast<std::size_t>(n));
  const std::string parte = rtl::UTF8Copy(std::string(s), 1, n);
  return s.substr(0, parte.size());
}

[[noreturn]] void FalhaTabela(const TRegistroCnab& r, const std::string& motivo) {
  throw rtl::Exception("Registro " + std::string(r.Nome) + " do leiaute CNAB " +
                       std::to_string(r.Largura) + ": " + motivo);
}

}  // namespace

bool TRegistroCnab::Reconhece(std::string_view linha) const {
  for (const TMarcaCnab& m : Marcas) {
    if (m.Coluna == 0) continue;
    if (static_cast<int>(linha.size()) < m.Coluna || linha[m.Coluna - 1] != m.Valor) return false;
  }
  return true;
}

std::string MontarRegistro(const TRegistroCnab& registro, std::initializer_list<std::string_view> valores) {
  if (valores.size() != registro.Campos.size())
    FalhaTabela(registro, std::to_string(valores.size()) + " valores para " +
                              std::to_string(registro.Campos.size()) + " campos");
  std::string out;
  out.reserve(static_cast<std::size_t>(registro.Largura));
  int coluna = 1;
  const std::string_view* v = valores.begin();
  std::string limpo;
  for (const TCampoCnab& c : registro.Campos) {
    std::string_view valor = *v++;
    // A CR or LF in a name would split the record when the file's lines are cut again.
    if (std::any_of(valor.begin(), valor.end(), [](char ch) { return EhControle(ch); })) {
      limpo.assign(valor);
      std::replace_if(limpo.begin(), limpo.end(), EhControle, ' ');
      valor = limpo;
    }
    if (c.Inicio != coluna || c.Fim < c.Inicio)
      FalhaTabela(registro, "campo \"" + std::string(c.Nome) + "\" começa na coluna " +
                                std::to_string(c.Inicio) + ", esperada " + std::to_string(coluna));
    const int largura = c.Largura();
    const int n = Caracteres(valor);
    if (c.Pic == '9' && !valor.empty() && valor.front() == '-')
      throw ERUViBoleto("Valor negativo \"" + std::string(valor) + "\" no campo \"" + std::string(c.Nome) +
                        "\" (posições " + std::to_string(c.Inicio) + "-" + std::to_string(c.Fim) + ")");
    if (n > largura) {
      if (c.Pic != 'X')
        throw ERUViBoleto("O valor \"" + std::string(valor) + "\" não cabe no campo \"" +
                          std::string(c.Nome) + "\" (posições " + std::to_string(c.Inicio) + "-" +
                          std::to_string(c.Fim) + ", " + std::to_string(largura) + " caracteres)");
      out.append(Primeiros(valor, largura));
      coluna = c.Fim + 1;
      continue;
    }
    const auto falta = static_cast<std::size_t>(largura - n);
    switch (c.Pic) {
      case '9': out.append(falta, '0').append(valor); break;
      case 'Z': out.append(valor).append(falta, '0'); break;
      case 'B': out.append(falta, ' ').append(valor); break;
      default: out.append(valor).append(falta, ' '); break;
    }
    coluna = c.Fim + 1;
  }
  if (coluna != registro.Largura + 1)
    FalhaTabela(registro, "os campos terminam na coluna " + std::to_string(coluna - 1));
  return out;
}

std::string Centavos(rtl::Currency valor) {
  // Raw is ten-thousandths: cents are raw / 100, the remainder rounded half to even.
  const int64_t raw = valor.Raw();
  int64_t centavos = raw / 100;
  const int64_t resto = raw % 100;
  const int64_t absResto = resto < 0 ? -resto : resto;
  if (absResto > 50 || (absResto == 50 && (centavos % 2 != 0))) centavos += resto < 0 ? -1 : 1;
  return std::to_string(centavos);
}

std::string Centavos(double valor) { return std::to_string(rtl::Round(static_cast<long double>(valor) * 100)); }

std::string DataCnab(rtl::TDateTime data, const std::string& formato) {
  if (data == 0) return std::string(formato.size(), '0');
  return rtl::FormatDateTime(formato, data);
}

int64_t DiasEntre(rtl::TDateTime de, rtl::TDateTime ate) {
  return rtl::Trunc(rtl::DateOf(ate)) - rtl::Trunc(rtl::DateOf(de));
}

// --- Return files ------------------------------------------------------------------------

namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// The line without its trailing blanks.
std::string_view SemBrancosNoFim(std::string_view linha) {
  const auto fim = linha.find_last_not_of(' ');
  return fim == std::string_view::npos ? std::string_view() : linha.substr(0, fim + 1);
}

}  // namespace

TLinhasRetorno::TLinhasRetorno(std::string bytes) : bytes_(std::move(bytes)) {
  // Portals save returns as UTF-8 with a byte-order mark; it is no character of the header.
  if (std::string_view(bytes_).substr(0, kMarcaUtf8.size()) == kMarcaUtf8) bytes_.erase(0, kMarcaUtf8.size());
  if (!Ascii(bytes_) && rtl::IsValidUTF8(bytes_)) bytes_ = rtl::Utf8ToCp1252(bytes_);
  // Lines are found with memchr over the one buffer: no line is copied.
  const char* p = bytes_.data();
  const char* const fim = p + bytes_.size();
  linhas_.reserve(bytes_.size() / 240 + 1);
  while (p < fim) {
    const char* q = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>((q ? q : fim) - p)));
    const char* fimLinha = cr ? cr : q ? q : fim;
    linhas_.emplace_back(p, static_cast<std::size_t>(fimLinha - p));
    if (cr && cr + 1 < fim && cr[1] == '\n')
      p = cr + 2;
    else if (cr)
      p = cr + 1;
    else
      p = q ? q + 1 : fim;
  }
  baseAno_ = rtl::YearOf(rtl::Date()) - 50;
}

std::string_view TLinhasRetorno::operator[](int i) const {
  if (i < 0 || i >= Count())
    throw ERUViBoleto("O arquivo de retorno tem " + std::to_string(Count()) + " linha(s); falta a linha " +
                      std::to_string(i + 1));
  return linhas_[static_cast<std::size_t>(i)];
}

void TLinhasRetorno::DescartarLinhasEmBrancoNoFim() {
  while (!linhas_.empty() && SemBrancosNoFim(linhas_.back()).empty()) linhas_.pop_back();
}

int TLinhasRetorno::AjustarLarguras(std::span<const int> larguras) {
  if (larguras.empty()) return -1;
  // The width each line takes; the buffer is rebuilt only when some line changes.
  std::vector<int> alvo(linhas_.size());
  bool muda = false;
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    const auto tamanho = static_cast<int>(linhas_[i].size());
    if (std::find(larguras.begin(), larguras.end(), tamanho) != larguras.end()) {
      alvo[i] = tamanho;
      continue;
    }
    const auto texto = static_cast<int>(SemBrancosNoFim(linhas_[i]).size());
    const auto largura = std::find_if(larguras.begin(), larguras.end(), [&](int l) { return l >= texto; });
    if (largura == larguras.end()) return static_cast<int>(i);
    alvo[i] = *largura;
    muda = true;
  }
  if (!muda) return -1;
  std::size_t total = 0;
  for (const int l : alvo) total += static_cast<std::size_t>(l);
  std::string novo;
  novo.reserve(total);
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    const auto largura = static_cast<std::size_t>(alvo[i]);
    const std::string_view linha = linhas_[i].substr(0, largura);
    novo.append(linha).append(largura - linha.size(), ' ');
  }
  bytes_ = std::move(novo);
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    const auto largura = static_cast<std::size_t>(alvo[i]);
    linhas_[i] = std::string_view(bytes_).substr(inicio, largura);
    inicio += largura;
  }
  return -1;
}

std::string_view Coluna(std::string_view linha, int inicio, int fim) {
  const auto i = static_cast<std::size_t>(inicio - 1);
  if (inicio < 1 || fim < inicio || i >= linha.size()) return {};
  return linha.substr(i, static_cast<std::size_t>(fim - inicio + 1));
}

std::string Texto(std::string_view linha, int inicio, int fim) {
  const std::string_view c = Coluna(linha, inicio, fim);
  return Ascii(c) ? std::string(c) : rtl::Cp1252ToUtf8(c);
}

std::string TextoTrim(std::string_view linha, int inicio, int fim) {
  std::string_view c = Coluna(linha, inicio, fim);
  while (!c.empty() && static_cast<unsigned char>(c.front()) <= ' ') c.remove_prefix(1);
  while (!c.empty() && static_cast<unsigned char>(c.back()) <= ' ') c.remove_suffix(1);
  return Ascii(c) ? std::string(c) : rtl::Cp1252ToUtf8(c);
}

int64_t Inteiro(std::string_view linha, int inicio, int fim, int64_t padrao) {
  std::string_view c = Coluna(linha, inicio, fim);
  while (!c.empty() && static_cast<unsigned char>(c.front()) <= ' ') c.remove_prefix(1);
  while (!c.empty() && static_cast<unsigned char>(c.back()) <= ' ') c.remove_suffix(1);
  if (c.empty() || c.size() > 18) return padrao;
  int64_t v = 0;
  for (const char ch : c) {
    if (ch < '0' || ch > '9') return padrao;
    v = v * 10 + (ch - '0');
  }
  return v;
}

rtl::Currency Valor(std::string_view linha, int inicio, int fim) {
  const int64_t centavos = Inteiro(linha, inicio, fim, 0);
  // Raw units are ten-thousandths; 15 digits of cents stay far inside the range.
  return rtl::Currency::FromRaw(centavos * 100);
}

rtl::TDateTime Data(const TLinhasRetorno& retorno, std::string_view linha, int dia, int mes, int ano,
                    int digitosAno) {
  const int64_t d = Inteiro(linha, dia, dia + 1, -1);
  const int64_t m = Inteiro(linha, mes, mes + 1, -1);
  int64_t a = Inteiro(linha, ano, ano + digitosAno - 1, -1);
  if (d < 0 || m < 0 || a < 0 || Coluna(linha, ano, ano + digitosAno - 1).size() != static_cast<std::size_t>(digitosAno))
    return 0;
  if (d == 0 && m == 0 && a == 0) return 0;
  if (digitosAno == 2) {
    const int base = retorno.BaseAnoDoisDigitos();
    a += base / 100 * 100;
    if (a < base) a += 100;
  }
  rtl::TDateTime out = 0;
  return rtl::TryEncodeDate(static_cast<int>(a), static_cast<int>(m), static_cast<int>(d), out) ? out : 0;
}

}  // namespace boleto

#include "fiscal/nfe/eventos/env_evento_internal.h"

#include <cstddef>

#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe::eventos {

namespace {

const rtl::TFormatSettings& ComPonto() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

bool Contem(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

void AnexarUtf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 after its byte-order mark; an unpaired surrogate or a trailing odd byte becomes
// U+FFFD.
std::string DeUtf16(const std::string& bytes, std::size_t inicio, bool bigEndian) {
  const auto unidade = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::string s;
  std::size_t i = inicio;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t u = unidade(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t baixa = unidade(i + 2);
      if (baixa >= 0xDC00 && baixa <= 0xDFFF) {
        AnexarUtf8(s, 0x10000 + ((u - 0xD800) << 10) + (baixa - 0xDC00));
        i += 2;
        continue;
      }
    }
    AnexarUtf8(s, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (i < bytes.size()) AnexarUtf8(s, 0xFFFD);
  return s;
}

// The number with a single "." as its decimal mark: the last "," or "." becomes it, the
// others are dropped.
std::string NumeroComPonto(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  const std::size_t marca = s.find_last_of(",.");
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ',' && s[i] != '.')
      r += s[i];
    else if (i == marca)
      r += '.';
  }
  return r;
}

}  // namespace

bool PareceIni(const std::string& texto) {
  return Contem(texto, '[') && Contem(texto, ']') && Contem(texto, '=');
}

bool PareceJson(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  if (s.size() < 2) return false;
  return (s.front() == '{' && s.back() == '}') || (s.front() == '[' && s.back() == ']');
}

bool PodeSerArquivo(const std::string& texto) {
  return !texto.empty() && texto.size() < 255 && !(Contem(texto, '<') && Contem(texto, '>')) &&
         !PareceIni(texto) && !PareceJson(texto);
}

std::string LerArquivoTexto(const std::string& caminho) {
  const std::string bytes = rtl::ReadFileBytes(caminho);
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return rtl::DecodeAnsiFallback(bytes.substr(3));
  if (bytes.rfind("\xFF\xFE", 0) == 0) return DeUtf16(bytes, 2, false);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return DeUtf16(bytes, 2, true);
  return rtl::DecodeAnsiFallback(bytes);
}

double LerNumero(const std::string& texto) {
  long double v = 0;
  return rtl::TryStrToFloat(NumeroComPonto(texto), v, ComPonto()) ? static_cast<double>(v) : 0;
}

rtl::Currency LerMoeda(const std::string& texto) {
  rtl::Currency v;
  return rtl::TryStrToCurr(NumeroComPonto(texto), v, ComPonto()) ? v : rtl::Currency();
}

rtl::TDateTime LerDataHora(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  if (s.empty() || s == "0") return 0;

  std::string data = s;
  std::string hora;
  if (const std::size_t p = s.find_first_of(" T"); p != std::string::npos) {
    data = s.substr(0, p);
    hora = rtl::Trim(s.substr(p + 1));
    // The time-zone designator after the time: "Z", "+hh:mm", "-hh:mm", "+hhmm".
    if (const std::size_t fuso = hora.find_first_of("Zz+-"); fuso != std::string::npos)
      hora = rtl::Trim(hora.substr(0, fuso));
  }
  for (char& c : data)
    if (c == '.' || c == '-') c = '/';
  rtl::TDateTime dt = 0;
  if (rtl::TryStrToDateTime(hora.empty() ? data : data + " " + hora, dt,
                            rtl::TFormatSettings::Brazil()))
    return dt;
  if (rtl::TryISO8601ToDate(s, dt)) return dt;
  return 0;
}

int64_t LerInteiro(const std::string& texto, int64_t padrao) {
  const std::string s = rtl::Trim(texto);
  if (!rtl::StrIsNumber(s)) return padrao;
  int64_t v = 0;
  return rtl::TryStrToInt64(s, v) ? v : padrao;
}

}  // namespace nfe::eventos

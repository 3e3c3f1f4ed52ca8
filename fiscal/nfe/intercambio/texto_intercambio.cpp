#include "fiscal/nfe/intercambio/texto_intercambio.h"

#include <cstddef>
#include <string_view>

#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe::intercambio {

namespace {

bool Contem(const std::string& texto, char c) { return texto.find(c) != std::string::npos; }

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
        rtl::AppendUtf8(s, 0x10000 + ((u - 0xD800) << 10) + (baixa - 0xDC00));
        i += 2;
        continue;
      }
    }
    rtl::AppendUtf8(s, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
  }
  if (i < bytes.size()) rtl::AppendUtf8(s, 0xFFFD);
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

bool EscapeEm(const std::string& texto, std::size_t i) {
  return texto[i] == '\\' && i + 3 < texto.size() && texto[i + 1] == 'x' &&
         ValorHex(texto[i + 2]) >= 0 && ValorHex(texto[i + 3]) >= 0;
}

}  // namespace

int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const rtl::TFormatSettings& ComPonto() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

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

std::string TrocarEscapesHex(const std::string& texto) {
  if (texto.find("\\x") == std::string::npos) return texto;
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (EscapeEm(texto, i)) {
      const char byte = static_cast<char>(ValorHex(texto[i + 2]) * 16 + ValorHex(texto[i + 3]));
      r += rtl::Cp1252ToUtf8(std::string_view(&byte, 1));
      i += 3;
    } else {
      r += texto[i];
    }
  }
  return r;
}

std::string EscaparHex(const std::string& texto) {
  if (texto.find_first_of("\r\n\\") == std::string::npos) return texto;
  std::string r;
  r.reserve(texto.size() + 8);
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r')
      r += "\\x0D";
    else if (texto[i] == '\n')
      r += "\\x0A";
    else if (EscapeEm(texto, i))
      r += "\\x5C";  // the rest ("xHH") then reads as plain text
    else
      r += texto[i];
  }
  return r;
}

bool TryLerNumero(const std::string& texto, double& valor) {
  long double v = 0;
  if (!rtl::TryStrToFloat(NumeroComPonto(texto), v, ComPonto())) return false;
  valor = static_cast<double>(v);
  return true;
}

double LerNumero(const std::string& texto) {
  double v = 0;
  return TryLerNumero(texto, v) ? v : 0;
}

bool TryLerMoeda(const std::string& texto, rtl::Currency& valor) {
  return rtl::TryStrToCurr(NumeroComPonto(texto), valor, ComPonto());
}

rtl::Currency LerMoeda(const std::string& texto) {
  rtl::Currency v;
  return TryLerMoeda(texto, v) ? v : rtl::Currency();
}

}  // namespace nfe::intercambio

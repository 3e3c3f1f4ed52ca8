#include "fiscal/nfse/provider/nfsex_utilitarios.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

struct TEntidade {
  std::string_view nome;
  std::string_view texto;
};

// Named entities beyond the five of XML that answers carry for accented letters.
constexpr TEntidade kEntidades[] = {
    {"aacute", "á"}, {"Aacute", "Á"}, {"agrave", "à"}, {"Agrave", "À"}, {"acirc", "â"},
    {"Acirc", "Â"},  {"atilde", "ã"}, {"Atilde", "Ã"}, {"eacute", "é"}, {"Eacute", "É"},
    {"ecirc", "ê"},  {"Ecirc", "Ê"},  {"iacute", "í"}, {"Iacute", "Í"}, {"oacute", "ó"},
    {"Oacute", "Ó"}, {"ocirc", "ô"},  {"Ocirc", "Ô"},  {"otilde", "õ"}, {"Otilde", "Õ"},
    {"uacute", "ú"}, {"Uacute", "Ú"}, {"uuml", "ü"},   {"Uuml", "Ü"},   {"ccedil", "ç"},
    {"Ccedil", "Ç"}, {"ordm", "º"},   {"ordf", "ª"},   {"lt", "<"},     {"gt", ">"},
    {"amp", "&"},    {"quot", "\""},  {"apos", "'"},   {"nbsp", " "}};

}  // namespace

bool ContemDeclaracaoUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  const size_t enc = inicio.find("encoding");
  return enc != std::string::npos && inicio.find("utf-8", enc) != std::string::npos;
}

std::string RemoverDeclaracaoXML(const std::string& xml) {
  const size_t inicio = xml.find("<?xml");
  if (inicio == std::string::npos) return xml;
  const size_t fim = xml.find("?>", inicio);
  if (fim == std::string::npos) return xml;
  return xml.substr(0, inicio) + xml.substr(fim + 2);
}

std::string ConverterXMLParaUTF8(const std::string& xml) {
  if (ContemDeclaracaoUTF8(xml)) return xml;
  // Text in memory is UTF-8; only bytes that are not are read as Windows-1252.
  std::string texto = RemoverDeclaracaoXML(xml);
  if (!rtl::IsValidUTF8(texto)) texto = rtl::Cp1252ToUtf8(texto);
  return kDeclaracaoUTF8 + texto;
}

std::string ConteudoDoElementoBody(const std::string& xml) {
  const std::string minusculo = rtl::LowerCase(xml);
  size_t pos = 0;
  while ((pos = minusculo.find('<', pos)) != std::string::npos) {
    size_t fimNome = pos + 1;
    while (fimNome < minusculo.size() && minusculo[fimNome] != '>' &&
           minusculo[fimNome] != ' ' && minusculo[fimNome] != '/' && minusculo[fimNome] != '\t')
      ++fimNome;
    const std::string nome = minusculo.substr(pos + 1, fimNome - pos - 1);
    const size_t dp = nome.find(':');
    if ((dp == std::string::npos ? nome : nome.substr(dp + 1)) != "body") {
      ++pos;
      continue;
    }
    const size_t fimTag = minusculo.find('>', fimNome);
    if (fimTag == std::string::npos) break;
    if (minusculo[fimTag - 1] == '/') return "";
    const size_t fecho = minusculo.find("</" + nome, fimTag);
    if (fecho == std::string::npos) break;
    return xml.substr(fimTag + 1, fecho - fimTag - 1);
  }
  return xml;
}

std::string DecodificarEntidadesXml(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '&') {
      r += texto[i];
      continue;
    }
    const size_t fim = texto.find(';', i);
    if (fim == std::string::npos || fim - i > 10) {
      r += texto[i];
      continue;
    }
    const std::string_view nome(texto.data() + i + 1, fim - i - 1);
    bool achou = false;
    if (!nome.empty() && nome[0] == '#') {
      const bool hex = nome.size() > 1 && (nome[1] == 'x' || nome[1] == 'X');
      const std::string num(nome.substr(hex ? 2 : 1));
      char* fimNum = nullptr;
      const long cp = std::strtol(num.c_str(), &fimNum, hex ? 16 : 10);
      if (!num.empty() && *fimNum == '\0' && cp > 0 && cp < 0x110000) {
        rtl::AppendUtf8(r, static_cast<char32_t>(cp));
        achou = true;
      }
    } else {
      for (const TEntidade& e : kEntidades)
        if (e.nome == nome) {
          r += e.texto;
          achou = true;
          break;
        }
    }
    if (achou)
      i = fim;
    else
      r += texto[i];
  }
  return r;
}

std::string CodificarEntidades(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    bool achou = false;
    for (const TEntidade& e : kEntidades) {
      if (e.nome == "nbsp" || e.nome == "apos") continue;
      if (texto.compare(i, e.texto.size(), e.texto) == 0) {
        r += '&';
        r += e.nome;
        r += ';';
        i += e.texto.size();
        achou = true;
        break;
      }
    }
    if (!achou) r += texto[i++];
  }
  return r;
}

std::string EscaparValorXml(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (const char c : texto) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string NomeArquivoSeguro(const std::string& nome) {
  std::string r;
  for (const char c : nome)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-')
      r += c;
  return r;
}

std::string CodificarParteUrl(const std::string& texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (const char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      s += c;
    } else {
      s += '%';
      s += kHex[b >> 4];
      s += kHex[b & 0x0F];
    }
  }
  return s;
}

std::string EscaparJson(const std::string& texto) {
  std::string r;
  r.reserve(texto.size() + 16);
  for (const char c : texto) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\b': r += "\\b"; break;
      case '\f': r += "\\f"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
          r += buf;
        } else {
          r += c;
        }
    }
  }
  return r;
}

}  // namespace nfse

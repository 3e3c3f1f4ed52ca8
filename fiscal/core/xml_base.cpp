#include "fiscal/core/xml_base.h"

#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "fiscal/core/xml_document.h"
#include "fiscal/core/xml_texto_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

std::string Trocar(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// Every run of blanks becomes one blank.
std::string ColapsarBrancos(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != ' ' || r.empty() || r.back() != ' ') r += c;
  return r;
}

// "." and "," both mark the decimals; only the last mark counts and becomes ".".
std::string NumeroComPonto(const std::string& texto) {
  std::string s;
  const std::size_t ultima = texto.find_last_of(".,");
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (i == ultima) s += '.';
    else if (c != '.' && c != ',') s += c;
  }
  return s;
}

double LerDecimal(const std::string& texto, int casas, bool inteiroComCasas) {
  if (texto.empty()) return 0;
  if (!inteiroComCasas) {
    double simples = 0;
    if (LerDecimalSimples(texto, simples)) return simples;
  }
  std::string s;
  if (inteiroComCasas) {
    // Digits with `casas` implied decimals; one leading zero more keeps a digit before the
    // point ("5" as tcDe2 is 0.05).
    s = texto;
    if (static_cast<int>(s.size()) < casas + 1) s.insert(0, casas + 1 - s.size(), '0');
    s.insert(s.size() - static_cast<std::size_t>(casas), ".");
  } else {
    s = NumeroComPonto(texto);
  }
  double valor = 0;
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::TryStrToFloat(s, valor, kPonto) ? valor : 0;
}

rtl::TFormatSettings FormatoDatas(const char* ordem) {
  rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  fs.ShortDateFormat = ordem;
  fs.DateSeparator = '/';
  fs.TimeSeparator = ':';
  return fs;
}

bool Digitos(std::string_view texto, std::size_t inicio, std::size_t quantos, int& valor) {
  valor = 0;
  for (std::size_t i = inicio; i < inicio + quantos; ++i) {
    if (texto[i] < '0' || texto[i] > '9') return false;
    valor = valor * 10 + (texto[i] - '0');
  }
  return true;
}

// "±hh:mm" with two digits in each place.
bool FusoCompleto(std::string_view texto) {
  int horas = 0, minutos = 0;
  return texto.size() == 6 && (texto[0] == '+' || texto[0] == '-') && Digitos(texto, 1, 2, horas) &&
         texto[3] == ':' && Digitos(texto, 4, 2, minutos);
}

}  // namespace

bool LerDataHoraSimples(std::string_view texto, double& valor) {
  int ano = 0, mes = 0, dia = 0;
  if (texto.size() < 10 || !Digitos(texto, 0, 4, ano) || texto[4] != '-' ||
      !Digitos(texto, 5, 2, mes) || texto[7] != '-' || !Digitos(texto, 8, 2, dia) || ano == 0)
    return false;
  if (texto.size() == 10) return rtl::TryEncodeDate(ano, mes, dia, valor);
  int hora = 0, minuto = 0, segundo = 0;
  if (texto.size() < 19 || texto[10] != 'T' || !Digitos(texto, 11, 2, hora) || texto[13] != ':' ||
      !Digitos(texto, 14, 2, minuto) || texto[16] != ':' || !Digitos(texto, 17, 2, segundo))
    return false;
  const std::string_view resto = texto.substr(19);
  if (!resto.empty() && resto != "Z" && !FusoCompleto(resto)) return false;
  rtl::TDateTime data = 0, tempo = 0;
  if (!rtl::TryEncodeDate(ano, mes, dia, data) ||
      !rtl::TryEncodeTime(hora, minuto, segundo, 0, tempo))
    return false;
  valor = rtl::EncodeDateTime(ano, mes, dia, hora, minuto, segundo, 0);
  return true;
}

namespace {

// A date and optional time written year first (as "2024-01-15T10:30:00-03:00"), read as the
// local date and time written; the zone offset and fractions of a second are dropped.
rtl::TDateTime LerDataHoraAMD(const std::string& texto) {
  double simples = 0;
  if (LerDataHoraSimples(texto, simples)) return simples;
  std::string s = Trocar(rtl::UpperCase(rtl::Trim(texto)), "Z", "");
  std::size_t corte = s.find('T');
  if (corte == std::string::npos) corte = s.find(' ');
  std::string data = s.substr(0, corte);
  std::string hora = corte == std::string::npos ? std::string() : s.substr(corte + 1);
  data = Trocar(rtl::LeftStr(data, 10), "-", "/");
  const std::size_t fuso = hora.find_first_of("-+ ");
  if (fuso != std::string::npos) hora.erase(fuso);
  const std::size_t fracao = hora.find('.');
  if (fracao != std::string::npos) hora.erase(fracao);

  if (data.size() == 6) {  // year and month: the first day
    data += rtl::StrIsNumber(data) ? "01" : "/01";
  } else if (data.size() == 7) {
    data = data[2] == '/' ? "01/" + data : data + "/01";
  }
  if (data.size() == 8 && rtl::StrIsNumber(data))
    data = data.substr(0, 4) + "/" + data.substr(4, 2) + "/" + data.substr(6, 2);

  // "01/" put in front of a month and year gives day, month and year.
  const bool diaPrimeiro = data.size() > 2 && data[2] == '/';
  const std::string ano = diaPrimeiro ? rtl::RightStr(data, 4) : rtl::LeftStr(data, 4);
  if (ano == "0000") return 0;
  const rtl::TFormatSettings fs = FormatoDatas(diaPrimeiro ? "dd/mm/yyyy" : "yyyy/mm/dd");
  hora = rtl::Trim(hora);
  return hora.empty() ? rtl::StrToDate(data, fs) : rtl::StrToDateTime(data + " " + hora, fs);
}

int Parte(const std::string& texto, int inicio, int tamanho) {
  const std::string parte = rtl::Copy(texto, inicio, tamanho);
  return parte.empty() ? 0 : rtl::StrToInt(parte);
}

}  // namespace

// The plain form nearly every value has: an optional "-", digits, and optionally "." and more
// digits. from_chars rounds correctly, as the general path does, so both give the same double.
bool LerDecimalSimples(std::string_view texto, double& valor) {
  std::size_t i = texto[0] == '-' ? 1 : 0;
  const std::size_t inicio = i;
  while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') ++i;
  if (i == inicio) return false;
  if (i < texto.size()) {
    if (texto[i] != '.') return false;
    const std::size_t fracao = ++i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9') ++i;
    if (i == fracao || i != texto.size()) return false;
  }
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (r.ec != std::errc() || r.ptr != texto.data() + texto.size()) return false;
  // The general path has no negative zero.
  if (valor == 0) valor = 0;
  return true;
}


void TSignature::Clear() { *this = TSignature(); }

std::string TSignature::GerarXML() const {
  return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"" + IdSignature + ">" +
         "<SignedInfo>"
         "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
         "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
         "<Reference URI=\"" + URI + "\">" +
         "<Transforms>"
         "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
         "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
         "</Transforms>"
         "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
         "<DigestValue>" + DigestValue + "</DigestValue>" +
         "</Reference></SignedInfo>"
         "<SignatureValue" + IdSignatureValue + ">" + SignatureValue + "</SignatureValue>" +
         "<KeyInfo><X509Data><X509Certificate>" + X509Certificate +
         "</X509Certificate></X509Data></KeyInfo>"
         "</Signature>";
}

std::string PrepararTextoXml(bool retirarEspacos, std::string texto, bool retirarAcentos,
                             const std::string& quebraLinha, bool substituirQuebras) {
  // Each step only where it can change something: plain ASCII has no accent, and most
  // fields have no double blank and no line break.
  std::string s =
      retirarAcentos && !texto::SoAscii(texto) ? rtl::RemoveAccents(texto) : std::move(texto);
  if (retirarEspacos && s.find("  ") != std::string::npos) s = ColapsarBrancos(s);
  if (substituirQuebras && s.find_first_of("\r\n") != std::string::npos &&
      !rtl::TrimView(s).empty())
    s = rtl::ChangeLineBreak(s, quebraLinha);
  const std::string_view aparado = rtl::TrimView(s);
  if (aparado.size() == s.size()) return s;
  return std::string(aparado);
}

std::string RemoverEspacosEntreTags(const std::string& xml) {
  std::string semQuebras;
  semQuebras.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\n') semQuebras += c;
  // A run of blanks goes when a ">" precedes it or a "<" follows it; dropping a run never
  // puts another run next to a tag, so one pass equals replacing until nothing changes.
  std::string r;
  r.reserve(semQuebras.size());
  for (std::size_t i = 0; i < semQuebras.size();) {
    if (semQuebras[i] != ' ') {
      r += semQuebras[i++];
      continue;
    }
    std::size_t fim = i;
    while (fim < semQuebras.size() && semQuebras[fim] == ' ') ++fim;
    const bool aposTag = !r.empty() && r.back() == '>';
    const bool antesTag = fim < semQuebras.size() && semQuebras[fim] == '<';
    if (!aposTag && !antesTag) r.append(semQuebras, i, fim - i);
    i = fim;
  }
  return r;
}

std::string EscaparMenorMaior(const std::string& texto) {
  return Trocar(Trocar(texto, "<", "&lt;"), ">", "&gt;");
}

std::string DesescaparEntidadesXml(const std::string& texto) {
  return Trocar(Trocar(Trocar(texto, "&lt;", "<"), "&gt;", ">"), "&quot;", "\"");
}

std::string EnvolverCDATA(const std::string& texto) { return "<![CDATA[" + texto + "]]>"; }

std::string RemoverCDATA(const std::string& texto) {
  return Trocar(Trocar(texto, "<![CDATA[", ""), "]]>", "");
}

// In one pass over the text, with the result of one replacement pass per prefix in order: a
// prefix holds no "<", so what a pass removes after one "<" changes only what the later
// passes find after that same "<".
std::string RemoverPrefixosTags(const std::string& xml, const std::vector<std::string>& prefixos) {
  std::string s;
  s.reserve(xml.size());
  const std::string_view texto(xml);
  std::size_t de = 0;
  for (std::size_t lt = texto.find('<'); lt != std::string_view::npos;
       lt = texto.find('<', lt + 1)) {
    s.append(texto, de, lt + 1 - de);
    std::size_t p = lt + 1;
    bool barra = false;
    for (const std::string& prefixo : prefixos) {
      if (prefixo.empty()) continue;
      if (!barra && texto.compare(p, prefixo.size(), prefixo) == 0) p += prefixo.size();
      if (!barra && p < texto.size() && texto[p] == '/') {
        s += '/';
        ++p;
        barra = true;
      }
      if (barra && texto.compare(p, prefixo.size(), prefixo) == 0) p += prefixo.size();
    }
    de = p;
    // The next "<" is looked for after what this one consumed.
    if (p > lt + 1) lt = p - 1;
  }
  s.append(texto, de, std::string_view::npos);
  return s;
}

std::string RemoverPrefixosPadrao(const std::string& xml) {
  static const std::vector<std::string> kPrefixos = {"ns1:", "ns2:", "ns3:", "ns4:",
                                                     "ns5:", "tc:",  "ii:",  "p1:",
                                                     "nfse:", "m:",  "s01:"};
  return RemoverPrefixosTags(xml, kPrefixos);
}

std::string NormalizarQuebrasLinha(const std::string& xml) {
  std::string s = Trocar(xml, "\n", "");
  s = Trocar(s, "<br >", ";");
  s = Trocar(s, "<br>", ";");
  s = Trocar(s, "</br>", ";");
  for (const char* remover : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;", "\t", "\r"})
    s = Trocar(s, remover, "");
  return s;
}

std::string NormalizarTextoBooleano(const std::string& texto) {
  return rtl::LowerCase(texto) == "true" ? "True" : "False";
}

std::string ObterConteudoAtributo(const TRUViXmlAttribute* atributo) {
  return atributo == nullptr ? std::string() : rtl::Trim(atributo->Content());
}

std::optional<TConteudoCampo> LerConteudoNumerico(const std::string& texto, TRUViTipoCampo tipo,
                                                  bool inteiroComCasas) {
  switch (tipo) {
    case tcInt:
      return texto.empty() ? 0 : rtl::StrToIntDef(rtl::OnlyNumber(texto), 0);
    case tcInt64:
      return texto.empty() ? int64_t{0} : rtl::StrToInt64Def(rtl::OnlyNumber(texto), 0);
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10:
      return LerDecimal(texto, CasasDecimais(tipo), inteiroComCasas);
    default:
      return std::nullopt;
  }
}

double LerVersaoLayout(const std::string& texto) {
  const std::string s = rtl::Trim(texto);
  double valor = 0;
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  if (!rtl::TryStrToFloat(NumeroComPonto(s), valor, kPonto) || !std::isfinite(valor))
    throw rtl::EConvertError("'" + s + "' is not a valid floating point value");
  return valor;
}

TConteudoCampo LerConteudoNode(const TRUViXmlNode* node, TRUViTipoCampo tipo) {
  std::string texto;
  if (node != nullptr) {
    texto = node->Content();
    // Fields seldom carry blanks around their text: trimmed in place, no copy.
    const std::string_view aparado = rtl::TrimView(texto);
    if (aparado.size() != texto.size()) texto = std::string(aparado);
  }
  return LerConteudoTexto(std::move(texto), tipo, node != nullptr && node->FloatIsIntString(),
                          node == nullptr ? nullptr : node->XmlNode());
}

TConteudoCampo LerConteudoTexto(std::string texto, TRUViTipoCampo tipo, bool inteiroComCasas,
                                const _xmlNode* no) {
  if (std::optional<TConteudoCampo> numero = LerConteudoNumerico(texto, tipo, inteiroComCasas))
    return *std::move(numero);
  switch (tipo) {
    case tcStr:
    case tcEsp:
    case tcStrOrig:
    case tcNumStr:
      return texto;
    case tcDat:
    case tcDatHor:
    case tcDatCFe:
    case tcDatHorCFe:
      return texto.empty() ? 0.0 : LerDataHoraAMD(texto);
    case tcHor:
      return texto.empty() ? 0.0
                           : rtl::EncodeTime(Parte(texto, 1, 2), Parte(texto, 4, 2),
                                             Parte(texto, 7, 2), 0);
    case tcHorCFe:
      return texto.empty() ? 0.0
                           : rtl::EncodeTime(Parte(texto, 1, 2), Parte(texto, 3, 2),
                                             Parte(texto, 5, 2), 0);
    case tcDatVcto:
      return texto.empty() ? 0.0 : rtl::StrToDate(texto, FormatoDatas("dd/mm/yyyy"));
    case tcDatUSA:
      return texto.empty() ? 0.0 : rtl::StrToDate(texto, FormatoDatas("mm/dd/yyyy"));
    case tcDatBol:
      return texto.empty() ? 0.0
                           : rtl::EncodeDate(Parte(texto, 5, 4), Parte(texto, 3, 2),
                                             Parte(texto, 1, 2));
    case tcBool:
    case tcBoolStr:
      return !texto.empty() && rtl::LowerCase(texto) == "true";
    default:
      break;  // the integer and decimal kinds are read above
  }
  const std::string nome =
      no == nullptr || no->name == nullptr ? std::string() : reinterpret_cast<const char*>(no->name);
  throw rtl::Exception("Node <" + nome + "> com conteúdo inválido. " + texto);
}

std::string FusoDoTexto(std::string_view texto) {
  const std::string_view t = rtl::TrimView(texto);
  std::size_t corte = t.find('T');
  if (corte == std::string_view::npos) corte = t.find(' ');
  if (corte == std::string_view::npos) return {};
  const std::string_view hora = t.substr(corte + 1);
  if (!hora.empty() && (hora.back() == 'Z' || hora.back() == 'z')) return "+00:00";
  const std::size_t sinal = hora.find_last_of("+-");
  if (sinal == std::string_view::npos) return {};
  std::string digitos;
  for (std::size_t i = sinal + 1; i < hora.size(); ++i) {
    const char c = hora[i];
    if (c >= '0' && c <= '9')
      digitos += c;
    else if (c != ':' || i != sinal + 3)
      return {};
  }
  if (digitos.size() != 2 && digitos.size() != 4) return {};
  const int horas = (digitos[0] - '0') * 10 + (digitos[1] - '0');
  const int minutos = digitos.size() == 4 ? (digitos[2] - '0') * 10 + (digitos[3] - '0') : 0;
  if (horas > 14 || minutos > 59) return {};
  std::string fuso(1, hora[sinal]);
  fuso += digitos.substr(0, 2) + ":" + (digitos.size() == 4 ? digitos.substr(2, 2) : "00");
  return fuso;
}

std::string CaminhoDoElemento(const TRUViXmlNode* no, const std::string& filho,
                              const std::vector<std::string>& raizes) {
  std::vector<std::string> nomes;
  if (!filho.empty()) nomes.push_back(filho);
  for (const xmlNode* n = no == nullptr ? nullptr : no->XmlNode();
       n != nullptr && n->type == XML_ELEMENT_NODE; n = n->parent) {
    const std::string nome = n->name == nullptr ? "" : reinterpret_cast<const char*>(n->name);
    if (std::find(raizes.begin(), raizes.end(), nome) != raizes.end()) break;
    std::string passo = nome;
    for (const xmlAttr* a = n->properties; a != nullptr; a = a->next) {
      if (a->name == nullptr || std::string_view(reinterpret_cast<const char*>(a->name)) != "nItem")
        continue;
      if (a->children != nullptr && a->children->content != nullptr)
        passo += "[" + std::string(reinterpret_cast<const char*>(a->children->content)) + "]";
      break;
    }
    nomes.push_back(std::move(passo));
  }
  std::string caminho;
  for (auto it = nomes.rbegin(); it != nomes.rend(); ++it) {
    if (!caminho.empty()) caminho += '/';
    caminho += *it;
  }
  return caminho;
}

std::string LerCNPJCPFNode(const TRUViXmlNode* node) {
  if (node == nullptr) return std::string();
  std::string documento = std::get<std::string>(LerConteudoNode(node->Childrens().Find("CNPJ"), tcStr));
  if (rtl::Trim(documento).empty())
    documento = std::get<std::string>(LerConteudoNode(node->Childrens().Find("CPF"), tcStr));
  return documento;
}

void LerAssinatura(const TRUViXmlNode* signature, TSignature& assinatura) {
  if (signature == nullptr) return;
  auto filho = [](const TRUViXmlNode* pai, const char* nome) -> const TRUViXmlNode* {
    return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
  };
  auto texto = [](const TRUViXmlNode* no) {
    return std::get<std::string>(LerConteudoNode(no, tcStr));
  };
  const TRUViXmlNode* reference = filho(filho(signature, "SignedInfo"), "Reference");
  assinatura.URI = reference == nullptr
                       ? std::string()
                       : ObterConteudoAtributo(reference->Attributes().Items("URI"));
  assinatura.DigestValue = texto(filho(reference, "DigestValue"));
  assinatura.SignatureValue = texto(filho(signature, "SignatureValue"));
  assinatura.X509Certificate =
      texto(filho(filho(filho(signature, "KeyInfo"), "X509Data"), "X509Certificate"));
}

}  // namespace dfe

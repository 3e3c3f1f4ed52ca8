#include "fiscal/core/leitor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// The value of a character reference body ("#39", "#x1F4"); 0 when it is not one, or names
// no character XML allows.
uint32_t CodigoDaReferencia(std::string_view corpo) {
  if (corpo.size() < 2 || corpo[0] != '#') return 0;
  const bool hexa = corpo[1] == 'x' || corpo[1] == 'X';
  const std::string_view digitos = corpo.substr(hexa ? 2 : 1);
  if (digitos.empty() || digitos.size() > 8) return 0;
  uint32_t cp = 0;
  for (char c : digitos) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hexa && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hexa && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return 0;
    cp = cp * (hexa ? 16 : 10) + static_cast<uint32_t>(d);
    if (cp > 0x10FFFF) return 0;
  }
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return cp;
}

}  // namespace

std::string DecodificarEntidadesDoLeitor(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      const std::size_t fim = s.find(';', i + 1);
      if (fim != std::string::npos && fim - i <= 11) {
        const std::string_view corpo(s.data() + i + 1, fim - i - 1);
        char simples = 0;
        if (corpo == "amp") simples = '&';
        else if (corpo == "lt") simples = '<';
        else if (corpo == "gt") simples = '>';
        else if (corpo == "quot") simples = '"';
        else if (corpo == "apos") simples = '\'';
        const uint32_t cp = simples ? 0 : CodigoDaReferencia(corpo);
        if (simples || cp) {
          if (simples) out += simples;
          else rtl::AppendUtf8(out, cp);
          i = fim;
          continue;
        }
      }
    }
    out += s[i];
  }
  return out;
}

namespace {

// The number at `pos` (1-based) of `len` characters. A missing part reads as 0 when
// `opcional`; anything else that is not a number raises rtl::EConvertError.
int Parte(const std::string& s, int pos, int len, bool opcional = false) {
  const std::string t = rtl::Copy(s, pos, len);
  if (t.empty() && opcional) return 0;
  return rtl::StrToInt(t);
}

// Seconds are present when their ":" is: "hh:nn-03:00" has none.
int Segundos(const std::string& s, int pos) {
  return rtl::Copy(s, pos - 1, 1) == ":" ? Parte(s, pos, 2, true) : 0;
}

rtl::TDateTime Data(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0) {
  return rtl::EncodeDateTime(ano, mes, dia, hora, minuto, segundo, 0);
}

rtl::TDateTime LerDataHora(const std::string& t) {
  if (rtl::Pos("/", t) > 0) {
    // DD/MM/YYYY, then the time after a "T" or a blank, or right after the year.
    const int h = (rtl::Copy(t, 11, 1) == "T" || rtl::Copy(t, 11, 1) == " ") ? 12 : 11;
    return Data(Parte(t, 7, 4), Parte(t, 4, 2), Parte(t, 1, 2), Parte(t, h, 2, true),
                Parte(t, h + 3, 2, true), Segundos(t, h + 6));
  }
  return Data(Parte(t, 1, 4), Parte(t, 6, 2), Parte(t, 9, 2), Parte(t, 12, 2, true),
              Parte(t, 15, 2, true), Segundos(t, 18));
}

}  // namespace

namespace {

bool Ascii(const std::string& texto) {
  for (const char c : texto)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// rtl::Pos of `marca` (upper-case ASCII starting with "<") in `texto` with its ASCII letters
// taken as upper case: 1-based, from `inicio`; 0 when absent.
int PosSemCaixa(const std::string& marca, const std::string& texto, int inicio) {
  const std::size_t n = marca.size();
  if (n == 0 || inicio < 1 || texto.size() < n) return 0;
  for (std::size_t p = static_cast<std::size_t>(inicio) - 1; p + n <= texto.size(); ++p) {
    p = texto.find(marca[0], p);
    if (p == std::string::npos || p + n > texto.size()) return 0;
    std::size_t i = 1;
    while (i < n) {
      const char c = texto[p + i];
      if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != marca[i]) break;
      ++i;
    }
    if (i == n) return static_cast<int>(p) + 1;
  }
  return 0;
}

}  // namespace

TLeitor::TLeitor() = default;
TLeitor::~TLeitor() = default;

bool TLeitor::CarregarArquivo(const std::string& caminhoArquivo) {
  rtl::TStringList linhas;
  linhas.LoadFromFile(caminhoArquivo);
  arquivo_ = linhas.Text();
  return true;
}

bool TLeitor::CarregarArquivo(const rtl::TStringStream& stream) {
  arquivo_ = rtl::DecodeAnsiFallback(stream.DataString());
  return true;
}

std::string TLeitor::rExtrai(int nivel, const std::string& tagInicio, const std::string& tagFim,
                             int item) {
  if (nivel < 1 || nivel >= static_cast<int>(niveis_.size()))
    throw rtl::EArgumentOutOfRangeException();
  const std::string inicio = rtl::Trim(tagInicio);
  std::string fim = rtl::Trim(tagFim);
  if (fim.empty()) fim = inicio;

  // Level 0 is the whole text. The group is cut from a view of its level: a copy of the
  // level for each group would cost the whole text every time.
  std::string_view texto = nivel == 1 ? arquivo_ : niveis_[static_cast<std::size_t>(nivel - 1)];
  grupo_.clear();

  const std::string fecha = "</" + fim + ">";
  for (int i = 1; i < item; ++i) {
    const std::size_t p = texto.find(fecha);
    if (p == std::string_view::npos) return {};
    texto.remove_prefix(p + fecha.size());
  }
  std::size_t corte = texto.find(fecha);
  std::size_t tamanhoFecha = fecha.size();
  if (corte == std::string_view::npos) {
    corte = texto.find("</" + fim + ":");
    tamanhoFecha = fim.size() + 3;
  }
  if (corte == std::string_view::npos) return {};
  texto = texto.substr(0, corte + tamanhoFecha);

  // The first start tag of the name: "<tag" followed by ">", ":" or any XML white space
  // (a pretty-printed document breaks the line before the attributes).
  const std::string nomeInicio = "<" + inicio;
  std::size_t abre = texto.find(nomeInicio);
  while (abre != std::string::npos) {
    const std::size_t depois = abre + nomeInicio.size();
    if (depois < texto.size()) {
      const char c = texto[depois];
      if (c == '>' || c == ':' || c == ' ' || c == '\t' || c == '\r' || c == '\n') break;
    }
    abre = texto.find(nomeInicio, depois);
  }
  if (abre == std::string_view::npos) return {};

  grupo_ = rtl::TrimRight(std::string(texto.substr(abre)));
  niveis_[static_cast<std::size_t>(nivel)] = grupo_;
  return grupo_;
}

TConteudoCampo TLeitor::rCampo(TRUViTipoCampo tipo, const std::string& tag,
                               const std::string& tagParada) {
  const std::string nome = rtl::AnsiUpperCase(rtl::Trim(tag));
  const std::string parada = rtl::AnsiUpperCase(rtl::Trim(tagParada));
  // Tags are found in the upper-cased text, which keeps every byte position of Grupo. For
  // ASCII names that is an ASCII search without case in Grupo itself: upper-casing maps no
  // other character to ASCII, and the group is not copied for each field.
  const bool ascii = Ascii(nome) && Ascii(parada);
  std::string copia;
  if (!ascii) copia = rtl::AnsiUpperCase(grupo_);
  const std::string& grupo = ascii ? grupo_ : copia;
  const auto pos = [&](const std::string& marca, int inicio = 1) {
    return ascii ? PosSemCaixa(marca, grupo, inicio) : rtl::Pos(marca, grupo, inicio);
  };
  const std::string abre = "<" + nome + ">";
  const std::string fecha = "</" + nome + ">";
  const int ini = pos(abre);
  int limite = 0;
  if (!parada.empty()) {
    limite = pos("<" + parada + ">");
    if (limite == 0) limite = ini;
  } else {
    limite = pos(fecha);
  }

  std::string texto;
  if (limite >= ini) {
    // After "<TAG>", or after the last ">" before the limit when the tag has attributes.
    int comeco = 0;
    if (ini > 0) {
      comeco = ini + static_cast<int>(abre.size());
    } else if (limite > 1) {
      const int p = PosLast(">", grupo.substr(0, static_cast<std::size_t>(limite - 1)));
      if (p > 0) comeco = p + 1;
    }
    if (comeco > 0) {
      const int f = pos(fecha, comeco);
      if (f > 0) texto = rtl::Trim(rtl::Copy(grupo_, comeco, f - comeco));
    }
  }

  switch (tipo) {
    case tcStr:
      return DecodificarEntidadesDoLeitor(texto);
    case tcEsp:
      return texto;
    default:
      return LerCampoDoTexto(std::move(texto), tipo, floatIsIntString_, nome);
  }
}

TConteudoCampo LerCampoDoTexto(std::string texto, TRUViTipoCampo tipo, bool floatIsIntString,
                               std::string_view tag) {
  if (std::optional<TConteudoCampo> numero = LerConteudoNumerico(texto, tipo, floatIsIntString))
    return *std::move(numero);
  if (texto.empty()) {
    switch (tipo) {
      case tcDat:
      case tcDatHor:
      case tcHor:
      case tcDatCFe:
      case tcHorCFe:
      case tcDatVcto:
      case tcDatHorCFe:
      case tcDatBol:
        return 0.0;
      default:
        break;
    }
  }
  const std::string& t = texto;
  switch (tipo) {
    case tcDat:
      return Data(Parte(t, 1, 4), Parte(t, 6, 2), Parte(t, 9, 2));
    case tcDatHor:
      return LerDataHora(t);
    case tcHor:
      return rtl::EncodeTime(Parte(t, 1, 2), Parte(t, 4, 2), Parte(t, 7, 2, true), 0);
    case tcDatCFe:
      return Data(Parte(t, 1, 4), Parte(t, 5, 2), Parte(t, 7, 2));
    case tcHorCFe:
      return rtl::EncodeTime(Parte(t, 1, 2), Parte(t, 3, 2), Parte(t, 5, 2, true), 0);
    case tcDatVcto:
      return Data(Parte(t, 7, 4), Parte(t, 4, 2), Parte(t, 1, 2));
    case tcDatHorCFe:
      return Data(Parte(t, 1, 4), Parte(t, 5, 2), Parte(t, 7, 2), Parte(t, 9, 2, true),
                  Parte(t, 11, 2, true), Parte(t, 13, 2, true));
    case tcDatBol:
      return Data(Parte(t, 5, 4), Parte(t, 3, 2), Parte(t, 1, 2));
    default:
      throw rtl::Exception("Tag <" + rtl::AnsiUpperCase(rtl::Trim(std::string(tag))) +
                           "> com conteúdo inválido. " + texto);
  }
}

std::string TLeitor::rCampoCNPJCPF(const std::string& tagParada) {
  auto texto = [&](const char* tag) {
    const TConteudoCampo v = rCampo(tcStr, tag, tagParada);
    return std::get<std::string>(v);
  };
  std::string documento = texto("CNPJ");
  if (rtl::Trim(documento).empty()) documento = texto("CPF");
  return documento;
}

std::string TLeitor::rAtributo(const std::string& atributo, const std::string& tag) {
  std::string procurado = atributo;
  int p = 0;
  if (rtl::EndsStr("=", atributo)) {
    p = rtl::Pos(procurado, grupo_);
  } else {
    procurado = atributo + "=";
    p = rtl::Pos(procurado, grupo_);
    if (p == 0) {
      procurado = atributo + " ";
      p = rtl::Pos(procurado, grupo_);
    }
  }
  if (p > 0 && !tag.empty()) {
    const int posTag = rtl::Pos(tag, grupo_);
    if (posTag > 0 && p < posTag) p = rtl::Pos(procurado, grupo_, posTag);
  }
  if (p == 0) return {};

  const std::size_t depois = static_cast<std::size_t>(p - 1) + procurado.size();
  const std::size_t aspas = grupo_.find('"', depois);
  const std::size_t apostrofo = grupo_.find('\'', depois);
  const std::size_t abre = std::min(aspas, apostrofo);
  if (abre == std::string::npos) return {};
  const std::size_t fecha = grupo_.find(grupo_[abre], abre + 1);
  if (fecha == std::string::npos) return {};
  const std::string valor = grupo_.substr(abre + 1, fecha - abre - 1);
  if (rtl::ContainsStr(valor, "<![CDATA[")) return valor;
  return DecodificarEntidadesDoLeitor(valor);
}

int TLeitor::PosLast(const std::string& subStr, const std::string& s) {
  if (subStr.empty()) return 0;
  const std::size_t p = s.rfind(subStr);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

void TLeitor::GroupStore() { pilha_.push_back(grupo_); }

void TLeitor::GroupRestore(bool removeLast) {
  if (pilha_.empty()) {
    grupo_ = arquivo_;
    return;
  }
  grupo_ = pilha_.back();
  if (removeLast) pilha_.pop_back();
}

}  // namespace dfe

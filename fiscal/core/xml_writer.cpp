#include "fiscal/core/xml_writer.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_texto_internal.h"
#include "fiscal/core/xml_writer_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

const rtl::TFormatSettings& Brasil() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  return fs;
}

const rtl::TFormatSettings& ComPonto() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

// rtl::Trim with one copy instead of two.
std::string Aparado(std::string_view s) { return std::string(rtl::TrimView(s)); }

// TDateTime range of years 1..9999; anything outside (or not finite) is no date.
bool DataNoIntervalo(long double v) {
  return std::isfinite(v) && v >= -693593.0L && v < 2958466.0L;
}

// |v| below 2^63, so that it has a 64-bit integer part.
bool CabeEmInt64(long double v) { return std::isfinite(v) && std::fabs(v) < 9.2e18L; }

bool LerReal(const std::string& texto, long double& out) {
  const std::string s = rtl::Trim(texto);
  return rtl::TryStrToFloat(s, out, Brasil()) || rtl::TryStrToFloat(s, out, ComPonto());
}

bool ParaInteiro(const TValorCampo& v, int64_t& out) {
  switch (v.Tipo()) {
    case TValorCampo::TTipo::Texto:
      return rtl::TryStrToInt64(Aparado(v.Texto()), out);
    case TValorCampo::TTipo::Inteiro:
      out = v.Inteiro();
      return true;
    case TValorCampo::TTipo::Real:
      if (!CabeEmInt64(v.Real())) return false;
      out = rtl::Round(v.Real());
      return true;
    case TValorCampo::TTipo::Moeda:
      out = rtl::RoundHalfEven(v.Moeda(), 0).Raw() / 10000;
      return true;
    case TValorCampo::TTipo::Logico:
      out = v.Logico() ? 1 : 0;
      return true;
  }
  return false;
}

bool ParaReal(const TValorCampo& v, long double& out) {
  switch (v.Tipo()) {
    case TValorCampo::TTipo::Texto:
      return LerReal(std::string(v.Texto()), out) && std::isfinite(out);
    case TValorCampo::TTipo::Inteiro:
      out = static_cast<long double>(v.Inteiro());
      return true;
    case TValorCampo::TTipo::Real:
      out = v.Real();
      return std::isfinite(out);
    case TValorCampo::TTipo::Moeda:
      out = v.Moeda().ToExtended();
      return true;
    case TValorCampo::TTipo::Logico:
      out = v.Logico() ? 1 : 0;
      return true;
  }
  return false;
}

// The value as a TDateTime; 0 (the zero date, written as no date) when it is none.
rtl::TDateTime ParaData(const TValorCampo& v) {
  long double dt = 0;
  switch (v.Tipo()) {
    case TValorCampo::TTipo::Texto: {
      const std::string s = Aparado(v.Texto());
      rtl::TDateTime lido = 0;
      if (!s.empty() &&
          (rtl::TryStrToDateTime(s, lido, Brasil()) || rtl::TryISO8601ToDate(s, lido)))
        dt = lido;
      break;
    }
    case TValorCampo::TTipo::Inteiro:
      dt = static_cast<long double>(v.Inteiro());
      break;
    case TValorCampo::TTipo::Real:
      dt = v.Real();
      break;
    case TValorCampo::TTipo::Moeda:
      dt = v.Moeda().ToExtended();
      break;
    case TValorCampo::TTipo::Logico:
      break;
  }
  return DataNoIntervalo(dt) ? static_cast<rtl::TDateTime>(dt) : 0.0;
}

bool ParaLogico(const TValorCampo& v) {
  switch (v.Tipo()) {
    case TValorCampo::TTipo::Texto: {
      if (rtl::SameText(Aparado(v.Texto()), "true")) return true;
      long double n = 0;
      return LerReal(std::string(v.Texto()), n) && n != 0;
    }
    case TValorCampo::TTipo::Inteiro:
      return v.Inteiro() != 0;
    case TValorCampo::TTipo::Real:
      return v.Real() != 0;
    case TValorCampo::TTipo::Moeda:
      return v.Moeda() != rtl::Currency();
    case TValorCampo::TTipo::Logico:
      return v.Logico();
  }
  return false;
}


// rtl::UTF8Length, counting plain ASCII by its size.
int Comprimento(const std::string& s) {
  return texto::SoAscii(s) ? static_cast<int>(s.size()) : rtl::UTF8Length(s);
}

void PreencherZeros(std::string& s, int min) {
  // Comprimento never exceeds the size; it is below it only for non-ASCII text.
  if ((static_cast<int>(s.size()) < min || !texto::SoAscii(s)) && Comprimento(s) < min)
    s = rtl::PadLeft(s, min, '0');
}

// The value as text (TValorCampo::ComoTexto) trimmed, without copying a text value first.
std::string TextoAparado(const TValorCampo& valor) {
  if (valor.Tipo() == TValorCampo::TTipo::Texto) return Aparado(valor.Texto());
  return Aparado(valor.ComoTexto());
}

// An exact amount as FormatCurr writes it through the mask "0." + `casas` zeros: rounded
// half away from zero at `casas` places, "-" only when the rounded value is not zero. Only
// for the decimal marks "." and ",".
// Written backwards ending at `fim`; the start is returned. `fim` has room for 48 bytes.
char* MoedaComCasas(rtl::Currency m, int casas, char marca, char* fim) {
  static constexpr uint64_t kPotencia[] = {1, 10, 100, 1000, 10000};
  const int64_t raw = m.Raw();
  uint64_t magnitude = raw < 0 ? uint64_t{0} - static_cast<uint64_t>(raw)
                               : static_cast<uint64_t>(raw);
  const int exatas = casas < 4 ? casas : 4;  // places held by the amount (4 at most)
  if (casas < 4) {
    const uint64_t escala = kPotencia[4 - casas];
    magnitude = (magnitude + escala / 2) / escala;
  }
  const uint64_t inteiro = magnitude / kPotencia[exatas];
  uint64_t fracao = magnitude % kPotencia[exatas];
  char* p = fim;
  for (int i = exatas; i < casas; ++i) *--p = '0';
  for (int i = 0; i < exatas; ++i, fracao /= 10) *--p = static_cast<char>('0' + fracao % 10);
  *--p = marca;
  uint64_t resto = inteiro;
  do {
    *--p = static_cast<char>('0' + resto % 10);
    resto /= 10;
  } while (resto != 0);
  if (raw < 0 && magnitude != 0) *--p = '-';
  return p;
}

// A double of 0 up to 1e15 as FormatFloat writes it through the mask "0." + `casas` zeros:
// the value rounded to 15 significant digits, then half away from zero at `casas` places.
// Null when the value is none of those, or its shortest text has more than 15 digits: then
// the 15-digit rounding of its exact value can differ, and FormatFloat has to do it. With
// 15 digits or fewer the shortest text is that rounding itself: it is within half a unit
// in the last place of the value, much less than half a unit of its 15th digit.
// Written backwards ending at `fim`; the start is returned. `fim` has room for 48 bytes.
char* RealComCasas(long double valor, int casas, char marca, char* fim) {
  if (!(valor >= 0 && valor < 1e15L) || casas < 1 || casas > 10) return nullptr;
  const auto v = static_cast<double>(valor);
  if (static_cast<long double>(v) != valor) return nullptr;  // not a double
  char* p = fim;
  if (v == 0) {
    for (int i = 0; i < casas; ++i) *--p = '0';
    *--p = marca;
    *--p = '0';
    return p;
  }
  // "d[.ddd]e±xx": the shortest digits and the power of ten of the first.
  char sci[32];
  const auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  if (r.ec != std::errc()) return nullptr;
  char digitos[20];
  int n = 0;
  const char* c = sci;
  for (; c < r.ptr && *c != 'e'; ++c)
    if (*c != '.') {
      if (n == 15) return nullptr;
      digitos[n++] = *c;
    }
  if (c == r.ptr) return nullptr;
  int expoente = 0;
  if (std::from_chars(c + (c[1] == '+' ? 2 : 1), r.ptr, expoente).ec != std::errc())
    return nullptr;
  // Digits 0..inteiros-1 stand before the mark; the first `inteiros + casas` are kept.
  const int inteiros = expoente + 1;
  int manter = inteiros + casas;
  // The kept digits, right-aligned in `casas` places after the mark, then rounded.
  char saida[48];
  const int total = (inteiros > 0 ? inteiros : 1) + casas;  // digits written, mark aside
  if (total > 40) return nullptr;
  for (int i = 0; i < total; ++i) saida[i] = '0';
  // Position in `saida` of digit k of `digitos`: total - casas - inteiros + k.
  const int deslocamento = total - casas - inteiros;
  const bool subir = manter >= 0 && manter < n && digitos[manter] >= '5';
  if (manter > n) manter = n;
  for (int k = 0; k < manter; ++k) saida[deslocamento + k] = digitos[k];
  if (subir) {
    int i = total - 1;
    for (; i >= 0 && saida[i] == '9'; --i) saida[i] = '0';
    if (i < 0) return nullptr;  // a new leading digit: left to FormatFloat
    ++saida[i];
  }
  for (int i = total - 1; i >= total - casas; --i) *--p = saida[i];
  *--p = marca;
  for (int i = total - casas - 1; i >= 0; --i) *--p = saida[i];
  return p;
}

std::string MoedaComCasas(rtl::Currency m, int casas, char marca) {
  char buf[48];
  char* fim = buf + sizeof buf;
  return std::string(MoedaComCasas(m, casas, marca, fim), fim);
}

void FormatarDecimal(TRUViTipoCampo tipo, int& min, int& max, int ocorrencias,
                     const TValorCampo& valor, const campo::TRegras& regras, campo::TCampo& c) {
  const int casas = CasasDecimais(tipo);
  if (!regras.suprimirDecimais) {  // room for the decimal mark
    ++min;
    ++max;
  }
  if (valor.Tipo() == TValorCampo::TTipo::Moeda &&
      (regras.decimalChar == '.' || regras.decimalChar == ',') && casas >= 1 && casas <= 10) {
    // The common case without the mask machinery; the written text never has more places
    // than `casas`, so the rule on digits past them cannot trip.
    const rtl::Currency m = valor.Moeda();
    c.texto = MoedaComCasas(m, casas, regras.decimalChar);
    c.vazio = m == rtl::Currency() && ocorrencias == 0;
    if (regras.suprimirDecimais && m.Raw() % 10000 == 0) c.texto = rtl::IntToStr(m.Raw() / 10000);
    PreencherZeros(c.texto, min);
    return;
  }
  std::optional<rtl::TFormatSettings> outra;  // only for a mark other than "." or ","
  const rtl::TFormatSettings* fs = regras.decimalChar == ',' ? &Brasil() : &ComPonto();
  if (regras.decimalChar != ',' && regras.decimalChar != '.') {
    outra.emplace(ComPonto());
    outra->DecimalSeparator = regras.decimalChar;
    fs = &*outra;
  }
  const std::string mascara = "0." + std::string(static_cast<std::size_t>(casas), '0');

  bool zero = true;
  bool inteiro = true;
  std::string textoInteiro = "0";
  long double real = 0;
  if (valor.Tipo() == TValorCampo::TTipo::Moeda) {
    // Exact amounts keep their exact decimal rounding.
    const rtl::Currency m = valor.Moeda();
    c.texto = rtl::FormatCurr(mascara, m, *fs);
    zero = m == rtl::Currency();
    inteiro = m.Raw() % 10000 == 0;
    textoInteiro = rtl::IntToStr(m.Raw() / 10000);
  } else if (ParaReal(valor, real)) {
    c.texto = rtl::FormatFloat(mascara, real, *fs);
    zero = real == 0;
    inteiro = CabeEmInt64(real) && std::truncl(real) == real;
    if (inteiro) textoInteiro = rtl::IntToStr(static_cast<int64_t>(real));
  } else {
    c.texto = "0.00";
  }
  c.vazio = zero && ocorrencias == 0;

  // Digits past the allowed places. The rule reads the written text, which the mask bounds,
  // so a formatted value never trips it.
  const int marca = rtl::Pos(std::string(1, regras.decimalChar), c.texto);
  if (rtl::StrToIntDef(rtl::Copy(c.texto, marca + casas + 1, 10), 0) > 0)
    c.alertas.push_back("Numero máximo de casas decimais permitidas " + rtl::IntToStr(casas));

  if (regras.suprimirDecimais && inteiro) c.texto = textoInteiro;
  PreencherZeros(c.texto, min);
}

void FormatarData(const char* formato, const TValorCampo& valor, campo::TCampo& c) {
  const rtl::TDateTime dt = ParaData(valor);
  c.texto = rtl::FormatDateTime(formato, dt, Brasil());
  c.vazio = rtl::DateOf(dt) == 0;
}

void FormatarHora(const char* formato, const TValorCampo& valor, campo::TCampo& c) {
  const rtl::TDateTime dt = ParaData(valor);
  c.texto = rtl::FormatDateTime(formato, dt, Brasil());
  int h = 0, n = 0, s = 0, ms = 0;
  rtl::DecodeTime(dt, h, n, s, ms);
  c.vazio = h == 0 && n == 0 && s == 0;
}

// Kinds for which the text-based writer produces no text (their element is written empty).
bool SemTextoNoLegado(TRUViTipoCampo tipo) {
  return tipo == tcDe7 || tipo == tcBool || tipo == tcDatUSA || tipo == tcDatBol;
}

std::string Trocar(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// Sets the text only when there is one, so an empty value leaves no empty text node.
void DefinirTexto(TRUViXmlNode* no, const std::string& texto) {
  if (!texto.empty()) no->SetContent(texto);
}

}  // namespace

std::string TValorCampo::ComoTexto() const {
  switch (tipo_) {
    case TTipo::Texto: return std::string(Texto());
    case TTipo::Inteiro: return rtl::IntToStr(inteiro_);
    case TTipo::Real: return rtl::FloatToStr(real_, Brasil());
    case TTipo::Moeda: return rtl::CurrToStr(moeda_, Brasil());
    case TTipo::Logico: return logico_ ? "True" : "False";
  }
  return {};
}

namespace campo {

TCampo Formatar(TRUViTipoCampo tipo, int min, int max, int ocorrencias, const TValorCampo& valor,
                const TRegras& regras) {
  TCampo c;
  if (regras.legado && SemTextoNoLegado(tipo)) {
    // No text: the element is always written, empty.
  } else {
    switch (tipo) {
      case tcStr:
        c.texto = TextoAparado(valor);
        c.vazio = c.texto.empty();
        break;
      case tcStrOrig:
        c.texto = valor.ComoTexto();
        c.vazio = c.texto.empty();
        break;
      case tcNumStr:
        c.texto = TextoAparado(valor);
        c.vazio = c.texto.empty();
        PreencherZeros(c.texto, min);
        break;
      case tcEsp:
        c.texto = TextoAparado(valor);
        c.vazio = c.texto.empty();
        if (!rtl::StrIsNumber(c.texto)) c.alertas.push_back(kConteudoInvalido);
        break;
      case tcInt:
      case tcInt64: {
        int64_t n = 0;
        c.texto = ParaInteiro(valor, n) ? rtl::IntToStr(n) : "0";
        c.vazio = c.texto == "0" && ocorrencias == 0;
        PreencherZeros(c.texto, min);
        break;
      }
      case tcDe1:
      case tcDe2:
      case tcDe3:
      case tcDe4:
      case tcDe5:
      case tcDe6:
      case tcDe7:
      case tcDe8:
      case tcDe10:
        FormatarDecimal(tipo, min, max, ocorrencias, valor, regras, c);
        break;
      case tcDat: FormatarData("yyyy-mm-dd", valor, c); break;
      case tcDatCFe: FormatarData("yyyymmdd", valor, c); break;
      case tcDatHor: FormatarData("yyyy-mm-dd'T'hh:nn:ss", valor, c); break;
      case tcDatHorCFe: FormatarData("yyyymmddhhnnss", valor, c); break;
      case tcDatVcto: FormatarData("dd/mm/yyyy", valor, c); break;
      case tcDatUSA: FormatarData("mm/dd/yyyy", valor, c); break;
      case tcDatBol: FormatarData("ddmmyyyy", valor, c); break;
      case tcHor: FormatarHora("hh:nn:ss", valor, c); break;
      case tcHorCFe: FormatarHora("hhnnss", valor, c); break;
      case tcBool:
      case tcBoolStr:
        c.texto = ParaLogico(valor) ? "true" : "false";
        break;
    }
  }

  // At most one alert; a later rule replaces an earlier one. The content alert of the
  // formatting above is the first of them, so it too gets the value quoted and gives way to
  // the size rules.
  std::string alerta;
  if (!c.alertas.empty()) {
    alerta = c.alertas.front();
    c.alertas.clear();
  }
  const int tamanho = Comprimento(c.texto);
  if (ocorrencias == 1 && c.vazio && min > 0)
    alerta = kNenhumValor;
  else if (alerta.empty() && tamanho < min && tamanho > (regras.legado ? 0 : 1))
    alerta = kTamanhoMenor;
  if (tamanho > max) alerta = kTamanhoMaior;
  if (!alerta.empty()) {
    if (alerta != kNenhumValor && !c.vazio) alerta += " [" + valor.ComoTexto() + "]";
    c.alertas.push_back(alerta);
  }
  return c;
}

}  // namespace campo

TRUViXmlWriter::TRUViXmlWriter(std::unique_ptr<TRUViXmlWriterOptions> opcoes)
    : opcoes_(opcoes ? std::move(opcoes) : std::make_unique<TRUViXmlWriterOptions>()),
      document_(std::make_unique<TRUViXmlDocument>()) {
  document_->SetSaveOptions(xsoNoDecl | xsoNoEmpty);
  document_->UsarDicionarioDeNomes();
}

TRUViXmlWriter::~TRUViXmlWriter() = default;

std::unique_ptr<TRUViXmlNode> TRUViXmlWriter::CriarElemento(std::string_view name,
                                                           const std::string& ns,
                                                           const std::string& prefix) {
  std::string nome;
  if (!prefixoPadrao_.empty()) {
    nome.reserve(prefixoPadrao_.size() + 1 + name.size());
    nome += prefixoPadrao_;
    nome += ':';
  }
  nome += name;
  return document_->CreateElement(nome, ns, prefix);
}

std::unique_ptr<TRUViXmlNode> TRUViXmlWriter::EscreverCampo(
    TRUViTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
    int ocorrencias, const TValorCampo& valor, std::string_view descricao, bool parseTextoXml,
    std::string_view atributo) {
  if (ocorrencias < 0) return nullptr;
  const std::string_view idCampo = rtl::TrimView(id);
  const std::string_view tagCampo = rtl::TrimView(tag);
  const std::string atributoCampo = Aparado(atributo);

  const TRUViXmlWriterOptions& op = *opcoes_;
  campo::TCampo c = campo::Formatar(
      tipo, min, max, ocorrencias, valor,
      campo::TRegras{.legado = false, .decimalChar = op.DecimalChar,
                     .suprimirDecimais = op.SuprimirDecimais});
  for (const auto& alerta : c.alertas) RegistrarAlerta(idCampo, tagCampo, descricao, alerta);

  if (op.SomenteValidar) return nullptr;
  if (ocorrencias == 1 && c.vazio) return CriarElemento(tagCampo);
  if (ocorrencias != 1 && c.vazio) return nullptr;

  auto no = CriarElemento(tagCampo);
  DefinirTexto(no.get(), parseTextoXml ? PrepararTextoXml(op.RetirarEspacos, std::move(c.texto),
                                                          op.RetirarAcentos, op.QuebraLinha, true)
                                       : c.texto);
  if (!atributoCampo.empty()) {
    const int igual = rtl::Pos("=", atributoCampo);
    if (igual == 0)
      no->SetAttribute(atributoCampo, "");
    else
      no->SetAttribute(rtl::Trim(rtl::Copy(atributoCampo, 1, igual - 1)),
                       rtl::Trim(rtl::Copy(atributoCampo, igual + 1, static_cast<int>(
                                                                         atributoCampo.size()))));
  }
  return no;
}

// The text of the field into `buf` (or a view of the value), for the usual field the
// general rules leave as it is: a text value of tcStr, an exact amount or a plain double of
// a decimal kind with the mark "." or "," and no suppressed decimals, an integer of tcInt or
// tcInt64;
// text that needs no cleaning (TextoLimpo) and a size within the limits, so that no alert
// is due. False for anything else, left to campo::Formatar and the cleaning steps.
bool TextoRapido(TRUViTipoCampo tipo, int min, int max, int ocorrencias, const TValorCampo& valor,
                 const TRUViXmlWriterOptions& op, char (&buf)[48], std::string_view& texto,
                 bool& vazio) {
  switch (tipo) {
    case tcStr: {
      if (valor.Tipo() != TValorCampo::TTipo::Texto) return false;
      texto = rtl::TrimView(valor.Texto());
      vazio = texto.empty();
      if (vazio) return max >= 0 && !(ocorrencias == 1 && min > 0);
      const int tamanho = static_cast<int>(texto.size());
      return texto::TextoLimpo(texto) && !(tamanho < min && tamanho > 1) && tamanho <= max;
    }
    case tcInt:
    case tcInt64: {
      if (valor.Tipo() != TValorCampo::TTipo::Inteiro) return false;
      char* fim = buf + sizeof buf;
      char* p = fim;
      const int64_t n = valor.Inteiro();
      uint64_t resto = n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
      do {
        *--p = static_cast<char>('0' + resto % 10);
        resto /= 10;
      } while (resto != 0);
      if (n < 0) *--p = '-';
      vazio = n == 0 && ocorrencias == 0;
      if (min > static_cast<int>(sizeof buf) - 1) return false;
      while (fim - p < min) *--p = '0';
      texto = std::string_view(p, static_cast<std::size_t>(fim - p));
      return static_cast<int>(texto.size()) <= max;
    }
    default: {
      // The decimal kinds; every other kind has no places.
      const int casas = CasasDecimais(tipo);
      const bool moeda = valor.Tipo() == TValorCampo::TTipo::Moeda;
      if ((!moeda && valor.Tipo() != TValorCampo::TTipo::Real) || op.SuprimirDecimais ||
          (op.DecimalChar != '.' && op.DecimalChar != ',') || casas < 1 || casas > 10)
        return false;
      char* fim = buf + sizeof buf;
      char* p = moeda ? MoedaComCasas(valor.Moeda(), casas, op.DecimalChar, fim)
                      : RealComCasas(valor.Real(), casas, op.DecimalChar, fim);
      if (p == nullptr) return false;
      texto = std::string_view(p, static_cast<std::size_t>(fim - p));
      vazio = (moeda ? valor.Moeda() == rtl::Currency() : valor.Real() == 0) && ocorrencias == 0;
      // Room for the mark, as the general rules give it; a text to be padded is left to them.
      const int tamanho = static_cast<int>(texto.size());
      return tamanho >= min + 1 && tamanho <= max + 1;
    }
  }
}

void TRUViXmlWriter::AnexarCampo(TRUViXmlNode& grupo, TRUViTipoCampo tipo, TTextoDoCampo id,
                                 std::string_view tag, int min, int max, int ocorrencias,
                                 const TValorCampo& valor, TTextoDoCampo descricao,
                                 bool parseTextoXml) {
  if (ocorrencias < 0) return;
  const std::string_view tagCampo = rtl::TrimView(tag);
  if (!prefixoPadrao_.empty() || tagCampo.empty()) {
    grupo.AppendLeaf(EscreverCampo(tipo, id.Vista(), tag, min, max, ocorrencias, valor,
                                   descricao.Vista(), parseTextoXml));
    return;
  }
  const TRUViXmlWriterOptions& op = *opcoes_;
  const bool semElemento = ocorrencias == 1 && min > 0 && SemCampoObrigatorioVazio();
  char buf[48];
  std::string_view rapido;
  bool vazioRapido = false;
  if (!op.SomenteValidar &&
      TextoRapido(tipo, min, max, ocorrencias, valor, op, buf, rapido, vazioRapido)) {
    if (vazioRapido) {
      if (ocorrencias != 1) return;
      rapido = {};
    }
    if (semElemento && rapido.empty()) return;
    if (_xmlNode* no = NovoElementoComTexto(document_->XmlDoc(), tagCampo, rapido, true)) {
      grupo.AppendLeafNode(no);
      return;
    }
    // Nothing recorded yet: the general way below does it all.
  }
  campo::TCampo c = campo::Formatar(
      tipo, min, max, ocorrencias, valor,
      campo::TRegras{.legado = false, .decimalChar = op.DecimalChar,
                     .suprimirDecimais = op.SuprimirDecimais});
  for (const auto& alerta : c.alertas)
    RegistrarAlerta(rtl::TrimView(id.Vista()), tagCampo, descricao.Vista(), alerta);

  if (op.SomenteValidar || (c.vazio && ocorrencias != 1)) return;
  std::string conteudo;
  bool limpo = true;
  if (!c.vazio) {
    limpo = texto::TextoLimpo(c.texto);
    conteudo = parseTextoXml && !limpo
                   ? PrepararTextoXml(op.RetirarEspacos, std::move(c.texto), op.RetirarAcentos,
                                      op.QuebraLinha, true)
                   : std::move(c.texto);
  }
  if (semElemento && conteudo.empty()) return;
  if (_xmlNode* no = NovoElementoComTexto(document_->XmlDoc(), tagCampo, conteudo, limpo)) {
    grupo.AppendLeafNode(no);
    return;
  }
  auto no = CriarElemento(tagCampo);
  DefinirTexto(no.get(), conteudo);
  if (semElemento && no->Childrens().Count() == 0) return;
  grupo.AppendLeaf(std::move(no));
}

TRUViXmlWriter::TNivel::TNivel(TRUViXmlWriter& writer, std::string_view tag)
    : writer_(writer), tamanhoAnterior_(writer.tagNivel_.size()) {
  writer_.tagNivel_ += '<';
  writer_.tagNivel_ += tag;
  writer_.tagNivel_ += '>';
}

void TRUViXmlWriter::RegistrarAlerta(std::string_view id, std::string_view tag,
                                     std::string_view descricao, std::string_view alerta) {
  if (rtl::TrimView(alerta).empty()) return;
  std::string s = Trocar(opcoes_->FormatoAlerta, "%TAGNIVEL%", tagNivel_);
  s = Trocar(s, "%TAG%", std::string(tag));
  s = Trocar(s, "%ID%", std::string(id));
  s = Trocar(s, "%MSG%", std::string(alerta));
  s = Trocar(s, "%DESCRICAO%", Aparado(descricao));
  alertas_.Add(s);
}

std::unique_ptr<TRUViXmlNode> TRUViXmlWriter::EscreverCampoCNPJCPF(const std::string& idCNPJ,
                                                                   const std::string& idCPF,
                                                                   const std::string& cnpjCpf,
                                                                   int ocorrencias,
                                                                   bool preencheZeros) {
  std::string documento = rtl::OnlyAlphaNum(rtl::Trim(cnpjCpf));
  int n = static_cast<int>(documento.size());
  std::unique_ptr<TRUViXmlNode> no;
  if (n == 0 || n > 11) {
    if (preencheZeros && (ocorrencias != 0 || n > 0) && n != 14) {
      documento = rtl::PadLeft(documento, 14, '0');
      n = 14;
    }
    no = EscreverCampo(tcStr, idCNPJ, "CNPJ", 0, 14, ocorrencias, documento);
    if (n > 0 && !CNPJValido(documento))
      RegistrarAlerta(idCNPJ, "CNPJ", "CNPJ", campo::kConteudoInvalido);
  } else {
    if (preencheZeros && n != 11) {
      documento = rtl::PadLeft(documento, 11, '0');
      n = 11;
    }
    no = EscreverCampo(tcStr, idCPF, "CPF", 0, 11, ocorrencias, documento);
    if (!CPFValido(documento)) RegistrarAlerta(idCPF, "CPF", "CPF", campo::kConteudoInvalido);
  }
  if (n != 0 && n != 11 && n != 14)
    RegistrarAlerta(idCNPJ + "-" + idCPF, "CNPJ-CPF", "CNPJ/CPF", campo::kConteudoInvalido);
  return no;
}

std::unique_ptr<TRUViXmlNode> TRUViXmlWriter::EscreverCampoCNPJ(const std::string& id,
                                                                const std::string& cnpj, int cPais,
                                                                bool obrigatorio) {
  if (cPais != 1058) return EscreverCampo(tcStr, id, "CNPJ", 0, 0, 1, "");
  const std::string documento = rtl::UpperCase(rtl::OnlyAlphaNum(rtl::Trim(cnpj)));
  auto no = EscreverCampo(tcStr, id, "CNPJ", 14, 14, obrigatorio ? 1 : 0, documento, "CNPJ(MF)");
  if (!CNPJValido(documento)) RegistrarAlerta(id, "CNPJ", "CNPJ(MF)", campo::kConteudoInvalido);
  return no;
}

std::unique_ptr<TRUViXmlNode> TRUViXmlWriter::EscreverAssinatura(const TSignature& assinatura) {
  static constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
  auto signature = document_->CreateElement("Signature", "http://www.w3.org/2000/09/xmldsig#");
  TRUViXmlNode* signedInfo = signature->AddChild("SignedInfo");
  signedInfo->AddChild("CanonicalizationMethod")->SetAttribute("Algorithm", kC14N);
  signedInfo->AddChild("SignatureMethod")
      ->SetAttribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
  TRUViXmlNode* reference = signedInfo->AddChild("Reference");
  reference->SetAttribute("URI", assinatura.URI);
  TRUViXmlNode* transforms = reference->AddChild("Transforms");
  transforms->AddChild("Transform")
      ->SetAttribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
  transforms->AddChild("Transform")->SetAttribute("Algorithm", kC14N);
  reference->AddChild("DigestMethod")
      ->SetAttribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#sha1");
  DefinirTexto(reference->AddChild("DigestValue"), assinatura.DigestValue);
  DefinirTexto(signature->AddChild("SignatureValue"), assinatura.SignatureValue);
  DefinirTexto(signature->AddChild("KeyInfo")->AddChild("X509Data")->AddChild("X509Certificate"),
               assinatura.X509Certificate);
  return signature;
}

}  // namespace dfe

#include "fiscal/nfe/intercambio/json_intercambio.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe::intercambio {

namespace {

// The value rounded to 15 significant digits: its shortest form is then the general form of
// the interchange. Whole values are kept as integers, so that 4.0 is written 4.
void SetNumero(rtl::TJson& o, const char* chave, double valor) {
  if (!std::isfinite(valor)) valor = 0;
  char texto[32];
  const auto r = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::general, 15);
  double arredondado = valor;
  std::from_chars(texto, r.ptr, arredondado);
  if (arredondado == 0) arredondado = 0;  // no "-0"
  if (std::trunc(arredondado) == arredondado && std::fabs(arredondado) < 1e15)
    o.Set(chave, static_cast<int64_t>(arredondado));
  else
    o.Set(chave, arredondado);
}

[[noreturn]] void ErroDeTipo(const char* chave, const char* esperado) {
  throw rtl::EJsonError(std::string("Tipo JSON incorreto na chave \"") + chave + "\": esperado " +
                        esperado);
}

// The text of a number, read by its source text when it was parsed.
std::string TextoDoNumero(const rtl::TJson& v) {
  char texto[32];
  const auto r =
      std::to_chars(texto, texto + sizeof texto, v.AsFloat(), std::chars_format::general, 15);
  return std::string(texto, r.ptr);
}

[[noreturn]] void NaoNumero(const std::string& texto) {
  throw rtl::EConvertError("'" + texto + "' is not a valid floating point value");
}

bool Digitos(const std::string& s, std::size_t inicio, std::size_t tamanho, int& valor) {
  if (inicio + tamanho > s.size()) return false;
  valor = 0;
  for (std::size_t i = inicio; i < inicio + tamanho; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    valor = valor * 10 + (s[i] - '0');
  }
  return true;
}

[[noreturn]] void DataInvalida(const std::string& texto) {
  throw rtl::EConvertError("'" + texto + "' is not a valid date and time");
}

}  // namespace

// ---- Writing --------------------------------------------------------------------------------

void JTexto(rtl::TJson& o, const char* chave, const std::string& valor) { o.Set(chave, valor); }
void JInteiro(rtl::TJson& o, const char* chave, int64_t valor) { o.Set(chave, valor); }
void JReal(rtl::TJson& o, const char* chave, double valor) { SetNumero(o, chave, valor); }

void JValor(rtl::TJson& o, const char* chave, rtl::Currency valor) {
  if (valor.Raw() % 10000 == 0)
    o.Set(chave, valor.Raw() / 10000);
  else
    SetNumero(o, chave, valor.ToDouble());
}

void JData(rtl::TJson& o, const char* chave, rtl::TDateTime valor) {
  o.Set(chave, valor <= 0 ? std::string() : rtl::FormatDateTime("yyyy'-'mm'-'dd", valor));
}

void JDataHora(rtl::TJson& o, const char* chave, rtl::TDateTime valor) {
  // The local time with the letter Z and no conversion, as the form has it.
  o.Set(chave, valor <= 0 ? std::string()
                          : rtl::FormatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'", valor));
}

void JCNPJCPF(rtl::TJson& o, const std::string& documento, bool comCNPJVazio) {
  if (documento.size() == 14 || (comCNPJVazio && documento.empty()))
    o.Set("CNPJ", documento);
  else if (documento.size() == 11)
    o.Set("CPF", documento);
}

bool Preenchido(const std::string& s) { return !rtl::Trim(s).empty(); }

// ---- Reading --------------------------------------------------------------------------------

std::string JLerTexto(const rtl::TJson& o, const char* chave) {
  const rtl::TJson v = o[chave];
  switch (v.Type()) {
    case rtl::TJsonType::Null: return std::string();
    case rtl::TJsonType::String: return v.AsString();
    case rtl::TJsonType::Number: return TextoDoNumero(v);
    case rtl::TJsonType::Boolean: return v.AsBoolean() ? "true" : "false";
    default: ErroDeTipo(chave, "um valor simples");
  }
}

double JLerReal(const rtl::TJson& o, const char* chave) {
  const rtl::TJson v = o[chave];
  switch (v.Type()) {
    case rtl::TJsonType::Null: return 0;
    case rtl::TJsonType::Number: return v.AsFloat();
    case rtl::TJsonType::Boolean: return v.AsBoolean() ? 1 : 0;
    case rtl::TJsonType::String: {
      double d = 0;
      if (!rtl::TryStrToFloat(v.AsString(), d, ComPonto())) NaoNumero(v.AsString());
      return d;
    }
    default: ErroDeTipo(chave, "um número");
  }
}

rtl::Currency JLerValor(const rtl::TJson& o, const char* chave) {
  const rtl::TJson v = o[chave];
  switch (v.Type()) {
    case rtl::TJsonType::Null: return rtl::Currency();
    case rtl::TJsonType::Boolean: return v.AsBoolean() ? 1 : 0;
    case rtl::TJsonType::Number:
    case rtl::TJsonType::String: {
      // A parsed number keeps its source text, which reads exactly.
      rtl::Currency c;
      const std::string texto = v.AsString();
      if (!rtl::TryStrToCurr(texto, c, ComPonto())) NaoNumero(texto);
      return c;
    }
    default: ErroDeTipo(chave, "um número");
  }
}

int64_t JLerInteiro(const rtl::TJson& o, const char* chave) {
  const rtl::TJson v = o[chave];
  switch (v.Type()) {
    case rtl::TJsonType::Null: return 0;
    case rtl::TJsonType::Boolean: return v.AsBoolean() ? 1 : 0;
    case rtl::TJsonType::Number: return v.AsInt64();
    case rtl::TJsonType::String: {
      const std::string s = v.AsString();
      int64_t i = 0;
      if (rtl::TryStrToInt64(s, i)) return i;
      double d = 0;
      if (!rtl::TryStrToFloat(s, d, ComPonto()) || std::fabs(d) >= 9.2e18)
        throw rtl::EConvertError("'" + s + "' is not a valid integer value");
      return static_cast<int64_t>(std::trunc(d));
    }
    default: ErroDeTipo(chave, "um número");
  }
}

rtl::TDateTime JLerData(const rtl::TJson& o, const char* chave) {
  const std::string s = JLerTexto(o, chave);
  if (s.empty()) return 0;
  int ano = 0, mes = 0, dia = 0;
  rtl::TDateTime d = 0;
  if (!Digitos(s, 0, 4, ano) || !Digitos(s, 5, 2, mes) || !Digitos(s, 8, 2, dia) ||
      !rtl::TryEncodeDate(ano, mes, dia, d))
    DataInvalida(s);
  return d;
}

rtl::TDateTime JLerDataHora(const rtl::TJson& o, const char* chave) {
  const std::string s = JLerTexto(o, chave);
  if (s.empty()) return 0;
  int ano = 0, mes = 0, dia = 0, hora = 0, minuto = 0, segundo = 0;
  if (!Digitos(s, 0, 4, ano) || !Digitos(s, 5, 2, mes) || !Digitos(s, 8, 2, dia))
    DataInvalida(s);
  // The time is read by position too; a text that stops after the date has none.
  if (s.size() > 10 && (!Digitos(s, 11, 2, hora) || !Digitos(s, 14, 2, minuto) ||
                        !Digitos(s, 17, 2, segundo)))
    DataInvalida(s);
  // The milliseconds are the digits among characters 21 to 23, whatever follows them.
  int ms = 0;
  for (std::size_t i = 20; i < 23 && i < s.size(); ++i)
    if (s[i] >= '0' && s[i] <= '9') ms = ms * 10 + (s[i] - '0');
  rtl::TDateTime data = 0, tempo = 0;
  if (!rtl::TryEncodeDate(ano, mes, dia, data) || !rtl::TryEncodeTime(hora, minuto, segundo, ms, tempo))
    DataInvalida(s);
  return data + tempo;
}

rtl::TJson JObjeto(const rtl::TJson& o, const char* chave) {
  const rtl::TJson v = o[chave];
  if (!v.IsNull() && !v.IsObject()) ErroDeTipo(chave, "um objeto");
  return v;
}

rtl::TJson JArray(const rtl::TJson& o, const char* chave) {
  const rtl::TJson v = o[chave];
  if (v.IsNull()) return rtl::TJson::Array();
  if (!v.IsArray()) ErroDeTipo(chave, "uma lista");
  return v;
}

rtl::TJson JElemento(const rtl::TJson& array, int i, const char* chave) {
  const rtl::TJson e = array[static_cast<std::size_t>(i)];
  if (e.IsNull()) return rtl::TJson::Object();
  if (!e.IsObject()) ErroDeTipo(chave, "uma lista de objetos");
  return e;
}

void JLerCNPJCPF(const rtl::TJson& o, std::string& documento) {
  if (!o["CNPJ"].IsNull())
    documento = JLerTexto(o, "CNPJ");
  else if (!o["CPF"].IsNull())
    documento = JLerTexto(o, "CPF");
}

}  // namespace nfe::intercambio

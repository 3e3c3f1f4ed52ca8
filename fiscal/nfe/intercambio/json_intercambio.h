// The JSON conventions of the note interchange, shared by the NF-e JSON reader and writer:
// numbers in the general form of at most 15 significant digits with "." (4, 0.1,
// 1234.5678), amounts read exactly to four decimals, dates as "yyyy-mm-dd", date-times as the
// local time followed by "Z" and read by position, the CNPJ-or-CPF pair, and the reading of
// members of another JSON type. Reading: an absent or null member gives the empty text, 0 or
// no date; a text that is no number where a number is expected raises rtl::EConvertError; an
// object or array where a plain value is expected, and a plain value where an object or array
// is expected, raise rtl::EJsonError naming the member. Pure functions over the handles given.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"

namespace nfe::intercambio {

// ---- Writing --------------------------------------------------------------------------------

void JTexto(rtl::TJson& o, const char* chave, const std::string& valor);
void JInteiro(rtl::TJson& o, const char* chave, int64_t valor);
void JReal(rtl::TJson& o, const char* chave, double valor);
void JValor(rtl::TJson& o, const char* chave, rtl::Currency valor);
// "" for a date of 0 or less.
void JData(rtl::TJson& o, const char* chave, rtl::TDateTime valor);
void JDataHora(rtl::TJson& o, const char* chave, rtl::TDateTime valor);
// The number under "CNPJ" with 14 characters, under "CPF" with 11, under neither otherwise
// (comCNPJVazio: also "CNPJ" for the empty text).
void JCNPJCPF(rtl::TJson& o, const std::string& documento, bool comCNPJVazio = false);
// Non-empty after removing the blanks and control characters of both ends.
bool Preenchido(const std::string& s);

// ---- Reading --------------------------------------------------------------------------------

std::string JLerTexto(const rtl::TJson& o, const char* chave);
int64_t JLerInteiro(const rtl::TJson& o, const char* chave);
double JLerReal(const rtl::TJson& o, const char* chave);
rtl::Currency JLerValor(const rtl::TJson& o, const char* chave);
rtl::TDateTime JLerData(const rtl::TJson& o, const char* chave);
rtl::TDateTime JLerDataHora(const rtl::TJson& o, const char* chave);
// The member when it is an object; a null handle when absent or null.
rtl::TJson JObjeto(const rtl::TJson& o, const char* chave);
// The member when it is an array (empty when absent or null); each element an object, a null
// element read as an empty object.
rtl::TJson JArray(const rtl::TJson& o, const char* chave);
rtl::TJson JElemento(const rtl::TJson& array, int i, const char* chave);
// Each element of the array `nome` of `pai` appended to `lista` (its New) and read by `ler`.
template <class Lista, class Ler>
void JLerLista(const rtl::TJson& pai, const char* nome, Lista& lista, Ler ler) {
  const rtl::TJson array = JArray(pai, nome);
  for (int i = 0; i < array.Count(); ++i) ler(JElemento(array, i, nome), lista.New());
}
// "CNPJ" when present and not null, else "CPF"; `documento` unchanged when neither stands.
void JLerCNPJCPF(const rtl::TJson& o, std::string& documento);

}  // namespace nfe::intercambio

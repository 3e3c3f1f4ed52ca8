// The detail of an event of the lot, by event type (the keys of each type, the payments, the
// extended-term items and the repeated groups of the tax-reform events): one table, walked
// by both the INI and the JSON reader. Each form hands its data over through TFonte (an INI
// section, a JSON object); where the two forms' rules differ, the table says so. Not for
// use outside fiscal/nfe/eventos.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace nfe {
struct TDetEvento;
}

namespace nfe::eventos {

// An event's detail, one item of a group, or a group nested in it, as its form holds it.
class TFonte {
public:
  virtual ~TFonte() = default;

  // The INI form, whose rules differ from the JSON form's where the table says so.
  virtual bool Ini() const = 0;
  // `padrao` is the INI form's default for an absent key; the JSON form reads an absent key
  // as empty or 0.
  virtual std::string Texto(const char* chave, const char* padrao = "") const = 0;
  // INI: the reader's integer syntax; JSON: a number.
  virtual int Inteiro(const char* chave, int padrao = 0) const = 0;
  // INI: the reader's floating-point read; JSON: a number.
  virtual double Real(const char* chave) const = 0;
  // INI: "," and "." both decimal separators, the last one counting; JSON: a number.
  virtual double Numero(const char* chave) const = 0;
  // The same, read exactly to four decimals.
  virtual rtl::Currency Moeda(const char* chave) const = 0;
  // INI: the Brazilian date-time text; JSON: ISO 8601 (any other text raises).
  virtual rtl::TDateTime DataHora(const char* chave) const = 0;
  // INI: the reader's date read; JSON: ISO 8601 as DataHora.
  virtual rtl::TDateTime Data(const char* chave) const = 0;
  // An item's nItem. INI: the text when it is digits only, else 0; JSON: a number.
  virtual int NumeroItem() const = 0;
  // The group `nome` nested here. INI: the section `nome`, numbered as this item (an event
  // has none of its own); JSON: the object `nome`. nullptr when it is absent, except in
  // the INI form with `sempre`, where an absent section reads as defaults.
  virtual std::unique_ptr<TFonte> Grupo(const char* nome, bool sempre) const = 0;
  // Calls `ler` on each item of the repeated group `nome`, in order. INI: the sections
  // `nome` + 001, 002... up to the first whose key `sentinela` is absent, empty or "FIM"
  // or, with `comDigito`, holds no digit; JSON: the object elements of the array `nome`.
  virtual void Itens(const char* nome, const char* sentinela, bool comDigito,
                     const std::function<void(const TFonte&)>& ler) const = 0;
};

// Reads the keys and groups of the detail of an event of type `tipo` into `d`.
void LerDetalhe(dfe::RODAdUzodOrurov tipo, const TFonte& fonte, TDetEvento& d);

}  // namespace nfe::eventos

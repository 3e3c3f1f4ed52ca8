// The INI form of a manifest: one section per group of TMDFe, numbered sections for the
// lists (a prefix and the item's number from 1, zero-padded to the list's width: 1 digit for
// the terminals, 2 for trailers, convoy vessels and authorised parties, 3 for the others, and
// 3 or, from 1000 on, 5 for a carried document), one key per member. TMDFeIniWriter writes a
// manifest; TMDFeIniReader fills one, appending to its lists. Values: integers in decimal,
// decimals and dates in the process's format settings, codes through their converters. A
// list ends at the first number whose section lacks its marker key or holds "FIM". Both
// classes belong to one manifest and one thread.
#pragma once

#include <string>

#include "fiscal/mdfe/conversao_mdfe.h"

namespace mdfe {

struct TMDFe;

class TMDFeIniReader {
public:
  explicit TMDFeIniReader(TMDFe& mdfe) : mdfe_(mdfe) {}

  TVersaoMDFe VersaoDF = ve100;  // its text is the default of [infMDFe] versao
  int Ambiente = 0;              // not read: Ide.tpAmb keeps the value it has
  int tpEmis = 0;                // its decimal text is the default of [ide] tpEmis

  // `iniOuArquivo` is INI text when it holds "[", "]" and "=" (\xHH escapes decoded), else
  // the name of a file holding it. Raises rtl::Exception "String INI informada não é
  // válida." for neither, "Arquivo: <name> não encontrado." for a missing file, the core's
  // "Valor string inválido para <type>: <text>" for an unlisted code and rtl::EConvertError
  // for a date that does not parse; what was read before stays in the model. A list reads at
  // most as many items as its width numbers.
  bool LerIni(const std::string& iniOuArquivo);

private:
  TMDFe& mdfe_;
};

class TMDFeIniWriter {
public:
  explicit TMDFeIniWriter(const TMDFe& mdfe) : mdfe_(mdfe) {}

  // The INI text, lines joined by CR LF. Raises ERUViMDFeException "MDFe Inconsistente para
  // gerar INI. Chave Inválida." when infMDFe.Id holds no valid key, and ERUViMDFeException
  // naming the list for a list longer than its width can number or for documents of two
  // kinds at one position of a municipality that both have sub-groups of one kind (their
  // sections would share a name and merge).
  std::string GravarIni() const;

private:
  const TMDFe& mdfe_;
};

}  // namespace mdfe

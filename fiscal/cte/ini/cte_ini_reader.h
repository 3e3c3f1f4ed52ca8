// TCTeIniReader: fills a CT-e model from the INI interchange text (or the file it names), the
// form TCTeIniWriter writes. Section and key names are compared without regard to case;
// numbers take "." or "," as the decimal mark; dates follow the process's locale
// (rtl::DefaultFormatSettings) with "/", "-" or "." between their parts. An enumeration code
// outside its list either gives the list's first value or, for the shared codes (print type,
// emission process, modal, ICMS and IBS/CBS situations...), raises "Valor string inválido
// para <type>: <text>". It appends to the model's lists and does not clear the model first:
// read into a fresh one. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/model/cte.h"

namespace cte {

class TCTeIniReader {
public:
  explicit TCTeIniReader(TCTe& cte) : cte_(cte) {}

  TCTe& CTe() const { return cte_; }

  // The configured layout: the default of infCTe.versao and the switch of the rail layouts.
  TVersaoCTe VersaoDF() const { return versaoDF_; }
  void SetVersaoDF(TVersaoCTe v) { versaoDF_ = v; }
  // The configured environment (1 production, 2 homologation): default of ide.tpAmb.
  int Ambiente() const { return ambiente_; }
  void SetAmbiente(int v) { ambiente_ = v; }
  // The configured emission type (1 to 9): default of ide.tpEmis.
  int tpEmis() const { return tpEmis_; }
  void SettpEmis(int v) { tpEmis_ = v; }

  // Reads the INI text, or the INI file named by `ini`, as the NF-e interchange loads it
  // (UTF-8, or Windows-1252 when not UTF-8; "\xHH" escapes decoded). Any other value than a
  // plain file name (empty, with "<" and ">", bracketed, 255 characters or more) raises
  // rtl::Exception "String INI informada não é válida."; a missing file "Arquivo: <name> não
  // encontrado.". Any exception ends the reading with the model as far as it was read. True
  // when it completes.
  bool LerIni(const std::string& ini);

private:
  TCTe& cte_;
  TVersaoCTe versaoDF_ = ve400;
  int ambiente_ = 2;
  int tpEmis_ = 1;
};

}  // namespace cte

// TNFeValidarRegras: the local check of one NF-e or NFC-e against the tax authority's
// rejection rules that can be decided from the note alone, run before the note is sent so
// that a note the authority would refuse is stopped here with the authority's own code and
// wording. It reads the note and the few configuration values below; it changes nothing and
// talks to no service. A failed rule is data, never an exception: Validar runs every rule of
// the note's model and layout and collects one line per failure.
// The note is not owned and must not change during Validar. One checker, one thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/datetime.h"

namespace nfe {

struct TNFe;

// The configuration values the check reads. Every field starts empty or zero.
struct TNFeValidarRegrasConf {
  TpcnVersaoDF VersaoDF = ve200;  // kept for the caller; no rule reads it
  // Environment of the web service the note goes to; rule 252 compares it with Ide.tpAmb.
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  // The configured emission form as its wire code: 1 normal, 2 security paper, 3 SCAN,
  // 4 DPEC, 5 FS-DA, 6 SVC-AN, 7 SVC-RS, 8 SVC-SP, 9 offline.
  int tpEmis = 0;
  int CodigoUF = 0;  // IBGE code of the authorising state
  std::string UF;    // its abbreviation; kept for the caller, no rule reads it
};

class TNFeValidarRegras {
public:
  TNFeValidarRegras(const TNFe& nfe, const TNFeValidarRegrasConf& conf);

  const TNFe& NFe() const { return nfe_; }
  const TNFeValidarRegrasConf& Conf() const { return conf_; }

  // Clears Erros, runs every rule against the reference time `agora` (the current
  // date-time in the component's configured time zone) and returns true when none failed.
  // On failure Erros is "Erro(s) nas Regras de negócios da NF-e: <nNF>" + CRLF followed by
  // one "<code>-<text>" + CRLF per failed rule, in the order the rules run. Raises nothing
  // of its own; the same note, inputs and `agora` always give the same text.
  bool Validar(rtl::TDateTime agora);
  const std::string& Erros() const { return erros_; }

private:
  const TNFe& nfe_;
  TNFeValidarRegrasConf conf_;
  std::string erros_;
};

// The entry of the note list: one check of `nfe`. `erros` is cleared first and receives
// Erros; the result is that of Validar.
bool ValidarRegrasNFe(const TNFe& nfe, const TNFeValidarRegrasConf& conf,
                      rtl::TDateTime agora, std::string& erros);

}  // namespace nfe

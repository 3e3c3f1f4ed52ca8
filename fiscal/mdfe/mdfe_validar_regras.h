// TMDFeValidarRegras: a subset of the authority's rejection rules checked on a manifest model
// before it is sent, so that every violation is reported at once. The caller sets the context
// (version, environment, state) and calls Validar; the checker never raises. One checker per
// check, one thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/mdfe/conversao_mdfe.h"
#include "platform/rtl/datetime.h"

namespace mdfe {

struct TMDFe;

class TMDFeValidarRegras {
public:
  // `mdfe` is not owned and outlives the checker.
  explicit TMDFeValidarRegras(const TMDFe& mdfe) : mdfe_(mdfe) {}

  TVersaoMDFe VersaoDF = ve300;
  dfe::TRUViTipoAmbiente Ambiente = dfe::taProducao;
  int tpEmis = 0;  // accepted, no rule reads it
  int CodigoUF = 0;
  std::string UF;

  // True when no rule fired. Otherwise Erros() is "Erro(s) nas Regras de negócios do
  // Manifesto: <nMDF>", a line break and each rule's message followed by a line break, in
  // rule order. `agora` starts the elapsed time written to the log.
  bool Validar(rtl::TDateTime agora);
  const std::string& Erros() const { return erros_; }
  // One line per step: "hh:nn:ss:zzz - <text>".
  const std::string& Log() const { return log_; }

private:
  void GravarLog(const std::string& texto);

  const TMDFe& mdfe_;
  std::string erros_;
  std::string log_;
};

}  // namespace mdfe

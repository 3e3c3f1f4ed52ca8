// TNFeIntercambio: the INI and JSON forms of one note, as the note list reaches them
// (INFeIntercambio): one INI reader and writer and one JSON reader and writer, each bound to
// the note's TNFe, which outlives them. Errors of the readers and writers pass unchanged.
// Not for more than one thread at a time.
#pragma once

#include <string>

#include "fiscal/nfe/intercambio/nfe_ini_reader.h"
#include "fiscal/nfe/intercambio/nfe_ini_writer.h"
#include "fiscal/nfe/intercambio/nfe_json_reader.h"
#include "fiscal/nfe/intercambio/nfe_json_writer.h"
#include "fiscal/nfe/notas_fiscais_owner.h"

namespace nfe {

class TNFeIntercambio : public INFeIntercambio {
public:
  explicit TNFeIntercambio(TNFe& nfe)
      : iniReader_(nfe), iniWriter_(nfe), jsonReader_(nfe), jsonWriter_(nfe) {}

  bool LerIni(const std::string& ini, TpcnVersaoDF versaoDF, int ambiente,
              int tpEmis) override;
  std::string GravarIni(TpcnModeloDF modeloDF) override;
  bool LerJSON(const std::string& json) override { return jsonReader_.LerJSON(json); }
  std::string GerarJSON() override { return jsonWriter_.GerarJSON(); }

private:
  TNFeIniReader iniReader_;
  TNFeIniWriter iniWriter_;
  TNFeJSONReader jsonReader_;
  TNFeJSONWriter jsonWriter_;
};

}  // namespace nfe

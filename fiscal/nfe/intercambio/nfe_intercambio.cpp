#include "fiscal/nfe/intercambio/nfe_intercambio.h"

namespace nfe {

bool TNFeIntercambio::LerIni(const std::string& ini, TpcnVersaoDF versaoDF, int ambiente,
                             int tpEmis) {
  iniReader_.SetVersaoDF(versaoDF);
  iniReader_.SetAmbiente(ambiente);
  iniReader_.SettpEmis(tpEmis);
  return iniReader_.LerIni(ini);
}

std::string TNFeIntercambio::GravarIni(TpcnModeloDF modeloDF) {
  iniWriter_.SetModeloDF(modeloDF);
  return iniWriter_.GravarIni();
}

}  // namespace nfe

#include "fiscal/gnre/conversao_gnre.h"

#include <string_view>

#include "fiscal/core/conversao.h"

namespace gnre {

namespace {

constexpr std::string_view kServicos[] = {"GNRERecepcao", "GNRERetRecepcao",
                                          "GNREConsultaConfigUF"};
constexpr TLayOutGNRE kLayouts[] = {LayGNRERecepcao, LayGNRERetRecepcao,
                                    LayGNREConsultaConfigUF};
constexpr std::string_view kTiposConversaoGnre[] = {"0", "1", "2"};
constexpr TTipoGNRE kTiposValores[] = {tgSimples, tgMultiplosDoc, tgMultiplasReceitas};

}  // namespace

std::string LayOutGNREToServico(TLayOutGNRE v) {
  return dfe::ValorEnumeradoToStrPcn(v, kServicos, kLayouts);
}

TLayOutGNRE ServicoToLayOutGNRE(bool& ok, const std::string& s) {
  return dfe::StrToValorEnumeradoPcn(ok, s, kServicos, kLayouts);
}

TSchemaGNRE LayOutGNREToSchema(TLayOutGNRE v) {
  switch (v) {
    case LayGNRERecepcao: return schGNRE;
    case LayGNRERetRecepcao: return schretGNRE;
    case LayGNREConsultaConfigUF: return schconsReciGNRE;
  }
  return schErro;
}

std::string SchemaGNREToStr(TSchemaGNRE v) {
  switch (v) {
    case schErro: return "Erro";
    case schGNRE: return "GNRE";
    case schretGNRE: return "retGNRE";
    case schprocGNRE: return "procGNRE";
    case schconsReciGNRE: return "consReciGNRE";
  }
  return "";
}

std::string VersaoGNREToStr(TVersaoGNRE v) {
  switch (v) {
    case ve100: return "1.00";
    case ve200: return "2.00";
  }
  return "";
}

double VersaoGNREToDbl(TVersaoGNRE v) {
  switch (v) {
    case ve100: return 1.0;
    case ve200: return 2.0;
  }
  return 0;
}

std::string TipoGNREToStr(TTipoGNRE v) { return dfe::ValorEnumeradoToStrPcn(v, kTiposConversaoGnre, kTiposValores); }

TTipoGNRE StrToTipoGNRE(bool& ok, const std::string& s) {
  return dfe::StrToValorEnumeradoPcn(ok, s, kTiposConversaoGnre, kTiposValores);
}

}  // namespace gnre

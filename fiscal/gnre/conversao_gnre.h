// The GNRE guide's enumerations and their wire texts: the component's activity, the three
// services, the two layout versions, the schema names and the kind of guide. Text to value
// never raises: it reports a found flag and gives the first value otherwise. Pure; any thread.
#pragma once

#include <string>

namespace gnre {

// The identifier of the published GNRE schemas: the namespace of every batch message.
inline constexpr const char* kNamespaceGNRE = "http://www.gnre.pe.gov.br";

enum TStatusRUViGNRE {
  stGNREIdle, stGNRERecepcao, stGNRERetRecepcao, stGNREConsulta, stGNREConsultaConfigUF,
  stGNREEmail, stEnvioWebService
};
enum TLayOutGNRE { LayGNRERecepcao, LayGNRERetRecepcao, LayGNREConsultaConfigUF };
enum TVersaoGNRE { ve100, ve200 };
enum TSchemaGNRE { schErro, schGNRE, schretGNRE, schprocGNRE, schconsReciGNRE };
enum TTipoGNRE { tgSimples, tgMultiplosDoc, tgMultiplasReceitas };

// "GNRERecepcao", "GNRERetRecepcao", "GNREConsultaConfigUF"; "" for another value.
std::string LayOutGNREToServico(TLayOutGNRE v);
// Case-insensitive; not found: ok false and LayGNRERecepcao.
TLayOutGNRE ServicoToLayOutGNRE(bool& ok, const std::string& s);
// Reception to schGNRE, result to schretGNRE, state configuration to schconsReciGNRE.
TSchemaGNRE LayOutGNREToSchema(TLayOutGNRE v);
// The identifier from its fourth character: "Erro", "GNRE", "retGNRE", "procGNRE"...
std::string SchemaGNREToStr(TSchemaGNRE v);
// "1.00", "2.00"; "" for another value.
std::string VersaoGNREToStr(TVersaoGNRE v);
// 1.0, 2.0; 0 for another value.
double VersaoGNREToDbl(TVersaoGNRE v);
// "0", "1", "2".
std::string TipoGNREToStr(TTipoGNRE v);
// Case-insensitive; not found: ok false and tgSimples.
TTipoGNRE StrToTipoGNRE(bool& ok, const std::string& s);

}  // namespace gnre

// The enumerations of the GTIN catalogue component and their conversions.
#pragma once

#include <string>

namespace tables {

enum TStatusRUViGTIN { stGTINIdle, stGTINConsulta, stGTINEnvioWebService };
enum TVersaoGTIN { ve100 };
enum TSchemaGTIN { schErro, schconsGTIN };
enum TLayOutGTIN { LayGTINConsulta };

// "GTINConsulta": the service's name in the services INI.
std::string LayOutGTINToServico(TLayOutGTIN layout);
// The layout of a service name; any other text raises rtl::Exception "Valor string inválido
// para TLayOutGTIN: <text>".
TLayOutGTIN ServicoToLayOutGTIN(const std::string& servico);
TSchemaGTIN LayOutGTINToSchema(TLayOutGTIN layout);
// The member's name without its first three letters: "consGTIN", "Erro".
std::string SchemaGTINToStr(TSchemaGTIN schema);
// 1.00 for ve100.
double VersaoGTINToDbl(TVersaoGTIN versao);

}  // namespace tables

#include "fiscal/tables/gtin_conversao.h"

#include "platform/rtl/exceptions.h"

namespace tables {

std::string LayOutGTINToServico(TLayOutGTIN layout) {
  return layout == LayGTINConsulta ? "GTINConsulta" : "";
}

TLayOutGTIN ServicoToLayOutGTIN(const std::string& servico) {
  if (servico == "GTINConsulta") return LayGTINConsulta;
  throw rtl::Exception("Valor string inválido para TLayOutGTIN: " + servico);
}

TSchemaGTIN LayOutGTINToSchema(TLayOutGTIN layout) {
  return layout == LayGTINConsulta ? schconsGTIN : schErro;
}

std::string SchemaGTINToStr(TSchemaGTIN schema) {
  return schema == schconsGTIN ? "consGTIN" : "Erro";
}

double VersaoGTINToDbl(TVersaoGTIN) { return 1.00; }

}  // namespace tables

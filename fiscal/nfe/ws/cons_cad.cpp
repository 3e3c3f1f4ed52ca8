#include "fiscal/nfe/ws/cons_cad.h"

#include "fiscal/nfe/ws/mensagens_ws_internal.h"

namespace nfe {

std::string TConsCad::GerarXML() const {
  namespace ws = mensagens_ws;
  const std::string chave = !IE.empty()     ? ws::Elemento("IE", IE)
                            : !CNPJ.empty() ? ws::Elemento("CNPJ", CNPJ)
                                            : ws::Elemento("CPF", CPF);
  return "<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
         ws::Escapar(Versao, "versao") + "\"><infCons><xServ>CONS-CAD</xServ>" +
         ws::Elemento("UF", UF) + chave + "</infCons></ConsCad>";
}

}  // namespace nfe

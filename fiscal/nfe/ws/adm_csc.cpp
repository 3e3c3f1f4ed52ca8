#include "fiscal/nfe/ws/adm_csc.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/ws/mensagens_ws_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace nfe {

std::string TAdmCSCNFCe::GerarXML() const {
  namespace ws = mensagens_ws;
  std::string xml =
      "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"" +
      ws::Escapar(Versao, "versao") + "\">" + ws::Elemento("tpAmb", dfe::TipoAmbienteToStr(tpAmb)) +
      ws::Elemento("indOp", IndOperacaoToStr(indOP)) + ws::Elemento("raizCNPJ", raizCNPJ);
  if (indOP == ioRevogaCSC) {
    if (idCsc < 0 || idCsc > 999999)
      throw dfe::ERUViDFeException("idCsc não cabe em 6 dígitos: " + rtl::IntToStr(idCsc));
    xml += "<dadosCsc>" + ws::Elemento("idCsc", rtl::IntToStrZero(idCsc, 6)) +
           ws::Elemento("codigoCsc", codigoCsc) + "</dadosCsc>";
  }
  return xml + "</admCscNFCe>";
}

std::string TAdmCSCNFCe::ObterNomeArquivo() const {
  return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now()) + "-ped-csc.xml";
}

}  // namespace nfe

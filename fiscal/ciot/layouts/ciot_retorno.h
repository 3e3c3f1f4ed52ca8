// TRetornoEnvio: the reader of an operator's answer into TRetEnvio. The web services put
// the answer text (the SOAP body's content, or the agency's JSON) into Leitor's Arquivo,
// set Integradora and Operacao, and call LerXml, which runs the reader of the integrator:
// eFrete (one response element per operation), Pamcard (key/value pairs under "return",
// read as DOM pairs: each key with the value element that follows it, <value/> empty), the
// agency's JSON, REPOM (nothing to read). A reader never raises: a conversion that fails
// ends the reading with false and keeps what was stored before it. Readers append to the
// lists; one reader object serves one answer. One thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/ciot/conversao_ciot.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/core/leitor.h"

namespace rtl {
class TJson;
}

namespace ciot {

class TRetornoEnvio {
public:
  TCIOTIntegradora Integradora = iNone;
  TpOperacao Operacao = opLogin;
  dfe::TLeitor& Leitor() { return leitor_; }
  TRetEnvio& RetEnvio() { return retEnvio_; }

  bool LerXml();
  bool LerRetorno_eFrete();
  bool LerRetorno_ANTT();
  bool LerRetorno_Repom() { return false; }
  bool LerRetorno_Pamcard();

  // The pairs of a Pamcard "return" element as one element per key ("<key>value</key>",
  // values escaped), inside "<return>...</return>"; a text that is not XML gives the empty
  // return element.
  static std::string ConverterChaveValorEmTags(const std::string& texto);
  // An array's texts joined by " | ", or the value as text ("" when absent).
  static std::string LerValorJSONComoTexto(const rtl::TJson& objeto, const std::string& chave);

private:
  dfe::TLeitor leitor_;
  TRetEnvio retEnvio_;
};

}  // namespace ciot

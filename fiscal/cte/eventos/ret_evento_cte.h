// TRetEventoCTe: reads the documents that carry CT-e events back from the authority: the
// answer of the event service (retEventoCTe), a processed event (procEventoCTe: the signed
// event with its answer; also wrapped once more in a procEventoCTe, as the situation answer's
// schema has it) and a bare event (eventoCTe, or evento). The event goes into
// InfEvento and signature, each returned result into one item of retEvento. The event
// service relies on cStat, xMotivo and tpAmb (those of the last result read) and on the
// items; the monitor's cancellation reads item 0 (cStat 135: registered).
//
// Elements are found by local name, the repeated groups of the detail (infCorrecao, infGTV,
// infEntrega, infEspecie) by their exact name. The detail is read from the group of the
// event type, with the EPEC taker inside toma4/toma04, the payment's nPag and idTransacao as
// the attributes the request writes, and xRegistro, dhEmi and nProtEvPrestDes as written.
// LerXml never raises for bad input: it answers false and keeps in Erro() the reason, with
// what was read before the failure left in place. Results are appended. One answer, one
// object, one thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/cte/eventos/evento_class.h"

namespace dfe {
class TRUViXmlNode;
}

namespace cte {

class TRetEventoCTe {
public:
  int64_t idLote = 0;
  std::string versao;  // of a procEventoCTe root
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEventoCollection retEvento;
  std::string XML;  // set by callers
  std::string XmlRetorno;

  // True when XmlRetorno was parsed and read (a root of another name is read as nothing,
  // true); false for an empty text, a text that does not parse, a procEventoCTe without its
  // event, or a content that does not convert.
  bool LerXml();
  // The reason of the last false ("" after a true).
  const std::string& Erro() const { return erro_; }

private:
  void LerInfEvento(const dfe::TRUViXmlNode* no);
  void LerDetEvento(const dfe::TRUViXmlNode* no);
  void LerRetInfEvento(const dfe::TRUViXmlNode& no);

  std::string erro_;
};

struct TRetEventoCTeCollectionItem {
  TRetEventoCTe RetEventoCTe;
};
using TRetEventoCTeCollection = rtl::TOwnedCollection<TRetEventoCTeCollectionItem>;

}  // namespace cte

// TRetEventoNFe reads every XML shape in which an NF-e event comes back: the authority's reply
// to an event lot (retEnvEvento), a processed event (procEventoNFe, as saved and as listed in
// a protocol query, also inside the query's NFeDFe wrapper), an event request lot
// (envEvento) and a bare signed event (evento). It fills one event of the model, the
// authority's answers (one per event) and the signature. Beside it, the processed event that
// is kept for an accepted event and the name of its file. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"  // TSignature
#include "fiscal/nfe/eventos/evento_class.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = rtl::TOwnedCollection<TRetInfEventoCollectionItem>;

class TRetEventoNFe {
public:
  // The lot part of a reply (or of a processed event, where most of it is absent).
  int64_t idLote = 0;
  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  int cOrgao = 0;
  std::string xMotivo;
  // One answer per retEvento, in document order.
  TRetInfEventoCollection retEvento;
  // The event itself (procEventoNFe, envEvento, evento).
  TInfEvento InfEvento;
  // The event's signature: the root's Signature, or the evento's when the root has none.
  dfe::TSignature signature;
  // The processed event as its owner keeps it; LerXml does not touch it.
  std::string XML;
  // The text LerXml reads.
  std::string XmlRetorno;
  // Why the last LerXml returned false ("" after a successful one).
  std::string MsgErro;

  // Reads XmlRetorno by the local name of its root: procEventoNFe, envEvento, retEnvEvento,
  // evento or NFeDFe (its first procEventoNFe); any other root reads only a signature. True
  // when read; false for an empty text, a text that does not parse, a procEventoNFe or
  // envEvento without evento, or a value that does not convert (a missing or unknown tpAmb,
  // an unknown tpNF, indPag, cCredPres or indAceitacao, a bad date), with the cause in
  // MsgErro. Nothing is cleared first: what was read before a failure stays, and a second
  // reply appends to retEvento and to the detail's lists.
  bool LerXml();

  // The answer to the event of key chNFe (a prefix such as "NFe" ignored on either side),
  // type tpEvento and sequence nSeqEvento; null when the reply holds none. Two events of one
  // lot may share a key (a cancellation and a correction letter), so all three must match.
  const TRetInfEvento* BuscarRetorno(const std::string& chNFe, dfe::RODAdUzodOrurov tpEvento,
                                     int nSeqEvento) const;
};

// The processed event of an accepted answer, with a UTF-8 declaration in front:
// procEventoNFe (attribute versao, NF-e namespace) holding evento (versao) with the signed
// event's infEvento and Signature taken as they were signed, then retEvento (versao) with the
// answer's infEvento (retorno.XML). Raises EventoException when the signed event does not
// parse or lacks infEvento or Signature, or when retorno.XML holds no infEvento.
std::string GerarProcEventoNFe(const std::string& eventoAssinado, const TRetInfEvento& retorno,
                               const std::string& versao);

// The file name of a processed event: the letters and digits of the event Id after its
// prefix ("ID") followed by "-procEventoNFe.xml", so a name taken from a reply never carries
// a path. An Id with no digits raises EventoException.
std::string NomeArquivoProcEventoNFe(const std::string& idEvento);

}  // namespace nfe

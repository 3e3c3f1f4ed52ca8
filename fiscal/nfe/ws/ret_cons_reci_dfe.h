// The reader of the receipt reply (retConsReci + suffix: retConsReciNFe), one protocol per
// document of the lot, shared by NF-e, CT-e and MDF-e. Set XmlRetorno and call LerXML. Not
// thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// One protocol (prot + suffix) of the reply.
struct TProtDFeCollectionItem {
  std::string Id;  // attribute of infProt
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  std::string chDFe;  // from ch + suffix (chNFe)
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
  std::string digVal;  // the digest the authority computed, as received
  int cStat = 0;
  std::string xMotivo;
  // The whole protocol element as XML, for the wrapper of the authorised document. A
  // protocol element without infProt leaves an item that carries only this.
  std::string XMLprotDFe;
  int cMSg = 0;
  std::string xMsg;
};

// Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
using TProtDFeCollection = rtl::TOwnedCollection<TProtDFeCollectionItem>;

class TRetConsReciDFe {
public:
  // AtagGrupoMsg: the suffix of the protocol and key elements ("NFe": protNFe, chNFe; ""
  // gives prot and ch).
  explicit TRetConsReciDFe(std::string AtagGrupoMsg);

  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  std::string nRec;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  int cMsg = 0;
  std::string xMsg;
  // Assigning copies the given list's items.
  TProtDFeCollection ProtDFe;
  std::string XmlRetorno;

  // Reads the reply fields, then empties ProtDFe and adds one item per prot + suffix child
  // of the root, in document order. False, with the reason in MsgErro, for an empty or
  // ill-formed text, a root that is not retConsReci*, a missing or non-numeric cStat, or a
  // tpAmb other than "1"/"2" (at the root, or inside a protocol: the list then holds the
  // items read so far). A failure before the list leaves the previous list.
  bool LerXML();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one

private:
  std::string FtagGrupoMsg;
};

}  // namespace nfe

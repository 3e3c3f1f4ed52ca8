// The reader of the NF-e protocol-query reply (retConsSitNFe): the authorisation protocol,
// the cancellation record of older layouts and the note's processed events. It also reads
// the immediate reply of a synchronous lot (retEnviNFe with cStat 104), whose elements are
// at the same places. Set XmlRetorno and call LerXml. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"
#include "fiscal/nfe/model/proc_dfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// The cancellation record (retCancNFe/infCanc) of older layouts.
struct TRetCancNFe {
  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  rtl::TDateTime dhRecbto = 0;
  int cStat = 0;
  int cUF = 0;
  std::string chNFE;
  std::string verAplic;
  std::string nProt;
  std::string xMotivo;
};

struct TRetEventoNFeCollectionItem {
  TRetEventoNFe RetEventoNFe;
};

// Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
using TRetEventoNFeCollection = rtl::TOwnedCollection<TRetEventoNFeCollectionItem>;

class TRetConsSitNFe {
public:
  // protNFe is the processed-document wrapper of this version, the NF-e namespace, "nfeProc"
  // and "NFe".
  explicit TRetConsSitNFe(const std::string& Versao);

  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string chNfe;
  TProcDFe protNFe;  // filled only for a processed or cancelled cStat with a protNFe
  TRetCancNFe retCancNFe;
  std::string nRec;        // the receipt number of a lot reply (root or infRec)
  std::string XMLprotNFe;  // the whole protNFe element as XML
  TRetEventoNFeCollection procEventoNFe;
  std::string XmlRetorno;

  // In this order: versao, verAplic, tpAmb, cUF, nRec, cStat, xMotivo, dhRecbto, chNFe;
  // for cStat 100, 101, 104, 150, 151 or 155 the protNFe (XMLprotNFe, and protNFe from its
  // infProt, Id not read); retCancNFe.cStat set to 0 and, for 101, 151 or 155, retCancNFe
  // from retCancNFe/infCanc; procEventoNFe emptied and one event per procEventoNFe child,
  // each read by TRetEventoNFe (whose own failure is left in that event and does not stop
  // the others). False, with the reason in MsgErro, for an empty or ill-formed text, a root
  // that is neither retConsSitNFe nor retEnviNFe, a missing or non-numeric cStat, a tpAmb
  // other than "1"/"2" (at the root, in infProt or in infCanc) or a bad date; what was read
  // stays.
  bool LerXml();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one
};

}  // namespace nfe

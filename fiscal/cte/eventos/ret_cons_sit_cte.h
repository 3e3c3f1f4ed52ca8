// TRetConsSitCTe: reads the answer of the authority's CT-e situation query (retConsSitCTe):
// the query's status, the authorisation protocol (protCTe), the cancellation record of older
// layouts (infCanc) and every processed event registered for the CT-e (procEventoCTe). The
// CT-e query service sets XmlRetorno, calls LerXml and copies what it needs. LerXml never
// raises: it answers false and keeps in Erro() the reason, with what was read before the
// failure left in place. One answer, one object, one thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/nfe/model/proc_dfe.h"
#include "platform/rtl/datetime.h"

namespace cte {

// The cancellation record of a situation answer.
struct TRetCancCTe {
  std::string versao;  // never filled by the reader
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  std::string chCTe;
  rtl::TDateTime dhRecbto = 0;
  std::string nProt;
};

class TRetConsSitCTe {
public:
  // protCTe is the processed-document builder of that version for "cteProc"/"CTe" in the
  // CT-e namespace.
  explicit TRetConsSitCTe(const std::string& versao);
  ~TRetConsSitCTe();

  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  rtl::TDateTime dhRecbto = 0;
  std::string chCTe;
  nfe::TProcDFe protCTe;
  TRetCancCTe retCancCTe;
  std::string nRec;
  std::string XMLprotCTe;  // the protCTe element as XML
  std::string XmlRetorno;

  // The processed events of the last LerXml; null before the first.
  TRetEventoCTeCollection* procEventoCTe() const { return procEventoCTe_.get(); }

  // In this order: versao, verAplic, tpAmb, cUF, nRec, cStat, xMotivo, dhRecbto, chCTe of
  // the root; for cStat 100, 101, 104, 150, 151 or 155 the protocol (XMLprotCTe, and protCTe
  // from its infProt, whose tpAmb must be "1" or "2"); retCancCTe.cStat set to 0 and, for
  // 101, 151 or 155, retCancCTe from infCanc (inside retCancCTe, or at the root); a new
  // procEventoCTe list with one item per procEventoCTe child, each read on its own (its
  // result ignored). True when read; false for an empty XmlRetorno, a text that does not
  // parse or a failed conversion (then the events are not read).
  bool LerXml();
  const std::string& Erro() const { return erro_; }

private:
  std::unique_ptr<TRetEventoCTeCollection> procEventoCTe_;
  std::string erro_;
};

}  // namespace cte

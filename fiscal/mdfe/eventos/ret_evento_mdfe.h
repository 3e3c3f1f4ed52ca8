// TRetEventoMDFe: reads the documents that carry MDF-e events: the authority's answer to an
// event request (retEventoMDFe), a processed event (procEventoMDFe: the signed request and
// the answer) and a bare request (eventoMDFe, or evento). The request goes into InfEvento
// and signature (a bare request's too: a stored one is signed), each result into one item
// of retEvento; tpAmb, cStat and xMotivo are those
// of the last result read. Elements are found by local name, the repeated groups of the
// detail (infDoc, infPag, Comp, infPrazo) by their exact name. LerXml never raises: it
// answers false and keeps the reason in Erro(), with what was read before the failure left
// in place. One answer, one object, one thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"

namespace dfe {
class TRUViXmlNode;
}

namespace mdfe {

class TRetEventoMDFe {
public:
  int64_t idLote = 0;
  std::string versao;  // of a procEventoMDFe root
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

  // True when XmlRetorno was read (a root of another name reads as nothing, true); false for
  // an empty text, a text that does not parse, a procEventoMDFe without its request, or a
  // content that does not convert.
  bool LerXml();
  const std::string& Erro() const { return erro_; }

private:
  void LerInfEvento(const dfe::TRUViXmlNode* no);
  void LerDetEvento(const dfe::TRUViXmlNode* no);
  void LerRetInfEvento(const dfe::TRUViXmlNode& no);

  std::string erro_;
};

struct TRetEventoMDFeCollectionItem {
  TRetEventoMDFe RetEventoMDFe;
};
using TRetEventoMDFeCollection = rtl::TOwnedCollection<TRetEventoMDFeCollectionItem>;

}  // namespace mdfe

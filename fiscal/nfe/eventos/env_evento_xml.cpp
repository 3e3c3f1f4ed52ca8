// TEventoNFe::LerXML and LerXMLFromString: one event of an event XML appended to the lot.
#include "fiscal/nfe/eventos/env_evento.h"

#include "fiscal/nfe/eventos/env_evento_internal.h"
#include "fiscal/nfe/eventos/ret_env_evento.h"

namespace nfe {

bool TEventoNFe::LerXML(const std::string& caminhoArquivo) {
  return LerXMLFromString(eventos::LerArquivoTexto(caminhoArquivo));
}

bool TEventoNFe::LerXMLFromString(const std::string& xml) {
  TRetEventoNFe leitor;
  leitor.XmlRetorno = xml;
  const bool lido = leitor.LerXml();

  // Appended whatever the result, holding what was read before a failure.
  TInfEventoCollectionItem& item = evento_.New();
  item.XML = xml;
  // The reader fills only the detail fields and groups of the event's type, and at most
  // one autXML.
  item.InfEvento = leitor.InfEvento;
  item.InfEvento.SetcOrgao(leitor.InfEvento.cOrgao());
  item.signature = leitor.signature;
  if (leitor.retEvento.Count() > 0) {
    item.RetInfEvento = leitor.retEvento.Items(0).RetInfEvento;
    item.RetInfEvento.chNFePend.Clear();
    item.RetInfEvento.NomeArquivo.clear();
  }
  return lido;
}

}  // namespace nfe

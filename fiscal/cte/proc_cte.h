// TProcCTe: the processed CT-e file, the signed document and the authority's protocol in one
// XML text under cteProc (CT-e), cteOSProc (CT-e OS), GTVeProc (GTV-e) or cteSimpProc
// (simplified CT-e), in the CT-e namespace. Every TCTe keeps one as procCTe with the protocol
// data of that document; the web services make their own, give it the signed CT-e in XML_CTe,
// the protCTe returned by the authority in XML_prot and the service version in Versao, and
// store what GerarXML writes. A second way builds the two texts from a CT-e file and a
// receipt-query or situation-query answer file, or from the protocol fields.
//
// GerarXML never raises for bad input: each problem is one alert in Gerador().ListaDeAlertas()
// (in the generator's alert format) and the result is false, with nothing written:
//   XR04 "CTe"               PathCTe does not exist
//   XR01 "ID/CTe"            the CT-e has no Id="CTe<key>"
//   XR06 "RECIBO/SITUAÇÃO"   field way without a key; "PROTOCOLO", "SITUAÇÃO": answer
//                            file missing
//   XR01 "PROTOCOLO/CTe"     a receipt answer's protCTe of another key or without nProt
//   XR05 "chCTe"             a situation answer of another key
//   XR07 "RECIBO/SITUAÇÃO"   both answer files given
//   XR01 "CTe", "protCTe"    only one of XML_CTe and XML_prot
//   XR02 "CTe", "SITUAÇÃO"   a document or answer that is not well-formed XML
//   XR03 "CTe"               XML_CTe holds no CTe, CTeOS, GTVe or CTeSimp element of the
//                            CT-e namespace declaring that namespace itself
// A copy copies every field, the generator's output, options and alerts. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TGerador;
}

namespace cte {

// The target namespace of the published CT-e schemas.
inline constexpr const char* kNamespaceCTe = "http://www.portalfiscal.inf.br/cte";

class TProcCTe {
public:
  // Every text empty, every number zero.
  TProcCTe();
  ~TProcCTe();
  TProcCTe(const TProcCTe& origem);
  TProcCTe& operator=(const TProcCTe& origem);

  // Receives the output (ArquivoFormatoXML) and the alerts.
  dfe::TGerador& Gerador() { return *gerador_; }
  const dfe::TGerador& Gerador() const { return *gerador_; }

  // Writes the processed file into Gerador().ArquivoFormatoXML(), on one line:
  //   <?xml version="1.0" encoding="UTF-8"?><ROOT versao="Versao" xmlns="CT-e namespace">
  //   DOCUMENT XML_prot</ROOT>
  // The root and the document element follow the model of the key (digits 21-22 of the
  // infCte Id in XML_CTe, 57 when they are not a number): 64 GTVeProc/GTVe, 67
  // cteOSProc/CTeOS, any other cteProc/CTe, or cteSimpProc/CTeSimp when the text holds no
  // CTe element. The document element is found by parsing XML_CTe and written as the parser
  // serialises it; XML_prot is written exactly as given. chCTe becomes the key.
  //
  // When XML_CTe and XML_prot are both empty they are first built: XML_CTe is the file
  // PathCTe, and XML_prot comes from the receipt answer PathRetConsReciCTe (its whole
  // protCTe whose chCTe is this key and whose nProt is set), from the situation answer
  // PathRetConsSitCTe (infCanc when its cStat is 101 and it has one, infProt otherwise; the
  // contents read from the parsed answer and written escaped) or, with neither path, from
  // the fields below (Id, tpAmb, verAplic, chCTe, dhRecbto with the standard offset of the
  // key's state, nProt, digVal, cStat, xMotivo; empty nProt and digVal left out; infFisco
  // with cMsg and xMsg only when there is a message). Texts are written escaped.
  //
  // True when the file was written; false with the alerts listed above otherwise.
  bool GerarXML();

  std::string PathCTe;             // CT-e file read when no texts are given
  std::string PathRetConsReciCTe;  // receipt-query answer file
  std::string PathRetConsSitCTe;   // situation-query answer file
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  std::string chCTe;
  rtl::TDateTime dhRecbto = 0;
  dfe::TFusoLido dhRecbtoFuso;  // the offset dhRecbto was read with
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  std::string Id;      // of the infProt element
  std::string Versao;  // written in the root and in protCTe
  int cMsg = 0;
  std::string xMsg;
  std::string XML_CTe;   // the signed CT-e
  std::string XML_prot;  // its protCTe

private:
  void Copiar(const TProcCTe& origem);
  void MontarTextos();
  std::string ProtocoloPorRecibo();
  std::string ProtocoloPorSituacao();
  std::string ProtocoloPorCampos() const;
  void Alertar(const std::string& id, const std::string& tag, const std::string& descricao,
               const std::string& mensagem);

  std::unique_ptr<dfe::TGerador> gerador_;
};

}  // namespace cte

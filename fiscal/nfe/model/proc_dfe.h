// TProcDFe: the authorisation protocol of one fiscal document (NF-e, CT-e or MDF-e) and the
// processed-document text the layouts define for an authorised document: the group element
// (nfeProc, cteProc, mdfeProc) holding the signed document followed by its protocol
// element (protNFe, protCTe, protMDFe). Only the four texts given to the constructor tell
// the documents apart. Every TNFe keeps one, with empty texts, as its protocol data
// (procNFe); the services make their own to compose the text they store. A plain value,
// copied whole; not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/grupo_opcional.h"
#include "platform/rtl/datetime.h"

namespace nfe {

class TProcDFe {
public:
  // All four texts empty: the protocol holder of a document model.
  TProcDFe() = default;
  // versao: the versao attribute value ("4.00"); nameSpace: a complete attribute text put
  // verbatim in the group's start tag (xmlns="http://www.portalfiscal.inf.br/nfe");
  // tagGrupo "nfeProc", tagDFe "NFe" and so on.
  TProcDFe(std::string versao, std::string nameSpace, std::string tagGrupo, std::string tagDFe);

  // Copies every public field below; the constructor texts stay.
  void Assign(const TProcDFe& source);

  // The processed-document text, without XML declaration, on one line:
  //   <Group NAMESPACE versao="V"><Tag xmlns...>...</Tag>PROT</Group>
  // where the Tag element is cut from XML_DFe (from "<Tag xmlns" to the next "</Tag>", so
  // a declaration or an enclosing wrapper of XML_DFe is dropped) and PROT is XML_prot.
  // When both XML_DFe and XML_prot are empty they are first built from PathDFe and one
  // protocol source: the fields below (no reply path), the batch-receipt reply
  // PathRetConsReciDFe (its "prot"+Tag whose key equals chDFe; none gives no protocol) or
  // the situation-query reply PathRetConsSitDFe (the cancellation block for cStat 101, 151
  // and 155, else infProt); both reply paths set give no protocol. Returns "" whenever the
  // document or the protocol is missing, or the document holds no "<Tag xmlns" element
  // with its end tag. A missing file raises rtl::Exception "Arquivo não encontrado"; a
  // document without an Id="<Tag>... key raises rtl::Exception "Numero da chave da
  // DFe:Nenhum valor informado" (nProt is then already reduced to its digits). A
  // batch-receipt reply that cannot be read gives "" without raising.
  std::string GerarXML();

  // The offset written after dhRecbto when the protocol is built from the fields: the
  // machine's (tzSistema, the default), the state's standard one (tzPCN; the state is the
  // first two letters of verAplic, or, when they are "SV", that of the key's state code) or
  // the configured text (tzManual).
  const dfe::TTimeZoneConf& TimeZoneConf() const { return forma_->timeZoneConf; }
  void SetTimeZoneConf(const dfe::TTimeZoneConf& valor) { forma_->timeZoneConf = valor; }

  std::string PathDFe;             // file of the signed document
  std::string PathRetConsReciDFe;  // file of a batch-receipt reply
  std::string PathRetConsSitDFe;   // file of a situation-query reply
  std::string Id;                  // infProt's Id as read; the note's writer writes it back
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  std::string chDFe;  // access key of the document
  rtl::TDateTime dhRecbto = 0;
  dfe::TFusoLido dhRecbtoFuso;  // the offset dhRecbto was read with
  std::string nProt;
  std::string digVal;
  int cStat = 0;
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
  std::string XML_DFe;   // the signed document text
  std::string XML_prot;  // the protocol element text

private:
  // What only GerarXML reads, apart: the protocol of every note read carries none of it.
  struct TForma {
    std::string versao;
    std::string nameSpace;
    std::string tagGrupo;
    std::string tagDFe;
    dfe::TTimeZoneConf timeZoneConf;
  };
  TGrupoOpcional<TForma> forma_;
};

}  // namespace nfe

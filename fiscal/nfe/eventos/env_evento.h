// TEventoNFe, the NF-e event request lot: an ordered list of events with a lot number,
// written as the envEvento message (GerarXml), and read back from an event XML (LerXML,
// LerXMLFromString), from INI text (LerFromIni) and from JSON (LerFromJSON). The writer
// never stops on content: size, occurrence and validity problems become texts in
// ListaDeAlertas and the XML is produced anyway; the caller decides. Signing and sending are
// the event service's. One lot, one thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"  // TSignature
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfe/eventos/evento_class.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// One event of the lot: the request, its signature, the authority's answer when known and
// the XML it was read from (LerXML).
struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};
using TInfEventoCollection = rtl::TOwnedCollection<TInfEventoCollectionItem>;

class TEventoNFe : public dfe::TRUViXmlWriter {
public:
  TEventoNFe();
  ~TEventoNFe() override;

  // Written as idLote (up to 15 digits).
  int64_t idLote() const { return idLote_; }
  void SetidLote(int64_t v) { idLote_ = v; }
  // The events, in the order they are written.
  TInfEventoCollection& Evento() { return evento_; }
  const TInfEventoCollection& Evento() const { return evento_; }
  // The layout version ("1.00" by default): the versao of envEvento, of every evento and
  // detEvento, and every verEvento.
  const std::string& Versao() const { return versao_; }
  void SetVersao(const std::string& v) { versao_ = v; }
  // The offset written after the local date-times (dhEvento, dhEmi, dhEntrega...): the
  // machine's at that moment (tzSistema, the default), the state's (tzPCN: the authority's
  // state for dhEvento, the author's for the others; 90, 91 and unknown codes count as DF)
  // or the configured one (tzManual).
  const dfe::TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }
  void SetTimeZoneConf(const dfe::TTimeZoneConf& v) { timeZoneConf_ = v; }
  // The message of the last GerarXml: no declaration, no line breaks.
  const std::string& XmlEnvio() const { return xmlEnvio_; }

  // Builds envEvento from the list, starting from an empty document and alert list, and
  // stores it in XmlEnvio; always true. Rewrites every event's InfEvento.id ("ID" + event
  // code + key digits + two-digit sequence; "ID de Evento inválido" when that is not 54
  // characters). The types whose texts keep their accents write their detail with
  // Opcoes().RetirarAcentos off, which is restored afterwards.
  bool GerarXml() override;

  using dfe::TRUViXmlWriter::ObterNomeArquivo;
  // The lot's file name for an event type: idLote + "-cce.xml", "-can-eve.xml" (cancellation
  // and cancellation by substitution) or "-man-des.xml" (the four recipient manifestations);
  // the letters and digits of the first event's chNFe + "-ped-epec.xml", "-ped-prorr.xml",
  // "-can-prorr.xml", "-comp-entr.xml", "-can-entr.xml" or "-ator-inter.xml" (an empty list
  // raises rtl::EArgumentOutOfRangeException). Any other type raises EventoException "Obter
  // nome do arquivo de Evento não Implementado!".
  std::string ObterNomeArquivo(dfe::RODAdUzodOrurov tipoEvento) const;

  // Appends one event read from an event XML file (procEventoNFe, evento, envEvento or
  // retEnvEvento): the file's text (a byte-order mark is skipped; text that is not UTF-8 is
  // read as Windows-1252) through LerXMLFromString. A missing or unreadable file raises
  // rtl::EFOpenError / rtl::EInOutError and appends nothing.
  bool LerXML(const std::string& caminhoArquivo);
  // Appends one item whatever happens, holding what the reply reader (ret_env_evento.h) found
  // before it stopped: the event with its detail, the signature, the first answer (without
  // its pending keys and file name) and `xml` itself. The reader's result: false for an
  // empty text or a failed read. idLote and Versao are not changed.
  bool LerXMLFromString(const std::string& xml);

  // Replaces the list with the events of an INI text, or of the file it names (a text
  // holding "[", "]" and "=" is INI text). With `cce` every event is a correction letter.
  // True when read. Raises EventoException "String INI informada não é válida." for a text
  // that is neither, "Arquivo: <name> não encontrado." for a missing file; a code that does
  // not convert (tpNF, indAceitacao, cCredPres) raises rtl::Exception "Valor string inválido
  // para <type>: <text>", leaving the events read so far. Other bad values read as their
  // defaults.
  bool LerFromIni(const std::string& iniOuArquivo, bool cce = false);

  // Replaces idLote, the list and Versao with the envEvento of a JSON text, or of the file
  // it names. True when read. Raises EventoException "String JSON informada não é válida"
  // (not JSON, or a missing file), "Objeto JSON incorreto ou inválido" (not an object),
  // "Objeto JSON incorreto. Chave \"envEvento\" não encontrada" and the same for "evento",
  // leaving the lot untouched; rtl::EJsonError for malformed JSON; a date that is not ISO
  // 8601 raises EventoException naming the key, and a code that does not convert (tpNF,
  // indAceitacao, indPag, cCredPres) rtl::Exception, leaving the events read so far.
  bool LerFromJSON(const std::string& jsonOuArquivo);

private:
  int64_t idLote_ = 0;
  TInfEventoCollection evento_;
  std::string versao_ = "1.00";
  dfe::TTimeZoneConf timeZoneConf_;
  std::string xmlEnvio_;
};

}  // namespace nfe

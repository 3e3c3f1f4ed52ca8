// TEventoCTe: the CT-e event request. GerarXml writes the one event of Evento as the
// eventoCTe message the authority's event service receives (infEvento with its Id and the
// detail group of the event type, and the Signature element once the event has one) into
// XmlEnvio; the event service signs it on infEvento and sends it. The readers fill Evento
// from an event XML (LerXML, LerXMLFromString) or from INI text (LerFromIni).
// The writer never stops on content: size, occurrence and validity problems become texts of
// ListaDeAlertas (in the form of the options' FormatoAlerta) and the XML is produced anyway;
// the caller decides. Signing and sending are the event service's. One request, one thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/eventos/evento_class.h"

namespace cte {

class TEventoCTe : public dfe::TRUViXmlWriter {
public:
  TEventoCTe();
  ~TEventoCTe() override;

  // The batch number; names the files of the batch-named events.
  int64_t idLote() const { return idLote_; }
  void SetidLote(int64_t v) { idLote_ = v; }
  TInfEventoCollection& Evento() { return evento_; }
  const TInfEventoCollection& Evento() const { return evento_; }
  // The layout version ("2.00", "3.00", "4.00"): versao of eventoCTe and versaoEvento of
  // detEvento (the event's own versaoEvento is not written).
  const std::string& Versao() const { return versao_; }
  void SetVersao(const std::string& v) { versao_ = v; }
  // Versao as of the last GerarXml; an unknown or empty text counts as ve200.
  TVersaoCTe VersaoDF() const { return versaoDF_; }
  // The offset written after the local date-times: the machine's at that moment
  // (tzSistema, the default), the state's standard one (tzPCN: for dhEvento the state of
  // cOrgao, 90 and 91 counting as DF; for the EPEC and delivery date-times detEvento.UF) or
  // the configured text (tzManual). A date-time still as read keeps the offset it was read
  // with (the model's *Fuso fields).
  const dfe::TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }
  void SetTimeZoneConf(const dfe::TTimeZoneConf& v) { timeZoneConf_ = v; }
  // The message of the last GerarXml, without line breaks.
  const std::string& XmlEnvio() const { return xmlEnvio_; }

  // Writes the event of Evento and stores it in XmlEnvio, starting from an empty document
  // and alert list; stores the Id it computes in the event's InfEvento.Id; true. More than
  // one event is refused: nothing is written, XmlEnvio is emptied, one alert says so and the
  // result is false. An empty Evento raises rtl::EArgumentOutOfRangeException.
  bool GerarXml() override;

  using dfe::TRUViXmlWriter::ObterNomeArquivo;
  // The file name of the request for an event type: idLote + "-cce.xml", "-can-eve.xml"
  // (cancellation and cancellation by substitution) or "-man-des.xml" (the recipient's
  // manifestations); the first event's 44-digit key + "-ped-epec.xml", "-ped-prorr.xml",
  // "-can-prorr.xml", "-comp-entr.xml" (teComprEntregaCTe) or "-can-entr.xml"
  // (teCancComprEntregaCTe), where a key that is not exactly 44 digits raises
  // EventoException and an empty list rtl::EArgumentOutOfRangeException. Any other type
  // raises EventoException "Obter nome do arquivo de Evento não Implementado!".
  std::string ObterNomeArquivo(dfe::RODAdUzodOrurov tipoEvento) const;

  // Appends one event read from an event XML file through LerXMLFromString (its bytes taken
  // as Windows-1252 only when they are not UTF-8 and it does not declare UTF-8). A missing
  // file raises rtl::EFOpenError "Arquivo: <path> não encontrado."; one past the parser's
  // size limit dfe::ERUViXmlException, before it is read.
  bool LerXML(const std::string& caminhoArquivo);
  // Appends one item whatever happens, holding what TRetEventoCTe read from the text (a
  // UTF-8 byte-order mark dropped for reading): the event with its detail, its signature,
  // the first result, and the text itself as received in XML. The result of that reading.
  // A text past the parser's size limit raises dfe::ERUViXmlException and appends nothing.
  bool LerXMLFromString(const std::string& xml);
  // Replaces Evento with the events of an INI text, or of the file it names (a text holding
  // "[", "]" and "=" is INI text); true. Raises EventoException "Arquivo: <path> não
  // encontrado." for a missing file and "String INI informada não é válida." for a text that
  // is neither; rtl::EConvertError for a date that does not parse.
  bool LerFromIni(const std::string& iniOuArquivo);

private:
  void GerarInfEvento(dfe::TRUViXmlNode& raiz, TInfEventoCollectionItem& item);
  void GerarDetEvento(dfe::TRUViXmlNode& infEvento, const TInfEvento& evento);
  // Each detail group after its descEvento.
  void GerarCCe(dfe::TRUViXmlNode& g, const TDetEvento& d);
  void GerarEPEC(dfe::TRUViXmlNode& g, const TDetEvento& d);
  void GerarGTV(dfe::TRUViXmlNode& g, const TDetEvento& d);
  void GerarEntrega(dfe::TRUViXmlNode& g, const TDetEvento& d, bool insucesso);
  void GerarInfEntrega(dfe::TRUViXmlNode& g, const TDetEvento& d);
  void GerarVincPgto(dfe::TRUViXmlNode& g, const TDetEvento& d);
  // rem and dest of a GTV document; ids: CNPJ, CPF, IE, UF, xNome.
  void GerarParte(dfe::TRUViXmlNode& doc, const char* nome, const TInfRemDest& parte,
                  const char* const (&ids)[5]);
  // The IE of the EPEC taker and of the GTV parties: only when it is given, "ISENTO" as it
  // is, otherwise its digits; checked against the state.
  void GerarIE(dfe::TRUViXmlNode& g, const char* id, const std::string& IE, const std::string& UF);
  // The date-time and the offset it was read with while it is still the value read, else
  // the configured offset of the state; "" for no date.
  std::string DataHora(rtl::TDateTime dt, const std::string& UF, const dfe::TFusoLido& lido) const;
  void Campo(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, const std::string& id,
             const std::string& tag, int min, int max, int ocorrencias,
             const dfe::TValorCampo& valor, const std::string& descricao = "");

  int64_t idLote_ = 0;
  TInfEventoCollection evento_;
  std::string versao_;
  TVersaoCTe versaoDF_ = ve200;
  dfe::TTimeZoneConf timeZoneConf_;
  std::string xmlEnvio_;
};

}  // namespace cte

// The MDF-e events: the model of one event as the issuer sends it (TInfEvento with its
// detail TDetEvento) and of its result (TRetInfEvento), and TEventoMDFe, the event request:
// GerarXml writes the first event of Evento as the eventoMDFe message (infEvento with its Id
// and the detail group of the event type, then the Signature once the event has one) into
// XmlEnvio; the event service signs it on infEvento and sends it. The readers fill Evento
// from a stored event (LerXML, LerXMLFromString, through TRetEventoMDFe) or from INI text
// (LerFromIni).
//
// The writer never stops on content: size, occurrence and validity problems become lines of
// ListaDeAlertas (in the options' FormatoAlerta) and the XML is produced anyway. Lists are
// rtl::TOwnedCollection (Items(i) outside the list raises rtl::EArgumentOutOfRangeException).
// The NF-e and CT-e have classes of the same names in their own namespaces. One request,
// one thread.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/auxiliar.h"  // TTimeZoneConf
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/xml_base.h"  // TSignature
#include "fiscal/core/xml_writer.h"
#include "fiscal/mdfe/model/mdfe.h"  // TinfPagCollection
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace mdfe {

// The errors of the event units (file names, the INI and XML loaders).
class EventoException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

// A fiscal document included in the manifest on the way (teInclusaoDFe).
struct TInfDocCollectionItem {
  int cMunDescarga = 0;
  std::string xMunDescarga;
  std::string chNFe;
};
using TInfDocCollection = rtl::TOwnedCollection<TInfDocCollectionItem>;

struct TInfViagens {
  int qtdViagens = 0;
  int nroViagem = 0;
};

// One flat record whose fields each event group uses in part.
struct TDetEvento {
  std::string descEvento;  // as read; the writer writes TInfEvento::DescEvento()
  std::string nProt;
  rtl::TDateTime dtEnc = 0;
  int cUF = 0;
  int cMun = 0;
  std::string xJust;
  std::string xNome;  // driver
  std::string CPF;    // driver
  int cMunCarrega = 0;
  std::string xMunCarrega;
  TInfDocCollection infDoc;
  TInfViagens infViagens;
  TinfPagCollection infPag;
  dfe::TIndicador indEncPorTerceiro = dfe::tiNao;
};

struct TInfEvento {
  std::string Id;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string CNPJCPF;
  std::string chMDFe;
  rtl::TDateTime dhEvento = 0;
  // The offset dhEvento was read with, written back while the value is unchanged.
  dfe::TFusoLido dhEventoFuso;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  int nSeqEvento = 0;
  std::string versaoEvento;
  TDetEvento detEvento;

  // The stored code when not 0, else the key's first two digits (0 when not a number).
  int cOrgao() const;
  void SetcOrgao(int v) { cOrgao_ = v; }
  // descEvento of the type, without accents ("Cancelamento"); "" for a type with none.
  std::string DescEvento() const;
  // The six-digit code; "" when the type has none.
  std::string TipoEvento() const;

private:
  int cOrgao_ = 0;
};

// The printable title of an event type ("CANCELAMENTO DO MDF-e"; "Não Definido").
std::string DescricaoTipoEvento(dfe::RODAdUzodOrurov tipo);

// The authority's result of one event; in a request item, XML is the processed event the
// event service built and NomeArquivo where it saved it.
struct TRetInfEvento {
  std::string Id;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cOrgao = 0;
  int cStat = 0;
  std::string xMotivo;
  std::string chMDFe;
  dfe::RODAdUzodOrurov tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  rtl::TDateTime dhRegEvento = 0;
  std::string nProt;
  std::string XML;
  std::string NomeArquivo;
};

struct TInfEventoCollectionItem {
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;  // the text LerXMLFromString read the item from
};
using TInfEventoCollection = rtl::TOwnedCollection<TInfEventoCollectionItem>;

struct TRetInfEventoCollectionItem {
  TRetInfEvento RetInfEvento;
};
using TRetInfEventoCollection = rtl::TOwnedCollection<TRetInfEventoCollectionItem>;

class TEventoMDFe : public dfe::TRUViXmlWriter {
public:
  TEventoMDFe();
  ~TEventoMDFe() override;

  // Not written by GerarXml.
  int64_t idLote() const { return idLote_; }
  void SetidLote(int64_t v) { idLote_ = v; }
  TInfEventoCollection& Evento() { return evento_; }
  const TInfEventoCollection& Evento() const { return evento_; }
  // versao of eventoMDFe and versaoEvento of detEvento; "3.00" also adds the UTC offset of
  // cOrgao's state to dhEvento (or, for a dhEvento read and unchanged since, the offset it
  // was read with). Empty after construction.
  const std::string& Versao() const { return versao_; }
  void SetVersao(const std::string& v) { versao_ = v; }
  const dfe::TTimeZoneConf& TimeZoneConf() const { return timeZoneConf_; }
  void SetTimeZoneConf(const dfe::TTimeZoneConf& v) { timeZoneConf_ = v; }
  // The text of the last GerarXml, without line breaks.
  const std::string& XmlEnvio() const { return xmlEnvio_; }

  // The first event of Evento (one request per event) into XmlEnvio, from an empty document
  // and alert list; its Id is stored in the event. True. An empty Evento raises
  // rtl::EArgumentOutOfRangeException.
  bool GerarXml() override;

  using dfe::TRUViXmlWriter::ObterNomeArquivo;
  // The first event's key + "-can-eve.xml", "-ped-eve.xml", "-inc-eve.xml", "-pag-eve.xml",
  // "-ser-eve.xml" or "-alt-eve.xml" by type; EventoException "Obter nome do arquivo de
  // Evento não Implementado!" for a type without a file, and also for a key that is not 44
  // digits (it would carry a path into the name).
  std::string ObterNomeArquivo(dfe::RODAdUzodOrurov tipoEvento) const;

  // Appends one item whatever happens, holding what TRetEventoMDFe read from the text; the
  // result of that reading.
  bool LerXMLFromString(const std::string& xml);
  // The file's text through LerXMLFromString; rtl::EFOpenError for a missing file, and
  // dfe::ERUViXmlException, before anything is appended, for a file past the XML size limit
  // (checked before it is read) or one that declares UTF-8 and is not.
  bool LerXML(const std::string& caminhoArquivo);
  // Replaces Evento with the events of an INI text, or of the file it names (a text holding
  // "[", "]" and "=" is INI text); true. EventoException "Arquivo: <path> não encontrado."
  // and "String INI informada não é válida."; the core's "Valor string inválido para
  // TIndicador: <v>" for a flag other than "0" and "1".
  bool LerFromIni(const std::string& iniOuArquivo);

private:
  void GerarInfEvento(dfe::TRUViXmlNode& raiz, TInfEventoCollectionItem& item);
  void GerarDetEvento(dfe::TRUViXmlNode& infEvento, const TInfEvento& evento);
  void GerarInfPag(dfe::TRUViXmlNode& g, const TinfPagCollection& pags);
  void Campo(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo, const std::string& id,
             const std::string& tag, int min, int max, int ocorrencias,
             const dfe::TValorCampo& valor, const std::string& descricao = "");

  int64_t idLote_ = 0;
  TInfEventoCollection evento_;
  std::string versao_;
  dfe::TTimeZoneConf timeZoneConf_;
  std::string xmlEnvio_;
};

}  // namespace mdfe

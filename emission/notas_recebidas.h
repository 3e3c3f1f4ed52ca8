// The monitor's duties over nota_importada, the table of the NF-e other companies issue to
// a monitored company: the distribution query by NSU that records them, the manifestation of
// awareness (event 210210), the download of the full XML of manifested notes, and the XML
// check of the monitor's menu. Toolkit-free: the monitor window hands in its NF-e component
// (configured for the company), the company's parametros values and its log, balloon,
// progress bar, message pump and pause through TAmbienteNotasRecebidas. Every value from the
// service's answers reaches the database as a bound parameter. Main thread only.
//
// A row's life: "N" recorded -> "M" manifested (answers 135, 573, 596) or "R" (650) or "C"
// (any other answer) -> "S" full XML stored, or "C" when the recipient differs or the note is
// cancelled at the authority. Sentinel rows ("S", no key) carry an answer's last NSU.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nfe {
class TRUViNFe;
struct TdocZipCollectionItem;
}  // namespace nfe

namespace ui {
class TMemo;
class TProgressModel;
}  // namespace ui

namespace emission {

struct TAmbienteNotasRecebidas {
  nfe::TRUViNFe* nfe = nullptr;  // configured for the company
  int empresa = 0;
  std::string cnpj;  // parametros.cnpj as stored
  std::string uf;    // parametros.uf
  ui::TMemo* memo = nullptr;  // lines "[dd/mm/yyyy hh:mm:ss] " + text
  ui::TProgressModel* progresso = nullptr;  // may be null
  // The notification-area balloon: error or information, title, text, time-out in ms.
  std::function<void(bool erro, const std::string& titulo, const std::string& texto, int ms)>
      Balao;
  // Lets the window messages run; and the pause between requests (2000 ms after each event,
  // 3000 ms after each download). Empty: nothing / no pause.
  std::function<void()> ProcessaMensagens;
  std::function<void(int ms)> Pausa;

  void Log(const std::string& texto) const;
};

// The first answer to a recipient event: its status, reason and the text a screen shows (one
// "name: value" line per field of the answer, lines separated by CR).
struct TRespostaManifestacao {
  int cStat = 0;  // 0 when no answer came back for the event
  std::string xMotivo;
  std::string Texto;
};

// Sends one recipient event (organ 91, batch 1) of type `tpEvento` (a dfe::RODAdUzodOrurov
// value: 210210, 210200, 210220 or 210240) for `chave` as `cnpj`, after emptying the
// component's notes and events; `xJust` the justification the layout requires of 210240.
// The component raises when the batch is not processed or nothing came back.
TRespostaManifestacao EnviaManifestacao(nfe::TRUViNFe& nfe, const std::string& chave,
                                        const std::string& cnpj, int tpEvento,
                                        const std::string& xJust = "");

// Records a distributed document that has a key as a new row "N" of `empresa`, made by the
// current user: numero and serie from the key, the summary's issuer, total, operation type
// and emission date, the document's XML and NSU; `horaConsulta` stamps the time of the
// monitor's query (the screen's query leaves it empty). Returns the key's characters 26 to 34.
std::string InsereDocumentoRecebido(int empresa, const nfe::TdocZipCollectionItem& doc,
                                    bool horaConsulta);

// `texto` taken literally inside a LIKE pattern ("%", "_" and "\" escaped).
std::string LiteralLike(const std::string& texto);

// The text without its leading "0"s; "" for zeros only or an empty text.
std::string RemoveZerosEsquerda(const std::string& texto);

// Links the company's outgoing notes (saidaentrada "S", no nota_importada yet) to the
// received row with the same key, and puts every row of that key in "S". common::EErroSQL on
// a database failure.
void VinculaNotasImportadas(int empresa);

// The distribution query from the company's last NSU (parametros_nota.ultimo_nsu, else its
// highest stored nsu), page after page until ultNSU reaches maxNSU. The documents of one
// answer and the new ultimo_nsu are stored in one transaction: ultimo_nsu moves only when
// every document of the answer is recorded, and an answer without an ultNSU stores nothing.
// A failure of the service or the database ends the pages with "Erro na consulta SEFAZ: ..."
// and an error balloon; the linking step and the starting-NSU query raise to the caller.
void ConsultaNSU(const TAmbienteNotasRecebidas& a);

// Event 210210 for the rows whose manifestation went out without a recorded answer (the
// send journal's pending events of nota_importada), then for up to 20 rows without
// data_manifesto, with a key and emitted less than 60 days ago; each written ahead before it
// goes out and its outcome recorded by codigo in the transaction that settles the journal. A
// failure of one row is logged and the row left as it was; a failure of the selection
// raises.
void ManifestaCiencia(const TAmbienteNotasRecebidas& a);

// The full XML of one key: stored on the company's row of that key and NSU ("S"), or every
// row of the key put in "C" when the recipient is not the company; "C" by NSU when the
// authority answers that the note is cancelled. Other failures raise.
void BaixaXMLPorChave(const TAmbienteNotasRecebidas& a, const std::string& chave, int64_t nsu);

// BaixaXMLPorChave for up to 20 rows in "M" with an NSU and a key, 3000 ms apart; a failure
// of one key is logged and the next follows.
void BaixaNotasManifestadas(const TAmbienteNotasRecebidas& a);

// The menu's XML check over every company: rows in "N", or in "S" without data_manifesto,
// whose XML loads no NF-e go back to "N". Returns the number that loaded.
int VerificaXMLNotasImportadas(nfe::TRUViNFe& nfe, ui::TProgressModel* progresso,
                               const std::function<void()>& processaMensagens);

}  // namespace emission

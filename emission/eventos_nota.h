// The events of an NF-e/NFC-e row on the send journal (envio_nota.h): the cancellation
// (110111) and the correction letter (110110) of the send dialog and the NF-e console, and
// their settlement by the protocol query of the note's key, which the roads run before a new
// event and the monitor's main cycle runs for the company's notes.
//
// How an event of a `nota` row ends, by what the authority answered:
//   registered (135 136 155)        the row records it (cancellation: "C" with the event's
//                                   protocol and processed XML; letter: "F") and the journal
//                                   row is settled, in one transaction
//   held already (573 101 151 218)  the protocol query settles it: the event it lists is
//                                   recorded as registered
//   any other refusal               the journal row is settled with the refusal; the row
//                                   stays as it was
//   no usable answer, or a failure  the journal row stays pending with the signed event;
//   after the write-ahead           nothing is told as refused, and the next road or cycle
//                                   asks the authority first
// A pending event the query does not find, while the authority answered about the note, is
// settled with what the query said: it never reached the authority. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emission/envio_nota.h"
#include "platform/rtl/datetime.h"

namespace nfe {
class TRUViNFe;
}

namespace emission {

class TForm_EnviarDFe;

// What the authority holds of one event, as the document's row records it.
struct TEventoRegistrado {
  int cStat = 0;            // the event's code (135, 136, 155), or 101 / 151 from a query
  std::string xMotivo;      // the reason of the whole answer (the lot's, or the query's)
  std::string chNFe;
  std::string nProt;
  rtl::TDateTime dhRegEvento = 0;
  std::string xml;          // the processed event (procEventoNFe); "" when none came back
  std::string retorno;      // the reply as it came
};

// The event of the component's lot about to go out, as the journal keeps it: key, Id, type,
// sequence, and `mensagem`, the signed lot message.
TEventoEnviado EventoDoLote(nfe::TRUViNFe& nfe, const std::string& mensagem);

// Binds the write-ahead of the component's next event lot (service TNFeEnvEvento) to row
// `codigo` of `tabela`: the event is committed to envio_evento, with `antes` run in the same
// transaction when given, before its first byte goes out.
std::unique_ptr<TEscritaAntecipada> EscritaAntecipadaEvento(
    nfe::TRUViNFe& nfe, const TTabelaEnvio& tabela, int codigo,
    std::function<void()> antes = {});

// How the first event of a lot's answer is taken.
enum class TRespostaEvento {
  Registrado,   // 135, 136, 155
  JaRegistrado, // 573 duplicate, 101 / 151 / 218 the note cancelled already: ask the query
  Recusado,     // any other code
  SemResposta,  // no answer for the event
};
TRespostaEvento ClassificaRespostaEvento(int cStat);

// The fate of one event of a `nota` row once a road or the query dealt with it.
struct TResultadoEvento {
  enum TDestino { Registrado, Recusado, Pendente, NaoEnviado } destino = NaoEnviado;
  int cStat = 0;            // the event's code in the answer (0 without one)
  std::string xMotivo;      // the event's reason
  std::string motivoLote;   // the lot's reason
  std::string retorno;      // the reply, for the screen
  TEventoRegistrado registro;  // when registered
  std::string erro;         // when pending or not sent: what failed
};

// Sends the component's one-event lot (lot 1) for row `codigo` of nota, written ahead, and
// settles its answer as the table above says; `grava` records a registration in the row
// (inside the transaction that settles the journal), `antes` runs with the write-ahead. An
// exception before the write-ahead is NaoEnviado with its text; after it, Pendente.
TResultadoEvento EnviaEventoNota(nfe::TRUViNFe& nfe, int codigo,
                                 const std::function<void(const TEventoRegistrado&)>& grava,
                                 std::function<void()> antes = {});

// The cancellation's columns of nota: "C", the key (kept as the row has it when
// `exigeChave`, and then only a row of that key is written), registration date, code, reason,
// protocol and processed event.
void GravaCancelamentoNota(int codigo, const TEventoRegistrado& r, bool exigeChave);
// The letter `carta` registered with sequence `sequencia`.
void GravaCartaCorrecao(int carta, int sequencia, const TEventoRegistrado& r);

// What the settlement of a row's pending events came to.
struct TLiquidacaoEventos {
  int registrados = 0, naoConstam = 0, semResposta = 0;
  bool cancelada = false;       // a cancellation of the row was registered
  TEventoRegistrado cancelamento;
  std::vector<std::string> linhas;  // one text per event
  bool Pendente() const { return semResposta > 0; }
  std::string Texto() const;
};
// Settles the pending events of nota row `codigo` (claimed by the caller) by the protocol
// query of their key, oldest first; the component's notes are emptied. Database failures
// pass out.
TLiquidacaoEventos LiquidaEventosNota(nfe::TRUViNFe& nfe, int codigo);

// The monitor's settlement of the current row (CADNFE._cod_nota, its company's parameters
// open) on a send dialog the caller created: configuration, claim, LiquidaEventosNota. The
// text to log; "" when nothing was pending. Raises only for database failures.
std::string LiquidaEventosNotaAtual(TForm_EnviarDFe& form);

}  // namespace emission

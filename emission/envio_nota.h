// The send journal: what makes every transmission to an authority (NF-e, NFC-e, CT-e, GNRE,
// NFS-e, the CF-e SAT sale and cancellation, and the events of all of them) safe against lost
// answers, failed writes, crashes and a second sender. One journal serves every family; a
// family's table is named by a TTabelaEnvio.
//
//  - One sender per row: TReservaEnvio claims the row (envio_dono, envio_reserva) with one
//    conditional update before anything is built or sent, so the send dialog of a
//    workstation and the monitor's duty, or two monitors on one database, never send one
//    document twice. A claim older than [envio] reserva seconds (common/settings.h), left by
//    a process that died, may be taken over.
//  - Written ahead: GravaEnvioPendente commits the key and the exact signed document to the
//    row, marked envio_pendente "S", before the first byte goes out; the mark is cleared in
//    the same statement that records the authority's answer about that document. An event
//    (cancellation, correction letter, manifestation...) is written ahead into envio_evento,
//    one row per event identifier, and settled by ResolveEvento in the transaction that
//    records its answer. TEscritaAntecipada binds the write-ahead to a fiscal component's
//    exchange, so that what is committed is what goes out.
//  - Recovered by key: a row that holds a document with the mark set, or a pending event,
//    went out with its fate unknown. It is settled by the family's query by key before
//    anything is rebuilt; a row that once held a key is never rebuilt under another.
//
// Statements run on the ERP connection (common::Cad().erp) in autocommit unless the caller
// opened a transaction, so each is committed when it returns. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/sql.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViDFe;
}

namespace emission {

// A table whose rows hold documents sent to an authority, and the columns the journal
// writes besides its own (envio_pendente, envio_dono, envio_reserva, and codigo, empresa).
// The names are identifiers of our own code, never outside input.
struct TTabelaEnvio {
  const char* tabela;
  const char* chave;      // the key or identifier the family's query asks by
  const char* documento;  // the exact bytes that went out
};
inline constexpr TTabelaEnvio kEnvioNota{"nota", "chave_nfe", "nfe_xml"};
inline constexpr TTabelaEnvio kEnvioCTe{"cte_emissao", "chave_cte", "xml_enviado"};
inline constexpr TTabelaEnvio kEnvioGNRE{"gnre", "id_guia", "xml_enviado"};

// This process as a claim names it: "<machine>:<pid>:<start time>".
const std::string& IdentificacaoProcesso();

class TReservaEnvio {
public:
  // Claims row `codigo` of `tabela` for this process. Not obtained when another process
  // holds a claim younger than the setting; db::EDatabaseError / common::EErroSQL pass out.
  // Inside a claim of the same row held here it is obtained at once and releases nothing.
  TReservaEnvio(const TTabelaEnvio& tabela, int codigo);
  // A row of nota.
  explicit TReservaEnvio(int codigo) : TReservaEnvio(kEnvioNota, codigo) {}
  // Releases a claim this object took; a failure to release is not raised (the claim then
  // runs out by itself).
  ~TReservaEnvio();
  TReservaEnvio(const TReservaEnvio&) = delete;
  TReservaEnvio& operator=(const TReservaEnvio&) = delete;

  bool Obtida() const { return obtida_; }
  // When not obtained: who holds the row and since when ("dd/mm/yyyy hh:nn:ss").
  const std::string& Dono() const { return dono_; }
  const std::string& Desde() const { return desde_; }
  // "<what> está sendo enviada por outro processo (<owner>, desde <since>)".
  std::string TextoEmUso(const std::string& oQue) const;

private:
  const TTabelaEnvio& tabela_;
  int codigo_;
  bool obtida_ = false;
  bool propria_ = false;  // taken by this object, which releases it
  std::string dono_, desde_;
};

// Commits the document about to be transmitted for row `codigo`: its key, the exact signed
// text, `outras` columns of the row (name and value; names of our own code) and the mark
// envio_pendente "S". Raises when the row could not be written: then nothing may be sent.
void GravaEnvioPendente(const TTabelaEnvio& tabela, int codigo, const std::string& chave,
                        const std::string& documento, const common::TParametrosSQL& outras = {});
// A row of nota, with its emission date.
void GravaEnvioPendente(int codigo, const std::string& chave, const std::string& xml,
                        rtl::TDateTime dataemissao);

// A refusal of the document itself: the authority holds nothing under its key, so the mark
// goes and the row gets back the key and document it had before the write-ahead (NULL for
// empty texts).
void DesfazEnvioPendente(const TTabelaEnvio& tabela, int codigo, const std::string& chaveAnterior,
                         const std::string& documentoAnterior);

// One event about a row's document, as it went out.
struct TEventoEnviado {
  std::string chave;     // the document's key, by which the family's query finds the event
  std::string idEvento;  // the event's own identifier ("ID" + type + key + sequence)
  std::string tipo;      // the event type ("110111")
  int sequencia = 1;
  std::string xml;       // the exact signed message
};

// Commits event `e` of row `codigo` as sent with its fate unknown (a new row of
// envio_evento, or the one of the same identifier taken again). Raises when it could not be
// written: then nothing may be sent.
void GravaEventoPendente(const TTabelaEnvio& tabela, int codigo, const TEventoEnviado& e);

// The authority's answer about event `idEvento` is recorded (registered, refused, or known
// already): the mark goes, with the code, reason, protocol and the answer kept. Run it in
// the transaction that records the answer in the document's row.
void ResolveEvento(const TTabelaEnvio& tabela, const std::string& idEvento, int cStat,
                   const std::string& motivo, const std::string& protocolo,
                   const std::string& xmlRetorno);

// An event that went out without a recorded answer.
struct TEventoPendente {
  int codigo = 0;  // the document's row
  TEventoEnviado evento;
  rtl::TDateTime dataEnvio = 0;
};
// Those of row `codigo`, oldest first.
std::vector<TEventoPendente> EventosPendentes(const TTabelaEnvio& tabela, int codigo);
// Those of the rows of company `empresa`, oldest first.
std::vector<TEventoPendente> EventosPendentesEmpresa(const TTabelaEnvio& tabela, int empresa);

// Binds the write-ahead to `componente` for the guard's life: each exchange of one of
// `servicos` (the class names of its requests, or the NFS-e services' MetodoDescricao) is
// handed to `gravar` with its message once built and before its first byte goes out; what
// `gravar` raises stops the exchange with nothing sent. Other exchanges (a status query, a
// receipt query) pass untouched. The component's earlier handler is put back at the end.
class TEscritaAntecipada {
public:
  using TGravar = std::function<void(const std::string& servico, const std::string& mensagem)>;
  TEscritaAntecipada(dfe::TRUViDFe& componente, std::vector<std::string> servicos,
                     TGravar gravar);
  ~TEscritaAntecipada();
  TEscritaAntecipada(const TEscritaAntecipada&) = delete;
  TEscritaAntecipada& operator=(const TEscritaAntecipada&) = delete;

  // Whether a message was committed: from then on the document may be at the authority,
  // and its fate is unknown until the answer is recorded.
  bool Gravada() const { return gravada_; }

private:
  dfe::TRUViDFe& componente_;
  std::function<void(const std::string&, const std::string&)> anterior_;
  bool gravada_ = false;
};

// The columns and the event table of the journal, added where missing (an ERP database
// older than the system's send journal). Needs the right to alter the tables;
// db::EDatabaseError passes out.
void AtualizaEstruturaEnvio();

}  // namespace emission

// The send journal of a document row (nota): what makes a transmission to an authority
// safe against lost answers, failed writes, crashes and a second sender.
//
//  - One sender per row: TReservaEnvio claims the row (envio_dono, envio_reserva) with one
//    conditional update before anything is built or sent, so the send dialog of a
//    workstation and the monitor's resend, or two monitors on one database, never send one
//    note twice. A claim older than [envio] reserva seconds (common/settings.h), left by a
//    process that died, may be taken over.
//  - Written ahead: GravaEnvioPendente commits the key and the exact signed document to the
//    row, marked envio_pendente "S", before the first byte goes out; the mark is cleared
//    only when the authority's answer about that document is recorded. A row that holds a
//    document with the mark set was transmitted with its fate unknown: it is settled by a
//    query by key before anything is rebuilt.
//
// Statements run on the ERP connection (common::Cad().erp) in autocommit, so each is
// committed when it returns. Main thread.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace emission {

// This process as a claim names it: "<machine>:<pid>:<start time>".
const std::string& IdentificacaoProcesso();

class TReservaEnvio {
public:
  // Claims row `codigo` for this process. Not obtained when another process holds a claim
  // younger than the setting; db::EDatabaseError / common::EErroSQL pass out.
  explicit TReservaEnvio(int codigo);
  // Releases a claim obtained here; a failure to release is not raised (the claim then
  // runs out by itself).
  ~TReservaEnvio();
  TReservaEnvio(const TReservaEnvio&) = delete;
  TReservaEnvio& operator=(const TReservaEnvio&) = delete;

  bool Obtida() const { return obtida_; }
  // When not obtained: who holds the row and since when ("dd/mm/yyyy hh:nn:ss").
  const std::string& Dono() const { return dono_; }
  const std::string& Desde() const { return desde_; }

private:
  int codigo_;
  bool obtida_ = false;
  std::string dono_, desde_;
};

// Commits the document about to be transmitted for row `codigo`: its key, the exact signed
// text, its emission date and the mark envio_pendente "S". Raises when the row could not be
// written: then nothing may be sent.
void GravaEnvioPendente(int codigo, const std::string& chave, const std::string& xml,
                        rtl::TDateTime dataemissao);

// The columns of the journal, added to nota where missing (an ERP database older than the
// system's send journal). Needs the right to alter the table; db::EDatabaseError passes out.
void AtualizaEstruturaEnvio();

}  // namespace emission

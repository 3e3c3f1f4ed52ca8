// E-mail of the ERP's commercial documents: a sales order ("PEDIDO"), a quote ("ORCAMENTO"),
// a purchase quotation to up to four suppliers ("ORCAMENTOCOMPRA"), a purchase ("COMPRA") or a
// service order ("ORDEM SERVICO") is read with its party and items and laid out as a
// fixed-pitch page in the e-mail dialog (Tform_email, opened by its registered name), which
// the user reviews and sends; any other kind text is an address for an empty contact
// message. Without a document code the prepared message of `Direto` goes at once
// (email_direto.h). Main thread only: uses TCad's general queries 1 and 2, closed on every
// way out.
#pragma once

#include <string>

#include "common/email_direto.h"

namespace common {

struct TDocumentoEmail {
  std::string Codigo;       // the document's code; "" for the direct send
  std::string Tipo;         // the kind, or the recipient of a contact message
  std::string MailCliente;  // not "": a sales order or quote goes to the desktop's mail program
  TEmailDireto Direto;      // the direct send's arguments
};

// Returns once the message was sent, shown or handed over. A header query that fails shows
// "Ocorreu um erro Anote: " with the statement and the cause; a party without an address
// shows "O cliente nº ... não possui endereço de email ..." (the supplier's for a purchase);
// both then raise rtl::EAbort. A service order whose client has no address ends quietly.
void EnviaEmailDocumento(const TDocumentoEmail& documento);

}  // namespace common

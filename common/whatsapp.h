// The WhatsApp message queue: screens and routines that want to tell a client something
// queue a row in `whatsap_disparo`; the monitor's dispatch later posts the queued rows of
// each company to the messaging webhook and marks them. Main thread only (TCad's queries).
#pragma once

#include <string>

namespace common {

// Queues one message for the client and tells whether a row was written. An empty `texto`
// takes title and body from the `whatsap_mensagem` template of `tipo` and `produto`; the
// first "#NOME" of the body, in any case, becomes `nome`. `empresa` 0 is the current
// company; an empty `data` is the server's date, otherwise a date text the server accepts.
// Nothing is queued (false, silently) when the company's "UTILIZA_DISPARO_WHATSAP" is "N",
// when the client is the current company's walk-in client, when the client's fone2 has 9
// characters or fewer, when there is no template, or when the same tipo, cliente, titulo,
// data and movimento is queued already. Every call first deletes the rows of all companies
// dated more than 30 days before the server's date. Database failures are raised (EErroSQL,
// db::EDatabaseError).
bool AgendaDisparoWhatsap(const std::string& tipo, const std::string& titulo,
                          const std::string& texto, const std::string& nome, int cliente,
                          int clienteContato, int movimento, int empresa,
                          const std::string& data = "", int produto = 0);

}  // namespace common

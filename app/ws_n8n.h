// The two calls of the system to the maker's workflow-automation webhooks: the dispatch of a
// company's queued WhatsApp messages (table whatsap_disparo) to the messaging webhook, and
// the report of a rejected fiscal note to the automation webhook. Hosts are settings
// (Settings().HostWebhookWhatsapp(), HostWebhookRelatorio()). Both use the caller's REST
// client and TCad's `erp` connection; main thread only.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace common {
struct TClienteRest;
}

namespace monitor {

// A webhook reply whose body is not JSON: nothing in it can be read.
class EWsN8N : public rtl::Exception {
public:
  using Exception::Exception;
};

// Posts up to ten queued messages of `empresa` (status "A", dated yesterday or today, not to
// the company's walk-in client, and only while the company has a messaging instance), in
// order of client, as one JSON array. A row whose number ("55" + fone2, digits) has 10 digits
// or fewer is set to "C" and left out; the batch goes even when it is empty. Webhook "code"
// 200: the rows sent become "F" and `resultado` "200". Any other code: every selected row
// becomes "C" and `resultado` is the reply as compact JSON. Nothing queued: `resultado`
// "100" and no request. Failures of the exchange or the database are raised (net::ENetError,
// common::EErroSQL, db::EDatabaseError), as is EWsN8N for a reply that is not JSON; the rows
// then stay as they were, except those already set to "C".
void DisparaMensagensWhatsapp(common::TClienteRest& rest, int empresa, const std::string& cnpj,
                              const std::string& responsavel, const std::string& fone_empresa,
                              const std::string& instancia, std::string& resultado);

// Reports a rejected note of the current company (its parametros.cnpj, TCad::_nomeusuario).
// `resultado` is the reply's "output", trimmed; when empty and the reply has a "code", the
// failure dialog shows "Problemas no acesso da API. COD: " + code + CR + "message" and
// `resultado` is "". Exchange failures raise net::ENetError; a reply that is not JSON, EWsN8N.
void ReportaErroNota(common::TClienteRest& rest, const std::string& codigo_erro,
                     const std::string& mensagem_erro, const std::string& tipo,
                     std::string& resultado);

// --- The posted texts -------------------------------------------------------------------------

// One queued message as the messaging webhook takes it.
struct TMensagemWhatsapp {
  std::string tipo;
  rtl::TDateTime data = 0;  // sent "yyyy-mm-dd"
  std::string hora;         // the row's time as text, e.g. "14:05:09"
  std::string cnpj;         // the company's, digits only
  std::string instancia;
  std::string fone_empresa;
  std::string fone;  // digits only, country code included
  std::string titulo;
  std::string mensagem;  // every CR LF pair is removed before it is escaped
  std::string responsavel;
  std::string status;
  std::string nome;
};

// The array element, in this member order and spacing, every value escaped as a JSON string:
//   {   "tipo": "T",     "data": "D",  ...     "status": "S",     "nome":"N" }
std::string MontaMensagemWhatsapp(const TMensagemWhatsapp& m);
// {"cnpj": "C","usuario_sistema": "U","tipo": "T","codigo_erro": "K","mensagem_erro": "M"}
std::string MontaRelatorioErroNota(const std::string& cnpj, const std::string& usuario_sistema,
                                   const std::string& tipo, const std::string& codigo_erro,
                                   const std::string& mensagem_erro);

}  // namespace monitor

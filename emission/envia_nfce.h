// The NFC-e send routines of the send dialog (enviar_dfe.h): the interactive send, the
// offline emission, the unattended resend of a note held in offline contingency, the XML
// generation, and the one writer of the authorisation outcome into the row. They work on
// the dialog's NF-e component and on the invoice row of CADNFE._cod_nota, and answer
// through RespostaEnvioDFe.
//
// Before anything is built the row is claimed for this process (envio_nota.h): a row
// another sender holds answers -1 "NOTA EM ENVIO!" and is left alone. The signed note is
// written ahead into the row (key, XML, the journal's mark) before the lot goes out, and an
// answer is given only once the row holds it.
//
// How a send ends, by what the authority answered (the rows' marks are those of
// registro_nota.h; "mark" is envio_pendente):
//   authorised                 1, "F" with its protocol and the authorised nfeProc, mark off
//   lot received / processing  4, "P", mark on
//   denied (110 301 302 303 205 919) 5, "D", mark off
//   duplicate (204)            "R" with the XML sent, then the protocol query settles it
//   duplicate, other key (539) -1, the row open again ("A") without key, receipt, protocol
//                              or XML, to be rebuilt; mark off
//   any other refusal          -1, the row stays as it was (a fresh note "A", without the
//                              key and XML written ahead) with the status code and reason
//                              recorded, one more attempt counted; mark off
//   no usable answer           the interactive send emits the note offline (F /
//                              "CONTINGENCIA" / -1) and the resend counts one more attempt;
//                              mark on, key and XML kept
// A row whose mark is on, or left "R" or "P", went to the authority with its fate unknown:
// the next send or resend asks about its key first and records what the authority holds
// (a key the authority does not know, 217, sends the stored XML again). A note is emitted
// offline only when the transmission failed or nothing usable came back; never after a
// refusal. A note already issued (in contingency, or sent without a recorded answer) is
// sent as it was issued, so its key and digest stay those the consumer and the authority
// hold; a stored XML that does not load stops the send ("XML armazenado da nota <n>
// inválido: <why>", one attempt counted) and is never rebuilt under another key.
//
// Main thread; no modal box is shown by the unattended resend.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace db {
class TQuery;
}

namespace emission {

class TForm_EnviarDFe;
struct RespostaEnvioDFe;

// The interactive send of the current row (the dialog's "enviar"). A row the authority has
// settled (authorised, cancelled, voided, denied) is not sent again: -1 "NOTA JÁ PROCESSADA
// PELA SEFAZ!" and the row untouched. A configuration failure
// shows "Não foi possível carregar as configurações. " + CR CR + the error, leaves -2 and
// ends with rtl::EAbort. A failed build ends with -1 "FALHA AO GERAR NOTA!" (the build
// showed why, or the text says what it raised); the rest answers in `resposta`. Prints the receipt at the end when the send
// succeeded or the note went offline (asking first when parametros.perguntaimprimenfce is
// "S").
void EnviaNFCe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
               const std::string& obsnota, RespostaEnvioDFe& resposta);

// The unattended resend of the current row, held in offline contingency or sent without a
// recorded answer (the rows AbreNotasContingencia selects). The caller sets
// _cod_nota, opens CADNFE.nota, qparametros and qparametros_nota for the row's company and
// gives a form it created (not shown). Never raises and never shows a box: every outcome is
// in `resposta`, whose retMsg is not empty whenever a step answered; after a transport
// failure it carries the transport layer's text as it came ("... 12002 - TimeOut de
// Requisição ..."). Stops before any configuration or network access when the company's
// certificate (parametros_nota.vencimento_cerficado) expires today or earlier (-1), when the
// row is neither an NFC-e in contingency nor one waiting for its answer (-2) or has used up
// its attempts (-1). The note goes as it was issued (its stored XML); each failed or
// refused transmission counts one more attempt and leaves it where it was.
void EnviaNFCeContingencia(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);

// The most failed attempts after which the resend leaves a note alone.
inline constexpr int kTentativasReenvio = 5;

// The rows of company :empresa the resend works (an SQL condition on `nota` with that one
// parameter): NFC-e (tipo 4) emitted offline (status "F", protocol "CONTINGENCIA", status
// code -1), and NFC-e not settled whose XML went to the authority without a recorded answer
// ("R", "P", or the journal's mark); never a row whose CF-e sale waits for its SAT device's
// answer (sat_sessao, acoes_cfe.h).
std::string CondicaoReenvioNFCe();

// Opens `q` (on the ERP connection) on the rows the contingency resend takes for company
// `empresa`, in order of codigo: those of CondicaoReenvioNFCe, dated today or earlier, with
// at most kTentativasReenvio failed attempts. Columns codigo, nota, tipo, movimento,
// chave_nfe, empresa, usuario, tentativas_envio. db::EDatabaseError passes out.
void AbreNotasContingencia(db::TQuery& q, int empresa);

// The resend's message as the monitor reports it: the first transport failure it names
// (compared in upper case: "12007 - " name not resolved, "12002 - " time-out, "12029 - "
// cannot connect, "ERRO HTTP:", "ERRO NAO CATALOGADO") gets CR and its explanation appended;
// any other message is returned unchanged.
std::string ClassificaRetornoContingencia(const std::string& mensagem);

// Builds, signs and validates the current row into the first note of the component, where
// the caller saves it; failures are shown in boxes and end quietly.
void GeraXMLNFCe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
                 const std::string& obsnota);

// Records the note held in the component as emitted in offline contingency: status "F",
// key the digits of its Id, receipt its Id, protocol "CONTINGENCIA", status code -1, digest
// "0", its XML and emission date; links the number to the order or receivables it came
// from, and sets ImprimirAposEnvio (asking first when perguntaimprimenfce is "S").
void EmiteNFCeOffline(TForm_EnviarDFe& form);

// Whether an outcome settles what the authority holds of the document written ahead.
enum class TPendenciaEnvio {
  Mantem,     // the journal's mark stays as it is (offline, in processing)
  Aberta,     // the authority holds the document but its answer is not recorded (204)
  Resolvida,  // the authority's answer about the document is recorded: the mark goes
};

// The one update of the current row's authorisation outcome: status, sincronizado "N",
// tipo (4 for the NFC-e routines, 2 for the NF-e console), the key, receipt, receipt date
// and time, emission date, the current time, status code (NULL for 0), reason, protocol,
// digest and XML, and the journal's mark. db::EDatabaseError and common::EErroSQL pass out.
void GravaRetornoNFCe(int codstatus, const std::string& status, const std::string& chave,
                      const std::string& recibo, const std::string& motivo,
                      const std::string& protocolo, const std::string& digval,
                      const std::string& xml, rtl::TDateTime dataemissao,
                      rtl::TDateTime datarecibo,
                      TPendenciaEnvio pendencia = TPendenciaEnvio::Mantem, int tipo = 4);

}  // namespace emission

// The monitor's contingency resend: the NFC-e rows (nota.tipo 4) that the point of sale
// emitted offline (status "F", protocol "CONTINGENCIA", status code -1) are sent again, one
// by one in the order of codigo, while they are dated today or earlier and have had at most
// emission::kTentativasReenvio (5) attempts, the rows emission::AbreNotasContingencia
// selects; the answer of each goes to a balloon of the tray icon and to the log, never to a
// modal box. While notes of the company have used up their attempts, the maker's support
// gets one ticket a day. Runs on the main thread, inside the main cycle or a menu command.
#pragma once

#include <functional>
#include <string>

namespace monitor {

class TForm_TelaQuorvantix;

// The answer of one resend: its message ("" when there is nothing to report) and whether
// the note came back authorised.
struct TRetornoReenvio {
  std::string Mensagem;
  bool Autorizada = false;
};
// Resends the note that the NF-e data module holds as current (CADNFE()._cod_nota, with its
// nota, qparametros and qparametros_nota open for the note's company) and returns its
// answer. Raises when the resend itself fails; the note's attempts and status are the
// routine's to record.
using TReenviaNota = std::function<TRetornoReenvio()>;
// Settles the pending events (the send journal's) of the note current in the NF-e data
// module, opened as for TReenviaNota, and returns the text to log ("" when nothing was
// pending). Raises when the settlement itself fails.
using TLiquidaEventos = std::function<std::string()>;

// The duty for the company of the current row of form.parametros. Lines of MemoDados, each
// after the time stamp: "Verificando contingencia..........", then either "Sem notas em
// contingencia para envio.........." or, per note, "Enviando nota em Contingência nº: " +
// nota + " Código:" + codigo and "Retorno SEFAZ envio de nota: " + the message, with a
// transport failure explained as emission::ClassificaRetornoContingencia does (and
// the balloon "NFCE: <nota> COM ERRO. VERIFIQUE!" CR "Tentativa de envio: <n>", of the
// warning kind, or of the information kind when the note was authorised), or "Erro ao
// enviar nota em Contingência: " + the failure (balloon "ENVIO DE NOTAS COM PROBLEMAS!"),
// the loop going on with the next note. When the company's certificate has expired no note
// is sent: one line and balloon "Atenção! Certificado digital da EMPRESA: <empresa> vencido
// em : dd/mm/yyyy". Sets Cad()._empresa and _usuario to each note's and leaves them so.
//
// parametros_nota.aviso_contingencia: NULL when no NFC-e of the company has used up its
// attempts (kTentativasReenvio or more); otherwise a ticket (gravaChamado on form.Rest,
// with the number of those notes and the date of the oldest) is opened when it is NULL or
// older than today, and it becomes today, also when the ticket failed (balloon "FALHA NA
// conexão COM SERVIDOR."). The heartbeat parametros_nota.monitorparado is written
// in every case. A selection that cannot be read logs its message and raises rtl::EAbort;
// other database failures raise as they are.
//
// Then, when `liquida` is given and the company's notes have events that went out without a
// recorded answer (one selection of the send journal; nothing else when there is none), each
// such note is made current and settled by `liquida`: the line "Consultando eventos
// pendentes da nota Código:" + codigo, then "Retorno SEFAZ eventos da nota: " + its text, or
// "Erro ao consultar eventos da nota: " + the failure.
void EnviaNotasContingencia(TForm_TelaQuorvantix& form, const TReenviaNota& reenvia,
                            const TLiquidaEventos& liquida = {});

}  // namespace monitor

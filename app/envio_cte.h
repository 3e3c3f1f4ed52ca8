// The CT-e queue's send road (TTarefasTransporte::EnviaFilaCTe and CancelaFilaCTe) on the
// send journal (emission/envio_nota.h): what each answer of the authority about a CT-e of
// cte_emissao means to its row. The duty claims the row, reads it again, asks about a CT-e
// it sent before by its key before anything is built, writes the signed CT-e ahead
// (chave_cte, xml_enviado, the mark) from the reception service's OnAntesDeTransmitir, and
// logs an outcome only once the row holds it.
//
// How a send ends ("mark" is envio_pendente; tentativas_envio is selected below 3):
//   answer                          row                                              attempts
//   100 150 authorised              "E", protocol, answer, mark off                  +1
//   103 105 in processing           "A", key and bytes, mark on                      =
//   204 duplicate                   the query by key settles it, as below
//   539 duplicate, other key        "X" with the reason, key and bytes kept, off     +1
//   110 205 301 302 303 denied      "X" with the reason, key and bytes kept, off     +1
//   any other refusal               "X" with the reason, key and bytes of before     +1
//                                   the write-ahead (none for a fresh CT-e), off
//   no usable answer, a time-out,   "A", key and bytes, mark on                      +1
//     a failure after the write-ahead
//   a failure before it             "X" "Exceção: ..." (a fresh CT-e not built)      +1
//   a database failure              as the last committed write left it              =
// A row with the mark on, or holding a key without authorisation, is asked about first:
//   100 150, the stored digest      "E" with the stored bytes, mark off              +1
//   100 150, another digest         "A" as it is: "XML diferente do autorizado"      +1
//   101 151 155 cancelled           "E" with both protocols, mark off                +1
//   217 unknown                     the stored bytes go again (loaded, never rebuilt)
//   103 105                         as it is                                          =
//   no usable answer                as it is                                          +1
//   any other code                  "X" with the reason, key and bytes kept, off     +1
// A stored CT-e that does not load stops its row as it is ("XML armazenado do CT-e <n>
// inválido: <why>", +1); one missing under a known key is asked about: authorised, the
// protocol is recorded without a document; otherwise the row stops ("... ausente: ...", +1).
//
// The cancellation (an event) goes through the event journal on the same row: a pending one
// is settled by the query by key first (101, or its event in the answer: registered;
// otherwise settled with what the query said and sent anew); a fresh one is written ahead
// from the event service's OnAntesDeTransmitir; 135 (134, 136) records
// protocolo_cancelamento and settles the event in one transaction; 631 (the authority holds
// the event) is settled by the query; any other refusal settles the event and the row is
// tried again on the next tick; no answer leaves the event pending.
#pragma once

#include <string>

namespace monitor {

enum class TRetornoCTe {
  Autorizado,        // 100, 150
  Cancelado,         // 101, 151, 155
  EmProcessamento,   // 103, 105
  Duplicidade,       // 204: the authority holds a CT-e under the key
  DuplicidadeChave,  // 539: it holds the number under another key
  Denegado,          // 110, 205, 301, 302, 303: it holds the CT-e, denied
  NaoConsta,         // 217: it holds nothing under the key
  SemResposta,       // 0: nothing usable came back
  Rejeitado,         // any other code
};

TRetornoCTe ClassificaRetornoCTe(int cStat);

// Whether an event answer means the authority registered the event (134, 135, 136).
bool EventoCTeRegistrado(int cStat);

// "XML armazenado do CT-e <numero> inválido: <motivo>" and "... ausente: <situacao>".
std::string TextoXMLInvalidoCTe(int numero, const std::string& motivo);
std::string TextoXMLAusenteCTe(int numero, const std::string& situacao);

}  // namespace monitor

// The GNRE send road of the transport duties (TTarefasTransporte::EnviaFilaGNRE): each guide
// goes alone in a batch through the send journal (emission/envio_nota.h, table gnre). The
// row is claimed, read again, and written ahead (id_guia, the batch as it goes out in
// xml_enviado, envio_pendente "S") from the reception's exchange before its first byte;
// the receipt of the reception's answer is committed to numero_recibo before the result is
// asked for under it; the result is recorded with the mark cleared in one statement, and
// success is logged only after that.
//
// How a guide's send ends, answer by answer ("mark" is envio_pendente):
//   reception 100 with a receipt  the receipt recorded, then the result asked for under it
//   result 402                    "E", id_guia, numero_recibo, data_pagamento NULL,
//                                 "GNRE enviada com sucesso", the batch kept; mark off
//   result 401, or no status      stays "A" with id_guia, batch and receipt; mark on: the next
//                                 cycle asks for the result under the receipt
//   reception other than 100,     "X" "Erro: <description>", id_guia and batch cleared (the
//   result other than 402/401/0   portal holds no guide); mark off
//   no usable reception answer,   stays "A" with id_guia and batch, no receipt; mark on. The
//   100 without a receipt, or     portal has no query by guide, and a batch sent again would
//   the receipt not recorded      issue a second payable guide: the row stops with a message
//                                 naming the guide, for the operator to check the portal,
//                                 and is never sent again by itself
//   no usable result answer       as 401
//   failure before anything went  "X" "Exceção: <message>" (an expired certificate, a guide
//   out                           that does not build, the portal's host not reached)
// A row with the mark on is never built again: with its receipt it is settled by the result
// query, without one it stays stopped until the operator records the receipt (the result
// query then settles it) or clears the mark (the guide is then built and sent anew).
//
// Main thread.
#pragma once

#include <string>

namespace monitor::transporte {

enum class TEtapaGNRE { Recepcao, Resultado };

enum class TDesfechoGNRE {
  Recebido,         // reception 100 with a receipt: the result is asked for under it
  SemRecibo,        // the batch went out and no receipt came back: stopped for the operator
  Recusado,         // the portal refused the batch or its guide: "X"
  Emitida,          // result 402: "E"
  EmProcessamento,  // result 401, or no status read: asked again in the next cycle
};

// What the answer of `etapa` with status `codigo` (0 when none was read) and receipt
// `recibo` (the reception's; ignored for the result) means for the row.
TDesfechoGNRE ClassificaGNRE(TEtapaGNRE etapa, int codigo, const std::string& recibo);

// Whether a failed exchange with the core's transport code `erroInterno` (the WinINet code
// of TDFeSSL::InternalErrorCode) ended before any byte of the request left: the host's name
// not resolved, no connection, or the TLS handshake refused.
bool NadaEnviadoGNRE(int erroInterno);

}  // namespace monitor::transporte

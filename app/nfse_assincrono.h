// The monitor's asynchronous NFS-e duty: the service notes of the cycle's company whose lote
// is still being processed (status "A", a lote receipt, status code other than 100, at most
// 3 send attempts) are queried one by one through the service-note dialog, unshown, when
// the company sends asynchronously; so are, whatever the method, the notes whose lote or
// cancellation went out without a recorded answer (the send journal's, envio_nota.h). An
// answer with a message raises a balloon and a log line: a warning when the query failed
// (retCod below 0), else of the information kind. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "emission/servico/enviar_nota_servico.h"

namespace monitor {

class TForm_TelaQuorvantix;

// The query of one note (by default the dialog's entry, emission/servico).
using TConsultaNotaServico = std::function<emission::TRespostaNotaServico(int codigo)>;
// The pause after each note (2000 ms by default); tests record it.
using TPausaNotaServico = std::function<void(uint32_t ms)>;

void VerificarNFSeAssincrono(TForm_TelaQuorvantix& form, const TConsultaNotaServico& consulta,
                             const TPausaNotaServico& pausa);

// The appended classification of a failed query's text, or "" (the first text contained,
// in capitals, decides).
std::string ClassificaRetornoNFSe(const std::string& retorno);

}  // namespace monitor

// The hand-over of a generated service note to its send road. The generator (nota_fiscal.h)
// builds the note; sending or querying it belongs to the send dialogs, which live in a module
// above this one (emission/servico), so the generator reaches them through this interface,
// given by the caller (TNotaFiscal::SetEntregaServico). Main thread only.
#pragma once

#include <string>

#include "emission/enviar_dfe.h"

namespace emission {

class IEntregaNotaServico {
 public:
  virtual ~IEntregaNotaServico() = default;

  // Sends (or queries) the nota row `codigo` of movement `movimento`; `naomostratela` runs the
  // action at once with no screen; `imprimir` prints after a successful send. The answer of
  // the road taken: the send dialog's triple, or the service-note dialog's (retCod 0 with an
  // empty message when its action ran, -1 and the message when it failed). Failures that the
  // dialogs do not answer are raised.
  virtual RespostaEnvioDFe Envia(int movimento, const std::string& codigo, bool naomostratela,
                                 bool imprimir) = 0;
  virtual RespostaEnvioDFe Consulta(int movimento, const std::string& codigo,
                                    bool naomostratela) = 0;
};

// Whether a hand-over's answer means the note went out: success, offline contingency or a lot
// held by the authority (the send dialog's 1, 3, 4), or an action that ran with nothing to
// report (0 without a message). A failure, a refusal, a denial or "nothing run" with its
// reason are not.
bool NotaServicoEntregue(const RespostaEnvioDFe& r);

}  // namespace emission

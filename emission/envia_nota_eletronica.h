// The send dispatch of an existing invoice row: an NFC-e goes through the send dialog
// (enviar_dfe.h), which sends it and shows the answer; every other model goes through the
// NF-e emission console, a screen of its own module reached through
// IConsoleNotaEletronica. The call returns when the dialog or console closes; the outcome
// is in the invoice row. Main thread only.
#pragma once

#include <string>

namespace emission {

class IComplementosEnviarDFe;
class TNotaFiscal;

// The NF-e emission console.
class IConsoleNotaEletronica {
public:
  virtual ~IConsoleNotaEletronica() = default;
  // Shows the console modally on the invoice `codigo` (Tag 2) and returns when it closes;
  // with `enviardireto` it sends on its first activation without waiting for the user.
  virtual void Abre(int movimento, int modelo_nota, const std::string& codigo, bool enviardireto,
                    const std::string& cpfcnpj, const std::string& obsnota) = 0;
};

// The console of the process, registered by the program at start-up (its screen on a
// desktop, the headless one otherwise) and used when a caller passes none; null unregisters.
// Not owned: the program keeps it alive while it is registered.
void RegistraConsoleNotaEletronica(IConsoleNotaEletronica* console);
IConsoleNotaEletronica* ConsoleNotaEletronica();

// Stores `codigo` as CADNFE._cod_nota, then runs the send of model `modelo_nota` (4: NFC-e
// in the dialog, asking the consumer's CPF when `pedecpf`, with the generator's _cpfcnpj and
// _obsnota and the company's utiliza_sat; any other: the console, `console` or else the
// registered one, with `naomostratela` as enviardireto). `complementos` is handed to the
// dialog (may be null). Without any console a model other than 4 raises rtl::Exception
// "Console de emissão de NF-e não disponível.".
void enviaNotaEletronica(const TNotaFiscal& gerador, int movimento, int modelo_nota,
                         const std::string& codigo, bool naomostratela, bool pedecpf,
                         IComplementosEnviarDFe* complementos = nullptr,
                         IConsoleNotaEletronica* console = nullptr);

}  // namespace emission

// The NFC-e builder: turns the current invoice row of the NF-e data module (CADNFE,
// common/dados_nfe.h: the `nota` row of _cod_nota with its items and payments, the
// company's `qparametros` row and the tax-transparency rates of `qibpt`) into the one note
// of an NF-e component, as an NFC-e (model 65). It only fills the model; generating,
// signing and validating the XML are the caller's. Besides the model it writes two things
// into the row: the next number when the row has none (kept even when the build fails
// later), and the consumer's document and observation when it asks for them. Needs the
// central data module (TCad) and CADNFE. Main thread only.
#pragma once

#include <string>

#include "platform/rtl/exceptions.h"

namespace nfe {
class TRUViNFe;
}

namespace emission {

// A failed build in non-interactive mode, with the text the interactive mode shows.
class EGeraNFCe : public rtl::Exception {
public:
  using Exception::Exception;
};

// What the send dialog passes to the build.
struct TOpcoesNFCe {
  // The operator may be asked for a final consumer's CPF/CNPJ (only when interactive and
  // the row has neither a document nor an authority status, and cpfcnpj is blank).
  bool pedecpf = false;
  // A consumer document the caller already has; when not blank nothing is asked (the
  // document itself comes from the row's cpf_cliente, where the invoice generator put it).
  std::string cpfcnpj;
  // Appended to the additional information when nothing is asked.
  std::string obsnota;
  // True: a failure is shown in a message box and GeraNFCe returns false. False (the
  // monitor's resend): it raises EGeraNFCe with the same text and nothing is asked.
  bool interativo = true;
};

// Empties the component's note list and builds the current row into one new note; the
// component's document model becomes NFC-e. The layout version, environment and form of
// emission are the component's configuration. True when built. On failure CADNFE.nota is
// closed and the text is "Atenção! ..." for a missing row, a blank product origin or a blank
// tax situation, otherwise "Erro ao gerar nota para envio: " + the cause.
bool GeraNFCe(nfe::TRUViNFe& componente, const TOpcoesNFCe& opcoes);

// The ICMS-ST summary of the current row's items for a final consumer,
// " Base de ICMS S.T: <base> - ICMS S.T: <value>;", or "" when there is none. Reads the
// items on the central data module's Qaux. db::EDatabaseError when the read fails.
std::string MontaObsICMSSTNFCe();

}  // namespace emission

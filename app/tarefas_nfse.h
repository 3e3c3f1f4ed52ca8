// TTarefasNFSe: the automatic NFS-e generation from receivables. For one company, every
// receivable received in the database server's current month from a client marked to get
// notes (cliente.geranota 1) and not yet linked to a note becomes a service note that the
// invoice generator builds and hands at once to its send road (the send dialog, or the
// service-note dialog when the company's NFSEX is "N"), unshown. One failing receivable is
// logged and the next one follows; a receivable whose note was made is linked to it
// (cod_notaservico) and never selected again. Before the receivables, the company's service
// notes that went out without a recorded answer (the send journal's mark, or a cancellation
// pending in envio_evento) are handed to their road again, which asks the authority about
// them first. Main thread only, like the window.
#pragma once

#include <string>

namespace emission {
class IComplementosEnviarDFe;
class IComplementosNotaServico;
class IEntregaNotaServico;
}  // namespace emission

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasNFSe {
public:
  TTarefasNFSe();

  // Always true (it ran); a failed selection of the receivables raises.
  bool GeraNFSeAutomatica(TForm_TelaQuorvantix& form, int empresa);

  // Where ERP.INI and the send dialogs' folders are, with a trailing '/' (the program's
  // folder by default).
  std::string PastaPrograma;
  // The complements of the two send roads; null (the default) runs them headless. Not owned.
  emission::IComplementosEnviarDFe* ComplementosDFe = nullptr;
  emission::IComplementosNotaServico* ComplementosNotaServico = nullptr;

private:
  // Each pending note of the company through `entrega`, one log line each.
  void AcertaPendentes(TForm_TelaQuorvantix& form, int empresa,
                       emission::IEntregaNotaServico& entrega);
};

}  // namespace monitor

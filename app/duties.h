// TTarefasMonitor: the duties that the monitor's cycles call in their places and that later
// modules bring (the NF-e set-up, the incoming documents, NFS-e, contingency, note totals,
// tax tables, the accountant portal, boletos, the transport queues). This base is the set in
// force until a duty's module lands: every call does nothing and logs nothing. A module
// derives from it and overrides the duties it brings; the window owns the one in use
// (TForm_TelaQuorvantix::SetTarefas). Calls run on the main thread, inside a tick, for the
// company that the window's `parametros` stands on (Cad()._empresa set to it); a duty that
// fails raises, and the cycle decides whether that ends the cycle or only the step.
#pragma once

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasMonitor {
public:
  virtual ~TTarefasMonitor() = default;

  // --- For each company of the main cycle, in this order ---
  // Configures the window's NF-e component for the company.
  virtual void CarregaConfiguracaoNFe(TForm_TelaQuorvantix&) {}
  // Manifestation of awareness, distribution query by NSU and download of the full XML of
  // the received notes; then their import into entry notes.
  virtual void ManifestaCiencia(TForm_TelaQuorvantix&) {}
  virtual void ConsultaNSU(TForm_TelaQuorvantix&) {}
  virtual void BaixaNotasManifestadas(TForm_TelaQuorvantix&) {}
  virtual void ImportaNotasEntrada(TForm_TelaQuorvantix&, int /*empresa*/) {}
  // NFS-e generation from receivables, and the asynchronous NFS-e queries.
  virtual void GeraNFSeAutomatica(TForm_TelaQuorvantix&, int /*empresa*/) {}
  virtual void VerificarNFSeAssincrono(TForm_TelaQuorvantix&) {}
  // Resend of the notes emitted in contingency.
  virtual void EnviaNotasContingencia(TForm_TelaQuorvantix&) {}
  // The company's note counters to the maker.
  virtual void EnviaTotalizadoresNota(TForm_TelaQuorvantix&) {}

  // --- After the company loop ---
  virtual void AtualizaTabelaNCM(TForm_TelaQuorvantix&) {}
  virtual void EnviaTagsContador(TForm_TelaQuorvantix&) {}
  virtual void EnviaDocumentosContador(TForm_TelaQuorvantix&) {}
  virtual void ProcessaBoletos(TForm_TelaQuorvantix&) {}

  // --- The transport tick ---
  // Its body, between the reconnection and the re-arming of the timers: the CT-e, GNRE and
  // CIOT queues of every company.
  virtual void CicloTransporte(TForm_TelaQuorvantix&) {}
};

}  // namespace monitor

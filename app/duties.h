// TTarefasMonitor: the duties that the monitor's cycles call in their places and that later
// modules bring (the NF-e set-up, the incoming documents, NFS-e, contingency, note totals,
// tax tables, the accountant portal, boletos, the transport queues). This base is the set in
// force until a duty's module lands: every call does nothing, logs nothing and returns
// false ("not run"), so that the window stamps no run time on its caption. A module derives
// from it and overrides the duties it brings, returning true; the window owns the one in use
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
  virtual bool CarregaConfiguracaoNFe(TForm_TelaQuorvantix&) { return false; }
  // Manifestation of awareness, distribution query by NSU and download of the full XML of
  // the received notes; then their import into entry notes.
  virtual bool ManifestaCiencia(TForm_TelaQuorvantix&) { return false; }
  virtual bool ConsultaNSU(TForm_TelaQuorvantix&) { return false; }
  virtual bool BaixaNotasManifestadas(TForm_TelaQuorvantix&) { return false; }
  virtual bool ImportaNotasEntrada(TForm_TelaQuorvantix&, int /*empresa*/) { return false; }
  // NFS-e generation from receivables, and the asynchronous NFS-e queries.
  virtual bool GeraNFSeAutomatica(TForm_TelaQuorvantix&, int /*empresa*/) { return false; }
  virtual bool VerificarNFSeAssincrono(TForm_TelaQuorvantix&) { return false; }
  // Resend of the notes emitted in contingency.
  virtual bool EnviaNotasContingencia(TForm_TelaQuorvantix&) { return false; }
  // The company's note counters to the maker.
  virtual bool EnviaTotalizadoresNota(TForm_TelaQuorvantix&) { return false; }

  // --- After the company loop ---
  virtual bool AtualizaTabelaNCM(TForm_TelaQuorvantix&) { return false; }
  virtual bool EnviaTagsContador(TForm_TelaQuorvantix&) { return false; }
  virtual bool EnviaDocumentosContador(TForm_TelaQuorvantix&) { return false; }
  virtual bool ProcessaBoletos(TForm_TelaQuorvantix&) { return false; }

  // --- The transport tick ---
  // Its body, between the reconnection and the re-arming of the timers: the CT-e, GNRE and
  // CIOT queues of every company.
  virtual bool CicloTransporte(TForm_TelaQuorvantix&) { return false; }
};

}  // namespace monitor

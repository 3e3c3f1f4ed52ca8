// TTarefasNFe: the monitor's NF-e duties in the main cycle, installed on the window with
// SetTarefas: the set-up of the window's NF-e component for each company (configura_nfe.h)
// and the resend of the NFC-e held in offline contingency (contingencia.h) through the send
// dialog's unattended resend. Main thread only, like the window.
#pragma once

#include <functional>
#include <string>

#include "app/contingencia.h"
#include "app/nfse_assincrono.h"
#include "app/duties.h"

namespace monitor {

class TTarefasNFe : public TTarefasMonitor {
public:
  // PastaPrograma the program's folder; ReenviaNota the send dialog's contingency resend.
  TTarefasNFe();
  TTarefasNFe(const TTarefasNFe&) = delete;
  TTarefasNFe& operator=(const TTarefasNFe&) = delete;

  // CarregaConfiguracaoNFe (configura_nfe.h) of form.nfe() with PastaPrograma + "ERP.INI"
  // and the window's parametros and parametros_nota.
  bool CarregaConfiguracaoNFe(TForm_TelaQuorvantix& form) override;
  // EnviaNotasContingencia (contingencia.h) with ReenviaNota and LiquidaEventos.
  bool EnviaNotasContingencia(TForm_TelaQuorvantix& form) override;
  // VerificarNFSeAssincrono (nfse_assincrono.h) with ConsultaNotaServico and PausaNotaServico.
  bool VerificarNFSeAssincrono(TForm_TelaQuorvantix& form) override;
  // The incoming-notes duties (emission/notas_recebidas.h) for the company at the window's
  // parametros row, on the window's NF-e component, log, balloon and progress bar; and the
  // automatic import of the company's downloaded notes into its memo
  // (emission/importador_nota_entrada.h).
  bool ManifestaCiencia(TForm_TelaQuorvantix& form) override;
  bool ConsultaNSU(TForm_TelaQuorvantix& form) override;
  bool BaixaNotasManifestadas(TForm_TelaQuorvantix& form) override;
  bool ImportaNotasEntrada(TForm_TelaQuorvantix& form, int empresa) override;

  // Where ERP.INI and the folder "Schemas/NFe/" are, with a trailing '/'; the send dialog
  // is given the same folder.
  std::string PastaPrograma;
  // The resend of one note. By default a send dialog that is never shown runs the send
  // routines' EnviaNFCeContingencia and the answer's message comes back.
  TReenviaNota ReenviaNota;
  // The settlement of one note's pending events: by default an unshown send dialog runs
  // emission::LiquidaEventosNotaAtual.
  TLiquidaEventos LiquidaEventos;
  // The query of one pending service note: by default the service-note dialog, unshown,
  // on the program's folder; and the pause after each note.
  TConsultaNotaServico ConsultaNotaServico;
  TPausaNotaServico PausaNotaServico;
  // The pause between two events (2000 ms) and two downloads (3000 ms) of the incoming-notes
  // duties: by default a sleep.
  std::function<void(int ms)> PausaNotasRecebidas;
};

}  // namespace monitor

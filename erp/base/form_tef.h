// TForm_TEF ("Pagamento TEF"): one card payment through the card terminal (platform/tef),
// configured from the first row of parametros_tef. The payment starts by itself one timer
// tick after the window shows; the terminal's messages reach the operator label, its log
// lines the hidden log, and the result (approval, NSU, network, receipts, authorisation
// code) stays in the fields for the caller to read once the window has closed. The terminal
// is always de-initialised and the window closed, also when the terminal raises. The
// toolkit-free model; the desktop view is registered with it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tef/terminal_tef.h"
#include "platform/ui/telas.h"

namespace erp {

class TForm_TEF : public ui::TTela {
public:
  TForm_TEF();

  // In.
  int pedido = 0;
  double valor = 0;
  int Modalidade = 0, TipoCartao = 0, Financiamento = 0;
  uint8_t Parcelas = 0;
  // Out.
  bool OK = false;
  std::string NSU, Rede, CNPJCredenciadora, ImagemComprovante1aVia, ImagemComprovante2aVia,
      CodigoAutorizacaoTransacao;
  // Passed on as a cancel request while the terminal waits.
  bool FCanceladoPeloOperador = false;

  std::string lMensagemOperador = "Carregando...";
  std::vector<std::string> mLog;
  bool mLogVisivel = false;
  std::string PastaTEF;  // the terminal's log and working folder; default "TEF" by the program

  // The caption of the modality, card type, financing and instalments.
  void FormShow();
  // The payment. Errors of the terminal propagate after the clean-up.
  void Timer1Timer();
  void lbTituloDblClick() { mLogVisivel = true; }

  std::function<void()> OnAtualiza;  // the view repaints now
  std::function<int(TForm_TEF&)> OnExibe;
  // Without a view the payment runs at once.
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();

private:
  void ConfiguraTEF();
  void LigaEventos();
  void AdicionaLog(const std::string& linha);
  void ExibeMensagem(const std::string& mensagem, tef::TTelaMensagem tela);
  void FinalizaOperacao(const tef::TResposta& r);
  void MostraDataHora();
  void Paga();
  void Encerra();

  std::unique_ptr<tef::ITerminalTef> tef_;
  tef::TPendencia pendente_ = tef::TPendencia::Confirmar;
  bool autoConfirma_ = false;
};

}  // namespace erp

// Small modal windows that return one choice or one value: the ICMS adjustment codes
// ("cod" out), the standard messages of a type ("tipo" in, the chosen codigo in the tag),
// the note type choice (rdTipoPedido and _cancelou out) and the simple-interest calculator
// ("valor" in, "valorfinal" out). Each closes with Esc. Toolkit-free models; the desktop
// views are registered with them. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/telas.h"

namespace erp {

// A code/description row of a lookup list.
struct TLinhaLista {
  std::string codigo, descricao;
};

class TForm_ListaCodigoAjuste : public ui::TTela {
public:
  TForm_ListaCodigoAjuste();
  std::vector<TLinhaLista> linhas;  // table codigo_ajuste, as the database returns it
  int atual = 0;                    // the current row
  // Reads the list. db::EDatabaseError on a failed query.
  void FormShow();
  // However the window closes: "cod" := the current row's code ("" for an empty list).
  void FormClose();
  std::function<int(TForm_ListaCodigoAjuste&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();
};

class TForm_Listamensagempadrao : public ui::TTela {
public:
  TForm_Listamensagempadrao();
  std::vector<TLinhaLista> linhas;  // mensagenspadrao of "tipo", by descricao
  void FormShow();
  // Double click on row `i`: the tag := its codigo (closes).
  void Escolhe(size_t i);
  // Esc: the tag := 0 (closes). "Fechar" leaves the tag as it is.
  void FormKeyPressEsc() { Tag = 0; }
  std::function<int(TForm_Listamensagempadrao&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();
};

class TForm_Mudatiponota : public ui::TTela {
public:
  static const std::vector<std::string>& Tipos();
  TForm_Mudatiponota();
  int rdTipoPedido = 1;  // "NFe  (55)" at design
  bool _cancelou = false;
  void FormShow() { _cancelou = false; }
  // "Cancelar" and Esc.
  void Cancela() { _cancelou = true; }
  std::function<int(TForm_Mudatiponota&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();
};

class TForm_JurosSobreJuros : public ui::TTela {
public:
  TForm_JurosSobreJuros();
  double valor = 0, juros = 0, valorfinal = 0;
  int vezes = 0;
  // "Calcular": valor x (1 + (vezes + 1) x juros / 100), simple interest over vezes + 1
  // periods; a negative vezes adds no interest.
  void Calcula();
  // "Limpar": juros, vezes and valorfinal emptied; valor kept.
  void Limpa();
  std::function<int(TForm_JurosSobreJuros&)> OnExibe;
  // "valor" in; "valorfinal" out (0 when nothing was calculated).
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();
  // Opens the registered window with `valor` and returns its final value: the hook
  // common::DialogoJurosSobreJuros.
  static double PeloNome(double valor);
};

}  // namespace erp

// TForm_direito ("Form_direito"): grants and removes the named rights of one profile (perf)
// or one user (user), set by the opener: a right is a verb of descricaodireito, a blank and a
// screen of tabeladireito ("PODE INCLUIR USUARIO"), stored in direito and logged under
// "DIREITO". Changing rights needs a supervisor or "PODE ALTERAR DIREITO". Works on TCad's
// ERP connection; main thread only.
#pragma once

#include <memory>

#include "platform/db/query.h"
#include "platform/ui/formulario.h"
#include "platform/ui/grid_model.h"

namespace erp {

class TForm_direito : public ui::TFormulario {
public:
  TForm_direito();

  int perf = 0;  // the profile edited, 0 none
  int user = 0;  // the user edited, 0 none
  ui::TControle& Edit2;  // search of the screens list
  ui::TControle& Edit3;  // search of the granted list
  db::TQuery qtabela, qdescricao, qdireito;
  ui::TDBGridModel DBGrid2, DBGrid4, DBGrid3;  // screens, verbs, granted

  void FormShow();
  void Button9Click();  // search the screens
  void Button8Click();  // search the granted rights
  void Button3Click();  // ">": the current verb on the current screen
  void Button7Click();  // ">>": every verb on the current screen
  void Button10Click(); // "Adicionar todos": every verb on every screen shown
  void Button4Click();  // "<": the current granted right
  void Button5Click();  // "<<": every granted right shown
  void Button1Click();  // "Ok (Ctrl+O)"
  void Button2Click();  // "Telas/Opera.": the screen "Form_TabelaDireito", when registered
  void Button11Click(); // "Direitos": the screen "Form_DescricaoDireito", when registered
  void Button6Click();  // "Cancelar (Esc)"
  void FormKeyPress(char& key);
  int ShowModal() override;
  // The screen with its Qt dialog (form_direito_view.cpp).
  static std::unique_ptr<ui::TTela> NovaComVista();

private:
  bool PodeAlterar();
  std::string Texto() const;
  bool JaConcedido(const std::string& texto);
  void Concede(const std::string& texto);
  void Fecha();
};

}  // namespace erp

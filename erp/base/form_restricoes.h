// TForm_Restricoes ("Restrições de acesso ao sistema"): marks, on a copy (Menu_Senha) of the
// ERP's main menu lent by the opener as the object "Menu_Principal", the options a profile
// (perfil) or a user (usuario) must not see, and stores them in restricoes: one row per
// option without sub-options of the second to fourth level, named by the option's name
// without its last character in capitals (what VerificaRestricaoTela compares). Saving
// replaces the profile's or the user's rows in one transaction and needs a supervisor or
// "PODE ALTERAR RESTRICOES". Works on TCad's ERP connection; main thread only.
#pragma once

#include <memory>

#include "platform/db/mem_table.h"
#include "platform/ui/formulario.h"
#include "platform/ui/menu.h"

namespace erp {

class TForm_Restricoes : public ui::TFormulario {
public:
  TForm_Restricoes();

  int perfil = 0;
  int usuario = 0;
  ui::TMenuItem* Menu_Principal = nullptr;  // not owned
  ui::TMenuItem Menu_Senha;
  db::TMemTable client;  // nome, nomecompleto, numero, caption, mostrar ("S"/"N")

  void FormShow();
  void SpeedButton1Click();  // "Restringir todas as opções"
  void SpeedButton2Click();  // "Liberar todas as opções"
  void SpeedButton3Click();  // "Salvar "
  void SpeedButton4Click();  // close
  void Mudar1Click();        // toggles the current row
  void Marcar_desmarcar(ui::TMenuItem& item);
  void SincronizaRestricoes();
  int ShowModal() override;
  // The screen with its Qt dialog (form_restricoes_view.cpp).
  static std::unique_ptr<ui::TTela> NovaComVista();

private:
  void Copia(const ui::TMenuItem& origem, ui::TMenuItem& destino, int nivel);
  void Linha(const std::string& nome, const std::string& completo, int numero,
             const std::string& caption);
  // Every copied option of levels 2 to 4 (with its level), depth first.
  template <class F>
  void Percorre(ui::TMenuItem& m, int nivel, F&& f);
  void Mostra(const std::string& nomecompleto, bool restrito);
};

}  // namespace erp

// TForm_Usuario ("Usuários", screen name "USUARIO"): the cadastre of the system's users on
// TAform. The password is typed into `edSenha` and stored scrambled (common/senhas.h) only
// when one was typed: the stored value is never unscrambled onto the screen. The app
// password goes into senha_internet as its lower-case MD5 hex; the point-of-sale PIN is six
// digits drawn from the system's random source and not used by another user. Users are
// deactivated, never deleted here. Works on TCad's ERP connection; main thread only.
#pragma once

#include <string>

#include "erp/base/aform.h"

namespace erp {

class TForm_Usuario : public TAform {
public:
  TForm_Usuario();

  ui::TControle& edSenha;         // "Senha": the new password, "" keeps the stored one
  ui::TControle& edSenhaApp;      // "Senha Internet / APP": "" keeps senha_internet
  ui::TControle& edPerfilFiltro;  // the search page's profile filter
  ui::TControle& edDescPerfilFiltro;
  ui::TControle& ckMostrarTodos;  // "Mostrar Todos"
  std::string ativo;              // the record's ativo when it was opened

  void FormCreate() override;
  void Button2Click() override;
  void bnovoClick() override;
  void balterarClick(bool doBotao = true) override;
  // Users are deactivated instead: the button and F3 are disabled.
  void bexcluirClick() override {}
  void Button1Click() override;
  void query1BeforePost() override;
  void Button5Click();  // "Gerar Senha"
  void Button7Click();  // "X": no PIN
  // F5 by the focused control (Foco): "empresa", "perfil", "setor", "caixa",
  // "edPerfilFiltro".
  void Localizar1Click();
  void perfilExit();
  void CriarEntregador1Click();
  void Imprimir1Click();  // "Imprimir crachá"

private:
  int PinLivre();
};

}  // namespace erp

// TForm_liberacaogeral: the supervisor release dialog ("Liberação com nível supervisor"),
// reduced to what the shared procedures need: a login and a password asked through
// ui::Ui().InputQuery, the user's look-up and the results `liberado` and `tecnico`.
// Main thread only.
#pragma once

#include <string>

namespace common {

class TForm_liberacaogeral {
public:
  // The permission asked for, shown above the login.
  std::string Label3 = "Permissão:\r\n PODE LIBERAR BLOQUEIO DE TELA";

  bool liberado = false;  // the release was granted
  bool tecnico = false;   // the releasing user is a technical user (usuario.tecnico "S")
  int _usuario = 0;       // the releasing user's code

  // Asks login and password until the release is granted (ui::mrOk) or an input box is
  // cancelled (ui::mrCancel, `liberado` false). An unknown login or password shows "Usuário
  // não encontrado! Verifique o login." and asks again. The release is granted to a
  // supervisor, a technical user, or a user or profile holding the right "PODE LIBERAR
  // BLOQUEIO DE TELA". db::EDatabaseError on a database failure.
  int ShowModal();

  // One confirmation of the dialog with the typed login and password.
  void Button1Click(const std::string& login, const std::string& senha);
};

}  // namespace common

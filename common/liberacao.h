// The supervisor release dialogs: TForm_liberacaogeral ("Liberação com nível supervisor")
// releases a locked record or an operation for a technical user; TForm_liberacaosupervisor
// ("Liberação de documentos ISO") releases ISO documents. Each asks a login and a password,
// finds the user by the password scrambled as stored and tells the caller whether that user
// may release. The toolkit-free half: the desktop view (erp/base) registers each under its
// class name; shown without a view, the login and password are asked through
// ui::Ui().InputQuery. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/telas.h"

namespace common {

class TForm_liberacaogeral : public ui::TTela {
public:
  TForm_liberacaogeral();

  // The permission asked for, shown above the login.
  std::string Label3 = "Permissão:\r\n PODE LIBERAR BLOQUEIO DE TELA";

  bool liberado = false;  // the release was granted
  bool tecnico = false;   // the releasing user is a technical user (usuario.tecnico "S")
  int _usuario = 0;       // the releasing user's code

  // Clears `liberado`.
  void FormShow();
  // Asks login and password until the release is granted (ui::mrOk) or the dialog is
  // cancelled (ui::mrCancel, `liberado` false). Without OnExibe the registered desktop view
  // of this class is used when there is one, else the input boxes. db::EDatabaseError on a
  // database failure.
  int ShowModal() override;
  std::function<int(TForm_liberacaogeral&)> OnExibe;

  // One confirmation with the typed login and password. An unknown login or password shows
  // "Usuário não encontrado! Verifique o login." and clears the results. The release is
  // granted to a supervisor, a technical user, or a user or profile holding "PODE LIBERAR
  // BLOQUEIO DE TELA"; a granted release writes the log row "LIBERACAO GERAL" ("I") with
  // "LIBEROU COMO SUPERVISOR." (supervisor or technical user) or "LIBEROU COM SENHA
  // SUPERVISOR." (by the right).
  void Button1Click(const std::string& login, const std::string& senha);
  // Cancelar: closes, `liberado` stays false.
  void Button2Click() {}
};

class TForm_liberacaosupervisor : public ui::TTela {
public:
  TForm_liberacaosupervisor();

  bool liberado = false;
  int usuario = 0;  // the releasing user's code

  void FormShow();
  // As TForm_liberacaogeral::ShowModal.
  int ShowModal() override;
  std::function<int(TForm_liberacaosupervisor&)> OnExibe;

  // The login in capitals. Granted to a supervisor, otherwise to a user or profile holding
  // "PODE LIBERAR IMPRESSO" (no technical-user rule); no log row.
  void Button1Click(const std::string& login, const std::string& senha);
  void Button2Click() {}
};

}  // namespace common

#include "common/liberacao.h"

#include "common/atividade.h"
#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/senhas.h"
#include "platform/db/query.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

const char* const kTitulo = "Liberação com nível supervisor";

}  // namespace

int TForm_liberacaogeral::ShowModal() {
  liberado = false;
  for (;;) {
    std::string login, senha;
    if (!ui::Ui().InputQuery(kTitulo, Label3 + "\r\n\r\nUsuário supervisor: ", login))
      return ui::mrCancel;
    if (!ui::Ui().InputQuery(kTitulo, "Senha:", senha, true)) return ui::mrCancel;
    Button1Click(login, senha);
    if (liberado) return ui::mrOk;
  }
}

void TForm_liberacaogeral::Button1Click(const std::string& login, const std::string& senha) {
  // An inactive user may not release anything, whatever rights the row still holds.
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select codigo, supervisor, perfil, tecnico from usuario\n"
      "where login = :login and senha = :senha and coalesce(ativo, 'S') <> 'N'");
  q.ParamByName("login").SetAsString(login);
  q.ParamByName("senha").SetAsString(CodificaSenha(senha));
  q.Open();
  if (q.IsEmpty()) {
    liberado = false;
    tecnico = false;
    _usuario = 0;
    CaixaMensagem("Usuário não encontrado! Verifique o login.", "", ui::mtCustom);
    return;
  }
  _usuario = q.FieldByName("codigo").AsInteger();
  tecnico = q.FieldByName("tecnico").AsString() == "S";
  liberado = q.FieldByName("supervisor").AsString() == "S" || tecnico ||
             VerificaDireito("PODE LIBERAR BLOQUEIO DE TELA", _usuario,
                             q.FieldByName("perfil").AsInteger(), true);
}

}  // namespace common

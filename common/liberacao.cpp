#include "common/liberacao.h"

#include <optional>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/senhas.h"
#include "platform/db/query.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

const char* const kTituloGeral = "Liberação com nível supervisor";
const char* const kTituloIso = "Liberação de documentos ISO";
const char* const kNaoEncontrado = "Usuário não encontrado! Verifique o login.";

struct TUsuarioLiberacao {
  int codigo = 0, perfil = 0;
  bool supervisor = false, tecnico = false;
};

// The user of that login and password (scrambled as stored); none shows kNaoEncontrado.
std::optional<TUsuarioLiberacao> ProcuraUsuario(const std::string& login, const std::string& senha) {
  // An inactive user may not release anything, whatever rights the row still holds. The
  // password is compared byte for byte: the column's collation would take "Ä" for "ä".
  db::TQuery q(&Cad().erp);
  q.SetSQL(
      "select codigo, supervisor, perfil, tecnico from usuario\n"
      "where login = :login and cast(senha as binary) = cast(:senha as binary)\n"
      "  and coalesce(ativo, 'S') <> 'N'");
  q.ParamByName("login").SetAsString(login);
  q.ParamByName("senha").SetAsString(CodificaSenha(senha));
  q.Open();
  if (q.IsEmpty()) {
    CaixaMensagem(kNaoEncontrado, "", ui::mtCustom);
    return std::nullopt;
  }
  TUsuarioLiberacao u;
  u.codigo = q.FieldByName("codigo").AsInteger();
  u.perfil = q.FieldByName("perfil").AsInteger();
  u.supervisor = q.FieldByName("supervisor").AsString() == "S";
  u.tecnico = q.FieldByName("tecnico").AsString() == "S";
  return u;
}

// Login and password through input boxes until `confirma` grants or a box is cancelled.
template <class F>
int PerguntaAteLiberar(F& form, const std::string& titulo, const std::string& permissao) {
  for (;;) {
    std::string login, senha;
    if (!ui::Ui().InputQuery(titulo, permissao + "Usuário supervisor: ", login))
      return ui::mrCancel;
    if (!ui::Ui().InputQuery(titulo, "Senha:", senha, true)) return ui::mrCancel;
    form.Button1Click(login, senha);
    if (form.liberado) return ui::mrOk;
  }
}

// The desktop view registered under the class's name, shown for a form made by hand; its
// results copied back by `copia`. Nothing (nullopt) when no view is registered.
template <class F, class C>
std::optional<int> PelaTelaRegistrada(F& form, const std::string& classe, C copia) {
  if (!ui::Telas().Registrada(classe)) return std::nullopt;
  ui::TTela* t = ui::Telas().Cria(classe);
  auto* vista = dynamic_cast<F*>(t);
  if (!vista || vista == &form || !vista->OnExibe) {
    if (t) ui::Telas().Libera(t);
    return std::nullopt;
  }
  copia(form, *vista, true);
  const int r = vista->ShowModal();
  copia(*vista, form, false);
  ui::Telas().Libera(t);
  return r;
}

}  // namespace

TForm_liberacaogeral::TForm_liberacaogeral() {
  Caption = kTituloGeral;
  Name = "Form_liberacaogeral";
}

void TForm_liberacaogeral::FormShow() { liberado = false; }

int TForm_liberacaogeral::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  const auto r = PelaTelaRegistrada(
      *this, "TForm_liberacaogeral",
      [](const TForm_liberacaogeral& de, TForm_liberacaogeral& para, bool ida) {
        if (ida) {
          para.Label3 = de.Label3;
          return;
        }
        para.liberado = de.liberado;
        para.tecnico = de.tecnico;
        para._usuario = de._usuario;
      });
  if (r) return *r;
  return PerguntaAteLiberar(*this, kTituloGeral, Label3 + "\r\n\r\n");
}

void TForm_liberacaogeral::Button1Click(const std::string& login, const std::string& senha) {
  const auto u = ProcuraUsuario(login, senha);
  if (!u) {
    liberado = false;
    tecnico = false;
    _usuario = 0;
    return;
  }
  _usuario = u->codigo;
  tecnico = u->tecnico;
  const bool proprio = u->supervisor || u->tecnico;
  liberado = proprio || VerificaDireito("PODE LIBERAR BLOQUEIO DE TELA", u->codigo, u->perfil, true);
  if (liberado)
    RegistraLog("LIBERACAO GERAL", "I",
                proprio ? "LIBEROU COMO SUPERVISOR." : "LIBEROU COM SENHA SUPERVISOR.");
}

TForm_liberacaosupervisor::TForm_liberacaosupervisor() {
  Caption = kTituloIso;
  Name = "Form_liberacaosupervisor";
}

void TForm_liberacaosupervisor::FormShow() { liberado = false; }

int TForm_liberacaosupervisor::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  const auto r = PelaTelaRegistrada(
      *this, "TForm_liberacaosupervisor",
      [](const TForm_liberacaosupervisor& de, TForm_liberacaosupervisor& para, bool ida) {
        if (ida) return;
        para.liberado = de.liberado;
        para.usuario = de.usuario;
      });
  if (r) return *r;
  return PerguntaAteLiberar(*this, kTituloIso, "");
}

void TForm_liberacaosupervisor::Button1Click(const std::string& login, const std::string& senha) {
  const auto u = ProcuraUsuario(rtl::AnsiUpperCase(login), senha);
  if (!u) {
    liberado = false;
    usuario = 0;
    return;
  }
  usuario = u->codigo;
  liberado = u->supervisor || VerificaDireito("PODE LIBERAR IMPRESSO", u->codigo, u->perfil, true);
}

}  // namespace common

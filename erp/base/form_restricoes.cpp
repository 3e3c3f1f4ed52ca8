#include "erp/base/form_restricoes.h"

#include "common/atividade.h"
#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "erp/menu_principal.h"
#include "platform/rtl/exceptions.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/strings.h"

namespace erp {

TForm_Restricoes::TForm_Restricoes() {
  Caption = "Restrições de acesso ao sistema";
  client.AddFieldDef("nome", db::TFieldType::ftString, 100);
  client.AddFieldDef("nomecompleto", db::TFieldType::ftString, 100);
  client.AddFieldDef("numero", db::TFieldType::ftInteger);
  client.AddFieldDef("caption", db::TFieldType::ftString, 200);
  client.AddFieldDef("mostrar", db::TFieldType::ftString, 1);
}

int TForm_Restricoes::ShowModal() {
  // Its Qt window comes later: without one it refuses instead of showing nothing.
  if (!OnShowModal) throw rtl::Exception("Janela de restrições de acesso não disponível.");
  FormShow();
  return TTela::ShowModal();
}

void TForm_Restricoes::Linha(const std::string& nome, const std::string& completo, int numero,
                             const std::string& caption) {
  client.Append();
  client.FieldByName("nome").SetAsString(nome);
  client.FieldByName("nomecompleto").SetAsString(completo);
  client.FieldByName("numero").SetAsInteger(numero);
  client.FieldByName("caption").SetAsString(caption);
  client.FieldByName("mostrar").SetAsString("S");
  client.Post();
}

void TForm_Restricoes::Copia(const ui::TMenuItem& origem, ui::TMenuItem& destino, int nivel) {
  for (const auto& o : origem.Items) {
    ui::TMenuItem& d = destino.Add();
    d.Caption = o->Caption;
    if (o->Caption != "-") d.Name = o->Name;
    d.Tag = o->Tag;
    if (nivel == 1) {
      Linha("", "", 0, o->Caption);
    } else if (o->Caption != "-" && o->Items.empty() && !o->Name.empty()) {
      Linha(rtl::UpperCase(o->Name.substr(0, o->Name.size() - 1)), rtl::UpperCase(o->Name), o->Tag,
            o->Caption);
    }
    if (o->Caption != "-" && o->Items.empty())
      d.OnClick = [this](ui::TMenuItem& item) { Marcar_desmarcar(item); };
    if (nivel < 4) Copia(*o, d, nivel + 1);
  }
}

template <class F>
void TForm_Restricoes::Percorre(ui::TMenuItem& m, int nivel, F&& f) {
  for (auto& i : m.Items) {
    if (nivel >= 2) f(*i, nivel);
    if (nivel < 4) Percorre(*i, nivel + 1, f);
  }
}

void TForm_Restricoes::FormShow() {
  client.CreateDataSet();
  client.SetIndexFieldNames("nome");
  Menu_Senha.Items.clear();
  if (!Menu_Principal) Menu_Principal = static_cast<ui::TMenuItem*>(Objeto("Menu_Principal"));
  if (!Menu_Principal) Menu_Principal = MenuPrincipalEmUso();
  if (Menu_Principal) Copia(*Menu_Principal, Menu_Senha, 1);
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select nome from restricoes where perfil = :perfil order by nome");
  q.ParamByName("perfil").SetAsInteger(perfil);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const std::string nome = q.FieldByName("nome").AsString();
    Percorre(Menu_Senha, 1, [&](ui::TMenuItem& i, int) {
      for (const char* s : {"1", "2", "3"})
        if (rtl::AnsiSameText(i.Name, nome + s)) i.Checked = true;
    });
    if (client.Locate("nome", {nome})) {
      client.Edit();
      client.FieldByName("mostrar").SetAsString("N");
      client.Post();
    }
  }
  client.First();
}

void TForm_Restricoes::Mostra(const std::string& nomecompleto, bool restrito) {
  if (!client.Locate("nomecompleto", {nomecompleto}, db::loCaseInsensitive)) return;
  client.Edit();
  client.FieldByName("mostrar").SetAsString(restrito ? "N" : "S");
  client.Post();
}

void TForm_Restricoes::Marcar_desmarcar(ui::TMenuItem& item) {
  item.Checked = !item.Checked;
  Mostra(item.Name, item.Checked);
}

void TForm_Restricoes::Mudar1Click() {
  if (!client.Active() || client.IsEmpty()) return;
  client.Edit();
  client.FieldByName("mostrar").SetAsString(client.FieldByName("mostrar").AsString() == "S" ? "N"
                                                                                          : "S");
  client.Post();
}

void TForm_Restricoes::SincronizaRestricoes() {
  Percorre(Menu_Senha, 1, [&](ui::TMenuItem& i, int) {
    if (i.Caption != "-" && i.Items.empty() && !i.Name.empty()) Mostra(i.Name, i.Checked);
  });
  client.First();
}

void TForm_Restricoes::SpeedButton1Click() {
  if (common::Pergunta("Deseja realmente restringir todas as opções de acesso deste módulo para "
                       "o perfil/usuário?",
                       "Restrição total"))
    Percorre(Menu_Senha, 1, [](ui::TMenuItem& i, int nivel) {
      if (i.Caption != "-" && (i.Items.empty() || nivel == 4)) i.Checked = true;
    });
  SincronizaRestricoes();
}

void TForm_Restricoes::SpeedButton2Click() {
  if (common::Pergunta("Deseja realmente liberar todas as opções de acesso deste módulo para o "
                       "perfil/usuário?",
                       "Liberar todas opções"))
    Percorre(Menu_Senha, 1, [](ui::TMenuItem& i, int) {
      if (i.Caption != "-") i.Checked = false;
    });
  SincronizaRestricoes();
}

void TForm_Restricoes::SpeedButton3Click() {
  const common::TCad& cad = common::Cad();
  if (!common::VerificaDireito("PODE ALTERAR RESTRICOES", cad._usuario, cad._perfil, true)) return;
  db::TConnection& erp = common::Cad().erp;
  const bool propria = !erp.InTransaction();
  try {
    if (propria) erp.StartTransaction();
    int perfilGravado = perfil;
    if (usuario < 1) {
      common::ExecutaSQL("delete from restricoes where perfil = :perfil", "E", {{"perfil", perfil}});
    } else {
      common::ExecutaSQL("delete from restricoes where usuario = :usuario", "E",
                         {{"usuario", usuario}});
      perfilGravado = 0;
    }
    for (client.First(); !client.Eof(); client.Next()) {
      // Top-level rows hold only a caption: they are never stored.
      if (client.FieldByName("mostrar").AsString() != "N" ||
          client.FieldByName("nome").AsString().empty())
        continue;
      common::ExecutaSQL(
          "insert into restricoes (perfil, usuario, empresa, form, nome) values (:perfil, "
          ":usuario, :empresa, :form, :nome)",
          "E",
          {{"perfil", perfilGravado}, {"usuario", usuario}, {"empresa", cad._empresa},
           {"form", client.FieldByName("numero").AsInteger()},
           {"nome", client.FieldByName("nome").AsString()}});
    }
    if (propria) erp.Commit();
  } catch (const rtl::Exception& e) {
    if (propria) erp.Rollback();
    common::MensagemFalha(std::string("Erro:") + e.what());
  }
  SincronizaRestricoes();
}

void TForm_Restricoes::SpeedButton4Click() {
  Close();
  Release();
}

}  // namespace erp

#include "erp/base/form_usuario.h"

#include <random>

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/filtro_consulta.h"
#include "common/senhas.h"
#include "common/sql.h"
#include "common/telas.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/strings.h"
#include "platform/ui/telas.h"

namespace erp {

namespace {

void Mensagem(const std::string& texto) { common::CaixaMensagem(texto, "", ui::mtInformation); }

}  // namespace

TForm_Usuario::TForm_Usuario()
    : edSenha(Adiciona("edSenha", ui::TTipoControle::tcEdit)),
      edSenhaApp(Adiciona("edSenhaApp", ui::TTipoControle::tcEdit)),
      edPerfilFiltro(Adiciona("edPerfilFiltro", ui::TTipoControle::tcMoeda)),
      edDescPerfilFiltro(Adiciona("edDescPerfilFiltro", ui::TTipoControle::tcEdit)),
      ckMostrarTodos(Adiciona("ckMostrarTodos", ui::TTipoControle::tcCheckBox)) {
  Caption = "Usuários";
  _nomeForm = "USUARIO";
  query1.SetSQL("select * from usuario");
  edSenha.Text.clear();
  ckMostrarTodos.Text = "Mostrar Todos";
  for (const char* campo : {"nome", "login", "ativo", "supervisor", "perfil", "setor", "empresa",
                            "caixa", "email", "fone", "trocarsenha", "senha_pdv"})
    Adiciona(campo, ui::TTipoControle::tcEdit);
  struct TColuna {
    const char* campo;
    const char* titulo;
  };
  for (const TColuna& c : {TColuna{"codigo", "Código"}, {"empresa", "Empresa"}, {"login", "Login"},
                           {"ativo", "Ativo"}, {"online", "Online"}, {"sem_app", "Sem app"},
                           {"data", "Data"}, {"supervisor", "Supervisor"},
                           {"multiempresa", "Multi-empresa"}, {"fone", "Fone"},
                           {"email", "Email"}, {"device", "Device"}})
    DBGrid1.AddColumn(c.campo, c.titulo);
  bexcluir.Enabled = false;
  for (auto& item : PopupMenu1.Items)
    if (item->Name == "Exclur1") item->Enabled = false;
}

void TForm_Usuario::FormCreate() {
  TAform::FormCreate();
  _query = &common::Cad().usuario;
}

void TForm_Usuario::Button2Click() {
  TAform::Button2Click();
  std::string base = "select * from usuario";
  const std::string& nome = common::Cad()._nomeusuario;
  if (!nome.empty() && nome[0] == '#')
    base += " where codigo <> 0 ";
  else
    base += std::string(ckMostrarTodos.Checked ? " where codigo <> 0 " : " where ativo = 'S' ") +
            " and tecnico = 'N' ";
  const int perfil = static_cast<int>(edPerfilFiltro.Valor);
  if (perfil > 0) base += " and perfil = " + std::to_string(perfil);
  common::TFiltroConsulta f;
  f.Tabela = "usuario";
  f.SqlBase = base;
  f.CondicaoPropria = "N";
  f.CampoChave = "codigo";
  f.Chave = valcod.Text;
  f.Pesquisa = Edit1.Text;
  f.Campo1 = "login";
  f.Campo2 = "usuario.nome";
  f.Ordem = "usuario.nome";
  common::FiltraConsulta(f, this, query1);
  Changed();
}

void TForm_Usuario::bnovoClick() {
  TAform::bnovoClick();
  if (query1.State() != db::dsInsert) return;
  query1.FieldByName("trocarsenha").SetAsString("1");
  for (const char* c : {"multiempresa", "supervisor", "controlaestoquemobile", "totem", "coletor",
                        "sem_app", "visualiza_grafico", "tipocomunicado"})
    query1.FieldByName(c).SetAsString("N");
  query1.FieldByName("senha_internet").SetAsString("");
  query1.FieldByName("veiculo_entregas").SetAsString("A");
  query1.FieldByName("modo_transporte").SetAsInteger(0);
  edSenha.Text.clear();
  edSenhaApp.Text.clear();
  ativo = "S";
  Changed();
}

void TForm_Usuario::balterarClick(bool doBotao) {
  edSenhaApp.Text.clear();
  edSenha.Text.clear();
  TAform::balterarClick(doBotao);
  if (query1.State() == db::dsEdit) ativo = query1.FieldByName("ativo").AsString();
}

void TForm_Usuario::Button1Click() {
  if (!Button1.Enabled) return;
  const auto estado = query1.State();
  if (estado != db::dsInsert && estado != db::dsEdit) {
    TAform::Button1Click();
    return;
  }
  const std::string login = query1.FieldByName("login").AsString();
  const int outro = common::ExecutaSQLInteiro(
      "select codigo from usuario where upper(login) = upper(:login) and ativo = 'S' and "
      "codigo <> :codigo limit 1",
      "C", {{"login", login}, {"codigo", query1.FieldByName("codigo").AsInteger()}});
  if (outro > 0) {
    Mensagem("Atenção! já existe um usuário com o login : " + login +
             " favor digitar outro login ou desativar o usuario.");
    return;
  }
  if (!edSenhaApp.Text.empty())
    query1.FieldByName("senha_internet").SetAsString(rtl::MD5Hex(edSenhaApp.Text, false));
  if (!query1.FieldByName("token").AsString().empty() &&
      query1.FieldByName("online").AsString() == "S" &&
      query1.FieldByName("ativo").AsString() != ativo) {
    Mensagem("Este usuario esta online e não pode ser inativado.\r\nSolicite ao Entregador para "
             "ficar offline ou faça essa operação pelo painel em Análise de Corridas.");
    return;
  }
  // Scrambled from what was typed each time, so a save refused and tried again stores it
  // scrambled once.
  if (!edSenha.Text.empty())
    query1.FieldByName("senha").SetAsString(common::CodificaSenha(edSenha.Text));
  TAform::Button1Click();
  if (query1.State() == db::dsBrowse) {
    edSenha.Text.clear();
    edSenhaApp.Text.clear();
  }
}

void TForm_Usuario::query1BeforePost() {
  db::TField& s = query1.FieldByName("sincronizado");
  if (s.AsString() != "X") s.SetAsString("N");
}

int TForm_Usuario::PinLivre() {
  // The system's random source: a PIN must not be guessable from the time it was made.
  std::random_device fonte;
  std::uniform_int_distribution<int> seis(100000, 999999);
  for (;;) {
    const int pin = seis(fonte);
    if (common::ExecutaSQLInteiro(
            "select count(*) from usuario where senha_pdv = :pin and codigo <> :codigo", "C",
            {{"pin", pin}, {"codigo", query1.FieldByName("codigo").AsInteger()}}) == 0)
      return pin;
  }
}

void TForm_Usuario::Button5Click() {
  if (query1.State() != db::dsEdit && query1.State() != db::dsInsert) return;
  query1.FieldByName("senha_pdv").SetAsInteger(PinLivre());
  Changed();
}

void TForm_Usuario::Button7Click() {
  if (query1.State() != db::dsEdit && query1.State() != db::dsInsert) return;
  query1.FieldByName("senha_pdv").Clear();
  Changed();
}

void TForm_Usuario::Localizar1Click() {
  if (Foco == "edPerfilFiltro") {
    ui::TControle codigo("perfil", ui::TTipoControle::tcMoeda);
    common::ChamaTelaModal("form_perfil", this, &codigo, 2);
    if (codigo.Valor <= 0) return;
    edPerfilFiltro.Valor = codigo.Valor;
    perfilExit();
    Changed();
    return;
  }
  struct TBusca {
    const char* foco;
    const char* tela;
  };
  for (const TBusca& b : {TBusca{"empresa", "form_empresa"}, {"perfil", "form_perfil"},
                          {"setor", "form_setor"}, {"caixa", "Form_Conta"}})
    if (Foco == b.foco) {
      EscolheCodigo(b.tela, b.foco);
      return;
    }
}

void TForm_Usuario::perfilExit() {
  const int perfil = static_cast<int>(edPerfilFiltro.Valor);
  edDescPerfilFiltro.Text =
      perfil > 0 ? common::ExecutaSQL("select nome from perfil where codigo = :codigo", "C",
                                      {{"codigo", perfil}})
                 : "";
  edDescPerfilFiltro.Changed();
}

void TForm_Usuario::CriarEntregador1Click() {
  if (PageControl1.ActivePageIndex() != kConsulta || !query1.Active() || query1.IsEmpty()) return;
  if (!common::Pergunta("Deseja criar o entregador com base no usuário " +
                            query1.FieldByName("login").AsString() + "?",
                        "Criar Entregador"))
    return;
  common::ExecutaSQL(
      "insert into entregador (nome, empresa, ativo, usuario) values (:nome, :empresa, :ativo, "
      ":usuario)",
      "E",
      {{"nome", query1.FieldByName("nome").AsString()},
       {"empresa", query1.FieldByName("empresa").AsInteger()},
       {"ativo", query1.FieldByName("ativo").AsString()},
       {"usuario", query1.FieldByName("codigo").AsInteger()}});
  Mensagem("Entregador criado com sucesso.");
}

void TForm_Usuario::Imprimir1Click() {
  if (!query1.Active() || query1.IsEmpty()) return;
  if (!ui::Telas().Registrada("TForm_RelatoriosDinamicos"))
    throw rtl::Exception("Relatórios dinâmicos não disponíveis.");
  ui::TTela* t = ui::Telas().Cria("TForm_RelatoriosDinamicos", this);
  t->SetCampo("codigo", query1.FieldByName("codigo").AsInteger());
  t->ShowModal();
  ui::Telas().Libera(t);
}

}  // namespace erp

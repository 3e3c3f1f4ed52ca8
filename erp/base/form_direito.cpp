#include "erp/base/form_direito.h"

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/rtl/exceptions.h"
#include "common/telas.h"
#include "platform/rtl/strings.h"
#include "platform/ui/operacao_erp.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"

namespace erp {

TForm_direito::TForm_direito()
    : Edit2(Adiciona("Edit2", ui::TTipoControle::tcEdit)),
      Edit3(Adiciona("Edit3", ui::TTipoControle::tcEdit)) {
  Caption = "Form_direito";
  db::TConnection* erp = &common::Cad().erp;
  for (db::TQuery* q : {&qtabela, &qdescricao, &qdireito}) q->SetConnection(erp);
  DBGrid2.DataSet = &qtabela;
  DBGrid4.DataSet = &qdescricao;
  DBGrid3.DataSet = &qdireito;
  for (ui::TDBGridModel* g : {&DBGrid2, &DBGrid4, &DBGrid3}) g->MultiSelect = true;
  DBGrid2.AddColumn("descricao", "Tela / Operação", 250);
  DBGrid4.AddColumn("descricao", "Direitos a conceder", 250);
  DBGrid3.AddColumn("form", "Direitos concedidos", 300);
}

int TForm_direito::ShowModal() {
  // Its Qt window comes later: without one it refuses instead of showing nothing.
  if (!OnShowModal) throw rtl::Exception("Janela de direitos não disponível.");
  FormShow();
  return TTela::ShowModal();
}

void TForm_direito::FormShow() {
  Button9Click();
  Button8Click();
  qdescricao.Close();
  qdescricao.SetSQL("select * from descricaodireito order by descricao");
  qdescricao.Open();
}

void TForm_direito::Button9Click() {
  qtabela.Close();
  qtabela.SetSQL("select * from tabeladireito where descricao like :texto order by descricao");
  qtabela.ParamByName("texto").SetAsString("%" + Edit2.Text + "%");
  qtabela.Open();
  DBGrid2.LimpaMarcas();
}

void TForm_direito::Button8Click() {
  std::string sql = "select * from direito where form like :texto";
  if (perf > 0) sql += " and perfil = :perfil";
  if (user > 0) sql += " and usuario = :usuario";
  qdireito.Close();
  qdireito.SetSQL(sql + " order by form");
  qdireito.ParamByName("texto").SetAsString("%" + Edit3.Text + "%");
  if (perf > 0) qdireito.ParamByName("perfil").SetAsInteger(perf);
  if (user > 0) qdireito.ParamByName("usuario").SetAsInteger(user);
  qdireito.Open();
  DBGrid3.LimpaMarcas();
}

bool TForm_direito::PodeAlterar() {
  const common::TCad& cad = common::Cad();
  return common::VerificaDireito("PODE ALTERAR DIREITO", cad._usuario, cad._perfil, true);
}

std::string TForm_direito::Texto() const {
  return qdescricao.FieldByName("descricao").AsString() + " " +
         qtabela.FieldByName("descricao").AsString();
}

bool TForm_direito::JaConcedido(const std::string& texto) {
  for (int r = 1; r <= qdireito.RecordCount(); ++r) {
    qdireito.SetRecNo(r);
    if (rtl::AnsiSameText(qdireito.FieldByName("form").AsString(), texto)) return true;
  }
  return false;
}

void TForm_direito::Concede(const std::string& texto) {
  common::ExecutaSQL("insert into direito (perfil, usuario, form) values (:perfil, :usuario, :form)",
                     "E", {{"perfil", perf}, {"usuario", user}, {"form", texto}});
}

void TForm_direito::Button3Click() {
  if (!qtabela.Active() || qtabela.IsEmpty() || !qdescricao.Active() || qdescricao.IsEmpty())
    return;
  if (DBGrid2.LinhasSelecionadas().empty()) {
    common::MensagemAlerta("Você deve selecionar a tabela para poder continuar!");
    return;
  }
  if (!Edit3.Text.empty()) {
    common::MensagemAlerta("Atenção! Não pode existir filtro para poder efetuar a operação!");
    return;
  }
  if (DBGrid4.LinhasSelecionadas().empty()) {
    common::MensagemAlerta("Você deve selecionar o direito para poder continuar!");
    return;
  }
  const std::string texto = Texto();
  if (JaConcedido(texto)) {
    common::MensagemAlerta("Este direito já está configurado!");
    return;
  }
  if (!PodeAlterar()) return;
  Concede(texto);
  Button8Click();
  common::RegistraLog("DIREITO", "I", "Incluiu direito para " + texto);
}

void TForm_direito::Button7Click() {
  if (!Edit3.Text.empty()) {
    common::MensagemAlerta("Atenção! Não pode existir filtro para poder efetuar a operação!");
    return;
  }
  if (!qtabela.Active() || qtabela.IsEmpty() || !qdescricao.Active() || qdescricao.IsEmpty())
    return;
  if (!PodeAlterar()) return;
  const ui::TOperacaoErp operacao;
  for (qdescricao.First(); !qdescricao.Eof(); qdescricao.Next()) {
    const std::string texto = Texto();
    if (JaConcedido(texto)) continue;
    Concede(texto);
    Button8Click();
  }
  common::RegistraLog("DIREITO", "I", "Incluiu todos os direitos para o perfil " + std::to_string(perf));
}

void TForm_direito::Button10Click() {
  if (!PodeAlterar()) return;
  const ui::TOperacaoErp operacao;
  common::MostraAguarde("Processando...");
  try {
    for (qtabela.First(); !qtabela.Eof(); qtabela.Next())
      for (qdescricao.First(); !qdescricao.Eof(); qdescricao.Next()) {
        const std::string texto = Texto();
        if (JaConcedido(texto)) continue;
        Concede(texto);
        Button8Click();
      }
  } catch (...) {
    common::FechaAguarde();
    throw;
  }
  common::FechaAguarde();
  Button8Click();
  common::RegistraLog("DIREITO", "I", "Incluiu todos os direitos para o perfil " + std::to_string(perf));
}

void TForm_direito::Button4Click() {
  if (!qdireito.Active() || qdireito.IsEmpty()) return;
  if (!PodeAlterar()) return;
  const std::string form = qdireito.FieldByName("form").AsString();
  common::ExecutaSQL("delete from direito where codigo = :codigo", "E",
                     {{"codigo", qdireito.FieldByName("codigo").AsInteger()}});
  Button8Click();
  common::RegistraLog("DIREITO", "E", "Excluiu direito para " + form);
}

void TForm_direito::Button5Click() {
  if (!qdireito.Active() || qdireito.IsEmpty()) return;
  if (!PodeAlterar()) return;
  const ui::TOperacaoErp operacao;
  for (qdireito.First(); !qdireito.Eof(); qdireito.Next()) {
    ui::Ui().ProcessMessages();
    common::ExecutaSQL("delete from direito where codigo = :codigo", "E",
                       {{"codigo", qdireito.FieldByName("codigo").AsInteger()}});
  }
  Button8Click();
  common::RegistraLog("DIREITO", "E", "Excluiu todos os direitos para o perfil " + std::to_string(perf));
}

void TForm_direito::Fecha() {
  for (db::TQuery* q : {&qtabela, &qdescricao, &qdireito}) q->Close();
  Close();
  Release();
}

void TForm_direito::Button1Click() {
  common::RegistraLog("DIREITO", "A", "Alterou  direitos para o perfil " + std::to_string(perf));
  Fecha();
}

void TForm_direito::Button6Click() { Fecha(); }

namespace {

// The rights tables' own screens come with their module: until then the buttons say so.
void ChamaTelaDeDireitos(const std::string& nome, ui::TTela* chamador) {
  if (!ui::Telas().Registrada("T" + nome)) throw rtl::Exception("Tela " + nome + " não disponível");
  common::ChamaTela(nome, chamador, false);
}

}  // namespace

void TForm_direito::Button2Click() { ChamaTelaDeDireitos("Form_TabelaDireito", this); }

void TForm_direito::Button11Click() { ChamaTelaDeDireitos("Form_DescricaoDireito", this); }

void TForm_direito::FormKeyPress(char& key) {
  if (key != 27) return;
  key = 0;
  Fecha();
}

}  // namespace erp

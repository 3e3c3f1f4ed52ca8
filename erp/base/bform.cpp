#include "erp/base/bform.h"

#include "common/atividade.h"
#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/ui/operacao_erp.h"

namespace erp {

TBForm::TBForm()
    : data1(Adiciona("data1", ui::TTipoControle::tcData)),
      data2(Adiciona("data2", ui::TTipoControle::tcData)) {
  ui::TMenuItem& pref = PopupMenu3.Add();
  pref.Name = "Adicionarpreferencia1";
  pref.Caption = "Adicionar preferência";
  pref.OnClick = [this](ui::TMenuItem&) { Adicionarpreferencia1Click(); };
  ui::TMenuItem& cancelar = PopupMenu1.Add();
  cancelar.Name = "Cancelar1";
  cancelar.Caption = "Cancelar";
  cancelar.OnClick = [this](ui::TMenuItem&) { Cancelar1Click(); };
  clitens.AfterPost = [this](db::TDataSet&) { RecalculaTotais(); };
  clitens.AfterDelete = [this](db::TDataSet&) { RecalculaTotais(); };
}

TBForm::~TBForm() = default;

std::string TBForm::IniPath() const {
  const std::string pasta = PastaPrograma.empty()
                                ? rtl::ProgramPath()
                                : rtl::IncludeTrailingPathDelimiter(PastaPrograma);
  return pasta + "ERP.INI";
}

void TBForm::FormCreate() {
  TAform::FormCreate();
  const rtl::TMemIniFile ini(IniPath());
  auto vazia = [](const ui::TControle& c) { return c.Text.empty() || c.Text == ui::kDataVazia; };
  if (vazia(data1)) data1.Text = ini.ReadString("DATAS", "DATA_VENDA_INICIO", "");
  if (vazia(data2)) data2.Text = ini.ReadString("DATAS", "DATA_VENDA_FIM", "");
  _DataSet = std::make_unique<TGravaDataSet>();
}

void TBForm::FormShow() {
  CarregaFiltrosTela();
  if (Tag == 0 || Tag == 1 || Tag == 4) {
    PageControl1.SetActivePageIndex(kConsulta);
    Foco = "Edit1";
  } else {
    PageControl1.SetActivePageIndex(kCadastro);
  }
  Changed();
}

bool TBForm::FormCloseQuery() {
  // A screen opened on its record for a caller closes from there, without the warning the
  // list screens give.
  if (Tag >= 2) return true;
  return TAform::FormCloseQuery();
}

void TBForm::FormClose() {
  TAform::FormClose();
  _DataSet.reset();
}

void TBForm::bnovoClick() {
  const bool estavaNaConsulta = PageControl1.ActivePageIndex() == kConsulta;
  TAform::bnovoClick();
  // The base refused (page, right): nothing more here.
  if (!estavaNaConsulta || query1.State() != db::dsInsert) return;
  const common::TCad& cad = common::Cad();
  auto campo = [this](const char* nome) { return query1.FindField(nome); };
  if (auto* f = campo("cobrar_frete")) f->SetAsString("N");
  for (const char* n : {"frete", "boleto", "desconto"})
    if (auto* f = campo(n)) f->SetAsInteger(0);
  if (auto* f = campo("perdido")) f->SetAsString("Não");
  if (auto* f = campo("hora")) f->SetAsDateTime(rtl::Now());
  if (auto* f = campo("setor")) f->SetAsInteger(cad._setor);
  for (const char* n : {"impresso", "recibo", "liberado"})
    if (auto* f = campo(n)) f->SetAsString("N");
  if (_nomeForm != "COMPRA" && cad.parametros.Active()) {
    if (auto* f = campo("tabela_preco"))
      if (const db::TField* p = cad.parametros.FindField("tabelapadrao")) f->SetAsString(p->AsString());
    const db::TField* padrao = cad.parametros.FindField("clientepadrao");
    const db::TField* terminal = cad.parametros.FindField("clienteterminal");
    if (auto* f = campo("cliente"))
      if (padrao && terminal && padrao->AsString() == "S") f->SetAsString(terminal->AsString());
  }
  Changed();
}

void TBForm::Button1Click() {
  if (!Button1.Enabled) return;
  if (const db::TField* cliente = query1.FindField("cliente")) {
    const std::string ativo = common::ExecutaSQL(
        "select ativo from cliente where codigo = :codigo", "C", {{"codigo", cliente->AsInteger()}});
    if (ativo == "N") {
      common::MensagemFalha("Atenção! O Cliente está com cadastro inativo, verifique.");
      return;
    }
  }
  TAform::Button1Click();
}

void TBForm::Button6Click() {
  TAform::Button6Click();
  if (Tag >= 2) {
    Close();
    return;
  }
  if (TemClitens) TGravaDataSet::Limpa(clitens);
  if (TemClitense) TGravaDataSet::Limpa(clitense);
  if (TemClparcela) TGravaDataSet::Limpa(clparcela);
}

void TBForm::TabSheet2Show() {
  TAform::TabSheet2Show();
  if (ui::TControle* p = Controle("pagecontrol2")) {
    p->ItemIndex = 0;
    p->Changed();
  }
}

void TBForm::Cancelar1Click() {
  if (!query1.Active() || query1.IsEmpty() || query1.State() != db::dsBrowse) return;
  // The list may be older than the table: the stored state and edit lock decide.
  std::string status = query1.FindField("status") ? LeCampoDoBanco("status") : "";
  if (query1.FindField("status") && status != query1.FieldByName("status").AsString()) {
    common::MensagemAlerta("Atenção! O registro está desatualizado e será atualizado!");
    const std::string codigo = query1.FieldByName("codigo").AsString();
    query1.Close();
    query1.Open();
    query1.Locate("codigo", {codigo});
    Changed();
    return;
  }
  if (query1.FindField("alterando") && LeCampoDoBanco("alterando") == "S" &&
      (!query1.FindField("usuario_alteracao") ||
       LeCampoDoBanco("usuario_alteracao") != common::Cad()._nomeusuario)) {
    common::MensagemAlerta(
        "Atenção! O registro já está sendo manipulado por outro usuário! Verifique!");
    return;
  }
  if (status == "C" || status == "F" || status == "D") {
    common::MensagemAlerta("Este registro já está cancelado, encerrado ou devolvido!");
    return;
  }
  if (!TemDireito("CANCELAR ")) return;
  if (!common::Pergunta("Tem certeza que deseja cancelar este registro?", "Cancelamento")) return;
  const ui::TOperacaoErp operacao;
  const std::string codigo = query1.FieldByName("codigo").AsString();
  query1.Edit();
  query1.FieldByName("status").SetAsString("C");
  query1.Post();
  query1.Close();
  query1.Open();
  query1.Locate("codigo", {codigo});
  Changed();
}

void TBForm::Adicionarpreferencia1Click() {
  rtl::TMemIniFile ini(IniPath());
  const bool nota = _nomeForm == "NOTA";
  ini.WriteString("DATAS", nota ? "DATA_NOTA_INICIO" : "DATA_VENDA_INICIO", data1.Text);
  ini.WriteString("DATAS", nota ? "DATA_NOTA_FIM" : "DATA_VENDA_FIM", data2.Text);
  ini.UpdateFile();
}

}  // namespace erp

#include "erp/base/form_plano_conta.h"

#include <cctype>

#include "common/dados.h"
#include "common/dialogos.h"
#include "platform/rtl/numbers.h"

namespace erp {

TNumeracaoConta DefineConta(const TContaReferencia& ref, bool outroNivel) {
  TNumeracaoConta n;
  if (outroNivel && ref.existe) {
    n.grupo = ref.conta;
    n.nivel = ref.nivel + 1;
    n.conta = ref.conta;
    n.principal = ref.reduzido;
    n.natureza = ref.natureza;
    n.movimento = true;
    return n;
  }
  if (!ref.existe) {
    n.grupo = n.conta = "1";
    n.nivel = 1;
    n.natureza = "C";
    return n;
  }
  n.principal = ref.principal;
  if (ref.principal != 0) {
    std::string base = ref.conta;
    int ultimo = 0;
    if (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) ultimo = base.back() - '0';
    if (!base.empty()) base.pop_back();
    n.grupo = base + std::to_string(ultimo + 1);
  } else {
    int grupo = 1;
    if (!rtl::TryStrToInt(ref.grupo, grupo)) grupo = 1;
    n.grupo = std::to_string(grupo + 1);
  }
  n.nivel = ref.nivel;
  n.natureza = ref.natureza;
  n.conta = n.grupo;
  return n;
}

TForm_PlanoConta::TForm_PlanoConta() : radiotipo(Adiciona("radiotipo", ui::TTipoControle::tcRadioGroup)) {
  Caption = "Plano de Contas";
  _nomeForm = "PLANO";
  query1.SetSQL("select * from plano");
  radiotipo.Items = {"Mesmo Nível", "Outro Nível"};
  radiotipo.ItemIndex = 0;
  for (const char* c : {"descricao", "natureza", "sped_natureza", "ativo"})
    Adiciona(c, ui::TTipoControle::tcEdit);
  struct TColuna {
    const char* campo;
    const char* titulo;
  };
  for (const TColuna& c : {TColuna{"conta", "Conta"}, {"reduzido", "Reduzido"},
                           {"descricao", "Descrição"}, {"natureza", "Nat."}, {"movimento", "Mov."},
                           {"analitica", "Analít."}, {"monetario", "Monet."}})
    DBGrid1.AddColumn(c.campo, c.titulo);
}

void TForm_PlanoConta::Button2Click() {
  TAform::Button2Click();
  std::string texto = sql + " where conta <> '0' and empresa = :empresa";
  const int codigo = static_cast<int>(valcod.Valor);
  if (codigo > 0) texto += " and reduzido = :reduzido";
  if (!Edit1.Text.empty()) texto += " and (conta like :inicio or descricao like :texto)";
  query1.Close();
  query1.SetSQL(texto + " order by conta");
  query1.ParamByName("empresa").SetAsInteger(common::Cad()._empresa);
  if (codigo > 0) query1.ParamByName("reduzido").SetAsInteger(codigo);
  if (!Edit1.Text.empty()) {
    query1.ParamByName("inicio").SetAsString(Edit1.Text + "%");
    query1.ParamByName("texto").SetAsString("%" + Edit1.Text + "%");
  }
  query1.Open();
  Changed();
}

void TForm_PlanoConta::TomaReferencia() {
  referencia = {};
  if (!query1.Active() || query1.IsEmpty() || query1.State() != db::dsBrowse) return;
  referencia.existe = true;
  referencia.nivel = query1.FieldByName("nivel").AsInteger();
  referencia.reduzido = query1.FieldByName("reduzido").AsInteger();
  referencia.principal = query1.FieldByName("principal").AsInteger();
  referencia.conta = query1.FieldByName("conta").AsString();
  referencia.natureza = query1.FieldByName("natureza").AsString();
  referencia.grupo = query1.FieldByName("grupo").AsString();
  referencia.descricao = query1.FieldByName("descricao").AsString();
  radiotipo.SetItemIndex(0);
}

void TForm_PlanoConta::Numera() {
  if (query1.State() != db::dsInsert && query1.State() != db::dsEdit) return;
  const TNumeracaoConta n = DefineConta(referencia, radiotipo.ItemIndex == 1);
  query1.FieldByName("grupo").SetAsString(n.grupo);
  query1.FieldByName("nivel").SetAsInteger(n.nivel);
  query1.FieldByName("conta").SetAsString(n.conta);
  query1.FieldByName("principal").SetAsInteger(n.principal);
  query1.FieldByName("natureza").SetAsString(n.natureza);
  if (n.movimento) query1.FieldByName("movimento").SetAsString("S");
}

void TForm_PlanoConta::bnovoClick() {
  if (PageControl1.ActivePageIndex() == kConsulta) TomaReferencia();
  TAform::bnovoClick();
  if (query1.State() != db::dsInsert) return;
  Numera();
  for (const char* c : {"movimento", "analitica", "gerencial", "monetario"})
    query1.FieldByName(c).SetAsString("N");
  if (radiotipo.ItemIndex == 1) query1.FieldByName("movimento").SetAsString("S");
  Changed();
}

void TForm_PlanoConta::balterarClick(bool doBotao) {
  if (query1.Active() && !query1.IsEmpty()) campo_codigo = query1.FieldByName("reduzido").AsInteger();
  const bool normal = Tag == 1;
  if (normal) TomaReferencia();
  TAform::balterarClick(doBotao);
  if (normal && query1.State() == db::dsEdit) Foco = "radiotipo";
}

void TForm_PlanoConta::radiotipoClick() {
  Numera();
  Changed();
}

void TForm_PlanoConta::Button1Click() {
  const auto st = query1.State();
  if ((st == db::dsInsert || st == db::dsEdit) && query1.FieldByName("sped_natureza").AsInteger() == 0) {
    common::MensagemAlerta("A Ntureza da Conta é de preenchimento obrigatório!");
    return;
  }
  TAform::Button1Click();
}

void TForm_PlanoConta::Button6Click() {
  TAform::Button6Click();
  if (query1.Active()) {
    query1.Close();
    query1.Open();
  }
}

void TForm_PlanoConta::DBGrid1DrawColumnCell(int col, unsigned estado, ui::TAparenciaCelula& a) {
  TAform::DBGrid1DrawColumnCell(col, estado, a);
  // Inactive accounts in the button-face colour.
  if (estado == 0 && query1.Active() && !query1.IsEmpty() &&
      query1.FieldByName("ativo").AsString() == "N")
    a.Fonte = 0xF0F0F0;
}

}  // namespace erp

#include "erp/base/form_tabela_generica.h"

#include "common/dados.h"
#include "common/dialogos.h"
#include "platform/rtl/strings.h"

namespace erp {

TForm_TabelaGenerica::TForm_TabelaGenerica() {
  Caption = "Marcas";
  _nomeForm = "TABELA_GENERICA";
  query1.SetSQL("select * from tabela_generica");
  for (const char* c : {"descricao", "ativo"}) Adiciona(c, ui::TTipoControle::tcEdit);
  DBGrid1.AddColumn("codigo", "Código", 70);
  DBGrid1.AddColumn("descricao", "Descrição", 300);
  DBGrid1.AddColumn("ativo", "Ativo", 50);
}

void TForm_TabelaGenerica::Button2Click() {
  TAform::Button2Click();
  // The type is the caller's text: bound, never pasted into the statement.
  std::string texto = sql + " where tabela_generica.tipo = :tipo";
  const long long codigo = static_cast<long long>(valcod.Valor);
  if (codigo > 0) texto += " and tabela_generica.codigo = :codigo";
  if (!Edit1.Text.empty()) texto += " and tabela_generica.descricao like :texto";
  query1.Close();
  query1.SetSQL(texto + " order by tabela_generica.codigo");
  query1.ParamByName("tipo").SetAsString(Campo("_TIPO_TABELA"));
  if (codigo > 0) query1.ParamByName("codigo").SetAsInteger(static_cast<int>(codigo));
  if (!Edit1.Text.empty()) query1.ParamByName("texto").SetAsString("%" + Edit1.Text + "%");
  query1.Open();
  Changed();
}

void TForm_TabelaGenerica::bnovoClick() {
  const std::string tipo = Campo("_TIPO_TABELA");
  if (tipo.empty()) {
    common::MensagemFalha("Tipo da Tabela não informado.");
    return;
  }
  TAform::bnovoClick();
  if (query1.State() != db::dsInsert) return;
  query1.FieldByName("empresa").SetAsInteger(common::Cad()._empresa);
  query1.FieldByName("tipo").SetAsString(tipo);
}

void TForm_TabelaGenerica::Button1Click() {
  if (query1.State() == db::dsInsert || query1.State() == db::dsEdit) {
    db::TField& d = query1.FieldByName("descricao");
    d.SetAsString(rtl::AnsiUpperCase(d.AsString()));
  }
  TAform::Button1Click();
}

}  // namespace erp

// The saved search filters of TAform (aform.h).
#include "erp/base/aform.h"

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/db/connection.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"

namespace erp {

namespace {

int Inteiro(const std::string& valor) {
  try {
    return rtl::StrToInt(valor);
  } catch (const rtl::EConvertError&) {
    return 0;
  }
}

bool Verdadeiro(const std::string& valor) {
  if (valor == "True" || valor == "true") return true;
  if (valor == "False" || valor == "false") return false;
  return Inteiro(valor) != 0;
}

}  // namespace

void TAform::AdicionaFiltroTela(const std::string& campo, const std::string& valor,
                                const std::string& tabela, const std::string& campo_descricao,
                                const std::string& descricao, const std::string& tipo) {
  rtl::TJson item = rtl::TJson::Object();
  item.Set("campo", campo)
      .Set("valor", valor)
      .Set("tabela", tabela)
      .Set("campo_descricao", campo_descricao)
      .Set("descricao", descricao)
      .Set("tipo", tipo);
  if (FFiltrosJson.empty())
    FFiltrosJson = "[";
  else {
    FFiltrosJson.pop_back();
    FFiltrosJson += ",";
  }
  FFiltrosJson += item.Dump() + "]";
}

void TAform::SalvaFiltrosTela(const std::string& tela) {
  if (FFiltrosJson.empty()) return;
  db::TConnection& erp = common::Cad().erp;
  const bool propria = !erp.InTransaction();
  try {
    if (propria) erp.StartTransaction();
    const int usuario = common::Cad()._usuario;
    common::ExecutaSQL("delete from filtros_tela where tela = :tela and usuario = :usuario", "E",
                       {{"tela", tela}, {"usuario", usuario}});
    common::ExecutaSQL(
        "insert into filtros_tela (tela, usuario, filtro) values (:tela, :usuario, :filtro)", "E",
        {{"tela", tela}, {"usuario", usuario}, {"filtro", FFiltrosJson}});
    if (propria) erp.Commit();
  } catch (const rtl::Exception& e) {
    if (propria) erp.Rollback();
    common::MensagemFalha(std::string("Erro ao salvar filtro de tela. Erro: ") + e.what());
  }
  FFiltrosJson.clear();
}

void TAform::CarregaFiltrosTela() {
  const std::string filtro =
      common::ExecutaSQL("select filtro from filtros_tela where usuario = :usuario and tela = :tela",
                         "C", {{"usuario", common::Cad()._usuario}, {"tela", Name}});
  if (filtro.empty()) return;
  rtl::TJson itens;
  try {
    itens = rtl::TJson::Parse(filtro);
  } catch (const rtl::EJsonError&) {
    return;  // a row this program did not write: the controls stay as designed
  }
  if (!itens.IsArray()) return;
  const rtl::TDateTime hoje = rtl::Date();
  for (int i = 0; i < itens.Count(); ++i) {
    const rtl::TJson item = itens[static_cast<std::size_t>(i)];
    if (!item.IsObject()) continue;
    ui::TControle* c = Controle(item.GetString("campo"));
    if (!c) continue;
    const std::string valor = item.GetString("valor");
    const std::string tipo = item.GetString("tipo");
    if (tipo == "data") {
      c->Text = valor;
      if (c->Text.empty() || c->Text == ui::kDataVazia) c->SetData(hoje - 3);
      if (c->Name().find('2') != std::string::npos && c->Data() < hoje) c->SetData(hoje);
    } else if (tipo == "integer") {
      c->Valor = Inteiro(valor);
      c->Text = std::to_string(Inteiro(valor));
      const std::string tabela = item.GetString("tabela");
      const std::string coluna = item.GetString("descricao");
      ui::TControle* d = Controle(item.GetString("campo_descricao"));
      if (d && !tabela.empty() && !coluna.empty()) {
        common::ValidaIdentificadorSQL(tabela);
        common::ValidaIdentificadorSQL(coluna);
        d->Text = common::ExecutaSQL("select " + coluna + " from " + tabela +
                                         " where codigo = :codigo",
                                     "C", {{"codigo", Inteiro(valor)}});
        d->Changed();
      }
    } else if (tipo == "combo") {
      c->SetItemIndex(Inteiro(valor));
    } else if (tipo == "radiogroup") {
      c->ItemIndex = Inteiro(valor);
    } else if (tipo == "checkbox" || tipo == "radiobutton") {
      c->Checked = Verdadeiro(valor);
    } else {
      continue;
    }
    c->Changed();
  }
}

}  // namespace erp

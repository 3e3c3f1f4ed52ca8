#include "erp/base/form_documentos_link.h"

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace erp {

namespace {

constexpr const char* kTela = "form_documentosporLink";

}  // namespace

TForm_Documentosporlink::TForm_Documentosporlink() {
  Caption = "Documentos / Fotos  por LINK (DRIVE)";
  Name = "Form_Documentosporlink";
}

void TForm_Documentosporlink::FormShow() {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select codigo, nome, url from fotos where codigo <> 0"
      " and (:cliente = 0 or cliente = :cliente) and (:produto = 0 or produto = :produto)"
      " and (:combo = 0 or combo_consorcio = :combo)"
      " and (:equipamento = 0 or equipamento = :equipamento)"
      " and (:ordem_servico = 0 or ordem_servico = :ordem_servico)"
      " and (:subgrupo = 0 or subgrupo = :subgrupo) and (:atributo1 = 0 or atributo1 = :atributo1)"
      " and (:producao = 0 or producao = :producao) and (:pedido = 0 or pedido = :pedido)"
      " order by nome");
  for (auto [nome, valor] : {std::pair{"cliente", cliente}, {"produto", produto}, {"combo", combo},
                             {"equipamento", equipamento}, {"ordem_servico", ordem_servico},
                             {"subgrupo", subgrupo}, {"atributo1", atributo1}, {"producao", producao},
                             {"pedido", pedido}})
    q.ParamByName(nome).SetAsInteger(valor);
  q.Open();
  linhas.clear();
  for (q.First(); !q.Eof(); q.Next())
    linhas.push_back({q.FieldByName("codigo").AsInteger(), q.FieldByName("nome").AsString(),
                      q.FieldByName("url").AsString()});
  atual = linhas.empty() ? -1 : 0;
}

bool TForm_Documentosporlink::Button1Click() {
  if (edtNome.empty() || edtLink.empty()) {
    common::MensagemAlerta("É necessário definir o título e o link para poder continuar!");
    return false;
  }
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("insert into fotos (nome, url, data, pedido, producao, cliente, produto, ordem_servico)"
           " values (:nome, :url, :data, :pedido, :producao, :cliente, :produto, :ordem_servico)");
  q.ParamByName("nome").SetAsString(rtl::AnsiUpperCase(edtNome));
  q.ParamByName("url").SetAsString(edtLink);
  q.ParamByName("data").SetAsDate(rtl::Date());
  q.ParamByName("pedido").SetAsInteger(pedido);
  q.ParamByName("producao").SetAsInteger(producao);
  q.ParamByName("cliente").SetAsInteger(cliente);
  q.ParamByName("produto").SetAsInteger(produto);
  q.ParamByName("ordem_servico").SetAsInteger(ordem_servico);
  q.ExecSQL();
  common::RegistraLog(kTela, "I", "Incluíu documento " + rtl::AnsiUpperCase(edtNome));
  FormShow();
  return true;
}

void TForm_Documentosporlink::Exclur1Click() {
  if (atual < 0 || atual >= static_cast<int>(linhas.size())) return;
  const TLink l = linhas[atual];
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("delete from fotos where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(l.codigo);
  q.ExecSQL();
  common::RegistraLog(kTela, "E", "Excluiu documento " + l.nome);
  FormShow();
}

void TForm_Documentosporlink::Visualizararquivo1Click() {
  if (atual < 0 || atual >= static_cast<int>(linhas.size())) return;
  if (OnVisualiza) OnVisualiza(linhas[atual].url);
}

int TForm_Documentosporlink::ShowModal() {
  FormShow();
  if (OnExibe) return OnExibe(*this);
  return OnShowModal ? OnShowModal(*this) : 0;
}

}  // namespace erp

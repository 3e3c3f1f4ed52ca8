#include "erp/base/form_equipamento.h"

#include "common/dados.h"
#include "common/sql.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/telas.h"

namespace erp {

std::string DescricaoTipoPadrao(int tipo) {
  static const char* const kTipos[] = {
      "Alicate Amperímetro", "Anemômetro", "Balança", "Balança Calibradora de Ultrassom",
      "Calibrador de Folga", "Calibrador de Nível Sonoro", "Indicador de Temperatura °C",
      "Bloco Padrão", "Condutivímetro", "Cronômetro", "Década Resistiva", "Esfigmomanômetro",
      "Espectrofotômetro", "Flow Meter", "Luxímetro", "Manômetro Digital", "Medidor de Camada",
      "Medidor de Espessura por Ultrassom", "Medidor de Nível Sonoro", "Medidor de Vazão",
      "Analisador de Desfibrilador", "Multímetro", "Osciloscópio", "Paquímetro", "Pesos Padrão",
      "Régua", "Simulador de Oximetria", "Simulador de PH", "Tacômetro", "Termohigrômetro",
      "Trena", "Vacuômetro", "Vidrarias", "Radiômetro"};
  constexpr int n = static_cast<int>(sizeof kTipos / sizeof kTipos[0]);
  return tipo >= 1 && tipo <= n ? kTipos[tipo - 1] : "NÃO INFORMADO";
}

TForm_Equipamento::TForm_Equipamento() {
  Caption = "Equipamentos";
  _nomeForm = "EQUIPAMENTO";
  query1.SetSQL("select equipamento.* from equipamento");
  for (const char* campo : {"nome", "descricao", "cliente", "departamento", "setor", "marca",
                            "modelo", "tipo", "voltagem", "numero", "qrcode", "identificacao",
                            "inmetro", "patrimonio", "resolucao", "cod_fabrica", "capacidade"})
    Adiciona(campo, ui::TTipoControle::tcEdit);
  DBGrid1.AddColumn("codigo", "Código");
  DBGrid1.AddColumn("nome", "Nome", 200);
  DBGrid1.AddColumn("identificacao", "Identificação", 150);
  DBGrid1.AddColumn("patrimonio", "Patrimonio", 120);
  DBGrid1.AddColumn("numero", "série", 100);
  ui::TDBGridColumn& nome = DBGrid1.AddColumn("nomecliente", "Cliente", 200);
  nome.Kind = ui::TFieldKind::fkCalculated;
  nome.Valor = [](db::TDataSet& d) {
    const int c = d.FieldByName("cliente").AsInteger();
    return c < 1 ? std::string()
                 : common::ExecutaSQL("select razao from cliente where codigo = :codigo", "C",
                                      {{"codigo", c}});
  };

  padroes.AddFieldDef("codigo", db::TFieldType::ftInteger);
  padroes.AddFieldDef("validade", db::TFieldType::ftDate);
  padroes.AddFieldDef("identificacao", db::TFieldType::ftString, 45);
  padroes.AddFieldDef("certificado", db::TFieldType::ftString, 45);
  padroes.AddFieldDef("emitente", db::TFieldType::ftString, 150);
  padroes.AddFieldDef("desctipo", db::TFieldType::ftString, 60);
  qequipamento_padrao.AddFieldDef("equipamento", db::TFieldType::ftInteger);
  qequipamento_padrao.AddFieldDef("padrao", db::TFieldType::ftInteger);
  for (const char* c : {"desctipo", "validade", "identificacao", "certificado", "emitente"})
    qequipamento_padrao.AddLookupField(c, std::string(c) == "validade" ? db::TFieldType::ftDate
                                                                       : db::TFieldType::ftString,
                                       "padrao", padroes, "codigo", c);
  qequipamento_padrao.AfterInsert = [this](db::TDataSet& d) {
    if (query1.Active() && !query1.FieldByName("codigo").IsNull())
      d.FieldByName("equipamento").SetAsInteger(query1.FieldByName("codigo").AsInteger());
  };
  qequipamento_padrao.AfterPost = [this](db::TDataSet&) { padroesAlterados_ = true; };
  qequipamento_padrao.AfterDelete = [this](db::TDataSet&) { padroesAlterados_ = true; };
}

void TForm_Equipamento::FormCreate() {
  TAform::FormCreate();
  padroes.CreateDataSet();
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select p.codigo, p.validade, p.identificacao, p.certificado, p.tipo, c.razao "
           "from padrao_equipamento p left join cliente c on c.codigo = p.emitente");
  q.Open();
  for (; !q.Eof(); q.Next()) {
    padroes.Append();
    padroes.FieldByName("codigo").SetAsInteger(q.FieldByName("codigo").AsInteger());
    if (!q.FieldByName("validade").IsNull())
      padroes.FieldByName("validade").SetAsDateTime(q.FieldByName("validade").AsDateTime());
    padroes.FieldByName("identificacao").SetAsString(q.FieldByName("identificacao").AsString());
    padroes.FieldByName("certificado").SetAsString(q.FieldByName("certificado").AsString());
    padroes.FieldByName("emitente").SetAsString(q.FieldByName("razao").AsString());
    padroes.FieldByName("desctipo").SetAsString(DescricaoTipoPadrao(q.FieldByName("tipo").AsInteger()));
    padroes.Post();
  }
}

void TForm_Equipamento::Button2Click() {
  TAform::Button2Click();
  std::string texto = sql + " where equipamento.codigo <> 0";
  if (cliente > 0) texto += " and equipamento.cliente = :cliente";
  const int codigo = static_cast<int>(valcod.Valor);
  if (codigo != 0) texto += " and equipamento.codigo = :codigo";
  if (!Edit1.Text.empty())
    texto += " and (equipamento.nome like :texto or equipamento.numero like :texto or "
             "equipamento.descricao like :texto or equipamento.patrimonio like :texto or "
             "equipamento.identificacao like :texto)";
  query1.Close();
  query1.SetSQL(texto + " order by equipamento.codigo");
  if (cliente > 0) query1.ParamByName("cliente").SetAsInteger(cliente);
  if (codigo != 0) query1.ParamByName("codigo").SetAsInteger(codigo);
  if (!Edit1.Text.empty()) query1.ParamByName("texto").SetAsString("%" + Edit1.Text + "%");
  query1.Open();
  Changed();
}

void TForm_Equipamento::CarregaPadroes() {
  const std::string codigo =
      query1.Active() && !query1.FieldByName("codigo").IsNull() ? query1.FieldByName("codigo").AsString()
                                                                : "";
  grava_.Abre(qequipamento_padrao, "equipamento_padrao", "equipamento", codigo.empty() ? "0" : codigo);
  padroesAlterados_ = false;
}

void TForm_Equipamento::bnovoClick() {
  TAform::bnovoClick();
  if (query1.State() != db::dsInsert) return;
  query1.FieldByName("cliente").SetAsInteger(cliente > 0 ? cliente : 0);
  CarregaPadroes();
}

void TForm_Equipamento::balterarClick(bool doBotao) {
  TAform::balterarClick(doBotao);
  if (query1.State() == db::dsEdit) CarregaPadroes();
}

void TForm_Equipamento::Button1Click() {
  TAform::Button1Click();
  if (!padroesAlterados_ || query1.State() != db::dsBrowse || query1.IsEmpty()) return;
  const std::string codigo = query1.FieldByName("codigo").AsString();
  grava_.Salva(qequipamento_padrao, "equipamento_padrao", "equipamento", codigo);
  CarregaPadroes();
}

void TForm_Equipamento::TabSheet2Show() {
  TAform::TabSheet2Show();
  if (!qequipamento_padrao.Active()) qequipamento_padrao.CreateDataSet();
}

void TForm_Equipamento::Localizar1Click() {
  struct TBusca {
    const char* foco;
    const char* tela;
  };
  for (const TBusca& b : {TBusca{"marca", "form_marca"}, {"modelo", "form_modelo"},
                          {"cliente", "form_cliente"}, {"departamento", "form_departamento"},
                          {"setor", "form_setor"}})
    if (Foco == b.foco) {
      EscolheCodigo(b.tela, b.foco);
      return;
    }
}

void TForm_Equipamento::Fotos1Click() {
  if (!query1.Active() || query1.IsEmpty()) return;
  if (!ui::Telas().Registrada("TForm_fotos"))
    throw rtl::Exception("Fotos e documentos não disponíveis.");
  ui::TTela* t = ui::Telas().Cria("TForm_fotos", this);
  t->SetCampo("codigo", query1.FieldByName("codigo").AsInteger());
  t->SetCampo("descricao", query1.FieldByName("descricao").AsString());
  t->ShowModal();
  ui::Telas().Libera(t);
}

}  // namespace erp

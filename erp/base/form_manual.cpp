#include "erp/base/form_manual.h"

#include <vector>

#include "common/dados.h"
#include "common/filtro_consulta.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/report/print.h"

namespace erp {

TForm_manual::TForm_manual() {
  Caption = "Manual Sistema";
  _nomeForm = "MANUAL";
  query1.SetSQL("select * from manual");
  for (const char* c : {"tela", "titulo", "descricao"}) Adiciona(c, ui::TTipoControle::tcEdit);
  DBGrid1.AddColumn("titulo", "Título", 300);
  bexcluir.Enabled = false;
  for (auto& item : PopupMenu1.Items) {
    if (item->Name == "Exclur1") item->Enabled = false;
    if (item->Name == "ManualdoSistema1") item->Enabled = item->Visible = false;
  }
  ui::TMenuItem& imprimir = PopupMenu1.Add();
  imprimir.Name = "Imprimirmanualcompleto1";
  imprimir.Caption = "Imprimir manual completo";
  imprimir.OnClick = [this](ui::TMenuItem&) { Imprimirmanualcompleto1Click(); };
}

void TForm_manual::FormShow() {
  if (_tela.empty()) _tela = Campo("_tela");
  TAform::FormShow();
  const bool daTela = !_tela.empty();
  bnovo.Enabled = daTela;
  for (auto& item : PopupMenu1.Items)
    if (item->Name == "Novo1") item->Enabled = daTela;
  Button1.Enabled = daTela;
  balterar.Enabled = true;
  bexcluir.Enabled = false;
  VincularImagemHabilitado = daTela;
  Changed();
}

void TForm_manual::Button2Click() {
  TAform::Button2Click();
  common::TFiltroConsulta f;
  f.Tabela = "manual";
  f.SqlBase = sql;
  f.CampoChave = "codigo";
  f.Chave = valcod.Text;
  f.Pesquisa = Edit1.Text;
  f.Campo1 = "titulo";
  f.Campo2 = "descricao";
  f.Ordem = "titulo";
  // The screen's name goes as a bound value of the extra condition: the shared search opens
  // the statement with it NULL (no row), so it is opened again with the name.
  if (!_tela.empty()) f.ClausulaExtra = " and tela = :tela_manual";
  common::PesquisaConsulta(f, this, query1);
  if (!_tela.empty() && query1.FindParam("tela_manual")) {
    query1.Close();
    query1.ParamByName("tela_manual").SetAsString(_tela);
    query1.Open();
  }
  Changed();
}

void TForm_manual::bnovoClick() {
  if (!bnovo.Enabled) return;
  TAform::bnovoClick();
  if (query1.State() != db::dsInsert) return;
  Button1.Enabled = !_tela.empty();
  const common::TCad& cad = common::Cad();
  query1.FieldByName("usuario").SetAsInteger(cad._usuario);
  query1.FieldByName("usuario_alteracao").SetAsInteger(cad._usuario);
  query1.FieldByName("data").SetAsDateTime(rtl::Date());
  query1.FieldByName("data_alteracao").SetAsDateTime(rtl::Date());
  query1.FieldByName("tela").SetAsString(_tela);
  Changed();
}

void TForm_manual::balterarClick(bool doBotao) {
  if (!balterar.Enabled) return;
  TAform::balterarClick(doBotao);
  if (query1.State() != db::dsEdit) return;
  const bool autor = query1.FieldByName("usuario").AsInteger() == common::Cad()._usuario;
  Button1.Enabled = autor;
  VincularImagemHabilitado = autor;
  Changed();
}

void TForm_manual::Button1Click() {
  if (!Button1.Enabled) return;
  const auto st = query1.State();
  if (st == db::dsEdit || st == db::dsInsert) {
    const common::TCad& cad = common::Cad();
    query1.FieldByName("data_alteracao").SetAsDateTime(rtl::Date());
    query1.FieldByName("usuario_alteracao").SetAsInteger(cad._usuario);
    query1.FieldByName("empresa").SetAsInteger(cad._empresa);
  }
  TAform::Button1Click();
  if (query1.State() == db::dsBrowse && query1.Active()) query1.Next();
}

void TForm_manual::Vincularimagem1Click(const std::string& arquivo) {
  if (!VincularImagemHabilitado || !query1.Active() || query1.IsEmpty()) return;
  if (query1.State() == db::dsBrowse) query1.Edit();
  query1.FieldByName("imagem").SetAsBytes(rtl::ReadFileBytes(arquivo));
  Changed();
}

report::TPreparedPages& RelatorioManual(report::TReport& relatorio) {
  struct TPagina {
    std::string tela, titulo, descricao;
  };
  std::vector<TPagina> paginas;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select tela, titulo, descricao from manual order by tela, titulo, codigo");
  q.Open();
  for (; !q.Eof(); q.Next())
    paginas.push_back({q.FieldByName("tela").AsString(), q.FieldByName("titulo").AsString(),
                       q.FieldByName("descricao").AsString()});

  // Sizes in pixels as drawn; the engine's fonts are in points.
  const auto pontos = [](double px) { return px * 72.0 / 96.0; };
  relatorio.Title = "Manual do sistema";
  relatorio.Page = report::TPageSetup::A4();
  relatorio.Page.MarginLeft = relatorio.Page.MarginTop = relatorio.Page.MarginRight =
      relatorio.Page.MarginBottom = 10;
  const double largura = (210 - 20) * report::kPixelsPerMm;
  report::TBand& titulo = relatorio.AddBand(report::TBandType::Title, "Titulo");
  titulo.Height = 40;
  report::TLabel& cabecalho = titulo.AddLabel("lbTitulo");
  cabecalho.Caption = "MANUAL PERSONALISADO DO SISTEMA";
  cabecalho.Font.Size = pontos(16);
  cabecalho.Font.Bold = true;
  cabecalho.Alignment = report::THAlign::Center;
  cabecalho.Width = largura;
  cabecalho.Height = 28;

  report::TBand& detalhe = relatorio.AddBand(report::TBandType::Detail, "Detalhe");
  detalhe.Height = 0;
  report::TLabel& grupo = detalhe.AddLabel("lbGrupo");
  grupo.Font.Size = pontos(12);
  grupo.Font.Bold = true;
  grupo.Width = largura;
  grupo.Height = 22;
  report::TMemo& texto = detalhe.AddMemo("mmDescricao");
  texto.Font.Size = pontos(11);
  texto.Alignment = report::THAlign::Justify;
  texto.AutoStretch = true;
  texto.Width = largura;
  texto.Height = 18;
  size_t atual = 0;
  relatorio.NeedData = [&](int registro) {
    if (registro < 0 || static_cast<size_t>(registro) >= paginas.size()) return false;
    atual = static_cast<size_t>(registro);
    const TPagina& p = paginas[atual];
    // A header where the group (screen, title) begins.
    const bool novoGrupo = atual == 0 || paginas[atual - 1].tela != p.tela ||
                           paginas[atual - 1].titulo != p.titulo;
    grupo.Caption = p.titulo;
    grupo.Visible = novoGrupo;
    texto.Top = novoGrupo ? grupo.Height : 0;
    detalhe.Height = texto.Top + texto.Height;
    texto.Caption = p.descricao;
    return true;
  };
  report::TPreparedPages& preparadas = relatorio.Prepare();
  relatorio.NeedData = nullptr;
  return preparadas;
}

void TForm_manual::Imprimirmanualcompleto1Click() {
  report::TReport relatorio;
  report::Preview(RelatorioManual(relatorio), "Manual do sistema");
}

}  // namespace erp

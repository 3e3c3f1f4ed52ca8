#include "erp/base/lista_produto.h"

#include <cmath>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"

namespace erp {

namespace {

// A screen of another module by class name, modal, freed afterwards; "não disponível" when
// that module has not registered it.
int AbreTelaProduto(const std::string& classe, const std::string& nome, ui::TTela* dono, int tag,
                    const std::function<void(ui::TTela&)>& prepara) {
  if (!ui::Telas().Registrada(classe)) throw rtl::Exception(nome + " não disponível.");
  ui::TTela* t = ui::Telas().Cria(classe, dono);
  t->Tag = tag;
  if (prepara) prepara(*t);
  t->ShowModal();
  const int resposta = t->Tag;
  ui::Telas().Libera(t);
  return resposta;
}

// A price typed in Brazilian notation ("1.234,56", "12,5") or with a decimal point ("12.5").
bool LeValorDigitado(const std::string& texto, double& valor) {
  std::string t = rtl::Trim(texto);
  if (t.find(',') != std::string::npos)
    return rtl::TryStrToFloat(rtl::StringReplace(t, ".", "", rtl::rfReplaceAll), valor);
  return rtl::TryStrToFloat(t, valor, rtl::TFormatSettings::Invariant());
}

// Writes the settings into ERP.INI only when one of them changed: closing a list must not
// rewrite the shared file every time.
// A missing key counts as its default, as it is read.
struct TValorIni {
  const char* secao;
  std::string chave, padrao, valor;
};

void GravaIni(const std::string& arquivo, const std::vector<TValorIni>& valores) {
  rtl::TMemIniFile ini(arquivo);
  bool mudou = false;
  for (const TValorIni& v : valores) {
    if (ini.ReadString(v.secao, v.chave, v.padrao) == v.valor) continue;
    ini.WriteString(v.secao, v.chave, v.valor);
    mudou = true;
  }
  if (mudou) ini.UpdateFile();
}

std::string Bool(bool b) { return b ? "1" : "0"; }

}  // namespace

TTextoBusca DivideTextoBusca(const std::string& texto, bool barraPadrao, int digitos) {
  TTextoBusca t;
  t.Texto = texto;
  const size_t branco = texto.find(' ');
  t.Primeira = texto.substr(0, branco);
  if (branco != std::string::npos) t.Resto = texto.substr(branco + 1);
  const std::string semUltimo = texto.empty() ? texto : texto.substr(0, texto.size() - 1);
  t.CodBarra = barraPadrao ? semUltimo : texto;
  if (digitos >= 1) t.CodBarra = texto.substr(0, static_cast<size_t>(digitos));
  t.Misto = semUltimo;
  return t;
}

std::string MargemLucro(double preco, double custo) {
  if (custo <= 0) return "0.00%";
  return rtl::FormatFloat("#,##0.00", (preco - custo) / custo * 100) + "%";
}

void TListaProduto::TCondicoes::Adiciona(const std::string& condicao, const std::string& nome,
                                         const std::string& valor) {
  Ou.push_back(condicao);
  Valores.emplace_back(nome, valor);
}

TListaProduto::TListaProduto() {
  Dica = "Click no título para ordenar a coluna";
  AdicionaAcao("bnovo", "Novo Produto", [this] { NovoProdutoClick(); });
  AdicionaAcao("Button4", "Histórico", [this] { HistoricoClick(); });
  AdicionaAcao("bfechar", "Fechar", [this] { Fecha(); });
}

std::string TListaProduto::Parametro(const char* campo) const {
  db::TQuery& p = common::Cad().parametros;
  if (!p.Active()) p.Open();
  if (p.IsEmpty() || !p.FindField(campo)) return "";
  return rtl::Trim(p.FieldByName(campo).AsString());
}

std::string TListaProduto::ArquivoIni() const {
  return (PastaPrograma.empty() ? rtl::ProgramPath()
                                : rtl::IncludeTrailingPathDelimiter(PastaPrograma)) +
         "ERP.INI";
}

void TListaProduto::FormShow() {
  if (!Campo("tabela").empty()) tabela = CampoInteiro("tabela");
  if (!Campo("_cliente").empty()) _cliente = CampoInteiro("_cliente");
  const common::TCad& cad = common::Cad();
  VeCusto = common::VerificaDireito("PODE VISUALIZAR PRECO CUSTO", cad._usuario, cad._perfil, false);
  const rtl::TMemIniFile ini(ArquivoIni());
  // The list that waits for "Localizar" keeps a text given to it.
  if (BuscaAoMostrar() || Edit1.Text.empty())
    Edit1.Text = ini.ReadString("FILTROS", IniUltimoTexto(), Edit1.Text);
  if (BuscaAoMostrar() && !Edit1.Text.empty()) Button2Click();
  Changed();
}

void TListaProduto::FormClose() {
  GravaIni(ArquivoIni(), {{"FILTROS", IniUltimoTexto(), "", Edit1.Text}});
}

void TListaProduto::CondicaoNome(TCondicoes& c, const std::string& colunaNome,
                                 const TTextoBusca& t) const {
  if (t.Resto.empty()) {
    c.Adiciona(colunaNome + " like :qv_nome", "qv_nome", "%" + t.Texto + "%");
    return;
  }
  c.Ou.push_back("(" + colunaNome + " like :qv_nome1 and " + colunaNome + " like :qv_nome2)");
  c.Valores.emplace_back("qv_nome1", "%" + t.Primeira + "%");
  c.Valores.emplace_back("qv_nome2", "%" + t.Resto + "%");
}

void TListaProduto::AbreConsulta(const std::string& sql, const TCondicoes& c,
                                 const std::string& ordem) {
  std::string texto = sql;
  if (!c.Ou.empty()) {
    std::string ou;
    for (const std::string& s : c.Ou) ou += (ou.empty() ? "" : " or ") + s;
    texto += " and (" + ou + ")";
  }
  texto += " order by " + (campoordenar.empty() || OrdemFixa ? ordem : campoordenar) + c.Limite;
  query1.Close();
  query1.SetSQL(texto);
  for (const auto& [nome, valor] : c.Valores) query1.ParamByName(nome).SetAsString(valor);
  for (const auto& [nome, valor] : c.Numeros) query1.ParamByName(nome).SetAsFloat(valor);
  for (const char* p : {"qv_tabela", "qv_empresa", "qv_codigo"})
    if (db::TParam* par = query1.FindParam(p))
      par->SetAsInteger(std::string(p) == "qv_tabela"    ? tabela
                        : std::string(p) == "qv_empresa" ? common::Cad()._empresa
                                                         : static_cast<int>(valcod.Valor));
  query1.Open();
  query1AfterScroll();
  Changed();
}

void TListaProduto::PublicaLinha() {
  if (!TemLinha()) return;
  // Numbers with a decimal point and dates as yyyy-mm-dd, as screen fields are read.
  for (int i = 0; i < query1.FieldCount(); ++i) {
    db::TField& f = query1.Fields(i);
    const std::string nome = "query1" + f.FieldName();
    switch (f.DataType()) {
      case db::TFieldType::ftFloat:
      case db::TFieldType::ftBCD:
        SetCampoFloat(nome, f.AsFloat());
        break;
      case db::TFieldType::ftDate:
      case db::TFieldType::ftDateTime:
        SetCampo(nome, f.IsNull() ? "" : rtl::FormatDateTime("yyyy-mm-dd", f.AsDateTime()));
        break;
      default:
        SetCampo(nome, f.AsString());
    }
  }
}

void TListaProduto::DBGrid1TitleClick(ui::TDBGridColumn& coluna) {
  if (coluna.Kind != ui::TFieldKind::fkData) {
    campoordenar.clear();
    common::MensagemAlerta("Não é possível a ordenação por este campo!");
    return;
  }
  const std::string atual = campoordenar.empty() ? OrdemPadrao() : campoordenar;
  campoordenar = atual == coluna.FieldName ? coluna.FieldName + " desc " : coluna.FieldName;
  Button2Click();
}

void TListaProduto::query1AfterScroll() {
  Custo.clear();
  Margem.clear();
  if (!VeCusto || !TemLinha()) return;
  const double custo = CustoLinha();
  Custo = rtl::FormatFloat("#,##0.00", custo);
  Margem = MargemLucro(query1.FieldByName(CampoPreco()).AsFloat(), custo);
}

std::string TListaProduto::Resumo() const {
  if (Custo.empty()) return "";
  return "Custo : " + Custo + "    Margem Lucro : " + Margem;
}

void TListaProduto::NovoProdutoClick() {
  const int codigo = AbreTelaProduto("TForm_produto", "Cadastro de produtos", this, 4, nullptr);
  if (codigo > 0) valcod.Valor = codigo;
  Button2Click();
}

void TListaProduto::AlterarProdutoClick() {
  if (!TemLinha()) return;
  const int codigo = query1.FieldByName("codigo").AsInteger();
  AbreTelaProduto("TForm_produto", "Cadastro de produtos", this, 2,
                  [codigo](ui::TTela& t) { t.SetCampo("valcod", codigo); });
  Button2Click();
}

void TListaProduto::HistoricoClick() {
  if (!TemLinha()) return;
  const int codigo = query1.FieldByName("codigo").AsInteger();
  AbreTelaProduto("TForm_HistoricoProduto", "Histórico do produto", this, 1, [&](ui::TTela& t) {
    t.SetCampo("cod_cliente", ClienteHistorico());
    t.SetCampo("cod_produto", codigo);
    t.SetCampo("movimento", MovimentoHistorico());
  });
}

void TListaProduto::VincularTabelaClick() {
  int produto = AbreTelaProduto("TForm_ListaProdSimples", "Lista de produtos", this, 3, nullptr);
  if (produto < 1) produto = 0;
  if (common::ExecutaSQLInteiro("select count(*) from items_tabela where tabela = :tabela and "
                                "produto = :produto",
                                "C", {{"tabela", tabela}, {"produto", produto}}) > 0) {
    common::MensagemAlerta("Este produto já está vinculado a essa tabela de preços!");
    return;
  }
  if (produto == 0) return;
  // Cancel gives up: asking again until some digit is typed would trap the user.
  std::string resposta;
  bool temDigito = false;
  while (!temDigito) {
    if (!ui::Ui().InputQuery("Digite o valor", "Digite o valor do produto para nova tabela", resposta))
      return;
    for (char ch : resposta) temDigito = temDigito || (ch >= '0' && ch <= '9');
  }
  double valor = 0;
  if (!LeValorDigitado(resposta, valor) || !std::isfinite(valor)) {
    common::MensagemAlerta("Valor inválido: " + resposta);
    return;
  }
  common::ExecutaSQL("insert into items_tabela (tabela, produto, valor, empresa) values (:tabela, "
                     ":produto, :valor, :empresa)",
                     "E",
                     {{"tabela", tabela}, {"produto", produto}, {"valor", valor},
                      {"empresa", common::Cad()._empresa}});
  Button2Click();
}

// --- Compra ------------------------------------------------------------------------------

namespace {

// The product's newest purchase item (any purchase status): `coluna` of it.
std::string UltimaCompra(const std::string& coluna) {
  return "(select " + coluna + " from items_compra i join compra c on c.codigo = i.compra left "
         "join cliente f on f.codigo = c.cliente where i.produto = produto.codigo order by "
         "c.data desc, c.codigo desc, i.codigo desc limit 1)";
}

}  // namespace

TForm_ListaProdutoCompra::TForm_ListaProdutoCompra() {
  Caption = "Listagem de produtos para compra";
  Dica.clear();
  DBGrid1.AddColumn("codigo", "Código", 50);
  DBGrid1.AddColumn("nome", "Descrição", 250);
  DBGrid1.AddColumn("descricao", "Marca", 100);
  DBGrid1.AddColumn("cod_fabrica", "Cod Fabrica", 90);
  DBGrid1.AddColumn("val_ultimacompra", "Vlr ult. compra", 90);
  DBGrid1.AddColumn("custo_atual", "Custo Atual", 80);
  DBGrid1.AddColumn("venda", "Preço venda", 80);
  DBGrid1.AddColumn("estoque", "Qtde.", 60);
  DBGrid1.AddColumn("reservado", "Resserv.", 60);
  DBGrid1.AddColumn("saldo", "Saldo", 60);
  DBGrid1.AddColumn("est_min", "Est. Mín.", 60);
  Acoes.insert(Acoes.begin() + 1, TAcao{"Button5", TBotao{"Alterar Produto"},
                                        [this] { AlterarProdutoClick(); }});
  Opcoes = {{"CheckBox1", "Cód barra misto", &CodBarraMisto},
            {"CheckBox2", "Parte código barra", &CodBarraParcial},
            {"CheckBox3", "Mostra produtos inativos", &MostraInativos}};
  qcompras.SetConnection(&common::Cad().erp);
  DBGrid2.DataSet = &qcompras;
  GradeDetalhe = &DBGrid2;
  AcoesDetalhe.push_back(TAcao{"Visualizarcompra1", TBotao{"Visualizar compra"}, [this] { VisualizarCompraClick(); }});
  const std::pair<const char*, const char*> colunas[] = {
      {"empresa", "Empresa"}, {"razao", "Fornecedor"}, {"data", "Dt. Lancamento"},
      {"data_encerrado", "Dt. Faturado"}, {"compra", "Compra"}, {"documento", "Nota"},
      {"quantidade", "Qtde"}, {"valor", "Valor"}, {"total", "Total"}};
  for (const auto& [campo, titulo] : colunas) DBGrid2.AddColumn(campo, titulo);
}

void TForm_ListaProdutoCompra::FormCreate() {
  const rtl::TMemIniFile ini(ArquivoIni());
  CodBarraMisto = ini.ReadBool("TERMINAL", "CODBARRAPROVISORIO", false);
  CodBarraParcial = ini.ReadString("FILTROS", "CCODBARRASPARCIAL", "N") == "S";
  MostraInativos = ini.ReadBool("FILTROS", "MOSTRAPRODUTOINATIVO", false);
}

void TForm_ListaProdutoCompra::FormShow() {
  if (!Campo("data").empty()) data = Campo("data");
  if (!Campo("fornecedor").empty()) fornecedor = CampoInteiro("fornecedor");
  if (!Campo("tabela").empty()) tabela = CampoInteiro("tabela");
  Cotacao = 1;
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select cotacao from tabela_preco where codigo = :tabela");
  q.ParamByName("tabela").SetAsInteger(tabela);
  q.Open();
  if (!q.IsEmpty() && q.FieldByName("cotacao").AsString() == "S") {
    q.Close();
    q.SetSQL("select valor from cambio where data <= :data order by data desc, codigo desc limit 1");
    q.ParamByName("data").SetAsString(data.empty() ? rtl::FormatDateTime("yyyy-mm-dd", rtl::Date())
                                                   : data.substr(0, 10));
    q.Open();
    Cotacao = q.IsEmpty() ? 0 : q.FieldByName("valor").AsFloat();
  }
  TListaProduto::FormShow();
  CarregaCompras();
}

void TForm_ListaProdutoCompra::FormClose() {
  TListaProduto::FormClose();
  GravaIni(ArquivoIni(), {{"TERMINAL", "CODBARRAPROVISORIO", "0", Bool(CodBarraMisto)},
                          {"FILTROS", "CCODBARRASPARCIAL", "N", CodBarraParcial ? "S" : "N"},
                          {"FILTROS", "MOSTRAPRODUTOINATIVO", "0", Bool(MostraInativos)}});
}

void TForm_ListaProdutoCompra::Button2Click() {
  std::string sql =
      "select q.*, q.estoque - q.reservado as saldo from (select produto.ativo, produto.codigo, "
      "produto.nome, produto.cod_fabrica, marca.descricao, produto.troca, produto.cod_barra, "
      "produto.est_min, produto.custo_atual, coalesce((select sum(ip.quantidade) from "
      "items_pedido ip join pedido pd on pd.codigo = ip.pedido where ip.produto = "
      "produto.codigo and pd.status = 'A'), 0) as reservado, coalesce((select it.valor from "
      "items_tabela it where it.tabela = :qv_tabela and it.produto = produto.codigo order by "
      "it.codigo limit 1), 0) * :qv_cotacao as venda, coalesce((select sum(e.quantidade) from "
      "est_items e left join setor s on s.codigo = e.setor where e.produto = produto.codigo and "
      "e.empresa = :qv_empresa and coalesce(s.estoque, '') <> 'S'), 0) as estoque, " +
      UltimaCompra("c.data") + " as ultimacompra, " + UltimaCompra("i.valor") +
      " as val_ultimacompra, " + UltimaCompra("i.quantidade") + " as qtde_ultima_compra, " +
      UltimaCompra("f.razao") +
      " as forne_ultima_compra, coalesce((select sum(i.valor) / count(*) from items_compra i "
      "join compra c on c.codigo = i.compra where i.produto = produto.codigo and c.data > now() "
      "- interval 90 day), 0) as mediacompra from produto left join marca on marca.codigo = "
      "produto.marca where produto.codigo <> 0";
  if (!MostraInativos) sql += " and produto.ativo = 'S'";
  sql += ") q where true";
  if (valcod.Valor != 0) sql += " and q.codigo = :qv_codigo";
  TCondicoes c;
  c.Numeros.emplace_back("qv_cotacao", Cotacao);
  c.Limite = " limit 1000";
  if (!Edit1.Text.empty()) {
    const TTextoBusca t = DivideTextoBusca(Edit1.Text, Parametro("barrapadrao") == "S");
    c.Adiciona("q.cod_fabrica = :qv_texto", "qv_texto", t.Texto);
    const std::string op = CodBarraParcial ? " like " : " = ";
    const auto padrao = [&](const std::string& v) { return CodBarraParcial ? "%" + v + "%" : v; };
    c.Adiciona("q.cod_barra" + op + ":qv_barra", "qv_barra", padrao(t.CodBarra));
    if (CodBarraMisto) c.Adiciona("q.cod_barra" + op + ":qv_misto", "qv_misto", padrao(t.Misto));
    c.Adiciona("q.descricao like :qv_marca", "qv_marca", "%" + t.Texto + "%");
    CondicaoNome(c, "q.nome", t);
  }
  AbreConsulta(sql, c, OrdemPadrao());
  CarregaCompras();
}

void TForm_ListaProdutoCompra::DBGrid1DblClick() {
  if (!TemLinha()) return;
  valorselecionado = query1.FieldByName("val_ultimacompra").AsFloat();
  Close();
}

void TForm_ListaProdutoCompra::Close() {
  // Any closing answers the product under the cursor.
  Tag = TemLinha() ? query1.FieldByName("codigo").AsInteger() : 0;
  SetCampoFloat("valorselecionado", valorselecionado);
  SetCampo("query1nome", TemLinha() ? query1.FieldByName("nome").AsString() : "");
  TListaProduto::Close();
}

void TForm_ListaProdutoCompra::DBGrid1TitleClick(ui::TDBGridColumn& coluna) {
  const int col = [&] {
    for (int i = 0; i < DBGrid1.ColumnCount(); ++i)
      if (&DBGrid1.Columns(i) == &coluna) return i;
    return -1;
  }();
  if (col == 0) campoordenar = "codigo";
  else if (col == 1) campoordenar = "nome";
  else if (col == 2) campoordenar = "descricao";
  Button2Click();
}

void TForm_ListaProdutoCompra::DBGrid1DrawColumnCell(int col, unsigned estado,
                                                     ui::TAparenciaCelula& a) {
  if (DBGrid1.Columns(col).FieldName == "val_ultimacompra") a.Negrito = true;
  // Inactive products in the button-face colour.
  if (estado == 0 && TemLinha() && query1.FieldByName("ativo").AsString() == "N") a.Fonte = 0xF0F0F0;
}

void TForm_ListaProdutoCompra::query1AfterScroll() {
  TListaProduto::query1AfterScroll();
  CarregaCompras();
}

std::string TForm_ListaProdutoCompra::Resumo() const {
  if (!TemLinha()) return "";
  const auto f = [this](const char* c) { return query1.FieldByName(c).AsString(); };
  return "Ult. Compra: " + f("ultimacompra") + "  Valor : " + f("val_ultimacompra") +
         "  Qtd. : " + f("qtde_ultima_compra") + "  Fornecedor: " + f("forne_ultima_compra") +
         "\nValor médio pago (prazo de 3 meses) : " +
         rtl::FormatFloat("#,##0.00", query1.FieldByName("mediacompra").AsFloat());
}

void TForm_ListaProdutoCompra::CarregaCompras() {
  qcompras.Close();
  qcompras.SetSQL("select c.empresa, f.razao, c.data, c.data_encerrado, i.compra, c.documento, "
                  "i.quantidade, i.valor, i.total from items_compra i join compra c on c.codigo "
                  "= i.compra left join cliente f on f.codigo = c.cliente where c.status = 'F' "
                  "and i.produto = :produto order by c.data desc, c.codigo desc");
  qcompras.ParamByName("produto").SetAsInteger(TemLinha() ? query1.FieldByName("codigo").AsInteger() : 0);
  qcompras.Open();
  DBGrid2.Changed();
}

void TForm_ListaProdutoCompra::VisualizarCompraClick() {
  if (!qcompras.Active() || qcompras.IsEmpty()) return;
  const int compra = qcompras.FieldByName("compra").AsInteger();
  const int empresa = qcompras.FieldByName("empresa").AsInteger();
  AbreTelaProduto("TForm_Compra", "Compras", this, 1, [&](ui::TTela& t) {
    t.SetCampo("valcod", compra);
    t.SetCampo("empresa", empresa);
  });
}

// --- multempresa ----------------------------------------------------------------------------

TForm_ListaProdutomultempresa::TForm_ListaProdutomultempresa() {
  Caption = "Lista de produtos / serviços multi-empresa";
  DBGrid1.AddColumn("codigo", "Código", 50);
  DBGrid1.AddColumn("nome", "Produto/Serviço", 250);
  ui::TDBGridColumn& saldo = DBGrid1.AddColumn("saldo", "Saldo Total", 80);
  saldo.Kind = ui::TFieldKind::fkCalculated;
  saldo.Valor = [](db::TDataSet& d) {
    return rtl::FormatFloat("#,###0.000", d.FieldByName("estoque1").AsFloat() +
                                              d.FieldByName("estoque2").AsFloat() +
                                              d.FieldByName("estoque3").AsFloat());
  };
  DBGrid1.AddColumn("venda1", "Valor", 80);
  for (const char* c : {"estoque1", "estoque2", "estoque3"}) DBGrid1.AddColumn(c, c, 100);
  for (const char* c : {"venda2", "venda3", "minimo1", "minimo2", "minimo3", "est_min"})
    DBGrid1.AddColumn(c, c).Visible = false;
  Acoes.insert(Acoes.begin() + 1, TAcao{"Button5", TBotao{"Alterar Produto"},
                                        [this] { AlterarProdutoClick(); }});
  Acoes.insert(Acoes.begin() + 2, TAcao{"Button6", TBotao{"Vincular a tabela"},
                                        [this] { VincularTabelaClick(); }});
  Opcoes = {{"CheckBox1", "Cód barra misto", &CodBarraMisto}};
}

void TForm_ListaProdutomultempresa::FormCreate() {
  const rtl::TMemIniFile ini(ArquivoIni());
  CodBarraMisto = ini.ReadBool("TERMINAL", "CODBARRAPROVISORIO", false);
  Tabela1 = ini.ReadInteger("FILTROS", "TABELA1", 0);
  Tabela2 = ini.ReadInteger("FILTROS", "TABELA2", 0);
  Tabela3 = ini.ReadInteger("FILTROS", "TABELA3", 0);
}

void TForm_ListaProdutomultempresa::FormShow() {
  // The stock columns are titled by the companies' names.
  for (int n = 1; n <= 3; ++n) {
    const std::string nome = common::ExecutaSQL("select nome from empresa where codigo = :codigo",
                                                "C", {{"codigo", n}});
    ui::TDBGridColumn* c = DBGrid1.FindColumn("estoque" + std::to_string(n));
    c->Title = nome.substr(0, 10);
    c->Width = 100;
  }
  Acao("bnovo").Botao.Visible = Parametro("cadastraproduto") == "S";
  TListaProduto::FormShow();
}

void TForm_ListaProdutomultempresa::FormClose() {
  TListaProduto::FormClose();
  GravaIni(ArquivoIni(), {{"TERMINAL", "CODBARRAPROVISORIO", "0", Bool(CodBarraMisto)},
                          {"FILTROS", "TABELA1", "0", std::to_string(Tabela1)},
                          {"FILTROS", "TABELA2", "0", std::to_string(Tabela2)},
                          {"FILTROS", "TABELA3", "0", std::to_string(Tabela3)}});
}

void TForm_ListaProdutomultempresa::Button2Click() {
  std::string sql = "select * from (select produto.custo_atual, produto.codigo, produto.nome, "
                    "produto.cod_fabrica, marca.descricao, produto.cod_barra, produto.est_min";
  for (const std::string n : {"1", "2", "3"}) {
    sql += ", coalesce((select sum(e.quantidade) from est_items e join empresa em on em.codigo = " +
           n + " and em.setor_estoque = e.setor where e.produto = produto.codigo and e.empresa = " + n +
           "), 0) as estoque" + n;
    for (const auto& [coluna, campo] : {std::pair<const char*, const char*>{"valor", "venda"},
                                        {"valor_minimo", "minimo"}})
      sql += std::string(", coalesce((select it.") + coluna +
             " from items_tabela it where it.produto = produto.codigo and it.tabela = (select "
             "min(tp.codigo) from tabela_preco tp where tp.empresa = " + n +
             ") order by it.codigo limit 1), 0) as " + campo + n;
  }
  sql += " from produto left join marca on marca.codigo = produto.marca where produto.ativo = "
         "'S') q where true";
  if (valcod.Valor != 0) sql += " and q.codigo = :qv_codigo";
  TCondicoes c;
  if (!Edit1.Text.empty()) {
    const TTextoBusca t = DivideTextoBusca(Edit1.Text, Parametro("barrapadrao") == "S");
    c.Adiciona("q.cod_fabrica = :qv_texto", "qv_texto", t.Texto);
    c.Adiciona("q.cod_barra = :qv_barra", "qv_barra", t.CodBarra);
    if (CodBarraMisto) c.Adiciona("q.cod_barra = :qv_misto", "qv_misto", t.Misto);
    c.Adiciona("q.descricao like :qv_marca", "qv_marca", "%" + t.Texto + "%");
    CondicaoNome(c, "q.nome", t);
  }
  AbreConsulta(sql, c, OrdemPadrao());
}

double TForm_ListaProdutomultempresa::CustoLinha() {
  if (Parametro("margemcomissao") != "S") return TListaProduto::CustoLinha();
  // The price in the company's supervisor table.
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select it.valor from items_tabela it where it.produto = :produto and it.tabela = "
           "(select min(tp.codigo) from tabela_preco tp where tp.supervisor = 'S' and tp.ativa = "
           "'S' and tp.empresa in (:empresa, 0)) order by it.codigo limit 1");
  q.ParamByName("produto").SetAsInteger(query1.FieldByName("codigo").AsInteger());
  q.ParamByName("empresa").SetAsInteger(common::Cad()._empresa);
  q.Open();
  return q.IsEmpty() ? 0 : std::round(q.FieldByName("valor").AsFloat() * 10000) / 10000;
}

double TForm_ListaProdutomultempresa::CustoUltimaEntrada(int produto) const {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select e.valor from est_items e join est_mov m on m.codigo = e.est_mov where "
           "e.produto = :produto and e.tipo = 'E' and e.empresa = :empresa and m.sigla in "
           "('TRANSFORMACAO', 'IMPORTACAO', 'COMPRA', 'ESTOQUEINICIAL', 'CONSIGNA_ENTRADA', "
           "'DESMEMBRAMENTO', 'GERADOR') order by e.codigo desc limit 1");
  q.ParamByName("produto").SetAsInteger(produto);
  q.ParamByName("empresa").SetAsInteger(common::Cad()._empresa);
  q.Open();
  return q.IsEmpty() ? 0 : q.FieldByName("valor").AsFloat();
}

void TForm_ListaProdutomultempresa::Close() {
  if (Tag > 0 && TemLinha()) {
    SetCampo("query1codigo", query1.FieldByName("codigo").AsInteger());
    SetCampo("query1nome", query1.FieldByName("nome").AsString());
    SetCampoFloat("query1venda1", query1.FieldByName("venda1").AsFloat());
    SetCampoFloat("qcustovalor", CustoUltimaEntrada(query1.FieldByName("codigo").AsInteger()));
  }
  TListaProduto::Close();
}

// --- Lote ------------------------------------------------------------------------------------

namespace {

// The product's stock in the current company over the sectors whose stock counts.
const char* const kEstoqueEmpresa =
    "coalesce((select sum(e.quantidade) from est_items e left join setor s on s.codigo = "
    "e.setor where e.produto = produto.codigo and e.empresa = :qv_empresa and "
    "coalesce(s.estoque, '') <> 'S'), 0)";
const char* const kReservado =
    "coalesce((select sum(ip.quantidade) from items_pedido ip join pedido pd on pd.codigo = "
    "ip.pedido where ip.produto = produto.codigo and pd.status = 'A'), 0)";

}  // namespace

TForm_ListaProdutoLote::TForm_ListaProdutoLote() {
  Caption = "Lista de produtos por Lote";
  OrdemFixa = true;
  struct TColuna {
    const char *campo, *titulo;
  };
  for (const TColuna& c : {TColuna{"codigo", "Código"}, {"nome", "Produto/Serviço"}, {"venda", "Valor"},
                           {"valor_minimo", "Vlr Mín"}, {"lote", "Lote"}, {"vencimento", "Vencimento"},
                           {"vence", "Tempo"}, {"estoque", "Estoque"}, {"reservado", "Reservado"}})
    DBGrid1.AddColumn(c.campo, c.titulo);
  ui::TDBGridColumn& saldo = DBGrid1.AddColumn("saldo", "Saldo");
  saldo.Kind = ui::TFieldKind::fkCalculated;
  saldo.Valor = [](db::TDataSet& d) {
    return rtl::FormatFloat("#,###0.000",
                            d.FieldByName("estoque").AsFloat() - d.FieldByName("reservado").AsFloat());
  };
  for (const TColuna& c : {TColuna{"est_min", "Estoq mín"}, {"data_fabricacao", "Fabricação"},
                           {"qtde_lote", "Qtde Lote"}})
    DBGrid1.AddColumn(c.campo, c.titulo);
  Acoes.insert(Acoes.begin() + 2, TAcao{"Button6", TBotao{"Vincular a tabela"},
                                        [this] { VincularTabelaClick(); }});
}

void TForm_ListaProdutoLote::FormShow() {
  if (!Campo("_grupo").empty()) _grupo = CampoInteiro("_grupo");
  Acao("bnovo").Botao.Visible = Parametro("cadastraproduto") == "S";
  TListaProduto::FormShow();
}

void TForm_ListaProdutoLote::Button2Click() {
  // One row per product, lot and expiry date.
  std::string sql =
      std::string("select * from (select produto.codigo, produto.nome, produto.cod_barra, "
                  "produto.est_min, produto.custo_atual, coalesce(it.valor, 0) as venda, "
                  "coalesce(it.valor_minimo, 0) as valor_minimo, i.lote, i.vencimento, "
                  "max(i.data_fabricacao) as data_fabricacao, sum(i.qtde_lote) as qtde_lote, "
                  "cast(current_date - i.vencimento as signed) as vence, "
                  "coalesce(sum(i.quantidade), 0) as estoque, ") +
      kReservado +
      " as reservado from produto left join est_items i on i.produto = produto.codigo left "
      "join items_tabela it on it.produto = produto.codigo and it.tabela = :qv_tabela where "
      "produto.ativo = 'S' and produto.empresa = :qv_empresa";
  if (_grupo > 0) sql += " and produto.grupo = " + std::to_string(_grupo);
  sql += " group by produto.codigo, i.lote, i.vencimento) q where true";
  if (valcod.Valor != 0) sql += " and q.codigo = :qv_codigo";
  TCondicoes c;
  if (!Edit1.Text.empty()) {
    const TTextoBusca t = DivideTextoBusca(Edit1.Text, Parametro("barrapadrao") == "S");
    c.Adiciona("q.cod_barra = :qv_barra", "qv_barra", t.CodBarra);
    CondicaoNome(c, "q.nome", t);
  }
  AbreConsulta(sql, c, "nome, lote, vencimento");
}

void TForm_ListaProdutoLote::DBGrid1DrawColumnCell(int, unsigned, ui::TAparenciaCelula& a) {
  if (!TemLinha()) return;
  const double estoque = query1.FieldByName("estoque").AsFloat();
  if (estoque <= query1.FieldByName("est_min").AsFloat() ||
      estoque - query1.FieldByName("reservado").AsFloat() <= 0)
    a.Fonte = ui::clRed;
}

void TForm_ListaProdutoLote::Close() {
  if (Tag > 0 && TemLinha()) {
    PublicaLinha();
    for (const char* c : {"lote", "vencimento", "data_fabricacao", "estoque"})
      SetCampo(std::string("Query2") + c, Campo(std::string("query1") + c));
  }
  TListaProduto::Close();
}

// --- Dravimo ---------------------------------------------------------------------------------

TForm_ListaProdutoDravimo::TForm_ListaProdutoDravimo() {
  Caption = "Lista de produtos / serviços ";
  struct TColuna {
    const char *campo, *titulo;
  };
  for (const TColuna& c : {TColuna{"codigo", "Código"}, {"nome", "Produto/Serviço"}, {"descricao", "Marca"},
                           {"cod_fabrica", "Cód Fábrica"}, {"tempo_servico", "Horas"},
                           {"venda", "Valor"}, {"estoque", "Qtde."}, {"est_min", "Estoq mín"}})
    DBGrid1.AddColumn(c.campo, c.titulo);
  Acoes.insert(Acoes.begin() + 1, TAcao{"Button5", TBotao{"Alterar Produto"},
                                        [this] { AlterarProdutoClick(); }});
  Acoes.insert(Acoes.begin() + 2, TAcao{"Button6", TBotao{"Vincular a tabela"},
                                        [this] { VincularTabelaClick(); }});
  // The text printout comes with the text report engine.
  Acoes.insert(Acoes.end() - 1, TAcao{"Button7", TBotao{"Imprimir"}, [] {
                 throw rtl::Exception("Impressão da lista de produtos não disponível.");
               }});
  Acoes.insert(Acoes.end() - 1, TAcao{"Button8", TBotao{"Foto"}, [this] { FotoClick(); }});
  TemFoto = true;
}

void TForm_ListaProdutoDravimo::FotoClick() {
  Foto.clear();
  if (TemLinha()) {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("select foto from fotos where produto = :produto and foto is not null "
             "order by codigo desc limit 1");
    q.ParamByName("produto").SetAsInteger(query1.FieldByName("codigo").AsInteger());
    q.Open();
    if (!q.IsEmpty()) Foto = q.FieldByName("foto").AsBytes();
  }
  Changed();
}

void TForm_ListaProdutoDravimo::query1AfterScroll() {
  TListaProduto::query1AfterScroll();
  Foto.clear();
}

void TForm_ListaProdutoDravimo::FormShow() {
  if (!Campo("marca").empty()) marca = CampoInteiro("marca");
  if (!Campo("modelo").empty()) modelo = CampoInteiro("modelo");
  if (!Campo("somenteproduto").empty()) somenteproduto = Campo("somenteproduto");
  Acao("bnovo").Botao.Visible = Parametro("cadastraproduto") == "S";
  TListaProduto::FormShow();
}

void TForm_ListaProdutoDravimo::Button2Click() {
  const std::string colunas =
      "produto.codigo, produto.servico, produto.nome, produto.cod_fabrica, marca.descricao, "
      "produto.cod_barra, produto.cod_gtin_ean, produto.custo_atual, produto.tempo_servico, "
      "produto.unidade, coalesce((select it.valor from items_tabela it where it.tabela = "
      ":qv_tabela and it.produto = produto.codigo order by it.codigo limit 1), 0) as venda";
  const std::string de = " from produto left join marca on marca.codigo = produto.marca where "
                         "produto.ativo = 'S'";
  std::string sql = "select * from (";
  if (somenteproduto != "S")
    sql += "select " + colunas + ", 0 as est_min, 0 as estoque" + de +
           " and produto.servico = 'S' and produto.marca = :qv_marca and produto.modelo = "
           ":qv_modelo union all ";
  sql += "select " + colunas + ", round(coalesce(produto.est_min, 0), 3) as est_min, " +
         kEstoqueEmpresa + " as estoque" + de + " and produto.servico = 'N') q where true";
  if (valcod.Valor != 0) sql += " and q.codigo = :qv_codigo";
  TCondicoes c;
  c.Numeros.emplace_back("qv_marca", marca);
  c.Numeros.emplace_back("qv_modelo", modelo);
  if (somenteproduto == "S") c.Numeros.clear();
  if (!Edit1.Text.empty()) {
    int digitos = 0;
    rtl::TryStrToInt(Parametro("digitos_codbarra"), digitos);
    const TTextoBusca t = DivideTextoBusca(Edit1.Text, Parametro("barrapadrao") == "S", digitos);
    c.Adiciona("q.cod_fabrica = :qv_texto", "qv_texto", t.Texto);
    c.Adiciona("q.cod_barra like :qv_barra", "qv_barra", "%" + t.CodBarra + "%");
    c.Adiciona("(q.servico = 'S' and q.cod_gtin_ean like :qv_gtin)", "qv_gtin", "%" + t.Texto + "%");
    c.Adiciona("q.descricao like :qv_marca_texto", "qv_marca_texto", "%" + t.Texto + "%");
    CondicaoNome(c, "q.nome", t);
  }
  AbreConsulta(sql, c, OrdemPadrao());
}

void TForm_ListaProdutoDravimo::DBGrid1DblClick() {
  // With lot control a product must come with its lot: only services are chosen here.
  if (TemLinha() && Parametro("controlalote") == "S" && query1.FieldByName("servico").AsString() != "S")
    return;
  TListaProduto::DBGrid1DblClick();
}

void TForm_ListaProdutoDravimo::DBGrid1DrawColumnCell(int, unsigned, ui::TAparenciaCelula& a) {
  if (TemLinha() && Parametro("geraestoque") == "S" &&
      query1.FieldByName("estoque").AsFloat() <= query1.FieldByName("est_min").AsFloat())
    a.Fonte = ui::clRed;
}

void TForm_ListaProdutoDravimo::Close() {
  if (Tag > 0) PublicaLinha();
  TListaProduto::Close();
}

}  // namespace erp

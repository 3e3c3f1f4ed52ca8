#include "emission/validacao_notas_importadas.h"

#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/precos.h"
#include "common/sql.h"
#include "emission/importador_nota_entrada.h"
#include "emission/notas_recebidas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

using common::ExecutaSQL;

constexpr const char* kTitulo = "ATENCAO!";

}  // namespace

TForm_validacaonotasimportadas::TForm_validacaonotasimportadas() {
  for (db::TQuery* q : {&Notas, &Itens, &Produtos}) q->SetConnection(&common::Cad().erp);
  Ate = rtl::Date();
  De = rtl::IncDay(Ate, -90);
}

void TForm_validacaonotasimportadas::FormShow() {
  CarregaNaturezas();
  FiltraNotas();
}

void TForm_validacaonotasimportadas::CarregaNaturezas() {
  FListaNaturezas.clear();
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select codigo, descricao from naturezanota order by descricao");
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    FListaNaturezas.emplace_back(q.FieldByName("codigo").AsInteger(),
                                 q.FieldByName("descricao").AsString());
}

int TForm_validacaonotasimportadas::NotaAtual() const {
  return Notas.Active() && !Notas.IsEmpty() ? Notas.FieldByName("codigo").AsInteger() : 0;
}

void TForm_validacaonotasimportadas::FiltraNotas() {
  std::string sql =
      "select n.codigo, n.nota as numero, n.serie, n.dataemissao, n.datasaidaentrada,"
      " n.horasaida, n.empresa, (select p.fantasia from parametros p where p.empresa ="
      " n.empresa order by p.codigo limit 1) as nomeempresa, n.cliente, c.razao as"
      " nomefornecedor, n.total, n.situacao_importacao, if(n.situacao_importacao = 'V',"
      " 'Validada', 'Nao validada') as descsituacao, n.tag_contador, t.descricao as desctag,"
      " n.natureza, nn.descricao as descnatureza, (select count(*) from items_nota i where"
      " i.cod_nota = n.codigo and coalesce(i.produto, 0) <= 0) as itenspendentes"
      " from nota n left join cliente c on c.codigo = n.cliente"
      " left join tag_contador t on t.codigo = n.tag_contador"
      " left join naturezanota nn on nn.codigo = n.natureza where ";
  if (Situacao == sNaoValidada)
    sql += "n.situacao_importacao = 'P'";
  else if (Situacao == sValidada)
    sql += "n.situacao_importacao = 'V'";
  else
    sql += "n.situacao_importacao in ('P', 'V')";
  sql += PorEntrada ? " and n.datasaidaentrada between :de and :ate"
                    : " and n.dataemissao between :de and :ate";
  const std::string busca = rtl::Trim(Busca);
  if (!busca.empty()) sql += " and (n.nota like :busca or c.razao like :busca)";
  sql += " order by n.dataemissao desc, n.codigo desc";
  Notas.Close();
  Notas.SetSQL(sql);
  Notas.ParamByName("de").SetAsDateTime(rtl::DateOf(De));
  Notas.ParamByName("ate").SetAsDateTime(PorEntrada ? rtl::DateOf(Ate) + (86399.0 / 86400.0)
                                                    : rtl::DateOf(Ate));
  if (!busca.empty()) Notas.ParamByName("busca").SetAsString("%" + LiteralLike(busca) + "%");
  Notas.Open();
  CarregaItens();
}

void TForm_validacaonotasimportadas::CarregaItens() {
  Itens.Close();
  Itens.SetSQL(
      "select * from items_nota where cod_nota = :nota order by (coalesce(produto, 0) > 0), item");
  Itens.ParamByName("nota").SetAsInteger(NotaAtual());
  Itens.Open();
}

void TForm_validacaonotasimportadas::MarcarComoValidada() {
  const int nota = NotaAtual();
  if (nota == 0) return;
  if (Notas.FieldByName("situacao_importacao").AsString() == "V") {
    common::MensagemInformacao("Esta nota ja esta validada.");
    return;
  }
  // Counted now, not from the listing, so an item linked since is taken into account.
  if (common::ExecutaSQLInteiro("select count(*) from items_nota where cod_nota = :nota and"
                                " coalesce(produto, 0) <= 0",
                                "C", {{"nota", nota}}) > 0) {
    common::MensagemAlerta(
        "Existem itens desta nota sem produto vinculado. Vincule antes de validar.");
    return;
  }
  if (!common::Pergunta("Marcar a nota " + rtl::IntToStr(nota) + " como validada?", kTitulo))
    return;
  ExecutaSQL("update nota set situacao_importacao = 'V' where codigo = :nota", "E",
             {{"nota", nota}});
  FiltraNotas();
}

void TForm_validacaonotasimportadas::DesmarcarComoValidada() {
  const int nota = NotaAtual();
  if (nota == 0) return;
  if (Notas.FieldByName("situacao_importacao").AsString() != "V") {
    common::MensagemInformacao("Esta nota nao esta validada.");
    return;
  }
  if (!common::Pergunta("Desmarcar a validacao da nota " + rtl::IntToStr(nota) + "?", kTitulo))
    return;
  ExecutaSQL("update nota set situacao_importacao = 'P' where codigo = :nota", "E",
             {{"nota", nota}});
  FiltraNotas();
}

void TForm_validacaonotasimportadas::AlteraDataEntrada(rtl::TDateTime data) {
  const int nota = NotaAtual();
  if (nota == 0) return;
  ExecutaSQL("update nota set datasaidaentrada = :data where codigo = :nota", "E",
             {{"data", common::TValorSQL::Data(data)}, {"nota", nota}});
}

void TForm_validacaonotasimportadas::AlteraNatureza(const std::string& descricao) {
  const int nota = NotaAtual();
  if (nota == 0) return;
  for (const auto& [codigo, texto] : FListaNaturezas) {
    if (texto != descricao) continue;
    if (codigo == Notas.FieldByName("natureza").AsInteger()) return;
    ExecutaSQL("update nota set natureza = :natureza where codigo = :nota", "E",
               {{"natureza", codigo}, {"nota", nota}});
    ReaplicaCFOPItens(codigo);
    return;
  }
}

void TForm_validacaonotasimportadas::ReaplicaCFOPItens(int natureza) {
  const int nota = NotaAtual();
  if (nota == 0) return;
  try {
    ExecutaSQL(
        "update items_nota i join natureza n on n.cod = i.cfop_aux and coalesce(n.ativo, 'S') ="
        " 'S' join configura_cfop c on c.cfop_saida = n.codigo and c.natureza = :natureza"
        " set i.natureza = c.cfop_entrada where i.cod_nota = :nota and coalesce(i.cfop_aux, '')"
        " <> '' and i.natureza <> c.cfop_entrada",
        "E", {{"natureza", natureza}, {"nota", nota}});
  } catch (const rtl::Exception& e) {
    common::MensagemAlerta("Erro ao reaplicar o CFOP dos itens: " + e.Message);
  }
  const int item = Itens.Active() && !Itens.IsEmpty() ? Itens.FieldByName("codigo").AsInteger() : 0;
  CarregaItens();
  if (item > 0) Itens.Locate("codigo", {rtl::IntToStr(item)});
}

void TForm_validacaonotasimportadas::VinculaTag() {
  const int nota = NotaAtual();
  if (nota == 0) return;
  TCamposTela campos{{"codigo", ""}};
  if (!AbreTela || !AbreTela("Form_Tagcontador", campos)) return;
  const std::string tag = rtl::Trim(campos["codigo"]);
  if (tag.empty() || tag == "0") return;
  ExecutaSQL("update nota set tag_contador = :tag where codigo = :nota", "E",
             {{"tag", rtl::StrToIntDef(tag, 0)}, {"nota", nota}});
  FiltraNotas();
}

void TForm_validacaonotasimportadas::CadastraProdutoNovo() {
  if (!Itens.Active() || Itens.IsEmpty()) return;
  TCamposTela campos{{"tag", "5"},
                     {"_nome", Itens.FieldByName("descproduto_aux").AsString()},
                     {"_ncm", Itens.FieldByName("ncm_aux").AsString()},
                     {"_cod_fornecedor", Itens.FieldByName("produto_aux").AsString()},
                     {"_gtin", ""},
                     {"_codbarra", ""},
                     {"_unidade", "0"},
                     {"_origem", "0"}};
  if (!AbreTela || !AbreTela("TForm_produto", campos)) {
    common::MensagemAlerta("Cadastro de produtos não disponível.");
    return;
  }
  TextoPesquisa = Itens.FieldByName("descproduto_aux").AsString();
  PesquisaProduto(TextoPesquisa);
}

void TForm_validacaonotasimportadas::PesquisaProduto(const std::string& texto) {
  PesquisaProdutoEntrada(Produtos, texto, false);
}

void TForm_validacaonotasimportadas::VinculaProdutoItem() {
  if (!Itens.Active() || Itens.IsEmpty() || !Produtos.Active() || Produtos.IsEmpty()) return;
  const int produto = Produtos.FieldByName("codigo").AsInteger();
  const int item = Itens.FieldByName("codigo").AsInteger();
  db::TQuery p(&common::Cad().erp);
  p.SetSQL(
      "select p.nome, p.margemlucro, m.descricao as marca, g.ncm from produto p left join marca m"
      " on m.codigo = p.marca left join grupofiscal g on g.codigo = p.grupofiscal where p.codigo ="
      " :produto");
  p.ParamByName("produto").SetAsInteger(produto);
  p.Open();
  const double margem = p.FieldByName("margemlucro").AsFloat();
  const double q = Itens.FieldByName("quantidade").AsFloat();
  // valoripi is already 0 for an item whose IPI base was 0.
  const double custo = CustoUnitarioEntrada(
      q, Itens.FieldByName("valor").AsFloat(), 1, Itens.FieldByName("valoripi").AsFloat(),
      Itens.FieldByName("valoricmsst").AsFloat(), Itens.FieldByName("desconto").AsFloat(),
      Itens.FieldByName("indice").AsFloat());
  const std::string tabela = common::Cad().parametros.Active()
                                 ? common::Cad().parametros.FieldByName("tabelapadrao").AsString()
                                 : std::string();
  const double preco = margem > 0 && q > 0 ? custo + margem * custo / 100
                                           : common::RetornaPrecoProduto(rtl::IntToStr(produto),
                                                                         tabela, "0", false, 0, 0);
  ExecutaSQL(
      "update items_nota set produto = :produto, descricao = :nome, descmarca = :marca, ncm ="
      " :ncm, custounitario = :custo, preco_venda = :preco where codigo = :item",
      "E",
      {{"produto", produto},
       {"nome", p.FieldByName("nome").AsString()},
       {"marca", p.FieldByName("marca").AsString()},
       {"ncm", p.FieldByName("ncm").AsString()},
       {"custo", custo},
       {"preco", preco},
       {"item", item}});
  CarregaItens();
}

void TForm_validacaonotasimportadas::AlteraUnidadeItem(int unidade) {
  if (!Itens.Active() || Itens.IsEmpty()) return;
  const int item = Itens.FieldByName("codigo").AsInteger();
  try {
    ExecutaSQL("update items_nota set unidade = :unidade where codigo = :item", "E",
               {{"unidade", unidade}, {"item", item}});
  } catch (const rtl::Exception& e) {
    common::MensagemAlerta("Erro ao salvar alteração do item: " + e.Message);
    return;
  }
  CarregaItens();
  Itens.Locate("codigo", {rtl::IntToStr(item)});
}

TForm_validacaonotasimportadas::TCores TForm_validacaonotasimportadas::CorCelula(bool editavel,
                                                                                 bool validada) {
  if (editavel) return {0xC8E6FF, 0x000080};
  return {validada ? 0xC0FFC0u : 0xFFFF80u, 0x000000};
}

}  // namespace emission

#include "common/precos.h"

#include <cstdint>

#include "common/dados.h"
#include "common/dialogos.h"
#include "platform/db/query.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace common {

namespace {

// A code given as text: 0 for "", "0" and anything that is not a whole number.
int64_t Codigo(const std::string& texto) {
  int64_t v = 0;
  return rtl::TryStrToInt64(rtl::Trim(texto), v) ? v : 0;
}

struct TPrecoTabela {
  double Valor = 0, Atacado = 0, Dolar = 0;
  bool Cotacao = false;  // the table's prices are in a foreign currency
};

TPrecoTabela LePrecoTabela(int64_t produto, int64_t tabela, bool avista) {
  db::TQuery& q = Cad().Query(1);
  q.Close();
  q.SetSQL(
      "select case when :avista = 1 then it.valor_avista else it.valor end as valor,\n"
      "it.valor_atacado, it.valor_dolar, tp.cotacao\n"
      "from items_tabela it\n"
      "left join tabela_preco tp on tp.codigo = it.tabela\n"
      "where it.produto = :produto and it.tabela = :tabela\n"
      "order by coalesce(it.cor, 0), coalesce(it.tamanho, 0), it.codigo\n"
      "limit 1");
  q.ParamByName("avista").SetAsInteger(avista ? 1 : 0);
  q.ParamByName("produto").SetAsLargeInt(produto);
  q.ParamByName("tabela").SetAsLargeInt(tabela);
  q.Open();
  TPrecoTabela p;
  if (!q.IsEmpty()) {
    p.Valor = q.FieldByName("valor").AsFloat();
    p.Atacado = q.FieldByName("valor_atacado").AsFloat();
    p.Dolar = q.FieldByName("valor_dolar").AsFloat();
    p.Cotacao = q.FieldByName("cotacao").AsString() == "S";
  }
  q.Close();
  return p;
}

// R: the current company's exchange rate.
double TaxaCotacao() {
  TCad& cad = Cad();
  if (!cad.parametros.Active()) cad.parametros.Open();
  return cad.parametros.FieldByName("cotacao").AsFloat();
}

}  // namespace

void BuscaPrecoProduto(const std::string& produto, const std::string& tabela, double& preco,
                       double* precoAtacado, bool atacado, bool dolar, double cotacaoDolar,
                       bool avista) {
  const int64_t codProduto = Codigo(produto);
  if (codProduto == 0) return;
  const int64_t codTabela = Codigo(tabela);
  if (codTabela == 0) {
    TCad& cad = Cad();
    if (!cad.parametros.Active()) cad.parametros.Open();
    if (cad.parametros.FieldByName("preconoproduto").AsString() != "S") return;
    db::TQuery& q = cad.Query(1);
    q.Close();
    q.SetSQL("select custo from produto where codigo = :codigo");
    q.ParamByName("codigo").SetAsLargeInt(codProduto);
    q.Open();
    const double custo = q.IsEmpty() ? 0 : q.FieldByName("custo").AsFloat();
    q.Close();
    preco = dolar ? custo * cotacaoDolar : custo;
    if (precoAtacado) *precoAtacado = 0;
    return;
  }
  const TPrecoTabela p = LePrecoTabela(codProduto, codTabela, avista);
  const double r = p.Cotacao ? TaxaCotacao() : 1;
  double novoPreco = 0, novoAtacado = 0;
  if (atacado) {
    if (p.Atacado > 0) {
      novoPreco = dolar ? cotacaoDolar * p.Dolar : p.Atacado * r;
      novoAtacado = p.Atacado;
    } else {
      novoPreco = dolar ? cotacaoDolar * p.Dolar : 0;
    }
  } else if (p.Valor > 0) {
    novoPreco = dolar ? cotacaoDolar * p.Dolar : p.Valor * r;
    novoAtacado = p.Atacado * r;
  } else {
    novoPreco = dolar ? cotacaoDolar * p.Dolar : 0;
  }
  preco = novoPreco;
  if (precoAtacado) *precoAtacado = novoAtacado;
}

void AplicaPrecoTabela(db::TDataSet& itens, const std::string& campoPreco,
                       const std::string& campoAtacado, int tabela, bool atacado, bool dolar,
                       double cotacaoDolar, bool avista) {
  db::TField& fPreco = itens.FieldByName(campoPreco);
  db::TField* fAtacado = atacado ? &itens.FieldByName(campoAtacado) : itens.FindField(campoAtacado);
  const TPrecoTabela p = LePrecoTabela(itens.FieldByName("produto").AsLargeInt(), tabela, avista);
  const double r = p.Cotacao ? TaxaCotacao() : 1;
  if (itens.State() != db::dsEdit && itens.State() != db::dsInsert) itens.Edit();
  fPreco.SetAsFloat(dolar ? cotacaoDolar * p.Dolar : (atacado ? p.Atacado : p.Valor) * r);
  if (fAtacado) fAtacado->SetAsFloat(p.Atacado * r);
}

bool VerificaLimiteDesconto(int usuario, double desconto, const std::string& tipo, double total) {
  constexpr double kTolerancia = 1e-9;  // a discount equal to the limit passes
  TCad& cad = Cad();
  if (desconto <= 0 || cad._supervisor == "S" || total <= 0) return true;
  db::TQuery& q = cad.Query(3);
  q.Close();
  q.SetSQL(
      "select desconto_maximo from cliente where usuario = :usuario and opcao = 'FUNCIONARIO'\n"
      "order by codigo limit 1");
  q.ParamByName("usuario").SetAsInteger(usuario);
  q.Open();
  const double maximo = q.IsEmpty() ? 0 : q.FieldByName("desconto_maximo").AsFloat();
  q.Close();
  if (maximo == 0) return true;
  if (tipo == "V") {
    const double limite = total * maximo / 100;
    if (desconto > limite + kTolerancia) {
      MensagemInformacao("Seu limite máximo para descontos é R$ " +
                         rtl::FormatFloat("#,##0.00", limite) + " !");
      return false;
    }
  } else if (tipo == "P" && desconto > maximo + kTolerancia) {
    MensagemInformacao("Seu limite máximo para descontos é " +
                       rtl::FormatFloat("#,##0.00", maximo) + "% !");
    return false;
  }
  return true;
}

double RetornaPrecoProduto(const std::string& produto, const std::string& tabela,
                           const std::string& fornecedor, bool atacado, int cor, int tamanho) {
  const int64_t codProduto = Codigo(produto);
  if (codProduto == 0) return 0;
  TCad& cad = Cad();
  db::TQuery q(&cad.erp);

  if (const int64_t codTabela = Codigo(tabela); codTabela != 0) {
    q.SetSQL(
        "select it.valor, it.valor_atacado, tp.cotacao\n"
        "from items_tabela it\n"
        "left join tabela_preco tp on tp.codigo = it.tabela\n"
        "where it.produto = :produto and it.tabela = :tabela\n"
        "and coalesce(it.cor, 0) = :cor and coalesce(it.tamanho, 0) = :tamanho\n"
        "limit 1");
    q.ParamByName("produto").SetAsLargeInt(codProduto);
    q.ParamByName("tabela").SetAsLargeInt(codTabela);
    q.ParamByName("cor").SetAsInteger(cor);
    q.ParamByName("tamanho").SetAsInteger(tamanho);
    q.Open();
    if (q.IsEmpty()) return 0;
    double preco = 0;
    if (const double a = q.FieldByName("valor_atacado").AsFloat(); atacado && a > 0)
      preco = a;
    else if (const double v = q.FieldByName("valor").AsFloat(); v > 0)
      preco = v;
    if (preco > 0 && q.FieldByName("cotacao").AsString() == "S") {
      if (!cad.parametros.Active()) cad.parametros.Open();
      preco *= cad.parametros.FieldByName("cotacao").AsFloat();
    }
    return preco;
  }

  const int64_t codFornecedor = Codigo(fornecedor);
  if (codFornecedor == 0) return 0;
  q.SetSQL(
      "select i.valor from items_compra i\n"
      "join compra c on c.codigo = i.compra\n"
      "where i.produto = :produto and c.cliente = :fornecedor\n"
      "order by c.data desc, c.codigo desc\n"
      "limit 1");
  q.ParamByName("produto").SetAsLargeInt(codProduto);
  q.ParamByName("fornecedor").SetAsLargeInt(codFornecedor);
  q.Open();
  return q.IsEmpty() ? 0 : q.FieldByName("valor").AsFloat();
}

}  // namespace common

#include "common/precos.h"

#include <cstdint>

#include "common/dados.h"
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

}  // namespace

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

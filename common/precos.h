// The price of a product as the shared price rules give it: from a price table (its normal or
// wholesale price, times the company's exchange rate when the table is in a foreign
// currency), or, without a table, the supplier's latest purchase price. Reads the ERP
// connection of the central data module (TCad, dados.h) and its current `parametros` row.
// Main thread only.
#pragma once

#include <string>

namespace db {
class TDataSet;
}

namespace common {

// The price rules below share one lookup: the product's row of items_tabela in the table
// (the one without colour and size first), with the table's cotacao. R is the current
// company's parametros.cotacao (the exchange rate of a table whose cotacao is "S"); D is the
// dollar rate the caller gives with `dolar`. A missing row counts as zero prices; a product
// without a price gets 0, which the screens take as "not found". db::EDatabaseError on a
// database failure.

// Into the screen's price (and, when given, wholesale price) values. Nothing for a product
// "" or "0". Without a table ("" or "0"): with parametros.preconoproduto "S" the price is the
// product's custo (times D with `dolar`) and the wholesale price 0; otherwise nothing changes.
// With a table, `avista` takes the cash price valor_avista for valor:
// - `atacado`: valor_atacado above 0 gives D x valor_dolar with `dolar`, else valor_atacado
//   (times R when cotacao is "S"), and wholesale valor_atacado; otherwise D x valor_dolar with
//   `dolar`, else 0, and wholesale 0.
// - not `atacado`: valor above 0 gives D x valor_dolar with `dolar`, else valor (times R when
//   cotacao is "S"), and wholesale valor_atacado (times R when cotacao is "S"); otherwise
//   D x valor_dolar with `dolar`, else 0, and wholesale 0.
void BuscaPrecoProduto(const std::string& produto, const std::string& tabela, double& preco,
                       double* precoAtacado, bool atacado, bool dolar, double cotacaoDolar,
                       bool avista);

// Into the fields `campoPreco` and `campoAtacado` of the current row of `itens` (whose field
// produto names the product; the row is put in edit mode when browsing), with no "above 0"
// tests: `atacado` sets the price to D x valor_dolar with `dolar`, else valor_atacado, and the
// wholesale field to valor_atacado; otherwise the price is D x valor_dolar with `dolar`, else
// valor, and the wholesale field, when `itens` has it, valor_atacado. Table prices are times
// R when cotacao is "S". db::EDatabaseError "Field '<name>' not found" for a missing price
// field (or wholesale field in wholesale mode).
void AplicaPrecoTabela(db::TDataSet& itens, const std::string& campoPreco,
                       const std::string& campoAtacado, int tabela, bool atacado, bool dolar,
                       double cotacaoDolar, bool avista);

// Whether the user may give `desconto` on a document of `total`: always for a discount not
// above 0, a total not above 0, a current supervisor (TCad::_supervisor "S"), or an employee
// (cliente with opcao "FUNCIONARIO" linked to `usuario`) whose desconto_maximo is 0 or who
// does not exist. Kind "V" (a value) refuses above total x desconto_maximo / 100 with "Seu
// limite máximo para descontos é R$ " + that limit ("#,##0.00") + " !"; kind "P" (percent)
// refuses above desconto_maximo with "Seu limite máximo para descontos é " + it + "% !"; any
// other kind is allowed. The refusal is shown in the information box.
bool VerificaLimiteDesconto(int usuario, double desconto, const std::string& tipo, double total);

// `produto` empty, "0" or not a whole number gives 0. With a table (`tabela` neither empty
// nor "0"): the row of items_tabela of that product and table whose colour and size are
// `cor` and `tamanho` (a null colour or size counts as 0); with `atacado` and a valor_atacado
// above 0 that price, else its valor when above 0, else 0; either times parametros.cotacao
// when the table's cotacao is "S". No row gives 0. Without a table: the item price of the
// supplier's latest purchase of the product (by date, then by code), when `fornecedor` is
// neither empty nor "0"; 0 otherwise. db::EDatabaseError on a database failure.
double RetornaPrecoProduto(const std::string& produto, const std::string& tabela,
                           const std::string& fornecedor, bool atacado, int cor, int tamanho);

}  // namespace common

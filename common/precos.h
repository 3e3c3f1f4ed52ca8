// The price of a product as the shared price rules give it: from a price table (its normal or
// wholesale price, times the company's exchange rate when the table is in a foreign
// currency), or, without a table, the supplier's latest purchase price. Reads the ERP
// connection of the central data module (TCad, dados.h) and its current `parametros` row.
// Main thread only.
#pragma once

#include <string>

namespace common {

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

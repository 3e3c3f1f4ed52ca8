// Routines of the product side: internal barcodes generated from product codes, the prices a
// client paid kept as that client's own prices, and the coefficient of a unit. Runs on the
// ERP connection of TCad (dados.h). Main thread only.
#pragma once

#include <string>

namespace db {
class TDataSet;
}

namespace common {

// Asks the number of digits (input box "Quantidade", "Digite a quantidade de digitos",
// proposing "11"; cancelling takes the proposal; an answer that is not a number above 0
// takes 11) and, under the wait window, writes cod_barra of every active product (all of
// them, or only those whose cod_barra is empty after trimming): the code right-aligned in
// that many digits, filled with "0" on the left and cut on the right to that width (4521 in
// 11 digits is "00000004521", in 3 "452"). Ends with "Processo concluído com sucesso!"; a
// failure closes the wait window and passes on (db::EDatabaseError), without that message.
void GeraCodigoBarras(bool todosProdutos);

// Stores each item's unit price (total / quantidade) of a dataset with the fields produto,
// quantidade and total as the client's price of that product (prod_clie), replacing the one
// it had. An item of quantity 0 has no unit price and is skipped. A client that is not a
// whole number raises rtl::Exception before anything is written; db::EDatabaseError on a
// database failure (rows written before stay).
void GravaPrecoClienteProduto(db::TDataSet& itens, const std::string& cliente);

// The coefficient of the unit when above 0; 0 when the unit is missing, has none, or one of 0
// or less. The product takes no part. db::EDatabaseError on a database failure.
double CoeficienteUnidade(int produto, int unidade);

}  // namespace common

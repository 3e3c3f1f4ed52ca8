// The instalments of a closed movement turned into receivables (ct_receber) or payables
// (ct_pagar). The instalments come from the movement's own instalment table (orders,
// consignments, reservations, service orders, purchases) or, for any other kind, from the
// rows of the payment condition. Payments in cash or at sight are written already settled.
// One call writes all its rows in one transaction on TCad::erp (dados.h), or inside the
// caller's open one: a failure leaves none of them. Main thread only.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace common {

// Codes given as text (movement, client or supplier, condition, payment form) must be whole
// numbers (an empty client, condition or form is 0) and the total a finite number, else
// rtl::Exception ("Código inválido ...") before anything is read or written. An account
// column is an identifier of our own code (ValidaIdentificadorSQL).
//
// Instalment values are in cents, halves to the even cent: a total spread over a condition's
// rows gives each row the rounded share and the last row what is left (100.00 in 3 rows:
// 33.33, 33.33, 33.34), and the due dates add up each row's `periodo` from `data`.

// Receivables. `tipo` "PEDIDO", "CONSIGNA SAIDA", "RESERVA PASSAGEM" and "ORDEMSERVICO" read
// the movement's instalment table (due date and value of each row; written open, `lote` the
// movement, `setor` the current user's); any other kind spreads `total` over the condition
// (`nota` the movement, `setor` the argument), settled ("F", received on the due date, less
// `descCartao` percent) when `forma` is the company's cash, card or cheque at sight or PIX.
// `data` 0 is today. `conta` below 1 is the sector's cash account (ContaCaixaSetor, which
// shows its message and aborts when there is none), written into `campoConta`
// ("conta_dinheiro" when empty). Without instalments: "Atenção! Não será gerado contas a
// receber pois a condição código: <condicao> não é uma condição válida." and nothing written.
// `mostraSucesso` shows "Contas a receber geradas com sucesso !" at the end. A database
// error while writing instalment-table rows shows "Ocorreu o erro : " with the cause and the
// statement and raises rtl::EAbort; on condition rows it raises db::EDatabaseError.
void GeraContasReceber(const std::string& movimento, const std::string& cliente,
                       const std::string& condicao, const std::string& forma,
                       const std::string& tipo, double total, double descCartao,
                       const std::string& descricao, int historico, int centroCusto, int setor,
                       bool mostraSucesso, rtl::TDateTime data = 0,
                       const std::string& campoConta = "", int conta = 0);

// Payables of supplier `fornecedor` (column `cliente`). `tipo` "COMPRA" and "CONSIGNA
// ENTRADA" read the movement's instalment table; any other kind spreads `total` over the
// condition's rows as receivables do. Settled ("F", paid on the due date into the cash
// account of `campoConta`, "contadinheiro" when empty) when `forma` is the company's cash,
// card or cheque at sight, unless `deixaAberto`. `conta` goes into `conta`; below 1 the
// cash account is the sector's (ContaCaixaSetor, which aborts when there is none). With
// `centroCusto` above 0 each payable gets its centro_custo_pagar row (paid share 0 or 100
// percent). No instalments: nothing written, no message. `mostraSucesso` shows "Contas a
// pagar geradas com sucesso !" after writing. Database errors raise db::EDatabaseError.
// The unnamed arguments are not used; they keep the callers' argument order.
void GeraContasPagar(const std::string& movimento, const std::string& fornecedor,
                     const std::string& condicao, const std::string& forma,
                     const std::string& tipo, const std::string&, double total, int, int,
                     const std::string& descricao, int historico, int nota, int centroCusto,
                     int setor, bool mostraSucesso, rtl::TDateTime data = 0,
                     const std::string& campoConta = "", int conta = 0, bool deixaAberto = false);

}  // namespace common

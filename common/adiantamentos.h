// Money a client holds with the company: advances (`adiantamento`, payments received ahead,
// consumed by a movement through `items_adiantamento` and given back when the movement is
// undone) and loyalty credits (`creditos`, a share of a purchase). Runs on the ERP connection
// of TCad (dados.h); every value is bound. Main thread only.
//
// Movement kinds and the table whose `adiantamento` column records the advance used:
// "COMPRA" compra, "CONTA_RECEBER" ct_receber, "CONTA_PAGAR" ct_pagar, "PEDIDO" pedido.
#pragma once

#include <string>

namespace common {

// The sum of `saldo` of the client's advances with status "F", minus `valor`.
// db::EDatabaseError on a database failure.
double SaldoAdiantamento(int cliente, double valor);

// Uses `valor` of the client's free advances (status "F", free balance above 0, oldest code
// first), or of the listed ones (`adiantamentos`, codes separated by commas, in the order the
// database returns them, whatever their status), for the movement: each advance gives its
// free balance (valor + saldo_anterior - what its items used) or what is still missing, as an
// items_adiantamento row in cents dated by the server with the current company, added to its
// `utilizado` and taken from its `saldo`; the movement row gets the last advance used. When
// a step fails, every item of the movement and kind is deleted, every advance they touched
// recomputed from its remaining items, and rtl::Exception " Falha ao gerar adiantamento.
// Operação abortada!" raised. A kind not in the table above, or a list entry that is not a
// code, raises rtl::Exception before anything is written.
void UtilizaAdiantamento(int movimento, int cliente, const std::string& adiantamentos, double valor,
                         const std::string& tipo);

// Gives back all that the movement of that kind used: per advance, the sum of its items (in
// cents) leaves `utilizado` and returns to `saldo`, and the items are deleted, all or nothing
// (in a transaction of its own unless the caller's is open). A movement that is not a whole
// number raises rtl::Exception; database failures db::EDatabaseError.
void EstornaAdiantamento(const std::string& movimento, const std::string& tipo);

// Records the credit of a purchase of `valor` (rounded to cents): coefficient
// parametros.credito_coeficiente of the current company times the value, in cents, dated by
// the server. Nothing when the same movement, kind and value is recorded already; with a
// coefficient of 0 or less "O coeficiente nos parametros não está configurado. Não será gerado
// crédito para o cliente." and nothing. With TCad::_utilizawhatsap "S" and the company's fax
// filled, the client is told by WhatsApp (kind "CREDITOS", "CRÉDITO RECEBIDO!") when the
// company's "UTILIZA_DISPARO_WHATSAP" is "S" and the credit above 0; a client without a
// mobile number is reported to the user instead. Errors are shown as "Erro ao gerar crédito
// para o cliente. Erro: " + the cause; nothing is raised but rtl::EAbort.
void RegistraCredito(int cliente, int movimento, const std::string& tipo, double valor);

}  // namespace common

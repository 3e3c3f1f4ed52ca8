// Payment conditions turned into instalments: the rows of a movement's instalment table, the
// spreading of a total over instalments the user edited, monthly due dates, the interest of
// a condition, and the two small dialogs that pick a payment form and condition or compute
// compound interest. Money is split in cents, the remainder on the last instalment, so the
// instalments always add up to the total. Runs on the ERP connection of TCad (dados.h).
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace db {
class TDataSet;
}

namespace common {

// Replaces the instalments of a movement: deletes the rows of `tabela` whose `campoChave` is
// `valorChave` (a whole number) and inserts one row per items_condicao of the condition, by
// `ordem`: `parcela` 1..n, `valor` the total split in cents (100.00 in 3 gives 33.33, 33.33,
// 33.34), `vencimento` the base date plus the first `periodo` days, each later one `periodo`
// days after the one before; `dia` and `empresa` null. A condition without items gives one
// instalment of the total due today and the notice "Atenção! Não foi encontrado configuração
// da condição de pagamento e será gerado apenas uma parcela!". Nothing at all for a total of
// 0. A failure is shown as "Erro ao gerar parcelas. Erro: " + the cause and ends the work
// (rows written before it stay); nothing is raised but rtl::EAbort. `tabela` and
// `campoChave` are identifiers of our own code.
void GeraParcelasCondicao(const std::string& tabela, const std::string& campoChave,
                          const std::string& valorChave, const std::string& condicao, double total,
                          rtl::TDateTime dataBase);

// After the user changed one instalment (the current record, normally the first) of a
// dataset with the field `valor`: posts a pending edit and sets every record after the first
// to an equal share, in cents, of the total minus that value, the remainder on the last.
// Nothing for an empty dataset or one of a single record. Leaves the cursor on the first.
void DistribuiValorParcelas(db::TDataSet& parcelas, double total);

// Posts a pending edit and sets the `vencimento` of every record after the first to one month
// after the previous record's new date (the 31st becomes the month's last day: 31/01/2025,
// 28/02, 28/03, 28/04). Nothing for an empty dataset. Leaves the cursor on the first.
void AjustaVencimentosMensais(db::TDataSet& parcelas);

// The interest a condition adds to `valor`, rounded to cents: 0 when valor or condicao is 0,
// the condition is missing or its juros is 0; by its trimmed juros_tipo, "V" the juros
// itself, "I" juros times `fator` (0 when fator is not above 0), anything else valor times
// juros / 100. db::EDatabaseError on a database failure.
rtl::Currency JurosCondicao(int condicao, rtl::Currency valor, rtl::Currency fator);

// The two dialogs belong to the screens of the base forms; they are reached through these
// hooks, which those screens set when they register. Unset: EscolheFormaCondicao chooses
// nothing (both 0) and CalculaJurosSobreJuros raises rtl::Exception "Cálculo de juros sobre
// juros não disponível".
//
// The payment form and condition dialog: true with the chosen codes (0 when none).
extern std::function<bool(int& forma, int& condicao)> DialogoFormaCondicao;
// The compound-interest dialog: shown with the base value, returns the final value.
extern std::function<double(double valor)> DialogoJurosSobreJuros;

double CalculaJurosSobreJuros(double valor);
void EscolheFormaCondicao(int& forma, int& condicao);

}  // namespace common

// Cash and bank movements: the cash days (mov_caixa) and bank-account days (mov_conta) and
// their postings (lanca_caixa, lanca_conta). A bank posting keeps the running totals and the
// opening balances of the account's later days in step, so a back-dated posting moves every
// day after it. Amounts are stored rounded to the cent, halves to the even cent; every value
// is bound. Each procedure's statements run in one transaction (or inside the caller's), so
// a posting never lands without its totals. New codes are the insert's own id. Main thread
// only, on Cad().erp, for Cad()._empresa, _usuario and _setor.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace common {

// `valor` to the cent, halves to the even cent (0.125 -> 0.12, 0.375 -> 0.38).
double ArredondaCentavo(double valor);

// One cash posting into the cash day `movCaixa` (its account read from the day). Type
// "ESTORNO" writes estornado "S" and no destination account. Message flag "S" shows
// "Lançamento efetuado com sucesso!". The day's totals are not changed.
void LancaMovimentoCaixa(const std::string& movCaixa, const std::string& movimento,
                         const std::string& tipo, rtl::TDateTime data,
                         const std::string& formaPagto, const std::string& credDeb,
                         const std::string& historico, const std::string& descricao,
                         double valor, char mensagem, int contaDestino, int centroCusto,
                         int movimento2);

// One bank posting into the account day `movConta` of `conta` (an empty history is "0"),
// added to that day's tot_dinheiro and to saldo_anterior and tot_dinheiro of every later day
// of the account. The posting's company is the current one for a multi-company account
// ("S"), else the account's. An account without a company raises rtl::Exception "Problemas
// no retorno da empresa da conta ! Verifique!" and writes nothing. Returns the posting's code.
int LancaMovimentoConta(const std::string& movConta, const std::string& conta,
                        const std::string& movimento, rtl::TDateTime data,
                        const std::string& tipo, const std::string& formaPagto,
                        const std::string& credDeb, const std::string& historico,
                        const std::string& descricao, double valor, char mensagem,
                        int contaDestino, int centroCusto, int movimento2);

// The cash day of `conta` on `data`. With the company's naocontralaaberturacaixa "S" or
// `permiteAbrir`: an open day is returned, a closed one reopened (and the company's
// databaseatendimento set to the date), a missing one opened with zero balances. Otherwise a
// missing or closed day shows its message and aborts (rtl::EAbort).
int MovimentoCaixaDia(const std::string& conta, bool permiteAbrir, rtl::TDateTime data);

// Opens a cash day of `conta` on the date of `momento` (its time as the day's hour).
int AbreMovimentoCaixa(const std::string& conta, double saldoAnterior, double totDinheiro,
                       double totCheque, rtl::TDateTime momento);

// Opens an account day of `conta` on `data` under the account's company (none raises the
// same error as LancaMovimentoConta).
int AbreMovimentoConta(const std::string& conta, rtl::TDateTime data, double saldoAnterior,
                       double totDinheiro, double totCheque);

// The balance of `conta` before `data`: its postings after 2008-01-01 and before the date,
// not blocked; with `multiEmpresa` "N" only those of the current company.
double SaldoConta(const std::string& conta, const std::string& multiEmpresa, rtl::TDateTime data);

// The open account day of `conta` on `data`, or a new one opened with the account's balance
// before that date (SaldoConta, "N") as its opening balance and running total.
int MovimentoContaDia(int conta, rtl::TDateTime data);

}  // namespace common

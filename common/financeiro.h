// TFinanceiro: the finance engine, for one operation of a screen or duty on the current
// cash day and sector account. Here it writes the payables of a movement; every value is
// bound, money is rounded to the cent (halves to even). Main thread only, on Cad().erp.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace common {

class TFinanceiro {
public:
  // `movCaixa`: the cash day of the cash postings (0: none); `setorConta`: the sector's
  // cash account.
  TFinanceiro(int movCaixa, int setorConta) : mov_caixa(movCaixa), setor_conta(setorConta) {}

  // The accounting period written on the rows when both are set; 0: none.
  rtl::TDateTime competencia_inicial = 0;
  rtl::TDateTime competencia_final = 0;

  // One payable (ct_pagar) of `movimento` due on `vencimento`: paid on its due date when
  // `forma` is the company's cash or cheque-at-sight form, open with no payment date for
  // card at sight, open with the zero date otherwise. `vencimento` 0 asks for the payables of
  // the movement's instalment table, which this version refuses ("... não disponível nesta
  // versão"). trans, frete, vencimentofrete and baixado do not change the row. Failures raise
  // rtl::Exception "Erro na inclusão de contas a pagar! Erro:" + the cause.
  void InserePagar(int movimento, int cliente, int condicao, int forma,
                   const std::string& historico, const std::string& tipo,
                   const std::string& trans, const std::string& descricao, double valor,
                   double frete, rtl::TDateTime vencimento, rtl::TDateTime vencimentofrete,
                   int contacontabil, int setor, int conta, const std::string& nota,
                   bool baixado, int centro_custo);

  int MovCaixa() const { return mov_caixa; }
  int SetorConta() const { return setor_conta; }

private:
  int mov_caixa;
  int setor_conta;
};

}  // namespace common

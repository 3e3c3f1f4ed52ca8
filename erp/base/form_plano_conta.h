// TForm_PlanoConta ("Plano de Contas", screen name "PLANO"): the company's chart of accounts
// on TAform, numbering a new account as the next sibling ("Mesmo Nível") or the first child
// ("Outro Nível") of the account taken as reference. Works on TCad's ERP connection; main
// thread only.
#pragma once

#include <string>

#include "erp/base/aform.h"

namespace erp {

// The account the numbering starts from; `existe` false for an empty chart.
struct TContaReferencia {
  bool existe = false;
  int nivel = 0, reduzido = 0, principal = 0;
  std::string conta, natureza, grupo, descricao;
};

// What the numbering sets on the new account.
struct TNumeracaoConta {
  std::string grupo, conta, natureza;
  int nivel = 1, principal = 0;
  bool movimento = false;  // "Outro Nível" sets movimento "S"
};

// The next sibling (`outroNivel` false: the last character of a child's number plus one,
// "1.001.009" -> "1.001.0010"; a top account's grupo plus one) or the first child (the
// reference's number, to be completed by the user).
TNumeracaoConta DefineConta(const TContaReferencia& ref, bool outroNivel);

class TForm_PlanoConta : public TAform {
public:
  TForm_PlanoConta();

  TContaReferencia referencia;
  ui::TControle& radiotipo;  // 0 "Mesmo Nível", 1 "Outro Nível"

  void Button2Click() override;
  void bnovoClick() override;
  void balterarClick(bool doBotao = true) override;
  // "A Ntureza da Conta é de preenchimento obrigatório!" without sped_natureza.
  void Button1Click() override;
  void Button6Click() override;
  void radiotipoClick();
  void DBGrid1DrawColumnCell(int col, unsigned estado, ui::TAparenciaCelula& a) override;

private:
  void TomaReferencia();
  void Numera();
};

}  // namespace erp

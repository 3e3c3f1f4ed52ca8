// TForm_ListaContabil ("Conta Contábil"): the compact lookup of the active accounts that
// take postings (plano, movimento "S"), optionally of one nature (TIPO, "C" or "D"). The
// chosen account's reduzido is the tag (0: nothing chosen); "Nova conta" registers one
// through Form_PlanoConta and moves to it. Works on TCad's ERP connection; main thread only.
#pragma once

#include <string>

#include "erp/base/lista_pesquisa.h"

namespace erp {

class TForm_ListaContabil : public TListaPesquisa {
public:
  TForm_ListaContabil();

  std::string TIPO;  // a nature letter; "" for every account

  void FormCreate() override;
  void FormShow() override;
  // rtl::Exception when TIPO is not one letter.
  void Button2Click() override;
  void Button3Click();  // "Nova conta"

private:
  std::string sql_;
};

}  // namespace erp

// TForm_TabelaGenerica ("Marcas", screen name "TABELA_GENERICA"): the rows of tabela_generica
// of one table type (_TIPO_TABELA, set by ChamaTabelaGenerica) on TAform: the search lists
// only that type, a new row gets the type and the current company, and without a type a new
// row is refused. Works on TCad's ERP connection; main thread only.
#pragma once

#include <string>

#include "erp/base/aform.h"

namespace erp {

class TForm_TabelaGenerica : public TAform {
public:
  TForm_TabelaGenerica();

  void Button2Click() override;
  // "Tipo da Tabela não informado." without a type.
  void bnovoClick() override;
  // The description is kept in capitals.
  void Button1Click() override;
};

}  // namespace erp

// TForm_descontoitens ("Rateio de desconto para itens "): one discount spread over every item
// row of the movement being edited, on the caller's dataset (object "DataSource1"): a
// percentage of each row's total, a money amount turned into that percentage of the whole,
// or a percentage off each unit value; and the undoing of them. Writes nothing to the
// database; the caller's dataset applies its own rules (its total) when a row is posted, and
// the caller saves. Fields "tabela", "campo_chave", "movimento", "utiliza_metro" in, "ok"
// ("S") out. The toolkit-free model; the desktop view is registered with it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/telas.h"

namespace db {
class TDataSet;
}

namespace erp {

class TForm_descontoitens : public ui::TTela {
public:
  enum TModo { mdPercentual = 0, mdValor = 1, mdPercentualUnitario = 2 };

  TForm_descontoitens();

  double desconto = 0;  // the typed value
  TModo modo = mdPercentual;
  bool LancarHabilitado = true, ZerarHabilitado = true;

  // Sums over the rows: of total, of desconto, of valor x quantidade.
  double totgeral() const;
  double totdesconto() const;
  double totbruto() const;

  void FormShow();
  // "Lançar": checks the whole launch first (an earlier discount, nothing typed, the user's
  // limit), then spreads it row by row. A row whose total comes out negative stops the pass
  // with a failure, every row put back as it was, and both buttons disabled. True when every
  // row took its discount.
  bool Button3Click();
  // "Zerar desconto": every row's discount undone and its total restated; a unit value comes
  // back from valor_aux only on rows where a unit-value discount left it (valor_aux > 0).
  void Button4Click();
  // "Ok": false (stays) when, outside items_nota, the discounts exceed the total.
  bool Button1Click();

  std::function<int(TForm_descontoitens&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();

  // The caller's rows.
  db::TDataSet& Itens() const;

private:
  double Soma(const std::function<double(db::TDataSet&)>& valor) const;
};

}  // namespace erp

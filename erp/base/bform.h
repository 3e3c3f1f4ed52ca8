// TBForm: the base of the movement screens (invoice, purchase) over TAform: the search
// period data1/data2 with a preferred period kept in ERP.INI [DATAS], the saved filters put
// back when shown, the page chosen by the tag (0, 1, 4 the list, any other the record), the
// detail datasets clitens/clitense/clparcela written through a TGravaDataSet, the totals
// recalculated after every item change, the client's state checked before Ok, and
// "Cancelar" of a movement under "PODE CANCELAR " + _nomeForm. Works on TCad's ERP connection;
// main thread only.
#pragma once

#include <memory>
#include <string>

#include "erp/base/aform.h"
#include "erp/base/grava_dataset.h"
#include "platform/db/mem_table.h"

namespace erp {

class TBForm : public TAform {
public:
  TBForm();
  ~TBForm() override;

  ui::TControle& data1;  // the search period
  ui::TControle& data2;
  ui::TMenuItem PopupMenu3;  // "Adicionar preferência"
  // The detail datasets a descendant uses (each only when it says so).
  db::TMemTable clitens, clitense, clparcela;
  bool TemClitens = false, TemClitense = false, TemClparcela = false;
  std::unique_ptr<TGravaDataSet> _DataSet;
  // The folder of ERP.INI; "" for the program's folder.
  std::string PastaPrograma;

  void FormCreate() override;
  // No search here: the saved filters, then the page by the tag.
  void FormShow() override;
  bool FormCloseQuery() override;
  void FormClose() override;
  void bnovoClick() override;
  // Refused with "Atenção! O Cliente está com cadastro inativo, verifique." when query1's
  // cliente is inactive; otherwise the base Ok.
  void Button1Click() override;
  void Button6Click() override;
  void TabSheet2Show() override;
  // Cancels the current movement (status "C"), its status and edit lock read again first.
  virtual void Cancelar1Click();
  virtual void Adicionarpreferencia1Click();

private:
  std::string IniPath() const;
};

}  // namespace erp

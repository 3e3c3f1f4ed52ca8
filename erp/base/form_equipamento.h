// TForm_Equipamento ("Equipamentos", screen name "EQUIPAMENTO"): the clients' equipment on
// TAform, with the measuring standards that serve each piece (equipamento_padrao, held in
// memory until the record is saved) and the client's name computed per row. With `cliente`
// above 0 the screen lists and makes only that client's equipment. Works on TCad's ERP
// connection; main thread only.
#pragma once

#include <string>

#include "erp/base/aform.h"
#include "erp/base/grava_dataset.h"
#include "platform/db/mem_table.h"

namespace erp {

// The type of a standard (padrao_equipamento.tipo): "Alicate Amperímetro" for 1 ...
// "Radiômetro" for 34, "NÃO INFORMADO" for any other.
std::string DescricaoTipoPadrao(int tipo);

class TForm_Equipamento : public TAform {
public:
  TForm_Equipamento();

  int cliente = 0;
  // The standards of the current equipment (equipamento, padrao, with the standard's type,
  // validity, identification, certificate and issuer looked up from `padroes`).
  db::TMemTable qequipamento_padrao;
  db::TMemTable padroes;  // every padrao_equipamento with desctipo and emitente's name

  void FormCreate() override;
  void Button2Click() override;
  void bnovoClick() override;
  void balterarClick(bool doBotao = true) override;
  void Button1Click() override;
  void TabSheet2Show() override;
  // F5 by the focused control (Foco): "marca", "modelo", "cliente", "departamento", "setor".
  void Localizar1Click();
  void Fotos1Click();

private:
  void CarregaPadroes();
  TGravaDataSet grava_;
  bool padroesAlterados_ = false;
};

}  // namespace erp

#include "platform/ui/grid_model.h"

#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace ui {

TDBGridColumn& TDBGridModel::AddColumn(const std::string& fieldName, const std::string& title,
                                       int width) {
  TDBGridColumn& c = columns_.emplace_back();
  c.FieldName = fieldName;
  c.Title = title;
  c.Width = width;
  return c;
}

TDBGridColumn& TDBGridModel::Columns(int i) {
  if (i < 0 || i >= ColumnCount())
    throw rtl::EArgumentOutOfRangeException("Índice de coluna fora da grade: " +
                                            std::to_string(i));
  return columns_[static_cast<size_t>(i)];
}

TDBGridColumn* TDBGridModel::FindColumn(const std::string& fieldName) {
  for (auto& c : columns_)
    if (rtl::SameText(c.FieldName, fieldName)) return &c;
  return nullptr;
}

void TDBGridModel::ColunasDoDataSet() {
  columns_.clear();
  if (!DataSet || !DataSet->Active()) return;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    const std::string& nome = DataSet->Fields(i).FieldName();
    AddColumn(nome, nome);
  }
}

std::string TDBGridModel::Texto(int col) const {
  const TDBGridColumn& c = const_cast<TDBGridModel*>(this)->Columns(col);
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return "";
  if (c.Kind != TFieldKind::fkData) return c.Valor ? c.Valor(*DataSet) : "";
  db::TField* f = DataSet->FindField(c.FieldName);
  return f ? f->AsString() : "";
}

TAparenciaCelula TDBGridModel::Aparencia(int col, unsigned estado) const {
  TAparenciaCelula a;
  if (OnDrawColumnCell) OnDrawColumnCell(col, estado, a);
  return a;
}

void TDBGridModel::MarcaLinhaAtual(bool marcada) {
  if (!MultiSelect || !DataSet || !DataSet->Active() || DataSet->IsEmpty()) return;
  if (marcada)
    marcadas_.insert(DataSet->RecNo());
  else
    marcadas_.erase(DataSet->RecNo());
}

std::vector<int> TDBGridModel::LinhasSelecionadas() const {
  if (!marcadas_.empty()) return {marcadas_.begin(), marcadas_.end()};
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return {};
  return {DataSet->RecNo()};
}

double TDBGridModel::Soma(const std::string& fieldName, bool soMarcadas) const {
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty()) return 0;
  db::TField& f = DataSet->FieldByName(fieldName);
  const int atual = DataSet->RecNo();
  double soma = 0;
  for (int r = 1; r <= DataSet->RecordCount(); ++r) {
    if (soMarcadas && !LinhaMarcada(r)) continue;
    DataSet->SetRecNo(r);
    soma += f.AsFloat();
  }
  DataSet->SetRecNo(atual);
  return soma;
}

}  // namespace ui

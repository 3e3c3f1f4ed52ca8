// TDBGridModel: a data grid over a db::TDataSet without a toolkit: its columns (data fields,
// fields calculated from the row and lookup fields shown through their key fields), the
// texts and colours of the rows, multi-selection, the sums of columns and the title click,
// double click and key events that a desktop view forwards. The grid points to its dataset
// without owning it; not copyable; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace db {
class TDataSet;
}

namespace ui {

// Colours as 0xRRGGBB.
inline constexpr uint32_t clBlack = 0x000000;
inline constexpr uint32_t clGray = 0x808080;
inline constexpr uint32_t clRed = 0xFF0000;
inline constexpr uint32_t clSkyBlue = 0xA6CAF0;  // RGB 166,202,240
inline constexpr uint32_t clWindow = 0xFFFFFF;
inline constexpr uint32_t clWindowText = 0x000000;

enum class TFieldKind {
  fkData,        // a column of the dataset
  fkCalculated,  // text computed from the current row
  fkLookup,      // a text looked up by key fields of the row
};

struct TDBGridColumn {
  std::string FieldName;
  std::string Title;
  int Width = 64;  // pixels
  bool Visible = true;
  TFieldKind Kind = TFieldKind::fkData;
  // fkLookup: the dataset's key fields (names separated by ";") its value is found by.
  std::string KeyFields;
  // fkCalculated and fkLookup: the text of the current row.
  std::function<std::string(db::TDataSet&)> Valor;
};

// How one cell is painted.
struct TAparenciaCelula {
  uint32_t Fonte = clWindowText;
  uint32_t Fundo = clWindow;
  bool Negrito = false;
};

// The draw state of a cell.
enum TEstadoCelula : unsigned { gdSelected = 1, gdFocused = 2 };

class TDBGridModel {
public:
  TDBGridModel() = default;
  TDBGridModel(const TDBGridModel&) = delete;
  TDBGridModel& operator=(const TDBGridModel&) = delete;

  db::TDataSet* DataSet = nullptr;
  bool Visible = true;
  // Several rows may be marked (rows by position, 1-based).
  bool MultiSelect = false;

  TDBGridColumn& AddColumn(const std::string& fieldName, const std::string& title,
                           int width = 64);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // Outside 0..ColumnCount()-1: rtl::EArgumentOutOfRangeException.
  TDBGridColumn& Columns(int i);
  // Matched without case; nullptr when none.
  TDBGridColumn* FindColumn(const std::string& fieldName);
  // One data column per field of the open dataset, replacing the columns (the original's
  // grid without designed columns).
  void ColunasDoDataSet();

  // The text of column `col` in the current row: the field's AsString, or the column's Valor.
  // "" when the dataset is closed or empty.
  std::string Texto(int col) const;

  // The cell's look for the current row: the default look, then OnDrawColumnCell.
  TAparenciaCelula Aparencia(int col, unsigned estado) const;
  std::function<void(int col, unsigned estado, TAparenciaCelula&)> OnDrawColumnCell;

  // Multi-selection: marks or unmarks the current row (only with MultiSelect).
  void MarcaLinhaAtual(bool marcada);
  bool LinhaMarcada(int recNo) const { return marcadas_.count(recNo) > 0; }
  // The marked rows in list order; without marks the current row alone (none when empty).
  std::vector<int> LinhasSelecionadas() const;
  void LimpaMarcas() { marcadas_.clear(); }

  // The sum of the field's AsFloat over the visible rows (the cursor is put back), of the
  // marked rows only when `soMarcadas`. 0 when closed or empty.
  double Soma(const std::string& fieldName, bool soMarcadas = false) const;

  // What a view forwards.
  void TitleClick(int col) {
    if (OnTitleClick) OnTitleClick(Columns(col));
  }
  void DblClick() {
    if (OnDblClick) OnDblClick();
  }
  // `key`: the character typed (13 Enter, 27 Esc); a handler may set it to 0.
  void KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(key);
  }
  std::function<void(TDBGridColumn&)> OnTitleClick;
  std::function<void()> OnDblClick;
  std::function<void(char&)> OnKeyPress;

  // Tells the view to read the rows again.
  void Changed() {
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;

private:
  std::vector<TDBGridColumn> columns_;
  std::set<int> marcadas_;
};

}  // namespace ui

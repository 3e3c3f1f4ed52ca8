// Models of the controls that shared procedures fill by reference: an edit, a label, a string
// grid, and a data grid whose layout is saved to an INI file. Each is a plain model with a
// change observer so that a Qt widget can mirror it; none is copyable (the observer belongs to
// one widget). Not thread-safe: the main thread owns them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class TEdit {
public:
  TEdit() = default;
  TEdit(const TEdit&) = delete;
  TEdit& operator=(const TEdit&) = delete;

  const std::string& Text() const { return text_; }
  // OnChange runs only when the text differs, as the control's.
  void SetText(const std::string& text);

  std::function<void()> OnChange;

private:
  std::string text_;
};

class TLabel {
public:
  TLabel() = default;
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;

  const std::string& Caption() const { return caption_; }
  // OnChange runs only when the caption differs.
  void SetCaption(const std::string& caption);

  std::function<void()> OnChange;

private:
  std::string caption_;
};

// A grid of texts, indexed (col, row) from 0 with the fixed (title) rows first, as the
// original's. Defaults: 5 columns, 5 rows, 1 fixed row, current row 1.
class TStringGrid {
public:
  TStringGrid();
  TStringGrid(const TStringGrid&) = delete;
  TStringGrid& operator=(const TStringGrid&) = delete;

  int ColCount() const { return colCount_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Grow or shrink, keeping the cells that remain; new cells are "". A count below 1 is
  // taken as 1, as the original. A RowCount not above FixedRows lowers FixedRows to
  // RowCount - 1, and Row moves to the last row when it falls outside.
  void SetColCount(int count);
  void SetRowCount(int count);

  int FixedRows() const { return fixedRows_; }
  // 0..RowCount()-1, else EArgumentOutOfRangeException. Row moves down to the first
  // non-fixed row when it falls inside the fixed ones.
  void SetFixedRows(int count);

  // The current row: FixedRows()..RowCount()-1 (or 0 when every row is fixed).
  int Row() const { return row_; }
  // Outside FixedRows()..RowCount()-1: EArgumentOutOfRangeException.
  void SetRow(int row);

  // col outside 0..ColCount()-1 or row outside 0..RowCount()-1:
  // EArgumentOutOfRangeException.
  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& value);
  // The row's cells, column 0 first. Row outside the grid: EArgumentOutOfRangeException.
  std::vector<std::string> Rows(int row) const;

  // Runs after every change: (col, row) of the cell set, or (-1, -1) when the counts, the
  // fixed rows or the current row changed.
  std::function<void(int col, int row)> OnChange;

private:
  void CheckCell(int col, int row) const;
  void Changed(int col, int row);

  int colCount_ = 5;
  int fixedRows_ = 1;
  int row_ = 1;
  std::vector<std::vector<std::string>> rows_;  // each of colCount_ cells
};

// A data grid whose layout (columns, their order, widths and visibility, the filter) the user
// arranges and the screen keeps in an INI file of the implementation's own format.
class IGridView {
public:
  virtual ~IGridView() = default;
  // Replaces the file with the layout. Failure: rtl::EFCreateError (missing folder, no
  // permission), the file left as it was.
  virtual void SaveLayoutToIniFile(const std::string& path) = 0;
  // Applies the layout saved in the file to the grid's columns; a missing file, a column the
  // grid does not have and a value that does not read leave the grid as it is there. An
  // unreadable file: rtl::EFOpenError / rtl::EInOutError.
  virtual void RestoreLayoutFromIniFile(const std::string& path) = 0;
};

struct TGridColumn {
  std::string Name;     // the field: the key of the column in the saved layout
  std::string Caption;  // the title; not part of the layout
  int Width = 64;       // pixels
  bool Visible = true;
  int Index = 0;        // display position, 0 first
};

// The grid view without a toolkit: its columns and filter text.
class TGridViewModel : public IGridView {
public:
  TGridViewModel() = default;
  TGridViewModel(const TGridViewModel&) = delete;
  TGridViewModel& operator=(const TGridViewModel&) = delete;

  // Appends a column at the last display position and returns it.
  TGridColumn& AddColumn(const std::string& name, const std::string& caption, int width = 64);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  // In the order added. Outside 0..ColumnCount()-1: EArgumentOutOfRangeException.
  TGridColumn& Columns(int i);
  const TGridColumn& Columns(int i) const;
  // Matched without case; nullptr when none.
  TGridColumn* FindColumn(const std::string& name);

  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& filter) { filter_ = filter; }

  // The restored display positions are renumbered 0..ColumnCount()-1 in the saved order (a
  // column the file does not name keeps its place relative to the others by Index, then by
  // the order added), so a hand-edited file cannot leave two columns at one position.
  void SaveLayoutToIniFile(const std::string& path) override;
  void RestoreLayoutFromIniFile(const std::string& path) override;

private:
  std::vector<TGridColumn> columns_;
  std::string filter_;
};

}  // namespace ui

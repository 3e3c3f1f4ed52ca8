#include "platform/ui/controls.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace ui {

// --- TEdit, TLabel ---------------------------------------------------------------------------

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (OnChange) OnChange();
}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (OnChange) OnChange();
}

// --- TStringGrid -----------------------------------------------------------------------------

TStringGrid::TStringGrid() : rows_(5, std::vector<std::string>(5)) {}

void TStringGrid::SetColCount(int count) {
  count = std::max(count, 1);
  if (count == colCount_) return;
  colCount_ = count;
  for (std::vector<std::string>& r : rows_) r.resize(static_cast<std::size_t>(count));
  Changed(-1, -1);
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == RowCount()) return;
  rows_.resize(static_cast<std::size_t>(count), std::vector<std::string>(colCount_));
  fixedRows_ = std::min(fixedRows_, count - 1);
  row_ = std::min(row_, count - 1);
  Changed(-1, -1);
}

void TStringGrid::SetFixedRows(int count) {
  if (count < 0 || count >= RowCount())
    throw rtl::EArgumentOutOfRangeException("Fixed row count " + std::to_string(count) +
                                            " outside 0.." + std::to_string(RowCount() - 1));
  if (count == fixedRows_) return;
  fixedRows_ = count;
  row_ = std::max(row_, count);
  Changed(-1, -1);
}

void TStringGrid::SetRow(int row) {
  if (row < fixedRows_ || row >= RowCount())
    throw rtl::EArgumentOutOfRangeException("Grid row " + std::to_string(row) + " outside " +
                                            std::to_string(fixedRows_) + ".." +
                                            std::to_string(RowCount() - 1));
  if (row == row_) return;
  row_ = row;
  Changed(-1, -1);
}

void TStringGrid::CheckCell(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount())
    throw rtl::EArgumentOutOfRangeException(
        "Grid cell (" + std::to_string(col) + ", " + std::to_string(row) + ") outside " +
        std::to_string(colCount_) + " x " + std::to_string(RowCount()));
}

const std::string& TStringGrid::Cells(int col, int row) const {
  CheckCell(col, row);
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
  CheckCell(col, row);
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = value;
  Changed(col, row);
}

std::vector<std::string> TStringGrid::Rows(int row) const {
  CheckCell(0, row);
  return rows_[static_cast<std::size_t>(row)];
}

void TStringGrid::Changed(int col, int row) {
  if (OnChange) OnChange(col, row);
}

// --- TGridViewModel --------------------------------------------------------------------------

namespace {

// The layout file:
//   [Grid]            Filter="<escaped text>"
//   [Column.<Name>]   Width=<pixels>  Visible=0|1  Index=<display position>
// The filter is quoted because the INI reader trims values, and escaped (\\, \r, \n) because
// a line break would end the value.
constexpr const char* kGridSection = "Grid";
constexpr const char* kColumnPrefix = "Column.";

std::string EscapeValue(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + '"';
}

// A value not written by EscapeValue (hand-edited) is taken as it is.
std::string UnescapeValue(const std::string& s) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return s;
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 2 < s.size()) {
      const char n = s[++i];
      c = n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    }
    out += c;
  }
  return out;
}

}  // namespace

TGridColumn& TGridViewModel::AddColumn(const std::string& name, const std::string& caption,
                                       int width) {
  TGridColumn c;
  c.Name = name;
  c.Caption = caption;
  c.Width = width;
  c.Index = ColumnCount();
  columns_.push_back(std::move(c));
  return columns_.back();
}

TGridColumn& TGridViewModel::Columns(int i) {
  return const_cast<TGridColumn&>(std::as_const(*this).Columns(i));
}

const TGridColumn& TGridViewModel::Columns(int i) const {
  if (i < 0 || i >= ColumnCount())
    throw rtl::EArgumentOutOfRangeException("Grid column " + std::to_string(i) + " outside 0.." +
                                            std::to_string(ColumnCount() - 1));
  return columns_[static_cast<std::size_t>(i)];
}

TGridColumn* TGridViewModel::FindColumn(const std::string& name) {
  for (TGridColumn& c : columns_)
    if (rtl::AnsiSameText(c.Name, name)) return &c;
  return nullptr;
}

void TGridViewModel::SaveLayoutToIniFile(const std::string& path) {
  rtl::TMemIniFile ini;
  ini.WriteString(kGridSection, "Filter", EscapeValue(filter_));
  for (const TGridColumn& c : columns_) {
    const std::string section = kColumnPrefix + c.Name;
    ini.WriteInteger(section, "Width", c.Width);
    ini.WriteBool(section, "Visible", c.Visible);
    ini.WriteInteger(section, "Index", c.Index);
  }
  ini.Rename(path, false);
  ini.UpdateFile();
}

void TGridViewModel::RestoreLayoutFromIniFile(const std::string& path) {
  const rtl::TMemIniFile ini(path);
  if (ini.ValueExists(kGridSection, "Filter"))
    filter_ = UnescapeValue(ini.ReadString(kGridSection, "Filter", ""));
  for (TGridColumn& c : columns_) {
    const std::string section = kColumnPrefix + c.Name;
    const int width = ini.ReadInteger(section, "Width", c.Width);
    if (width >= 0) c.Width = width;
    c.Visible = ini.ReadBool(section, "Visible", c.Visible);
    c.Index = ini.ReadInteger(section, "Index", c.Index);
  }
  std::vector<std::size_t> order(columns_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return columns_[a].Index < columns_[b].Index;
  });
  for (std::size_t pos = 0; pos < order.size(); ++pos)
    columns_[order[pos]].Index = static_cast<int>(pos);
}

}  // namespace ui

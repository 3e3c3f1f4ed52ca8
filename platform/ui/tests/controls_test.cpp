#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/memo.h"
#include "tests/support/test_support.h"

namespace ui {
namespace {

using Lines = std::vector<std::string>;
using Cell = std::pair<int, int>;

TEST(Memo, ObserversSeeEachLineAfterItIsAdded) {
  TMemo memo;
  Lines added;
  Lines countsSeen;
  int clears = 0;
  memo.OnAdd = [&](const std::string& l) {
    added.push_back(l);
    countsSeen.push_back(std::to_string(memo.Count()));
  };
  memo.OnClear = [&] {
    ++clears;
    EXPECT_EQ(memo.Count(), 0);
  };

  memo.Add("Ciclo iniciado");
  memo.Add("");
  memo.Add("Lote 12\r\nrecibo 3\nfim\r");  // one line per piece, as the edit control
  EXPECT_EQ(added, (Lines{"Ciclo iniciado", "", "Lote 12", "recibo 3", "fim", ""}));
  EXPECT_EQ(countsSeen, (Lines{"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(Lines(memo.Lines().begin(), memo.Lines().end()), added);

  memo.Clear();
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(memo.Count(), 0);

  TMemo silent;  // no observers attached
  silent.Add("x");
  silent.Clear();
  EXPECT_EQ(silent.Count(), 0);
}

TEST(EditAndLabel, ChangeRunsOnlyWhenTheValueDiffers) {
  TEdit edit;
  TLabel label;
  int edits = 0, labels = 0;
  edit.OnChange = [&] { ++edits; };
  label.OnChange = [&] { ++labels; };
  edit.SetText("0001");
  edit.SetText("0001");
  edit.SetText("");
  label.SetCaption("Empresa Exemplo");
  label.SetCaption("Empresa Exemplo");
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(edit.Text(), "");
  EXPECT_EQ(labels, 1);
  EXPECT_EQ(label.Caption(), "Empresa Exemplo");
}

TEST(StringGrid, GrowsAndShrinksKeepingCells) {
  TStringGrid g;
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(g.Row(), 1);

  std::vector<Cell> changes;
  g.OnChange = [&](int c, int r) { changes.push_back({c, r}); };
  g.SetColCount(2);
  g.SetRowCount(3);
  g.SetCells(0, 0, "Chave");
  g.SetCells(1, 0, "Situação");
  g.SetCells(0, 2, "3524...");
  g.SetCells(1, 2, "Autorizada");
  g.SetRow(2);
  EXPECT_EQ(changes, (std::vector<Cell>{{-1, -1}, {-1, -1}, {0, 0}, {1, 0}, {0, 2}, {1, 2},
                                        {-1, -1}}));

  g.SetColCount(4);
  g.SetRowCount(6);
  EXPECT_EQ(g.Rows(0), (Lines{"Chave", "Situação", "", ""}));
  EXPECT_EQ(g.Rows(2), (Lines{"3524...", "Autorizada", "", ""}));
  EXPECT_EQ(g.Rows(5), (Lines{"", "", "", ""}));
  EXPECT_EQ(g.Row(), 2);

  g.SetColCount(1);
  g.SetRowCount(2);  // the current row falls outside: it moves to the last row
  EXPECT_EQ(g.Rows(0), Lines{"Chave"});
  EXPECT_EQ(g.Row(), 1);
  g.SetColCount(3);
  g.SetRowCount(3);  // shrunk cells do not come back
  EXPECT_EQ(g.Rows(2), (Lines{"", "", ""}));
  EXPECT_EQ(g.Cells(1, 0), "");

  g.SetRowCount(0);  // taken as 1; the fixed row gives way
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.FixedRows(), 0);
  EXPECT_EQ(g.Row(), 0);
  EXPECT_EQ(g.Cells(0, 0), "Chave");
  g.SetColCount(-3);
  EXPECT_EQ(g.ColCount(), 1);

  g.SetRowCount(4);
  g.SetFixedRows(2);  // the current row leaves the fixed rows
  EXPECT_EQ(g.Row(), 2);
}

TEST(StringGrid, IndexOutsideTheGridRaises) {
  TStringGrid g;  // 5 x 5, one fixed row
  g.SetCells(4, 4, "ok");
  struct Case {
    int col, row;
  };
  const Case kCases[] = {{-1, 0}, {0, -1}, {5, 0}, {0, 5}, {5, 5}, {-1, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_THROW(g.Cells(c.col, c.row), rtl::EArgumentOutOfRangeException);
    EXPECT_THROW(g.SetCells(c.col, c.row, "x"), rtl::EArgumentOutOfRangeException);
  }
  EXPECT_THROW(g.Rows(5), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(g.Rows(-1), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(g.SetRow(0), rtl::EArgumentOutOfRangeException);  // a fixed row
  EXPECT_THROW(g.SetRow(5), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(g.SetFixedRows(5), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(g.SetFixedRows(-1), rtl::EArgumentOutOfRangeException);
  EXPECT_EQ(g.Cells(4, 4), "ok");
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.FixedRows(), 1);
}

// The three columns of the note list, in the order the screen creates them.
void AddNoteColumns(TGridViewModel& g) {
  g.AddColumn("numero", "Número", 60);
  g.AddColumn("chave", "Chave de acesso", 300);
  g.AddColumn("situacao", "Situação", 90);
}

TEST(GridView, LayoutSurvivesSaveAndRestore) {
  const std::string filters[] = {
      "situacao = 'A'",
      "  serie = 1  ",                     // blanks the INI reader would trim
      "obs = \"a\\b\"\r\nand numero > 3",  // quotes, a backslash and a line break
      "",
  };
  for (const std::string& filter : filters) {
    SCOPED_TRACE(filter);
    qvtest::TTempDir dir;
    const std::string path = dir.File("notas.ini");

    TGridViewModel arranged;
    AddNoteColumns(arranged);
    arranged.Columns(0).Index = 2;
    arranged.Columns(1).Index = 0;
    arranged.Columns(1).Width = 420;
    arranged.Columns(2).Index = 1;
    arranged.Columns(2).Visible = false;
    arranged.SetFilter(filter);
    arranged.SaveLayoutToIniFile(path);

    TGridViewModel restored;
    AddNoteColumns(restored);
    restored.SetFilter("antigo");
    restored.RestoreLayoutFromIniFile(path);
    EXPECT_EQ(restored.Filter(), filter);
    struct Expected {
      int width;
      bool visible;
      int index;
    };
    const Expected kColumns[] = {{60, true, 2}, {420, true, 0}, {90, false, 1}};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(restored.Columns(i).Width, kColumns[i].width);
      EXPECT_EQ(restored.Columns(i).Visible, kColumns[i].visible);
      EXPECT_EQ(restored.Columns(i).Index, kColumns[i].index);
    }
  }
}

TEST(GridView, HandEditedLayoutCannotBreakTheGrid) {
  qvtest::TTempDir dir;
  const std::string path = dir.File("notas.ini");
  qvtest::WriteFile(path,
                    "[Grid]\r\n"
                    "Filter=numero > 10\r\n"  // not quoted: taken as it is
                    "[COLUMN.CHAVE]\r\n"
                    "Width=abc\r\n"
                    "Index=0\r\n"
                    "[Column.situacao]\r\n"
                    "Width=-5\r\n"
                    "Visible=0\r\n"
                    "Index=0\r\n"
                    "[Column.numero]\r\n"
                    "Index=7\r\n"
                    "[Column.removida]\r\n"
                    "Index=1\r\n");
  TGridViewModel g;
  AddNoteColumns(g);
  g.RestoreLayoutFromIniFile(path);
  EXPECT_EQ(g.Filter(), "numero > 10");
  EXPECT_EQ(g.Columns(1).Width, 300);  // unreadable width kept
  EXPECT_EQ(g.Columns(2).Width, 90);   // negative width kept
  EXPECT_FALSE(g.Columns(2).Visible);
  // Two columns at position 0 and one beyond the end: one position each, ties in the order
  // added.
  EXPECT_EQ(g.Columns(1).Index, 0);
  EXPECT_EQ(g.Columns(2).Index, 1);
  EXPECT_EQ(g.Columns(0).Index, 2);
  EXPECT_EQ(g.ColumnCount(), 3);
  EXPECT_EQ(g.FindColumn("Chave"), &g.Columns(1));
  EXPECT_EQ(g.FindColumn("removida"), nullptr);
  EXPECT_THROW(g.Columns(3), rtl::EArgumentOutOfRangeException);

  TGridViewModel untouched;
  AddNoteColumns(untouched);
  untouched.SetFilter("f");
  untouched.RestoreLayoutFromIniFile(dir.File("nao_existe.ini"));
  EXPECT_EQ(untouched.Filter(), "f");
  EXPECT_EQ(untouched.Columns(2).Index, 2);
  EXPECT_EQ(untouched.Columns(1).Width, 300);

  EXPECT_THROW(untouched.SaveLayoutToIniFile(dir.File("sem/pasta.ini")), rtl::EFCreateError);
}

}  // namespace
}  // namespace ui

// A form model of named controls for the ERP's entry screens: each control is named after
// the column it edits, and shared procedures load, clear, check and write records by that
// name. TFormulario is a screen (TTela) that owns its controls in creation order (the
// original's component order). A desktop view mirrors the controls through OnChange. Not
// copyable; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/telas.h"

namespace ui {

enum class TTipoControle {
  tcEdit,        // a text edit
  tcMoeda,       // a currency edit: Valor with DisplayFormat and DecimalPlaces
  tcData,        // a date edit: Text "dd/mm/yyyy", "  /  /    " when empty
  tcMascara,     // a mask edit: Text as shown with EditMask
  tcCombo,       // a combo box: Items, ItemIndex (-1 none), Text
  tcCheckBox,    // Checked
  tcMemo,        // Text (lines joined by "\r\n"); written only when Tag is 2
  tcImagem,      // a picture: Imagem bytes and their Formato
  tcRotulo,      // a label: Text is its caption
  tcRadioGroup,  // Items, ItemIndex (-1 none)
  tcCheckList,   // a check-list box: Items
  tcOutro,       // any other component (a panel, a button)
};

// The text a date edit shows when empty.
inline constexpr const char* kDataVazia = "  /  /    ";
// The edit mask of a time field.
inline constexpr const char* kMascaraHora = "!90:00;1; ";

class TControle {
public:
  // `derivado`: a control of a class derived from the kind's (loading fills it; writing
  // skips it, as only exact kinds are written).
  TControle(std::string nome, TTipoControle tipo, bool derivado = false);
  TControle(const TControle&) = delete;
  TControle& operator=(const TControle&) = delete;

  const std::string& Name() const { return nome_; }
  TTipoControle Tipo() const { return tipo_; }
  bool Derivado() const { return derivado_; }

  int Tag = 0;
  std::string Text;
  std::string EditMask;        // tcMascara
  double Valor = 0;            // tcMoeda
  std::string DisplayFormat;   // tcMoeda: "#0", "#,##0.00"...
  int DecimalPlaces = 2;       // tcMoeda
  bool Checked = false;        // tcCheckBox
  std::vector<std::string> Items;  // tcCombo, tcRadioGroup, tcCheckList
  int ItemIndex = -1;
  std::string Imagem;          // tcImagem: encoded bytes; "" when cleared
  std::string Formato;         // tcImagem: "JPEG", "BMP", "PNG", "GIF" or ""

  // Sets Text to "" when the date is 0 (the zero date), else "dd/mm/yyyy".
  void SetData(double data);
  // The date shown; 0 (1899-12-30) when the text is empty or not a date.
  double Data() const;
  // Selects an item (-1 none) and sets Text to it ("" for none).
  void SetItemIndex(int i);

  // Tells the view to show the control's values again.
  void Changed() {
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;

private:
  std::string nome_;
  TTipoControle tipo_;
  bool derivado_;
};

class TFormulario : public TTela {
public:
  TFormulario() = default;

  // Appends a control; names need not be unique (matching walks them all).
  TControle& Adiciona(const std::string& nome, TTipoControle tipo, bool derivado = false);
  int ComponentCount() const { return static_cast<int>(controles_.size()); }
  // Outside 0..ComponentCount()-1: rtl::EArgumentOutOfRangeException.
  TControle& Components(int i) const;
  // The first control of that name (exact case); nullptr when none.
  TControle* Controle(const std::string& nome) const;

private:
  std::vector<std::unique_ptr<TControle>> controles_;
};

}  // namespace ui

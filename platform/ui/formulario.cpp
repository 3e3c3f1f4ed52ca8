#include "platform/ui/formulario.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace ui {

TControle::TControle(std::string nome, TTipoControle tipo, bool derivado)
    : nome_(std::move(nome)), tipo_(tipo), derivado_(derivado) {
  if (tipo_ == TTipoControle::tcData) Text = kDataVazia;
}

void TControle::SetData(double data) {
  Text = data == 0 ? std::string(kDataVazia) : rtl::FormatDateTime("dd/mm/yyyy", data);
}

double TControle::Data() const {
  rtl::TDateTime d = 0;
  const std::string t = rtl::Trim(Text);
  if (t.empty() || t == "/  /" || !rtl::TryStrToDate(t, d)) return 0;
  return d;
}

void TControle::SetItemIndex(int i) {
  ItemIndex = i >= 0 && i < static_cast<int>(Items.size()) ? i : -1;
  Text = ItemIndex >= 0 ? Items[ItemIndex] : std::string();
}

TControle& TFormulario::Adiciona(const std::string& nome, TTipoControle tipo, bool derivado) {
  controles_.push_back(std::make_unique<TControle>(nome, tipo, derivado));
  return *controles_.back();
}

TControle& TFormulario::Components(int i) const {
  if (i < 0 || i >= ComponentCount()) throw rtl::EArgumentOutOfRangeException();
  return *controles_[i];
}

TControle* TFormulario::Controle(const std::string& nome) const {
  for (const auto& c : controles_)
    if (c->Name() == nome) return c.get();
  return nullptr;
}

}  // namespace ui

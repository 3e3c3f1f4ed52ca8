// Menu_Principal: the ERP's main menu, a ui::TMenuItem tree of every screen registered in a
// ui::TRegistroTelas: one top-level option per area ("Cadastros", "Movimentos",
// "Utilitários"...), under it one option per screen, captioned by the screen, named after the
// screen's name with "1" added (the restrictions screen stores that name without its last
// character, which is how VerificaRestricaoTela then finds the screen) and opening it by name
// through common::ChamaTela. Main thread only.
#pragma once

#include <string>

namespace ui {
class TRegistroTelas;
struct TMenuItem;
}  // namespace ui

namespace erp {

// Fills `menu` (its items replaced) from the registry's classes in registration order; a
// class not named "T" + "Form_..." (any case) is not a screen of the menu.
void MontaMenuPrincipal(ui::TMenuItem& menu, const ui::TRegistroTelas& registro);

// The menu whose option is opening a screen, while it does; nullptr otherwise. The
// restrictions screen copies it when its opener lent it no menu.
ui::TMenuItem* MenuPrincipalEmUso();

// The screen's name opened by an option ("Form_Usuario" for "TForm_Usuario").
std::string NomeTela(const std::string& classe);

}  // namespace erp

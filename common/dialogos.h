// The standard ways every screen and duty talks to the user: the three modal message boxes by
// kind, boxes with buttons of their own captions, the wait window, and the time-stamped line
// log of the monitor. All go through the process's ui::IUserInterface (a Qt window on a
// desktop, the scripted one headless), from the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/memo.h"
#include "platform/ui/view_models.h"

namespace common {

// A box of the given kind, caption and buttons (OK alone by default); returns the modal result.
int CaixaMensagem(const std::string& texto, const std::string& titulo, ui::TMsgDlgType tipo,
                  const ui::TMsgDlgButtons& botoes = {ui::mbOK});

// One OK button, captions "Informação", "Importante - Falha" and "Importante - Alerta".
void MensagemInformacao(const std::string& texto);
void MensagemFalha(const std::string& texto);
void MensagemAlerta(const std::string& texto);

// A box of the given kind and buttons, centred on the screen, whose buttons take the
// captions of `legendas` in their order (an empty or missing entry keeps the standard
// caption) and, when given, `fonte` for its text and buttons; returns the modal result
// (ui::mrYes 6, ui::mrNo 7...). The desktop implementation sizes each button to its caption.
int MensagemBotoes(const std::string& texto, ui::TMsgDlgType tipo, const ui::TMsgDlgButtons& botoes,
                   const std::vector<std::string>& legendas,
                   const std::optional<ui::TFont>& fonte = std::nullopt);
// As MensagemBotoes, without a font and placed as the system places it.
int MensagemOpcoes(const std::string& texto, ui::TMsgDlgType tipo, const ui::TMsgDlgButtons& botoes,
                   const std::vector<std::string>& legendas);

// Shows the one wait window with `texto` (creating it when none is open, else only changing
// its text) and lets window messages run so that it paints.
void MostraAguarde(const std::string& texto);
// Closes the wait window; nothing when none is open.
void FechaAguarde();

// Appends one line to `memo`: with `comData`, "[dd/mm/yyyy hh:nn:ss] " (local time) + texto;
// without, the text unchanged.
void GravaLogMemo(ui::TMemo& memo, const std::string& texto, bool comData);

// Shows `xml` indented in `memo` (one element per line, children indented); an empty text
// clears the memo; a text that is not well-formed leaves one line, "Erro ao formatar XML: "
// and the parser's message. Never raises.
void FormataXML(const std::string& xml, ui::TMemo& memo);

// Places `painel` in the middle of a client area of `larguraCliente` x `alturaCliente`
// pixels (integer halves), shows or hides it, and has it repainted at once.
void CentralizaPainel(int larguraCliente, int alturaCliente, ui::TPanelModel& painel, bool visivel);

}  // namespace common

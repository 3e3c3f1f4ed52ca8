// The Qt window of the assistant button (emission/assistente_virtual.h): a frameless,
// always-on-top 58 × 58 tool window in the bottom-right corner of the primary screen's work
// area, painted with the form's icon, dragged with the left button held, opening the page on
// a click and on Ctrl+Shift+A anywhere in the application (a QShortcut with
// Qt::ApplicationShortcut: Linux desktops have no portable global hot key). It follows the
// active window: its object name (else its class name) becomes the form's FTelaAtual. The
// window owns its form and deletes itself when closed. Needs a QApplication; main thread.
#pragma once

class QWidget;

namespace monitor {

// The screen registry's factory for emission::TForm_AssistenteVirtual::kNomeTela: a new
// assistant window, shown. Its form is emission::Form_AssistenteVirtual while it lives.
QWidget* CriaTelaAssistenteVirtual(QWidget* parent = nullptr);

}  // namespace monitor

// The Qt side of the form model (platform/ui/formulario.h): a binding that makes a widget
// mirror a named control, two-way where the user can change it. Which widget serves which
// kind: QLineEdit for edits, mask edits, date edits and currency edits (shown by the display
// format, read back in the Brazilian number format when editing ends), QComboBox for combo
// boxes and radio groups, QCheckBox, QPlainTextEdit for memos, QLabel for labels (caption)
// and pictures (the image's bytes). The binding takes over the control's OnChange and clears
// it when destroyed; the control must outlive it, the widget may go first. Main thread only.
#pragma once

#include "platform/ui/qt/view_bindings.h"

class QWidget;

namespace ui {
class TControle;
}

namespace ui::qt {

// rtl::Exception when the widget is not the kind's.
TBinding BindControle(QWidget& widget, ui::TControle& controle);

}  // namespace ui::qt

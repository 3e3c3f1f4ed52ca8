// The process-wide mark "an ERP operation is running": a screen holds a TOperacaoErp while it
// saves a record or walks rows and lets window events run inside, so that a monitor tick
// arriving then leaves its duties for its next tick instead of working on the same
// connection in the middle of the operation. Guards nest; the count may be read from any
// thread, guards are taken and dropped on the main thread.
#pragma once

namespace ui {

class TOperacaoErp {
public:
  TOperacaoErp();
  ~TOperacaoErp();
  TOperacaoErp(const TOperacaoErp&) = delete;
  TOperacaoErp& operator=(const TOperacaoErp&) = delete;
};

// True while any TOperacaoErp is alive.
bool OperacaoErpEmCurso();

}  // namespace ui

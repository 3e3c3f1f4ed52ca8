#include "platform/ui/operacao_erp.h"

#include <atomic>

namespace ui {

namespace {
std::atomic<int> operacoesErp{0};
}

TOperacaoErp::TOperacaoErp() { ++operacoesErp; }
TOperacaoErp::~TOperacaoErp() { --operacoesErp; }

bool OperacaoErpEmCurso() { return operacoesErp.load() > 0; }

}  // namespace ui

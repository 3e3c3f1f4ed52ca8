// TTarefasTabelas: the tax-table duty (NCM list and IBPT rates) and the note totals.
#pragma once

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasTabelas {
public:
  bool AtualizaTabelaNCM(TForm_TelaQuorvantix& form);
  bool EnviaTotalizadoresNota(TForm_TelaQuorvantix& form);
};

}  // namespace monitor

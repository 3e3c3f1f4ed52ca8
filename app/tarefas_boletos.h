// TTarefasBoletos: the boleto duty (queries of registered receivables at the banks).
#pragma once

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasBoletos {
public:
  bool ProcessaBoletos(TForm_TelaQuorvantix& form);
};

}  // namespace monitor

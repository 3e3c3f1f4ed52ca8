// TTarefasContador: the accountant-portal duties (accounting tags and documents).
#pragma once

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasContador {
public:
  bool EnviaTagsContador(TForm_TelaQuorvantix& form);
  bool EnviaDocumentosContador(TForm_TelaQuorvantix& form);
};

}  // namespace monitor

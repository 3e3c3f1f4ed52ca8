// TTarefasNFSe: the automatic NFS-e generation from receivables.
#pragma once

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasNFSe {
public:
  bool GeraNFSeAutomatica(TForm_TelaQuorvantix& form, int empresa);
};

}  // namespace monitor

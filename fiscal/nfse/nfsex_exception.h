// The NFS-e component's error type: what the component, its configuration, its list of notes
// and its providers raise for a failure of their own (a transport or server failure is an
// item of the response's Erros instead). A plain value, safe to copy and to throw.
#pragma once

#include "fiscal/core/dfe_exception.h"

namespace nfse {

class ERUViNFSeException : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

// The message of every service operation run without a provider.
inline constexpr const char* kNenhumProvedorSelecionado = "Nenhum provedor selecionado";

}  // namespace nfse

// The NF-e protocol query (consSitNFe) for one access key. A plain value; any thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace nfe {

class TConsSitNFe {
public:
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string chNFe;   // the 44-digit key, written as set (escaped)
  std::string Versao;  // message version

  // The request on one line, no declaration: tpAmb, xServ "CONSULTAR", chNFe. Raises
  // dfe::ERUViDFeException for a control character in the key or the version.
  std::string GerarXML() const;
  // The key from its first pair of digits on + "-ped-sit.xml".
  std::string ObterNomeArquivo() const;
};

}  // namespace nfe

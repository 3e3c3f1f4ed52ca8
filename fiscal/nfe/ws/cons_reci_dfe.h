// The receipt query of an asynchronously sent lot (consReci + suffix: consReciNFe for NF-e),
// shared by NF-e, CT-e and MDF-e through the constructor's texts. A plain value; any thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace nfe {

class TConsReciDFe {
public:
  // ANameSpace is the whole namespace attribute, written as given; AtagGrupoMsg the
  // element suffix ("NFe").
  TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg);

  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string nRec;  // the receipt number, written as set (escaped)

  // The request on one line, no declaration. Raises dfe::ERUViDFeException for a control
  // character in nRec or in the version.
  std::string GerarXML() const;
  // The digits of nRec + "-ped-rec.xml".
  std::string ObterNomeArquivo() const;

private:
  std::string FVersao;
  std::string FNameSpace;
  std::string FtagGrupoMsg;
};

}  // namespace nfe

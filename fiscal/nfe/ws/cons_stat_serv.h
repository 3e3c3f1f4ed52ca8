// The service-status request (consStatServ), shared by NF-e, CT-e and MDF-e: what differs
// between them (element suffix, namespace attribute, version, whether cUF is written) is
// given to the constructor. A plain value; any thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace nfe {

class TConsStatServ {
public:
  // ANameSpace is the whole attribute, as xmlns="http://www.portalfiscal.inf.br/nfe", and is
  // written as given; AtagGrupoMsg is appended to the element name ("" for NF-e).
  TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                bool AGerarcUF);

  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  int cUF = 0;  // IBGE code of the state asked

  // The request on one line, no declaration: tpAmb, cUF (only with AGerarcUF), xServ
  // "STATUS". Raises dfe::ERUViDFeException when the version holds a control character.
  std::string GerarXML() const;
  // The local time as yyyymmddhhnnss + "-ped-sta.xml".
  std::string ObterNomeArquivo() const;

private:
  std::string FVersao;
  std::string FNameSpace;
  std::string FtagGrupoMsg;
  bool FGerarcUF;
};

}  // namespace nfe

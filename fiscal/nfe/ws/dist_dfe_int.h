// The DF-e distribution query (distDFeInt) of the national environment: by last NSU, by one
// NSU or by access key. Shared by NF-e, CT-e and MDF-e through the constructor's texts. A
// plain value; any thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace nfe {

class TDistDFeInt {
public:
  // AtagGrupoMsg: the wrapper around the query ("nfeDadosMsg"; "" for none); AtagconsChDFe
  // and AtagchDFe: the key group and key elements ("consChNFe", "chNFe"); AGerarcUFAutor:
  // whether cUFAutor may be written. ANameSpace is the whole attribute, written as given.
  TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
              std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor);

  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  int cUFAutor = 0;  // written only when allowed and above 0
  std::string CNPJCPF;
  // NSUs as text, read as 64-bit numbers of at most 15 digits and written with 15.
  std::string ultNSU;  // last NSU known; "" is 0
  std::string NSU;     // one NSU to fetch; when set, it wins over Chave and ultNSU
  std::string Chave;   // one access key to fetch, when NSU is empty

  // Normalises CNPJCPF (trimmed, letters and digits upper-cased; 1 to 11 characters
  // zero-filled to 11 and written as CPF, 12 to 14 zero-filled to 14 and written as CNPJ;
  // empty gives an empty CPF) and stores it back, then returns the query on one line,
  // inside the wrapper when there is one. Raises dfe::ERUViDFeException, before changing
  // anything, for a document of more than 14 characters, an NSU with anything but digits or
  // with more than 15 of them, and a control character in the key or the version.
  std::string GerarXML();
  // The local time as yyyymmddhhnnss + "-con-dist-dfe.xml".
  std::string ObterNomeArquivo() const;

private:
  std::string FVersao;
  std::string FNameSpace;
  std::string FtagGrupoMsg;
  std::string FtagconsChDFe;
  std::string FtagchDFe;
  bool FGerarcUFAutor;
};

}  // namespace nfe

// The taxpayer-registry query (ConsCad) by state registration, CNPJ or CPF, used by the
// NF-e and CT-e components alike. A plain value; any thread.
#pragma once

#include <string>

namespace nfe {

class TConsCad {
public:
  std::string UF;  // state abbreviation
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  std::string Versao;

  // The request on one line, no declaration: infCons with xServ "CONS-CAD", UF and one
  // key: IE when not empty, else CNPJ when not empty, else CPF (empty too). Values are
  // written as set, escaped; a control character raises dfe::ERUViDFeException.
  std::string GerarXML() const;
};

}  // namespace nfe

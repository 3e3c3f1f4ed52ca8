// The reader of the taxpayer-registry reply (retConsCad), one record per registration
// found. Set XmlRetorno and call LerXML. Not thread-safe.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// One registry record (infCad) with its address (ender).
struct TInfCadCollectionItem {
  std::string IE;
  std::string CNPJ;  // zero-filled on the left to 14 when shorter and not empty
  std::string CPF;   // zero-filled on the left to 11 when shorter and not empty
  std::string UF;
  int cSit = 0;        // situation
  int indCredNFe = 0;  // credentiation indicators
  int indCredCTe = 0;
  std::string xNome;
  std::string xFant;
  std::string xRegApur;  // tax regime
  int CNAE = 0;
  rtl::TDateTime dIniAtiv = 0;
  rtl::TDateTime dUltSit = 0;
  rtl::TDateTime dBaixa = 0;
  std::string IEUnica;
  std::string IEAtual;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;  // IBGE code
  std::string xMun;
  std::string CEP;
};

// Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
using TInfCadCollection = rtl::TOwnedCollection<TInfCadCollectionItem>;

class TRetConsCad {
public:
  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string UF;
  std::string IE;
  std::string CNPJ;  // zero-filled as the records'
  std::string CPF;
  rtl::TDateTime dhCons = 0;
  int cUF = 0;
  // Assigning copies the given list's items.
  TInfCadCollection InfCad;
  std::string XmlRetorno;

  // versao, then from infCons the answer fields, then InfCad emptied and one record per
  // infCad in document order. False, with the reason in MsgErro, for an empty or
  // ill-formed text, a root that is not retConsCad, no infCons, a missing or non-numeric
  // cStat or a bad date; what was read stays.
  bool LerXML();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one
};

}  // namespace nfe

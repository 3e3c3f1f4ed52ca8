// The GTIN catalogue's answer document (retConsGTIN): what the catalogue registers for one
// GTIN, with the answer's status.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

namespace tables {

struct TRetConsultarGTIN {
  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  rtl::TDateTime dhResp = 0;
  std::string GTIN;
  int tpGTIN = 0;
  std::string xProd;
  std::string NCM;
  std::string CEST;
  // The text holding the answer: retConsGTIN as the root or anywhere below it.
  std::string XmlRetorno;
  // Why the last LerXml returned false.
  std::string MsgErro;

  // Reads the first retConsGTIN element of XmlRetorno (names in any namespace); a missing
  // child leaves its field empty or 0. False, with MsgErro, when XmlRetorno does not parse,
  // holds no retConsGTIN or a field does not convert; the fields read so far stay.
  bool LerXml();
};

}  // namespace tables

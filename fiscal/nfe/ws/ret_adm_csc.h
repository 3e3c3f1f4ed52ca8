// The reader of the NFC-e security-code administration reply (retAdmCscNFCe). Set
// XmlRetorno and call LerXml. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

struct TRetdadosCscCollectionItem {
  int idCsc = 0;
  std::string codigoCsc;
};

// Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
using TRetdadosCscCollection = rtl::TOwnedCollection<TRetdadosCscCollectionItem>;

class TRetAdmCSCNFCe {
public:
  std::string versao;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  TpcnIndOperacao indOP = ioConsultaCSC;  // a code outside the table reads as ioConsultaCSC
  int cStat = 0;
  std::string xMotivo;
  TRetdadosCscCollection dadosCsc;
  std::string XmlRetorno;

  // versao, tpAmb, indOp, cStat, xMotivo, then dadosCsc emptied and one code per dadosCsc
  // child, in document order. False, with the reason in MsgErro, for an empty or ill-formed
  // text, a root that is not retAdmCscNFCe, a tpAmb other than "1"/"2" or a missing or
  // non-numeric cStat; what was read stays.
  bool LerXml();
  std::string MsgErro;  // why the last reading returned false; "" after a successful one
};

}  // namespace nfe

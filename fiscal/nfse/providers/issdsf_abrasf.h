// The DSF municipalities' ABRASF 2.03 providers (ISSDSF203, ISSCampinas203): the ABRASF 2
// messages sent as they stand inside "nfse:<operation>" (the ABRASF service namespace, empty
// SOAP action). ISSDSF203 writes its requests without a namespace on the root (and on
// InfPedidoCancelamento), signs every message and mends the bare "&" of its answers;
// ISSCampinas203 empties every namespace, writes the aliquot with 2 decimals, does not sign
// the query of NFS-e and takes its answers as they come.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// The raw answer with every bare "&" escaped (the five XML entities kept) and the characters
// 0, 11 and 12 removed.
std::string LimparXMLISSDSF203(const std::string& xml);

class TNFSeW_ISSDSF203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_ISSDSF203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeW_ISSCampinas203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_ISSCampinas203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The message unchanged inside "nfse:<operation>"; the answer's prefixes removed.
class TRUViNFSeXWebserviceISSCampinas203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceISSCampinas203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                     unsigned limpeza = lpSemPrefixos);
  QV_NFSE_MEMBRO_FORMA
};

// The same request; the answer mended (LimparXMLISSDSF203), its entities decoded.
class TRUViNFSeXWebserviceISSDSF203 : public TRUViNFSeXWebserviceISSCampinas203 {
public:
  TRUViNFSeXWebserviceISSDSF203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderISSDSF203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  // The base's messages, the root without its namespace declaration.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  // InfPedidoCancelamento without its declaration either.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                         TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                              TNFSeParamsResponse& p) override;
};

class TRUViNFSeProviderISSCampinas203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse

// The Asten system's ABRASF 2.02 provider: the base's messages with the issuer's
// authorisation key as Token (escaped) in the lot, the queries and the cancellation (the
// substitution keeps the base's form); no client certificate; every message but the queries
// signed; header and message escaped inside "parameters" of "nfse:<operation>".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Asten202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Asten202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceAsten202 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceAsten202(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderAsten202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                         TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                TNFSeParamsResponse& p) override;
  // The token right before the first P:Prestador end of the criteria; the consultant without.
  void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                              TNFSeParamsResponse& p) override;
  // The configured municipality, the token after the issuer.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;

private:
  std::string Token(const std::string& p2) const;
};

}  // namespace nfse

// The BWSistemas system's ABRASF 2.00 provider: one RPS per GerarNfse, the RPS and range
// queries, cancellation and substitution, nothing signed or validated, every request led by
// the issuer's user name and password in a Credenciais block (escaped), and a Servico group
// of its own with the PIS/COFINS situation and retention at its head.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_BWSistemas200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarServico() override;
};

class TNFSeR_BWSistemas200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceBWSistemas200 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceBWSistemas200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  // <Credenciais><UserName>WSUser</UserName><Password>WSSenha</Password></Credenciais>.
  std::string DadosUsuario() const;
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderBWSistemas200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The root without namespace, the credentials, the RPS; in every send mode.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // The Pedido group alone; the client puts it in CancelarNfseEnvio after the credentials.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // "0" to "6" for the first seven regimes, "" for the others; back again.
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
};

}  // namespace nfse

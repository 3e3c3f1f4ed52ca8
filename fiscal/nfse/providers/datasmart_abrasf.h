// DataSmart's ABRASF 2.02 provider: one RPS at a time through GerarNfse (also for an automatic
// emission), the query by RPS and by range and the cancellation; no certificate. Each request
// is the referenced-parameter form: "dat:<operation>" holding a "parameters" reference to the
// element "nfse:<Op>Envio", which carries the escaped header and message and the credential
// block (user, password and city alias; homologation always BANCO_DEMONSTRACAO).
//
// The DataSmart service namespace (prefix "dat"; the action is it followed by the operation)
// is the provider's ProNameSpace / HomNameSpace in the services INI; without it no request is
// sent.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_DataSmart202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_DataSmart202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceDataSmart202 : public TRUViNFSeXWebserviceMembro {
public:
  // `dadosUsuario` the credential block, its values escaped.
  TRUViNFSeXWebserviceDataSmart202(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                   const std::string& nameSpace, const std::string& dadosUsuario);
  const std::string& DadosUsuario() const { return dadosUsuario_; }
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  std::string nameSpace_;
  std::string dadosUsuario_;
};

class TRUViNFSeProviderDataSmart202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  // The returned CompNfse read as DataSmart answers them; a gerarNfseResponse carries only
  // the messages. A missing step of the answer's paths files X999 naming it.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

private:
  std::string DadosUsuario();
  // The messages under gerarNfseResponse/GerarNfseResposta when the root has the first.
  bool LerRespostaGerar(const dfe::TRUViXmlNode& raiz, TNFSeWebserviceResponse& r);
  // The note of the CompNfse's RPS number (a new one when none) loaded and saved.
  void CarregarComp(const dfe::TRUViXmlNode& comp);
};

}  // namespace nfse

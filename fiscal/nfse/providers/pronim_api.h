// Pronim's own API: the national DPS and event request, gzipped and Base64-encoded, sent as
// the items of one JSON array to a single path; queries by DPS, by key and of the events as
// GET paths of the vendor's naming; answers are JSON with the returned documents encoded.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TRUViNFSeXWebservicePronimAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;
};

class TRUViNFSeProviderPronimAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  // Most DPS in one sending.
  static constexpr int kMaximoDps = 50;

  void DefinirConfiguracao() override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void PrepararConsultarEvento(TNFSeConsultarEventoResponse& r) override;
  void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& r) override;

private:
  // The returned NFS-e (decoded) read into the response and its note loaded and saved.
  void LerNFSe(const std::string& documento, TNFSeWebserviceResponse& r, bool emissao);
};

}  // namespace nfse

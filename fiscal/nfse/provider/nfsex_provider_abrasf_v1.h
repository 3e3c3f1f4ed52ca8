// TRUViNFSeProviderABRASFv1, the base of the providers whose municipal systems speak the
// ABRASF 1.00 messages: asynchronous batch emission, batch situation query, batch query,
// query by RPS, NFS-e query by number or period, and cancellation, requests and answers.
// Synchronous and single-RPS emission, the other query kinds and substitution are refused.
// It shares the namespace rule, the RPS list and the answer frame with the 2.0x base and
// differs where the 1.00 messages do: the issuer as a bare "Cnpj", no batch version, the
// cancellation confirmation inside "Cancelamento".
#pragma once

#include <string>

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"

namespace nfse {

class TRUViNFSeProviderABRASFv1 : public TRUViNFSeProviderABRASF {
public:
  using TRUViNFSeProviderABRASF::TRUViNFSeProviderABRASF;

  void DefinirConfiguracao() override;

  // X001 for a synchronous, single or test mode; X111, X002, X003, X005; then the batch.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;

  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                     TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;

  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;

  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;

  // Only tcPorNumero and tcPorPeriodo; the other kinds are X001.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;

  // A returned CompNfse's cancellation mark, from InfConfirmacaoCancelamento.
  virtual void LerConfirmacaoCancelamento(const dfe::TRUViXmlNode* comp,
                                          TNFSeWebserviceResponse& r);
  // Every message with a text is an error.
  virtual void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                                   const std::string& lista, const std::string& mensagem);

  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeConsultaLoteRpsResponse& r);
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeConsultaNFSeResponse& r);

private:
  // The request of the situation and batch queries (Prestador and Protocolo under `raiz`).
  std::string MensagemProtocolo(const std::string& raiz, const std::string& protocolo,
                                const TNFSeParamsResponse& p);
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeWebserviceResponse& r, std::string& codigoVerificacao);
  // The items of a ListaNfse: its CompNfse, else its ComplNfse children; each item's
  // tcCompNfse children, else the item.
  static std::vector<const dfe::TRUViXmlNode*> NotasDaLista(const dfe::TRUViXmlNode* lista);
};

}  // namespace nfse

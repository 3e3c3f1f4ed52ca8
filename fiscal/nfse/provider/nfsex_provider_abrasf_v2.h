// TRUViNFSeProviderABRASFv2, the base of the providers whose municipal systems speak the
// ABRASF 2.0x messages: emission (asynchronous batch, synchronous batch, single RPS), batch
// query, query by RPS, the three NFS-e query groups (number range, services provided,
// services taken), cancellation and substitution, each message built from the response's
// request data and the component's notes, and each answer read back into the response, its
// messages and the notes. The other services refuse. A concrete provider runs this
// DefinirConfiguracao first, changes what its municipality needs, overrides single steps and
// supplies its writer, reader and client.
//
// Request values go into the messages escaped; every message is one line without
// declaration. Answer readers never raise: an empty answer is X201, a malformed one or any
// failure while reading X999, and the municipality's messages land in Erros or Alertas.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

class TRUViNFSeProviderABRASFv2 : public TRUViNFSeProviderABRASF {
public:
  using TRUViNFSeProviderABRASF::TRUViNFSeProviderABRASF;

  void DefinirConfiguracao() override;

  // X111, X002, X003, X005 (all reported); then each note's RPS generated, UTF-8, one line,
  // signed as ConfigAssinar says, saved and put into the batch.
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

  // By InfConsultaNFSe.tpConsulta onto the group; X001 for a kind without group.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;

  // A returned CompNfse's cancellation mark (DataCanc, SucessoCanc, "Nota Cancelada").
  virtual void LerConfirmacaoCancelamento(const dfe::TRUViXmlNode* comp,
                                          TNFSeWebserviceResponse& r);

  virtual void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                 TNFSeParamsResponse& p);
  virtual void AssinarConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
  virtual void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
  virtual void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                        TNFSeParamsResponse& p);
  virtual void AssinarConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  virtual void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  virtual void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                                      TNFSeParamsResponse& p);
  virtual void AssinarConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
  virtual void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);

  // A message is an alert when its code holds "L000", else an error; neither without text.
  virtual bool MensagemEhAlerta(const std::string& codigo, const std::string& mensagem,
                                const std::string& correcao);
  virtual bool MensagemEhErro(const std::string& codigo, const std::string& mensagem,
                              const std::string& correcao);
  // The message lists of `e` into Erros and Alertas.
  virtual void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                                   const std::string& lista, const std::string& mensagem);
  // The description an answer message is filed with: its Mensagem here.
  virtual std::string DescricaoMensagem(const dfe::TRUViXmlNode* mensagem);

  // One returned NFS-e: the summary, the response's fields, the note loaded and saved.
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeConsultaLoteRpsResponse& r);
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeConsultaNFSeResponse& r);

private:
  void LerGrupoConsulta(TNFSeConsultaNFSeResponse& r);
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeWebserviceResponse& r, std::string& codigoVerificacao,
                         bool identificacaoDireta);
};

}  // namespace nfse

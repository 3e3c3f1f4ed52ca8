// TRUViNFSeProviderProprio, the base of the providers whose municipal systems speak a layout of
// their own (the national layout's provider among them). It gives every step the provider
// base leaves to the providers a definite body: the batch preparation shared by all own
// layouts (checks, namespaces, each RPS written, signed, saved and put into the batch), the
// substitution's, a dispatch of the NFS-e query by its kind onto five groups of steps, and
// for the other services either an empty body or a refusal naming the step. A provider
// derived from it overrides the steps of the services its municipality offers, its message
// builders and its answer readers, and supplies its writer, reader and client.
#pragma once

#include <string>

#include "fiscal/nfse/provider/nfsex_provider_base.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

class TRUViNFSeProviderProprio : public TRUViNFSeXProvider {
public:
  using TRUViNFSeXProvider::TRUViNFSeXProvider;

  // The base values, then ConfigGeral.Layout loProprio.
  void DefinirConfiguracao() override;

  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }

  // X111, X002, X003 and X005 as the batch breaks them; then each note's RPS written, made
  // UTF-8, its line breaks removed, signed as ConfigAssinar says, saved and put into the
  // batch; GerarMsgDadosEmitir gets the batch with its tag, prefixes, namespaces, identifier
  // and version attribute.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoEmitir(TNFSeEmiteResponse&) override {}

  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse&,
                                     TNFSeParamsResponse&) override {}
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) override {}
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&,
                                       TNFSeParamsResponse&) override {}
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) override {}

  // By InfConsultaNFSe.tpConsulta: Metodo and the group's steps; a query by verification
  // code is X001.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) override {}
  void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;

  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&,
                                     TNFSeParamsResponse&) override {}
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse&) override {}
  // X107 without PedCanc; X002 / X003 unless exactly one note; then its RPS as in the batch.
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) override {}

  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse&) override {}
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void GerarMsgDadosEnviarEvento(TNFSeEnviarEventoResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse&) override {}
  void PrepararConsultarEvento(TNFSeConsultarEventoResponse& r) override;
  void GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse& r,
                                    TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse&) override {}
  void PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) override;
  void GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse&) override {}
  void PrepararConsultarParam(TNFSeConsultarParamResponse& r) override;
  void GerarMsgDadosConsultarParam(TNFSeConsultarParamResponse& r,
                                   TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarParam(TNFSeConsultarParamResponse&) override {}
  void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) override;
  void GerarMsgDadosConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) override {}
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse&) override {}

  // The five groups of the NFS-e query.
  virtual void PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSePorChave(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
  virtual void AssinarConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r);
  virtual void TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) {}
  virtual void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&,
                                                  TNFSeParamsResponse&) {}
  virtual void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) {}
  virtual void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&) {}
  virtual void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {}
  virtual void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&,
                                                        TNFSeParamsResponse&) {}
  virtual void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {}
  virtual void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r);
  virtual void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&,
                                                      TNFSeParamsResponse&) {}
  virtual void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {}

  // CR LF, CR and LF become `separador` (removed when it is empty; kept when it is LF); a
  // blank text is returned as it is.
  virtual std::string SubstituirQuebraDeLinha(const std::string& texto,
                                              const std::string& separador);
  // For the answer readers of the providers: the answer's message list into Erros/Alertas.
  virtual void LerMensagensRetorno(const dfe::TRUViXmlNode* /*raiz*/,
                                   TNFSeWebserviceResponse& /*r*/,
                                   const std::string& /*elementoLista*/,
                                   const std::string& /*elementoMensagem*/) {}

protected:
  // The status back to idle and "Serviço <passo> não implementado para este provedor.".
  [[noreturn]] void Recusar(const std::string& passo);

  // The RPS of a note as a batch takes it: generated, UTF-8, one line, signed when `assinar`,
  // saved; returns the text put into the batch.
  std::string RpsParaLote(TNotaFiscal& nota, bool assinar, const std::string& prefixoRps);
};

}  // namespace nfse

// Coplan's own API on the national layout: the national DPS inside the ABRASF model's messages
// (a single signed DPS in "GerarNfseEnvio", unsigned DPS in "LoteDps" lots), the lot query,
// the query by DPS identifier, the three NFS-e queries, cancellation and substitution, each in
// the vendor's SOAP wrapper form (operation, request, CDATA header and data); ABRASF answers
// with the national NFS-e inside "CompNfse". The query by key, events query, distribution,
// parameters and DANFSE go to the national API; the client has no event operation.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/providers/api_propria_internal.h"

namespace nfse {

class TNFSeW_CoplanAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};

class TNFSeR_CoplanAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceCoplanAPIPropria : public TRUViNFSeXWebserviceSoap11APIPropria {
public:
  using TRUViNFSeXWebserviceSoap11APIPropria::TRUViNFSeXWebserviceSoap11APIPropria;

  // The declaration of "trib1" for the environment.
  std::string Namespace() const;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  // One operation of the wrapper form: group G, action group A, operation OP, request R,
  // response R', answer element E.
  struct TOperacao {
    const char* grupo;
    const char* acao;
    const char* op;
    const char* requisicao;
    const char* resposta;
    const char* elemento;
  };
  std::string Chamar(const TOperacao& o, const std::string& aCabecalho, const std::string& aMSG);
};

class TRUViNFSeProviderCoplanAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo) override { return msg; }
  // "<DPS>" (with PrefixoTS) and what follows the DPS's own start tag.
  std::string PrepararRpsParaLote(const std::string& xml) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
  virtual void LerConfirmacaoCancelamento(const dfe::TRUViXmlNode* comp,
                                          TNFSeWebserviceResponse& r);

  // "DPS" + municipality (7) + "1" for a CPF or "2" + document (14) + series (5) + number (15),
  // each part trimmed, filled with zeros on the left or cut to its width.
  static std::string MontarIdDPS(int municipio, const std::string& documento,
                                 const std::string& serie, const std::string& numero);

private:
  // The default-namespace declaration of the messages.
  std::string NameSpace() const;
  // The issuer's "Prestador" group (CpfCnpj and municipal registration).
  std::string Prestador();
  void LerConfirmacaoSubstituicao(const dfe::TRUViXmlNode* comp, TNFSeWebserviceResponse& r);
  // One ABRASF Nfse of a query or lot answer read into the response, its note loaded.
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, const dfe::TRUViXmlNode* comp,
                         TNFSeWebserviceResponse& r, std::string& codigoVerificacao);
  // The returned national NFSe of a CompNfse loaded into the note of its DPS number.
  TNotaFiscal& CarregarNFSeDoComp(const dfe::TRUViXmlNode& nfse);
  std::string ProcessarNfseSubstituicao(const dfe::TRUViXmlNode* parte, TNFSeWebserviceResponse& r);
};

}  // namespace nfse

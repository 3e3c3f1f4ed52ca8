// ISSNet's own API: national DPS documents (always versao 1.01, without their own namespace
// declaration) inside ABRASF-shaped SOAP messages of the national namespace: batches and a
// single DPS, and the cancellation event inside CancelarNfseEnvio. The national services of
// key, event query, DF-e, parameters and DANFSE keep their national paths.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_ISSNetAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override;
  TNoXml GerarPrestador() override;
  TNoXml GerarCodigoServico() override;
  TNoXml GerarObra() override;
  TNoXml GerarAtividadeEvento() override;
  // The IBS/CBS property: no "cCIB"; the address national ("endNac" with its municipality)
  // or foreign ("endExt" with the country's letters) by its country, then its street.
  TNoXml GerarIBSCBSImovel(const TDadosimovel& imovel) override;
  TNoXml GerarIBSCBSEndereco(const TenderImovel& ender) override;
  TNoXml GerarIBSCBSEnderecoExterior(const TendExt& endExt) override;
};

class TNFSeR_ISSNetAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
  std::string NormatizarXml(const std::string& xml) override;
};

class TRUViNFSeXWebserviceISSNetAPIPropria : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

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
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string EnviarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorChave(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarEvento(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarDFe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarParam(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operacao(const std::string& operacao, const std::string& cabecalho,
                       const std::string& msg, const std::string& resposta);
  std::string Direto(const std::string& aMSG);
};

class TRUViNFSeProviderISSNetAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // One returned NFS-e of a CompNfse: the response's and a summary's values, the note loaded
  // and saved; false without infNFSe (or, with `exigirInfDps`, a DPS without infDPS).
  bool ProcessarCompNfse(const dfe::TRUViXmlNode* nfse, TNFSeWebserviceResponse& r,
                         bool exigirInfDps, bool comCodigo);
  std::string Prestador() const;
  // The range and services answers: the note list read afresh from ListaNfse (or, with
  // `semLista`, from the root's CompNfse).
  void LerListaNfse(TNFSeConsultaNFSeResponse& r, bool semLista);
  // The services queries' selection and message.
  void ConsultaServicos(TNFSeConsultaNFSeResponse& r, bool tomado);
};

}  // namespace nfse

// The Centi system's provider: ABRASF 2.02 messages with groups of its own (payment
// conditions, construction-site and real-estate data, PIS/COFINS detail), each message sent
// by an HTTP POST inside a small JSON object {"xml", "usuario", "senha"} instead of a SOAP
// envelope; emission one RPS at a time, query by RPS and cancellation.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

struct TNFSe;

class TNFSeW_Centi202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
  TNoXml GerarPrestador() override;
  virtual TNoXml GerarCondicaoPagamento();
  virtual TNosXml GerarParcelas();
  virtual TNoXml GerarDadosObra();
  virtual TNoXml GerarDadosImovel();
};

// A Centi RPS or NFS-e (ABRASF element names, a leaf IdentificacaoRps in the NFS-e, the
// ValoresNfse PIS/COFINS detail and DadosNotaNacional).
class TNFSeR_Centi202 : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  virtual bool LerXmlNfse(const dfe::TRUViXmlNode& no);
  virtual bool LerXmlRps(const dfe::TRUViXmlNode& no);

protected:
  virtual rtl::TDateTime LerCompetencia(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataEmissaoRps(const dfe::TRUViXmlNode* no);
  virtual rtl::TDateTime LerDataEmissao(const dfe::TRUViXmlNode* no);

private:
  void LerInfNfse(const dfe::TRUViXmlNode* no);
  void LerValoresNfse(const dfe::TRUViXmlNode* inf);
  void LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no);
  void LerRps(const dfe::TRUViXmlNode* decl);
  void LerServico(const dfe::TRUViXmlNode* decl);
  void LerValores(const dfe::TRUViXmlNode* servico);
  void LerPrestador(const dfe::TRUViXmlNode* decl);
  void LerEndereco(const dfe::TRUViXmlNode* end, bool comPais, struct TEndereco& destino);
  void LerTomador(const dfe::TRUViXmlNode* decl);
  void LerIntermediario(const dfe::TRUViXmlNode* decl);
  void LerConstrucaoCivil(const dfe::TRUViXmlNode* no);
  void LerDadosNotaNacional(const dfe::TRUViXmlNode* inf);
};

class TRUViNFSeXWebserviceCenti202 : public TRUViNFSeXWebserviceRest2 {
public:
  using TRUViNFSeXWebserviceRest2::TRUViNFSeXWebserviceRest2;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // The contract namespace + operation + "Homologacao" for the environment code 2.
  std::string Acao(const std::string& operacao) const;

private:
  std::string Chamar(const std::string& operacao, const std::string& msg,
                     const std::string& resposta);
};

class TRUViNFSeProviderCenti202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The ABRASF 2 preparation with exclusive canonicalisation, the previous mode restored.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
};

}  // namespace nfse

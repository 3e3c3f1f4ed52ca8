// AssessorPublico: each RPS a flat "NOTA" of upper-case fields, the authorised notes "NOTA"
// elements of a richer vocabulary (PREST..., TOM..., totals), all exchanged through one SOAP
// 1.1 operation Nfse.Execute that carries the operation number (1 emission, 2 cancellation,
// 3 lot query, 4 NFS-e query), the user, the MD5 of the password and the request escaped.
// Lots, lot query, query by NFS-e number and cancellation; inconsistencies are errors
// without code.
#pragma once

#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

class TNFSeW_AssessorPublico : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  bool GerarXml() override;
  TNoXml GerarServicos();
  // One SERVICO per item; more than 10 add the alert on the maximum.
  TNosXml GerarItensServico();
};

class TNFSeR_AssessorPublico : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  // An NFS-e when the note holds COD or PRESTCPFCNPJ, an RPS when it holds the RPS fields;
  // otherwise the text "PRESTCPFCNPJ" decides.
  bool LerXml() override;
  bool LerIni() override;

protected:
  // Smart4's notes are this layout's, their provider's registration under another tag.
  TNFSeR_AssessorPublico(IRUViNFSeXProvider& provider, const char* tagInscricaoPrestador)
      : TNFSeRClass(provider), tagInscricaoPrestador_(tagInscricaoPrestador) {}
  void LerXmlNfse(const dfe::TRUViXmlNode& raiz);

private:
  void LerXmlRps(const dfe::TRUViXmlNode& raiz);
  void LerCancelamento(const dfe::TRUViXmlNode* nota);
  void ValoresFinais();

  const char* tagInscricaoPrestador_ = "PRESTINSCRICAOMUN";
  std::string FpTipoXML;
};

class TRUViNFSeXWebserviceAssessorPublico : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // nfse:Usuario and nfse:Senha (the lower-case MD5 of the password's single-byte text).
  std::string DadosUsuario() const;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Executar(int operacao, const std::string& msg);
};

class TRUViNFSeProviderAssessorPublico : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The item children (ERRO texts) of the start element's list child, or of the start
  // element, each an error without code.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // CodigoImobiliario, else InscMun.
  std::string Inscricao();
  // The notes of a lot or NFS-e query answer loaded and saved; X203 without any.
  void LerNotas(TNFSeWebserviceResponse& r);
};

}  // namespace nfse

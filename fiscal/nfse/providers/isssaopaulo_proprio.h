// São Paulo's own NFS-e layout (1.00, and 2.00 with the tax-reform data): one RPS element per
// note, each carrying its RSA-SHA1 signature of a fixed-width text, joined into a
// PedidoEnvioLoteRPS (or PedidoEnvioRPS) that is XML-signed whole and sent escaped in
// nfe:MensagemXML beside nfe:VersaoSchema, in the operations of the city's SOAP 1.1 service;
// every answer comes back escaped in RetornoXML. Issued notes are NFe elements.
//
// The service namespace (the "nfe" prefix, every message's xmlns and the base of the SOAP
// actions) is the provider section's ProNameSpace / HomNameSpace; a call without one is
// refused before anything is sent. Version 2.00 in production goes to the INI's
// ProRecepcionarV2 (municipality section, else provider section), never to the 1.00 address.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

// The RPS element; decimals with "." and whole values without decimals.
class TNFSeW_ISSSaoPaulo : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  void DefinirOpcoes() override;
  bool GerarXml() override;

  // The aliquot as the layout writes it: a fraction with two to four decimals ("0.05" for 5
  // or 0.05), "0" when not above zero.
  static std::string TextoAliquota(double aliquota);

protected:
  TNoXml GerarIBSCBS(const TIBSCBSDPS& ibscbs) override;
  // dest names its reason for lacking a NIF NaoNIF.
  TNoXml GerarIBSCBSDest(const TDadosdaPessoa& dest) override;
  // tpReeRepRes as an integer ("1" for code "01").
  TNosXml GerarIBSCBSDocumentos() override;

private:
  TNoXml GerarChaveRPS();
  TNoXml GerarCPFCNPJTomador();
  TNoXml GerarEnderecoTomador();
  TNoXml GerarCPFCNPJIntermediario();
  TNoXml GerarImovelObra();
  int nrOcorr_ = 0;  // the five federal values: optional in 1.00, required in 2.00
};

// An NFe root is an issued note, an RPS root an RPS.
class TNFSeR_ISSSaoPaulo : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);

protected:
  void LerIBSCBSDest(const dfe::TRUViXmlNode* no, TDadosdaPessoa& dest) override;

private:
  void LerChaveNFe(const dfe::TRUViXmlNode* no);
  void LerChaveRPS(const dfe::TRUViXmlNode* no);
  void LerCPFCNPJTomador(const dfe::TRUViXmlNode* no);
  void LerEndereco(const dfe::TRUViXmlNode* no, TEndereco& e);
  void LerRetornoComplementarIBSCBS(const dfe::TRUViXmlNode* no);
};

class TRUViNFSeXWebserviceISSSaoPaulo : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceISSSaoPaulo(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                  std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string TesteEnvio(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // The SOAP body: nfe:<pedido> holding the version and the message escaped ("&" first).
  static std::string CorpoPedido(const std::string& pedido, const std::string& versao,
                                 const std::string& mensagem);

protected:
  // The body's answer with its entities decoded (as UTF-8) and its declaration removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  // CorpoPedido sent at namespace + `acao`; the answer element `resposta` under RetornoXML.
  std::string Chamar(const std::string& pedido, const std::string& acao,
                     const std::string& resposta, const std::string& versao,
                     const std::string& mensagem);
  std::string ns_;
};

class TRUViNFSeProviderISSSaoPaulo : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // ve200: layout "2" and the tax-reform flag on; any other version: layout "1".
  void AlteraVersao(TVersaoNFSe versao) override;
  bool SuportaVersao(TVersaoNFSe versao) override { return versao == ve100 || versao == ve200; }

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // Issued and received notes go to their period steps; every other kind is the query by
  // number.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;

  // Each Erro child of raiz an error (Correcao naming its ChaveRPS), each Alerta with a
  // Descricao an alert.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // The text the RPS signature signs, and the signature itself into NFSe.Assinatura.
  std::string TextoAssinaturaRps(const TNFSe& n);
  void GerarAssinaturaRps(TNFSe& n);
  // The text the cancellation signature signs.
  std::string TextoAssinaturaCancelamento(const std::string& numeroNFSe) const;
  const std::string& VersaoDFe() const { return versaoDFe_; }

private:
  void DefinirMsgDados();
  void DefinirSchemas();
  std::string NameSpace();
  // Cabecalho's start: xmlns="", Versao and CPFCNPJRemetente.
  std::string AbrirCabecalho() const;
  // The message root of `kind` around `conteudo`.
  std::string Raiz(const std::string& elemento, const std::string& xmlns,
                   const std::string& conteudo) const;
  // Every NFe of the answer loaded into its note (by NFS-e, else RPS number) and saved;
  // X203 when none.
  void LerNotasRetornadas(const dfe::TRUViXmlNode& raiz, TNFSeWebserviceResponse& r);
  std::string versaoDFe_ = "1";
};

}  // namespace nfse

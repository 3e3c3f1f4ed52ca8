// Conam: each RPS a flat record "Reg20Item" (amounts with ",") with sub-records of federal
// withholdings (Reg30), coded extra fields (Reg40), addresses (Reg50) and the tax reform
// (Reg60_RTC); a batch "Sdt_processarpsin" carries the login, the period, the taxation block,
// the records and their totals (Reg90). Five SOAP 1.1 operations: batch, batch status, notes
// of a batch, print link and cancellation; messages "OK"/"EXITO" mean nothing, "Arquivo
// Aceito" is an alert and every other one an error.
#pragma once

#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

class TNFSeW_Conam : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  bool GerarXml() override;

  int QtdReg30 = 0;
  double ValReg30 = 0;
  int QtdReg40 = 0;
  int QtdReg50 = 0;

private:
  void GerarTomadorELocal(dfe::TRUViXmlNode& e);
  TNoXml GerarReg30();
  TNoXml GerarReg30Item(const char* sigla, double aliquota, double valor);
  TNoXml GerarReg40();
  TNoXml GerarReg40Item(const std::string& sigla, const std::string& conteudo);
  TNoXml GerarReg50();
  TNoXml GerarReg50Item(int tipo);
  TNoXml GerarDestinatario();
  TNoXml GerarEnderecoReg50();
  TNoXml GerarObra();
  TNoXml GerarBensImovel();
  TNoXml GerarReg60RTC();
  TNoXml GerarIBSCBS();
  TNoXml GerarTribRegular();
  TNoXml GerarDiferimento();

  // The purchaser's address, which the Reg50 address groups write; empty without one.
  Tender EnderecoReg50;
};

class TNFSeR_Conam : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  // A root Reg20Item is an RPS, read from that record; a root holding a Reg20Item or a
  // CompNfse is an NFS-e; for other roots the text "Reg20Item" decides.
  bool LerXml() override;
  bool LerIni() override;

private:
  void LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  void LerXmlRps(const dfe::TRUViXmlNode& registro);
  void LerReg30(const dfe::TRUViXmlNode* registro);
  // The record's date field (dd/mm/yyyy whatever the host's settings); 0 when empty.
  rtl::TDateTime DataBR(const dfe::TRUViXmlNode* no, const char* nome) const;

  std::string FpTipoXML;
};

class TRUViNFSeXWebserviceConam : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The body's content with its entities decoded, no declaration, no blanks between tags,
  // no standard prefixes, and every "&" escaped again.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operacao(const std::string& nome, const std::string& corpo,
                       const TListaTextos& resposta);
};

class TRUViNFSeProviderConam : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The record of one RPS, under a bare "<Reg20Item>".
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The Message items of Messages (else of the node): Id "OK" and "EXITO" ignored, "Arquivo
  // Aceito" an alert, any other an error coded with the Id.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;

private:
  // X119 / X120 without user or password; false after filing one.
  bool VerificarLogin(TNFSeWebserviceResponse& r);
  // <Login> with the user and the password, escaped.
  std::string Login(const std::string& extra = "");
};

}  // namespace nfse

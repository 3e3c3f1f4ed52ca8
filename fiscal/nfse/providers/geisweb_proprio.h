// GeisWeb: each RPS an element "Rps" of the vendor's layout (1.00, or 1.01 with the foreign
// taker, NCM, NBS, national code and IBS/CBS), signed, sent in a synchronous lot
// "EnviaLoteRps"; the lot query, the query by number, range or period, the PDF link and the
// cancellation. Every request travels escaped as the text of an RPC-encoded SOAP 1.1
// operation whose namespace is a URN on the vendor's host, built from the environment, the
// layout version and the municipality's AliasCidade parameter. Answers carry no alerts:
// every Msg is an error.
//
// The vendor's host (without scheme, e.g. "www.host.example") is the provider's
// ProNameSpace / HomNameSpace in the services INI: the schema namespace is
// "http://<host>/xsd/envio_lote_rps[_reforma].xsd", the operations'
// "urn:https://<host>/<segment>/webservice/GeisWebServiceImpl.php". Without it nothing is
// sent and the exchange names the key.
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

class TNFSeW_GeisWeb : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

  // 1.01: IBSCBS holds valores/trib/gIBSCBS (cClassTrib, the computed Ibs and Cbs,
  // gTribRegular/cClassTribReg) and no CST.
  TNoXml GerarIBSCBS(const TIBSCBSDPS& ibscbs) override;
  TNoXml GerarIBSCBSValores(const Tvalorestrib& valores) override;
  TNoXml GerarIBSCBSTributacao(const TgIBSCBS& g) override;
  TNoXml GerarIBSCBSTribRegular(const TgTribRegular& regular) override;
};

// An "Nfse" (any text holding "Nfse") or an "Rps".
class TNFSeR_GeisWeb : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& no);
  bool LerXmlRps(const dfe::TRUViXmlNode& no);
  // The child IBSCBS of `no`, its valores only.
  void LerIBSCBS(const dfe::TRUViXmlNode* no, TIBSCBSDPS& ibscbs) override;

private:
  void LerServico(const dfe::TRUViXmlNode& no);
  void LerComum(const dfe::TRUViXmlNode& no);
};

class TRUViNFSeXWebserviceGeisWeb : public TRUViNFSeXWebserviceSoap11 {
public:
  // `urnOperacoes`: the operation namespace, "urn:https://..." without "#".
  TRUViNFSeXWebserviceGeisWeb(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                              std::string urnOperacoes);

  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // UTF-8, the SOAP body, the escaped answer decoded, blanks between tags and line-break
  // markup removed, every "&" escaped again, trimmed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& interno,
                     const std::string& acao, const std::string& resposta,
                     const std::string& aMSG);
  std::string urn_;
};

class TRUViNFSeProviderGeisWeb : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The signed RPS's content again inside an Rps declaring the schema namespace.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Every Msg child of the root: Erro as code, Status as text, an error.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  // "" and unknown codes read as retSimplesNacional, with ok false for the unknown.
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;

  // The operation namespace for the environment code (1 production), the layout version and
  // the municipality's alias, on `host`.
  static std::string UrnOperacoes(const std::string& host, int ambiente, TVersaoNFSe versao,
                                  const std::string& alias);

private:
  // The environment's host setting; "" when the services INI gives none.
  std::string Host() const;
  // The issuer CNPJ, letters and digits only, upper-cased.
  std::string CnpjEmissor() const;
  // The Nfse (or, with `rps`, Rps) children of the root, each loaded into the note of its
  // RPS number and saved; `erroVazio` (X203/X208) when there is none.
  void CarregarNotas(const dfe::TRUViXmlNode& raiz, TNFSeWebserviceResponse& r, bool rps);
};

}  // namespace nfse

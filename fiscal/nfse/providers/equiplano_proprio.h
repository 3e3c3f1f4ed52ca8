// Equiplano: the "es" layout (rps, lote, prestador... under the vendor's "/esnfs"
// namespace): asynchronous lots, the lot's situation and result, the query by RPS or NFS-e
// number and the cancellation. The six requests are signed (the RPS inside the lot are not)
// and each travels escaped as the ser:xml of an RPC operation beside ser:nrVersaoXml "1".
// Answers carry their errors in mensagemRetorno; an NFS-e found by a query is rebuilt as a
// compNfse from the answer's own elements followed by the sent RPS.
//
// The vendor's service namespace (scheme and host, no final "/") is the provider section's
// ProNameSpace / HomNameSpace in the services INI; the document namespace is it + "/esnfs".
// Without it nothing is sent. The municipality's Params "CodigoCidade" is its idEntidade.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

struct TEndereco;

class TNFSeW_Equiplano : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

  // The item and sub-item numbers of a service code: below 1000 the first digit and the
  // next two, else the first two and the next two. A code below 10 has no sub-item: 0 and
  // false, and the writer registers an alert.
  static bool DividirCodigoServico(const std::string& codigo, int& item, int& subItem);

private:
  TNoXml GerarTomador();
  TNoXml GerarListaServicos();
  TNoXml GerarServicoEquiplano(const std::string& codigo, double valor, double aliquota,
                               double base, double iss, const std::string& discriminacao);
  TNoXml GerarRetencoes();
  TNoXml GerarGrupoIbsCbs();
};

// An RPS, or an NFS-e (text holding "<nfse") such as MontarXmlCompNfse rebuilds.
class TNFSeR_Equiplano : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& no);
  bool LerXmlRps(const dfe::TRUViXmlNode& no);

private:
  void LerListaServicos(const dfe::TRUViXmlNode& no);
  void LerRetencoes(const dfe::TRUViXmlNode& no);
  void LerCancelamento(const dfe::TRUViXmlNode& no);
  void LerEndereco(const dfe::TRUViXmlNode& no, TEndereco& e);
};

class TRUViNFSeXWebserviceEquiplano : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace`: the service namespace bound to the prefix ser.
  TRUViNFSeXWebserviceEquiplano(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The SOAP body, line-break markup removed, the escaped answer decoded, "&" escaped again,
  // declaration, blanks between tags and the standard prefixes removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& resposta,
                     const std::string& aCabecalho, const std::string& aMSG);
  std::string ns_;
};

class TRUViNFSeProviderEquiplano : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // "<rps>" + the RPS's content + "</rps>": no namespace of its own inside the lot.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // One summary per returned NFS-e; every note with its RPS number gets its NFS-e.
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Every `elementoMensagem` of the element's `elementoLista` (or of the element): an error
  // with cdMensagem and dsMensagem.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // "1".."4"; "3" is sLoteProcessadoSucesso described "Lote Processado com Aviso" and "4"
  // the reverse, as the vendor's table has them.
  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;

  // The NFS-e's elements (up to its nrEmissorRps / nrRps) followed by the RPS's, as one
  // nfse inside compNfse.
  std::string MontarXmlCompNfse(const std::string& rps, const std::string& nfse) const;

private:
  // The service namespace; "" when the services INI gives none.
  std::string NameSpaceServico() const;
  // prestador with nrInscricaoMunicipal, cnpj and idEntidade.
  std::string Prestador() const;
  // The root of a request: "<es:" + nome + the namespace declaration + ">".
  std::string Raiz(const std::string& nome) const;
  std::string Cnpj() const;
  std::string InscMun() const;
  // The nfse of `xml` joined to `nota`'s RPS, read into it and saved.
  void CompletarNota(TNotaFiscal& nota, const std::string& xml);
  // X101 and X111 without both; else the situation / lot request of root `raiz`.
  void PrepararConsultaDeLote(TNFSeWebserviceResponse& r, const std::string& protocolo,
                              const std::string& lote, const std::string& raiz);

  std::string codigoCidade_;
};

}  // namespace nfse

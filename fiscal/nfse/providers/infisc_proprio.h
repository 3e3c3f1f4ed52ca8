// Infisc's own layout (versions 1.00 and 1.01): an "NFS-e" document shaped like an NF-e (Id,
// issuer, customer TomS, work, carrier, one det per item, expenses, totals, instalments,
// additional information), sent in an asynchronous lot envioLote; the lot's result
// (pedidoStatusLote), the NFS-e by range or by key and the cancellation. Requests are
// hand-built, headed by the issuer's CNPJ and the version attribute versao="1.0"; 1.01 signs
// all five, 1.00 none. Each travels unchanged inside its wrapper element on a SOAP 1.1
// envelope whose default namespace is the vendor's, with an empty SOAP action.
//
// The vendor's namespace is the provider section's ProNameSpace / HomNameSpace of the
// services INI; without it nothing is sent. Messages of an answer are errors unless the
// answer's own sit (the note's, in a lot query) is "100".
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

class TNFSeW_Infisc : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  void DefinirOpcoes() override;

  // The IBGE state code of the issuer's UF (-1 outside the table), the CNPJ padded to 14,
  // the model, the series (upper case) padded to 3, the number to 9 and cNFSe to 9; a part
  // longer than its width keeps its first characters.
  static std::string MontarRefNF(const TNFSe& n);

protected:
  TVersaoNFSe versao_ = ve100;

private:
  TNoXml GerarId();
  TNoXml GerarPrestador();
  TNoXml GerarEndereco(const char* grupo, const TEndereco& e, bool tomador);
  TNoXml GerarTomador();
  TNoXml GerarObra();
  TNoXml GerarTransportadora();
  void GerarItens(dfe::TRUViXmlNode& inf);
  TNoXml GerarServico(const TItemServicoCollectionItem& it);
  TNoXml GerarDespesas();
  TNoXml GerarTotal();
  TNoXml GerarParcelas();
  void GerarInformacoes(dfe::TRUViXmlNode& inf);

  double totBCISS_ = 0;
  double totISS_ = 0;
};

class TNFSeW_Infisc101 : public TNFSeW_Infisc {
public:
  using TNFSeW_Infisc::TNFSeW_Infisc;
  void DefinirOpcoes() override;
};

// Both versions: the NFS-e (or infNFSe) under the root. The note's items, expenses and
// instalments are emptied first, so a note read again holds what the document holds.
class TNFSeR_Infisc : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);

private:
  void LerId(const dfe::TRUViXmlNode& no);
  void LerPrestador(const dfe::TRUViXmlNode& no);
  void LerEndereco(const dfe::TRUViXmlNode& no, TEndereco& e);
  void LerTomador(const dfe::TRUViXmlNode& no);
  void LerObra(const dfe::TRUViXmlNode& no);
  void LerItens(const dfe::TRUViXmlNode& no);
  void LerTotal(const dfe::TRUViXmlNode& no);
  void LerDespesas(const dfe::TRUViXmlNode& no);
  void LerTransportadora(const dfe::TRUViXmlNode& no);
  void LerParcelas(const dfe::TRUViXmlNode& no);
  void LerInformacoes(const dfe::TRUViXmlNode& no);
};

class TRUViNFSeXWebserviceInfisc : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceInfisc(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorChave(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The SOAP body, entities decoded (a bare "&" escaped again), declaration and blanks
  // between tags removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& envoltorio, const std::string& resposta,
                     const std::string& aMSG);
  std::string ns_;
};

class TRUViNFSeProviderInfisc : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // "<NFS-e>" + the document's content + "</NFS-e>": declaration, attributes and namespaces
  // dropped.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // One summary per returned NFS-e, its messages filed by its own sit.
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // sit "100" is "NFS-e Cancelada".
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Each `elementoMensagem` of the node's `elementoLista` (or of the node): its child mot's
  // text, else its own; an alert when the node's sit is "100", else an error.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string SimNaoToStr(TnfseSimNao t) override;  // "S" / "N"
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;

private:
  // ` versao="1.0"` and the issuer's CNPJ element.
  std::string Abertura(const std::string& raiz) const;
  // The NFS-e of a query answer loaded into the notes, until one lacks infNFSe/Id.
  void LerNotasRetornadas(TNFSeConsultaNFSeResponse& r);
};

class TRUViNFSeProviderInfisc101 : public TRUViNFSeProviderInfisc {
public:
  using TRUViNFSeProviderInfisc::TRUViNFSeProviderInfisc;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
};

}  // namespace nfse

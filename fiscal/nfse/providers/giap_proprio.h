// Giap: one flat "notaFiscal" document per note, the same for the RPS and for the NFS-e (the
// authorised note adds its number, verification code and link), sent as a lot "nfe" by plain
// XML POST with the header Authorization "<InscMun>-<WSChaveAutoriz>" and no certificate.
// Lots, the query by verification code and cancellation. Every answer message is an error
// whose code is the answer's statusEmissao; a text answer becomes one error of code "0".
//
// The answer steps are shared with Giap 1.01 (giap_abrasf.h), which builds its lot on the
// ABRASF 1.00 base, through the functions of namespace giap.
#pragma once

#include <functional>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

class TNFSeW_Giap : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  // The base options; the aliquot with two places, four with "Aliquota4Casas".
  void DefinirOpcoes() override;
  bool GerarXml() override;

  virtual TNoXml GerarDadosTomador();
  virtual TNoXml GerarDetalheServico();
  virtual TNoXml GerarItem();

protected:
  TNoXml GerarDadosPrestador();
  TNoXml GerarDadosServico();
  // A digits-only value as an integer field (0 for no digits).
  static int InteiroDosDigitos(const std::string& valor);
};

class TNFSeR_Giap : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode* raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode* raiz) { return LerXmlNfse(raiz); }

private:
  void LerDadosPrestador(const dfe::TRUViXmlNode* pai);
  void LerDadosServico(const dfe::TRUViXmlNode* pai);
  void LerDadosTomador(const dfe::TRUViXmlNode* pai);
  void LerDetalheServico(const dfe::TRUViXmlNode* pai);
  void LerItem(const dfe::TRUViXmlNode* pai);
};

// The client of Giap and of its derivatives.
class TRUViNFSeXWebserviceGiap : public TRUViNFSeXWebserviceNoSoap {
public:
  using TRUViNFSeXWebserviceNoSoap::TRUViNFSeXWebserviceNoSoap;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // Authorization "<InscMun>-<WSChaveAutoriz>" and postman-token "<WSChaveAutoriz>".
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // Entities decoded, declaration and blanks between tags removed; a text without markup
  // becomes a nfeReposta with that text as its only message.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Postar(const std::string& msg);
};

class TRUViNFSeProviderGiap : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // Unchanged: the lot takes the notaFiscal documents as they are.
  std::string PrepararRpsParaLote(const std::string& xml) override { return xml; }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
};

namespace giap {

using TLerMensagens =
    std::function<void(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r)>;

// The Giap rule: under the first notaFiscal (else the root), a statusEmissao other than 200
// with a messages text gives one error coded with the status; with `regra401`, a status 401
// adds one more error "401" with that text (empty when there is none).
void LerMensagens(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r, bool regra401);

// The emission answer: each notaFiscal updates its note (by RPS number; a note not in the
// list is made from its document in the sent lot), whose NFS-e becomes the regenerated
// document.
void TratarEmissao(TRUViNFSeXProvider& p, TNotasFiscais& notas, TNFSeEmiteResponse& r,
                   const TLerMensagens& ler);
// X117 without verification code; else the consulta message.
void PrepararConsulta(const std::string& inscMun, TNFSeConsultaNFSeporRpsResponse& r);
// `tagCodigo` names the answer's verification code; `lerData` reads dataEmissao.
void TratarConsulta(TNFSeConsultaNFSeporRpsResponse& r, const TLerMensagens& ler,
                    const char* tagCodigo, bool lerData);
// X109, X108; else the cancelaNota message.
void PrepararCancelamento(TNFSeCancelaNFSeResponse& r);
void TratarCancelamento(TNFSeCancelaNFSeResponse& r, const TLerMensagens& ler);

}  // namespace giap

}  // namespace nfse

// CTA 2.00: each RPS a flat "Rps" with five fixed service slots, sent as a lot "RpsNfse" in one
// multipart form part by POST, without certificate. Every message proves the issuer by a
// "ChaveSeguranca" digest of CNPJ, access key and the message's time stamp, and names its
// environment in "Producao". Lot emission and cancellation only; the answers' messages carry
// no codes.
#pragma once

#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

class TNFSeW_CTA200 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  bool GerarXml() override;

private:
  TNoXml GerarIdentificacaoRps();
  // Servico1 to Servico5; items past the fifth are left out with an alert.
  TNosXml GerarServicos();
  TNoXml GerarValores();
  TNoXml GerarInformacoes();
  TNoXml GerarValoresRetencoes();
  TNoXml GerarTomador();
  TNoXml GerarEndereco();

  double FpValorTotalDosServicos = 0;
};

// Recovers the kind and, for an NFS-e, the link; the layout's fields are not read back.
class TNFSeR_CTA200 : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode* raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode* raiz);

protected:
  bool XmlEhNFSe(const std::string& xml) override;
};

class TRUViNFSeXWebserviceCTA200 : public TRUViNFSeXWebserviceMulti2 {
public:
  using TRUViNFSeXWebserviceMulti2::TRUViNFSeXWebserviceMulti2;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // An XML answer cleaned of entities, declaration and blanks between tags; a plain text
  // becomes "<a><mensagem>" with that text as the only message.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderCTA200 : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The children of the first "Rps", under a bare "<Rps>".
  std::string PrepararRpsParaLote(const std::string& xml) override;
  // ` Id="<lot>"` (no "Lote_" prefix); "" without Identificador.
  std::string MontarIdLote(const std::string& aNumeroLote) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Every non-empty `elementoMensagem` child of the list (the child `elementoLista`, else
  // "Rps", else the node itself), else every ListadeErros child: an error without code.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const std::string& s) override;

  // The digest of CNPJ + access key + time stamp ("yyyy-mm-ddThh:nn:ss") as single-byte text:
  // emission, the Base64 of the lower-case SHA-256 hex (88 characters); cancellation, the
  // Base64 of the raw SHA-1 (28 characters).
  static std::string ChaveSeguranca(const std::string& cnpj, const std::string& chave,
                                    const std::string& dataHora, bool emissao);

private:
  // The message's time stamp, digest and environment code of this moment.
  struct TAutenticacao {
    std::string dataHora, chave, producao;
  };
  TAutenticacao Autenticar(bool emissao);

  std::string FpMethod;
};

}  // namespace nfse

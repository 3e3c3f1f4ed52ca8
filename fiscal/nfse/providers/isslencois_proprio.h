// The ISSLencois system over SOAP 1.2: one RPS per call as a "Nota" (GerarNotaFiscal) and the
// cancellation of a note (CancelarNotaFiscal), each message escaped inside "apl2:xml" beside
// the issuer's registration and web-service password ("apl2:validacao"). Nothing is signed,
// no client certificate; both messages are validated against the municipality's schemas,
// which are not shipped (an absent file stops the service before anything is sent).
//
// The service namespace bound to "apl2" (ending in "/"), base of the actions, is the services
// INI's ProNameSpace / HomNameSpace. Saved copies carry the password blanked.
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

// The "Nota" of an RPS: Versao, InscricaoMunicipal, PASNF, Tomador (empty without any of its
// data), values, and RecolhimentoFora when the tax is due in another municipality.
class TNFSeW_ISSLencois : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// A "Nota" with PASNF as the RPS written above, without it as the returned NFS-e.
class TNFSeR_ISSLencois : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool XmlEhNFSe(const std::string& xml) override;

private:
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceISSLencois : public TRUViNFSeXWebserviceSoap12 {
public:
  // `nameSpace`: the service namespace, the actions' base.
  TRUViNFSeXWebserviceISSLencois(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 std::string nameSpace);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // Body content, entities decoded, declaration, blanks between tags and line-break markup
  // removed, and the RPS namespace declaration dropped.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& tagInscricao,
                     const std::string& aMSG);
  std::string nameSpace_;
};

class TRUViNFSeProviderISSLencois : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // Retorno/Nota loaded into the note of its NFS-e or RPS number, else a new one, and saved.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // X108, X102, X122, X110, X109, X117, the first that fails.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Each Erro under Erros (or the root): Codigo, Descricao (else its text), AvisoTecnico.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // The note of the returned Nota's number or PAS number; null when none.
  TNotaFiscal* NotaDoRetorno(const dfe::TRUViXmlNode& nota);
};

}  // namespace nfse

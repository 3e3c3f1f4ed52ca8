// Simple: a flat note document "Nota" whose element names carry their type (s text, i
// integer, d date, n number, t group), sent in a synchronous lot "tNota" and queried by RPS,
// number or date range, over a .NET-style SOAP 1.1 service with the taxpayer's login and
// password in every body. No certificate and no signature.
//
// The service namespace (prefix "tem") is the provider section's ProNameSpace / HomNameSpace
// when the services INI gives one, else the .NET default "http://tempuri.org/". The password
// is blanked in every saved copy.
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

// OutrasInformacoes goes in pieces of 100 characters, at most ten: a longer text is cut,
// with an alert.
class TNFSeW_Simple : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// The RPS and the NFS-e share the root "Nota": a text holding "Nota" is read as an NFS-e,
// any other as an RPS, of which nothing is read.
class TNFSeR_Simple : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceSimple : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceSimple(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::string nameSpace);

  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // iCMC, sLogin and sSenha of the configured issuer, escaped.
  std::string MontarDadosLogin() const;

protected:
  // The body without blanks between tags, line breaks normalised, standard prefixes removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  // The wrapper `tem:<operacao>` holding the message and the login (login first when
  // `loginAntes`).
  std::string Chamar(const std::string& operacao, const std::string& aMSG, bool loginAntes);
  std::string ns_;
};

class TRUViNFSeProviderSimple : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override { return xml; }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // "N" ttTribnoMun, "S" ttSimplesNacional, "I" ttTribnoMunIsento, "R" ttRetidonoMun,
  // "P" ttTribforaMun, "T" ttExpServicos.
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const std::string& s) override;
  // A query by range or period goes on to the range steps.
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  // Each Nota (else CancelamentoNota) of the root whose sRetorno (else sRetornoCanc) is
  // neither "Atualizado OK" nor "Nota Cancelada" is an error without code; the tags given
  // are not used.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  std::string NameSpace();
  // Emitente.CNPJ as upper-case ASCII letters and digits.
  std::string CnpjEmitente() const;
  // Every Nota of the answer into a note (found by its number or appended) and saved.
  void LerNotas(TNFSeWebserviceResponse& r);
};

}  // namespace nfse

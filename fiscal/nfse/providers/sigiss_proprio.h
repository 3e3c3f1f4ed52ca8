// SigISS: one RPS per RPC-style SOAP 1.1 call ("GerarNota", "ConsultarNotaPrestador" or, in
// 1.03, "ConsultarNfseServicoPrestado", and "CancelarNota"), plain lower-case fields with
// comma decimals, authenticated by the registration, the CNPJ and the web-service password
// (1.03 adds the user's CPF). No certificate and no signature.
//
// The SOAP action base (and the envelope's "urn" namespace) is the municipality's
// ProSoapAction / HomSoapAction, "urn:sigiss_ws" in the shipped table; 1.03's requests carry
// the service namespace of the provider section's ProNameSpace / HomNameSpace. The password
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

// "GerarNota" with its "DescricaoRps" (1.00 and 1.01).
class TNFSeW_SigISS : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

protected:
  // The root and InfID.ID, shared by both layouts.
  dfe::TRUViXmlNode& IniciarDocumento();
  virtual TNoXml GerarDescricaoRps();
  // The groups both layouts write: servico to base; descricaoNF and the taker (with
  // tomador_fantasia when `fantasia`); the RPS number and date ("rps_") or the service date
  // ("prest"); the three retention flags; the NBS and foreign-trade fields.
  void GerarServico(dfe::TRUViXmlNode& e);
  void GerarTomador(dfe::TRUViXmlNode& e, bool fantasia);
  void GerarRps(dfe::TRUViXmlNode& e, const char* prefixoData);
  void GerarRetencoes(dfe::TRUViXmlNode& e);
  void GerarComExterior(dfe::TRUViXmlNode& e);
};
class TNFSeW_SigISS101 : public TNFSeW_SigISS {
public:
  using TNFSeW_SigISS::TNFSeW_SigISS;
};
// 1.03: the CPF of the user, the aliquot and the place of service; no CRC or legacy fields.
class TNFSeW_SigISS103 : public TNFSeW_SigISS {
public:
  using TNFSeW_SigISS::TNFSeW_SigISS;

protected:
  TNoXml GerarDescricaoRps() override;
};

// The kind by the root: "GerarNota" (or a root holding "DescricaoRps") an RPS, "EspelhoNfse"
// the 1.03 mirror, anything else a returned note.
class TNFSeR_SigISS : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlEspelho(const dfe::TRUViXmlNode& raiz);
};
class TNFSeR_SigISS101 : public TNFSeR_SigISS {
public:
  using TNFSeR_SigISS::TNFSeR_SigISS;
};
class TNFSeR_SigISS103 : public TNFSeR_SigISS {
public:
  using TNFSeR_SigISS::TNFSeR_SigISS;
};

class TRUViNFSeXWebserviceSigISS : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceSigISS(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::string soapAction);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  const std::string& ObterSoapAction() const { return soapAction_; }

protected:
  // UTF-8, declarations removed, the SOAP body, entities decoded, standard prefixes removed,
  // blanks between tags removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::string Chamar(const std::string& operacao, const std::string& aMSG);

private:
  std::string soapAction_;
};
class TRUViNFSeXWebserviceSigISS103 : public TRUViNFSeXWebserviceSigISS {
public:
  using TRUViNFSeXWebserviceSigISS::TRUViNFSeXWebserviceSigISS;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
};

class TRUViNFSeProviderSigISS : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override { return xml; }
  // GerarNota is the RPS itself, password included; the notes keep their RPS with the
  // password blanked, so no copy made of them (files, the nota row) holds it.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // Resultado other than "1" is an error; autenticidade is the protocol.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // DadosNota into the response and the note found by its RPS (or a new one), saved.
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Each `elementoMensagem` of the root's `elementoLista` (else "Mensagens", else the root):
  // an error when its DescricaoErro is real, its DescricaoProcesso is empty or real and its
  // id does not begin with "A"; otherwise an alert when either description says something.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // The RPC answer's type attributes removed and every "&" escaped again.
  static std::string LimparXmlRetorno(const std::string& xml);

protected:
  // The request's credentials of the configured issuer, escaped and trimmed.
  std::string Credencial(const std::string& nome, const std::string& valor) const;
  // The service namespace of 1.03's requests.
  std::string NameSpace103();
  // The frame of the emission and cancellation answers: messages and RetornoNota.
  void LerRetornoNota(TNFSeWebserviceResponse& r, bool emissao);
};

class TRUViNFSeProviderSigISS101 : public TRUViNFSeProviderSigISS {
public:
  using TRUViNFSeProviderSigISS::TRUViNFSeProviderSigISS;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

class TRUViNFSeProviderSigISS103 : public TRUViNFSeProviderSigISS {
public:
  using TRUViNFSeProviderSigISS::TRUViNFSeProviderSigISS;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // RetornoNota/EspelhoNfse/Nfse: its identification, and the mirror loaded into the note of
  // its RPS when DadosNfse names one.
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
};

}  // namespace nfse

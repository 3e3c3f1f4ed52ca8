// The DSF layout of ISSDSF, ISSCampinas and Siat: RPS documents with their SHA-1 fingerprint,
// the batch (ReqEnvioLoteRPS, signed on its Lote, each note carrying its own RSA-SHA1
// signature), the queries of a batch, of an NFS-e by RPS and of the notes of a period, the
// last RPS number and the cancellation, each message inside "mensagemXml" of its SOAP 1.1
// operation ("lot:" prefix). The client certificate is required.
//
// Namespaces are the services INI's: ProXMLNameSpace / HomXMLNameSpace is the DSF batch
// namespace (".../WsNFe2/lote"), on whose host the types namespace (".../WsNFe2/tp") and the
// schema locations (".../WsNFe2/xsd/<file>") are; ProNameSpace / HomNameSpace is the
// envelope's, declared as "batch" and "lot". The DSF schemas are not shipped: messages are
// validated against the files of the schemas folder, and an absent file stops the service.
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

class TNotaFiscal;

// The RPS element (Id "Rps_<number>"): fingerprint, provider, tomador, service, values,
// deductions and items (more than 10 of either: all written, one alert).
class TNFSeW_ISSDSF : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

protected:
  // The deduction type's text: the provider's table.
  virtual std::string TipoDeducaoTexto(TTipoDeducao t);

private:
  TNoXml GerarDeducoes();
  TNoXml GerarItens();
};
// ISSCampinas writes its own deduction-type texts.
class TNFSeW_ISSCampinas : public TNFSeW_ISSDSF {
public:
  using TNFSeW_ISSDSF::TNFSeW_ISSDSF;

protected:
  std::string TipoDeducaoTexto(TTipoDeducao t) override;
};
class TNFSeW_Siat : public TNFSeW_ISSDSF {
public:
  using TNFSeW_ISSDSF::TNFSeW_ISSDSF;
};

// An RPS, or a DSF NFS-e (a text holding "NumeroNota" or "NumeroNFe").
class TNFSeR_ISSDSF : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool XmlEhNFSe(const std::string& xml) override;

private:
  bool LerXmlNfse(const dfe::TRUViXmlNode& no);
  bool LerXmlRps(const dfe::TRUViXmlNode& no);
  void LerDeducoes(const dfe::TRUViXmlNode& no);
  void LerItens(const dfe::TRUViXmlNode& no);
};
class TNFSeR_ISSCampinas : public TNFSeR_ISSDSF {
public:
  using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};
class TNFSeR_Siat : public TNFSeR_ISSDSF {
public:
  using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};

// The message in a CDATA "mensagemXml" of the operation, no action; the answer's escaped DSF
// document made XML again.
class TRUViNFSeXWebserviceISSDSF : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace`: the envelope namespace of the environment.
  TRUViNFSeXWebserviceISSDSF(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string TesteEnvio(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSeqRps(const std::string& aCabecalho, const std::string& aMSG) override;

  // xmlns:batch= the namespace (and xmlns:lot=, the prefix the operations use).
  TListaTextos NameSpace() const;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The content of mensagemXml.
  virtual std::string ConteudoMensagem(const std::string& aMSG);
  std::string Chamar(const std::string& operacao, const std::string& aMSG,
                     const TListaTextos& caminho);

private:
  std::string nameSpace_;
};
class TRUViNFSeXWebserviceISSCampinas : public TRUViNFSeXWebserviceISSDSF {
public:
  using TRUViNFSeXWebserviceISSDSF::TRUViNFSeXWebserviceISSDSF;
};
// Siat: four operations, the message escaped ("&" first) rather than in CDATA, prefixes
// kept in the answer.
class TRUViNFSeXWebserviceSiat : public TRUViNFSeXWebserviceISSDSF {
public:
  using TRUViNFSeXWebserviceISSDSF::TRUViNFSeXWebserviceISSDSF;
  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  // Not offered by the system: refused as the base refuses.
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string TesteEnvio(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSeqRps(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  std::string ConteudoMensagem(const std::string& aMSG) override;
};

class TRUViNFSeProviderISSDSF : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // X002 / X003; each note signed (X801 when it cannot be), written and put into the Lote;
  // the header's period and totals from the notes.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) override;
  void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) override;
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) override;
  // Erro of Erros (or of the node itself) and Alerta of Alertas; the correction names the RPS.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // The note's own signature (TNFSe.Assinatura): its text signed RSA-SHA1, in Base64.
  void GerarAssinaturaRps(TNotaFiscal& nota);
  // The text GerarAssinaturaRps signs.
  virtual std::string TextoAssinaturaRps(const TNFSe& n);

protected:
  // transacao of the batch: the first note's.
  virtual bool TransacaoDoLote();
  // An Erro with neither Codigo nor Descricao: its text as the description (ISSDSF), or
  // skipped (ISSCampinas).
  virtual bool IgnorarErroSemCodigoEDescricao() const { return false; }
  // The root element of a request: prefix, namespaces, schema location, content.
  std::string Raiz(const std::string& elemento, const std::string& esquema,
                   const std::string& conteudo);
  virtual std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                            const std::string& nameSpace);

private:
  std::string CabecalhoComum(bool transacaoFalsa);
  void CarregarNotas(TNFSeWebserviceResponse& r, const dfe::TRUViXmlNode* lista, bool comRecuo);
};

class TRUViNFSeProviderISSCampinas : public TRUViNFSeProviderISSDSF {
public:
  using TRUViNFSeProviderISSDSF::TRUViNFSeProviderISSDSF;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // The base codes, not the DSF table.
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) override;
  // The RPS tax type in two places, and the tomador's document kind before its number.
  std::string TextoAssinaturaRps(const TNFSe& n) override;

protected:
  bool TransacaoDoLote() override;
  bool IgnorarErroSemCodigoEDescricao() const override { return true; }
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& nameSpace) override;
};

class TRUViNFSeProviderSiat : public TRUViNFSeProviderISSDSF {
public:
  using TRUViNFSeProviderISSDSF::TRUViNFSeProviderISSDSF;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& nameSpace) override;
};

}  // namespace nfse

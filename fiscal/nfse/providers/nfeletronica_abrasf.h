// The NFEletronica system's provider: an ABRASF 1.00 batch whose RPS carries the system's own
// groups (its Valores names, the taker's document always as "Cnpj", its street as
// "Logradouro", a payment condition), uploaded to an ASMX service of its own ("ws:" operations
// carrying the issuer's token) that answers each service with one result element holding a
// plain text (a note number, a status, a link, a refusal) or escaped XML; the issued NFS-e in
// the system's own layout ("NFSE" with NF, Totais, Retencao, Prestador, Tomador, servico).
//
// The document namespace is the provider's ProXMLNameSpace / HomXMLNameSpace, the service
// namespace (and SOAP action base) its ProNameSpace / HomNameSpace in the services INI. The
// token is the issuer's WSChaveAcesso and WSChaveAutoriz; saved exchanges blank token_pass.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_NFEletronica : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // The digits of the RPS number followed by its series, no prefix.
  void DefinirIDRps() override;
  // Valores, ItemListaServico, CodigoCnae, Discriminacao and CodigoMunicipio only.
  TNoXml GerarServico() override;
  // The system's names: IssRetido is the retained amount, ValorIR and ValorINSS upper case.
  TNoXml GerarValores() override;
  // The base's Tomador with CondicaoPagamento as its last child; a taker the base does not
  // write carries no payment condition.
  TNoXml GerarTomador() override;
  // The document always as CpfCnpj/Cnpj, both registrations always, no Nif.
  TNoXml GerarIdentificacaoTomador() override;
  // Logradouro, Numero, Bairro, CodigoMunicipio, Uf and Cep, each always.
  TNoXml GerarEnderecoTomador() override;

  TNoXml GerarCondicaoPagamentoTomador();
};

class TNFSeR_NFEletronica : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  // An NFS-e when the text holds "</NFSE>", else the RPS. The note is not cleared first: what
  // the system's sparse NFS-e does not carry keeps what the note held.
  bool LerXml() override;
  // The system's NFS-e layout into the note; always true.
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz) override;
  // The RPS as the writer makes it: its Valores names, the taker's Logradouro and the payment
  // condition, over the base's reading.
  void LerValores(const dfe::TRUViXmlNode* no) override;
  void LerTomadorServico(const dfe::TRUViXmlNode* no) override;
  void LerIniCondicaoPagamento(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeXWebserviceNFEletronica : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace` the service namespace of the environment.
  TRUViNFSeXWebserviceNFEletronica(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                   const std::string& nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // token_nick and token_pass of the issuer's keys, escaped.
  std::string Token() const;

protected:
  // The Body with its entities decoded once, so that escaped XML in a result becomes elements
  // with its own escapes kept; a bare "&" left (a link's query string) escaped.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& conteudo,
                     const std::string& aMSG);
  std::string nameSpace_;
};

class TRUViNFSeProviderNFEletronica : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // ` Id="<batch number>"`.
  std::string MontarIdLote(const std::string& aNumeroLote) override;

  // The note number of UploadArquivoResult; an empty result is X201, a text that is not a
  // positive number an error of its own.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  // A text with "EMITIDA" gives the number and the situation; an empty result is X201, any
  // other text an error.
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // Each NFSE of the result's XML loaded into its note (appended when none matches); a text
  // instead of the XML is the system's refusal.
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // X108 without the NFS-e number, X102 without the RPS number.
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r,
                                     TNFSeParamsResponse& p) override;
  // Only an http(s) address is a link; an empty result is X201, any other text an error.
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // Every plain-text answer is a refusal; an empty result is X201.
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

}  // namespace nfse

// The NFSeBrasil system's provider: an ABRASF 1.00 batch of its own shape (no namespace, the
// municipality code an attribute of LoteRps, the RPS without Contato and with Observacoes),
// sent to an RPC-encoded SOAP 1.1 service whose operations take plain string parameters and
// the issuer's identification (DadosUsuario), and answer a RespostaLoteRps (erros, avisos,
// status, protocolo, notas); the issued NFS-e's dates read day first, its amounts in the
// Brazilian notation.
//
// The message namespace of the test send is the provider's ProXMLNameSpace / HomXMLNameSpace
// in the services INI; the issuer's hash is its WSChaveAcesso, blanked in saved exchanges.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_NFSeBrasil : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // A bare "Rps" root; the description is never rebuilt from the items.
  bool GerarXml() override;
  void DefinirOpcoes() override;
  // The RPS number as it stands.
  void DefinirIDRps() override;
  // CodigoTributacaoMunicipio before CodigoCnae, the note's OutrasInformacoes as Observacoes.
  TNoXml GerarServico() override;
  // No Contato: Email and Telefone directly; no identification for a foreign taker (UF "EX").
  TNoXml GerarTomador() override;
  // The base's address without the country, the municipality code as given.
  TNoXml GerarEnderecoTomador() override;
};

class TNFSeR_NFSeBrasil : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  // A text without declaration is read as UTF-8; then as the ABRASF 1 reader.
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz) override;
  void LerInfNfse(const dfe::TRUViXmlNode* no) override;
  // Observacoes into the note's OutrasInformacoes; the municipality of the service by name.
  void LerServico(const dfe::TRUViXmlNode* no) override;
  // The NFS-e's amounts in the Brazilian notation ("1.250,75"); an RPS's as the base reads
  // them, since the writer puts them in the plain form.
  void LerValores(const dfe::TRUViXmlNode* no) override;
  // The NFS-e's TomadorServico with a plain CpfCnpj; an RPS's Tomador with its Email and
  // Telefone outside Contato.
  void LerTomadorServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeXWebserviceNFSeBrasil : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceNFSeBrasil(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string TesteEnvio(const std::string& aCabecalho, const std::string& aMSG) override;

  // codMunicipio, cnpjPrestador and hashValidador, escaped.
  std::string DadosUsuario() const;

protected:
  // Body, entities, declarations, CDATA, blanks between tags, standard prefixes, line breaks;
  // "R$" removed and "&" escaped again.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& acao,
                     const std::string& payload, const TListaTextos& tags,
                     const std::string& aMSG);
};

class TRUViNFSeProviderNFSeBrasil : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS

  // X001 for a synchronous or single send, X002, X003; the batch of versao 1.00.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // A plain-text answer is the system's refusal.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The protocol, the RPS number, the NFS-e number as the message.
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The first `mensagem` of each `lista` child an error of empty code, the first "aviso" of
  // each "avisos" child an alert.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;

private:
  // The answer's RespostaLoteRps: its root or the root's child; null when there is none.
  const dfe::TRUViXmlNode* Resposta(const dfe::TRUViXmlNode& raiz) const;
  // Each nota's xml loaded and saved; `porRps` fills the RPS query's fields. False after X202
  // or X203.
  bool LerNotas(const dfe::TRUViXmlNode& resposta, TNFSeWebserviceResponse& r, bool porRps);
};

}  // namespace nfse

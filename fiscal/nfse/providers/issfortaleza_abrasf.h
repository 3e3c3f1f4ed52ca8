// The ISSFortaleza system's provider: the ABRASF 1.00 messages in the version-3 schema set
// that Ginfes serves (message elements "ns3:", types and RPS "ns4:", a fixed version-3
// header), each service one operation carrying header and message as escaped text; the RPS
// adds the NBS code, the site address, the event, foreign trade and the IBS/CBS group under
// the system's own Portuguese names; the cancellation is its own request without a Pedido.
//
// The schema base is the provider's ProXMLNameSpace / HomXMLNameSpace, the service namespace
// its ProNameSpace / HomNameSpace, in the services INI.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_ISSFortaleza : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // The base's InfRps with IbsCbs at its end when the note carries IBS/CBS data.
  TNoXml GerarInfRps() override;
  TNoXml GerarServico() override;
  TNoXml GerarConstrucaoCivil() override;
  TNoXml GerarEvento() override;
  TNoXml GerarExportacao() override;
  TNoXml GerarIBSCBS(const TIBSCBSDPS& g) override;
  TNoXml GerarIBSCBSDest(const TDadosdaPessoa& d) override;
  TNoXml GerarIBSCBSImovel(const TDadosimovel& imovel) override;
  TNoXml GerarIBSCBSValores(const Tvalorestrib& v) override;
  TNosXml GerarIBSCBSDocumentos() override;
  TNoXml GerarIBSCBSTributacao(const TgIBSCBS& g) override;

private:
  // Endereco, Numero, Complemento, Bairro, CodigoMunicipio, Uf, Cep of a site or an event.
  TNoXml GerarEnderecoLocal(const TEndereco& e, bool evento);
  // Endereco of the recipient or the property: the same seven children, the town a number.
  TNoXml GerarEnderecoIBSCBS(const std::string& lgr, const std::string& nro,
                             const std::string& cpl, const std::string& bairro, int mun,
                             const std::string& uf, const std::string& cep);
  // CpfCnpj, else Nif, else NaoNif.
  void GerarDocumento(dfe::TRUViXmlNode& pai, const std::string& cnpjcpf, const std::string& nif,
                      TNaoNIF naoNif);
};

class TNFSeR_ISSFortaleza : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz) override;
  void LerServico(const dfe::TRUViXmlNode* no) override;
  void LerConstrucaoCivil(const dfe::TRUViXmlNode* no) override;
  void LerGrupoEvento(const dfe::TRUViXmlNode* no) override;

private:
  void LerEnderecoLocal(const dfe::TRUViXmlNode* no, TEndereco& e);
  void LerIbsCbs(const dfe::TRUViXmlNode* no, TIBSCBSDPS& g);
  // CpfCnpj's Cnpj or Cpf, Nif and NaoNif, and Nome, of a recipient or a supplier.
  template <typename T> void LerPessoa(const dfe::TRUViXmlNode* no, T& p);
};

class TRUViNFSeXWebserviceISSFortaleza : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace` the service namespace of the environment.
  TRUViNFSeXWebserviceISSFortaleza(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                   const std::string& nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // ` xmlns:ns1="<service namespace>"`.
  std::string NameSpace() const;

protected:
  // Body, the escaped "&lt;" and "&gt;" of message texts as "[" and "]", entities, first
  // declaration, blanks between tags, line breaks, standard prefixes.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& elemento,
                     const std::string& resposta, const std::string& aCabecalho,
                     const std::string& aMSG, bool cabecalho);
  std::string nameSpace_;
};

class TRUViNFSeProviderISSFortaleza : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // The system's own request: Prestador (Cnpj, InscricaoMunicipal) and NumeroNfse.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Messages, then the answer's Sucesso and DataHora; Sucesso false is an error.
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
};

}  // namespace nfse

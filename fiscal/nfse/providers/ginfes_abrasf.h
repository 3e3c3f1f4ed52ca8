// The Ginfes system's provider: the ABRASF 1.00 messages in its version-3 schema set (message
// elements "ns3:", types and RPS "ns4:", a fixed version-3 header), each service one "V3"
// operation carrying header and message escaped as "arg0" and "arg1"; the RPS carries the
// national layout's NBS code, foreign trade, foreign taker address, federal and approximate
// taxes and the IBS/CBS group, which the reader and the INI import read back; the
// cancellation is a fixed text without prefixes.
//
// The schema base (message, types and header namespaces) is the provider's ProXMLNameSpace /
// HomXMLNameSpace, the service namespace its ProNameSpace / HomNameSpace, in the services INI.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Ginfes : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // Aliquota always written for a Simples Nacional optant.
  bool GerarXml() override;
  void DefinirOpcoes() override;
  // The base's Servico with CodigoNbs and comExt at its end.
  TNoXml GerarServico() override;
  // The base's Valores with trib and the IBS/CBS group at its end.
  TNoXml GerarValores() override;
  // The base's valores with the issued NFS-e's cLocalidadeIncid, pRedutor and vBC.
  TNoXml GerarIBSCBSValores(const Tvalorestrib& valores) override;
  // Endereco for a Brazilian taker, else EnderecoExterior.
  TNoXml GerarEnderecoTomador() override;

  TNoXml GerarComExt();
  TNoXml GerarTrib();
  TNoXml GerarTribFed();
  TNoXml GerarTotTrib(dfe::TRUViXmlNode& trib);
  TNoXml GerarEnderecoExterior();
};

class TNFSeR_Ginfes : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  void LerServico(const dfe::TRUViXmlNode* no) override;
  void LerValores(const dfe::TRUViXmlNode* no) override;
  void LerTomadorServico(const dfe::TRUViXmlNode* no) override;
  void LerIniValores(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeXWebserviceGinfes : public TRUViNFSeXWebserviceSoap11 {
public:
  // `nameSpace` the service namespace of the environment.
  TRUViNFSeXWebserviceGinfes(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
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
  // Body, line breaks, entities, first declaration, the RPS query's inner root renamed to its
  // answer's name, standard prefixes.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& resposta,
                     const std::string& aCabecalho, const std::string& aMSG, bool nsNoEnvelope);
  std::string nameSpace_;
};

class TRUViNFSeProviderGinfes : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // No Id on the cancellation.
  std::string MontarIdCancelamento(const std::string& a, const std::string& b,
                                   const std::string& c) override;
  // The base's checks without prefixes, and a code that is not a number refused (X109).
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // "1" yes; "2", "" and "0" no; anything else yes with ok false.
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
};

}  // namespace nfse

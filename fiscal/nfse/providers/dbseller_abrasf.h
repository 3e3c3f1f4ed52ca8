// DBSeller's ABRASF providers and Contass. 1.00 (and Contass, the same classes under another
// provider text): the ABRASF 1 messages as "e:<operation>" holding the message in a CDATA
// section of "xml", no header, no SOAP action; the namespace of "e" is the service address's
// scheme and host followed by "/webservice/index/producao" or ".../homologacao". 2.04: the
// ABRASF 2 messages escaped in "xml", the namespace the provider's ProNameSpace /
// HomNameSpace of the services INI; DBSeller's own shape of three queries and of the RPS
// (services, values, deductions, event, intermediary and foreign address).
//
// Both read the error element ErroWebServiceResposta when the answer has no message list.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// The declaration of "e" for DBSeller 1.00 at `url` in the environment.
std::string NamespaceDBSeller(const std::string& url, bool producao);

// ---- 1.00 and Contass ------------------------------------------------------------------------

class TNFSeW_DBSeller : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeR_DBSeller : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// `carga` cgCDATA (1.00) or cgEscapada (2.04); `nameSpace` the whole declaration.
class TRUViNFSeXWebserviceDBSellerBase : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceDBSellerBase(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                   std::span<const TOperacaoMembro> operacoes,
                                   const std::string& nameSpace, TCarga carga);
  const std::string& Namespace() const { return nameSpace_; }
  QV_NFSE_MEMBRO_FORMA
  // "return" and the answer element when the table names one.
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  std::string nameSpace_;
  TCarga carga_;
};

class TRUViNFSeXWebserviceDBSeller : public TRUViNFSeXWebserviceDBSellerBase {
public:
  TRUViNFSeXWebserviceDBSeller(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               bool producao);
};

class TRUViNFSeProviderDBSeller : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // The list's messages when the node has it; else ErroWebServiceResposta's one error.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

class TNFSeW_Contass : public TNFSeW_DBSeller {
public:
  using TNFSeW_DBSeller::TNFSeW_DBSeller;
};

class TNFSeR_Contass : public TNFSeR_DBSeller {
public:
  using TNFSeR_DBSeller::TNFSeR_DBSeller;
};

class TRUViNFSeXWebserviceContass : public TRUViNFSeXWebserviceDBSeller {
public:
  using TRUViNFSeXWebserviceDBSeller::TRUViNFSeXWebserviceDBSeller;
};

class TRUViNFSeProviderContass : public TRUViNFSeProviderDBSeller {
public:
  using TRUViNFSeProviderDBSeller::TRUViNFSeProviderDBSeller;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
};

// ---- 2.04 ------------------------------------------------------------------------------------

class TNFSeW_DBSeller204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // The base's group followed by one Deducao per deduction document.
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
  TNoXml GerarIntermediarioServico() override;
  TNoXml GerarEvento() override;
  TNoXml GerarEnderecoExteriorTomador() override;

  TNosXml GerarDeducoes();
  TNoXml GerarIdentificacaoDocumentoDeducao(int i);
  TNoXml GerarIdentificacaoNfseDeducao(int i);
  // ChaveAcessoNfe is written as the 44-character text of the key.
  TNoXml GerarIdentificacaoNfeDeducao(int i);
  TNoXml GerarOutroDocumentoDeducao(int i);
  TNoXml GerarDadosFornecedor(int i);
  TNoXml GerarFornecedorExterior(int i);
  TNoXml GerarIdentificacaoFornecedor(int i);
};

class TNFSeR_DBSeller204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceDBSeller204 : public TRUViNFSeXWebserviceDBSellerBase {
public:
  TRUViNFSeXWebserviceDBSeller204(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                  const std::string& nameSpace);
};

class TRUViNFSeProviderDBSeller204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                TNFSeParamsResponse& p) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
  // DBSeller's codes: 1 to 8 and 99; drProfissionalParceiro has none.
  std::string tpDedRedToStr(TtpDedRed t) override;
  TtpDedRed StrTotpDedRed(bool& ok, const std::string& s) override;

private:
  // The P1 "Prestador" with the P2 "Cnpj" directly and the registration.
  std::string PrestadorDBSeller(const TNFSeParamsResponse& p);
};

}  // namespace nfse

// VersaTecnologia's providers (ABRASF 2.00, 2.01, 2.02 and 2.04) and what TaxTecnologia's
// 2.04 provider shares with them: the 2.04 writer groups, the 2.04 configuration, the
// cancellation without attributes in the component's municipality, the schema folder of the
// municipality, the retention codes "1" and "2" only, and the client that carries header and
// message escaped in "ns1:<Op>Request" under the SOAP action prefix of the services INI.
//
// The WSDL namespace (ProNameSpace / HomNameSpace), the message namespace (ProXMLNameSpace /
// HomXMLNameSpace) and the SOAP action prefix (ProSoapAction / HomSoapAction) are each
// municipality's in the services INI; a client whose namespace is missing refuses, naming the
// key. Every escaped body escapes "&" before "<" and ">", so the server decodes exactly the
// signed message.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// Every value, the retention and the intermediary's name always written; aliquots as a
// fraction unless Params has NaoDividir100; the service's CodigoPais always.
class TNFSeW_VersaTecnologia200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeW_VersaTecnologia201 : public TNFSeW_VersaTecnologia200 {
public:
  using TNFSeW_VersaTecnologia200::TNFSeW_VersaTecnologia200;
  void DefinirOpcoes() override;
  // A zero ValorIss takes the note's ValorIssRetido (the note keeps it), then the base group.
  TNoXml GerarValores() override;
};

class TNFSeW_VersaTecnologia202 : public TNFSeW_VersaTecnologia200 {
public:
  using TNFSeW_VersaTecnologia200::TNFSeW_VersaTecnologia200;
  void DefinirOpcoes() override;
};

// The 2.04 writers of both systems over `Base`: the taker as TomadorServico with its NIF and
// foreign address, ValTotTributos always, no CodigoPais in Servico, percentage aliquots of
// four decimals; Servico with IdentifNaoExigibilidade and without the base's second codes;
// with Params GerarGrupoIBSCBS and IBS/CBS data the declaration ends with the IBSCBS group.
template <class Base>
class TNFSeW_TaxVersa204 : public Base {
public:
  using Base::Base;
  void DefinirOpcoes() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
};
extern template class TNFSeW_TaxVersa204<TNFSeW_ABRASFv2>;
extern template class TNFSeW_TaxVersa204<TNFSeW_VersaTecnologia200>;

class TNFSeW_VersaTecnologia204 : public TNFSeW_TaxVersa204<TNFSeW_VersaTecnologia200> {
public:
  using TNFSeW_TaxVersa204<TNFSeW_VersaTecnologia200>::TNFSeW_TaxVersa204;
};

class TNFSeR_VersaTecnologia200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
class TNFSeR_VersaTecnologia204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceVersaTecnologia200 : public TRUViNFSeXWebserviceMembro {
public:
  // `nameSpace` the environment's WSDL namespace, `prefixoAcao` its SOAP action prefix.
  TRUViNFSeXWebserviceVersaTecnologia200(TRUViNFSeX& owner, TMetodo metodo,
                                         const std::string& url, const std::string& nameSpace,
                                         const std::string& prefixoAcao);

protected:
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG) override;
  std::string Acao(const TOperacaoMembro& o) override;
  TListaTextos Namespaces() override;

private:
  std::string nameSpace_;
  std::string prefixoAcao_;
};

// ---- What the 2.04 providers of both systems share ------------------------------------------

// The step every version of both systems starts with: no certificate on HTTP; RPS, batches,
// unit RPS and cancellation signed.
void ConfigurarAssinaturaTaxVersa(TRUViNFSeProviderABRASFv2& p);
// The 2.04 configuration after the signing settings: versions, the unsigned cancellation, the
// issuer in the batch, and the namespaces: ABRASF's with Params GerarGrupoIBSCBS, else the
// environment's XMLNameSpace in the header and, in the messages, the environment's
// (`mensagensDoAmbiente`, TaxTecnologia) or the production one (VersaTecnologia).
void ConfigurarTaxVersa204(TRUViNFSeProviderABRASFv2& p, bool mensagensDoAmbiente);
// The ABRASF 2 cancellation in the component's municipality, without the Id (unless `comId`)
// and without the namespace attribute on InfPedidoCancelamento.
void CancelamentoTaxVersa(TRUViNFSeProviderABRASFv2& p, TNFSeCancelaNFSeResponse& r,
                          TNFSeParamsResponse& params, bool comId);
// The base folder with the municipality's IBGE code (`ibge`) below it.
std::string PastaSchemasTaxVersa(TRUViNFSeProviderABRASFv2& p, bool ibge);
// Where the messages' namespace comes from: fixed (ABRASF), the environment's XMLNameSpace
// or the production one.
enum TMensagensTaxVersa { mtvABRASF, mtvAmbiente, mtvProducao };
// The client at the method's URL, with the environment's WSDL namespace and SOAP action
// prefix; a namespace setting the messages need and the INI lacks (none with Params
// GerarGrupoIBSCBS) raises ERUViNFSeException naming its key.
std::unique_ptr<TRUViNFSeXWebservice> ClienteTaxVersa(TRUViNFSeProviderABRASFv2& p,
                                                      TRUViNFSeX& owner, TMetodo metodo,
                                                      TMensagensTaxVersa mensagens);
// "1" the taker, "2" the provider; nothing else ("3" reads as the taker, not found).
std::string ResponsavelRetencaoTaxVersa(TnfseResponsavelRetencao t);
TnfseResponsavelRetencao StrToResponsavelRetencaoTaxVersa(bool& ok, const std::string& s);
std::string ResponsavelRetencaoDescricaoTaxVersa(TnfseResponsavelRetencao t);

#define QV_NFSE_RETENCAO_TAXVERSA                                                          \
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override {              \
    return ResponsavelRetencaoTaxVersa(t);                                                 \
  }                                                                                        \
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s)        \
      override {                                                                           \
    return StrToResponsavelRetencaoTaxVersa(ok, s);                                        \
  }                                                                                        \
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override {          \
    return ResponsavelRetencaoDescricaoTaxVersa(t);                                        \
  }

class TRUViNFSeProviderVersaTecnologia200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  QV_NFSE_RETENCAO_TAXVERSA
};

class TRUViNFSeProviderVersaTecnologia201 : public TRUViNFSeProviderVersaTecnologia200 {
public:
  using TRUViNFSeProviderVersaTecnologia200::TRUViNFSeProviderVersaTecnologia200;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // InfPedidoCancelamento with its Id only, in the component's municipality.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  std::string GetSchemaPath() override;
};

class TRUViNFSeProviderVersaTecnologia202 : public TRUViNFSeProviderVersaTecnologia200 {
public:
  using TRUViNFSeProviderVersaTecnologia200::TRUViNFSeProviderVersaTecnologia200;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::string GetSchemaPath() override;
};

class TRUViNFSeProviderVersaTecnologia204 : public TRUViNFSeProviderVersaTecnologia200 {
public:
  using TRUViNFSeProviderVersaTecnologia200::TRUViNFSeProviderVersaTecnologia200;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // Bare InfPedidoCancelamento in the component's municipality, unsigned.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  std::string GetSchemaPath() override;
};

}  // namespace nfse

// The ABRASF 2 family from Prodata to Sintese: municipal systems that take the ABRASF 2.0x
// messages and differ from the base in data (versions, signed messages, services, writer
// options, SOAP request form, answer tags, answer clean-up: one row per member in
// prodata_familia.cpp) and in a few steps of their own, which the family provider runs for
// the member whose row names them: PRODAUB's declaration, signature and cancellation Ids,
// SafeWeb's header, SiapSistemas' batch, Sigep's credentials and RPS codes, PublicSoft's REST
// paths and token, Saatri's WS-Security header and 2.03 declaration, SiapNet's reader. Each
// member is a one-line class naming its row.
//
// A vendor's service namespace is its ProNameSpace / HomNameSpace in the services INI (Prodata,
// SafeWeb, Siam, Sigep), Siam's message namespace its XMLNameSpace, Sintese's SOAPAction base
// its ProSoapAction / HomSoapAction and SiapSistemas' alias the Params key AliasCidade; none is
// guessed: a client whose setting is missing refuses, naming it. Escaped bodies escape "&"
// first, so the server decodes exactly the signed message.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

struct TMembroProdata;

// The member's options and identifiers; Saatri 2.03's declaration with its IBS/CBS group and
// PIS/COFINS elements.
class TNFSeW_ProdataFamilia : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  void DefinirIDRps() override;
  void DefinirIDDeclaracao() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;

private:
  bool Saatri203();
  // Saatri 2.03's tax-reform group.
  TNoXml GerarIbsCbs();
  // One of IbsMunicipal, IbsEstadual, Cbs: rate, reduction (when not zero), effective rate and
  // value.
  TNoXml GerarGrupoIbsCbs(const std::string& tag, double percentual, double reducao,
                          double efetiva, double valor);
};

// SiapNet: six-digit city codes completed, its own addresses (no Logradouro fallback) and
// service totals (ValorIss kept beside the retained ISS).
class TNFSeR_ProdataFamilia : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerEnderecoPrestador(const dfe::TRUViXmlNode* no, const std::string& nome) override;
  void LerEnderecoTomador(const dfe::TRUViXmlNode* no) override;
  void LerServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderProdataFamilia : public TRUViNFSeProviderABRASFv2 {
public:
  // `membro` names the row; an unknown name raises ERUViNFSeException.
  TRUViNFSeProviderProdataFamilia(TRUViNFSeX* owner, const std::string& membro);
  QV_NFSE_MEMBRO_PASSOS
  const TMembroProdata& Membro() const { return *membro_; }

  // PRODAUB: "ID_ASSINATURA_" + what follows the first "_" of the signed element's Id.
  std::string MontarIdAssinatura(const std::string& xml, const std::string& elemento,
                                 const std::string& atributo) override;
  // PRODAUB: "ID_PEDIDO_CANCELAMENTO_" + the NFS-e number.
  std::string MontarIdCancelamento(const std::string& a, const std::string& b,
                                   const std::string& c) override;
  // SiapSistemas' batch without attributes.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // Sigep: the credentials after the root's opening tag (X119, X120 without them), the query
  // by RPS without Serie, the cancellation's motive renamed and CodigoMunicipio dropped, all
  // before the message is signed, so the signature covers what is sent.
  void AssinarEmitir(TNFSeEmiteResponse& r) override;
  void AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  // PublicSoft: the REST path of each service; the token request without message, its answer's
  // Mensagem the token.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) override;

  // Sigep's RPS codes: type "R1", "R2", "R3"; status "CO", "CA".
  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) override;
  std::string StatusRPSToStr(TStatusRPS t) override;
  TStatusRPS StrToStatusRPS(bool& ok, const std::string& s) override;

private:
  // False after X119 or X120.
  bool PrepararSigep(TNFSeWebserviceResponse& r);
  const TMembroProdata* membro_;
  std::string path_;  // PublicSoft: the REST path of the service being prepared
};

#define QV_NFSE_MEMBRO_PRODATA(Nome)                                              \
  class TRUViNFSeProvider##Nome : public TRUViNFSeProviderProdataFamilia {        \
  public:                                                                         \
    explicit TRUViNFSeProvider##Nome(TRUViNFSeX* owner)                           \
        : TRUViNFSeProviderProdataFamilia(owner, #Nome) {}                        \
  };

QV_NFSE_MEMBRO_PRODATA(Prodata201)
QV_NFSE_MEMBRO_PRODATA(PRODAUB204)
QV_NFSE_MEMBRO_PRODATA(PublicSoft203)
QV_NFSE_MEMBRO_PRODATA(Saatri201)
QV_NFSE_MEMBRO_PRODATA(Saatri203)
QV_NFSE_MEMBRO_PRODATA(SafeWeb200)
QV_NFSE_MEMBRO_PRODATA(SH3200)
QV_NFSE_MEMBRO_PRODATA(Siam200)
QV_NFSE_MEMBRO_PRODATA(SiapNet200)
QV_NFSE_MEMBRO_PRODATA(SiapSistemas203)
QV_NFSE_MEMBRO_PRODATA(Sigep200)
QV_NFSE_MEMBRO_PRODATA(Sintese204)
#undef QV_NFSE_MEMBRO_PRODATA

}  // namespace nfse

// EloTech's ABRASF 2.03 provider: every request carries IdentificacaoRequerente (CNPJ,
// registration, password, homologation flag) instead of the ABRASF Prestador, the messages go
// bare in the SOAP body with an empty action, and the RPS has EloTech's Valores (every
// federal retention with its aliquot and flag), a list of service items with their
// deductions and the tax-reform group under names of its own.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

struct TEmitenteConfNFSe;

class TNFSeW_Elotech203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarIBSCBSDest(const TDadosdaPessoa& dest) override;
  // The base's group, then InfIbsCbs when the note has tax-reform data.
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
  // An export always carries the taker's CodigoPais.
  TNoXml GerarEnderecoTomador() override;
  TNoXml GerarListaItensServico() override;
  TNosXml GerarItemServico() override;
  // Nothing for a deduction of type tdNenhum.
  TNoXml GerarDadosDeducao(int i);
  // The component's INI form with each item section in EloTech's keys and followed by the
  // item's DadosDeducao section ("Itens001", "DadosDeducao001", "Itens002"...); a note
  // without items keeps the component's single item built from the service.
  std::string GerarIni() override;
  // The two sections of item `i` (from 0) as INI text, each ended by a blank line.
  std::string GerarIniItens(int i);
  std::string GerarIniDadosDeducao(const TItemServicoCollectionItem& item, int i);
};

class TNFSeR_EloTech203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerListaServicos(const dfe::TRUViXmlNode* no) override;
  void LerServicoDaLista(const dfe::TRUViXmlNode* no) override;
  void LerValores(const dfe::TRUViXmlNode* no) override;
  void LerDadosDeducao(const dfe::TRUViXmlNode* no, int i);
  // "Itens001", "Itens002"... up to the first without Descricao, each with the deduction of
  // its own number when that section exists.
  void LerIniItens(const rtl::TMemIniFile& ini) override;
  void LerIniDadosDeducao(const rtl::TMemIniFile& ini, TItemServicoCollectionItem& item, int i);
};

class TRUViNFSeXWebserviceEloTech203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceEloTech203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 const std::string& nameSpace);
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderEloTech203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                         TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                              TNFSeParamsResponse& p) override;
  // "7" is the Simples Nacional regime.
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  // "M", "S", "E".
  std::string TipoDeducaoToStr(TTipoDeducao t) override;
  TTipoDeducao StrToTipoDeducao(bool& ok, const std::string& s) override;

  // The requester block; the values escaped (a password with "<" or "&" stays XML).
  std::string MontarIdentificacaoRequerente(const TEmitenteConfNFSe& e);
};

}  // namespace nfse

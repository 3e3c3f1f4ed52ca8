// Giss's ABRASF 2.04 provider. Its RPS is the ABRASF 2 one with groups of its own: the
// taker as TomadorServico, a Servico without the second positions, federal and approximate
// taxes (trib) and the IBS/CBS group inside Valores, foreign trade, ISO 3166 country codes
// (Brazil "0076"), the foreign address's postal data and one Deducao per deduction document.
// The emission is unprefixed, the types namespace declared on the batch's children or on the
// single RPS's declaration; queries, cancellation and substitution use "ns3:" for the message
// and "ns4:" for the types. Answers carry their messages' ContextoTecnico after CR LF.
//
// Every namespace is the Giss schema base plus "/" and a schema file name; the base is the
// services INI's ProXMLNameSpace / HomXMLNameSpace, which the installer supplies: without it
// the client refuses, naming the key. The web service is the ABRASF one (nfse:<op>Request
// holding nfseCabecMsg and nfseDadosMsg escaped, "&" first).
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

struct TDocDeducaoCollectionItem;

class TNFSeW_Giss204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // The base's declaration with one Deducao per deduction document at its end.
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  // Valores, then (with GerarTagServicos) the Giss children and comExt.
  TNoXml GerarServico() override;
  // The base's Valores, trib, and IBSCBS when the RPS carries such data.
  TNoXml GerarValores() override;
  TNoXml GerarIBSCBSValores(const Tvalorestrib& valores) override;
  TNoXml GerarEvento() override;
  // The base's group and, with a postal code, cEndPost, xCidade and xEstProvReg.
  TNoXml GerarEnderecoExteriorTomador() override;
  TNoXml GerarCodigoPaisServico() override;
  TNoXml GerarCodigoPaisEndereco() override;
  TNoXml GerarCodigoPaisEnderecoExterior() override;

private:
  TNoXml GerarTrib();
  TNoXml GerarTribFed();
  TNoXml GerarTotTrib();
  TNoXml GerarDeducao(const TDocDeducaoCollectionItem& d);
  // A BACEN country code as the 4-digit ISO code; nothing when the code has no ISO one.
  TNoXml CodigoPaisISO(const char* id, int ocorrencias, int codigoPais);
};

class TNFSeR_Giss204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  // An RPS whose deduction names a municipal NFS-e holds IdentificacaoNfse too: without
  // InfNfse such a document is an RPS.
  bool XmlEhNFSe(const std::string& xml) override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz) override;
  int LerCodigoPaisServico(const dfe::TRUViXmlNode* no) override;
  int LerCodigoPaisTomador(const dfe::TRUViXmlNode* no) override;
  // The base's address and a foreign address's cEndPost, xCidade and xEstProvReg.
  void LerEnderecoTomador(const dfe::TRUViXmlNode* no) override;
  // The base's Servico and its comExt.
  void LerServico(const dfe::TRUViXmlNode* no) override;
  // The base's Valores, then its trib and IBSCBS.
  void LerValores(const dfe::TRUViXmlNode* no) override;
  // ComercioExterior, the base's Valores, tribFederal and totTrib.
  void LerIniValores(const rtl::TMemIniFile& ini) override;

private:
  void LerTrib(const dfe::TRUViXmlNode* trib);
};

class TRUViNFSeProviderGiss204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  // Emission without prefixes; the other preparations with "ns3"/"ns4".
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                         TNFSeParamsResponse& p) override;
  void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Pedido in the message's prefix and the configured municipality in IdentificacaoNfse.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // The cancellation a substitution carries is built and signed in the substitution's
  // namespaces, so that its signature still verifies inside the substitution.
  void SubstituiNFSe() override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  // One Rps in the substitution namespace, its declaration in the types namespace.
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;

protected:
  // The message's ContextoTecnico follows its Mensagem after CR LF.
  std::string DescricaoMensagem(const dfe::TRUViXmlNode* mensagem) override;

private:
  void ComPrefixos();
  bool substituindo_ = false;
  std::string NameSpaceTipos();
};

}  // namespace nfse

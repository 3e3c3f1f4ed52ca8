// Betha's ABRASF providers. 1.00: the ABRASF 1 messages re-wrapped in one of two forms
// chosen by the municipality parameter "SubVersao" (1: the default namespace, with the query
// by RPS named "ConsultarNfseRpsEnvio"; any other: the prefix "ns3" on the root only), sent
// as the SOAP Body itself without action; the RPS carries the payment condition with its
// instalments. 2.02: the ABRASF 2 messages in "tns:<operation>" with nfseCabecMsg and
// nfseDadosMsg escaped, the action "<operation>Envio".
//
// The Betha contribuinte namespace (messages and service) is the provider's ProNameSpace /
// HomNameSpace in the services INI; without it no request is sent.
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

// ---- 1.00 ------------------------------------------------------------------------------------

class TNFSeW_Betha : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // Aliquota always written for a provider in the Simples Nacional.
  bool GerarXml() override;
  // "A_VISTA" alone unless the condition is "A_PRAZO" with instalments; then the count and
  // one Parcelas element each (more than 10: all written, one alert).
  TNoXml GerarCondicaoPagamento() override;
  TNosXml GerarParcelas() override;
};

class TNFSeR_Betha : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

protected:
  // The payment condition under InfRps (the base's RPS reading calls it there).
  void LerCondicaoPagamento(const dfe::TRUViXmlNode* no) override;
  void LerIniCondicaoPagamento(const rtl::TMemIniFile& ini) override;
  void LerIniParcelas(const rtl::TMemIniFile& ini) override;
};

// The message as the Body; answer tags by the subversion.
class TRUViNFSeXWebserviceBetha : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceBetha(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                            int subVersao);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // Body; "&amp;" as "\s\n"; entities; no standard prefixes; line breaks;
  // "CancelarNfseReposta" mended.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  int subVersao_;
};

class TRUViNFSeProviderBetha : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // "SubVersao" of the municipality's parameters; 0 when absent or not a number.
  int ObterSubVersao() const;
  // A_VISTA, NA_APRESENTACAO, A_PRAZO, CARTAO_DEBITO, CARTAO_CREDITO; the others "".
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, const std::string& s) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The bare Pedido signed, then (subversion other than 1) wrapped in ns3:CancelarNfseEnvio.
  void AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

private:
  // Steps 3 and 4 of every preparation: the content of root X re-wrapped.
  void Reembrulhar(TNFSeWebserviceResponse& r, const std::string& x, const std::string& x1,
                   bool cancelamento);
};

// ---- 2.02 ------------------------------------------------------------------------------------

class TNFSeW_Betha202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // RespRetencao only with retained ISS; the taker's CodigoPais only abroad.
  bool GerarXml() override;
  // "rps" followed by the digits of the RPS number.
  void DefinirIDDeclaracao() override;
};

class TNFSeR_Betha202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceBetha202 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceBetha202(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               const std::string& nameSpace);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // Body; "&amp;" as "\s\n"; line breaks; entities; no declaration; no blanks between tags.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderBetha202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // ` <Identificador>="lote<number>"`.
  std::string MontarIdLote(const std::string& aNumeroLote) override;
};

}  // namespace nfse

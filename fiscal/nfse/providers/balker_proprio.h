// Balker: the Giap document and services with "S"/"N" codes, the taker's final-consumer flag
// and the IBS/CBS amounts of the tax reform in the service detail (no CNAE in the item), and
// a 401 answer told as an error of its own.
#pragma once

#include "fiscal/nfse/providers/giap_proprio.h"

namespace nfse {

class TNFSeW_Balker : public TNFSeW_Giap {
public:
  using TNFSeW_Giap::TNFSeW_Giap;

  TNoXml GerarDadosTomador() override;
  TNoXml GerarDetalheServico() override;
  TNoXml GerarItem() override;
};

using TNFSeR_Balker = TNFSeR_Giap;
using TRUViNFSeXWebserviceBalker = TRUViNFSeXWebserviceGiap;

class TRUViNFSeProviderBalker : public TRUViNFSeProviderGiap {
public:
  using TRUViNFSeProviderGiap::TRUViNFSeProviderGiap;

  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  // The Giap rule, then status 401 as one more error.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
  std::string SimNaoDescricao(TnfseSimNao t) override;
  std::string SituacaoTributariaToStr(TnfseSituacaoTributaria t) override;
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
  std::string SituacaoTributariaDescricao(TnfseSituacaoTributaria t) override;
};

}  // namespace nfse

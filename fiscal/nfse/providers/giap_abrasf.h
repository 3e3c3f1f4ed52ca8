// Giap 1.01: an ABRASF 1.00 lot in the Ginfes version 3 namespaces (prefixes ns3 and ns4,
// the lot signed) posted through the Giap transport, with the Giap answers. Its writer also
// writes the authorised note as a CompNfse, for a note read back from an answer.
#pragma once

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/giap_proprio.h"

namespace nfse {

inline constexpr const char* kGinfesTiposNamespace = "http://www.ginfes.com.br/tipos_v03.xsd";
inline constexpr const char* kGinfesLoteNamespace =
    "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd";
inline constexpr const char* kGinfesCabecalhoNamespace = "http://www.ginfes.com.br/cabecalho_v03.xsd";

class TNFSeW_Giap101 : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

  void DefinirOpcoes() override;
  // The NFS-e form for a note marked txmlNFSe, else the ABRASF 1.00 RPS.
  bool GerarXml() override;

  TNoXml GerarXmlNfse();
  TNoXml GerarNfse();
  TNoXml GerarInfNfse();
  TNoXml GerarPrestadorServico();
  TNoXml GerarIdentificacaoPrestador();
  TNoXml GerarEnderecoPrestador();
  TNoXml GerarContatoPrestador();
  TNoXml GerarOrgaoGerador();
};

using TNFSeR_Giap101 = TNFSeR_ABRASFv1;
using TRUViNFSeXWebserviceGiap101 = TRUViNFSeXWebserviceGiap;

class TRUViNFSeProviderGiap101 : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Under the first notaFiscal (else the root), a statusEmissao other than 200: the first
  // messages' text as one error coded with the status text, else (an empty first messages)
  // one error per messages element with its code and message (attributes first, then
  // children).
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

}  // namespace nfse

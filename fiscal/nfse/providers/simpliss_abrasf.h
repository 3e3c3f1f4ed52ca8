// SimplISS's ABRASF providers. 1.00: the ABRASF 1 messages with the "nfse" prefix, each
// re-rooted as a "sis:" element and sent beside the login block sis:pParam (sis1:P1 the user,
// sis1:P2 the password, both escaped; P2 blanked in saved copies) inside the vendor's
// "sis:<operation>". The vendor's host is the services INI's ProNameSpace / HomNameSpace:
// the message namespace is host + "/Nfse/arquivos/nfse_3.xsd", the service's host +
// "/Sistema.Ws.Nfse" and the login's that + ".Cn"; a client without it refuses, naming the
// key. 2.03: the ABRASF 2 request form of "nfse:<operation>Request" with the escaped header
// and message, the RPS, batch and single RPS signed, and the cancellation date read from
// Confirmacao/DataHoraCancelamento.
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

// Every element prefixed "nfse:"; OutrasInformacoes and the taker's InscricaoEstadual when
// filled; one ItensServico per service item at the end of Servico.
class TNFSeW_SimplISS : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // More than 999 items are all written, with the alert "#54".
  TNosXml GerarItensServico() override;
};

class TNFSeR_SimplISS : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// The value elements always written, zero included; the RPS with its Id.
class TNFSeW_SimplISS203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

// Servico/OutrasInformacoes into the note's OutrasInformacoes when the base left it empty,
// its "<br>" marks as line breaks.
class TNFSeR_SimplISS203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderSimplISS : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // After the base validation, the message of the six services re-rooted under "sis:"; a
  // message without its expected "nfse:" start tag is an error, never an empty element.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

class TRUViNFSeProviderSimplISS203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The RPS goes into the batch as it was signed.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  // NfseCancelamento/Confirmacao/DataHoraCancelamento; nothing without NfseCancelamento.
  void LerConfirmacaoCancelamento(const dfe::TRUViXmlNode* comp,
                                  TNFSeWebserviceResponse& r) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

}  // namespace nfse

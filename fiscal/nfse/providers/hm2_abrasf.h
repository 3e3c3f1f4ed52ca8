// HM2's provider: the ABRASF 2.03 RPS with four national-code elements in Servico, exchanged
// over REST in JSON ("?sys=TRB" on every address): the signed batch as the text of one member,
// the query by RPS, the services provided and taken and the cancellation as small objects of
// their own, every answer a JSON object of message lists (a plain text answer becomes one
// E9999 error). Only those five services work. Each body keeps the vendor's member order and
// spacing and has its values JSON-escaped, so the signed batch arrives as a proper string.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace rtl {
class TJson;
}

namespace nfse {

class TNFSeW_HM2203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // The base's group, then cTribNac, cNBS, tribISSQN and (for an immunity) tpImunidade.
  TNoXml GerarServico() override;
};

class TNFSeR_HM2203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderHM2203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The batch message put into {"xml": "..."}.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  // X108, X110, X109 in that order.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // The error lists (`erros` first, then "erros", "erro") and "Alertas", "alertas".
  virtual void LerMensagensRetornoJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                                       const std::string& erros);

private:
  void LerRespostaJson(TNFSeWebserviceResponse& r);
  void PrepararServicos(TNFSeConsultaNFSeResponse& r);
};

}  // namespace nfse

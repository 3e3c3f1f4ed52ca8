// iiBrasil's ABRASF 2.04 provider: the standard request wrapper for the ten services, single
// notes through GerarNfse, no client certificate and nothing signed. The single note, the
// query by RPS, the cancellation and the substitution end with "Integridade": the SHA-512
// (lower-case hex) of the message's content, characters 33 to 126 only, followed by the
// issuer's WSChaveAcesso (TRUViNFSeX::GerarIntegridade). Its Servico and Valores carry the
// national tax code and the CBS and IBS values and rates; the declaration ends with the
// lodging rooms ("Quartos"), which the INI form imports too. The single note's and the
// RPS query's answers are read from InformacoesNfse (number, series, verification code, the
// link in Base64); an answer that is not XML becomes one message of empty code.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_iiBrasil204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // "Rps" + the number's digits + the series (12, "A1": "Rps12A1").
  void DefinirIDRps() override;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
  // More than 999 rooms are all written, with one alert.
  TNoXml GerarQuartos() override;
  TNosXml GerarQuarto() override;
};

class TNFSeR_iiBrasil204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerIniQuartos(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeProvideriiBrasil204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // Integridade as the last child of the message's root for the four services that carry
  // it, then the base validation on the changed text.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
};

}  // namespace nfse

// The Abaco system's ABRASF providers: 1.00 (the ABRASF 1 messages in Abaco's own namespace,
// versions V2010 / 201001, the lot identified as "L<number>" and the RPS by its number and
// series), 1.01 (the same messages without namespace) and 2.04 (the ABRASF 2 messages, an
// asynchronous lot with the provider group). Every request is "e:<operation>.Execute" holding
// Nfsecabecmsg and Nfsedadosmsg escaped; the action is the service namespace directly
// followed by "action/" and the operation in capitals.
//
// The Abaco service namespace is the provider's ProNameSpace / HomNameSpace in the services
// INI; without it no request is sent.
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

// The Abaco form; `acaoPrefixo` what stands between "action/" and the action operation
// ("A" in 1.0x, "" in 2.04, whose operations carry "AA24_").
class TRUViNFSeXWebserviceAbacoBase : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceAbacoBase(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                std::span<const TOperacaoMembro> operacoes, unsigned limpeza,
                                const std::string& nameSpace, const std::string& acaoPrefixo);
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
  std::string acaoPrefixo_;
};

// ---- 1.00 and 1.01 ---------------------------------------------------------------------------

class TNFSeW_Abaco : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // The digits of the RPS number followed by its series.
  void DefinirIDRps() override;
};

class TNFSeR_Abaco : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TRUViNFSeXWebserviceAbaco : public TRUViNFSeXWebserviceAbacoBase {
public:
  TRUViNFSeXWebserviceAbaco(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                            const std::string& nameSpace);
};

class TRUViNFSeProviderAbaco : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // ` id="L<number>"` (Identificador "id").
  std::string MontarIdLote(const std::string& aNumeroLote) override;
};

class TRUViNFSeProviderAbaco101 : public TRUViNFSeProviderAbaco {
public:
  using TRUViNFSeProviderAbaco::TRUViNFSeProviderAbaco;
  // Abaco 1.00's, then no namespace on the messages; the header keeps it.
  void DefinirConfiguracao() override;
};

// ---- 2.04 ------------------------------------------------------------------------------------

class TNFSeW_Abaco204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Abaco204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceAbaco204 : public TRUViNFSeXWebserviceAbacoBase {
public:
  TRUViNFSeXWebserviceAbaco204(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               const std::string& nameSpace);
};

class TRUViNFSeProviderAbaco204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse

// The groups both ABRASF writers (nfse_w_abrasf_v1.cpp, nfse_w_abrasf_v2*.cpp) write alike;
// nowhere else.
#pragma once

#include <string>

namespace dfe {
class TGerador;
}

namespace nfse_legacy {

struct TIdentificacaoRps;
struct TDadosConstrucaoCivil;

namespace abrasf {

// "CpfCnpj" holding the document's digits as "Cnpj" (more than 11) or "Cpf".
void GerarCpfCnpj(dfe::TGerador& g, const std::string& id, const std::string& documento);
// "RpsSubstituido" when the replaced RPS has a number; nothing otherwise.
void GerarRPSSubstituido(dfe::TGerador& g, const TIdentificacaoRps& rps);
// The construction group `grupo` with the work code and the ART: the 1.00 schema spells it
// "ContrucaoCivil", the 2.0x schemas "ConstrucaoCivil".
void GerarConstrucaoCivil(dfe::TGerador& g, const TDadosConstrucaoCivil& c,
                          const std::string& grupo);

}  // namespace abrasf
}  // namespace nfse_legacy

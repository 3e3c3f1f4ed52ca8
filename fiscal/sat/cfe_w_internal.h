// What the CF-e and cancellation writers share inside fiscal/sat.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/gerador_opcoes.h"

namespace dfe {
class TGerador;
}

namespace sat::detail {

inline constexpr const char* kConteudoInvalido = "Conteúdo inválido";
inline constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";

// A layout version as "0.08".
std::string VersaoTexto(Currency versao);
// The Id attribute of a regenerated document: a key held as digits gets its "CFe" prefix
// back, as the device writes it; any other text stays.
std::string IdDocumento(const std::string& id);
// "#CFe" + the key's digits, the reference of the signed infCFe; "" without digits.
std::string URIReferencia(const std::string& id);
// The two-digit CST, including the members the older converters leave without text.
std::string ICMSCSTTexto(dfe::TCSTIcms cst);
// One obsFisco group per entry (attribute xCampo trimmed and escaped), with the occurrence
// alert over 10 entries and the checks of xCampo.
void ListaObsFisco(dfe::TGerador& g, const TobsFiscoCollection& lista, const char* idLista,
                   const char* idGrupo, const char* idTexto);
// The signature block after infCFe when the option allows, its URI set from `id` first.
void AnexarAssinatura(dfe::TGerador& g, const TGeradorOpcoes& opcoes, TSignature& assinatura,
                      const std::string& id);

}  // namespace sat::detail

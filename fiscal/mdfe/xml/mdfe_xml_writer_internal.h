// Texts and formats the MDF-e writer's files share; never included from another module.
#pragma once

#include <string>

namespace mdfe::escrita {

inline constexpr const char* kConteudoInvalido = "Conteúdo inválido";
inline constexpr const char* kNenhumValor = "Nenhum valor informado";
inline constexpr const char* kMaximoOcorrencias =
    "Número de ocorrências maior que o máximo permitido - Máximo ";

// "3.00": two decimals and a point.
std::string VersaoTexto(double versao);
// YYYY-MM-DDThh:mm:ss.
std::string DataHoraSemFuso(double dt);

}  // namespace mdfe::escrita

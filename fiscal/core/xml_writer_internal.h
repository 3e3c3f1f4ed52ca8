// The field rules shared by the typed writer (xml_writer.cpp) and the text-based writer
// (gerador.cpp): formatting by field kind, the empty-value flag and the alerts, in the order
// they are recorded. Not for use outside fiscal/core.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"

namespace dfe {

class TValorCampo;

namespace campo {

inline constexpr const char* kNenhumValor = "Nenhum valor informado";
inline constexpr const char* kTamanhoMenor = "Tamanho menor que o mínimo permitido";
inline constexpr const char* kTamanhoMaior = "Tamanho maior que o máximo permitido";
inline constexpr const char* kConteudoInvalido = "Conteúdo inválido";

struct TRegras {
  // The text-based writer: its own set of kinds without text, and a one-character text
  // already counts as shorter than the minimum.
  bool legado = false;
  char decimalChar = '.';
  bool suprimirDecimais = false;
};

struct TCampo {
  std::string texto;                 // what the element holds, before text cleaning
  bool vazio = false;                // the empty-value flag
  std::vector<std::string> alertas;  // messages, in the order they are recorded
};

// Steps 2 to 4 of a typed field: format `valor` by `tipo`, set the empty-value flag, and
// collect the content and size alerts. Never raises.
TCampo Formatar(TRUViTipoCampo tipo, int min, int max, int ocorrencias, const TValorCampo& valor,
                const TRegras& regras);

}  // namespace campo
}  // namespace dfe

// Helpers and shared tables of the bank layouts of this module (boleto/ and boleto/bancos/).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace boleto {

// Left-filled with zeros to n characters; a longer text keeps its first n.
std::string ZerosEsquerda(const std::string& s, int n);
// The text without its leading zeros.
std::string SemZerosEsquerda(const std::string& s);
// StrToIntDef(Trim(s), def).
int InteiroDef(const std::string& s, int def);

// One motive of a bank's motive table.
struct TMotivo {
  int Codigo;
  std::string_view Texto;
};
struct TMotivoLetra {
  std::string_view Codigo;
  std::string_view Texto;
};

// The row of `codigo`, or nullptr.
const TMotivo* ProcurarMotivo(std::span<const TMotivo> tabela, int codigo);
const TMotivoLetra* ProcurarMotivo(std::span<const TMotivoLetra> tabela, std::string_view codigo);

// The text of an unlisted motive: the motive zero-padded to `largura` digits followed by
// `sufixo` (" - Outros Motivos" in most banks).
std::string MotivoNaoListado(int motivo, int largura,
                             std::string_view sufixo = " - Outros Motivos");

// The rejection motives of the FEBRABAN CNAB 240 return (codes 1 to 99, without prefix),
// and its letter codes A1 to A9 and B1 to B5, which several banks' tables share.
extern const std::span<const TMotivo> kMotivosRejeicaoFebraban;
extern const std::span<const TMotivoLetra> kMotivosRejeicaoFebrabanLetras;
// The liquidation and write-off channels of the FEBRABAN CNAB 240 return.
extern const std::span<const TMotivo> kCanaisLiquidacaoFebraban;
// The tariff motives of the FEBRABAN CNAB 240 return (1 to 20).
extern const std::span<const TMotivo> kMotivosTarifaFebraban;

}  // namespace boleto

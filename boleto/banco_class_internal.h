// Helpers and shared tables of the bank layouts of this module (boleto/ and boleto/bancos/).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "boleto/cnab.h"
#include "platform/rtl/string_list.h"

namespace boleto {

// Left-filled with zeros to n characters; a longer text keeps its first n.
std::string ZerosEsquerda(const std::string& s, int n);
// The text without its leading zeros.
std::string SemZerosEsquerda(const std::string& s);
// StrToIntDef(Trim(s), def).
int InteiroDef(const std::string& s, int def);
// A CNPJ/CPF as the records write it: letters and digits, upper-cased.
std::string Documento(const std::string& s);
// The message lines `de` to `ate` (1-based) of a title, each blank-padded and cut to 40
// characters, joined; a missing line is 40 blanks.
std::string LinhasMensagem(const rtl::TStringList& mensagem, int de, int ate);
class TRUViTitulo;
// The amounts of a FEBRABAN segment U of a CNAB 240 return, columns 18-137 with two implied
// decimals: interest, discount, rebate, IOF, paid, received, other expenses, other credits.
void LerValoresSegmentoU(std::string_view linha, TRUViTitulo& titulo);
// Marks of a CNAB 240 record (record type at column 8, segment at column 14 for details) and
// of a CNAB 400 record (record type at column 1).
constexpr std::array<TMarcaCnab, 3> Marca240(char tipo, char segmento = 0, int coluna3 = 0, char valor3 = 0) {
  return {TMarcaCnab{8, tipo}, TMarcaCnab{segmento ? 14 : 0, segmento}, TMarcaCnab{coluna3, valor3}};
}
constexpr std::array<TMarcaCnab, 3> Marca400(char tipo, int coluna2 = 0, char valor2 = 0) {
  return {TMarcaCnab{1, tipo}, TMarcaCnab{coluna2, valor2}, TMarcaCnab{}};
}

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

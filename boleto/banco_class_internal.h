// Helpers and shared tables of the bank layouts of this module (boleto/ and boleto/bancos/).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "boleto/boleto_tipos.h"
#include "boleto/cnab.h"
#include "platform/brasil/calc_digito.h"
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
class TRUViBancoClass;
class TRUViTitulo;
struct TRUViSacado;
// The own number of a CNAB 240 segment P: the bank's printed own-number field without its "-",
// or the own number as it stands when it is all zeros.
std::string NossoNumeroSemHifen(TRUViBancoClass& banco, TRUViTitulo& titulo);
// The emission code of a segment P: "2" the client, "1" the bank, "3" the bank again, "4" the
// bank not again; empty (a blank in the record) for the kind no code stands for.
std::string CodigoEmissao240(TRUViResponEmissao responsavel);
// A payer whose document has 12 or more letters and digits is a company, else a person.
void PessoaPeloDocumento(TRUViSacado& sacado);
// The amounts of a FEBRABAN segment U of a CNAB 240 return, columns 18-137 with two implied
// decimals: interest, discount, rebate, IOF, paid, received, other expenses, other credits.
void LerValoresSegmentoU(std::string_view linha, TRUViTitulo& titulo);
// The title as a refusal names it: "título <NumeroDocumento or SeuNumero> (nosso número <n>)".
std::string IdentificacaoTitulo(TRUViTitulo& titulo);
// A day count of `titulo` zero-filled to `largura` digits for a remittance record, taken from
// the title's `campo` (DiasDeProtesto, DataBaixa...). A count below zero or wider than the field
// raises ERUViBoleto naming the title and the field: 120 days are never sent as 12.
std::string DiasCnab(TRUViTitulo& titulo, int64_t dias, int largura, std::string_view campo);
// The movement code `codigo` (TipoOcorrenciaToCodRemessa) of the title's occurrence in a
// remittance of `banco`: "01" registers a title, so another occurrence that the bank has no code
// for (its table gives "01") raises ERUViBoleto naming the title rather than register it anew.
std::string MovimentoDoTitulo(TRUViTitulo& titulo, const std::string& codigo, const std::string& banco);
// Marks of a CNAB 240 record (record type at column 8, segment at column 14 for details) and
// of a CNAB 400 record (record type at column 1).
constexpr std::array<TMarcaCnab, 3> Marca240(char tipo, char segmento = 0, int coluna3 = 0, char valor3 = 0) {
  return {TMarcaCnab{8, tipo}, TMarcaCnab{segmento ? 14 : 0, segmento}, TMarcaCnab{coluna3, valor3}};
}
constexpr std::array<TMarcaCnab, 3> Marca400(char tipo, int coluna2 = 0, char valor2 = 0) {
  return {TMarcaCnab{1, tipo}, TMarcaCnab{coluna2, valor2}, TMarcaCnab{}};
}

// The records of the FEBRABAN standard CNAB 240 layout for collection that the base writes, and
// that the banks whose records keep those positions share.
// File header, CNAB 240 — FEBRABAN standard layout for collection.
inline constexpr TCampoCnab kHeaderArquivoFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 32, '9', "Número de inscrição da empresa"},
    {33, 52, 'X', "Código do convênio no banco"},
    {53, 57, '9', "Agência mantenedora da conta"},
    {58, 58, 'X', "Dígito verificador da agência"},
    {59, 70, '9', "Número da conta corrente"},
    {71, 71, 'X', "Dígito verificador da conta"},
    {72, 72, 'X', "Dígito verificador da agência/conta"},
    {73, 102, 'X', "Nome da empresa"},
    {103, 132, 'X', "Nome do banco"},
    {133, 142, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {143, 143, '9', "Código remessa/retorno"},
    {144, 151, '9', "Data de geração do arquivo"},
    {152, 157, '9', "Hora de geração do arquivo"},
    {158, 163, '9', "Número sequencial do arquivo"},
    {164, 166, '9', "Número da versão do layout do arquivo"},
    {167, 171, '9', "Densidade de gravação do arquivo"},
    {172, 191, 'X', "Para uso reservado do banco"},
    {192, 211, 'X', "Para uso reservado da empresa"},
    {212, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Batch header, CNAB 240 — same layout.
inline constexpr TCampoCnab kHeaderLoteFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 9, 'X', "Tipo de operação"},
    {10, 11, '9', "Tipo de serviço"},
    {12, 13, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {14, 16, '9', "Número da versão do layout do lote"},
    {17, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 18, '9', "Tipo de inscrição da empresa"},
    {19, 33, '9', "Número de inscrição da empresa"},
    {34, 53, 'X', "Código do convênio no banco"},
    {54, 58, '9', "Agência mantenedora da conta"},
    {59, 59, 'X', "Dígito verificador da agência"},
    {60, 71, '9', "Número da conta corrente"},
    {72, 72, 'X', "Dígito verificador da conta"},
    {73, 73, 'X', "Dígito verificador da agência/conta"},
    {74, 103, 'X', "Nome da empresa"},
    {104, 143, 'X', "Mensagem 1"},
    {144, 183, 'X', "Mensagem 2"},
    {184, 191, '9', "Número remessa/retorno"},
    {192, 199, '9', "Data de gravação remessa/retorno"},
    {200, 207, '9', "Data do crédito"},
    {208, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Batch trailer, CNAB 240 — same layout.
inline constexpr TCampoCnab kTrailerLoteFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de registros do lote"},
    {24, 29, '9', "Quantidade de títulos em cobrança simples"},
    {30, 46, '9', "Valor total dos títulos em carteiras simples"},
    {47, 52, '9', "Quantidade de títulos em cobrança vinculada"},
    {53, 69, '9', "Valor total dos títulos em carteiras vinculadas"},
    {70, 75, '9', "Quantidade de títulos em cobrança caucionada"},
    {76, 92, '9', "Valor total dos títulos em carteiras caucionadas"},
    {93, 98, '9', "Quantidade de títulos em cobrança descontada"},
    {99, 115, '9', "Valor total dos títulos em carteiras descontadas"},
    {116, 123, 'X', "Número do aviso de lançamento"},
    {124, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// File trailer, CNAB 240 — same layout.
inline constexpr TCampoCnab kTrailerArquivoFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 17, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {18, 23, '9', "Quantidade de lotes do arquivo"},
    {24, 29, '9', "Quantidade de registros do arquivo"},
    {30, 35, '9', "Quantidade de contas para conciliação"},
    {36, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Gives a field back the value it had when this was made, on every way out of the scope.
template <class T>
class TRestaurar {
public:
  explicit TRestaurar(T& campo) : campo_(campo), antes_(campo) {}
  ~TRestaurar() { campo_ = antes_; }
  TRestaurar(const TRestaurar&) = delete;
  TRestaurar& operator=(const TRestaurar&) = delete;

private:
  T& campo_;
  T antes_;
};

// One especie of a bank's table: the abbreviation and the code its records write for it.
struct TEspecieBanco {
  std::string_view Sigla;
  std::string_view Codigo;
};
// The row of `sigla` (compared exactly), or nullptr.
const TEspecieBanco* ProcurarEspecie(std::span<const TEspecieBanco> tabela, std::string_view sigla);

// The amounts of a CNAB 400 return detail that the Bradesco-shaped layouts share, with two
// implied decimals: document 153-165, IOF 215-227, rebate 228-240, discount 241-253, received
// 254-266, interest 267-279, other credits 280-292.
void LerValoresDetalhe400(std::string_view linha, TRUViTitulo& titulo);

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

// The two check digits of the ASBACE key over a text of digits (Banrisul weighs its own number
// alone with them too): the module-10 digit (weights 2 and 1 from the right), then the
// module-11 digit (weights 2 to 7) of the text and that digit, 0 for a remainder of 0 and 11 −
// remainder above 1; a remainder of 1 raises the first digit by one (9 turns to 0) and the
// second is taken again. A non-digit raises rtl::EConvertError.
std::string DigitosASBACE(brasil::TRUViCalcDigito& modulo, const std::string& digitos);
// The 25-digit ASBACE key that fills the free field of the barcode: the 23-digit `base` and its
// two check digits. A base of another length raises ERUViBoleto naming `banco` and the base:
// the key is not cut nor padded into another one.
std::string ChaveASBACE(brasil::TRUViCalcDigito& modulo, const std::string& base, const std::string& banco);
// A key in groups of four characters and a last one, single blanks between the seven groups
// ("0000 0001 ... 7"); six blanks for an empty key.
std::string ASBACEAgrupado(const std::string& chave);

// The rejection motives of the FEBRABAN CNAB 240 return (codes 1 to 99, without prefix),
// and its letter codes A1 to A9 and B1 to B5, which several banks' tables share.
extern const std::span<const TMotivo> kMotivosRejeicaoFebraban;
extern const std::span<const TMotivoLetra> kMotivosRejeicaoFebrabanLetras;
// The liquidation and write-off channels of the FEBRABAN CNAB 240 return.
extern const std::span<const TMotivo> kCanaisLiquidacaoFebraban;
// The tariff motives of the FEBRABAN CNAB 240 return (1 to 20).
extern const std::span<const TMotivo> kMotivosTarifaFebraban;

}  // namespace boleto

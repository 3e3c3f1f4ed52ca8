// Helpers and shared tables of the bank layouts of this module (boleto/ and boleto/bancos/).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "boleto/banco_class.h"
#include "boleto/boleto_tipos.h"
#include "boleto/cnab.h"
#include "platform/brasil/calc_digito.h"
#include "platform/rtl/string_list.h"

namespace boleto {

// Left-filled with zeros to n characters; a longer text keeps its first n.
std::string ZerosEsquerda(const std::string& s, int n);
// `nome` inside `pasta` (joined with "/"); `nome` alone when `pasta` is empty.
std::string CaminhoArquivo(const std::string& pasta, const std::string& nome);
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
class TRUViBoleto;
class TRUViCedente;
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
// Safra's rejection motives (1 to 99 and 115, "001-MOEDA INVÁLIDA"), which its layout through
// Bradesco words in its own way.
extern const std::span<const TMotivo> kMotivosRejeicaoSafra;

// Tables made of parts: the rows of each part in order. For code tables the first matching row
// wins, so a bank's own rows put first override the rows it shares with other banks.
template <class T, std::size_t... N>
constexpr std::array<T, (N + ...)> Juntar(const std::array<T, N>&... partes) {
  std::array<T, (N + ...)> out{};
  std::size_t i = 0;
  ((std::copy(partes.begin(), partes.end(), out.begin() + static_cast<std::ptrdiff_t>(i)), i += N), ...);
  return out;
}

// The remainder mod 11 of the digits of `digitos` weighed from the right with 9, 8 ... 2 and again
// 9 (`descendente`), or with 2, 3 ... 9 and again 2; every character counts as its code minus "0".
int RestoModulo11(const std::string& digitos, bool descendente);
// Bradesco's own-number digit, which the banks on its rules share: module 11 with weights 2 to 7
// from the right over carteira and own number; remainder 1 gives "P", 0 gives "0".
std::string DigitoBradesco(brasil::TRUViCalcDigito& modulo, const std::string& carteiraNossoNumero);
// The fine as a percentage: a fixed fine (MultaValorFixo) is that share of the document's value, 0
// for a document without value.
double PercentualDaMulta(const TRUViTitulo& titulo);
// The four characters of the two CNAB 400 instructions of the layouts on Bradesco's rules: with a
// protest after the due date, Instrucao1 ("06" when empty) and the days to it; "9999" for the
// movement code "31"; with a write-off after the due date, Instrucao2 and the days to it; else
// Instrucao1 and Instrucao2. Days that do not fit two digits raise ERUViBoleto.
std::string InstrucoesBradesco400(TRUViBancoClass& banco, TRUViTitulo& titulo);
// The digits of `texto` as a number (leading zeros dropped, "0" for none) zero-filled to `largura`;
// a longer number keeps every digit, so that a record refuses it rather than cut it, and a text
// past the range of an integer never turns into 0.
std::string NumeroDeDigitos(const std::string& texto, int largura);

// The title's position (from 0) in its component's list; -1 when it is not there.
int IndiceTitulo(TRUViTitulo& titulo);
// Left-filled with blanks to n characters; a longer text keeps its first n.
std::string BrancosEsquerda(const std::string& s, int n);
std::string Brancos(int n);
// A check digit the records fill with "0" when it is missing.
std::string DigitoOuZero(const std::string& digito);
// The bank's code of the especie, or the especie itself when the table has no row for it.
std::string CodigoEspecie(std::span<const TEspecieBanco> tabela, const std::string& especie);

// --- The layouts of CrediSIS, Ailos and Banco da Amazônia ------------------------------
// Their CNAB 240 records keep the FEBRABAN positions, their CNAB 400 records and return
// details those of the "convênio" layout that both CrediSIS and Ailos write, and CrediSIS and
// Banco da Amazônia share their occurrence and motive codes.

// Segment P, CNAB 240 — FEBRABAN standard layout for collection, emission and distribution
// of the boleto as the two-digit code these banks write.
inline constexpr TCampoCnab kSegmentoPFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 22, '9', "Agência mantenedora da conta"},
    {23, 23, 'X', "Dígito verificador da agência"},
    {24, 35, '9', "Número da conta corrente"},
    {36, 36, 'X', "Dígito verificador da conta"},
    {37, 37, 'X', "Dígito verificador da agência/conta"},
    {38, 57, 'X', "Identificação do título no banco"},
    {58, 58, '9', "Código da carteira"},
    {59, 59, '9', "Forma de cadastramento do título no banco"},
    {60, 60, 'X', "Tipo de documento"},
    {61, 62, '9', "Identificação da emissão e da distribuição do boleto"},
    {63, 77, 'X', "Número do documento de cobrança"},
    {78, 85, '9', "Data de vencimento do título"},
    {86, 100, '9', "Valor nominal do título"},
    {101, 105, '9', "Agência encarregada da cobrança"},
    {106, 106, 'X', "Dígito verificador da agência"},
    {107, 108, 'X', "Espécie do título"},
    {109, 109, 'X', "Identificação de título aceito/não aceito"},
    {110, 117, '9', "Data da emissão do título"},
    {118, 118, '9', "Código do juros de mora"},
    {119, 126, '9', "Data do juros de mora"},
    {127, 141, '9', "Juros de mora por dia/taxa"},
    {142, 142, '9', "Código do desconto 1"},
    {143, 150, '9', "Data do desconto 1"},
    {151, 165, '9', "Valor/percentual a ser concedido"},
    {166, 180, '9', "Valor do IOF a ser recolhido"},
    {181, 195, '9', "Valor do abatimento"},
    {196, 220, 'X', "Identificação do título na empresa"},
    {221, 221, '9', "Código para protesto"},
    {222, 223, '9', "Número de dias para protesto"},
    {224, 224, '9', "Código para baixa/devolução"},
    {225, 227, '9', "Número de dias para baixa/devolução"},
    {228, 229, '9', "Código da moeda"},
    {230, 239, '9', "Número do contrato da operação de crédito"},
    {240, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment Q, CNAB 240 — same layout.
inline constexpr TCampoCnab kSegmentoQFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Tipo de inscrição do pagador"},
    {19, 33, '9', "Número de inscrição do pagador"},
    {34, 73, 'X', "Nome do pagador"},
    {74, 113, 'X', "Endereço do pagador"},
    {114, 128, 'X', "Bairro do pagador"},
    {129, 133, '9', "CEP do pagador"},
    {134, 136, '9', "Sufixo do CEP do pagador"},
    {137, 151, 'X', "Cidade do pagador"},
    {152, 153, 'X', "Unidade da federação do pagador"},
    {154, 154, '9', "Tipo de inscrição do sacador/avalista"},
    {155, 169, '9', "Número de inscrição do sacador/avalista"},
    {170, 209, 'X', "Nome do sacador/avalista"},
    {210, 212, '9', "Código do banco correspondente na compensação"},
    {213, 232, 'X', "Nosso número no banco correspondente"},
    {233, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment R, CNAB 240 — same layout.
inline constexpr TCampoCnab kSegmentoRFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Código do desconto 2"},
    {19, 26, '9', "Data do desconto 2"},
    {27, 41, '9', "Valor/percentual a ser concedido"},
    {42, 42, '9', "Código do desconto 3"},
    {43, 50, '9', "Data do desconto 3"},
    {51, 65, '9', "Valor/percentual a ser concedido"},
    {66, 66, '9', "Código da multa"},
    {67, 74, '9', "Data da multa"},
    {75, 89, '9', "Valor/percentual a ser aplicado"},
    {90, 99, 'X', "Informação ao pagador"},
    {100, 139, 'X', "Mensagem 3"},
    {140, 179, 'X', "Mensagem 4"},
    {180, 199, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {200, 207, '9', "Código de ocorrência do pagador"},
    {208, 210, '9', "Código do banco na conta do débito"},
    {211, 215, '9', "Código da agência do débito"},
    {216, 216, 'X', "Dígito verificador da agência do débito"},
    {217, 228, '9', "Conta corrente para débito"},
    {229, 230, 'X', "Dígitos verificadores da conta e da agência/conta do débito"},
    {231, 231, '9', "Aviso para débito automático"},
    {232, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Segment S (messages), CNAB 240 — same layout, print kind 3.
inline constexpr TCampoCnab kSegmentoSFebraban240[] = {
    {1, 3, '9', "Código do banco na compensação"},
    {4, 7, '9', "Lote de serviço"},
    {8, 8, '9', "Tipo de registro"},
    {9, 13, '9', "Número sequencial do registro no lote"},
    {14, 14, 'X', "Código do segmento do registro detalhe"},
    {15, 15, 'X', "Uso exclusivo FEBRABAN/CNAB"},
    {16, 17, '9', "Código de movimento remessa"},
    {18, 18, '9', "Identificação da impressão"},
    {19, 58, 'X', "Mensagem 5"},
    {59, 98, 'X', "Mensagem 6"},
    {99, 138, 'X', "Mensagem 7"},
    {139, 178, 'X', "Mensagem 8"},
    {179, 218, 'X', "Mensagem 9"},
    {219, 240, 'X', "Uso exclusivo FEBRABAN/CNAB"},
};

// Header (type 0), CNAB 400 — the "convênio" collection layout of CrediSIS and Ailos.
inline constexpr TCampoCnab kHeaderConvenio400[] = {
    {1, 1, '9', "Identificação do registro header"},
    {2, 2, '9', "Tipo de operação"},
    {3, 9, 'X', "Identificação por extenso do tipo de operação"},
    {10, 11, '9', "Identificação do tipo de serviço"},
    {12, 26, 'X', "Identificação por extenso do tipo de serviço"},
    {27, 30, '9', "Prefixo da agência"},
    {31, 31, 'X', "Dígito verificador do prefixo da agência"},
    {32, 39, '9', "Número da conta corrente"},
    {40, 40, 'X', "Dígito verificador da conta corrente"},
    {41, 46, '9', "Número do convenente líder"},
    {47, 76, 'X', "Nome do cedente"},
    {77, 94, 'X', "Código e nome do banco"},
    {95, 100, '9', "Data da gravação"},
    {101, 107, '9', "Sequencial da remessa"},
    {108, 129, 'X', "Complemento do registro"},
    {130, 136, 'X', "Número do convênio líder"},
    {137, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Sequencial do registro"},
};

// Detail, CNAB 400 — same layout, in parts: columns 1-31 and 102-400 are those of both details,
// 32-101 those of the detail of a convênio of 7 digits (type 7); CrediSIS's detail of a shorter
// convênio (type 1) has its own.
inline constexpr auto kDetalheConvenio400Inicio = std::to_array<TCampoCnab>({
    {1, 1, '9', "Identificação do registro detalhe"},
    {2, 3, '9', "Tipo de inscrição do cedente"},
    {4, 17, '9', "Número do CPF/CNPJ do cedente"},
    {18, 21, '9', "Prefixo da agência"},
    {22, 22, 'X', "Dígito verificador do prefixo da agência"},
    {23, 30, '9', "Número da conta corrente do cedente"},
    {31, 31, 'X', "Dígito verificador da conta corrente"},
});
inline constexpr auto kDetalhe7Convenio400Meio = std::to_array<TCampoCnab>({
    {32, 38, 'X', "Número do convênio de cobrança do cedente"},
    {39, 63, 'X', "Código de controle da empresa"},
    {64, 80, '9', "Nosso número"},
    {81, 82, '9', "Número da prestação"},
    {83, 84, '9', "Grupo de valor"},
    {85, 87, 'X', "Complemento do registro"},
    {88, 88, 'X', "Indicativo de mensagem ou sacador/avalista"},
    {89, 91, 'X', "Prefixo do título"},
    {92, 94, '9', "Variação da carteira"},
    {95, 95, '9', "Conta caução"},
    {96, 101, '9', "Número do borderô"},
});
inline constexpr auto kDetalheConvenio400Fim = std::to_array<TCampoCnab>({
    {102, 106, 'X', "Tipo de cobrança"},
    {107, 108, '9', "Carteira de cobrança"},
    {109, 110, '9', "Comando"},
    {111, 120, 'X', "Seu número/número do título atribuído pelo cedente"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Número do banco"},
    {143, 146, '9', "Prefixo da agência cobradora"},
    {147, 147, 'X', "Dígito verificador do prefixo da agência cobradora"},
    {148, 149, 'X', "Espécie de título"},
    {150, 150, 'X', "Aceite do título"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Instrução codificada"},
    {159, 160, '9', "Instrução codificada"},
    {161, 173, '9', "Juros de mora por dia de atraso"},
    {174, 179, '9', "Data limite para concessão de desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número do CNPJ ou CPF do sacado"},
    {235, 271, 'X', "Nome do sacado"},
    {272, 274, 'X', "Complemento do registro"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do endereço do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF da cidade do sacado"},
    {352, 391, 'X', "Observações/mensagem ou sacador/avalista"},
    {392, 393, 'X', "Número de dias para protesto"},
    {394, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Sequencial de registro"},
});
inline constexpr auto kDetalhe7Convenio400 =
    Juntar(kDetalheConvenio400Inicio, kDetalhe7Convenio400Meio, kDetalheConvenio400Fim);

// Fine record (type 5), CNAB 400 — same layout.
inline constexpr TCampoCnab kMulta5Convenio400[] = {
    {1, 1, '9', "Identificação do registro transação"},
    {2, 3, '9', "Tipo de serviço"},
    {4, 4, '9', "Código da multa"},
    {5, 10, '9', "Data de início da cobrança da multa"},
    {11, 22, '9', "Valor ou percentual da multa"},
    {23, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
inline constexpr TCampoCnab kTrailerConvenio400[] = {
    {1, 1, '9', "Identificação do registro trailer"},
    {2, 394, 'X', "Complemento do registro"},
    {395, 400, '9', "Número sequencial do registro no arquivo"},
};

// The CNAB 240 records of the three banks; Ailos adds segment S.
inline constexpr auto kRegistros240Convenio = std::to_array<TRegistroCnab>({
    {"Header de arquivo", 240, Marca240('0'), kHeaderArquivoFebraban240},
    {"Header de lote", 240, Marca240('1'), kHeaderLoteFebraban240},
    {"Segmento P", 240, Marca240('3', 'P'), kSegmentoPFebraban240},
    {"Segmento Q", 240, Marca240('3', 'Q'), kSegmentoQFebraban240},
    {"Segmento R", 240, Marca240('3', 'R'), kSegmentoRFebraban240},
    {"Trailer de lote", 240, Marca240('5'), kTrailerLoteFebraban240},
    {"Trailer de arquivo", 240, Marca240('9'), kTrailerArquivoFebraban240},
});

// The movement codes of the CNAB 400 detail (positions 109-110) of the "convênio" layout; what no
// row lists is written "01" and reads as a registration. CrediSIS puts its own rows first.
inline constexpr auto kMovimentos400Convenio = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarControleParticipante),
    Ocorrencia(8, toRemessaAlterarNumeroControle),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(10, toRemessaCancelarInstrucaoProtesto),
    Ocorrencia(11, toRemessaDispensarJuros),
    Ocorrencia(12, toRemessaAlterarNomeEnderecoSacado),
    Ocorrencia(31, toRemessaOutrasOcorrencias),
    Ocorrencia(32, toRemessaCancelarDesconto),
});

// The issuer field printed on the boleto: agency "-" agency digit "/" the account as a number
// (leading zeros dropped, 0 when it is not one) "-" account digit; `separador` between them.
std::string CampoAgenciaConta(const TRUViCedente& cedente, std::string_view separador = "/");

// The two-digit emission and distribution code of segment P (positions 61-62): "22" the client
// emits, "11" the bank, "41" the bank again, "52" the bank not again. The bank's pre-emitted
// boleto has no code: rtl::Exception naming the field, as a blank would shorten the record.
std::string EmissaoDistribuicao240(TRUViResponEmissao responsavel, const std::string& banco);

// The field of `campos` that holds column `coluna`.
const TCampoCnab& CampoDaColuna(std::span<const TCampoCnab> campos, int coluna);

// The issuer's inscription kind of a CNAB 240 header (column 18): "1" a person, "2" a company.
// Any other kind has no code: ERUViBoleto naming the field, as a blank would shorten the record.
std::string InscricaoCedente240(const TRUViCedente& cedente, const std::string& banco);

// A count of days for `campo`, a numeric field of a record table; a count of more digits than the
// field has raises ERUViBoleto naming the title's `propriedade` and the field, as a cut count
// would protest or write the title off on another day.
std::string DiasQueCabem(int64_t dias, const TCampoCnab& campo, std::string_view propriedade);

// Return occurrences of CrediSIS and Banco da Amazônia, CNAB 240 (positions 16-17 of segment T):
// each code reads and is written as its type.
inline constexpr auto kOcorrencias240Convenio = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02 – Entrada confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03 – Entrada Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04 – Transferência de Carteira/Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05 – Transferência de Carteira/Baixa"),
    Ocorrencia(6, toRetornoLiquidado, "06 – Liquidação"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09 – Baixa"),
    Ocorrencia(11, toRetornoTituloEmSer, "11 – Títulos em Carteira (em ser)"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12 – Confirmação Recebimento Instrução de Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13 – Confirmação Recebimento Instrução de Cancelamento Abatimento"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14 – Confirmação Recebimento Instrução Alteração de Vencimento"),
    Ocorrencia(15, toRetornoBaixadoFrancoPagamento, "15 – Franco de Pagamento"),
    Ocorrencia(17, toRetornoLiquidadoSemRegistro, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19 – Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20 – Confirmação Recebimento Instrução de Sustação/Cancelamento de Protesto"),
    Ocorrencia(23, toRetornoEntradaEmCartorio, "23 – Remessa a Cartório"),
    Ocorrencia(24, toRetornoRetiradoDeCartorio, "24 – Retirada de Cartório e Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25 – Protestado e Baixado"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26 – Instrução Rejeitada"),
    Ocorrencia(27, toRetornoAlteracaoUsoCedente, "27 – Confirmação do Pedido de Alteração de Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28 – Débito de Tarifas/Custas"),
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29 – Ocorrências do Sacado"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30 – Alteração de Dados Rejeitada"),
    Ocorrencia(44, toRetornoChequeDevolvido, "44 – Título pago com cheque devolvido"),
    Ocorrencia(50, toRetornoChequePendenteCompensacao, "50 – Título pago com cheque pendente de compensação"),
});

// The same, CNAB 400 (positions 109-110 of the detail), as Banco da Amazônia reads them;
// CrediSIS puts its own rows before these.
inline constexpr auto kOcorrencias400Convenio = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Confirmação de Entrada de Título"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Comando recusado"),
    Ocorrencia(5, toRetornoLiquidadoSemRegistro, "05-Liquidado sem registro"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação Normal"),
    Ocorrencia(7, toRetornoLiquidadoPorConta, "07-Liquidação por Conta"),
    Ocorrencia(8, toRetornoLiquidadoSaldoRestante, "08-Liquidação por Saldo"),
    SoDescricao(9, "09-Baixa de Título"),
    Ocorrencia(10, toRetornoBaixaSolicitada, "10-Baixa Solicitada"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Titulos em Ser"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Alteração de Vencimento do Titulo"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoConfirmacaoAlteracaoJurosMora, "16-Confirmação de alteração de juros de mora"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de recebimento de instruções para protesto"),
    Ocorrencia(20, toRetornoDebitoEmConta, "20-Débito em Conta"),
    Ocorrencia(21, toRetornoNomeSacadoAlterado, "21-Alteração do Nome do Sacado"),
    Ocorrencia(22, toRetornoEnderecoSacadoAlterado, "22-Alteração do Endereço do Sacado"),
    Ocorrencia(23, toRetornoEntradaEmCartorio, "23-Indicação de encaminhamento a cartório"),
    Ocorrencia(24, toRetornoProtestoSustado, "24-Sustar Protesto"),
    Ocorrencia(25, toRetornoJurosDispensados, "25-Dispensar Juros"),
    Ocorrencia(28, toRetornoManutencaoTituloVencido, "28-Manutenção de titulo vencido"),
    Ocorrencia(31, toRetornoDescontoConcedido, "31-Conceder desconto"),
    Ocorrencia(32, toRetornoDescontoCancelado, "32-Não conceder desconto"),
    Ocorrencia(33, toRetornoDescontoRetificado, "33-Retificar desconto"),
    Ocorrencia(34, toRetornoAlterarDataDesconto, "34-Alterar data para desconto"),
    Ocorrencia(35, toRetornoRecebimentoInstrucaoAlterarJuros, "35-Cobrar multa"),
    Ocorrencia(36, toRetornoRecebimentoInstrucaoDispensarJuros, "36-Dispensar multa"),
    Ocorrencia(37, toRetornoDispensarIndexador, "37-Dispensar indexador"),
    Ocorrencia(38, toRetornoDispensarPrazoLimiteRecebimento, "38-Dispensar prazo limite para recebimento"),
    Ocorrencia(39, toRetornoAlterarPrazoLimiteRecebimento, "39-Alterar prazo limite para recebimento"),
    Ocorrencia(44, toRetornoChequeDevolvido, "44-Título pago com cheque devolvido"),
    Ocorrencia(46, toRetornoChequePendenteCompensacao, "46-Título pago com cheque, aguardando compensação"),
    Ocorrencia(72, toRetornoTipoCobrancaAlterado, "72-Alteração de tipo de cobrança"),
    Ocorrencia(96, toRetornoDespesasProtesto, "96-Despesas de Protesto"),
    Ocorrencia(97, toRetornoDespesasSustacaoProtesto, "97-Despesas de Sustação de Protesto"),
    Ocorrencia(98, toRetornoDebitoCustasAntecipadas, "98-Débito de Custas Antecipadas"),
});

// The description of the code a type is written as, or (a type only read) of the code it is read
// from; empty for a type without a row, whose default code describes another occurrence.
std::string DescricaoDoTipoListado(const TTabelaOcorrencias& tabela, TRUViLayoutRemessa layout,
                                   TRUViTipoOcorrencia tipo);

// Motives the two banks share, each text with its code: liquidation (7 rows, "01-Liquidação
// normal"), write-off (13 rows, "00-Solicitada pelo cliente"; code 15 reads "15-Título Excluído"
// in CNAB 240 and "15-Protestado" in CNAB 400), refused command (83 rows, "01-Identificação
// inválida"), entry confirmed (5 rows) and collection type changed (2 rows).
extern const std::span<const TMotivo> kMotivosLiquidacaoConvenio;
extern const std::span<const TMotivo> kMotivosComandoRecusadoConvenio;
extern const std::span<const TMotivo> kMotivosEntradaConfirmadaConvenio;
extern const std::span<const TMotivo> kMotivosTipoCobrancaConvenio;
std::string MotivoBaixaConvenio(TRUViLayoutRemessa layout, int motivo);
// The text of `motivo` in `tabela`, or empty.
std::string TextoMotivo(std::span<const TMotivo> tabela, int motivo);
// The code followed by "-" and the text of `motivo` in `tabela` (the FEBRABAN tables' wording),
// or empty.
std::string MotivoComCodigo(std::span<const TMotivo> tabela, int motivo);

// A motive field of a return detail into the title: the two characters as they stand ("00" when
// blank) and, beside them, the bank's description of the motive as a number; a field that is
// not a number is kept and described empty, and the reading goes on.
void AdicionarMotivoRetorno(TRUViBancoClass& banco, TRUViTitulo& titulo, std::string_view campo);

// How one bank's CNAB 240 return details differ from the others'.
struct TLeituraDetalhes240 {
  int InicioNossoNumero;
  int FimNossoNumero;
  // A segment other than T and U fills the title as U does (Ailos), or is passed over.
  bool OutrosSegmentosComoU;
  // A title without a document number takes its own number for one (CrediSIS).
  bool DocumentoDoNossoNumero;
};
// The titles of a CNAB 240 return: each segment T (record type 3) a new title, its U lines the
// amounts and dates; lines before the first T are passed over. Empties ListadeBoletos first.
void LerDetalhes240(TRUViBancoClass& banco, const TLinhasRetorno& retorno, const TLeituraDetalhes240& leitura);
// The file header of a CrediSIS or Banco da Amazônia CNAB 240 return: file date and number,
// the issuer's kind, and (LeCedenteRetorno) its name, document, convênio (columns 33 to
// `fimConvenio`, without leading zeros), agency and account. A file of another bank, or without
// LeCedenteRetorno another issuer's document, raise rtl::Exception.
void LerHeader240Convenio(TRUViBancoClass& banco, const TLinhasRetorno& retorno, int fimConvenio);

// How one bank's CNAB 400 return of the "convênio" layout differs from the others'.
struct TLeituraRetorno400 {
  int InicioCodigoCedente;  // the issuer code in the header
  int FimCodigoCedente;
  int InicioNumeroArquivo;  // the file number in the header
  int FimNumeroArquivo;
  std::string_view TiposDetalhe;  // the record types (column 1) of the details
  int InicioSeuNumero;            // first of its 25 columns
  int ColunaMotivo;               // first of the motive's two columns
  bool LiquidacaoComZeros;        // the liquidation code as the file has it ("06"), or "6"
  int InicioNossoNumero;
  int FimNossoNumero;
  int InicioValorRecebido;  // first of its 13 columns
  int TamanhoNossoNumero;   // the own-number size the details are read with
  // The issuer takes the header's data whatever LeCedenteRetorno says (Ailos); the convênio
  // is the issuer code too (CrediSIS, Banco da Amazônia).
  bool CedenteSempre;
  bool ConvenioDoCodigo;
  // Occurrences 85 and 86 bring a motive too (Credisan).
  bool MotivoEm85e86 = false;
};
// A CNAB 400 return: the header's bank (columns 77-79), agency and account (checked by
// ValidarDadosRetorno unless LeCedenteRetorno), file number and date; then one title per detail
// line. The layout sets the own-number size the details are read with.
void LerRetorno400Convenio(TRUViBancoClass& banco, const TLinhasRetorno& retorno, const TLeituraRetorno400& leitura);
// The reader of CrediSIS and Banco da Amazônia for the issuer's convênio: of 6 characters or
// fewer (trimmed), details of type 1 with an own number of 11 digits; longer, details of types 7
// and 1 with one of 10 in a size of 20.
const TLeituraRetorno400& LeituraConvenio400(const std::string& convenio);

// A CNAB 400 return whose readers take the issuer from its first detail: ERUViBoleto naming the
// file when it holds no line between the header and the trailer, rather than read the trailer
// as a detail.
void ExigirDetalheRetorno(const TRUViBoleto& boleto, const TLinhasRetorno& retorno);

// The dynamic PIX of a type-4 line of a Bradesco-shaped CNAB 400 return (URL 29-105, TXID 106-140)
// into the title read before it, when both are there.
void LerPixTransacao4(std::string_view linha, TRUViTitulo* titulo);

// The two instruction codes (4 digits) of a CNAB 400 detail of the Bradesco-shaped layouts for
// the title whose movement code is `movimento`: Instrucao1 ("06" for none) and the days to
// DataProtesto after the due date; else "9999" for movement 31; else Instrucao2 and the days to
// DataBaixa after the due date; else the two instructions. A count of days over 99 is refused.
std::string InstrucoesProtestoBaixa400(TRUViTitulo& titulo, const std::string& movimento);

}  // namespace boleto

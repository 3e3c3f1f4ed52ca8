// The codes stored in the invoice rows that every generator, send routine and console shares:
// nota.tipo (document type), nota.status (the row's life) and the values a freshly generated
// row starts with. The tables are nota, items_nota (by cod_nota), parcelas_nota and
// baixas_nota (by nota), and nota_referenciada, all keyed by nota.codigo, never by the
// document number. Plain constants; safe from any thread.
#pragma once

#include <string_view>

namespace emission {

// nota.tipo.
enum TTipoDocumento : int {
  tdNFSe = 1,     // service invoice
  tdNFe = 2,      // model 55
  tdNFCe = 4,     // model 65
  tdEnergia = 7,  // "Nota/Conta de energia elétrica"
  tdProdutorRural = 20,
  tdCFeSAT = 21,
};

// nota.status, compared as exact one-character texts.
inline constexpr std::string_view kStatusAberto = "A";      // generated or edited, not accepted
inline constexpr std::string_view kStatusAutorizada = "F";  // also offline contingency
inline constexpr std::string_view kStatusProcessamento = "P";
inline constexpr std::string_view kStatusDenegada = "D";
inline constexpr std::string_view kStatusCorrecao = "R";  // reopened for correction
inline constexpr std::string_view kStatusTimeOut = "X";
inline constexpr std::string_view kStatusCancelada = "C";
inline constexpr std::string_view kStatusInutilizada = "I";  // tipoenvio 6

// A generated row: status "A", an empty number, tipoenvio 1 (normal purpose), own issue,
// not yet reported to the maker's service.
inline constexpr int kTipoEnvioNormal = 1;
inline constexpr int kTipoEnvioInutilizacao = 6;
inline constexpr std::string_view kProprioTerceiroProprio = "0";
inline constexpr std::string_view kNaoSincronizado = "N";

}  // namespace emission

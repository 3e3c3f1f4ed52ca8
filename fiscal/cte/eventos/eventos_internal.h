// Helpers shared by the .cpp files of the CT-e event units: the typed reads of a node's
// children by local name, and the number and date readers of the event INI. Not for use
// outside fiscal/cte/eventos.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViXmlNode;
struct TFusoLido;
}

namespace cte::eventos {

// ---- Typed reads: a missing node reads as "", 0 or no date -----------------------------------

// The first child of `pai` with that local name; null when `pai` is null or has none.
const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* pai, const std::string& nome);
std::string Texto(const dfe::TRUViXmlNode* pai, const std::string& nome);
int Inteiro(const dfe::TRUViXmlNode* pai, const std::string& nome);
double Decimal(const dfe::TRUViXmlNode* pai, const std::string& nome, dfe::TRUViTipoCampo tipo);
rtl::Currency Moeda(const dfe::TRUViXmlNode* pai, const std::string& nome,
                    dfe::TRUViTipoCampo tipo);
// A bad date raises rtl::EConvertError.
rtl::TDateTime Data(const dfe::TRUViXmlNode* pai, const std::string& nome,
                    dfe::TRUViTipoCampo tipo);
// A date-time with its UTC offset, kept in `fuso`; a bad date raises rtl::EConvertError.
rtl::TDateTime DataHora(const dfe::TRUViXmlNode* pai, const std::string& nome,
                        dfe::TFusoLido& fuso);
// The digits of the text as an integer; 0 when there are none.
int InteiroDeTexto(const std::string& texto);

// ---- INI values ------------------------------------------------------------------------------

// "," and "." both mark decimals; when several appear only the last counts. Empty or no
// number: 0.
double LerNumero(const std::string& texto);
rtl::Currency LerMoeda(const std::string& texto);
// Empty or "0": 0. ISO 8601 (the wall-clock time as written), or the Brazilian date
// "dd/mm/yyyy[ hh:nn[:ss]]" with "/", "-" or "." between its parts. Anything else raises
// rtl::EConvertError.
rtl::TDateTime LerDataHora(const std::string& texto);
// A trimmed text of digits (with an optional sign) as a number; anything else gives `padrao`.
int64_t LerInteiro(const std::string& texto, int64_t padrao);

}  // namespace cte::eventos

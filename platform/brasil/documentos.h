// Check-digit validators of the Brazilian taxpayer numbers (CNPJ, CPF) and of GS1 trade item
// numbers (GTIN), shared by the ERP's procedures and the fiscal core. Pure functions, safe
// from any thread; they answer true or false and never raise.
#pragma once

#include <string>

namespace brasil {

// 14 characters once ".", "/" and "-" are removed; the first 12 digits or upper-case
// letters A-Z (the alphanumeric CNPJ), the last two digits equal to the modulo-11 check
// digits with weights 5..2,9..2 and 6..2,9..2, each character weighed by its code minus 48
// ("A" counts 17). Fourteen zeros are refused.
bool CNPJValido(const std::string& cnpj);

// 11 digits once "." and "-" are removed, the last two the modulo-11 check digits (weights
// 10..2 and 11..2). One digit repeated eleven times is refused.
bool CPFValido(const std::string& cpf);

// GTIN-8, -12, -13 or -14: digits only, the last the GS1 modulo-10 check digit (weights 3
// and 1 alternating from the digit before it).
bool GTINValido(const std::string& gtin);

// The GS1 prefix of the GTIN is in a range that GS1 has assigned: a member organisation's
// country range, the restricted-circulation ranges (020-029, 040-049, 200-299), the
// publication ranges (977-979), the coupon and refund ranges, the global office's ranges.
// The prefix is the first three digits of a GTIN-13 or GTIN-8, "0" and the first two of a
// GTIN-12 (as the GTIN-13 it becomes) and the three after the indicator digit of a GTIN-14.
// False for a text that is not 8, 12, 13 or 14 digits. The check digit is not looked at.
bool PrefixoGTINValido(const std::string& gtin);

}  // namespace brasil

// The state taxpayer registration (inscrição estadual) checked by the rule of the state that
// issued it: length, fixed prefixes and check digits. A pure function, safe from any thread;
// it answers true or false and never raises.
#pragma once

#include <string>

namespace brasil {

// `uf` is the state's abbreviation ("SP"; case ignored), an unknown one gives false. "ISENTO"
// (any case, blanks around it ignored) is valid in every state. Blanks and the separators
// ". - / ," are ignored; any character other than a digit (except the "P" that opens a
// São Paulo rural producer's registration) makes the registration invalid.
bool IEValida(const std::string& ie, const std::string& uf);

}  // namespace brasil

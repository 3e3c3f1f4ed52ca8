// What the INI reader and writer of the manifest share; never included from another module.
#pragma once

#include <string>

namespace mdfe::ini {

// prefix + n zero-padded to `largura` digits.
std::string Numerada(const std::string& prefixo, int n, int largura);
// The number of a carried document in its sections: 3 digits up to 999, 5 from 1000 on.
std::string NumeroDocumento(int d);
// The greatest number a width holds (9, 99, 999, 99999).
int MaximoDaLargura(int largura);

}  // namespace mdfe::ini

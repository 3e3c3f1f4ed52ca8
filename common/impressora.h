// The receipt-printer models that the ERP's settings name by a word.
#pragma once

#include <string>

namespace common {

// The model number of the word (EPSON 1, BEMATECH 2, DARUMA 3, VOX 4, DIEBOLD 5, EPSON P2 6,
// CUSTOM 7, STAR 8, ZJIANG 9, GPRINTER 10, DETECS 11, SUNMI 12, EXTERNO 13); 0 for any other
// word, "not supported". Words compare exactly: "epson" is not supported.
int ModeloImpressoraValido(const std::string& modelo);

}  // namespace common

// The receipt-printer models that the ERP's settings name by a word.
#pragma once

#include <string>

namespace common {

// The model number of the word (EPSON 1, BEMATECH 2, DARUMA 3, VOX 4, DIEBOLD 5, EPSON P2 6,
// CUSTOM 7, STAR 8, ZJIANG 9, GPRINTER 10, DETECS 11, SUNMI 12, EXTERNO 13); 0 for any other
// word, "not supported". Words compare exactly: "epson" is not supported.
int ModeloImpressoraValido(const std::string& modelo);

// Sets up and activates the receipt printer of TCad: the model of the word (a word that is
// not supported leaves the model as it was), the port "RAW:" + the printer's name (a CUPS
// queue taking raw data), 48 columns, paper cut after each receipt, 1 line between receipts,
// barcodes with their digits, line width `larguraLinhaBarras` and height `alturaBarras` (0
// the printer's own), QR code type `tipoQRCode` and module width `larguraModuloQRCode`
// (callers pass 0, 0, 2, 4). The printer is activated in every case; the result is false
// when `impressora` is empty or the word is not supported. posprinter::EPosPrinter from the
// activation reaches the caller.
bool ConfiguraImpressoraPOS(const std::string& impressora, const std::string& modelo,
                            int larguraLinhaBarras, int alturaBarras, int tipoQRCode,
                            int larguraModuloQRCode);

}  // namespace common

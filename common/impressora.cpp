#include "common/impressora.h"

#include "common/dados.h"
#include "platform/posprinter/pos_printer.h"

namespace common {

int ModeloImpressoraValido(const std::string& modelo) {
  static constexpr struct {
    const char* palavra;
    int numero;
  } kModelos[] = {{"EPSON", 1},   {"BEMATECH", 2},  {"DARUMA", 3},  {"VOX", 4},     {"DIEBOLD", 5},
                  {"EPSON P2", 6}, {"CUSTOM", 7},   {"STAR", 8},    {"ZJIANG", 9},  {"GPRINTER", 10},
                  {"DETECS", 11}, {"SUNMI", 12},    {"EXTERNO", 13}};
  for (const auto& m : kModelos)
    if (modelo == m.palavra) return m.numero;
  return 0;
}

bool ConfiguraImpressoraPOS(const std::string& impressora, const std::string& modelo,
                            int larguraLinhaBarras, int alturaBarras, int tipoQRCode,
                            int larguraModuloQRCode) {
  posprinter::TRUViPosPrinter& pos = Cad().RUViPosPrinter();
  bool ok = !impressora.empty();
  if (const int numero = ModeloImpressoraValido(modelo); numero > 0)
    pos.SetModelo(static_cast<posprinter::TPosPrinterModelo>(numero));
  else
    ok = false;
  pos.SetPorta("RAW:" + impressora);
  pos.SetColunasFonteNormal(48);
  pos.CortaPapel = true;
  pos.LinhasEntreCupons = 1;
  pos.ConfigBarras.MostrarCodigo = true;
  pos.ConfigBarras.LarguraLinha = larguraLinhaBarras;
  pos.ConfigBarras.Altura = alturaBarras;
  pos.ConfigQRCode.Tipo = tipoQRCode;
  pos.ConfigQRCode.LarguraModulo = larguraModuloQRCode;
  pos.Ativar();
  return ok;
}

}  // namespace common

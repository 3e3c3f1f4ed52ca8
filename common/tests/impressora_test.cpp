#include "common/impressora.h"

#include <gtest/gtest.h>

#include "common/dados.h"
#include "platform/posprinter/pos_printer.h"

namespace {

TEST(ModeloImpressoraValido, PalavrasExatasEmMaiusculas) {
  const struct {
    const char* palavra;
    int modelo;
  } kCasos[] = {{"EPSON", 1}, {"EPSON P2", 6}, {"DETECS", 11}, {"EXTERNO", 13},
                {"epson", 0}, {" EPSON", 0},   {"", 0},        {"ELGIN", 0}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.palavra);
    EXPECT_EQ(common::ModeloImpressoraValido(c.palavra), c.modelo);
  }
}

TEST(ConfiguraImpressoraPOS, ModeloPortaELayout) {
  common::TCad cad;
  posprinter::TRUViPosPrinter& pos = cad.RUViPosPrinter();
  EXPECT_TRUE(common::ConfiguraImpressoraPOS("Balcao", "EPSON P2", 3, 80, 2, 4));
  EXPECT_EQ(pos.Modelo(), posprinter::ppEscEpsonP2);
  EXPECT_EQ(pos.Porta(), "RAW:Balcao");
  EXPECT_EQ(pos.ColunasFonteNormal(), 48);
  EXPECT_TRUE(pos.CortaPapel);
  EXPECT_EQ(pos.LinhasEntreCupons, 1);
  EXPECT_TRUE(pos.ConfigBarras.MostrarCodigo);
  EXPECT_EQ(pos.ConfigBarras.LarguraLinha, 3);
  EXPECT_EQ(pos.ConfigBarras.Altura, 80);
  EXPECT_EQ(pos.ConfigQRCode.Tipo, 2);
  EXPECT_EQ(pos.ConfigQRCode.LarguraModulo, 4);
  EXPECT_TRUE(pos.Ativo());

  // A word in lower case is not supported: false, the model stays.
  EXPECT_FALSE(common::ConfiguraImpressoraPOS("Balcao", "epson", 0, 0, 2, 4));
  EXPECT_EQ(pos.Modelo(), posprinter::ppEscEpsonP2);
  // No printer name: false even with a supported model.
  EXPECT_FALSE(common::ConfiguraImpressoraPOS("", "BEMATECH", 0, 0, 2, 4));
  EXPECT_EQ(pos.Modelo(), posprinter::ppEscBematech);
}

}  // namespace

#include "printing/templates/danfe_fr.h"

#include <gtest/gtest.h>

#include "printing/tests/notas_teste.h"

namespace {
using namespace printing;
TEST(Scratch, Render) {
  nfe::TRUViNFe c;
  TRUViNFeDANFEFR d;
  d.SetRUViNFe(&c);
  teste::Carregar(c, teste::NotaAutorizada(60));
  d.FastFile() = std::string(QV_REPORT_DIR) + "/DANFeRetrato.fr3";
  d.SetPathPDF("/tmp/qv20out/");
  d.ImprimirDANFEPDF(nullptr);
  std::printf("%s\n", d.ArquivoPDF().c_str());
}
}  // namespace

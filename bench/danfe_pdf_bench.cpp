// A 100-item DANFE on the portrait template written as PDF (datasets filled, template laid
// out, pages drawn), next to the bare floor of the same document: each of its texts laid out
// by pango with the same font and width and drawn by cairo into a PDF of the same pages.
// scripts/bench holds the limit between the two (3x).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "platform/report/report_internal.h"
#include "platform/report/template.h"
#include "platform/rtl/streams.h"
#include "printing/templates/danfe_fr.h"
#include "bench/notas_bench.h"

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace {

struct TDanfe {
  nfe::TRUViNFe componente;
  printing::TRUViNFeDANFEFR danfe;
  nfe::TNFe nota = bench::NotaComItens(100);
  TDanfe() {
    danfe.SetRUViNFe(&componente);
    danfe.FastFile() = std::string(QV_SOURCE_DIR) + "/printing/templates/Report/DANFeRetrato.fr3";
  }
  std::size_t Pdf() {
    rtl::TMemoryStream stream;
    danfe.ImprimirDANFEPDF(stream, &nota);
    return static_cast<std::size_t>(stream.Size());
  }
};

void BM_DANFETemplatePDF100Itens(benchmark::State& state) {
  TDanfe d;
  for (auto _ : state) benchmark::DoNotOptimize(d.Pdf());
}
BENCHMARK(BM_DANFETemplatePDF100Itens)->Unit(benchmark::kMillisecond);

void BM_LayoutPangoCairoDosTextos(benchmark::State& state) {
  TDanfe d;
  d.Pdf();
  const report::TPreparedPages& pages = d.danfe.DataModule().frxReport().PreparedPages();
  for (auto _ : state) {
    bench::DesenharTextos(pages);
  }
}
BENCHMARK(BM_LayoutPangoCairoDosTextos)->Unit(benchmark::kMillisecond);

}  // namespace

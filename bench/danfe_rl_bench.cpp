// A 500-item banded portrait DANFE written as PDF (form built, bands laid out into pages,
// pages drawn), per page, next to the bare floor of the same pages: each of their texts laid
// out by pango with the same font and width and drawn by cairo into a PDF, per page.
// scripts/bench holds the limit between the two (3x).
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "platform/report/report_internal.h"
#include "platform/rtl/streams.h"
#include "printing/banded/danfe_rl.h"
#include "printing/banded/danfe_rl_retrato.h"
#include "bench/notas_bench.h"

namespace {

struct TDanfe {
  nfe::TRUViNFe componente;
  printing::TRUViNFeDANFeRL danfe;
  nfe::TNFe nota = bench::NotaComItens(500);
  TDanfe() { danfe.SetRUViNFe(&componente); }
  int Paginas() {
    printing::TfrlDANFeRLRetrato f(danfe, nota);
    return f.RLNFe().Prepare().PageCount();
  }
};

using Relogio = std::chrono::steady_clock;

void BM_DANFEBandasPDF500ItensPorPagina(benchmark::State& state) {
  TDanfe d;
  const int paginas = d.Paginas();
  for (auto _ : state) {
    const auto t0 = Relogio::now();
    rtl::TMemoryStream stream;
    d.danfe.ImprimirDANFEPDF(stream, &d.nota);
    benchmark::DoNotOptimize(stream.Size());
    state.SetIterationTime(std::chrono::duration<double>(Relogio::now() - t0).count() / paginas);
  }
  state.counters["paginas"] = paginas;
}
BENCHMARK(BM_DANFEBandasPDF500ItensPorPagina)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LayoutPangoCairoPorPagina(benchmark::State& state) {
  TDanfe d;
  printing::TfrlDANFeRLRetrato f(d.danfe, d.nota);
  const report::TPreparedPages& pages = f.RLNFe().Prepare();
  for (auto _ : state) {
    const auto t0 = Relogio::now();
    bench::DesenharTextos(pages);
    state.SetIterationTime(std::chrono::duration<double>(Relogio::now() - t0).count() / pages.PageCount());
  }
  state.counters["paginas"] = pages.PageCount();
}
BENCHMARK(BM_LayoutPangoCairoPorPagina)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

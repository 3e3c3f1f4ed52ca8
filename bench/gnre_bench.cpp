// Reading the portal's result of a GNRE batch (layout 2.00) into its guide list, next to the
// bare libxml2 parse of the same bytes (the floor of any read). The answer is the fixture's
// batch result with its two guides repeated as a batch of 20. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "fiscal/core/leitor.h"
#include "fiscal/gnre/ws/lote_gnre.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kGuias = 20;

const std::string& Resultado() {
  static const std::string texto = [] {
    const std::string base = rtl::ReadFileBytes(std::string(QV_SOURCE_DIR) +
                                                "/tests/fixtures/gnre/resultado_402_v200.xml");
    const std::size_t inicio = base.find("<ns1:guia ");
    const std::size_t fim = base.rfind("</ns1:guia>");
    if (inicio == std::string::npos || fim == std::string::npos)
      throw std::runtime_error("the GNRE fixture has no guide");
    const std::string guias = base.substr(inicio, fim + 11 - inicio);
    std::string todas;
    for (int i = 0; i < kGuias / 2; ++i) todas += guias;
    return base.substr(0, inicio) + todas + base.substr(fim + 11);
  }();
  return texto;
}

void BM_ParseNuResultadoGNRE(benchmark::State& state) { bench::ParseNuComTamanho(state, Resultado()); }
BENCHMARK(BM_ParseNuResultadoGNRE)->Unit(benchmark::kMicrosecond);

void BM_LerResultadoGNRE(benchmark::State& state) {
  const std::string& xml = Resultado();
  {
    gnre::TTResultLote_GNRE r;
    r.Leitor().SetArquivo(xml);
    if (!r.LerXml() || r.resGuia.Count() != kGuias) {
      state.SkipWithError("the batch result did not read whole");
      return;
    }
  }
  for (auto _ : state) {
    gnre::TTResultLote_GNRE r;
    r.Leitor().SetArquivo(xml);
    benchmark::DoNotOptimize(r.LerXml());
  }
  state.counters["KB"] = static_cast<double>(xml.size()) / 1e3;
}
BENCHMARK(BM_LerResultadoGNRE)->Unit(benchmark::kMicrosecond);

}  // namespace

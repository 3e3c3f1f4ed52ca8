// Reading a CF-e SAT issued by the device into the model, next to the bare libxml2 parse of
// the same bytes (the floor of any read). The sale is the complete 0.08 fixture with its
// first item repeated as a supermarket till's 30 items. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "fiscal/sat/cfe.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kItens = 30;

const std::string& Venda() {
  static const std::string texto = [] {
    const std::string base =
        rtl::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/tests/fixtures/sat/cfe_completo_008.xml");
    const std::size_t inicio = base.find("<det nItem=\"1\">");
    const std::size_t fimPrimeiro = base.find("</det>", inicio) + 6;
    const std::size_t fimUltimo = base.rfind("</det>") + 6;
    if (inicio == std::string::npos || fimPrimeiro < inicio)
      throw std::runtime_error("the CF-e fixture has no item");
    const std::string item = base.substr(inicio, fimPrimeiro - inicio);
    std::string itens;
    for (int i = 1; i <= kItens; ++i) {
      std::string copia = item;
      copia.replace(0, 15, "<det nItem=\"" + std::to_string(i) + "\">");
      itens += copia;
    }
    return base.substr(0, inicio) + itens + base.substr(fimUltimo);
  }();
  return texto;
}

void BM_ParseNuCFe(benchmark::State& state) { bench::ParseNuComTamanho(state, Venda()); }
BENCHMARK(BM_ParseNuCFe)->Unit(benchmark::kMicrosecond);

void BM_LerCFe(benchmark::State& state) {
  const std::string& xml = Venda();
  {
    sat::TCFe cfe;
    cfe.SetXMLString(xml);
    if (cfe.Det.Count() != kItens || cfe.ide.nserieSAT == 0) {
      state.SkipWithError("the sale did not read whole");
      return;
    }
  }
  for (auto _ : state) {
    sat::TCFe cfe;
    cfe.SetXMLString(xml);
    benchmark::DoNotOptimize(cfe.Det.Count());
  }
  state.counters["KB"] = static_cast<double>(xml.size()) / 1e3;
}
BENCHMARK(BM_LerCFe)->Unit(benchmark::kMicrosecond);

}  // namespace

// The NF-e writer alone: a note of 1, 10, 50 and 100 items written to text, in notes per second,
// and its cost against the bare libxml2 serialisation of the same finished tree (x_libxml2:
// writer time / serialisation time). The limits of building are those of building and
// signing (sign_bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "bench/bench_nfe.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

namespace {

// The benchmark note of `itens` items with a placeholder signature block.
nfe::TNFe NotaComItens(int itens) {
  nfe::TNFe n = bench::NotaComItens(itens);
  nfe::exemplos::AssinaturaFicticia(n);
  return n;
}

void EscreverNota(benchmark::State& state) {
  nfe::TNFe nota = NotaComItens(static_cast<int>(state.range(0)));
  nfe::TNFeXmlWriter w(nota);
  using TRelogio = std::chrono::steady_clock;
  TRelogio::duration escrever{};
  for (auto _ : state) {
    const TRelogio::time_point inicio = TRelogio::now();
    w.GerarXml();
    std::string xml = w.Document().Xml();
    escrever += TRelogio::now() - inicio;
    benchmark::DoNotOptimize(xml);
  }
  const int64_t n = state.iterations();
  const TRelogio::time_point inicio = TRelogio::now();
  for (int64_t i = 0; i < n; ++i) {
    std::string xml = w.Document().Xml();
    benchmark::DoNotOptimize(xml);
  }
  const TRelogio::duration serializar = TRelogio::now() - inicio;
  state.counters["notas/s"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  state.counters["x_libxml2"] = std::chrono::duration<double>(escrever).count() /
                                std::chrono::duration<double>(serializar).count();
}
BENCHMARK(EscreverNota)
    ->ArgName("itens")
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

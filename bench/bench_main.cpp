// The main of every benchmark program: the benchmarks run under the allocator settings the
// monitor sets for itself at start (rtl::ConfigurarAlocadorDeServico), so what they measure
// is what the monitor does.
#include <benchmark/benchmark.h>

#include "platform/rtl/memoria.h"

int main(int argc, char** argv) {
  rtl::ConfigurarAlocadorDeServico();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The memory a text of 1,000 authorised notes of about 8 KB (four items, signed) takes to
// load into the note list, measured in a process of its own: pico_x_texto is the peak
// resident memory the load adds, with the text itself, over the text's size. scripts/bench
// holds the limit.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/rtl/memoria.h"

namespace {

dfe::TDFeSSL& Facade() {
  static dfe::TDFeSSL ssl;
  static const bool configurado = (bench::Configurar(ssl), true);
  (void)configurado;
  return ssl;
}

constexpr const char* kOpcaoMemoria = "--memoria-lista";

long StatusKB(const char* campo) {
  std::ifstream status("/proc/self/status");
  std::string linha;
  const std::string chave = std::string(campo) + ":";
  while (std::getline(status, linha))
    if (linha.compare(0, chave.size(), chave) == 0) return std::atol(linha.c_str() + chave.size());
  return -1;
}

// The child: reads the text, then loads it into a list; prints the resident memory before
// the load, the peak after it (both in kB), the text's size and the notes loaded.
int MedirMemoria(const char* arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary | std::ios::ate);
  std::string texto(static_cast<size_t>(entrada.tellg()), '\0');
  entrada.seekg(0);
  entrada.read(texto.data(), static_cast<std::streamsize>(texto.size()));
  nfe::TRUViNFe componente;
  malloc_trim(0);
  const long base = StatusKB("VmRSS");
  // The peak from here on ("5" resets it); where the kernel refuses, the peak so far is the
  // baseline's, as the text was read into a buffer of its final size.
  std::ofstream("/proc/self/clear_refs") << "5";
  componente.NotasFiscais().LoadFromString(texto);
  const long pico = StatusKB("VmHWM");
  std::printf("%ld %ld %zu %d\n", base, pico, texto.size(), componente.NotasFiscais().Count());
  return 0;
}

std::string Executavel() {
  char caminho[4096];
  const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  return n > 0 ? std::string(caminho, static_cast<size_t>(n)) : std::string();
}

// Notes of about 10 KB: authorised, signed, with four items.
void BM_MemoriaLista1000Notas(benchmark::State& state) {
  const std::string nota = bench::Autorizada(bench::NotaComItens(4), Facade());
  char modelo[] = "/tmp/qv-lista-XXXXXX";
  const int fd = mkstemp(modelo);
  if (fd < 0) {
    state.SkipWithError("mkstemp failed");
    return;
  }
  close(fd);
  {
    std::ofstream saida(modelo, std::ios::binary);
    for (int i = 0; i < 1000; ++i) saida << nota;
  }
  long base = 0, pico = 0;
  double bytes = 0;
  int notas = 0;
  for (auto _ : state) {
    const std::string comando = Executavel() + " " + kOpcaoMemoria + " " + modelo;
    FILE* filho = popen(comando.c_str(), "r");
    if (filho == nullptr || std::fscanf(filho, "%ld %ld %lf %d", &base, &pico, &bytes, &notas) != 4)
      state.SkipWithError("the measuring process failed");
    if (filho != nullptr) pclose(filho);
  }
  std::remove(modelo);
  if (notas != 1000) state.SkipWithError("the list did not load every note");
  state.counters["MB"] = bytes / 1e6;
  state.counters["pico_x_texto"] = ((pico - base) * 1024.0 + bytes) / bytes;
}
BENCHMARK(BM_MemoriaLista1000Notas)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// Its own main: the measuring child is this program too. Both run under the monitor's
// allocator settings, as the other benchmarks (bench_main.cpp).
int main(int argc, char** argv) {
  rtl::ConfigurarAlocadorDeServico();
  if (argc == 3 && std::string(argv[1]) == kOpcaoMemoria) return MedirMemoria(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Reading NF-e into the model, next to the bare libxml2 parse of the same bytes measured in
// this program (the floor of any read): authorised notes (nfeProc) of 1, 10 and 50 items
// written and signed by the project, and the authorised fixture of the normal regime (15
// items). Then the note list: a text of 20,000 small notes loaded with LoadFromString next
// to the bare parse of each of its notes, and the memory a text of 1,000 notes of about
// 10 KB takes to load, measured in a process of its own (pico_x_texto: the peak resident
// memory the load adds, with the text itself, over the text's size). scripts/bench holds
// the limits.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_nfe.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kFixture = 0;

dfe::TDFeSSL& Facade() {
  static dfe::TDFeSSL ssl;
  static const bool configurado = (bench::Configurar(ssl), true);
  (void)configurado;
  return ssl;
}

std::string Fixture() {
  return rtl::ReadFileBytes(std::string(QV_SOURCE_DIR) +
                            "/tests/fixtures/nfe/notas/nfe55-regime-normal.xml");
}

// The authorised text of a note of `itens` items, or the fixture.
std::string Texto(int itens) {
  return itens == kFixture ? Fixture() : bench::Autorizada(bench::NotaComItens(itens), Facade());
}

void BM_ParseNu(benchmark::State& state, int itens) {
  const std::string xml = Texto(itens);
  for (auto _ : state) bench::ParseNu(xml);
  state.counters["bytes"] = static_cast<double>(xml.size());
}
BENCHMARK_CAPTURE(BM_ParseNu, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseNu, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseNu, 50itens, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseNu, nfeProc, kFixture)->Unit(benchmark::kMicrosecond);

void BM_LerNFe(benchmark::State& state, int itens) {
  const std::string xml = Texto(itens);
  for (auto _ : state) {
    nfe::TNFe nota;
    nfe::TNFeXmlReader leitor(&nota);
    leitor.SetArquivo(xml);
    benchmark::DoNotOptimize(leitor.LerXml());
  }
}
BENCHMARK_CAPTURE(BM_LerNFe, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LerNFe, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LerNFe, 50itens, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LerNFe, nfeProc, kFixture)->Unit(benchmark::kMicrosecond);

// ---- The note list ------------------------------------------------------------------------

// A small note (866 bytes): an NFC-e of one item with what the reader requires, as the
// list meets it in a text of many notes.
constexpr const char* kNotaPequena =
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe352405112223330001816500"
    "10000012341123456781\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA"
    "</natOp><mod>65</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2024-05-10T10:30:00-03:00"
    "</dhEmi><tpNF>1</tpNF><tpImp>4</tpImp><tpEmis>1</tpEmis><tpAmb>2</tpAmb><procEmi>0"
    "</procEmi></ide><emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA</xNome><IE>110042490114"
    "</IE><CRT>1</CRT></emit><det nItem=\"1\"><prod><cProd>1</cProd><xProd>PRODUTO</xProd>"
    "<NCM>61091000</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00"
    "</vUnCom><vProd>10.00</vProd></prod><imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102"
    "</CSOSN></ICMSSN102></ICMS></imposto></det><total><ICMSTot><vProd>10.00</vProd><vNF>10.00"
    "</vNF></ICMSTot></total><pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag></pag>"
    "</infNFe></NFe>";

constexpr int kNotasPequenas = 20000;

void BM_ParseNu20000NotasPequenas(benchmark::State& state) {
  const std::string nota = kNotaPequena;
  for (auto _ : state)
    for (int i = 0; i < kNotasPequenas; ++i) bench::ParseNu(nota);
  state.counters["MB"] = static_cast<double>(nota.size()) * kNotasPequenas / 1e6;
}
BENCHMARK(BM_ParseNu20000NotasPequenas)->Unit(benchmark::kMillisecond);

void BM_CarregarLista20000NotasPequenas(benchmark::State& state) {
  const std::string nota = kNotaPequena;
  std::string texto;
  texto.reserve(nota.size() * kNotasPequenas);
  for (int i = 0; i < kNotasPequenas; ++i) texto += nota;
  nfe::TRUViNFe componente;
  for (auto _ : state) {
    if (!componente.NotasFiscais().LoadFromString(texto) ||
        componente.NotasFiscais().Count() != kNotasPequenas)
      state.SkipWithError("the list did not load every note");
    state.PauseTiming();
    componente.NotasFiscais().Clear();
    state.ResumeTiming();
  }
  state.counters["MB"] = static_cast<double>(texto.size()) / 1e6;
}
BENCHMARK(BM_CarregarLista20000NotasPequenas)->Unit(benchmark::kMillisecond);

// ---- Memory of the note list, in a process of its own ---------------------------------------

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

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kOpcaoMemoria) return MedirMemoria(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

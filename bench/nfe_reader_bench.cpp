// Reading NF-e into the model, next to the bare libxml2 parse of the same bytes measured in
// this program (the floor of any read): authorised notes (nfeProc) of 1, 10 and 50 items
// written and signed by the project, and the authorised fixture of the normal regime (15
// items). Then the note list: a text of 20,000 small notes loaded with LoadFromString next
// to the bare parse of each of its notes (its memory: nfe_lista_memoria_bench). Every
// benchmark reports the same counter (MB, the text's size), as the CSV output requires.
// scripts/bench holds the limits.
#include <benchmark/benchmark.h>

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
  state.counters["MB"] = static_cast<double>(xml.size()) / 1e6;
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

}  // namespace

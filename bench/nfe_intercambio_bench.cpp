// The INI and JSON forms of a 10-item note (the tax-reform corpus note, which fills the
// classic and the IBS/CBS groups of every item): loading each form into a new model and
// exporting the model to it, next to the bare libxml2 parse of the same note's XML
// (BM_ParseNu10Itens), the floor the interchange is held to; the XML reader loading that
// note (BM_LerXml10Itens) is shown beside them. scripts/bench holds the limits.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_parse.h"
#include "fiscal/nfe/intercambio/nfe_ini_reader.h"
#include "fiscal/nfe/intercambio/nfe_ini_writer.h"
#include "fiscal/nfe/intercambio/nfe_json_reader.h"
#include "fiscal/nfe/intercambio/nfe_json_writer.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace {

const std::string& Xml() {
  static const std::string xml = [] {
    std::ifstream f(std::string(QV_SOURCE_DIR) + "/tests/fixtures/nfe/notas/nfe55-reforma.xml",
                    std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }();
  return xml;
}

void LerXml(nfe::TNFe& n) {
  nfe::TNFeXmlReader leitor(&n);
  leitor.SetArquivo(Xml());
  leitor.LerXml();
}

nfe::TNFe& Nota() {
  static nfe::TNFe n = [] {
    nfe::TNFe nota;
    LerXml(nota);
    return nota;
  }();
  return n;
}

std::string Ini() {
  nfe::TNFeIniWriter w(Nota());
  return w.GravarIni();
}

std::string Json() { return nfe::TNFeJSONWriter(Nota()).GerarJSON(); }

void BM_LerXml10Itens(benchmark::State& state) {
  if (Xml().empty()) state.SkipWithError("fixture nfe55-reforma.xml not found");
  for (auto _ : state) {
    nfe::TNFe n;
    LerXml(n);
    benchmark::DoNotOptimize(n.Det.Count());
  }
}

void BM_ParseNu10Itens(benchmark::State& state) {
  const std::string& xml = Xml();
  if (xml.empty()) {
    state.SkipWithError("fixture nfe55-reforma.xml not found");
    return;
  }
  for (auto _ : state) bench::ParseNu(xml);
}

void BM_LerIni10Itens(benchmark::State& state) {
  const std::string texto = Ini();
  for (auto _ : state) {
    nfe::TNFe n;
    nfe::TNFeIniReader r(n);
    r.SetVersaoDF(nfe::ve400);
    r.SetAmbiente(2);
    r.SettpEmis(1);
    benchmark::DoNotOptimize(r.LerIni(texto));
  }
}

void BM_GravarIni10Itens(benchmark::State& state) {
  Nota();
  for (auto _ : state) benchmark::DoNotOptimize(Ini());
}

void BM_LerJSON10Itens(benchmark::State& state) {
  const std::string texto = Json();
  for (auto _ : state) {
    nfe::TNFe n;
    benchmark::DoNotOptimize(nfe::TNFeJSONReader(n).LerJSON(texto));
  }
}

void BM_GerarJSON10Itens(benchmark::State& state) {
  Nota();
  for (auto _ : state) benchmark::DoNotOptimize(Json());
}

BENCHMARK(BM_ParseNu10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LerXml10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LerIni10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GravarIni10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LerJSON10Itens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GerarJSON10Itens)->Unit(benchmark::kMicrosecond);

}  // namespace

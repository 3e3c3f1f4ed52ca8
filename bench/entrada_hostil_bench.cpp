// A 60 MB outside text (past the core's 50 MiB) refused at each door by which a document
// family takes outside XML, next to one bare libxml2 parse of the same bytes, the least any
// walk of them costs. A door that stripped prefixes, declarations or line breaks over the
// whole text before its size check would cost a walk or more; scripts/bench holds each door
// to a small fraction of the floor. The text is built once; a door that takes its text by
// value gets its copy outside the timing.
#include <benchmark/benchmark.h>

#include <libxml/parser.h>

#include <functional>
#include <string>

#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/ws/lote_gnre.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/sat/cfe.h"

namespace {

// One document of the root `raiz` padded past the limit with blanks inside its root.
std::string Grande(const std::string& raiz) {
  std::string texto = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + raiz + ">";
  texto.append(std::size_t{60} << 20, ' ');
  return texto + "</" + raiz + ">";
}

const std::string& GrandeCTe() {
  static const std::string texto = Grande("CTe");
  return texto;
}

void BM_ParseLibxml2De60MB(benchmark::State& state) {
  const std::string& texto = GrandeCTe();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_HUGE);
    if (doc == nullptr) state.SkipWithError("libxml2 did not parse the padded text");
    xmlFreeDoc(doc);
  }
}
BENCHMARK(BM_ParseLibxml2De60MB)->Unit(benchmark::kMillisecond);

// One refusal per iteration; a door that takes the text errs the benchmark.
void Recusar(benchmark::State& state, const std::function<void()>& porta) {
  for (auto _ : state) {
    try {
      porta();
      state.SkipWithError("the door took a 60 MB text");
      return;
    } catch (const dfe::ERUViXmlException&) {
    }
  }
}

void BM_RecusaCTe(benchmark::State& state) {
  cte::TRUViCTe componente;
  for (auto _ : state) {
    state.PauseTiming();
    std::string copia = GrandeCTe();
    state.ResumeTiming();
    try {
      componente.Conhecimentos().LoadFromString(std::move(copia));
      state.SkipWithError("the door took a 60 MB text");
      return;
    } catch (const dfe::ERUViXmlException&) {
    }
  }
}
// A copy a run: few iterations, or the untimed copies would take the run.
BENCHMARK(BM_RecusaCTe)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RecusaMDFe(benchmark::State& state) {
  static const std::string texto = Grande("MDFe");
  mdfe::TRUViMDFe componente;
  Recusar(state, [&] { componente.Manifestos().LoadFromString(texto); });
}
BENCHMARK(BM_RecusaMDFe)->Unit(benchmark::kMillisecond);

void BM_RecusaCFe(benchmark::State& state) {
  static const std::string texto = Grande("CFe");
  sat::TCFe cfe;
  Recusar(state, [&] { cfe.SetXMLString(texto); });
}
BENCHMARK(BM_RecusaCFe)->Unit(benchmark::kMillisecond);

void BM_RecusaResultadoGNRE(benchmark::State& state) {
  static const std::string texto = Grande("TResultLote_GNRE");
  gnre::TTResultLote_GNRE resultado;
  for (auto _ : state) {
    // The web service hands the answer over before the reader's door.
    state.PauseTiming();
    resultado.Leitor().SetArquivo(texto);
    state.ResumeTiming();
    try {
      resultado.LerXml();
      state.SkipWithError("the door took a 60 MB text");
      return;
    } catch (const dfe::ERUViXmlException&) {
    }
  }
}
BENCHMARK(BM_RecusaResultadoGNRE)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RecusaGuiasRetornadas(benchmark::State& state) {
  static const std::string texto = Grande("guia versao=\"2.00\"");
  gnre::TRUViGNRE componente;
  Recusar(state, [&] { componente.GuiasRetorno().LoadFromString(texto); });
}
BENCHMARK(BM_RecusaGuiasRetornadas)->Unit(benchmark::kMillisecond);

void BM_RecusaNFSe(benchmark::State& state) {
  static const std::string texto = Grande("CompNfse");
  nfse::TRUViNFSeX componente;
  Recusar(state, [&] { componente.NotasFiscais().LoadFromString(texto, false); });
}
BENCHMARK(BM_RecusaNFSe)->Unit(benchmark::kMillisecond);

void BM_RecusaNFSeLegado(benchmark::State& state) {
  static const std::string texto = Grande("CompNfse");
  nfse_legacy::TRUViNFSe componente;
  Recusar(state, [&] { componente.NotasFiscais().LoadFromString(texto, false); });
}
BENCHMARK(BM_RecusaNFSeLegado)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading an authorised MDF-e into the model, next to the bare libxml2 parse of the same bytes
// (the floor of any read). The manifest is the road one of the tests (ANTT, CIOT, toll,
// contractor and payment groups, a tractor with its driver and a trailer, insurance, the
// predominant product) carrying the load of a day's route: three unloading municipalities of
// 15 CT-e each, every CT-e with its transport unit, seals and cargo unit; signed with the
// bench key and wrapped in mdfeProc with its protocol. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_reader.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr int kMunicipios = 3;
constexpr int kCTesPorMunicipio = 15;

const std::string& Manifesto() {
  static const std::string texto = [] {
    mdfe::TMDFe m;
    mdfe::exemplos::PreencherRodo(m);
    mdfe::TinfMunDescargaCollectionItem& modelo = m.infDoc.infMunDescarga.Items(0);
    const mdfe::TinfCTeCollectionItem primeiro = modelo.infCTe.Items(0);
    m.infDoc.infMunDescarga.Clear();
    for (int mun = 0; mun < kMunicipios; ++mun) {
      mdfe::TinfMunDescargaCollectionItem& d = m.infDoc.infMunDescarga.New();
      d.cMunDescarga = 3550308 + mun;
      d.xMunDescarga = "MUNICIPIO " + std::to_string(mun + 1);
      for (int i = 0; i < kCTesPorMunicipio; ++i) {
        mdfe::TinfCTeCollectionItem& c = d.infCTe.New();
        c = primeiro;
        c.chCTe = std::string(mdfe::exemplos::kChaveCTe).substr(0, 34) +
                  std::to_string(1000000000 + mun * 100 + i);
      }
    }
    m.tot.qCTe = kMunicipios * kCTesPorMunicipio;
    mdfe::TMDFeXmlWriter w(m);
    w.SetTimeZoneConf(mdfe::exemplos::FusoSP());
    if (!w.GerarXml()) throw std::runtime_error("the manifest was not written");
    dfe::TDFeSSL ssl;
    bench::ConfigurarSSL(ssl, kSenha);
    std::string assinado = ssl.Assinar(w.Document().Xml(), "MDFe", "infMDFe");
    if (assinado.rfind("<?xml", 0) == 0) assinado.erase(0, assinado.find("?>") + 2);
    const std::string chave = m.infMDFe.Id.substr(4);
    const std::size_t digest = assinado.find("<DigestValue>") + 13;
    const std::string digVal = assinado.substr(digest, assinado.find("</DigestValue>") - digest);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">" +
           assinado +
           "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe135250000012345\"><tpAmb>2</tpAmb>"
           "<verAplic>SP-MDFe-1.0</verAplic><chMDFe>" + chave +
           "</chMDFe><dhRecbto>2025-01-15T10:21:05-03:00</dhRecbto><nProt>135250000012345</nProt>"
           "<digVal>" + digVal +
           "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt>"
           "</protMDFe></mdfeProc>";
  }();
  return texto;
}

void BM_ParseNuMDFe(benchmark::State& state) { bench::ParseNuComTamanho(state, Manifesto()); }
BENCHMARK(BM_ParseNuMDFe)->Unit(benchmark::kMicrosecond);

void BM_LerMDFe(benchmark::State& state) {
  const std::string& xml = Manifesto();
  {
    mdfe::TMDFe m;
    mdfe::TMDFeXmlReader leitor(&m);
    leitor.SetArquivo(xml);
    leitor.LerXml();
    int ctes = 0;
    for (int i = 0; i < m.infDoc.infMunDescarga.Count(); ++i)
      ctes += m.infDoc.infMunDescarga.Items(i).infCTe.Count();
    if (ctes != kMunicipios * kCTesPorMunicipio || m.procMDFe.nProt.empty() ||
        m.signature.SignatureValue.empty()) {
      state.SkipWithError("the manifest did not read whole");
      return;
    }
  }
  for (auto _ : state) {
    mdfe::TMDFe m;
    mdfe::TMDFeXmlReader leitor(&m);
    leitor.SetArquivo(xml);
    benchmark::DoNotOptimize(leitor.LerXml());
  }
  state.counters["KB"] = static_cast<double>(xml.size()) / 1e3;
}
BENCHMARK(BM_LerMDFe)->Unit(benchmark::kMicrosecond);

}  // namespace

// One CT-e (the normal CT-e fixture: four parties, IBS/CBS, documents, road modal) written
// by the document assembly and its tree signed on infCte where it stands, next to one bare
// RSA-2048 SHA-1 signature with the same key: the XML work around the one private-key
// operation. The model is read once, as the document object holds it, and each pass writes
// and signs it. scripts/bench holds the limit.
//   BM_SoEscreverCTe, BM_SoAssinarCTe the two halves of BM_EscreverEAssinarCTe apart, to
//                         tell where its time goes (no limit)
//   BM_AssinarConhecimento the same document signed by the component's document object, which
//                         also puts the QR code and the signature into the model and its
//                         text (no limit)
//   BM_LerCTe             the authorised fixture read into the model, next to the bare
//                         libxml2 parse of the same bytes (BM_ParseNuCTe)
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/xml/cte_xml_reader.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "platform/rtl/files.h"

namespace {

constexpr const char* kSenha = "senha123";

const std::string& Autorizado() {
  static const std::string texto =
      rtl::ReadFileBytes(std::string(QV_SOURCE_DIR) + "/tests/fixtures/cte/xml/cte_normal_57.xml");
  return texto;
}

cte::TCTe Conhecimento() {
  cte::TCTe c;
  cte::TCTeXmlReader leitor(&c);
  leitor.SetArquivo(Autorizado());
  if (!leitor.LerXml()) throw std::runtime_error("the CT-e fixture does not read");
  c.procCTe.nProt.clear();
  c.signature = dfe::TSignature();
  return c;
}

dfe::TTimeZoneConf Fuso() {
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  return fuso;
}

void BM_EscreverEAssinarCTe(benchmark::State& state) {
  cte::TCTe c = Conhecimento();
  dfe::TDFeSSL ssl;
  bench::ConfigurarSSL(ssl, kSenha);
  const dfe::TTimeZoneConf fuso = Fuso();
  for (auto _ : state) {
    cte::TCTeXmlWriter w(c);
    w.SetTimeZoneConf(fuso);
    w.GerarXml();
    std::string assinado = ssl.AssinarDocumento(w.Document(), "CTe", "infCte");
    benchmark::DoNotOptimize(assinado);
  }
}
BENCHMARK(BM_EscreverEAssinarCTe)->Unit(benchmark::kMillisecond);

void BM_SoEscreverCTe(benchmark::State& state) {
  cte::TCTe c = Conhecimento();
  const dfe::TTimeZoneConf fuso = Fuso();
  for (auto _ : state) {
    cte::TCTeXmlWriter w(c);
    w.SetTimeZoneConf(fuso);
    w.GerarXml();
    benchmark::DoNotOptimize(w.Document().Root());
  }
}
BENCHMARK(BM_SoEscreverCTe)->Unit(benchmark::kMillisecond);

void BM_SoAssinarCTe(benchmark::State& state) {
  cte::TCTe c = Conhecimento();
  dfe::TDFeSSL ssl;
  bench::ConfigurarSSL(ssl, kSenha);
  cte::TCTeXmlWriter w(c);
  w.SetTimeZoneConf(Fuso());
  w.GerarXml();
  const std::string xml = w.Document().Xml();
  for (auto _ : state) benchmark::DoNotOptimize(ssl.Assinar(xml, "CTe", "infCte"));
}
BENCHMARK(BM_SoAssinarCTe)->Unit(benchmark::kMillisecond);

void BM_AssinarConhecimento(benchmark::State& state) {
  cte::TRUViCTe componente;
  cte::TConfiguracoesCTe& conf = componente.Configuracoes();
  conf.Arquivos().SetSalvar(false);
  conf.Geral().SetSSLLib(dfe::libOpenSSL);
  conf.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
  conf.Certificados().SetSenha(kSenha);
  conf.WebServices().SetUF("SP");
  conf.WebServices().SetAmbiente(dfe::taHomologacao);
  cte::Conhecimento& c = componente.Conhecimentos().Add();
  c.CTe() = Conhecimento();
  // The bench certificate's company.
  c.CTe().emit.CNPJ = "12345678000195";
  for (auto _ : state) {
    c.CTe().infCTeSupl.qrCodCTe.clear();
    c.CTe().signature = dfe::TSignature();
    c.Assinar();
    benchmark::DoNotOptimize(c.XMLAssinadoAtual());
  }
}
BENCHMARK(BM_AssinarConhecimento)->Unit(benchmark::kMillisecond);

void BM_ParseNuCTe(benchmark::State& state) {
  const std::string& xml = Autorizado();
  for (auto _ : state) bench::ParseNu(xml);
}
BENCHMARK(BM_ParseNuCTe)->Unit(benchmark::kMicrosecond);

void BM_LerCTe(benchmark::State& state) {
  const std::string& xml = Autorizado();
  for (auto _ : state) {
    cte::TCTe c;
    cte::TCTeXmlReader leitor(&c);
    leitor.SetArquivo(xml);
    benchmark::DoNotOptimize(leitor.LerXml());
  }
}
BENCHMARK(BM_LerCTe)->Unit(benchmark::kMicrosecond);

void BM_AssinaturaRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); });
}
BENCHMARK(BM_AssinaturaRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

// Building and signing an NF-e, and checking its signature, next to the floors of both jobs
// measured in this program with the same key and libxml2 and OpenSSL alone: a bare C14N of
// the note's infNFe, its SHA-1 digest and one RSA-2048 SHA-1 signature; and a bare C14N of
// the signed element plus one RSA verification. The notes are the writer's notes of 1, 10,
// 21, 41 and 50 items (bench_nfe.h) and the authorised fixture of the normal regime (15
// items); scripts/bench holds the limits between the figures.
//   BM_C14NDigestRSA      the floor of BM_GerarEAssinar: what any signer of the same note
//                         must do (its text parsed outside the loop)
//   BM_GerarEAssinar      the model written and the writer's tree signed where it stands
//                         (infNFe), as the note list signs a note it has just written
//   BM_VerificarAssinatura the signed text's signature checked through the facade
//   BM_SoGerar, BM_SoAssinar the two halves of BM_GerarEAssinar apart, to tell where its
//                         time goes (no limit)
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_nfe.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kFixture = 0;

// The model of `itens` items, or of the fixture (kFixture).
nfe::TNFe Nota(int itens) {
  if (itens != kFixture) return bench::NotaComItens(itens);
  nfe::TNFe n;
  nfe::TNFeXmlReader leitor(&n);
  leitor.SetArquivo(rtl::ReadFileBytes(std::string(QV_SOURCE_DIR) +
                                       "/tests/fixtures/nfe/notas/nfe55-regime-normal.xml"));
  leitor.LerXml();
  n.procNFe = nfe::TProtocoloDFe();
  n.signature.Clear();
  return n;
}

dfe::TDFeSSL& Facade() {
  static dfe::TDFeSSL ssl;
  static const bool configurado = (bench::Configurar(ssl), true);
  (void)configurado;
  return ssl;
}

void BM_AssinaturaRSA2048SHA1(benchmark::State& state) {
  const bench::TChaveNFe chave;
  // The size of an NF-e's canonical SignedInfo.
  const std::string dados(560, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(chave.Assinar(dados));
}
BENCHMARK(BM_AssinaturaRSA2048SHA1)->Unit(benchmark::kMicrosecond);

void BM_C14NDigestRSA(benchmark::State& state, int itens) {
  nfe::TNFe nota = Nota(itens);
  const std::string xml = bench::Escrever(nota);
  const bench::TChaveNFe chave;
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
  xmlNodePtr infNFe = bench::Procurar(xmlDocGetRootElement(doc), "infNFe");
  const std::string signedInfo(560, 'x');
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench::DigestSHA1(bench::C14NNu(doc, infNFe)));
    benchmark::DoNotOptimize(chave.Assinar(signedInfo));
  }
  xmlFreeDoc(doc);
}
BENCHMARK_CAPTURE(BM_C14NDigestRSA, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NDigestRSA, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NDigestRSA, 21itens, 21)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NDigestRSA, 41itens, 41)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NDigestRSA, 50itens, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NDigestRSA, nfeProc, kFixture)->Unit(benchmark::kMicrosecond);

void BM_GerarEAssinar(benchmark::State& state, int itens) {
  nfe::TNFe nota = Nota(itens);
  dfe::TDFeSSL& ssl = Facade();
  for (auto _ : state) {
    nfe::TNFeXmlWriter w(nota);
    w.GerarXml();
    benchmark::DoNotOptimize(ssl.AssinarDocumento(w.Document(), "NFe", "infNFe"));
  }
}
BENCHMARK_CAPTURE(BM_GerarEAssinar, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GerarEAssinar, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GerarEAssinar, 21itens, 21)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GerarEAssinar, 41itens, 41)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GerarEAssinar, 50itens, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GerarEAssinar, nfeProc, kFixture)->Unit(benchmark::kMicrosecond);

// The two halves of BM_GerarEAssinar apart, to tell where its time goes.
void BM_SoGerar(benchmark::State& state, int itens) {
  nfe::TNFe nota = Nota(itens);
  for (auto _ : state) {
    nfe::TNFeXmlWriter w(nota);
    w.GerarXml();
    benchmark::DoNotOptimize(w.Document().Xml());
  }
}
BENCHMARK_CAPTURE(BM_SoGerar, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SoGerar, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SoGerar, 50itens, 50)->Unit(benchmark::kMicrosecond);

void BM_SoAssinar(benchmark::State& state, int itens) {
  nfe::TNFe nota = Nota(itens);
  const std::string xml = bench::Escrever(nota);
  dfe::TDFeSSL& ssl = Facade();
  for (auto _ : state) benchmark::DoNotOptimize(ssl.Assinar(xml, "NFe", "infNFe"));
}
BENCHMARK_CAPTURE(BM_SoAssinar, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SoAssinar, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SoAssinar, 50itens, 50)->Unit(benchmark::kMicrosecond);

// The signed text of the note, as the signer returns it.
std::string Assinada(int itens) {
  nfe::TNFe nota = Nota(itens);
  return Facade().Assinar(bench::Escrever(nota), "NFe", "infNFe");
}

void BM_C14NEVerificacaoRSA(benchmark::State& state, int itens) {
  const std::string assinado = Assinada(itens);
  const bench::TChaveNFe chave;
  xmlDocPtr doc =
      xmlReadMemory(assinado.data(), static_cast<int>(assinado.size()), nullptr, nullptr, 0);
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  xmlNodePtr infNFe = bench::Procurar(raiz, "infNFe");
  const std::string signedInfo = bench::C14NNu(doc, bench::Procurar(raiz, "SignedInfo"));
  const std::string assinatura = chave.Assinar(signedInfo);
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench::C14NNu(doc, infNFe));
    if (!chave.Verificar(signedInfo, assinatura)) state.SkipWithError("RSA verification failed");
  }
  xmlFreeDoc(doc);
}
BENCHMARK_CAPTURE(BM_C14NEVerificacaoRSA, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NEVerificacaoRSA, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NEVerificacaoRSA, 50itens, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_C14NEVerificacaoRSA, nfeProc, kFixture)->Unit(benchmark::kMicrosecond);

void BM_VerificarAssinatura(benchmark::State& state, int itens) {
  const std::string assinado = Assinada(itens);
  dfe::TDFeSSL& ssl = Facade();
  std::string msg;
  for (auto _ : state) {
    if (!ssl.VerificarAssinatura(assinado, msg, "infNFe")) {
      state.SkipWithError(("the signature does not verify: " + msg).c_str());
      break;
    }
  }
  // The check unloads the certificate; signing loads it again when needed.
  ssl.CarregarCertificado();
}
BENCHMARK_CAPTURE(BM_VerificarAssinatura, 1itens, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VerificarAssinatura, 10itens, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VerificarAssinatura, 50itens, 50)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VerificarAssinatura, nfeProc, kFixture)->Unit(benchmark::kMicrosecond);

}  // namespace

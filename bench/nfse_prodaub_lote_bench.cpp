// A PRODAUB batch of 50 RPS through the provider made for its municipality: each RPS written
// with its "ID_" declaration Id and signed as "ID_ASSINATURA_", the 2.04 batch built with its
// Prestador and signed, then wrapped in nfse:RecepcionarLoteRpsRequest (header and message
// escaped). Next to it the floor: 51 bare RSA-2048 SHA-1 signatures with the same key (one per
// RPS and one for the batch). scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_nfse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/providers/prodata_familia.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kSenhaPRODAUB = "senha123";
constexpr int kRpsPRODAUB = 50;

void BM_LotePRODAUB50RpsAssinadoEnvelopado(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=PRODAUB\r\n"
                         "Versao=2.04\r\nHomRecepcionar=https://127.0.0.1:9/ws\r\n");
  nfse::TRUViNFSeX componente;
  nfse::TConfiguracoesNFSe& conf = componente.Configuracoes();
  conf.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  conf.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  conf.Geral().SetSalvar(false);
  conf.WebServices().SetSalvar(false);
  conf.Arquivos().SetSalvar(false);
  conf.Arquivos().SetPathSalvar(pasta.File("salvar"));
  conf.Certificados().SetDadosPFX(bench::PfxDoBench(kSenhaPRODAUB));
  conf.Certificados().SetSenha(kSenhaPRODAUB);
  conf.Geral().Emitente().CNPJ = "11222333000181";
  conf.Geral().Emitente().InscMun = "1234567";
  conf.Arquivos().SetIniServicos(ini);
  componente.LerCidades();
  conf.Geral().SetCodigoMunicipio(3106200);
  auto* p = dynamic_cast<nfse::TRUViNFSeProviderPRODAUB204*>(componente.Provider());
  if (p == nullptr) throw std::runtime_error("the PRODAUB provider was not made");
  for (int i = 1; i <= kRpsPRODAUB; ++i) componente.NotasFiscais().New().NFSe() = bench::NotaRps(i);
  nfse::TNFSeEmiteResponse& lote = componente.WebService().Gerar;
  for (auto _ : state) {
    lote.Clear();
    lote.NumeroLote = "3";
    lote.ModoEnvio = nfse::meLoteAssincrono;
    lote.MaxRps = kRpsPRODAUB;
    lote.MinRps = 1;
    p->PrepararEmitir(lote);
    p->AssinarEmitir(lote);
    if (lote.Erros.Count() > 0)
      throw std::runtime_error("the batch was refused: " + lote.Erros.Items(0).Descricao);
    std::string envelope = nfse::PedidoPadraoABRASF2(
        "nfse", "RecepcionarLoteRps", p->ConfigMsgDados().DadosCabecalho, lote.ArquivoEnvio);
    benchmark::DoNotOptimize(envelope);
  }
  if (lote.ArquivoEnvio.find("Id=\"ID_ASSINATURA_50A1\"") == std::string::npos)
    state.SkipWithError("the last RPS is not signed with its PRODAUB Id");
}
BENCHMARK(BM_LotePRODAUB50RpsAssinadoEnvelopado)->Unit(benchmark::kMillisecond);

void BM_51AssinaturasRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenhaPRODAUB,
                          [](std::string& a) { benchmark::DoNotOptimize(a); }, kRpsPRODAUB + 1);
}
BENCHMARK(BM_51AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

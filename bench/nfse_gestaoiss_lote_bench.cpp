// A GestaoISS synchronous batch of 50 RPS through the provider made for its municipality: each
// RPS written and signed, the batch built and signed, then wrapped in the standard ABRASF 2
// request (header and message escaped). Next to it the floor: 51 bare RSA-2048 SHA-1
// signatures with the same key (one per RPS and one for the batch). scripts/bench holds the
// limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_nfse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr int kNotas = 50;

void BM_LoteGestaoISS50RpsAssinadoEnvelopado(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini,
                    "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=GestaoISS\r\n"
                    "Versao=2.02\r\nHomRecepcionar=https://127.0.0.1:9/ws\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetSalvar(false);
  c.WebServices().SetSalvar(false);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
  c.Certificados().SetSenha(kSenha);
  c.Geral().Emitente().CNPJ = "11222333000181";
  c.Geral().Emitente().InscMun = "1234567";
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(3106200);
  for (int i = 1; i <= kNotas; ++i) nfse.NotasFiscais().New().NFSe() = bench::NotaRps(i);
  auto& provedor = dynamic_cast<nfse::TRUViNFSeXProvider&>(*nfse.Provider());
  const std::string cabecalho = provedor.ConfigMsgDados().DadosCabecalho;
  nfse::TNFSeEmiteResponse& g = nfse.WebService().Gerar;
  for (auto _ : state) {
    g.Clear();
    g.NumeroLote = "1";
    g.ModoEnvio = nfse::meLoteSincrono;
    g.MaxRps = kNotas;
    g.MinRps = 1;
    provedor.PrepararEmitir(g);
    provedor.AssinarEmitir(g);
    if (g.Erros.Count() > 0)
      throw std::runtime_error("the batch was refused: " + g.Erros.Items(0).Descricao);
    std::string pedido =
        nfse::PedidoPadraoABRASF2("nfse", "RecepcionarLoteRpsSincrono", cabecalho, g.ArquivoEnvio);
    benchmark::DoNotOptimize(pedido);
  }
}
BENCHMARK(BM_LoteGestaoISS50RpsAssinadoEnvelopado)->Unit(benchmark::kMillisecond);

void BM_51AssinaturasRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); },
                          kNotas + 1);
}
BENCHMARK(BM_51AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

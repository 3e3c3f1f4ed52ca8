// A São Paulo batch of 50 RPS (layout 1.00) through the provider made for the city: each
// RPS's signature text made and RSA-signed with the key, the RPS written, the batch built and
// XML-signed whole, then wrapped escaped in nfe:EnvioLoteRPSRequest. Next to it the floor: 51
// bare RSA-2048 SHA-1 signatures with the same key (one per RPS and one for the batch).
// scripts/bench holds the limit.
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
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/isssaopaulo_proprio.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr int kNotas = 50;

void BM_LoteISSSaoPaulo50RpsAssinadoEnvelopado(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[ISSSaoPaulo]\r\nProNameSpace=http://nfe.prefeitura.exemplo.invalid/nfe\r\n"
                         "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=ISSSaoPaulo\r\n"
                         "Versao=1.00\r\nProRecepcionar=https://127.0.0.1:9/ws/lotenfe.asmx\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetSalvar(false);
  c.WebServices().SetSalvar(false);
  c.WebServices().SetAmbiente(dfe::taProducao);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
  c.Certificados().SetSenha(kSenha);
  c.Geral().Emitente().CNPJ = "11222333000181";
  c.Geral().Emitente().InscMun = "1234567";
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(3550308);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderISSSaoPaulo*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the São Paulo provider was not made");
  for (int i = 1; i <= kNotas; ++i) nfse.NotasFiscais().New().NFSe() = bench::NotaRps(i);
  const std::string versao = provedor->ConfigMsgDados().DadosCabecalho;
  nfse::TNFSeEmiteResponse& g = nfse.WebService().Gerar;
  std::string pedido;
  for (auto _ : state) {
    g.Clear();
    g.NumeroLote = "7";
    g.ModoEnvio = nfse::meLoteAssincrono;
    g.MaxRps = kNotas;
    g.MinRps = 1;
    provedor->PrepararEmitir(g);
    provedor->AssinarEmitir(g);
    if (g.Erros.Count() > 0)
      throw std::runtime_error("the batch was refused: " + g.Erros.Items(0).Descricao);
    pedido = nfse::TRUViNFSeXWebserviceISSSaoPaulo::CorpoPedido("EnvioLoteRPSRequest", versao,
                                                                g.ArquivoEnvio);
    benchmark::DoNotOptimize(pedido);
  }
  if (pedido.find("&lt;SignatureValue&gt;") == std::string::npos ||
      nfse.NotasFiscais().Items(kNotas - 1).NFSe().Assinatura.empty())
    state.SkipWithError("the batch or its RPS are not signed");
}
BENCHMARK(BM_LoteISSSaoPaulo50RpsAssinadoEnvelopado)->Unit(benchmark::kMillisecond);

void BM_51AssinaturasRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); },
                          kNotas + 1);
}
BENCHMARK(BM_51AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

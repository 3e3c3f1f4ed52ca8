// An ABRASF 2.0x synchronous batch of 50 RPS through the 2.0x provider base's own steps: each
// RPS written and signed, the batch built and signed, the message validated against the
// official 2.02 schema. Next to it the floor: 51 bare RSA-2048 SHA-1 signatures with the same
// key (one per RPS and one for the batch). scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_nfse.h"
#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr int kNotas = 50;

class TProvedor : public nfse::TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  void DefinirConfiguracao() override {
    TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
    ConfigAssinar().Rps = true;
    ConfigAssinar().LoteRps = true;
    DefinirTodosSchemas("nfse_v2_02.xsd");
  }
  std::unique_ptr<nfse::TNFSeWClass> CriarGravadorXml(nfse::TNFSe& n) override {
    auto w = nfse::TNFSeWClass::Criar<nfse::TNFSeW_ABRASFv2>(*this);
    w->SetNFSe(n);
    return w;
  }
  std::unique_ptr<nfse::TNFSeRClass> CriarLeitorXml(nfse::TNFSe& n) override {
    auto r = nfse::TNFSeRClass::Criar<nfse::TNFSeR_ABRASFv2>(*this);
    r->SetNFSe(n);
    return r;
  }
};

void BM_LoteABRASFv2De50RpsAssinadoEValidado(benchmark::State& state) {
  const std::string schemas = qvtest::SchemasDir();
  if (schemas.empty()) {
    state.SkipWithError("schemas folder not found (QUORVANTIX_SCHEMAS)");
    return;
  }
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini,
                    "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=WebISS\r\n"
                    "Versao=2.02\r\nHomRecepcionar=https://127.0.0.1:9/ws\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetSalvar(false);
  c.Geral().SetMontarPathSchema(false);
  c.WebServices().SetSalvar(false);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Arquivos().SetPathSchemas(schemas + "/nfse-abrasf/2.02/");
  c.Certificados().SetDadosPFX(bench::PfxDoBench(kSenha));
  c.Certificados().SetSenha(kSenha);
  c.Geral().Emitente().CNPJ = "11222333000181";
  c.Geral().Emitente().InscMun = "1234567";
  c.Arquivos().SetIniServicos(ini);
  nfse.Provedores().Registrar("TRUViNFSeProviderWebISS202",
                              nfse::TRUViNFSeXProvider::Criar<TProvedor>);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(3106200);
  for (int i = 1; i <= kNotas; ++i) nfse.NotasFiscais().New().NFSe() = bench::NotaRps(i);
  auto& provedor = dynamic_cast<nfse::TRUViNFSeXProvider&>(*nfse.Provider());
  nfse::TNFSeEmiteResponse& g = nfse.WebService().Gerar;
  for (auto _ : state) {
    g.Clear();
    g.NumeroLote = "1";
    g.ModoEnvio = nfse::meLoteSincrono;
    g.MaxRps = kNotas;
    g.MinRps = 1;
    provedor.PrepararEmitir(g);
    provedor.AssinarEmitir(g);
    provedor.ValidarMensagem(g, nfse::tmRecepcionarSincrono);
    if (g.Erros.Count() > 0)
      throw std::runtime_error("the batch was refused: " + g.Erros.Items(0).Descricao);
    benchmark::DoNotOptimize(g.ArquivoEnvio);
  }
}
BENCHMARK(BM_LoteABRASFv2De50RpsAssinadoEValidado)->Unit(benchmark::kMillisecond);

void BM_51AssinaturasRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); },
                          kNotas + 1);
}
BENCHMARK(BM_51AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

// An ISSDSF synchronous batch of 50 RPS through the provider's own steps: each RPS's
// fingerprint made and signed with the key, the RPS written, the batch built and signed on
// its Lote. Next to it the floor: 51 bare RSA-2048 SHA-1 signatures with the same key (one
// per RPS and one for the batch), made with OpenSSL alone (bench_pfx.h). scripts/bench holds
// the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_pfx.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/issdsf_proprio.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kSenha = "senha123";
constexpr int kNotas = 50;

// One service item of 1500.00 at 2 % from a Campinas provider to a company taker.
nfse::TNFSe NotaDSF(int numero) {
  nfse::TNFSe n;
  n.IdentificacaoRps.Numero = std::to_string(numero);
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 1 + numero % 28, 9, 30, 0, 0);
  n.DataEmissaoRps = n.DataEmissao;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.Prestador.RazaoSocial = "Prestadora Ltda";
  n.Prestador.Contato.Telefone = "(019) 3333-4444";
  n.Prestador.Endereco.xMunicipio = "Campinas";
  n.Prestador.Endereco.CodigoMunicipio = "3509502";
  nfse::TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "45.997.418/0001-53";
  t.RazaoSocial = "Tomadora & Cia";
  t.Endereco.Endereco = "Rua Um";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3509502";
  t.Endereco.xMunicipio = "Campinas";
  t.Endereco.CEP = "13010-000";
  t.Contato.Email = "a@b.com.br";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.CodigoMunicipio = "3509502";
  n.Servico.Discriminacao = "Desenvolvimento de sistema sob encomenda";
  n.Servico.Tributacao = nfse::ttTributavel;
  n.Servico.Operacao = nfse::toSemDeducao;
  nfse::TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  i.Descricao = "Desenvolvimento";
  i.Quantidade = 1;
  i.ValorUnitario = 1500;
  i.ValorTotal = 1500;
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.IssRetido = nfse::stNormal;
  return n;
}

void BM_LoteISSDSFDe50RpsAssinados(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[3509502]\r\nNome=Campinas\r\nUF=SP\r\nProvedor=ISSDSF\r\nVersao=1.00\r\n"
                         "ProRecepcionar=https://127.0.0.1:9/ws\r\n"
                         "ProNameSpace=http://dsf.municipio.exemplo/WsNFe2/LoteRps\r\n"
                         "ProXMLNameSpace=http://dsf.municipio.exemplo/WsNFe2/lote\r\n");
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
  c.Geral().Emitente().RazSocial = "Prestadora Ltda";
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(3509502);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderISSDSF*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the ISSDSF provider was not made");
  for (int i = 1; i <= kNotas; ++i) nfse.NotasFiscais().New().NFSe() = NotaDSF(i);
  nfse::TNFSeEmiteResponse& g = nfse.WebService().Gerar;
  for (auto _ : state) {
    g.Clear();
    g.NumeroLote = "7";
    g.ModoEnvio = nfse::meLoteSincrono;
    g.MaxRps = kNotas;
    g.MinRps = 1;
    provedor->PrepararEmitir(g);
    provedor->AssinarEmitir(g);
    if (g.Erros.Count() > 0)
      throw std::runtime_error("the batch was refused: " + g.Erros.Items(0).Descricao);
    benchmark::DoNotOptimize(g.ArquivoEnvio);
  }
  if (g.ArquivoEnvio.find("<Lote Id=\"Lote_7\">") == std::string::npos ||
      g.ArquivoEnvio.find("SignatureValue") == std::string::npos)
    state.SkipWithError("the batch is not signed on its Lote");
}
BENCHMARK(BM_LoteISSDSFDe50RpsAssinados)->Unit(benchmark::kMillisecond);

void BM_51AssinaturasRSA2048SHA1(benchmark::State& state) {
  bench::AssinaturaRSANua(state, kSenha, [](std::string& a) { benchmark::DoNotOptimize(a); },
                          kNotas + 1);
}
BENCHMARK(BM_51AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

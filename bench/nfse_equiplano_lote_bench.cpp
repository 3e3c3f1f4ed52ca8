// An Equiplano lot of 50 RPS through the vendor's own steps: each note written as its rps,
// the lot enviarLoteRpsEnvio built and signed once (enveloped, RSA-2048 SHA-1), then escaped
// ("&" first) as the text of ser:xml, as the web-service client sends it. Next to it the
// floor: one bare RSA-2048 SHA-1 signature with the same key, made with OpenSSL alone
// (bench_nfe.h). scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_nfe.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/equiplano_proprio.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kRps = 50;

void BM_LoteEquiplano50RpsAssinadoEscapado(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini,
                    "[Equiplano]\r\nProNameSpace=http://ws.equiplano.exemplo\r\n"
                    "HomNameSpace=http://ws.equiplano.exemplo\r\n[4109807]\r\nNome=Municipio"
                    "\r\nUF=PR\r\nProvedor=Equiplano\r\nVersao=1.00\r\nParams=CodigoCidade:77"
                    "\r\nProRecepcionar=https://127.0.0.1:1/equiplano\r\n"
                    "HomRecepcionar=https://127.0.0.1:1/equiplano\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetSalvar(false);
  c.WebServices().SetSalvar(false);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Certificados().SetDadosPFX(bench::Pfx());
  c.Certificados().SetSenha(bench::kSenha);
  c.Geral().Emitente().CNPJ = "11222333000181";
  c.Geral().Emitente().InscMun = "1234567";
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(4109807);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderEquiplano*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the Equiplano provider was not made");
  for (int i = 1; i <= kRps; ++i) {
    nfse::TNFSe& n = nfse.NotasFiscais().New().NFSe();
    n = nfse::teste::NotaRps();
    n.IdentificacaoRps.Numero = std::to_string(i);
  }
  nfse::TNFSeEmiteResponse& r = nfse.WebService().Emite;
  std::string texto;
  for (auto _ : state) {
    r.Clear();
    r.NumeroLote = "1";
    r.ModoEnvio = nfse::meLoteAssincrono;
    r.MaxRps = provedor->ConfigGeral().NumMaxRpsEnviar;
    provedor->PrepararEmitir(r);
    provedor->AssinarEmitir(r);
    if (r.Erros.Count() > 0)
      throw std::runtime_error("the lot was refused: " + r.Erros.Items(0).Descricao);
    texto = nfse::EscaparValorXml(r.ArquivoEnvio);
    benchmark::DoNotOptimize(texto);
  }
  if (texto.find("&lt;SignatureValue&gt;") == std::string::npos)
    state.SkipWithError("the lot carries no signature");
}
BENCHMARK(BM_LoteEquiplano50RpsAssinadoEscapado)->Unit(benchmark::kMillisecond);

void BM_UmaAssinaturaRSA2048SHA1(benchmark::State& state) {
  const bench::TChaveNFe chave;
  const std::string dados(560, 'x');  // the size of a canonical SignedInfo
  for (auto _ : state) benchmark::DoNotOptimize(chave.Assinar(dados));
}
BENCHMARK(BM_UmaAssinaturaRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

// A Citta lot of 50 notes through the vendor's own steps: each note written as its NFS-e
// document, signed on infNFSe, gzipped and Base64-encoded, the items put in the JSON body
// "LoteXmlGZipB64". Next to it the floor: 50 bare RSA-2048 SHA-1 signatures with the same
// key, made with OpenSSL alone (bench_nfe.h). scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "bench/bench_nfe.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/citta_api.h"
#include "platform/rtl/json.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kNotas = nfse::TRUViNFSeProviderCittaAPIPropria::kMaximoDps;

void BM_LoteCitta50NotasAssinadasCompactadas(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=Citta\r\nVersao=1.01\r\n"
                         "Params=APIPropria:\r\nProRecepcionar=https://127.0.0.1:1/citta\r\n"
                         "HomRecepcionar=https://127.0.0.1:1/citta\r\n");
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
  c.Geral().SetCodigoMunicipio(nfse::teste::kSaoPaulo);
  c.Geral().SetVersao(nfse::ve101);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderCittaAPIPropria*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the Citta provider was not made");
  for (int i = 1; i <= kNotas; ++i)
    nfse.NotasFiscais().New().NFSe() = nfse::teste::NotaNacional(std::to_string(i));
  nfse::TNFSeEmiteResponse& r = nfse.WebService().Emite;
  std::string corpo;
  for (auto _ : state) {
    r.Clear();
    r.NumeroLote = "1";
    r.ModoEnvio = nfse::meUnitario;
    provedor->PrepararEmitir(r);
    if (r.Erros.Count() > 0)
      throw std::runtime_error("the lot was refused: " + r.Erros.Items(0).Descricao);
    corpo = provedor->TratarMsgEnvio(r.ArquivoEnvio, nfse::tmGerar);
    benchmark::DoNotOptimize(corpo);
  }
  if (rtl::TJson::Parse(corpo)["LoteXmlGZipB64"].Count() != kNotas)
    state.SkipWithError("the lot does not hold one item per note");
}
BENCHMARK(BM_LoteCitta50NotasAssinadasCompactadas)->Unit(benchmark::kMillisecond);

void BM_50AssinaturasRSA2048SHA1(benchmark::State& state) {
  const bench::TChaveNFe chave;
  const std::string dados(560, 'x');  // the size of a canonical SignedInfo
  for (auto _ : state)
    for (int i = 0; i < kNotas; ++i) benchmark::DoNotOptimize(chave.Assinar(dados));
}
BENCHMARK(BM_50AssinaturasRSA2048SHA1)->Unit(benchmark::kMillisecond);

}  // namespace

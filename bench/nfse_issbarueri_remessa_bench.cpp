// An ISSBarueri remessa of 1,000 RPS: each note's records written by the provider's writer,
// the file closed with its header and trailer and Base64-encoded as the upload carries it.
// Next to it the floor: a bare Base64 of the same file's bytes. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/providers/issbarueri_proprio.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"

namespace {

constexpr int kRps = 1000;

nfse::TNFSe NotaRemessa(int i) {
  nfse::TNFSe n;
  n.IdentificacaoRps.Numero = std::to_string(i);
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 0);
  n.DataEmissao = rtl::EncodeDate(2025, 3, 7);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "Jose da Silva";
  n.Servico.CodigoTributacaoMunicipio = "1401";
  n.Servico.Discriminacao = "Manutenção de equipamentos";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.ValorIr = 15;
  n.Servico.Valores.RetidoIr = nfse::snSim;
  return n;
}

struct TRemessa {
  TRemessa() {
    nfse.SetProvedor(nfse::proISSBarueri, nfse::ve100, false);
    for (int i = 0; i < kRps; ++i) notas.push_back(NotaRemessa(i + 1));
  }
  // The upload's Base64 text of the whole remessa.
  std::string Gerar() {
    std::string lote;
    double servicos = 0, retencoes = 0;
    for (nfse::TNFSe& n : notas) {
      auto w = nfse::TNFSeWClass::Criar<nfse::TNFSeW_ISSBarueri>(*nfse.Provider());
      w->SetNFSe(n);
      w->GerarXml();
      lote += w->ConteudoTxt();
      servicos += n.Servico.Valores.ValorServicos;
      retencoes += n.Servico.Valores.ValorIr;
    }
    arquivo = nfse::TRUViNFSeProviderISSBarueri::MontarArquivo("12345", false, "1", lote,
                                                               servicos, retencoes);
    return rtl::EncodeBase64(arquivo);
  }
  nfse::TRUViNFSeX nfse;
  std::vector<nfse::TNFSe> notas;
  std::string arquivo;
};

void BM_RemessaISSBarueriDe1000Rps(benchmark::State& state) {
  TRemessa r;
  for (auto _ : state) benchmark::DoNotOptimize(r.Gerar());
}
BENCHMARK(BM_RemessaISSBarueriDe1000Rps)->Unit(benchmark::kMillisecond);

void BM_Base64DaRemessa(benchmark::State& state) {
  TRemessa r;
  r.Gerar();
  for (auto _ : state) benchmark::DoNotOptimize(rtl::EncodeBase64(r.arquivo));
}
BENCHMARK(BM_Base64DaRemessa)->Unit(benchmark::kMillisecond);

}  // namespace

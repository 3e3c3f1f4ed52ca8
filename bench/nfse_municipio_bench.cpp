// Configuring the NFS-e component's municipality (SetCodigoMunicipio) on a services INI of
// 5,571 municipality and 59 provider sections, the size of the carried table: the lookup
// reloads the whole text each time (the component's INI, the group's copy and the provider's
// reading of its endpoints) and creates the provider. BM_LerIniServicos is one plain parse of
// the same text, the floor of any lookup; vezes_parse is the lookup over that floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex_provider_manager.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace {

using Relogio = std::chrono::steady_clock;

constexpr int kMunicipios = 5571;
constexpr int kProvedores = 59;

// A provider with the base's configuration only.
class TProvedorBench : public nfse::TRUViNFSeXProvider {
public:
  using TRUViNFSeXProvider::TRUViNFSeXProvider;
  void AlteraVersao(nfse::TVersaoNFSe) override {}
  bool SuportaVersao(nfse::TVersaoNFSe) override { return true; }
};

// Provider sections named after real providers, municipality sections with the usual keys;
// one municipality in four gives its own endpoints.
std::string ServicosIni(std::vector<int>& codigos) {
  std::string ini = "; services INI for the benchmark\r\n";
  static const char* kNomes[] = {"WebISS", "Betha", "Ginfes", "Giss", "ISSNet", "Fiorilli",
                                 "IPM", "Tinus", "Thema", "EL", "DSF", "SigISS"};
  for (int p = 0; p < kProvedores; ++p) {
    const std::string nome = p < static_cast<int>(std::size(kNomes))
                                 ? kNomes[p]
                                 : "Provedor" + std::to_string(p);
    ini += "[" + nome + "]\r\nVersao=2.02\r\nParams=AliasCidade:X|NaoGerarTag:Y\r\n"
           "ProRecepcionar=https://" + nome + ".exemplo/ws\r\n"
           "HomRecepcionar=https://hom." + nome + ".exemplo/ws\r\n"
           "ProLinkURL=https://" + nome + ".exemplo/nota?n=%NumeroNFSe%\r\n\r\n";
  }
  for (int m = 0; m < kMunicipios; ++m) {
    const int codigo = 1100015 + m * 9;
    codigos.push_back(codigo);
    const char* provedor = kNomes[m % std::size(kNomes)];
    ini += "[" + std::to_string(codigo) + "]\r\nNome=Municipio " + std::to_string(m) +
           "\r\nUF=SP\r\nProvedor=" + provedor + "\r\nVersao=2.02\r\n";
    if (m % 4 == 0)
      ini += "ProRecepcionar=https://m" + std::to_string(codigo) + ".exemplo/ws\r\n"
             "ProCancelarNFSe=https://m" + std::to_string(codigo) + ".exemplo/cancelar\r\n";
    ini += "\r\n";
  }
  return ini;
}

struct TCenario {
  std::vector<int> codigos;
  rtl::TStringList linhas;
  TCenario() { linhas.SetText(ServicosIni(codigos)); }
};

const TCenario& Cenario() {
  static const TCenario cenario;
  return cenario;
}

void BM_SetCodigoMunicipio(benchmark::State& state) {
  const TCenario& c = Cenario();
  nfse::TRUViNFSeX componente;
  componente.Configuracoes().WebServices().SetParams(c.linhas);
  for (int p = 0; p < nfse::kQuantidadeProvedores; ++p)
    for (int v = nfse::ve100; v <= nfse::ve302; ++v)
      for (bool api : {false, true}) {
        const std::string classe = nfse::TRUViNFSeXProviderManager::NomeClasse(
            static_cast<nfse::TnfseProvedor>(p), static_cast<nfse::TVersaoNFSe>(v), api);
        if (!classe.empty())
          componente.Provedores().Registrar(classe,
                                            nfse::TRUViNFSeXProvider::Criar<TProvedorBench>);
      }

  std::size_t i = 0;
  Relogio::duration consulta{};
  for (auto _ : state) {
    const Relogio::time_point inicio = Relogio::now();
    componente.Configuracoes().Geral().SetCodigoMunicipio(c.codigos[i++ % c.codigos.size()]);
    consulta += Relogio::now() - inicio;
    benchmark::DoNotOptimize(componente.Provider());
  }
  // The bare parse of the same text, as many times (bounded), after the timed loop.
  const int vezes = static_cast<int>(std::min<benchmark::IterationCount>(state.iterations(), 20));
  const Relogio::time_point inicio = Relogio::now();
  for (int k = 0; k < vezes; ++k) {
    rtl::TMemIniFile ini;
    ini.SetStrings(c.linhas);
    benchmark::DoNotOptimize(ini.SectionExists("1100015"));
  }
  const double parse = std::chrono::duration<double>(Relogio::now() - inicio).count() / vezes;
  const double leu =
      std::chrono::duration<double>(consulta).count() / static_cast<double>(state.iterations());
  state.counters["vezes_parse"] = parse > 0 ? leu / parse : 0;
}

void BM_LerIniServicos(benchmark::State& state) {
  const TCenario& c = Cenario();
  for (auto _ : state) {
    rtl::TMemIniFile ini;
    ini.SetStrings(c.linhas);
    benchmark::DoNotOptimize(ini.SectionExists("1100015"));
  }
}

BENCHMARK(BM_SetCodigoMunicipio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LerIniServicos)->Unit(benchmark::kMillisecond);

}  // namespace

// The item tax engine over a note of 10,000 mixed items: goods with ICMS, PIS/COFINS and
// IBS/CBS, substitution with margin, sales to final consumers of another state, deferral,
// monophasic fuels and services. "por_item" is the time of one CalculaItem.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "emission/item_tax_engine.h"
#include "emission/item_tax_records.h"

namespace {

constexpr int kItens = 10000;

emission::TDadosCalculoItem Item(int i) {
  emission::TDadosCalculoItem d;
  d.ValorUnitario = 1 + (i % 997) * 0.37;
  d.Quantidade = 1 + i % 13;
  d.Desconto = (i % 7) * 0.11;
  d.Despesas = (i % 5) * 0.05;
  d.Frete = (i % 3) * 1.25;
  d.TipoEmpresa = i % 4 == 0 ? 0 : 3;
  d.UF = "SP";
  d.UFDestino = "SP";
  d.CST_IBS_CBS = "000";
  d.AliqIBS_UF = 0.1;
  d.AliqCBS = 0.9;
  d.PercReducaoCBS = i % 2 == 0 ? 60 : 0;
  d.AliqIPI = i % 3 == 0 ? 10 : 0;
  switch (i % 6) {
    case 0:
      d.AliqICMS = 18;
      d.AliqPIS = 1.65;
      d.AliqCOFINS = 7.6;
      d.AliqFCP = 2;
      break;
    case 1:
      d.AliqICMS = 12;
      d.AliqICMSST = 18;
      d.AliqMargemLucro = 40;
      d.AliqReducaoMargem = 50;
      d.AliqFCPST = 2;
      d.SomaIcmsStTotalNota = true;
      break;
    case 2:
      d.UFDestino = "RJ";
      d.ConsumidorFinal = "S";
      d.AliqICMS = 12;
      d.AliqICMSST = 20;
      d.AliqFCPUFDest = 2;
      break;
    case 3:
      d.Servico = true;
      d.AliqISS = 5;
      d.AliqIR = 1.5;
      d.AliqINSS = 11;
      break;
    case 4:
      d.CST_ICMS = "61";
      d.AdRemICMSRet = 1.2;
      d.Medidaproduto = 0.5;
      d.CST_IBS_CBS = "620";
      d.AdRemIBS_Mono = 0.5;
      d.AdRemCBS_Mono = 1.25;
      break;
    default:
      d.AliqICMS = 12;
      d.AliqReducao = 33.33;
      d.AliqDiferimento = 33.33;
      d.AliqIS = 1;
      break;
  }
  return d;
}

void BM_CalculaItem(benchmark::State& state) {
  std::vector<emission::TDadosCalculoItem> itens;
  itens.reserve(kItens);
  for (int i = 0; i < kItens; ++i) itens.push_back(Item(i));
  emission::TResultadoCalculoItem r;
  for (auto _ : state) {
    for (const emission::TDadosCalculoItem& d : itens) {
      emission::CalculaItem(d, r);
      benchmark::DoNotOptimize(r.ValorContabil);
    }
  }
  const auto processados = static_cast<int64_t>(state.iterations()) * kItens;
  state.SetItemsProcessed(processados);
  state.counters["por_item"] = benchmark::Counter(
      static_cast<double>(processados), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalculaItem)->Unit(benchmark::kMillisecond);

}  // namespace

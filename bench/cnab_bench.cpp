// Reading a CNAB 400 return of Caixa with 100,000 titles (40 MB) into the component's titles,
// next to the floor of any reader: the same file read into memory and split into lines in
// this program. scripts/bench holds the limit between the two.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "boleto/boleto.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kTitulos = 100000;

std::string Campo(std::string s, std::size_t n, char fill) {
  s.resize(n, fill);
  return s;
}

std::string Numero(long long v, std::size_t n) {
  const std::string s = std::to_string(v);
  return std::string(n - s.size(), '0') + s;
}

// A return as Caixa's CNAB 400 layout writes it: header, one detail per title, trailer.
std::string GerarRetorno() {
  std::string out;
  out.reserve(static_cast<std::size_t>(kTitulos + 2) * 402);
  std::string h(400, ' ');
  h.replace(0, 19, "02RETORNO01COBRANCA");
  h.replace(26, 4, "1234");
  h.replace(30, 6, "471205");
  h.replace(46, 26, "DISTRIBUIDORA EXEMPLO LTDA");
  h.replace(76, 18, "104C ECON FEDERAL");
  h.replace(94, 6, "120624");
  h.replace(389, 11, "00124000001");
  out += h + "\r\n";
  for (int i = 0; i < kTitulos; ++i) {
    std::string d(400, '0');
    d[0] = '1';
    d.replace(31, 25, Campo("PED-" + std::to_string(i), 25, ' '));
    d.replace(56, 2, "14");
    d.replace(58, 15, Numero(i + 1, 15));
    d.replace(108, 2, i % 7 == 0 ? "99" : "21");
    d.replace(110, 6, "200624");
    d.replace(116, 10, Campo("NF" + std::to_string(i), 10, ' '));
    d.replace(146, 6, "200624");
    d.replace(152, 13, Numero(10000 + i, 13));
    d.replace(253, 13, Numero(9800 + i, 13));
    d.replace(293, 6, "210624");
    d.replace(394, 6, Numero(i + 2, 6));
    out += d + "\r\n";
  }
  out += "9" + std::string(393, ' ') + Numero(kTitulos + 2, 6) + "\r\n";
  return out;
}

const std::string& Arquivo() {
  static const std::string caminho = [] {
    char modelo[] = "/tmp/qv-cnab-bench-XXXXXX";
    const char* pasta = mkdtemp(modelo);
    if (pasta == nullptr) throw std::runtime_error("mkdtemp failed");
    const std::string p = std::string(pasta) + "/caixa400.ret";
    rtl::WriteFileBytes(p, GerarRetorno());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(Arquivo()).parent_path(), ec);
    });
    return p;
  }();
  return caminho;
}

// The floor: the bytes read and every line found, nothing parsed.
void BM_LerEDividirLinhas(benchmark::State& state) {
  const std::string& arquivo = Arquivo();
  for (auto _ : state) {
    const std::string bytes = rtl::ReadFileBytes(arquivo);
    std::vector<std::string_view> linhas;
    linhas.reserve(bytes.size() / 400 + 1);
    const char* p = bytes.data();
    const char* const fim = p + bytes.size();
    while (p < fim) {
      const char* q = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
      const char* e = q ? q : fim;
      linhas.emplace_back(p, static_cast<std::size_t>(e > p && e[-1] == '\r' ? e - p - 1 : e - p));
      p = q ? q + 1 : fim;
    }
    benchmark::DoNotOptimize(linhas.data());
    if (linhas.size() != kTitulos + 2) state.SkipWithError("linhas a mais ou a menos");
  }
}
BENCHMARK(BM_LerEDividirLinhas)->Unit(benchmark::kMillisecond);

void BM_LerRetornoCaixa400(benchmark::State& state) {
  const std::string& arquivo = Arquivo();
  for (auto _ : state) {
    state.PauseTiming();
    auto boleto = std::make_unique<boleto::TRUViBoleto>();
    boleto->Banco().SetTipoCobranca(boleto::cobCaixaEconomica);
    boleto->Cedente().SetAgencia("01234");
    boleto->Cedente().CodigoCedente = "471205";
    boleto->NomeArqRetorno = arquivo;
    state.ResumeTiming();
    boleto->LerRetorno();
    if (boleto->ListadeBoletos().Count() != kTitulos) state.SkipWithError("títulos a mais ou a menos");
    state.PauseTiming();
    boleto.reset();  // freeing the titles is not reading them
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LerRetornoCaixa400)->Unit(benchmark::kMillisecond);

}  // namespace

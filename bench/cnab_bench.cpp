// Reading CNAB 400 returns of Caixa and of Banco do Nordeste with 100,000 titles (40 MB each)
// into the component's titles, next to the floor of any reader: the Caixa file read into memory
// and split into lines in this program. scripts/bench holds the limit between the two.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

// A return as Banco do Nordeste's CNAB 400 layout writes it; every tenth title refused with two
// rejection flags.
std::string GerarRetornoNordeste() {
  std::string out;
  out.reserve(static_cast<std::size_t>(kTitulos + 2) * 402);
  std::string h(400, ' ');
  h.replace(0, 19, "02RETORNO01COBRANCA");
  h.replace(26, 4, "1234");
  h.replace(30, 2, "00");
  h.replace(32, 8, "00123456");
  h.replace(46, 26, "DISTRIBUIDORA EXEMPLO LTDA");
  h.replace(76, 18, "004B. DO NORDESTE");
  h.replace(94, 6, "120624");
  h.replace(394, 6, "000001");
  out += h + "\r\n";
  for (int i = 0; i < kTitulos; ++i) {
    std::string d(400, '0');
    d[0] = '1';
    d.replace(1, 16, "0211222333000181");
    d.replace(37, 25, Campo("PED-" + std::to_string(i), 25, ' '));
    d.replace(62, 7, Numero(i % 9999999 + 1, 7));
    d[107] = '4';
    d.replace(108, 2, i % 10 == 0 ? "51" : "06");
    d.replace(110, 6, "200624");
    d.replace(116, 10, Campo("NF" + std::to_string(i), 10, ' '));
    d.replace(146, 6, "200624");
    d.replace(152, 13, Numero(10000 + i, 13));
    d.replace(253, 13, Numero(9800 + i, 13));
    if (i % 10 == 0) {
      d[279] = '1';
      d[319] = '1';
    } else {
      d.replace(295, 6, "210624");
    }
    d.replace(394, 6, Numero(i + 2, 6));
    out += d + "\r\n";
  }
  out += "9" + std::string(393, ' ') + Numero(kTitulos + 2, 6) + "\r\n";
  return out;
}

// The file `nome` made once by `gerar` in a folder removed at exit.
const std::string& ArquivoGerado(const char* nome, std::string (*gerar)()) {
  static const std::string pasta = [] {
    char modelo[] = "/tmp/qv-cnab-bench-XXXXXX";
    const char* p = mkdtemp(modelo);
    if (p == nullptr) throw std::runtime_error("mkdtemp failed");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(pasta, ec);
    });
    return std::string(p);
  }();
  static std::vector<std::pair<std::string, std::string>> feitos;
  for (const auto& [n, caminho] : feitos)
    if (n == nome) return caminho;
  const std::string caminho = pasta + "/" + nome;
  rtl::WriteFileBytes(caminho, gerar());
  feitos.emplace_back(nome, caminho);
  return feitos.back().second;
}

const std::string& Arquivo() { return ArquivoGerado("caixa400.ret", GerarRetorno); }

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

void BM_LerRetornoNordeste400(benchmark::State& state) {
  const std::string& arquivo = ArquivoGerado("nordeste400.ret", GerarRetornoNordeste);
  for (auto _ : state) {
    state.PauseTiming();
    auto boleto = std::make_unique<boleto::TRUViBoleto>();
    boleto->Banco().SetTipoCobranca(boleto::cobBancoDoNordeste);
    boleto->Cedente().SetAgencia("1234");
    boleto->Cedente().SetConta("12345");
    boleto->Cedente().TipoInscricao = boleto::pJuridica;
    boleto->Cedente().SetCNPJCPF("11222333000181");
    boleto->NomeArqRetorno = arquivo;
    state.ResumeTiming();
    boleto->LerRetorno();
    if (boleto->ListadeBoletos().Count() != kTitulos) state.SkipWithError("títulos a mais ou a menos");
    state.PauseTiming();
    boleto.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LerRetornoNordeste400)->Unit(benchmark::kMillisecond);

}  // namespace

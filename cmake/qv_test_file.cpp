// The run of a module's test program, which holds the tests of all its files: GoogleTest's
// own, plus the option --qv_test_file=<stem>, which runs only the tests written in
// <stem>.cpp, so that ctest keeps one test (name, label, time-out) per file. Any
// --gtest_filter given as well still applies within that file. A file with no test in the
// program is an error, so that a wrong stem never passes as an empty run.
#include "cmake/qv_test_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kOpcao = "--qv_test_file=";

std::string_view Stem(std::string_view path) {
  const size_t barra = path.find_last_of('/');
  if (barra != std::string_view::npos) path.remove_prefix(barra + 1);
  const size_t ponto = path.find('.');
  return ponto == std::string_view::npos ? path : path.substr(0, ponto);
}

// GoogleTest's wildcards: '*' any run, '?' one character.
bool Casa(std::string_view nome, std::string_view padrao) {
  size_t n = 0, p = 0, estrela = std::string_view::npos, retorno = 0;
  while (n < nome.size()) {
    if (p < padrao.size() && (padrao[p] == '?' || padrao[p] == nome[n])) {
      ++n;
      ++p;
    } else if (p < padrao.size() && padrao[p] == '*') {
      estrela = p++;
      retorno = n;
    } else if (estrela != std::string_view::npos) {
      p = estrela + 1;
      n = ++retorno;
    } else {
      return false;
    }
  }
  while (p < padrao.size() && padrao[p] == '*') ++p;
  return p == padrao.size();
}

bool CasaAlgum(std::string_view nome, std::string_view padroes) {
  while (true) {
    const size_t fim = padroes.find(':');
    if (Casa(nome, padroes.substr(0, fim))) return true;
    if (fim == std::string_view::npos) return false;
    padroes.remove_prefix(fim + 1);
  }
}

// GoogleTest's filter: positive patterns, then '-' and the negative ones.
bool PassaFiltro(std::string_view nome, std::string_view filtro) {
  const size_t menos = filtro.find('-');
  std::string_view positivos = filtro.substr(0, menos);
  if (positivos.empty()) positivos = "*";
  if (!CasaAlgum(nome, positivos)) return false;
  return menos == std::string_view::npos || !CasaAlgum(nome, filtro.substr(menos + 1));
}

}  // namespace

int qvtest::RunTestFile(int argc, char** argv) {
  std::string arquivo;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], kOpcao.data(), kOpcao.size()) == 0)
      arquivo = argv[i] + kOpcao.size();
  if (arquivo.empty()) return RUN_ALL_TESTS();

  const std::string filtroDado = GTEST_FLAG_GET(filter);
  std::string filtro;
  bool algum = false;
  const ::testing::UnitTest& unidade = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unidade.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unidade.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const ::testing::TestInfo& teste = *suite.GetTestInfo(t);
      if (Stem(teste.file()) != arquivo) continue;
      algum = true;
      const std::string nome = std::string(suite.name()) + "." + teste.name();
      if (!PassaFiltro(nome, filtroDado)) continue;
      if (!filtro.empty()) filtro += ':';
      filtro += nome;
    }
  }
  if (!algum) {
    std::fprintf(stderr, "%s: no test of %s.cpp in this program\n", argv[0], arquivo.c_str());
    return 1;
  }
  GTEST_FLAG_SET(filter, filtro.empty() ? std::string("-*") : filtro);
  return RUN_ALL_TESTS();
}

#include "platform/brasil/ibge.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace brasil {
namespace {

// Codes and names of IBGE's municipality table.
TEST(TIBGE, TabelaEmbutida) {
  qvtest::TTempDir vazia;  // no cache file in it
  const TIBGE ibge(vazia.Path());

  const auto sp = ibge.BuscarPorCodigo(3550308);
  ASSERT_TRUE(sp.has_value());
  EXPECT_EQ(sp->Municipio, "São Paulo");
  EXPECT_EQ(sp->UF, "SP");
  EXPECT_EQ(sp->CodUF, 35);
  EXPECT_EQ(sp->CodMunicipio, 3550308);

  struct Caso {
    const char* nome;
    const char* uf;
    int codigo;  // 0: none
  };
  const Caso kCasos[] = {
      {"São Paulo", "SP", 3550308},
      {"SAO PAULO", "sp", 3550308},
      {"  sao paulo ", "SP", 3550308},
      {"Olho d'Agua das Flores", "AL", 2705705},
      {"BRASÍLIA", "DF", 5300108},
      {"Ji-Parana", "RO", 1100122},
      {"Boa Esperança do Norte", "MT", 5101837},  // the last row of the table
      {"Abadia de Goiás", "GO", 5200050},         // the first
      {"São Paulo", "RJ", 0},
      {"São Paul", "SP", 0},
      {"São Paulo", "", 0},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.nome) + "/" + c.uf);
    const auto m = ibge.BuscarPorNome(c.nome, c.uf);
    EXPECT_EQ(m ? m->CodMunicipio : 0, c.codigo);
  }
  for (const int codigo : {3550309, 0, -1, 35, 9999999}) {
    SCOPED_TRACE(codigo);
    EXPECT_FALSE(ibge.BuscarPorCodigo(codigo).has_value());
  }
}

TEST(TIBGE, ArquivoCache) {
  qvtest::TTempDir pasta;
  EXPECT_EQ(TIBGE(pasta.Path()).ArquivoCache(), pasta.File("RUViIBGE.txt"));
  EXPECT_EQ(TIBGE(pasta.Path() + "/").ArquivoCache(), pasta.File("RUViIBGE.txt"));
  EXPECT_EQ(TIBGE().ArquivoCache(), rtl::ProgramPath() + "RUViIBGE.txt");
}

TEST(TIBGE, ArquivoCacheSubstituiATabela) {
  qvtest::TTempDir pasta;
  // Columns in another order, a quoted name with a comma, CR LF, Windows-1252 bytes.
  qvtest::WriteFile(pasta.File("RUViIBGE.txt"),
                    "nome,codigo_uf,codigo_ibge\r\n"
                    "\"Vila \"\"Nova\"\", Sul\",35,3599999\r\n"
                    "S\xE3o Paulo,35,3550308\r\n");
  const TIBGE ibge(pasta.Path());

  const auto nova = ibge.BuscarPorCodigo(3599999);
  ASSERT_TRUE(nova.has_value());
  EXPECT_EQ(nova->Municipio, "Vila \"Nova\", Sul");
  EXPECT_EQ(nova->UF, "SP");
  const auto sp = ibge.BuscarPorNome("SAO PAULO", "SP");
  ASSERT_TRUE(sp.has_value());
  EXPECT_EQ(sp->Municipio, "São Paulo");
  EXPECT_FALSE(ibge.BuscarPorCodigo(3304557).has_value());  // Rio: not in this table
}

TEST(TIBGE, ArquivoCacheInvalido) {
  struct Caso {
    const char* motivo;
    std::string conteudo;
    std::string mensagem;  // part of the message
  };
  const Caso kCasos[] = {
      {"no header", "3550308,São Paulo,35\n", "colunas codigo_ibge, nome e codigo_uf"},
      {"header only", "codigo_ibge,nome,codigo_uf\n", "nenhum município"},
      {"short code", "codigo_ibge,nome,codigo_uf\n355030,São Paulo,35\n",
       "linha 2: código IBGE inválido \"355030\""},
      {"code of another state", "codigo_ibge,nome,codigo_uf\n3550308,São Paulo,33\n",
       "linha 2: código de UF inválido \"33\""},
      {"unknown state", "codigo_ibge,nome,codigo_uf\n9950308,X,99\n", "código de UF inválido"},
      {"missing field", "codigo_ibge,nome,codigo_uf\n3550308,São Paulo\n",
       "linha 2: 2 campos em vez de 3"},
      {"open quote", "codigo_ibge,nome,codigo_uf\n3550308,\"São Paulo,35\n",
       "linha 2: aspas sem fechamento"},
      {"empty name", "codigo_ibge,nome,codigo_uf\n3550308, ,35\n", "linha 2: nome vazio"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.motivo);
    qvtest::TTempDir pasta;
    qvtest::WriteFile(pasta.File("RUViIBGE.txt"), c.conteudo);
    const TIBGE ibge(pasta.Path());
    try {
      ibge.BuscarPorCodigo(3550308);
      ADD_FAILURE() << "no exception";
    } catch (const EIBGEException& e) {
      EXPECT_NE(e.Message.find(c.mensagem), std::string::npos) << e.Message;
      EXPECT_NE(e.Message.find(pasta.File("RUViIBGE.txt")), std::string::npos) << e.Message;
    }
    EXPECT_THROW(ibge.BuscarPorNome("São Paulo", "SP"), EIBGEException);
  }
}

TEST(TIBGE, CargaQueFalhouETentadaDeNovo) {
  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("RUViIBGE.txt"), "codigo_ibge;nome;codigo_uf\n");
  const TIBGE ibge(pasta.Path());
  EXPECT_THROW(ibge.BuscarPorCodigo(3550308), EIBGEException);
  qvtest::WriteFile(pasta.File("RUViIBGE.txt"), "codigo_ibge,nome,codigo_uf\n3550308,São Paulo,35\n");
  const auto sp = ibge.BuscarPorCodigo(3550308);
  ASSERT_TRUE(sp.has_value());
  EXPECT_EQ(sp->Municipio, "São Paulo");
}

TEST(TIBGE, PrimeiraBuscaDeVariasThreads) {
  qvtest::TTempDir pasta;
  const TIBGE ibge(pasta.Path());
  std::vector<int> achados(8, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < achados.size(); ++t)
    threads.emplace_back([&ibge, &achados, t] {
      for (int i = 0; i < 100; ++i)
        if (const auto m = ibge.BuscarPorNome("Ji-Paraná", "RO"); m && m->CodMunicipio == 1100122)
          ++achados[t];
    });
  for (std::thread& th : threads) th.join();
  for (const int n : achados) EXPECT_EQ(n, 100);
}

}  // namespace
}  // namespace brasil

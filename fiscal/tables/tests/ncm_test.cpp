// The NCM nomenclature without the network: the document read from the host or from the
// cache file, every lookup over it, the exports, and the cache's age and validity rules.
#include "fiscal/tables/ncm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace tables {
namespace {

std::string Documento() { return qvtest::ReadFile(qvtest::FixturePath("tables/ncm/nomenclatura.json")); }

std::vector<std::string> Codigos(TRUViNCMsList& lista) {
  std::vector<std::string> r;
  for (int i = 0; i < lista.Count(); ++i) r.push_back(lista.Objects(i).CodigoNcm);
  return r;
}

// The document with its "DataCache" written `dias` days ago, as the cache file.
std::string CacheDeDiasAtras(int dias) {
  std::string d = Documento();
  d.insert(1, "\"DataCache\":\"" + rtl::FormatDateTime("dd/mm/yyyy", rtl::IncDay(rtl::Date(), -dias)) +
                  "\",");
  return d;
}

class Nomenclatura : public ::testing::Test {
protected:
  void SetUp() override {
    ncm_.SetUrlConsulta("");  // nothing may come from the network here
    ncm_.SetCacheArquivo(tmp_.File("RUViNCM.json"));
    ncm_.SetOnBuscaEfetuada([this] { ++buscas_; });
  }
  void DoHost() {
    ncm_.SetOnGetJson([](std::string& json) { json = Documento(); });
  }
  qvtest::TTempDir tmp_;
  TRUViNCMs ncm_;
  int buscas_ = 0;
};

TEST_F(Nomenclatura, DocumentoDoHostNaOrdemDoDocumento) {
  DoHost();
  ncm_.ListarNcms();
  EXPECT_EQ(Codigos(ncm_.NCMs()),
            (std::vector<std::string>{"01", "0101", "01012", "01012100", "01012900", "010130", "02",
                                      "02011000", "22011000", "2203", "22030000", "99999999"}));
  EXPECT_EQ(ncm_.UltimaAtualizacao(), rtl::EncodeDate(2025, 1, 31));  // "Vigente em 31/01/2025"
  // A text supplied by the host is not cached.
  EXPECT_FALSE(rtl::FileExists(tmp_.File("RUViNCM.json")));

  const TRUViNCM& reprodutores = ncm_.NCMs().Objects(3);
  EXPECT_EQ(reprodutores.DescricaoNcm, "Reprodutores de raça pura");
  EXPECT_EQ(reprodutores.DataInicio, rtl::EncodeDate(2022, 4, 1));
  EXPECT_EQ(reprodutores.DataFim, rtl::EncodeDate(9999, 12, 31));
  EXPECT_EQ(reprodutores.TipoAto, "Res Camex");
  EXPECT_EQ(reprodutores.NumeroAto, "000272");
  EXPECT_EQ(reprodutores.AnoAto, 2021);
  EXPECT_EQ(ncm_.NCMs().Objects(2).AnoAto, 2021);  // given as a number
  EXPECT_EQ(ncm_.NCMs().Objects(2).DescricaoNcm, "Cavalos:");
  EXPECT_EQ(ncm_.NCMs().Objects(5).DataInicio, rtl::EncodeDate(2022, 4, 1));  // behind a word
  EXPECT_EQ(ncm_.NCMs().Objects(5).DataFim, 0);
  EXPECT_EQ(ncm_.NCMs().Objects(7).DescricaoNcm, "Carcaças e meias-carcaças");
  EXPECT_EQ(ncm_.NCMs().Objects(8).DescricaoNcm, "ÁGUA mineral e água gaseificada");
  EXPECT_EQ(ncm_.NCMs().Objects(10).DescricaoNcm, "Cervejas\" de malte");
  const TRUViNCM& cervejas = ncm_.NCMs().Objects(9);  // the act only in the older keys
  EXPECT_EQ(cervejas.TipoAto, "Res Camex");
  EXPECT_EQ(cervejas.NumeroAto, "125");
  EXPECT_EQ(cervejas.AnoAto, 2016);
  EXPECT_EQ(ncm_.NCMs().Objects(11).DataFim, rtl::EncodeDate(2016, 12, 31));  // ended, kept
  EXPECT_EQ(cervejas.CodigoCategoriaNcm, "");
}

TEST_F(Nomenclatura, BuscasPorCodigoEValidacao) {
  DoHost();
  ncm_.ListarNcms("0101");
  EXPECT_EQ(Codigos(ncm_.NCMsFiltrados()),
            (std::vector<std::string>{"0101", "01012", "01012100", "01012900", "010130"}));
  EXPECT_EQ(buscas_, 1);
  EXPECT_EQ(ncm_.BuscarPorCodigo("0102"), 0);  // not in the list
  EXPECT_EQ(ncm_.BuscarPorCodigo("010121", true), 0);
  EXPECT_EQ(ncm_.BuscarPorCodigo("010121", false), 1);  // still lists what starts with it
  EXPECT_EQ(ncm_.NCMsFiltrados().Objects(0).CodigoNcm, "01012100");
  EXPECT_EQ(ncm_.BuscarPorCodigo("0101.21.00"), 0);  // the argument is not reduced to digits
  EXPECT_EQ(buscas_, 5);

  for (const std::string& codigo : Codigos(ncm_.NCMs())) EXPECT_TRUE(ncm_.Validar(codigo)) << codigo;
  EXPECT_TRUE(ncm_.Validar("01"));
  EXPECT_FALSE(ncm_.Validar("03"));
  EXPECT_FALSE(ncm_.Validar("010121000"));
  EXPECT_FALSE(ncm_.Validar("0101.21.00"));

  EXPECT_EQ(ncm_.DescricaoNcm("2203"), "Cervejas de malte.");
  const auto erro = [](auto&& chamada) {
    try {
      chamada();
    } catch (const ERUViNcmException& e) {
      return e.Message;
    }
    return std::string("(nenhum erro)");
  };
  EXPECT_EQ(erro([&] { ncm_.DescricaoNcm("03"); }), "Codigo NCM nao encontrado");
  EXPECT_EQ(erro([&] { ncm_.DescricaoNcm(""); }), "Codigo do NCM deve ser informado");
  EXPECT_EQ(erro([&] { ncm_.Validar(""); }), "Codigo do NCM deve ser informado");
  EXPECT_EQ(erro([&] { ncm_.BuscarPorCodigo(""); }), "Codigo do NCM deve ser informado");
  EXPECT_EQ(erro([&] { ncm_.BuscarPorDescricao(""); }), "Descriçao do NCM deve ser informada");
}

TEST_F(Nomenclatura, BuscasPorDescricaoSemCaixaNemAcento) {
  DoHost();
  EXPECT_EQ(ncm_.BuscarPorDescricao("água", ntfContem), 1);
  EXPECT_EQ(ncm_.NCMsFiltrados().Objects(0).CodigoNcm, "22011000");
  EXPECT_EQ(ncm_.BuscarPorDescricao("cavalos", ntfIniciaCom), 2);
  // In description order: "CAVALOS, ASININOS..." before "CAVALOS:".
  EXPECT_EQ(Codigos(ncm_.NCMsFiltrados()), (std::vector<std::string>{"0101", "01012"}));
  EXPECT_EQ(ncm_.BuscarPorDescricao("MALTE", ntfFinalizaCom), 1);
  EXPECT_EQ(ncm_.NCMsFiltrados().Objects(0).CodigoNcm, "22030000");
  // A text that sorts before every description still finds what contains it; "Á" sorts
  // after the unaccented letters, as in the 8-bit code page.
  EXPECT_EQ(ncm_.BuscarPorDescricao("a", ntfContem), 10);
  EXPECT_EQ(ncm_.NCMsFiltrados().Objects(0).DescricaoNcm, "Animais vivos.");
  EXPECT_EQ(ncm_.NCMsFiltrados().Objects(9).DescricaoNcm, "ÁGUA mineral e água gaseificada");
  EXPECT_EQ(buscas_, 4);
  // A search by code after one by description sorts again.
  EXPECT_EQ(ncm_.BuscarPorCodigo("02"), 2);
}

TEST(ListaNCM, AcrescentarDesfazAOrdemLembrada) {
  TRUViNCMsList lista;
  lista.New().CodigoNcm = "02";
  lista.New().CodigoNcm = "01";
  EXPECT_EQ(lista.Find("01", true), 0);
  lista.New().CodigoNcm = "00";
  EXPECT_EQ(lista.Find("00", true), 0);
  EXPECT_EQ(lista.Find("015", false), 2);
  EXPECT_EQ(lista.Find("03", false), 3);
  EXPECT_EQ(lista.Find("03", true), -1);
  EXPECT_EQ(lista.Find("", false), -1);
  EXPECT_THROW(lista.Objects(3), rtl::EArgumentOutOfRangeException);
}

TEST_F(Nomenclatura, SalvarEmArquivo) {
  DoHost();
  ncm_.ListarNcms();
  TRUViNCMsList& lista = ncm_.NCMs();
  lista.SaveToFile(tmp_.File("ncm.CSV"), ';');
  const std::string csv = rtl::Cp1252ToUtf8(qvtest::ReadFile(tmp_.File("ncm.CSV")));
  EXPECT_TRUE(rtl::StartsStr("01;\"Animais vivos.\";01/04/2022;31/12/9999;Res Camex;000272;2021\r\n", csv));
  EXPECT_NE(csv.find("22030000;\"Cervejas\"\" de malte\";"), std::string::npos);
  EXPECT_NE(csv.find("010130;\"Asininos\";01/04/2022;30/12/1899;"), std::string::npos);
  EXPECT_TRUE(rtl::EndsStr("99999999;\"Produto extinto\";01/01/2012;31/12/2016;Res Camex;000094;2011\r\n", csv));

  lista.SaveToFile(tmp_.File("ncm.txt"), '|');
  const std::string txt = rtl::Cp1252ToUtf8(qvtest::ReadFile(tmp_.File("ncm.txt")));
  EXPECT_NE(txt.find("22030000|Cervejas\" de malte|"), std::string::npos);
  EXPECT_NE(txt.find("02011000|Carcaças e meias-carcaças|"), std::string::npos);
  EXPECT_THROW(lista.SaveToFile("", ';'), ERUViNcmException);
}

TEST_F(Nomenclatura, TextoInvalidoDoHostNaoMexeNoCache) {
  qvtest::WriteFile(tmp_.File("RUViNCM.json"), CacheDeDiasAtras(0));
  ncm_.SetOnGetJson([](std::string& json) { json = "<html>"; });
  try {
    ncm_.ObterNCMs();
    ADD_FAILURE();
  } catch (const ERUViNcmException& e) {
    EXPECT_TRUE(rtl::StartsStr("Arquivo Json invalido", e.Message)) << e.Message;
  }
  EXPECT_EQ(ncm_.NCMs().Count(), 0);
  EXPECT_TRUE(rtl::FileExists(tmp_.File("RUViNCM.json")));
  EXPECT_FALSE(rtl::FileExists(tmp_.File("RUViNCM.err")));

  // An empty text from the host leaves the loading to the cache.
  ncm_.SetOnGetJson([](std::string& json) { json.clear(); });
  ncm_.ObterNCMs();
  EXPECT_EQ(ncm_.NCMs().Count(), 12);
}

TEST_F(Nomenclatura, IdadeDoCache) {
  const struct {
    int validade, idade;
    bool usado;
  } casos[] = {{0, 4000, true}, {30, 30, true}, {30, 31, false}, {1, 0, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.validade) + "/" + std::to_string(c.idade));
    qvtest::WriteFile(tmp_.File("RUViNCM.json"), CacheDeDiasAtras(c.idade));
    ncm_.SetCacheDiasValidade(c.validade);
    ncm_.ObterNCMs();
    EXPECT_EQ(ncm_.NCMs().Count(), c.usado ? 12 : 0);
    // An expired cache is deleted (and, with no address to download from, nothing loads).
    EXPECT_EQ(rtl::FileExists(tmp_.File("RUViNCM.json")), c.usado);
  }
}

TEST_F(Nomenclatura, CacheInvalidoVaiParaErr) {
  qvtest::WriteFile(tmp_.File("RUViNCM.json"), "{\"Nomenclaturas\": [");
  ncm_.ObterNCMs();  // not reported
  EXPECT_EQ(ncm_.NCMs().Count(), 0);
  EXPECT_FALSE(rtl::FileExists(tmp_.File("RUViNCM.json")));
  EXPECT_EQ(qvtest::ReadFile(tmp_.File("RUViNCM.err")), "{\"Nomenclaturas\": [");
}

TEST(NomeDoCache, NomeSoltoGanhaAPastaDoPrograma) {
  TRUViNCMs ncm;
  EXPECT_EQ(ncm.CacheArquivo(), rtl::ProgramPath() + "RUViNCM.json");
  ncm.SetCacheArquivo("/tmp/outro/ncm.json");
  EXPECT_EQ(ncm.CacheArquivo(), "/tmp/outro/ncm.json");
  ncm.SetCacheArquivo("");
  EXPECT_EQ(ncm.CacheArquivo(), "");
}

}  // namespace
}  // namespace tables

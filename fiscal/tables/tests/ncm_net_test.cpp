// The NCM nomenclature downloaded from the local nomenclature peer (tests/peers/
// tabelas_peer.h) over HTTPS: the request, the gzip answer, the cache file it leaves (judged
// by jq) and read back entry by entry, and the failures of the download.
#include "fiscal/tables/ncm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fiscal/tables/http.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/peers/tabelas_peer.h"
#include "tests/support/test_support.h"

namespace tables {
namespace {

std::string DocumentoNcm() { return qvtest::ReadFile(qvtest::FixturePath("tables/ncm/nomenclatura.json")); }

// What a command prints, and whether it exited with 0.
bool Executar(const std::string& comando, std::string& saida) {
  FILE* p = popen(comando.c_str(), "r");
  if (p == nullptr) return false;
  char buf[4096];
  saida.clear();
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
  return pclose(p) == 0;
}

class NomenclaturaNaRede : public ::testing::Test {
protected:
  NomenclaturaNaRede() : peer_(DocumentoNcm()) {}
  void Configurar(TRUViNCMs& ncm) {
    ncm.SetUrlConsulta(peer_.Url());
    ncm.SetArquivoCA(qvtest::PkiFile("ca.pem"));
    ncm.SetCacheArquivo(tmp_.File("cache/RUViNCM.json"));
  }
  qvtest::TTempDir tmp_;
  qvtest::TNCMPeer peer_;
};

TEST_F(NomenclaturaNaRede, BaixaUmaVezEGuardaNoCache) {
  TRUViNCMs ncm;
  Configurar(ncm);
  ncm.ListarNcms();
  ASSERT_EQ(ncm.NCMs().Count(), 12);
  ASSERT_EQ(peer_.Requests().size(), 1u);
  EXPECT_EQ(peer_.Requests()[0].Header("Accept-Encoding"), "deflate, gzip");

  // The cache: the document with the day it was written, valid JSON for jq.
  const std::string cache = tmp_.File("cache/RUViNCM.json");
  std::string saida;
  ASSERT_TRUE(Executar("jq -e . " + cache + " > /dev/null && jq -r .DataCache " + cache, saida));
  EXPECT_EQ(rtl::Trim(saida), rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
  ASSERT_TRUE(Executar("jq -r '.Nomenclaturas[3].Descricao' " + cache, saida));
  EXPECT_EQ(rtl::Trim(saida), "--- Reprodutores de raça pura");

  // A second component reads the cache, not the network, into the same entries.
  TRUViNCMs outro;
  Configurar(outro);
  EXPECT_TRUE(outro.Validar("01012100"));
  EXPECT_EQ(peer_.Requests().size(), 1u);
  ASSERT_EQ(outro.NCMs().Count(), ncm.NCMs().Count());
  outro.NCMs().SortByCodigo();
  ncm.NCMs().SortByCodigo();
  for (int i = 0; i < ncm.NCMs().Count(); ++i) {
    const TRUViNCM& a = ncm.NCMs().Objects(i);
    const TRUViNCM& b = outro.NCMs().Objects(i);
    SCOPED_TRACE(a.CodigoNcm);
    EXPECT_EQ(a.CodigoNcm, b.CodigoNcm);
    EXPECT_EQ(a.DescricaoNcm, b.DescricaoNcm);
    EXPECT_EQ(a.DataInicio, b.DataInicio);
    EXPECT_EQ(a.DataFim, b.DataFim);
    EXPECT_EQ(a.TipoAto, b.TipoAto);
    EXPECT_EQ(a.NumeroAto, b.NumeroAto);
    EXPECT_EQ(a.AnoAto, b.AnoAto);
  }
  EXPECT_EQ(outro.UltimaAtualizacao(), ncm.UltimaAtualizacao());

  // Forced, it downloads again.
  outro.ObterNCMs(true);
  EXPECT_EQ(peer_.Requests().size(), 2u);
  EXPECT_EQ(outro.NCMs().Count(), 12);
}

TEST_F(NomenclaturaNaRede, CacheInvalidoEhPostoDeLadoEBaixadoDeNovo) {
  rtl::ForceDirectories(tmp_.File("cache"));
  qvtest::WriteFile(tmp_.File("cache/RUViNCM.json"), "não é JSON");
  TRUViNCMs ncm;
  Configurar(ncm);
  EXPECT_EQ(ncm.BuscarPorCodigo("02"), 2);
  EXPECT_EQ(peer_.Requests().size(), 1u);
  EXPECT_EQ(qvtest::ReadFile(tmp_.File("cache/RUViNCM.err")), "não é JSON");
  std::string saida;
  EXPECT_TRUE(Executar("jq -e .Nomenclaturas " + tmp_.File("cache/RUViNCM.json") + " > /dev/null", saida));
}

TEST_F(NomenclaturaNaRede, FalhasDoDownload) {
  TRUViNCMs ncm;
  Configurar(ncm);
  ncm.SetUrlConsulta(peer_.Url() + "/outra");
  EXPECT_THROW(ncm.ListarNcms(), ERUViHTTPError);
  EXPECT_EQ(ncm.NCMs().Count(), 0);
  EXPECT_FALSE(rtl::FileExists(tmp_.File("cache/RUViNCM.json")));

  peer_.SetDocumento("<html>manutenção</html>");
  ncm.SetUrlConsulta(peer_.Url());
  try {
    ncm.ListarNcms();
    ADD_FAILURE();
  } catch (const ERUViNcmException& e) {
    EXPECT_TRUE(rtl::StartsStr("Arquivo Json invalido", e.Message)) << e.Message;
  }
  EXPECT_EQ(ncm.NCMs().Count(), 0);
  EXPECT_FALSE(rtl::FileExists(tmp_.File("cache/RUViNCM.json")));
}

// The HTTP component on its own: offered compression is asked for and undone.
TEST_F(NomenclaturaNaRede, ComponenteHTTPComCompressao) {
  TRUViHTTP http;
  http.SetArquivoCA(qvtest::PkiFile("ca.pem"));
  http.SetContentsEncodingCompress(true);
  http.HTTPGet(peer_.Url());
  EXPECT_EQ(peer_.Requests().back().Header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(http.ResultCode(), 200);
  EXPECT_EQ(http.DecodificarRespostaHTTP(), DocumentoNcm());

  http.SetContentsEncodingCompress(false);
  http.HTTPGet(peer_.Url());
  EXPECT_EQ(peer_.Requests().back().Header("Accept-Encoding"), "");
  EXPECT_EQ(http.RespostaBytes(), DocumentoNcm());
}

}  // namespace
}  // namespace tables

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/rede.h"
#include "common/tests/cad_db_fixture.h"
#include "tests/peers/maker_peer.h"

namespace {

constexpr const char* kCaminho = "/maps/api/geocode/json";

// The geocoding API's documented example answer, trimmed to the members read.
constexpr const char* kRespostaExemplo = R"({
   "results" : [
      {
         "formatted_address" : "1600 Amphitheatre Parkway, Mountain View, CA 94043, USA",
         "geometry" : {
            "location" : { "lat" : 37.4224764, "lng" : -122.0842499 },
            "location_type" : "ROOFTOP"
         },
         "place_id" : "ChIJ2eUgeAK6j4ARbn5u_wAGqWA"
      }
   ],
   "status" : "OK"
})";

class GeocodificacaoTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer_.UseForSettings();
    ::setenv("QUORVANTIX_REDE_GEOCODIFICACAO", peer_.Host().c_str(), 1);
    Sql("insert into parametros (empresa, google_chave) values (1, 'CHAVE-1'), (2, 'CHAVE+2')");
    Cad()._empresa = 2;
  }
  void TearDown() override {
    ::unsetenv("QUORVANTIX_REDE_GEOCODIFICACAO");
    TCadDbTest::TearDown();
  }
  qvtest::TMakerPeer peer_;
};

TEST_F(GeocodificacaoTest, PrimeiroResultadoDaRespostaEPedidoSemAcentos) {
  peer_.ReplyJson(kCaminho, kRespostaExemplo);
  double lat = 1, lng = 1;
  common::GeocodificaEndereco("Rua São João, 123", lat, lng);
  EXPECT_DOUBLE_EQ(lat, 37.4224764);
  EXPECT_DOUBLE_EQ(lng, -122.0842499);
  const auto pedidos = peer_.RequestsTo(kCaminho);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Method, "POST");
  EXPECT_EQ(pedidos[0].Target,
            std::string(kCaminho) + "?key=CHAVE%2B2&address=Rua%20Sao%20Joao%2C%20123");
  EXPECT_EQ(pedidos[0].Header("Accept"), "application/json");
  EXPECT_EQ(ui_.WaitTexts(), std::vector<std::string>{""});
  EXPECT_FALSE(ui_.WaitOpen());
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(GeocodificacaoTest, SemResultadoOuFalhaDeixaZero) {
  struct Caso {
    const char* nome;
    int status;
    const char* corpo;
    const char* mensagem;  // "" when no box
  };
  const Caso casos[] = {
      {"no result", 200, R"({"results":[],"status":"ZERO_RESULTS"})", ""},
      {"location not a number", 200,
       R"({"results":[{"geometry":{"location":{"lat":"x","lng":null}}}],"status":"OK"})", ""},
      {"refused", 403, R"({"error_message":"chave inválida","status":"REQUEST_DENIED"})",
       R"(Falhou com Forbidden: {"error_message":"chave inválida","status":"REQUEST_DENIED"})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    peer_.ReplyJson(kCaminho, c.corpo, c.status);
    const std::size_t caixas = ui_.Shown().size();
    double lat = 1, lng = 1;
    common::GeocodificaEndereco("Rua Sem Número", lat, lng);
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lng, 0);
    EXPECT_FALSE(ui_.WaitOpen());
    if (*c.mensagem) {
      ASSERT_EQ(ui_.Shown().size(), caixas + 1);
      EXPECT_EQ(ui_.Shown().back().Caption, "Informação");
      EXPECT_EQ(ui_.Shown().back().Text, c.mensagem);
    } else {
      EXPECT_EQ(ui_.Shown().size(), caixas);
    }
  }
}

}  // namespace

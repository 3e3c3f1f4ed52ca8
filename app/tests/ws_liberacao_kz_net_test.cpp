#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/ws_liberacao_kz.h"
#include "common/rede.h"
#include "platform/rtl/strings.h"
#include "tests/peers/maker_peer.h"

namespace {

constexpr const char* kChaveWsLiberacaoKz = "0123456789abcdef0123456789abcdef";

class WsLiberacaoTest : public ::testing::Test {
protected:
  void SetUp() override {
    peer_.UseForSettings();
    ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", kChaveWsLiberacaoKz, 1);
    rest_ = std::make_unique<common::TClienteRest>();
  }
  void TearDown() override { ::unsetenv("QUORVANTIX_SERVICOS_API_CHAVE"); }

  // The API address of a service that no longer listens.
  void ServicoInalcancavel() {
    auto morto = std::make_unique<qvtest::TMakerPeer>();
    const std::string url = morto->Url();
    morto.reset();
    ::setenv("QUORVANTIX_SERVICOS_API_URL", url.c_str(), 1);
  }

  qvtest::TMakerPeer peer_;
  std::unique_ptr<common::TClienteRest> rest_;
};

TEST_F(WsLiberacaoTest, ConsultaVersaoLeStatusVersaoEMensagem) {
  struct Caso {
    const char* nome;
    int http;
    const char* resposta;
    const char* esperado;
    bool versao;
  };
  const Caso casos[] = {
      {"status 1", 200, R"({"status":1,"msg":"","dados":{"versao":"2.1.0.7"}})", "2.1.0.7", true},
      {"missing status is 0", 200, R"({"msg":"CNPJ não liberado","dados":{}})", "CNPJ não liberado",
       false},
      {"status not a number is 0", 200, R"({"status":"um","msg":"sem status","dados":{}})",
       "sem status", false},
      {"other status", 200, R"({"status":3,"msg":"x","dados":{}})",
       "Problemas na busca de nova versão!", false},
      {"a 500 with JSON is read like a 200", 500,
       R"({"status":1,"msg":"","dados":{"versao":"3.0.0.1"}})", "3.0.0.1", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    peer_.ReplyJson("/v1/consultaVersao.php", c.resposta, c.http);
    bool versao = !c.versao;
    EXPECT_EQ(monitor::consultaVersao(*rest_, "12345678000195", "quorvantix", versao), c.esperado);
    EXPECT_EQ(versao, c.versao);
  }
  const auto pedidos = peer_.RequestsTo("/v1/consultaVersao.php");
  ASSERT_EQ(pedidos.size(), std::size(casos));
  EXPECT_EQ(pedidos[0].Method, "POST");
  EXPECT_EQ(pedidos[0].Body, monitor::MontaConsultaVersao(kChaveWsLiberacaoKz, "12345678000195", "quorvantix"));
  EXPECT_EQ(pedidos[0].Header("Content-Type"), "application/Json");
  EXPECT_EQ(pedidos[0].Header("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
  EXPECT_EQ(pedidos[0].Header("Accept-Charset"), "utf-8, *;q=0.8");
}

TEST_F(WsLiberacaoTest, ConsultaVersaoNuncaLevanta) {
  struct Caso {
    const char* nome;
    int http;
    const char* resposta;
  };
  const Caso casos[] = {
      {"not JSON", 502, "<html>Bad Gateway</html>"},
      {"status 1 without a version", 200, R"({"status":1,"dados":{}})"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    qvtest::TPeerResponse resposta;
    resposta.Status = c.http;
    resposta.Body = c.resposta;
    peer_.Reply("/v1/consultaVersao.php", resposta);
    bool versao = true;
    EXPECT_TRUE(rtl::StartsStr("ERRO : ", monitor::consultaVersao(*rest_, "1", "m", versao)));
    EXPECT_FALSE(versao);
  }
  ServicoInalcancavel();
  bool versao = true;
  const std::string texto = monitor::consultaVersao(*rest_, "1", "m", versao);
  EXPECT_TRUE(rtl::StartsStr("ERRO : ", texto)) << texto;
  EXPECT_GT(texto.size(), 7u);
  EXPECT_EQ(texto.find("127.0.0.1"), std::string::npos) << "the service host is a setting";
  EXPECT_FALSE(versao);
}

TEST_F(WsLiberacaoTest, AtualizaConfiguracao) {
  const rtl::TDateTime vence = rtl::EncodeDate(2025, 3, 31);
  peer_.ReplyJson("/v1/enviaVersaoMaquina.php", R"({"status":1,"msg":"","dados":{}})");
  EXPECT_TRUE(
      monitor::atualizaconfiguracao(*rest_, "1", "N", "MONITOR", "M", "V", "H", vence, "q"));
  peer_.ReplyJson("/v1/enviaVersaoMaquina.php", R"({"status":0,"msg":"não","dados":{}})");
  EXPECT_FALSE(
      monitor::atualizaconfiguracao(*rest_, "1", "N", "MONITOR", "M", "V", "H", vence, "q"));
  ServicoInalcancavel();
  EXPECT_FALSE(
      monitor::atualizaconfiguracao(*rest_, "1", "N", "MONITOR", "M", "V", "H", vence, "q"));
}

TEST_F(WsLiberacaoTest, CodigosDeChamadoEDeDadosDaNota) {
  struct Caso {
    const char* nome;
    const char* resposta;
    int codigo;         // when it does not raise
    const char* causa;  // after the prefix; nullptr when it does not raise
  };
  const Caso casos[] = {
      {"status 1 with a code", R"({"status":1,"msg":"","dados":{"codigo":"123"}})", 123, nullptr},
      {"status 1 with code 0", R"({"status":1,"msg":"Cliente bloqueado","dados":{"codigo":0}})", 0,
       "Cliente bloqueado"},
      {"status 1 without a code", R"({"status":1,"msg":"sem código","dados":{}})", 0, "sem código"},
      {"status 0", R"({"status":0,"msg":"falhou","dados":{}})", 0, nullptr},
  };
  const rtl::TDateTime d = rtl::EncodeDate(2025, 1, 2);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    peer_.ReplyJson("/v1/gravaChamado.php", c.resposta);
    peer_.ReplyJson("/v1/gravaDadosNota.php", c.resposta);
    if (c.causa) {
      try {
        monitor::gravaChamado(*rest_, 42, "MONITOR NOTA", "1", "T", "D", "NOTA CONTINGENCIA", 0,
                              "");
        ADD_FAILURE() << "gravaChamado did not raise";
      } catch (const monitor::EWsLiberacaoKZ& e) {
        EXPECT_EQ(e.Message, std::string("Erro ao gravar chamado: ") + c.causa);
      }
      try {
        monitor::gravaDadosNota(*rest_, 42, 1, 2, 3, d, d, "1", "1", "R");
        ADD_FAILURE() << "gravaDadosNota did not raise";
      } catch (const monitor::EWsLiberacaoKZ& e) {
        EXPECT_EQ(e.Message, std::string("Erro ao gravar informações da nota: ") + c.causa);
      }
    } else {
      EXPECT_EQ(monitor::gravaChamado(*rest_, 42, "MONITOR NOTA", "1", "T", "D", "X", 0, ""),
                c.codigo);
      EXPECT_EQ(monitor::gravaDadosNota(*rest_, 42, 1, 2, 3, d, d, "1", "1", "R"), c.codigo);
    }
  }
  EXPECT_EQ(peer_.RequestsTo("/v1/gravaDadosNota.php")[0].Body,
            monitor::MontaGravaDadosNota(kChaveWsLiberacaoKz, 42, 1, 2, 3, d, d, "1", "1", "R"));

  ServicoInalcancavel();
  try {
    monitor::gravaChamado(*rest_, 42, "U", "1", "T", "D", "X", 0, "");
    ADD_FAILURE() << "did not raise";
  } catch (const monitor::EWsLiberacaoKZ& e) {
    EXPECT_TRUE(rtl::StartsStr("Erro ao gravar chamado: ", e.Message)) << e.Message;
    EXPECT_GT(e.Message.size(), std::string("Erro ao gravar chamado: ").size());
  }
}

TEST_F(WsLiberacaoTest, EnviosAoPortalDoContador) {
  // 1500 characters, accented, so that a cut by bytes would show.
  std::string longa;
  for (int i = 0; i < 500; ++i) longa += "ãéz";
  struct Caso {
    const char* nome;
    std::string resposta;
    std::string ok, erro, nota, tag;  // mensagem of EnviaXmlNota2 and of EnviaTagContador
  };
  const std::string dados = R"("dados":{"cods_ok":"1,2","cods_erro":"3"}})";
  const Caso casos[] = {
      {"status 1", R"({"status":1,"msg":"",)" + dados, "1,2", "3", "OK", "OK"},
      {"status 0", R"({"status":0,"msg":"x",)" + dados, "1,2", "3", "ERRO",
       "ERRO AO ENVIAR TAGS PARA SERVIDOR."},
      {"no status", R"({"msg":"x","dados":{"cods_ok":"0","cods_erro":"0"}})", "0", "0", "ERRO",
       "ERRO AO ENVIAR TAGS PARA SERVIDOR."},
      // The raw text after msg": starts with the value's opening quote.
      {"status 2", R"({"status":2,"msg":")" + longa + R"("})", "0", "",
       "\"" + rtl::UTF8Copy(longa, 1, 999), "\"" + rtl::UTF8Copy(longa, 1, 999)},
  };
  ASSERT_EQ(rtl::UTF8Length(casos[3].nota), 1000);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    peer_.ReplyJson("/v1/EnviaXmlNota2.php", c.resposta);
    peer_.ReplyJson("/v1/EnviaTagContador.php", c.resposta);
    std::string ok = "?", erro = "?", mensagem = "?";
    monitor::EnviaXmlNota2(*rest_, R"([{"codigo":1}])", ok, erro, mensagem);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(mensagem, c.nota);
    ok = erro = mensagem = "?";
    monitor::EnviaTagContador(*rest_, "[]", ok, erro, mensagem);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(mensagem, c.tag);
  }
  EXPECT_EQ(peer_.RequestsTo("/v1/EnviaXmlNota2.php")[0].Body,
            monitor::MontaEnviaXmlNota2(kChaveWsLiberacaoKz, R"([{"codigo":1}])"));

  ServicoInalcancavel();
  std::string ok, erro, mensagem;
  try {
    monitor::EnviaXmlNota2(*rest_, "[]", ok, erro, mensagem);
    ADD_FAILURE() << "did not raise";
  } catch (const monitor::EWsLiberacaoKZ& e) {
    EXPECT_TRUE(rtl::StartsStr("Erro ao enviar nota para o portal do contador: ", e.Message));
  }
  EXPECT_EQ(mensagem, "ERRO");
  try {
    monitor::EnviaTagContador(*rest_, "[]", ok, erro, mensagem);
    ADD_FAILURE() << "did not raise";
  } catch (const monitor::EWsLiberacaoKZ& e) {
    EXPECT_TRUE(rtl::StartsStr("Erro ao enviar tags para o portal do contador: ", e.Message));
  }
  EXPECT_EQ(mensagem, "ERRO");
}

}  // namespace

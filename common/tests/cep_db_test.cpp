#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/cep.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/string_list.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

namespace {

// The service's answer for 80010-000: a district and a city the ERP does not know yet.
const char* kCentro = R"({"cep": "80010-000", "logradouro": "Rua XV de Novembro",
  "complemento": "lado par", "bairro": "Centro", "localidade": "Curitiba", "uf": "PR",
  "ibge": "4106902"})";

qvtest::TPeerResponse Json(const std::string& corpo, int status = 200) {
  qvtest::TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", "application/json; charset=utf-8"}};
  r.Body = corpo;
  return r;
}

class CepTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer_.Start();
    ::setenv("QUORVANTIX_CEP_URL", peer_.Url("/ws/").c_str(), 1);
    ::setenv("QUORVANTIX_REDE_CA_ARQUIVO", qvtest::PkiFile("ca.pem").c_str(), 1);
    Cad()._empresa = 3;
    Sql("insert into bairro (codigo, nome) values (5, 'BATEL')");
    Sql("insert into cidade (codigo, nome, uf, sigla) values (8, 'SAO JOSE', 'SC', '4216602')");
    registro_.AddFieldDef("endereco", db::TFieldType::ftString, 150);
    registro_.AddFieldDef("complemento", db::TFieldType::ftString, 100);
    registro_.AddFieldDef("bairro", db::TFieldType::ftInteger);
    registro_.AddFieldDef("cidade", db::TFieldType::ftInteger);
    registro_.AddFieldDef("cep", db::TFieldType::ftString, 10);
    for (const char* f : {"endereco_e", "complemento_e", "cep_e"})
      registro_.AddFieldDef(f, db::TFieldType::ftString, 150);
    registro_.AddFieldDef("bairro_e", db::TFieldType::ftInteger);
    registro_.AddFieldDef("cidade_e", db::TFieldType::ftInteger);
    registro_.CreateDataSet();
    registro_.Append();
  }
  void TearDown() override {
    ::unsetenv("QUORVANTIX_CEP_URL");
    ::unsetenv("QUORVANTIX_REDE_CA_ARQUIVO");
    TCadDbTest::TearDown();
  }
  std::string Campos(const std::string& s = "") {
    return registro_.FieldByName("endereco" + s).AsString() + "|" +
           registro_.FieldByName("complemento" + s).AsString() + "|" +
           registro_.FieldByName("bairro" + s).AsString() + "|" +
           registro_.FieldByName("cidade" + s).AsString() + "|" +
           registro_.FieldByName("cep" + s).AsString();
  }

  qvtest::TRecordedReplies respostas_ =
      qvtest::TRecordedReplies()
          .OnPath("/ws/80010000/json/", Json(kCentro))
          .OnPath("/ws/99999999/json/", Json(R"({"erro": "true"})"))
          .OnPath("/ws/88888888/json/", Json("<html>oops</html>"))
          .OnPath("/ws/77777777/json/", Json("{}", 503));
  qvtest::TTlsPeer peer_{[this](const qvtest::TPeerRequest& r) { return respostas_(r); },
                         qvtest::TPeerTls::OptionalClientCert};
  db::TMemTable registro_;
};

TEST_F(CepTest, NovoBairroECidadeCriadosUmaVez) {
  common::ConsultaEnderecoCEP(registro_, "80010-000");
  EXPECT_TRUE(ui_.Shown().empty());
  const std::string bairro = Valor("select codigo from bairro where nome = 'CENTRO'");
  const std::string cidade = Valor("select codigo from cidade where nome = 'CURITIBA'");
  EXPECT_EQ(Campos(), "Rua XV de Novembro|lado par|" + bairro + "|" + cidade + "|");
  EXPECT_EQ(
      Valor("select concat_ws('|', nome, empresa, quadrante) from bairro where codigo = " + bairro),
      "CENTRO|3|0");
  EXPECT_EQ(
      Valor("select concat_ws('|', nome, uf, sigla, empresa) from cidade where codigo = " + cidade),
      "CURITIBA|PR|4106902|3");

  // A second lookup, into the delivery fields, finds both.
  common::ConsultaEnderecoEntregaCEP(registro_, "80010000");
  EXPECT_EQ(Campos("_e"), "Rua XV de Novembro|lado par|" + bairro + "|" + cidade + "|");
  EXPECT_EQ(Valor("select count(*) from bairro"), "2");
  EXPECT_EQ(Valor("select count(*) from cidade"), "2");
  ASSERT_EQ(peer_.Requests().size(), 2u);
  EXPECT_EQ(peer_.Requests()[1].Target, "/ws/80010000/json/");
}

TEST_F(CepTest, FalhasViramAvisoSemGravarNada) {
  const struct {
    const char* cep;
    const char* caption;
    const char* texto;
  } kCasos[] = {
      {"99999-999", "Informação", "Nenhum Endereço encontrado"},
      {"123", "Informação", "Nenhum Endereço encontrado"},  // not eight digits: not asked
      {"88888-888", "Importante - Alerta",
       "Falha ao consultar o CEP 88888-888\rMensagem: Resposta inválida do serviço de CEP\r\r"
       "Tente novamente mais tarde."},
      {"77777-777", "Importante - Alerta",
       "Falha ao consultar o CEP 77777-777\rMensagem: HTTP/1.1 503 Service Unavailable\r\r"
       "Tente novamente mais tarde."},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.cep);
    const size_t antes = ui_.Shown().size();
    common::ConsultaEnderecoCEP(registro_, c.cep);
    ASSERT_EQ(ui_.Shown().size(), antes + 1);
    EXPECT_EQ(ui_.Shown().back().Caption, c.caption);
    EXPECT_EQ(ui_.Shown().back().Text, c.texto);
  }
  EXPECT_EQ(Campos(), "||||");
  EXPECT_EQ(Valor("select count(*) from bairro"), "1");
  EXPECT_EQ(peer_.Requests().size(), 3u);
}

TEST_F(CepTest, ServicoSemHttpsRecusado) {
  ::setenv("QUORVANTIX_CEP_URL",
           ("http://127.0.0.1:" + std::to_string(peer_.Port()) + "/ws/").c_str(), 1);
  common::ConsultaEnderecoCEP(registro_, "80010-000");
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_NE(ui_.Shown()[0].Text.find("precisa ser https: http://127.0.0.1"), std::string::npos);
  EXPECT_TRUE(peer_.Requests().empty());
}

TEST_F(CepTest, BuscaCEPNaTabelaDoERP) {
  Sql("insert into cep (cep, nome, complemento, bairro, cidade) values "
      "('80420000', 'Av. Batel', 'até 1200', 5, 8)");
  common::BuscaCEP(registro_, "80420-000", false);
  EXPECT_EQ(Campos(), "Av. Batel|até 1200|5|8|80420-000");
  common::BuscaCEP(registro_, "80420000", true);
  EXPECT_EQ(Campos("_e"), "Av. Batel|até 1200|5|8|80420-000");
  common::BuscaCEP(registro_, "11111-111", false);  // not in the table
  EXPECT_EQ(Campos(), "||0|0|");
}

TEST(FormataCEP, CincoHifenTres) {
  EXPECT_EQ(common::FormataCEP("80010000"), "80010-000");
  EXPECT_EQ(common::FormataCEP("8001000099"), "80010-000");
  EXPECT_EQ(common::FormataCEP("800100"), "80010-0");
  EXPECT_EQ(common::FormataCEP("8001"), "8001-");
}

TEST_F(CepTest, ClientePelaRespostaDoCadastroDeEmpresas) {
  db::TMemTable cliente;
  for (const char* f : {"cnpj", "razao", "fantasia", "ins_estadual", "endereco", "numero",
                        "complemento", "cep", "fone1", "email"})
    cliente.AddFieldDef(f, db::TFieldType::ftString, 150);
  cliente.AddFieldDef("cidade", db::TFieldType::ftInteger);
  cliente.AddFieldDef("bairro", db::TFieldType::ftInteger);
  cliente.CreateDataSet();
  cliente.Append();
  cliente.FieldByName("fantasia").SetAsString("Antiga");
  rtl::TStringList dados;
  dados.SetText(
      "cnpj=11222333000181\nrazao=Loja Nova Ltda\nnomeFantasia=\nie=123\nmunicipio=Sao Jose\n"
      "uf=SC\nlogradouro=Rua A\nnumero=10\ncomplemento=sala 2\ncep=88100000\nfone=4833334444\n"
      "email=a@b.com\nbairro=Kobrasol");
  EXPECT_TRUE(common::PreencheClienteCNPJ(dados, cliente));
  const std::string bairro = Valor("select codigo from bairro where nome = 'Kobrasol'");
  EXPECT_EQ(Valor("select count(*) from bairro where nome = 'Kobrasol' and empresa = 3"), "1");
  EXPECT_EQ(cliente.FieldByName("cidade").AsString(), "8");  // the city it knew
  EXPECT_EQ(cliente.FieldByName("bairro").AsString(), bairro);
  EXPECT_EQ(cliente.FieldByName("fantasia").AsString(), "Antiga");  // no fantasia given
  EXPECT_EQ(cliente.FieldByName("razao").AsString() + "|" +
                cliente.FieldByName("fone1").AsString() + "|" +
                cliente.FieldByName("ins_estadual").AsString(),
            "Loja Nova Ltda|4833334444|123");
}

}  // namespace

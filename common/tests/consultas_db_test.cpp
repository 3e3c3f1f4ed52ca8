#include "common/consultas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"

namespace {

class ConsultasTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into cliente (codigo, razao, ativo, opcao, usuario) values "
        "(1, 'ACME', 'S', 'CLIENTE', 0), (2, 'VELHA LTDA', 'N', 'CLIENTE', 0), "
        "(3, 'ANA', 'S', 'FUNCIONARIO', 5)");
    Sql("insert into usuario (codigo, nome, ativo) values (5, 'MARIA', 'N')");
  }
};

const char* const kInativoCliente =
    "Atenção o cliente está inativo! Favor selecionar outro cliente ou entre em contato com seu "
    "supervisor!";

TEST_F(ConsultasTest, LocalizaCodigo) {
  enum TFim { kAchou, kNaoAchou, kAborta };
  struct Caso {
    const char* nome;
    const char* tabela;
    const char* alternativo;
    const char* descricao2;
    int codigo;
    const char* descricaoAntes;
    const char* tecnico;
    bool semTesteAtivo;
    TFim fim;
    const char* descricaoDepois;
    const char* codigoDepois;
  };
  const Caso casos[] = {
      {"found", "cliente", "", "", 1, "", "N", false, kAchou, "ACME", "1"},
      {"second description", "cliente", "", "opcao", 3, "", "N", false, kAchou,
       "ANA -  FUNCIONARIO", "3"},
      {"not found leaves a single blank", "cliente", "", "", 99, "x", "N", false, kNaoAchou, " ",
       "0"},
      {"code 0 clears", "cliente", "", "", 0, "x", "N", false, kNaoAchou, "", "9"},
      {"alternative column", "cliente", "razao", "", 99, "ACME", "N", false, kAchou, "ACME", "1"},
      {"alternative text with a quote", "cliente", "razao", "", 99, "AC'ME", "N", false, kNaoAchou,
       " ", "0"},
      {"inactive client refused", "cliente", "", "", 2, "", "N", false, kAborta, " ", "0"},
      {"inactive client refused for a technical user", "cliente", "", "", 2, "", "S", false,
       kAborta, " ", "0"},
      {"inactive client without the test", "cliente", "", "", 2, "", "N", true, kAchou,
       "VELHA LTDA", "2"},
      {"inactive user accepted for a technical user", "usuario", "", "", 5, "", "S", false, kAchou,
       "MARIA", "5"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Cad()._usuario_tecnico = c.tecnico;
    ui::TEdit codigo, descricao;
    codigo.SetText("9");
    descricao.SetText(c.descricaoAntes);
    const char* campo = std::string(c.tabela) == "usuario" ? "nome" : "razao";
    const std::size_t antes = ui_.Shown().size();
    if (c.fim == kAborta) {
      EXPECT_THROW(common::LocalizaCodigo(c.tabela, c.alternativo, campo, c.descricao2, c.codigo,
                                          codigo, descricao, c.semTesteAtivo),
                   rtl::EAbort);
      ASSERT_EQ(ui_.Shown().size(), antes + 1);
      EXPECT_EQ(ui_.Shown().back().Text, kInativoCliente);
      EXPECT_EQ(ui_.Shown().back().Caption, "Informação");
    } else {
      EXPECT_EQ(common::LocalizaCodigo(c.tabela, c.alternativo, campo, c.descricao2, c.codigo,
                                       codigo, descricao, c.semTesteAtivo),
                c.fim == kAchou);
      EXPECT_EQ(ui_.Shown().size(), antes);
    }
    EXPECT_EQ(descricao.Text(), c.descricaoDepois);
    EXPECT_EQ(codigo.Text(), c.codigoDepois);
    EXPECT_FALSE(Cad().qlocaliza.Active());
  }
}

TEST_F(ConsultasTest, LookupErrors) {
  ui::TEdit codigo, descricao;
  EXPECT_THROW(common::LocalizaCodigo("cliente where 1=1 --", "", "razao", "", 1, codigo,
                                      descricao, false),
               rtl::Exception);
  try {
    common::LocalizaCodigo("cliente", "", "naoexiste", "", 1, codigo, descricao, false);
    FAIL() << "no error";
  } catch (const rtl::EAbort&) {
    FAIL() << "aborted";
  } catch (const rtl::Exception& e) {
    EXPECT_THAT(e.Message, ::testing::StartsWith(
                               "Ocorreu um erro, anote esta mensagem e ligue para o suporte "
                               "técnico.\r\n\r\nQuery: \r\nselect codigo, naoexiste from cliente "
                               "where codigo = :codigo\r\n\r\nErro: \r\n"));
  }
  EXPECT_FALSE(Cad().qlocaliza.Active());
}

TEST_F(ConsultasTest, LocalizaCodigoLabel) {
  struct Caso {
    const char* nome;
    int codigo;
    const char* legendaAntes;
    bool achou;
    const char* legendaDepois;
    const char* codigoDepois;
  };
  const Caso casos[] = {
      {"keeps Selecionar....", 99, "Selecionar....", false, "Selecionar....", "77"},
      {"other caption becomes a blank", 99, "ANTIGA", false, " ", "77"},
      {"code 0 changes nothing", 0, "ANTIGA", false, "ANTIGA", "77"},
      {"found", 1, "Selecionar....", true, "ACME", "1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ui::TEdit codigo;
    ui::TLabel legenda;
    codigo.SetText("77");
    legenda.SetCaption(c.legendaAntes);
    EXPECT_EQ(common::LocalizaCodigoLabel("cliente", "", "razao", "", c.codigo, codigo, legenda,
                                          false),
              c.achou);
    EXPECT_EQ(legenda.Caption(), c.legendaDepois);
    EXPECT_EQ(codigo.Text(), c.codigoDepois);
  }
  ui::TEdit codigo;
  ui::TLabel legenda;
  legenda.SetCaption("ANTIGA");
  EXPECT_THROW(common::LocalizaCodigoLabel("cliente", "", "razao", "", 2, codigo, legenda, false),
               rtl::EAbort);
  EXPECT_EQ(legenda.Caption(), "ANTIGA");
}

TEST_F(ConsultasTest, LocalizaCodigoCampoByAnotherKey) {
  ui::TEdit codigo, descricao;
  descricao.SetText("antes");
  EXPECT_TRUE(common::LocalizaCodigoCampo("cliente", "usuario", "", "razao", "", 5, codigo,
                                          descricao));
  EXPECT_EQ(codigo.Text(), "5");
  EXPECT_EQ(descricao.Text(), "ANA");
  EXPECT_FALSE(common::LocalizaCodigoCampo("cliente", "usuario", "", "razao", "", 6, codigo,
                                           descricao));
  EXPECT_EQ(codigo.Text(), "0");
  EXPECT_EQ(descricao.Text(), " ");
}

TEST_F(ConsultasTest, AbreQuery) {
  EXPECT_EQ(common::AbreQuery(3, "update cliente set ativo = 'N' where codigo = 1", "E"), nullptr);
  EXPECT_FALSE(Cad().Query(3).Active());
  EXPECT_EQ(Valor("select ativo from cliente where codigo = 1"), "N");

  db::TQuery* q = common::AbreQuery(4, "select razao from cliente order by codigo", "C");
  ASSERT_EQ(q, &Cad().Query(4));
  EXPECT_TRUE(q->Active());
  EXPECT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(common::AbreQuery(4, "select 1", "X"), &Cad().Query(4));
  EXPECT_EQ(q->RecordCount(), 3);

  EXPECT_THROW(common::AbreQuery(4, "select naoexiste from cliente", "C"), rtl::EAbort);
  EXPECT_FALSE(Cad().Query(4).Active());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_THAT(ui_.Shown()[0].Text, ::testing::StartsWith("Ocorreu o erro : \r\n"));
  EXPECT_THAT(ui_.Shown()[0].Text, ::testing::EndsWith("\r\nselect naoexiste from cliente"));

  common::FechaConsultas();
  EXPECT_FALSE(Cad().Query(4).Active());
}

TEST_F(ConsultasTest, ServerDateAndTimeWithoutSeconds) {
  Cad().erp.ExecuteDirect("SET timestamp = UNIX_TIMESTAMP('2024-03-15 09:05:59')");
  EXPECT_EQ(common::HoraServidor(), "09:05");
  EXPECT_EQ(common::DataServidor(), rtl::EncodeDate(2024, 3, 15));
  EXPECT_FALSE(Cad().horasistema.Active());
  EXPECT_FALSE(Cad().datasistema.Active());
}

TEST_F(ConsultasTest, SectorAccountAndStock) {
  Sql("insert into conta_banco (codigo) values (40), (41)");
  Sql("insert into setor_conta (setor, conta, caixa, empresa) values "
      "(1, 40, 'N', 1), (1, 41, 'S', 1), (2, 40, 'S', 2)");
  Sql("insert into setor_estoque (setor, estoque, empresa) values (1, 8, 1), (2, 9, 2)");
  Cad()._empresa = 1;
  EXPECT_EQ(common::ContaCaixaSetor(1), 41);
  EXPECT_EQ(common::EstoqueSetor(1), 8);
  EXPECT_THROW(common::ContaCaixaSetor(2), rtl::EAbort);
  EXPECT_THROW(common::EstoqueSetor(2), rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 2u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "É necessário configurar a conta do setor nos parâmetros do sistema para poder "
            "continuar!");
  EXPECT_EQ(ui_.Shown()[1].Text,
            "É necessário configurar o estoque do setor nos parâmetros do sistema para continuar!");
  EXPECT_FALSE(Cad().Query(10).Active());
}

}  // namespace

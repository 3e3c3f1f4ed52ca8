#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "common/whatsapp.h"

namespace {

class WhatsappTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, clienteterminal) values (1, 99), (2, 0)");
    Sql("insert into parametrizacao (campo, valor, empresa) values "
        "('UTILIZA_DISPARO_WHATSAP', 'N', 2), ('UTILIZA_DISPARO_WHATSAP', 'S', 3)");
    // fone2 of 10 characters (the shortest accepted), 9, none; 99 is company 1's walk-in.
    Sql("insert into cliente (codigo, razao, fone2) values (10, 'Maria', '4199998888'), "
        "(11, 'João', '419999888'), (12, 'Sem Fone', null), (99, 'Consumidor', '41999998888')");
    Sql("insert into whatsap_mensagem (tipo, produto, titulo, mensagem) values "
        "('NOTA', 0, 'NOTA FISCAL EMITIDA', 'Olá #nome, sua nota saiu. Assinado: #NOME'), "
        "('NOTA', 5, 'NOTA DO PRODUTO', 'Produto 5 para #Nome')");
    Cad()._empresa = 1;
    Cad()._usuario = 7;
  }
  std::string Linhas() { return Valor("select count(*) from whatsap_disparo"); }
};

TEST_F(WhatsappTest, QuandoEnfileira) {
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* texto;
    int cliente, empresa, produto;
    bool enfileira;
  };
  const Caso casos[] = {
      {"switch missing for the company", "NOTA", "", 10, 1, 0, true},
      {"switch S", "AVISO", "texto", 10, 3, 0, true},
      {"switch N", "AVISO", "texto", 10, 2, 0, false},
      {"walk-in client of the current company", "AVISO", "texto", 99, 1, 0, false},
      {"fone2 of 9 characters", "AVISO", "texto", 11, 1, 0, false},
      {"no fone2", "AVISO", "texto", 12, 1, 0, false},
      {"unknown client", "AVISO", "texto", 500, 1, 0, false},
      {"no template for the kind", "CREDITOS", "", 10, 1, 0, false},
      {"no template for the product", "NOTA", "", 10, 1, 6, false},
      {"template of the product", "NOTA", "", 10, 1, 5, true},
  };
  int esperadas = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(common::AgendaDisparoWhatsap(c.tipo, "TITULO", c.texto, "Maria", c.cliente, 0, 1,
                                           c.empresa, "", c.produto),
              c.enfileira);
    esperadas += c.enfileira ? 1 : 0;
    EXPECT_EQ(Linhas(), std::to_string(esperadas));
  }
}

TEST_F(WhatsappTest, LinhaGravadaComOModeloEONomeNoLugarDoPrimeiroMarcador) {
  Cad()._empresa = 3;
  ASSERT_TRUE(common::AgendaDisparoWhatsap("NOTA", "", "", "Maria", 10, 4, 1234, 0));
  EXPECT_EQ(Valor("select concat_ws('|', data = curdate(), hora is not null, titulo, texto, "
                  "status, cliente, movimento, empresa, usuario, tipo, validado, "
                  "cliente_contato) from whatsap_disparo"),
            "1|1|NOTA FISCAL EMITIDA|Olá Maria, sua nota saiu. Assinado: #NOME|A|10|1234|3|7|"
            "NOTA|N|4");

  // The same note again the same day writes nothing; another note does.
  EXPECT_FALSE(common::AgendaDisparoWhatsap("NOTA", "", "", "Maria", 10, 4, 1234, 0));
  EXPECT_TRUE(common::AgendaDisparoWhatsap("NOTA", "", "", "Maria", 10, 4, 1235, 0));
  EXPECT_EQ(Linhas(), "2");

  // A caller's text and date; its placeholder is replaced too, bound as it is.
  ASSERT_TRUE(common::AgendaDisparoWhatsap("CREDITOS", "CRÉDITO RECEBIDO!",
                                           "Oi #NOME', crédito'); drop table cliente; --",
                                           "D'Ávila", 10, 0, 9, 1, "2024-05-17"));
  EXPECT_EQ(Valor("select concat_ws('|', data, titulo, texto, empresa) from whatsap_disparo "
                  "where tipo = 'CREDITOS'"),
            "2024-05-17|CRÉDITO RECEBIDO!|Oi D'Ávila', crédito'); drop table cliente; --|1");
  EXPECT_EQ(Valor("select count(*) from cliente"), "4");
}

TEST_F(WhatsappTest, ApagaLinhasDeMaisDeTrintaDias) {
  Sql("insert into whatsap_disparo (data, status, empresa, tipo) values "
      "(date_sub(curdate(), interval 31 day), 'F', 2, 'velha'), "
      "(date_sub(curdate(), interval 30 day), 'A', 2, 'trinta'), "
      "(date_sub(curdate(), interval 400 day), 'C', 9, 'muito velha')");
  // A refused message does not clean up: the switch and the client come first.
  EXPECT_FALSE(common::AgendaDisparoWhatsap("AVISO", "T", "x", "Maria", 11, 0, 1, 1));
  EXPECT_EQ(Linhas(), "3");
  EXPECT_TRUE(common::AgendaDisparoWhatsap("AVISO", "T", "x", "Maria", 10, 0, 1, 1));
  EXPECT_EQ(Valor("select group_concat(tipo order by codigo) from whatsap_disparo"),
            "trinta,AVISO");
}

}  // namespace

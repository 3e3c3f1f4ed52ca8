// The send journal's own rules on the real database, for every table it serves: one claim
// per row, a claim left by a dead process taken over once it is old, the write-ahead and its
// undo, one journal row per event identifier, the write-ahead bound only to the services
// named, and the columns an older ERP database lacks added once.
#include "emission/envio_nota.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tests/cad_db_fixture.h"
#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"

namespace {

using emission::TTabelaEnvio;

class EnvioNotaDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into nota (codigo, empresa, tipo, status) values (7, 1, 4, 'A'), (8, 2, 4, 'A')");
    Sql("insert into cte_emissao (codigo, empresa) values (7, 1)");
    Sql("insert into gnre (codigo, empresa) values (7, 1)");
  }
  std::string Coluna(const TTabelaEnvio& t, const std::string& coluna) {
    return Valor("select coalesce(" + coluna + ", '-') from " + t.tabela + " where codigo = 7");
  }
};

const TTabelaEnvio* const kTabelas[] = {&emission::kEnvioNota, &emission::kEnvioCTe,
                                        &emission::kEnvioGNRE};

TEST_F(EnvioNotaDb, UmRemetentePorLinhaEmCadaTabela) {
  for (const TTabelaEnvio* t : kTabelas) {
    SCOPED_TRACE(t->tabela);
    const std::string tabela = t->tabela;
    Sql("update " + tabela + " set envio_dono = 'caixa-2:77:20261217080000',"
        " envio_reserva = now() where codigo = 7");
    {
      const emission::TReservaEnvio outro(*t, 7);
      EXPECT_FALSE(outro.Obtida());
      EXPECT_EQ(outro.Dono(), "caixa-2:77:20261217080000");
      EXPECT_NE(outro.TextoEmUso("A nota 7").find("está sendo enviada por outro processo"
                                                  " (caixa-2:77:20261217080000, desde "),
                std::string::npos);
    }
    EXPECT_EQ(Coluna(*t, "envio_dono"), "caixa-2:77:20261217080000");
    // Left by a process that died: taken over once older than the setting (600 s).
    Sql("update " + tabela + " set envio_reserva = now() - interval 601 second where codigo = 7");
    {
      const emission::TReservaEnvio reserva(*t, 7);
      ASSERT_TRUE(reserva.Obtida());
      EXPECT_EQ(Coluna(*t, "envio_dono"), emission::IdentificacaoProcesso());
      // A road run inside another claims it again, and leaves the outer claim standing.
      EXPECT_TRUE(emission::TReservaEnvio(*t, 7).Obtida());
      EXPECT_EQ(Coluna(*t, "envio_dono"), emission::IdentificacaoProcesso());
    }
    EXPECT_EQ(Coluna(*t, "envio_dono"), "-");
  }
}

TEST_F(EnvioNotaDb, EscritaAntecipadaEDesfeita) {
  emission::GravaEnvioPendente(emission::kEnvioCTe, 7, "3526...", "<CTe>assinado</CTe>");
  EXPECT_EQ(Valor("select concat(chave_cte, ' ', xml_enviado, ' ', envio_pendente)"
                  " from cte_emissao where codigo = 7"),
            "3526... <CTe>assinado</CTe> S");
  emission::DesfazEnvioPendente(emission::kEnvioCTe, 7, "", "");
  EXPECT_EQ(Valor("select concat(coalesce(chave_cte, '-'), ' ', coalesce(xml_enviado, '-'), ' ',"
                  " envio_pendente) from cte_emissao where codigo = 7"),
            "- - N");
  // Columns of the row's own go in the same statement; a name that is not an identifier is
  // refused before anything is written.
  emission::GravaEnvioPendente(7, "3526", "<NFe/>", 46000);
  EXPECT_EQ(Valor("select concat(chave_nfe, ' ', dataemissao, ' ', envio_pendente) from nota"
                  " where codigo = 7"),
            "3526 2025-12-09 S");
  EXPECT_ANY_THROW(emission::GravaEnvioPendente(emission::kEnvioNota, 7, "x", "y",
                                                {{"status = 'F', nota", "1"}}));
  EXPECT_EQ(Valor("select chave_nfe from nota where codigo = 7"), "3526");
}

TEST_F(EnvioNotaDb, UmaLinhaDoDiarioPorEvento) {
  emission::TEventoEnviado e{"3526", "ID1101113526" "01", "110111", 1, "<envEvento>1</envEvento>"};
  emission::GravaEventoPendente(emission::kEnvioNota, 7, e);
  // The same identifier sent again is the same event at the authority.
  e.xml = "<envEvento>2</envEvento>";
  emission::GravaEventoPendente(emission::kEnvioNota, 7, e);
  emission::GravaEventoPendente(emission::kEnvioNota, 8, {"3527", "ID1101113527" "01", "110111", 1, "<x/>"});
  EXPECT_EQ(Valor("select count(*) from envio_evento"), "2");
  const auto pendentes = emission::EventosPendentes(emission::kEnvioNota, 7);
  ASSERT_EQ(pendentes.size(), 1u);
  EXPECT_EQ(pendentes[0].evento.xml, "<envEvento>2</envEvento>");
  EXPECT_EQ(pendentes[0].evento.tipo, "110111");
  EXPECT_EQ(emission::EventosPendentesEmpresa(emission::kEnvioNota, 1).size(), 1u);
  EXPECT_EQ(emission::EventosPendentesEmpresa(emission::kEnvioNota, 2)[0].codigo, 8);
  // Events of another table never mix with the note's.
  EXPECT_TRUE(emission::EventosPendentes(emission::kEnvioCTe, 7).empty());

  emission::ResolveEvento(emission::kEnvioNota, e.idEvento, 135, "Evento registrado",
                          "135260000000001", "<retEvento/>");
  EXPECT_TRUE(emission::EventosPendentes(emission::kEnvioNota, 7).empty());
  EXPECT_EQ(Valor("select concat(pendente, ' ', cstat, ' ', protocolo) from envio_evento"
                  " where id_evento = '" + e.idEvento + "'"),
            "N 135 135260000000001");
  // Sent again (the authority had refused it): pending anew, the old answer gone.
  emission::GravaEventoPendente(emission::kEnvioNota, 7, e);
  EXPECT_EQ(Valor("select concat(pendente, ' ', coalesce(cstat, '-')) from envio_evento"
                  " where id_evento = '" + e.idEvento + "'"),
            "S -");
}

TEST_F(EnvioNotaDb, EscritaAntecipadaSoDosServicosNomeados) {
  dfe::TRUViDFe componente;
  std::vector<std::string> antes;
  componente.SetOnAntesDeTransmitir(
      [&](const std::string& servico, const std::string&) { antes.push_back(servico); });
  std::vector<std::string> gravadas;
  {
    emission::TEscritaAntecipada escrita(
        componente, {"TCTeRecepcao"},
        [&](const std::string&, const std::string& mensagem) {
          if (mensagem == "falha") throw dfe::ERUViDFeException("diário indisponível");
          gravadas.push_back(mensagem);
        });
    componente.OnAntesDeTransmitir()("TCTeStatusServico", "<consStatServCte/>");
    EXPECT_FALSE(escrita.Gravada());
    EXPECT_THROW(componente.OnAntesDeTransmitir()("TCTeRecepcao", "falha"),
                 dfe::ERUViDFeException);
    EXPECT_FALSE(escrita.Gravada());
    componente.OnAntesDeTransmitir()("TCTeRecepcao", "<CTe/>");
    EXPECT_TRUE(escrita.Gravada());
  }
  EXPECT_EQ(gravadas, std::vector<std::string>{"<CTe/>"});
  // The earlier handler saw every exchange and is back in place.
  componente.OnAntesDeTransmitir()("TCTeConsulta", "");
  EXPECT_EQ(antes, (std::vector<std::string>{"TCTeStatusServico", "TCTeRecepcao", "TCTeRecepcao",
                                             "TCTeConsulta"}));
}

TEST_F(EnvioNotaDb, EstruturaDeBancoAntigoCompletada) {
  Sql("drop table envio_evento");
  Sql("alter table nota drop column envio_pendente, drop column envio_dono,"
      " drop column envio_reserva, drop column sat_sessao");
  Sql("alter table cte_emissao drop column envio_pendente, drop column envio_dono,"
      " drop column envio_reserva");
  Sql("alter table gnre drop column envio_pendente, drop column envio_dono,"
      " drop column envio_reserva, drop column xml_enviado");
  emission::AtualizaEstruturaEnvio();
  EXPECT_EQ(Valor("select count(*) from information_schema.columns where table_schema ="
                  " database() and ((table_name in ('nota', 'cte_emissao', 'gnre') and"
                  " column_name in ('envio_pendente', 'envio_dono', 'envio_reserva')) or"
                  " (table_name = 'gnre' and column_name = 'xml_enviado') or"
                  " (table_name = 'nota' and column_name = 'sat_sessao'))"),
            "11");
  EXPECT_EQ(Coluna(emission::kEnvioGNRE, "envio_pendente"), "N");
  emission::GravaEventoPendente(emission::kEnvioGNRE, 7, {"1", "2", "3", 1, "<x/>"});
  EXPECT_EQ(emission::EventosPendentes(emission::kEnvioGNRE, 7).size(), 1u);
  // A database that has them all is left as it is.
  emission::AtualizaEstruturaEnvio();
}

}  // namespace

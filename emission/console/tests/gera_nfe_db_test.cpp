// The NF-e builders on the real database: the notes of several shapes judged by the official
// schema and their signature by xmlsec1; billing, poverty fund, destination share and the
// conversions that stop a build; the numbering (its rules, and two connections numbering one
// series at once); the grade of coloured and sized items, also on a database without the
// grade columns; the rebuild's older coding.
#include "emission/console/gera_nfe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "emission/console/tests/console_teste.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/rtl/datetime.h"

namespace {

using emission::TOpcoesGeraNFe;

class GeraNFeDb : public qvtest::TConsoleTest {
protected:
  void SetUp() override {
    TConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    console_ = NovoConsole();
    AbreNota(200);
    console_->LerConfiguracao();
  }

  TOpcoesGeraNFe Opcoes() const {
    TOpcoesGeraNFe o;
    o.empresa = 1;
    o.ambiente = 1;
    return o;
  }

  // Builds row 200 afresh; the note built.
  const nfe::TNFe& Gera(bool existente = false) {
    AbreNota(200);  // the company's rows as the test left them
    M().nota.Close();
    nfe::TRUViNFe& c = console_->nfe();
    const bool ok = existente ? emission::GeraNFeExistente(c, Opcoes())
                              : emission::GeraNFe(c, Opcoes());
    EXPECT_TRUE(ok) << (ui_.Shown().empty() ? "" : ui_.Shown().back().Text);
    if (c.NotasFiscais().Count() == 0) throw std::runtime_error("nenhuma nota construída");
    return c.NotasFiscais().Items(0).NFe();
  }

  // The signed NFe element, judged by the schema and xmlsec1.
  void Valida(const std::string& caso) {
    SCOPED_TRACE(caso);
    nfe::TNotasFiscais& notas = console_->nfe().NotasFiscais();
    notas.GerarNFe();
    notas.Assinar();
    const std::string xml = notas.Items(0).XMLOriginal();
    EXPECT_EQ(Schema(xml, "nfe_v4.00.xsd"), "") << xml;
    EXPECT_EQ(Assinatura(xml), "");
  }

  std::unique_ptr<emission::TForm_EnviarNotaEletronica> console_;
};

TEST_F(GeraNFeDb, NotasDeVariasFormasValidasNoSchema) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* nome;
    std::vector<const char*> sql;
  };
  const Caso kCasos[] = {
      {"venda interestadual a contribuinte", {}},
      {"três parcelas com desconto",
       {"update nota set valordesconto = 10 where codigo = 200",
        "insert into parcelas_nota (nota, parcela, vencimento, valor) values"
        " (200, 1, date_add(curdate(), interval 30 day), 100),"
        " (200, 2, date_add(curdate(), interval 60 day), 100),"
        " (200, 3, date_add(curdate(), interval 90 day), 100)"}},
      {"consumidor final de outra UF com DIFAL",
       {"update cliente set ins_estadual = '', consum_final = 'S' where codigo = 10",
        "update items_nota set icmsst = 20, fcpufdest = 2, valor_fcpufdest = 2,"
        " valor_icmsufdest = 8, valor_icmsufrem = 0 where codigo = 901"}},
      {"Simples Nacional 102",
       {"update parametros set tipoempresa = 0 where empresa = 1",
        "update items_nota set situa_tribut = '102' where codigo = 901"}},
      {"IBS e CBS",
       {"update items_nota set cst_ibs_cbs = '000', cclasstrib = '000001', baseibs = 100,"
        " aliqibsuf = 0.1, valoribsuf = 0.1, aliqibsmun = 0, valoribsmun = 0, valoribs = 0.1,"
        " aliqcbs = 0.9, valorcbs = 0.9 where codigo = 901",
        "update nota set totalbaseibs = 100, totalibsuf = 0.1, totalibs = 0.1, totalcbs = 0.9"
        " where codigo = 200"}},
  };
  for (const Caso& c : kCasos) {
    for (const char* s : c.sql) Sql(s);
    Gera();
    Valida(c.nome);
  }
}

TEST_F(GeraNFeDb, CobrancaDasParcelas) {
  Sql("update nota set valordesconto = 10 where codigo = 200");
  Sql("insert into parcelas_nota (nota, parcela, vencimento, valor) values"
      " (200, 1, date_add(curdate(), interval 30 day), 100),"
      " (200, 2, date_add(curdate(), interval 60 day), 100),"
      " (200, 3, date_add(curdate(), interval 90 day), 100)");
  const nfe::TNFe& n = Gera();
  EXPECT_EQ(n.Cobr.Fat.nFat, "200");
  EXPECT_EQ(n.Cobr.Fat.vOrig, rtl::Currency(310));
  EXPECT_EQ(n.Cobr.Fat.vDesc, rtl::Currency(10));
  EXPECT_EQ(n.Cobr.Fat.vLiq, rtl::Currency(300));
  ASSERT_EQ(n.Cobr.Dup.Count(), 3);
  EXPECT_EQ(n.Cobr.Dup.Items(0).nDup, "001");
  EXPECT_EQ(n.Cobr.Dup.Items(2).nDup, "003");

  // One instalment due today is a cash sale: no billing group.
  Sql("delete from parcelas_nota");
  Sql("insert into parcelas_nota (nota, parcela, vencimento, valor) values (200, 1, curdate(), 100)");
  const nfe::TNFe& avista = Gera();
  EXPECT_TRUE(avista.Cobr.Fat.nFat.empty());
  EXPECT_EQ(avista.Cobr.Dup.Count(), 0);
}

TEST_F(GeraNFeDb, FundoDePobrezaForaDaVendaInterestadualAConsumidor) {
  Sql("update items_nota set fcp = 2, baseicms = 1000 where codigo = 901");
  Sql("update cliente set cidade = 1 where codigo = 10");  // São Paulo: an internal sale
  const nfe::TNFe& interna = Gera();
  EXPECT_EQ(interna.Det.Items(0).Imposto.ICMS.vFCP, rtl::Currency(20));
  EXPECT_EQ(interna.Total.ICMSTot.vFCP, rtl::Currency(20));

  Sql("update cliente set cidade = 2, ins_estadual = '', consum_final = 'S' where codigo = 10");
  ui_.QueueAnswer(ui::mrYes);  // the destination's share is zero on this row: go on
  const nfe::TNFe& consumidor = Gera();
  EXPECT_EQ(consumidor.Det.Items(0).Imposto.ICMS.vFCP, rtl::Currency(0));
  // The destination's share instead, at the interstate rate of SP to RJ.
  EXPECT_EQ(consumidor.Det.Items(0).Imposto.ICMSUFDest->pICMSInter, rtl::Currency(12));
  EXPECT_EQ(consumidor.Ide.idDest, nfe::doInterestadual);
  EXPECT_EQ(consumidor.Dest.indIEDest, dfe::inNaoContribuinte);
}

TEST_F(GeraNFeDb, ConversoesQueParamAConstrucao) {
  struct Caso {
    const char* sql;
    const char* mensagem;
  };
  const Caso kCasos[] = {
      {"update items_nota set cst_ibs_cbs = '999' where codigo = 901",
       "Erro ao gerar nota para envio: Valor string inválido para TCSTIBSCBS: 999"},
      {"update nota set tipodebito = '99' where codigo = 200",
       "Erro ao gerar nota para envio: Valor string inválido para TtpNFDebito: 99"},
      {"update items_nota set situa_tribut_pis = '77' where codigo = 901",
       "Erro ao gerar nota para envio: Valor string inválido para TCSTPIS: 77"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.sql);
    Sql("update items_nota set cst_ibs_cbs = null, situa_tribut_pis = '01' where codigo = 901");
    Sql("update nota set tipodebito = null where codigo = 200");
    Sql(c.sql);
    AbreNota(200);
    try {
      emission::GeraNFe(console_->nfe(), Opcoes());
      ADD_FAILURE() << "nenhum erro";
    } catch (const emission::EGeraNFe& e) {
      EXPECT_EQ(e.Message, c.mensagem);
    }
  }
  // Stops with their message and a false result.
  Sql("update items_nota set situa_tribut_pis = '01', origem_mercadoria = '' where codigo = 901");
  EXPECT_FALSE(emission::GeraNFe(console_->nfe(), Opcoes()));
  EXPECT_EQ(ui_.Shown().back().Text,
            "Atenção! Origem da mercadoria do produto REFRIGERANTE COLA 2L não está definido na "
            "configuração tributária! Favor corrigir!");
}

TEST_F(GeraNFeDb, NumeracaoDaSerie) {
  struct Caso {
    const char* nome;
    int numnota3;
    const char* outraNota;  // the number of another NF-e of the series, or null
    int resposta;           // the answer to the first-number question; 0 none expected
    int esperado;           // the row's number; 0 none (declined)
    int numnota3Depois;
  };
  const Caso kCasos[] = {
      {"primeira nota com numnota3 aceita", 1000, nullptr, ui::mrYes, 1000, 1000},
      {"primeira nota com numnota3 recusada", 1000, nullptr, ui::mrNo, 0, 1000},
      {"primeira nota sem numnota3", 0, nullptr, 0, 1, 0},
      {"seguinte da série zera numnota3", 77, "5", 0, 6, 0},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Sql("delete from nota where codigo <> 200 and tipo = 2");
    Sql("update nota set nota = '' where codigo = 200");
    Sql("update parametros set numnota3 = " + std::to_string(c.numnota3));
    if (c.outraNota)
      Sql(std::string("insert into nota (codigo, empresa, tipo, serie, nota, saidaentrada) values"
                      " (250, 1, 2, '1', '") + c.outraNota + "', 'S')");
    const size_t caixas = ui_.Shown().size();
    if (c.resposta) ui_.QueueAnswer(c.resposta);
    AbreNota(200);
    M().nota.Close();
    const bool ok = emission::GeraNFe(console_->nfe(), Opcoes());
    EXPECT_EQ(ok, c.esperado != 0);
    EXPECT_EQ(ui_.Shown().size(), caixas + (c.resposta ? 1 : 0));
    EXPECT_EQ(Coluna("nota"), c.esperado ? std::to_string(c.esperado) : "");
    if (c.esperado) {
      EXPECT_EQ(Valor("select numnota from pedido where codigo = 600"), std::to_string(c.esperado));
      EXPECT_EQ(Valor("select nota from ct_receber where codigo = 800"), std::to_string(c.esperado));
    }
    EXPECT_EQ(Valor("select numnota3 from parametros where empresa = 1"),
              std::to_string(c.numnota3Depois));
  }
}

// Two workstations numbering one series at once never give one number twice.
TEST_F(GeraNFeDb, NumeracaoConcorrenteNaoRepete) {
  const int kPorSessao = 15;
  for (int i = 0; i < 2 * kPorSessao; ++i)
    Sql("insert into nota (codigo, empresa, tipo, serie, nota, saidaentrada) values (" +
        std::to_string(300 + i) + ", 1, 2, '1', '', 'S')");
  std::vector<std::string> erros(2);
  auto sessao = [&](int s) {
    try {
      db::TConnection c;
      Db().Configure(c);
      c.Connect();
      for (int i = 0; i < kPorSessao; ++i) {
        emission::TNumeracaoNFe n;
        n.codigo = 300 + s + 2 * i;
        n.tipo = 2;
        n.empresa = 1;
        n.serie = "1";
        emission::NumeraNFe(c, n, [] { return false; });
      }
    } catch (const std::exception& e) {
      erros[s] = e.what();
    }
  };
  std::thread a(sessao, 0), b(sessao, 1);
  a.join();
  b.join();
  EXPECT_EQ(erros[0], "");
  EXPECT_EQ(erros[1], "");
  EXPECT_EQ(Valor("select count(distinct nota) from nota where codigo between 300 and 329"),
            std::to_string(2 * kPorSessao));
  EXPECT_EQ(Valor("select max(cast(nota as unsigned)) from nota where codigo between 300 and 329"),
            std::to_string(2 * kPorSessao));
}

TEST_F(GeraNFeDb, GradeDeCorETamanho) {
  Sql("update parametros set controlagrade = 'S'");
  Sql("insert into atributo (codigo, descricao) values (1, 'AZUL'), (2, 'G')");
  Sql("insert into grade_produto (produto, cor, tamanho, cod_barra) values (1, 1, 2, '7891234567895')");
  Sql("update items_nota set cor = 1, tamanho = 2 where codigo = 901");
  const nfe::TNFe& n = Gera();
  EXPECT_EQ(n.Det.Items(0).Prod.cProd, "7891234567895");
  EXPECT_EQ(n.Det.Items(0).Prod.xProd, "REFRIGERANTE COLA 2L - AZUL - G");

  // A product with a sized grade on a line without size: the operator is asked.
  Sql("update items_nota set cor = 1, tamanho = 0 where codigo = 901");
  ui_.QueueAnswer(ui::mrNo);
  AbreNota(200);
  try {
    emission::GeraNFe(console_->nfe(), Opcoes());
    ADD_FAILURE() << "nenhum erro";
  } catch (const emission::EGeraNFe& e) {
    EXPECT_EQ(e.Message,
              "Erro ao gerar nota para envio: Geração do XML cancelada: informe o tamanho dos "
              "itens com grade na nota.");
  }
  EXPECT_EQ(ui_.Shown().back().Caption, "Grade sem tamanho");
}

// A database without the grade columns (error 1054) builds without grade and asks nothing.
TEST_F(GeraNFeDb, BaseSemColunasDeGrade) {
  Sql("update parametros set controlagrade = 'S'");
  Sql("insert into grade_produto (produto, cor, tamanho, cod_barra) values (1, 1, 2, '7891234567895')");
  Sql("alter table items_nota drop column cor, drop column tamanho");
  const size_t caixas = ui_.Shown().size();
  const nfe::TNFe& semGrade = Gera();
  EXPECT_EQ(semGrade.Det.Items(0).Prod.cProd, "1");
  EXPECT_EQ(ui_.Shown().size(), caixas);
}

TEST_F(GeraNFeDb, ReconstrucaoComACodificacaoAntiga) {
  Sql("update nota set nota = '7' where codigo = 200");
  Sql("update items_nota set cst_ibs_cbs = '000', cclasstrib = '000001', baseibs = 100,"
      " valoris = 1, baseis = 100, aliqis = 1, cclasstribis = '000001' where codigo = 901");
  struct Caso {
    const char* situacao;
    dfe::TCSTIcms envio, reconstrucao;
  };
  const Caso kCasos[] = {
      {"5", dfe::cstVazio, dfe::cst20},  // 5 is CST 20 in the older coding
      {"20", dfe::cst20, dfe::cstVazio},  // 20 is a Simples Nacional code there
      {"0", dfe::cstVazio, dfe::cst00},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.situacao);
    Sql(std::string("update items_nota set situa_tribut = '") + c.situacao + "' where codigo = 901");
    const nfe::TNFe& r = Gera(true);
    EXPECT_EQ(r.Det.Items(0).Imposto.ICMS.CST, c.reconstrucao);
    EXPECT_EQ(r.Det.Items(0).Imposto.IBSCBS->cClassTrib, "");
    EXPECT_EQ(r.Det.Items(0).Imposto.ISel->vIS, 0);
    EXPECT_EQ(r.Total.vNFTot, 0);
    if (c.envio != dfe::cstVazio) {
      EXPECT_EQ(Gera(false).Det.Items(0).Imposto.ICMS.CST, c.envio);
    }
  }
  EXPECT_EQ(Coluna("nota"), "7");
}

TEST_F(GeraNFeDb, ReconstrucaoNaoNumeraNemPergunta) {
  Sql("update parametros set numnota3 = 500, intelipost_chave = 'k'");
  Sql("update items_nota set cst_ibs_cbs = null where codigo = 901");
  const size_t caixas = ui_.Shown().size();
  const nfe::TNFe& n = Gera(true);
  EXPECT_EQ(n.Ide.nNF, 0);
  EXPECT_EQ(Coluna("nota"), "");
  EXPECT_EQ(ui_.Shown().size(), caixas);
}

}  // namespace

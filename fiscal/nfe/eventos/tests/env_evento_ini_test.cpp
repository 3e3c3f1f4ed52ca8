// The lot's INI reader: sections, sentinels, defaults, the lenient value readers and the
// loading of text or file.
#include "fiscal/nfe/eventos/env_evento.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "fiscal/nfe/eventos/tests/env_evento_teste.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChaveEnvEventoIni = "35240311222333000181550010000001231123456788";

std::string EventoEnvEventoIni(int n, const std::string& tipo, const std::string& chaves = "") {
  char secao[16];
  std::snprintf(secao, sizeof secao, "[EVENTO%03d]\n", n);
  return secao + std::string("chNFe=") + kChaveEnvEventoIni + "\ntpEvento=" + tipo + "\n" + chaves;
}

using nfe_teste::Erro;

TEST(EventoNFeIni, NumeroDoLote) {
  struct Caso {
    std::string texto;
    int64_t esperado;
  } const casos[] = {
      {"[EVENTO]\nidLote=7\n[CCE]\nidLote=9\n", 7},
      {"[CCE]\nidLote=9\n", 9},
      {"[EVENTO]\nidLote=123456789012345\n", 123456789012345},
      {"[EVENTO]\nidLote=12a\n", 0},
      {"[X]\nY=1\n", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    TEventoNFe lote;
    ASSERT_TRUE(lote.LerFromIni(c.texto));
    EXPECT_EQ(lote.idLote(), c.esperado);
  }
}

TEST(EventoNFeIni, SecoesNumeradasAteAPrimeiraAusente) {
  TEventoNFe lote;
  lote.Evento().New();
  ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "110111") + EventoEnvEventoIni(3, "110111")));
  ASSERT_EQ(lote.Evento().Count(), 1);  // cleared first, then 001 only
  const TInfEvento& e = lote.Evento().Items(0).InfEvento;
  // Defaults of the keys not written.
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.versaoEvento, "1.00");
  EXPECT_EQ(e.detEvento.verAplic, "1.0");
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.tpAmb, taProducao);
}

TEST(EventoNFeIni, TodosCartaDeCorrecao) {
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromIni(
      EventoEnvEventoIni(1, "110111", "xCorrecao=Altera\\xE7\\xE3o do endere\\xE7o\nxCondUso=x\n"), true));
  const TInfEvento& e = lote.Evento().Items(0).InfEvento;
  EXPECT_EQ(e.tpEvento, teCCe);
  EXPECT_EQ(e.detEvento.xCorrecao, "Alteração do endereço");
  EXPECT_EQ(e.detEvento.xCondUso(), "x");
}

TEST(EventoNFeIni, LeitoresDeNumeroEData) {
  struct Caso {
    const char* valor;
    rtl::Currency vNF;
  } const casos[] = {
      {"1.234,56", rtl::Currency::FromRaw(12345600)},
      {"10.5", rtl::Currency::FromRaw(105000)},
      {"1,234.56", rtl::Currency::FromRaw(12345600)},
      {"0,00015", rtl::Currency::FromRaw(2)},  // exact decimal, ties to even
      {"abc", rtl::Currency()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    TEventoNFe lote;
    ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "110140", std::string("vNF=") + c.valor + "\n")));
    EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.vNF, c.vNF);
  }

  const rtl::TDateTime momento = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  struct CasoData {
    const char* texto;
    rtl::TDateTime esperado;
  } const datas[] = {
      {"05/03/2024 14:07:09", momento},
      {"05-03-2024 14:07:09", momento},
      {"05.03.2024", rtl::EncodeDate(2024, 3, 5)},
      {"05/03/2024 14:07:09-03:00", momento},
      {"2024-03-05T14:07:09-03:00", momento},
      {"0", 0},
      {"", 0},
      {"32/13/2024", 0},
  };
  for (const CasoData& c : datas) {
    SCOPED_TRACE(c.texto);
    TEventoNFe lote;
    ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "110111", std::string("dhEvento=") + c.texto + "\n")));
    EXPECT_EQ(lote.Evento().Items(0).InfEvento.dhEvento, c.esperado);
  }
}

TEST(EventoNFeIni, GruposPorEvento) {
  // Both requests read the same item sections; a section without qtdeItem ends the series.
  // The quantity keeps its decimals.
  const std::string itens =
      "[itemPedido001]\nnumItem=1\nqtdeItem=2,5\n[itemPedido002]\nnumItem=2\n";
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "111500") + EventoEnvEventoIni(2, "111501") + itens));
  ASSERT_EQ(lote.Evento().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TitemPedidoCollection& lista = lote.Evento().Items(i).InfEvento.detEvento.itemPedido;
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Items(0).qtdeItem, rtl::Currency::FromRaw(25000));
  }

  // gControleEstoque is read whether or not its section exists.
  ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "211120") + "[gConsumo001]\nnItem=1\nvIBS=1,5\n"));
  const TgConsumoCollection& consumo = lote.Evento().Items(0).InfEvento.detEvento.gConsumo;
  ASSERT_EQ(consumo.Count(), 1);
  EXPECT_EQ(consumo.Items(0).gControleEstoque.uConsumo, "");
  EXPECT_DOUBLE_EQ(consumo.Items(0).gControleEstoque.qConsumo, 0);
  EXPECT_DOUBLE_EQ(consumo.Items(0).vIBS, 1.5);

  // A payment series ends at a vPag without digits.
  ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "110750") +
                              "[detPag001]\nvPag=10\n[detPag002]\nvPag=x\n[detPag003]\nvPag=5\n"));
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.detPag.Count(), 1);
}

TEST(EventoNFeIni, AutorDaEntregaFrustradaEUF) {
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromIni(EventoEnvEventoIni(1, "110192", "UF=AM\n") + EventoEnvEventoIni(2, "110111") +
                              EventoEnvEventoIni(3, "110193", "cOrgaoAutor=35\n")));
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.cOrgaoAutor, 92);
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.UF, "AM");
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.nTentativa, 1);
  EXPECT_EQ(lote.Evento().Items(1).InfEvento.detEvento.cOrgaoAutor, 0);
  EXPECT_EQ(lote.Evento().Items(2).InfEvento.detEvento.cOrgaoAutor, 35);
}

TEST(EventoNFeIni, CodigoInvalidoInterrompeALeitura) {
  TEventoNFe lote;
  EXPECT_EQ(Erro([&] { lote.LerFromIni(EventoEnvEventoIni(1, "110111") + EventoEnvEventoIni(2, "212110")); }),
            "Valor string inválido para TIndAceitacao: ");
  ASSERT_EQ(lote.Evento().Count(), 2);
  EXPECT_EQ(lote.Evento().Items(1).InfEvento.tpEvento, teManifPedTransfCredIBSSucessao);
  EXPECT_EQ(Erro([&] { lote.LerFromIni(EventoEnvEventoIni(1, "110140", "tpNF=5\n")); }),
            "Valor string inválido para TTipoNFe: 5");
  EXPECT_EQ(Erro([&] { lote.LerFromIni(EventoEnvEventoIni(1, "211110") + "[gCredPresOper001]\nnItem=1\n"
                                       "cCredPres=99\n"); }),
            "Valor string inválido para TcCredPres: 99");
}

TEST(EventoNFeIni, TextoOuArquivo) {
  qvtest::TTempDir pasta;
  const std::string arquivo = pasta.File("eventos.ini");
  qvtest::WriteFile(arquivo, EventoEnvEventoIni(1, "110110", "xCorrecao=Corre\xE7\xE3o\n"));  // Windows-1252
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromIni(arquivo));
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.xCorrecao, "Correção");

  struct Caso {
    std::string texto, erro;
  } const casos[] = {
      {"", "String INI informada não é válida."},
      {"<evento>x</evento>", "String INI informada não é válida."},
      {"{\"envEvento\":1}", "String INI informada não é válida."},
      {std::string(300, 'a'), "String INI informada não é válida."},
      {"eventos-inexistente.ini", "Arquivo: eventos-inexistente.ini não encontrado."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(Erro([&] { lote.LerFromIni(c.texto); }), c.erro);
    EXPECT_EQ(lote.Evento().Count(), 0);
  }
}

}  // namespace

#include "emission/item_recalculation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace emission {
namespace {

struct Entrada {
  TNotaRecalculo nota;
  TItemRecalculo item;
  TProdutoRecalculo produto;
  TParametrosRecalculo parametros;
  std::string tipomovimento = "PEDIDO";
};

// An outgoing note of a company outside Simples Nacional, with one goods item of 100.00
// under situation "0": ICMS 18, IPI 10 and a freight share of 10.00 from before.
Entrada ItemBase() {
  Entrada e;
  e.nota.saidaentrada = "S";
  e.parametros.tipoempresa = 1;
  e.produto.encontrado = true;
  e.produto.servico = "N";
  e.item.produto = 7;
  e.item.quantidade = 1;
  e.item.valor = 100;
  e.item.situa_tribut = "0";
  e.item.icms = 18;
  e.item.ipi = 10;
  e.item.valfrete = 10;
  e.item.naosomaipibasecalculo = "N";
  return e;
}

// Substitution under situation "10" on 100.00 without IPI or freight: ICMS 12, ST 18.
Entrada Substituicao() {
  Entrada e = ItemBase();
  e.item.situa_tribut = "10";
  e.item.icms = 12;
  e.item.icmsst = 18;
  e.item.ipi = 0;
  e.item.valfrete = 0;
  return e;
}

// Incoming item of 16.00 with IPI 10 on 16 + 4 of freight = 2.00 and an ST of 1.00 by a
// fixed base of 10.00: resale at a margin of 30 from the auxiliary values.
Entrada Entrada16() {
  Entrada e = ItemBase();
  e.nota.saidaentrada = "E";
  e.nota.proprioterceiro = 1;
  e.item.valor = 16;
  e.item.valfrete = 4;
  e.item.situa_tribut = "10";
  e.item.icms = 0;
  e.item.icmsst = 10;
  e.item.pauta = 10;
  e.item.valor_aux = 10;
  e.item.quantidade_aux = 2;
  e.item.margemlucro_aux = 30;
  return e;
}

using CampoItemRecalculation = double TItemRecalculado::*;
struct EsperadoItemRecalculation {
  const char* nome;
  CampoItemRecalculation campo;
  double valor;
};
#define CAMPO(nome) #nome, &TItemRecalculado::nome

struct CasoItemRecalculation {
  const char* nome;
  Entrada (*prepara)();
  std::vector<EsperadoItemRecalculation> esperados;
};

// Each row: a worked example of the rules, its expected values worked out by hand.
const CasoItemRecalculation kCasosItemRecalculation[] = {
    {"SituacaoZeroComIPINaBase", ItemBase,
     {{CAMPO(valoripi), 11.00},
      {CAMPO(baseicms), 121.00},
      {CAMPO(valoricms), 21.78},
      {CAMPO(valorcontabil), 111.00},
      {CAMPO(valoroutros), 0},
      {CAMPO(total), 100},
      {CAMPO(valor), 100}}},
    {"SituacaoZeroComPISSobreBaseSemICMS",
     [] {
       Entrada e = ItemBase();
       e.item.pis = 1.65;
       e.item.cofins = 7.6;
       return e;
     },
     // PC = 100 - 21.78 (unrounded ICMS).
     {{CAMPO(basepis), 78.22},
      {CAMPO(valorpis), 1.29},
      {CAMPO(basecofins), 78.22},
      {CAMPO(valorcofins), 5.94}}},
    {"NaoSomaIPINaBase",
     [] {
       Entrada e = ItemBase();
       e.item.naosomaipibasecalculo = "S";
       return e;
     },
     {{CAMPO(baseicms), 110.00}, {CAMPO(valoricms), 19.80}}},
    {"SituacaoZeroSemAliquota",
     [] {
       Entrada e = ItemBase();
       e.item.icms = 0;
       return e;
     },
     {{CAMPO(baseicms), 0}, {CAMPO(valoroutros), 100}, {CAMPO(valorcontabil), 111.00}}},
    {"SituacaoCincoReduzComIPI",
     [] {
       Entrada e = ItemBase();
       e.item.situa_tribut = "5";
       e.item.reducao = 50;
       e.item.naosomaipibasecalculo = "S";  // not read by this situation
       return e;
     },
     // 10 + 111 - 111 × 50 / 100 = 65.50.
     {{CAMPO(baseicms), 65.50}, {CAMPO(valoricms), 11.79}, {CAMPO(valorcontabil), 111.00}}},
    {"SituacaoSeteDiferida",
     [] {
       Entrada e = ItemBase();
       e.item.situa_tribut = "7";
       e.item.ipi = 0;
       e.item.valfrete = 0;
       e.item.diferimento = 50;
       return e;
     },
     {{CAMPO(baseicms), 100}, {CAMPO(valoricmsop), 18.00}, {CAMPO(valoricms), 9.00}}},
    {"SituacaoOitoIsenta",
     [] {
       Entrada e = ItemBase();
       e.item.situa_tribut = "8";
       return e;
     },
     {{CAMPO(valorisentos), 100},
      {CAMPO(valoroutros), 0},
      {CAMPO(valoricms), 0},
      {CAMPO(valorcontabil), 111.00}}},
    {"SituacaoOnzeOutros",
     [] {
       Entrada e = ItemBase();
       e.item.situa_tribut = "11";
       return e;
     },
     {{CAMPO(valoroutros), 100}, {CAMPO(valorisentos), 0}, {CAMPO(baseicms), 0}}},
    {"SituacaoDesconhecida",
     [] {
       Entrada e = ItemBase();
       e.item.situa_tribut = "25";
       e.item.pis = 1;
       return e;
     },
     {{CAMPO(valorcontabil), 0},
      {CAMPO(valoricms), 0},
      {CAMPO(baseicms), 0},
      {CAMPO(valoroutros), 0},
      {CAMPO(valoripi), 11.00},
      {CAMPO(basepis), 100},
      {CAMPO(valorpis), 1.00}}},
    {"SimplesSemAliquotasIgnoraASituacao",
     [] {
       Entrada e = ItemBase();
       e.parametros.tipoempresa = 0;
       e.item.icms = 0;
       e.item.situa_tribut = "8";
       return e;
     },
     {{CAMPO(valoroutros), 100},
      {CAMPO(valorisentos), 0},
      {CAMPO(valorcontabil), 111.00},
      {CAMPO(baseicms), 0}}},
    {"SimplesEntradaPropriaComMonofasico",
     [] {
       Entrada e = ItemBase();
       e.parametros.tipoempresa = 0;
       e.nota.saidaentrada = "E";
       e.nota.proprioterceiro = 0;
       e.item.situa_tribut = "20";
       e.item.quantidade = 2;
       e.item.valor = 50;
       e.item.adremicmsret = 0.75;
       return e;
     },
     {{CAMPO(valoricms), 0},
      {CAMPO(valoroutros), 100},
      {CAMPO(qbcmonoret), 2},
      {CAMPO(vicmsmonoret), 1.5}}},
    {"SubstituicaoPorPauta",
     [] {
       Entrada e = Substituicao();
       e.item.pauta = 2.5;
       e.item.quantidade = 100;
       e.item.valor = 1;
       e.item.fcpst = 2;
       return e;
     },
     // No deduction of the own ICMS; FCP-ST 2 % of 250 enters the total.
     {{CAMPO(baseicmsst), 250},
      {CAMPO(valoricmsst), 45.00},
      {CAMPO(valoricms), 12.00},
      {CAMPO(valoroutros), 45.00},
      {CAMPO(valorcontabil), 145.00},
      {CAMPO(pauta), 2.5},
      {CAMPO(valor_fcpst), 5},
      {CAMPO(total), 105.00}}},
    {"SubstituicaoComMargemReduzida",
     [] {
       Entrada e = Substituicao();
       e.item.margemlucro = 40;
       e.item.reducaomargem = 50;
       return e;
     },
     {{CAMPO(baseicmsst), 120.00},
      {CAMPO(valoricmsst), 9.60},
      {CAMPO(valorcontabil), 109.60},
      {CAMPO(margemlucro), 40}}},
    {"SubstituicaoNoSimplesDeduzAntesDeZerar",
     [] {
       Entrada e = Substituicao();
       e.parametros.tipoempresa = 0;
       e.item.margemlucro = 40;
       e.item.reducaomargem = 50;
       return e;
     },
     {{CAMPO(valoricmsst), 9.60}, {CAMPO(valoricms), 0}, {CAMPO(baseicms), 0}}},
    {"SubstituicaoSemAliquotaST",
     [] {
       Entrada e = Substituicao();
       e.item.icmsst = 0;
       return e;
     },
     {{CAMPO(baseicms), 0}, {CAMPO(valoricmsst), 0}, {CAMPO(valorcontabil), 100}}},
    {"SituacaoTrintaMonofasico",
     [] {
       Entrada e = ItemBase();
       e.item.situa_tribut = "30";
       e.item.ipi = 0;
       e.item.quantidade = 2;
       e.item.valor = 50;
       e.item.adremicmsret = 0.75;
       return e;
     },
     {{CAMPO(valoroutros), 100}, {CAMPO(qbcmonoret), 2}, {CAMPO(vicmsmonoret), 1.5}}},
    {"FcpSobreABaseGravada",
     [] {
       Entrada e = ItemBase();
       e.item.fcp = 2;
       return e;
     },
     {{CAMPO(valor_fcp), 2.42}, {CAMPO(total), 100}}},
    {"ServicoSoISS",
     [] {
       Entrada e = ItemBase();
       e.produto.servico = "S";
       e.item.iss = 5;
       e.item.margemlucro = 30;
       e.item.pauta = 2;
       e.item.pis = 1;
       return e;
     },
     {{CAMPO(valoriss), 5.00},
      {CAMPO(valoricms), 0},
      {CAMPO(valorcontabil), 0},
      {CAMPO(valoripi), 11.00},
      {CAMPO(margemlucro), 0},
      {CAMPO(pauta), 0},
      {CAMPO(basepis), 0}}},
    {"CustoDoProdutoNaSincronizacao",
     [] {
       Entrada e = ItemBase();
       e.parametros.atualizavalorprodutosincronismo = 1;
       e.produto.preco_fornec = "N";
       e.produto.custo = 80;
       e.item.ipi = 0;
       return e;
     },
     {{CAMPO(valor), 80}, {CAMPO(total), 80}, {CAMPO(valorcontabil), 80}}},
    {"PrecoDoItemNaSincronizacao",
     [] {
       Entrada e = ItemBase();
       e.parametros.atualizavalorprodutosincronismo = 1;
       e.produto.preco_fornec = "S";
       e.produto.custo = 80;
       return e;
     },
     {{CAMPO(valor), 100}}},
    {"ProdutoAusenteNaSincronizacao",
     [] {
       Entrada e = ItemBase();
       e.parametros.atualizavalorprodutosincronismo = 1;
       e.produto.encontrado = false;
       return e;
     },
     {{CAMPO(valor), 0}, {CAMPO(total), 0}, {CAMPO(valoripi), 1.00}}},
    {"ParticipacaoNoFreteDepoisDosImpostos",
     [] {
       Entrada e = ItemBase();
       e.nota.valorfrete = 100;
       e.nota.totalproduto = 900;
       e.nota.totalipi = 100;
       e.item.valor = 450;
       e.item.ipi = 0;
       e.item.valfrete = 0;
       return e;
     },
     {{CAMPO(percfrete), 45}, {CAMPO(valfrete), 45.00}, {CAMPO(baseicms), 450}}},
    {"EntradaComMargemDeRevenda",
     [] {
       Entrada e = Entrada16();
       e.tipomovimento = "ITEMS_ATENDIMENTO";  // the share stays 4.00
       return e;
     },
     // K = 10 + 4/2 + 2/2 + 1/2; B = 10 + 1 + 10/2 + 4/2, resale B + 30 %.
     {{CAMPO(valoripi), 2.00},
      {CAMPO(valoricmsst), 1.00},
      {CAMPO(custounitario), 13.50},
      {CAMPO(preco_venda), 23.40}}},
    {"EntradaUsaAParticipacaoNova",
     [] {
       Entrada e = Entrada16();
       e.nota.valorfrete = 8;
       e.nota.totalproduto = 26;  // (16 + 10) / 26: the whole freight, 8.00
       return e;
     },
     // The IPI still took the old 4.00; K = 10 + 8/2 + 2/2 + 1/2; B = 10 + 1 + 5 + 8/2.
     {{CAMPO(valoripi), 2.00},
      {CAMPO(valfrete), 8.00},
      {CAMPO(custounitario), 15.50},
      {CAMPO(preco_venda), 26.00}}},
};
#undef CAMPO

TEST(RecalculaItem, ExemplosResolvidos) {
  for (const CasoItemRecalculation& c : kCasosItemRecalculation) {
    SCOPED_TRACE(c.nome);
    const Entrada e = c.prepara();
    const auto r = RecalculaItem(e.nota, e.item, e.produto, e.parametros, e.tipomovimento);
    ASSERT_TRUE(r.has_value());
    for (const EsperadoItemRecalculation& x : c.esperados) {
      SCOPED_TRACE(x.nome);
      EXPECT_DOUBLE_EQ((*r).*x.campo, x.valor);
    }
  }
}

TEST(RecalculaItem, ItemSemProdutoFicaIntacto) {
  Entrada e = ItemBase();
  e.item.produto = 0;
  EXPECT_FALSE(RecalculaItem(e.nota, e.item, e.produto, e.parametros, e.tipomovimento));
}

TEST(RecalculaItem, FreteSoForaDoAtendimento) {
  Entrada e = ItemBase();  // a note without freight or expenses
  auto r = RecalculaItem(e.nota, e.item, e.produto, e.parametros, e.tipomovimento);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->gravaFrete);
  EXPECT_EQ(r->percfrete, 0);
  EXPECT_EQ(r->valfrete, 0);

  e.nota.valorfrete = 100;
  e.nota.totalproduto = 100;
  r = RecalculaItem(e.nota, e.item, e.produto, e.parametros, "ITEMS_ATENDIMENTO");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->gravaFrete);
}

TEST(RecalculaItem, PrecoDeVendaDaTabelaSemMargem) {
  struct CasoItemRecalculation {
    const char* nome;
    std::string saidaentrada;
    double margem, quantidadeAux;
    bool daTabela;
    double custo;
  };
  const CasoItemRecalculation kCasosItemRecalculation[] = {
      {"EntradaComMargem", "E", 30, 2, false, 13.50},
      {"EntradaSemMargem", "E", 0, 2, true, 13.50},
      {"EntradaSemQuantidade", "E", 30, 0, true, 0},
      {"Saida", "S", 30, 2, false, 0},
  };
  for (const CasoItemRecalculation& c : kCasosItemRecalculation) {
    SCOPED_TRACE(c.nome);
    Entrada e = Entrada16();
    e.tipomovimento = "ITEMS_ATENDIMENTO";
    e.nota.saidaentrada = c.saidaentrada;
    e.item.margemlucro_aux = c.margem;
    e.item.quantidade_aux = c.quantidadeAux;
    const auto r = RecalculaItem(e.nota, e.item, e.produto, e.parametros, e.tipomovimento);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->precoVendaDaTabela, c.daTabela);
    EXPECT_DOUBLE_EQ(r->custounitario, c.custo);
    if (c.daTabela || c.saidaentrada == "S") {
      EXPECT_EQ(r->preco_venda, 0);
    }
  }
}

// The shared rounding of amounts, on the total: NBR 5891 on the value's decimal.
TEST(RecalculaItem, TotalArredondaPelaRegraDosValores) {
  struct CasoItemRecalculation {
    double valor, desconto, esperado;
  };
  const CasoItemRecalculation kCasosItemRecalculation[] = {
      {2.345, 0, 2.34},  {2.355, 0, 2.36},  {0, 2.345, -2.34},
      {0, 2.355, -2.36}, {2.3451, 0, 2.35}, {1.005, 0, 1.00},
  };
  for (const CasoItemRecalculation& c : kCasosItemRecalculation) {
    SCOPED_TRACE(std::to_string(c.valor) + " - " + std::to_string(c.desconto));
    Entrada e = ItemBase();
    e.item.situa_tribut = "11";
    e.item.ipi = 0;
    e.item.valor = c.valor;
    e.item.desconto = c.desconto;
    const auto r = RecalculaItem(e.nota, e.item, e.produto, e.parametros, e.tipomovimento);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->total, c.esperado);
    EXPECT_DOUBLE_EQ(r->valoroutros, c.esperado);
  }
}

TEST(ParticipacaoFrete, PelaParteDoItemNosProdutosEIPI) {
  struct CasoItemRecalculation {
    double valorfrete, valordespesas, totalproduto, totalipi, total, ipi, esperado;
  };
  const CasoItemRecalculation kCasosItemRecalculation[] = {
      {100, 0, 900, 100, 450, 0, 45},
      {100, 0, 900, 100, 450, 10, 46},  // the item's IPI rate, not its value
      {0, 5, 900, 100, 450, 0, 45},     // expenses alone open the share
      {0, 0, 900, 100, 450, 0, 0},
      {100, 0, 0, 0, 450, 0, 0},
      {100, -100, 900, 100, 450, 0, 0},
  };
  for (const CasoItemRecalculation& c : kCasosItemRecalculation) {
    SCOPED_TRACE(std::to_string(c.valorfrete) + " " + std::to_string(c.valordespesas) + " " +
                 std::to_string(c.totalproduto) + " " + std::to_string(c.ipi));
    TNotaRecalculo nota;
    nota.valorfrete = c.valorfrete;
    nota.valordespesas = c.valordespesas;
    nota.totalproduto = c.totalproduto;
    nota.totalipi = c.totalipi;
    EXPECT_DOUBLE_EQ(ParticipacaoFrete(nota, c.total, c.ipi), c.esperado);
  }
}

TNotaRecalculo NotaComFrete(double frete, double totalproduto) {
  TNotaRecalculo nota;
  nota.valorfrete = frete;
  nota.totalproduto = totalproduto;
  return nota;
}

TEST(RateiaFrete, UltimoItemFechaOsCentavos) {
  const std::vector<TFreteItem> itens(3, TFreteItem{100, 0, 0, 0});
  const auto r = RateiaFrete(NotaComFrete(10, 300), itens, "PEDIDO");
  ASSERT_EQ(r.size(), 3u);
  for (const TFreteRateado& x : r) {
    EXPECT_TRUE(x.alterado);
    EXPECT_NEAR(x.percfrete, 100.0 / 3, 1e-12);
  }
  EXPECT_DOUBLE_EQ(r[0].valfrete, 3.33);
  EXPECT_DOUBLE_EQ(r[1].valfrete, 3.33);
  EXPECT_NEAR(r[2].valfrete, 3.34, 1e-12);  // unrounded difference
  EXPECT_NEAR(r[0].valfrete + r[1].valfrete + r[2].valfrete, 10.00, 1e-12);
}

TEST(RateiaFrete, PartesExatasNaoCorrigem) {
  const std::vector<TFreteItem> itens = {{150, 0, 9, 9}, {50, 0, 9, 9}};
  const auto r = RateiaFrete(NotaComFrete(10, 200), itens, "PEDIDO");
  EXPECT_DOUBLE_EQ(r[0].percfrete, 75);
  EXPECT_EQ(r[0].valfrete, 7.50);
  EXPECT_DOUBLE_EQ(r[1].percfrete, 25);
  EXPECT_EQ(r[1].valfrete, 2.50);
}

TEST(RateiaFrete, ItensSemParteFicamComoEstao) {
  struct CasoItemRecalculation {
    const char* nome;
    TNotaRecalculo nota;
    std::string tipomovimento;
  };
  TNotaRecalculo semFrete = NotaComFrete(0, 200);
  semFrete.valordespesas = 5;  // a share, but no freight to give out
  const CasoItemRecalculation kCasosItemRecalculation[] = {
      {"NotaSemFreteNemDespesas", NotaComFrete(0, 200), "PEDIDO"},
      {"SoDespesas", semFrete, "PEDIDO"},
      {"Atendimento", NotaComFrete(10, 200), "ITEMS_ATENDIMENTO"},
  };
  const std::vector<TFreteItem> itens = {{150, 0, 12, 1.5}, {50, 0, 4, 0.5}};
  for (const CasoItemRecalculation& c : kCasosItemRecalculation) {
    SCOPED_TRACE(c.nome);
    const auto r = RateiaFrete(c.nota, itens, c.tipomovimento);
    ASSERT_EQ(r.size(), 2u);
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_FALSE(r[i].alterado);
      EXPECT_EQ(r[i].percfrete, itens[i].percfrete);
      EXPECT_EQ(r[i].valfrete, itens[i].valfrete);
    }
  }
  EXPECT_TRUE(RateiaFrete(NotaComFrete(10, 200), {}, "PEDIDO").empty());
}

// Without products to weigh by, no item gets an amount and the last takes the freight.
TEST(RateiaFrete, FreteSemParticipacaoCaiNoUltimo) {
  const std::vector<TFreteItem> itens = {{150, 0, 0, 1}, {50, 0, 0, 2}};
  const auto r = RateiaFrete(NotaComFrete(10, 0), itens, "PEDIDO");
  EXPECT_FALSE(r[0].alterado);
  EXPECT_EQ(r[0].valfrete, 1);
  EXPECT_TRUE(r[1].alterado);
  EXPECT_EQ(r[1].valfrete, 12);
}

}  // namespace
}  // namespace emission

#include "emission/item_tax_engine.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

#include "emission/item_tax_records.h"
#include "platform/rtl/exceptions.h"

namespace emission {
namespace {

// Money results are compared as the double they are stored as: a wrong cent fails, the
// last bits of the Extended product do not.
void ExpectValor(long double obtido, double esperado) {
  EXPECT_DOUBLE_EQ(static_cast<double>(obtido), esperado);
}

TEST(Arredonda, AoParMaisProximoSobreOValorBinario) {
  struct Caso {
    int casas;
    long double valor;
    double esperado;
  };
  const Caso kCasos[] = {
      // Exact halves in binary: ties go to the even neighbour, by magnitude.
      {-2, 0.125, 0.12},
      {-2, -0.125, -0.12},
      {-2, 0.375, 0.38},
      {-2, -0.375, -0.38},
      {-3, 0.0625, 0.062},
      {-3, -0.0625, -0.062},
      {0, 2.5, 2},
      {0, 3.5, 4},
      {0, -2.5, -2},
      {1, 25, 20},
      {1, 35, 40},
      {2, -350, -400},
      // The doubles 0.005 and 0.015 lie just above and just below their decimal halves.
      {-2, 0.005, 0.01},
      {-2, -0.005, -0.01},
      {-2, 0.015, 0.01},
      {-2, -0.015, -0.01},
      // Not halves.
      {-2, 12.0006, 12.00},
      {-2, -12.0051, -12.01},
      {-4, 1.23456, 1.2346},
      {-2, 29.5, 29.5},
      // The ends of the range.
      {-20, 1e-20L, 1e-20},
      {20, 1e20L, 1e20},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.casas) + " " + std::to_string(static_cast<double>(c.valor)));
    ExpectValor(Arredonda(c.casas, c.valor), c.esperado);
  }
}

TEST(Arredonda, CasasForaDaFaixa) {
  EXPECT_THROW(Arredonda(21, 1), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(Arredonda(-21, 1), rtl::EArgumentOutOfRangeException);
}

TEST(Arredonda, IgnoraEPreservaOModoDoChamador) {
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  const long double acima = Arredonda(-2, 0.125L);
  const long double abaixo = Arredonda(-2, -0.375L);
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  ExpectValor(acima, 0.12);
  ExpectValor(abaixo, -0.38);
  EXPECT_EQ(modo, FE_UPWARD);
}

#if defined(__x86_64__) || defined(__i386__)
TEST(Arredonda, IgnoraEPreservaAPrecisaoDoChamador) {
  fpu_control_t original = 0;
  _FPU_GETCW(original);
  const fpu_control_t dupla = static_cast<fpu_control_t>((original & ~_FPU_EXTENDED) | _FPU_DOUBLE);
  _FPU_SETCW(dupla);
  // At 53 bits, 0.015 × 100 would round to exactly 1.5 and then to 2.
  const long double r = Arredonda(-2, 0.015);
  fpu_control_t depois = 0;
  _FPU_GETCW(depois);
  _FPU_SETCW(original);
  ExpectValor(r, 0.01);
  EXPECT_EQ(depois, dupla);
}
#endif

TEST(AliquotaEfetiva, ReduzPelosDoisPercentuaisEmQuatroCasas) {
  struct Caso {
    double aliquota, reducao, redutor, esperado;
  };
  const Caso kCasos[] = {
      {0.9, 60, 0, 0.36},
      {0.1, 0, 20, 0.08},
      {10, 50, 20, 4},
      {1.23456, 0, 0, 1.2346},
      {18, 10, 20, 12.96},
      {0.9, -10, -10, 0.9},  // only positive percentages reduce
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.aliquota) + " " + std::to_string(c.reducao) + " " +
                 std::to_string(c.redutor));
    ExpectValor(AliquotaEfetiva(c.aliquota, c.reducao, c.redutor), c.esperado);
  }
}

using Campo = long double TResultadoCalculoItem::*;
struct Esperado {
  const char* nome;
  Campo campo;
  double valor;
};
#define CAMPO(nome) #nome, &TResultadoCalculoItem::nome

struct CasoItem {
  const char* nome;
  void (*prepara)(TDadosCalculoItem&);
  std::vector<Esperado> esperados;
};

// A goods item of 100.00 (or of `valor`) for a company outside Simples Nacional.
void Mercadoria(TDadosCalculoItem& d, long double valor = 100) {
  d.ValorUnitario = valor;
  d.Quantidade = 1;
  d.TipoEmpresa = 1;
  d.UF = "SP";
  d.UFDestino = "SP";
}

void VendaInterestadual(TDadosCalculoItem& d, const char* destino, double aliqDestino) {
  Mercadoria(d, 1000);
  d.UFDestino = destino;
  d.ConsumidorFinal = "S";
  d.AliqICMS = 12;
  d.AliqICMSST = aliqDestino;
}

void SubstituicaoComMargem(TDadosCalculoItem& d) {
  Mercadoria(d);
  d.AliqICMS = 12;
  d.AliqICMSST = 18;
  d.AliqMargemLucro = 40;
  d.AliqReducaoMargem = 50;
}

// Each row: a worked example of the rules, its expected values worked out by hand.
const CasoItem kItens[] = {
    {"ValorDoItemEIPI",
     [](TDadosCalculoItem& d) {
       d.ValorUnitario = 10;
       d.Quantidade = 3;
       d.Desconto = 1;
       d.Despesas = 0.5;
       d.Frete = 2;
       d.AliqIPI = 10;
     },
     {{CAMPO(ValorItem), 29.50},
      {CAMPO(ValorTotal), 29.50},
      {CAMPO(BaseIPI), 31.50},
      {CAMPO(AliqIPI), 10},
      {CAMPO(ValorIPI), 3.15},
      {CAMPO(ValorContabil), 32.65},
      // Simples Nacional without any ICMS: the whole value is booked as "other".
      {CAMPO(ValorIsento), 0},
      {CAMPO(ValorOutros), 29.50}}},
    {"Servico",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.Servico = true;
       d.AliqISS = 5;
       d.AliqIR = 1.5;
       d.AliqINSS = 11;
       d.AliqICMS = 18;
       d.AliqPIS = 1.65;
       d.AliqCOFINS = 7.6;
       d.AliqFCP = 2;
     },
     {{CAMPO(BaseISS), 100},
      {CAMPO(AliqISS), 5},
      {CAMPO(ValorISS), 5.00},
      {CAMPO(IR), 1.5},
      {CAMPO(AliqIR), 1.5},
      {CAMPO(ValorIR), 1.50},
      {CAMPO(INSS), 11},
      {CAMPO(ValorINSS), 11.00},
      {CAMPO(BaseICMS), 0},
      {CAMPO(AliqICMS), 0},
      {CAMPO(ValorICMS), 0},
      {CAMPO(ValorOutros), 0},
      {CAMPO(BasePIS), 0},
      {CAMPO(ValorPIS), 0},
      {CAMPO(ValorCOFINS), 0},
      {CAMPO(ValorFCP), 0},
      {CAMPO(ValorContabil), 100}}},
    {"ReducaoDaBaseSemST",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.AliqICMS = 18;
       d.AliqReducao = 33.33;
       d.AliqPIS = 1.65;
       d.AliqFCP = 2;
     },
     {{CAMPO(BaseICMS), 66.67},
      {CAMPO(AliqICMS), 18},
      {CAMPO(ValorICMS), 12.00},
      {CAMPO(BasePIS), 88},
      {CAMPO(ValorPIS), 1.45},
      {CAMPO(ValorBCFCP), 66.67},
      {CAMPO(ValorFCP), 1.33},
      {CAMPO(ValorIsento), 0},
      {CAMPO(ValorOutros), 0}}},
    {"DiferimentoTotal",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 1000);
       d.AliqICMS = 12;
       d.AliqDiferimento = 100;
     },
     {{CAMPO(BaseICMS), 1000}, {CAMPO(ValorICMSOp), 120.00}, {CAMPO(ValorICMS), 0}}},
    {"DiferimentoParcial",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 1000);
       d.AliqICMS = 12;
       d.AliqDiferimento = 33.33;
     },
     {{CAMPO(ValorICMSOp), 120.00}, {CAMPO(ValorICMS), 80.00}}},
    {"ClienteSuframa",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 1000);
       d.AliqICMS = 7;
       d.ClienteSuframa = true;
     },
     {{CAMPO(ValorICMSDeson), 70.00},
      {CAMPO(ValorIsento), 70.00},
      {CAMPO(ValorICMS), 0},
      {CAMPO(BaseICMS), 0},
      {CAMPO(ValorOutros), 0}}},
    {"SimplesSemSTSemAliquota",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.TipoEmpresa = 0;
     },
     {{CAMPO(ValorIsento), 0}, {CAMPO(ValorOutros), 100}}},
    {"SemAliquotaForaDoSimples",
     [](TDadosCalculoItem& d) { Mercadoria(d); },
     {{CAMPO(ValorIsento), 100}, {CAMPO(ValorOutros), 0}}},
    {"SubstituicaoComMargemReduzida",
     [](TDadosCalculoItem& d) { SubstituicaoComMargem(d); },
     {{CAMPO(BaseICMS), 100},
      {CAMPO(ValorICMS), 12.00},
      {CAMPO(BaseICMSST), 120.00},
      {CAMPO(AliqICMSST), 18},
      {CAMPO(ValorICMSST), 9.60},
      {CAMPO(ValorOutros), 9.60},
      {CAMPO(ValorIsento), 0},
      {CAMPO(ValorContabil), 100}}},
    {"SubstituicaoNoSimples",
     [](TDadosCalculoItem& d) {
       SubstituicaoComMargem(d);
       d.TipoEmpresa = 0;
     },
     {{CAMPO(BaseICMS), 0}, {CAMPO(ValorICMS), 0}, {CAMPO(ValorICMSST), 21.60}}},
    {"SubstituicaoComFCPSTNoTotal",
     [](TDadosCalculoItem& d) {
       SubstituicaoComMargem(d);
       d.AliqFCPST = 2;
       d.SomaIcmsStTotalNota = true;
     },
     {{CAMPO(ValorBCFCPST), 120}, {CAMPO(ValorFCPST), 2.40}, {CAMPO(ValorContabil), 112.00}}},
    {"SubstituicaoComIPIForaDaBasePropria",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.AliqIPI = 10;
       d.Frete = 10;
       d.AliqICMS = 10;
       d.AliqICMSST = 20;
     },
     // IPI 11.00; own base 100 + 10 without the IPI; ST base 100 + 11 + 10.
     {{CAMPO(ValorIPI), 11.00},
      {CAMPO(BaseICMS), 110},
      {CAMPO(ValorICMS), 11.00},
      {CAMPO(BaseICMSST), 121.00},
      {CAMPO(ValorICMSST), 13.20}}},
    {"SubstituicaoPorPauta",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 1);
       d.Quantidade = 100;
       d.Pauta = 2.5;
       d.AliqICMS = 12;
       d.AliqICMSST = 18;
     },
     {{CAMPO(ValorICMS), 12.00},
      {CAMPO(BaseICMSST), 250},
      {CAMPO(ValorICMSST), 45.00},
      {CAMPO(Pauta), 2.5}}},
    {"ConsumidorFinalEmMTSemBaseDupla",
     [](TDadosCalculoItem& d) { VendaInterestadual(d, "MT", 17); },
     {{CAMPO(BaseICMS), 1000},
      {CAMPO(ValorICMS), 120.00},
      {CAMPO(AliqICMSUFDest), 17},
      {CAMPO(AliqICMSInter), 12},
      {CAMPO(AliqICMSInterPart), 100},
      {CAMPO(ValorBCUFDest), 1000},
      {CAMPO(ValorICMSUFDest), 50.00},
      {CAMPO(ValorICMSUFRem), 0},
      {CAMPO(ValorICMSST), 0},
      {CAMPO(BaseICMSST), 0},
      {CAMPO(ValorOutros), 50.00}}},
    {"ConsumidorFinalNoRJComBaseDupla",
     [](TDadosCalculoItem& d) {
       VendaInterestadual(d, "RJ", 20);
       d.AliqFCPUFDest = 2;
       d.AliqFCP = 2;
     },
     {{CAMPO(BaseICMS), 1250.00},
      {CAMPO(ValorICMS), 150.00},
      {CAMPO(ValorBCUFDest), 1250.00},
      {CAMPO(ValorBCFCPUFDest), 1250.00},
      {CAMPO(ValorFCPUFDest), 25.00},
      {CAMPO(ValorICMSUFDest), 100.00},
      {CAMPO(ValorFCP), 0},  // the destination's FCP replaces it
      {CAMPO(ValorICMSST), 0}}},
    {"UFDestinoAparadaSoNoTesteDaBaseDupla",
     // " mt " is MT for the gross-up, yet differs from "MT" as the origin: still interstate.
     [](TDadosCalculoItem& d) {
       VendaInterestadual(d, " mt ", 17);
       d.UF = "MT";
     },
     {{CAMPO(BaseICMS), 1000}, {CAMPO(ValorICMSUFDest), 50.00}}},
    {"MonofasicoRetidoComMedida",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 10);
       d.CST_ICMS = "61";
       d.AliqICMS = 18;
       d.Medidaproduto = 1.0625;  // 1.0625 l: an exact half at three decimals
       d.AdRemICMSRet = 2;
     },
     {{CAMPO(BaseICMS), 0},
      {CAMPO(ValorICMS), 0},
      {CAMPO(ValorOutros), 10},
      {CAMPO(QBCMonoRet), 1.062},
      {CAMPO(AdRemICMSRet), 2},
      {CAMPO(VICMSMonoRet), 2.124}}},
    {"Csll",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.AliqCSLL = 1;
     },
     {{CAMPO(CSLL), 1}, {CAMPO(ValorCSLL), 1.00}}},
    {"IBSCBSComDiferimentoCreditoERegular",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 1000);
       d.Frete = 100;
       d.Seguro = 100;
       d.AliqICMS = 10;  // base 1100 with the freight, ICMS 110.00
       d.CST_IBS_CBS = "000";
       d.AliqIBS_UF = 0.1;
       d.PercDifIBS_UF = 20;
       d.AliqIBS_Mun = 0.2;
       d.AliqCBS = 0.9;
       d.PercReducaoCBS = 60;
       d.PercCredPres_IBS = 20;
       d.PercCredPres_CBS = 10;
       d.CST_TribReg = "000";
       d.AliqEfetRegIBS_UF = 0.1;
       d.AliqEfetRegCBS = 0.9;
     },
     // Base 1000 + 100 + 100 - 110 = 1090.
     {{CAMPO(BaseIBS), 1090},
      {CAMPO(AliqEfetIBS_UF), 0.1},
      {CAMPO(PercDifIBS_UF), 20},
      {CAMPO(ValorDifIBS_UF), 0.22},
      {CAMPO(ValorIBS_UF), 0.87},
      {CAMPO(ValorIBS_Mun), 2.18},
      {CAMPO(ValorIBS_Total), 3.05},
      {CAMPO(AliqEfetCBS), 0.36},
      {CAMPO(ValorCBS), 3.92},
      {CAMPO(ValorCredPres_IBS), 0.61},
      {CAMPO(ValorCredPres_CBS), 0.39},
      {CAMPO(AliqEfetRegIBS_UF), 0.1},
      {CAMPO(ValorTribRegIBS_UF), 1.09},
      {CAMPO(ValorTribRegIBS_Mun), 0},
      {CAMPO(ValorTribRegCBS), 9.81},
      {CAMPO(BaseIS), 0}}},
    {"CompraGovernamental",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 1000);
       d.CST_IBS_CBS = "000";
       d.AliqIBS_UF = 0.1;
       d.AliqCBS = 0.9;
       d.PercRedutorCompraGov = 50;
     },
     {{CAMPO(AliqEfetIBS_UF), 0.05},
      {CAMPO(ValorIBS_UF), 0.50},
      {CAMPO(AliqEfetCBS), 0.45},
      {CAMPO(ValorCBS), 4.50},
      {CAMPO(AliqCompGovIBS_UF), 0.1},
      {CAMPO(ValorTribCompGovIBS_UF), 1.00},
      {CAMPO(AliqCompGovIBS_Mun), 0},
      {CAMPO(ValorTribCompGovIBS_Mun), 0},
      {CAMPO(AliqCompGovCBS), 0.9},
      {CAMPO(ValorTribCompGovCBS), 9.00}}},
    {"IBSSemAliquotaNaoTemBaseMesmoComCBS",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.CST_IBS_CBS = "000";
       d.AliqCBS = 0.9;
     },
     {{CAMPO(BaseIBS), 0}, {CAMPO(AliqEfetCBS), 0.9}, {CAMPO(ValorCBS), 0}}},
    {"BaseIBSNegativaVaiAZero",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 10);
       d.AliqICMS = 50;
       d.AliqPIS = 60;
       d.AliqCOFINS = 60;  // 10 - 5.00 - 3.00 - 3.00 = -1.00
       d.CST_IBS_CBS = "000";
       d.AliqIBS_UF = 0.1;
     },
     {{CAMPO(BaseIBS), 0}, {CAMPO(ValorIBS_UF), 0}}},
    {"IBSCBSMonofasico",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 50);
       d.Quantidade = 2;
       d.CST_IBS_CBS = "620";
       d.AliqIBS_UF = 0.1;
       d.AliqIS = 1;
       d.AdRemIBS_Mono = 0.5;
       d.AdRemCBS_Mono = 1.25;
       d.perdifibsmono = 50;
       d.Adremibsreten = 0.1;
       d.AdRemCBS_RetAnt = 0.2;
     },
     {{CAMPO(QBCMono), 2},
      {CAMPO(ValorIBS_Mono), 1.00},
      {CAMPO(ValorCBS_Mono), 2.50},
      {CAMPO(PercDifIBS_Mono), 50},
      {CAMPO(ValorDifIBS_Mono), 0.50},
      {CAMPO(ValorTotIBS_Mono), 0.50},
      {CAMPO(ValorTotCBS_Mono), 2.50},
      {CAMPO(ValorIBS_MonoRet), 0.20},
      {CAMPO(QBCMonoRetAnt), 0},  // only the IBS retained previously sets it
      {CAMPO(ValorCBS_MonoRetAnt), 0.40},
      {CAMPO(BaseIBS), 0},
      {CAMPO(ValorIBS_UF), 0},
      {CAMPO(BaseIS), 0},
      {CAMPO(AliqIS), 1},
      {CAMPO(ValorIS), 0}}},
    {"ISAdValorem",
     [](TDadosCalculoItem& d) {
       Mercadoria(d);
       d.CST_IBS_CBS = "000";
       d.AliqIBS_UF = 0.1;
       d.AliqIS = 10;
     },
     {{CAMPO(BaseIS), 100}, {CAMPO(AliqIS), 10}, {CAMPO(ValorIS), 10.00}}},
    {"ISEspecifico",
     [](TDadosCalculoItem& d) {
       Mercadoria(d, 5);
       d.Quantidade = 4;
       d.AliqIS_Espec = 1.5;
     },
     {{CAMPO(ValorIS), 6.00}, {CAMPO(AliqIS_Espec), 1.5}, {CAMPO(AliqIS), 0}}},
};

TEST(CalculaItem, ExemplosResolvidos) {
  for (const CasoItem& c : kItens) {
    SCOPED_TRACE(c.nome);
    TDadosCalculoItem d;
    c.prepara(d);
    TResultadoCalculoItem r;
    CalculaItem(d, r);
    for (const Esperado& e : c.esperados) {
      SCOPED_TRACE(e.nome);
      ExpectValor(r.*e.campo, e.valor);
    }
  }
}

// The item value on an exact half, from a price and from a discount that exceeds it.
TEST(CalculaItem, ValorDoItemArredondaAoPar) {
  struct Caso {
    double preco, desconto, esperado;
  };
  const Caso kCasos[] = {
      {0.125, 0, 0.12}, {0.375, 0, 0.38}, {0, 0.125, -0.12}, {0, 0.375, -0.38}, {2.2, 0, 2.2},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.preco) + " - " + std::to_string(c.desconto));
    TDadosCalculoItem d;
    d.ValorUnitario = c.preco;
    d.Quantidade = 1;
    d.Desconto = c.desconto;
    TResultadoCalculoItem r;
    CalculaItem(d, r);
    ExpectValor(r.ValorItem, c.esperado);
    ExpectValor(r.ValorTotal, c.esperado);
  }
}

TEST(CalculaItem, EntradaZeradaDaResultadoZerado) {
  TResultadoCalculoItem r;
  r.ValorICMS = 99;  // cleared, not added to
  r.Obs = "anterior";
  CalculaItem(TDadosCalculoItem{}, r);
  EXPECT_TRUE(r == TResultadoCalculoItem{});
}

TEST(CalculaItem, TextosQueNaoSaoCopiadosNaoChegamAoResultado) {
  TDadosCalculoItem d;
  d.NCM = "84713012";
  d.EX = "01";
  d.SaidaEntrada = "S";
  d.FisicaJuridica = "J";
  d.INSSRetido = "S";  // a goods item: the INSS rule does not run
  d.UF = "SP";
  d.UFDestino = "SP";
  d.ConsumidorFinal = "S";
  d.CST_ICMS = "00";
  TResultadoCalculoItem r;
  CalculaItem(d, r);
  TResultadoCalculoItem esperado;
  esperado.CST_ICMS = "00";
  EXPECT_TRUE(r == esperado);

  d.Servico = true;
  d.AliqINSS = 11;
  CalculaItem(d, r);
  EXPECT_EQ(r.INSSRetido, "S");
}

TEST(CalculaItem, CopiaOsCamposDaEntrada) {
  TDadosCalculoItem d;
  d.CFOP = 5102;
  d.OrigemMercadoria = "1";
  d.CST_ICMS = "00";
  d.CST_IBS_CBS = "000";
  d.CST_IPI = "50";
  d.CST_PIS = "01";
  d.CST_COFINS = "02";
  d.cClassTrib = "000001";
  d.Beneficio = "SP000001";
  d.TipoNota = 4;
  d.Kit = true;
  d.SomaIPIBaseCalculo = true;
  d.SomaIcmsStTotalNota = true;
  d.valor_kit = 7;
  d.valor_bruto = 8;
  d.OBS = "obs";
  d.AliqInternaProd = 1;
  d.AliqReducao = 2;
  d.AliqReducaoMargem = 3;
  d.AliqDiferimento = 4;
  d.AliqMargemLucro = 5;
  d.AliqFCP = 6;
  d.AliqFCPST = 7;
  d.AliqFCPSTRet = 8;
  d.AliqFCPUFDest = 9;
  d.AdRemICMSRet = 10;
  d.AliqIBS_UF = 11;
  d.AliqIBS_Mun = 12;
  d.PercReducaoIBS_UF = 13;
  d.PercReducaoIBS_Mun = 14;
  d.AliqCBS = 15;
  d.PercReducaoCBS = 16;
  d.CodCredPres_IBS = "01";
  d.PercCredPres_IBS = 17;
  d.CodCredPres_CBS = "02";
  d.PercCredPres_CBS = 18;
  d.CST_TribReg = "010";
  d.cClassTribReg = "000002";
  d.CST_IS = "000";
  d.cClassTribIS = "000003";
  d.Pauta = 19;
  d.AliqCSLL = 20;
  TResultadoCalculoItem r;
  CalculaItem(d, r);
  EXPECT_EQ(r.CFOP, 5102);
  EXPECT_EQ(r.OrigemMercadoria, "1");
  EXPECT_EQ(r.CST_ICMS, "00");
  EXPECT_EQ(r.CST_IBS_CBS, "000");
  EXPECT_EQ(r.CST_IPI, "50");
  EXPECT_EQ(r.CST_PIS, "01");
  EXPECT_EQ(r.CST_COFINS, "02");
  EXPECT_EQ(r.cClassTrib, "000001");
  EXPECT_EQ(r.Beneficio, "SP000001");
  EXPECT_EQ(r.TipoNota, 4);
  EXPECT_TRUE(r.kit);
  EXPECT_TRUE(r.SomaIPIBaseCalculo);
  EXPECT_TRUE(r.SomaIcmsStTotalNota);
  EXPECT_EQ(r.Obs, "obs");
  EXPECT_EQ(r.CodCredPres_IBS, "01");
  EXPECT_EQ(r.CodCredPres_CBS, "02");
  EXPECT_EQ(r.CST_TribReg, "010");
  EXPECT_EQ(r.cClassTribReg, "000002");
  EXPECT_EQ(r.CST_IS, "000");
  EXPECT_EQ(r.cClassTribIS, "000003");
  const Esperado kCopias[] = {
      {CAMPO(valor_kit), 7},          {CAMPO(valor_bruto), 8},
      {CAMPO(AliqInternaProd), 1},    {CAMPO(AliqReducao), 2},
      {CAMPO(AliqReducaoMargem), 3},  {CAMPO(AliqDiferimento), 4},
      {CAMPO(AliqMargemLucro), 5},    {CAMPO(AliqFCP), 6},
      {CAMPO(AliqFCPST), 7},          {CAMPO(AliqFCPSTRet), 8},
      {CAMPO(AliqFCPUFDest), 9},      {CAMPO(AdRemICMSRet), 10},
      {CAMPO(AliqIBS_UF), 11},        {CAMPO(AliqIBS_Mun), 12},
      {CAMPO(PercReducaoIBS_UF), 13}, {CAMPO(PercReducaoIBS_Mun), 14},
      {CAMPO(AliqCBS), 15},           {CAMPO(PercReducaoCBS), 16},
      {CAMPO(PercCredPres_IBS), 17},  {CAMPO(PercCredPres_CBS), 18},
      {CAMPO(Pauta), 19},             {CAMPO(CSLL), 20},
  };
  for (const Esperado& e : kCopias) {
    SCOPED_TRACE(e.nome);
    ExpectValor(r.*e.campo, e.valor);
  }
}

}  // namespace
}  // namespace emission

#include "emission/item_tax_engine.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

#if !defined(__x86_64__) && !defined(__i386__)
#include <cfenv>
#endif

namespace emission {

namespace {

// 10^(i - 20) for i = 0..40, as Extended constants: Arredonda multiplies by one entry and
// by its mirror instead of dividing, which decides the last bit.
constexpr long double kPotencias[] = {
    1e-20L, 1e-19L, 1e-18L, 1e-17L, 1e-16L, 1e-15L, 1e-14L, 1e-13L, 1e-12L, 1e-11L, 1e-10L,
    1e-9L,  1e-8L,  1e-7L,  1e-6L,  1e-5L,  1e-4L,  1e-3L,  1e-2L,  1e-1L,  1e0L,   1e1L,
    1e2L,   1e3L,   1e4L,   1e5L,   1e6L,   1e7L,   1e8L,   1e9L,   1e10L,  1e11L,  1e12L,
    1e13L,  1e14L,  1e15L,  1e16L,  1e17L,  1e18L,  1e19L,  1e20L,
};
constexpr int kCasasLimite = 20;

#if defined(__x86_64__) || defined(__i386__)
// x87 control word: precision control in bits 8-9 (11 = 64-bit significand), rounding
// control in bits 10-11 (00 = to nearest, ties to even).
constexpr uint16_t kMascaraPrecisaoArredondamento = 0x0F00;
constexpr uint16_t kEstendidaMaisProximo = 0x0300;
#endif

long double R2(long double valor) { return Arredonda(-2, valor); }

bool Positivo(long double v) { return v > 0; }

// States that take no gross-up of the ICMS base on a sale to their final consumers.
bool UFSemBaseDupla(const std::string& uf) {
  const std::string u = rtl::UpperCase(rtl::Trim(uf));
  return u == "AC" || u == "AM" || u == "CE" || u == "MT" || u == "DF" || u == "RO" ||
         u == "RR";
}

bool VendaConsumidorFinalOutraUF(const TDadosCalculoItem& d) {
  return d.UF != d.UFDestino && d.ConsumidorFinal == "S";
}

void CalculaISS(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  if (!Positivo(d.AliqISS)) return;
  r.BaseISS = v;
  r.AliqISS = d.AliqISS;
  r.ValorISS = R2(v * d.AliqISS / 100);
}

void CalculaIR(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  if (!Positivo(d.AliqIR)) return;
  r.IR = d.AliqIR;
  r.AliqIR = d.AliqIR;
  r.ValorIR = R2(v * d.AliqIR / 100);
}

void CalculaINSS(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  if (!Positivo(d.AliqINSS)) return;
  r.INSS = d.AliqINSS;
  r.ValorINSS = R2(v * d.AliqINSS / 100);
  r.INSSRetido = d.INSSRetido;
}

void CalculaICMS(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  long double b = d.SomaIPIBaseCalculo ? v + r.ValorIPI + d.Frete : v + d.Frete;
  const bool comST = Positivo(d.AliqICMSST);
  if (VendaConsumidorFinalOutraUF(d) && comST && d.AliqICMSST < 100 &&
      !UFSemBaseDupla(d.UFDestino))
    b = R2(b / (1 - d.AliqICMSST / 100));

  if (comST) {
    r.BaseICMS = Positivo(d.AliqReducao) ? b - b * d.AliqReducao / 100 : b;
    if (Positivo(d.AliqICMS)) {
      r.AliqICMS = d.AliqICMS;
      r.ValorICMS = R2(r.BaseICMS * d.AliqICMS / 100);
      if (d.TipoEmpresa == 0) {
        r.BaseICMS = 0;
        r.ValorICMS = 0;
      }
    }
    // The IPI always enters the ST base, and the gross-up above does not.
    long double s = v + r.ValorIPI + d.Frete;
    if (Positivo(d.Pauta)) {
      r.BaseICMSST = d.Pauta * d.Quantidade;
      r.AliqICMSST = d.AliqICMSST;
      r.ValorICMSST = R2(r.BaseICMSST * d.AliqICMSST / 100);
    } else {
      const long double m = d.AliqMargemLucro;
      if (Positivo(m)) {
        if (Positivo(d.AliqReducaoMargem))
          s = s + s * (m - m * d.AliqReducaoMargem / 100) / 100;
        else
          s = s + s * m / 100;
      }
      r.BaseICMSST = R2(s);
      r.AliqICMSST = d.AliqICMSST;
      r.ValorICMSST = R2(r.BaseICMSST * d.AliqICMSST / 100) - r.ValorICMS;
    }
    r.ValorOutros = r.ValorICMSST;
    return;
  }

  if (Positivo(d.AliqReducao)) b = b - b * d.AliqReducao / 100;
  if (Positivo(d.AliqDiferimento)) {
    r.BaseICMS = R2(b);
    r.AliqICMS = d.AliqICMS;
    r.ValorICMSOp = R2(b * d.AliqICMS / 100);
    r.ValorICMS = r.ValorICMSOp - R2(r.ValorICMSOp * d.AliqDiferimento / 100);
    return;
  }
  if (Positivo(d.AliqICMS)) {
    r.BaseICMS = b;
    r.AliqICMS = d.AliqICMS;
    r.ValorICMS = R2(b * d.AliqICMS / 100);
    if (d.ClienteSuframa) {
      r.ValorICMSDeson = r.ValorICMS;
      r.ValorIsento = r.ValorICMSDeson;
      r.ValorICMS = 0;
      r.BaseICMS = 0;
    }
  } else {
    r.ValorIsento = v;
  }
  if (d.TipoEmpresa == 0 && r.BaseICMS == 0 && r.ValorICMS == 0 && r.ValorICMSST == 0) {
    r.ValorIsento = 0;
    r.ValorOutros = v;
  }
}

// Monophasic ICMS retained previously (situations 61, 500, 203 and 30).
void CalculaICMSMonoRet(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  r.BaseICMS = 0;
  r.ValorICMS = 0;
  r.ValorOutros = v;
  if (!Positivo(d.AdRemICMSRet)) return;
  r.QBCMonoRet =
      Positivo(d.Medidaproduto) ? Arredonda(-3, d.Quantidade * d.Medidaproduto) : d.Quantidade;
  r.AdRemICMSRet = d.AdRemICMSRet;
  r.VICMSMonoRet = r.QBCMonoRet * d.AdRemICMSRet;
}

void CalculaPISCOFINS(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  const long double p = v - r.ValorICMS;
  if (Positivo(d.AliqPIS)) {
    r.BasePIS = p;
    r.AliqPIS = d.AliqPIS;
    r.ValorPIS = R2(p * d.AliqPIS / 100);
  }
  if (Positivo(d.AliqCOFINS)) {
    r.BaseCOFINS = p;
    r.AliqCOFINS = d.AliqCOFINS;
    r.ValorCOFINS = R2(p * d.AliqCOFINS / 100);
  }
  if (Positivo(d.AliqPIS_ST)) {
    r.BasePIS_ST = p;
    r.ValorPIS_ST = R2(p * d.AliqPIS_ST / 100);
  }
  if (Positivo(d.AliqCOFINS_ST)) {
    r.BaseCOFINS_ST = p;
    r.ValorCOFINS_ST = R2(p * d.AliqCOFINS_ST / 100);
  }
}

void CalculaFCP(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  if (VendaConsumidorFinalOutraUF(d)) return;  // the destination's FCP belongs to DIFAL
  if (Positivo(d.AliqFCP) && Positivo(r.BaseICMS)) {
    r.ValorBCFCP = r.BaseICMS;
    r.ValorFCP = R2(r.ValorBCFCP * d.AliqFCP / 100);
  }
  if (Positivo(d.AliqFCPST) && Positivo(r.BaseICMSST)) {
    r.ValorBCFCPST = r.BaseICMSST;
    r.ValorFCPST = R2(r.ValorBCFCPST * d.AliqFCPST / 100);
  }
  if (Positivo(d.AliqFCPSTRet) && Positivo(r.BaseICMSST)) {
    r.ValorBCFCPSTRet = r.BaseICMSST;
    r.ValorFCPSTRet = R2(r.ValorBCFCPSTRet * d.AliqFCPSTRet / 100);
  }
}

// Sale to a final consumer of another state: the ST fields held the destination's rate
// only to carry it here.
void CalculaDIFAL(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  if (!(VendaConsumidorFinalOutraUF(d) && Positivo(d.AliqICMSST) && d.AliqICMSST < 100)) {
    r.AliqICMSUFDest = 0;
    r.AliqICMSInter = 0;
    r.AliqICMSInterPart = 0;
    r.ValorBCUFDest = 0;
    r.ValorBCFCPUFDest = 0;
    r.ValorICMSUFDest = 0;
    r.ValorICMSUFRem = 0;
    return;
  }
  r.AliqICMSUFDest = d.AliqICMSST;
  r.AliqICMSInter = d.AliqICMS;
  r.AliqICMSInterPart = 100;
  r.ValorBCUFDest = r.BaseICMS;
  r.ValorBCFCPUFDest = r.BaseICMS;
  if (Positivo(r.AliqFCPUFDest))
    r.ValorFCPUFDest = R2(r.ValorBCFCPUFDest * r.AliqFCPUFDest / 100);
  const long double diferenca = R2((r.AliqICMSUFDest - r.AliqICMSInter) * r.ValorBCUFDest / 100);
  r.ValorICMSUFDest = R2(diferenca * r.AliqICMSInterPart / 100);
  r.ValorICMSUFRem = diferenca - r.ValorICMSUFDest;
  r.ValorICMSST = 0;
  r.BaseICMSST = 0;
}

// One rule for the state IBS, the municipal IBS and the CBS.
void CalculaParcelaIBSCBS(const TDadosCalculoItem& d, const TResultadoCalculoItem& r,
                          long double aliquota, long double reducao, long double diferimento,
                          long double& aliqEfetiva, long double& percDif, long double& valorDif,
                          long double& valor) {
  aliqEfetiva = AliquotaEfetiva(aliquota, reducao, d.PercRedutorCompraGov);
  const long double t = r.BaseIBS * aliqEfetiva / 100;
  if (Positivo(diferimento)) {
    percDif = diferimento;
    valorDif = R2(t * diferimento / 100);
    valor = R2(t - valorDif);
  } else {
    valor = R2(t);
  }
}

void CalculaTributacaoRegular(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  if (Positivo(d.AliqEfetRegIBS_UF)) {
    r.AliqEfetRegIBS_UF = d.AliqEfetRegIBS_UF;
    r.ValorTribRegIBS_UF = R2(r.BaseIBS * d.AliqEfetRegIBS_UF / 100);
  }
  if (Positivo(d.AliqEfetRegIBS_Mun)) {
    r.AliqEfetRegIBS_Mun = d.AliqEfetRegIBS_Mun;
    r.ValorTribRegIBS_Mun = R2(r.BaseIBS * d.AliqEfetRegIBS_Mun / 100);
  }
  if (Positivo(d.AliqEfetRegCBS)) {
    r.AliqEfetRegCBS = d.AliqEfetRegCBS;
    r.ValorTribRegCBS = R2(r.BaseIBS * d.AliqEfetRegCBS / 100);
  }
}

// At the full rates: neither the reductions nor the reducer apply here.
void CalculaCompraGovernamental(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  r.AliqCompGovIBS_UF = d.AliqIBS_UF;
  r.ValorTribCompGovIBS_UF = R2(r.BaseIBS * d.AliqIBS_UF / 100);
  r.AliqCompGovIBS_Mun = d.AliqIBS_Mun;
  r.ValorTribCompGovIBS_Mun = R2(r.BaseIBS * d.AliqIBS_Mun / 100);
  r.AliqCompGovCBS = d.AliqCBS;
  r.ValorTribCompGovCBS = R2(r.BaseIBS * d.AliqCBS / 100);
}

void CalculaIBSCBS(const TDadosCalculoItem& d, TResultadoCalculoItem& r, long double v) {
  r.BaseIBS = R2(v + d.Frete + d.Seguro - r.ValorICMS - r.ValorISS - r.ValorPIS - r.ValorCOFINS);
  // The CBS rate is not part of this test: without an IBS rate there is no base at all.
  if (r.BaseIBS < 0 || (d.AliqIBS_UF == 0 && d.AliqIBS_Mun == 0)) r.BaseIBS = 0;
  if (Positivo(d.AliqIBS_UF))
    CalculaParcelaIBSCBS(d, r, d.AliqIBS_UF, d.PercReducaoIBS_UF, d.PercDifIBS_UF,
                         r.AliqEfetIBS_UF, r.PercDifIBS_UF, r.ValorDifIBS_UF, r.ValorIBS_UF);
  if (Positivo(d.AliqIBS_Mun))
    CalculaParcelaIBSCBS(d, r, d.AliqIBS_Mun, d.PercReducaoIBS_Mun, d.PercDifIBS_Mun,
                         r.AliqEfetIBS_Mun, r.PercDifIBS_Mun, r.ValorDifIBS_Mun, r.ValorIBS_Mun);
  if (Positivo(d.AliqCBS))
    CalculaParcelaIBSCBS(d, r, d.AliqCBS, d.PercReducaoCBS, d.PercDifCBS, r.AliqEfetCBS,
                         r.PercDifCBS, r.ValorDifCBS, r.ValorCBS);
  r.ValorIBS_Total = r.ValorIBS_UF + r.ValorIBS_Mun;
  if (Positivo(d.PercCredPres_IBS))
    r.ValorCredPres_IBS = R2(r.ValorIBS_Total * d.PercCredPres_IBS / 100);
  if (Positivo(d.PercCredPres_CBS))
    r.ValorCredPres_CBS = R2(r.ValorCBS * d.PercCredPres_CBS / 100);
  if (!d.CST_TribReg.empty()) CalculaTributacaoRegular(d, r);
  if (Positivo(d.PercRedutorCompraGov)) CalculaCompraGovernamental(d, r);
}

// CST 610 to 649: ad rem per unit of quantity; the IBS/CBS base stays zero.
void CalculaIBSCBSMonofasico(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  const long double q = d.Quantidade;
  r.QBCMono = q;
  if (Positivo(d.AdRemIBS_Mono)) {
    r.AdRemIBS_Mono = d.AdRemIBS_Mono;
    r.ValorIBS_Mono = R2(q * d.AdRemIBS_Mono);
  }
  if (Positivo(d.AdRemCBS_Mono)) {
    r.AdRemCBS_Mono = d.AdRemCBS_Mono;
    r.ValorCBS_Mono = R2(q * d.AdRemCBS_Mono);
  }
  if (Positivo(d.Adremibsreten)) {
    r.AdRemIBS_Ret = d.Adremibsreten;
    r.ValorIBS_MonoRet = R2(q * d.Adremibsreten);
  }
  if (Positivo(d.Adremcbsreten)) {
    r.AdRemCBS_Ret = d.Adremcbsreten;
    r.ValorCBS_MonoRet = R2(q * d.Adremcbsreten);
  }
  if (Positivo(d.AdRemIBS_RetAnt)) {
    r.QBCMonoRetAnt = q;
    r.AdRemIBS_RetAnt = d.AdRemIBS_RetAnt;
    r.ValorIBS_MonoRetAnt = R2(q * d.AdRemIBS_RetAnt);
  }
  if (Positivo(d.AdRemCBS_RetAnt)) {
    r.AdRemCBS_RetAnt = d.AdRemCBS_RetAnt;
    r.ValorCBS_MonoRetAnt = R2(q * d.AdRemCBS_RetAnt);
  }
  if (Positivo(d.perdifibsmono)) {
    r.PercDifIBS_Mono = d.perdifibsmono;
    r.ValorDifIBS_Mono = R2(r.ValorIBS_Mono * d.perdifibsmono / 100);
  }
  if (Positivo(d.perdifcbsmono)) {
    r.PercDifCBS_Mono = d.perdifcbsmono;
    r.ValorDifCBS_Mono = R2(r.ValorCBS_Mono * d.perdifcbsmono / 100);
  }
  r.ValorTotIBS_Mono = r.ValorIBS_Mono - r.ValorDifIBS_Mono;
  r.ValorTotCBS_Mono = r.ValorCBS_Mono - r.ValorDifCBS_Mono;
}

void CalculaIS(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  r.BaseIS = r.BaseIBS;
  if (Positivo(d.AliqIS)) {
    r.AliqIS = d.AliqIS;
    r.ValorIS = R2(r.BaseIS * d.AliqIS / 100);
  } else if (Positivo(d.AliqIS_Espec)) {
    r.AliqIS_Espec = d.AliqIS_Espec;
    r.ValorIS = R2(d.Quantidade * d.AliqIS_Espec);
  }
}

void CopiaDaEntrada(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  r.CFOP = d.CFOP;
  r.OrigemMercadoria = d.OrigemMercadoria;
  r.CST_ICMS = d.CST_ICMS;
  r.CST_IBS_CBS = d.CST_IBS_CBS;
  r.CST_IPI = d.CST_IPI;
  r.CST_PIS = d.CST_PIS;
  r.CST_COFINS = d.CST_COFINS;
  r.cClassTrib = d.cClassTrib;
  r.Beneficio = d.Beneficio;
  r.TipoNota = d.TipoNota;
  r.kit = d.Kit;
  r.SomaIPIBaseCalculo = d.SomaIPIBaseCalculo;
  r.SomaIcmsStTotalNota = d.SomaIcmsStTotalNota;
  r.valor_kit = d.valor_kit;
  r.valor_bruto = d.valor_bruto;
  r.Obs = d.OBS;
  r.AliqInternaProd = d.AliqInternaProd;
  r.AliqReducao = d.AliqReducao;
  r.AliqReducaoMargem = d.AliqReducaoMargem;
  r.AliqDiferimento = d.AliqDiferimento;
  r.AliqMargemLucro = d.AliqMargemLucro;
  r.AliqFCP = d.AliqFCP;
  r.AliqFCPST = d.AliqFCPST;
  r.AliqFCPSTRet = d.AliqFCPSTRet;
  r.AliqFCPUFDest = d.AliqFCPUFDest;
  r.AdRemICMSRet = d.AdRemICMSRet;
  r.AliqIBS_UF = d.AliqIBS_UF;
  r.AliqIBS_Mun = d.AliqIBS_Mun;
  r.PercReducaoIBS_UF = d.PercReducaoIBS_UF;
  r.PercReducaoIBS_Mun = d.PercReducaoIBS_Mun;
  r.AliqCBS = d.AliqCBS;
  r.PercReducaoCBS = d.PercReducaoCBS;
  r.CodCredPres_IBS = d.CodCredPres_IBS;
  r.PercCredPres_IBS = d.PercCredPres_IBS;
  r.CodCredPres_CBS = d.CodCredPres_CBS;
  r.PercCredPres_CBS = d.PercCredPres_CBS;
  r.CST_TribReg = d.CST_TribReg;
  r.cClassTribReg = d.cClassTribReg;
  r.CST_IS = d.CST_IS;
  r.cClassTribIS = d.cClassTribIS;
  r.Pauta = d.Pauta;
  r.CSLL = d.AliqCSLL;
}

}  // namespace

long double Arredonda(int casas, long double valor) {
  if (casas < -kCasasLimite || casas > kCasasLimite)
    throw rtl::EArgumentOutOfRangeException("Range check error");
  const long double multiplicador = kPotencias[kCasasLimite - casas];
  const long double inverso = kPotencias[kCasasLimite + casas];
#if defined(__x86_64__) || defined(__i386__)
  uint16_t salvo = 0;
  asm volatile("fnstcw %0" : "=m"(salvo));
  const uint16_t proprio =
      static_cast<uint16_t>((salvo & ~kMascaraPrecisaoArredondamento) | kEstendidaMaisProximo);
  // The operands pass through the control-word switches so that the compiler can move no
  // arithmetic on them across either switch.
  asm volatile("fldcw %1" : "+t"(valor) : "m"(proprio));
  long double resultado = std::rint(valor * multiplicador) * inverso;
  asm volatile("fldcw %1" : "+t"(resultado) : "m"(salvo));
  return resultado;
#else
  const int modo = std::fegetround();
  std::fesetround(FE_TONEAREST);
  volatile long double escalado = valor * multiplicador;
  volatile long double resultado = std::rint(escalado) * inverso;
  std::fesetround(modo);
  return resultado;
#endif
}

long double AliquotaEfetiva(long double aliquota, long double percReducao,
                            long double percRedutor) {
  long double r = aliquota;
  if (Positivo(percReducao)) r = r * (1 - percReducao / 100);
  if (Positivo(percRedutor)) r = r * (1 - percRedutor / 100);
  return Arredonda(-4, r);
}

void CalculaItem(const TDadosCalculoItem& d, TResultadoCalculoItem& r) {
  r = TResultadoCalculoItem{};
  CopiaDaEntrada(d, r);

  // Freight and insurance are not part of the item value.
  const long double v = R2(d.ValorUnitario * d.Quantidade - d.Desconto + d.Despesas);
  r.ValorItem = v;

  if (Positivo(d.AliqIPI)) {
    r.BaseIPI = v + d.Frete;
    r.AliqIPI = d.AliqIPI;
    r.ValorIPI = R2(r.BaseIPI * d.AliqIPI / 100);
  }

  if (d.Servico) {
    CalculaISS(d, r, v);
    CalculaIR(d, r, v);
    CalculaINSS(d, r, v);
  } else {
    const std::string& cst = d.CST_ICMS;
    if (cst == "61" || cst == "500" || cst == "203" || cst == "30")
      CalculaICMSMonoRet(d, r, v);
    else
      CalculaICMS(d, r, v);
    CalculaPISCOFINS(d, r, v);
    CalculaFCP(d, r);
    CalculaDIFAL(d, r);
    if (Positivo(d.AliqCSLL)) r.ValorCSLL = R2(v * d.AliqCSLL / 100);
  }

  if (!d.CST_IBS_CBS.empty()) {
    // Compared as text, byte by byte: "6100" lies inside the range, "65" does not.
    if (d.CST_IBS_CBS >= "610" && d.CST_IBS_CBS <= "649")
      CalculaIBSCBSMonofasico(d, r);
    else
      CalculaIBSCBS(d, r, v);
  }

  if (Positivo(d.AliqIS) || Positivo(d.AliqIS_Espec)) CalculaIS(d, r);

  r.ValorTotal = R2(v);
  r.ValorContabil = d.SomaIcmsStTotalNota
                        ? R2(v + r.ValorFCPST + r.ValorFCPSTRet + r.ValorICMSST + r.ValorIPI)
                        : R2(v + r.ValorIPI);
}

}  // namespace emission

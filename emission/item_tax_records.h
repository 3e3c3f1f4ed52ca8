// The two value records of one invoice item's tax calculation: TDadosCalculoItem, what the
// engine (emission/item_tax_engine.h) needs to know about the item, filled by the tax
// configuration lookup; TResultadoCalculoItem, what it produces, copied into the item row
// of items_nota and the invoice screen's grid. Plain data with value semantics: a fresh
// record is all zeros, empty texts and false flags; safe to copy and to share read-only.
// Money, quantities and rates are Extended (long double, 64-bit significand on x86-64);
// rates are in percent (18 means 18 %), ad rem and specific rates are money per unit.
#pragma once

#include <cstdint>
#include <string>

namespace emission {

struct TDadosCalculoItem {
  int32_t item = 0;  // item number; 0 when the settings come from the tax configuration
  long double ValorUnitario = 0;
  long double Quantidade = 0;
  // Measure per unit (litres per unit...), multiplies the quantity for the retained
  // monophasic ICMS base; 0 = not given.
  long double Medidaproduto = 0;
  long double Desconto = 0;  // of the item line
  long double Frete = 0;     // freight apportioned to the line
  long double Seguro = 0;    // insurance apportioned to the line; enters only the IBS/CBS base
  long double Despesas = 0;  // other accessory expenses of the line
  long double valor_bruto = 0;  // gross value of the item's kit
  long double valor_kit = 0;
  std::string OBS;
  int32_t CodigoProduto = 0;
  std::string NCM;
  std::string EX;
  int32_t GrupoFiscal = 0;
  bool Servico = false;  // ISS, IR and INSS instead of ICMS, PIS/COFINS, FCP, DIFAL and CSLL
  std::string OrigemMercadoria;
  int32_t CodigoCliente = 0;
  std::string UF;         // of the issuing company
  std::string UFDestino;  // of the customer
  int32_t TipoNota = 0;   // purpose code of the note (tipoenvio)
  std::string SaidaEntrada;
  int32_t CFOP = 0;
  std::string FisicaJuridica;   // "F" individual, "J" with state registration, "I" without
  std::string ConsumidorFinal;  // "S" for a final consumer
  std::string CST_ICMS;         // CST or CSOSN
  long double AliqICMS = 0;
  // For a sale to a final consumer of another state: the destination's internal rate.
  long double AliqICMSST = 0;
  long double AliqReducao = 0;        // of the ICMS base
  long double AliqMargemLucro = 0;    // MVA of the ST base
  long double AliqReducaoMargem = 0;  // of that margin
  long double AliqDiferimento = 0;
  long double Pauta = 0;  // fixed ST base per unit; 0 = none
  long double AliqInternaProd = 0;
  bool SomaIPIBaseCalculo = false;   // the IPI value enters the ICMS base
  bool SomaIcmsStTotalNota = false;  // ICMS-ST and FCP-ST enter the accounting value
  std::string CST_IPI;
  long double AliqIPI = 0;
  long double AliqISS = 0;
  std::string CST_PIS;
  std::string CST_COFINS;
  long double AliqPIS = 0;
  long double AliqCOFINS = 0;
  long double AliqPIS_ST = 0;
  long double AliqCOFINS_ST = 0;
  long double AliqCSLL = 0;
  long double AliqIR = 0;    // withholding
  long double AliqINSS = 0;  // withholding
  std::string INSSRetido;    // the customer's INSS withholding indicator
  long double AliqFCP = 0;
  long double AliqFCPST = 0;
  long double AliqFCPSTRet = 0;  // of the FCP-ST retained previously
  long double AliqFCPUFDest = 0;
  // Carried for the callers; the calculation reads none of these (the result has its own).
  long double ValorBCFCP = 0;
  long double ValorFCP = 0;
  long double ValorBCFCPST = 0;
  long double ValorFCPST = 0;
  long double ValorBCFCPSTRet = 0;
  long double ValorFCPSTRet = 0;
  long double ValorBCUFDest = 0;
  long double ValorBCFCPUFDest = 0;
  long double ValorFCPUFDest = 0;
  long double AliqICMSUFDest = 0;
  long double AliqICMSInter = 0;
  long double AliqICMSInterPart = 0;
  long double ValorICMSUFDest = 0;
  long double ValorICMSUFRem = 0;
  long double AdRemICMSRet = 0;  // monophasic ICMS retained previously, per base quantity
  std::string CST_IBS_CBS;       // three digits; empty = no IBS/CBS
  std::string cClassTrib;
  long double AliqIBS_UF = 0;
  long double AliqIBS_Mun = 0;
  long double AliqCBS = 0;
  long double PercReducaoIBS_UF = 0;  // reductions of the rates
  long double PercReducaoIBS_Mun = 0;
  long double PercReducaoCBS = 0;
  long double PercDifIBS_UF = 0;  // deferrals
  long double PercDifIBS_Mun = 0;
  long double PercDifCBS = 0;
  long double AdRemIBS_Mono = 0;  // monophasic IBS/CBS
  long double AdRemCBS_Mono = 0;
  long double Adremibsreten = 0;  // under retention
  long double Adremcbsreten = 0;
  long double AdRemIBS_RetAnt = 0;  // retained previously
  long double AdRemCBS_RetAnt = 0;
  long double perdifibsmono = 0;  // deferrals of the monophasic IBS/CBS
  long double perdifcbsmono = 0;
  std::string CodCredPres_IBS;  // presumed credit
  long double PercCredPres_IBS = 0;
  std::string CodCredPres_CBS;
  long double PercCredPres_CBS = 0;
  std::string CST_TribReg;  // non-empty switches the regular-taxation rule on
  std::string cClassTribReg;
  long double AliqEfetRegIBS_UF = 0;  // effective rates of the regular taxation
  long double AliqEfetRegIBS_Mun = 0;
  long double AliqEfetRegCBS = 0;
  long double PercRedutorCompraGov = 0;  // positive switches the government-purchase rule on
  std::string CST_IS;                    // selective tax
  std::string cClassTribIS;
  long double AliqIS = 0;        // ad valorem, percent
  long double AliqIS_Espec = 0;  // specific, money per unit
  int32_t TipoEmpresa = 0;       // tax regime of the company; 0 = Simples Nacional
  bool ClienteSuframa = false;
  bool Bonificacao = false;
  bool Kit = false;
  int32_t ProprioTerceiro = 0;
  std::string Beneficio;  // tax benefit code
  int32_t MotivoDesoneracaoICMS = 0;

  friend bool operator==(const TDadosCalculoItem&, const TDadosCalculoItem&) = default;
};

// Fields that the calculation copies from the input keep the input's meaning; the rest
// are what the rules computed, zero or empty where no rule applied. Money is rounded to
// cents except the bases and values that item_tax_engine.h names as unrounded.
struct TResultadoCalculoItem {
  int32_t CFOP = 0;
  std::string OrigemMercadoria;
  bool kit = false;
  bool SomaIPIBaseCalculo = false;
  bool SomaIcmsStTotalNota = false;
  std::string Obs;
  std::string CST_ICMS;
  std::string CST_IBS_CBS;
  std::string CST_IPI;
  std::string CST_PIS;
  std::string CST_COFINS;
  std::string cClassTrib;
  std::string Beneficio;
  int32_t TipoNota = 0;
  long double AliqInternaProd = 0;
  long double AliqReducao = 0;
  long double AliqReducaoMargem = 0;
  long double AliqDiferimento = 0;
  long double AliqMargemLucro = 0;
  long double AliqFCP = 0;
  long double AliqFCPST = 0;
  long double AliqFCPSTRet = 0;
  long double AliqFCPUFDest = 0;
  long double ValorItem = 0;   // the base of most rules
  long double ValorTotal = 0;  // the item value in cents
  long double ValorContabil = 0;
  long double valor_bruto = 0;
  long double valor_kit = 0;
  long double Desconto = 0;  // never set
  long double BaseICMS = 0;
  long double AliqICMS = 0;
  long double ValorICMS = 0;    // after deferral; zero when relieved, or Simples Nacional under ST
  long double ValorICMSOp = 0;  // before deferral (deferral only)
  long double ValorICMSDeson = 0;  // relieved for a SUFRAMA customer
  long double Pauta = 0;
  long double BaseICMSST = 0;
  long double AliqICMSST = 0;
  long double ValorICMSST = 0;
  long double ValorIsento = 0;  // booked as exempt in the fiscal books
  long double ValorOutros = 0;  // booked as "other"
  long double BaseIPI = 0;
  long double AliqIPI = 0;
  long double ValorIPI = 0;
  long double BaseISS = 0;
  long double AliqISS = 0;
  long double ValorISS = 0;
  long double BasePIS = 0;
  long double AliqPIS = 0;
  long double ValorPIS = 0;
  long double BaseCOFINS = 0;
  long double AliqCOFINS = 0;
  long double ValorCOFINS = 0;
  long double BasePIS_ST = 0;
  long double ValorPIS_ST = 0;
  long double BaseCOFINS_ST = 0;
  long double ValorCOFINS_ST = 0;
  long double AliqICMSUFDest = 0;     // DIFAL: internal rate of the destination state
  long double AliqICMSInter = 0;      // DIFAL: interstate rate
  long double AliqICMSInterPart = 0;  // DIFAL: the destination's share, percent (100)
  long double ValorBCFCP = 0;
  long double ValorBCFCPST = 0;
  long double ValorBCFCPSTRet = 0;
  long double ValorBCUFDest = 0;  // DIFAL base
  long double ValorBCFCPUFDest = 0;
  long double ValorFCP = 0;
  long double ValorFCPST = 0;
  long double ValorFCPSTRet = 0;
  long double ValorFCPUFDest = 0;
  long double ValorICMSUFDest = 0;  // DIFAL due to the destination state
  long double ValorICMSUFRem = 0;   // DIFAL due to the origin state
  long double QBCMonoRet = 0;       // monophasic ICMS retained previously: base quantity
  long double AdRemICMSRet = 0;
  long double VICMSMonoRet = 0;
  long double BaseIBS = 0;  // IBS/CBS base, also the IS base
  long double AliqIBS_UF = 0;
  long double AliqEfetIBS_UF = 0;
  long double ValorIBS_UF = 0;  // after deferral
  long double PercDifIBS_UF = 0;
  long double ValorDifIBS_UF = 0;
  long double ValorDevTribUF = 0;  // never set
  long double AliqIBS_Mun = 0;
  long double AliqEfetIBS_Mun = 0;
  long double ValorIBS_Mun = 0;
  long double PercDifIBS_Mun = 0;
  long double ValorDifIBS_Mun = 0;
  long double ValorDevTribMun = 0;  // never set
  long double ValorIBS_Total = 0;   // state plus municipal
  long double AliqCBS = 0;
  long double AliqEfetCBS = 0;
  long double ValorCBS = 0;
  long double PercDifCBS = 0;
  long double ValorDifCBS = 0;
  long double ValorDevTribCBS = 0;  // never set
  long double PercReducaoIBS_UF = 0;
  long double PercReducaoIBS_Mun = 0;
  long double PercReducaoCBS = 0;
  std::string CST_TribReg;
  std::string cClassTribReg;
  long double AliqEfetRegIBS_UF = 0;  // regular taxation
  long double ValorTribRegIBS_UF = 0;
  long double AliqEfetRegIBS_Mun = 0;
  long double ValorTribRegIBS_Mun = 0;
  long double AliqEfetRegCBS = 0;
  long double ValorTribRegCBS = 0;
  std::string CodCredPres_IBS;
  long double PercCredPres_IBS = 0;
  std::string CodCredPres_CBS;
  long double PercCredPres_CBS = 0;
  long double ValorCredPres_IBS = 0;
  long double ValorCredPres_CBS = 0;
  long double AliqCompGovIBS_UF = 0;  // government purchase, at the full rates
  long double ValorTribCompGovIBS_UF = 0;
  long double AliqCompGovIBS_Mun = 0;
  long double ValorTribCompGovIBS_Mun = 0;
  long double AliqCompGovCBS = 0;
  long double ValorTribCompGovCBS = 0;
  long double QBCMono = 0;  // monophasic IBS/CBS
  long double AdRemIBS_Mono = 0;
  long double AdRemCBS_Mono = 0;
  long double ValorIBS_Mono = 0;
  long double ValorCBS_Mono = 0;
  long double AdRemIBS_Ret = 0;  // under retention
  long double ValorIBS_MonoRet = 0;
  long double AdRemCBS_Ret = 0;
  long double ValorCBS_MonoRet = 0;
  long double QBCMonoRetAnt = 0;  // retained previously
  long double AdRemIBS_RetAnt = 0;
  long double ValorIBS_MonoRetAnt = 0;
  long double AdRemCBS_RetAnt = 0;
  long double ValorCBS_MonoRetAnt = 0;
  long double PercDifIBS_Mono = 0;
  long double ValorDifIBS_Mono = 0;
  long double PercDifCBS_Mono = 0;
  long double ValorDifCBS_Mono = 0;
  long double ValorTotIBS_Mono = 0;  // due: value less deferred
  long double ValorTotCBS_Mono = 0;
  std::string CST_IS;
  std::string cClassTribIS;
  long double BaseIS = 0;
  long double AliqIS = 0;
  long double ValorIS = 0;
  long double AliqIS_Espec = 0;
  long double CSLL = 0;  // the input's AliqCSLL
  long double ValorCSLL = 0;
  long double INSS = 0;
  long double ValorINSS = 0;
  std::string INSSRetido;
  long double IR = 0;
  long double ValorIR = 0;
  long double AliqIR = 0;  // same rate as IR

  friend bool operator==(const TResultadoCalculoItem&, const TResultadoCalculoItem&) = default;
};

}  // namespace emission

// The imposto group of each item: the approximate tax value, ICMS or ISSQN, PIS, PISST, COFINS
// and COFINSST, with the rules that pick one inner group from the item's codes (the ICMS
// group from the item's CSOSN or CST, never from the issuer's regime).
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_w.h"
#include "fiscal/sat/cfe_w_internal.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace sat {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using detail::kConteudoInvalido;

namespace {

const Currency kZero;

bool Algum(std::initializer_list<Currency> valores) {
  for (Currency v : valores)
    if (v > kZero) return true;
  return false;
}

}  // namespace

void TCFeW::GerarImposto(int i) {
  dfe::TGerador& g = *gerador_;
  const TImposto& imp = cfe_.Det[i].Imposto;
  g.wGrupo("imposto", "M01");
  g.wCampo(tcDe2, "M02", "vItem12741", 3, 15, 0, imp.vItem12741,
           "Valor aproximado dos tributos do Produto ou serviço – Lei 12741/12");
  if (imp.ISSQN.cNatOp < 1)
    GerarICMS(i);
  else
    GerarISSQN(i);
  GerarPIS(i);
  GerarPISST(i);
  GerarCOFINS(i);
  GerarCOFINSST(i);
  g.wGrupo("/imposto");
}

void TCFeW::GerarICMS(int i) {
  dfe::TGerador& g = *gerador_;
  const TICMS& icms = cfe_.Det[i].Imposto.ICMS;
  const bool completo = !apenasTagsAplicacao_;
  auto orig = [&] {
    g.wCampo(tcStr, "N06", "Orig", 1, 1, 1, dfe::OrigToStr(icms.orig), "Origem da mercadoria");
  };
  auto aliquota = [&] {
    g.wCampo(tcDe2, "N08", "pICMS", 3, 5, 1, icms.pICMS, "Alíquota do imposto");
    if (completo) g.wCampo(tcDe2, "N09", "vICMS", 3, 15, 1, icms.vICMS, "Valor do ICMS");
  };
  auto cst = [&] {
    g.wCampo(tcStr, "N07", "CST", 2, 2, 1, detail::ICMSCSTTexto(icms.CST),
             "Código da situação tributária");
  };
  auto csosn = [&] {
    g.wCampo(tcStr, "N10", "CSOSN", 3, 3, 1, dfe::CSOSNToStr(icms.CSOSN),
             "Código de Situação da Operação – Simples Nacional");
  };

  // The group follows the codes the item holds, not the issuer's regime: an item read back
  // keeps its group, whatever regime the model was left with. A code with no group in this
  // layout is named in an alert, and no empty ICMS is written.
  enum { kNenhum, kICMS00, kICMS40, kICMSSN102, kICMSSN900 } grupo = kNenhum;
  std::string semGrupo;
  if (icms.CSOSN != dfe::csosnVazio) {
    switch (icms.CSOSN) {
      case dfe::csosn102: case dfe::csosn300: case dfe::csosn400: case dfe::csosn500:
        grupo = kICMSSN102;
        break;
      case dfe::csosn900: grupo = kICMSSN900; break;
      default: semGrupo = "CSOSN " + dfe::CSOSNToStr(icms.CSOSN); break;
    }
  } else {
    switch (icms.CST) {
      case dfe::cst00: case dfe::cst20: case dfe::cst90: case dfe::cst01: case dfe::cst12:
      case dfe::cst13: case dfe::cst14: case dfe::cst21: case dfe::cst72: case dfe::cst73:
      case dfe::cst74:
        grupo = kICMS00;
        break;
      case dfe::cst30: case dfe::cst40: case dfe::cst41: case dfe::cst50: case dfe::cst60:
      case dfe::cst61:
        grupo = kICMS40;
        break;
      case dfe::cstVazio: break;
      default: semGrupo = "CST " + detail::ICMSCSTTexto(icms.CST); break;
    }
  }
  if (grupo == kNenhum) {
    g.wAlerta("N01", "ICMS",
              semGrupo.empty() ? std::string("Nenhum CST ou CSOSN informado")
                               : semGrupo + " sem grupo de ICMS no leiaute do CF-e",
              "Grupo do ICMS");
    return;
  }

  g.wGrupo("ICMS", "N01");
  switch (grupo) {
    case kICMS00:
      g.wGrupo("ICMS00");
      orig();
      cst();
      aliquota();
      g.wGrupo("/ICMS00");
      break;
    case kICMS40:
      g.wGrupo("ICMS40");
      orig();
      cst();
      g.wGrupo("/ICMS40");
      break;
    case kICMSSN102:
      g.wGrupo("ICMSSN102");
      orig();
      csosn();
      g.wGrupo("/ICMSSN102");
      break;
    default:
      g.wGrupo("ICMSSN900");
      orig();
      csosn();
      aliquota();
      g.wGrupo("/ICMSSN900");
      break;
  }
  g.wGrupo("/ICMS");
}

void TCFeW::GerarISSQN(int i) {
  dfe::TGerador& g = *gerador_;
  const TISSQN& iss = cfe_.Det[i].Imposto.ISSQN;
  const bool completo = !apenasTagsAplicacao_;
  // Chosen by its nature (cNatOp), the group is written whatever its amounts: an exempt
  // service with every amount zero still carries its municipality, codes and nature.
  g.wGrupo("ISSQN", "U01");
  g.wCampo(tcDe2, "U02", "vDeducISSQN", 3, 15, 1, iss.vDeducISSQN, "Valor das deduções para ISSQN");
  if (completo)
    g.wCampo(tcDe2, "U03", "vBC", 3, 15, 1, iss.vBC, "Valor da Base de Cálculo do ISSQN");
  // Five characters plus the point: 5 is written 005.00.
  g.wCampo(tcDe2, "U04", "vAliq", 5, 5, 1, iss.vAliq, "Alíquota");
  if (completo)
    g.wCampo(tcDe2, "U05", "vISSQN", 3, 15, 1, iss.vISSQN,
             "Valor do Imposto sobre Serviço de Qualquer Natureza");
  g.wCampo(tcInt, "U06", "cMunFG", 7, 7, 0, iss.cMunFG, "Código do Município FG");
  if (!dfe::CodigoMunicipioValido(iss.cMunFG))
    g.wAlerta("U06", "cMunFG", kConteudoInvalido, "Código do Município FG");
  g.wCampo(tcStr, "U07", "cListServ", 5, 5, 0, iss.cListServ, "Lista Prestação de Serviços");
  // The code is written with its point ("01.07"); the service list holds it without (107).
  if (opcoes_.ValidarListaServicos && !iss.cListServ.empty() &&
      !dfe::ItemListaServicoValido(rtl::StrToIntDef(rtl::OnlyNumber(iss.cListServ), 0)))
    g.wAlerta("U07", "cListServ", kConteudoInvalido, "Lista Prestação de Serviços");
  g.wCampo(tcStr, "U08", "cServTribMun", 20, 20, 0, iss.cServTribMun,
           "Codigo de tributação pelo ISSQN do municipio");
  g.wCampo(tcInt, "U09", "cNatOp", 2, 2, 1, iss.cNatOp, "Natureza da Operação de ISSQN");
  g.wCampo(tcStr, "U10", "indIncFisc", 1, 1, 1, dfe::IndIncFiscToStr(iss.indIncFisc),
           "Indicador de Incentivo Fiscal do ISSQN");
  g.wGrupo("/ISSQN");
}

void TCFeW::GerarPIS(int i) {
  dfe::TGerador& g = *gerador_;
  const TPIS& pis = cfe_.Det[i].Imposto.PIS;
  const bool completo = !apenasTagsAplicacao_;
  auto cst = [&] {
    g.wCampo(tcStr, "Q07", "CST", 2, 2, 1, dfe::PISCSTToStr(pis.CST), "Código da situação tributária");
  };
  auto vBC = [&] { g.wCampo(tcDe2, "Q08", "vBC", 3, 15, 1, pis.vBC, "Valor da BC do ICMS"); };
  auto pPIS = [&] {
    g.wCampo(tcDe4, "Q09", "pPIS", 5, 5, 1, pis.pPIS, "Alíquota do PIS (em percentual)");
  };
  auto qBCProd = [&](int min) {
    g.wCampo(tcDe4, "Q11", "qBCProd", min, 16, 1, pis.qBCProd, "BC da CIDE");
  };
  auto vAliqProd = [&] {
    g.wCampo(tcDe4, "Q12", "vAliqProd", 5, 15, 1, pis.vAliqProd, "Valor da alíquota (em reais)");
  };
  auto vPIS = [&](int min) {
    if (completo) g.wCampo(tcDe2, "Q10", "vPIS", min, 15, 1, pis.vPIS, "Valor do PIS");
  };

  g.wGrupo("PIS", "Q01");
  switch (pis.CST) {
    case dfe::pis01: case dfe::pis02: case dfe::pis05:
      g.wGrupo("PISAliq", "Q02");
      cst(); vBC(); pPIS(); vPIS(1);
      g.wGrupo("/PISAliq");
      break;
    case dfe::pis03:
      g.wGrupo("PISQtde", "Q03");
      cst(); qBCProd(1); vAliqProd(); vPIS(3);
      g.wGrupo("/PISQtde");
      break;
    case dfe::pis04: case dfe::pis06: case dfe::pis07: case dfe::pis08: case dfe::pis09:
      g.wGrupo("PISNT", "Q04");
      cst();
      g.wGrupo("/PISNT");
      break;
    case dfe::pis49:
      g.wGrupo("PISSN", "Q05");
      cst();
      g.wGrupo("/PISSN");
      break;
    default: {
      const bool porQuantidade = pis.vAliqProd + pis.qBCProd > kZero;
      if (pis.vBC + pis.pPIS > kZero && porQuantidade)
        g.wAlerta("Q06", "PISOutr",
                  "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG "
                  "<qBCProd> e <vAliqProd>",
                  "Grupo PIS outras operações");
      g.wGrupo("PISOutr", "Q06");
      cst();
      if (porQuantidade) {
        qBCProd(5); vAliqProd();
      } else {
        vBC(); pPIS();
      }
      vPIS(3);
      g.wGrupo("/PISOutr");
      break;
    }
  }
  g.wGrupo("/PIS");
}

void TCFeW::GerarPISST(int i) {
  dfe::TGerador& g = *gerador_;
  const TPISST& st = cfe_.Det[i].Imposto.PISST;
  if (!Algum({st.vBc, st.pPis, st.qBCProd, st.vAliqProd, st.vPIS})) return;
  g.wGrupo("PISST", "R01");
  if (st.vAliqProd + st.qBCProd <= kZero) {
    g.wCampo(tcDe2, "R02", "vBC", 3, 15, 0, st.vBc, "Valor da BC do ICMS");
    g.wCampo(tcDe4, "R03", "pPIS", 5, 5, 0, st.pPis, "Alíquota do PIS (em percentual)");
  } else {
    g.wCampo(tcDe4, "R04", "qBCProd", 5, 16, 0, st.qBCProd, "BC da CIDE");
    g.wCampo(tcDe4, "R05", "vAliqProd", 5, 15, 0, st.vAliqProd, "Valor da alíquota (em reais)");
  }
  if (!apenasTagsAplicacao_) g.wCampo(tcDe2, "R06", "vPIS", 3, 15, 1, st.vPIS, "Valor do PIS");
  g.wGrupo("/PISST");
}

void TCFeW::GerarCOFINS(int i) {
  dfe::TGerador& g = *gerador_;
  const TCOFINS& cof = cfe_.Det[i].Imposto.COFINS;
  const bool completo = !apenasTagsAplicacao_;
  auto cst = [&] {
    g.wCampo(tcStr, "S07", "CST", 2, 2, 1, dfe::COFINSCSTToStr(cof.CST),
             "Código da situação tributária");
  };
  auto vBC = [&] { g.wCampo(tcDe2, "S08", "vBC", 3, 15, 1, cof.vBC, "Valor da BC do ICMS"); };
  auto pCOFINS = [&] {
    g.wCampo(tcDe4, "S09", "pCOFINS", 5, 5, 1, cof.pCOFINS, "Alíquota da COFINS (em percentual)");
  };
  auto qBCProd = [&] { g.wCampo(tcDe4, "S11", "qBCProd", 5, 16, 1, cof.qBCProd, "BC da CIDE"); };
  auto vAliqProd = [&] {
    g.wCampo(tcDe4, "S12", "vAliqProd", 5, 15, 1, cof.vAliqProd, "Valor da alíquota (em reais)");
  };
  auto vCOFINS = [&] {
    if (completo) g.wCampo(tcDe2, "S10", "vCOFINS", 3, 15, 1, cof.vCOFINS, "Valor do COFINS");
  };

  g.wGrupo("COFINS", "S01");
  switch (cof.CST) {
    case dfe::cof01: case dfe::cof02: case dfe::cof05:
      g.wGrupo("COFINSAliq", "S02");
      cst(); vBC(); pCOFINS(); vCOFINS();
      g.wGrupo("/COFINSAliq");
      break;
    case dfe::cof03:
      g.wGrupo("COFINSQtde", "S03");
      cst(); qBCProd(); vAliqProd(); vCOFINS();
      g.wGrupo("/COFINSQtde");
      break;
    case dfe::cof04: case dfe::cof06: case dfe::cof07: case dfe::cof08: case dfe::cof09:
      g.wGrupo("COFINSNT", "S04");
      cst();
      g.wGrupo("/COFINSNT");
      break;
    case dfe::cof49:
      g.wGrupo("COFINSSN", "S05");
      cst();
      g.wGrupo("/COFINSSN");
      break;
    default: {
      const bool porQuantidade = cof.vAliqProd + cof.qBCProd > kZero;
      if (cof.vBC + cof.pCOFINS > kZero && porQuantidade)
        g.wAlerta("S06", "COFINSOutr",
                  "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG "
                  "<qBCProd> e <vAliqProd>",
                  "Grupo COFINS outras operações");
      g.wGrupo("COFINSOutr", "S06");
      cst();
      if (porQuantidade) {
        qBCProd(); vAliqProd();
      } else {
        vBC(); pCOFINS();
      }
      vCOFINS();
      g.wGrupo("/COFINSOutr");
      break;
    }
  }
  g.wGrupo("/COFINS");
}

void TCFeW::GerarCOFINSST(int i) {
  dfe::TGerador& g = *gerador_;
  const TCOFINSST& st = cfe_.Det[i].Imposto.COFINSST;
  if (!Algum({st.vBC, st.pCOFINS, st.qBCProd, st.vAliqProd, st.vCOFINS})) return;
  g.wGrupo("COFINSST", "T01");
  if (st.vAliqProd + st.qBCProd <= kZero) {
    g.wCampo(tcDe2, "T02", "vBC", 3, 15, 0, st.vBC, "Valor da BC do ICMS");
    g.wCampo(tcDe4, "T03", "pCOFINS", 5, 5, 0, st.pCOFINS, "Alíquota da COFINS (em percentual)");
  } else {
    g.wCampo(tcDe4, "T04", "qBCProd", 4, 16, 0, st.qBCProd, "BC da CIDE");
    g.wCampo(tcDe4, "T05", "vAliqProd", 4, 15, 0, st.vAliqProd, "Valor da alíquota (em reais)");
  }
  if (!apenasTagsAplicacao_)
    g.wCampo(tcDe2, "T06", "vCOFINS", 1, 15, 0, st.vCOFINS, "Valor do COFINS");
  g.wGrupo("/COFINSST");
}

}  // namespace sat

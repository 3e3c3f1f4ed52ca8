// The tax-reform groups of TNFeJSONWriter: government purchase and advance payments in
// "ide", the referenced document of an item, "IS" and "IBSCBS" in "imposto", and the IS and
// IBS/CBS totals. The JSON form carries less than the INI one: no donation flag, credit
// reversal, period adjustment or presumed credit of the operation, and of the single-phase
// groups only the two item totals.
#include "fiscal/nfe/intercambio/nfe_json_writer.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/json.h"

namespace nfe {

using rtl::TJson;

namespace {

using intercambio::JInteiro;
using intercambio::JReal;
using intercambio::JTexto;
using intercambio::Preenchido;

// gDif, gDevTrib and gRed of a share group, each under its own value.
template <class G>
void DifDevTribRed(TJson& o, const G& g) {
  if (g.gDif.pDif != 0) {
    TJson e = TJson::Object();
    JReal(e, "pDif", g.gDif.pDif);
    JReal(e, "vDif", g.gDif.vDif);
    o.Set("gDif", e);
  }
  if (g.gDevTrib.vDevTrib != 0) {
    TJson e = TJson::Object();
    JReal(e, "pDevTrib", g.gDevTrib.pDevTrib);
    JReal(e, "vDevTrib", g.gDevTrib.vDevTrib);
    o.Set("gDevTrib", e);
  }
  if (g.gRed.pRedAliq != 0) {
    TJson e = TJson::Object();
    JReal(e, "pRedAliq", g.gRed.pRedAliq);
    JReal(e, "pAliqEfet", g.gRed.pAliqEfet);
    o.Set("gRed", e);
  }
}

}  // namespace

void TNFeJSONWriter::Gerar_gCompraGov(TJson& ide, const TIde& i) const {
  const TgCompraGov& g = i.gCompraGov;
  if (g.tpEnteGov != dfe::tcgNenhum) {
    TJson o = TJson::Object();
    JTexto(o, "tpEnteGov", dfe::TpEnteGovToStr(g.tpEnteGov));
    JReal(o, "pRedutor", g.pRedutor);
    JTexto(o, "tpOperGov", dfe::TpOperGovToStr(g.tpOperGov));
    if (g.refDFeAnt.Count() > 0) {
      TJson lista = TJson::Array();
      for (const TDFErefCollectionItem& r : g.refDFeAnt) {
        TJson e = TJson::Object();
        JTexto(e, "refDFeAnt", r.refDFeChave);
        lista.Add(e);
      }
      o.Set("refDFeAnt", lista);
    }
    ide.Set("gCompraGov", o);
  }
  if (i.gPagAntecipado.refNFe.Count() > 0) {
    TJson lista = TJson::Array();
    for (const TrefDFePagAntCollectionItem& r : i.gPagAntecipado.refNFe) {
      TJson e = TJson::Object();
      JTexto(e, "refNFe", r.refDFEChave);
      lista.Add(e);
    }
    ide.Set("gPagAntecipado", lista);
  }
}

void TNFeJSONWriter::Gerar_DFeReferenciado(TJson& det, const TDetCollectionItem& item) const {
  const TDFeReferenciado& r = item.DFeReferenciado;
  if (!Preenchido(r.chaveAcesso)) return;
  TJson o = TJson::Object();
  JTexto(o, "chaveAcesso", r.chaveAcesso);
  JInteiro(o, "nItem", r.nItem);
  det.Set("DFeReferenciado", o);
}

void TNFeJSONWriter::Gerar_IS(TJson& imposto, const TImposto& i) const {
  const TgIS& is = i.ISel;
  if (is.vBCIS == 0) return;
  TJson o = TJson::Object();
  JTexto(o, "CSTIS", is.CSTIS);
  JTexto(o, "cClassTribIS", is.cClassTribIS);
  JReal(o, "vBCIS", is.vBCIS);
  JReal(o, "pIS", is.pIS);
  // The specific rate of a note read from XML is held as pISEspec.
  JReal(o, "adRemIS", is.adRemIS != 0 ? is.adRemIS : is.pISEspec);
  JTexto(o, "uTrib", is.uTrib);
  JReal(o, "qTrib", is.qTrib);
  JReal(o, "vIS", is.vIS);
  imposto.Set("IS", o);
}

void TNFeJSONWriter::Gerar_IBSCBS(TJson& imposto, const TIBSCBS& g) const {
  if (g.CST == dfe::cstNenhum) return;
  TJson o = TJson::Object();
  JTexto(o, "CST", dfe::CSTIBSCBSToStr(g.CST));
  JTexto(o, "cClassTrib", g.cClassTrib);
  const bool nfe55 = FNFe.Ide.modelo == 55;
  switch (g.CST) {
    case dfe::cst000:
    case dfe::cst200:
    case dfe::cst220:
    case dfe::cst510:
      Gerar_gIBSCBS(o, g.gIBSCBS);
      break;
    case dfe::cst515:
    case dfe::cst550:
    case dfe::cst830:
      // The NF-e carries the computation of these situations too.
      if (nfe55) Gerar_gIBSCBS(o, g.gIBSCBS);
      break;
    case dfe::cst620: {
      TJson mono = TJson::Object();
      JReal(mono, "vTotIBSMonoItem", g.gIBSCBSMono.vTotIBSMonoItem);
      JReal(mono, "vTotCBSMonoItem", g.gIBSCBSMono.vTotCBSMonoItem);
      o.Set("gIBSCBSMono", mono);
      break;
    }
    case dfe::cst800:
      if (nfe55 && (g.gTransfCred.vIBS != 0 || g.gTransfCred.vCBS != 0)) {
        TJson transf = TJson::Object();
        JReal(transf, "vIBS", g.gTransfCred.vIBS);
        JReal(transf, "vCBS", g.gTransfCred.vCBS);
        o.Set("gTransfCred", transf);
      }
      break;
    default:
      break;
  }
  imposto.Set("IBSCBS", o);
}

void TNFeJSONWriter::Gerar_gIBSCBS(TJson& IBSCBS, const TgIBSCBS& g) const {
  if (g.vBC == 0) return;
  TJson o = TJson::Object();
  JReal(o, "vBC", g.vBC);
  JReal(o, "vIBS", g.vIBS);
  if (g.gIBSUF.pIBSUF != 0) {
    TJson e = TJson::Object();
    JReal(e, "pIBSUF", g.gIBSUF.pIBSUF);
    DifDevTribRed(e, g.gIBSUF);
    JReal(e, "vIBSUF", g.gIBSUF.vIBSUF);
    o.Set("gIBSUF", e);
  }
  if (g.gIBSMun.pIBSMun != 0) {
    TJson e = TJson::Object();
    JReal(e, "pIBSMun", g.gIBSMun.pIBSMun);
    DifDevTribRed(e, g.gIBSMun);
    JReal(e, "vIBSMun", g.gIBSMun.vIBSMun);
    o.Set("gIBSMun", e);
  }
  if (g.gCBS.pCBS != 0) {
    TJson e = TJson::Object();
    JReal(e, "pCBS", g.gCBS.pCBS);
    DifDevTribRed(e, g.gCBS);
    const TgALCZFMCBS& zfm = g.gCBS.gALCZFMCBS;
    TJson z = TJson::Object();
    JTexto(z, "tpALCZFMCBS", dfe::TpALCZFMCBSToStr(zfm.tpALCZFMCBS));
    JTexto(z, "nProcSuframa", zfm.nProcSuframa);
    JReal(z, "pAliqEfetRegCBS", zfm.pAliqEfetRegCBS);
    JReal(z, "vTribRegCBS", zfm.vTribRegCBS);
    e.Set("gALCZFMCBS", z);
    JReal(e, "vCBS", g.gCBS.vCBS);
    o.Set("gCBS", e);
  }
  const TgTribRegular& r = g.gTribRegular;
  if (r.CSTReg != dfe::cstNenhum) {
    TJson e = TJson::Object();
    JTexto(e, "CSTReg", dfe::CSTIBSCBSToStr(r.CSTReg));
    JTexto(e, "cClassTribReg", r.cClassTribReg);
    JReal(e, "pAliqEfetRegIBSUF", r.pAliqEfetRegIBSUF);
    JReal(e, "vTribRegIBSUF", r.vTribRegIBSUF);
    JReal(e, "pAliqEfetRegIBSMun", r.pAliqEfetRegIBSMun);
    JReal(e, "vTribRegIBSMun", r.vTribRegIBSMun);
    JReal(e, "pAliqEfetRegCBS", r.pAliqEfetRegCBS);
    JReal(e, "vTribRegCBS", r.vTribRegCBS);
    o.Set("gTribRegular", e);
  }
  const TgTribCompraGov& c = g.gTribCompraGov;
  if (c.pAliqIBSUF != 0) {
    TJson e = TJson::Object();
    JReal(e, "pAliqIBSUF", c.pAliqIBSUF);
    JReal(e, "vTribIBSUF", c.vTribIBSUF);
    JReal(e, "pAliqIBSMun", c.pAliqIBSMun);
    JReal(e, "vTribIBSMun", c.vTribIBSMun);
    JReal(e, "pAliqCBS", c.pAliqCBS);
    JReal(e, "vTribCBS", c.vTribCBS);
    o.Set("gTribCompraGov", e);
  }
  IBSCBS.Set("gIBSCBS", o);
}

void TNFeJSONWriter::Gerar_IBSCBSTot(TJson& total, const TTotal& t) const {
  if (t.ISTot.vIS != 0) {
    TJson o = TJson::Object();
    JReal(o, "vIS", t.ISTot.vIS);
    total.Set("ISTot", o);
  }
  const TIBSCBSTot& g = t.IBSCBSTot;
  if (g.vBCIBSCBS == 0) return;
  TJson o = TJson::Object();
  JReal(o, "vBCIBSCBS", g.vBCIBSCBS);
  if (g.gIBS.vIBS != 0) {
    TJson ibs = TJson::Object();
    if (g.gIBS.gIBSUFTot.vIBSUF != 0) {
      TJson e = TJson::Object();
      JReal(e, "vDif", g.gIBS.gIBSUFTot.vDif);
      JReal(e, "vDevTrib", g.gIBS.gIBSUFTot.vDevTrib);
      JReal(e, "vIBSUF", g.gIBS.gIBSUFTot.vIBSUF);
      ibs.Set("gIBSUFTot", e);
    }
    if (g.gIBS.gIBSMunTot.vIBSMun != 0) {
      TJson e = TJson::Object();
      JReal(e, "vDif", g.gIBS.gIBSMunTot.vDif);
      JReal(e, "vDevTrib", g.gIBS.gIBSMunTot.vDevTrib);
      JReal(e, "vIBSMun", g.gIBS.gIBSMunTot.vIBSMun);
      ibs.Set("gIBSMunTot", e);
    }
    JReal(ibs, "vIBS", g.gIBS.vIBS);
    JReal(ibs, "vCredPres", g.gIBS.vCredPres);
    JReal(ibs, "vCredPresCondSus", g.gIBS.vCredPresCondSus);
    o.Set("gIBS", ibs);
  }
  if (g.gCBS.vCBS != 0) {
    TJson e = TJson::Object();
    JReal(e, "vDif", g.gCBS.vDif);
    JReal(e, "vDevTrib", g.gCBS.vDevTrib);
    JReal(e, "vCBS", g.gCBS.vCBS);
    JReal(e, "vCredPres", g.gCBS.vCredPres);
    JReal(e, "vCredPresCondSus", g.gCBS.vCredPresCondSus);
    o.Set("gCBS", e);
  }
  const TgMono& m = g.gMono;
  if (m.vIBSMono != 0 || m.vCBSMono != 0) {
    TJson e = TJson::Object();
    JReal(e, "vIBSMono", m.vIBSMono);
    JReal(e, "vCBSMono", m.vCBSMono);
    JReal(e, "vIBSMonoReten", m.vIBSMonoReten);
    JReal(e, "vCBSMonoReten", m.vCBSMonoReten);
    JReal(e, "vIBSMonoRet", m.vIBSMonoRet);
    JReal(e, "vCBSMonoRet", m.vCBSMonoRet);
    o.Set("gMono", e);
  }
  total.Set("IBSCBSTot", o);
}

}  // namespace nfe

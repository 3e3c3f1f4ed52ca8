// The tax-reform groups of TNFeJSONReader. A group met in the text is marked Informado where
// the model has the flag, so the XML keeps it even with zero amounts.
#include "fiscal/nfe/intercambio/nfe_json_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/json.h"

namespace nfe {

using rtl::TJson;

namespace {

using intercambio::JArray;
using intercambio::JElemento;
using intercambio::JLerInteiro;
using intercambio::JLerReal;
using intercambio::JLerTexto;
using intercambio::JObjeto;

template <class G>
void DifDevTribRedJsonReader(const TJson& o, G& g) {
  if (const TJson e = JObjeto(o, "gDif"); !e.IsNull()) {
    g.gDif.pDif = JLerReal(e, "pDif");
    g.gDif.vDif = JLerReal(e, "vDif");
    g.gDif.Informado = true;
  }
  if (const TJson e = JObjeto(o, "gDevTrib"); !e.IsNull()) {
    g.gDevTrib.pDevTrib = JLerReal(e, "pDevTrib");
    g.gDevTrib.vDevTrib = JLerReal(e, "vDevTrib");
    g.gDevTrib.Informado = true;
  }
  if (const TJson e = JObjeto(o, "gRed"); !e.IsNull()) {
    g.gRed.pRedAliq = JLerReal(e, "pRedAliq");
    g.gRed.pAliqEfet = JLerReal(e, "pAliqEfet");
    g.gRed.Informado = true;
  }
}

}  // namespace

void TNFeJSONReader::Ler_gCompraGov(const TJson& ide, TIde& i) const {
  if (const TJson o = JObjeto(ide, "gCompraGov"); !o.IsNull()) {
    TgCompraGov& g = i.gCompraGov;
    g.tpEnteGov = dfe::StrToTpEnteGov(JLerTexto(o, "tpEnteGov"));
    g.pRedutor = JLerReal(o, "pRedutor");
    g.tpOperGov = dfe::StrToTpOperGov(JLerTexto(o, "tpOperGov"));
    if (g.tpEnteGov != dfe::tcgNenhum) g.Informado = true;
    const TJson refs = JArray(o, "refDFeAnt");
    for (int k = 0; k < refs.Count(); ++k)
      g.refDFeAnt.New().refDFeChave = JLerTexto(JElemento(refs, k, "refDFeAnt"), "refDFeAnt");
  }
  const TJson pag = JArray(ide, "gPagAntecipado");
  for (int k = 0; k < pag.Count(); ++k)
    i.gPagAntecipado.refNFe.New().refDFEChave =
        JLerTexto(JElemento(pag, k, "gPagAntecipado"), "refNFe");
}

void TNFeJSONReader::Ler_DFeReferenciado(const TJson& det, TDetCollectionItem& item) const {
  const TJson o = JObjeto(det, "DFeReferenciado");
  if (o.IsNull()) return;
  item.DFeReferenciado->chaveAcesso = JLerTexto(o, "chaveAcesso");
  item.DFeReferenciado->nItem = static_cast<int>(JLerInteiro(o, "nItem"));
}

void TNFeJSONReader::Ler_IS(const TJson& imposto, TImposto& i) const {
  const TJson o = JObjeto(imposto, "IS");
  if (o.IsNull()) return;
  TgIS& is = *i.ISel;
  is.CSTIS = JLerTexto(o, "CSTIS");
  is.cClassTribIS = JLerTexto(o, "cClassTribIS");
  is.vBCIS = JLerReal(o, "vBCIS");
  is.pIS = JLerReal(o, "pIS");
  is.adRemIS = JLerReal(o, "adRemIS");
  is.uTrib = JLerTexto(o, "uTrib");
  is.qTrib = JLerReal(o, "qTrib");
  is.vIS = JLerReal(o, "vIS");
  if (!is.CSTIS.empty()) is.Informado = true;
}

void TNFeJSONReader::Ler_IBSCBS(const TJson& imposto, TIBSCBS& g) const {
  const TJson o = JObjeto(imposto, "IBSCBS");
  if (o.IsNull()) return;
  g.CST = dfe::StrToCSTIBSCBS(JLerTexto(o, "CST"));
  g.cClassTrib = JLerTexto(o, "cClassTrib");
  if (const TJson e = JObjeto(o, "gIBSCBS"); !e.IsNull()) Ler_gIBSCBS(e, g.gIBSCBS);
  if (const TJson e = JObjeto(o, "gIBSCBSMono"); !e.IsNull()) {
    g.gIBSCBSMono.vTotIBSMonoItem = JLerReal(e, "vTotIBSMonoItem");
    g.gIBSCBSMono.vTotCBSMonoItem = JLerReal(e, "vTotCBSMonoItem");
    g.gIBSCBSMono.Informado = true;
  }
  if (const TJson e = JObjeto(o, "gTransfCred"); !e.IsNull()) {
    g.gTransfCred.vIBS = JLerReal(e, "vIBS");
    g.gTransfCred.vCBS = JLerReal(e, "vCBS");
  }
  if (const TJson e = JObjeto(o, "gCredPresIBSZFM"); !e.IsNull()) {
    g.gCredPresIBSZFM.tpCredPresIBSZFM =
        dfe::StrToTpCredPresIBSZFM(JLerTexto(e, "tpCredPresIBSZFM"));
    g.gCredPresIBSZFM.vCredPresIBSZFM = JLerReal(e, "vCredPresIBSZFM");
  }
}

void TNFeJSONReader::Ler_gIBSCBS(const TJson& o, TgIBSCBS& g) const {
  g.vBC = JLerReal(o, "vBC");
  g.vIBS = JLerReal(o, "vIBS");
  if (const TJson e = JObjeto(o, "gIBSUF"); !e.IsNull()) {
    g.gIBSUF.pIBSUF = JLerReal(e, "pIBSUF");
    g.gIBSUF.vIBSUF = JLerReal(e, "vIBSUF");
    DifDevTribRedJsonReader(e, g.gIBSUF);
  }
  if (const TJson e = JObjeto(o, "gIBSMun"); !e.IsNull()) {
    g.gIBSMun.pIBSMun = JLerReal(e, "pIBSMun");
    g.gIBSMun.vIBSMun = JLerReal(e, "vIBSMun");
    DifDevTribRedJsonReader(e, g.gIBSMun);
  }
  if (const TJson e = JObjeto(o, "gCBS"); !e.IsNull()) {
    g.gCBS.pCBS = JLerReal(e, "pCBS");
    g.gCBS.vCBS = JLerReal(e, "vCBS");
    DifDevTribRedJsonReader(e, g.gCBS);
    if (const TJson z = JObjeto(e, "gALCZFMCBS"); !z.IsNull()) {
      // No empty code: a group without one does not read.
      g.gCBS.gALCZFMCBS.tpALCZFMCBS = dfe::StrToTpALCZFMCBS(JLerTexto(z, "tpALCZFMCBS"));
      g.gCBS.gALCZFMCBS.nProcSuframa = JLerTexto(z, "nProcSuframa");
      g.gCBS.gALCZFMCBS.pAliqEfetRegCBS = JLerReal(z, "pAliqEfetRegCBS");
      g.gCBS.gALCZFMCBS.vTribRegCBS = JLerReal(z, "vTribRegCBS");
    }
  }
  if (const TJson e = JObjeto(o, "gTribRegular"); !e.IsNull()) {
    TgTribRegular& r = g.gTribRegular;
    r.CSTReg = dfe::StrToCSTIBSCBS(JLerTexto(e, "CSTReg"));
    r.cClassTribReg = JLerTexto(e, "cClassTribReg");
    r.pAliqEfetRegIBSUF = JLerReal(e, "pAliqEfetRegIBSUF");
    r.vTribRegIBSUF = JLerReal(e, "vTribRegIBSUF");
    r.pAliqEfetRegIBSMun = JLerReal(e, "pAliqEfetRegIBSMun");
    r.vTribRegIBSMun = JLerReal(e, "vTribRegIBSMun");
    r.pAliqEfetRegCBS = JLerReal(e, "pAliqEfetRegCBS");
    r.vTribRegCBS = JLerReal(e, "vTribRegCBS");
  }
  if (const TJson e = JObjeto(o, "gTribCompraGov"); !e.IsNull()) {
    TgTribCompraGov& c = g.gTribCompraGov;
    c.pAliqIBSUF = JLerReal(e, "pAliqIBSUF");
    c.vTribIBSUF = JLerReal(e, "vTribIBSUF");
    c.pAliqIBSMun = JLerReal(e, "pAliqIBSMun");
    c.vTribIBSMun = JLerReal(e, "vTribIBSMun");
    c.pAliqCBS = JLerReal(e, "pAliqCBS");
    c.vTribCBS = JLerReal(e, "vTribCBS");
    c.Informado = true;
  }
}

void TNFeJSONReader::Ler_IBSCBSTot(const TJson& total, TTotal& t) const {
  if (const TJson o = JObjeto(total, "ISTot"); !o.IsNull()) {
    t.ISTot.vIS = JLerReal(o, "vIS");
    t.ISTot.Informado = true;
  }
  const TJson o = JObjeto(total, "IBSCBSTot");
  if (o.IsNull()) return;
  TIBSCBSTot& g = *t.IBSCBSTot;
  g.vBCIBSCBS = JLerReal(o, "vBCIBSCBS");
  g.Informado = true;
  if (const TJson e = JObjeto(o, "gIBS"); !e.IsNull()) {
    if (const TJson uf = JObjeto(e, "gIBSUFTot"); !uf.IsNull()) {
      g.gIBS.gIBSUFTot.vDif = JLerReal(uf, "vDif");
      g.gIBS.gIBSUFTot.vDevTrib = JLerReal(uf, "vDevTrib");
      g.gIBS.gIBSUFTot.vIBSUF = JLerReal(uf, "vIBSUF");
    }
    if (const TJson mun = JObjeto(e, "gIBSMunTot"); !mun.IsNull()) {
      g.gIBS.gIBSMunTot.vDif = JLerReal(mun, "vDif");
      g.gIBS.gIBSMunTot.vDevTrib = JLerReal(mun, "vDevTrib");
      g.gIBS.gIBSMunTot.vIBSMun = JLerReal(mun, "vIBSMun");
    }
    g.gIBS.vIBS = JLerReal(e, "vIBS");
    g.gIBS.vCredPres = JLerReal(e, "vCredPres");
    g.gIBS.vCredPresCondSus = JLerReal(e, "vCredPresCondSus");
    g.gIBS.Informado = true;
  }
  if (const TJson e = JObjeto(o, "gCBS"); !e.IsNull()) {
    g.gCBS.vDif = JLerReal(e, "vDif");
    g.gCBS.vDevTrib = JLerReal(e, "vDevTrib");
    g.gCBS.vCBS = JLerReal(e, "vCBS");
    g.gCBS.vCredPres = JLerReal(e, "vCredPres");
    g.gCBS.vCredPresCondSus = JLerReal(e, "vCredPresCondSus");
    g.gCBS.Informado = true;
  }
  if (const TJson e = JObjeto(o, "gMono"); !e.IsNull()) {
    g.gMono.vIBSMono = JLerReal(e, "vIBSMono");
    g.gMono.vCBSMono = JLerReal(e, "vCBSMono");
    g.gMono.vIBSMonoReten = JLerReal(e, "vIBSMonoReten");
    g.gMono.vCBSMonoReten = JLerReal(e, "vCBSMonoReten");
    g.gMono.vIBSMonoRet = JLerReal(e, "vIBSMonoRet");
    g.gMono.vCBSMonoRet = JLerReal(e, "vCBSMonoRet");
    g.gMono.Informado = true;
  }
}

}  // namespace nfe

// The items of TNFeJSONWriter: "det" with "prod" and its detail groups, and "imposto" with
// the ICMS group chosen by the tax situation and the issuer's regime.
#include "fiscal/nfe/intercambio/nfe_json_writer.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/json.h"

namespace nfe {

using dfe::TCSTIcms;
using dfe::TCSOSNIcms;
using rtl::TJson;

namespace {

using intercambio::JCNPJCPF;
using intercambio::JData;
using intercambio::JInteiro;
using intercambio::JReal;
using intercambio::JTexto;
using intercambio::JValor;
using intercambio::Preenchido;

const rtl::Currency kZero;

template <class Lista, class Preencher>
void Array(TJson& pai, const char* nome, const Lista& lista, Preencher preencher) {
  if (lista.Count() == 0) return;
  TJson array = TJson::Array();
  for (const auto& item : lista) {
    TJson e = TJson::Object();
    preencher(e, item);
    array.Add(e);
  }
  pai.Set(nome, array);
}

// ---- ICMS key blocks -----------------------------------------------------------------------

void Fcp(TJson& g, const TICMS& i) {
  JValor(g, "vBCFCP", i.vBCFCP);
  JValor(g, "pFCP", i.pFCP);
  JValor(g, "vFCP", i.vFCP);
}

void St(TJson& g, const TICMS& i) {
  JTexto(g, "modBCST", DeterminacaoBaseIcmsSTToStr(i.modBCST));
  JValor(g, "pMVAST", i.pMVAST);
  JValor(g, "pRedBCST", i.pRedBCST);
  JValor(g, "vBCST", i.vBCST);
  JValor(g, "pICMSST", i.pICMSST);
  JValor(g, "vICMSST", i.vICMSST);
}

void FcpSt(TJson& g, const TICMS& i) {
  JValor(g, "vBCFCPST", i.vBCFCPST);
  JValor(g, "pFCPST", i.pFCPST);
  JValor(g, "vFCPST", i.vFCPST);
}

void Desoneracao(TJson& g, const TICMS& i) {
  JValor(g, "vICMSDeson", i.vICMSDeson);
  JTexto(g, "motDesICMS", MotivoDesoneracaoICMSToStr(i.motDesICMS));
  JTexto(g, "indDeduzDeson", dfe::IndicadorExToStr(i.indDeduzDeson));
}

void DesoneracaoSt(TJson& g, const TICMS& i) {
  JValor(g, "vICMSSTDeson", i.vICMSSTDeson);
  JTexto(g, "motDesICMSST", MotivoDesoneracaoICMSToStr(i.motDesICMSST));
}

void Retido(TJson& g, const TICMS& i) {
  JValor(g, "vBCSTRet", i.vBCSTRet);
  JValor(g, "pST", i.pST);
  JValor(g, "vICMSSubstituto", i.vICMSSubstituto);
  JValor(g, "vICMSSTRet", i.vICMSSTRet);
}

void FcpRetido(TJson& g, const TICMS& i) {
  JValor(g, "vBCFCPSTRet", i.vBCFCPSTRet);
  JValor(g, "pFCPSTRet", i.pFCPSTRet);
  JValor(g, "vFCPSTRet", i.vFCPSTRet);
}

void Efetivo(TJson& g, const TICMS& i) {
  JValor(g, "pRedBCEfet", i.pRedBCEfet);
  JValor(g, "vBCEfet", i.vBCEfet);
  JValor(g, "pICMSEfet", i.pICMSEfet);
  JValor(g, "vICMSEfet", i.vICMSEfet);
}

bool HaFcpRetido(const TICMS& i) {
  return i.vBCFCPSTRet > kZero || i.pFCPSTRet > kZero || i.vFCPSTRet > kZero;
}
bool HaFcpSt(const TICMS& i) {
  return i.vBCFCPST > kZero || i.pFCPST > kZero || i.vFCPST > kZero;
}
bool HaRetido(const TICMS& i) {
  return i.vBCSTRet > kZero || i.pST > kZero || i.vICMSSubstituto > kZero || i.vICMSSTRet > kZero;
}
bool HaEfetivo(const TICMS& i) {
  return i.pRedBCEfet > kZero || i.vBCEfet > kZero || i.pICMSEfet > kZero || i.vICMSEfet > kZero;
}

void Base(TJson& g, const TICMS& i, bool comReducao) {
  JTexto(g, "modBC", DeterminacaoBaseIcmsToStr(i.modBC));
  if (comReducao) JValor(g, "pRedBC", i.pRedBC);
  JValor(g, "vBC", i.vBC);
  JValor(g, "pICMS", i.pICMS);
  JValor(g, "vICMS", i.vICMS);
}

// The group of the CST form; false (and nothing written) for a situation it does not name.
bool GrupoCST(TJson& g, std::string& nome, const TICMS& i) {
  switch (i.CST) {
    case dfe::cst00:
      nome = "ICMS00";
      Base(g, i, false);
      if (i.pFCP > kZero) {
        JValor(g, "pFCP", i.pFCP);
        JValor(g, "vFCP", i.vFCP);
      }
      return true;
    case dfe::cst10:
      nome = "ICMS10";
      Base(g, i, false);
      if (i.vBCFCP > kZero) Fcp(g, i);
      St(g, i);
      if (i.vBCFCPST > kZero) FcpSt(g, i);
      DesoneracaoSt(g, i);
      return true;
    case dfe::cst20:
      nome = "ICMS20";
      Base(g, i, true);
      if (i.vBCFCP > kZero) Fcp(g, i);
      if (i.vICMSDeson > kZero) Desoneracao(g, i);
      return true;
    case dfe::cst30:
      nome = "ICMS30";
      St(g, i);
      if (i.vBCFCPST > kZero) FcpSt(g, i);
      if (i.vICMSDeson > kZero) Desoneracao(g, i);
      return true;
    case dfe::cst40:
    case dfe::cst41:
    case dfe::cst50:
      nome = "ICMS40";
      Desoneracao(g, i);
      return true;
    case dfe::cst51:
      nome = "ICMS51";
      JTexto(g, "modBC", DeterminacaoBaseIcmsToStr(i.modBC));
      JValor(g, "pRedBC", i.pRedBC);
      JTexto(g, "cBenefRBC", i.cBenefRBC);
      JValor(g, "vBC", i.vBC);
      JValor(g, "pICMS", i.pICMS);
      JValor(g, "vICMSOp", i.vICMSOp);
      JValor(g, "pDif", i.pDif);
      JValor(g, "vICMSDif", i.vICMSDif);
      JValor(g, "vICMS", i.vICMS);
      if (i.vBCFCP > kZero) Fcp(g, i);
      if (i.pFCPDif > kZero) {
        JValor(g, "pFCPDif", i.pFCPDif);
        JValor(g, "vFCPDif", i.vFCPDif);
        JValor(g, "vFCPEfet", i.vFCPEfet);
      }
      return true;
    case dfe::cst60:
      nome = "ICMS60";
      if (i.vBCSTRet > kZero) Retido(g, i);
      if (i.vBCFCPSTRet > kZero) FcpRetido(g, i);
      if (i.pRedBCEfet > kZero) Efetivo(g, i);
      return true;
    case dfe::cst70:
      nome = "ICMS70";
      Base(g, i, true);
      if (i.vBCFCP > kZero) Fcp(g, i);
      St(g, i);
      if (i.vBCFCPST > kZero) FcpSt(g, i);
      if (i.vICMSDeson > kZero) Desoneracao(g, i);
      if (i.vICMSSTDeson > kZero) DesoneracaoSt(g, i);
      return true;
    case dfe::cst90:
      nome = "ICMS90";
      if (i.vBC > kZero) {
        Base(g, i, true);
        if (i.vBCFCP > kZero) Fcp(g, i);
      }
      if (i.vBCST > kZero) {
        St(g, i);
        if (i.vFCPST > kZero) FcpSt(g, i);
      }
      if (i.vICMSDeson > kZero) Desoneracao(g, i);
      if (i.vICMSSTDeson > kZero) DesoneracaoSt(g, i);
      return true;
    case dfe::cstPart10:
    case dfe::cstPart90:
      nome = "ICMSPart";
      JTexto(g, "modBC", DeterminacaoBaseIcmsToStr(i.modBC));
      JValor(g, "vBC", i.vBC);
      JValor(g, "pRedBC", i.pRedBC);
      JValor(g, "pICMS", i.pICMS);
      JValor(g, "vICMS", i.vICMS);
      St(g, i);
      JValor(g, "pBCOp", i.pBCOp);
      JTexto(g, "UFST", i.UFST);
      return true;
    case dfe::cstRep41:
    case dfe::cstRep60:
      nome = "ICMSST";
      Retido(g, i);
      if (HaFcpRetido(i)) FcpRetido(g, i);
      JValor(g, "vBCSTDest", i.vBCSTDest);
      JValor(g, "vICMSSTDest", i.vICMSSTDest);
      if (HaEfetivo(i)) Efetivo(g, i);
      return true;
    case dfe::cst02:
      nome = "ICMS02";
      JValor(g, "qBCMono", i.qBCMono);
      JValor(g, "adRemICMS", i.adRemICMS);
      JValor(g, "vICMSMono", i.vICMSMono);
      return true;
    case dfe::cst15:
      nome = "ICMS15";
      JValor(g, "qBCMono", i.qBCMono);
      JValor(g, "adRemICMS", i.adRemICMS);
      JValor(g, "vICMSMono", i.vICMSMono);
      JValor(g, "qBCMonoReten", i.qBCMonoReten);
      JValor(g, "adRemICMSReten", i.adRemICMSReten);
      JValor(g, "vICMSMonoReten", i.vICMSMonoReten);
      if (i.pRedAdRem > kZero) {
        JValor(g, "pRedAdRem", i.pRedAdRem);
        JTexto(g, "motRedAdRem", MotRedAdRemToStr(i.motRedAdRem));
      }
      return true;
    case dfe::cst53:
      nome = "ICMS53";
      JValor(g, "qBCMono", i.qBCMono);
      JValor(g, "adRemICMS", i.adRemICMS);
      JValor(g, "vICMSMonoOp", i.vICMSMonoOp);
      JValor(g, "pDif", i.pDif);
      JValor(g, "vICMSMonoDif", i.vICMSMonoDif);
      JValor(g, "vICMSMono", i.vICMSMono);
      return true;
    case dfe::cst61:
      nome = "ICMS61";
      JValor(g, "qBCMonoRet", i.qBCMonoRet);
      JValor(g, "adRemICMSRet", i.adRemICMSRet);
      JValor(g, "vICMSMonoRet", i.vICMSMonoRet);
      return true;
    default:
      return false;
  }
}

// The group of the CSOSN form; false for csosnVazio.
bool GrupoCSOSN(TJson& g, std::string& nome, const TICMS& i) {
  const auto credito = [&] {
    JValor(g, "pCredSN", i.pCredSN);
    JValor(g, "vCredICMSSN", i.vCredICMSSN);
  };
  switch (i.CSOSN) {
    case dfe::csosn101:
      nome = "ICMSSN101";
      credito();
      return true;
    case dfe::csosn102:
    case dfe::csosn103:
    case dfe::csosn300:
    case dfe::csosn400:
      nome = "ICMSSN102";
      return true;
    case dfe::csosn201:
      nome = "ICMSSN201";
      St(g, i);
      if (HaFcpSt(i)) FcpSt(g, i);
      credito();
      return true;
    case dfe::csosn202:
    case dfe::csosn203:
      nome = "ICMSSN202";
      St(g, i);
      if (HaFcpSt(i)) FcpSt(g, i);
      return true;
    case dfe::csosn500:
      nome = "ICMSSN500";
      if (HaRetido(i)) Retido(g, i);
      if (HaFcpRetido(i)) FcpRetido(g, i);
      if (HaEfetivo(i)) Efetivo(g, i);
      return true;
    case dfe::csosn900:
      nome = "ICMSSN900";
      if (i.vBC > kZero || i.vICMS > kZero) {
        JTexto(g, "modBC", DeterminacaoBaseIcmsToStr(i.modBC));
        JValor(g, "vBC", i.vBC);
        JValor(g, "pRedBC", i.pRedBC);
        JValor(g, "pICMS", i.pICMS);
        JValor(g, "vICMS", i.vICMS);
      }
      if (i.vBCST > kZero || i.vICMSST > kZero) St(g, i);
      if (HaFcpSt(i)) FcpSt(g, i);
      if (i.pCredSN > kZero) credito();
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Items ---------------------------------------------------------------------------------

void TNFeJSONWriter::Gerar_det(TJson& infNFe) const {
  if (FNFe.Det.Count() == 0) return;
  TJson lista = TJson::Array();
  for (const TDetCollectionItem& item : FNFe.Det) {
    TJson det = TJson::Object();
    JInteiro(det, "nItem", item.Prod.nItem);
    Gerar_prod(det, item.Prod);
    Gerar_imposto(det, item.Imposto);
    JTexto(det, "infAdProd", item.infAdProd);
    if (item.pDevol > kZero) {
      TJson devol = TJson::Object();
      JValor(devol, "pDevol", item.pDevol);
      if (item.vIPIDevol > kZero) {
        TJson ipi = TJson::Object();
        JValor(ipi, "vIPIDevol", item.vIPIDevol);
        devol.Set("IPI", ipi);
      }
      det.Set("impostoDevol", devol);
    }
    if (!item.obsCont->xCampo.empty() || !item.obsFisco->xCampo.empty()) {
      TJson obs = TJson::Object();
      for (auto [nome, o] : {std::pair{"obsCont", &item.obsCont.Ler()},
                             std::pair{"obsFisco", &item.obsFisco.Ler()}}) {
        if (!Preenchido(o->xCampo)) continue;
        TJson e = TJson::Object();
        JTexto(e, "xCampo", o->xCampo);
        JTexto(e, "xTexto", o->xTexto);
        obs.Set(nome, e);
      }
      det.Set("obsItem", obs);
    }
    if (item.vItem > kZero) JValor(det, "vItem", item.vItem);
    Gerar_DFeReferenciado(det, item);
    lista.Add(det);
  }
  infNFe.Set("det", lista);
}

void TNFeJSONWriter::Gerar_prod(TJson& det, const TProd& p) const {
  TJson o = TJson::Object();
  JTexto(o, "cProd", p.cProd);
  JTexto(o, "cEAN", p.cEAN);
  JTexto(o, "cBarra", p.cBarra);
  JTexto(o, "xProd", p.xProd);
  JTexto(o, "NCM", p.NCM);
  JTexto(o, "CEST", p.CEST);
  if (p.indEscala != ieNenhum) JTexto(o, "indEscala", IndEscalaToStr(p.indEscala));
  JTexto(o, "CNPJFab", p.CNPJFab);
  JTexto(o, "cBenef", p.cBenef);
  JTexto(o, "EXTIPI", p.EXTIPI);
  JTexto(o, "CFOP", p.CFOP);
  JTexto(o, "uCom", p.uCom);
  JValor(o, "qCom", p.qCom);
  JReal(o, "vUnCom", p.vUnCom);
  JValor(o, "vProd", p.vProd);
  JTexto(o, "cEANTrib", p.cEANTrib);
  JTexto(o, "cBarraTrib", p.cBarraTrib);
  JTexto(o, "uTrib", p.uTrib);
  JValor(o, "qTrib", p.qTrib);
  JReal(o, "vUnTrib", p.vUnTrib);
  JValor(o, "vFrete", p.vFrete);
  JValor(o, "vSeg", p.vSeg);
  JValor(o, "vDesc", p.vDesc);
  JValor(o, "vOutro", p.vOutro);
  JTexto(o, "indTot", IndicadorTotalToStr(p.IndTot));
  JTexto(o, "xPed", p.xPed);
  JTexto(o, "nItemPed", p.nItemPed);
  JTexto(o, "nRECOPI", p.nRECOPI);
  JTexto(o, "nFCI", p.nFCI);
  JTexto(o, "indBemMovelUsado", dfe::IndicadorExToStr(p.indBemMovelUsado));
  Array(o, "gCred", p.CredPresumido, [](TJson& e, const TCredPresumidoCollectionItem& c) {
    JTexto(e, "cCredPresumido", c.cCredPresumido);
    JReal(e, "pCredPresumido", c.pCredPresumido);
    JReal(e, "vCredPresumido", c.vCredPresumido);
  });
  Array(o, "NVE", p.NVE, [](TJson& e, const TNVECollectionItem& n) { JTexto(e, "NVE", n.NVE); });
  Array(o, "DI", p.DI, [](TJson& e, const TDICollectionItem& di) {
    JTexto(e, "nDI", di.nDi);
    JData(e, "dDI", di.dDi);
    JTexto(e, "xLocDesemb", di.xLocDesemb);
    JTexto(e, "UFDesemb", di.UFDesemb);
    JData(e, "dDesemb", di.dDesemb);
    JTexto(e, "tpViaTransp", TipoViaTranspToStr(di.tpViaTransp));
    JValor(e, "vAFRMM", di.vAFRMM);
    JTexto(e, "tpIntermedio", TipoIntermedioToStr(di.tpIntermedio));
    JCNPJCPF(e, di.CNPJ);
    JTexto(e, "UFTerceiro", di.UFTerceiro);
    JTexto(e, "cExportador", di.cExportador);
    Array(e, "adi", di.adi, [](TJson& a, const TAdiCollectionItem& ad) {
      JInteiro(a, "nAdicao", ad.nAdicao);
      JInteiro(a, "nSeqAdic", ad.nSeqAdi);
      JTexto(a, "cFabricante", ad.cFabricante);
      JValor(a, "vDescDI", ad.vDescDI);
      JTexto(a, "nDraw", ad.nDraw);
    });
  });
  Array(o, "detExport", p.detExport, [](TJson& e, const TdetExportCollectionItem& x) {
    JTexto(e, "nDraw", x.nDraw);
    if (!x.nRE.empty() || !x.chNFe.empty() || x.qExport > kZero) {
      TJson ind = TJson::Object();
      JTexto(ind, "nRE", x.nRE);
      JTexto(ind, "chNFe", x.chNFe);
      JValor(ind, "qExport", x.qExport);
      e.Set("exportInd", ind);
    }
  });
  Array(o, "rastro", p.rastro, [](TJson& e, const TRastroCollectionItem& r) {
    JTexto(e, "nLote", r.nLote);
    JValor(e, "qLote", r.qLote);
    JData(e, "dFab", r.dFab);
    JData(e, "dVal", r.dVal);
    JTexto(e, "cAgreg", r.cAgreg);
  });
  const TveicProd& v = p.veicProd;
  if (Preenchido(v.chassi)) {
    TJson e = TJson::Object();
    JTexto(e, "tpOp", TipoOperacaoToStr(v.tpOP));
    JTexto(e, "chassi", v.chassi);
    JTexto(e, "cCor", v.cCor);
    JTexto(e, "xCor", v.xCor);
    JTexto(e, "pot", v.pot);
    JTexto(e, "cilin", v.Cilin);
    JTexto(e, "pesoL", v.pesoL);
    JTexto(e, "pesoB", v.pesoB);
    JTexto(e, "nSerie", v.nSerie);
    JTexto(e, "tpComb", v.tpComb);
    JTexto(e, "nMotor", v.nMotor);
    JTexto(e, "CMT", v.CMT);
    JTexto(e, "dist", v.dist);
    JInteiro(e, "anoMod", v.anoMod);
    JInteiro(e, "anoFab", v.anoFab);
    JTexto(e, "tpPint", v.tpPint);
    JInteiro(e, "tpVeic", v.tpVeic);
    JInteiro(e, "espVeic", v.espVeic);
    JTexto(e, "VIN", v.VIN);
    JTexto(e, "condVeic", CondicaoVeiculoToStr(v.condVeic));
    JTexto(e, "cMod", v.cMod);
    JTexto(e, "cCorDENATRAN", v.cCorDENATRAN);
    JInteiro(e, "lota", v.lota);
    JInteiro(e, "tpRest", v.tpRest);
    o.Set("veicProd", e);
  }
  if (p.med.Count() > 0) {
    // The layout has one medicine per item.
    const TMedCollectionItem& m = p.med.Items(0);
    TJson e = TJson::Object();
    JTexto(e, "cProdANVISA", m.cProdANVISA);
    JTexto(e, "xMotivoIsencao", m.xMotivoIsencao);
    JTexto(e, "nLote", m.nLote);
    JValor(e, "qLote", m.qLote);
    JData(e, "dFab", m.dFab);
    JData(e, "dVal", m.dVal);
    JValor(e, "vPMC", m.vPMC);
    o.Set("med", e);
  }
  Array(o, "arma", p.arma, [](TJson& e, const TArmaCollectionItem& a) {
    JTexto(e, "tpArma", TipoArmaToStr(a.tpArma));
    JTexto(e, "nSerie", a.nSerie);
    JTexto(e, "nCano", a.nCano);
    JTexto(e, "descr", a.descr);
  });
  if (p.comb->cProdANP != 0) Gerar_comb(o, p);
  det.Set("prod", o);
}

void TNFeJSONWriter::Gerar_comb(TJson& prod, const TProd& p) const {
  const TComb& c = p.comb;
  TJson o = TJson::Object();
  JInteiro(o, "cProdANP", c.cProdANP);
  JValor(o, "qMixGN", c.pMixGN);
  JTexto(o, "descANP", c.descANP);
  JValor(o, "pGLP", c.pGLP);
  JValor(o, "pGNn", c.pGNn);
  JValor(o, "pGNi", c.pGNi);
  JValor(o, "vPart", c.vPart);
  JTexto(o, "CODIF", c.CODIF);
  JValor(o, "qTemp", c.qTemp);
  JTexto(o, "UFCons", c.UFcons);
  JValor(o, "pBio", c.pBio);
  if (c.CIDE.qBCProd != kZero) {
    TJson e = TJson::Object();
    JValor(e, "qBCProd", c.CIDE.qBCProd);
    JValor(e, "vAliqProd", c.CIDE.vAliqProd);
    JValor(e, "vCIDE", c.CIDE.vCIDE);
    o.Set("CIDE", e);
  }
  if (c.encerrante.nBico != 0) {
    TJson e = TJson::Object();
    JInteiro(e, "nBico", c.encerrante.nBico);
    JInteiro(e, "nBomba", c.encerrante.nBomba);
    JInteiro(e, "nTanque", c.encerrante.nTanque);
    JValor(e, "vEncIni", c.encerrante.vEncIni);
    JValor(e, "vEncFin", c.encerrante.vEncFin);
    o.Set("encerrante", e);
  }
  Array(o, "origComb", c.origComb, [](TJson& e, const TorigCombCollectionItem& x) {
    JTexto(e, "indImport", IndImportToStr(x.indImport));
    JInteiro(e, "cUFOrig", x.cUFOrig);
    JValor(e, "pOrig", x.pOrig);
  });
  if (c.ICMS.vBCICMS != kZero) {
    TJson e = TJson::Object();
    JValor(e, "vBCICMS", c.ICMS.vBCICMS);
    JValor(e, "vICMS", c.ICMS.vICMS);
    JValor(e, "vBCICMSST", c.ICMS.vBCICMSST);
    JValor(e, "vICMSST", c.ICMS.vICMSST);
    o.Set("ICMSComb", e);
  }
  if (c.ICMSInter.vBCICMSSTDest != kZero) {
    TJson e = TJson::Object();
    JValor(e, "vBCICMSSTDest", c.ICMSInter.vBCICMSSTDest);
    JValor(e, "vICMSSTDest", c.ICMSInter.vICMSSTDest);
    o.Set("ICMSInter", e);
  }
  if (c.ICMSCons.vBCICMSSTCons != kZero) {
    TJson e = TJson::Object();
    JValor(e, "vBCICMSSTCons", c.ICMSCons.vBCICMSSTCons);
    JValor(e, "vICMSSTCons", c.ICMSCons.vICMSSTCons);
    JTexto(e, "UFCons", c.ICMSCons.UFcons);
    o.Set("ICMSCons", e);
  }
  prod.Set("comb", o);
}

// ---- Item taxes ----------------------------------------------------------------------------

void TNFeJSONWriter::Gerar_imposto(TJson& det, const TImposto& i) const {
  TJson o = TJson::Object();
  JValor(o, "vTotTrib", i.vTotTrib);
  if (i.ICMS.CST != dfe::cstVazio || i.ICMS.CSOSN != dfe::csosnVazio) Gerar_ICMS(o, i.ICMS);
  const TICMSUFDest& d = i.ICMSUFDest;
  if (d.vBCUFDest != kZero) {
    TJson e = TJson::Object();
    JValor(e, "vBCUFDest", d.vBCUFDest);
    JValor(e, "vBCFCPUFDest", d.vBCFCPUFDest);
    JValor(e, "pFCPUFDest", d.pFCPUFDest);
    JValor(e, "pICMSUFDest", d.pICMSUFDest);
    JValor(e, "pICMSInter", d.pICMSInter);
    JValor(e, "pICMSInterPart", d.pICMSInterPart);
    JValor(e, "vFCPUFDest", d.vFCPUFDest);
    JValor(e, "vICMSUFDest", d.vICMSUFDest);
    JValor(e, "vICMSUFRemet", d.vICMSUFRemet);
    o.Set("ICMSUFDest", e);
  }
  Gerar_IPIPIS(o, i);
  const TISSQN& s = i.ISSQN;
  if (s.vBC != kZero) {
    TJson e = TJson::Object();
    JValor(e, "vBC", s.vBC);
    JValor(e, "vAliq", s.vAliq);
    JValor(e, "vISSQN", s.vISSQN);
    JInteiro(e, "cMunFG", s.cMunFG);
    JTexto(e, "cListServ", s.cListServ);
    JTexto(e, "cSitTrib", ISSQNcSitTribToStr(s.cSitTrib));
    JValor(e, "vDeducao", s.vDeducao);
    JValor(e, "vOutro", s.vOutro);
    JValor(e, "vDescIncond", s.vDescIncond);
    JValor(e, "vDescCond", s.vDescCond);
    JValor(e, "vISSRet", s.vISSRet);
    JTexto(e, "indISS", IndISSToStr(s.indISS));
    JTexto(e, "cServico", s.cServico);
    JInteiro(e, "cMun", s.cMun);
    JInteiro(e, "cPais", s.cPais);
    JTexto(e, "nProcesso", s.nProcesso);
    JTexto(e, "indIncentivo", dfe::IndIncentivoToStr(s.indIncentivo));
    o.Set("ISSQN", e);
  }
  Gerar_IS(o, i);
  Gerar_IBSCBS(o, i.IBSCBS);
  det.Set("imposto", o);
}

void TNFeJSONWriter::Gerar_ICMS(TJson& imposto, const TICMS& i) const {
  // Single-phase fuels have only the CST form; otherwise the issuer's regime decides.
  const bool monofasico = i.CST == dfe::cst02 || i.CST == dfe::cst15 || i.CST == dfe::cst53 ||
                          i.CST == dfe::cst61;
  const TpcnCRT crt = FNFe.Emit.CRT;
  const bool formaCST = monofasico || crt == crtSimplesExcessoReceita || crt == crtRegimeNormal;
  TJson g = TJson::Object();
  JTexto(g, "orig", dfe::OrigemMercadoriaToStr(i.orig));
  std::string nome;
  if (formaCST) {
    JTexto(g, "CST", dfe::CSTIcmsToStr(i.CST));
    GrupoCST(g, nome, i);
  } else {
    JTexto(g, "CSOSN", dfe::CSOSNIcmsToStr(i.CSOSN));
    GrupoCSOSN(g, nome, i);
  }
  TJson icms = TJson::Object();
  icms.Set(nome, g);
  imposto.Set("ICMS", icms);
}

void TNFeJSONWriter::Gerar_IPIPIS(TJson& o, const TImposto& i) const {
  const TIPI& ipi = i.IPI;
  TJson e = TJson::Object();
  JTexto(e, "CNPJProd", ipi.CNPJProd);
  JTexto(e, "cSelo", ipi.cSelo);
  JInteiro(e, "qSelo", ipi.qSelo);
  JTexto(e, "cEnq", ipi.cEnq);
  switch (ipi.CST) {
    case ipi00:
    case ipi49:
    case ipi50:
    case ipi99: {
      TJson trib = TJson::Object();
      JTexto(trib, "CST", CstIpiToStr(ipi.CST));
      if (ipi.qUnid + ipi.vUnid <= kZero) {
        JValor(trib, "vBC", ipi.vBC);
        JValor(trib, "pIPI", ipi.pIPI);
      } else {
        JValor(trib, "qUnid", ipi.qUnid);
        JValor(trib, "vUnid", ipi.vUnid);
      }
      JValor(trib, "vIPI", ipi.vIPI);
      e.Set("IPITrib", trib);
      break;
    }
    default: {
      TJson nt = TJson::Object();
      JTexto(nt, "CST", CstIpiToStr(ipi.CST));
      e.Set("IPINT", nt);
    }
  }
  o.Set("IPI", e);

  if (i.II.vBc != kZero) {
    TJson ii = TJson::Object();
    JValor(ii, "vBC", i.II.vBc);
    JValor(ii, "vDespAdu", i.II.vDespAdu);
    JValor(ii, "vII", i.II.vII);
    JValor(ii, "vIOF", i.II.vIOF);
    o.Set("II", ii);
  }

  // The PIS and COFINS form by CST: rate, quantity, not taxed, or the "other" group.
  const auto forma = [](const std::string& cst) {
    if (cst == "01" || cst == "02") return 0;
    if (cst == "03") return 1;
    if (cst >= "04" && cst <= "09") return 2;
    return 3;
  };
  {
    const TPIS& p = i.PIS;
    const std::string cst = dfe::CSTPisToStr(p.CST);
    TJson g = TJson::Object();
    JTexto(g, "CST", cst);
    const char* nome = "PISOutr";
    switch (forma(cst)) {
      case 0:
        nome = "PISAliq";
        JValor(g, "vBC", p.vBC);
        JValor(g, "pPIS", p.pPIS);
        JValor(g, "vPIS", p.vPIS);
        break;
      case 1:
        nome = "PISQtde";
        JValor(g, "qBCProd", p.qBCProd);
        JValor(g, "vAliqProd", p.vAliqProd);
        JValor(g, "vPIS", p.vPIS);
        break;
      case 2:
        nome = "PISNT";
        break;
      default:
        // The other situations carry their base and rate, or quantity and unit value, and
        // the value, as the layout's PISOutr does.
        if (p.qBCProd > kZero) {
          JValor(g, "qBCProd", p.qBCProd);
          JValor(g, "vAliqProd", p.vAliqProd);
        } else {
          JValor(g, "vBC", p.vBC);
          JValor(g, "pPIS", p.pPIS);
        }
        JValor(g, "vPIS", p.vPIS);
    }
    TJson pis = TJson::Object();
    pis.Set(nome, g);
    o.Set("PIS", pis);
  }
  const TPISST& pst = i.PISST;
  if (pst.vBc != kZero || pst.qBCProd != kZero) {
    TJson g = TJson::Object();
    if (pst.vBc + pst.pPis <= kZero) {
      JValor(g, "qBCProd", pst.qBCProd);
      JValor(g, "vAliqProd", pst.vAliqProd);
    } else {
      JValor(g, "vBC", pst.vBc);
      JValor(g, "pPIS", pst.pPis);
    }
    JValor(g, "vPIS", pst.vPIS);
    if (pst.indSomaPISST != ispNenhum)
      JTexto(g, "indSomaPISST", IndSomaPISSTToStr(pst.indSomaPISST));
    o.Set("PISST", g);
  }
  {
    const TCOFINS& c = i.COFINS;
    const std::string cst = dfe::CSTCofinsToStr(c.CST);
    TJson g = TJson::Object();
    JTexto(g, "CST", cst);
    const char* nome = "COFINSOutr";
    switch (forma(cst)) {
      case 0:
        nome = "COFINSAliq";
        JValor(g, "vBC", c.vBC);
        JValor(g, "pCOFINS", c.pCOFINS);
        JValor(g, "vCOFINS", c.vCOFINS);
        break;
      case 1:
        nome = "COFINSQtde";
        JValor(g, "qBCProd", c.qBCProd);
        JValor(g, "vAliqProd", c.vAliqProd);
        JValor(g, "vCOFINS", c.vCOFINS);
        break;
      case 2:
        nome = "COFINSNT";
        break;
      default:
        if (c.vBC > kZero) {
          JValor(g, "vBC", c.vBC);
          JValor(g, "pCOFINS", c.pCOFINS);
        }
        if (c.vCOFINS > kZero) {
          JValor(g, "qBCProd", c.qBCProd);
          JValor(g, "vAliqProd", c.vAliqProd);
          JValor(g, "vCOFINS", c.vCOFINS);
        }
    }
    TJson cofins = TJson::Object();
    cofins.Set(nome, g);
    o.Set("COFINS", cofins);
  }
  const TCOFINSST& cst = i.COFINSST;
  if (cst.vBC != kZero || cst.qBCProd != kZero) {
    TJson g = TJson::Object();
    if (cst.vBC + cst.pCOFINS <= kZero) {
      JValor(g, "qBCProd", cst.qBCProd);
      JValor(g, "vAliqProd", cst.vAliqProd);
    } else {
      JValor(g, "vBC", cst.vBC);
      JValor(g, "pCOFINS", cst.pCOFINS);
    }
    JValor(g, "vCOFINS", cst.vCOFINS);
    if (cst.indSomaCOFINSST != iscNenhum)
      JTexto(g, "indSomaCOFINSST", IndSomaCOFINSSTToStr(cst.indSomaCOFINSST));
    o.Set("COFINSST", g);
  }
}

}  // namespace nfe

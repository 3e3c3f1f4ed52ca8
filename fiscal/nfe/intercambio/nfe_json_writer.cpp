#include "fiscal/nfe/intercambio/nfe_json_writer.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using rtl::TJson;

namespace {

using intercambio::JCNPJCPF;
using intercambio::JData;
using intercambio::JDataHora;
using intercambio::JInteiro;
using intercambio::JReal;
using intercambio::JTexto;
using intercambio::JValor;
using intercambio::Preenchido;
using intercambio::Regional;

void Endereco(TJson& o, const TEndereco& e) {
  JTexto(o, "xLgr", e.xLgr);
  JTexto(o, "nro", e.nro);
  JTexto(o, "xCpl", e.xCpl);
  JTexto(o, "xBairro", e.xBairro);
  JInteiro(o, "cMun", e.cMun);
  JTexto(o, "xMun", e.xMun);
  JTexto(o, "UF", e.UF);
  JInteiro(o, "CEP", e.CEP);
  JInteiro(o, "cPais", e.cPais);
  JTexto(o, "xPais", e.xPais);
  JTexto(o, "fone", e.fone);
}

void Local(TJson& infNFe, const char* nome, const TLocalRetiradaEntrega& l) {
  if (!Preenchido(l.xLgr)) return;
  TJson o = TJson::Object();
  JCNPJCPF(o, l.CNPJCPF, true);
  JTexto(o, "xNome", l.xNome);
  JTexto(o, "xLgr", l.xLgr);
  JTexto(o, "nro", l.nro);
  JTexto(o, "xCpl", l.xCpl);
  JTexto(o, "xBairro", l.xBairro);
  JInteiro(o, "cMun", l.cMun);
  JTexto(o, "xMun", l.xMun);
  JTexto(o, "UF", l.UF);
  JInteiro(o, "CEP", l.CEP);
  JInteiro(o, "cPais", l.cPais);
  JTexto(o, "xPais", l.xPais);
  JTexto(o, "fone", l.fone);
  JTexto(o, "email", l.Email);
  JTexto(o, "IE", l.IE);
  infNFe.Set(nome, o);
}

bool AlgumNaoZero(std::initializer_list<rtl::Currency> valores) {
  for (rtl::Currency v : valores)
    if (v != rtl::Currency()) return true;
  return false;
}

}  // namespace

std::string TNFeJSONWriter::GerarJSON() const {
  TJson infNFe = TJson::Object();
  JTexto(infNFe, "Id", FNFe.infNFe.ID);
  JTexto(infNFe, "versao", rtl::FloatToStr(FNFe.infNFe.Versao, Regional()));
  Gerar_ide(infNFe);
  Gerar_emit(infNFe);
  Gerar_avulsa(infNFe);
  Gerar_dest(infNFe);
  Gerar_retiradaEntrega(infNFe);
  Gerar_autXML(infNFe);
  Gerar_det(infNFe);
  Gerar_total(infNFe);
  Gerar_transp(infNFe);
  Gerar_cobr(infNFe);
  Gerar_pag(infNFe);
  Gerar_infAdic(infNFe);
  Gerar_complementos(infNFe);

  TJson nfe = TJson::Object();
  nfe.Set("infNFe", infNFe);
  if (Preenchido(FNFe.infNFeSupl.Ler().qrCode)) {
    TJson supl = TJson::Object();
    JTexto(supl, "qrCode", FNFe.infNFeSupl.Ler().qrCode);
    JTexto(supl, "urlChave", FNFe.infNFeSupl.Ler().urlChave);
    nfe.Set("infNFeSupl", supl);
  }
  TJson raiz = TJson::Object();
  raiz.Set("NFe", nfe);
  return raiz.Dump();
}

// ---- Identification ------------------------------------------------------------------------

void TNFeJSONWriter::Gerar_ide(TJson& infNFe) const {
  const TIde& i = FNFe.Ide;
  TJson o = TJson::Object();
  JInteiro(o, "cUF", i.cUF);
  JInteiro(o, "cNF", i.cNF);
  JTexto(o, "natOp", i.natOp);
  JTexto(o, "indPag", IndicadorPagamentoToStrEx(i.indPag));
  JInteiro(o, "mod", i.modelo);
  JInteiro(o, "serie", i.serie);
  JInteiro(o, "nNF", i.nNF);
  JDataHora(o, "dhEmi", i.dEmi);
  JDataHora(o, "dhSaiEnt", i.dSaiEnt);
  JTexto(o, "tpNF", dfe::TipoNFeToStr(i.tpNF));
  JTexto(o, "idDest", DestinoOperacaoToStr(i.idDest));
  JInteiro(o, "cMunFG", i.cMunFG);
  JInteiro(o, "cMunFGIBS", i.cMunFGIBS);
  JTexto(o, "tpImp", dfe::TipoImpressaoToStr(i.tpImp));
  JTexto(o, "tpEmis", dfe::TipoEmissaoToStr(i.tpEmis));
  JInteiro(o, "cDV", i.cDV);
  JTexto(o, "tpAmb", dfe::TipoAmbienteToStr(i.tpAmb));
  JTexto(o, "finNFe", FinalidadeNFeToStr(i.finNFe));
  JTexto(o, "tpNFDebito", dfe::TpNFDebitoToStr(i.tpNFDebito));
  JTexto(o, "tpNFCredito", TpNFCreditoToStr(i.tpNFCredito));
  JTexto(o, "indFinal", ConsumidorFinalToStr(i.indFinal));
  JTexto(o, "indPres", PresencaCompradorToStr(i.indPres));
  JTexto(o, "indIntermed", IndIntermedToStr(i.indIntermed));
  JTexto(o, "procEmi", dfe::ProcessoEmissaoToStr(i.procEmi));
  JTexto(o, "verProc", i.verProc);
  JDataHora(o, "dhCont", i.dhCont);
  JTexto(o, "xJust", i.xJust);
  JTexto(o, "cIndOp", i.cIndOp);
  if (i.NFref.Count() > 0) {
    TJson refs = TJson::Array();
    for (const TNFrefCollectionItem& r : i.NFref) {
      TJson e = TJson::Object();
      if (Preenchido(r.refNFe)) {
        JTexto(e, "refNFe", r.refNFe);
      } else if (Preenchido(r.refNFeSig)) {
        JTexto(e, "refNFeSig", r.refNFeSig);
      } else if (Preenchido(r.refCTe)) {
        JTexto(e, "refCTe", r.refCTe);
      } else if (r.RefNF.nNF >= 1 && r.RefNF.cUF >= 1) {
        TJson nf = TJson::Object();
        JTexto(nf, "AAMM", r.RefNF.AAMM);
        JTexto(nf, "CNPJ", r.RefNF.CNPJ);
        JInteiro(nf, "cUF", r.RefNF.cUF);
        JInteiro(nf, "modelo", r.RefNF.modelo);
        JInteiro(nf, "nNF", r.RefNF.nNF);
        JInteiro(nf, "serie", r.RefNF.serie);
        e.Set("refNF", nf);
      } else if (r.RefNFP.nNF >= 1 && r.RefNFP.cUF >= 1) {
        TJson nfp = TJson::Object();
        JInteiro(nfp, "nNF", r.RefNFP.nNF);
        JTexto(nfp, "modelo", r.RefNFP.modelo);
        JInteiro(nfp, "cUF", r.RefNFP.cUF);
        JTexto(nfp, "AAMM", r.RefNFP.AAMM);
        JTexto(nfp, "CNPJCPF", r.RefNFP.CNPJCPF);
        JTexto(nfp, "IE", r.RefNFP.IE);
        JInteiro(nfp, "serie", r.RefNFP.serie);
        e.Set("refNFP", nfp);
      } else if (Preenchido(r.RefECF.nECF)) {
        TJson ecf = TJson::Object();
        JTexto(ecf, "modelo", ECFModRefToStr(r.RefECF.modelo));
        JTexto(ecf, "nCOO", r.RefECF.nCOO);
        JTexto(ecf, "nECF", r.RefECF.nECF);
        e.Set("refECF", ecf);
      } else {
        continue;
      }
      refs.Add(e);
    }
    o.Set("NFref", refs);
  }
  Gerar_gCompraGov(o, i);
  infNFe.Set("ide", o);
}

// ---- Parties and places --------------------------------------------------------------------

void TNFeJSONWriter::Gerar_emit(TJson& infNFe) const {
  const TEmit& e = FNFe.Emit;
  TJson o = TJson::Object();
  JCNPJCPF(o, e.CNPJCPF);
  JTexto(o, "xNome", e.xNome);
  JTexto(o, "xFant", e.xFant);
  JTexto(o, "IE", e.IE);
  JTexto(o, "IEST", e.IEST);
  JTexto(o, "IM", e.IM);
  JTexto(o, "CNAE", e.CNAE);
  JTexto(o, "CRT", CRTToStr(e.CRT));
  JTexto(o, "ISUFEmit", e.ISUFEmit);
  TJson ender = TJson::Object();
  Endereco(ender, e.EnderEmit);
  o.Set("enderEmit", ender);
  infNFe.Set("emit", o);
}

void TNFeJSONWriter::Gerar_avulsa(TJson& infNFe) const {
  const TAvulsa& a = FNFe.Avulsa;
  if (!Preenchido(a.CNPJ)) return;
  TJson o = TJson::Object();
  JTexto(o, "CNPJ", a.CNPJ);
  JTexto(o, "xOrgao", a.xOrgao);
  JTexto(o, "matr", a.matr);
  JTexto(o, "xAgente", a.xAgente);
  JTexto(o, "fone", a.fone);
  JTexto(o, "UF", a.UF);
  JTexto(o, "nDAR", a.nDAR);
  JData(o, "dEmi", a.dEmi);
  JValor(o, "vDAR", a.vDAR);
  JTexto(o, "repEmi", a.repEmi);
  JData(o, "dPag", a.dPag);
  infNFe.Set("avulsa", o);
}

void TNFeJSONWriter::Gerar_dest(TJson& infNFe) const {
  const TDest& d = FNFe.Dest;
  // A recipient known by its document alone (a consumer identified by CPF) is a recipient.
  if (!Preenchido(d.xNome) && !Preenchido(d.CNPJCPF) && !Preenchido(d.idEstrangeiro)) return;
  TJson o = TJson::Object();
  JCNPJCPF(o, d.CNPJCPF);
  JTexto(o, "idEstrangeiro", d.idEstrangeiro);
  JTexto(o, "xNome", d.xNome);
  JTexto(o, "indIEDest", dfe::IndIEDestToStr(d.indIEDest));
  JTexto(o, "IE", d.IE);
  JTexto(o, "ISUF", d.ISUF);
  JTexto(o, "IM", d.IM);
  JTexto(o, "email", d.Email);
  TJson ender = TJson::Object();
  Endereco(ender, d.EnderDest);
  o.Set("enderDest", ender);
  infNFe.Set("dest", o);
}

void TNFeJSONWriter::Gerar_retiradaEntrega(TJson& infNFe) const {
  Local(infNFe, "retirada", FNFe.Retirada);
  Local(infNFe, "entrega", FNFe.Entrega);
}

void TNFeJSONWriter::Gerar_autXML(TJson& infNFe) const {
  if (FNFe.autXML.Count() == 0) return;
  TJson lista = TJson::Array();
  for (const TautXMLCollectionItem& a : FNFe.autXML) {
    TJson e = TJson::Object();
    JCNPJCPF(e, a.CNPJCPF);
    lista.Add(e);
  }
  infNFe.Set("autXML", lista);
}

// ---- Totals --------------------------------------------------------------------------------

void TNFeJSONWriter::Gerar_total(TJson& infNFe) const {
  const TTotal& t = FNFe.Total;
  TJson o = TJson::Object();
  const TICMSTot& i = t.ICMSTot;
  if (i.vNF != rtl::Currency()) {
    TJson icms = TJson::Object();
    JValor(icms, "vBC", i.vBC);
    JValor(icms, "vICMS", i.vICMS);
    JValor(icms, "vICMSDeson", i.vICMSDeson);
    JValor(icms, "vFCPUFDest", i.vFCPUFDest);
    JValor(icms, "vICMSUFDest", i.vICMSUFDest);
    JValor(icms, "vICMSUFRemet", i.vICMSUFRemet);
    JValor(icms, "vFCP", i.vFCP);
    JValor(icms, "vBCST", i.vBCST);
    JValor(icms, "vST", i.vST);
    JValor(icms, "vFCPST", i.vFCPST);
    JValor(icms, "vFCPSTRet", i.vFCPSTRet);
    JValor(icms, "qBCMono", i.qBCMono);
    JValor(icms, "vICMSMono", i.vICMSMono);
    JValor(icms, "qBCMonoReten", i.qBCMonoReten);
    JValor(icms, "vICMSMonoReten", i.vICMSMonoReten);
    JValor(icms, "qBCMonoRet", i.qBCMonoRet);
    JValor(icms, "vICMSMonoRet", i.vICMSMonoRet);
    JValor(icms, "vProd", i.vProd);
    JValor(icms, "vFrete", i.vFrete);
    JValor(icms, "vSeg", i.vSeg);
    JValor(icms, "vDesc", i.vDesc);
    JValor(icms, "vII", i.vII);
    JValor(icms, "vIPI", i.vIPI);
    JValor(icms, "vIPIDevol", i.vIPIDevol);
    JValor(icms, "vPIS", i.vPIS);
    JValor(icms, "vCOFINS", i.vCOFINS);
    JValor(icms, "vOutro", i.vOutro);
    JValor(icms, "vNF", i.vNF);
    JValor(icms, "vTotTrib", i.vTotTrib);
    o.Set("ICMSTot", icms);
  }
  const TISSQNtot& s = t.ISSQNtot;
  if (s.vServ != rtl::Currency()) {
    TJson iss = TJson::Object();
    JValor(iss, "vServ", s.vServ);
    JValor(iss, "vBC", s.vBC);
    JValor(iss, "vISS", s.vISS);
    JValor(iss, "vPIS", s.vPIS);
    JValor(iss, "vCOFINS", s.vCOFINS);
    JData(iss, "dCompet", s.dCompet);
    JValor(iss, "vDeducao", s.vDeducao);
    JValor(iss, "vOutro", s.vOutro);
    JValor(iss, "vDescIncond", s.vDescIncond);
    JValor(iss, "vDescCond", s.vDescCond);
    JValor(iss, "vISSRet", s.vISSRet);
    if (s.cRegTrib != dfe::RTISSNenhum) JTexto(iss, "cRegTrib", dfe::RegTribISSQNToStr(s.cRegTrib));
    o.Set("ISSQNtot", iss);
  }
  const TretTrib& r = t.retTrib;
  // Any of the seven withholdings makes the group: the first alone would drop the others.
  if (AlgumNaoZero({r.vRetPIS, r.vRetCOFINS, r.vRetCSLL, r.vBCIRRF, r.vIRRF, r.vBCRetPrev,
                     r.vRetPrev})) {
    TJson ret = TJson::Object();
    JValor(ret, "vRetPIS", r.vRetPIS);
    JValor(ret, "vRetCOFINS", r.vRetCOFINS);
    JValor(ret, "vRetCSLL", r.vRetCSLL);
    JValor(ret, "vBCIRRF", r.vBCIRRF);
    JValor(ret, "vIRRF", r.vIRRF);
    JValor(ret, "vBCRetPrev", r.vBCRetPrev);
    JValor(ret, "vRetPrev", r.vRetPrev);
    o.Set("retTrib", ret);
  }
  Gerar_IBSCBSTot(o, t);
  JReal(o, "vNFTot", t.vNFTot);
  infNFe.Set("total", o);
}

// ---- Transport, billing and payment --------------------------------------------------------

void TNFeJSONWriter::Gerar_transp(TJson& infNFe) const {
  const TTransp& t = FNFe.Transp;
  TJson o = TJson::Object();
  JTexto(o, "modFrete", ModalidadeFreteToStr(t.modFrete));
  if (Preenchido(t.Transporta->CNPJCPF) || Preenchido(t.Transporta->xNome)) {
    TJson tr = TJson::Object();
    JCNPJCPF(tr, t.Transporta->CNPJCPF);
    JTexto(tr, "xNome", t.Transporta->xNome);
    JTexto(tr, "IE", t.Transporta->IE);
    JTexto(tr, "xEnder", t.Transporta->xEnder);
    JTexto(tr, "xMun", t.Transporta->xMun);
    JTexto(tr, "UF", t.Transporta->UF);
    o.Set("transporta", tr);
  }
  if (t.retTransp->vServ != rtl::Currency()) {
    TJson ret = TJson::Object();
    JValor(ret, "vServ", t.retTransp->vServ);
    JValor(ret, "vBCRet", t.retTransp->vBCRet);
    JValor(ret, "pICMSRet", t.retTransp->pICMSRet);
    JValor(ret, "vICMSRet", t.retTransp->vICMSRet);
    JTexto(ret, "CFOP", t.retTransp->CFOP);
    JInteiro(ret, "cMunFG", t.retTransp->cMunFG);
    o.Set("retTransp", ret);
  }
  const auto veiculo = [](const TVeiculo& v) {
    TJson e = TJson::Object();
    JTexto(e, "placa", v.placa);
    JTexto(e, "UF", v.UF);
    JTexto(e, "RNTC", v.RNTC);
    return e;
  };
  if (Preenchido(t.veicTransp->placa)) o.Set("veicTransp", veiculo(t.veicTransp));
  if (t.Reboque.Count() > 0) {
    TJson lista = TJson::Array();
    for (const TReboqueCollectionItem& r : t.Reboque) lista.Add(veiculo(r));
    o.Set("reboque", lista);
  }
  JTexto(o, "vagao", t.vagao);
  JTexto(o, "balsa", t.balsa);
  if (t.Vol.Count() > 0) {
    TJson lista = TJson::Array();
    for (const TVolCollectionItem& v : t.Vol) {
      TJson e = TJson::Object();
      JInteiro(e, "qVol", v.qVol);
      JTexto(e, "esp", v.esp);
      JTexto(e, "marca", v.marca);
      JTexto(e, "nVol", v.nVol);
      JValor(e, "pesoL", v.pesoL);
      JValor(e, "pesoB", v.pesoB);
      if (v.Lacres.Count() > 0) {
        TJson lacres = TJson::Array();
        for (const TLacresCollectionItem& l : v.Lacres) {
          TJson lacre = TJson::Object();
          JTexto(lacre, "nLacre", l.nLacre);
          lacres.Add(lacre);
        }
        e.Set("lacres", lacres);
      }
      lista.Add(e);
    }
    o.Set("vol", lista);
  }
  infNFe.Set("transp", o);
}

void TNFeJSONWriter::Gerar_cobr(TJson& infNFe) const {
  const TCobr& c = FNFe.Cobr;
  const bool fatura = Preenchido(c.Fat.nFat) || c.Fat.vOrig > rtl::Currency() ||
                      c.Fat.vDesc > rtl::Currency() || c.Fat.vLiq > rtl::Currency();
  if (!fatura && c.Dup.Count() == 0) return;
  TJson o = TJson::Object();
  // An invoice without a number still has its amounts.
  if (fatura) {
    TJson fat = TJson::Object();
    JTexto(fat, "nFat", c.Fat.nFat);
    JValor(fat, "vOrig", c.Fat.vOrig);
    JValor(fat, "vDesc", c.Fat.vDesc);
    JValor(fat, "vLiq", c.Fat.vLiq);
    o.Set("fat", fat);
  }
  if (c.Dup.Count() > 0) {
    TJson lista = TJson::Array();
    for (const TDupCollectionItem& d : c.Dup) {
      TJson e = TJson::Object();
      JTexto(e, "nDup", d.nDup);
      JData(e, "dVenc", d.dVenc);
      JValor(e, "vDup", d.vDup);
      lista.Add(e);
    }
    o.Set("dup", lista);
  }
  infNFe.Set("cobr", o);
}

void TNFeJSONWriter::Gerar_pag(TJson& infNFe) const {
  const TpagCollection& pag = FNFe.pag;
  if (pag.Count() == 0) return;
  TJson o = TJson::Object();
  JValor(o, "vTroco", pag.vTroco);
  TJson lista = TJson::Array();
  for (const TpagCollectionItem& p : pag) {
    TJson e = TJson::Object();
    JTexto(e, "indPag", IndicadorPagamentoToStrEx(p.indPag));
    JTexto(e, "tPag", FormaPagamentoToStr(p.tPag));
    if (Preenchido(p.xPag)) JTexto(e, "xPag", p.xPag);
    JValor(e, "vPag", p.vPag);
    if (p.dPag > 0) JDataHora(e, "dPag", p.dPag);
    JTexto(e, "CNPJPag", p.CNPJPag);
    JTexto(e, "UFPag", p.UFPag);
    if (p.tpIntegra != dfe::tiNaoInformado) {
      TJson card = TJson::Object();
      JTexto(card, "tpIntegra", dfe::TpIntegraToStr(p.tpIntegra));
      JTexto(card, "CNPJ", p.CNPJ);
      JTexto(card, "tBand", BandeiraCartaoToStr(p.tBand));
      JTexto(card, "cAut", p.cAut);
      JTexto(card, "CNPJReceb", p.CNPJReceb);
      JTexto(card, "idTermPag", p.idTermPag);
      e.Set("card", card);
    }
    lista.Add(e);
  }
  o.Set("detPag", lista);
  infNFe.Set("pag", o);
}

// ---- Additional information and the closing groups ----------------------------------------

void TNFeJSONWriter::Gerar_infAdic(TJson& infNFe) const {
  if (Preenchido(FNFe.infIntermed.Ler().CNPJ)) {
    TJson o = TJson::Object();
    JTexto(o, "CNPJ", FNFe.infIntermed.Ler().CNPJ);
    JTexto(o, "idCadIntTran", FNFe.infIntermed.Ler().idCadIntTran);
    infNFe.Set("infIntermed", o);
  }
  const TInfAdic& a = FNFe.InfAdic;
  if (!Preenchido(a.infAdFisco) && !Preenchido(a.infCpl) && a.obsCont.Count() == 0 &&
      a.obsFisco.Count() == 0 && a.procRef.Count() == 0)
    return;
  TJson o = TJson::Object();
  JTexto(o, "infAdFisco", a.infAdFisco);
  JTexto(o, "infCpl", a.infCpl);
  const auto observacoes = [&](const char* nome, const auto& lista) {
    if (lista.Count() == 0) return;
    TJson array = TJson::Array();
    for (const auto& obs : lista) {
      TJson e = TJson::Object();
      JTexto(e, "xCampo", obs.xCampo);
      JTexto(e, "xTexto", obs.xTexto);
      array.Add(e);
    }
    o.Set(nome, array);
  };
  observacoes("obsCont", a.obsCont);
  observacoes("obsFisco", a.obsFisco);
  if (a.procRef.Count() > 0) {
    TJson array = TJson::Array();
    for (const TprocRefCollectionItem& p : a.procRef) {
      TJson e = TJson::Object();
      JTexto(e, "nProc", p.nProc);
      JTexto(e, "indProc", IndicadorProcessoToStr(p.indProc));
      JTexto(e, "tpAto", TpAtoToStr(p.tpAto));
      array.Add(e);
    }
    o.Set("procRef", array);
  }
  infNFe.Set("infAdic", o);
}

void TNFeJSONWriter::Gerar_complementos(TJson& infNFe) const {
  const TExporta& x = FNFe.exporta;
  // Layout 4.00 names the state of departure UFSaidaPais; both forms are carried.
  if (Preenchido(x.UFembarq) || Preenchido(x.UFSaidaPais)) {
    TJson o = TJson::Object();
    JTexto(o, "UFEmbarq", x.UFembarq);
    JTexto(o, "xLocEmbarq", x.xLocEmbarq);
    JTexto(o, "UFSaidaPais", x.UFSaidaPais);
    JTexto(o, "xLocExporta", x.xLocExporta);
    JTexto(o, "xLocDespacho", x.xLocDespacho);
    infNFe.Set("exporta", o);
  }
  const TCompra& c = FNFe.compra;
  if (Preenchido(c.xNEmp) || Preenchido(c.xPed) || Preenchido(c.xCont)) {
    TJson o = TJson::Object();
    JTexto(o, "xNEmp", c.xNEmp);
    JTexto(o, "xPed", c.xPed);
    JTexto(o, "xCont", c.xCont);
    infNFe.Set("compra", o);
  }
  const Tcana& cana = FNFe.cana;
  if (Preenchido(cana.safra)) {
    TJson o = TJson::Object();
    JTexto(o, "safra", cana.safra);
    JTexto(o, "ref", cana.ref);
    JReal(o, "qTotMes", cana.qTotMes);
    JReal(o, "qTotAnt", cana.qTotAnt);
    JReal(o, "qTotGer", cana.qTotGer);
    JValor(o, "vFor", cana.vFor);
    JValor(o, "vTotDed", cana.vTotDed);
    JValor(o, "vLiqFor", cana.vLiqFor);
    if (cana.fordia.Count() > 0) {
      TJson array = TJson::Array();
      for (const TForDiaCollectionItem& f : cana.fordia) {
        TJson e = TJson::Object();
        JInteiro(e, "dia", f.dia);
        JReal(e, "qtde", f.qtde);
        array.Add(e);
      }
      o.Set("forDia", array);
    }
    if (cana.deduc.Count() > 0) {
      TJson array = TJson::Array();
      for (const TDeducCollectionItem& d : cana.deduc) {
        TJson e = TJson::Object();
        JTexto(e, "xDed", d.xDed);
        JValor(e, "vDed", d.vDed);
        array.Add(e);
      }
      o.Set("deduc", array);
    }
    infNFe.Set("cana", o);
  }
  const TinfRespTec& r = FNFe.infRespTec;
  if (Preenchido(r.CNPJ)) {
    TJson o = TJson::Object();
    JTexto(o, "CNPJ", r.CNPJ);
    JTexto(o, "xContato", r.xContato);
    JTexto(o, "email", r.email);
    JTexto(o, "fone", r.fone);
    JInteiro(o, "idCSRT", r.idCSRT);
    JTexto(o, "hashCSRT", r.hashCSRT);
    infNFe.Set("infRespTec", o);
  }
  const Tagropecuario& agro = FNFe.agropecuario;
  if (agro.defensivo.Count() > 0 || Preenchido(agro.guiaTransito.nGuia)) {
    TJson o = TJson::Object();
    if (agro.defensivo.Count() > 0) {
      TJson array = TJson::Array();
      for (const TdefensivoCollectionItem& d : agro.defensivo) {
        TJson e = TJson::Object();
        JTexto(e, "nReceituario", d.nReceituario);
        JTexto(e, "CPFRespTec", d.CPFRespTec);
        array.Add(e);
      }
      o.Set("defensivo", array);
    }
    const TguiaTransito& g = agro.guiaTransito;
    if (Preenchido(g.nGuia)) {
      TJson guia = TJson::Object();
      JTexto(guia, "UFGuia", g.UFGuia);
      JTexto(guia, "tpGuia", TpGuiaToStr(g.tpGuia));
      JTexto(guia, "serieGuia", g.serieGuia);
      JTexto(guia, "nGuia", g.nGuia);
      o.Set("guiaTransito", guia);
    }
    infNFe.Set("agropecuario", o);
  }
}

}  // namespace nfe

#include "fiscal/nfe/intercambio/nfe_ini_writer.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/notas_fiscais_owner.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using intercambio::ExigirNumeracao;
using intercambio::Numerada;
using intercambio::TEscritorIni;

namespace {

using intercambio::Preenchido;

}  // namespace

std::string TNFeIniWriter::GravarIni() {
  SetModelosDFe(modeloDF_ == moNFCe ? dfe::mdfNFCe : dfe::mdfNFe);
  SettpNFDebito(nfe_.Ide.tpNFDebito);
  if (!dfe::ChaveAcessoValida(nfe_.infNFe.ID))
    throw ERUViNFeException("NFe Inconsistente para gerar INI. Chave Inválida.");

  rtl::TMemIniFile ini;
  const TEscritorIni w(ini);
  w.Texto("infNFe", "ID", nfe_.infNFe.ID);
  w.Real("infNFe", "Versao", nfe_.infNFe.Versao);
  Gerar_Identificacao(w);
  Gerar_NFRef(w);
  Gerar_Emitente(w);
  Gerar_Avulsa(w);
  Gerar_Destinatario(w);
  Gerar_Local(w, "Retirada", nfe_.Retirada);
  Gerar_Local(w, "Entrega", nfe_.Entrega);
  GravarItens(w);
  Gerar_Total(w);
  Gerar_autXML(w);
  Gerar_Transporte(w);
  Gerar_Cobranca(w);
  Gerar_Pagamentos(w);
  Gerar_InfAdic(w);
  Gerar_Complementos(w);
  Gerar_procNFe(w);
  return intercambio::TextoIni(ini);
}

// ---- Identification ------------------------------------------------------------------------

void TNFeIniWriter::Gerar_Identificacao(const TEscritor& w) const {
  const TIde& ide = nfe_.Ide;
  const std::string sec = "Identificacao";
  w.Inteiro(sec, "cUF", ide.cUF);
  w.Inteiro(sec, "cNF", ide.cNF);
  w.Texto(sec, "natOp", ide.natOp);
  w.Texto(sec, "indPag", IndicadorPagamentoToStrEx(ide.indPag));
  w.Inteiro(sec, "Modelo", ide.modelo);
  w.Inteiro(sec, "Serie", ide.serie);
  w.Inteiro(sec, "nNF", ide.nNF);
  w.DataHora(sec, "dhEmi", ide.dEmi);
  w.DataHora(sec, "dhSaiEnt", ide.dSaiEnt);
  w.Data(sec, "dPrevEntrega", ide.dPrevEntrega);
  w.Texto(sec, "tpNF", dfe::TipoNFeToStr(ide.tpNF));
  w.Texto(sec, "idDest", DestinoOperacaoToStr(ide.idDest));
  w.Inteiro(sec, "cMunFG", ide.cMunFG);
  w.Texto(sec, "tpAmb", dfe::TipoAmbienteToStr(ide.tpAmb));
  w.Texto(sec, "tpImp", dfe::TipoImpressaoToStr(ide.tpImp));
  w.Texto(sec, "tpemis", dfe::TipoEmissaoToStr(ide.tpEmis));
  w.Texto(sec, "finNFe", FinalidadeNFeToStr(ide.finNFe));
  w.Texto(sec, "indFinal", ConsumidorFinalToStr(ide.indFinal));
  w.Texto(sec, "indPres", PresencaCompradorToStr(ide.indPres));
  w.Texto(sec, "indIntermed", IndIntermedToStr(ide.indIntermed));
  w.Texto(sec, "procEmi", dfe::ProcessoEmissaoToStr(ide.procEmi));
  w.Texto(sec, "verProc", ide.verProc);
  // Day first in a fixed pattern, as the form has always written it.
  w.Texto(sec, "dhCont",
          rtl::FormatDateTime("dd'/'mm'/'yyyy hh':'nn':'ss", ide.dhCont, intercambio::Regional()));
  w.Texto(sec, "xJust", ide.xJust);
  w.Inteiro(sec, "cMunFGIBS", ide.cMunFGIBS);
  w.Texto(sec, "tpNFDebito", dfe::TpNFDebitoToStr(ide.tpNFDebito));
  w.Texto(sec, "tpNFCredito", TpNFCreditoToStr(ide.tpNFCredito));
  w.Texto(sec, "cIndOp", ide.cIndOp);
  Gerar_gCompraGov(w.Ini(), ide.gCompraGov);
  Gerar_gPagAntecipado(w.Ini(), ide.gPagAntecipado);
}

void TNFeIniWriter::Gerar_NFRef(const TEscritor& w) const {
  // Entries with none of the deciding fields are left out; the others are numbered without
  // a gap, since the reader stops at the first missing number.
  int numero = 0;
  for (const TNFrefCollectionItem& ref : nfe_.Ide.NFref) {
    const auto secao = [&] { return Numerada("NFRef", numero); };
    if (Preenchido(ref.refNFe)) {
      ++numero;
      w.Texto(secao(), "Tipo", "NFe");
      w.Texto(secao(), "refNFe", ref.refNFe);
    } else if (Preenchido(ref.refNFeSig)) {
      ++numero;
      w.Texto(secao(), "Tipo", "NFe");
      w.Texto(secao(), "refNFeSig", ref.refNFeSig);
    } else if (Preenchido(ref.RefNF.CNPJ)) {
      ++numero;
      const std::string sec = secao();
      w.Texto(sec, "Tipo", "NF");
      w.Inteiro(sec, "cUF", ref.RefNF.cUF);
      w.Texto(sec, "AAMM", ref.RefNF.AAMM);
      w.Texto(sec, "CNPJ", ref.RefNF.CNPJ);
      w.Inteiro(sec, "Modelo", ref.RefNF.modelo);
      w.Inteiro(sec, "Serie", ref.RefNF.serie);
      w.Inteiro(sec, "nNF", ref.RefNF.nNF);
    } else if (Preenchido(ref.RefNFP.CNPJCPF)) {
      ++numero;
      const std::string sec = secao();
      w.Texto(sec, "Tipo", "NFP");
      w.Inteiro(sec, "cUF", ref.RefNFP.cUF);
      w.Texto(sec, "AAMM", ref.RefNFP.AAMM);
      w.Texto(sec, "CNPJ", ref.RefNFP.CNPJCPF);
      w.Texto(sec, "IE", ref.RefNFP.IE);
      w.Texto(sec, "Modelo", ref.RefNFP.modelo);
      w.Inteiro(sec, "Serie", ref.RefNFP.serie);
      w.Inteiro(sec, "nNF", ref.RefNFP.nNF);
    } else if (Preenchido(ref.refCTe)) {
      ++numero;
      w.Texto(secao(), "Tipo", "CTe");
      w.Texto(secao(), "refCTe", ref.refCTe);
    } else if (Preenchido(ref.RefECF.nCOO)) {
      ++numero;
      const std::string sec = secao();
      w.Texto(sec, "Tipo", "ECF");
      // Under the name the reader takes: "modelo" would come back as no model.
      w.Texto(sec, "mod", ECFModRefToStr(ref.RefECF.modelo));
      w.Texto(sec, "nECF", ref.RefECF.nECF);
      w.Texto(sec, "nCOO", ref.RefECF.nCOO);
    }
  }
}

// ---- Parties and places --------------------------------------------------------------------

void TNFeIniWriter::Gerar_Endereco(const TEscritor& w, const std::string& sec,
                                   const TEndereco& e) const {
  w.Texto(sec, "xLgr", e.xLgr);
  w.Texto(sec, "nro", e.nro);
  w.Texto(sec, "xCpl", e.xCpl);
  w.Texto(sec, "xBairro", e.xBairro);
  w.Inteiro(sec, "cMun", e.cMun);
  w.Texto(sec, "xMun", e.xMun);
  w.Texto(sec, "UF", e.UF);
  w.Inteiro(sec, "CEP", e.CEP);
  w.Inteiro(sec, "cPais", e.cPais);
  w.Texto(sec, "xPais", e.xPais);
  w.Texto(sec, "Fone", e.fone);
}

void TNFeIniWriter::Gerar_Emitente(const TEscritor& w) const {
  const TEmit& emit = nfe_.Emit;
  const std::string sec = "Emitente";
  w.Texto(sec, "CNPJCPF", emit.CNPJCPF);
  w.Texto(sec, "xNome", emit.xNome);
  w.Texto(sec, "xFant", emit.xFant);
  w.Texto(sec, "IE", emit.IE);
  w.Texto(sec, "IEST", emit.IEST);
  w.Texto(sec, "IM", emit.IM);
  w.Texto(sec, "CNAE", emit.CNAE);
  w.Texto(sec, "CRT", CRTToStr(emit.CRT));
  w.Texto(sec, "ISUFEmit", emit.ISUFEmit);
  Gerar_Endereco(w, sec, emit.EnderEmit);
}

void TNFeIniWriter::Gerar_Avulsa(const TEscritor& w) const {
  const TAvulsa& a = nfe_.Avulsa;
  if (a.CNPJ.empty()) return;
  const std::string sec = "Avulsa";
  w.Texto(sec, "CNPJ", a.CNPJ);
  w.Texto(sec, "xOrgao", a.xOrgao);
  w.Texto(sec, "matr", a.matr);
  w.Texto(sec, "xAgente", a.xAgente);
  w.Texto(sec, "fone", a.fone);
  w.Texto(sec, "UF", a.UF);
  w.Texto(sec, "nDAR", a.nDAR);
  w.Data(sec, "dEmi", a.dEmi);
  w.Valor(sec, "vDAR", a.vDAR);
  w.Texto(sec, "repEmi", a.repEmi);
  w.Data(sec, "dPag", a.dPag);
}

void TNFeIniWriter::Gerar_Destinatario(const TEscritor& w) const {
  const TDest& dest = nfe_.Dest;
  const std::string sec = "Destinatario";
  if (!dest.idEstrangeiro.empty()) w.Texto(sec, "idEstrangeiro", dest.idEstrangeiro);
  w.Texto(sec, "CNPJCPF", dest.CNPJCPF);
  w.Texto(sec, "xNome", dest.xNome);
  w.Texto(sec, "indIEDest", dfe::IndIEDestToStr(dest.indIEDest));
  w.Texto(sec, "IE", dest.IE);
  w.Texto(sec, "ISUF", dest.ISUF);
  w.Texto(sec, "IM", dest.IM);
  w.Texto(sec, "Email", dest.Email);
  Gerar_Endereco(w, sec, dest.EnderDest);
}

void TNFeIniWriter::Gerar_Local(const TEscritor& w, const char* secao,
                                const TLocalRetiradaEntrega& local) const {
  if (local.CNPJCPF.empty()) return;
  const std::string sec = secao;
  w.Texto(sec, "CNPJCPF", local.CNPJCPF);
  w.Texto(sec, "xNome", local.xNome);
  w.Texto(sec, "xLgr", local.xLgr);
  w.Texto(sec, "nro", local.nro);
  w.Texto(sec, "xCpl", local.xCpl);
  w.Texto(sec, "xBairro", local.xBairro);
  w.Inteiro(sec, "cMun", local.cMun);
  w.Texto(sec, "xMun", local.xMun);
  w.Texto(sec, "UF", local.UF);
  w.Inteiro(sec, "CEP", local.CEP);
  w.Inteiro(sec, "cPais", local.cPais);
  w.Texto(sec, "xPais", local.xPais);
  w.Texto(sec, "fone", local.fone);
  w.Texto(sec, "email", local.Email);
  w.Texto(sec, "IE", local.IE);
}

void TNFeIniWriter::Gerar_autXML(const TEscritor& w) const {
  for (int i = 0; i < nfe_.autXML.Count(); ++i)
    w.Texto(Numerada("autXML", i + 1, 2), "CNPJCPF", nfe_.autXML.Items(i).CNPJCPF);
}

// ---- Totals --------------------------------------------------------------------------------

void TNFeIniWriter::Gerar_Total(const TEscritor& w) const {
  const TICMSTot& t = nfe_.Total.ICMSTot;
  const std::string sec = "Total";
  w.Valor(sec, "vBC", t.vBC);
  w.Valor(sec, "vICMS", t.vICMS);
  w.Valor(sec, "vICMSDeson", t.vICMSDeson);
  w.Valor(sec, "vFCP", t.vFCP);
  w.Valor(sec, "vICMSUFDest", t.vICMSUFDest);
  w.Valor(sec, "vICMSUFRemet", t.vICMSUFRemet);
  w.Valor(sec, "vFCPUFDest", t.vFCPUFDest);
  w.Valor(sec, "vBCST", t.vBCST);
  w.Valor(sec, "vST", t.vST);
  w.Valor(sec, "vFCPST", t.vFCPST);
  w.Valor(sec, "vFCPSTRet", t.vFCPSTRet);
  w.Valor(sec, "qBCMono", t.qBCMono);
  w.Valor(sec, "vICMSMono", t.vICMSMono);
  w.Valor(sec, "qBCMonoReten", t.qBCMonoReten);
  w.Valor(sec, "vICMSMonoReten", t.vICMSMonoReten);
  w.Valor(sec, "qBCMonoRet", t.qBCMonoRet);
  w.Valor(sec, "vICMSMonoRet", t.vICMSMonoRet);
  w.Valor(sec, "vProd", t.vProd);
  w.Valor(sec, "vFrete", t.vFrete);
  w.Valor(sec, "vSeg", t.vSeg);
  w.Valor(sec, "vDesc", t.vDesc);
  w.Valor(sec, "vII", t.vII);
  w.Valor(sec, "vIPI", t.vIPI);
  w.Valor(sec, "vIPIDevol", t.vIPIDevol);
  w.Valor(sec, "vPIS", t.vPIS);
  w.Valor(sec, "vCOFINS", t.vCOFINS);
  w.Valor(sec, "vOutro", t.vOutro);
  w.Valor(sec, "vNF", t.vNF);
  w.Valor(sec, "vTotTrib", t.vTotTrib);
  w.Real(sec, "vNFTot", nfe_.Total.vNFTot);
  Gerar_ISTot(w.Ini(), nfe_.Total.ISTot);
  Gerar_IBSCBSTot(w.Ini(), nfe_.Total.IBSCBSTot);

  const TISSQNtot& s = nfe_.Total.ISSQNtot;
  const std::string iss = "ISSQNtot";
  w.Valor(iss, "vServ", s.vServ);
  w.Valor(iss, "vBC", s.vBC);
  w.Valor(iss, "vISS", s.vISS);
  w.Valor(iss, "vPIS", s.vPIS);
  w.Valor(iss, "vCOFINS", s.vCOFINS);
  w.DataHora(iss, "dCompet", s.dCompet);
  w.Valor(iss, "vDeducao", s.vDeducao);
  w.Valor(iss, "vOutro", s.vOutro);
  w.Valor(iss, "vDescIncond", s.vDescIncond);
  w.Valor(iss, "vDescCond", s.vDescCond);
  w.Valor(iss, "vISSRet", s.vISSRet);
  w.Texto(iss, "cRegTrib", dfe::RegTribISSQNToStr(s.cRegTrib));

  const TretTrib& r = nfe_.Total.retTrib;
  const std::string ret = "retTrib";
  w.Valor(ret, "vRetPIS", r.vRetPIS);
  w.Valor(ret, "vRetCOFINS", r.vRetCOFINS);
  w.Valor(ret, "vRetCSLL", r.vRetCSLL);
  w.Valor(ret, "vBCIRRF", r.vBCIRRF);
  w.Valor(ret, "vIRRF", r.vIRRF);
  w.Valor(ret, "vBCRetPrev", r.vBCRetPrev);
  w.Valor(ret, "vRetPrev", r.vRetPrev);
}

// ---- Transport, billing and payment --------------------------------------------------------

void TNFeIniWriter::Gerar_Transporte(const TEscritor& w) const {
  const TTransp& t = nfe_.Transp;
  const std::string sec = "Transportador";
  w.Texto(sec, "modFrete", ModalidadeFreteToStr(t.modFrete));
  w.Texto(sec, "CNPJCPF", t.Transporta->CNPJCPF);
  w.Texto(sec, "xNome", t.Transporta->xNome);
  w.Texto(sec, "IE", t.Transporta->IE);
  w.Texto(sec, "xEnder", t.Transporta->xEnder);
  w.Texto(sec, "xMun", t.Transporta->xMun);
  w.Texto(sec, "UF", t.Transporta->UF);
  w.Valor(sec, "vServ", t.retTransp->vServ);
  w.Valor(sec, "vBCRet", t.retTransp->vBCRet);
  w.Valor(sec, "pICMSRet", t.retTransp->pICMSRet);
  w.Valor(sec, "vICMSRet", t.retTransp->vICMSRet);
  w.Texto(sec, "CFOP", t.retTransp->CFOP);
  w.Inteiro(sec, "cMunFG", t.retTransp->cMunFG);
  w.Texto(sec, "Placa", t.veicTransp->placa);
  w.Texto(sec, "UFPlaca", t.veicTransp->UF);
  w.Texto(sec, "RNTC", t.veicTransp->RNTC);
  w.Texto(sec, "vagao", t.vagao);
  w.Texto(sec, "balsa", t.balsa);

  for (int i = 0; i < t.Reboque.Count(); ++i) {
    const std::string reb = Numerada("Reboque", i + 1);
    const TReboqueCollectionItem& r = t.Reboque.Items(i);
    w.Texto(reb, "placa", r.placa);
    w.Texto(reb, "UF", r.UF);
    w.Texto(reb, "RNTC", r.RNTC);
  }
  for (int i = 0; i < t.Vol.Count(); ++i) {
    const TVolCollectionItem& v = t.Vol.Items(i);
    ExigirNumeracao(v.Lacres.Count(), 3, "Lacres do volume " + rtl::IntToStr(i + 1));
    const std::string vol = Numerada("Volume", i + 1);
    w.Inteiro(vol, "qVol", v.qVol);
    w.Texto(vol, "esp", v.esp);
    w.Texto(vol, "marca", v.marca);
    w.Texto(vol, "nVol", v.nVol);
    w.Valor(vol, "pesoL", v.pesoL);
    w.Valor(vol, "pesoB", v.pesoB);
    const std::string lacre = Numerada("Lacre", i + 1);
    for (int s = 0; s < v.Lacres.Count(); ++s)
      w.Texto(Numerada(lacre, s + 1), "nLacre", v.Lacres.Items(s).nLacre);
  }
}

void TNFeIniWriter::Gerar_Cobranca(const TEscritor& w) const {
  const TCobr& c = nfe_.Cobr;
  w.Texto("Fatura", "nFat", c.Fat.nFat);
  w.Valor("Fatura", "vOrig", c.Fat.vOrig);
  w.Valor("Fatura", "vDesc", c.Fat.vDesc);
  w.Valor("Fatura", "vLiq", c.Fat.vLiq);
  for (int i = 0; i < c.Dup.Count(); ++i) {
    const std::string sec = Numerada("Duplicata", i + 1);
    const TDupCollectionItem& d = c.Dup.Items(i);
    w.Texto(sec, "nDup", d.nDup);
    w.Data(sec, "dVenc", d.dVenc);
    w.Valor(sec, "vDup", d.vDup);
  }
}

void TNFeIniWriter::Gerar_Pagamentos(const TEscritor& w) const {
  const TpagCollection& pag = nfe_.pag;
  for (int i = 0; i < pag.Count(); ++i) {
    const std::string sec = Numerada("pag", i + 1);
    const TpagCollectionItem& p = pag.Items(i);
    w.Texto(sec, "tPag", FormaPagamentoToStr(p.tPag));
    w.Texto(sec, "xPag", p.xPag);
    w.Valor(sec, "vPag", p.vPag);
    w.Data(sec, "dPag", p.dPag);
    w.Texto(sec, "CNPJPag", p.CNPJPag);
    w.Texto(sec, "UFPag", p.UFPag);
    w.Texto(sec, "indPag", IndicadorPagamentoToStrEx(p.indPag));
    w.Texto(sec, "tpIntegra", dfe::TpIntegraToStr(p.tpIntegra));
    w.Texto(sec, "CNPJ", p.CNPJ);
    w.Texto(sec, "tBand", BandeiraCartaoToStr(p.tBand));
    w.Texto(sec, "cAut", p.cAut);
    w.Texto(sec, "CNPJReceb", p.CNPJReceb);
    w.Texto(sec, "idTermPag", p.idTermPag);
    if (i + 1 == pag.Count()) w.Valor(sec, "vTroco", pag.vTroco);
  }
  w.Texto("infIntermed", "CNPJ", nfe_.infIntermed.Ler().CNPJ);
  w.Texto("infIntermed", "idCadIntTran", nfe_.infIntermed.Ler().idCadIntTran);
}

// ---- Additional information and the closing groups ----------------------------------------

void TNFeIniWriter::Gerar_InfAdic(const TEscritor& w) const {
  const TInfAdic& a = nfe_.InfAdic;
  w.Texto("DadosAdicionais", "infAdFisco", a.infAdFisco);
  w.Texto("DadosAdicionais", "infCpl", a.infCpl);
  for (int i = 0; i < a.obsCont.Count(); ++i) {
    const std::string sec = Numerada("InfAdic", i + 1);
    w.Texto(sec, "xCampo", a.obsCont.Items(i).xCampo);
    w.Texto(sec, "xTexto", a.obsCont.Items(i).xTexto);
  }
  for (int i = 0; i < a.obsFisco.Count(); ++i) {
    const std::string sec = Numerada("ObsFisco", i + 1);
    w.Texto(sec, "xCampo", a.obsFisco.Items(i).xCampo);
    w.Texto(sec, "xTexto", a.obsFisco.Items(i).xTexto);
  }
  for (int i = 0; i < a.procRef.Count(); ++i) {
    const std::string sec = Numerada("procRef", i + 1);
    const TprocRefCollectionItem& p = a.procRef.Items(i);
    w.Texto(sec, "nProc", p.nProc);
    w.Texto(sec, "indProc", IndicadorProcessoToStr(p.indProc));
    w.Texto(sec, "tpAto", TpAtoToStr(p.tpAto));
  }
}

void TNFeIniWriter::Gerar_Complementos(const TEscritor& w) const {
  const TExporta& e = nfe_.exporta;
  if (!e.UFembarq.empty() || !e.UFSaidaPais.empty()) {
    w.Texto("Exporta", "UFembarq", e.UFembarq);
    w.Texto("Exporta", "xLocEmbarq", e.xLocEmbarq);
    w.Texto("Exporta", "UFSaidaPais", e.UFSaidaPais);
    w.Texto("Exporta", "xLocExporta", e.xLocExporta);
    w.Texto("Exporta", "xLocDespacho", e.xLocDespacho);
  }
  const TCompra& c = nfe_.compra;
  if (!c.xNEmp.empty() || !c.xPed.empty() || !c.xCont.empty()) {
    w.Texto("Compra", "xNEmp", c.xNEmp);
    w.Texto("Compra", "xPed", c.xPed);
    w.Texto("Compra", "xCont", c.xCont);
  }
  const Tcana& cana = nfe_.cana;
  w.Texto("cana", "safra", cana.safra);
  w.Texto("cana", "ref", cana.ref);
  w.Real("cana", "qTotMes", cana.qTotMes);
  w.Real("cana", "qTotAnt", cana.qTotAnt);
  w.Real("cana", "qTotGer", cana.qTotGer);
  w.Valor("cana", "vFor", cana.vFor);
  w.Valor("cana", "vTotDed", cana.vTotDed);
  w.Valor("cana", "vLiqFor", cana.vLiqFor);
  for (int i = 0; i < cana.fordia.Count(); ++i) {
    const std::string sec = Numerada("forDia", i + 1);
    w.Inteiro(sec, "dia", cana.fordia.Items(i).dia);
    w.Real(sec, "qtde", cana.fordia.Items(i).qtde);
  }
  for (int i = 0; i < cana.deduc.Count(); ++i) {
    const std::string sec = Numerada("deduc", i + 1);
    w.Texto(sec, "xDed", cana.deduc.Items(i).xDed);
    w.Valor(sec, "vDed", cana.deduc.Items(i).vDed);
  }
  w.Texto("infNFeSupl", "qrCode", nfe_.infNFeSupl.Ler().qrCode);
  w.Texto("infNFeSupl", "urlChave", nfe_.infNFeSupl.Ler().urlChave);
  const TinfRespTec& r = nfe_.infRespTec;
  w.Texto("infRespTec", "CNPJ", r.CNPJ);
  w.Texto("infRespTec", "xContato", r.xContato);
  w.Texto("infRespTec", "email", r.email);
  w.Texto("infRespTec", "fone", r.fone);
  const Tagropecuario& agro = nfe_.agropecuario;
  for (int i = 0; i < agro.defensivo.Count(); ++i) {
    const std::string sec = Numerada("defensivo", i + 1, 2);
    w.Texto(sec, "nReceituario", agro.defensivo.Items(i).nReceituario);
    w.Texto(sec, "CPFRespTec", agro.defensivo.Items(i).CPFRespTec);
  }
  const TguiaTransito& g = agro.guiaTransito;
  if (g.tpGuia != tpgNenhum) {
    w.Texto("guiaTransito", "UFGuia", g.UFGuia);
    w.Texto("guiaTransito", "tpGuia", TpGuiaToStr(g.tpGuia));
    w.Texto("guiaTransito", "serieGuia", g.serieGuia);
    w.Texto("guiaTransito", "nGuia", g.nGuia);
  }
}

void TNFeIniWriter::Gerar_procNFe(const TEscritor& w) const {
  const TProcDFe& p = nfe_.procNFe;
  if (p.nProt.empty()) return;
  const std::string sec = "procNFe";
  w.Texto(sec, "tpAmb", dfe::TipoAmbienteToStr(p.tpAmb));
  w.Texto(sec, "verAplic", p.verAplic);
  w.Texto(sec, "chNFe", p.chDFe);
  w.DataHora(sec, "dhRecbto", p.dhRecbto);
  w.Texto(sec, "nProt", p.nProt);
  w.Texto(sec, "digVal", p.digVal);
  w.Inteiro(sec, "cStat", p.cStat);
  w.Texto(sec, "xMotivo", p.xMotivo);
}

}  // namespace nfe

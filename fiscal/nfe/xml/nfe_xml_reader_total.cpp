// Totals, transport, billing and payment, and the closing groups (intermediary, additional
// information, export, purchase, sugar cane, technical responsible).
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace nfe {

using dfe::tcDe10;
using dfe::tcDe3;
using dfe::TRUViXmlNode;
using leitura::Tabela;

void TNFeXmlReader::Ler_total(TNo no) {
  if (no == nullptr) return;
  TTotal& total = nfe_->Total;
  if (TNo icms = Filho(no, "ICMSTot")) {
    TICMSTot& t = total.ICMSTot;
    t.vBC = Moeda(icms, "vBC");
    t.vICMS = Moeda(icms, "vICMS");
    t.vICMSDeson = Moeda(icms, "vICMSDeson");
    t.vFCPUFDest = Moeda(icms, "vFCPUFDest");
    t.vICMSUFDest = Moeda(icms, "vICMSUFDest");
    t.vICMSUFRemet = Moeda(icms, "vICMSUFRemet");
    t.vFCP = Moeda(icms, "vFCP");
    t.vBCST = Moeda(icms, "vBCST");
    t.vST = Moeda(icms, "vST");
    t.vFCPST = Moeda(icms, "vFCPST");
    t.vFCPSTRet = Moeda(icms, "vFCPSTRet");
    t.qBCMono = Moeda(icms, "qBCMono");
    t.vICMSMono = Moeda(icms, "vICMSMono");
    t.qBCMonoReten = Moeda(icms, "qBCMonoReten");
    t.vICMSMonoReten = Moeda(icms, "vICMSMonoReten");
    t.qBCMonoRet = Moeda(icms, "qBCMonoRet");
    t.vICMSMonoRet = Moeda(icms, "vICMSMonoRet");
    t.vProd = Moeda(icms, "vProd");
    t.vFrete = Moeda(icms, "vFrete");
    t.vSeg = Moeda(icms, "vSeg");
    t.vDesc = Moeda(icms, "vDesc");
    t.vII = Moeda(icms, "vII");
    t.vIPI = Moeda(icms, "vIPI");
    t.vIPIDevol = Moeda(icms, "vIPIDevol");
    t.vPIS = Moeda(icms, "vPIS");
    t.vCOFINS = Moeda(icms, "vCOFINS");
    t.vOutro = Moeda(icms, "vOutro");
    t.vNF = Moeda(icms, "vNF");
    t.vTotTrib = Moeda(icms, "vTotTrib");
  }
  if (TNo iss = Filho(no, "ISSQNtot")) {
    TISSQNtot& t = *total.ISSQNtot;
    t.vServ = Moeda(iss, "vServ");
    t.vBC = Moeda(iss, "vBC");
    t.vISS = Moeda(iss, "vISS");
    t.vPIS = Moeda(iss, "vPIS");
    t.vCOFINS = Moeda(iss, "vCOFINS");
    if (Versao() >= 3.0) {
      t.dCompet = Data(iss, "dCompet");
      t.vDeducao = Moeda(iss, "vDeducao");
      t.vOutro = Moeda(iss, "vOutro");
      t.vDescIncond = Moeda(iss, "vDescIncond");
      t.vDescCond = Moeda(iss, "vDescCond");
      t.vISSRet = Moeda(iss, "vISSRet");
      // An absent regime is "0", no special regime.
      std::string regime = Texto(iss, "cRegTrib");
      if (regime.empty()) regime = "0";
      try {
        t.cRegTrib = dfe::StrToRegTribISSQN(regime);
      } catch (const rtl::Exception& e) {
        FalhaConversao(e, iss, "cRegTrib");
      }
    }
  }
  if (TNo ret = Filho(no, "retTrib")) {
    TretTrib& t = *total.retTrib;
    t.vRetPIS = Moeda(ret, "vRetPIS");
    t.vRetCOFINS = Moeda(ret, "vRetCOFINS");
    t.vRetCSLL = Moeda(ret, "vRetCSLL");
    t.vBCIRRF = Moeda(ret, "vBCIRRF");
    t.vIRRF = Moeda(ret, "vIRRF");
    t.vBCRetPrev = Moeda(ret, "vBCRetPrev");
    t.vRetPrev = Moeda(ret, "vRetPrev");
  }
  Ler_ISTot(Filho(no, "ISTot"), total.ISTot);
  if (TNo e = Filho(no, "IBSCBSTot")) Ler_IBSCBSTot(e, *total.IBSCBSTot);
  total.vNFTot = Decimal(no, "vNFTot");
}

void TNFeXmlReader::Ler_transp(TNo no) {
  if (no == nullptr) return;
  TTransp& t = nfe_->Transp;
  t.modFrete = Tabela(StrToModalidadeFrete, Texto(no, "modFrete"));
  t.vagao = Texto(no, "vagao");
  t.balsa = Texto(no, "balsa");
  if (TNo tr = Filho(no, "transporta")) {
    TTransporta& c = *t.Transporta;
    c.CNPJCPF = ObterCNPJCPF(tr);
    c.xNome = DecodificarNome(Texto(tr, "xNome"));
    c.IE = Texto(tr, "IE");
    c.xEnder = Texto(tr, "xEnder");
    c.xMun = Texto(tr, "xMun");
    c.UF = Texto(tr, "UF");
  }
  if (TNo ret = Filho(no, "retTransp")) {
    TretTransp& r = *t.retTransp;
    r.vServ = Moeda(ret, "vServ");
    r.vBCRet = Moeda(ret, "vBCRet");
    r.pICMSRet = Moeda(ret, "pICMSRet");
    r.vICMSRet = Moeda(ret, "vICMSRet");
    r.CFOP = Texto(ret, "CFOP");
    r.cMunFG = Inteiro(ret, "cMunFG");
  }
  if (TNo veic = Filho(no, "veicTransp")) {
    t.veicTransp->placa = Texto(veic, "placa");
    t.veicTransp->UF = Texto(veic, "UF");
    t.veicTransp->RNTC = Texto(veic, "RNTC");
  }
  t.Reboque.Clear();
  for (const TRUViXmlNode* reb : no->Childrens().FindAll("reboque")) {
    TReboqueCollectionItem& r = t.Reboque.New();
    r.placa = Texto(reb, "placa");
    r.UF = Texto(reb, "UF");
    r.RNTC = Texto(reb, "RNTC");
  }
  t.Vol.Clear();
  for (const TRUViXmlNode* vol : no->Childrens().FindAll("vol")) Ler_vol(vol);
}

void TNFeXmlReader::Ler_vol(TNo no) {
  TVolCollectionItem& v = nfe_->Transp.Vol.New();
  v.qVol = Inteiro64(no, "qVol");
  v.esp = Texto(no, "esp");
  v.marca = Texto(no, "marca");
  v.nVol = Texto(no, "nVol");
  v.pesoL = Moeda(no, "pesoL", tcDe3);
  v.pesoB = Moeda(no, "pesoB", tcDe3);
  for (const TRUViXmlNode* lacre : no->Childrens().FindAll("lacres"))
    v.Lacres.New().nLacre = Texto(lacre, "nLacre");
}

void TNFeXmlReader::Ler_cobr(TNo infNFe) {
  if (TNo cobr = infNFe->Childrens().FindAnyNs("cobr")) {
    TCobr& c = nfe_->Cobr;
    if (TNo fat = cobr->Childrens().FindAnyNs("fat")) {
      c.Fat.nFat = Texto(fat, "nFat");
      c.Fat.vOrig = Moeda(fat, "vOrig");
      c.Fat.vDesc = Moeda(fat, "vDesc");
      c.Fat.vLiq = Moeda(fat, "vLiq");
    }
    c.Dup.Clear();
    for (const TRUViXmlNode* dup : cobr->Childrens().FindAll("dup")) {
      TDupCollectionItem& d = c.Dup.New();
      d.nDup = Texto(dup, "nDup");
      d.dVenc = Data(dup, "dVenc");
      d.vDup = Moeda(dup, "vDup");
    }
  }

  // Payments came in layout 3.00: one pag per payment before 4.00, then one pag holding a
  // detPag per payment and the change.
  const double versao = Versao();
  if (versao < 3.0) return;
  nfe_->pag.Clear();
  if (versao < 4.0) {
    for (const TRUViXmlNode* pag : infNFe->Childrens().FindAllAnyNs("pag")) Ler_pag(pag);
    return;
  }
  TNo pag = infNFe->Childrens().FindAnyNs("pag");
  if (pag == nullptr) return;
  nfe_->pag.vTroco = Moeda(pag, "vTroco");
  for (const TRUViXmlNode* det : pag->Childrens().FindAllAnyNs("detPag")) Ler_pag(det);
}

void TNFeXmlReader::Ler_pag(TNo no) {
  TpagCollectionItem& p = nfe_->pag.New();
  p.indPag = Codigo(no, "indPag", StrToIndicadorPagamentoEx);
  p.tPag = Tabela(StrToFormaPagamento, Texto(no, "tPag"));
  p.xPag = Texto(no, "xPag");
  p.vPag = Moeda(no, "vPag");
  p.dPag = Data(no, "dPag");
  p.CNPJPag = Texto(no, "CNPJPag");
  p.UFPag = Texto(no, "UFPag");
  if (TNo card = Filho(no, "card")) {
    p.tpIntegra = Codigo(card, "tpIntegra", dfe::StrToTpIntegra);
    p.CNPJ = Texto(card, "CNPJ");
    p.tBand = Tabela(StrToBandeiraCartao, Texto(card, "tBand"));
    p.cAut = Texto(card, "cAut");
    p.CNPJReceb = Texto(card, "CNPJReceb");
    p.idTermPag = Texto(card, "idTermPag");
  }
}

void TNFeXmlReader::Ler_infIntermed(TNo no) {
  if (no == nullptr) return;
  nfe_->infIntermed->CNPJ = Texto(no, "CNPJ");
  nfe_->infIntermed->idCadIntTran = Texto(no, "idCadIntTran");
}

void TNFeXmlReader::Ler_infAdic(TNo no) {
  if (no == nullptr) return;
  TInfAdic& a = nfe_->InfAdic;
  a.infAdFisco = Texto(no, "infAdFisco");
  a.infCpl = Texto(no, "infCpl");
  auto campo = [](TNo obs) {
    const dfe::TRUViXmlAttribute* x = obs->Attributes().Items("xCampo");
    return x == nullptr ? std::string() : x->Content();
  };
  a.obsCont.Clear();
  for (const TRUViXmlNode* obs : no->Childrens().FindAll("obsCont")) {
    TobsContCollectionItem& o = a.obsCont.New();
    o.xCampo = campo(obs);
    o.xTexto = Texto(obs, "xTexto");
  }
  a.obsFisco.Clear();
  for (const TRUViXmlNode* obs : no->Childrens().FindAll("obsFisco")) {
    TobsFiscoCollectionItem& o = a.obsFisco.New();
    o.xCampo = campo(obs);
    o.xTexto = Texto(obs, "xTexto");
  }
  a.procRef.Clear();
  for (const TRUViXmlNode* proc : no->Childrens().FindAll("procRef")) {
    TprocRefCollectionItem& p = a.procRef.New();
    p.nProc = Texto(proc, "nProc");
    p.indProc = Tabela(StrToIndicadorProcesso, Texto(proc, "indProc"));
    p.tpAto = Tabela(StrToTpAto, Texto(proc, "tpAto"));
  }
}

void TNFeXmlReader::Ler_exporta(TNo no) {
  if (no == nullptr) return;
  TExporta& e = *nfe_->exporta;
  e.UFembarq = Texto(no, "UFEmbarq");
  e.xLocEmbarq = Texto(no, "xLocEmbarq");
  e.UFSaidaPais = Texto(no, "UFSaidaPais");
  e.xLocExporta = Texto(no, "xLocExporta");
  e.xLocDespacho = Texto(no, "xLocDespacho");
}

void TNFeXmlReader::Ler_compra(TNo no) {
  if (no == nullptr) return;
  nfe_->compra->xNEmp = Texto(no, "xNEmp");
  nfe_->compra->xPed = Texto(no, "xPed");
  nfe_->compra->xCont = Texto(no, "xCont");
}

void TNFeXmlReader::Ler_cana(TNo no) {
  if (no == nullptr) return;
  Tcana& c = *nfe_->cana;
  c.safra = Texto(no, "safra");
  c.ref = Texto(no, "ref");
  c.qTotMes = Decimal(no, "qTotMes", tcDe10);
  c.qTotAnt = Decimal(no, "qTotAnt", tcDe10);
  c.qTotGer = Decimal(no, "qTotGer", tcDe10);
  c.vFor = Moeda(no, "vFor");
  c.vTotDed = Moeda(no, "vTotDed");
  c.vLiqFor = Moeda(no, "vLiqFor");
  c.fordia.Clear();
  for (const TRUViXmlNode* dia : no->Childrens().FindAll("forDia")) {
    // The day is the element's key: a supply without it cannot be placed in the month.
    const dfe::TRUViXmlAttribute* atributo = dia->Attributes().Items("dia");
    if (atributo == nullptr) throw rtl::Exception("Não encontrei o atributo: dia");
    int numero = 0;
    try {
      numero = rtl::StrToInt(atributo->Content());
    } catch (const rtl::EConvertError& e) {
      FalhaConversao(e, dia, "@dia");
    }
    TForDiaCollectionItem& f = c.fordia.New();
    f.dia = numero;
    f.qtde = Decimal(dia, "qtde", tcDe10);
  }
  c.deduc.Clear();
  for (const TRUViXmlNode* ded : no->Childrens().FindAll("deduc")) {
    TDeducCollectionItem& d = c.deduc.New();
    d.xDed = Texto(ded, "xDed");
    d.vDed = Moeda(ded, "vDed");
  }
}

void TNFeXmlReader::Ler_infSolicNFF(TNo no) {
  if (no != nullptr) nfe_->infSolicNFF.xSolic = Texto(no, "xSolic");
}

void TNFeXmlReader::Ler_infRespTec(TNo no) {
  if (no == nullptr) return;
  TinfRespTec& r = nfe_->infRespTec;
  r.CNPJ = Texto(no, "CNPJ");
  r.xContato = Texto(no, "xContato");
  r.email = Texto(no, "email");
  r.fone = Texto(no, "fone");
  r.idCSRT = Inteiro(no, "idCSRT");
  r.hashCSRT = Texto(no, "hashCSRT");
}

}  // namespace nfe

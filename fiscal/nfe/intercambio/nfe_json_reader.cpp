#include "fiscal/nfe/intercambio/nfe_json_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/json_intercambio.h"
#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/json.h"
#include "platform/rtl/strings.h"

namespace nfe {

using rtl::TJson;

namespace {

using intercambio::JLerCNPJCPF;
using intercambio::JLerData;
using intercambio::JLerDataHora;
using intercambio::JLerInteiro;
using intercambio::JLerLista;
using intercambio::JLerReal;
using intercambio::JLerTexto;
using intercambio::JLerValor;
using intercambio::JObjeto;
using intercambio::LerArquivoTexto;
using intercambio::PareceJson;
using intercambio::PodeSerArquivo;
using intercambio::TryLerNumero;

void EnderecoJsonReader(const TJson& o, TEndereco& e) {
  e.xLgr = JLerTexto(o, "xLgr");
  e.nro = JLerTexto(o, "nro");
  e.xCpl = JLerTexto(o, "xCpl");
  e.xBairro = JLerTexto(o, "xBairro");
  e.cMun = static_cast<int>(JLerInteiro(o, "cMun"));
  e.xMun = JLerTexto(o, "xMun");
  e.UF = JLerTexto(o, "UF");
  e.CEP = static_cast<int>(JLerInteiro(o, "CEP"));
  e.cPais = static_cast<int>(JLerInteiro(o, "cPais"));
  if (e.cPais == 0) e.cPais = 1058;
  e.xPais = JLerTexto(o, "xPais");
  if (e.xPais.empty()) e.xPais = "BRASIL";
  e.fone = JLerTexto(o, "fone");
}

void LocalJsonReader(const TJson& infNFe, const char* nome, TLocalRetiradaEntrega& l) {
  const TJson o = JObjeto(infNFe, nome);
  if (o.IsNull()) return;
  JLerCNPJCPF(o, l.CNPJCPF);
  l.xNome = JLerTexto(o, "xNome");
  l.xLgr = JLerTexto(o, "xLgr");
  l.nro = JLerTexto(o, "nro");
  l.xCpl = JLerTexto(o, "xCpl");
  l.xBairro = JLerTexto(o, "xBairro");
  l.cMun = static_cast<int>(JLerInteiro(o, "cMun"));
  l.xMun = JLerTexto(o, "xMun");
  l.UF = JLerTexto(o, "UF");
  l.CEP = static_cast<int>(JLerInteiro(o, "CEP"));
  l.cPais = static_cast<int>(JLerInteiro(o, "cPais"));
  l.xPais = JLerTexto(o, "xPais");
  l.fone = JLerTexto(o, "fone");
  l.Email = JLerTexto(o, "email");
  l.IE = JLerTexto(o, "IE");
}


}  // namespace

bool TNFeJSONReader::LerJSON(const std::string& AJSONString) const {
  std::string texto = AJSONString;
  if (PodeSerArquivo(AJSONString))
    texto = rtl::FileExists(AJSONString) ? LerArquivoTexto(AJSONString) : std::string();
  if (!PareceJson(texto)) throw rtl::Exception("String JSON informada não é válida");

  const TJson raiz = TJson::Parse(texto);
  if (raiz.IsArray()) throw rtl::EJsonError("Objeto JSON incorreto: o texto é uma lista");
  if (!raiz.IsObject()) throw rtl::Exception("Objeto JSON incorreto ou inválido");
  const TJson nfe = JObjeto(raiz, "NFe");
  if (nfe.IsNull()) throw rtl::Exception("Objeto JSON incorreto. Chave \"NFe\" não encontrada");
  const TJson infNFe = JObjeto(nfe, "infNFe");
  if (infNFe.IsNull())
    throw rtl::Exception("Objeto JSON incorreto. Chave \"infNFe\" não encontrada");

  // "NFe" and the key: the three characters before the key are dropped.
  FNFe.infNFe.ID = rtl::Copy(JLerTexto(infNFe, "Id"), 4, 44);
  double versao = 0;
  FNFe.infNFe.Versao = TryLerNumero(JLerTexto(infNFe, "versao"), versao) ? versao : 4;
  Ler_ide(JObjeto(infNFe, "ide"));
  Ler_emit(JObjeto(infNFe, "emit"));
  Ler_avulsa(JObjeto(infNFe, "avulsa"));
  Ler_dest(JObjeto(infNFe, "dest"));
  LocalJsonReader(infNFe, "retirada", *FNFe.Retirada);
  LocalJsonReader(infNFe, "entrega", *FNFe.Entrega);
  Ler_autXML(infNFe);
  Ler_det(infNFe);
  Ler_total(JObjeto(infNFe, "total"));
  Ler_transp(JObjeto(infNFe, "transp"));
  Ler_cobr(JObjeto(infNFe, "cobr"));
  Ler_pag(JObjeto(infNFe, "pag"));
  Ler_infAdic(infNFe);
  Ler_complementos(infNFe);

  const TJson supl = JObjeto(nfe, "infNFeSupl");
  if (!supl.IsNull()) {
    FNFe.infNFeSupl->qrCode = JLerTexto(supl, "qrCode");
    FNFe.infNFeSupl->urlChave = JLerTexto(supl, "urlChave");
  }
  return true;
}

// ---- Identification ------------------------------------------------------------------------

void TNFeJSONReader::Ler_ide(const TJson& o) const {
  if (o.IsNull()) return;
  TIde& i = FNFe.Ide;
  bool ok = false;
  i.cUF = static_cast<int>(JLerInteiro(o, "cUF"));
  i.cNF = static_cast<int>(JLerInteiro(o, "cNF"));
  // No code asks for one of zeros when the key is built.
  if (i.cNF == 0) i.cNF = -2;
  i.natOp = JLerTexto(o, "natOp");
  i.indPag = StrToIndicadorPagamentoEx(JLerTexto(o, "indPag"));
  i.modelo = static_cast<int>(JLerInteiro(o, "mod"));
  i.serie = static_cast<int>(JLerInteiro(o, "serie"));
  i.nNF = static_cast<int>(JLerInteiro(o, "nNF"));
  i.dEmi = JLerDataHora(o, "dhEmi");
  i.dSaiEnt = JLerDataHora(o, "dhSaiEnt");
  i.tpNF = dfe::StrToTipoNFe(JLerTexto(o, "tpNF"));
  i.idDest = StrToDestinoOperacao(ok, JLerTexto(o, "idDest"));
  i.cMunFG = static_cast<int>(JLerInteiro(o, "cMunFG"));
  i.cMunFGIBS = static_cast<int>(JLerInteiro(o, "cMunFGIBS"));
  i.tpImp = dfe::StrToTipoImpressao(JLerTexto(o, "tpImp"));
  i.tpEmis = dfe::StrToTipoEmissao(JLerTexto(o, "tpEmis"));
  i.cDV = static_cast<int>(JLerInteiro(o, "cDV"));
  i.tpAmb = dfe::StrToTipoAmbiente(JLerTexto(o, "tpAmb"));
  i.finNFe = StrToFinalidadeNFe(ok, JLerTexto(o, "finNFe"));
  i.tpNFDebito = dfe::StrToTpNFDebito(JLerTexto(o, "tpNFDebito"));
  i.tpNFCredito = StrToTpNFCredito(JLerTexto(o, "tpNFCredito"));
  i.indFinal = StrToConsumidorFinal(ok, JLerTexto(o, "indFinal"));
  i.indPres = StrToPresencaComprador(ok, JLerTexto(o, "indPres"));
  i.indIntermed = StrToIndIntermed(ok, JLerTexto(o, "indIntermed"));
  i.procEmi = dfe::StrToProcessoEmissao(JLerTexto(o, "procEmi"));
  i.verProc = JLerTexto(o, "verProc");
  i.dhCont = JLerDataHora(o, "dhCont");
  i.xJust = JLerTexto(o, "xJust");
  i.cIndOp = JLerTexto(o, "cIndOp");

  i.NFref.Clear();
  JLerLista(o, "NFref", i.NFref, [&](const TJson& e, TNFrefCollectionItem& r) {
    r.refNFe = JLerTexto(e, "refNFe");
    if (!r.refNFe.empty()) return;
    r.refNFeSig = JLerTexto(e, "refNFeSig");
    if (!r.refNFeSig.empty()) return;
    r.refCTe = JLerTexto(e, "refCTe");
    if (!r.refCTe.empty()) return;
    if (const TJson nf = JObjeto(e, "refNF"); !nf.IsNull()) {
      r.RefNF.AAMM = JLerTexto(nf, "AAMM");
      r.RefNF.CNPJ = JLerTexto(nf, "CNPJ");
      r.RefNF.cUF = static_cast<int>(JLerInteiro(nf, "cUF"));
      r.RefNF.modelo = static_cast<int>(JLerInteiro(nf, "modelo"));
      r.RefNF.nNF = static_cast<int>(JLerInteiro(nf, "nNF"));
      r.RefNF.serie = static_cast<int>(JLerInteiro(nf, "serie"));
    } else if (const TJson nfp = JObjeto(e, "refNFP"); !nfp.IsNull()) {
      r.RefNFP.nNF = static_cast<int>(JLerInteiro(nfp, "nNF"));
      r.RefNFP.modelo = JLerTexto(nfp, "modelo");
      r.RefNFP.cUF = static_cast<int>(JLerInteiro(nfp, "cUF"));
      r.RefNFP.AAMM = JLerTexto(nfp, "AAMM");
      r.RefNFP.CNPJCPF = JLerTexto(nfp, "CNPJCPF");
      r.RefNFP.IE = JLerTexto(nfp, "IE");
      r.RefNFP.serie = static_cast<int>(JLerInteiro(nfp, "serie"));
    } else if (const TJson ecf = JObjeto(e, "refECF"); !ecf.IsNull()) {
      r.RefECF.modelo = StrToECFModRef(ok, JLerTexto(ecf, "modelo"));
      r.RefECF.nCOO = JLerTexto(ecf, "nCOO");
      r.RefECF.nECF = JLerTexto(ecf, "nECF");
    }
  });
  Ler_gCompraGov(o, i);
}

// ---- Parties and places --------------------------------------------------------------------

void TNFeJSONReader::Ler_emit(const TJson& o) const {
  if (o.IsNull()) return;
  TEmit& e = FNFe.Emit;
  bool ok = false;
  JLerCNPJCPF(o, e.CNPJCPF);
  e.xNome = JLerTexto(o, "xNome");
  e.xFant = JLerTexto(o, "xFant");
  e.IE = JLerTexto(o, "IE");
  e.IEST = JLerTexto(o, "IEST");
  e.IM = JLerTexto(o, "IM");
  e.CNAE = JLerTexto(o, "CNAE");
  e.CRT = StrToCRT(ok, JLerTexto(o, "CRT"));
  e.ISUFEmit = JLerTexto(o, "ISUFEmit");
  if (const TJson ender = JObjeto(o, "enderEmit"); !ender.IsNull()) EnderecoJsonReader(ender, e.EnderEmit);
}

void TNFeJSONReader::Ler_avulsa(const TJson& o) const {
  if (o.IsNull()) return;
  TAvulsa& a = *FNFe.Avulsa;
  a.CNPJ = JLerTexto(o, "CNPJ");
  a.xOrgao = JLerTexto(o, "xOrgao");
  a.matr = JLerTexto(o, "matr");
  a.xAgente = JLerTexto(o, "xAgente");
  a.fone = JLerTexto(o, "fone");
  a.UF = JLerTexto(o, "UF");
  a.nDAR = JLerTexto(o, "nDAR");
  a.dEmi = JLerData(o, "dEmi");
  a.vDAR = JLerValor(o, "vDAR");
  a.repEmi = JLerTexto(o, "repEmi");
  a.dPag = JLerData(o, "dPag");
}

void TNFeJSONReader::Ler_dest(const TJson& o) const {
  TDest& d = FNFe.Dest;
  // A note without a recipient is one to a non-contributor.
  if (o.IsNull()) {
    d.indIEDest = dfe::inNaoContribuinte;
    return;
  }
  JLerCNPJCPF(o, d.CNPJCPF);
  d.idEstrangeiro = JLerTexto(o, "idEstrangeiro");
  d.xNome = JLerTexto(o, "xNome");
  d.indIEDest = dfe::StrToIndIEDest(JLerTexto(o, "indIEDest"));
  d.IE = JLerTexto(o, "IE");
  d.ISUF = JLerTexto(o, "ISUF");
  d.IM = JLerTexto(o, "IM");
  d.Email = JLerTexto(o, "email");
  if (const TJson ender = JObjeto(o, "enderDest"); !ender.IsNull()) EnderecoJsonReader(ender, d.EnderDest);
}

void TNFeJSONReader::Ler_autXML(const TJson& infNFe) const {
  FNFe.autXML.Clear();
  JLerLista(infNFe, "autXML", FNFe.autXML,
           [](const TJson& e, TautXMLCollectionItem& a) { JLerCNPJCPF(e, a.CNPJCPF); });
}

// ---- Totals --------------------------------------------------------------------------------

void TNFeJSONReader::Ler_total(const TJson& o) const {
  if (o.IsNull()) return;
  TTotal& t = FNFe.Total;
  if (const TJson e = JObjeto(o, "ICMSTot"); !e.IsNull()) {
    TICMSTot& i = t.ICMSTot;
    i.vBC = JLerValor(e, "vBC");
    i.vICMS = JLerValor(e, "vICMS");
    i.vICMSDeson = JLerValor(e, "vICMSDeson");
    i.vFCPUFDest = JLerValor(e, "vFCPUFDest");
    i.vICMSUFDest = JLerValor(e, "vICMSUFDest");
    i.vICMSUFRemet = JLerValor(e, "vICMSUFRemet");
    i.vFCP = JLerValor(e, "vFCP");
    i.vBCST = JLerValor(e, "vBCST");
    i.vST = JLerValor(e, "vST");
    i.vFCPST = JLerValor(e, "vFCPST");
    i.vFCPSTRet = JLerValor(e, "vFCPSTRet");
    i.qBCMono = JLerValor(e, "qBCMono");
    i.vICMSMono = JLerValor(e, "vICMSMono");
    i.qBCMonoReten = JLerValor(e, "qBCMonoReten");
    i.vICMSMonoReten = JLerValor(e, "vICMSMonoReten");
    i.qBCMonoRet = JLerValor(e, "qBCMonoRet");
    i.vICMSMonoRet = JLerValor(e, "vICMSMonoRet");
    i.vProd = JLerValor(e, "vProd");
    i.vFrete = JLerValor(e, "vFrete");
    i.vSeg = JLerValor(e, "vSeg");
    i.vDesc = JLerValor(e, "vDesc");
    i.vII = JLerValor(e, "vII");
    i.vIPI = JLerValor(e, "vIPI");
    i.vIPIDevol = JLerValor(e, "vIPIDevol");
    i.vPIS = JLerValor(e, "vPIS");
    i.vCOFINS = JLerValor(e, "vCOFINS");
    i.vOutro = JLerValor(e, "vOutro");
    i.vNF = JLerValor(e, "vNF");
    i.vTotTrib = JLerValor(e, "vTotTrib");
  }
  if (const TJson e = JObjeto(o, "ISSQNtot"); !e.IsNull()) {
    TISSQNtot& s = *t.ISSQNtot;
    s.vServ = JLerValor(e, "vServ");
    s.vBC = JLerValor(e, "vBC");
    s.vISS = JLerValor(e, "vISS");
    s.vPIS = JLerValor(e, "vPIS");
    s.vCOFINS = JLerValor(e, "vCOFINS");
    s.dCompet = JLerData(e, "dCompet");
    s.vDeducao = JLerValor(e, "vDeducao");
    s.vOutro = JLerValor(e, "vOutro");
    s.vDescIncond = JLerValor(e, "vDescIncond");
    s.vDescCond = JLerValor(e, "vDescCond");
    s.vISSRet = JLerValor(e, "vISSRet");
    const std::string regime = JLerTexto(e, "cRegTrib");
    s.cRegTrib = regime.empty() ? dfe::RTISSNenhum : dfe::StrToRegTribISSQN(regime);
  }
  if (const TJson e = JObjeto(o, "retTrib"); !e.IsNull()) {
    TretTrib& r = *t.retTrib;
    r.vRetPIS = JLerValor(e, "vRetPIS");
    r.vRetCOFINS = JLerValor(e, "vRetCOFINS");
    r.vRetCSLL = JLerValor(e, "vRetCSLL");
    r.vBCIRRF = JLerValor(e, "vBCIRRF");
    r.vIRRF = JLerValor(e, "vIRRF");
    r.vBCRetPrev = JLerValor(e, "vBCRetPrev");
    r.vRetPrev = JLerValor(e, "vRetPrev");
  }
  Ler_IBSCBSTot(o, t);
  t.vNFTot = JLerReal(o, "vNFTot");
}

// ---- Transport, billing and payment --------------------------------------------------------

void TNFeJSONReader::Ler_transp(const TJson& o) const {
  if (o.IsNull()) return;
  TTransp& t = FNFe.Transp;
  bool ok = false;
  t.modFrete = StrToModalidadeFrete(ok, JLerTexto(o, "modFrete"));
  if (const TJson e = JObjeto(o, "transporta"); !e.IsNull()) {
    JLerCNPJCPF(e, t.Transporta->CNPJCPF);
    t.Transporta->xNome = JLerTexto(e, "xNome");
    t.Transporta->IE = JLerTexto(e, "IE");
    t.Transporta->xEnder = JLerTexto(e, "xEnder");
    t.Transporta->xMun = JLerTexto(e, "xMun");
    t.Transporta->UF = JLerTexto(e, "UF");
  }
  if (const TJson e = JObjeto(o, "retTransp"); !e.IsNull()) {
    t.retTransp->vServ = JLerValor(e, "vServ");
    t.retTransp->vBCRet = JLerValor(e, "vBCRet");
    t.retTransp->pICMSRet = JLerValor(e, "pICMSRet");
    t.retTransp->vICMSRet = JLerValor(e, "vICMSRet");
    t.retTransp->CFOP = JLerTexto(e, "CFOP");
    t.retTransp->cMunFG = static_cast<int>(JLerInteiro(e, "cMunFG"));
  }
  const auto veiculo = [](const TJson& e, TVeiculo& v) {
    v.placa = JLerTexto(e, "placa");
    v.UF = JLerTexto(e, "UF");
    v.RNTC = JLerTexto(e, "RNTC");
  };
  if (const TJson e = JObjeto(o, "veicTransp"); !e.IsNull()) veiculo(e, *t.veicTransp);
  t.Reboque.Clear();
  JLerLista(o, "reboque", t.Reboque,
           [&](const TJson& e, TReboqueCollectionItem& r) { veiculo(e, r); });
  t.vagao = JLerTexto(o, "vagao");
  t.balsa = JLerTexto(o, "balsa");
  t.Vol.Clear();
  JLerLista(o, "vol", t.Vol, [](const TJson& e, TVolCollectionItem& v) {
    v.qVol = JLerInteiro(e, "qVol");
    v.esp = JLerTexto(e, "esp");
    v.marca = JLerTexto(e, "marca");
    v.nVol = JLerTexto(e, "nVol");
    v.pesoL = JLerValor(e, "pesoL");
    v.pesoB = JLerValor(e, "pesoB");
    v.Lacres.Clear();
    JLerLista(e, "lacres", v.Lacres, [](const TJson& l, TLacresCollectionItem& lacre) {
      lacre.nLacre = JLerTexto(l, "nLacre");
    });
  });
}

void TNFeJSONReader::Ler_cobr(const TJson& o) const {
  if (o.IsNull()) return;
  TCobr& c = FNFe.Cobr;
  if (const TJson fat = JObjeto(o, "fat"); !fat.IsNull()) {
    c.Fat.nFat = JLerTexto(fat, "nFat");
    c.Fat.vOrig = JLerValor(fat, "vOrig");
    c.Fat.vDesc = JLerValor(fat, "vDesc");
    c.Fat.vLiq = JLerValor(fat, "vLiq");
  }
  c.Dup.Clear();
  JLerLista(o, "dup", c.Dup, [](const TJson& e, TDupCollectionItem& d) {
    d.nDup = JLerTexto(e, "nDup");
    d.dVenc = JLerData(e, "dVenc");
    d.vDup = JLerValor(e, "vDup");
  });
}

void TNFeJSONReader::Ler_pag(const TJson& o) const {
  if (o.IsNull()) return;
  TpagCollection& pag = FNFe.pag;
  pag.Clear();
  pag.vTroco = JLerValor(o, "vTroco");
  bool ok = false;
  JLerLista(o, "detPag", pag, [&](const TJson& e, TpagCollectionItem& p) {
    p.indPag = StrToIndicadorPagamentoEx(JLerTexto(e, "indPag"));
    p.tPag = StrToFormaPagamento(ok, JLerTexto(e, "tPag"));
    p.xPag = JLerTexto(e, "xPag");
    p.vPag = JLerValor(e, "vPag");
    p.dPag = JLerDataHora(e, "dPag");
    p.CNPJPag = JLerTexto(e, "CNPJPag");
    p.UFPag = JLerTexto(e, "UFPag");
    if (const TJson card = JObjeto(e, "card"); !card.IsNull()) {
      p.tpIntegra = dfe::StrToTpIntegra(JLerTexto(card, "tpIntegra"));
      p.CNPJ = JLerTexto(card, "CNPJ");
      p.tBand = StrToBandeiraCartao(ok, JLerTexto(card, "tBand"));
      p.cAut = JLerTexto(card, "cAut");
      p.CNPJReceb = JLerTexto(card, "CNPJReceb");
      p.idTermPag = JLerTexto(card, "idTermPag");
    }
  });
}

// ---- Additional information and the closing groups ----------------------------------------

void TNFeJSONReader::Ler_infAdic(const TJson& infNFe) const {
  if (const TJson o = JObjeto(infNFe, "infIntermed"); !o.IsNull()) {
    FNFe.infIntermed->CNPJ = JLerTexto(o, "CNPJ");
    FNFe.infIntermed->idCadIntTran = JLerTexto(o, "idCadIntTran");
  }
  const TJson o = JObjeto(infNFe, "infAdic");
  if (o.IsNull()) return;
  TInfAdic& a = FNFe.InfAdic;
  a.infAdFisco = JLerTexto(o, "infAdFisco");
  a.infCpl = JLerTexto(o, "infCpl");
  const auto observacao = [](const TJson& e, auto& obs) {
    obs.xCampo = JLerTexto(e, "xCampo");
    obs.xTexto = JLerTexto(e, "xTexto");
  };
  JLerLista(o, "obsCont", a.obsCont, observacao);
  JLerLista(o, "obsFisco", a.obsFisco, observacao);
  a.procRef.Clear();
  bool ok = false;
  JLerLista(o, "procRef", a.procRef, [&](const TJson& e, TprocRefCollectionItem& p) {
    p.nProc = JLerTexto(e, "nProc");
    p.indProc = StrToIndicadorProcesso(ok, JLerTexto(e, "indProc"));
    p.tpAto = StrToTpAto(ok, JLerTexto(e, "tpAto"));
  });
}

void TNFeJSONReader::Ler_complementos(const TJson& infNFe) const {
  if (const TJson o = JObjeto(infNFe, "exporta"); !o.IsNull()) {
    TExporta& x = *FNFe.exporta;
    x.UFembarq = JLerTexto(o, "UFEmbarq");
    x.xLocEmbarq = JLerTexto(o, "xLocEmbarq");
    x.UFSaidaPais = JLerTexto(o, "UFSaidaPais");
    x.xLocExporta = JLerTexto(o, "xLocExporta");
    x.xLocDespacho = JLerTexto(o, "xLocDespacho");
  }
  if (const TJson o = JObjeto(infNFe, "compra"); !o.IsNull()) {
    FNFe.compra->xNEmp = JLerTexto(o, "xNEmp");
    FNFe.compra->xPed = JLerTexto(o, "xPed");
    FNFe.compra->xCont = JLerTexto(o, "xCont");
  }
  if (const TJson o = JObjeto(infNFe, "cana"); !o.IsNull()) {
    Tcana& c = *FNFe.cana;
    c.safra = JLerTexto(o, "safra");
    c.ref = JLerTexto(o, "ref");
    c.qTotMes = JLerReal(o, "qTotMes");
    c.qTotAnt = JLerReal(o, "qTotAnt");
    c.qTotGer = JLerReal(o, "qTotGer");
    c.vFor = JLerValor(o, "vFor");
    c.vTotDed = JLerValor(o, "vTotDed");
    c.vLiqFor = JLerValor(o, "vLiqFor");
    c.fordia.Clear();
    JLerLista(o, "forDia", c.fordia, [](const TJson& e, TForDiaCollectionItem& f) {
      f.dia = static_cast<int>(JLerInteiro(e, "dia"));
      f.qtde = JLerReal(e, "qtde");
    });
    c.deduc.Clear();
    JLerLista(o, "deduc", c.deduc, [](const TJson& e, TDeducCollectionItem& d) {
      d.xDed = JLerTexto(e, "xDed");
      d.vDed = JLerValor(e, "vDed");
    });
  }
  if (const TJson o = JObjeto(infNFe, "infRespTec"); !o.IsNull()) {
    TinfRespTec& r = FNFe.infRespTec;
    r.CNPJ = JLerTexto(o, "CNPJ");
    r.xContato = JLerTexto(o, "xContato");
    r.email = JLerTexto(o, "email");
    r.fone = JLerTexto(o, "fone");
    r.idCSRT = static_cast<int>(JLerInteiro(o, "idCSRT"));
    r.hashCSRT = JLerTexto(o, "hashCSRT");
  }
  if (const TJson o = JObjeto(infNFe, "agropecuario"); !o.IsNull()) {
    Tagropecuario& agro = *FNFe.agropecuario;
    JLerLista(o, "defensivo", agro.defensivo, [](const TJson& e, TdefensivoCollectionItem& d) {
      d.nReceituario = JLerTexto(e, "nReceituario");
      d.CPFRespTec = JLerTexto(e, "CPFRespTec");
    });
    if (const TJson g = JObjeto(o, "guiaTransito"); !g.IsNull()) {
      agro.guiaTransito.UFGuia = JLerTexto(g, "UFGuia");
      agro.guiaTransito.tpGuia = StrToTpGuia(JLerTexto(g, "tpGuia"));
      agro.guiaTransito.serieGuia = JLerTexto(g, "serieGuia");
      agro.guiaTransito.nGuia = JLerTexto(g, "nGuia");
    }
  }
}

}  // namespace nfe

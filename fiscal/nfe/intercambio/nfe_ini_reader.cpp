#include "fiscal/nfe/intercambio/nfe_ini_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "fiscal/nfe/intercambio/texto_intercambio.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using intercambio::kFim;
using intercambio::Numerada;
using intercambio::TLeitorIni;

namespace {

// The list key of a numbered section holds something other than "FIM".
bool FimDaLista(const std::string& valor) { return valor.empty() || valor == kFim; }

}  // namespace

bool TNFeIniReader::LerIni(const std::string& AIniString) {
  rtl::TMemIniFile ini;
  intercambio::CarregarIni(AIniString, ini);
  const TLeitorIni l(ini);

  nfe_.infNFe.Versao = intercambio::LerNumero(l.Ler("infNFe", "versao", VersaoDFToStr(versaoDF_)));
  Ler_Identificacao(l);
  Ler_NFRef(l);
  Ler_Emitente(l);
  Ler_Avulsa(l);
  Ler_Destinatario(l);
  Ler_Local(l, "Retirada", *nfe_.Retirada);
  Ler_Local(l, "Entrega", *nfe_.Entrega);
  Ler_autXML(l);
  LerItens(l);
  Ler_Total(l);
  Ler_Transporte(l);
  Ler_Cobranca(l);
  Ler_Pagamentos(l);
  Ler_InfAdic(l);
  Ler_Complementos(l);
  return true;
}

// ---- Identification ------------------------------------------------------------------------

void TNFeIniReader::Ler_Identificacao(const TLeitor& l) const {
  TIde& ide = nfe_.Ide;
  const std::string& sec = l.Secao("Identificacao", "ide");
  bool ok = false;
  ide.cNF = static_cast<int>(l.Inteiro(sec, {"cNF", "Codigo"}));
  ide.natOp = l.Texto(sec, {"natOp", "NaturezaOperacao"});
  ide.indPag = StrToIndicadorPagamentoEx(l.Texto(sec, {"indPag", "FormaPag"}, "0"));
  ide.modelo = static_cast<int>(l.Inteiro(sec, {"mod", "Modelo"}, 65));
  ide.serie = static_cast<int>(l.Inteiro(sec, {"Serie"}, 1));
  ide.nNF = static_cast<int>(l.Inteiro(sec, {"nNF", "Numero"}));
  ide.dEmi = l.Data(sec, {"dhEmi", "dEmi", "Emissao"});
  ide.dSaiEnt = l.Data(sec, {"dhSaiEnt", "dSaiEnt", "Saida"});
  ide.hSaiEnt = l.Data(sec, {"hSaiEnt"});
  ide.dPrevEntrega = l.Data(sec, {"dPrevEntrega"});
  ide.tpNF = dfe::StrToTipoNFe(l.Texto(sec, {"tpNF", "Tipo"}, "1"));
  ide.idDest = StrToDestinoOperacao(ok, l.Texto(sec, {"idDest"}, "1"));
  ide.tpImp = dfe::StrToTipoImpressao(l.Texto(sec, {"tpImp"}, "1"));
  ide.tpEmis = dfe::StrToTipoEmissao(l.Texto(sec, {"tpEmis"}, rtl::IntToStr(tpEmis_)));
  ide.tpAmb = dfe::StrToTipoAmbiente(l.Texto(sec, {"tpAmb"}, rtl::IntToStr(ambiente_)));
  ide.finNFe = StrToFinalidadeNFe(ok, l.Texto(sec, {"finNFe", "Finalidade"}, "0"));
  ide.indFinal = StrToConsumidorFinal(ok, l.Texto(sec, {"indFinal"}, "0"));
  ide.indPres = StrToPresencaComprador(ok, l.Texto(sec, {"indPres"}, "0"));
  ide.indIntermed = StrToIndIntermed(ok, l.Texto(sec, {"indIntermed"}));
  ide.procEmi = dfe::StrToProcessoEmissao(l.Texto(sec, {"procEmi"}, "0"));
  ide.verProc = l.Texto(sec, {"verProc"}, "RUViNFe");
  // The writer's fixed "dd/mm/yyyy hh:nn:ss" is the regional form of the date rule.
  ide.dhCont = l.Data(sec, {"dhCont"});
  ide.xJust = l.Texto(sec, {"xJust"});
  ide.cMunFG = static_cast<int>(l.Inteiro(sec, {"cMunFG"}));
  ide.cIndOp = l.Texto(sec, {"cIndOp"});
  ide.cMunFGIBS = static_cast<int>(l.Inteiro(sec, {"cMunFGIBS"}));
  ide.tpNFDebito = dfe::StrToTpNFDebito(l.Texto(sec, {"tpNFDebito"}));
  ide.tpNFCredito = StrToTpNFCredito(l.Texto(sec, {"tpNFCredito"}));
  Ler_gCompraGov(l.Ini(), ide.gCompraGov);
  Ler_gPagAntecipado(l.Ini(), ide.gPagAntecipado);
}

void TNFeIniReader::Ler_NFRef(const TLeitor& l) const {
  bool ok = false;
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("NFref", n);
    const std::string fim = l.Ler(sec, "Tipo", kFim);
    std::string tipo = rtl::UpperCase(l.Ler(sec, "Tipo", "NFe"));
    if (FimDaLista(fim)) {
      // Without a kind, the first key that holds something tells it.
      if (!l.Ler(sec, "refNFe").empty() || !l.Ler(sec, "refNFeSig").empty())
        tipo = "NFE";
      else if (!l.Ler(sec, "refCTe").empty())
        tipo = "CTE";
      else if (!l.Ler(sec, "nECF").empty())
        tipo = "ECF";
      else if (!l.Ler(sec, "IE").empty())
        tipo = "NFP";
      else if (!l.Ler(sec, "CNPJ").empty())
        tipo = "NF";
      else
        break;
    }
    TNFrefCollectionItem& ref = nfe_.Ide.NFref.New();
    if (tipo == "NFE" || tipo == "SAT") {
      ref.refNFe = l.Ler(sec, "refNFe");
      ref.refNFeSig = l.Ler(sec, "refNFeSig");
    } else if (tipo == "NF") {
      ref.RefNF.cUF = static_cast<int>(l.Inteiro(sec, {"cUF"}));
      ref.RefNF.AAMM = l.Ler(sec, "AAMM");
      ref.RefNF.CNPJ = l.Ler(sec, "CNPJ");
      ref.RefNF.modelo = static_cast<int>(l.Inteiro(sec, {"mod", "Modelo"}));
      ref.RefNF.serie = static_cast<int>(l.Inteiro(sec, {"Serie"}));
      ref.RefNF.nNF = static_cast<int>(l.Inteiro(sec, {"nNF"}));
    } else if (tipo == "NFP") {
      ref.RefNFP.cUF = static_cast<int>(l.Inteiro(sec, {"cUF"}));
      ref.RefNFP.AAMM = l.Ler(sec, "AAMM");
      ref.RefNFP.CNPJCPF = l.Texto(sec, {"CNPJ", "CPF", "CNPJCPF"});
      ref.RefNFP.IE = l.Ler(sec, "IE");
      ref.RefNFP.modelo = l.Texto(sec, {"mod", "Modelo"});
      ref.RefNFP.serie = static_cast<int>(l.Inteiro(sec, {"Serie"}));
      ref.RefNFP.nNF = static_cast<int>(l.Inteiro(sec, {"nNF"}));
    } else if (tipo == "CTE") {
      ref.refCTe = l.Ler(sec, "refCTe");
    } else if (tipo == "ECF") {
      ref.RefECF.modelo = StrToECFModRef(ok, l.Texto(sec, {"mod", "ModECF"}));
      ref.RefECF.nECF = l.Ler(sec, "nECF");
      ref.RefECF.nCOO = l.Ler(sec, "nCOO");
    }
  }
}

// ---- Parties and places --------------------------------------------------------------------

void TNFeIniReader::Ler_Endereco(const TLeitor& l, const std::string& sec, TEndereco& e) const {
  e.xLgr = l.Texto(sec, {"xLgr", "Logradouro"});
  // Number and complement keep the note's value unless one of their keys holds something.
  if (!l.Ler(sec, "nro").empty() || !l.Ler(sec, "Numero").empty())
    e.nro = l.Texto(sec, {"nro", "Numero"});
  if (!l.Ler(sec, "xCpl").empty() || !l.Ler(sec, "Complemento").empty())
    e.xCpl = l.Texto(sec, {"xCpl", "Complemento"});
  e.xBairro = l.Texto(sec, {"xBairro", "Bairro"});
  e.cMun = static_cast<int>(l.Inteiro(sec, {"cMun", "CidadeCod"}));
  e.xMun = l.Texto(sec, {"xMun", "Cidade"});
  e.UF = l.Ler(sec, "UF");
  e.CEP = static_cast<int>(l.Inteiro(sec, {"CEP"}));
  e.cPais = static_cast<int>(l.Inteiro(sec, {"cPais", "PaisCod"}, 1058));
  e.xPais = l.Texto(sec, {"xPais", "Pais"}, "BRASIL");
  e.fone = l.Ler(sec, "Fone");
}

void TNFeIniReader::Ler_Emitente(const TLeitor& l) const {
  TEmit& emit = nfe_.Emit;
  const std::string& sec = l.Secao("Emitente", "emit");
  bool ok = false;
  emit.CNPJCPF = l.Texto(sec, {"CNPJ", "CNPJCPF", "CPF"});
  emit.xNome = l.Texto(sec, {"xNome", "Razao"});
  emit.xFant = l.Texto(sec, {"xFant", "Fantasia"});
  emit.IE = l.Ler(sec, "IE");
  emit.IEST = l.Ler(sec, "IEST");
  emit.IM = l.Ler(sec, "IM");
  emit.CNAE = l.Ler(sec, "CNAE");
  emit.CRT = StrToCRT(ok, l.Texto(sec, {"CRT"}, "3"));
  emit.ISUFEmit = l.Ler(sec, "ISUFEmit");
  Ler_Endereco(l, sec, emit.EnderEmit);
  nfe_.Ide.cUF = static_cast<int>(l.Inteiro(sec, {"cUF"}, brasil::CodigoUF(emit.EnderEmit.UF)));
  if (nfe_.Ide.cMunFG == 0)
    nfe_.Ide.cMunFG = static_cast<int>(l.Inteiro(sec, {"cMunFG", "CidadeCod"}, emit.EnderEmit.cMun));
}

void TNFeIniReader::Ler_Avulsa(const TLeitor& l) const {
  const std::string sec = "Avulsa";
  if (l.Ler(sec, "CNPJ").empty()) return;
  TAvulsa& a = *nfe_.Avulsa;
  a.CNPJ = l.Ler(sec, "CNPJ");
  a.xOrgao = l.Ler(sec, "xOrgao");
  a.matr = l.Ler(sec, "matr");
  a.xAgente = l.Ler(sec, "xAgente");
  a.fone = l.Ler(sec, "fone");
  a.UF = l.Ler(sec, "UF");
  a.nDAR = l.Ler(sec, "nDAR");
  a.dEmi = l.Data(sec, {"dEmi"});
  a.vDAR = l.Valor(sec, {"vDAR"});
  a.repEmi = l.Ler(sec, "repEmi");
  a.dPag = l.Data(sec, {"dPag"});
}

void TNFeIniReader::Ler_Destinatario(const TLeitor& l) const {
  TDest& dest = nfe_.Dest;
  const std::string& sec = l.Secao("Destinatario", "dest");
  dest.idEstrangeiro = l.Ler(sec, "idEstrangeiro");
  dest.CNPJCPF = l.Texto(sec, {"CNPJ", "CNPJCPF", "CPF"});
  dest.xNome = l.Texto(sec, {"xNome", "NomeRazao"});
  dest.indIEDest = dfe::StrToIndIEDest(l.Texto(sec, {"indIEDest"}, "1"));
  dest.IE = l.Ler(sec, "IE");
  dest.IM = l.Ler(sec, "IM");
  dest.ISUF = l.Ler(sec, "ISUF");
  dest.Email = l.Ler(sec, "Email");
  Ler_Endereco(l, sec, dest.EnderDest);
}

void TNFeIniReader::Ler_Local(const TLeitor& l, const char* secao,
                              TLocalRetiradaEntrega& local) const {
  const std::string sec = secao;
  if (l.Ler(sec, "xLgr").empty()) return;
  // Here CPF comes before CNPJCPF.
  local.CNPJCPF = l.Texto(sec, {"CNPJ", "CPF", "CNPJCPF"});
  local.xNome = l.Ler(sec, "xNome");
  local.xLgr = l.Ler(sec, "xLgr");
  local.nro = l.Ler(sec, "nro");
  local.xCpl = l.Ler(sec, "xCpl");
  local.xBairro = l.Ler(sec, "xBairro");
  local.cMun = static_cast<int>(l.Inteiro(sec, {"cMun"}));
  local.xMun = l.Ler(sec, "xMun");
  local.UF = l.Ler(sec, "UF");
  local.CEP = static_cast<int>(l.Inteiro(sec, {"CEP"}));
  local.cPais = static_cast<int>(l.Inteiro(sec, {"cPais", "PaisCod"}, 1058));
  local.xPais = l.Texto(sec, {"xPais", "Pais"}, "BRASIL");
  local.fone = l.Ler(sec, "Fone");
  local.Email = l.Ler(sec, "Email");
  local.IE = l.Ler(sec, "IE");
}

void TNFeIniReader::Ler_autXML(const TLeitor& l) const {
  const auto documento = [&](const std::string& sec) {
    return rtl::UpperCase(rtl::OnlyAlphaNum(l.Texto(sec, {"CNPJ", "CPF", "CNPJCPF"}, kFim)));
  };
  for (int n = 1;; ++n) {
    std::string doc = documento(Numerada("autXML", n));
    if (FimDaLista(doc)) doc = documento(Numerada("autXML", n, 2));
    if (FimDaLista(doc)) break;
    nfe_.autXML.New().CNPJCPF = doc;
  }
}

// ---- Totals --------------------------------------------------------------------------------

void TNFeIniReader::Ler_Total(const TLeitor& l) const {
  TICMSTot& t = nfe_.Total.ICMSTot;
  const std::string sec = "Total";
  t.vBC = l.Valor(sec, {"vBC", "BaseICMS"});
  t.vICMS = l.Valor(sec, {"vICMS", "ValorICMS"});
  t.vICMSDeson = l.Valor(sec, {"vICMSDeson"});
  t.vFCP = l.Valor(sec, {"vFCP", "ValorFCP"});
  t.vBCST = l.Valor(sec, {"vBCST", "BaseICMSSubstituicao"});
  t.vST = l.Valor(sec, {"vST", "ValorICMSSubstituicao"});
  t.vFCPST = l.Valor(sec, {"vFCPST", "ValorFCPST"});
  t.vFCPSTRet = l.Valor(sec, {"vFCPSTRet", "ValorFCPSTRet"});
  t.qBCMono = l.Valor(sec, {"qBCMono"});
  t.vICMSMono = l.Valor(sec, {"vICMSMono"});
  t.qBCMonoReten = l.Valor(sec, {"qBCMonoReten"});
  t.vICMSMonoReten = l.Valor(sec, {"vICMSMonoReten"});
  t.qBCMonoRet = l.Valor(sec, {"qBCMonoRet"});
  t.vICMSMonoRet = l.Valor(sec, {"vICMSMonoRet"});
  t.vProd = l.Valor(sec, {"vProd", "ValorProduto"});
  t.vFrete = l.Valor(sec, {"vFrete", "ValorFrete"});
  t.vSeg = l.Valor(sec, {"vSeg", "ValorSeguro"});
  t.vDesc = l.Valor(sec, {"vDesc", "ValorDesconto"});
  t.vII = l.Valor(sec, {"vII", "ValorII"});
  t.vIPI = l.Valor(sec, {"vIPI", "ValorIPI"});
  t.vIPIDevol = l.Valor(sec, {"vIPIDevol", "ValorIPIDevol"});
  t.vPIS = l.Valor(sec, {"vPIS", "ValorPIS"});
  t.vCOFINS = l.Valor(sec, {"vCOFINS", "ValorCOFINS"});
  t.vOutro = l.Valor(sec, {"vOutro", "ValorOutrasDespesas"});
  t.vNF = l.Valor(sec, {"vNF", "ValorNota"});
  t.vTotTrib = l.Valor(sec, {"vTotTrib"});
  t.vFCPUFDest = l.Valor(sec, {"vFCPUFDest"});
  t.vICMSUFDest = l.Valor(sec, {"vICMSUFDest"});
  t.vICMSUFRemet = l.Valor(sec, {"vICMSUFRemet"});
  nfe_.Total.vNFTot = l.Real(sec, {"vNFTot"});
  Ler_ISTot(l.Ini(), nfe_.Total.ISTot);
  Ler_IBSCBSTot(l.Ini(), *nfe_.Total.IBSCBSTot);

  TISSQNtot& s = *nfe_.Total.ISSQNtot;
  const std::string iss = "ISSQNtot";
  s.vServ = l.Valor(iss, {"vServ", "ValorServicos"});
  s.vBC = l.Valor(iss, {"vBC", "ValorBaseISS"});
  s.vISS = l.Valor(iss, {"vISS", "ValorISSQN"});
  s.vPIS = l.Valor(iss, {"vPIS", "ValorPISISS"});
  s.vCOFINS = l.Valor(iss, {"vCOFINS", "ValorCONFINSISS"});
  s.dCompet = l.Data(iss, {"dCompet"});
  s.vDeducao = l.Valor(iss, {"vDeducao"});
  s.vOutro = l.Valor(iss, {"vOutro"});
  s.vDescIncond = l.Valor(iss, {"vDescIncond"});
  s.vDescCond = l.Valor(iss, {"vDescCond"});
  s.vISSRet = l.Valor(iss, {"vISSRet"});
  const std::string regime = l.Ler(iss, "cRegTrib", "0");
  s.cRegTrib = dfe::StrToRegTribISSQN(regime.empty() ? "0" : regime);

  TretTrib& r = *nfe_.Total.retTrib;
  const std::string ret = "retTrib";
  r.vRetPIS = l.Valor(ret, {"vRetPIS"});
  r.vRetCOFINS = l.Valor(ret, {"vRetCOFINS"});
  r.vRetCSLL = l.Valor(ret, {"vRetCSLL"});
  r.vBCIRRF = l.Valor(ret, {"vBCIRRF"});
  r.vIRRF = l.Valor(ret, {"vIRRF"});
  r.vBCRetPrev = l.Valor(ret, {"vBCRetPrev"});
  r.vRetPrev = l.Valor(ret, {"vRetPrev"});
}

// ---- Transport, billing and payment --------------------------------------------------------

void TNFeIniReader::Ler_Transporte(const TLeitor& l) const {
  TTransp& t = nfe_.Transp;
  const std::string& sec = l.Secao("Transportador", "transp");
  bool ok = false;
  t.modFrete = StrToModalidadeFrete(ok, l.Texto(sec, {"modFrete", "FretePorConta"}, "0"));
  t.Transporta->CNPJCPF = l.Ler(sec, "CNPJCPF");
  t.Transporta->xNome = l.Texto(sec, {"xNome", "NomeRazao"});
  t.Transporta->IE = l.Ler(sec, "IE");
  t.Transporta->xEnder = l.Texto(sec, {"xEnder", "Endereco"});
  t.Transporta->xMun = l.Texto(sec, {"xMun", "Cidade"});
  t.Transporta->UF = l.Ler(sec, "UF");
  t.retTransp->vServ = l.Valor(sec, {"vServ", "ValorServico"});
  t.retTransp->vBCRet = l.Valor(sec, {"vBCRet", "ValorBase"});
  t.retTransp->pICMSRet = l.Valor(sec, {"pICMSRet", "Aliquota"});
  t.retTransp->vICMSRet = l.Valor(sec, {"vICMSRet", "Valor"});
  t.retTransp->CFOP = l.Ler(sec, "CFOP");
  t.retTransp->cMunFG = static_cast<int>(l.Inteiro(sec, {"cMunFG", "CidadeCod"}));
  t.veicTransp->placa = l.Ler(sec, "Placa");
  t.veicTransp->UF = l.Ler(sec, "UFPlaca");
  t.veicTransp->RNTC = l.Ler(sec, "RNTC");
  t.vagao = l.Ler(sec, "vagao");
  t.balsa = l.Ler(sec, "balsa");

  for (int n = 1;; ++n) {
    const std::string reb = Numerada("Reboque", n);
    if (!l.Preenchido(reb, "placa")) break;
    TReboqueCollectionItem& r = t.Reboque.New();
    r.placa = l.Ler(reb, "placa");
    r.UF = l.Ler(reb, "UF");
    r.RNTC = l.Ler(reb, "RNTC");
  }

  for (int n = 1;; ++n) {
    const std::string& vol = l.Secao(Numerada("Volume", n), Numerada("vol", n));
    const std::string qVol = l.Texto(vol, {"qVol", "Quantidade"});
    const std::string esp = l.Texto(vol, {"esp", "Especie"});
    const std::string marca = l.Ler(vol, "Marca");
    const std::string nVol = l.Texto(vol, {"nVol", "Numeracao"});
    const std::string pesoL = l.Texto(vol, {"pesoL", "PesoLiquido"});
    const std::string pesoB = l.Texto(vol, {"pesoB", "PesoBruto"});
    // No end marker: the first number with none of its six keys ends the list.
    if (qVol.empty() && esp.empty() && marca.empty() && nVol.empty() && pesoL.empty() &&
        pesoB.empty())
      break;
    TVolCollectionItem& v = t.Vol.New();
    int64_t quantidade = 0;
    v.qVol = intercambio::TryLerInteiro(qVol, quantidade) ? quantidade : 0;
    v.esp = esp;
    v.marca = marca;
    v.nVol = nVol;
    v.pesoL = l.Valor(vol, {"pesoL", "PesoLiquido"});
    v.pesoB = l.Valor(vol, {"pesoB", "PesoBruto"});
    const std::string volume = rtl::IntToStrZero(n, 3);
    for (int s = 1;; ++s) {
      const std::string numero = volume + rtl::IntToStrZero(s, 3);
      const std::string& lacre = l.Secao("lacres" + numero, "Lacre" + numero);
      if (!l.Preenchido(lacre, "nLacre")) break;
      v.Lacres.New().nLacre = l.Ler(lacre, "nLacre");
    }
  }
}

void TNFeIniReader::Ler_Cobranca(const TLeitor& l) const {
  TCobr& c = nfe_.Cobr;
  const std::string& sec = l.Secao("Fatura", "fat");
  c.Fat.nFat = l.Texto(sec, {"nFat", "Numero"});
  c.Fat.vOrig = l.Valor(sec, {"vOrig", "ValorOriginal"});
  c.Fat.vDesc = l.Valor(sec, {"vDesc", "ValorDesconto"});
  c.Fat.vLiq = l.Valor(sec, {"vLiq", "ValorLiquido"});
  for (int n = 1;; ++n) {
    const std::string& dup = l.Secao(Numerada("Duplicata", n), Numerada("dup", n));
    const std::string nDup = l.Texto(dup, {"nDup", "Numero"}, kFim);
    if (FimDaLista(nDup)) break;
    TDupCollectionItem& d = c.Dup.New();
    d.nDup = nDup;
    d.dVenc = l.Data(dup, {"dVenc", "DataVencimento"});
    d.vDup = l.Valor(dup, {"vDup", "Valor"});
  }
}

void TNFeIniReader::Ler_Pagamentos(const TLeitor& l) const {
  bool ok = false;
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("pag", n);
    const std::string tPag = l.Ler(sec, "tpag", kFim);
    if (FimDaLista(tPag)) break;
    TpagCollectionItem& p = nfe_.pag.New();
    p.tPag = StrToFormaPagamento(ok, tPag);
    p.xPag = l.Ler(sec, "xPag");
    p.vPag = l.Valor(sec, {"vPag"});
    p.dPag = l.Data(sec, {"dPag"});
    p.CNPJPag = l.Ler(sec, "CNPJPag");
    p.UFPag = l.Ler(sec, "UFPag");
    p.indPag = StrToIndicadorPagamentoEx(l.Ler(sec, "indPag"));
    p.tpIntegra = dfe::StrToTpIntegra(l.Ler(sec, "tpIntegra"));
    p.CNPJ = l.Ler(sec, "CNPJ");
    p.tBand = StrToBandeiraCartao(ok, l.Ler(sec, "tBand"));
    p.cAut = l.Ler(sec, "cAut");
    p.CNPJReceb = l.Ler(sec, "CNPJReceb");
    p.idTermPag = l.Ler(sec, "idTermPag");
    // Every section may hold the change: the last positive one counts.
    const rtl::Currency troco = l.Valor(sec, {"vTroco"});
    if (troco > rtl::Currency()) nfe_.pag.vTroco = troco;
  }
  nfe_.infIntermed->CNPJ = l.Ler("infIntermed", "CNPJ");
  nfe_.infIntermed->idCadIntTran = l.Ler("infIntermed", "idCadIntTran");
}

// ---- Additional information and the closing groups ----------------------------------------

void TNFeIniReader::Ler_InfAdic(const TLeitor& l) const {
  TInfAdic& a = nfe_.InfAdic;
  const std::string& sec = l.Secao("DadosAdicionais", "infAdic");
  a.infAdFisco = l.Texto(sec, {"infAdFisco", "Fisco"});
  a.infCpl = l.Texto(sec, {"infCpl", "Complemento"});

  for (int n = 1;; ++n) {
    const std::string& obs = l.Secao(Numerada("obsCont", n), Numerada("InfAdic", n));
    const std::string xCampo = l.Texto(obs, {"xCampo", "Campo"}, kFim);
    if (FimDaLista(xCampo)) break;
    TobsContCollectionItem& o = a.obsCont.New();
    o.xCampo = xCampo;
    o.xTexto = l.Texto(obs, {"xTexto", "Texto"});
  }
  for (int n = 1;; ++n) {
    const std::string obs = Numerada("obsFisco", n);
    const std::string xCampo = l.Texto(obs, {"xCampo", "Campo"}, kFim);
    if (FimDaLista(xCampo)) break;
    TobsFiscoCollectionItem& o = a.obsFisco.New();
    o.xCampo = xCampo;
    o.xTexto = l.Texto(obs, {"xTexto", "Texto"});
  }
  bool ok = false;
  for (int n = 1;; ++n) {
    const std::string proc = Numerada("procRef", n);
    if (!l.Preenchido(proc, "nProc")) break;
    TprocRefCollectionItem& p = a.procRef.New();
    p.nProc = l.Ler(proc, "nProc");
    p.indProc = StrToIndicadorProcesso(ok, l.Ler(proc, "indProc", "0"));
    p.tpAto = StrToTpAto(ok, l.Ler(proc, "tpAto"));
  }
}

void TNFeIniReader::Ler_Complementos(const TLeitor& l) const {
  // Either state opens the group: the writer leaves "UFembarq" empty beside the 4.00
  // "UFSaidaPais", and that empty tag must not hide the group on reading.
  if (l.Preenchido("exporta", "UFembarq") || l.Preenchido("exporta", "UFSaidaPais")) {
    TExporta& e = *nfe_.exporta;
    e.UFembarq = l.Ler("exporta", "UFembarq");
    e.xLocEmbarq = l.Ler("exporta", "xLocEmbarq");
    e.UFSaidaPais = l.Ler("exporta", "UFSaidaPais");
    e.xLocExporta = l.Ler("exporta", "xLocExporta");
    e.xLocDespacho = l.Ler("exporta", "xLocDespacho");
  }

  const std::string xNEmp = l.Ler("compra", "xNEmp");
  const std::string xPed = l.Ler("compra", "xPed");
  const std::string xCont = l.Ler("compra", "xCont");
  if (!xNEmp.empty() || !xPed.empty() || !xCont.empty()) {
    nfe_.compra->xNEmp = xNEmp;
    nfe_.compra->xPed = xPed;
    nfe_.compra->xCont = xCont;
  }

  Tcana& c = *nfe_.cana;
  c.safra = l.Ler("cana", "safra");
  c.ref = l.Ler("cana", "ref");
  c.qTotMes = l.Real("cana", {"qTotMes"});
  c.qTotAnt = l.Real("cana", {"qTotAnt"});
  c.qTotGer = l.Real("cana", {"qTotGer"});
  c.vFor = l.Valor("cana", {"vFor"});
  c.vTotDed = l.Valor("cana", {"vTotDed"});
  c.vLiqFor = l.Valor("cana", {"vLiqFor"});
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("forDia", n);
    const std::string dia = l.Ler(sec, "dia", kFim);
    if (FimDaLista(dia)) break;
    TForDiaCollectionItem& f = c.fordia.New();
    f.dia = rtl::StrToInt(dia);
    // The model keeps the ten decimals of the layout.
    f.qtde = l.Real(sec, {"qtde"});
  }
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("deduc", n);
    if (!l.Preenchido(sec, "xDed")) break;
    TDeducCollectionItem& d = c.deduc.New();
    d.xDed = l.Ler(sec, "xDed");
    d.vDed = l.Valor(sec, {"vDed"});
  }

  if (l.Existe("infNFeSupl")) {
    nfe_.infNFeSupl->qrCode = l.Ler("infNFeSupl", "qrCode");
    nfe_.infNFeSupl->urlChave = l.Ler("infNFeSupl", "urlChave");
  }
  if (l.Existe("infRespTec")) {
    TinfRespTec& r = nfe_.infRespTec;
    r.CNPJ = l.Ler("infRespTec", "CNPJ");
    r.xContato = l.Ler("infRespTec", "xContato");
    r.email = l.Ler("infRespTec", "email");
    r.fone = l.Ler("infRespTec", "fone");
  }
  for (int n = 1;; ++n) {
    const std::string sec = Numerada("defensivo", n, 2);
    if (!l.Preenchido(sec, "nReceituario")) break;
    TdefensivoCollectionItem& d = nfe_.agropecuario->defensivo.New();
    d.nReceituario = l.Ler(sec, "nReceituario");
    d.CPFRespTec = l.Ler(sec, "CPFRespTec");
  }
  if (l.Existe("guiaTransito")) {
    TguiaTransito& g = nfe_.agropecuario->guiaTransito;
    g.UFGuia = l.Ler("guiaTransito", "UFGuia");
    g.tpGuia = StrToTpGuia(l.Ler("guiaTransito", "tpGuia"));
    g.serieGuia = l.Ler("guiaTransito", "serieGuia");
    g.nGuia = l.Ler("guiaTransito", "nGuia", "0");
  }
}

}  // namespace nfe

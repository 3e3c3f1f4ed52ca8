#include "fiscal/sat/cfe_ini.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_r_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

const Currency k007CfeIni(Currency::FromRaw(700));
const Currency k009CfeIni(Currency::FromRaw(900));

std::string Secao(const char* nome, int n) { return nome + rtl::IntToStrZero(n, 3); }

// Reads one INI with the conversions of the format.
class TLeituraIni {
public:
  explicit TLeituraIni(const rtl::TMemIniFile& ini) : ini_(ini) {}

  std::string Str(const std::string& s, const std::string& k, const std::string& def) const {
    return ini_.ReadString(s, k, def);
  }
  int Int(const std::string& s, const std::string& k, int def) const {
    return ini_.ReadInteger(s, k, def);
  }
  // "." or "," as decimal mark, the last one counting; `def` when missing or unparsable.
  double Num(const std::string& s, const std::string& k, double def) const {
    double v = 0;
    return detail::TryLerNumero(ini_.ReadString(s, k, ""), v) ? v : def;
  }
  Currency Cur(const std::string& s, const std::string& k, Currency def) const {
    return Currency(Num(s, k, def.ToDouble()));
  }
  // The tag-name key, the alias being its default.
  Currency Cur(const std::string& s, const std::string& k, const std::string& alias) const {
    return Cur(s, k, Cur(s, alias, Currency()));
  }
  bool Existe(const std::string& s, const std::string& k) const { return ini_.ValueExists(s, k); }
  bool SecaoExiste(const std::string& s) const { return ini_.SectionExists(s); }
  rtl::TDateTime DataHora(const std::string& s, const std::string& k, rtl::TDateTime def) const {
    return ini_.ReadDateTime(s, k, def);
  }
  rtl::TDateTime Hora(const std::string& s, const std::string& k, rtl::TDateTime def) const {
    return ini_.ReadTime(s, k, def);
  }

private:
  const rtl::TMemIniFile& ini_;
};

void LerIdentificacao(const TLeituraIni& ini, TCFe& c) {
  bool ok = false;
  c.infCFe.versaoDadosEnt =
      ini.Cur("infCFe", "VersaoDadosEnt", ini.Cur("infCFe", "versao", c.infCFe.versaoDadosEnt));

  const std::string id = "Identificacao";
  Tide& ide = c.ide;
  const int ufEmitente =
      dfe::UFToCodigoUF(ini.Str("Emitente", "UF", dfe::CodigoUFToUF(ide.cUF)));
  ide.cUF = ini.Int(id, "cUF", ufEmitente < 0 ? 0 : ufEmitente);
  ide.cNF = ini.Int(id, "cNF", ini.Int(id, "Codigo", ide.cNF));
  ide.modelo = ini.Int(id, "mod", ini.Int(id, "Modelo", ide.modelo));
  ide.nserieSAT = ini.Int(id, "nserieSAT", ide.nserieSAT);
  ide.nCFe = ini.Int(id, "nCFe", ini.Int(id, "nNF", ide.nCFe));
  const char* chaveData = ini.Existe(id, "dhEmi")  ? "dhEmi"
                          : ini.Existe(id, "dEmi") ? "dEmi"
                                                   : "Emissao";
  ide.SetdEmi(ini.DataHora(id, chaveData, ide.dEmi()));
  if (ini.Existe(id, "dhEmi"))
    ide.SethEmi(ini.DataHora(id, "dhEmi", ide.dEmi() + ide.hEmi()));
  else
    ide.SethEmi(ini.Hora(id, "hEmi", ide.hEmi()));
  ide.cDV = ini.Int(id, "cDV", ide.cDV);
  ide.tpAmb = dfe::StrToTpAmb(ok, ini.Str(id, "tpAmb", dfe::TpAmbToStr(ide.tpAmb)));
  ide.CNPJ = ini.Str(id, "CNPJ", ide.CNPJ);
  ide.signAC = ini.Str(id, "signAC", ide.signAC);
  ide.assinaturaQRCODE = ini.Str(id, "assinaturaQRCODE", ide.assinaturaQRCODE);
  ide.numeroCaixa = ini.Int(id, "numeroCaixa", ide.numeroCaixa);

  const std::string em = "Emitente";
  TEmit& e = c.Emit;
  e.CNPJ = ini.Str(em, "CNPJ", ini.Str(em, "CNPJCPF", e.CNPJ));
  e.xNome = ini.Str(em, "xNome", ini.Str(em, "Razao", e.xNome));
  e.xFant = ini.Str(em, "xFant", ini.Str(em, "Fantasia", e.xFant));
  e.IE = ini.Str(em, "IE", e.IE);
  e.IM = ini.Str(em, "IM", e.IM);
  e.cRegTrib = dfe::StrToCRegTrib(ok, ini.Str(em, "cRegTrib", dfe::CRegTribToStr(e.cRegTrib)));
  e.cRegTribISSQN = dfe::StrToCRegTribISSQN(
      ok, ini.Str(em, "cRegTribISSQN", dfe::CRegTribISSQNToStr(e.cRegTribISSQN)));
  e.indRatISSQN = dfe::StrToIndRatISSQN(
      ok, ini.Str(em, "indRatISSQN", dfe::IndRatISSQNToStr(e.indRatISSQN)));
  TenderEmit& end = e.EnderEmit;
  end.xLgr = ini.Str(em, "xLgr", ini.Str(em, "Logradouro", end.xLgr));
  end.nro = ini.Str(em, "nro", ini.Str(em, "Numero", end.nro));
  end.xCpl = ini.Str(em, "xCpl", ini.Str(em, "Complemento", end.xCpl));
  end.xBairro = ini.Str(em, "xBairro", ini.Str(em, "Bairro", end.xBairro));
  end.xMun = ini.Str(em, "xMun", ini.Str(em, "Cidade", end.xMun));
  end.CEP = ini.Int(em, "CEP", end.CEP);

  const std::string de = "Destinatario";
  c.Dest.CNPJCPF = ini.Str(de, "CNPJ", ini.Str(de, "CNPJCPF", ini.Str(de, "CPF", "")));
  c.Dest.xNome = ini.Str(de, "xNome", ini.Str(de, "NomeRazao", ""));

  const std::string en = "Entrega";
  if (!ini.Str(en, "xLgr", "").empty()) {
    c.Entrega.xLgr = ini.Str(en, "xLgr", "");
    c.Entrega.nro = ini.Str(en, "nro", "");
    c.Entrega.xCpl = ini.Str(en, "xCpl", "");
    c.Entrega.xBairro = ini.Str(en, "xBairro", "");
    c.Entrega.xMun = ini.Str(en, "xMun", "");
    c.Entrega.UF = ini.Str(en, "UF", "");
  }
}

void LerImpostos(const TLeituraIni& ini, int n, TImposto& imp) {
  bool ok = false;
  std::string s = Secao("ICMS", n);
  if (ini.Str(s, "CST", ini.Str(s, "CSOSN", "FIM")) != "FIM") {
    imp.ICMS.orig = dfe::StrToOrig(ok, ini.Str(s, "orig", ini.Str(s, "Origem", "0")));
    imp.ICMS.CST = dfe::StrToICMSCST(ok, ini.Str(s, "CST", "00"));
    imp.ICMS.CSOSN = dfe::StrToCSOSN(ok, ini.Str(s, "CSOSN", ""));
    imp.ICMS.pICMS = ini.Cur(s, "pICMS", "Aliquota");
    imp.ICMS.vICMS = ini.Cur(s, "vICMS", "Valor");
  }
  s = Secao("PIS", n);
  if (ini.Str(s, "CST", "FIM") != "FIM") {
    imp.PIS.CST = dfe::StrToPISCST(ok, ini.Str(s, "CST", "01"));
    imp.PIS.vBC = ini.Cur(s, "vBC", "ValorBase");
    imp.PIS.pPIS = ini.Cur(s, "pPIS", "Aliquota");
    imp.PIS.qBCProd = ini.Cur(s, "qBCProd", "Quantidade");
    imp.PIS.vAliqProd = ini.Cur(s, "vAliqProd", "ValorAliquota");
    imp.PIS.vPIS = ini.Cur(s, "vPIS", "Valor");
  }
  auto temST = [&](const std::string& sec) {
    return ini.Str(sec, "ValorBase", "F") + ini.Str(sec, "Quantidade", "IM") != "FIM" ||
           ini.Str(sec, "vBC", "F") + ini.Str(sec, "qBCProd", "IM") != "FIM";
  };
  s = Secao("PISST", n);
  if (temST(s)) {
    imp.PISST.vBc = ini.Cur(s, "vBC", "ValorBase");
    imp.PISST.pPis = ini.Cur(s, "pPis", "AliquotaPerc");
    imp.PISST.qBCProd = ini.Cur(s, "qBCProd", "Quantidade");
    imp.PISST.vAliqProd = ini.Cur(s, "vAliqProd", "AliquotaValor");
    imp.PISST.vPIS = ini.Cur(s, "vPIS", "ValorPISST");
  }
  s = Secao("COFINS", n);
  if (ini.Str(s, "CST", "FIM") != "FIM") {
    imp.COFINS.CST = dfe::StrToCOFINSCST(ok, ini.Str(s, "CST", "01"));
    imp.COFINS.vBC = ini.Cur(s, "vBC", "ValorBase");
    imp.COFINS.pCOFINS = ini.Cur(s, "pCOFINS", "Aliquota");
    imp.COFINS.qBCProd = ini.Cur(s, "qBCProd", "Quantidade");
    imp.COFINS.vAliqProd = ini.Cur(s, "vAliqProd", "ValorAliquota");
    imp.COFINS.vCOFINS = ini.Cur(s, "vCOFINS", "Valor");
  }
  s = Secao("COFINSST", n);
  if (temST(s)) {
    imp.COFINSST.vBC = ini.Cur(s, "vBC", "ValorBase");
    imp.COFINSST.pCOFINS = ini.Cur(s, "pCOFINS", "AliquotaPerc");
    imp.COFINSST.qBCProd = ini.Cur(s, "qBCProd", "Quantidade");
    imp.COFINSST.vAliqProd = ini.Cur(s, "vAliqProd", "AliquotaValor");
    imp.COFINSST.vCOFINS = ini.Cur(s, "vCOFINS", "ValorCOFINSST");
  }
  s = Secao("ISSQN", n);
  if (ini.SecaoExiste(s)) {
    TISSQN& iss = imp.ISSQN;
    iss.vDeducISSQN = ini.Cur(s, "vDeducISSQN", Currency());
    iss.vBC = ini.Cur(s, "vBC", "ValorBase");
    iss.vAliq = ini.Cur(s, "vAliq", "Aliquota");
    iss.vISSQN = ini.Cur(s, "vISSQN", "ValorISSQN");
    iss.cMunFG = ini.Int(s, "cMunFG", ini.Int(s, "MunicipioFatoGerador", 0));
    iss.cListServ = ini.Str(s, "cListServ", ini.Str(s, "CodigoServico", ""));
    iss.cServTribMun = ini.Str(s, "cServTribMun", "");
    iss.cNatOp = ini.Int(s, "cNatOp", 0);
    // "0" matches no member: an absent indicator reads as iiSim.
    iss.indIncFisc = dfe::StrToIndIncFisc(ok, ini.Str(s, "indIncFisc", "0"));
  }
}

void LerItensCfeIni(const TLeituraIni& ini, TCFe& c) {
  bool ok = false;
  for (int n = 1; n <= 999; ++n) {
    const std::string s = Secao("Produto", n);
    const std::string codigo = ini.Str(s, "Codigo", ini.Str(s, "cProd", "FIM"));
    if (codigo == "FIM") break;
    TDetCollectionItem& det = c.Det.New();
    det.nItem = n;
    TProd& p = det.Prod;
    p.cProd = codigo;
    det.infAdProd = ini.Str(s, "infAdProd", "");
    p.cEAN = ini.Str(s, "cEAN", ini.Str(s, "EAN", ""));
    p.xProd = ini.Str(s, "xProd", ini.Str(s, "Descricao", ""));
    p.NCM = ini.Str(s, "NCM", "");
    p.CEST = ini.Str(s, "CEST", "");
    p.CFOP = ini.Str(s, "CFOP", "");
    p.uCom = ini.Str(s, "uCom", ini.Str(s, "Unidade", ""));
    p.EhCombustivel = ini.Int(s, "Combustivel", 0) == 1;
    p.qCom = ini.Num(s, "qCom", ini.Num(s, "Quantidade", 0));
    p.vUnCom = ini.Num(s, "vUnCom", ini.Num(s, "ValorUnitario", 0));
    p.vProd = ini.Cur(s, "vProd", "ValorTotal");
    p.indRegra = dfe::StrToIndRegra(ok, ini.Str(s, "indRegra", "A"));
    p.vDesc = ini.Cur(s, "vDesc", "ValorDesconto");
    p.vOutro = ini.Cur(s, "vOutro", Currency());
    p.vItem = ini.Cur(s, "vItem", Currency());
    p.vRatDesc = ini.Cur(s, "vRatDesc", Currency());
    p.vRatAcr = ini.Cur(s, "vRatAcr", Currency());
    det.Imposto.vItem12741 = ini.Cur(s, "vItem12741", "vTotTrib");
    for (int m = 1; m <= 999; ++m) {
      const std::string so = "OBSFISCODET" + rtl::IntToStrZero(n, 3) + rtl::IntToStrZero(m, 3);
      const std::string campo = ini.Str(so, "xCampoDet", "");
      if (campo.empty()) break;
      TobsFiscoDetCollectionItem& obs = p.obsFiscoDet.New();
      obs.xCampoDet = campo;
      obs.xTextoDet = ini.Str(so, "xTextoDet", "");
    }
    LerImpostos(ini, n, det.Imposto);
  }
}

void LerTotais(const TLeituraIni& ini, TCFe& c) {
  const std::string t = "Total";
  TTotal& tot = c.Total;
  tot.ICMSTot.vICMS = ini.Cur(t, "vICMS", "ValorICMS");
  tot.ICMSTot.vProd = ini.Cur(t, "vProd", "ValorProduto");
  tot.ICMSTot.vDesc = ini.Cur(t, "vDesc", "ValorDesconto");
  tot.ICMSTot.vPIS = ini.Cur(t, "vPIS", "ValorPIS");
  tot.ICMSTot.vCOFINS = ini.Cur(t, "vCOFINS", "ValorCOFINS");
  tot.ICMSTot.vPISST = ini.Cur(t, "vPISST", "ValorPISST");
  tot.ICMSTot.vCOFINSST = ini.Cur(t, "vCOFINSST", "ValorCOFINSST");
  tot.ICMSTot.vOutro = ini.Cur(t, "vOutro", "ValorOutrasDespesas");
  tot.vCFe = ini.Cur(t, "vCFe", "ValorNota");
  // The export writes it in DescAcrEntr.
  tot.vCFeLei12741 =
      ini.Cur(t, "vCFeLei12741",
              ini.Cur(t, "vTotTrib", ini.Cur("DescAcrEntr", "vCFeLei12741", Currency())));
  const std::string s = "ISSQNtot";
  tot.ISSQNtot.vBC = ini.Cur(s, "vBC", "ValorBaseISS");
  tot.ISSQNtot.vISS = ini.Cur(s, "vISS", "ValorISSQN");
  tot.ISSQNtot.vPIS = ini.Cur(s, "vPIS", "ValorPISISS");
  tot.ISSQNtot.vCOFINS = ini.Cur(s, "vCOFINS", "ValorCONFINSISS");
  tot.ISSQNtot.vPISST = ini.Cur(s, "vPISST", "ValorPISISSST");
  tot.ISSQNtot.vCOFINSST = ini.Cur(s, "vCOFINSST", "ValorCONFINSISSST");
  tot.DescAcrEntr.vAcresSubtot =
      ini.Cur(t, "vAcresSubtot", ini.Cur("DescAcrEntr", "vAcresSubtot", Currency()));
  tot.DescAcrEntr.vDescSubtot =
      ini.Cur(t, "vDescSubtot", ini.Cur("DescAcrEntr", "vDescSubtot", Currency()));
  c.Pagto.vTroco = ini.Cur(t, "vTroco", Currency());
}

void LerPagamentos(const TLeituraIni& ini, TCFe& c) {
  bool ok = false;
  const bool trocoNoTotal = ini.Existe("Total", "vTroco");
  for (int n = 1; n <= 999; ++n) {
    std::string s = Secao("pag", n);
    if (ini.Str(s, "cMP", "").empty()) {
      s = Secao("Pagto", n);
      if (ini.Str(s, "cMP", "").empty()) break;
    }
    TMPCollectionItem& mp = c.Pagto.New();
    mp.cMP = dfe::StrToCMP(ok, ini.Str(s, "cMP", ini.Str(s, "tpag", "01")));
    mp.vMP = ini.Cur(s, "vMP", "vPag");
    mp.cAdmC = ini.Int(s, "cAdmC", 0);
    if (c.infCFe.versaoDadosEnt >= k009CfeIni) mp.cAut = ini.Str(s, "cAut", "");
    // The export repeats the change of the whole sale in every payment.
    if (!trocoNoTotal && ini.Existe(s, "vTroco")) c.Pagto.vTroco = ini.Cur(s, "vTroco", Currency());
  }
}

void LerObservacoes(const TLeituraIni& ini, TCFe& c) {
  c.InfAdic.infCpl = ini.Str("DadosAdicionais", "infCpl", ini.Str("DadosAdicionais", "Complemento", ""));
  for (int n = 1; n <= 999; ++n) {
    const std::string s = Secao("ObsFisco", n);
    const std::string campo = ini.Str(s, "xCampo", ini.Str(s, "Campo", "FIM"));
    if (campo == "FIM" || campo.empty()) break;
    TobsFiscoCollection& lista =
        c.infCFe.versaoDadosEnt <= k007CfeIni ? c.InfAdic.obsFisco : c.obsFisco;
    TobsFiscoCollectionItem& obs = lista.New();
    obs.xCampo = campo;
    obs.xTexto = ini.Str(s, "xTexto", ini.Str(s, "Texto", ""));
  }
}

bool PareceJson(const std::string& s) {
  const std::string t = rtl::Trim(s);
  return !t.empty() && ((t.front() == '{' && t.back() == '}') || (t.front() == '[' && t.back() == ']'));
}

}  // namespace

bool TCFe::LoadFromIni(const std::string& iniArquivoOuString) {
  const std::string& arg = iniArquivoOuString;
  std::string texto;
  const auto tem = [&](char ch) { return arg.find(ch) != std::string::npos; };
  if (tem('[') && tem(']') && tem('=')) {
    texto = arg;
  } else {
    if (rtl::Trim(arg).empty() || (tem('<') && tem('>')) || PareceJson(arg) || arg.size() >= 255)
      throw dfe::ERUViDFeException("String INI informada não é válida.");
    if (!rtl::FileExists(arg)) throw dfe::ERUViDFeException("Arquivo: " + arg + " não encontrado.");
    texto = rtl::DecodeAnsiFallback(rtl::ReadFileBytes(arg));
  }

  rtl::TMemIniFile arquivo;
  arquivo.SetText(texto);
  const TLeituraIni ini(arquivo);
  try {
    LerIdentificacao(ini, *this);
    LerItensCfeIni(ini, *this);
    LerTotais(ini, *this);
    LerPagamentos(ini, *this);
    LerObservacoes(ini, *this);
  } catch (const rtl::Exception&) {
    Clear();
    return false;
  }
  return true;
}

// --- Export ----------------------------------------------------------------------------------

namespace {

std::string DinheiroCfeIni(Currency v) { return rtl::CurrToStr(v); }
std::string RealCfeIni(double v) { return rtl::FloatToStr(v); }

}  // namespace

std::string GerarCFeIni(const TCFe& c) {
  rtl::TMemIniFile ini;
  auto w = [&](const std::string& s, const std::string& k, const std::string& v) {
    ini.WriteString(s, k, v);
  };
  auto i = [&](const std::string& s, const std::string& k, int64_t v) { w(s, k, rtl::IntToStr(v)); };

  w("infCFe", "ID", c.infCFe.ID);
  w("infCFe", "VersaoDadosEnt", DinheiroCfeIni(c.infCFe.versaoDadosEnt));
  w("infCFe", "versao", DinheiroCfeIni(c.infCFe.versao));
  w("infCFe", "versaoSB", DinheiroCfeIni(Currency(c.infCFe.versaoSB)));

  const std::string id = "Identificacao";
  i(id, "cUF", c.ide.cUF);
  i(id, "cNF", c.ide.cNF);
  i(id, "mod", c.ide.modelo);
  i(id, "nserieSAT", c.ide.nserieSAT);
  i(id, "nCFe", c.ide.nCFe);
  w(id, "dhEmi", rtl::DateTimeToStr(c.ide.dEmi() + c.ide.hEmi()));
  i(id, "cDV", c.ide.cDV);
  w(id, "tpAmb", dfe::TpAmbToStr(c.ide.tpAmb));
  w(id, "CNPJ", c.ide.CNPJ);
  w(id, "signAC", c.ide.signAC);
  w(id, "assinaturaQRCODE", c.ide.assinaturaQRCODE);
  i(id, "numeroCaixa", c.ide.numeroCaixa);

  const std::string em = "Emitente";
  const TEmit& e = c.Emit;
  w(em, "CNPJ", e.CNPJ);
  w(em, "xNome", e.xNome);
  w(em, "xFant", e.xFant);
  w(em, "xLgr", e.EnderEmit.xLgr);
  w(em, "nro", e.EnderEmit.nro);
  w(em, "xCpl", e.EnderEmit.xCpl);
  w(em, "xBairro", e.EnderEmit.xBairro);
  w(em, "xMun", e.EnderEmit.xMun);
  i(em, "CEP", e.EnderEmit.CEP);
  w(em, "IE", e.IE);
  w(em, "IM", e.IM);
  w(em, "cRegTrib", dfe::CRegTribToStr(e.cRegTrib));
  w(em, "cRegTribISSQN", dfe::CRegTribISSQNToStr(e.cRegTribISSQN));
  w(em, "indRatISSQN", dfe::IndRatISSQNToStr(e.indRatISSQN));

  w("Destinatario", "CNPJCPF", c.Dest.CNPJCPF);
  w("Destinatario", "xNome", c.Dest.xNome);

  const std::string en = "Entrega";
  w(en, "xLgr", c.Entrega.xLgr);
  w(en, "nro", c.Entrega.nro);
  w(en, "xCpl", c.Entrega.xCpl);
  w(en, "xBairro", c.Entrega.xBairro);
  w(en, "xMun", c.Entrega.xMun);
  w(en, "UF", c.Entrega.UF);

  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TDetCollectionItem& det = c.Det[n - 1];
    const TProd& p = det.Prod;
    const std::string s = Secao("Produto", n);
    w(s, "cProd", p.cProd);
    w(s, "cEAN", p.cEAN);
    w(s, "xProd", p.xProd);
    w(s, "NCM", p.NCM);
    w(s, "CEST", p.CEST);
    w(s, "CFOP", p.CFOP);
    w(s, "uCom", p.uCom);
    w(s, "qCom", DinheiroCfeIni(Currency(p.qCom)));
    w(s, "vUnCom", RealCfeIni(p.vUnCom));
    w(s, "vProd", DinheiroCfeIni(p.vProd));
    w(s, "indRegra", dfe::IndRegraToStr(p.indRegra));
    w(s, "vDesc", DinheiroCfeIni(p.vDesc));
    w(s, "vOutro", DinheiroCfeIni(p.vOutro));
    w(s, "vItem", DinheiroCfeIni(p.vItem));
    w(s, "vRatDesc", DinheiroCfeIni(p.vRatDesc));
    w(s, "vRatAcr", DinheiroCfeIni(p.vRatAcr));
    i(s, "cANP", p.cANP);
    w(s, "vItem12741", DinheiroCfeIni(det.Imposto.vItem12741));
    w(s, "infAdProd", det.infAdProd);
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TobsFiscoDetCollection& lista = c.Det[n - 1].Prod.obsFiscoDet;
    for (int m = 1; m <= lista.Count(); ++m) {
      const std::string s = "OBSFISCODET" + rtl::IntToStrZero(n, 3) + rtl::IntToStrZero(m, 3);
      w(s, "xCampoDet", lista[m - 1].xCampoDet);
      w(s, "xTextoDet", lista[m - 1].xTextoDet);
    }
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TICMS& icms = c.Det[n - 1].Imposto.ICMS;
    const std::string s = Secao("ICMS", n);
    w(s, "orig", dfe::OrigToStr(icms.orig));
    w(s, "CST", dfe::ICMSCSTToStr(icms.CST));
    w(s, "CSOSN", dfe::CSOSNToStr(icms.CSOSN));
    w(s, "pICMS", DinheiroCfeIni(icms.pICMS));
    w(s, "vICMS", DinheiroCfeIni(icms.vICMS));
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TPIS& pis = c.Det[n - 1].Imposto.PIS;
    const std::string s = Secao("PIS", n);
    w(s, "CST", dfe::PISCSTToStr(pis.CST));
    w(s, "vBC", DinheiroCfeIni(pis.vBC));
    w(s, "pPIS", DinheiroCfeIni(pis.pPIS));
    w(s, "vPIS", DinheiroCfeIni(pis.vPIS));
    w(s, "qBCProd", DinheiroCfeIni(pis.qBCProd));
    w(s, "vAliqProd", DinheiroCfeIni(pis.vAliqProd));
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TPISST& st = c.Det[n - 1].Imposto.PISST;
    const std::string s = Secao("PISST", n);
    w(s, "vBc", DinheiroCfeIni(st.vBc));
    w(s, "pPis", DinheiroCfeIni(st.pPis));
    w(s, "qBCProd", DinheiroCfeIni(st.qBCProd));
    w(s, "vAliqProd", DinheiroCfeIni(st.vAliqProd));
    w(s, "vPIS", DinheiroCfeIni(st.vPIS));
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TCOFINS& cof = c.Det[n - 1].Imposto.COFINS;
    const std::string s = Secao("COFINS", n);
    w(s, "CST", dfe::COFINSCSTToStr(cof.CST));
    w(s, "vBC", DinheiroCfeIni(cof.vBC));
    w(s, "pCOFINS", DinheiroCfeIni(cof.pCOFINS));
    w(s, "vCOFINS", DinheiroCfeIni(cof.vCOFINS));
    w(s, "vAliqProd", DinheiroCfeIni(cof.vAliqProd));
    w(s, "qBCProd", DinheiroCfeIni(cof.qBCProd));
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TCOFINSST& st = c.Det[n - 1].Imposto.COFINSST;
    const std::string s = Secao("COFINSST", n);
    w(s, "vBC", DinheiroCfeIni(st.vBC));
    w(s, "pCOFINS", DinheiroCfeIni(st.pCOFINS));
    w(s, "qBCProd", DinheiroCfeIni(st.qBCProd));
    w(s, "vAliqProd", DinheiroCfeIni(st.vAliqProd));
    w(s, "vCOFINS", DinheiroCfeIni(st.vCOFINS));
  }
  for (int n = 1; n <= c.Det.Count(); ++n) {
    const TISSQN& iss = c.Det[n - 1].Imposto.ISSQN;
    const std::string s = Secao("ISSQN", n);
    w(s, "vDeducISSQN", DinheiroCfeIni(iss.vDeducISSQN));
    w(s, "vBC", DinheiroCfeIni(iss.vBC));
    w(s, "vAliq", DinheiroCfeIni(iss.vAliq));
    w(s, "vISSQN", DinheiroCfeIni(iss.vISSQN));
    i(s, "cMunFG", iss.cMunFG);
    w(s, "cListServ", iss.cListServ);
    w(s, "cServTribMun", iss.cServTribMun);
    i(s, "cNatOp", iss.cNatOp);
    w(s, "indIncFisc", dfe::IndIncFiscToStr(iss.indIncFisc));
  }

  const TTotal& t = c.Total;
  w("Total", "vICMS", RealCfeIni(t.ICMSTot.vICMS.ToDouble()));
  w("Total", "vProd", RealCfeIni(t.ICMSTot.vProd.ToDouble()));
  w("Total", "vDesc", RealCfeIni(t.ICMSTot.vDesc.ToDouble()));
  w("Total", "vPIS", RealCfeIni(t.ICMSTot.vPIS.ToDouble()));
  w("Total", "vCOFINS", RealCfeIni(t.ICMSTot.vCOFINS.ToDouble()));
  w("Total", "vPISST", RealCfeIni(t.ICMSTot.vPISST.ToDouble()));
  w("Total", "vCOFINSST", RealCfeIni(t.ICMSTot.vCOFINSST.ToDouble()));
  w("Total", "vOutro", RealCfeIni(t.ICMSTot.vOutro.ToDouble()));
  w("Total", "vCFe", DinheiroCfeIni(t.vCFe));
  w("DescAcrEntr", "vDescSubtot", DinheiroCfeIni(t.DescAcrEntr.vDescSubtot));
  w("DescAcrEntr", "vAcresSubtot", DinheiroCfeIni(t.DescAcrEntr.vAcresSubtot));
  w("DescAcrEntr", "vCFeLei12741", DinheiroCfeIni(t.vCFeLei12741));
  w("ISSQNtot", "vBC", DinheiroCfeIni(t.ISSQNtot.vBC));
  w("ISSQNtot", "vISS", DinheiroCfeIni(t.ISSQNtot.vISS));
  w("ISSQNtot", "vPIS", DinheiroCfeIni(t.ISSQNtot.vPIS));
  w("ISSQNtot", "vCOFINS", DinheiroCfeIni(t.ISSQNtot.vCOFINS));
  w("ISSQNtot", "vPISST", DinheiroCfeIni(t.ISSQNtot.vPISST));
  w("ISSQNtot", "vCOFINSST", DinheiroCfeIni(t.ISSQNtot.vCOFINSST));

  for (int n = 1; n <= c.Pagto.Count(); ++n) {
    const TMPCollectionItem& mp = c.Pagto[n - 1];
    const std::string s = Secao("pag", n);
    w(s, "cMP", dfe::CMPToStr(mp.cMP));
    w(s, "vMP", DinheiroCfeIni(mp.vMP));
    i(s, "cAdmC", mp.cAdmC);
    w(s, "cAut", mp.cAut);
    w(s, "vTroco", DinheiroCfeIni(c.Pagto.vTroco));
  }
  w("DadosAdicionais", "infCpl", c.InfAdic.infCpl);
  for (int n = 1; n <= c.InfAdic.obsFisco.Count(); ++n) {
    const std::string s = Secao("ObsFisco", n);
    w(s, "xCampo", c.InfAdic.obsFisco[n - 1].xCampo);
    w(s, "xTexto", c.InfAdic.obsFisco[n - 1].xTexto);
  }

  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto = linhas.Text();
  for (std::size_t p = texto.find("\r\n\r\n"); p != std::string::npos; p = texto.find("\r\n\r\n", p))
    texto.erase(p, 2);
  return texto;
}

}  // namespace sat

#include "fiscal/cte/ini/cte_ini_reader.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/cte/ini/cte_ini_internal.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

using ini::LerData;
using ini::LerDecimal;
using ini::LerHora;
using ini::LerMoeda;
using ini::Secao;

class TLeitor {
public:
  TLeitor(const rtl::TMemIniFile& ini, TCTe& cte, const TCTeIniReader& r)
      : ini_(ini), cte_(cte), leitor_(r) {}

  void Ler();

private:
  std::string S(const std::string& sec, const std::string& chave, const std::string& padrao = "") const {
    return ini_.ReadString(sec, chave, padrao);
  }
  int I(const std::string& sec, const std::string& chave, int padrao = 0) const {
    return ini_.ReadInteger(sec, chave, padrao);
  }
  double D(const std::string& sec, const std::string& chave) const { return LerDecimal(S(sec, chave)); }
  rtl::Currency M(const std::string& sec, const std::string& chave) const {
    return LerMoeda(S(sec, chave));
  }
  rtl::TDateTime DT(const std::string& sec, const std::string& chave) const {
    return LerData(S(sec, chave, "0"));
  }
  bool Existe(const std::string& sec) const { return ini_.SectionExists(sec); }
  bool Tem(const std::string& sec, const std::string& chave) const {
    return ini_.ValueExists(sec, chave);
  }
  // The sentinel of a list item: false when missing, blank or "FIM".
  bool Item(const std::string& sec, const std::string& chave) const {
    const std::string v = rtl::Trim(S(sec, chave, "FIM"));
    return !v.empty() && v != "FIM";
  }
  template <class E>
  E Primeiro(E (*conv)(bool&, const std::string&), const std::string& texto) const {
    bool ok = false;
    const E v = conv(ok, texto);
    return ok ? v : E{};
  }
  bool Simplificado() const {
    return cte_.ide.tpCTe == tcCTeSimp || cte_.ide.tpCTe == tcSubstCTeSimpl;
  }

  void Ide();
  void Toma4();
  void Toma();
  void Compl();
  void Emit();
  void Endereco(const std::string& sec, TEndereco& e, int cPais, const char* xPais);
  void Rem();
  template <class P>
  void Parte(const char* sec, P& p, TEndereco& e);
  template <class L>
  void Local(const char* sec, L& l);
  void Dest();
  void VPrest();
  void Comps(const std::string& prefixo, TCompCollection& comp);
  void Impostos();
  void IBSCBS();
  void PgtoVinc();
  void Finais();
  void Complemento();
  void Normal();
  void InfCarga(TInfCarga& c);
  void Unidades(const std::string& p, TinfUnidTranspCollection& transp,
                TinfUnidCargaCollection& carga);
  void UnidadesCarga(const std::string& p, TinfUnidCargaCollection& carga);
  void Documentos();
  void DocAnt();
  void Rodo(TRodo& r);
  void Aereo(TAereo& a);
  void Aquav(TAquav& a);
  void Ferrov(TFerrov& f);
  void Duto(TDuto& d);
  void Cobr(TCobr& c);
  void InfCteSub(TInfCteSub& s);
  void CTeOS();
  void Simp();
  void GTVe();
  void Anulacao();
  void Proc();

  const rtl::TMemIniFile& ini_;
  TCTe& cte_;
  const TCTeIniReader& leitor_;
};

void TLeitor::Ler() {
  cte_.infCTe.versao = LerDecimal(S("infCTe", "versao", VersaoCTeToStr(leitor_.VersaoDF())));
  Ide();
  TIde& ide = cte_.ide;
  if (ide.modelo == 57 && !Simplificado()) {
    Toma4();
    Compl();
    Emit();
    Rem();
    Parte("Exped", cte_.exped, cte_.exped.enderExped);
    Parte("Receb", cte_.receb, cte_.receb.enderReceb);
    Dest();
    VPrest();
    Comps("Comp", cte_.vPrest.Comp);
    Impostos();
    PgtoVinc();
    if (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto) Normal();
    if (ide.tpCTe == tcComplemento) Complemento();
    Finais();
  } else if (ide.modelo == 57) {
    Simp();
  } else if (ide.modelo == 67) {
    CTeOS();
  } else if (ide.modelo == 64) {
    GTVe();
  }
  // A missing cUF is the issuer's state.
  ide.cUF = I("ide", "cUF", std::max(0, dfe::UFToCodigoUF(cte_.emit.enderEmit.UF)));
  Anulacao();
  Proc();
}

void TLeitor::Ide() {
  TIde& ide = cte_.ide;
  const char* s = "ide";
  ide.cCT = I(s, "cCT");
  ide.cUF = I(s, "cUF");
  ide.CFOP = I(s, "CFOP");
  ide.natOp = S(s, "natOp");
  ide.forPag = Primeiro(StrToForPag, S(s, "forPag", "0"));
  ide.modelo = I(s, "mod", 57);
  ide.serie = I(s, "serie", 1);
  ide.nCT = I(s, "nCT");
  ide.dhEmi = DT(s, "dhEmi");
  ide.tpImp = dfe::StrToTipoImpressao(S(s, "tpImp", "1"));
  {
    dfe::TRUViTipoEmissao t{};
    ide.tpEmis = dfe::TryStrToTipoEmissao(S(s, "tpEmis", std::to_string(leitor_.tpEmis())), t) ? t : dfe::teNormal;
    dfe::TRUViTipoAmbiente a{};
    ide.tpAmb = dfe::TryStrToTipoAmbiente(S(s, "tpAmb", std::to_string(leitor_.Ambiente())), a) ? a : dfe::taProducao;
  }
  ide.tpCTe = Primeiro(StrToTpCTe, S(s, "tpCTe", "0"));
  ide.procEmi = dfe::StrToProcessoEmissao(S(s, "procEmi", "0"));
  ide.verProc = S(s, "verProc", "RUViCTe");
  ide.refCTe = S(s, "refCTe");
  ide.cMunEnv = I(s, "cMunEnv");
  ide.xMunEnv = S(s, "xMunEnv");
  ide.UFEnv = S(s, "UFEnv");
  ide.modal = dfe::StrToModal(S(s, "modal", "01"));
  ide.tpServ = Primeiro(StrToTpServico, S(s, "tpServ", "0"));
  ide.cMunIni = I(s, "cMunIni");
  ide.xMunIni = S(s, "xMunIni");
  ide.UFIni = S(s, "UFIni");
  ide.cMunFim = I(s, "cMunFim");
  ide.xMunFim = S(s, "xMunFim");
  ide.UFFim = S(s, "UFFim");
  ide.retira = Primeiro(StrToTpRetira, S(s, "retira", "0"));
  if (!S(s, "xDetRetira").empty()) ide.xDetRetira = S(s, "xDetRetira");
  ide.dhCont = DT(s, "dhCont");
  ide.xJust = S(s, "xJust");
  ide.indGlobalizado = dfe::StrToIndicador(S(s, "indGlobalizado", "0"));
  ide.indIEToma = dfe::StrToIndIEDest(S(s, "indIEToma", "1"));
  ide.dhSaidaOrig = DT(s, "dhSaidaOrig");
  ide.dhChegadaDest = DT(s, "dhChegadaDest");
  auto& gov = ide.gCompraGov;
  gov.pRedutor = D(s, "pRedutor");
  if (gov.pRedutor > 0) {
    gov.tpEnteGov = dfe::StrToTpEnteGov(S(s, "tpEnteGov"));
    gov.tpOperGov = dfe::StrToTpOperGov(S(s, "tpOperGov"));
    for (int n = 1;; ++n) {
      const std::string sec = Secao("refDFe", {n});
      const std::string v = S(sec, "refDFeAnt", "FIM");
      if (v == "FIM") break;
      gov.refDFe.New().refDFeAnt = v;
    }
  }
  ide.toma03.Toma = Primeiro(StrToTpTomador, S("toma3", "toma", "0"));
}

void TLeitor::Endereco(const std::string& s, TEndereco& e, int cPais, const char* xPais) {
  e.xLgr = S(s, "xLgr");
  e.nro = S(s, "nro");
  e.xCpl = S(s, "xCpl");
  e.xBairro = S(s, "xBairro");
  e.cMun = I(s, "cMun");
  e.xMun = S(s, "xMun");
  e.CEP = I(s, "CEP");
  e.UF = S(s, "UF");
  e.cPais = I(s, "cPais", cPais);
  e.xPais = S(s, "xPais", xPais);
}

void TLeitor::Toma4() {
  const char* s = "toma4";
  if (S(s, "xNome").empty()) return;
  TToma4& t = cte_.ide.toma4;
  t.toma = Primeiro(StrToTpTomador, S(s, "toma", "0"));
  t.CNPJCPF = S(s, "CNPJCPF");
  t.IE = S(s, "IE");
  t.xNome = S(s, "xNome");
  t.xFant = S(s, "xFant");
  t.fone = S(s, "fone");
  Endereco(s, t.enderToma, 0, "");
  t.email = S(s, "email");
}

void TLeitor::Toma() {
  const char* s = "toma";
  if (S(s, "CNPJCPF").empty()) return;
  TToma& t = cte_.toma;
  t.Toma = Primeiro(StrToTpTomador, S(s, "toma", "0"));
  t.indIEToma = dfe::StrToIndIEDest(S(s, "indIEToma", "1"));
  t.CNPJCPF = S(s, "CNPJCPF");
  t.IE = S(s, "IE");
  t.xNome = S(s, "xNome");
  t.xFant = S(s, "xFant");
  t.ISUF = S(s, "ISUF");
  t.email = S(s, "email");
  t.fone = S(s, "fone");
  Endereco(s, t.enderToma, 1058, "");
}

void TLeitor::Compl() {
  TCompl& c = cte_.Compl;
  const char* s = "compl";
  c.xCaracAd = S(s, "xCaracAd");
  c.xCaracSer = S(s, "xCaracSer");
  c.xEmi = S(s, "xEmi");
  c.fluxo.xOrig = S(s, "xOrig");
  c.fluxo.xDest = S(s, "xDest");
  c.fluxo.xRota = S(s, "xRota");
  TEntrega& e = c.Entrega;
  e.TipoData = Primeiro(StrToTpDataPeriodo, S(s, "TipoData", "-1"));
  const TpcteTipoDataPeriodo per = Primeiro(StrToTpDataPeriodo, S(s, "tpPer", "0"));
  switch (e.TipoData) {
    case tdSemData:
      e.semData.tpPer = per;
      break;
    case tdNaData:
    case tdAteData:
    case tdApartirData:
      e.comData.tpPer = per;
      e.comData.dProg = DT(s, "dProg");
      break;
    case tdNoPeriodo:
      e.noPeriodo.tpPer = per;
      e.noPeriodo.dIni = DT(s, "dIni");
      e.noPeriodo.dFim = DT(s, "dFim");
      break;
    default:
      break;
  }
  e.TipoHora = Primeiro(StrToTpHorarioIntervalo, S(s, "TipoHora", "-1"));
  const TpcteTipoHorarioIntervalo hor = Primeiro(StrToTpHorarioIntervalo, S(s, "tpHor", "0"));
  switch (e.TipoHora) {
    case thSemHorario:
      e.semHora.tpHor = hor;
      break;
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario:
      e.comHora.tpHor = hor;
      e.comHora.hProg = LerHora(S(s, "hProg", "0"));
      break;
    case thNoIntervalo:
      e.noInter.tpHor = hor;
      e.noInter.hIni = LerHora(S(s, "hIni", "0"));
      e.noInter.hFim = LerHora(S(s, "hFim", "0"));
      break;
    default:
      break;
  }
  c.origCalc = S(s, "origCalc");
  c.destCalc = S(s, "destCalc");
  c.xObs = S(s, "xObs");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("PASS", {n});
    if (!Item(sec, "xPass")) break;
    c.fluxo.pass.New().xPass = S(sec, "xPass");
  }
  for (const char* prefixo : {"ObsCont", "ObsFisco"}) {
    TObsContCollection& lista = prefixo[3] == 'C' ? c.ObsCont : c.ObsFisco;
    for (int n = 1;; ++n) {
      const std::string sec = Secao(prefixo, {n});
      const std::string campo = Tem(sec, "Campo") ? S(sec, "Campo") : S(sec, "xCampo", "FIM");
      if (rtl::Trim(campo).empty() || rtl::Trim(campo) == "FIM") break;
      TObsContCollectionItem& o = lista.New();
      o.xCampo = campo;
      o.xTexto = Tem(sec, "Texto") ? S(sec, "Texto") : S(sec, "xTexto");
    }
  }
}

void TLeitor::Emit() {
  TEmit& e = cte_.emit;
  const char* s = "emit";
  e.CNPJ = S(s, "CNPJ");
  e.IE = S(s, "IE");
  e.xNome = S(s, "xNome");
  e.xFant = S(s, "xFant");
  e.IEST = S(s, "IEST");
  e.CRT = Primeiro(StrToCRTCTe, S(s, "CRT"));
  e.ISUFEmit = S(s, "ISUFEmit");
  TEnderEmit& d = e.enderEmit;
  d.xLgr = S(s, "xLgr");
  d.nro = S(s, "nro");
  d.xCpl = S(s, "xCpl");
  d.xBairro = S(s, "xBairro");
  d.cMun = I(s, "cMun");
  d.xMun = S(s, "xMun");
  d.CEP = I(s, "CEP");
  d.UF = S(s, "UF");
  d.fone = S(s, "fone");
}

void TLeitor::Rem() {
  TRem& r = cte_.rem;
  Parte("rem", r, r.enderReme);
  r.xFant = S("rem", "xFant");
  if (cte_.ide.modelo != 64) Local("locColeta", r.locColeta);
}

template <class P>
void TLeitor::Parte(const char* s, P& p, TEndereco& e) {
  p.CNPJCPF = S(s, "CNPJCPF");
  p.IE = S(s, "IE");
  p.xNome = S(s, "xNome");
  p.fone = S(s, "fone");
  p.email = S(s, "email");
  Endereco(s, e, 1058, "BRASIL");
}

// locColeta and locEnt.
template <class L>
void TLeitor::Local(const char* c, L& l) {
  l.CNPJCPF = S(c, "CNPJCPF");
  l.xNome = S(c, "xNome");
  l.xLgr = S(c, "xLgr");
  l.nro = S(c, "nro");
  l.xCpl = S(c, "xCpl");
  l.xBairro = S(c, "xBairro");
  l.cMun = I(c, "cMun");
  l.xMun = S(c, "xMun");
  l.UF = S(c, "UF");
}

void TLeitor::Dest() {
  Parte("Dest", cte_.dest, cte_.dest.enderDest);
  cte_.dest.ISUF = S("Dest", "ISUF");
  Local("locEnt", cte_.dest.locEnt);
}

void TLeitor::VPrest() {
  cte_.vPrest.vTPrest = M("vPrest", "vTPrest");
  cte_.vPrest.vRec = M("vPrest", "vRec");
}

void TLeitor::Comps(const std::string& prefixo, TCompCollection& comp) {
  for (int n = 1;; ++n) {
    const std::string sec = Secao(prefixo, {n});
    if (!Item(sec, "xNome")) break;
    TCompCollectionItem& c = comp.New();
    c.xNome = S(sec, "xNome");
    c.vComp = M(sec, "vComp");
  }
}

void TLeitor::Impostos() {
  TImp& imp = cte_.imp;
  imp.vTotTrib = M(Tem("Imp", "vTotTrib") ? "Imp" : "ICMS", "vTotTrib");
  imp.infAdFisco = S(Tem("Imp", "infAdFisco") ? "Imp" : "ICMS", "infAdFisco");
  TICMS& icms = imp.ICMS;
  const auto cst = [&](const char* sec, dfe::TCSTIcms& destino) {
    const std::string t = S(sec, "CST");
    if (t.empty()) return false;
    destino = dfe::StrToCSTIcms(t);
    icms.SituTrib = destino;
    return true;
  };
  if (cst("ICMS00", icms.ICMS00.CST)) {
    icms.ICMS00.vBC = M("ICMS00", "vBC");
    icms.ICMS00.pICMS = M("ICMS00", "pICMS");
    icms.ICMS00.vICMS = M("ICMS00", "vICMS");
  }
  if (cst("ICMS20", icms.ICMS20.CST)) {
    TCST20& g = icms.ICMS20;
    g.pRedBC = M("ICMS20", "pRedBC");
    g.vBC = M("ICMS20", "vBC");
    g.pICMS = M("ICMS20", "pICMS");
    g.vICMS = M("ICMS20", "vICMS");
    g.vICMSDeson = D("ICMS20", "vICMSDeson");
    g.cBenef = S("ICMS20", "cBenef");
  }
  if (cst("ICMS45", icms.ICMS45.CST)) {
    icms.ICMS45.vICMSDeson = D("ICMS45", "vICMSDeson");
    icms.ICMS45.cBenef = S("ICMS45", "cBenef");
  }
  if (cst("ICMS60", icms.ICMS60.CST)) {
    TCST60& g = icms.ICMS60;
    g.vBCSTRet = M("ICMS60", "vBCSTRet");
    g.vICMSSTRet = M("ICMS60", "vICMSSTRet");
    g.pICMSSTRet = M("ICMS60", "pICMSSTRet");
    g.vCred = M("ICMS60", "vCred");
    g.vICMSDeson = D("ICMS60", "vICMSDeson");
    g.cBenef = S("ICMS60", "cBenef");
  }
  if (cst("ICMS90", icms.ICMS90.CST)) {
    TCST90& g = icms.ICMS90;
    g.pRedBC = M("ICMS90", "pRedBC");
    g.vBC = M("ICMS90", "vBC");
    g.pICMS = M("ICMS90", "pICMS");
    g.vICMS = M("ICMS90", "vICMS");
    g.vCred = M("ICMS90", "vCred");
    g.vICMSDeson = D("ICMS90", "vICMSDeson");
    g.cBenef = S("ICMS90", "cBenef");
  }
  if (cst("ICMSOutraUF", icms.ICMSOutraUF.CST)) {
    icms.SituTrib = dfe::cstICMSOutraUF;
    TICMSOutraUF& g = icms.ICMSOutraUF;
    const char* s = "ICMSOutraUF";
    g.pRedBCOutraUF = M(s, "pRedBCOutraUF");
    g.vBCOutraUF = M(s, "vBCOutraUF");
    g.pICMSOutraUF = M(s, "pICMSOutraUF");
    g.vICMSOutraUF = M(s, "vICMSOutraUF");
    g.vICMSDeson = D(s, "vICMSDeson");
    g.cBenef = S(s, "cBenef");
  }
  if (I("ICMSSN", "indSN") == 1) {
    icms.SituTrib = dfe::cstICMSSN;
    icms.ICMSSN.indSN = 1;
  }
  const char* f = "ICMSUFFim";
  bool algum = false;
  for (const char* k : {"pICMSInterPart", "vBCUFFim", "pFCPUFFim", "pICMSUFFim", "pICMSInter",
                        "vFCPUFFim", "vICMSUFFim", "vICMSUFIni"})
    algum = algum || D(f, k) != 0;
  if (algum) {
    TICMSUFFim& u = imp.ICMSUFFim;
    u.vBCUFFim = M(f, "vBCUFFim");
    u.pFCPUFFim = M(f, "pFCPUFFim");
    u.pICMSUFFim = M(f, "pICMSUFFim");
    u.pICMSInter = M(f, "pICMSInter");
    u.pICMSInterPart = M(f, "pICMSInterPart");
    u.vFCPUFFim = M(f, "vFCPUFFim");
    u.vICMSUFFim = M(f, "vICMSUFFim");
    u.vICMSUFIni = M(f, "vICMSUFIni");
  }
  TinfTribFed& t = imp.infTribFed;
  t.vPIS = M("infTribFed", "vPIS");
  t.vCOFINS = M("infTribFed", "vCOFINS");
  t.vIR = M("infTribFed", "vIR");
  t.vINSS = M("infTribFed", "vINSS");
  t.vCSLL = M("infTribFed", "vCSLL");
  IBSCBS();
  imp.vTotDFe = D("Imp", "vTotDFe");
}

void TLeitor::IBSCBS() {
  if (!Existe("IBSCBS")) return;
  TIBSCBS& t = cte_.imp.IBSCBS;
  t.CST = dfe::StrToCSTIBSCBS(S("IBSCBS", "CST"));
  t.cClassTrib = S("IBSCBS", "cClassTrib");
  t.indDoacao = dfe::StrToIndicadorEx(S("IBSCBS", "indDoacao"));
  if (Existe("gIBSCBS")) {
    TgIBSCBS& g = t.gIBSCBS;
    g.vBC = D("gIBSCBS", "vBC");
    g.vIBS = D("gIBSCBS", "vIBS");
    const auto parte = [&](const char* sec, const char* p, double& aliquota, const char* v,
                           double& valor, TgDif& dif, TgDevTrib& dev, TgRed& red) {
      if (!Existe(sec)) return;
      aliquota = D(sec, p);
      valor = D(sec, v);
      dif.pDif = D(sec, "pDif");
      dif.vDif = D(sec, "vDif");
      if (std::string(sec) == "gIBSUF") dev.pDevTrib = D(sec, "pDevTrib");
      dev.vDevTrib = D(sec, "vDevTrib");
      red.pRedAliq = D(sec, "pRedAliq");
      red.pAliqEfet = D(sec, "pAliqEfet");
    };
    parte("gIBSUF", "pIBSUF", g.gIBSUF.pIBS, "vIBSUF", g.gIBSUF.vIBS, g.gIBSUF.gDif,
          g.gIBSUF.gDevTrib, g.gIBSUF.gRed);
    parte("gIBSMun", "pIBSMun", g.gIBSMun.pIBS, "vIBSMun", g.gIBSMun.vIBS, g.gIBSMun.gDif,
          g.gIBSMun.gDevTrib, g.gIBSMun.gRed);
    parte("gCBS", "pCBS", g.gCBS.pCBS, "vCBS", g.gCBS.vCBS, g.gCBS.gDif, g.gCBS.gDevTrib,
          g.gCBS.gRed);
    if (Existe("gALCZFMCBS")) {
      TgALCZFMCBS& z = g.gCBS.gALCZFMCBS;
      const std::string tp = S("gALCZFMCBS", "tpALCZFMCBS");
      if (!tp.empty()) z.tpALCZFMCBS = dfe::StrToTpALCZFMCBS(tp);
      z.nProcSuframa = S("gALCZFMCBS", "nProcSuframa");
      // These two go through the INI's own float reading (the locale's mark only).
      z.pAliqEfetRegCBS = ini_.ReadFloat("gALCZFMCBS", "pAliqEfetRegCBS", 0);
      z.vTribRegCBS = ini_.ReadFloat("gALCZFMCBS", "vTribRegCBS", 0);
    }
    if (Existe("gTribRegular")) {
      TgTribRegular& r = g.gTribRegular;
      const char* s = "gTribRegular";
      r.CSTReg = dfe::StrToCSTIBSCBS(S(s, "CSTReg"));
      r.cClassTribReg = S(s, "cClassTribReg");
      r.pAliqEfetRegIBSUF = D(s, "pAliqEfetRegIBSUF");
      r.vTribRegIBSUF = D(s, "vTribRegIBSUF");
      r.pAliqEfetRegIBSMun = D(s, "pAliqEfetRegIBSMun");
      r.vTribRegIBSMun = D(s, "vTribRegIBSMun");
      r.pAliqEfetRegCBS = D(s, "pAliqEfetRegCBS");
      r.vTribRegCBS = D(s, "vTribRegCBS");
    }
    if (Existe("gTribCompraGov")) {
      TgTribCompraGov& c = g.gTribCompraGov;
      const char* s = "gTribCompraGov";
      c.pAliqIBSUF = D(s, "pAliqIBSUF");
      c.vTribIBSUF = D(s, "vTribIBSUF");
      c.pAliqIBSMun = D(s, "pAliqIBSMun");
      c.vTribIBSMun = D(s, "vTribIBSMun");
      c.pAliqCBS = D(s, "pAliqCBS");
      c.vTribCBS = D(s, "vTribCBS");
    }
  }
  if (Existe("gEstornoCred")) {
    t.gEstornoCred.vIBSEstCred = D("gEstornoCred", "vIBSEstCred");
    t.gEstornoCred.vCBSEstCred = D("gEstornoCred", "vCBSEstCred");
  }
}

void TLeitor::PgtoVinc() {
  const auto limpo = [](const std::string& s) { return rtl::UpperCase(rtl::OnlyAlphaNum(s)); };
  for (int n = 1;; ++n) {
    const std::string sec = Secao("pgtoVinc", {n}, 2);
    const std::string v = S(sec, "nPag", "FIM");
    if (v.empty() || v == "FIM") break;
    auto& p = cte_.pgtoVinc.pgto.New();
    p.nPag = I(sec, "nPag");
    p.idTransacao = S(sec, "idTransacao");
    p.tpMeioPgto = S(sec, "tpMeioPgto");
    p.CNPJReceb = limpo(S(sec, "CNPJReceb"));
    p.CNPJBasePSP = limpo(S(sec, "CNPJBasePSP"));
  }
}

void TLeitor::Finais() {
  for (int n = 1;; ++n) {
    const std::string v = rtl::UpperCase(rtl::OnlyAlphaNum(S(Secao("autXML", {n}, 2), "CNPJCPF")));
    if (v.empty() || v == "FIM") break;
    cte_.autXML.New().CNPJCPF = v;
  }
  if (Existe("infRespTec")) {
    TinfRespTec& r = cte_.infRespTec;
    r.CNPJ = S("infRespTec", "CNPJ");
    r.xContato = S("infRespTec", "xContato");
    r.email = S("infRespTec", "email");
    r.fone = S("infRespTec", "fone");
  }
  if (Existe("infCTeSupl")) cte_.infCTeSupl.qrCodCTe = S("infCTeSupl", "qrCodCTe");
}

void TLeitor::Complemento() {
  const auto chave = [&](const std::string& sec) {
    return Tem(sec, "chCte") ? S(sec, "chCte") : S(sec, "chave", "FIM");
  };
  if (Existe("infCteComp01")) cte_.infCteComp.chave = chave("infCteComp01");
  for (int n = 1;; ++n) {
    const std::string v = chave(Secao("infCteComp", {n}, 2));
    if (rtl::Trim(v).empty() || v == "FIM") break;
    cte_.infCteComp10.New().chCTe = v;
  }
}

void TLeitor::InfCarga(TInfCarga& c) {
  c.vCarga = M("infCarga", "vCarga");
  c.proPred = S("infCarga", "proPred");
  c.xOutCat = S("infCarga", "xOutCat");
  c.vCargaAverb = M("infCarga", "vCargaAverb");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infQ", {n});
    if (!Item(sec, "cUnid")) break;
    TInfQCollectionItem& q = c.infQ.New();
    q.cUnid = dfe::StrToUnidMed(S(sec, "cUnid"));
    q.tpMed = S(sec, "tpMed");
    q.qCarga = M(sec, "qCarga");
  }
}

void TLeitor::UnidadesCarga(const std::string& p, TinfUnidCargaCollection& carga) {
  for (int m = 1;; ++m) {
    const std::string sec = Secao("infUnidCarga" + p, {m});
    if (!Item(sec, "idUnidCarga")) break;
    TinfUnidCargaCollectionItem& u = carga.New();
    u.idUnidCarga = S(sec, "idUnidCarga");
    u.tpUnidCarga = dfe::StrToUnidCarga(S(sec, "tpUnidCarga", "1"));
    u.qtdRat = D(sec, "qtdRat");
    for (int k = 1;; ++k) {
      const std::string lac = Secao("lacUnidCarga" + p, {m, k});
      if (!Item(lac, "nLacre")) break;
      u.lacUnidCarga.New().nLacre = S(lac, "nLacre");
    }
  }
}

void TLeitor::Unidades(const std::string& p, TinfUnidTranspCollection& transp,
                       TinfUnidCargaCollection& carga) {
  for (int m = 1;; ++m) {
    const std::string sec = Secao("infUnidTransp" + p, {m});
    if (!Item(sec, "idUnidTransp")) break;
    TinfUnidTranspCollectionItem& u = transp.New();
    u.idUnidTransp = S(sec, "idUnidTransp");
    u.tpUnidTransp = dfe::StrToUnidTransp(S(sec, "tpUnidTransp", "1"));
    u.qtdRat = D(sec, "qtdRat");
    for (int k = 1;; ++k) {
      const std::string lac = Secao("lacUnidTransp" + p, {m, k});
      if (!Item(lac, "nLacre")) break;
      u.lacUnidTransp.New().nLacre = S(lac, "nLacre");
    }
    UnidadesCarga(Secao(p, {m}), u.infUnidCarga);
  }
  UnidadesCarga(p, carga);
}

void TLeitor::Documentos() {
  TInfDoc& d = cte_.infCTeNorm.infDoc;
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infNF", {n});
    if (!Item(sec, "mod")) break;
    TInfNFCollectionItem& nf = d.infNF.New();
    nf.nRoma = S(sec, "nRoma");
    nf.nPed = S(sec, "nPed");
    nf.modelo = StrToModeloNF(S(sec, "mod"));
    nf.serie = S(sec, "serie");
    nf.nDoc = S(sec, "nDoc");
    nf.dEmi = DT(sec, "dEmi");
    nf.vBC = M(sec, "vBC");
    nf.vICMS = M(sec, "vICMS");
    nf.vBCST = M(sec, "vBCST");
    nf.vST = M(sec, "vST");
    nf.vProd = M(sec, "vProd");
    nf.vNF = M(sec, "vNF");
    nf.nCFOP = I(sec, "nCFOP");
    nf.nPeso = M(sec, "nPeso");
    nf.PIN = S(sec, "PIN");
    nf.dPrev = DT(sec, "dPrev");
    Unidades(Secao("", {n}), nf.infUnidTransp, nf.infUnidCarga);
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infNFe", {n}, n >= 1000 ? 4 : 3);
    const std::string chave = Tem(sec, "chave") && !S(sec, "chave").empty() ? S(sec, "chave") : S(sec, "chNFe");
    if (rtl::Trim(chave).empty()) break;
    TInfNFeCollectionItem& nfe = d.infNFe.New();
    nfe.chave = chave;
    nfe.PIN = S(sec, "PIN");
    nfe.dPrev = DT(sec, "dPrev");
    Unidades(Secao("", {n}), nfe.infUnidTransp, nfe.infUnidCarga);
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infOutros", {n});
    if (!Item(sec, "tpDoc")) break;
    TInfOutrosCollectionItem& o = d.infOutros.New();
    o.tpDoc = Primeiro(StrToTpDocumento, S(sec, "tpDoc"));
    o.descOutros = S(sec, "descOutros");
    o.nDoc = S(sec, "nDoc");
    o.dEmi = DT(sec, "dEmi");
    o.vDocFisc = M(sec, "vDocFisc");
    o.dPrev = DT(sec, "dPrev");
    Unidades(Secao("", {n}), o.infUnidTransp, o.infUnidCarga);
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infDCe", {n});
    if (!Item(sec, "chave")) break;
    d.infDCe.New().chave = S(sec, "chave");
  }
}

void TLeitor::DocAnt() {
  for (int n = 1;; ++n) {
    std::string sec = Secao("emiDocAnt", {n});
    if (!Existe(sec)) sec = Secao("DocAnt", {n});
    if (!Item(sec, "xNome")) break;
    TEmiDocAntCollectionItem& e = cte_.infCTeNorm.docAnt.emiDocAnt.New();
    e.xNome = S(sec, "xNome");
    e.CNPJCPF = S(sec, "CNPJCPF");
    e.IE = S(sec, "IE");
    e.UF = S(sec, "UF");
    const auto papel = [&](int m) {
      const std::string a = Secao("idDocAntPap", {n, m});
      return Existe(a) ? a : Secao("idDocAnt", {n, m});
    };
    if (Tem(papel(1), "nDoc")) {
      TIdDocAntCollectionItem& id = e.idDocAnt.New();
      for (int m = 1;; ++m) {
        const std::string s = papel(m);
        if (!Item(s, "nDoc")) break;
        TIdDocAntPapCollectionItem& p = id.idDocAntPap.New();
        p.nDoc = S(s, "nDoc");
        p.tpDoc = Primeiro(StrToTpDocumentoAnterior, S(s, "tpDoc"));
        p.serie = S(s, "serie");
        p.subser = S(s, "subser");
        p.dEmi = DT(s, "dEmi");
      }
    }
    if (Tem(Secao("idDocAntEle", {n, 1}), "chCTe")) {
      TIdDocAntCollectionItem& id = e.idDocAnt.New();
      for (int m = 1;; ++m) {
        const std::string s = Secao("idDocAntEle", {n, m});
        if (!Item(s, "chCTe")) break;
        id.idDocAntEle.New().chCTe = S(s, "chCTe");
      }
    }
  }
}

void TLeitor::Normal() {
  TInfCTeNorm& n = cte_.infCTeNorm;
  InfCarga(n.infCarga);
  Documentos();
  DocAnt();
  Rodo(n.rodo);
  Aereo(n.aereo);
  Aquav(n.aquav);
  Ferrov(n.ferrov);
  Duto(n.duto);
  for (int k = 1;; ++k) {
    const std::string sec = Secao("veicNovos", {k});
    if (!Item(sec, "chassi")) break;
    TVeicNovosCollectionItem& v = n.veicNovos.New();
    v.chassi = S(sec, "chassi");
    v.cCor = S(sec, "cCor");
    v.xCor = S(sec, "xCor");
    v.cMod = S(sec, "cMod");
    v.vUnit = M(sec, "vUnit");
    v.vFrete = M(sec, "vFrete");
  }
  Cobr(n.cobr);
  InfCteSub(n.infCteSub);
  if (Existe("infGlobalizado")) n.infGlobalizado.xObs = S("infGlobalizado", "xObs");
  for (int k = 1;; ++k) {
    const std::string sec = Secao("infCTeMultimodal", {k});
    if (!Item(sec, "chCTeMultimodal")) break;
    n.infServVinc.infCTeMultimodal.New().chCTeMultimodal = S(sec, "chCTeMultimodal");
  }
}

void TLeitor::Rodo(TRodo& r) {
  const char* s = "Rodo";
  if (S(s, "RNTRC").empty()) return;
  r.RNTRC = S(s, "RNTRC");
  r.dPrev = DT(s, "dPrev");
  if (!S(s, "lota").empty()) r.lota = Primeiro(StrToTpLotacao, S(s, "lota"));
  r.CIOT = S(s, "CIOT");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("Occ", {n});
    if (!Item(sec, "nOcc")) break;
    TOccCollectionItem& o = r.occ.New();
    o.nOcc = I(sec, "nOcc");
    o.serie = S(sec, "serie");
    o.dEmi = DT(sec, "dEmi");
    o.emiOcc.CNPJ = S(sec, "CNPJ");
    o.emiOcc.cInt = S(sec, "cInt");
    o.emiOcc.IE = S(sec, "IE");
    o.emiOcc.UF = S(sec, "UF");
    o.emiOcc.fone = S(sec, "fone");
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("valePed", {n});
    if (!Item(sec, "CNPJForn")) break;
    TValePedCollectionItem& v = r.valePed.New();
    v.CNPJForn = S(sec, "CNPJForn");
    v.nCompra = S(sec, "nCompra");
    v.CNPJPg = S(sec, "CNPJPg");
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("veic", {n});
    if (!Item(sec, "RENAVAM")) break;
    TVeicCollectionItem& v = r.veic.New();
    v.RENAVAM = S(sec, "RENAVAM");
    v.cInt = S(sec, "cInt");
    v.placa = S(sec, "placa");
    v.tara = I(sec, "tara");
    v.capKG = I(sec, "capKG");
    v.capM3 = I(sec, "capM3");
    if (!S(sec, "tpProp").empty()) v.tpProp = Primeiro(StrToTpPropriedade, S(sec, "tpProp"));
    if (!S(sec, "tpVeic").empty()) v.tpVeic = Primeiro(StrToTpVeiculo, S(sec, "tpVeic"));
    if (!S(sec, "tpRod").empty()) v.tpRod = dfe::StrToTipoRodado(S(sec, "tpRod"));
    if (!S(sec, "tpCar").empty()) v.tpCar = dfe::StrToTipoCarroceria(S(sec, "tpCar"));
    v.UF = S(sec, "UF");
    const std::string p = Existe(Secao("prop", {n})) ? Secao("prop", {n}) : sec;
    v.Prop.CNPJCPF = S(p, "CNPJ");
    v.Prop.RNTRC = S(p, "RNTRC");
    v.Prop.xNome = S(p, "xNome");
    v.Prop.IE = S(p, "IE");
    v.Prop.UF = S(p, "PropUF", v.UF);
    v.Prop.tpProp = dfe::StrToTpProp(S(p, "ProptpProp", S(p, "tpProp")));
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("lacre", {n});
    if (!Item(sec, "nLacre")) break;
    r.lacRodo.New().nLacre = S(sec, "nLacre");
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("moto", {n});
    if (!Item(sec, "xNome")) break;
    TMotoCollectionItem& m = r.moto.New();
    m.xNome = S(sec, "xNome");
    m.CPF = S(sec, "CPF");
  }
}

void TLeitor::Aereo(TAereo& a) {
  const char* s = "aereo";
  if (S(s, "CL").empty()) return;
  a.nMinu = I(s, "nMinu");
  a.nOCA = S(s, "nOCA");
  a.dPrevAereo = DT(s, "dPrevAereo");
  a.xLAgEmi = S(s, "xLAgEmi");
  a.IdT = S(s, "IdT");
  a.tarifa.CL = S(s, "CL");
  a.tarifa.cTar = S(s, "cTar");
  a.tarifa.vTar = M(s, "vTar");
  a.natCarga.xDime = S(s, "xDime");
  a.natCarga.cIMP = S(s, "cIMP");
  for (int n = 1;; ++n) {
    const std::string chave = Secao("cInfManu", {n});
    if (!Item(s, chave)) break;
    a.natCarga.cinfManu.New().nInfManu = Primeiro(StrToInfManu, S(s, chave));
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("peri", {n});
    if (!Item(sec, "nONU")) break;
    TPeriCollectionItem& p = a.peri.New();
    p.nONU = S(sec, "nONU");
    p.xNomeAE = S(sec, "xNomeAE");
    p.xClaRisco = S(sec, "xClaRisco");
    p.grEmb = S(sec, "grEmb");
    p.qTotProd = S(sec, "qTotProd");
    p.qVolTipo = S(sec, "qVolTipo");
    p.pontoFulgor = S(sec, "pontoFulgor");
    p.qTotEmb = S(sec, "qTotEmb");
    const std::string ap = Secao("infTotAP", {n});
    if (Existe(ap)) {
      p.qTotProd = S(ap, "qTotProd");
      bool ok = false;
      const TpUniMed u = StrToUniMed(ok, S(ap, "uniAP"));
      if (ok) p.uniAP = u;
    }
  }
}

void TLeitor::Aquav(TAquav& a) {
  const char* s = "aquav";
  if (S(s, "xNavio").empty()) return;
  a.vPrest = M(s, "vPrest");
  a.vAFRMM = M(s, "vAFRMM");
  a.nBooking = S(s, "nBooking", "0");
  a.nCtrl = S(s, "nCtrl");
  a.xNavio = S(s, "xNavio");
  a.nViag = S(s, "nViag");
  a.direc = Primeiro(StrToTpDirecao, S(s, "direc"));
  a.prtEmb = S(s, "prtEmb");
  a.prtTrans = S(s, "prtTrans");
  a.prtDest = S(s, "prtDest");
  a.tpNav = dfe::StrToTipoNavegacao(S(s, "tpNav"));
  a.irin = S(s, "irin");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("balsa", {n});
    if (!Item(sec, "xBalsa")) break;
    a.balsa.New().xBalsa = S(sec, "xBalsa");
  }
}

void TLeitor::Ferrov(TFerrov& f) {
  const char* s = "ferrov";
  if (S(s, "tpTraf").empty()) return;
  const bool v200 = leitor_.VersaoDF() == ve200;
  f.tpTraf = Primeiro(StrToTpTrafego, S(s, "tpTraf"));
  f.fluxo = S(s, "fluxo", "0");
  if (v200) f.idTrem = S(s, "idTrem", "0");
  f.vFrete = M(s, "vFrete");
  f.trafMut.vFrete = f.vFrete;
  f.trafMut.respFat = Primeiro(StrToTpTrafegoMutuo, S(s, "respFat"));
  f.trafMut.ferrEmi = Primeiro(StrToTpTrafegoMutuo, S(s, "ferrEmi"));
  if (!v200) f.trafMut.chCTeFerroOrigem = S(s, "chCTeFerroOrigem");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("ferroEnv", {n});
    if (!Item(sec, "CNPJ")) break;
    TFerroEnvCollectionItem& e = f.ferroEnv.New();
    e.CNPJ = S(sec, "CNPJ");
    e.cInt = S(sec, "cInt");
    e.IE = S(sec, "IE");
    e.xNome = S(sec, "xNome");
    TEnderFerro& d = e.enderFerro;
    d.xLgr = S(sec, "xLgr");
    d.nro = S(sec, "nro");
    d.xCpl = S(sec, "xCpl");
    d.xBairro = S(sec, "xBairro");
    d.cMun = I(sec, "cMun");
    d.xMun = S(sec, "xMun");
    d.CEP = I(sec, "CEP");
    d.UF = S(sec, "UF");
  }
  if (!v200) return;
  for (int n = 1;; ++n) {
    const std::string sec = Secao("detVag", {n});
    if (!Item(sec, "nVag")) break;
    TDetVagCollectionItem& v = f.detVag.New();
    v.nVag = rtl::StrToInt(rtl::Trim(S(sec, "nVag")));
    v.cap = M(sec, "cap");
    v.tpVag = S(sec, "tpVag");
    v.pesoR = M(sec, "pesoR");
    v.pesoBC = M(sec, "pesoBC");
  }
}

void TLeitor::Duto(TDuto& d) {
  const char* s = "duto";
  if (S(s, "dIni").empty()) return;
  bool ok = false;
  d.vTar = M(s, "vTar");
  d.dIni = DT(s, "dIni");
  d.dFim = DT(s, "dFim");
  d.classDuto = StrToClassDuto(ok, S(s, "classDuto"));
  d.tpContratacao = StrToTpContratacao(ok, S(s, "tpContratacao"));
  d.codPontoEntrada = S(s, "codPontoEntrada");
  d.codPontoSaida = S(s, "codPontoSaida");
  d.nContrato = S(s, "nContrato");
}

void TLeitor::Cobr(TCobr& c) {
  c.fat.nFat = S("cobr", "nFat");
  c.fat.vOrig = M("cobr", "vOrig");
  c.fat.vDesc = M("cobr", "vDesc");
  c.fat.vLiq = M("cobr", "vLiq");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("dup", {n});
    if (!Item(sec, "nDup")) break;
    TDupCollectionItem& d = c.dup.New();
    d.nDup = S(sec, "nDup");
    d.dVenc = DT(sec, "dVenc");
    d.vDup = M(sec, "vDup");
  }
}

void TLeitor::InfCteSub(TInfCteSub& s) {
  const char* sec = "infCteSub";
  if (S(sec, "chCte").empty()) return;
  s.chCte = S(sec, "chCte");
  s.indAlteraToma = dfe::StrToIndicador(S(sec, "indAlteraToma", "0"));
  if (!Existe("tomaICMS")) return;
  TTomaICMS& t = s.tomaICMS;
  const char* m = "tomaICMS";
  t.refNFe = S(m, "refNFe");
  t.refNF.CNPJCPF = S(m, "CNPJ");
  t.refNF.modelo = S(m, "mod");
  t.refNF.serie = I(m, "serie");
  t.refNF.subserie = I(m, "subserie");
  t.refNF.nro = I(m, "nro");
  t.refNF.valor = M(m, "valor");
  t.refNF.dEmi = DT(m, "dEmi");
  t.refCte = S(m, "refCte");
  s.tomaNaoICMS.refCteAnu = S(m, "refCteAnu");
  s.refCteAnu = s.tomaNaoICMS.refCteAnu;
}

void TLeitor::CTeOS() {
  TIde& ide = cte_.ide;
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infPercurso", {n});
    if (!Item(sec, "UFPer")) break;
    ide.infPercurso.New().UFPer = S(sec, "UFPer");
  }
  Compl();
  Emit();
  Toma();
  VPrest();
  Comps("Comp", cte_.vPrest.Comp);
  Impostos();
  PgtoVinc();
  TInfCTeNorm& nrm = cte_.infCTeNorm;
  nrm.refCTeCanc = S("infCTeNorm", "refCTeCanc");
  if (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto) {
    nrm.infServico.xDescServ = S("infServico", "xDescServ");
    nrm.infServico.qCarga = M("infServico", "qCarga");
    for (int n = 1;; ++n) {
      const std::string sec = Secao("infDocRef", {n});
      // The writer leaves nDoc empty for a BP-e: an empty nDoc gives way to chBPe.
      const std::string sentinela =
          !rtl::Trim(S(sec, "nDoc")).empty() ? S(sec, "nDoc") : S(sec, "chBPe", "FIM");
      if (rtl::Trim(sentinela).empty() || sentinela == "FIM") break;
      TinfDocRefCollectionItem& d = nrm.infDocRef.New();
      if (!S(sec, "chBPe").empty()) {
        d.chBPe = sentinela;
      } else {
        d.nDoc = sentinela;
        d.serie = S(sec, "serie");
        d.subserie = S(sec, "subserie");
        d.dEmi = DT(sec, "dEmi");
        d.vDoc = M(sec, "vDoc");
      }
    }
    for (int n = 1;; ++n) {
      const std::string sec = Secao("seg", {n});
      if (!Item(sec, "respSeg")) break;
      TSegCollectionItem& sg = nrm.seg.New();
      sg.respSeg = Primeiro(StrToRspSeg, S(sec, "respSeg"));
      sg.xSeg = S(sec, "xSeg");
      sg.nApol = S(sec, "nApol");
      // What the writer adds in infSeg of the same number.
      const std::string inf = Secao("infSeg", {n});
      sg.nAver = S(inf, "nAver");
      sg.vCarga = M(inf, "vCarga");
    }
    TRodoOS& r = nrm.rodoOS;
    if (!S("RodoOS", "TAF").empty() || !S("RodoOS", "NroRegEstadual").empty()) {
      r.TAF = S("RodoOS", "TAF");
      r.NroRegEstadual = S("RodoOS", "NroRegEstadual");
      for (int n = 1;; ++n) {
        const std::string sec = Secao("veic", {n});
        if (!Item(sec, "placa")) break;
        r.veic.placa = S(sec, "placa");
        r.veic.RENAVAM = S(sec, "RENAVAM");
        r.veic.UF = S(sec, "UF");
        const std::string p = Existe(Secao("prop", {n})) ? Secao("prop", {n}) : sec;
        TPropOS& o = r.veic.prop;
        o.CNPJCPF = S(p, "CNPJCPF");
        o.TAF = S(p, "TAF");
        o.NroRegEstadual = S(p, "NroRegEstadual");
        o.xNome = S(p, "xNome");
        o.IE = S(p, "IE");
        o.UF = Tem(p, "propUF") ? S(p, "propUF") : S(p, "UF");
        o.tpProp = dfe::StrToTpProp(Tem(p, "ProptpProp") ? S(p, "ProptpProp") : S(p, "tpProp"));
      }
      if (Existe("infFretamento")) {
        r.infFretamento.tpFretamento =
            Primeiro(StrToTpFretamento, S("infFretamento", "tpFretamento", "1"));
        r.infFretamento.dhViagem = DT("infFretamento", "dhViagem");
      }
    }
    nrm.infCteSub.chCte = S("infCteSub", "chCte");
    Cobr(nrm.cobr);
    for (int n = 1;; ++n) {
      const std::string sec = Secao("infGTVe", {n});
      if (!Item(sec, "chCTe")) break;
      TinfGTVeCollectionItem& g = nrm.infGTVe.New();
      g.chCTe = S(sec, "chCTe");
      for (int m = 1;; ++m) {
        const std::string c = Secao("infGTVeComp", {n, m});
        if (!Item(c, "vComp")) break;
        TinfGTVeCompCollectionItem& comp = g.Comp.New();
        comp.vComp = M(c, "vComp");
        comp.tpComp = Primeiro(StrToTpComp, S(c, "tpComp", "0"));
        comp.xComp = S(c, "xComp");
      }
    }
  }
  if (ide.tpCTe == tcComplemento) Complemento();
  Finais();
}

void TLeitor::Simp() {
  Compl();
  Emit();
  Toma();
  InfCarga(cte_.infCarga);
  for (int n = 1;; ++n) {
    const std::string sec = Secao("det", {n});
    if (!Item(sec, "cMunIni")) break;
    TdetCollectionItem& d = cte_.det.New();
    d.cMunIni = I(sec, "cMunIni");
    d.xMunIni = S(sec, "xMunIni");
    d.cMunFim = I(sec, "cMunFim");
    d.xMunFim = S(sec, "xMunFim");
    d.vPrest = M(sec, "vPrest");
    d.vRec = M(sec, "vRec");
    Comps(Secao("Comp", {n}), d.Comp);
    for (int m = 1;; ++m) {
      const std::string s = Secao("infNFe", {n, m});
      const std::string chave = Tem(s, "chave") ? S(s, "chave") : S(s, "chNFe");
      if (rtl::Trim(chave).empty() || chave == "FIM") break;
      TInfNFeCollectionItem& nfe = d.infNFe.New();
      nfe.chave = chave;
      nfe.PIN = S(s, "PIN");
      nfe.dPrev = DT(s, "dPrev");
      Unidades(Secao("", {n, m}), nfe.infUnidTransp, nfe.infUnidCarga);
    }
    for (int m = 1;; ++m) {
      const std::string s = Secao("infDocAnt", {n, m});
      if (!Item(s, "chCTe")) break;
      TinfDocAntCollectionItem& a = d.infdocAnt.New();
      a.chCTe = S(s, "chCTe");
      a.tpPrest = Primeiro(StrToTpPrest, S(s, "tpPrest", "1"));
      for (int k = 1;; ++k) {
        const std::string p = Secao("infNFeTranspParcial", {n, m, k});
        if (!Item(p, "chNFe")) break;
        a.infNFeTranspParcial.New().chNFe = S(p, "chNFe");
      }
    }
  }
  Rodo(cte_.infModal.rodo);
  Aereo(cte_.infModal.aereo);
  Aquav(cte_.infModal.aquav);
  Cobr(cte_.cobr);
  InfCteSub(cte_.infCteSub);
  Impostos();
  PgtoVinc();
  cte_.total.vTPrest = M("total", "vTPrest");
  cte_.total.vTRec = M("total", "vTRec");
  Finais();
}

void TLeitor::GTVe() {
  Toma4();
  Compl();
  Emit();
  Rem();
  Dest();
  const auto endereco = [&](const char* s, TEnderEmit& e) {
    e.xLgr = S(s, "xLgr");
    e.nro = S(s, "nro");
    e.xCpl = S(s, "xCpl");
    e.xBairro = S(s, "xBairro");
    e.cMun = I(s, "cMun");
    e.xMun = S(s, "xMun");
    e.CEP = I(s, "CEP");
    e.UF = S(s, "UF");
    e.fone = S(s, "fone");
  };
  endereco("origem", cte_.origem);
  endereco("destino", cte_.destino);
  TdetGTV& d = cte_.detGTV;
  d.qCarga = D("detGTV", "qCarga");
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infEspecie", {n});
    if (!Item(sec, "vEspecie")) break;
    TinfEspecieCollectionItem& e = d.infEspecie.New();
    e.vEspecie = D(sec, "vEspecie");
    e.tpEspecie = Primeiro(StrToEspecie, S(sec, "tpEspecie", "0"));
    e.tpNumerario = Primeiro(StrToTpNumerario, S(sec, "tpNumerario", "0"));
    e.xMoedaEstr = S(sec, "xMoedaEstr");
  }
  for (int n = 1;; ++n) {
    const std::string sec = Secao("infVeiculo", {n});
    if (!Item(sec, "placa")) break;
    TinfVeiculoCollectionItem& v = d.infVeiculo.New();
    v.placa = S(sec, "placa");
    v.UF = S(sec, "UF");
    v.RNTRC = S(sec, "RNTRC");
  }
  Finais();
}

void TLeitor::Anulacao() {
  if (S("infCteAnu", "chCte").empty()) return;
  cte_.infCteAnu.chCTe = S("infCteAnu", "chCte");
  cte_.infCteAnu.dEmi = DT("infCteAnu", "dEmi");
}

void TLeitor::Proc() {
  if (!Existe("procCTe")) return;
  TProcCTe& p = cte_.procCTe;
  const char* s = "procCTe";
  dfe::TRUViTipoAmbiente a{};
  p.tpAmb = dfe::TryStrToTipoAmbiente(S(s, "tpAmb"), a) ? a : dfe::taProducao;
  p.verAplic = S(s, "verAplic");
  p.chCTe = S(s, "chCTe");
  p.dhRecbto = DT(s, "dhRecbto");
  p.nProt = S(s, "nProt");
  p.digVal = S(s, "digVal");
  p.cStat = I(s, "cStat");
  p.xMotivo = S(s, "xMotivo");
}

}  // namespace

bool TCTeIniReader::LerIni(const std::string& ini) {
  rtl::TMemIniFile arquivo;
  nfe::intercambio::CarregarIni(ini, arquivo);
  TLeitor(arquivo, cte_, *this).Ler();
  return true;
}

}  // namespace cte

#include "fiscal/cte/ini/cte_ini_writer.h"

#include <set>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/cte_exception.h"
#include "fiscal/cte/ini/cte_ini_internal.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

using ini::Data;
using ini::DataHora;
using ini::Decimal;
using ini::Hora;
using ini::Moeda;
using ini::Secao;

std::string LetrasEDigitosIniWriter(const std::string& s) {
  return rtl::UpperCase(rtl::OnlyAlphaNum(s));
}

class TGravador {
public:
  TGravador(const TCTe& cte, rtl::TStringList& alertas) : cte_(cte), alertas_(alertas) {}

  std::string Gravar();

private:
  void W(const std::string& sec, const char* chave, const std::string& valor) {
    ini_.WriteString(sec, chave, valor);
  }
  void I(const std::string& sec, const char* chave, int64_t valor) {
    ini_.WriteString(sec, chave, std::to_string(valor));
  }

  bool Simplificado() const {
    return cte_.ide.tpCTe == tcCTeSimp || cte_.ide.tpCTe == tcSubstCTeSimpl;
  }
  double Versao() const { return cte_.infCTe.versao; }

  void Ide();
  void Toma4();
  void Toma();
  void Compl();
  void Emit();
  void Parte(const char* sec, const std::string& CNPJCPF, const std::string& IE,
             const std::string& xNome, const std::string& fone, const TEndereco& e,
             const std::string& email);
  void Rem();
  void Dest();
  template <class L>
  void Local(const char* sec, const L& l);
  void Endereco(const char* sec, const TEnderEmit& e);
  void EnderecoParte(const char* sec, const TEndereco& e);
  void VPrest(bool componentes);
  void Componentes(const TCompCollection& comp, const std::string& prefixo,
                   std::initializer_list<int> pais);
  void Impostos();
  void IBSCBS();
  void PgtoVinc();
  void Finais();
  void Complemento();
  void Normal();
  void InfCarga(const TInfCarga& c);
  void Documentos();
  void Unidades(const TinfUnidTranspCollection& transp, const TinfUnidCargaCollection& carga,
                const std::string& prefixo, std::initializer_list<int> p);
  void DocAnt();
  void Modal();
  void Rodo(const TRodo& r);
  void Aereo(const TAereo& a);
  void Aquav(const TAquav& a);
  void Ferrov(const TFerrov& f);
  void Duto(const TDuto& d);
  void Cobr(const TCobr& c);
  void InfCteSub(const TInfCteSub& s);
  void CTeOS();
  void Simp();
  void GTVe();
  void Proc();

  // Whether a units section of this name was written already (the first document keeps it).
  bool Novo(const std::string& sec) { return escritas_.insert(rtl::UpperCase(sec)).second; }

  const TCTe& cte_;
  rtl::TStringList& alertas_;
  rtl::TMemIniFile ini_;
  std::set<std::string> escritas_;
};

std::string TGravador::Gravar() {
  const double v = Versao();
  W("infCTe", "versao", v == 3 ? "3.00" : v == 4 ? "4.00" : "2.00");
  Ide();
  const TIde& ide = cte_.ide;
  if (ide.modelo == 57 && !Simplificado()) {
    Toma4();
    Compl();
    Emit();
    Rem();
    Local("locColeta", cte_.rem.locColeta);
    Parte("Exped", cte_.exped.CNPJCPF, cte_.exped.IE, cte_.exped.xNome, cte_.exped.fone,
          cte_.exped.enderExped, cte_.exped.email);
    Parte("Receb", cte_.receb.CNPJCPF, cte_.receb.IE, cte_.receb.xNome, cte_.receb.fone,
          cte_.receb.enderReceb, cte_.receb.email);
    Dest();
    // The components and the normal-CT-e data go for every type the reader takes them from
    // (a substitute CT-e carries its cargo and documents too).
    VPrest(true);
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
  // The annulment data of the layouts before 4.00, which the reader takes for any model.
  if (!cte_.infCteAnu.chCTe.empty()) {
    W("infCteAnu", "chCte", cte_.infCteAnu.chCTe);
    W("infCteAnu", "dEmi", Data(cte_.infCteAnu.dEmi));
  }
  Proc();

  return nfe::intercambio::TextoIni(ini_);
}

void TGravador::Ide() {
  const TIde& ide = cte_.ide;
  const char* s = "ide";
  I(s, "cCT", ide.cCT);
  I(s, "CFOP", ide.CFOP);
  W(s, "natOp", ide.natOp);
  W(s, "forPag", ForPagToStr(ide.forPag));
  I(s, "mod", ide.modelo);
  I(s, "serie", ide.serie);
  I(s, "nCT", ide.nCT);
  // The issue date-times keep their time, so that a document read back keeps its key's
  // month and its order with the contingency entry.
  W(s, "dhEmi", DataHora(ide.dhEmi));
  W(s, "tpImp", dfe::TipoImpressaoToStr(ide.tpImp));
  W(s, "tpEmis", dfe::TipoEmissaoToStr(ide.tpEmis));
  W(s, "tpAmb", dfe::TipoAmbienteToStr(ide.tpAmb));
  W(s, "tpCTe", TpCTeToStr(ide.tpCTe));
  W(s, "procEmi", dfe::ProcessoEmissaoToStr(ide.procEmi));
  W(s, "verProc", ide.verProc);
  W(s, "refCTe", ide.refCTe);
  I(s, "cMunEnv", ide.cMunEnv);
  W(s, "xMunEnv", ide.xMunEnv);
  W(s, "UFEnv", ide.UFEnv);
  W(s, "modal", dfe::ModalToStr(ide.modal));
  W(s, "tpServ", TpServicoToStr(ide.tpServ));
  const bool simp = Simplificado();
  if (!simp) {
    I(s, "cMunIni", ide.cMunIni);
    W(s, "xMunIni", ide.xMunIni);
  }
  W(s, "UFIni", ide.UFIni);
  if (!simp) {
    I(s, "cMunFim", ide.cMunFim);
    W(s, "xMunFim", ide.xMunFim);
  }
  W(s, "UFFim", ide.UFFim);
  W(s, "retira", TpRetiraToStr(ide.retira));
  W(s, "xDetRetira", ide.xDetRetira);
  W(s, "dhCont", DataHora(ide.dhCont));
  W(s, "xJust", ide.xJust);
  if (!simp) {
    W(s, "indGlobalizado", dfe::IndicadorToStr(ide.indGlobalizado));
    W(s, "indIEToma", dfe::IndIEDestToStr(ide.indIEToma));
  }
  I(s, "cUF", ide.cUF);
  if (ide.modelo == 64) {
    W(s, "dhSaidaOrig", DataHora(ide.dhSaidaOrig));
    W(s, "dhChegadaDest", DataHora(ide.dhChegadaDest));
  }
  const auto& gov = ide.gCompraGov;
  if (gov.pRedutor > 0) {
    W(s, "tpEnteGov", dfe::TpEnteGovToStr(gov.tpEnteGov));
    W(s, "pRedutor", Decimal(gov.pRedutor));
    W(s, "tpOperGov", dfe::TpOperGovToStr(gov.tpOperGov));
    int n = 0;
    for (const auto& r : gov.refDFe) W(Secao("refDFe", {++n}), "refDFeAnt", r.refDFeAnt);
  }
  // The GTV-e has a taker of its role or a third one too, which the reader takes.
  if (ide.modelo != 67) W("toma3", "toma", TpTomadorToStr(ide.toma03.Toma));
}

void TGravador::Toma4() {
  const TToma4& t = cte_.ide.toma4;
  const char* s = "toma4";
  W(s, "toma", TpTomadorToStr(t.toma));
  W(s, "CNPJCPF", t.CNPJCPF);
  W(s, "IE", t.IE);
  W(s, "xNome", t.xNome);
  W(s, "xFant", t.xFant);
  W(s, "fone", t.fone);
  EnderecoParte(s, t.enderToma);
  W(s, "email", t.email);
}

void TGravador::Toma() {
  const TToma& t = cte_.toma;
  const char* s = "toma";
  if (Simplificado()) {
    W(s, "toma", TpTomadorToStr(t.Toma));
    W(s, "indIEToma", dfe::IndIEDestToStr(t.indIEToma));
  }
  W(s, "CNPJCPF", t.CNPJCPF);
  W(s, "IE", t.IE);
  W(s, "xNome", t.xNome);
  W(s, "xFant", t.xFant);
  W(s, "ISUF", t.ISUF);
  W(s, "email", t.email);
  W(s, "fone", t.fone);
  EnderecoParte(s, t.enderToma);
}

void TGravador::Compl() {
  const TCompl& c = cte_.Compl;
  const char* s = "compl";
  W(s, "xCaracAd", c.xCaracAd);
  W(s, "xCaracSer", c.xCaracSer);
  W(s, "xEmi", c.xEmi);
  W(s, "xOrig", c.fluxo.xOrig);
  W(s, "xDest", c.fluxo.xDest);
  W(s, "xRota", c.fluxo.xRota);
  const TEntrega& e = c.Entrega;
  W(s, "TipoData", TpDataPeriodoToStr(e.TipoData));
  switch (e.TipoData) {
    case tdSemData:
      W(s, "tpPer", TpDataPeriodoToStr(e.semData.tpPer));
      break;
    case tdNaData:
    case tdAteData:
    case tdApartirData:
      W(s, "tpPer", TpDataPeriodoToStr(e.comData.tpPer));
      W(s, "dProg", Data(e.comData.dProg));
      break;
    case tdNoPeriodo:
      W(s, "tpPer", TpDataPeriodoToStr(e.noPeriodo.tpPer));
      W(s, "dIni", DataHora(e.noPeriodo.dIni));
      W(s, "dFim", DataHora(e.noPeriodo.dFim));
      break;
    default:
      break;
  }
  W(s, "TipoHora", TpHorarioIntervaloToStr(e.TipoHora));
  switch (e.TipoHora) {
    case thSemHorario:
      W(s, "tpHor", TpHorarioIntervaloToStr(e.semHora.tpHor));
      break;
    case thNoHorario:
    case thAteHorario:
    case thApartirHorario:
      W(s, "tpHor", TpHorarioIntervaloToStr(e.comHora.tpHor));
      W(s, "hProg", Hora(e.comHora.hProg));
      break;
    case thNoIntervalo:
      W(s, "tpHor", TpHorarioIntervaloToStr(e.noInter.tpHor));
      W(s, "hIni", Hora(e.noInter.hIni));
      W(s, "hFim", Hora(e.noInter.hFim));
      break;
    default:
      break;
  }
  W(s, "origCalc", c.origCalc);
  W(s, "destCalc", c.destCalc);
  W(s, "xObs", c.xObs);
  int n = 0;
  for (const auto& p : c.fluxo.pass) W(Secao("PASS", {++n}), "xPass", p.xPass);
  n = 0;
  for (const auto& o : c.ObsCont) {
    const std::string sec = Secao("ObsCont", {++n});
    W(sec, "xCampo", o.xCampo);
    W(sec, "xTexto", o.xTexto);
  }
  n = 0;
  for (const auto& o : c.ObsFisco) {
    const std::string sec = Secao("ObsFisco", {++n});
    W(sec, "xCampo", o.xCampo);
    W(sec, "xTexto", o.xTexto);
  }
}

void TGravador::Emit() {
  const TEmit& e = cte_.emit;
  const char* s = "emit";
  W(s, "CNPJ", e.CNPJ);
  W(s, "IE", e.IE);
  W(s, "xNome", e.xNome);
  W(s, "xFant", e.xFant);
  W(s, "IEST", e.IEST);
  W(s, "CRT", CRTCTeToStr(e.CRT));
  W(s, "ISUFEmit", e.ISUFEmit);
  Endereco(s, e.enderEmit);
}

void TGravador::Endereco(const char* s, const TEnderEmit& e) {
  W(s, "xLgr", e.xLgr);
  W(s, "nro", e.nro);
  W(s, "xCpl", e.xCpl);
  W(s, "xBairro", e.xBairro);
  I(s, "cMun", e.cMun);
  W(s, "xMun", e.xMun);
  I(s, "CEP", e.CEP);
  W(s, "UF", e.UF);
  W(s, "fone", e.fone);
}

void TGravador::EnderecoParte(const char* s, const TEndereco& e) {
  W(s, "xLgr", e.xLgr);
  W(s, "nro", e.nro);
  W(s, "xCpl", e.xCpl);
  W(s, "xBairro", e.xBairro);
  I(s, "cMun", e.cMun);
  W(s, "xMun", e.xMun);
  I(s, "CEP", e.CEP);
  W(s, "UF", e.UF);
  I(s, "cPais", e.cPais);
  W(s, "xPais", e.xPais);
}

void TGravador::Parte(const char* s, const std::string& CNPJCPF, const std::string& IE,
                      const std::string& xNome, const std::string& fone, const TEndereco& e,
                      const std::string& email) {
  W(s, "CNPJCPF", CNPJCPF);
  W(s, "IE", IE);
  W(s, "xNome", xNome);
  W(s, "fone", fone);
  W(s, "email", email);
  EnderecoParte(s, e);
}

void TGravador::Rem() {
  const TRem& r = cte_.rem;
  Parte("rem", r.CNPJCPF, r.IE, r.xNome, r.fone, r.enderReme, r.email);
  W("rem", "xFant", r.xFant);
  // The older names stay for the peers that read them; cPais and xPais above are the ones
  // the reader takes.
  I("rem", "PaisCod", r.enderReme.cPais);
  W("rem", "Pais", r.enderReme.xPais);
}

void TGravador::Dest() {
  const TDest& d = cte_.dest;
  Parte("Dest", d.CNPJCPF, d.IE, d.xNome, d.fone, d.enderDest, d.email);
  W("Dest", "ISUF", d.ISUF);
  // The reader takes the delivery place with the recipient.
  if (!d.locEnt.xNome.empty() || !d.locEnt.CNPJCPF.empty()) Local("locEnt", d.locEnt);
}

template <class L>
void TGravador::Local(const char* s, const L& l) {
  W(s, "CNPJCPF", l.CNPJCPF);
  W(s, "xNome", l.xNome);
  W(s, "xLgr", l.xLgr);
  W(s, "nro", l.nro);
  W(s, "xCpl", l.xCpl);
  W(s, "xBairro", l.xBairro);
  I(s, "cMun", l.cMun);
  W(s, "xMun", l.xMun);
  W(s, "UF", l.UF);
}

void TGravador::VPrest(bool componentes) {
  W("vPrest", "vTPrest", Moeda(cte_.vPrest.vTPrest));
  W("vPrest", "vRec", Moeda(cte_.vPrest.vRec));
  if (componentes) Componentes(cte_.vPrest.Comp, "Comp", {});
}

void TGravador::Componentes(const TCompCollection& comp, const std::string& prefixo,
                            std::initializer_list<int> pais) {
  int n = 0;
  for (const auto& c : comp) {
    std::string sec = prefixo;
    for (const int p : pais) sec = Secao(sec, {p});
    sec = Secao(sec, {++n});
    W(sec, "xNome", c.xNome);
    W(sec, "vComp", Moeda(c.vComp));
  }
}

void TGravador::Impostos() {
  const TImp& imp = cte_.imp;
  W("Imp", "vTotTrib", Moeda(imp.vTotTrib));
  W("Imp", "infAdFisco", imp.infAdFisco);
  W("Imp", "vTotDFe", Decimal(imp.vTotDFe));
  const TICMS& icms = imp.ICMS;
  if (icms.ICMS00.CST == dfe::cst00) {
    W("ICMS00", "CST", "00");
    W("ICMS00", "vBC", Moeda(icms.ICMS00.vBC));
    W("ICMS00", "pICMS", Moeda(icms.ICMS00.pICMS));
    W("ICMS00", "vICMS", Moeda(icms.ICMS00.vICMS));
  }
  if (icms.ICMS20.CST == dfe::cst20) {
    const TCST20& g = icms.ICMS20;
    W("ICMS20", "CST", "20");
    W("ICMS20", "pRedBC", Moeda(g.pRedBC));
    W("ICMS20", "vBC", Moeda(g.vBC));
    W("ICMS20", "pICMS", Moeda(g.pICMS));
    W("ICMS20", "vICMS", Moeda(g.vICMS));
    W("ICMS20", "vICMSDeson", Moeda(g.vICMSDeson));
    W("ICMS20", "cBenef", g.cBenef);
  }
  const dfe::TCSTIcms cst45 = icms.ICMS45.CST;
  if (cst45 == dfe::cst40 || cst45 == dfe::cst41 || cst45 == dfe::cst51) {
    W("ICMS45", "CST", dfe::CSTIcmsToStr(cst45));
    W("ICMS45", "vICMSDeson", Moeda(icms.ICMS45.vICMSDeson));
    W("ICMS45", "cBenef", icms.ICMS45.cBenef);
  }
  if (icms.ICMS60.CST == dfe::cst60) {
    const TCST60& g = icms.ICMS60;
    W("ICMS60", "CST", "60");
    W("ICMS60", "vBCSTRet", Moeda(g.vBCSTRet));
    W("ICMS60", "vICMSSTRet", Moeda(g.vICMSSTRet));
    W("ICMS60", "pICMSSTRet", Moeda(g.pICMSSTRet));
    W("ICMS60", "vCred", Moeda(g.vCred));
    W("ICMS60", "vICMSDeson", Moeda(g.vICMSDeson));
    W("ICMS60", "cBenef", g.cBenef);
  }
  if (icms.ICMS90.CST == dfe::cst90) {
    const TCST90& g = icms.ICMS90;
    W("ICMS90", "CST", "90");
    W("ICMS90", "pRedBC", Moeda(g.pRedBC));
    W("ICMS90", "vBC", Moeda(g.vBC));
    W("ICMS90", "pICMS", Moeda(g.pICMS));
    W("ICMS90", "vICMS", Moeda(g.vICMS));
    W("ICMS90", "vCred", Moeda(g.vCred));
    W("ICMS90", "vICMSDeson", Moeda(g.vICMSDeson));
    W("ICMS90", "cBenef", g.cBenef);
  }
  // The group read from XML or INI keeps CST 90; the tax situation names it.
  const TICMSOutraUF& o = icms.ICMSOutraUF;
  if (o.CST == dfe::cstICMSOutraUF || (icms.SituTrib == dfe::cstICMSOutraUF && o.CST == dfe::cst90)) {
    const char* s = "ICMSOutraUF";
    W(s, "CST", "90");
    W(s, "pRedBCOutraUF", Moeda(o.pRedBCOutraUF));
    W(s, "vBCOutraUF", Moeda(o.vBCOutraUF));
    W(s, "pICMSOutraUF", Moeda(o.pICMSOutraUF));
    W(s, "vICMSOutraUF", Moeda(o.vICMSOutraUF));
    W(s, "vICMSDeson", Moeda(o.vICMSDeson));
    W(s, "cBenef", o.cBenef);
  }
  if (icms.ICMSSN.indSN == 1 && icms.SituTrib == dfe::cstICMSSN) I("ICMSSN", "indSN", 1);
  const TICMSUFFim& f = imp.ICMSUFFim;
  const char* s = "ICMSUFFim";
  W(s, "vBCUFFim", Moeda(f.vBCUFFim));
  W(s, "pFCPUFFim", Moeda(f.pFCPUFFim));
  W(s, "pICMSUFFim", Moeda(f.pICMSUFFim));
  W(s, "pICMSInter", Moeda(f.pICMSInter));
  W(s, "pICMSInterPart", Moeda(f.pICMSInterPart));
  W(s, "vFCPUFFim", Moeda(f.vFCPUFFim));
  W(s, "vICMSUFFim", Moeda(f.vICMSUFFim));
  W(s, "vICMSUFIni", Moeda(f.vICMSUFIni));
  if (cte_.ide.modelo == 67) {
    const TinfTribFed& t = imp.infTribFed;
    W("infTribFed", "vPIS", Moeda(t.vPIS));
    W("infTribFed", "vCOFINS", Moeda(t.vCOFINS));
    W("infTribFed", "vIR", Moeda(t.vIR));
    W("infTribFed", "vINSS", Moeda(t.vINSS));
    W("infTribFed", "vCSLL", Moeda(t.vCSLL));
  }
  IBSCBS();
}

void TGravador::IBSCBS() {
  const TIBSCBS& t = cte_.imp.IBSCBS;
  const TgIBSCBS& g = t.gIBSCBS;
  if (g.vBC <= 0) return;
  W("IBSCBS", "CST", dfe::CSTIBSCBSToStr(t.CST));
  W("IBSCBS", "cClassTrib", t.cClassTrib);
  W("IBSCBS", "indDoacao", dfe::IndicadorExToStr(t.indDoacao));
  const dfe::TCSTIBSCBS cst = t.CST;
  const bool valores =
      cte_.ide.modelo == 67
          ? (cst == dfe::cst000 || cst == dfe::cst222 || cst == dfe::cst410)
          : (cst == dfe::cst000 || cst == dfe::cst200 || cst == dfe::cst400);
  if (valores) {
    W("gIBSCBS", "vBC", Decimal(g.vBC));
    W("gIBSCBS", "vIBS", Decimal(g.vIBS));
    const auto partes = [&](const char* sec, const char* p, double aliquota, const char* v,
                            double valor, const TgDif& dif, const TgDevTrib& dev, const TgRed& red,
                            bool comPDevTrib) {
      W(sec, p, Decimal(aliquota));
      W(sec, v, Decimal(valor));
      W(sec, "pDif", Decimal(dif.pDif));
      W(sec, "vDif", Decimal(dif.vDif));
      if (comPDevTrib) W(sec, "pDevTrib", Decimal(dev.pDevTrib));
      W(sec, "vDevTrib", Decimal(dev.vDevTrib));
      W(sec, "pRedAliq", Decimal(red.pRedAliq));
      W(sec, "pAliqEfet", Decimal(red.pAliqEfet));
    };
    partes("gIBSUF", "pIBSUF", g.gIBSUF.pIBS, "vIBSUF", g.gIBSUF.vIBS, g.gIBSUF.gDif,
           g.gIBSUF.gDevTrib, g.gIBSUF.gRed, true);
    partes("gIBSMun", "pIBSMun", g.gIBSMun.pIBS, "vIBSMun", g.gIBSMun.vIBS, g.gIBSMun.gDif,
           g.gIBSMun.gDevTrib, g.gIBSMun.gRed, false);
    partes("gCBS", "pCBS", g.gCBS.pCBS, "vCBS", g.gCBS.vCBS, g.gCBS.gDif, g.gCBS.gDevTrib,
           g.gCBS.gRed, false);
    const TgALCZFMCBS& z = g.gCBS.gALCZFMCBS;
    W("gALCZFMCBS", "tpALCZFMCBS", dfe::TpALCZFMCBSToStr(z.tpALCZFMCBS));
    W("gALCZFMCBS", "nProcSuframa", z.nProcSuframa);
    W("gALCZFMCBS", "pAliqEfetRegCBS", Decimal(z.pAliqEfetRegCBS));
    W("gALCZFMCBS", "vTribRegCBS", Decimal(z.vTribRegCBS));
    const TgTribRegular& r = g.gTribRegular;
    if (r.pAliqEfetRegIBSUF > 0) {
      const char* s = "gTribRegular";
      W(s, "CSTReg", dfe::CSTIBSCBSToStr(r.CSTReg));
      W(s, "cClassTribReg", r.cClassTribReg);
      W(s, "pAliqEfetRegIBSUF", Decimal(r.pAliqEfetRegIBSUF));
      W(s, "vTribRegIBSUF", Decimal(r.vTribRegIBSUF));
      W(s, "pAliqEfetRegIBSMun", Decimal(r.pAliqEfetRegIBSMun));
      W(s, "vTribRegIBSMun", Decimal(r.vTribRegIBSMun));
      W(s, "pAliqEfetRegCBS", Decimal(r.pAliqEfetRegCBS));
      W(s, "vTribRegCBS", Decimal(r.vTribRegCBS));
    }
    const TgTribCompraGov& c = g.gTribCompraGov;
    if (c.pAliqIBSUF > 0) {
      const char* s = "gTribCompraGov";
      W(s, "pAliqIBSUF", Decimal(c.pAliqIBSUF));
      W(s, "vTribIBSUF", Decimal(c.vTribIBSUF));
      W(s, "pAliqIBSMun", Decimal(c.pAliqIBSMun));
      W(s, "vTribIBSMun", Decimal(c.vTribIBSMun));
      W(s, "pAliqCBS", Decimal(c.pAliqCBS));
      W(s, "vTribCBS", Decimal(c.vTribCBS));
    }
  }
  const TgEstornoCred& e = t.gEstornoCred;
  if (e.vIBSEstCred > 0 || e.vCBSEstCred > 0) {
    W("gEstornoCred", "vIBSEstCred", Decimal(e.vIBSEstCred));
    W("gEstornoCred", "vCBSEstCred", Decimal(e.vCBSEstCred));
  }
}

void TGravador::PgtoVinc() {
  int n = 0;
  for (const auto& p : cte_.pgtoVinc.pgto) {
    const std::string sec = Secao("pgtoVinc", {++n}, 2);
    I(sec, "nPag", p.nPag);
    W(sec, "idTransacao", p.idTransacao);
    W(sec, "tpMeioPgto", p.tpMeioPgto);
    W(sec, "CNPJReceb", LetrasEDigitosIniWriter(p.CNPJReceb));
    W(sec, "CNPJBasePSP", LetrasEDigitosIniWriter(p.CNPJBasePSP));
  }
}

void TGravador::Finais() {
  int n = 0;
  for (const auto& a : cte_.autXML) W(Secao("autXML", {++n}, 2), "CNPJCPF", a.CNPJCPF);
  const TinfRespTec& r = cte_.infRespTec;
  W("infRespTec", "CNPJ", r.CNPJ);
  W("infRespTec", "xContato", r.xContato);
  W("infRespTec", "email", r.email);
  W("infRespTec", "fone", r.fone);
  W("infCTeSupl", "qrCodCTe", cte_.infCTeSupl.qrCodCTe);
}

void TGravador::Complemento() {
  W("infCteComp01", "chave", cte_.infCteComp.chave);
  int n = 0;
  for (const auto& c : cte_.infCteComp10) W(Secao("infCteComp", {++n}, 2), "chCTe", c.chCTe);
}

void TGravador::Normal() {
  const TInfCTeNorm& n = cte_.infCTeNorm;
  InfCarga(n.infCarga);
  Documentos();
  DocAnt();
  Modal();
  int k = 0;
  for (const auto& v : n.veicNovos) {
    const std::string sec = Secao("veicNovos", {++k});
    W(sec, "chassi", v.chassi);
    W(sec, "cCor", v.cCor);
    W(sec, "xCor", v.xCor);
    W(sec, "cMod", v.cMod);
    W(sec, "vUnit", Moeda(v.vUnit));
    W(sec, "vFrete", Moeda(v.vFrete));
  }
  Cobr(n.cobr);
  InfCteSub(n.infCteSub);
  W("infGlobalizado", "xObs", n.infGlobalizado.xObs);
  k = 0;
  for (const auto& m : n.infServVinc.infCTeMultimodal)
    W(Secao("infCTeMultimodal", {++k}), "chCTeMultimodal", m.chCTeMultimodal);
}

void TGravador::InfCarga(const TInfCarga& c) {
  W("infCarga", "vCarga", Moeda(c.vCarga));
  W("infCarga", "proPred", c.proPred);
  W("infCarga", "xOutCat", c.xOutCat);
  W("infCarga", "vCargaAverb", Moeda(c.vCargaAverb));
  int n = 0;
  for (const auto& q : c.infQ) {
    const std::string sec = Secao("infQ", {++n});
    W(sec, "cUnid", dfe::UnidMedToStr(q.cUnid));
    W(sec, "tpMed", q.tpMed);
    W(sec, "qCarga", Moeda(q.qCarga));
  }
}

void TGravador::Unidades(const TinfUnidTranspCollection& transp,
                         const TinfUnidCargaCollection& carga, const std::string& prefixo,
                         std::initializer_list<int> p) {
  const auto nome = [&](const char* base, std::initializer_list<int> depois) {
    std::string s = base;
    for (const int i : p) s = Secao(s, {i});
    for (const int i : depois) s = Secao(s, {i});
    return s;
  };
  const auto lacres = [&](const TLacreCollection& l, const char* base,
                          std::initializer_list<int> pais) {
    int k = 0;
    for (const auto& lacre : l) {
      std::string s = base;
      for (const int i : p) s = Secao(s, {i});
      for (const int i : pais) s = Secao(s, {i});
      W(Secao(s, {++k}), "nLacre", lacre.nLacre);
    }
  };
  const auto perdida = [&](const std::string& sec) {
    alertas_.Add("Seção " + sec + " já escrita por outro documento: unidades de " + prefixo +
                 " não levadas ao INI");
  };
  int m = 0;
  for (const auto& u : carga) {
    const std::string sec = nome("infUnidCarga", {++m});
    if (!Novo(sec)) {
      perdida(sec);
      continue;
    }
    W(sec, "tpUnidCarga", dfe::UnidCargaToStr(u.tpUnidCarga));
    W(sec, "idUnidCarga", u.idUnidCarga);
    W(sec, "qtdRat", Decimal(u.qtdRat));
    lacres(u.lacUnidCarga, "lacUnidCarga", {m});
  }
  m = 0;
  for (const auto& u : transp) {
    const std::string sec = nome("infUnidTransp", {++m});
    if (!Novo(sec)) {
      perdida(sec);
      continue;
    }
    W(sec, "tpUnidTransp", dfe::UnidTranspToStr(u.tpUnidTransp));
    W(sec, "idUnidTransp", u.idUnidTransp);
    W(sec, "qtdRat", Decimal(u.qtdRat));
    lacres(u.lacUnidTransp, "lacUnidTransp", {m});
    int k = 0;
    for (const auto& c : u.infUnidCarga) {
      const std::string sc = nome("infUnidCarga", {m, ++k});
      W(sc, "tpUnidCarga", dfe::UnidCargaToStr(c.tpUnidCarga));
      W(sc, "idUnidCarga", c.idUnidCarga);
      W(sc, "qtdRat", Decimal(c.qtdRat));
      lacres(c.lacUnidCarga, "lacUnidCarga", {m, k});
    }
  }
}

void TGravador::Documentos() {
  const TInfDoc& d = cte_.infCTeNorm.infDoc;
  int n = 0;
  for (const auto& nf : d.infNF) {
    const std::string sec = Secao("infNF", {++n});
    W(sec, "nRoma", nf.nRoma);
    W(sec, "nPed", nf.nPed);
    W(sec, "mod", ModeloNFToStr(nf.modelo));
    W(sec, "serie", nf.serie);
    W(sec, "nDoc", nf.nDoc);
    W(sec, "dEmi", Data(nf.dEmi));
    W(sec, "vBC", Moeda(nf.vBC));
    W(sec, "vICMS", Moeda(nf.vICMS));
    W(sec, "vBCST", Moeda(nf.vBCST));
    W(sec, "vST", Moeda(nf.vST));
    W(sec, "vProd", Moeda(nf.vProd));
    W(sec, "vNF", Moeda(nf.vNF));
    I(sec, "nCFOP", nf.nCFOP);
    W(sec, "nPeso", Moeda(nf.nPeso));
    W(sec, "PIN", nf.PIN);
    W(sec, "dPrev", Data(nf.dPrev));
    Unidades(nf.infUnidTransp, nf.infUnidCarga, "infNF" + std::to_string(n), {n});
  }
  n = 0;
  for (const auto& nfe : d.infNFe) {
    ++n;
    const std::string sec = Secao("infNFe", {n}, n >= 1000 ? 4 : 3);
    W(sec, "chave", nfe.chave);
    W(sec, "PIN", nfe.PIN);
    W(sec, "dPrev", Data(nfe.dPrev));
    Unidades(nfe.infUnidTransp, nfe.infUnidCarga, "infNFe" + std::to_string(n), {n});
  }
  n = 0;
  for (const auto& o : d.infOutros) {
    const std::string sec = Secao("infOutros", {++n});
    W(sec, "tpDoc", TpDocumentoToStr(o.tpDoc));
    W(sec, "descOutros", o.descOutros);
    W(sec, "nDoc", o.nDoc);
    W(sec, "dEmi", Data(o.dEmi));
    W(sec, "vDocFisc", Moeda(o.vDocFisc));
    W(sec, "dPrev", Data(o.dPrev));
    Unidades(o.infUnidTransp, o.infUnidCarga, "infOutros" + std::to_string(n), {n});
  }
  n = 0;
  for (const auto& dce : d.infDCe) W(Secao("infDCe", {++n}), "chave", dce.chave);
}

void TGravador::DocAnt() {
  int n = 0;
  for (const auto& e : cte_.infCTeNorm.docAnt.emiDocAnt) {
    const std::string sec = Secao("emiDocAnt", {++n});
    W(sec, "CNPJCPF", e.CNPJCPF);
    W(sec, "IE", e.IE);
    W(sec, "UF", e.UF);
    W(sec, "xNome", e.xNome);
    // The documents of every previous-document group are numbered on, so that none
    // overwrites another.
    int pap = 0;
    int ele = 0;
    for (const auto& id : e.idDocAnt) {
      for (const auto& p : id.idDocAntPap) {
        const std::string s = Secao("idDocAntPap", {n, ++pap});
        W(s, "nDoc", p.nDoc);
        W(s, "tpDoc", TpDocumentoAnteriorToStr(p.tpDoc));
        W(s, "serie", p.serie);
        W(s, "subser", p.subser);
        W(s, "dEmi", Data(p.dEmi));
      }
      for (const auto& el : id.idDocAntEle)
        W(Secao("idDocAntEle", {n, ++ele}), "chCTe", el.chCTe.empty() ? el.chave : el.chCTe);
    }
  }
}

void TGravador::Modal() {
  const TInfCTeNorm& n = cte_.infCTeNorm;
  switch (cte_.ide.modal) {
    case dfe::mdRodoviario:
      Rodo(n.rodo);
      break;
    case dfe::mdAereo:
      Aereo(n.aereo);
      break;
    case dfe::mdAquaviario:
      Aquav(n.aquav);
      break;
    case dfe::mdFerroviario:
      Ferrov(n.ferrov);
      break;
    case dfe::mdDutoviario:
      Duto(n.duto);
      break;
    case dfe::mdMultimodal:
      break;  // the format has no multimodal section
  }
}

void TGravador::Rodo(const TRodo& r) {
  if (!r.RNTRC.empty()) {
    W("Rodo", "RNTRC", r.RNTRC);
    W("Rodo", "dPrev", Data(r.dPrev));
    W("Rodo", "lota", TpLotacaoToStr(r.lota));
  }
  int n = 0;
  for (const auto& o : r.occ) {
    const std::string sec = Secao("occ", {++n});
    W(sec, "serie", o.serie);
    I(sec, "nOcc", o.nOcc);
    W(sec, "dEmi", Data(o.dEmi));
    W(sec, "CNPJ", o.emiOcc.CNPJ);
    W(sec, "cInt", o.emiOcc.cInt);
    W(sec, "IE", o.emiOcc.IE);
    W(sec, "UF", o.emiOcc.UF);
    W(sec, "fone", o.emiOcc.fone);
  }
}

void TGravador::Aereo(const TAereo& a) {
  const char* s = "aereo";
  I(s, "nMinu", a.nMinu);
  W(s, "nOCA", a.nOCA);
  W(s, "dPrevAereo", Data(a.dPrevAereo));
  if (Versao() == 2) {
    W(s, "xLAgEmi", a.xLAgEmi);
    W(s, "IdT", a.IdT);
  }
  W(s, "CL", a.tarifa.CL);
  W(s, "cTar", a.tarifa.cTar);
  W(s, "vTar", Moeda(a.tarifa.vTar));
  W(s, "xDime", a.natCarga.xDime);
  W(s, "cIMP", a.natCarga.cIMP);
  int n = 0;
  for (const auto& m : a.natCarga.cinfManu)
    W(s, Secao("cInfManu", {++n}).c_str(), InfManuToStr(m.nInfManu));
  if (Versao() >= 3) {
    n = 0;
    for (const auto& p : a.peri) {
      ++n;
      W(Secao("peri", {n}), "nONU", p.nONU);
      W(Secao("peri", {n}), "qTotEmb", p.qTotEmb);
      W(Secao("infTotAP", {n}), "qTotProd", p.qTotProd);
      W(Secao("infTotAP", {n}), "uniAP", UniMedToStr(p.uniAP));
    }
  }
}

void TGravador::Aquav(const TAquav& a) {
  const char* s = "aquav";
  W(s, "vPrest", Moeda(a.vPrest));
  W(s, "vAFRMM", Moeda(a.vAFRMM));
  W(s, "nBooking", a.nBooking);
  W(s, "nCtrl", a.nCtrl);
  W(s, "xNavio", a.xNavio);
  W(s, "nViag", a.nViag);
  W(s, "direc", TpDirecaoToStr(a.direc));
  W(s, "prtEmb", a.prtEmb);
  W(s, "prtTrans", a.prtTrans);
  W(s, "prtDest", a.prtDest);
  W(s, "tpNav", dfe::TipoNavegacaoToStr(a.tpNav));
  W(s, "irin", a.irin);
  int n = 0;
  for (const auto& b : a.balsa) W(Secao("balsa", {++n}), "xBalsa", b.xBalsa);
}

void TGravador::Ferrov(const TFerrov& f) {
  const char* s = "ferrov";
  W(s, "tpTraf", TpTrafegoToStr(f.tpTraf));
  W(s, "fluxo", f.fluxo);
  if (Versao() < 3) W(s, "idTrem", f.idTrem);
  // From 3.00 on the freight is the mutual traffic's.
  W(s, "vFrete", Moeda(Versao() >= 3 ? f.trafMut.vFrete : f.vFrete));
  W(s, "respFat", TpTrafegoMutuoToStr(f.trafMut.respFat));
  W(s, "ferrEmi", TpTrafegoMutuoToStr(f.trafMut.ferrEmi));
  if (Versao() >= 3) W(s, "chCTeFerroOrigem", f.trafMut.chCTeFerroOrigem);
  int n = 0;
  for (const auto& e : f.ferroEnv) {
    const std::string sec = Secao("ferroEnv", {++n});
    W(sec, "CNPJ", e.CNPJ);
    W(sec, "cInt", e.cInt);
    W(sec, "IE", e.IE);
    W(sec, "xNome", e.xNome);
    const TEnderFerro& d = e.enderFerro;
    W(sec, "xLgr", d.xLgr);
    W(sec, "nro", d.nro);
    W(sec, "xCpl", d.xCpl);
    W(sec, "xBairro", d.xBairro);
    I(sec, "cMun", d.cMun);
    W(sec, "xMun", d.xMun);
    I(sec, "CEP", d.CEP);
    W(sec, "UF", d.UF);
  }
  if (Versao() < 3) {
    n = 0;
    for (const auto& v : f.detVag) {
      const std::string sec = Secao("detVag", {++n});
      I(sec, "nVag", v.nVag);
      W(sec, "cap", Moeda(v.cap));
      W(sec, "tpVag", v.tpVag);
      W(sec, "pesoR", Moeda(v.pesoR));
      W(sec, "pesoBC", Moeda(v.pesoBC));
    }
  }
}

void TGravador::Duto(const TDuto& d) {
  const char* s = "duto";
  W(s, "vTar", Moeda(d.vTar));
  W(s, "dIni", Data(d.dIni));
  W(s, "dFim", Data(d.dFim));
  W(s, "classDuto", ClassDutoToStr(d.classDuto));
  W(s, "tpContratacao", TpContratacaoToStr(d.tpContratacao));
  W(s, "codPontoEntrada", d.codPontoEntrada);
  W(s, "codPontoSaida", d.codPontoSaida);
  W(s, "nContrato", d.nContrato);
}

void TGravador::Cobr(const TCobr& c) {
  W("cobr", "nFat", c.fat.nFat);
  W("cobr", "vOrig", Moeda(c.fat.vOrig));
  W("cobr", "vDesc", Moeda(c.fat.vDesc));
  W("cobr", "vLiq", Moeda(c.fat.vLiq));
  int n = 0;
  for (const auto& d : c.dup) {
    const std::string sec = Secao("dup", {++n});
    W(sec, "nDup", d.nDup);
    W(sec, "dVenc", Data(d.dVenc));
    W(sec, "vDup", Moeda(d.vDup));
  }
}

void TGravador::InfCteSub(const TInfCteSub& s) {
  if (s.chCte.empty()) return;
  W("infCTeSub", "chCTe", s.chCte);
  W("infCTeSub", "indAlteraToma", dfe::IndicadorToStr(s.indAlteraToma));
  if (Versao() != 3) return;
  const TTomaICMS& t = s.tomaICMS;
  W("tomaICMS", "refNFe", t.refNFe);
  W("tomaICMS", "CNPJ", t.refNF.CNPJCPF);
  W("tomaICMS", "mod", t.refNF.modelo);
  I("tomaICMS", "serie", t.refNF.serie);
  I("tomaICMS", "subserie", t.refNF.subserie);
  I("tomaICMS", "nro", t.refNF.nro);
  W("tomaICMS", "valor", Moeda(t.refNF.valor));
  W("tomaICMS", "dEmi", DataHora(t.refNF.dEmi));
  W("tomaICMS", "refCte", t.refCte);
}

void TGravador::CTeOS() {
  const TIde& ide = cte_.ide;
  int n = 0;
  for (const auto& p : ide.infPercurso) W(Secao("infPercurso", {++n}), "UFPer", p.UFPer);
  Compl();
  Emit();
  Toma();
  VPrest(true);
  Impostos();
  PgtoVinc();
  const TInfCTeNorm& nrm = cte_.infCTeNorm;
  W("infCTeNorm", "refCTeCanc", nrm.refCTeCanc);
  if (ide.tpCTe == tcNormal || ide.tpCTe == tcSubstituto) {
    W("infServico", "xDescServ", nrm.infServico.xDescServ);
    W("infServico", "qCarga", Moeda(nrm.infServico.qCarga));
    n = 0;
    for (const auto& d : nrm.infDocRef) {
      const std::string sec = Secao("infDocRef", {++n});
      W(sec, "chBPe", d.chBPe);
      W(sec, "nDoc", d.nDoc);
      W(sec, "serie", d.serie);
      W(sec, "subserie", d.subserie);
      W(sec, "dEmi", Data(d.dEmi));
      W(sec, "vDoc", Moeda(d.vDoc));
    }
    n = 0;
    for (const auto& sg : nrm.seg) {
      ++n;
      // The section the reader takes, and the one the older peers read.
      for (const char* nome : {"seg", "infSeg"}) {
        const std::string sec = Secao(nome, {n});
        W(sec, "respSeg", RspSegToStr(sg.respSeg));
        W(sec, "xSeg", sg.xSeg);
        W(sec, "nApol", sg.nApol);
        if (nome[0] == 'i') {
          W(sec, "nAver", sg.nAver);
          W(sec, "vCarga", Moeda(sg.vCarga));
        }
      }
    }
    const TRodoOS& r = nrm.rodoOS;
    if (!r.TAF.empty() || !r.NroRegEstadual.empty()) {
      W("RodoOS", "TAF", r.TAF);
      W("RodoOS", "NroRegEstadual", r.NroRegEstadual);
      if (!r.veic.placa.empty()) {
        W("veic001", "placa", r.veic.placa);
        W("veic001", "RENAVAM", r.veic.RENAVAM);
        W("veic001", "UF", r.veic.UF);
        const TPropOS& p = r.veic.prop;
        W("prop001", "CNPJCPF", p.CNPJCPF);
        W("prop001", "TAF", p.TAF);
        W("prop001", "NroRegEstadual", p.NroRegEstadual);
        W("prop001", "xNome", p.xNome);
        W("prop001", "IE", p.IE);
        W("prop001", "UF", p.UF);
        W("prop001", "tpProp", dfe::TpPropToStr(p.tpProp));
      }
      W("infFretamento", "tpFretamento", TpFretamentoToStr(r.infFretamento.tpFretamento));
      W("infFretamento", "dhViagem", DataHora(r.infFretamento.dhViagem));
    }
    W("infCteSub", "chCte", nrm.infCteSub.chCte);
    Cobr(nrm.cobr);
    n = 0;
    for (const auto& g : nrm.infGTVe) {
      ++n;
      W(Secao("infGTVe", {n}), "chCTe", g.chCTe);
      int m = 0;
      for (const auto& c : g.Comp) {
        const std::string sec = Secao("infGTVeComp", {n, ++m});
        W(sec, "tpComp", TpCompToStr(c.tpComp));
        W(sec, "vComp", Moeda(c.vComp));
        W(sec, "xComp", c.xComp);
      }
    }
  }
  if (ide.tpCTe == tcComplemento) Complemento();
  Finais();
}

void TGravador::Simp() {
  Compl();
  Emit();
  Toma();
  InfCarga(cte_.infCarga);
  int n = 0;
  for (const auto& d : cte_.det) {
    ++n;
    const std::string sec = Secao("det", {n});
    I(sec, "cMunIni", d.cMunIni);
    W(sec, "xMunIni", d.xMunIni);
    I(sec, "cMunFim", d.cMunFim);
    W(sec, "xMunFim", d.xMunFim);
    W(sec, "vPrest", Moeda(d.vPrest));
    W(sec, "vRec", Moeda(d.vRec));
    Componentes(d.Comp, "Comp", {n});
    int m = 0;
    for (const auto& nfe : d.infNFe) {
      ++m;
      const std::string s = Secao("infNFe", {n, m});
      W(s, "chave", nfe.chave);
      W(s, "PIN", nfe.PIN);
      W(s, "dPrev", Data(nfe.dPrev));
      Unidades(nfe.infUnidTransp, nfe.infUnidCarga, s, {n, m});
    }
    m = 0;
    for (const auto& a : d.infdocAnt) {
      ++m;
      const std::string s = Secao("infDocAnt", {n, m});
      W(s, "chCTe", a.chCTe);
      W(s, "tpPrest", TpPrestToStr(a.tpPrest));
      int k = 0;
      for (const auto& p : a.infNFeTranspParcial)
        W(Secao("infNFeTranspParcial", {n, m, ++k}), "chNFe", p.chNFe);
    }
  }
  Rodo(cte_.infModal.rodo);
  Aereo(cte_.infModal.aereo);
  Aquav(cte_.infModal.aquav);
  Cobr(cte_.cobr);
  InfCteSub(cte_.infCteSub);
  Impostos();
  PgtoVinc();
  W("total", "vTPrest", Moeda(cte_.total.vTPrest));
  W("total", "vTRec", Moeda(cte_.total.vTRec));
  Finais();
}

void TGravador::GTVe() {
  Toma4();
  Compl();
  Emit();
  Rem();
  Dest();
  Endereco("origem", cte_.origem);
  Endereco("destino", cte_.destino);
  const TdetGTV& d = cte_.detGTV;
  W("detGTV", "qCarga", Decimal(d.qCarga));
  int n = 0;
  for (const auto& e : d.infEspecie) {
    const std::string sec = Secao("infEspecie", {++n});
    W(sec, "tpEspecie", EspecieToStr(e.tpEspecie));
    W(sec, "vEspecie", Moeda(rtl::Currency(e.vEspecie)));
    W(sec, "tpNumerario", TpNumerarioToStr(e.tpNumerario));
    W(sec, "xMoedaEstr", e.xMoedaEstr);
  }
  n = 0;
  for (const auto& v : d.infVeiculo) {
    const std::string sec = Secao("infVeiculo", {++n});
    W(sec, "placa", v.placa);
    W(sec, "UF", v.UF);
    W(sec, "RNTRC", v.RNTRC);
  }
  Finais();
}

void TGravador::Proc() {
  const TProcCTe& p = cte_.procCTe;
  if (p.cStat == 0) return;
  const char* s = "procCTe";
  W(s, "tpAmb", dfe::TipoAmbienteToStr(p.tpAmb));
  W(s, "verAplic", p.verAplic);
  W(s, "chCTe", p.chCTe);
  W(s, "dhRecbto", DataHora(p.dhRecbto));
  W(s, "nProt", p.nProt);
  W(s, "digVal", p.digVal);
  I(s, "cStat", p.cStat);
  W(s, "xMotivo", p.xMotivo);
}

}  // namespace

std::string TCTeIniWriter::GravarIni() {
  alertas_.Clear();
  if (!dfe::ChaveAcessoValida(rtl::OnlyNumber(cte_.infCTe.Id)))
    throw ERUViCTeException("CTe Inconsistente para gerar INI. Chave Inválida.");
  TGravador g(cte_, alertas_);
  return g.Gravar();
}

}  // namespace cte

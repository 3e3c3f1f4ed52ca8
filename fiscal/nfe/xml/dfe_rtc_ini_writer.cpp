#include "fiscal/nfe/xml/dfe_rtc_ini_writer.h"

#include <algorithm>

#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "platform/rtl/ini_files.h"

namespace nfe {

using intercambio::NomeDoisIndices;
using intercambio::NomeUmIndice;
using intercambio::Numerada;
using intercambio::TEscritorIni;

namespace {

// The writer's callers give zero-based positions; the names count from one.
int Mais1(int idx) { return idx == -1 ? -1 : idx + 1; }

std::string Nome2(const char* palavra, int idx1, int idx2) {
  return NomeDoisIndices(palavra, Mais1(idx1), Mais1(idx2));
}

std::string Nome1(const std::string& palavra, int idx) {
  return NomeUmIndice(palavra, Mais1(idx));
}

template <class G>
void GerarValores(const TEscritorIni& w, const std::string& sec, const char* aliquota,
                  const char* valor, double pAliquota, double vValor, const G& g,
                  bool comPDevTrib) {
  w.Real(sec, aliquota, pAliquota);
  w.Real(sec, valor, vValor);
  w.Real(sec, "pDif", g.gDif.pDif);
  w.Real(sec, "vDif", g.gDif.vDif);
  if (comPDevTrib) w.Real(sec, "pDevTrib", g.gDevTrib.pDevTrib);
  w.Real(sec, "vDevTrib", g.gDevTrib.vDevTrib);
  w.Real(sec, "pRedAliq", g.gRed.pRedAliq);
  w.Real(sec, "pAliqEfet", g.gRed.pAliqEfet);
}

}  // namespace

// ---- Item groups ---------------------------------------------------------------------------

void TDFeRTCIniWriter::Gerar_IBSCBS(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                                    int Idx2) const {
  const TEscritorIni w(AINIRec);
  if (IBSCBS.gIBSCBS.vBC > 0) {
    const std::string sec = Nome2("IBSCBS", Idx1, Idx2);
    w.Texto(sec, "CST", dfe::CSTIBSCBSToStr(IBSCBS.CST));
    w.Texto(sec, "cClassTrib", IBSCBS.cClassTrib);
    w.Texto(sec, "indDoacao", dfe::IndicadorExToStr(IBSCBS.indDoacao));
    switch (ModelosDFe()) {
      case dfe::mdfBPe:
      case dfe::mdfBPeTM:
      case dfe::mdfBPeTA:
        Gerar_IBSCBSBPe(AINIRec, IBSCBS, Idx1, Idx2);
        break;
      case dfe::mdfCTe:
      case dfe::mdfCTeOS:
      case dfe::mdfCTeSimp:
      case dfe::mdfGTVe:
        Gerar_IBSCBSCTe(AINIRec, IBSCBS, Idx1, Idx2);
        break;
      case dfe::mdfNF3e:
        Gerar_IBSCBSNF3e(AINIRec, IBSCBS, Idx1, Idx2);
        break;
      case dfe::mdfNFAg:
        Gerar_IBSCBSNFAg(AINIRec, IBSCBS, Idx1, Idx2);
        break;
      case dfe::mdfNFCom:
        Gerar_IBSCBSNFCom(AINIRec, IBSCBS, Idx1, Idx2);
        break;
      case dfe::mdfNFe:
      case dfe::mdfNFCe:
        Gerar_IBSCBSNFe(AINIRec, IBSCBS, Idx1, Idx2);
        break;
      case dfe::mdfNFGas:
        Gerar_IBSCBSNFGas(AINIRec, IBSCBS, Idx1, Idx2);
        break;
    }
  }
  const bool nfe55 = ModelosDFe() == dfe::mdfNFe;
  const TgEstornoCred& estorno = IBSCBS.gEstornoCred;
  // A stock-loss debit note reverses the credit of every item, even one with nothing to
  // reverse.
  if (estorno.vIBSEstCred > 0 || estorno.vCBSEstCred > 0 ||
      (nfe55 && tpNFDebito() == dfe::tdPerdaEmEstoque))
    Gerar_gEstornoCred(AINIRec, estorno, Idx1, Idx2);
  if (!nfe55) return;
  if (IBSCBS.gCredPresOper.cCredPres != dfe::cpNenhum)
    Gerar_gCredPresOper(AINIRec, IBSCBS.gCredPresOper, Idx1);
  else if (IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM != dfe::tcpNenhum)
    Gerar_gCredPresIBSZFM(AINIRec, IBSCBS.gCredPresIBSZFM, Idx1);
}

void TDFeRTCIniWriter::GerarPorCST(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                                   int Idx2,
                                   std::initializer_list<dfe::TCSTIBSCBS> cstsGrupo) const {
  if (std::find(cstsGrupo.begin(), cstsGrupo.end(), IBSCBS.CST) != cstsGrupo.end())
    Gerar_gIBSCBS(AINIRec, IBSCBS.gIBSCBS, Idx1, Idx2);
}

void TDFeRTCIniWriter::Gerar_IBSCBSBPe(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                       int Idx1, int Idx2) const {
  if (ModelosDFe() == dfe::mdfBPeTM)
    GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst200});
  else
    GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000, dfe::cst200, dfe::cst222});
}

void TDFeRTCIniWriter::Gerar_IBSCBSCTe(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                       int Idx1, int Idx2) const {
  switch (ModelosDFe()) {
    case dfe::mdfCTeOS:
      GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000, dfe::cst200, dfe::cst222});
      break;
    case dfe::mdfGTVe:
      break;
    default:
      GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000, dfe::cst200});
  }
}

void TDFeRTCIniWriter::Gerar_IBSCBSNF3e(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                        int Idx1, int Idx2) const {
  GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2,
              {dfe::cst000, dfe::cst200, dfe::cst510, dfe::cst830});
}

void TDFeRTCIniWriter::Gerar_IBSCBSNFAg(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                        int Idx1, int Idx2) const {
  GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000});
}

void TDFeRTCIniWriter::Gerar_IBSCBSNFCom(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                         int Idx1, int Idx2) const {
  GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000, dfe::cst200});
}

void TDFeRTCIniWriter::Gerar_IBSCBSNFe(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                       int Idx1, int Idx2) const {
  const bool nfe55 = ModelosDFe() == dfe::mdfNFe;
  if (nfe55)
    GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2,
                {dfe::cst000, dfe::cst200, dfe::cst510, dfe::cst515, dfe::cst550, dfe::cst830});
  else
    GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000, dfe::cst200});
  if (IBSCBS.CST == dfe::cst620)
    Gerar_gIBSCBSMono(AINIRec, IBSCBS.gIBSCBSMono, Idx1);
  else if (nfe55 && IBSCBS.CST == dfe::cst800)
    Gerar_gTransfCred(AINIRec, IBSCBS.gTransfCred, Idx1);
  else if (nfe55 && IBSCBS.CST == dfe::cst811)
    Gerar_gAjusteCompet(AINIRec, IBSCBS.gAjusteCompet, Idx1);
}

void TDFeRTCIniWriter::Gerar_IBSCBSNFGas(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS,
                                         int Idx1, int Idx2) const {
  GerarPorCST(AINIRec, IBSCBS, Idx1, Idx2, {dfe::cst000});
}

void TDFeRTCIniWriter::Gerar_gIBSCBS(rtl::TMemIniFile& AINIRec, const TgIBSCBS& gIBSCBS,
                                     int Idx1, int Idx2) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome2("gIBSCBS", Idx1, Idx2);
  w.Real(sec, "vBC", gIBSCBS.vBC);
  w.Real(sec, "vIBS", gIBSCBS.vIBS);
  Gerar_gIBSUF(AINIRec, gIBSCBS.gIBSUF, Idx1, Idx2);
  Gerar_gIBSMun(AINIRec, gIBSCBS.gIBSMun, Idx1, Idx2);
  Gerar_gCBS(AINIRec, gIBSCBS.gCBS, Idx1, Idx2);
  Gerar_gALCZFMCBS(AINIRec, gIBSCBS.gCBS.gALCZFMCBS, Idx1, Idx2);
  if (gIBSCBS.gTribRegular.vTribRegIBSUF > 0)
    Gerar_gTribRegular(AINIRec, gIBSCBS.gTribRegular, Idx1, Idx2);
  if (gIBSCBS.gTribCompraGov.pAliqIBSUF > 0)
    Gerar_gTribCompraGov(AINIRec, gIBSCBS.gTribCompraGov, Idx1, Idx2);
}

void TDFeRTCIniWriter::Gerar_gIBSUF(rtl::TMemIniFile& AINIRec, const TgIBSUFValores& g,
                                    int Idx1, int Idx2) const {
  GerarValores(TEscritorIni(AINIRec), Nome2("gIBSUF", Idx1, Idx2), "pIBSUF", "vIBSUF",
               g.pIBSUF, g.vIBSUF, g, true);
}

void TDFeRTCIniWriter::Gerar_gIBSMun(rtl::TMemIniFile& AINIRec, const TgIBSMunValores& g,
                                     int Idx1, int Idx2) const {
  GerarValores(TEscritorIni(AINIRec), Nome2("gIBSMun", Idx1, Idx2), "pIBSMun", "vIBSMun",
               g.pIBSMun, g.vIBSMun, g, false);
}

void TDFeRTCIniWriter::Gerar_gCBS(rtl::TMemIniFile& AINIRec, const TgCBSValores& g, int Idx1,
                                  int Idx2) const {
  GerarValores(TEscritorIni(AINIRec), Nome2("gCBS", Idx1, Idx2), "pCBS", "vCBS", g.pCBS,
               g.vCBS, g, false);
}

void TDFeRTCIniWriter::Gerar_gALCZFMCBS(rtl::TMemIniFile& AINIRec, const TgALCZFMCBS& g,
                                        int Idx1, int Idx2) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome2("gALCZFMCBS", Idx1, Idx2);
  w.Texto(sec, "tpALCZFMCBS", dfe::TpALCZFMCBSToStr(g.tpALCZFMCBS));
  w.Texto(sec, "nProcSuframa", g.nProcSuframa);
  w.Real(sec, "pAliqEfetRegCBS", g.pAliqEfetRegCBS);
  w.Real(sec, "vTribRegCBS", g.vTribRegCBS);
}

void TDFeRTCIniWriter::Gerar_gTribRegular(rtl::TMemIniFile& AINIRec, const TgTribRegular& g,
                                          int Idx1, int Idx2) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome2("gTribRegular", Idx1, Idx2);
  w.Texto(sec, "CSTReg", dfe::CSTIBSCBSToStr(g.CSTReg));
  w.Texto(sec, "cClassTribReg", g.cClassTribReg);
  w.Real(sec, "pAliqEfetRegIBSUF", g.pAliqEfetRegIBSUF);
  w.Real(sec, "vTribRegIBSUF", g.vTribRegIBSUF);
  w.Real(sec, "pAliqEfetRegIBSMun", g.pAliqEfetRegIBSMun);
  w.Real(sec, "vTribRegIBSMun", g.vTribRegIBSMun);
  w.Real(sec, "pAliqEfetRegCBS", g.pAliqEfetRegCBS);
  w.Real(sec, "vTribRegCBS", g.vTribRegCBS);
}

void TDFeRTCIniWriter::Gerar_gTribCompraGov(rtl::TMemIniFile& AINIRec, const TgTribCompraGov& g,
                                            int Idx1, int Idx2) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome2("gTribCompraGov", Idx1, Idx2);
  w.Real(sec, "pAliqIBSUF", g.pAliqIBSUF);
  w.Real(sec, "vTribIBSUF", g.vTribIBSUF);
  w.Real(sec, "pAliqIBSMun", g.pAliqIBSMun);
  w.Real(sec, "vTribIBSMun", g.vTribIBSMun);
  w.Real(sec, "pAliqCBS", g.pAliqCBS);
  w.Real(sec, "vTribCBS", g.vTribCBS);
}

void TDFeRTCIniWriter::Gerar_gEstornoCred(rtl::TMemIniFile& AINIRec, const TgEstornoCred& g,
                                          int Idx1, int Idx2) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome2("gEstornoCred", Idx1, Idx2);
  w.Real(sec, "vIBSEstCred", g.vIBSEstCred);
  w.Real(sec, "vCBSEstCred", g.vCBSEstCred);
}

void TDFeRTCIniWriter::Gerar_gPagAntecipadoProd(rtl::TMemIniFile& AINIRec,
                                                const TgPagAntecipadoProd& g, int Idx1,
                                                int Idx2) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome2("gPagAntecipado", Idx1, Idx2);
  w.Texto(sec, "chDFePagAnt", g.chDFePagAnt);
  w.Inteiro(sec, "nItemPagAnt", g.nItemPagAnt);
}

void TDFeRTCIniWriter::Gerar_ISel(rtl::TMemIniFile& AINIRec, const TgIS& ISel, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("IS", Idx);
  w.Texto(sec, "CSTIS", ISel.CSTIS);
  w.Texto(sec, "cClassTribIS", ISel.cClassTribIS);
  w.Real(sec, "vBCIS", ISel.vBCIS);
  w.Real(sec, "pIS", ISel.pIS);
  // The specific rate of a note read from XML is held as pISEspec; this form knows it as
  // adRemIS.
  w.Real(sec, "adRemIS", ISel.adRemIS != 0 ? ISel.adRemIS : ISel.pISEspec);
  w.Texto(sec, "uTrib", ISel.uTrib);
  w.Real(sec, "qTrib", ISel.qTrib);
  w.Real(sec, "vIS", ISel.vIS);
}

void TDFeRTCIniWriter::Gerar_gIBSCBSMono(rtl::TMemIniFile& AINIRec, const TgIBSCBSMono& g,
                                         int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gIBSCBSMono", Idx);
  w.Real(sec, "vTotIBSMonoItem", g.vTotIBSMonoItem);
  w.Real(sec, "vTotCBSMonoItem", g.vTotCBSMonoItem);
  Gerar_gIBSMonoAdRem(AINIRec, g.gIBSMonoAdRem, Idx);
  Gerar_gIBSMonoAdValorem(AINIRec, g.gIBSMonoAdValorem, Idx);
  Gerar_gCBSMonoAdRem(AINIRec, g.gCBSMonoAdRem, Idx);
  Gerar_gCBSMonoAdValorem(AINIRec, g.gCBSMonoAdValorem, Idx);
}

void TDFeRTCIniWriter::Gerar_gIBSMonoAdRem(rtl::TMemIniFile& AINIRec, const TgIBSMonoAdRem& g,
                                           int Idx) const {
  Gerar_gMonoPadraoIBSQtde(AINIRec, g.gMonoPadrao, Idx);
  Gerar_gMonoRetenIBSQtde(AINIRec, g.gMonoReten, Idx);
  Gerar_gMonoRetIBSQtde(AINIRec, g.gMonoRet, Idx);
  Gerar_gpBioDiferencaIBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniWriter::Gerar_gMonoPadraoIBSQtde(rtl::TMemIniFile& AINIRec,
                                                const TgMonoPadraoIBSQtde& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoPadraoIBSQtde", Idx);
  w.Real(sec, "qBCMono", g.qBCMono);
  w.Real(sec, "adRemIBS", g.adRemIBS);
  w.Real(sec, "vIBSMono", g.vIBSMono);
}

void TDFeRTCIniWriter::Gerar_gMonoRetenIBSQtde(rtl::TMemIniFile& AINIRec,
                                               const TgMonoRetenIBSQtde& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoRetenIBSQtde", Idx);
  w.Real(sec, "qBCMonoReten", g.qBCMonoReten);
  w.Real(sec, "adRemIBSReten", g.adRemIBSReten);
  w.Real(sec, "vIBSMonoReten", g.vIBSMonoReten);
}

void TDFeRTCIniWriter::Gerar_gMonoRetIBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoRetIBS& g,
                                             int Idx) const {
  TEscritorIni(AINIRec).Real(Nome1("gMonoRetIBSQtde", Idx), "vIBSMonoRet", g.vIBSMonoRet);
}

void TDFeRTCIniWriter::Gerar_gpBioDiferencaIBS(rtl::TMemIniFile& AINIRec,
                                               const TgpBioDiferencaIBS& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gpBioDiferencaIBS", Idx);
  w.Real(sec, "qBCBioComb", g.qBCBioComb);
  w.Real(sec, "vIBSDiferenca", g.vIBSDiferenca);
}

void TDFeRTCIniWriter::Gerar_gIBSMonoAdValorem(rtl::TMemIniFile& AINIRec,
                                               const TgIBSMonoAdValorem& g, int Idx) const {
  Gerar_gMonoPadraoIBSAliq(AINIRec, g.gMonoPadrao, Idx);
  Gerar_gMonoRetenIBSAliq(AINIRec, g.gMonoReten, Idx);
  Gerar_gMonoRetIBSAliq(AINIRec, g.gMonoRet, Idx);
  Gerar_gpBioDiferencaIBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniWriter::Gerar_gMonoPadraoIBSAliq(rtl::TMemIniFile& AINIRec,
                                                const TgMonoPadraoIBSAliq& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoPadraoIBSAliq", Idx);
  w.Real(sec, "vBCMono", g.vBCMono);
  w.Real(sec, "pAliqMonoUF", g.pAliqMonoUF);
  w.Real(sec, "vIBSMonoUF", g.vIBSMonoUF);
  w.Real(sec, "pAliqMonoMun", g.pAliqMonoMun);
  w.Real(sec, "vIBSMonoMun", g.vIBSMonoMun);
  w.Real(sec, "vIBSMono", g.vIBSMono);
}

void TDFeRTCIniWriter::Gerar_gMonoRetenIBSAliq(rtl::TMemIniFile& AINIRec,
                                               const TgMonoRetenIBSAliq& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoRetenIBSAliq", Idx);
  w.Real(sec, "vBCMonoReten", g.vBCMonoReten);
  w.Real(sec, "pAliqMonoReten", g.pAliqMonoReten);
  w.Real(sec, "vIBSMonoReten", g.vIBSMonoReten);
}

void TDFeRTCIniWriter::Gerar_gMonoRetIBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoRetIBS& g,
                                             int Idx) const {
  TEscritorIni(AINIRec).Real(Nome1("gMonoRetIBSAliq", Idx), "vIBSMonoRet", g.vIBSMonoRet);
}

void TDFeRTCIniWriter::Gerar_gCBSMonoAdRem(rtl::TMemIniFile& AINIRec, const TgCBSMonoAdRem& g,
                                           int Idx) const {
  Gerar_gMonoPadraoCBSQtde(AINIRec, g.gMonoPadrao, Idx);
  Gerar_gMonoRetenCBSQtde(AINIRec, g.gMonoReten, Idx);
  Gerar_gMonoRetCBSQtde(AINIRec, g.gMonoRet, Idx);
  Gerar_gpBioDiferencaCBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniWriter::Gerar_gMonoPadraoCBSQtde(rtl::TMemIniFile& AINIRec,
                                                const TgMonoPadraoCBSQtde& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoPadraoCBSQtde", Idx);
  w.Real(sec, "qBCMono", g.qBCMono);
  w.Real(sec, "adRemCBS", g.adRemCBS);
  w.Real(sec, "vCBSMono", g.vCBSMono);
}

void TDFeRTCIniWriter::Gerar_gMonoRetenCBSQtde(rtl::TMemIniFile& AINIRec,
                                               const TgMonoRetenCBSQtde& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoRetenCBSQtde", Idx);
  w.Real(sec, "qBCMonoReten", g.qBCMonoReten);
  w.Real(sec, "adRemCBSReten", g.adRemCBSReten);
  w.Real(sec, "vCBSMonoReten", g.vCBSMonoReten);
}

void TDFeRTCIniWriter::Gerar_gMonoRetCBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoRetCBS& g,
                                             int Idx) const {
  TEscritorIni(AINIRec).Real(Nome1("gMonoRetCBSQtde", Idx), "vCBSMonoRet", g.vCBSMonoRet);
}

void TDFeRTCIniWriter::Gerar_gpBioDiferencaCBS(rtl::TMemIniFile& AINIRec,
                                               const TgpBioDiferencaCBS& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gpBioDiferencaCBS", Idx);
  w.Real(sec, "qBCBioComb", g.qBCBioComb);
  w.Real(sec, "vCBSDiferenca", g.vCBSDiferenca);
}

void TDFeRTCIniWriter::Gerar_gCBSMonoAdValorem(rtl::TMemIniFile& AINIRec,
                                               const TgCBSMonoAdValorem& g, int Idx) const {
  Gerar_gMonoPadraoCBSAliq(AINIRec, g.gMonoPadrao, Idx);
  Gerar_gMonoRetenCBSAliq(AINIRec, g.gMonoReten, Idx);
  Gerar_gMonoRetCBSAliq(AINIRec, g.gMonoRet, Idx);
  Gerar_gpBioDiferencaCBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniWriter::Gerar_gMonoPadraoCBSAliq(rtl::TMemIniFile& AINIRec,
                                                const TgMonoPadraoCBSAliq& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoPadraoCBSAliq", Idx);
  w.Real(sec, "vBCMono", g.vBCMono);
  w.Real(sec, "pAliqMonoCBS", g.pAliqMonoCBS);
  w.Real(sec, "vCBSMono", g.vCBSMono);
}

void TDFeRTCIniWriter::Gerar_gMonoRetenCBSAliq(rtl::TMemIniFile& AINIRec,
                                               const TgMonoRetenCBSAliq& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gMonoRetenCBSAliq", Idx);
  w.Real(sec, "vBCMonoReten", g.vBCMonoReten);
  w.Real(sec, "pAliqMonoReten", g.pAliqMonoReten);
  w.Real(sec, "vCBSMonoReten", g.vCBSMonoReten);
}

void TDFeRTCIniWriter::Gerar_gMonoRetCBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoRetCBS& g,
                                             int Idx) const {
  TEscritorIni(AINIRec).Real(Nome1("gMonoRetCBSAliq", Idx), "vCBSMonoRet", g.vCBSMonoRet);
}

void TDFeRTCIniWriter::Gerar_gTransfCred(rtl::TMemIniFile& AINIRec, const TgTransfCred& g,
                                         int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gTransfCred", Idx);
  w.Real(sec, "vIBS", g.vIBS);
  w.Real(sec, "vCBS", g.vCBS);
}

void TDFeRTCIniWriter::Gerar_gCredPresIBSZFM(rtl::TMemIniFile& AINIRec, const TCredPresIBSZFM& g,
                                             int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gCredPresIBSZFM", Idx);
  w.Data(sec, "competApur", g.competApur);
  w.Texto(sec, "tpCredPresIBSZFM", dfe::TpCredPresIBSZFMToStr(g.tpCredPresIBSZFM));
  w.Real(sec, "vCredPresIBSZFM", g.vCredPresIBSZFM);
}

void TDFeRTCIniWriter::Gerar_gAjusteCompet(rtl::TMemIniFile& AINIRec, const TgAjusteCompet& g,
                                           int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gAjusteCompet", Idx);
  w.Data(sec, "competApur", g.competApur);
  w.Real(sec, "vIBS", g.vIBS);
  w.Real(sec, "vCBS", g.vCBS);
}

void TDFeRTCIniWriter::Gerar_gCredPresOper(rtl::TMemIniFile& AINIRec, const TgCredPresOper& g,
                                           int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("gCredPresOper", Idx);
  w.Real(sec, "vBCCredPres", g.vBCCredPres);
  w.Texto(sec, "cCredPres", dfe::CCredPresToStr(g.cCredPres));
  if (g.gIBSCredPres.pCredPres > 0)
    Gerar_gIBSCBSCredPres(AINIRec, g.gIBSCredPres, "gIBSCredPres", Idx);
  if (g.gCBSCredPres.pCredPres > 0)
    Gerar_gIBSCBSCredPres(AINIRec, g.gCBSCredPres, "gCBSCredPres", Idx);
}

void TDFeRTCIniWriter::Gerar_gIBSCBSCredPres(rtl::TMemIniFile& AINIRec,
                                             const TgIBSCBSCredPres& g, const std::string& Grupo,
                                             int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1(Grupo, Idx);
  w.Real(sec, "pCredPres", g.pCredPres);
  if (g.vCredPres > 0)
    w.Real(sec, "vCredPres", g.vCredPres);
  else
    w.Real(sec, "vCredPresCondSus", g.vCredPresCondSus);
}

void TDFeRTCIniWriter::Gerar_DFeReferenciado(rtl::TMemIniFile& AINIRec,
                                             const TDFeReferenciado& g, int Idx) const {
  const TEscritorIni w(AINIRec);
  const std::string sec = Nome1("DFeReferenciado", Idx);
  w.Texto(sec, "chaveAcesso", g.chaveAcesso);
  w.Inteiro(sec, "nItem", g.nItem);
}

// ---- Identification ------------------------------------------------------------------------

void TDFeRTCIniWriter::Gerar_gCompraGov(rtl::TMemIniFile& AINIRec, const TgCompraGov& g) const {
  if (!(g.pRedutor > 0)) return;
  const TEscritorIni w(AINIRec);
  w.Texto("gCompraGov", "tpEnteGov", dfe::TpEnteGovToStr(g.tpEnteGov));
  w.Real("gCompraGov", "pRedutor", g.pRedutor);
  w.Texto("gCompraGov", "tpOperGov", dfe::TpOperGovToStr(g.tpOperGov));
  Gerar_DFeRef(AINIRec, g.refDFeAnt);
}

void TDFeRTCIniWriter::Gerar_gCompraGovReduzido(rtl::TMemIniFile& AINIRec,
                                                const TgCompraGovReduzido& g) const {
  if (!(g.pRedutor > 0)) return;
  const TEscritorIni w(AINIRec);
  w.Texto("gCompraGov", "tpEnteGov", dfe::TpEnteGovToStr(g.tpEnteGov));
  w.Real("gCompraGov", "pRedutor", g.pRedutor);
  w.Texto("gCompraGov", "tpOperGov", dfe::TpOperGovToStr(g.tpOperGov));
  Gerar_refDFe(AINIRec, g.refDFe);
}

void TDFeRTCIniWriter::Gerar_refDFe(rtl::TMemIniFile& AINIRec,
                                    const TrefDFeAntCollection& refDFe) const {
  const TEscritorIni w(AINIRec);
  for (int k = 0; k < refDFe.Count(); ++k)
    w.Texto(Numerada("refDFeAnt", k + 1), "refDFeAnt", refDFe.Items(k).refDFeAnt);
}

void TDFeRTCIniWriter::Gerar_DFeRef(rtl::TMemIniFile& AINIRec,
                                    const TDFErefCollection& refDFeAnt) const {
  const TEscritorIni w(AINIRec);
  for (int k = 0; k < refDFeAnt.Count(); ++k)
    w.Texto(Numerada("refDFeAnt", k + 1), "refDFeAnt", refDFeAnt.Items(k).refDFeChave);
}

void TDFeRTCIniWriter::Gerar_gPagAntecipado(rtl::TMemIniFile& AINIRec,
                                            const TgPagAntecipado& g) const {
  const TEscritorIni w(AINIRec);
  for (int k = 0; k < g.refNFe.Count(); ++k)
    w.Texto(Numerada("gPagAntecipado", k + 1, 2), "refNFe", g.refNFe.Items(k).refDFEChave);
}

void TDFeRTCIniWriter::Gerar_gPagAntecipadoIde(rtl::TMemIniFile& AINIRec,
                                               const TgPagAntecipado& g) const {
  const TEscritorIni w(AINIRec);
  for (int k = 0; k < g.refNFe.Count(); ++k)
    w.Texto(Numerada("gPagAntecipado", k + 1, 2), "chDFePagAnt", g.refNFe.Items(k).refDFEChave);
}

void TDFeRTCIniWriter::Gerar_pgtoVinc(rtl::TMemIniFile& AINIRec,
                                      const TpgtoCollection& pgto) const {
  const TEscritorIni w(AINIRec);
  for (int k = 0; k < pgto.Count(); ++k) {
    const std::string sec = Numerada("pgtoVinc", k + 1, 2);
    const TpgtoCollectionItem& p = pgto.Items(k);
    w.Inteiro(sec, "nPag", p.nPag);
    w.Texto(sec, "idTransacao", p.idTransacao);
    w.Texto(sec, "tpMeioPgto", p.tpMeioPgto);
    w.Texto(sec, "CNPJReceb", p.CNPJReceb);
    w.Texto(sec, "CNPJBasePSP", p.CNPJBasePSP);
  }
}

// ---- Totals --------------------------------------------------------------------------------

void TDFeRTCIniWriter::Gerar_ISTot(rtl::TMemIniFile& AINIRec, const TISTot& ISTot) const {
  if (ISTot.vIS > 0) TEscritorIni(AINIRec).Real("ISTot", "vIS", ISTot.vIS);
}

void TDFeRTCIniWriter::Gerar_IBSCBSTot(rtl::TMemIniFile& AINIRec, const TIBSCBSTot& g) const {
  TEscritorIni(AINIRec).Real("IBSCBSTot", "vBCIBSCBS", g.vBCIBSCBS);
  Gerar_gIBSTot(AINIRec, g.gIBS);
  Gerar_gCBSTot(AINIRec, g.gCBS);
  Gerar_gMonoTot(AINIRec, g.gMono);
  Gerar_gEstornoCredTot(AINIRec, g.gEstornoCred);
}

void TDFeRTCIniWriter::Gerar_gIBSTot(rtl::TMemIniFile& AINIRec, const TgIBS& g) const {
  const TEscritorIni w(AINIRec);
  w.Real("gIBS", "vIBS", g.vIBS);
  w.Real("gIBS", "vCredPres", g.vCredPres);
  w.Real("gIBS", "vCredPresCondSus", g.vCredPresCondSus);
  Gerar_gIBSUFTot(AINIRec, g.gIBSUFTot);
  Gerar_gIBSMunTot(AINIRec, g.gIBSMunTot);
}

void TDFeRTCIniWriter::Gerar_gIBSUFTot(rtl::TMemIniFile& AINIRec, const TgIBSUFTot& g) const {
  const TEscritorIni w(AINIRec);
  w.Real("gIBSUFTot", "vDif", g.vDif);
  w.Real("gIBSUFTot", "vDevTrib", g.vDevTrib);
  w.Real("gIBSUFTot", "vIBSUF", g.vIBSUF);
}

void TDFeRTCIniWriter::Gerar_gIBSMunTot(rtl::TMemIniFile& AINIRec, const TgIBSMunTot& g) const {
  const TEscritorIni w(AINIRec);
  w.Real("gIBSMunTot", "vDif", g.vDif);
  w.Real("gIBSMunTot", "vDevTrib", g.vDevTrib);
  w.Real("gIBSMunTot", "vIBSMun", g.vIBSMun);
}

void TDFeRTCIniWriter::Gerar_gCBSTot(rtl::TMemIniFile& AINIRec, const TgCBS& g) const {
  const TEscritorIni w(AINIRec);
  w.Real("gCBSTot", "vDif", g.vDif);
  w.Real("gCBSTot", "vDevTrib", g.vDevTrib);
  w.Real("gCBSTot", "vCBS", g.vCBS);
  w.Real("gCBSTot", "vCredPres", g.vCredPres);
  w.Real("gCBSTot", "vCredPresCondSus", g.vCredPresCondSus);
}

void TDFeRTCIniWriter::Gerar_gEstornoCredTot(rtl::TMemIniFile& AINIRec,
                                             const TgEstornoCred& g) const {
  const TEscritorIni w(AINIRec);
  w.Real("gEstornoCredTot", "vIBSEstCred", g.vIBSEstCred);
  w.Real("gEstornoCredTot", "vCBSEstCred", g.vCBSEstCred);
}

void TDFeRTCIniWriter::Gerar_gMonoTot(rtl::TMemIniFile& AINIRec, const TgMono& g) const {
  const TEscritorIni w(AINIRec);
  w.Real("gMono", "vIBSMono", g.vIBSMono);
  w.Real("gMono", "vCBSMono", g.vCBSMono);
  w.Real("gMono", "vIBSMonoReten", g.vIBSMonoReten);
  w.Real("gMono", "vCBSMonoReten", g.vCBSMonoReten);
  w.Real("gMono", "vIBSMonoRet", g.vIBSMonoRet);
  w.Real("gMono", "vCBSMonoRet", g.vCBSMonoRet);
}

}  // namespace nfe

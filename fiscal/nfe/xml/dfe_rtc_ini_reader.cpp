#include "fiscal/nfe/xml/dfe_rtc_ini_reader.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "platform/rtl/ini_files.h"

namespace nfe {

using intercambio::NomeDoisIndices;
using intercambio::NomeUmIndice;
using intercambio::Numerada;
using intercambio::TLeitorIni;

namespace {

// The rate, value, deferral, return and reduction keys that the three share groups have.
template <class G>
void LerValores(const TLeitorIni& l, const std::string& sec, const char* aliquota,
                const char* valor, double& pAliquota, double& vValor, G& g) {
  pAliquota = l.Real(sec, {aliquota});
  vValor = l.Real(sec, {valor});
  g.gDif.pDif = l.Real(sec, {"pDif"});
  g.gDif.vDif = l.Real(sec, {"vDif"});
  g.gDevTrib.vDevTrib = l.Real(sec, {"vDevTrib"});
  g.gRed.pRedAliq = l.Real(sec, {"pRedAliq"});
  g.gRed.pAliqEfet = l.Real(sec, {"pAliqEfet"});
}

}  // namespace

// ---- Item groups ---------------------------------------------------------------------------

void TDFeRTCIniReader::Ler_IBSCBS(const rtl::TMemIniFile& AINIRec, TIBSCBS& IBSCBS, int Idx1,
                                  int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("IBSCBS", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  IBSCBS.CST = dfe::StrToCSTIBSCBS(l.Ler(sec, "CST"));
  IBSCBS.cClassTrib = l.Ler(sec, "cClassTrib");
  IBSCBS.indDoacao = dfe::StrToIndicadorEx(l.Ler(sec, "indDoacao"));
  Ler_gIBSCBS(AINIRec, IBSCBS.gIBSCBS, Idx1, Idx2);
  Ler_gEstornoCred(AINIRec, IBSCBS.gEstornoCred, Idx1, Idx2);
  Ler_gIBSCBSMono(AINIRec, IBSCBS.gIBSCBSMono, Idx1);
  Ler_gTransfCred(AINIRec, IBSCBS.gTransfCred, Idx1);
  Ler_gAjusteCompet(AINIRec, IBSCBS.gAjusteCompet, Idx1);
  Ler_gCredPresOper(AINIRec, IBSCBS.gCredPresOper, Idx1);
  Ler_gCredPresIBSZFM(AINIRec, IBSCBS.gCredPresIBSZFM, Idx1);
}

void TDFeRTCIniReader::Ler_gIBSCBS(const rtl::TMemIniFile& AINIRec, TgIBSCBS& gIBSCBS, int Idx1,
                                   int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gIBSCBS", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  gIBSCBS.vBC = l.Real(sec, {"vBC"});
  gIBSCBS.vIBS = l.Real(sec, {"vIBS"});
  Ler_gIBSUF(AINIRec, gIBSCBS.gIBSUF, Idx1, Idx2);
  Ler_gIBSMun(AINIRec, gIBSCBS.gIBSMun, Idx1, Idx2);
  Ler_gCBS(AINIRec, gIBSCBS.gCBS, Idx1, Idx2);
  Ler_gALCZFMCBS(AINIRec, gIBSCBS.gCBS.gALCZFMCBS, Idx1, Idx2);
  Ler_gTribReg(AINIRec, gIBSCBS.gTribRegular, Idx1, Idx2);
  Ler_gTribCompraGov(AINIRec, gIBSCBS.gTribCompraGov, Idx1, Idx2);
}

void TDFeRTCIniReader::Ler_gIBSUF(const rtl::TMemIniFile& AINIRec, TgIBSUFValores& gIBSUF,
                                  int Idx1, int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gIBSUF", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  LerValores(l, sec, "pIBSUF", "vIBSUF", gIBSUF.pIBSUF, gIBSUF.vIBSUF, gIBSUF);
  gIBSUF.gDevTrib.pDevTrib = l.Real(sec, {"pDevTrib"});
}

void TDFeRTCIniReader::Ler_gIBSMun(const rtl::TMemIniFile& AINIRec, TgIBSMunValores& gIBSMun,
                                   int Idx1, int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gIBSMun", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  LerValores(l, sec, "pIBSMun", "vIBSMun", gIBSMun.pIBSMun, gIBSMun.vIBSMun, gIBSMun);
}

void TDFeRTCIniReader::Ler_gCBS(const rtl::TMemIniFile& AINIRec, TgCBSValores& gCBS, int Idx1,
                                int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gCBS", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  LerValores(l, sec, "pCBS", "vCBS", gCBS.pCBS, gCBS.vCBS, gCBS);
}

void TDFeRTCIniReader::Ler_gALCZFMCBS(const rtl::TMemIniFile& AINIRec, TgALCZFMCBS& gALCZFMCBS,
                                      int Idx1, int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gALCZFMCBS", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  // The code has no empty entry: an empty value leaves the member as it was.
  const std::string tipo = l.Ler(sec, "tpALCZFMCBS");
  if (!tipo.empty()) gALCZFMCBS.tpALCZFMCBS = dfe::StrToTpALCZFMCBS(tipo);
  gALCZFMCBS.nProcSuframa = l.Ler(sec, "nProcSuframa");
  gALCZFMCBS.pAliqEfetRegCBS = l.RealRegional(sec, "pAliqEfetRegCBS");
  gALCZFMCBS.vTribRegCBS = l.RealRegional(sec, "vTribRegCBS");
}

void TDFeRTCIniReader::Ler_gTribReg(const rtl::TMemIniFile& AINIRec, TgTribRegular& g, int Idx1,
                                    int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gTribRegular", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  g.CSTReg = dfe::StrToCSTIBSCBS(l.Ler(sec, "CSTReg"));
  g.cClassTribReg = l.Ler(sec, "cClassTribReg");
  g.pAliqEfetRegIBSUF = l.Real(sec, {"pAliqEfetRegIBSUF"});
  g.vTribRegIBSUF = l.Real(sec, {"vTribRegIBSUF"});
  g.pAliqEfetRegIBSMun = l.Real(sec, {"pAliqEfetRegIBSMun"});
  g.vTribRegIBSMun = l.Real(sec, {"vTribRegIBSMun"});
  g.pAliqEfetRegCBS = l.Real(sec, {"pAliqEfetRegCBS"});
  g.vTribRegCBS = l.Real(sec, {"vTribRegCBS"});
}

void TDFeRTCIniReader::Ler_gTribCompraGov(const rtl::TMemIniFile& AINIRec, TgTribCompraGov& g,
                                          int Idx1, int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gTribCompraGov", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  g.pAliqIBSUF = l.Real(sec, {"pAliqIBSUF"});
  g.vTribIBSUF = l.Real(sec, {"vTribIBSUF"});
  g.pAliqIBSMun = l.Real(sec, {"pAliqIBSMun"});
  g.vTribIBSMun = l.Real(sec, {"vTribIBSMun"});
  g.pAliqCBS = l.Real(sec, {"pAliqCBS"});
  g.vTribCBS = l.Real(sec, {"vTribCBS"});
  g.Informado = true;
}

void TDFeRTCIniReader::Ler_gEstornoCred(const rtl::TMemIniFile& AINIRec, TgEstornoCred& g,
                                        int Idx1, int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gEstornoCred", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  g.vIBSEstCred = l.Real(sec, {"vIBSEstCred"});
  g.vCBSEstCred = l.Real(sec, {"vCBSEstCred"});
  g.Informado = true;
}

void TDFeRTCIniReader::Ler_gPagAntecipadoProd(const rtl::TMemIniFile& AINIRec,
                                              TgPagAntecipadoProd& g, int Idx1,
                                              int Idx2) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeDoisIndices("gPagAntecipado", Idx1, Idx2);
  if (!l.Existe(sec)) return;
  g.chDFePagAnt = l.Ler(sec, "chDFePagAnt");
  g.nItemPagAnt = static_cast<int>(l.Inteiro(sec, {"nItemPagAnt"}));
}

void TDFeRTCIniReader::Ler_ISel(const rtl::TMemIniFile& AINIRec, TgIS& ISel, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("IS", Idx);
  if (!l.Existe(sec)) return;
  ISel.CSTIS = l.Ler(sec, "CSTIS");
  ISel.cClassTribIS = l.Ler(sec, "cClassTribIS");
  ISel.vBCIS = l.Real(sec, {"vBCIS"});
  ISel.pIS = l.Real(sec, {"pIS"});
  ISel.adRemIS = l.Real(sec, {"adRemIS"});
  ISel.uTrib = l.Ler(sec, "uTrib");
  ISel.qTrib = l.Real(sec, {"qTrib"});
  ISel.vIS = l.Real(sec, {"vIS"});
  // The writers write the group for its situation code, whatever its amounts.
  if (!ISel.CSTIS.empty()) ISel.Informado = true;
}

void TDFeRTCIniReader::Ler_gIBSCBSMono(const rtl::TMemIniFile& AINIRec, TgIBSCBSMono& g,
                                       int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gIBSCBSMono", Idx);
  if (!l.Existe(sec)) return;
  g.vTotIBSMonoItem = l.Real(sec, {"vTotIBSMonoItem"});
  g.vTotCBSMonoItem = l.Real(sec, {"vTotCBSMonoItem"});
  g.Informado = true;
  Ler_gIBSMonoAdRem(AINIRec, g.gIBSMonoAdRem, Idx);
  Ler_gIBSMonoAdValorem(AINIRec, g.gIBSMonoAdValorem, Idx);
  Ler_gCBSMonoAdRem(AINIRec, g.gCBSMonoAdRem, Idx);
  Ler_gCBSMonoAdValorem(AINIRec, g.gCBSMonoAdValorem, Idx);
}

void TDFeRTCIniReader::Ler_gIBSMonoAdRem(const rtl::TMemIniFile& AINIRec, TgIBSMonoAdRem& g,
                                         int Idx) const {
  Ler_gMonoPadraoIBSQtde(AINIRec, g.gMonoPadrao, Idx);
  Ler_gMonoRetenIBSQtde(AINIRec, g.gMonoReten, Idx);
  Ler_gMonoRetIBSQtde(AINIRec, g.gMonoRet, Idx);
  Ler_gpBioDiferencaIBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniReader::Ler_gMonoPadraoIBSQtde(const rtl::TMemIniFile& AINIRec,
                                              TgMonoPadraoIBSQtde& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoPadraoIBSQtde", Idx);
  if (!l.Existe(sec)) return;
  g.qBCMono = l.Real(sec, {"qBCMono"});
  g.adRemIBS = l.Real(sec, {"adRemIBS"});
  g.vIBSMono = l.Real(sec, {"vIBSMono"});
}

void TDFeRTCIniReader::Ler_gMonoRetenIBSQtde(const rtl::TMemIniFile& AINIRec,
                                             TgMonoRetenIBSQtde& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetenIBSQtde", Idx);
  if (!l.Existe(sec)) return;
  g.qBCMonoReten = l.Real(sec, {"qBCMonoReten"});
  g.adRemIBSReten = l.Real(sec, {"adRemIBSReten"});
  g.vIBSMonoReten = l.Real(sec, {"vIBSMonoReten"});
}

void TDFeRTCIniReader::Ler_gMonoRetIBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoRetIBS& g,
                                           int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetIBSQtde", Idx);
  if (l.Existe(sec)) g.vIBSMonoRet = l.Real(sec, {"vIBSMonoRet"});
}

void TDFeRTCIniReader::Ler_gpBioDiferencaIBS(const rtl::TMemIniFile& AINIRec,
                                             TgpBioDiferencaIBS& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gpBioDiferencaIBS", Idx);
  if (!l.Existe(sec)) return;
  g.qBCBioComb = l.Real(sec, {"qBCBioComb"});
  g.vIBSDiferenca = l.Real(sec, {"vIBSDiferenca"});
}

void TDFeRTCIniReader::Ler_gIBSMonoAdValorem(const rtl::TMemIniFile& AINIRec,
                                             TgIBSMonoAdValorem& g, int Idx) const {
  Ler_gMonoPadraoIBSAliq(AINIRec, g.gMonoPadrao, Idx);
  Ler_gMonoRetenIBSAliq(AINIRec, g.gMonoReten, Idx);
  Ler_gMonoRetIBSAliq(AINIRec, g.gMonoRet, Idx);
  Ler_gpBioDiferencaIBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniReader::Ler_gMonoPadraoIBSAliq(const rtl::TMemIniFile& AINIRec,
                                              TgMonoPadraoIBSAliq& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoPadraoIBSAliq", Idx);
  if (!l.Existe(sec)) return;
  g.vBCMono = l.Real(sec, {"vBCMono"});
  g.pAliqMonoUF = l.Real(sec, {"pAliqMonoUF"});
  g.vIBSMonoUF = l.Real(sec, {"vIBSMonoUF"});
  g.pAliqMonoMun = l.Real(sec, {"pAliqMonoMun"});
  g.vIBSMonoMun = l.Real(sec, {"vIBSMonoMun"});
  g.vIBSMono = l.Real(sec, {"vIBSMono"});
}

void TDFeRTCIniReader::Ler_gMonoRetenIBSAliq(const rtl::TMemIniFile& AINIRec,
                                             TgMonoRetenIBSAliq& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetenIBSAliq", Idx);
  if (!l.Existe(sec)) return;
  g.vBCMonoReten = l.Real(sec, {"vBCMonoReten"});
  g.pAliqMonoReten = l.Real(sec, {"pAliqMonoReten"});
  g.vIBSMonoReten = l.Real(sec, {"vIBSMonoReten"});
}

void TDFeRTCIniReader::Ler_gMonoRetIBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoRetIBS& g,
                                           int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetIBSAliq", Idx);
  if (l.Existe(sec)) g.vIBSMonoRet = l.Real(sec, {"vIBSMonoRet"});
}

void TDFeRTCIniReader::Ler_gCBSMonoAdRem(const rtl::TMemIniFile& AINIRec, TgCBSMonoAdRem& g,
                                         int Idx) const {
  Ler_gMonoPadraoCBSQtde(AINIRec, g.gMonoPadrao, Idx);
  Ler_gMonoRetenCBSQtde(AINIRec, g.gMonoReten, Idx);
  Ler_gMonoRetCBSQtde(AINIRec, g.gMonoRet, Idx);
  Ler_gpBioDiferencaCBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniReader::Ler_gMonoPadraoCBSQtde(const rtl::TMemIniFile& AINIRec,
                                              TgMonoPadraoCBSQtde& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoPadraoCBSQtde", Idx);
  if (!l.Existe(sec)) return;
  g.qBCMono = l.Real(sec, {"qBCMono"});
  g.adRemCBS = l.Real(sec, {"adRemCBS"});
  g.vCBSMono = l.Real(sec, {"vCBSMono"});
}

void TDFeRTCIniReader::Ler_gMonoRetenCBSQtde(const rtl::TMemIniFile& AINIRec,
                                             TgMonoRetenCBSQtde& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetenCBSQtde", Idx);
  if (!l.Existe(sec)) return;
  g.qBCMonoReten = l.Real(sec, {"qBCMonoReten"});
  g.adRemCBSReten = l.Real(sec, {"adRemCBSReten"});
  g.vCBSMonoReten = l.Real(sec, {"vCBSMonoReten"});
}

void TDFeRTCIniReader::Ler_gMonoRetCBSQtde(const rtl::TMemIniFile& AINIRec, TgMonoRetCBS& g,
                                           int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetCBSQtde", Idx);
  if (l.Existe(sec)) g.vCBSMonoRet = l.Real(sec, {"vCBSMonoRet"});
}

void TDFeRTCIniReader::Ler_gpBioDiferencaCBS(const rtl::TMemIniFile& AINIRec,
                                             TgpBioDiferencaCBS& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gpBioDiferencaCBS", Idx);
  if (!l.Existe(sec)) return;
  g.qBCBioComb = l.Real(sec, {"qBCBioComb"});
  g.vCBSDiferenca = l.Real(sec, {"vCBSDiferenca"});
}

void TDFeRTCIniReader::Ler_gCBSMonoAdValorem(const rtl::TMemIniFile& AINIRec,
                                             TgCBSMonoAdValorem& g, int Idx) const {
  Ler_gMonoPadraoCBSAliq(AINIRec, g.gMonoPadrao, Idx);
  Ler_gMonoRetenCBSAliq(AINIRec, g.gMonoReten, Idx);
  Ler_gMonoRetCBSAliq(AINIRec, g.gMonoRet, Idx);
  Ler_gpBioDiferencaCBS(AINIRec, g.gpBioDiferenca, Idx);
}

void TDFeRTCIniReader::Ler_gMonoPadraoCBSAliq(const rtl::TMemIniFile& AINIRec,
                                              TgMonoPadraoCBSAliq& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoPadraoCBSAliq", Idx);
  if (!l.Existe(sec)) return;
  g.vBCMono = l.Real(sec, {"vBCMono"});
  g.pAliqMonoCBS = l.Real(sec, {"pAliqMonoCBS"});
  g.vCBSMono = l.Real(sec, {"vCBSMono"});
}

void TDFeRTCIniReader::Ler_gMonoRetenCBSAliq(const rtl::TMemIniFile& AINIRec,
                                             TgMonoRetenCBSAliq& g, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetenCBSAliq", Idx);
  if (!l.Existe(sec)) return;
  g.vBCMonoReten = l.Real(sec, {"vBCMonoReten"});
  g.pAliqMonoReten = l.Real(sec, {"pAliqMonoReten"});
  g.vCBSMonoReten = l.Real(sec, {"vCBSMonoReten"});
}

void TDFeRTCIniReader::Ler_gMonoRetCBSAliq(const rtl::TMemIniFile& AINIRec, TgMonoRetCBS& g,
                                           int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gMonoRetCBSAliq", Idx);
  if (l.Existe(sec)) g.vCBSMonoRet = l.Real(sec, {"vCBSMonoRet"});
}

void TDFeRTCIniReader::Ler_gTransfCred(const rtl::TMemIniFile& AINIRec, TgTransfCred& g,
                                       int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gTransfCred", Idx);
  if (!l.Existe(sec)) return;
  g.vIBS = l.Real(sec, {"vIBS"});
  g.vCBS = l.Real(sec, {"vCBS"});
}

void TDFeRTCIniReader::Ler_gCredPresIBSZFM(const rtl::TMemIniFile& AINIRec, TCredPresIBSZFM& g,
                                           int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gCredPresIBSZFM", Idx);
  if (!l.Existe(sec)) return;
  g.competApur = l.Data(sec, {"competApur"});
  g.tpCredPresIBSZFM = dfe::StrToTpCredPresIBSZFM(l.Ler(sec, "tpCredPresIBSZFM"));
  g.vCredPresIBSZFM = l.Real(sec, {"vCredPresIBSZFM"});
}

void TDFeRTCIniReader::Ler_gAjusteCompet(const rtl::TMemIniFile& AINIRec, TgAjusteCompet& g,
                                         int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gAjusteCompet", Idx);
  if (!l.Existe(sec)) return;
  g.competApur = l.Data(sec, {"competApur"});
  g.vIBS = l.Real(sec, {"vIBS"});
  g.vCBS = l.Real(sec, {"vCBS"});
}

void TDFeRTCIniReader::Ler_gCredPresOper(const rtl::TMemIniFile& AINIRec, TgCredPresOper& g,
                                         int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("gCredPresOper", Idx);
  if (!l.Existe(sec)) return;
  g.vBCCredPres = l.Real(sec, {"vBCCredPres"});
  g.cCredPres = dfe::StrToCCredPres(l.Ler(sec, "cCredPres"));
  Ler_gIBSCBSCredPres(AINIRec, g.gIBSCredPres, "gIBSCredPres", Idx);
  Ler_gIBSCBSCredPres(AINIRec, g.gCBSCredPres, "gCBSCredPres", Idx);
}

void TDFeRTCIniReader::Ler_gIBSCBSCredPres(const rtl::TMemIniFile& AINIRec, TgIBSCBSCredPres& g,
                                           const std::string& Grupo, int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice(Grupo, Idx);
  if (!l.Existe(sec)) return;
  g.pCredPres = l.Real(sec, {"pCredPres"});
  g.vCredPres = l.Real(sec, {"vCredPres"});
  g.vCredPresCondSus = l.Real(sec, {"vCredPresCondSus"});
  g.Informado = true;
  // The writers give one of the two credits; the one under the suspensive condition is the
  // one that stands when the other does not.
  g.CondSus = AINIRec.ValueExists(sec, "vCredPresCondSus") && !(g.vCredPres > 0);
}

void TDFeRTCIniReader::Ler_DFeReferenciado(const rtl::TMemIniFile& AINIRec, TDFeReferenciado& g,
                                           int Idx) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = NomeUmIndice("DFeReferenciado", Idx);
  if (!l.Existe(sec)) return;
  g.chaveAcesso = l.Ler(sec, "chaveAcesso");
  g.nItem = static_cast<int>(l.Inteiro(sec, {"nItem"}));
}

// ---- Identification ------------------------------------------------------------------------

void TDFeRTCIniReader::Ler_gCompraGov(const rtl::TMemIniFile& AINIRec, TgCompraGov& g) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = "gCompraGov";
  g.tpEnteGov = dfe::StrToTpEnteGov(l.Ler(sec, "tpEnteGov"));
  g.pRedutor = l.Real(sec, {"pRedutor"});
  g.tpOperGov = dfe::StrToTpOperGov(l.Ler(sec, "tpOperGov"));
  if (l.Existe(sec) && g.tpEnteGov != dfe::tcgNenhum) g.Informado = true;
  Ler_DFeRef(AINIRec, g.refDFeAnt);
}

void TDFeRTCIniReader::Ler_gCompraGovReduzido(const rtl::TMemIniFile& AINIRec,
                                              TgCompraGovReduzido& g) const {
  const TLeitorIni l(AINIRec);
  const std::string sec = "gCompraGov";
  g.tpEnteGov = dfe::StrToTpEnteGov(l.Ler(sec, "tpEnteGov"));
  g.pRedutor = l.Real(sec, {"pRedutor"});
  g.tpOperGov = dfe::StrToTpOperGov(l.Ler(sec, "tpOperGov"));
  Ler_refDFeAnt(AINIRec, g.refDFe);
}

void TDFeRTCIniReader::Ler_refDFeAnt(const rtl::TMemIniFile& AINIRec,
                                     TrefDFeAntCollection& refDFe) const {
  const TLeitorIni l(AINIRec);
  for (int k = 1;; ++k) {
    const std::string valor = l.Ler(Numerada("refDFeAnt", k), "refDFeAnt", intercambio::kFim);
    if (valor == intercambio::kFim) break;
    refDFe.New().refDFeAnt = valor;
  }
}

void TDFeRTCIniReader::Ler_DFeRef(const rtl::TMemIniFile& AINIRec,
                                  TDFErefCollection& refDFeAnt) const {
  const TLeitorIni l(AINIRec);
  for (int k = 1;; ++k) {
    const std::string valor = l.Ler(Numerada("refDFeAnt", k), "refDFeAnt", intercambio::kFim);
    if (valor == intercambio::kFim) break;
    refDFeAnt.New().refDFeChave = valor;
  }
}

void TDFeRTCIniReader::Ler_gPagAntecipado(const rtl::TMemIniFile& AINIRec,
                                          TgPagAntecipado& g) const {
  const TLeitorIni l(AINIRec);
  for (int k = 1;; ++k) {
    const std::string sec = Numerada("gPagAntecipado", k, 2);
    if (!l.Preenchido(sec, "refNFe")) break;
    g.refNFe.New().refDFEChave = l.Ler(sec, "refNFe");
  }
}

void TDFeRTCIniReader::Ler_gPagAntecipadoIde(const rtl::TMemIniFile& AINIRec,
                                             TgPagAntecipado& g) const {
  const TLeitorIni l(AINIRec);
  for (int k = 1;; ++k) {
    const std::string sec = Numerada("gPagAntecipado", k, 2);
    if (!l.Preenchido(sec, "chDFePagAnt")) break;
    g.refNFe.New().refDFEChave = l.Ler(sec, "chDFePagAnt");
  }
}

void TDFeRTCIniReader::Ler_pgtoVinc(const rtl::TMemIniFile& AINIRec,
                                    TpgtoCollection& pgto) const {
  const TLeitorIni l(AINIRec);
  for (int k = 1;; ++k) {
    const std::string sec = Numerada("pgtoVinc", k, 2);
    if (!l.Preenchido(sec, "nPag")) break;
    TpgtoCollectionItem& p = pgto.New();
    p.nPag = static_cast<int>(l.Inteiro(sec, {"nPag"}));
    p.idTransacao = l.Ler(sec, "idTransacao");
    p.tpMeioPgto = l.Ler(sec, "tpMeioPgto");
    p.CNPJReceb = l.Ler(sec, "CNPJReceb");
    p.CNPJBasePSP = l.Ler(sec, "CNPJBasePSP");
  }
}

// ---- Totals --------------------------------------------------------------------------------

void TDFeRTCIniReader::Ler_ISTot(const rtl::TMemIniFile& AINIRec, TISTot& ISTot) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("ISTot")) return;
  ISTot.vIS = l.Real("ISTot", {"vIS"});
  ISTot.Informado = true;
}

void TDFeRTCIniReader::Ler_IBSCBSTot(const rtl::TMemIniFile& AINIRec, TIBSCBSTot& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("IBSCBSTot")) return;
  g.vBCIBSCBS = l.Real("IBSCBSTot", {"vBCIBSCBS"});
  Ler_gIBSTot(AINIRec, g.gIBS);
  Ler_gCBSTot(AINIRec, g.gCBS);
  Ler_gMonoTot(AINIRec, g.gMono);
  Ler_gEstornoCredTot(AINIRec, g.gEstornoCred);
}

void TDFeRTCIniReader::Ler_gIBSTot(const rtl::TMemIniFile& AINIRec, TgIBS& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("gIBS")) return;
  g.vIBS = l.Real("gIBS", {"vIBS"});
  g.vCredPres = l.Real("gIBS", {"vCredPres"});
  g.vCredPresCondSus = l.Real("gIBS", {"vCredPresCondSus"});
  Ler_gIBSUFTot(AINIRec, g.gIBSUFTot);
  Ler_gIBSMunTot(AINIRec, g.gIBSMunTot);
}

void TDFeRTCIniReader::Ler_gIBSUFTot(const rtl::TMemIniFile& AINIRec, TgIBSUFTot& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("gIBSUFTot")) return;
  g.vDif = l.Real("gIBSUFTot", {"vDif"});
  g.vDevTrib = l.Real("gIBSUFTot", {"vDevTrib"});
  g.vIBSUF = l.Real("gIBSUFTot", {"vIBSUF"});
}

void TDFeRTCIniReader::Ler_gIBSMunTot(const rtl::TMemIniFile& AINIRec, TgIBSMunTot& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("gIBSMunTot")) return;
  g.vDif = l.Real("gIBSMunTot", {"vDif"});
  g.vDevTrib = l.Real("gIBSMunTot", {"vDevTrib"});
  g.vIBSMun = l.Real("gIBSMunTot", {"vIBSMun"});
}

void TDFeRTCIniReader::Ler_gCBSTot(const rtl::TMemIniFile& AINIRec, TgCBS& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("gCBSTot")) return;
  g.vDif = l.Real("gCBSTot", {"vDif"});
  g.vDevTrib = l.Real("gCBSTot", {"vDevTrib"});
  g.vCBS = l.Real("gCBSTot", {"vCBS"});
  g.vCredPres = l.Real("gCBSTot", {"vCredPres"});
  g.vCredPresCondSus = l.Real("gCBSTot", {"vCredPresCondSus"});
}

void TDFeRTCIniReader::Ler_gEstornoCredTot(const rtl::TMemIniFile& AINIRec,
                                           TgEstornoCred& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("gEstornoCredTot")) return;
  g.vIBSEstCred = l.Real("gEstornoCredTot", {"vIBSEstCred"});
  g.vCBSEstCred = l.Real("gEstornoCredTot", {"vCBSEstCred"});
}

void TDFeRTCIniReader::Ler_gMonoTot(const rtl::TMemIniFile& AINIRec, TgMono& g) const {
  const TLeitorIni l(AINIRec);
  if (!l.Existe("gMono")) return;
  g.vIBSMono = l.Real("gMono", {"vIBSMono"});
  g.vCBSMono = l.Real("gMono", {"vCBSMono"});
  g.vIBSMonoReten = l.Real("gMono", {"vIBSMonoReten"});
  g.vCBSMonoReten = l.Real("gMono", {"vCBSMonoReten"});
  g.vIBSMonoRet = l.Real("gMono", {"vIBSMonoRet"});
  g.vCBSMonoRet = l.Real("gMono", {"vCBSMonoRet"});
}

}  // namespace nfe

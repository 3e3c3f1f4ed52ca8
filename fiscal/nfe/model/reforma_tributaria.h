// The groups of the consumption-tax reform (IBS with its state and municipal shares, CBS and
// the selective tax IS) as plain data: the item's IBSCBS and IS groups, the document
// referenced by an item, the government purchase and advance-payment references of the
// identification, the totals, and the linked payments. Every sub-group and list is a member
// owned by value and always present; an empty group is all zeros. Copying copies every group
// and every list item. Amounts, rates and quantities are double, as the layout's decimals are
// written from them. An optional group whose presence the writer would otherwise judge by
// its amounts has Informado: the reader sets it for a group it met, a builder may set it,
// and such a group is written even when all its amounts are zero. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// ---- The ordinary IBS/CBS computation of an item (gIBSCBS) ---------------------------------

struct TgDif {
  double pDif = 0;
  double vDif = 0;
  bool Informado = false;
};

// pDevTrib belongs to no published layout and is not written.
struct TgDevTrib {
  double pDevTrib = 0;
  double vDevTrib = 0;
  bool Informado = false;
};

struct TgRed {
  double pRedAliq = 0;
  double pAliqEfet = 0;
  bool Informado = false;
};

// tpALCZFMCBS starts at its first member, which is the real code "1". The NF-e layout has
// no such group: it is written for the other document models only.
struct TgALCZFMCBS {
  dfe::TtpALCZFMCBS tpALCZFMCBS = dfe::tpALCZFMCBSnOpInd;
  std::string nProcSuframa;
  double pAliqEfetRegCBS = 0;
  double vTribRegCBS = 0;
};

struct TgIBSUFValores {
  double pIBSUF = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSUF = 0;
};

struct TgIBSMunValores {
  double pIBSMun = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBSMun = 0;
};

struct TgCBSValores {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
  TgALCZFMCBS gALCZFMCBS;
};

struct TgTribRegular {
  dfe::TCSTIBSCBS CSTReg = dfe::cstNenhum;
  std::string cClassTribReg;
  double pAliqEfetRegIBSUF = 0;
  double vTribRegIBSUF = 0;
  double pAliqEfetRegIBSMun = 0;
  double vTribRegIBSMun = 0;
  double pAliqEfetRegCBS = 0;
  double vTribRegCBS = 0;
};

struct TgTribCompraGov {
  double pAliqIBSUF = 0;
  double vTribIBSUF = 0;
  double pAliqIBSMun = 0;
  double vTribIBSMun = 0;
  double pAliqCBS = 0;
  double vTribCBS = 0;
  bool Informado = false;
};

struct TgIBSCBS {
  double vBC = 0;
  double vIBS = 0;
  TgIBSUFValores gIBSUF;
  TgIBSMunValores gIBSMun;
  TgCBSValores gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
};

// ---- Single-phase (fuel) taxation of an item (gIBSCBSMono) ---------------------------------
// The NF-e layout's gIBSCBSMono joins the IBS and CBS halves of each ad-rem group into one
// element: gMonoPadrao (qBCMono, adRemIBS, adRemCBS, vIBSMono, vCBSMono), gMonoReten,
// gMonoRet and gMonoDif. The model keeps the halves apart (gIBSMonoAdRem, gCBSMonoAdRem);
// the reader fills both halves of what it reads, the quantity in both, and the writer joins
// them. The ad-valorem containers and the biofuel differences belong to no published NF-e
// layout and are not written for it.

struct TgMonoPadraoIBSQtde {
  double qBCMono = 0;
  double adRemIBS = 0;
  double vIBSMono = 0;
  bool Informado = false;
};

struct TgMonoRetenIBSQtde {
  double qBCMonoReten = 0;
  double adRemIBSReten = 0;
  double vIBSMonoReten = 0;
  bool Informado = false;
};

struct TgMonoRetIBS {
  double vIBSMonoRet = 0;
  double qBCMonoRet = 0;
  double adRemIBSRet = 0;
  bool Informado = false;
};

// The IBS half of gMonoDif.
struct TgMonoDifIBS {
  double pDifIBS = 0;
  double vIBSMonoDif = 0;
  bool Informado = false;
};

struct TgpBioDiferencaIBS {
  double qBCBioComb = 0;
  double vIBSDiferenca = 0;
};

struct TgMonoPadraoIBSAliq {
  double vBCMono = 0;
  double pAliqMonoUF = 0;
  double vIBSMonoUF = 0;
  double pAliqMonoMun = 0;
  double vIBSMonoMun = 0;
  double vIBSMono = 0;
};

struct TgMonoRetenIBSAliq {
  double vBCMonoReten = 0;
  double pAliqMonoReten = 0;
  double vIBSMonoReten = 0;
};

struct TgMonoPadraoCBSQtde {
  double qBCMono = 0;
  double adRemCBS = 0;
  double vCBSMono = 0;
  bool Informado = false;
};

struct TgMonoRetenCBSQtde {
  double qBCMonoReten = 0;
  double adRemCBSReten = 0;
  double vCBSMonoReten = 0;
  bool Informado = false;
};

struct TgMonoRetCBS {
  double vCBSMonoRet = 0;
  double qBCMonoRet = 0;
  double adRemCBSRet = 0;
  bool Informado = false;
};

// The CBS half of gMonoDif.
struct TgMonoDifCBS {
  double pDifCBS = 0;
  double vCBSMonoDif = 0;
  bool Informado = false;
};

struct TgpBioDiferencaCBS {
  double qBCBioComb = 0;
  double vCBSDiferenca = 0;
};

struct TgMonoPadraoCBSAliq {
  double vBCMono = 0;
  double pAliqMonoCBS = 0;
  double vCBSMono = 0;
};

struct TgMonoRetenCBSAliq {
  double vBCMonoReten = 0;
  double pAliqMonoReten = 0;
  double vCBSMonoReten = 0;
};

struct TgIBSMonoAdRem {
  TgMonoPadraoIBSQtde gMonoPadrao;
  TgMonoRetenIBSQtde gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
  TgMonoDifIBS gMonoDif;
};

struct TgIBSMonoAdValorem {
  TgMonoPadraoIBSAliq gMonoPadrao;
  TgMonoRetenIBSAliq gMonoReten;
  TgMonoRetIBS gMonoRet;
  TgpBioDiferencaIBS gpBioDiferenca;
};

struct TgCBSMonoAdRem {
  TgMonoPadraoCBSQtde gMonoPadrao;
  TgMonoRetenCBSQtde gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
  TgMonoDifCBS gMonoDif;
};

struct TgCBSMonoAdValorem {
  TgMonoPadraoCBSAliq gMonoPadrao;
  TgMonoRetenCBSAliq gMonoReten;
  TgMonoRetCBS gMonoRet;
  TgpBioDiferencaCBS gpBioDiferenca;
};

struct TgIBSCBSMono {
  TgIBSMonoAdRem gIBSMonoAdRem;
  TgIBSMonoAdValorem gIBSMonoAdValorem;
  TgCBSMonoAdRem gCBSMonoAdRem;
  TgCBSMonoAdValorem gCBSMonoAdValorem;
  double vTotIBSMonoItem = 0;
  double vTotCBSMonoItem = 0;
  bool Informado = false;
};

// ---- Other item groups ---------------------------------------------------------------------

struct TgTransfCred {
  double vIBS = 0;
  double vCBS = 0;
};

// Only the year and month of competApur are written.
struct TgAjusteCompet {
  rtl::TDateTime competApur = 0;
  double vIBS = 0;
  double vCBS = 0;
};

// Also the reversal total of TIBSCBSTot.
struct TgEstornoCred {
  double vIBSEstCred = 0;
  double vCBSEstCred = 0;
  bool Informado = false;
};

// gIBSCredPres and gCBSCredPres. The layout takes one of the two credits: the one under the
// suspensive condition when it is above zero or was the one read (CondSus).
struct TgIBSCBSCredPres {
  double pCredPres = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
  bool Informado = false;
  bool CondSus = false;
};

struct TgCredPresOper {
  double vBCCredPres = 0;
  dfe::TcCredPres cCredPres = dfe::cpNenhum;
  TgIBSCBSCredPres gIBSCredPres;
  TgIBSCBSCredPres gCBSCredPres;
};

// gCredPresIBSZFM.
struct TCredPresIBSZFM {
  rtl::TDateTime competApur = 0;
  dfe::TTpCredPresIBSZFM tpCredPresIBSZFM = dfe::tcpNenhum;
  double vCredPresIBSZFM = 0;
};

// IBSCBS of an item. With CST cstNenhum the group is not written.
struct TIBSCBS {
  dfe::TCSTIBSCBS CST = dfe::cstNenhum;
  std::string cClassTrib;
  dfe::TIndicadorEx indDoacao = dfe::tieNenhum;  // only tieSim is written
  TgIBSCBS gIBSCBS;
  TgIBSCBSMono gIBSCBSMono;
  TgTransfCred gTransfCred;
  TgAjusteCompet gAjusteCompet;
  TgEstornoCred gEstornoCred;
  TgCredPresOper gCredPresOper;
  TCredPresIBSZFM gCredPresIBSZFM;
};

// The document an item refers to (DFeReferenciado).
struct TDFeReferenciado {
  std::string chaveAcesso;
  int nItem = 0;
};

// The selective tax of an item (element IS). pISEspec is the specific rate per unit;
// adRemIS, the same rate under the name the layout never adopted, is written as pISEspec
// when pISEspec is zero.
struct TgIS {
  std::string CSTIS;
  std::string cClassTribIS;
  double vBCIS = 0;
  double pIS = 0;
  double adRemIS = 0;
  std::string uTrib;
  double qTrib = 0;
  double vIS = 0;
  double pISEspec = 0;
  bool Informado = false;
};

// ---- Identification groups -----------------------------------------------------------------

struct TDFErefCollectionItem {
  std::string refDFeChave;
};
using TDFErefCollection = rtl::TOwnedCollection<TDFErefCollectionItem>;

// The NF-e layout's gCompraGov has no refDFeAnt: the keys are written for the other models.
struct TgCompraGov {
  dfe::TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  dfe::TtpOperGov tpOperGov = dfe::togNenhum;
  TDFErefCollection refDFeAnt;
  bool Informado = false;
};

struct TrefDFeAntCollectionItem {
  std::string refDFeAnt;
};
using TrefDFeAntCollection = rtl::TOwnedCollection<TrefDFeAntCollectionItem>;

// The government-purchase group of the documents whose keys are listed as refDFeAnt.
struct TgCompraGovReduzido {
  dfe::TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0;
  dfe::TtpOperGov tpOperGov = dfe::togNenhum;
  TrefDFeAntCollection refDFe;
};

// refDFEChave is spelled so, unlike TDFErefCollectionItem.refDFeChave.
struct TrefDFePagAntCollectionItem {
  std::string refDFEChave;
};
using TrefDFePagAntCollection = rtl::TOwnedCollection<TrefDFePagAntCollectionItem>;

struct TgPagAntecipado {
  TrefDFePagAntCollection refNFe;
};

// gPagAntecipado of one product.
struct TgPagAntecipadoProd {
  std::string chDFePagAnt;
  int nItemPagAnt = 0;
};

// nPag and idTransacao are written as attributes.
struct TpgtoCollectionItem {
  std::string tpMeioPgto;
  std::string CNPJReceb;
  std::string CNPJBasePSP;
  int nPag = 0;
  std::string idTransacao;
};
using TpgtoCollection = rtl::TOwnedCollection<TpgtoCollectionItem>;

struct TpgtoVinc {
  TpgtoCollection pgto;
};

// ---- Totals --------------------------------------------------------------------------------

struct TISTot {
  double vIS = 0;
  bool Informado = false;
};

struct TgIBSUFTot {
  double vDif = 0;
  double vDevTrib = 0;
  double vIBSUF = 0;
};

struct TgIBSMunTot {
  double vDif = 0;
  double vDevTrib = 0;
  double vIBSMun = 0;
};

struct TgIBS {
  TgIBSUFTot gIBSUFTot;
  TgIBSMunTot gIBSMunTot;
  double vIBS = 0;  // state plus municipal
  double vCredPres = 0;
  double vCredPresCondSus = 0;
  bool Informado = false;
};

struct TgCBS {
  double vDif = 0;
  double vDevTrib = 0;
  double vCBS = 0;
  double vCredPres = 0;
  double vCredPresCondSus = 0;
  bool Informado = false;
};

struct TgMono {
  double vIBSMono = 0;
  double vCBSMono = 0;
  double vIBSMonoReten = 0;
  double vCBSMonoReten = 0;
  double vIBSMonoRet = 0;
  double vCBSMonoRet = 0;
  bool Informado = false;
};

// Written once some item writes its IBSCBS, or when Informado.
struct TIBSCBSTot {
  double vBCIBSCBS = 0;
  TgIBS gIBS;
  TgCBS gCBS;
  TgMono gMono;
  TgEstornoCred gEstornoCred;
  bool Informado = false;
};

}  // namespace nfe

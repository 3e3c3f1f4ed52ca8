// The taxes of a CT-e (imp): the ICMS groups by tax situation, the ICMS sharing with the
// destination state, the federal taxes and the IBS and CBS groups of the tax reform. Plain
// data owned by TCTe (cte.h). The ICMS amounts are exact (Currency); the relieved amounts
// (vICMSDeson), the document total vTotDFe and every IBS/CBS value are double. Every CST
// starts at cstVazio (ICMS) or cstNenhum (IBS/CBS), and ICMS.SituTrib and a group's CST are
// set apart: neither follows the other. The IBS/CBS leaf groups that the NF-e shares field for
// field are its types.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"

namespace cte {

// ---- ICMS --------------------------------------------------------------------------------------

struct TCST00 {
  dfe::TCSTIcms CST = dfe::cstVazio;
  rtl::Currency vBC;
  rtl::Currency pICMS;
  rtl::Currency vICMS;
};

struct TCST20 {
  dfe::TCSTIcms CST = dfe::cstVazio;
  rtl::Currency pRedBC;
  rtl::Currency vBC;
  rtl::Currency pICMS;
  rtl::Currency vICMS;
  double vICMSDeson = 0;
  std::string cBenef;
};

// The one group of the situations cst40, cst41 and cst51; its CST tells which.
struct TCST45 {
  dfe::TCSTIcms CST = dfe::cstVazio;
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TCST60 {
  dfe::TCSTIcms CST = dfe::cstVazio;
  rtl::Currency vBCSTRet;
  rtl::Currency vICMSSTRet;
  rtl::Currency pICMSSTRet;
  rtl::Currency vCred;
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TCST90 {
  dfe::TCSTIcms CST = dfe::cstVazio;
  rtl::Currency pRedBC;
  rtl::Currency vBC;
  rtl::Currency pICMS;
  rtl::Currency vICMS;
  rtl::Currency vCred;
  double vICMSDeson = 0;
  std::string cBenef;
};

// ICMS due to a state other than the issuer's.
struct TICMSOutraUF {
  dfe::TCSTIcms CST = dfe::cstVazio;
  rtl::Currency pRedBCOutraUF;
  rtl::Currency vBCOutraUF;
  rtl::Currency pICMSOutraUF;
  rtl::Currency vICMSOutraUF;
  double vICMSDeson = 0;
  std::string cBenef;
};

struct TICMSSN {
  dfe::TCSTIcms CST = dfe::cstVazio;
  int indSN = 0;
};

// SituTrib names the one group that applies; all seven always exist.
struct TICMS {
  dfe::TCSTIcms SituTrib = dfe::cstVazio;
  TCST00 ICMS00;
  TCST20 ICMS20;
  TCST45 ICMS45;
  TCST60 ICMS60;
  TCST90 ICMS90;
  TICMSOutraUF ICMSOutraUF;
  TICMSSN ICMSSN;
};

// ICMS sharing between the states of origin and destination.
struct TICMSUFFim {
  rtl::Currency vBCUFFim;
  rtl::Currency pFCPUFFim;
  rtl::Currency pICMSUFFim;
  rtl::Currency pICMSInter;
  rtl::Currency pICMSInterPart;
  rtl::Currency vFCPUFFim;
  rtl::Currency vICMSUFFim;
  rtl::Currency vICMSUFIni;
};

struct TinfTribFed {
  rtl::Currency vPIS;
  rtl::Currency vCOFINS;
  rtl::Currency vIR;
  rtl::Currency vINSS;
  rtl::Currency vCSLL;
};

// ---- IBS and CBS -------------------------------------------------------------------------------

// The leaf groups of the tax reform are the ones the NF-e keeps, field for field.
using TgDif = nfe::TgDif;
using TgDevTrib = nfe::TgDevTrib;
using TgRed = nfe::TgRed;
using TgALCZFMCBS = nfe::TgALCZFMCBS;  // tpALCZFMCBS starts at its first member, code "1"

// Each of the three share groups owns its own deferral, refund and reduction.
struct TgIBSUFValores {
  double pIBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBS = 0;
};

struct TgIBSMunValores {
  double pIBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vIBS = 0;
};

struct TgCBSValores {
  double pCBS = 0;
  TgDif gDif;
  TgDevTrib gDevTrib;
  TgRed gRed;
  double vCBS = 0;
  TgALCZFMCBS gALCZFMCBS;
};

// The regular taxation that would apply without the special regime, and the taxation in a
// government purchase.
using TgTribRegular = nfe::TgTribRegular;
using TgTribCompraGov = nfe::TgTribCompraGov;

struct TgIBSCBS {
  double vBC = 0;
  double vIBS = 0;
  TgIBSUFValores gIBSUF;
  TgIBSMunValores gIBSMun;
  TgCBSValores gCBS;
  TgTribRegular gTribRegular;
  TgTribCompraGov gTribCompraGov;
};

using TgEstornoCred = nfe::TgEstornoCred;

struct TIBSCBS {
  dfe::TCSTIBSCBS CST = dfe::cstNenhum;
  std::string cClassTrib;
  dfe::TIndicadorEx indDoacao = dfe::tieNenhum;
  TgIBSCBS gIBSCBS;
  TgEstornoCred gEstornoCred;
};

// ---- imp ---------------------------------------------------------------------------------------

struct TImp {
  TICMS ICMS;
  rtl::Currency vTotTrib;
  std::string infAdFisco;
  TICMSUFFim ICMSUFFim;
  TinfTribFed infTribFed;
  TIBSCBS IBSCBS;
  double vTotDFe = 0;
};

}  // namespace cte

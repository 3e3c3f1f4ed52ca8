// The taxes of one NF-e/NFC-e item (imposto): one group per tax. ICMS, PIS, COFINS and the
// import tax are always present; IPI, PISST, COFINSST, ISSQN, ICMSUFDest, IS and IBSCBS, which
// most items leave out, are TGrupoOpcional (grupo_opcional.h): created on first non-const
// access, read as empty through const access while absent.
// Which groups and fields reach the XML follows from the codes held in them (ICMS CST or
// CSOSN, the IPI, PIS and COFINS CSTs) and from the layout version; the writer decides.
// Plain data owned by the item (nfe_det.h).
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/grupo_opcional.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"

namespace nfe {

// The ICMS of every tax situation in one group; the writer picks the fields the situation
// uses. CST starts at cstVazio and CSOSN at csosnVazio.
struct TICMS {
  dfe::TOrigemMercadoria orig = dfe::oeNacional;
  dfe::TCSTIcms CST = dfe::cstVazio;
  dfe::TCSOSNIcms CSOSN = dfe::csosnVazio;
  TpcnDeterminacaoBaseIcms modBC = dbiMargemValorAgregado;
  rtl::Currency pRedBC;
  rtl::Currency vBC;
  rtl::Currency pICMS;
  rtl::Currency vICMS;
  TpcnDeterminacaoBaseIcmsST modBCST = dbisPrecoTabelado;
  rtl::Currency pMVAST;
  rtl::Currency pRedBCST;
  rtl::Currency vBCST;
  rtl::Currency pICMSST;
  rtl::Currency vICMSST;
  std::string UFST;
  rtl::Currency pBCOp;
  rtl::Currency vBCSTRet;
  rtl::Currency vICMSSTRet;
  TpcnMotivoDesoneracaoICMS motDesICMS = mdiTaxi;
  rtl::Currency pCredSN;
  rtl::Currency vCredICMSSN;
  rtl::Currency vBCSTDest;
  rtl::Currency vICMSSTDest;
  rtl::Currency vICMSDeson;
  rtl::Currency vICMSOp;
  rtl::Currency pDif;
  rtl::Currency vICMSDif;
  rtl::Currency vBCFCP;
  rtl::Currency pFCP;
  rtl::Currency vFCP;
  rtl::Currency vBCFCPST;
  rtl::Currency pFCPST;
  rtl::Currency vFCPST;
  rtl::Currency vBCFCPSTRet;
  rtl::Currency pFCPSTRet;
  rtl::Currency vFCPSTRet;
  rtl::Currency pST;
  rtl::Currency pRedBCEfet;
  rtl::Currency vBCEfet;
  rtl::Currency pICMSEfet;
  rtl::Currency vICMSEfet;
  rtl::Currency vICMSSubstituto;
  rtl::Currency vICMSSTDeson;
  TpcnMotivoDesoneracaoICMS motDesICMSST = mdiTaxi;
  rtl::Currency pFCPDif;
  rtl::Currency vFCPDif;
  rtl::Currency vFCPEfet;
  // Single-phase fuel ICMS.
  rtl::Currency adRemICMS;
  rtl::Currency vICMSMono;
  rtl::Currency qBCMono;
  rtl::Currency adRemICMSReten;
  rtl::Currency vICMSMonoReten;
  rtl::Currency qBCMonoReten;
  rtl::Currency pRedAdRem;
  TmotRedAdRem motRedAdRem = motTranspColetivo;
  rtl::Currency vICMSMonoOp;
  rtl::Currency qBCMonoDif;
  rtl::Currency adRemICMSDif;
  rtl::Currency vICMSMonoDif;
  rtl::Currency adRemICMSRet;
  rtl::Currency vICMSMonoRet;
  rtl::Currency qBCMonoRet;
  dfe::TIndicadorEx indDeduzDeson = dfe::tieNenhum;
  std::string cBenefRBC;
};

struct TIPI {
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int64_t qSelo = 0;  // up to 12 digits
  std::string cEnq;
  TpcnCstIpi CST = ipi00;
  rtl::Currency vBC;
  rtl::Currency qUnid;
  rtl::Currency vUnid;
  rtl::Currency pIPI;
  rtl::Currency vIPI;
};

// The import tax.
struct TII {
  rtl::Currency vBc;
  rtl::Currency vDespAdu;
  rtl::Currency vII;
  rtl::Currency vIOF;
};

struct TPIS {
  dfe::TCSTPis CST = dfe::pis01;
  rtl::Currency vBC;
  rtl::Currency pPIS;
  rtl::Currency vPIS;
  rtl::Currency qBCProd;
  rtl::Currency vAliqProd;
};

struct TPISST {
  rtl::Currency vBc;
  rtl::Currency pPis;
  rtl::Currency qBCProd;
  rtl::Currency vAliqProd;
  rtl::Currency vPIS;
  TIndSomaPISST indSomaPISST = ispNenhum;
};

struct TCOFINS {
  dfe::TCSTCofins CST = dfe::cof01;
  rtl::Currency vBC;
  rtl::Currency pCOFINS;
  rtl::Currency vCOFINS;
  rtl::Currency vBCProd;  // kept and copied; no layout field reads it
  rtl::Currency vAliqProd;
  rtl::Currency qBCProd;
};

struct TCOFINSST {
  rtl::Currency vBC;
  rtl::Currency pCOFINS;
  rtl::Currency qBCProd;
  rtl::Currency vAliqProd;
  rtl::Currency vCOFINS;
  TIndSomaCOFINSST indSomaCOFINSST = iscNenhum;
};

// ISSQN of a service item; cSitTrib belongs to the older layouts.
struct TISSQN {
  rtl::Currency vBC;
  rtl::Currency vAliq;
  rtl::Currency vISSQN;
  int cMunFG = 0;
  std::string cListServ;
  TpcnISSQNcSitTrib cSitTrib = ISSQNcSitTribVazio;
  rtl::Currency vDeducao;
  rtl::Currency vOutro;
  rtl::Currency vDescIncond;
  rtl::Currency vDescCond;
  TpcnindISSRet indISSRet = iirSim;
  rtl::Currency vISSRet;
  TpcnindISS indISS = iiExigivel;
  std::string cServico;
  int cMun = 0;
  int cPais = 0;
  std::string nProcesso;
  dfe::TindIncentivo indIncentivo = dfe::iiSim;
};

// ICMS due to the destination state in sales to final consumers of another state.
struct TICMSUFDest {
  rtl::Currency vBCUFDest;
  rtl::Currency vBCFCPUFDest;
  rtl::Currency pFCPUFDest;
  rtl::Currency pICMSUFDest;
  rtl::Currency pICMSInter;
  rtl::Currency pICMSInterPart;
  rtl::Currency vFCPUFDest;
  rtl::Currency vICMSUFDest;
  rtl::Currency vICMSUFRemet;
};

struct TImposto {
  rtl::Currency vTotTrib;
  TICMS ICMS;
  TGrupoOpcional<TIPI> IPI;
  TII II;
  TPIS PIS;
  TGrupoOpcional<TPISST> PISST;
  TCOFINS COFINS;
  TGrupoOpcional<TCOFINSST> COFINSST;
  TGrupoOpcional<TISSQN> ISSQN;
  TGrupoOpcional<TICMSUFDest> ICMSUFDest;
  TGrupoOpcional<TgIS> ISel;  // element IS
  TGrupoOpcional<TIBSCBS> IBSCBS;
};

}  // namespace nfe

// The groups that follow the items of an NF-e/NFC-e: totals, transport (carrier, vehicle,
// trailers, volumes with their seals), billing, payments with the change, additional
// information, export, purchase and the sugar-cane supply. Plain data owned by TNFe (nfe.h);
// the totals are filled by the caller, never computed here. The groups few notes carry
// (ISSQNtot, retTrib, IBSCBSTot, the carrier, its withholding and vehicle) are TGrupoOpcional.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/grupo_opcional.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

// ---- Totals --------------------------------------------------------------------------------

struct TICMSTot {
  rtl::Currency vBC;
  rtl::Currency vICMS;
  rtl::Currency vICMSDeson;
  rtl::Currency vFCPUFDest;
  rtl::Currency vICMSUFDest;
  rtl::Currency vICMSUFRemet;
  rtl::Currency vFCP;
  rtl::Currency vBCST;
  rtl::Currency vST;
  rtl::Currency vFCPST;
  rtl::Currency vFCPSTRet;
  rtl::Currency vProd;
  rtl::Currency vFrete;
  rtl::Currency vSeg;
  rtl::Currency vDesc;
  rtl::Currency vII;
  rtl::Currency vIPI;
  rtl::Currency vIPIDevol;
  rtl::Currency vPIS;
  rtl::Currency vCOFINS;
  rtl::Currency vOutro;
  rtl::Currency vNF;
  rtl::Currency vTotTrib;
  rtl::Currency vICMSMono;
  rtl::Currency vICMSMonoReten;
  rtl::Currency vICMSMonoRet;
  rtl::Currency qBCMono;
  rtl::Currency qBCMonoReten;
  rtl::Currency qBCMonoRet;
};

struct TISSQNtot {
  rtl::Currency vServ;
  rtl::Currency vBC;
  rtl::Currency vISS;
  rtl::Currency vPIS;
  rtl::Currency vCOFINS;
  rtl::TDateTime dCompet = 0;
  rtl::Currency vDeducao;
  rtl::Currency vOutro;
  rtl::Currency vDescIncond;
  rtl::Currency vDescCond;
  rtl::Currency vISSRet;
  dfe::TRegTribISSQN cRegTrib = dfe::RTISSMicroempresaMunicipal;
};

struct TretTrib {
  rtl::Currency vRetPIS;
  rtl::Currency vRetCOFINS;
  rtl::Currency vRetCSLL;
  rtl::Currency vBCIRRF;
  rtl::Currency vIRRF;
  rtl::Currency vBCRetPrev;
  rtl::Currency vRetPrev;
};

struct TTotal {
  TICMSTot ICMSTot;
  TGrupoOpcional<TISSQNtot> ISSQNtot;
  TGrupoOpcional<TretTrib> retTrib;
  TISTot ISTot;
  TGrupoOpcional<TIBSCBSTot> IBSCBSTot;
  double vNFTot = 0;  // vNF plus the taxes charged on top of it (IBS, CBS and IS)
};

// ---- Transport -----------------------------------------------------------------------------

struct TTransporta {
  std::string CNPJCPF;
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

// ICMS withheld on the transport service.
struct TretTransp {
  rtl::Currency vServ;
  rtl::Currency vBCRet;
  rtl::Currency pICMSRet;
  rtl::Currency vICMSRet;
  std::string CFOP;
  int cMunFG = 0;
};

// The fields that veicTransp and reboque share, for code that handles both.
struct TVeiculo {
  std::string placa;
  std::string UF;
  std::string RNTC;
};
struct TveicTransp : TVeiculo {};
struct TReboqueCollectionItem : TVeiculo {};
using TReboqueCollection = rtl::TOwnedCollection<TReboqueCollectionItem>;

struct TLacresCollectionItem {
  std::string nLacre;
};
using TLacresCollection = rtl::TOwnedCollection<TLacresCollectionItem>;

struct TVolCollectionItem {
  int64_t qVol = 0;  // up to 15 digits
  std::string esp;
  std::string marca;
  std::string nVol;
  rtl::Currency pesoL;  // kg
  rtl::Currency pesoB;  // kg
  TLacresCollection Lacres;
};
using TVolCollection = rtl::TOwnedCollection<TVolCollectionItem>;

struct TTransp {
  TpcnModalidadeFrete modFrete = mfContaEmitente;
  TGrupoOpcional<TTransporta> Transporta;
  TGrupoOpcional<TretTransp> retTransp;
  TGrupoOpcional<TveicTransp> veicTransp;
  TVolCollection Vol;
  TReboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
};

// ---- Billing and payments ------------------------------------------------------------------

struct TFat {
  std::string nFat;
  rtl::Currency vOrig;
  rtl::Currency vDesc;
  rtl::Currency vLiq;
};

struct TDupCollectionItem {
  std::string nDup;
  rtl::TDateTime dVenc = 0;
  rtl::Currency vDup;
};
using TDupCollection = rtl::TOwnedCollection<TDupCollectionItem>;

struct TCobr {
  TFat Fat;
  TDupCollection Dup;
};

// detPag. tBand starts at bcNaoInformado (no brand given), since 0 is bcVisa.
struct TpagCollectionItem {
  TpcnIndicadorPagamento indPag = ipNenhum;
  TpcnFormaPagamento tPag = fpDinheiro;
  std::string xPag;
  rtl::Currency vPag;
  dfe::TtpIntegra tpIntegra = dfe::tiNaoInformado;
  std::string CNPJ;
  TpcnBandeiraCartao tBand = bcNaoInformado;
  std::string cAut;
  rtl::TDateTime dPag = 0;
  std::string CNPJPag;
  std::string UFPag;
  std::string CNPJReceb;
  std::string idTermPag;
};

// pag: the payments and the change given back. Copying copies vTroco with the items.
struct TpagCollection : rtl::TOwnedCollection<TpagCollectionItem> {
  rtl::Currency vTroco;

  // Hides the base's Assign, which would leave vTroco behind.
  void Assign(const TpagCollection& source) { *this = source; }
};

// ---- Additional information, export, purchase, sugar cane ----------------------------------

struct TobsContCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TobsContCollection = rtl::TOwnedCollection<TobsContCollectionItem>;

struct TobsFiscoCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TobsFiscoCollection = rtl::TOwnedCollection<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem {
  std::string nProc;
  TpcnIndicadorProcesso indProc = ipSEFAZ;
  TtpAto tpAto = taNenhum;
};
using TprocRefCollection = rtl::TOwnedCollection<TprocRefCollectionItem>;

struct TInfAdic {
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

// UFembarq and xLocEmbarq before layout 3.10, the other three from it.
struct TExporta {
  std::string UFembarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

// infSolicNFF: the request of a note issued through the tax office's simplified application.
struct TinfSolicNFF {
  std::string xSolic;
};

struct TCompra {
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

struct TForDiaCollectionItem {
  int dia = 0;
  double qtde = 0;  // up to 10 decimals, like the month's totals
};
using TForDiaCollection = rtl::TOwnedCollection<TForDiaCollectionItem>;

struct TDeducCollectionItem {
  std::string xDed;
  rtl::Currency vDed;
};
using TDeducCollection = rtl::TOwnedCollection<TDeducCollectionItem>;

struct Tcana {
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;
  double qTotMes = 0;
  double qTotAnt = 0;
  double qTotGer = 0;
  TDeducCollection deduc;
  rtl::Currency vFor;
  rtl::Currency vTotDed;
  rtl::Currency vLiqFor;
};

}  // namespace nfe

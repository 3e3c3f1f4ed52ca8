// The items of an NF-e/NFC-e (det): the product with the details that only some products
// carry (import declarations, NVE codes, export, batches, new vehicles, medicines, weapons,
// fuel, presumed credits), the item observations, the item's taxes (nfe_imposto.h) and the
// document it refers to. Plain data owned by TNFe (nfe.h); every list is present from
// construction, and so is every group but those few items carry (infProdNFF, infProdEmb,
// veicProd, comb, the observations and the referenced document), which are TGrupoOpcional:
// created on first non-const access.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/grupo_opcional.h"
#include "fiscal/nfe/model/nfe_imposto.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

struct TNVECollectionItem {
  std::string NVE;
};
using TNVECollection = rtl::TOwnedCollection<TNVECollectionItem>;

struct TAdiCollectionItem {
  int nAdicao = 0;
  int nSeqAdi = 0;
  std::string cFabricante;
  rtl::Currency vDescDI;
  std::string nDraw;
};
using TAdiCollection = rtl::TOwnedCollection<TAdiCollectionItem>;

// DI: one import declaration.
struct TDICollectionItem {
  std::string nDi;
  rtl::TDateTime dDi = 0;
  std::string xLocDesemb;
  std::string UFDesemb;
  rtl::TDateTime dDesemb = 0;
  TpcnTipoViaTransp tpViaTransp = tvMaritima;
  rtl::Currency vAFRMM;
  TpcnTipoIntermedio tpIntermedio = tiContaPropria;
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
using TDICollection = rtl::TOwnedCollection<TDICollectionItem>;

struct TdetExportCollectionItem {
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  rtl::Currency qExport;
};
using TdetExportCollection = rtl::TOwnedCollection<TdetExportCollectionItem>;

struct TRastroCollectionItem {
  std::string nLote;
  rtl::Currency qLote;
  rtl::TDateTime dFab = 0;
  rtl::TDateTime dVal = 0;
  std::string cAgreg;
};
using TRastroCollection = rtl::TOwnedCollection<TRastroCollectionItem>;

// veicProd: a new vehicle. The codes are kept as the layout writes them.
struct TveicProd {
  TpcnTipoOperacao tpOP = toVendaConcessionaria;
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  std::string tpComb;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int anoMod = 0;
  int anoFab = 0;
  std::string tpPint;
  int tpVeic = 0;
  int espVeic = 0;
  std::string VIN;  // "R" restamped, "N" normal
  TpcnCondicaoVeiculo condVeic = cvAcabado;
  std::string cMod;
  std::string cCorDENATRAN;
  int lota = 0;
  int tpRest = 0;

  // The printed text of tpComb read as an integer ("02" and "2" give "02 - GASOLINA"); a code
  // outside 1 to 18, or a text that is not a number, gives tpComb itself.
  std::string CombDescricao() const;
};

// med. From layout 4.00 the batch goes in rastro; nLote to dVal serve the older layouts.
struct TMedCollectionItem {
  std::string cProdANVISA;
  std::string xMotivoIsencao;
  std::string nLote;
  rtl::Currency qLote;
  rtl::TDateTime dFab = 0;
  rtl::TDateTime dVal = 0;
  rtl::Currency vPMC;
};
using TMedCollection = rtl::TOwnedCollection<TMedCollectionItem>;

struct TArmaCollectionItem {
  TpcnTipoArma tpArma = taUsoPermitido;
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
using TArmaCollection = rtl::TOwnedCollection<TArmaCollectionItem>;

struct TCIDE {
  rtl::Currency qBCProd;
  rtl::Currency vAliqProd;
  rtl::Currency vCIDE;
};

struct TICMSComb {
  rtl::Currency vBCICMS;
  rtl::Currency vICMS;
  rtl::Currency vBCICMSST;
  rtl::Currency vICMSST;
};

struct TICMSInter {
  rtl::Currency vBCICMSSTDest;
  rtl::Currency vICMSSTDest;
};

struct TICMSCons {
  rtl::Currency vBCICMSSTCons;
  rtl::Currency vICMSSTCons;
  std::string UFcons;
};

// encerrante: pump meter readings.
struct Tencerrante {
  int nBico = 0;
  int nBomba = 0;
  int nTanque = 0;
  rtl::Currency vEncIni;
  rtl::Currency vEncFin;
};

struct TorigCombCollectionItem {
  TindImport indImport = iiNacional;
  int cUFOrig = 0;
  rtl::Currency pOrig;
};
using TorigCombCollection = rtl::TOwnedCollection<TorigCombCollectionItem>;

// comb: fuel.
struct TComb {
  int cProdANP = 0;
  rtl::Currency pMixGN;
  std::string descANP;
  rtl::Currency pGLP;
  rtl::Currency pGNn;
  rtl::Currency pGNi;
  rtl::Currency vPart;
  std::string CODIF;
  rtl::Currency qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
  rtl::Currency pBio;
  TorigCombCollection origComb;
};

// gCred.
struct TCredPresumidoCollectionItem {
  std::string cCredPresumido;
  double pCredPresumido = 0;
  double vCredPresumido = 0;
};
using TCredPresumidoCollection = rtl::TOwnedCollection<TCredPresumidoCollectionItem>;

// infProdNFF: the tax office's product code of a note issued by its simplified application.
struct TinfProdNFF {
  std::string cProdFisco;
  std::string cOperNFF;
};

// infProdEmb: the packaging of the product.
struct TinfProdEmb {
  std::string xEmb;
  rtl::Currency qVolEmb;
  std::string uEmb;
};

// prod.
struct TProd {
  std::string cProd;
  int nItem = 0;  // the det element's nItem; the caller numbers the items from 1
  std::string cEAN;
  std::string cBarra;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;
  std::string uCom;
  rtl::Currency qCom;
  double vUnCom = 0;  // up to 10 decimals
  rtl::Currency vProd;
  std::string cEANTrib;
  std::string cBarraTrib;
  std::string uTrib;
  rtl::Currency qTrib;
  double vUnTrib = 0;
  rtl::Currency vFrete;
  rtl::Currency vSeg;
  rtl::Currency vDesc;
  rtl::Currency vOutro;
  TpcnIndicadorTotal IndTot = itSomaTotalNFe;
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TRastroCollection rastro;
  TGrupoOpcional<TinfProdNFF> infProdNFF;
  TGrupoOpcional<TinfProdEmb> infProdEmb;
  TGrupoOpcional<TveicProd> veicProd;
  TMedCollection med;
  TArmaCollection arma;
  TGrupoOpcional<TComb> comb;
  std::string nRECOPI;
  std::string nFCI;
  std::string CEST;
  TpcnIndEscala indEscala = ieNenhum;  // the third member: no indication
  std::string CNPJFab;
  std::string cBenef;
  TCredPresumidoCollection CredPresumido;
  dfe::TIndicadorEx indBemMovelUsado = dfe::tieNenhum;
  dfe::TTpCredPresIBSZFM tpCredPresIBSZFM = dfe::tcpNenhum;
};

// obsCont and obsFisco of an item.
struct TobsItem {
  std::string xCampo;
  std::string xTexto;
};

// det. pDevol and vIPIDevol form impostoDevol.
struct TDetCollectionItem {
  TProd Prod;
  TImposto Imposto;
  rtl::Currency pDevol;
  rtl::Currency vIPIDevol;
  std::string infAdProd;
  TGrupoOpcional<TobsItem> obsCont;
  TGrupoOpcional<TobsItem> obsFisco;
  rtl::Currency vItem;
  TGrupoOpcional<TDFeReferenciado> DFeReferenciado;
};
using TDetCollection = rtl::TOwnedCollection<TDetCollectionItem>;

}  // namespace nfe

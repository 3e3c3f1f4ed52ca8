// The transport modal groups of the CT-e: road (rodo), road of the CT-e OS (rodoOS), air
// (aereo), waterway (aquav), rail (ferrov), pipeline (duto) and multimodal, with the seal and
// dangerous-goods lists that the document groups share. infCTeNorm owns one of each; the
// simplified CT-e's infModal owns its own rodo, aereo and aquav. ide.modal says which one a
// document uses. Plain data; every value starts empty, zero or at its enumeration's first
// member.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/cte/conversao_cte.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace cte {

// ---- Shared lists ----------------------------------------------------------------------------

// A seal: of a transport or cargo unit, of the road modal, of a waterway container.
struct TLacreCollectionItem {
  std::string nLacre;
};
using TLacreCollection = rtl::TOwnedCollection<TLacreCollectionItem>;

// A dangerous good: infCTeNorm.peri and aereo.peri.
struct TPeriCollectionItem {
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;
  std::string qVolTipo;
  std::string pontoFulgor;
  std::string qTotEmb;
  TpUniMed uniAP = umKG;
};
using TPeriCollection = rtl::TOwnedCollection<TPeriCollectionItem>;

// ---- Road --------------------------------------------------------------------------------------

struct TEmiOCC {
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string UF;
  std::string fone;
};

// A collection order.
struct TOccCollectionItem {
  std::string serie;
  int nOcc = 0;
  rtl::TDateTime dEmi = 0;
  TEmiOCC emiOcc;
};
using TOccCollection = rtl::TOwnedCollection<TOccCollectionItem>;

// A toll voucher.
struct TValePedCollectionItem {
  std::string CNPJForn;
  std::string nCompra;
  std::string CNPJPg;
  rtl::Currency vValePed;
};
using TValePedCollection = rtl::TOwnedCollection<TValePedCollectionItem>;

// Owner of a road vehicle not owned by the carrier.
struct TProp {
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  dfe::TtpProp tpProp = dfe::tpTACAgregado;
};

struct TVeicCollectionItem {
  std::string cInt;
  std::string RENAVAM;
  std::string placa;
  int tara = 0;   // kg
  int capKG = 0;  // kg
  int capM3 = 0;  // m³
  TpcteTipoPropriedade tpProp = tpProprio;
  TpcteTipoVeiculo tpVeic = tvTracao;
  dfe::TTipoRodado tpRod = dfe::trNaoAplicavel;
  dfe::TTipoCarroceria tpCar = dfe::tcNaoAplicavel;
  std::string UF;
  TProp Prop;
};
using TVeicCollection = rtl::TOwnedCollection<TVeicCollectionItem>;

struct TMotoCollectionItem {
  std::string xNome;
  std::string CPF;
};
using TMotoCollection = rtl::TOwnedCollection<TMotoCollectionItem>;

struct TRodo {
  std::string RNTRC;
  rtl::TDateTime dPrev = 0;
  TpcteLotacao lota = ltNao;
  std::string CIOT;
  TOccCollection occ;
  TValePedCollection valePed;
  TVeicCollection veic;
  TLacreCollection lacRodo;
  TMotoCollection moto;
};

// ---- Road of the CT-e OS -------------------------------------------------------------------

struct TPropOS {
  std::string CNPJCPF;
  std::string TAF;
  std::string NroRegEstadual;
  std::string xNome;
  std::string IE;
  std::string UF;
  dfe::TtpProp tpProp = dfe::tpTACAgregado;
};

// One vehicle, where the CT-e's road modal has a list.
struct TVeicOS {
  std::string placa;
  std::string RENAVAM;
  TPropOS prop;
  std::string UF;
};

struct TinfFretamento {
  TtpFretamento tpFretamento = tfNenhum;
  rtl::TDateTime dhViagem = 0;
  dfe::TFusoLido dhViagemFuso;  // the offset dhViagem was read with
};

struct TRodoOS {
  std::string TAF;
  std::string NroRegEstadual;
  TVeicOS veic;
  TinfFretamento infFretamento;
};

// ---- Air ---------------------------------------------------------------------------------------

struct TTarifa {
  std::string CL;
  std::string cTar;
  rtl::Currency vTar;
};

struct TpInfManuCollectionItem {
  TpInfManu nInfManu = imCEEAV;
};
using TpInfManuCollection = rtl::TOwnedCollection<TpInfManuCollectionItem>;

struct TNatCarga {
  std::string xDime;
  TpInfManuCollection cinfManu;
  std::string cIMP;
};

struct TAereo {
  int nMinu = 0;
  std::string nOCA;
  rtl::TDateTime dPrevAereo = 0;
  std::string xLAgEmi;
  std::string IdT;
  TTarifa tarifa;
  TNatCarga natCarga;
  TPeriCollection peri;
};

// ---- Waterway ----------------------------------------------------------------------------------

struct TBalsaCollectionItem {
  std::string xBalsa;
};
using TBalsaCollection = rtl::TOwnedCollection<TBalsaCollectionItem>;

struct TInfNFAquavCollectionItem {
  std::string serie;
  std::string nDoc;
  double unidRat = 0;
};
using TInfNFAquavCollection = rtl::TOwnedCollection<TInfNFAquavCollectionItem>;

struct TInfNFeAquavCollectionItem {
  std::string chave;
  double unidRat = 0;
};
using TInfNFeAquavCollection = rtl::TOwnedCollection<TInfNFeAquavCollectionItem>;

// Documents carried in a container.
struct TInfDocAquav {
  TInfNFAquavCollection infNF;
  TInfNFeAquavCollection infNFe;
};

// A container.
struct TdetContCollectionItem {
  std::string nCont;
  TLacreCollection Lacre;
  TInfDocAquav infDoc;
};
using TdetContCollection = rtl::TOwnedCollection<TdetContCollectionItem>;

struct TAquav {
  rtl::Currency vPrest;  // the AFRMM base
  rtl::Currency vAFRMM;
  std::string nBooking;
  std::string nCtrl;
  std::string xNavio;
  TBalsaCollection balsa;
  std::string nViag;
  TpcteDirecao direc = drNorte;
  std::string prtEmb;
  std::string prtTrans;
  std::string prtDest;
  dfe::TTipoNavegacao tpNav = dfe::tnInterior;
  std::string irin;
  TdetContCollection detCont;
};

// ---- Rail --------------------------------------------------------------------------------------

struct TTrafMut {
  TpcteTrafegoMutuo respFat = tmOrigem;
  TpcteTrafegoMutuo ferrEmi = tmOrigem;
  rtl::Currency vFrete;
  std::string chCTeFerroOrigem;
};

struct TEnderFerro {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
};

// A railway involved.
struct TFerroEnvCollectionItem {
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string xNome;
  TEnderFerro enderFerro;
};
using TFerroEnvCollection = rtl::TOwnedCollection<TFerroEnvCollectionItem>;

// A wagon; weights and capacity in tonnes.
struct TDetVagCollectionItem {
  int nVag = 0;
  rtl::Currency cap;
  std::string tpVag;
  rtl::Currency pesoR;
  rtl::Currency pesoBC;
};
using TDetVagCollection = rtl::TOwnedCollection<TDetVagCollectionItem>;

struct TFerrov {
  TpcteTipoTrafego tpTraf = ttProprio;
  TTrafMut trafMut;
  std::string fluxo;
  std::string idTrem;
  rtl::Currency vFrete;
  TFerroEnvCollection ferroEnv;
  TDetVagCollection detVag;
};

// ---- Pipeline and multimodal -------------------------------------------------------------------

struct TDuto {
  rtl::Currency vTar;
  rtl::TDateTime dIni = 0;
  rtl::TDateTime dFim = 0;
  TclassDuto classDuto = tcdNenhum;
  TtpContratacao tpContratacao = tcNenhum;  // gas pipeline only
  std::string codPontoEntrada;
  std::string codPontoSaida;
  std::string nContrato;
};

struct TMultimodal {
  std::string COTM;
  TpcnindNegociavel indNegociavel = inNaoNegociavel;
  std::string xSeg;
  std::string CNPJ;
  std::string nApol;
  std::string nAver;
};

}  // namespace cte

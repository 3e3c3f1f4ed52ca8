// The groups every CT-e model uses: identification (ide, with its takers, the states crossed
// and the government purchase), complement (compl, with the cargo flow, the delivery
// schedule and the observations), the parties (emit, toma, rem, exped, receb, dest, with
// their addresses and places) and the service value (vPrest with its components). Plain data
// owned by TCTe (cte.h); fields carry the layout's tag names. Every enumeration starts at its
// first member except where a default is written beside it.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace cte {

// ---- Addresses -------------------------------------------------------------------------------

// Address of a party (taker, sender, shipper, receiver, recipient).
struct TEndereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;  // IBGE, 7 digits
  std::string xMun;
  int CEP = 0;
  std::string UF;
  int cPais = 0;
  std::string xPais;
};

// The issuer's address; also the GTV-e's origem and destino.
struct TEnderEmit {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
  std::string fone;
};

// ---- Identification (ide) ---------------------------------------------------------------------

// Taker given by its role among the parties.
struct TToma03 {
  TpcteTomador Toma = tmRemetente;
};

// Taker that is none of the parties, with its own address.
struct TToma4 {
  TpcteTomador toma = tmRemetente;
  std::string CNPJCPF;  // digits only
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

struct TinfPercursoCollectionItem {
  std::string UFPer;
};
using TinfPercursoCollection = rtl::TOwnedCollection<TinfPercursoCollectionItem>;

// Government purchase of the tax reform, the NF-e's group (refDFe lists refDFeAnt keys).
using TrefDFeCollectionItem = nfe::TrefDFeAntCollectionItem;
using TrefDFeCollection = nfe::TrefDFeAntCollection;
using TgCompraGovReduzido = nfe::TgCompraGovReduzido;

// The *Fuso fields keep the UTC offset each date-time was read with, so that a document read
// is written back stating the same instants; one built here has none and gets the offset the
// writer is configured with.
struct TIde {
  int cUF = 0;
  int cCT = 0;
  int CFOP = 0;
  std::string natOp;
  TpcteFormaPagamento forPag = fpPago;
  int modelo = 0;  // 57, 64, 67
  int serie = 0;
  int nCT = 0;
  rtl::TDateTime dhEmi = 0;
  dfe::TRUViTipoImpressao tpImp = dfe::tiSemGeracao;
  dfe::TRUViTipoEmissao tpEmis = dfe::teNormal;
  int cDV = 0;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  TpcteTipoCTe tpCTe = tcNormal;
  dfe::TRUViProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  std::string verProc;
  dfe::TIndicador indGlobalizado = dfe::tiNao;  // not the first member
  std::string refCTe;
  int cMunEnv = 0;
  std::string xMunEnv;
  std::string UFEnv;
  dfe::TModal modal = dfe::mdRodoviario;
  TpcteTipoServico tpServ = tsNormal;
  int cMunIni = 0;
  std::string xMunIni;
  std::string UFIni;
  int cMunFim = 0;
  std::string xMunFim;
  std::string UFFim;
  TpcteRetira retira = rtSim;
  std::string xDetRetira;
  dfe::TindIEDest indIEToma = dfe::inContribuinte;
  rtl::TDateTime dhSaidaOrig = 0;
  rtl::TDateTime dhChegadaDest = 0;
  TToma03 toma03;
  TToma4 toma4;
  TinfPercursoCollection infPercurso;
  rtl::TDateTime dhCont = 0;
  std::string xJust;
  TgCompraGovReduzido gCompraGov;
  dfe::TFusoLido dhEmiFuso;
  dfe::TFusoLido dhSaidaOrigFuso;
  dfe::TFusoLido dhChegadaDestFuso;
  dfe::TFusoLido dhContFuso;
};

// ---- Complement (compl) -----------------------------------------------------------------------

struct TPassCollectionItem {
  std::string xPass;
};
using TPassCollection = rtl::TOwnedCollection<TPassCollectionItem>;

struct TFluxo {
  std::string xOrig;
  TPassCollection pass;
  std::string xDest;
  std::string xRota;
};

struct TSemData {
  TpcteTipoDataPeriodo tpPer = tdSemData;
};

struct TComData {
  TpcteTipoDataPeriodo tpPer = tdSemData;
  rtl::TDateTime dProg = 0;
};

struct TNoPeriodo {
  TpcteTipoDataPeriodo tpPer = tdSemData;
  rtl::TDateTime dIni = 0;
  rtl::TDateTime dFim = 0;
};

struct TSemHora {
  TpcteTipoHorarioIntervalo tpHor = thSemHorario;
};

struct TComHora {
  TpcteTipoHorarioIntervalo tpHor = thSemHorario;
  rtl::TDateTime hProg = 0;
};

struct TNoInter {
  TpcteTipoHorarioIntervalo tpHor = thSemHorario;
  rtl::TDateTime hIni = 0;
  rtl::TDateTime hFim = 0;
};

// Delivery schedule: TipoData picks one of the three date groups and TipoHora one of the three
// time groups; all six always exist.
struct TEntrega {
  TpcteTipoDataPeriodo TipoData = tdSemData;
  TpcteTipoHorarioIntervalo TipoHora = thSemHorario;
  TSemData semData;
  TComData comData;
  TNoPeriodo noPeriodo;
  TSemHora semHora;
  TComHora comHora;
  TNoInter noInter;
};

// One free field, of the taxpayer (ObsCont) or of the tax authority (ObsFisco).
struct TObsContCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TObsContCollection = rtl::TOwnedCollection<TObsContCollectionItem>;

struct TCompl {
  std::string xCaracAd;
  std::string xCaracSer;
  std::string xEmi;
  TFluxo fluxo;
  TEntrega Entrega;
  std::string origCalc;
  std::string destCalc;
  std::string xObs;
  TObsContCollection ObsCont;
  TObsContCollection ObsFisco;
};

// ---- Parties ----------------------------------------------------------------------------------

struct TEmit {
  std::string CNPJ;
  std::string IE;
  std::string IEST;
  std::string xNome;
  std::string xFant;
  TEnderEmit enderEmit;
  TCRT CRT = crtNenhum;
  std::string ISUFEmit;
};

// The taker given in full (CT-e OS and simplified CT-e).
struct TToma {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
  TpcteTomador Toma = tmRemetente;
  dfe::TindIEDest indIEToma = dfe::inContribuinte;
  std::string ISUF;
};

// Pick-up place of the sender.
struct TLocColeta {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
};

struct TRem {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderReme;
  std::string email;
  TLocColeta locColeta;
};

struct TExped {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderExped;
  std::string email;
};

struct TReceb {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderReceb;
  std::string email;
};

// Delivery place of the recipient.
struct TLocEnt {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  std::string UF;
};

struct TDest {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  std::string ISUF;
  TEndereco enderDest;
  std::string email;
  TLocEnt locEnt;
};

// ---- Service value (vPrest) -------------------------------------------------------------------

// A component of a service value (vPrest.Comp, and det.Comp of the simplified CT-e).
struct TCompCollectionItem {
  std::string xNome;
  rtl::Currency vComp;
};
using TCompCollection = rtl::TOwnedCollection<TCompCollectionItem>;

struct TVPrest {
  rtl::Currency vTPrest;
  rtl::Currency vRec;
  TCompCollection Comp;
};

}  // namespace cte

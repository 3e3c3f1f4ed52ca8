// TMDFe: one electronic cargo manifest (model 58) in memory: every group of the manifest XML
// has a struct here, every repeated group an owned collection, every field a member named
// after its tag (Ide stands for ide, modelo for mod). All four modal groups always exist;
// Ide.modal says which one the manifest uses. New values are empty, zero, not-set dates (0)
// and the first member of their enumeration, except where a member states another. Plain
// data with no behaviour: the writer, reader, INI interchange, rules and printout work on
// it. Copying copies everything. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_base.h"  // TSignature
#include "fiscal/mdfe/conversao_mdfe.h"
#include "fiscal/nfe/model/proc_dfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace mdfe {

inline constexpr const char* kNamespaceMDFe = "http://www.portalfiscal.inf.br/mdfe";

// ---- Shared lists ----------------------------------------------------------------------------

struct TlacresCollectionItem {
  std::string nLacre;
};
// The seals of the manifest, of the road vehicle, of transport and of cargo units.
using TlacresCollection = rtl::TOwnedCollection<TlacresCollectionItem>;

struct TPeriCollectionItem {
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;
  std::string qVolTipo;
};
using TPeriCTeCollection = rtl::TOwnedCollection<TPeriCollectionItem>;

struct TinfUnidCargaCollectionItem {
  dfe::TUnidCarga tpUnidCarga = dfe::ucContainer;
  std::string idUnidCarga;
  TlacresCollection lacUnidCarga;
  double qtdRat = 0;
};
using TinfUnidCargaCollection = rtl::TOwnedCollection<TinfUnidCargaCollectionItem>;

struct TinfUnidTranspCollectionItem {
  dfe::TUnidTransp tpUnidTransp = dfe::utRodoTracao;
  std::string idUnidTransp;
  TlacresCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};
using TinfUnidTranspCTeCollection = rtl::TOwnedCollection<TinfUnidTranspCollectionItem>;

// ---- Identification, issuer --------------------------------------------------------------------

struct TinfMDFe {
  std::string Id;     // "MDFe" + the 44-digit key
  double versao = 0;  // 3 for "3.00"
};

struct TinfMunCarregaCollectionItem {
  int cMunCarrega = 0;
  std::string xMunCarrega;
};
using TinfMunCarregaCollection = rtl::TOwnedCollection<TinfMunCarregaCollectionItem>;

struct TinfPercursoCollectionItem {
  std::string UFPer;
};
using TinfPercursoCollection = rtl::TOwnedCollection<TinfPercursoCollectionItem>;

struct TIde {
  int cUF = 0;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  TTpEmitenteMDFe tpEmit = teTransportadora;
  TTransportadorMDFe tpTransp = ttNenhum;
  std::string modelo;
  int serie = 0;
  int nMDF = 0;
  int cMDF = 0;
  int cDV = 0;
  TModalMDFe modal = moRodoviario;
  rtl::TDateTime dhEmi = 0;
  dfe::TRUViTipoEmissao tpEmis = dfe::teNormal;
  dfe::TRUViProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  std::string verProc;
  std::string UFIni;
  std::string UFFim;
  TinfMunCarregaCollection infMunCarrega;
  TinfPercursoCollection infPercurso;
  rtl::TDateTime dhIniViagem = 0;
  dfe::TIndicador indCanalVerde = dfe::tiNao;
  dfe::TIndicador indCarregaPosterior = dfe::tiNao;
  // The offsets the two date-times were read with, written back while they are unchanged.
  dfe::TFusoLido dhEmiFuso;
  dfe::TFusoLido dhIniViagemFuso;
};

struct TenderEmit {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int cMun = 0;
  std::string xMun;
  int CEP = 0;
  std::string UF;
  std::string fone;
  std::string email;
};

struct Temit {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  TenderEmit enderEmit;
};

// ---- Road modal --------------------------------------------------------------------------------

struct TinfCIOTCollectionItem {
  std::string CIOT;
  std::string CNPJCPF;
};
using TinfCIOTCollection = rtl::TOwnedCollection<TinfCIOTCollectionItem>;

struct TinfContrato {
  std::string NroContrato;
  double vContratoGlobal = 0;
};

struct TinfContratanteCollectionItem {
  std::string xNome;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  TinfContrato infContrato;
};
using TinfContratanteCollection = rtl::TOwnedCollection<TinfContratanteCollectionItem>;

struct TdispCollectionItem {
  std::string CNPJForn;
  std::string CNPJPg;  // a CPF also goes here
  std::string nCompra;
  double vValePed = 0;
  TtpValePed tpValePed = tvpNenhum;
};
using TdispCollection = rtl::TOwnedCollection<TdispCollectionItem>;

struct TvalePed {
  TdispCollection disp;
  TcategCombVeic categCombVeic = tcNenhum;
};

struct TCompCollectionItem {
  TComp tpComp = tcValePedagio;
  double vComp = 0;
  std::string xComp;
};
using TCompCollection = rtl::TOwnedCollection<TCompCollectionItem>;

struct TInfPrazoCollectionItem {
  int nParcela = 0;
  rtl::TDateTime dVenc = 0;
  double vParcela = 0;
};
using TInfPrazoCollection = rtl::TOwnedCollection<TInfPrazoCollectionItem>;

struct TinfBanc {
  std::string codBanco;
  std::string codAgencia;
  std::string CNPJIPEF;
  std::string PIX;
};

struct TinfPagCollectionItem {
  std::string xNome;
  std::string CNPJCPF;
  std::string idEstrangeiro;
  TCompCollection Comp;
  double vContrato = 0;
  dfe::TIndicador indAltoDesemp = dfe::tiNao;
  TIndPag indPag = ipVista;
  double vAdiant = 0;
  dfe::TIndicador indAntecipaAdiant = dfe::tiNao;
  TInfPrazoCollection infPrazo;
  TtpAntecip tpAntecip = taNenhum;
  TinfBanc infBanc;
};
using TinfPagCollection = rtl::TOwnedCollection<TinfPagCollectionItem>;

struct TinfANTT {
  std::string RNTRC;
  TinfCIOTCollection infCIOT;
  TinfContratanteCollection infContratante;
  TvalePed valePed;  // the agency's vouchers, apart from Trodo::valePed
  TinfPagCollection infPag;
};

struct Tprop {
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  dfe::TtpProp tpProp = dfe::tpTACAgregado;
};

struct TcondutorCollectionItem {
  std::string xNome;
  std::string CPF;
};
using TcondutorCollection = rtl::TOwnedCollection<TcondutorCollectionItem>;

struct TveicTracao {
  std::string cInt;
  std::string placa;
  std::string RENAVAM;
  int tara = 0;
  int capKG = 0;
  int capM3 = 0;
  Tprop prop;
  TcondutorCollection condutor;
  dfe::TTipoRodado tpRod = dfe::trNaoAplicavel;
  dfe::TTipoCarroceria tpCar = dfe::tcNaoAplicavel;
  std::string UF;
};

struct TveicReboqueCollectionItem {
  std::string cInt;
  std::string placa;
  std::string RENAVAM;
  int tara = 0;
  int capKG = 0;
  int capM3 = 0;
  Tprop prop;
  dfe::TTipoCarroceria tpCar = dfe::tcNaoAplicavel;
  std::string UF;
};
using TveicReboqueCollection = rtl::TOwnedCollection<TveicReboqueCollectionItem>;

struct Trodo {
  std::string RNTRC;  // layout 1.00
  std::string CIOT;   // layout 1.00
  TinfANTT infANTT;
  TveicTracao veicTracao;
  TveicReboqueCollection veicReboque;
  TvalePed valePed;  // layout 1.00
  std::string codAgPorto;
  TlacresCollection lacRodo;
};

// ---- Air, water and rail modals ------------------------------------------------------------------

struct Taereo {
  std::string nac;
  std::string matr;
  std::string nVoo;
  std::string cAerEmb;
  std::string cAerDes;
  rtl::TDateTime dVoo = 0;
};

struct TinfTermCarregCollectionItem {
  std::string cTermCarreg;
  std::string xTermCarreg;
};
struct TinfTermDescarregCollectionItem {
  std::string cTermDescarreg;
  std::string xTermDescarreg;
};
struct TinfEmbCombCollectionItem {
  std::string cEmbComb;
  std::string xBalsa;
};
struct TinfUnidCargaVaziaCollectionItem {
  std::string idUnidCargaVazia;
  dfe::TUnidCarga tpUnidCargaVazia = dfe::ucContainer;
};
struct TinfUnidTranspVaziaCollectionItem {
  std::string idUnidTranspVazia;
  dfe::TUnidTransp tpUnidTranspVazia = dfe::utRodoTracao;
};

struct Taquav {
  std::string CNPJAgeNav;
  std::string irin;
  std::string tpEmb;
  std::string cEmbar;
  std::string xEmbar;
  std::string nViagem;
  std::string cPrtEmb;
  std::string cPrtDest;
  std::string prtTrans;
  dfe::TTipoNavegacao tpNav = dfe::tnInterior;
  rtl::TOwnedCollection<TinfTermCarregCollectionItem> infTermCarreg;
  rtl::TOwnedCollection<TinfTermDescarregCollectionItem> infTermDescarreg;
  rtl::TOwnedCollection<TinfEmbCombCollectionItem> infEmbComb;
  rtl::TOwnedCollection<TinfUnidCargaVaziaCollectionItem> infUnidCargaVazia;
  rtl::TOwnedCollection<TinfUnidTranspVaziaCollectionItem> infUnidTranspVazia;
  std::string MMSI;
};

struct TvagCollectionItem {
  double pesoBC = 0;
  double pesoR = 0;
  std::string tpVag;
  std::string serie;
  int nVag = 0;
  int nSeq = 0;
  double TU = 0;
};
using TvagCollection = rtl::TOwnedCollection<TvagCollectionItem>;

struct Tferrov {
  std::string xPref;
  rtl::TDateTime dhTrem = 0;
  std::string xOri;
  std::string xDest;
  int qVag = 0;
  TvagCollection vag;
  dfe::TFusoLido dhTremFuso;
};

// ---- Documents carried ---------------------------------------------------------------------------

struct TinfEntregaParcial {
  double qtdTotal = 0;
  double qtdParcial = 0;
};

struct TinfNFePrestParcialCollectionItem {
  std::string chNFe;
};

struct TinfCTeCollectionItem {
  std::string chCTe;
  std::string SegCodBarra;
  std::string indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
  TinfEntregaParcial infEntregaParcial;
  dfe::TIndicadorEx indPrestacaoParcial = dfe::tieNenhum;
  rtl::TOwnedCollection<TinfNFePrestParcialCollectionItem> infNFePrestParcial;
};
using TinfCTeCollection = rtl::TOwnedCollection<TinfCTeCollectionItem>;

struct TinfCTCollectionItem {
  std::string nCT;
  int serie = 0;
  int subser = 0;
  rtl::TDateTime dEmi = 0;
  double vCarga = 0;
  TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfCTCollection = rtl::TOwnedCollection<TinfCTCollectionItem>;

struct TinfNFeCollectionItem {
  std::string chNFe;
  std::string SegCodBarra;
  std::string indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
};
using TinfNFeCollection = rtl::TOwnedCollection<TinfNFeCollectionItem>;

struct TinfNFCollectionItem {
  std::string CNPJ;
  std::string UF;
  int nNF = 0;
  int serie = 0;
  rtl::TDateTime dEmi = 0;
  double vNF = 0;
  int PIN = 0;
  TinfUnidTranspCTeCollection infUnidTransp;
};
using TinfNFCollection = rtl::TOwnedCollection<TinfNFCollectionItem>;

struct TinfMDFeTranspCollectionItem {
  std::string chMDFe;
  std::string indReentrega;
  TinfUnidTranspCTeCollection infUnidTransp;
  TPeriCTeCollection peri;
};
using TinfMDFeTranspCollection = rtl::TOwnedCollection<TinfMDFeTranspCollectionItem>;

struct TinfMunDescargaCollectionItem {
  int cMunDescarga = 0;
  std::string xMunDescarga;
  TinfCTeCollection infCTe;
  TinfCTCollection infCT;
  TinfNFeCollection infNFe;
  TinfNFCollection infNF;
  TinfMDFeTranspCollection infMDFeTransp;
};
using TinfMunDescargaCollection = rtl::TOwnedCollection<TinfMunDescargaCollectionItem>;

struct TinfDoc {
  TinfMunDescargaCollection infMunDescarga;
};

// ---- Insurance, product, totals and the closing groups -----------------------------------------

struct TAverCollectionItem {
  std::string nAver;
};

struct TSegCollectionItem {
  TRspSegMDFe respSeg = rsEmitente;
  std::string CNPJCPF;  // the responsible party
  std::string xSeg;     // insurer
  std::string CNPJ;     // insurer
  std::string nApol;
  rtl::TOwnedCollection<TAverCollectionItem> aver;
};
using TSegCollection = rtl::TOwnedCollection<TSegCollectionItem>;

struct TinfLocal {
  int CEP = 0;
  double latitude = 0;
  double longitude = 0;
};

struct TprodPred {
  TCarga tpCarga = tcGranelSolido;
  std::string xProd;
  std::string cEAN;
  std::string NCM;
  TinfLocal infLocalCarrega;
  TinfLocal infLocalDescarrega;
};

struct Ttot {
  int qCTe = 0;
  int qCT = 0;
  int qNFe = 0;
  int qNF = 0;
  int qMDFe = 0;
  double vCarga = 0;
  dfe::TUnidMed cUnid = dfe::uM3;
  double qCarga = 0;
};

struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = rtl::TOwnedCollection<TautXMLCollectionItem>;

struct TinfAdic {
  std::string infAdFisco;
  std::string infCpl;
};

struct TinfRespTec {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

struct TinfMDFeSupl {
  std::string qrCodMDFe;
};

// The request for the authority to issue the manifest on the issuer's behalf.
struct TinfSolicNFF {
  std::string xSolic;
};

// The signature and authorisation provider (PAA) of a manifest it issued: its CNPJ and the
// issuer's RSA signature of the Id with the public key that checks it.
struct TinfPAA {
  std::string CNPJPAA;
  std::string SignatureValue;
  std::string Modulus;
  std::string Exponent;
};

// The connection data the authority adds to the mdfeProc it returns, kept as the texts read
// (dhConexao is a UTC date-time): none of them is ours to compute.
struct TmdfeProcConexao {
  std::string ipTransmissor;
  std::string nPortaCon;
  std::string dhConexao;
};

struct TProcInfraSA {
  std::string nProtDTe;
  rtl::TDateTime dhProt = 0;
};

struct TMDFe {
  // procMDFe carries "3.00", the namespace attribute, "mdfeProc" and "MDFe".
  TMDFe();

  TinfMDFe infMDFe;
  TIde Ide;
  Temit emit;
  Trodo rodo;
  Taereo aereo;
  Taquav aquav;
  Tferrov ferrov;
  TinfDoc infDoc;
  TSegCollection seg;
  Ttot tot;
  TlacresCollection lacres;
  TautXMLCollection autXML;
  TinfAdic infAdic;
  TinfRespTec infRespTec;
  TinfMDFeSupl infMDFeSupl;
  TprodPred prodPred;
  TinfSolicNFF infSolicNFF;
  TinfPAA infPAA;
  nfe::TProcDFe procMDFe;
  TmdfeProcConexao mdfeProc;
  dfe::TSignature signature;
};

}  // namespace mdfe

// The data of a normal or substitute CT-e and of a CT-e OS (infCTeNorm: cargo, documents
// carried, previous documents, insurance, dangerous goods, new vehicles, billing,
// substitution, global CT-e, linked services, the CT-e OS service with its referenced
// documents and linked GTV-e), the complement and annulment groups, the authorised parties,
// the technical contact and the supplement, the GTV-e's valuables, the simplified CT-e's
// services, modal and totals, and the linked payments. Plain data owned by TCTe (cte.h).
// TInfCarga, TCobr and TInfCteSub serve both infCTeNorm and the simplified CT-e's root
// groups, as separate objects. Every enumeration starts at its first member except
// TInfCteSub::indAlteraToma.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/cte/conversao_cte.h"
#include "fiscal/cte/model/cte_ide.h"
#include "fiscal/cte/model/cte_modais.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace cte {

// ---- Cargo -------------------------------------------------------------------------------------

struct TInfQCollectionItem {
  dfe::TUnidMed cUnid = dfe::uM3;
  std::string tpMed;
  rtl::Currency qCarga;
};
using TInfQCollection = rtl::TOwnedCollection<TInfQCollectionItem>;

struct TInfCarga {
  rtl::Currency vCarga;
  std::string proPred;
  std::string xOutCat;
  TInfQCollection infQ;
  rtl::Currency vCargaAverb;
};

// ---- Documents carried -------------------------------------------------------------------------

// A cargo unit of a document carried or of a transport unit.
struct TinfUnidCargaCollectionItem {
  dfe::TUnidCarga tpUnidCarga = dfe::ucContainer;
  std::string idUnidCarga;
  TLacreCollection lacUnidCarga;
  double qtdRat = 0;
};
using TinfUnidCargaCollection = rtl::TOwnedCollection<TinfUnidCargaCollectionItem>;

struct TinfUnidTranspCollectionItem {
  dfe::TUnidTransp tpUnidTransp = dfe::utRodoTracao;
  std::string idUnidTransp;  // plate, vessel...
  TLacreCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};
using TinfUnidTranspCollection = rtl::TOwnedCollection<TinfUnidTranspCollectionItem>;

// A paper invoice.
struct TInfNFCollectionItem {
  std::string nRoma;
  std::string nPed;
  TpcteModeloNF modelo = moNF011AAvulsa;
  std::string serie;
  std::string nDoc;
  rtl::TDateTime dEmi = 0;
  rtl::Currency vBC;
  rtl::Currency vICMS;
  rtl::Currency vBCST;
  rtl::Currency vST;
  rtl::Currency vProd;
  rtl::Currency vNF;
  int nCFOP = 0;
  rtl::Currency nPeso;
  std::string PIN;
  rtl::TDateTime dPrev = 0;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfNFCollection = rtl::TOwnedCollection<TInfNFCollectionItem>;

// An NF-e carried (infDoc.infNFe, and det.infNFe of the simplified CT-e).
struct TInfNFeCollectionItem {
  std::string chave;
  std::string PIN;
  rtl::TDateTime dPrev = 0;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfNFeCollection = rtl::TOwnedCollection<TInfNFeCollectionItem>;

struct TInfOutrosCollectionItem {
  TpcteTipoDocumento tpDoc = tdDeclaracao;
  std::string descOutros;
  std::string nDoc;
  rtl::TDateTime dEmi = 0;
  rtl::Currency vDocFisc;
  rtl::TDateTime dPrev = 0;
  TinfUnidTranspCollection infUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
};
using TInfOutrosCollection = rtl::TOwnedCollection<TInfOutrosCollectionItem>;

struct TInfDCeCollectionItem {
  std::string chave;
};
using TInfDCeCollection = rtl::TOwnedCollection<TInfDCeCollectionItem>;

struct TInfDoc {
  TInfNFCollection infNF;
  TInfNFeCollection infNFe;
  TInfOutrosCollection infOutros;
  TInfDCeCollection infDCe;
};

// ---- Previous transport documents --------------------------------------------------------------

struct TIdDocAntPapCollectionItem {
  TpcteTipoDocumentoAnterior tpDoc = daCTRC;
  std::string serie;
  std::string subser;
  std::string nDoc;
  rtl::TDateTime dEmi = 0;
};
using TIdDocAntPapCollection = rtl::TOwnedCollection<TIdDocAntPapCollectionItem>;

struct TIdDocAntEleCollectionItem {
  std::string chave;  // layout 2.00
  std::string chCTe;  // layouts 3.00 and 4.00
};
using TIdDocAntEleCollection = rtl::TOwnedCollection<TIdDocAntEleCollectionItem>;

struct TIdDocAntCollectionItem {
  TIdDocAntPapCollection idDocAntPap;
  TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = rtl::TOwnedCollection<TIdDocAntCollectionItem>;

struct TEmiDocAntCollectionItem {
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
  TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = rtl::TOwnedCollection<TEmiDocAntCollectionItem>;

struct TDocAnt {
  TEmiDocAntCollection emiDocAnt;
};

// ---- Insurance, new vehicles, billing ----------------------------------------------------------

struct TSegCollectionItem {
  TpcteRspSeg respSeg = rsRemetente;
  std::string xSeg;
  std::string nApol;
  std::string nAver;
  rtl::Currency vCarga;
};
using TSegCollection = rtl::TOwnedCollection<TSegCollectionItem>;

struct TVeicNovosCollectionItem {
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string cMod;
  rtl::Currency vUnit;
  rtl::Currency vFrete;
};
using TVeicNovosCollection = rtl::TOwnedCollection<TVeicNovosCollectionItem>;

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
  TFat fat;
  TDupCollection dup;
};

// ---- Substitution ------------------------------------------------------------------------------

// The referenced paper document of a taker that is an ICMS taxpayer.
struct TRefNF {
  std::string CNPJCPF;
  std::string modelo;
  int serie = 0;
  int subserie = 0;
  int nro = 0;
  rtl::Currency valor;
  rtl::TDateTime dEmi = 0;
};

struct TTomaICMS {
  std::string refNFe;
  TRefNF refNF;
  std::string refCte;
};

struct TTomaNaoICMS {
  std::string refCteAnu;
};

struct TInfCteSub {
  std::string chCte;
  std::string refCteAnu;
  TTomaICMS tomaICMS;
  TTomaNaoICMS tomaNaoICMS;
  dfe::TIndicador indAlteraToma = dfe::tiNao;  // not the first member
};

// ---- Global CT-e, linked services, the CT-e OS -------------------------------------------------

struct TInfGlobalizado {
  std::string xObs;
};

struct TInfCTeMultimodalCollectionItem {
  std::string chCTeMultimodal;
};
using TInfCTeMultimodalCollection = rtl::TOwnedCollection<TInfCTeMultimodalCollectionItem>;

struct TInfServVinc {
  TInfCTeMultimodalCollection infCTeMultimodal;
};

struct TInfServico {
  std::string xDescServ;
  rtl::Currency qCarga;
};

// A document referenced by a CT-e OS.
struct TinfDocRefCollectionItem {
  std::string nDoc;
  std::string serie;
  std::string subserie;
  rtl::TDateTime dEmi = 0;
  rtl::Currency vDoc;
  std::string chBPe;
};
using TinfDocRefCollection = rtl::TOwnedCollection<TinfDocRefCollectionItem>;

struct TinfGTVeCompCollectionItem {
  TtpComp tpComp = tcCustodia;
  rtl::Currency vComp;
  std::string xComp;
};
using TinfGTVeCompCollection = rtl::TOwnedCollection<TinfGTVeCompCollectionItem>;

// A GTV-e linked to the CT-e OS.
struct TinfGTVeCollectionItem {
  std::string chCTe;
  TinfGTVeCompCollection Comp;
};
using TinfGTVeCollection = rtl::TOwnedCollection<TinfGTVeCollectionItem>;

struct TInfCTeNorm {
  TInfCarga infCarga;
  TInfDoc infDoc;
  TDocAnt docAnt;
  TSegCollection seg;
  TRodo rodo;
  TRodoOS rodoOS;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
  TDuto duto;
  TMultimodal multimodal;
  TPeriCollection peri;
  TVeicNovosCollection veicNovos;
  TCobr cobr;
  TInfCteSub infCteSub;
  TInfGlobalizado infGlobalizado;
  TInfServVinc infServVinc;
  TInfServico infServico;
  TinfDocRefCollection infDocRef;
  std::string refCTeCanc;  // the cancelled CT-e of a valuables transport
  TinfGTVeCollection infGTVe;
};

// ---- Complement and annulment ------------------------------------------------------------------

// The complemented CT-e of layouts before 4.00.
struct TInfCteComp {
  std::string chave;
};

// One complemented CT-e of layout 4.00.
struct TInfCteCompCollectionItem {
  std::string chCTe;
};
using TInfCteCompCollection = rtl::TOwnedCollection<TInfCteCompCollectionItem>;

// Annulment data of layouts before 4.00.
struct TInfCteAnu {
  std::string chCTe;
  rtl::TDateTime dEmi = 0;
};

// ---- Authorised parties, technical contact, supplement -----------------------------------------

struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = rtl::TOwnedCollection<TautXMLCollectionItem>;

struct TinfRespTec {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int idCSRT = 0;
  std::string hashCSRT;
};

struct TinfCTeSupl {
  std::string qrCodCTe;
};

// ---- GTV-e -------------------------------------------------------------------------------------

struct TinfEspecieCollectionItem {
  TEspecie tpEspecie = teNumerario;
  double vEspecie = 0;
  TtpNumerario tpNumerario = tnNacional;
  std::string xMoedaEstr;
};
using TinfEspecieCollection = rtl::TOwnedCollection<TinfEspecieCollectionItem>;

struct TinfVeiculoCollectionItem {
  std::string placa;
  std::string UF;
  std::string RNTRC;
};
using TinfVeiculoCollection = rtl::TOwnedCollection<TinfVeiculoCollectionItem>;

struct TdetGTV {
  TinfEspecieCollection infEspecie;
  double qCarga = 0;
  TinfVeiculoCollection infVeiculo;
};

// ---- Simplified CT-e ---------------------------------------------------------------------------

struct TinfNFeTranspParcialCollectionItem {
  std::string chNFe;
};
using TinfNFeTranspParcialCollection =
    rtl::TOwnedCollection<TinfNFeTranspParcialCollectionItem>;

// A previous CT-e of a service.
struct TinfDocAntCollectionItem {
  std::string chCTe;
  TtpPrest tpPrest = tpTotal;
  TinfNFeTranspParcialCollection infNFeTranspParcial;
};
using TinfDocAntCollection = rtl::TOwnedCollection<TinfDocAntCollectionItem>;

// One service of a simplified CT-e.
struct TdetCollectionItem {
  int cMunIni = 0;
  std::string xMunIni;
  int cMunFim = 0;
  std::string xMunFim;
  rtl::Currency vPrest;
  rtl::Currency vRec;
  TCompCollection Comp;
  TInfNFeCollection infNFe;
  TinfDocAntCollection infdocAnt;
};
using TdetCollection = rtl::TOwnedCollection<TdetCollectionItem>;

// The simplified CT-e's modal groups, distinct from those of infCTeNorm.
struct TinfModal {
  TRodo rodo;
  TAereo aereo;
  TAquav aquav;
};

struct Ttotal {
  rtl::Currency vTPrest;
  rtl::Currency vTRec;
};

// ---- Linked payments ---------------------------------------------------------------------------

// The NF-e's group of the same layout.
using TpgtoCollectionItem = nfe::TpgtoCollectionItem;
using TpgtoCollection = nfe::TpgtoCollection;
using TpgtoVinc = nfe::TpgtoVinc;

}  // namespace cte

// The identification groups of an NF-e/NFC-e: infNFe's Id and layout version, ide with its
// referenced documents, the NFC-e supplement, the PAA group and the authorisation protocol
// fields. Plain data owned by TNFe (nfe.h); fields carry the layout's tag names, and the
// defaults that a new note of the list carries are set by the list, not here.
#pragma once

#include <string>

#include "fiscal/core/auxiliar.h"  // TFusoLido
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/proc_dfe.h"
#include "fiscal/nfe/model/reforma_tributaria.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfe {

struct TinfNFe {
  std::string ID;     // "NFe" and the 44-digit access key
  double Versao = 0;  // 2.00, 3.00, 3.10 or 4.00
};

// refNF: a paper note of model 1 or 1A.
struct TRefNF {
  int cUF = 0;
  std::string AAMM;
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
};

// refNFP: a rural producer's note.
struct TRefNFP {
  int cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;
  std::string IE;
  std::string modelo;  // text, unlike TRefNF.modelo
  int serie = 0;
  int nNF = 0;
};

// refECF: a fiscal-printer coupon.
struct TRefECF {
  TpcnECFModRef modelo = ECFModRefVazio;
  std::string nECF;
  std::string nCOO;
};

// One referenced document; which member is filled tells its kind.
struct TNFrefCollectionItem {
  std::string refNFe;
  std::string refNFeSig;
  std::string refCTe;
  TRefNF RefNF;
  TRefECF RefECF;
  TRefNFP RefNFP;
};
using TNFrefCollection = rtl::TOwnedCollection<TNFrefCollectionItem>;

// ide. Dates are date-times from layout 3.00 (dhEmi, dhSaiEnt); hSaiEnt only before it. The
// *Fuso fields keep the UTC offset each date-time was read with, so that a note read is
// written back with its own offsets; a note built here has none and gets the configured one.
struct TIde {
  int cUF = 0;
  int cNF = 0;
  std::string natOp;
  TpcnIndicadorPagamento indPag = ipVista;  // layouts before 4.00
  int modelo = 0;
  int serie = 0;
  int nNF = 0;
  rtl::TDateTime dEmi = 0;
  rtl::TDateTime dSaiEnt = 0;
  rtl::TDateTime hSaiEnt = 0;
  dfe::TTipoNFe tpNF = dfe::tnEntrada;
  TpcnDestinoOperacao idDest = doInterna;
  int cMunFG = 0;
  TNFrefCollection NFref;
  dfe::TRUViTipoImpressao tpImp = dfe::tiSemGeracao;
  dfe::TRUViTipoEmissao tpEmis = dfe::teNormal;
  int cDV = 0;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  TpcnFinalidadeNFe finNFe = fnNormal;
  TpcnConsumidorFinal indFinal = cfNao;
  TpcnPresencaComprador indPres = pcNao;
  TindIntermed indIntermed = iiSemOperacao;
  std::string cIndOp;
  dfe::TRUViProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  std::string verProc;
  rtl::TDateTime dhCont = 0;
  std::string xJust;
  rtl::TDateTime dPrevEntrega = 0;
  int cMunFGIBS = 0;
  dfe::TtpNFDebito tpNFDebito = dfe::tdNenhum;
  TtpNFCredito tpNFCredito = tcNenhum;
  TgCompraGov gCompraGov;
  TgPagAntecipado gPagAntecipado;
  dfe::TFusoLido dhEmiFuso;
  dfe::TFusoLido dhSaiEntFuso;
  dfe::TFusoLido dhContFuso;
};

// infNFeSupl of the NFC-e.
struct TinfNFeSupl {
  std::string qrCode;
  std::string urlChave;
};

// infPAA: the signature provider's group at the end of infNFe (a note of procEmi 4). It is
// covered by the note's signature, so a note read with it is written back with it.
struct TinfPAA {
  std::string CNPJPAA;
  std::string SignatureValue;
  std::string Modulus;
  std::string Exponent;
};

// The protocol of an authorised note is a processed-document wrapper (proc_dfe.h); a
// non-empty nProt makes the writer wrap the note in nfeProc.
using TProtocoloDFe = TProcDFe;

}  // namespace nfe

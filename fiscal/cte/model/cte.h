// TCTe: the model of one transport document of any model (CT-e 57, CT-e OS 67, GTV-e 64 and
// the simplified CT-e) and layout (2.00, 3.00, 4.00). One struct per XML group, fields named
// after the layout's tags; every group and list is owned by value and present from
// construction, so a group a document does not use is one whose fields are empty or zero.
// Lists are rtl::TOwnedCollection: New() and Add() append an item with its own groups and
// lists; Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException, the only
// error of the model; assigning an item, a group or a list replaces it (the old contents are
// destroyed). Copying copies the whole tree and shares nothing. Nothing here validates or
// normalises: the writers check sizes, formats and occurrences. Not thread-safe.
#pragma once

#include "fiscal/core/xml_base.h"
#include "fiscal/cte/model/cte_ide.h"
#include "fiscal/cte/model/cte_impostos.h"
#include "fiscal/cte/model/cte_modais.h"
#include "fiscal/cte/model/cte_normal.h"
#include "fiscal/cte/proc_cte.h"

namespace cte {

// Attributes of infCte.
struct TInfCTe {
  std::string Id;     // "CTe" and the 44-digit access key
  double versao = 0;  // 2, 3 or 4
};

// Groups of infCte by model (the writer's order): CT-e ide, compl, emit, rem, exped, receb,
// dest, vPrest, imp, pgtoVinc, infCTeNorm, the complement groups, autXML, infRespTec; CT-e
// OS ide, compl, emit, toma, vPrest, imp, pgtoVinc, infCTeNorm...; GTV-e ide, compl, emit,
// rem, dest, origem, destino, detGTV, autXML, infRespTec; simplified CT-e ide, compl, emit,
// toma, infCarga, det, infModal, cobr, infCteSub, imp, pgtoVinc, total, autXML, infRespTec.
struct TCTe {
  TInfCTe infCTe;
  TIde ide;
  TCompl Compl;  // compl, an alternative token in C++
  TEmit emit;
  TToma toma;  // CT-e OS and simplified CT-e
  TRem rem;
  TExped exped;
  TReceb receb;
  TDest dest;
  TVPrest vPrest;
  TImp imp;
  TInfCTeNorm infCTeNorm;
  TInfCteComp infCteComp;               // before layout 4.00
  TInfCteCompCollection infCteComp10;   // layout 4.00
  TInfCteAnu infCteAnu;
  TautXMLCollection autXML;
  TinfRespTec infRespTec;
  TinfCTeSupl infCTeSupl;
  TEnderEmit origem;   // GTV-e
  TEnderEmit destino;  // GTV-e
  TdetGTV detGTV;
  TProcCTe procCTe;
  dfe::TSignature signature;
  TpgtoVinc pgtoVinc;
  // The simplified CT-e's own groups, apart from those of infCTeNorm.
  TInfCarga infCarga;
  TdetCollection det;
  TinfModal infModal;
  TCobr cobr;
  TInfCteSub infCteSub;
  Ttotal total;
};

}  // namespace cte

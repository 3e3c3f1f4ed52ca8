// TNFe: the model of one NF-e (model 55) or NFC-e (model 65) of layout 4.00 with the
// tax-reform groups, and the fields of the older layouts 2.00 to 3.10 that the reader can meet
// and the writer can still produce. One struct per XML group, fields named after the layout's
// tags. Every list and most groups are owned by value and present from construction, so an
// absent group is one whose fields are empty or zero; the groups few notes carry are
// TGrupoOpcional (grupo_opcional.h), allocated on first non-const access and read as empty
// through const access, so code that only writes, prints or checks a note takes it by const
// reference and creates none. Lists are rtl::TOwnedCollection: Items(i)
// outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException, the only error of the model.
// Copying (Assign or copy assignment) copies every group and every list item, the tax-reform
// groups included, and shares nothing with the source. Not thread-safe.
#pragma once

#include "fiscal/core/xml_base.h"
#include "fiscal/nfe/model/grupo_opcional.h"
#include "fiscal/nfe/model/nfe_det.h"
#include "fiscal/nfe/model/nfe_ide.h"
#include "fiscal/nfe/model/nfe_imposto.h"
#include "fiscal/nfe/model/nfe_participantes.h"
#include "fiscal/nfe/model/nfe_total.h"
#include "fiscal/nfe/model/reforma_tributaria.h"

namespace nfe {

struct TNFe {
  // Brazil (1058, "BRASIL") as the country of the issuer's and the recipient's addresses.
  TNFe();

  void Assign(const TNFe& source) { *this = source; }

  TinfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TGrupoOpcional<TAvulsa> Avulsa;
  TDest Dest;
  TGrupoOpcional<TRetirada> Retirada;
  TGrupoOpcional<TEntrega> Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TGrupoOpcional<TinfIntermed> infIntermed;
  TInfAdic InfAdic;
  TGrupoOpcional<TExporta> exporta;
  TGrupoOpcional<TCompra> compra;
  TGrupoOpcional<Tcana> cana;
  TGrupoOpcional<TinfNFeSupl> infNFeSupl;
  dfe::TSignature signature;
  TProcDFe procNFe;
  TinfRespTec infRespTec;
  TinfSolicNFF infSolicNFF;
  TGrupoOpcional<Tagropecuario> agropecuario;
  TGrupoOpcional<TinfPAA> infPAA;  // filled by the reader only, and written back
};

}  // namespace nfe

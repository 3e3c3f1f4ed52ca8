// TCTeXmlReader: reads the XML of a transport document into a TCTe: a CT-e, CT-e OS, GTV-e or
// simplified CT-e element, alone or inside its processed wrapper (cteProc, cteOSProc,
// GTVeProc, cteSimpProc), whose protocol goes into procCTe (with infProt's Id and the
// authority's message). The UTC offset of every date-time read is kept beside it in the
// model (the *Fuso fields), for the writer to write it back. The groups read are chosen by
// ide.tpCTe and ide.mod; each group reader knows the elements of every layout (2.00, 3.00,
// 4.00) and takes what is there. Elements are found by local name, so a namespace prefix does
// not matter, except where the layout's element is looked up by its exact name (pgtoVinc, the
// IBS/CBS tree, gCompraGov's leaves, ISUFEmit, cInfManu, qrCodCTe and the signature's
// leaves).
//
// Reading is lenient about what is absent: an absent group leaves its model group as it was
// (except the delivery schedule: a document without one reads as "not informed", so that it
// is written back without one), an absent element reads as empty, 0 or no date. Every list a
// group reader fills is emptied first, so a second reading into the same model gives the same
// lists. Nothing is validated.
// Every failure raises and ends the reading, leaving what was read so far in the model:
//   rtl::Exception "Destino não informado, informe a classe [TCTe] de destino." (no model),
//   "Arquivo Xml do CTe não carregado." (empty Arquivo), "Arquivo Xml incorreto." (no
//   document element under a wrapper, or no infCte), "Não encontrei o atributo: Id." and
//   "Não encontrei o atributo: versão." (infCte without them);
//   dfe::ERUViXmlException when the text does not parse;
//   rtl::Exception "Valor string inválido para <type>: <text>" when a code that must be in
//   its table is not (tpImp, tpEmis, tpAmb and modal of ide among them, so an ide without
//   one of them raises; a cargo unit cUnid past "05" as TUnidMed);
//   rtl::EConvertError for a versao, a date or an integer read as text that does not convert.
// The model is not owned and must outlive the reader. Not thread-safe: one reader, one
// model, one thread.
#pragma once

#include <string>
#include <string_view>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_reader.h"
#include "fiscal/cte/model/cte.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace cte {

class TCTeXmlReader : public dfe::TRUViXmlReader {
public:
  // `cte` is the model to fill; null makes LerXml raise.
  explicit TCTeXmlReader(TCTe* cte) : cte_(cte) {}

  TCTe* CTe() const { return cte_; }

  // Parses Arquivo into Document (replacing the last document read) and fills the model;
  // true, or raises as above.
  bool LerXml() override;

private:
  using TNo = const dfe::TRUViXmlNode*;

  // ---- Leaf reads --------------------------------------------------------------------------
  // The first child of `pai` with that local name / that exact name; null when `pai` is null
  // or has none.
  static TNo Filho(TNo pai, std::string_view nome);
  static TNo FilhoExato(TNo pai, std::string_view nome);
  // Every child with that local name, in document order.
  static dfe::TRUViXmlNodeArray Filhos(TNo pai, std::string_view nome);
  // The leaves by name are read straight from the tree (ObterConteudoFilho).
  std::string Texto(TNo no) const;
  std::string Texto(TNo pai, std::string_view nome) const;
  // The digits of the text; 0 when there are none.
  int Inteiro(TNo no) const;
  int Inteiro(TNo pai, std::string_view nome) const;
  // The text as an integer; an empty or non-numeric one raises rtl::EConvertError.
  int TextoInteiro(TNo pai, std::string_view nome) const;
  double Decimal(TNo no, dfe::TRUViTipoCampo tipo = dfe::tcDe2) const;
  double Decimal(TNo pai, std::string_view nome, dfe::TRUViTipoCampo tipo = dfe::tcDe2) const;
  rtl::Currency Moeda(TNo no, dfe::TRUViTipoCampo tipo = dfe::tcDe2) const;
  rtl::Currency Moeda(TNo pai, std::string_view nome, dfe::TRUViTipoCampo tipo = dfe::tcDe2) const {
    return rtl::Currency(Decimal(pai, nome, tipo));
  }
  rtl::TDateTime Data(TNo pai, std::string_view nome, dfe::TRUViTipoCampo tipo = dfe::tcDat) const;
  // A date-time with its UTC offset, kept in `fuso` for the writer.
  rtl::TDateTime DataHora(TNo pai, std::string_view nome, dfe::TFusoLido& fuso) const;

  // ---- Frame -------------------------------------------------------------------------------
  void LerProtCTe(TNo no);
  void LerInfCte(TNo no);
  void LerInfCTeSupl(TNo no);
  void LerSignature(TNo no);
  void LerGruposCTe(TNo infCte);
  void LerGruposCTeOS(TNo infCte);
  void LerGruposGTVe(TNo infCte);
  void LerGruposCTeSimp(TNo infCte);

  // ---- Identification, complement and parties ----------------------------------------------
  void LerIde(TNo no);
  void LerToma3(TNo ide);
  void LerToma4(TNo ide);
  void LerInfPercurso(TNo ide);
  void LerGCompraGov(TNo no);
  void LerCompl(TNo no);
  void LerFluxo(TNo no);
  void LerEntrega(TNo no);
  void LerObsCont(TNo grupo);
  void LerObsFisco(TNo grupo);
  void LerObservacoes(TNo grupo, const char* tag, TObsContCollection& lista) const;
  void LerEmit(TNo no);
  void LerEnderEmit(TNo no, TEnderEmit& endereco) const;
  void LerRem(TNo no);
  void LerExped(TNo no);
  void LerReceb(TNo no);
  void LerDest(TNo no);
  void LerToma(TNo no);
  // Defined and used only in the .cpp of the parties.
  template <class TParte>
  void LerParte(TNo no, TParte& parte) const;
  // xLgr to UF, the fields every address has (cte_xml_reader_internal.h).
  template <class TEnd>
  void LerLogradouro(TNo no, TEnd& endereco) const;
  // The pick-up and delivery places of layout 2.00 (locColeta, locEnt).
  template <class TLocal>
  void LerLocal(TNo no, TLocal& local) const;
  // enderToma of both takers, enderReme, enderExped, enderReceb, enderDest.
  void LerEndereco(TNo no, TEndereco& endereco) const;
  void LerAutXML(TNo infCte);
  void LerInfRespTec(TNo no);

  // ---- Values, taxes and payments ----------------------------------------------------------
  void LerVPrest(TNo no);
  void LerComp(TNo pai, TCompCollection& lista) const;
  void LerImp(TNo no);
  void LerICMS(TNo no, TICMS& icms) const;
  void LerIBSCBS(TNo no, TIBSCBS& g) const;
  void LerGIBSCBS(TNo no, TgIBSCBS& g) const;
  void LerGIBSUF(TNo no, TgIBSUFValores& g) const;
  void LerGIBSMun(TNo no, TgIBSMunValores& g) const;
  void LerGCBS(TNo no, TgCBSValores& g) const;
  void LerGDif(TNo no, TgDif& g) const;
  // pDevTrib is read only in gCBS.
  void LerGDevTrib(TNo no, TgDevTrib& g, bool comPercentual) const;
  void LerGRed(TNo no, TgRed& g) const;
  void LerGALCZFMCBS(TNo no, TgALCZFMCBS& g) const;
  void LerGTribRegular(TNo no, TgTribRegular& g) const;
  void LerGTribCompraGov(TNo no, TgTribCompraGov& g) const;
  void LerGEstornoCred(TNo no, TgEstornoCred& g) const;
  void LerTotal(TNo no);
  void LerPgtoVinc(TNo no);
  void LerPgto(TNo no, TpgtoCollection& lista) const;

  // ---- Normal-CT-e data and documents ------------------------------------------------------
  void LerInfCTeNorm(TNo no);
  void LerInfCarga(TNo no, TInfCarga& infCarga) const;
  void LerInfNF(TNo infDoc, TInfNFCollection& lista) const;
  void LerInfNFe(TNo pai, TInfNFeCollection& lista) const;
  void LerInfOutros(TNo infDoc, TInfOutrosCollection& lista) const;
  void LerInfDCe(TNo infDoc, TInfDCeCollection& lista) const;
  // The transport and cargo units of a carried document, each with its seals.
  void LerUnidades(TNo documento, TinfUnidTranspCollection& transporte,
                   TinfUnidCargaCollection& carga) const;
  void LerInfUnidCarga(TNo pai, TinfUnidCargaCollection& lista) const;
  void LerDocAnt(TNo no);
  // The dangerous goods of infCTeNorm, layout 2.00.
  void LerPeri(TNo infCTeNorm);
  void LerSeg(TNo infCTeNorm);
  void LerVeicNovos(TNo infCTeNorm);
  void LerCobr(TNo no, TCobr& cobr) const;
  void LerInfGTVe(TNo infCTeNorm);
  void LerInfCteSub(TNo no, TInfCteSub& sub) const;
  void LerInfCteComp(TNo infCte);
  void LerInfCteAnu(TNo no);

  // ---- Modal groups ------------------------------------------------------------------------
  void LerRodo(TNo no, TRodo& rodo) const;
  void LerRodoOS(TNo no, TRodoOS& rodo) const;
  void LerAereo(TNo no, TAereo& aereo) const;
  void LerAquav(TNo no, TAquav& aquav) const;
  void LerFerrov(TNo no, TFerrov& ferrov) const;
  void LerDuto(TNo no, TDuto& duto) const;
  void LerMultimodal(TNo no, TMultimodal& multimodal) const;

  // ---- GTV-e and simplified CT-e -----------------------------------------------------------
  void LerOrigem(TNo no);
  void LerDestino(TNo no);
  void LerDetGTV(TNo no);
  void LerInfEspecie(TNo detGTV);
  void LerInfVeiculo(TNo detGTV);
  void LerDet(TNo infCte);
  void LerInfDocAnt(TNo det, TinfDocAntCollection& lista) const;
  void LerInfModal(TNo no);

  TCTe* cte_;
};

}  // namespace cte

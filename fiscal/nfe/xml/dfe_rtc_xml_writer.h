// TDFeRTCXmlWriter: the writer of the consumption-tax reform groups (IBS with its state and
// municipal shares, CBS and the selective tax IS), the base between the core's typed writer
// and the document writers. It writes no document frame: each Gerar_ operation takes one
// model group and returns its element, unlinked, or null when the group is not to be
// written; the document writer appends it. Which item group a CST carries depends on the
// document model, so ModelosDFe chooses among the model families.
// State carried within one document run: an item that writes IBSCBS lets the totals write
// IBSCBSTot (the document writer clears the flag at the start of each run), and the
// government-purchase group of the identification decides gRed and gTribCompraGov of the
// items. An optional group is written when it holds a value or has Informado (read from a
// note or set by the builder), so a group read with zero amounts goes back as it came. For
// the NF-e and NFC-e only what their published layout defines is written: no pDevTrib,
// gALCZFMCBS or refDFeAnt, and gIBSCBSMono in the layout's shape. Never raises for bad
// content: problems become alerts. Not thread-safe.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/xml_writer.h"
#include "fiscal/nfe/model/reforma_tributaria.h"

namespace nfe {

using TNoXml = std::unique_ptr<dfe::TRUViXmlNode>;
using TNosXml = std::vector<TNoXml>;

class TDFeRTCXmlWriter : public dfe::TRUViXmlWriter {
public:
  // Default mdfBPe (the first model); the document writer sets it at the start of each run.
  dfe::TModelosDFe ModelosDFe() const { return modelosDFe_; }
  void SetModelosDFe(dfe::TModelosDFe v) { modelosDFe_ = v; }
  // Default tdNenhum; the NF-e writer copies Ide.tpNFDebito at the start of each run.
  dfe::TtpNFDebito tpNFDebito() const { return tpNFDebito_; }
  void SettpNFDebito(dfe::TtpNFDebito v) { tpNFDebito_ = v; }
  // Occurrence of gIBS / gCBS / gMono in IBSCBSTot: 1 always written, 0 (the default)
  // written when one of its values is above zero, any other value never written.
  int NrOcorrgIBSTot() const { return nrOcorrgIBSTot_; }
  void SetNrOcorrgIBSTot(int v) { nrOcorrgIBSTot_ = v; }
  int NrOcorrgCBSTot() const { return nrOcorrgCBSTot_; }
  void SetNrOcorrgCBSTot(int v) { nrOcorrgCBSTot_ = v; }
  int NrOcorrgMonoTot() const { return nrOcorrgMonoTot_; }
  void SetNrOcorrgMonoTot(int v) { nrOcorrgMonoTot_ = v; }

  // The core's typed field, except that a required field without a value, which has its
  // alert, gives no element: the layouts refuse an empty element as much as a missing one,
  // and an empty one would pass for a value. A field whose minimum size is 0 may be empty.
  std::unique_ptr<dfe::TRUViXmlNode> EscreverCampo(
      dfe::TRUViTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
      int ocorrencias, const dfe::TValorCampo& valor, std::string_view descricao = {},
      bool parseTextoXml = true, std::string_view atributo = {}) override;

protected:
  // AnexarCampo follows EscreverCampo: no element for a required field without a value.
  bool SemCampoObrigatorioVazio() const override { return true; }

  // Null options give the core's TRUViXmlWriterOptions with its defaults.
  explicit TDFeRTCXmlWriter(std::unique_ptr<dfe::TRUViXmlWriterOptions> opcoes = nullptr);

  // Item: IBSCBS when CST is set and cClassTrib is not empty (and then the totals may write
  // IBSCBSTot); the selective tax IS; the referenced document, when its key is not blank.
  TNoXml Gerar_IBSCBS(const TIBSCBS& IBSCBS);
  TNoXml Gerar_ISel(const TgIS& IS);
  TNoXml Gerar_DFeReferenciado(const TDFeReferenciado& DFeReferenciado);
  // Identification: gCompraGov (stores pRedutor and tpEnteGov first, on every call) and
  // gPagAntecipado; null when absent.
  TNoXml Gerar_gCompraGov(const TgCompraGov& gCompraGov);
  TNoXml Gerar_gCompraGovReduzido(const TgCompraGovReduzido& gCompraGov);
  TNoXml Gerar_gPagAntecipado(const TgPagAntecipado& gPagAntecipado);
  TNoXml Gerar_gPagAntecipadoIde(const TgPagAntecipado& gPagAntecipado);
  TNoXml Gerar_gPagAntecipadoProd(const TgPagAntecipadoProd& gPagAntecipado);
  TNoXml Gerar_pgtoVinc(const TpgtoVinc& pgtoVinc);
  TNosXml Gerar_pgto(const TpgtoCollection& pgto);
  // Totals: ISTot when vIS > 0; IBSCBSTot when some item of this run wrote IBSCBS.
  TNoXml Gerar_ISTot(const TISTot& ISTot);
  TNoXml Gerar_IBSCBSTot(const TIBSCBSTot& IBSCBSTot);

  // Set by Gerar_IBSCBS; the document writer clears it at the start of every run.
  bool FpGerarGrupoIBSCBSTot = false;

private:
  // The model group of IBSCBS for the item's CST, by model family; null for a CST the
  // family does not list.
  TNoXml Gerar_IBSCBSBPe(const TIBSCBS& IBSCBS);
  TNoXml Gerar_IBSCBSCTe(const TIBSCBS& IBSCBS);
  TNoXml Gerar_IBSCBSNF3e(const TIBSCBS& IBSCBS);
  TNoXml Gerar_IBSCBSNFAg(const TIBSCBS& IBSCBS);
  TNoXml Gerar_IBSCBSNFCom(const TIBSCBS& IBSCBS);
  TNoXml Gerar_IBSCBSNFe(const TIBSCBS& IBSCBS);
  TNoXml Gerar_IBSCBSNFGas(const TIBSCBS& IBSCBS);

  TNoXml Gerar_gIBSCBS(const TgIBSCBS& gIBSCBS);
  TNoXml Gerar_gIBSUF(const TgIBSUFValores& gIBSUF);
  TNoXml Gerar_gIBSMun(const TgIBSMunValores& gIBSMun);
  TNoXml Gerar_gCBS(const TgCBSValores& gCBS);
  // gDif, gDevTrib and gRed of a share group, each when it was read or set or holds a value
  // (gRed also under a government purchase's reduction).
  void AnexarDifDevTribRed(dfe::TRUViXmlNode& pai, const TgDif& gDif, const TgDevTrib& gDevTrib,
                           const TgRed& gRed);
  TNoXml Gerar_gDif(const TgDif& gDif);
  TNoXml Gerar_gDevTrib(const TgDevTrib& gDevTrib);
  TNoXml Gerar_gRed(const TgRed& gRed);
  TNoXml Gerar_gALCZFMCBS(const TgALCZFMCBS& gALCZFMCBS);
  TNoXml Gerar_gTribRegular(const TgTribRegular& gTribRegular);
  TNoXml Gerar_gTribCompraGov(const TgTribCompraGov& gTribCompraGov);

  // The layout's gIBSCBSMono, each group joining the IBS and CBS halves of the model.
  TNoXml Gerar_gIBSCBSMono(const TgIBSCBSMono& gIBSCBSMono);
  TNoXml Gerar_gMonoPadrao(const TgMonoPadraoIBSQtde& ibs, const TgMonoPadraoCBSQtde& cbs);
  TNoXml Gerar_gMonoReten(const TgMonoRetenIBSQtde& ibs, const TgMonoRetenCBSQtde& cbs);
  TNoXml Gerar_gMonoRet(const TgMonoRetIBS& ibs, const TgMonoRetCBS& cbs);
  TNoXml Gerar_gMonoDif(const TgMonoDifIBS& ibs, const TgMonoDifCBS& cbs);

  TNoXml Gerar_gTransfCred(const TgTransfCred& gTransfCred);
  TNoXml Gerar_gAjusteCompet(const TgAjusteCompet& gAjusteCompet);
  TNoXml Gerar_gEstornoCred(const TgEstornoCred& gEstornoCred);
  TNoXml Gerar_gCredPresOper(const TgCredPresOper& gCredPresOper);
  TNoXml Gerar_gIBSCBSCredPres(const TgIBSCBSCredPres& g, const std::string& nomeGrupo);
  TNoXml Gerar_gCredPresIBSZFM(const TCredPresIBSZFM& gCredPresIBSZFM);

  TNoXml Gerar_gIBSTot(const TgIBS& gIBS);
  TNoXml Gerar_gIBSUFTot(const TgIBSUFTot& gIBSUFTot);
  TNoXml Gerar_gIBSMunTot(const TgIBSMunTot& gIBSMunTot);
  TNoXml Gerar_gCBSTot(const TgCBS& gCBS);
  TNoXml Gerar_gMonoTot(const TgMono& gMono);
  TNoXml Gerar_gEstornoCredTot(const TgEstornoCred& gEstornoCred);

  // An element created directly in the document, never prefixed.
  TNoXml CriarElementoSimples(const std::string& nome);

  dfe::TModelosDFe modelosDFe_ = dfe::mdfBPe;
  dfe::TtpNFDebito tpNFDebito_ = dfe::tdNenhum;
  int nrOcorrgIBSTot_ = 0;
  int nrOcorrgCBSTot_ = 0;
  int nrOcorrgMonoTot_ = 0;
  double FpRedutor = 0;
  dfe::TtpEnteGov FtpEnteGov = dfe::tcgNenhum;
};

}  // namespace nfe

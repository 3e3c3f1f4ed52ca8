// TDFeRTCIniWriter: the writer of the consumption-tax reform groups as INI sections, the
// base of the document INI writers. Each Gerar_ operation writes one model group into the
// in-memory INI, under the group's word and the indexes plus one (the caller passes the
// zero-based position; -1 means no index): "IBSCBS" with 0 is "IBSCBS001", "gIBSCBS" with 0
// and 1 is "gIBSCBS01002". Every key of a written section is written, zero and empty values
// included. Which IBS/CBS sub-groups an item carries depends on the document model
// (ModelosDFe) and its CST; the NF-e-only groups also look at the debit-note type. Never
// raises. Not for more than one thread at a time.
#pragma once

#include <initializer_list>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/model/reforma_tributaria.h"

namespace rtl {
class TMemIniFile;
}

namespace nfe {

class TDFeRTCIniWriter {
public:
  virtual ~TDFeRTCIniWriter() = default;

  // Default mdfBPe (the first model); the document writer sets it before writing.
  dfe::TModelosDFe ModelosDFe() const { return modelosDFe_; }
  void SetModelosDFe(dfe::TModelosDFe v) { modelosDFe_ = v; }
  // Default tdNenhum; the NF-e writer copies Ide.tpNFDebito before writing.
  dfe::TtpNFDebito tpNFDebito() const { return tpNFDebito_; }
  void SettpNFDebito(dfe::TtpNFDebito v) { tpNFDebito_ = v; }

  // Item: "IBSCBS" and the sub-groups of the model's variant only when gIBSCBS.vBC is above
  // zero; then, in any case, the credit reversal and (NF-e) the presumed credits.
  void Gerar_IBSCBS(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1, int Idx2) const;
  void Gerar_IBSCBSBPe(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                       int Idx2) const;
  void Gerar_IBSCBSCTe(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                       int Idx2) const;
  void Gerar_IBSCBSNF3e(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                        int Idx2) const;
  void Gerar_IBSCBSNFAg(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                        int Idx2) const;
  void Gerar_IBSCBSNFCom(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                         int Idx2) const;
  void Gerar_IBSCBSNFe(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                       int Idx2) const;
  void Gerar_IBSCBSNFGas(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1,
                         int Idx2) const;
  void Gerar_gIBSCBS(rtl::TMemIniFile& AINIRec, const TgIBSCBS& gIBSCBS, int Idx1,
                     int Idx2) const;
  void Gerar_gIBSUF(rtl::TMemIniFile& AINIRec, const TgIBSUFValores& gIBSUF, int Idx1,
                    int Idx2) const;
  void Gerar_gIBSMun(rtl::TMemIniFile& AINIRec, const TgIBSMunValores& gIBSMun, int Idx1,
                     int Idx2) const;
  void Gerar_gCBS(rtl::TMemIniFile& AINIRec, const TgCBSValores& gCBS, int Idx1,
                  int Idx2) const;
  void Gerar_gALCZFMCBS(rtl::TMemIniFile& AINIRec, const TgALCZFMCBS& gALCZFMCBS, int Idx1,
                        int Idx2) const;
  void Gerar_gTribRegular(rtl::TMemIniFile& AINIRec, const TgTribRegular& gTribRegular,
                          int Idx1, int Idx2) const;
  void Gerar_gTribCompraGov(rtl::TMemIniFile& AINIRec, const TgTribCompraGov& gTribCompraGov,
                            int Idx1, int Idx2) const;
  void Gerar_gEstornoCred(rtl::TMemIniFile& AINIRec, const TgEstornoCred& gEstornoCred,
                          int Idx1, int Idx2) const;
  void Gerar_gPagAntecipadoProd(rtl::TMemIniFile& AINIRec, const TgPagAntecipadoProd& g,
                                int Idx1, int Idx2) const;
  void Gerar_ISel(rtl::TMemIniFile& AINIRec, const TgIS& ISel, int Idx) const;
  // The bio-difference sections are shared by the two blocks of a tax: the ad-valorem
  // block's values are the ones that stay.
  void Gerar_gIBSCBSMono(rtl::TMemIniFile& AINIRec, const TgIBSCBSMono& g, int Idx) const;
  void Gerar_gIBSMonoAdRem(rtl::TMemIniFile& AINIRec, const TgIBSMonoAdRem& g, int Idx) const;
  void Gerar_gMonoPadraoIBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoPadraoIBSQtde& g,
                                int Idx) const;
  void Gerar_gMonoRetenIBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoRetenIBSQtde& g,
                               int Idx) const;
  void Gerar_gMonoRetIBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoRetIBS& g, int Idx) const;
  void Gerar_gpBioDiferencaIBS(rtl::TMemIniFile& AINIRec, const TgpBioDiferencaIBS& g,
                               int Idx) const;
  void Gerar_gIBSMonoAdValorem(rtl::TMemIniFile& AINIRec, const TgIBSMonoAdValorem& g,
                               int Idx) const;
  void Gerar_gMonoPadraoIBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoPadraoIBSAliq& g,
                                int Idx) const;
  void Gerar_gMonoRetenIBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoRetenIBSAliq& g,
                               int Idx) const;
  void Gerar_gMonoRetIBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoRetIBS& g, int Idx) const;
  void Gerar_gCBSMonoAdRem(rtl::TMemIniFile& AINIRec, const TgCBSMonoAdRem& g, int Idx) const;
  void Gerar_gMonoPadraoCBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoPadraoCBSQtde& g,
                                int Idx) const;
  void Gerar_gMonoRetenCBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoRetenCBSQtde& g,
                               int Idx) const;
  void Gerar_gMonoRetCBSQtde(rtl::TMemIniFile& AINIRec, const TgMonoRetCBS& g, int Idx) const;
  void Gerar_gpBioDiferencaCBS(rtl::TMemIniFile& AINIRec, const TgpBioDiferencaCBS& g,
                               int Idx) const;
  void Gerar_gCBSMonoAdValorem(rtl::TMemIniFile& AINIRec, const TgCBSMonoAdValorem& g,
                               int Idx) const;
  void Gerar_gMonoPadraoCBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoPadraoCBSAliq& g,
                                int Idx) const;
  void Gerar_gMonoRetenCBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoRetenCBSAliq& g,
                               int Idx) const;
  void Gerar_gMonoRetCBSAliq(rtl::TMemIniFile& AINIRec, const TgMonoRetCBS& g, int Idx) const;
  void Gerar_gTransfCred(rtl::TMemIniFile& AINIRec, const TgTransfCred& g, int Idx) const;
  void Gerar_gCredPresIBSZFM(rtl::TMemIniFile& AINIRec, const TCredPresIBSZFM& g,
                             int Idx) const;
  void Gerar_gAjusteCompet(rtl::TMemIniFile& AINIRec, const TgAjusteCompet& g, int Idx) const;
  void Gerar_gCredPresOper(rtl::TMemIniFile& AINIRec, const TgCredPresOper& g, int Idx) const;
  // "pCredPres" and one of the credits: vCredPres when above zero, else vCredPresCondSus.
  void Gerar_gIBSCBSCredPres(rtl::TMemIniFile& AINIRec, const TgIBSCBSCredPres& g,
                             const std::string& Grupo, int Idx) const;
  void Gerar_DFeReferenciado(rtl::TMemIniFile& AINIRec, const TDFeReferenciado& g,
                             int Idx) const;

  // Identification: nothing unless pRedutor is above zero.
  void Gerar_gCompraGov(rtl::TMemIniFile& AINIRec, const TgCompraGov& g) const;
  void Gerar_gCompraGovReduzido(rtl::TMemIniFile& AINIRec, const TgCompraGovReduzido& g) const;
  void Gerar_refDFe(rtl::TMemIniFile& AINIRec, const TrefDFeAntCollection& refDFe) const;
  void Gerar_DFeRef(rtl::TMemIniFile& AINIRec, const TDFErefCollection& refDFeAnt) const;
  void Gerar_gPagAntecipado(rtl::TMemIniFile& AINIRec, const TgPagAntecipado& g) const;
  void Gerar_gPagAntecipadoIde(rtl::TMemIniFile& AINIRec, const TgPagAntecipado& g) const;
  void Gerar_pgtoVinc(rtl::TMemIniFile& AINIRec, const TpgtoCollection& pgto) const;

  // Totals: "ISTot" only when vIS is above zero; "IBSCBSTot" and its sub-sections always.
  void Gerar_ISTot(rtl::TMemIniFile& AINIRec, const TISTot& ISTot) const;
  void Gerar_IBSCBSTot(rtl::TMemIniFile& AINIRec, const TIBSCBSTot& IBSCBSTot) const;
  void Gerar_gIBSTot(rtl::TMemIniFile& AINIRec, const TgIBS& gIBS) const;
  void Gerar_gIBSUFTot(rtl::TMemIniFile& AINIRec, const TgIBSUFTot& g) const;
  void Gerar_gIBSMunTot(rtl::TMemIniFile& AINIRec, const TgIBSMunTot& g) const;
  void Gerar_gCBSTot(rtl::TMemIniFile& AINIRec, const TgCBS& g) const;
  void Gerar_gEstornoCredTot(rtl::TMemIniFile& AINIRec, const TgEstornoCred& g) const;
  void Gerar_gMonoTot(rtl::TMemIniFile& AINIRec, const TgMono& g) const;

private:
  // The sub-group that the CST names among those the variant lists.
  void GerarPorCST(rtl::TMemIniFile& AINIRec, const TIBSCBS& IBSCBS, int Idx1, int Idx2,
                   std::initializer_list<dfe::TCSTIBSCBS> cstsGrupo) const;

  dfe::TModelosDFe modelosDFe_ = dfe::mdfBPe;
  dfe::TtpNFDebito tpNFDebito_ = dfe::tdNenhum;
};

}  // namespace nfe

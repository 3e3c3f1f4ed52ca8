// TRUViNFeDANFEFR: the DANFE, event and voiding printouts on report templates. The screens
// point FastFile at a template of the "Report" folder (DANFeRetrato.fr3, DANFePaisagem.fr3,
// DANFeSimplificado.fr3, DANFeNFCeA4.fr3), FastFileEvento at EVENTOS.fr3 and
// FastFileInutilizacao at INUTILIZACAO.fr3, and link it to their NF-e component, whose
// print and PDF requests arrive here. Each request becomes one or more calls of its data
// module (danfe_fr_class.h), walking the component's notes or events when no note is given:
// one PDF per note ("<key>-nfe.pdf") and per event ("<event id>-procEventoNFe.pdf"); with
// NomeDocumento set, the second and later documents of one request get "-2", "-3" before
// the extension instead of replacing the first. Main thread.
#pragma once

#include <memory>
#include <string>

#include "printing/base/danfe_classes.h"
#include "printing/templates/danfe_fr_class.h"

namespace printing {

class TRUViNFeDANFEFR : public TRUViNFeDANFEClass {
public:
  TRUViNFeDANFEFR();
  ~TRUViNFeDANFEFR() override;
  std::string ClassName() const override { return "TRUViNFeDANFEFR"; }

  TRUViNFeFRClass& DataModule() const { return *dm_; }
  // Held by the data module.
  std::string& FastFile() { return dm_->FastFile; }
  std::string& FastFileEvento() { return dm_->FastFileEvento; }
  std::string& FastFileInutilizacao() { return dm_->FastFileInutilizacao; }
  // Appended after the watermark lines of Parametros.Mensagem0.
  std::string MarcaDaguaMSG;

  // Every note of the component in one report when ANFe is null.
  void ImprimirDANFE(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEResumido(const nfe::TNFe* ANFe) override;
  // With ANFe that note's PDF; without, one PDF per note of the component (ArquivoPDF names
  // the last; the individual index is left at the number of notes).
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe) override;
  void ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  // With ANFe the first event only; without, every event of the component in one job.
  void ImprimirEVENTO(const nfe::TNFe* ANFe) override;
  // One PDF per event; the event index is 0 afterwards.
  void ImprimirEVENTOPDF(const nfe::TNFe* ANFe) override;
  void ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;

  using TRUViDFeDANFeReport::ImprimirEVENTO;
  using TRUViDFeDANFeReport::ImprimirEVENTOPDF;
  using TRUViDFeDANFeReport::ImprimirINUTILIZACAO;
  using TRUViDFeDANFeReport::ImprimirINUTILIZACAOPDF;

  // The data module's report after a preparation of every note, of the current event or of
  // the voiding; null when that template is not set or nothing was prepared.
  const report::TTemplateReport* PreparedReport();
  const report::TTemplateReport* PreparedReportEvento();
  const report::TTemplateReport* PreparedReportInutilizacao();

private:
  std::unique_ptr<TRUViNFeFRClass> dm_;
};

}  // namespace printing

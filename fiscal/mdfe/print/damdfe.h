// The printed manifest (DAMDFE) and the printed MDF-e events on report templates.
//
// TRUViMDFeDAMDFeReport holds what every DAMDFE shares: the report base's settings (printer,
// copies, margins, PDF folder and name, logo, footer texts), the options of the form
// (protocol to print, cancelled, closed, unloading municipalities), the two-way link with
// the MDF-e component and the PDF folder rule; printing through it alone raises an
// exception named after the operation.
//
// TRUViMDFeDAMDFEFR prints through templates of the system's own report format
// (platform/report/template.h): FastFile (the DAMDFE, "Report/DAMDFe_Retrato.fr3" in the
// program) and FastFileEvento (the event printout, "Report/EVENTOS_MDFe.fr3"), each a file
// name ending in ".fr3" or the template's text itself. It fills twenty in-memory datasets
// (Identificacao, Emitente, MunCarrega, ModalRodo, ModalAereo, ModalAqua, ModalFerrov,
// ModalFerrovVagoes, Documentos, Parametros, Percurso, Eventos, TermCarrega,
// TermDescarrega, EmbarcaComboio, InfUnidCargaVazia, InfUnidTranspVazia, Seg, Contratantes,
// Peri) that the templates read by name, answers the variables CANCELADO, ENCERRADO and
// PREVISAO and sets MUNDESCARGA and HOMOLOGACAO, and paints the manifest's QR code into the
// picture "ImgQrCode". PDFs: one per manifest, "<key>-mdfe.pdf" (or NomeDocumento) in the
// PDF folder, ArquivoPDF naming the file written; an event printout "<event Id>-
// procEventoMDFe.pdf". Errors are ERUViMDFeDAMDFEFR with their texts; the engine's and the
// file system's pass unchanged. Main thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/mdfe/mdfe.h"

namespace db {
class TMemTable;
}
namespace report {
class TTemplateReport;
class TReportObject;
}  // namespace report

namespace mdfe {

class TEventoMDFe;

class TRUViMDFeDAMDFeReport : public dfe::TRUViDFeReport, public TRUViMDFeDAMDFeClass {
public:
  TRUViMDFeDAMDFeReport();
  ~TRUViMDFeDAMDFeReport() override;

  bool ImprimeHoraSaida = false;
  std::string ImprimeHoraSaida_Hora;
  dfe::TRUViTipoImpressao TipoDAMDFe = dfe::tiSemGeracao;
  // Printed in place of the manifest's own protocol when set.
  std::string Protocolo;
  bool Cancelada = false;
  bool Encerrado = false;
  // The extra data printed: the total value and the list of documents.
  bool ImprimeValorTotal = true;
  bool ImprimeRelacaoDFe = true;
  bool ExibirMunicipioDescarregamento = false;

  TRUViMDFe* RUViMDFe() const override { return mdfe_; }
  // Sets the component's DAMDFE to this one (and clears the old component's).
  void SetRUViMDFe(TRUViMDFe* componente) override;
  // "|", or the linked component's WebServices().QuebradeLinha().
  std::string CaractereQuebraDeLinha() const;
  // With a linked component holding manifests: the configured sub-folders of the first
  // manifest's issuer (CNPJ, IE, model "MDFe", date, literal "MDFe"), created.
  std::string MontarCaminhoPDF(const std::string& pasta) override;

  void ImprimirDAMDFe(const TMDFe* mdfe) override;
  void ImprimirDAMDFePDF(const TMDFe* mdfe) override;
  void ImprimirDAMDFePDF(rtl::TStream& stream, const TMDFe* mdfe) override;
  void ImprimirEVENTO(const TMDFe* mdfe) override;
  void ImprimirEVENTOPDF(const TMDFe* mdfe) override;
  virtual void ImprimirEVENTOPDF(rtl::TStream& stream, const TMDFe* mdfe);
  std::string PathPDF() const override;
  std::string ArquivoPDF() const override { return dfe::TRUViDFeReport::ArquivoPDF(); }

protected:
  TRUViMDFe* mdfe_ = nullptr;
};

class ERUViMDFeDAMDFEFR : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

class TRUViMDFeDAMDFEFR : public TRUViMDFeDAMDFeReport {
public:
  TRUViMDFeDAMDFEFR();
  ~TRUViMDFeDAMDFEFR() override;

  std::string FastFile;
  std::string FastFileEvento;
  bool SelecionaImpressora = false;  // kept; no effect here
  int EspessuraBorda = 1;            // kept; no effect here
  double TamanhoCanhoto = 0;         // kept; no effect here
  double AlturaEstampaFiscal = 0;    // kept; no effect here

  // The manifest and the events of the last load.
  const TMDFe* MDFe = nullptr;
  const TEventoMDFe* Evento = nullptr;

  void ImprimirDAMDFe(const TMDFe* mdfe) override;
  void ImprimirDAMDFePDF(const TMDFe* mdfe) override;
  void ImprimirDAMDFePDF(rtl::TStream& stream, const TMDFe* mdfe) override;
  void ImprimirEVENTO(const TMDFe* mdfe) override;
  void ImprimirEVENTOPDF(const TMDFe* mdfe) override;
  void ImprimirEVENTOPDF(rtl::TStream& stream, const TMDFe* mdfe) override;

  // The report after a preparation of every manifest (of the events); null before, or
  // without a template.
  const report::TTemplateReport* PreparedReport() const;
  const report::TTemplateReport* PreparedReportEvento() const;
  // A dataset by name (for tests and templates); null for an unknown name.
  db::TMemTable* DataSet(const std::string& nome) const;

  void LimpaDados();
  void CarregaDados();
  void CarregaDadosEventos();

  struct Impl;

private:
  bool PrepararDAMDFe(const TMDFe* mdfe);
  bool PrepararEvento();
  void CarregarModelo(const std::string& modelo, bool evento);
  void AjustarMargens();
  // "URL-ConsultaMDFe" of the manifest's state and environment in the component's services
  // INI; the national portal without a component or without the key.
  std::string URLConsulta(const TMDFe& m) const;
  void Exportar(rtl::TStream* stream, const std::string& nome, const std::string& titulo);
  void MostrarOuImprimir(const std::string& titulo);

  std::unique_ptr<Impl> impl_;
};

}  // namespace mdfe

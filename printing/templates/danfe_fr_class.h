// TRUViNFeFRClass: the data module behind the template DANFE (danfe_fr.h). It owns the
// template report, the PDF export settings and the eighteen named datasets the templates
// read, and turns a request (print the DANFE of a note, export the PDF of an event, preview
// a voiding) into: load the template, set the job's options from the component, fill the
// datasets, prepare the pages, then preview, print or export. While pages are produced it
// shows or hides the template objects the DANFE rules name and draws the NFC-e QR code.
//
// The datasets, fields, sizes and order are the contract every template is written against
// (Identificacao, Emitente, Destinatario, DadosProdutos, Parametros, Duplicatas,
// CalculoImposto, Transportador, Veiculo, Volumes, Eventos, ISSQN, Fatura, LocalRetirada,
// LocalEntrega, InformacoesAdicionais, Pagamento, Inutilizacao). A text longer than its
// field is cut at its size in characters. Numbers and dates are Brazilian. Main thread.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_exception.h"

namespace rtl {
class TStream;
}

namespace db {
class TMemTable;
}

namespace report {
class TTemplateReport;
class TReportObject;
}  // namespace report

namespace nfe {
struct TNFe;
class TEventoNFe;
class TRetInutNFe;
}  // namespace nfe

namespace printing {

class TRUViNFeDANFEFR;

// The errors of the template DANFE: a template not set or not found, a missing component.
class ERUViNFeDANFEFR : public dfe::ERUViDFeException {
public:
  using dfe::ERUViDFeException::ERUViDFeException;
};

enum TPrintMode { pmDefault, pmSplit, pmJoin, pmScale };
enum TZoomMode { zmDefault, zmWholePage, zmPageWidth, zmManyPages };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };

class TRUViNFeFRClass {
public:
  // The owner supplies every other setting; it must outlive the module.
  explicit TRUViNFeFRClass(TRUViNFeDANFEFR* AOwner);
  ~TRUViNFeFRClass();
  TRUViNFeFRClass(const TRUViNFeFRClass&) = delete;
  TRUViNFeFRClass& operator=(const TRUViNFeFRClass&) = delete;

  TRUViNFeDANFEFR& DANFEClassOwner() const { return owner_; }
  report::TTemplateReport& frxReport() const { return *report_; }
  // The dataset of that name (case-insensitive); ERUViNFeDANFEFR for an unknown name.
  db::TMemTable& Tabela(const std::string& nome) const;

  const nfe::TNFe* NFe = nullptr;
  const nfe::TEventoNFe* Evento = nullptr;
  const nfe::TRetInutNFe* Inutilizacao = nullptr;

  // The templates: a file name ending ".fr3" (any case; a Windows path is read with "/"),
  // or the template's own text.
  std::string FastFile, FastFileEvento, FastFileInutilizacao;
  // Kept for the forms that set them; the report engine has no use for them on Linux
  // (printing is one PDF job, the preview is the desktop's viewer, fonts are always
  // embedded and there is no engine thread).
  TPrintMode PrintMode = pmDefault;
  int PrintOnSheet = 0;
  bool ExibeCaptionButton = false;
  TZoomMode ZoomModePadrao = zmDefault;
  unsigned BorderIcon = biSystemMenu | biMinimize | biMaximize;
  bool IncorporarFontesPdf = true;
  bool IncorporarBackgroundPdf = true;
  bool OtimizaImpressaoPdf = true;
  bool ThreadSafe = false;

  // The full name of the last PDF written; "" when nothing was prepared or it went to a
  // stream.
  const std::string& ArquivoPDFExportado() const { return arquivoPDF_; }

  // --- Datasets ---
  void SetDataSetsToFrxReport();
  void CarregaDadosNFe();
  void CarregaDadosParametros();
  void CarregaDadosEventos();
  void CarregaDadosInutilizacao();

  // --- Preparations: true when pages were made ---
  bool PrepareReport(const nfe::TNFe* ANFe);
  // `acumular` keeps the pages of the events prepared before (several events in one job).
  bool PrepareReportEvento(const nfe::TNFe* ANFe, bool acumular = false);
  bool PrepareReportInutilizacao();

  // --- Print and export; `sequencia` numbers the documents of one request from 1 ---
  void ImprimirDANFE(const nfe::TNFe* ANFe);
  void ImprimirDANFEResumido(const nfe::TNFe* ANFe);
  void ImprimirEVENTO(const nfe::TNFe* ANFe);
  void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe);
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe, rtl::TStream* AStream, int sequencia = 1);
  void ImprimirEVENTOPDF(const nfe::TNFe* ANFe, rtl::TStream* AStream, int sequencia = 1);
  void ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe, rtl::TStream* AStream);
  // The prepared pages to the preview (MostraPreview) or to the printer.
  void MostrarOuImprimir(const std::string& titulo);

  struct Impl;

private:
  void CarregaDadosProdutos(const nfe::TNFe& n);
  void CarregaDadosCalculoImposto(const nfe::TNFe& n);
  void Carregar(const std::string& modelo, const char* tipo, const char* artigo);
  void AjustarOpcoes();
  void AjustarMargensPaginas();
  void BeforePrint(report::TReportObject& sender);
  void ExportarPDF(rtl::TStream* stream, const std::string& nomePadrao, int sequencia,
                   const std::string& assunto);

  TRUViNFeDANFEFR& owner_;
  std::unique_ptr<report::TTemplateReport> report_;
  std::unique_ptr<Impl> impl_;
  std::string arquivoPDF_;
};

}  // namespace printing

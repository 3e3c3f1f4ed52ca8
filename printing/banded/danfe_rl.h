// TRUViNFeDANFeRL: the NF-e DANFE, the event printouts and the voiding printout on banded
// forms (platform/report), to the preview, the printer or PDF files and streams. It draws
// nothing itself: for each request it picks the form (portrait, landscape, simplified or
// label by TipoDANFE and Etiqueta), makes one form per note, and previews, prints (the notes
// of one request chained into one job, each numbered from page 1) or writes PDF. The forms
// read every option from it when they are made and never change the note. One report, one
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "printing/base/danfe_classes.h"

namespace printing {

enum TNomeFonte { nfTimesNewRoman, nfCourierNew, nfArial };

// The font settings of the DANFE forms (sizes in points).
struct TFonte {
  TNomeFonte Nome = nfTimesNewRoman;
  bool Negrito = false;  // field values in bold
  int TamanhoFonteRazaoSocial = 8;
  int TamanhoFonteEndereco = 0;  // below 1: 7
  int TamanhoFonteInformacoesComplementares = 8;
  int TamanhoFonteDemaisCampos = 8;
};

class TRUViNFeDANFeRL : public TRUViNFeDANFEClass {
public:
  TRUViNFeDANFeRL() = default;
  std::string ClassName() const override { return "TRUViNFeDANFeRL"; }

  std::string MarcadAgua;  // picture file printed behind the product list; skipped when missing
  int LarguraCodProd = 54;  // pixels of the product-code column
  TFonte& Fonte() { return fonte_; }
  const TFonte& Fonte() const { return fonte_; }
  // Landscape only: the EAN column. Always false while TipoDANFE is tiRetrato.
  bool ExibeEAN() const { return exibeEAN_; }
  virtual void SetExibeEAN(bool valor);
  int AltLinhaComun = 30;       // pixels of one row of the boxes
  int EspacoEntreProdutos = 7;  // pixels of a product line (the forms keep a minimum)
  bool AlternaCoresProdutos = false;
  uint32_t CorDestaqueProdutos = 0xFFFFFF;  // kept; the forms shade with their own grey
  int TamanhoLogoHeight = 0;  // an explicit logo size (portrait)
  int TamanhoLogoWidth = 0;
  int RecuoEndereco = 0;  // downward offsets with an explicit logo size (portrait)
  int RecuoEmpresa = 0;
  int RecuoLogo = 0;
  bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;
  // The second authenticity line's address (a setting).
  std::string PortalNacional = kPortalNacionalNFe;

  // The base's rule; tiRetrato also clears ExibeEAN.
  void SetTipoDANFE(dfe::TRUViTipoImpressao valor) override;

  // A null note: every note loaded in the linked NF-e component, in list order (nothing when
  // none is loaded or no component is linked).
  void ImprimirDANFE(const nfe::TNFe* ANFe) override;
  void ImprimirDANFECancelado(const nfe::TNFe* ANFe) override;
  // One file per note, named by NomeDocumento or "<key>-nfe.pdf" in PathPDF; ArquivoPDF the
  // names joined by CR LF. A failure stops at that note (the files before it stay) and
  // FIndexImpressaoIndividual is back to 0.
  void ImprimirDANFEPDF(const nfe::TNFe* ANFe) override;
  // The stream emptied before each note: it ends holding the last one.
  void ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  // The component's loaded events, each with the loaded note of its key (or ANFe when given,
  // or none), one job each.
  void ImprimirEVENTO(const nfe::TNFe* ANFe) override;
  // One file per event ("<event id digits>-procEventoNFe.pdf"); ArquivoPDF the names.
  void ImprimirEVENTOPDF(const nfe::TNFe* ANFe) override;
  // Appended at the stream's position: with ANFe only its first event.
  void ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) override;
  void ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) override;
  using TRUViDFeDANFeReport::ImprimirEVENTO;
  using TRUViDFeDANFeReport::ImprimirEVENTOPDF;
  using TRUViDFeDANFeReport::ImprimirINUTILIZACAO;
  using TRUViDFeDANFeReport::ImprimirINUTILIZACAOPDF;

  // The PDF file of a document: PathPDF (with the folder rule of the note printed alone),
  // the trimmed NomeDocumento when set (its own folder taking over), else the identifier's
  // digits + `sufixo`.
  std::string NomeArquivoPDF(const std::string& identificador, const std::string& sufixo);

  // Where the PDF files of one request were written (set by the operations).
  void DefinirArquivoPDF(const std::string& nomes) { SetArquivoPDF(nomes); }

private:
  TFonte fonte_;
  bool exibeEAN_ = false;
};

}  // namespace printing

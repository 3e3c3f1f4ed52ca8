// TfrlDANFeRL: the base of the banded DANFE forms (portrait, landscape, simplified, label).
// A form holds one report and its PDF filter for one note of one request: it is built with
// the component whose options it reads and the note it prints, lays itself out when its
// report is prepared (the report's BeforePrint runs the form's preparation), and is freed
// at the end of the request. The class operations make the forms of a request: Imprimir
// chains one report per note into one job; SalvarPDF writes one note to a file or stream.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/report.h"

namespace rtl {
class TStream;
}
namespace nfe {
struct TNFe;
}

namespace printing {

class TRUViNFeDANFeRL;

// The form classes of the DANFE, as the component chooses them.
enum TFormularioDANFe { fdRetrato, fdPaisagem, fdSimplificado, fdEtiqueta };

class TfrlDANFeRL {
public:
  TfrlDANFeRL(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe);
  virtual ~TfrlDANFeRL();
  TfrlDANFeRL(const TfrlDANFeRL&) = delete;
  TfrlDANFeRL& operator=(const TfrlDANFeRL&) = delete;

  report::TReport& RLNFe() { return RLNFe_; }
  report::TPdfFilter& RLPDFFilter1() { return RLPDFFilter1_; }

  const nfe::TNFe* fpNFe;
  TRUViNFeDANFeRL* fpDANFe;
  uint32_t fpCorDestaqueProdutos = 0xE5E5E5;
  int fpAuxDiferencaPDF = 0;  // 10 while writing PDF: left-aligned values that much narrower
  int fpQuantItens = 0;

  // A new form of that class for the note, rescaled by the component's NovaEscala when
  // AlterarEscalaPadrao is set.
  static std::unique_ptr<TfrlDANFeRL> Criar(TFormularioDANFe classe, TRUViNFeDANFeRL& ADANFe,
                                            const nfe::TNFe& ANFe);
  // One form per note, chained (each numbered from page 1), previewed (MostraPreview) or
  // printed with the component's printer settings. An empty list does nothing.
  static void Imprimir(TFormularioDANFe classe, TRUViNFeDANFeRL& ADANFe,
                       const std::vector<const nfe::TNFe*>& ANotas);
  // The note's DANFE to the file (the name checked and its folder created by the PDF
  // filter's set-up) or into the stream at its position.
  static void SalvarPDF(TFormularioDANFe classe, TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe,
                        const std::string& AFile);
  static void SalvarPDF(TFormularioDANFe classe, TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe,
                        rtl::TStream& AStream);

  // The PDF's title and keywords from the note.
  void InformarDadosDocumentoPDF();

protected:
  // Multiplies the form's dimensions by NovaEscala / 96 when AlterarEscalaPadrao is set.
  void ReescalarFormulario();

private:
  report::TReport RLNFe_;
  report::TPdfFilter RLPDFFilter1_;
};

}  // namespace printing

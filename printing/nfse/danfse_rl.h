// TfrlXDANFSeRL: the base of the banded DANFSe layouts of TRUViNFSeX. A form holds one report
// and its PDF filter for one note of one request: it is made with the printing component and
// the note, builds its bands when made, fills them when its report is prepared, and is freed
// at the end of the request. The class operations make the forms of a request: Imprimir
// chains one report per note into one job; SalvarPDF writes one note to a file or stream.
// The provider of the linked component gives the display texts and its line-break marker.
// Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/report.h"
#include "printing/nfse/danfse_rl_class.h"

namespace rtl {
class TStream;
}
namespace nfse {
class IRUViNFSeXProvider;
struct TNFSe;
}  // namespace nfse

namespace printing {

class TfrlXDANFSeRL {
public:
  TfrlXDANFSeRL(TRUViNFSeXDANFSeRL& ADANFSe, nfse::TNFSe& ANFSe);
  virtual ~TfrlXDANFSeRL();
  TfrlXDANFSeRL(const TfrlXDANFSeRL&) = delete;
  TfrlXDANFSeRL& operator=(const TfrlXDANFSeRL&) = delete;

  report::TReport& RLNFSe() { return RLNFSe_; }
  report::TPdfFilter& RLPDFFilter1() { return RLPDFFilter1_; }

  nfse::TNFSe* fpNFSe;
  TRUViNFSeXDANFSeRL* fpDANFSe;

  // A new form of that layout for the note, built, with the provider's marker, and
  // rescaled by NovaEscala when AlterarEscalaPadrao is set.
  static std::unique_ptr<TfrlXDANFSeRL> Criar(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& ADANFSe,
                                              nfse::TNFSe& ANFSe);
  // One form per note, chained, previewed (MostraPreview) or printed with the component's
  // printer settings. An empty list does nothing.
  static void Imprimir(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& ADANFSe,
                       const std::vector<nfse::TNFSe*>& ANotas);
  // The note's DANFSe to the file (checked and its folder made by the PDF filter's set-up)
  // or appended to the stream.
  static void SalvarPDF(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& ADANFSe, nfse::TNFSe& ANFSe,
                        const std::string& AFile);
  static void SalvarPDF(TLayoutDANFSe ALayout, TRUViNFSeXDANFSeRL& ADANFSe, nfse::TNFSe& ANFSe,
                        rtl::TStream& AStream);

  // The PDF's title and keywords from the note.
  void InformarDadosDocumentoPDF();

protected:
  // The bands, made once; their contents, filled at the report's before-print.
  virtual void Construir() = 0;
  virtual void RLNFSeBeforePrint() = 0;

  nfse::IRUViNFSeXProvider& Provider() const { return *provider_; }
  // The service item of the item line being printed.
  int FNumItem = 0;
  // The provider's line-break marker.
  const std::string& Quebra() const { return quebra_; }
  // The text with each marker (exact case) made a line break; an empty marker changes
  // nothing.
  std::string TrocarQuebra(const std::string& texto) const;
  // Establishes the note's tomador values and fills the labels every layout names alike
  // (rllTomaNome, rllTomaCNPJ with its caption, rllTomaInscMunicipal, rllTomaInscEstadual,
  // rllTomaEndereco, rllTomaComplemento, rllTomaMunicipio, rllTomaUF, rllTomaTelefone,
  // rllTomaEmail); answers the values in force.
  const TTomadorConfig& PreencherTomadorComum();
  // The printable width between the component's left and right margins, in pixels.
  double Largura() const;

private:
  report::TReport RLNFSe_;
  report::TPdfFilter RLPDFFilter1_;
  nfse::IRUViNFSeXProvider* provider_;
  std::string quebra_;
};

}  // namespace printing

// TRUViNFSeXDANFSeRL: the banded DANFSe of the NFS-e component TRUViNFSeX (platform/report).
// For every print, preview or PDF it picks one of four layouts from the company's provider
// and its own settings, makes one form per note and previews, prints (the notes of one
// request chained into one job, each numbered from page 1) or writes PDF. A note passed in
// that belongs to the component's list is that note (the national layout writes its country
// code back); any other note is printed from a copy. One form, one thread.
#pragma once

#include <string>
#include <vector>

#include "printing/nfse/danfse_x_class.h"

namespace printing {

// The layouts, as the component chooses them.
enum TLayoutDANFSe { ldRetrato, ldSimplISS, ldISSnet, ldPadraoNacional };

class TRUViNFSeXDANFSeRL : public TRUViNFSeXDANFSeClass {
public:
  std::string ClassName() const override { return "TRUViNFSeXDANFSeRL"; }

  // Stored only: the layouts follow the provider's setting of the same name.
  bool DetalharServico = false;
  // With either not 0 the portrait, SimplISS and ISSnet layouts do not enlarge the logo.
  int TamanhoLogoHeight = 0;
  int TamanhoLogoWidth = 0;

  // Rebuilds the prestador data, takes the component's provider into Provedor and answers
  // the layout: national for proPadraoNacional, TipoDANFSE tpPadraoNacional or a national
  // layout kind; else ISSnet, SimplISS or portrait by the provider. The component's list
  // index error without notes; ERUViNFSeException "Nenhum provedor selecionado" without a
  // provider.
  TLayoutDANFSe EscolherLayout();

  // A null note: every note of the linked component, in list order.
  void ImprimirDANFSe(const nfse::TNFSe* NFSe) override;
  // One file per note: PathPDF + NomeDocumento when set (the second note of a list "-2"
  // before the extension, the third "-3"...), else PathPDF + the note's identifier (letters,
  // digits and "-" only) + "-nfse.pdf". ArquivoPDF is the last file written; a failure stops
  // at that note and the files before it stay.
  void ImprimirDANFSePDF(const nfse::TNFSe* NFSe) override;
  // Each note's PDF appended to the stream at its position.
  void ImprimirDANFSePDF(rtl::TStream& AStream, const nfse::TNFSe* NFSe) override;

  // The PDF file of the note at position `indice` of a request of `quantas` notes.
  std::string NomeArquivoPDF(const nfse::TNFSe& NFSe, int indice, int quantas);

private:
  // The notes of a request: the given one (the list's own when it is there) or all.
  std::vector<nfse::TNFSe*> Notas(const nfse::TNFSe* NFSe, std::vector<nfse::TNFSe>& copias);
};

}  // namespace printing

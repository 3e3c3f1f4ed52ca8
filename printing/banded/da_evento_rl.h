// TfrlDANFeEventoRL and its layout TfrlDANFeEventoRLRetrato: the A4 printout of one NF-e
// event (correction letter, cancellation, recipient manifestations, EPEC, delivery events and
// the others), with the issuer and recipient of the note when one is given. One form per
// print, made and freed by the class operations. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/report/report.h"

namespace rtl {
class TStream;
}
namespace nfe {
struct TNFe;
struct TInfEventoCollectionItem;
}  // namespace nfe

namespace printing {

class TRUViNFeDANFeRL;

class TfrlDANFeEventoRL {
public:
  TfrlDANFeEventoRL(TRUViNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& AEventoNFe,
                    const nfe::TNFe* ANFe);
  virtual ~TfrlDANFeEventoRL();
  TfrlDANFeEventoRL(const TfrlDANFeEventoRL&) = delete;
  TfrlDANFeEventoRL& operator=(const TfrlDANFeEventoRL&) = delete;

  report::TReport& RLEvento() { return RLEvento_; }
  report::TPdfFilter& RLPDFFilter1() { return RLPDFFilter1_; }

  const nfe::TNFe* fpNFe;
  TRUViNFeDANFeRL* fpDANFe;
  const nfe::TInfEventoCollectionItem* fpEventoNFe;

  // Previews (MostraPreview) or prints the event.
  static void Imprimir(TRUViNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& AEventoNFe,
                       const nfe::TNFe* ANFe);
  // The printout as PDF into the file (ERUViDFeException "Erro ao gerar PDF. Arquivo não
  // informado" for a blank name, or for a folder that cannot be created; nothing written)
  // or appended to the stream at its position.
  static void SalvarPDF(TRUViNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& AEventoNFe,
                        const nfe::TNFe* ANFe, const std::string& AFile);
  static void SalvarPDF(TRUViNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& AEventoNFe,
                        const nfe::TNFe* ANFe, rtl::TStream& AStream);

  // The PDF's title and keywords from the note (nothing without one).
  void InformarDadosDocumentoPDF();

private:
  report::TReport RLEvento_;
  report::TPdfFilter RLPDFFilter1_;
};

// The portrait layout and its preparation.
class TfrlDANFeEventoRLRetrato : public TfrlDANFeEventoRL {
public:
  TfrlDANFeEventoRLRetrato(TRUViNFeDANFeRL& ADANFe, const nfe::TInfEventoCollectionItem& AEventoNFe,
                           const nfe::TNFe* ANFe);
  ~TfrlDANFeEventoRLRetrato() override;
  void RLEventoBeforePrint();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace printing

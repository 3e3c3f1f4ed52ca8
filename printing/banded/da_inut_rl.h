// TfrmNFeDAInutRL and its layout TfrmNFeDAInutRLRetrato: the A4 printout of a voided range
// of NF-e numbers, from the voiding request and its answer. One form per print, made and
// freed by the class operations. Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/report/report.h"

namespace rtl {
class TStream;
}
namespace nfe {
struct TNFe;
class TinutNFe;
}  // namespace nfe

namespace printing {

class TRUViNFeDANFeRL;

class TfrmNFeDAInutRL {
public:
  TfrmNFeDAInutRL(TRUViNFeDANFeRL& ADANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe);
  virtual ~TfrmNFeDAInutRL();
  TfrmNFeDAInutRL(const TfrmNFeDAInutRL&) = delete;
  TfrmNFeDAInutRL& operator=(const TfrmNFeDAInutRL&) = delete;

  report::TReport& RLNFeInut() { return RLNFeInut_; }
  report::TPdfFilter& RLPDFFilter1() { return RLPDFFilter1_; }

  const nfe::TinutNFe* fpInutNFe;
  const nfe::TNFe* fpNFe;
  TRUViNFeDANFeRL* fpDANFe;

  static void Imprimir(TRUViNFeDANFeRL& ADANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe);
  // As the event printout's (da_evento_rl.h).
  static void SalvarPDF(TRUViNFeDANFeRL& ADANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe,
                        const std::string& AFile);
  static void SalvarPDF(TRUViNFeDANFeRL& ADANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe,
                        rtl::TStream& AStream);

  void InformarDadosDocumentoPDF();

private:
  report::TReport RLNFeInut_;
  report::TPdfFilter RLPDFFilter1_;
};

class TfrmNFeDAInutRLRetrato : public TfrmNFeDAInutRL {
public:
  TfrmNFeDAInutRLRetrato(TRUViNFeDANFeRL& ADANFe, const nfe::TinutNFe& AInutNFe, const nfe::TNFe* ANFe);
  ~TfrmNFeDAInutRLRetrato() override;
  void RLInutBeforePrint();
};

}  // namespace printing

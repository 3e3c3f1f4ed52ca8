// TfrlDANFSeRL: the base of the banded DANFSe layouts of the older NFS-e component. A layout
// builds one banded report per note; Imprimir chains the reports of a list into one job
// and SalvarPDF renders one note to a file. Only for printing/nfse_legacy.
#pragma once

#include <string>
#include <vector>

namespace report {
class TReport;
}
namespace nfse_legacy {
struct TNFSe;
}

namespace printing {

class TRUViNFSeDANFSeRL;

class TfrlDANFSeRL {
public:
  virtual ~TfrlDANFSeRL() = default;

  // The provider's line-break marker, turned into line breaks in the free texts; "" changes
  // nothing. Set by the component before every print.
  std::string QuebradeLinha;

  // Every note as one job (preview or printer); nothing for an empty list. The layout may
  // settle item totals in the notes.
  void Imprimir(TRUViNFSeDANFSeRL& danfse, const std::vector<nfse_legacy::TNFSe*>& notas) const;
  // The note to `arquivo` (AjustarFiltroPDF's rules), with its title and keywords.
  void SalvarPDF(TRUViNFSeDANFSeRL& danfse, nfse_legacy::TNFSe& nota, const std::string& arquivo) const;

protected:
  // Builds the report of one note: page, bands and their events.
  virtual void Montar(report::TReport& r, nfse_legacy::TNFSe& nota, TRUViNFSeDANFSeRL& danfse) const = 0;

private:
  void Preparar(report::TReport& r, nfse_legacy::TNFSe& nota, TRUViNFSeDANFSeRL& danfse) const;
};

// The one layout: an A4 portrait page per note.
class TfrlDANFSeRLRetrato : public TfrlDANFSeRL {
protected:
  void Montar(report::TReport& r, nfse_legacy::TNFSe& nota, TRUViNFSeDANFSeRL& danfse) const override;
};

}  // namespace printing

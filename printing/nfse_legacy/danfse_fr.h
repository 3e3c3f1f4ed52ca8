// TRUViNFSeDANFSeFR: the template DANFSe of the older NFS-e component. It fills seven named
// tables from a legacy note for a template of the system's own report format and previews,
// prints or saves as PDF the notes of the linked component. FastFile is a file whose name
// ends in ".fr3" (any case) or the template's own text. One form, one thread.
#pragma once

#include <memory>
#include <string>

#include "platform/rtl/exceptions.h"
#include "printing/nfse_legacy/danfse_class.h"

namespace report {
class TTemplateReport;
class TReportObject;
}  // namespace report
namespace db {
class TMemTable;
}

namespace printing {

namespace danfse {
class TModelo;
}

class ERUViNFSeDANFSeFR : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

class TRUViNFSeDANFSeFR : public TRUViNFSeDANFSeClass {
public:
  TRUViNFSeDANFSeFR();
  ~TRUViNFSeDANFSeFR() override;

  std::string FastFile;
  int EspessuraBorda = 1;

  // Preview (MostraPreview) or print of the note, or of every note of the list in one job.
  // ERUViNFSeDANFSeFR "Propriedade RUViNFSe não assinalada." without a component, and the
  // template's messages (danfse_fr_internal.h).
  void ImprimirDANFSe(const nfse_legacy::TNFSe* nfse) override;
  // One PDF per note into PathPDF (NomeArquivoPDF); with a note given only that one;
  // nothing for an empty list.
  void ImprimirDANFSePDF(const nfse_legacy::TNFSe* nfse) override;
  report::TTemplateReport* PreparedReport();

  void PreencherDados(const nfse_legacy::TNFSe& nfse);
  db::TMemTable& Tabela(const std::string& nome) const;
  void AntesDeImprimirObjeto(report::TReportObject& objeto);

private:
  bool PrepararRelatorio(const nfse_legacy::TNFSe* nfse);

  std::unique_ptr<danfse::TModelo> modelo_;
};

}  // namespace printing

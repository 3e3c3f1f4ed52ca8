// TRUViNFSeXDANFSeFR: the template DANFSe of the NFS-e component TRUViNFSeX. It fills eleven
// named tables from a note (danfse_fr_tabelas.cpp) for a template of the system's own report
// format (platform/report/template.h), and previews, prints or exports to PDF the notes of
// the linked component. The template is FastFile: a file whose name ends in ".fr3" (any case)
// or the template's own text. One form, one thread: the tables and the report serve one
// operation at a time.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_report.h"
#include "fiscal/nfse/nfsex_danfse_class.h"
#include "platform/rtl/exceptions.h"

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

class ERUViNFSeXDANFSeFR : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

// The issuer settings the form prints beside the note.
struct TDANFSeXPrestador {
  std::string Logo;  // a file name or the picture's bytes
};

class TRUViNFSeXDANFSeFR : public dfe::TRUViDFeReport, public nfse::TRUViNFSeXDANFSeClass {
public:
  TRUViNFSeXDANFSeFR();
  ~TRUViNFSeXDANFSeFR() override;

  nfse::TRUViNFSeX* RUViNFSe() const override { return nfse_; }
  // Links back through the component's SetDANFSE.
  void SetRUViNFSe(nfse::TRUViNFSeX* componente) override;
  nfse::TnfseProvedor Provedor() const override { return provedor_; }
  void SetProvedor(nfse::TnfseProvedor valor) override { provedor_ = valor; }
  nfse::TnfseSimNao Producao() const override { return producao_; }
  void SetProducao(nfse::TnfseSimNao valor) override { producao_ = valor; }
  std::string ArquivoPDF() const override { return dfe::TRUViDFeReport::ArquivoPDF(); }

  // --- Settings ---
  std::string FastFile;
  bool IncorporarFontesPdf = false;  // fonts are always embedded by the PDF writer
  bool IncorporarBackgroundPdf = false;
  bool FastEmbutido = false;
  int EspessuraBorda = 1;
  bool ImprimeCanhoto = false;
  bool Cancelada = false;
  bool FormatarNumeroDocumentoNFSe = true;
  std::string Prefeitura;
  std::string LogoNFSe;  // a file name or the picture's bytes
  TDANFSeXPrestador Prestador;

  // --- Printing ---
  // Preview (MostraPreview) or print of the note, or of every note of the linked component
  // one after the other in one job. ERUViNFSeXDANFSeFR "Propriedade RUViNFSe não
  // assinalada." without a component; the template's messages (danfse_fr_internal.h).
  void ImprimirDANFSe(const nfse::TNFSe* nfse) override;
  // One PDF per note of the list into PathPDF (NomeDocumento, else GetNumID + "-nfse.pdf";
  // with NomeDocumento the second and later notes of a request get "-2", "-3"...); with a
  // note given only that one. Nothing for an empty list.
  void ImprimirDANFSePDF(const nfse::TNFSe* nfse) override;
  void ImprimirDANFSePDF(rtl::TStream& stream, const nfse::TNFSe* nfse) override;
  // The report after preparing the list's notes (or the individual note), or null.
  report::TTemplateReport* PreparedReport();

  // --- Tables (for the template and its tests) ---
  // Fills the eleven tables from the note; settles ValoresNfse.ValorLiquidoNfse in it.
  void PreencherDados(nfse::TNFSe& nfse);
  db::TMemTable& Tabela(const std::string& nome) const;
  // Before each template object prints: the named objects' visibility and texts.
  void AntesDeImprimirObjeto(report::TReportObject& objeto);

private:
  bool PrepararRelatorio(const nfse::TNFSe* nfse);
  void Preparar(nfse::TNFSe& nota, bool limpar);
  void Vincular();
  std::string QuebradeLinha() const;

  nfse::TRUViNFSeX* nfse_ = nullptr;
  nfse::TnfseProvedor provedor_ = nfse::proNenhum;
  nfse::TnfseSimNao producao_ = nfse::snSim;
  std::unique_ptr<danfse::TModelo> modelo_;
  nfse::TNFSe* atual_ = nullptr;  // the note whose data fill the tables
};

}  // namespace printing

#include "printing/templates/danfe_fr.h"

#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/report/template.h"
#include "platform/rtl/strings.h"

namespace printing {

TRUViNFeDANFEFR::TRUViNFeDANFEFR() : dm_(std::make_unique<TRUViNFeFRClass>(this)) {}

TRUViNFeDANFEFR::~TRUViNFeDANFEFR() = default;

namespace {

nfe::TRUViNFe& Exigir(nfe::TRUViNFe* c) {
  if (c == nullptr) throw ERUViNFeDANFEFR("Propriedade RUViNFe não assinalada.");
  return *c;
}

}  // namespace

void TRUViNFeDANFEFR::ImprimirDANFE(const nfe::TNFe* ANFe) { dm_->ImprimirDANFE(ANFe); }

void TRUViNFeDANFEFR::ImprimirDANFEResumido(const nfe::TNFe* ANFe) {
  dm_->ImprimirDANFEResumido(ANFe);
}

void TRUViNFeDANFEFR::ImprimirDANFEPDF(const nfe::TNFe* ANFe) {
  if (ANFe != nullptr) {
    dm_->ImprimirDANFEPDF(ANFe, nullptr);
    SetArquivoPDF(dm_->ArquivoPDFExportado());
    return;
  }
  const int notas = Exigir(RUViNFe()).NotasFiscais().Count();
  for (int i = 1; i <= notas; ++i) {
    FIndexImpressaoIndividual = i;
    dm_->ImprimirDANFEPDF(nullptr, nullptr, i);
    SetArquivoPDF(dm_->ArquivoPDFExportado());
  }
}

void TRUViNFeDANFEFR::ImprimirDANFEPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  dm_->ImprimirDANFEPDF(ANFe, &AStream);
}

// Several events go out as one job: printing them one by one would print the earlier ones
// again with each later one.
void TRUViNFeDANFEFR::ImprimirEVENTO(const nfe::TNFe* ANFe) {
  FIndexImpressaoIndividual = -2;
  if (ANFe != nullptr) {
    FIndexImpressaoEventosIndividual = 1;
    dm_->ImprimirEVENTO(ANFe);
    return;
  }
  const int eventos = Exigir(RUViNFe()).EventoNFe().Evento().Count();
  bool preparado = false;
  for (int i = 1; i <= eventos; ++i) {
    FIndexImpressaoEventosIndividual = i;
    preparado = dm_->PrepareReportEvento(nullptr, i > 1) || preparado;
  }
  if (preparado) dm_->MostrarOuImprimir("Eventos Nota Fiscal Eletrônica");
}

void TRUViNFeDANFEFR::ImprimirEVENTOPDF(const nfe::TNFe* ANFe) {
  FIndexImpressaoIndividual = -1;
  if (ANFe != nullptr) {
    FIndexImpressaoEventosIndividual = 1;
    dm_->ImprimirEVENTOPDF(ANFe, nullptr);
    SetArquivoPDF(dm_->ArquivoPDFExportado());
  } else {
    const int eventos = Exigir(RUViNFe()).EventoNFe().Evento().Count();
    for (int i = 1; i <= eventos; ++i) {
      FIndexImpressaoEventosIndividual = i;
      dm_->ImprimirEVENTOPDF(nullptr, nullptr, i);
      SetArquivoPDF(dm_->ArquivoPDFExportado());
    }
  }
  FIndexImpressaoEventosIndividual = 0;
}

void TRUViNFeDANFEFR::ImprimirEVENTOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  if (FIndexImpressaoEventosIndividual == 0) FIndexImpressaoEventosIndividual = 1;
  dm_->ImprimirEVENTOPDF(ANFe, &AStream);
}

void TRUViNFeDANFEFR::ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) {
  dm_->ImprimirINUTILIZACAO(ANFe);
}

void TRUViNFeDANFEFR::ImprimirINUTILIZACAOPDF(const nfe::TNFe* ANFe) {
  dm_->ImprimirINUTILIZACAOPDF(ANFe, nullptr);
  SetArquivoPDF(dm_->ArquivoPDFExportado());
}

void TRUViNFeDANFEFR::ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, const nfe::TNFe* ANFe) {
  dm_->ImprimirINUTILIZACAOPDF(ANFe, &AStream);
}

const report::TTemplateReport* TRUViNFeDANFEFR::PreparedReport() {
  if (rtl::Trim(dm_->FastFile).empty()) return nullptr;
  return dm_->PrepareReport(nullptr) ? &dm_->frxReport() : nullptr;
}

const report::TTemplateReport* TRUViNFeDANFEFR::PreparedReportEvento() {
  if (rtl::Trim(dm_->FastFileEvento).empty()) return nullptr;
  return dm_->PrepareReportEvento(nullptr) ? &dm_->frxReport() : nullptr;
}

const report::TTemplateReport* TRUViNFeDANFEFR::PreparedReportInutilizacao() {
  if (rtl::Trim(dm_->FastFileInutilizacao).empty()) return nullptr;
  return dm_->PrepareReportInutilizacao() ? &dm_->frxReport() : nullptr;
}

}  // namespace printing

#include "printing/banded/danfe_rl_form.h"

#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/report/print.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfe_rl.h"
#include "printing/banded/danfe_rl_etiqueta.h"
#include "printing/banded/danfe_rl_paisagem.h"
#include "printing/banded/danfe_rl_retrato.h"
#include "printing/banded/danfe_rl_simplificado.h"
#include "printing/base/textos_internal.h"

namespace printing {

namespace {

// The PDF's fixed document information: the pack the forms come from and the program.
constexpr const char* kAutorPDFRlForm = "Projeto RUVi";
constexpr const char* kCriadorPDFRlForm = "Quorvantix";

}  // namespace

TfrlDANFeRL::TfrlDANFeRL(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe)
    : fpNFe(&ANFe), fpDANFe(&ADANFe) {
  // FormCreate: an A4 page, the engine's progress off, the highlight grey.
  RLNFe_.Page = report::TPageSetup::A4();
  RLNFe_.ShowProgress = false;
  RLNFe_.Title = "DANFe";
  RLPDFFilter1_.Options.Author = kAutorPDFRlForm;
  RLPDFFilter1_.Options.Creator = kCriadorPDFRlForm;
  fpCorDestaqueProdutos = banded::kCinzaDestaque;
}

TfrlDANFeRL::~TfrlDANFeRL() = default;

void TfrlDANFeRL::ReescalarFormulario() {
  if (fpDANFe->AlterarEscalaPadrao) report::Reescalar(RLNFe_, fpDANFe->NovaEscala / 96.0);
}

std::unique_ptr<TfrlDANFeRL> TfrlDANFeRL::Criar(TFormularioDANFe classe, TRUViNFeDANFeRL& d,
                                                 const nfe::TNFe& n) {
  std::unique_ptr<TfrlDANFeRL> f;
  switch (classe) {
    case fdPaisagem:
      f = std::make_unique<TfrlDANFeRLPaisagem>(d, n);
      break;
    case fdSimplificado:
      f = std::make_unique<TfrlDANFeRLSimplificado>(d, n);
      break;
    case fdEtiqueta:
      f = std::make_unique<TfrlDANFeRLEtiqueta>(d, n);
      break;
    case fdRetrato:
      f = std::make_unique<TfrlDANFeRLRetrato>(d, n);
      break;
  }
  f->ReescalarFormulario();
  return f;
}

void TfrlDANFeRL::Imprimir(TFormularioDANFe classe, TRUViNFeDANFeRL& d,
                           const std::vector<const nfe::TNFe*>& notas) {
  if (notas.empty()) return;
  std::vector<std::unique_ptr<TfrlDANFeRL>> forms;
  report::TCompositeReport cadeia;
  for (const nfe::TNFe* n : notas) {
    forms.push_back(Criar(classe, d, *n));
    forms.back()->fpAuxDiferencaPDF = 0;
    cadeia.Add(forms.back()->RLNFe());
  }
  report::TReport& primeiro = forms.front()->RLNFe();
  dfe::TDFeReportFortes::AjustarReport(primeiro, d);
  report::TPreparedPages& paginas = cadeia.Prepare();
  // The preview saves through the last form's filter; its options describe the document.
  const report::TPdfOptions& pdf = forms.back()->RLPDFFilter1().Options;
  if (d.MostraPreview)
    report::Preview(paginas, primeiro.Title, pdf);
  else {
    report::TPrintOptions opcoes = primeiro.PrintOptions;
    if (opcoes.JobTitle.empty()) opcoes.JobTitle = primeiro.Title;
    report::Print(paginas, opcoes, pdf);
  }
}

void TfrlDANFeRL::SalvarPDF(TFormularioDANFe classe, TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                            const std::string& AFile) {
  std::unique_ptr<TfrlDANFeRL> f = Criar(classe, d, n);
  dfe::TDFeReportFortes::AjustarReport(f->RLNFe(), d);
  dfe::TDFeReportFortes::AjustarFiltroPDF(f->RLPDFFilter1(), d, AFile);
  f->InformarDadosDocumentoPDF();
  f->fpAuxDiferencaPDF = 10;
  f->RLPDFFilter1().Export(f->RLNFe().Prepare());
}

void TfrlDANFeRL::SalvarPDF(TFormularioDANFe classe, TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                            rtl::TStream& AStream) {
  std::unique_ptr<TfrlDANFeRL> f = Criar(classe, d, n);
  dfe::TDFeReportFortes::AjustarReport(f->RLNFe(), d);
  dfe::TDFeReportFortes::AjustarFiltroStream(f->RLPDFFilter1(), d);
  f->RLPDFFilter1().Stream = &AStream;
  f->InformarDadosDocumentoPDF();
  f->fpAuxDiferencaPDF = 10;
  f->RLPDFFilter1().Export(f->RLNFe().Prepare());
}

void TfrlDANFeRL::InformarDadosDocumentoPDF() {
  const nfe::TNFe& n = *fpNFe;
  const std::string numero = fpDANFe->FormatarNumeroDocumento
                                 ? dfe::FormatarNumero("000,000,000", n.Ide.nNF)
                                 : std::to_string(n.Ide.nNF);
  report::TPdfOptions& o = RLPDFFilter1_.Options;
  o.Title = "DANFE - Nota fiscal nº " + numero;
  o.Keywords = "Número:" + numero + "; Data de emissão: " + Data(n.Ide.dEmi) +
               "; Destinatário: " + n.Dest.xNome + "; CNPJ: " + n.Dest.CNPJCPF +
               "; Valor total: " + Moeda(n.Total.ICMSTot.vNF);
}

}  // namespace printing

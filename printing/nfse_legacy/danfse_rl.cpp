#include "printing/nfse_legacy/danfse_rl.h"

#include <memory>

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/report/print.h"
#include "platform/report/report.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "printing/banded/banded_internal.h"
#include "printing/nfse_legacy/danfse_rl_class.h"

namespace printing {

namespace {

report::TPdfOptions DocumentoRl(const nfse_legacy::TNFSe& n, const std::string& sistema) {
  report::TPdfOptions pdf;
  pdf.Title = "NFSe - " + n.Numero;
  pdf.Keywords = "Número:" + n.Numero + "; Data de emissão: " + rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao) +
                 "; Tomador: " + n.Tomador.RazaoSocial + "; CNPJ: " + n.Tomador.IdentificacaoTomador.CpfCnpj +
                 "; Valor total: " + rtl::FormatCurr(",0.00", n.Servico.Valores.ValorServicos);
  pdf.Author = pdf.Creator = sistema;
  return pdf;
}

}  // namespace

void TfrlDANFSeRL::Preparar(report::TReport& r, nfse_legacy::TNFSe& nota, TRUViNFSeDANFSeRL& danfse) const {
  Montar(r, nota, danfse);
  if (danfse.AlterarEscalaPadrao) report::Reescalar(r, danfse.NovaEscala / 96.0);
}

void TfrlDANFSeRL::Imprimir(TRUViNFSeDANFSeRL& danfse, const std::vector<nfse_legacy::TNFSe*>& notas) const {
  if (notas.empty()) return;
  std::vector<std::unique_ptr<report::TReport>> relatorios;
  report::TCompositeReport cadeia;
  for (nfse_legacy::TNFSe* n : notas) {
    relatorios.push_back(std::make_unique<report::TReport>());
    Preparar(*relatorios.back(), *n, danfse);
    cadeia.Add(*relatorios.back());
  }
  report::TReport& primeiro = *relatorios.front();
  dfe::TDFeReportFortes::AjustarReport(primeiro, danfse);
  primeiro.PrintDialog = danfse.PrintDialog;
  report::TPreparedPages& paginas = cadeia.Prepare();
  const report::TPdfOptions pdf = DocumentoRl(*notas.front(), danfse.Sistema);
  if (danfse.MostraPreview) {
    report::Preview(paginas, primeiro.Title, pdf);
    return;
  }
  report::TPrintOptions opcoes = primeiro.PrintOptions;
  if (opcoes.JobTitle.empty()) opcoes.JobTitle = primeiro.Title;
  report::Print(paginas, opcoes, pdf);
}

void TfrlDANFSeRL::SalvarPDF(TRUViNFSeDANFSeRL& danfse, nfse_legacy::TNFSe& nota,
                             const std::string& arquivo) const {
  report::TReport r;
  Preparar(r, nota, danfse);
  dfe::TDFeReportFortes::AjustarReport(r, danfse);
  report::TPdfFilter filtro;
  dfe::TDFeReportFortes::AjustarFiltroPDF(filtro, danfse, arquivo);
  filtro.Options = DocumentoRl(nota, danfse.Sistema);
  filtro.Export(r.Prepare());
}

}  // namespace printing

#include "fiscal/core/dfe_report_fortes.h"

#include <algorithm>

#include "fiscal/core/dfe_exception.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace dfe {

std::string EspacarSeparadores(const std::string& texto, int largura) {
  std::string s = rtl::UTF8Copy(texto, 1, largura);
  const int k = static_cast<int>(std::count(s.begin(), s.end(), '|'));
  if (k == 0) return rtl::PadRight(s, largura);
  s = rtl::Trim(s);
  const int l = rtl::UTF8Length(s) - k;
  const int e = std::max(0, (largura - l) / k);
  const int r = largura - (l + e * k);
  std::string out;
  int j = 0;
  for (char c : s) {
    if (c != '|') {
      out += c;
      continue;
    }
    ++j;
    out.append(static_cast<std::size_t>(e + (k - j + 1 <= r ? 1 : 0)), ' ');
  }
  return out;
}

void TDFeReportFortes::AjustarReport(report::TReport& fReport, const TRUViDFeReport& aConfig) {
  fReport.ShowProgress = aConfig.MostraStatus;
  fReport.PrintDialog = aConfig.MostraSetup && !aConfig.MostraPreview;
  if (aConfig.NumCopias() <= 0) return;
  if (!aConfig.Impressora.empty() && aConfig.Impressora != fReport.PrintOptions.Printer)
    fReport.PrintOptions.Printer = aConfig.Impressora;
  fReport.PrintOptions.Duplex = false;
  fReport.PrintOptions.Copies = aConfig.NumCopias();
}

void TDFeReportFortes::AjustarMargem(report::TReport& fReport, const TRUViDFeReport& aConfig) {
  fReport.Page.MarginTop = aConfig.MargemSuperior;
  fReport.Page.MarginBottom = aConfig.MargemInferior;
  fReport.Page.MarginLeft = aConfig.MargemEsquerda;
  fReport.Page.MarginRight = aConfig.MargemDireita;
}

void TDFeReportFortes::AjustarFiltroPDF(report::TPdfFilter& pdfFilter,
                                        const TRUViDFeReport& aConfig, const std::string& aFile) {
  std::string f = rtl::NormalizePathDelimiters(rtl::Trim(aFile));
  if (f.empty()) throw ERUViDFeException("Erro ao gerar PDF. Arquivo não informado");
  const std::string d = rtl::ExtractFilePath(f);
  if (d.empty()) {
    f = rtl::ProgramPath() + rtl::ExtractFileName(f);
  } else if (!rtl::ForceDirectories(d)) {
    throw ERUViDFeException("Erro ao gerar PDF. Diretório: " + d + " não pode ser criado");
  }
  pdfFilter.ShowProgress = aConfig.MostraStatus;
  pdfFilter.FileName = f;
}

void TDFeReportFortes::AjustarFiltroStream(report::TPdfFilter& pdfFilter,
                                           const TRUViDFeReport& aConfig) {
  pdfFilter.ShowProgress = aConfig.MostraStatus;
}

bool TDFeReportFortes::CarregarLogo(report::TImage& aLogoImage, const std::string& aLogo) {
  aLogoImage.Picture.Clear();
  if (rtl::Trim(aLogo).empty()) return false;
  if (rtl::FileExists(aLogo)) {
    aLogoImage.Picture.LoadFromFile(aLogo);
    return true;
  }
  try {
    aLogoImage.Picture.LoadFromBytes(aLogo);
  } catch (const report::EReport&) {
    aLogoImage.Picture.Clear();
    return false;
  }
  return true;
}

void TDFeReportFortes::AjustarLogo(report::TImage& aLogoImage,
                                   const TExpandeLogoMarcaConfig& aProp) {
  aLogoImage.Scaled = aProp.Dimensionar;
  aLogoImage.Stretch = aProp.Esticar;
  if (aProp.Altura > 0 || aProp.Esquerda > 0 || aProp.Topo > 0 || aProp.Largura > 0) {
    aLogoImage.Top = aProp.Topo;
    aLogoImage.Left = aProp.Esquerda;
    aLogoImage.Height = aProp.Altura;
    aLogoImage.Width = aProp.Largura;
  }
}

void TDFeReportFortes::DiminuirFonteSeNecessario(report::TMemo& aRLMemo, int tamanhoMinimo) {
  const double minimo = std::max(1, tamanhoMinimo);
  report::TFont fonte = aRLMemo.Font;
  // The lines as one string, as a canvas measures a text with its line breaks.
  const std::string texto = rtl::ChangeLineBreak(aRLMemo.Caption, "");
  while (fonte.Size > minimo) {
    if (report::TextWidth(texto, fonte) <= aRLMemo.ClientWidth()) break;
    fonte.Size = std::max(minimo, fonte.Size - 1);
  }
  aRLMemo.Font.Size = fonte.Size;
}

std::string TDFeReportFortes::EspacejarTextoGrafico(const std::string& aText, int aWidth,
                                                    const report::TFont& aFonte) {
  int n = rtl::UTF8Length(aText);
  if (aWidth <= 0) return EspacarSeparadores(aText, n);
  double largura = 0;
  // Each step measures one more character; the rendering only grows, so this ends.
  while (largura < aWidth) {
    ++n;
    largura = report::TextWidth(EspacarSeparadores(aText, n), aFonte);
  }
  return EspacarSeparadores(aText, n - 1);
}

}  // namespace dfe

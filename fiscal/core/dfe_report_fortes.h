// TDFeReportFortes: the routines every banded fiscal printout shares to apply its printed-form
// component's settings to the banded report (platform/report) and for the few text and
// picture chores they have in common. Stateless; the printer, copies and duplex go to the
// report's own print options (its job), never to a process-wide printer. Main thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_report.h"

namespace report {
class TReport;
class TImage;
class TMemo;
struct TFont;
struct TPdfFilter;
}  // namespace report

namespace dfe {

// The text cut to its first `largura` characters with every "|" replaced by spaces so that
// it is `largura` long: the runs differ by at most one space, the longer ones last; without
// "|" it is padded with spaces on the right. ("A|B" to 5 is "A   B".) Characters are UTF-8
// code points.
std::string EspacarSeparadores(const std::string& texto, int largura);

class TDFeReportFortes {
public:
  // Progress display, print dialog (MostraSetup without MostraPreview) and, when NumCopias is
  // above 0, the job's printer (when Impressora is set; a queue that is not installed prints
  // on the default one), one-sided printing and NumCopias copies.
  static void AjustarReport(report::TReport& fReport, const TRUViDFeReport& aConfig);
  // The four margins, in millimetres.
  static void AjustarMargem(report::TReport& fReport, const TRUViDFeReport& aConfig);
  // The trimmed file name (into the program's folder when it has no folder; a missing folder
  // is created). ERUViDFeException "Erro ao gerar PDF. Arquivo não informado" for a blank
  // name, "Erro ao gerar PDF. Diretório: <folder> não pode ser criado"; the filter is left
  // untouched then.
  static void AjustarFiltroPDF(report::TPdfFilter& pdfFilter, const TRUViDFeReport& aConfig,
                               const std::string& aFile);
  static void AjustarFiltroStream(report::TPdfFilter& pdfFilter, const TRUViDFeReport& aConfig);
  // Clears the picture; false for a blank text; an existing file (errors while reading it
  // pass out) or else the text's own bytes as a picture (false and no picture when they are
  // none).
  static bool CarregarLogo(report::TImage& aLogoImage, const std::string& aLogo);
  // Scaling and stretching; position and size when any of them is 1 or more.
  static void AjustarLogo(report::TImage& aLogoImage, const TExpandeLogoMarcaConfig& aProp);
  // Lowers the memo's font one point at a time, never below the minimum (at least 1), while
  // its text on one line is wider than its client width.
  static void DiminuirFonteSeNecessario(report::TMemo& aRLMemo, int tamanhoMinimo);
  // The text widened at its separators (EspacarSeparadores) to the most characters whose
  // rendering in the font stays narrower than aWidth pixels (never fewer than its own).
  static std::string EspacejarTextoGrafico(const std::string& aText, int aWidth,
                                           const report::TFont& aFonte);
};

}  // namespace dfe

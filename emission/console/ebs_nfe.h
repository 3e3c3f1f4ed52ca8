// The period's entry notes of the console's company as the fixed-width file
// "NOTAENTRADA.txt" that the EBS accounting package reads (Windows-1252, CR LF): a header,
// per note its note, participant, item, complement and instalment records, and a trailer
// with the period's sums and count.
#pragma once

#include <string>

namespace emission {

class TForm_EnviarNotaEletronica;

// Writes `pasta` + "NOTAENTRADA.txt" for f._empresa and f.contab's period. A failure while
// the notes or the trailer are written removes the partial file and says so in a box;
// rtl::Exception when the file cannot be created or the selection opened.
void ExportaEBS(TForm_EnviarNotaEletronica& f, const std::string& pasta);

}  // namespace emission

// Output of prepared pages to a printer and to the screen. On Linux a printer is a CUPS
// queue, and the preview is the PDF shown by the desktop's viewer through platform/ui (on a
// headless run the scripted interface records it and nothing blocks). The printer, copies
// and duplex are the job's own options: nothing is left set for later jobs. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/report/report.h"

namespace report {

// The installed CUPS queues and the default one ("" when none).
std::vector<std::string> Printers();
std::string DefaultPrinter();

// Sends the pages as one PDF job. A Printer that is not installed prints on the default
// queue, as the original's printer choice did. EReport "Nenhuma impressora instalada" when
// there is none, or with CUPS's message when the job is refused.
void Print(const TPreparedPages& pages, const TPrintOptions& options,
           const TPdfOptions& pdf = {});

// Writes the pages as a PDF into the temporary folder and opens it with ui::Ui(). EReport
// when the interface cannot open it.
void Preview(const TPreparedPages& pages, const std::string& title,
             const TPdfOptions& pdf = {});

}  // namespace report

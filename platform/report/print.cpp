#include "platform/report/print.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/rtl/files.h"
#include "platform/ui/user_interface.h"

namespace report {

namespace {

struct TDests {
  TDests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
  ~TDests() { cupsFreeDests(count, dests); }
  TDests(const TDests&) = delete;
  TDests& operator=(const TDests&) = delete;
  cups_dest_t* dests = nullptr;
  int count = 0;
};

std::string SafeName(std::string title) {
  for (char& c : title)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) c = '_';
  if (title.empty()) title = "relatorio";
  return title.substr(0, 80);
}

}  // namespace

std::vector<std::string> Printers() {
  TDests d;
  std::vector<std::string> names;
  for (int i = 0; i < d.count; ++i)
    if (d.dests[i].instance == nullptr) names.emplace_back(d.dests[i].name);
  return names;
}

std::string DefaultPrinter() {
  TDests d;
  for (int i = 0; i < d.count; ++i)
    if (d.dests[i].is_default) return d.dests[i].name;
  return "";
}

void Print(const TPreparedPages& pages, const TPrintOptions& options, const TPdfOptions& pdf) {
  const std::vector<std::string> installed = Printers();
  std::string printer = options.Printer;
  if (printer.empty() || std::find(installed.begin(), installed.end(), printer) == installed.end())
    printer = DefaultPrinter();
  if (printer.empty() && !installed.empty()) printer = installed.front();
  if (printer.empty()) throw EReport("Nenhuma impressora instalada");

  const std::string document = pages.ToPDF(pdf);
  cups_option_t* cupsOptions = nullptr;
  int n = 0;
  n = cupsAddOption("copies", std::to_string(std::max(1, options.Copies)).c_str(), n, &cupsOptions);
  n = cupsAddOption("sides", options.Duplex ? "two-sided-long-edge" : "one-sided", n, &cupsOptions);
  const std::string title = options.JobTitle.empty() ? pdf.Title : options.JobTitle;
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(),
                                title.empty() ? "Relatório" : title.c_str(), n, cupsOptions);
  cupsFreeOptions(n, cupsOptions);
  if (job == 0)
    throw EReport("Impressora " + printer + " recusou o trabalho: " + cupsLastErrorString());
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, "documento.pdf", "application/pdf",
                        1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()) !=
          HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) != IPP_STATUS_OK) {
    const std::string why = cupsLastErrorString();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job, 0);
    throw EReport("Falha ao imprimir em " + printer + ": " + why);
  }
}

void Preview(const TPreparedPages& pages, const std::string& title, const TPdfOptions& pdf) {
  // A private folder of its own (0700) for each preview: the viewer reads the file after
  // this returns, so it cannot be removed here.
  std::string pattern = rtl::TempFolder() + "quorvantix-preview-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr)
    throw EReport("Não foi possível criar a pasta da visualização em " + rtl::TempFolder());
  const std::string file = pattern + "/" + SafeName(title) + ".pdf";
  pages.SaveToPDF(file, pdf);
  if (ui::Ui().OpenDocument(file) <= 32)
    throw EReport("Não foi possível abrir a visualização de " + file);
}

}  // namespace report

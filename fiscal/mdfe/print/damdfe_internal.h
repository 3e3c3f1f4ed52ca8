// What the DAMDFE's .cpp files share: the engine objects and the datasets. Only for
// fiscal/mdfe/print.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/mdfe/print/damdfe.h"
#include "platform/db/mem_table.h"
#include "platform/report/template.h"

namespace mdfe {

struct TRUViMDFeDAMDFEFR::Impl {
  report::TTemplateReport report;
  // The twenty datasets in the order they are handed to the report.
  std::vector<std::pair<std::string, std::unique_ptr<db::TMemTable>>> tabelas;
  bool preparadoDAMDFe = false;
  bool preparadoEvento = false;
  int sequencia = 0;  // files written by the current PDF request
};

namespace damdfe {

// Creates the datasets with their fields, open and empty.
void CriarDataSets(TRUViMDFeDAMDFEFR::Impl& impl);

// The 44 digits the DAMDFE prints and names its file by: the key the authority authorised
// (the protocol's chMDFe) when the manifest carries one, else its Id's. A manifest read
// and regenerated from its fields keeps the authorised key whatever the regeneration made.
std::string ChaveDAMDFe(const TMDFe& m);

}  // namespace damdfe
}  // namespace mdfe

// The CF-e INI interchange: sections named after the document's groups (Produto001,
// ICMS001, OBSFISCODET001002, pag001...) with tag-name keys. The reader is
// TCFe::LoadFromIni (cfe.h), which also takes the Portuguese aliases; GerarCFeIni writes the
// tag-name form only, which that reader reads back. Numbers and dates follow the process's
// format settings (rtl::DefaultFormatSettings). Pure functions of their arguments.
#pragma once

#include <string>

namespace sat {

class TCFe;

// The model as INI text, CR LF line ends and no blank line between sections; the model is not
// changed.
std::string GerarCFeIni(const TCFe& cfe);

}  // namespace sat

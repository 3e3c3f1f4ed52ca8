// The operator's explanation of an NF-e status code (cStat) that the tax authority answered.
// A pure lookup over a table built into the program; safe from any thread.
#pragma once

#include <string>

namespace emission {

// TAB + the explanation + TAB for a code of the table (201 to 903 with gaps, and 999); the
// empty text for any other code (the success, processing and event codes below 201, 919,
// negative codes...). Several texts end with a no-break space before the closing TAB, as the
// published table has them.
std::string DescricaoErroSefaz(int cStat);

}  // namespace emission

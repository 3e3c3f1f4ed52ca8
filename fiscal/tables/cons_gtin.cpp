#include "fiscal/tables/cons_gtin.h"

#include "fiscal/tables/gtin.h"

namespace tables {

std::string TConsultarGTIN::GerarXML() const {
  return std::string("<consGTIN xmlns=\"") + TRUViGTIN::kNamespace + "\" versao=\"" + versao +
         "\"><GTIN>" + GTIN + "</GTIN></consGTIN>";
}

}  // namespace tables

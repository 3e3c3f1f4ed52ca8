#include "fiscal/mdfe/model/mdfe.h"

namespace mdfe {

TMDFe::TMDFe()
    : procMDFe("3.00", std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe") {}

}  // namespace mdfe

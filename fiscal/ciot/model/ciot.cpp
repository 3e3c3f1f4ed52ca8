#include "fiscal/ciot/model/ciot.h"

#include <cstring>

namespace ciot {

void TVeiculoCollectionItem::SetPlaca(const std::string& placa) {
  placa_.clear();
  for (char c : placa)
    if (std::strchr(" -/\\*_", c) == nullptr || c == '\0') placa_ += c;
}

}  // namespace ciot

#include "fiscal/core/xml_document_nomes.h"

#include <libxml/tree.h>

#include <cstring>

namespace dfe {

uint64_t XmlChildNamesSketch(const _xmlNode* node) {
  if (node == nullptr || node->type != XML_ELEMENT_NODE) return 0;
  uint64_t sketch = 0;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
    const char* nome = reinterpret_cast<const char*>(c->name);
    if (nome == nullptr) nome = "";
    sketch |= XmlNameBit(std::string_view(nome, nome[0] == '\0' ? 0 : (nome[1] == '\0' ? 1 : 2)));
  }
  return sketch;
}

}  // namespace dfe

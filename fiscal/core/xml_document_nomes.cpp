#include "fiscal/core/xml_document_nomes.h"

#include <libxml/tree.h>

#include <cstring>

namespace dfe {

uint64_t XmlNodeNameBit(const _xmlNode* node) {
  const char* nome = reinterpret_cast<const char*>(node->name);
  std::size_t n = 0;
  if (nome != nullptr)
    while (n < 6 && nome[n] != '\0') ++n;
  return XmlNameBit(std::string_view(nome == nullptr ? "" : nome, n));
}

uint64_t XmlChildNamesSketch(const _xmlNode* node) {
  if (node == nullptr || node->type != XML_ELEMENT_NODE) return 0;
  uint64_t sketch = 0;
  for (const xmlNode* c = node->children; c != nullptr; c = c->next) sketch |= XmlNodeNameBit(c);
  return sketch;
}

}  // namespace dfe

// A 64-bit sketch of the names of a node's children, for readers that look up many names
// that are absent: a name whose bit is not in the sketch is surely not among the children,
// so only the names that may be there cost a walk. The sketch holds for the tree as it was
// when taken; a reader takes it only while the tree does not change.
#pragma once

#include <cstdint>
#include <string_view>

struct _xmlNode;

namespace dfe {

// The bit of a name: from its first two characters.
inline uint64_t XmlNameBit(std::string_view name) {
  const unsigned a = name.empty() ? 0u : static_cast<unsigned char>(name[0]);
  const unsigned b = name.size() < 2 ? 0u : static_cast<unsigned char>(name[1]);
  return uint64_t{1} << ((a * 31u + b) & 63u);
}

// The bits of the names of every child of `node` (of an element; 0 for any other node).
uint64_t XmlChildNamesSketch(const _xmlNode* node);

}  // namespace dfe

// A 64-bit sketch of the names of a node's children, for readers that look up many names
// that are absent: a name whose bit is not in the sketch is surely not among the children,
// so only the names that may be there cost a walk. The sketch holds for the tree as it was
// when taken; a reader takes it only while the tree does not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct _xmlNode;

namespace dfe {

// The bit of a name: from its first two characters, the sixth (or the last, when shorter)
// and its length up to six, so that "cEAN" and "cEANTrib", or "vUnCom" and "vUnTrib", differ.
// Always inline: a name written in the code then gets its bit where it is written.
[[gnu::always_inline]] inline uint64_t XmlNameBit(std::string_view name) {
  const std::size_t n = name.size() < 6 ? name.size() : 6;
  const uint32_t primeiro = n > 0 ? static_cast<unsigned char>(name[0]) : 0u;
  const uint32_t segundo = n > 1 ? static_cast<unsigned char>(name[1]) : 0u;
  const uint32_t ultimo = n > 0 ? static_cast<unsigned char>(name[n - 1]) : 0u;
  const uint32_t chave = primeiro | segundo << 8 | ultimo << 16 | static_cast<uint32_t>(n) << 24;
  return uint64_t{1} << ((chave * 0x9E3779B1u) >> 26);
}

// The bit of a node's name (a node without a name is named "").
uint64_t XmlNodeNameBit(const _xmlNode* node);

// The bits of the names of every child of `node` (of an element; 0 for any other node).
uint64_t XmlChildNamesSketch(const _xmlNode* node);

}  // namespace dfe

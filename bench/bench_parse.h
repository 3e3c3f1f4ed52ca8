// The floor of every reading figure: the bare libxml2 parse and free of the same bytes, as
// any libxml2 program reads a document. Header-only: each benchmark is one program.
#pragma once

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <stdexcept>
#include <string>

namespace bench {

inline void ParseNu(const std::string& xml) {
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, 0);
  if (doc == nullptr) throw std::runtime_error("xmlReadMemory failed");
  xmlFreeDoc(doc);
}

// The floor of a read benchmark: `xml` parsed bare at each iteration, its size in KB as a
// counter beside the figure.
inline void ParseNuComTamanho(benchmark::State& state, const std::string& xml) {
  for (auto _ : state) ParseNu(xml);
  state.counters["KB"] = static_cast<double>(xml.size()) / 1e3;
}

}  // namespace bench

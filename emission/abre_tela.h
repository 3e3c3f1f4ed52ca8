// The seam through which the entry screens open the registers they need (units, products,
// attributes, payment forms, cards, natures, tags, the received-notes picker) by their
// registered names, while the screen registry lives above this layer.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace emission {

// The public fields a screen opened by name takes in and gives back ("codigo", "_und",
// "_nome", "descricao"...).
using TCamposTela = std::map<std::string, std::string>;
// Opens the registered screen `nome` modally with `campos` as its fields in and out; false
// when no screen of that name is registered.
using TAbreTela = std::function<bool(const std::string& nome, TCamposTela& campos)>;

}  // namespace emission

// An XML re-indenter for showing documents to people: checks that the text is well-formed
// (one root, matching tags, quoted attributes, complete references) and writes one element
// per line with its children indented by two blanks; an element holding only text stays on
// one line. Whitespace-only text between elements is dropped, everything else is kept as
// written (attribute values, references, CDATA, comments). No DTD or entity is loaded.
#pragma once

#include <string>

#include "platform/rtl/exceptions.h"

namespace rtl {

class EXmlFormatError : public Exception {
public:
  using Exception::Exception;
};

// Lines separated by CRLF, without a final line break. Raises EXmlFormatError
// ("linha L, coluna C: <reason>") when the text is not well-formed.
std::string FormatXmlIndented(const std::string& xml);

}  // namespace rtl

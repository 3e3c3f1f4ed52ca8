// What the service-note dialog's print, mail and export share about files made from notes.
#pragma once

#include <string>

#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace emission::servico {

// A file name made of a note's field: letters, digits and "-" only, so it stays in its folder.
inline std::string NomeSeguro(const std::string& texto) {
  std::string r;
  for (char c : texto)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')
      r += c;
  return r;
}

// Some providers escape the name once too often; the single escape is what was meant.
inline void ReparaAmp(nfse_legacy::TNFSe& n) {
  n.PrestadorServico.RazaoSocial =
      rtl::StringReplace(n.PrestadorServico.RazaoSocial, "&amp;", "&", rtl::rfReplaceAll);
}

}  // namespace emission::servico

// TCTeIniWriter: a CT-e of any model as INI text, the interchange form whose sections mirror
// the XML groups and whose keys hold the XML code texts. Numbers and dates follow the
// process's locale (rtl::DefaultFormatSettings), so the reader of the same locale takes them
// back. Lines end in CR LF and the text holds no blank line. Groups the format does not carry
// (the multimodal group, the containers of the waterway modal, the normal CT-e's own
// dangerous goods, the signature, the key and check digit) are left out; where the format
// has no section of its own for a value (the units of a second document of the same index,
// the documents of a later previous-document group) the writer says so in Alertas.
// The model is not owned and not changed. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/cte/model/cte.h"
#include "platform/rtl/string_list.h"

namespace cte {

class TCTeIniWriter {
public:
  explicit TCTeIniWriter(const TCTe& cte) : cte_(cte) {}

  const TCTe& CTe() const { return cte_; }

  // The INI text. An infCTe.Id whose digits are no valid access key raises
  // ERUViCTeException "CTe Inconsistente para gerar INI. Chave Inválida." before anything is
  // written.
  std::string GravarIni();

  // What the last GravarIni could not carry, one text per case.
  const rtl::TStringList& Alertas() const { return alertas_; }

private:
  const TCTe& cte_;
  rtl::TStringList alertas_;
};

}  // namespace cte

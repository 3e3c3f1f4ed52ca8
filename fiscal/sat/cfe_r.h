// TCFeR: CF-e XML text read into the model by the tag reader over the core's
// safe parse (dfe::TLeitorArvore); no schema, no check of content. A document issued by the
// device (it holds <nserieSAT>) replaces the whole model; any other document is read over
// it, adding its items, payments and observations to those already held. Version rules
// follow the document's versao, or its versaoDadosEnt when it carries no versao (the
// application part). One reader, one read, one thread.
#pragma once

#include <memory>

#include "fiscal/core/leitor_arvore.h"
#include "platform/rtl/currency.h"

namespace sat {

class TCFe;

class TCFeR {
public:
  explicit TCFeR(TCFe& cfe);
  ~TCFeR();
  TCFeR(const TCFeR&) = delete;
  TCFeR& operator=(const TCFeR&) = delete;

  dfe::TLeitorArvore& Leitor() { return *leitor_; }
  TCFe& CFe() { return cfe_; }

  // Reads Leitor().Arquivo() (decoded text without declaration); true. Text that the core's
  // parse refuses, or whose root is not CFe, raises dfe::ERUViXmlException with the model
  // untouched. An impossible date or time and an item number that is no integer raise
  // rtl::EConvertError, the model keeping what was read before.
  bool LerXml();

private:
  void LerItens(rtl::Currency leiaute);
  std::unique_ptr<dfe::TLeitorArvore> leitor_;
  TCFe& cfe_;
};

}  // namespace sat

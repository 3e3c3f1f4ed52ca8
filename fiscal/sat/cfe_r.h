// TCFeR: CF-e XML text read into the model by tag search (dfe::TLeitor), without a schema
// and without checking content. A document issued by the device (it holds <nserieSAT>)
// replaces the whole model; any other document is read over it, adding its items, payments
// and observations to those already held. Version rules follow infCFe.versao. One reader,
// one read, one thread.
#pragma once

#include <memory>

namespace dfe {
class TLeitor;
}

namespace sat {

class TCFe;

class TCFeR {
public:
  explicit TCFeR(TCFe& cfe);
  ~TCFeR();
  TCFeR(const TCFeR&) = delete;
  TCFeR& operator=(const TCFeR&) = delete;

  dfe::TLeitor& Leitor() { return *leitor_; }
  TCFe& CFe() { return cfe_; }

  // Reads Leitor().Arquivo() (decoded text without declaration); true. An impossible date or
  // time and an item number that is no integer raise rtl::EConvertError, the model keeping
  // what was read before.
  bool LerXml();

private:
  void LerItens(char aspas);
  std::unique_ptr<dfe::TLeitor> leitor_;
  TCFe& cfe_;
};

}  // namespace sat

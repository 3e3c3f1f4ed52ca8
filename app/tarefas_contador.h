// TTarefasContador: the accountant-portal duties. Every document of the database not yet
// delivered (issued and received notes, CT-e, correction letters; sincronizado "N") and every
// accounting tag goes to the maker's portal through the window's REST client
// (ws_liberacao_kz.h); the rows the portal accepted become "S". Both duties work over all
// companies at once and run on the main thread, letting window messages run between rows.
//
// Documents go in rounds of at most 50 rows, one batch per kind (notes, CT-e, correction
// letters), until a round finds nothing or marks nothing. A row is marked only when the
// portal accepted its code and it was in the batch just sent. The stored XML travels as it
// is, Base64 inside JSON; every value of the JSON is escaped.
#pragma once

#include <functional>
#include <string>

#include "platform/rtl/datetime.h"

namespace db {
class TDataSet;
}

namespace monitor {

class TForm_TelaQuorvantix;

class TTarefasContador {
public:
  TTarefasContador();

  // The tags of tag_contador with sincronizado "N", in one batch. Returns true (it ran);
  // a failure of the exchange raises EWsLiberacaoKZ.
  bool EnviaTagsContador(TForm_TelaQuorvantix& form);
  // The documents, round after round; the heartbeat of parametros_nota is written after
  // each round, also when it failed. Returns true; a failure of the exchange raises.
  bool EnviaDocumentosContador(TForm_TelaQuorvantix& form);

  // The element of the document at the current row of a selection of the documents:
  // ",{   "codigo": ...}" in the portal's fixed layout, "data" being `hoje`.
  static std::string MontaJSONDocumento(const db::TDataSet& q, int cod_cliente,
                                        rtl::TDateTime hoje);

  // Let window messages run (by default the user interface's message loop).
  std::function<void()> ProcessaMensagens;
};

}  // namespace monitor

// ProcessaRetornoBoleto: books the bank's answer to the detailed query of one receivable's
// boleto. Paid: the receivable is received and the money posted to the collection account,
// both in one transaction, the posting only when the open receivable was changed (a title
// reported paid twice is booked once). A bank fee: a paid payable and a debit posting, once
// per fee. Cancelled: the registration is dropped. Registered: the state is recorded. Every
// value from the answer is bound. Main thread only, on Cad().erp for Cad()._empresa.
#pragma once

#include <string>

namespace boleto {
class TRUViBoleto;
}
namespace ui {
class TMemo;
}

namespace monitor {

// The answer at `indice` of the component's web-service answers for receivable `codigo`
// (collection account `contaBoleto`, whose boleto fee is `tarifa`). Writes its lines to
// `memo`, with `detalhar` the whole answer too. True when a known state was processed.
// Database errors and a SeuNumero that is not a whole number raise.
bool ProcessaRetornoBoleto(boleto::TRUViBoleto& boleto, int indice, int codigo, int contaBoleto,
                           double tarifa, const std::string& numbanco, const std::string& nomebanco,
                           const std::string& razaocliente, ui::TMemo& memo, bool detalhar);

}  // namespace monitor

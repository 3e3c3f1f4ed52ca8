// Tform_informacoescliente ("Informações Detalhadas "): everything the ERP holds about one
// client (the code in the tag) as a read-only tree: registration, contacts, commercial
// settings, addresses, observations, the open receivables (under the right "PODE VISUALIZAR
// CONTA A RECEBER") and the credit limit with what is used and what is left. Amounts are
// padded on the left to 10 characters so that the fixed-pitch tree lines them up. The
// toolkit-free model; the desktop view is registered with it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/telas.h"

namespace erp {

struct TNoArvore {
  TNoArvore(std::string t, std::vector<TNoArvore> f = {}) : texto(std::move(t)), filhos(std::move(f)) {}
  std::string texto;
  std::vector<TNoArvore> filhos;
};

class Tform_informacoescliente : public ui::TTela {
public:
  Tform_informacoescliente();
  std::vector<TNoArvore> tvDados;  // the roots
  // Builds the tree for the client in the tag. A code without a row gives empty values and
  // zero amounts. db::EDatabaseError on a failed query.
  void FormShow();
  std::function<int(Tform_informacoescliente&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();
  // Opens the registered window for `cliente` and frees it: the hook
  // common::JanelaInformacoesCliente.
  static void Mostra(int cliente);
};

// "#,##0.00" padded with blanks on the left to 10 characters; a longer amount stays whole.
std::string ValorInformacoes(double valor);

}  // namespace erp

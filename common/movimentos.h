// Movement types (`tipomovimento`, the ERP's recipe for what a movement does) asked one switch
// at a time, and the undoing of an invoice run over orders or purchases. Runs on the ERP
// connection of TCad (dados.h). Main thread only.
#pragma once

#include <string>

namespace common {

// True when switch `opcao` of movement type `codigo` is 1; a missing type or a null value is
// off. Off with `avisa`, options 1, 7, 18, 19 and 20 show their warning:
//   1 geranota "Este tipo de movimento não gera nota!"     2 geraestoque   3 gerafinanceiro
//   4 geraproducao   5 geraboleto   6 geracontabil
//   7 podefaturar "Atenção! este tipo de movimento não fatura."
//   8 geracomissaoavista   9 geracomissaoaprazo   10 controlaexpedicao
//   11 gerafinanceirorepresentante   12 geranotasomenteencerrados   13 retornacustovalorvenda
//   15 gerapedidofabrica   16 gerafinanceirofrete   17 geracredito
//   18 geranotaservico "Este tipo de movimento não gera nota de serviço!"
//   19 separacaoporlote "Este tipo de movimento não controla separação por lote!"
//   20 naogeraestoquelinha "Este tipo de movimento não gera estoque na linha de produção!"
// Any other option (14 among them) is false without a query. EErroSQL on a database failure.
bool VerificaTipoMovimento(int codigo, int opcao, bool avisa);

// Undoes invoice run `fatura`: for each of its items_fatura lines, in kind "VENDA" the order
// item (same pedido, item, produto), in kind "COMPRA" the purchase item (same compra, item,
// produto) has quant_faturada lowered by the line's quantidade (written in hundredths); other
// kinds change no item. Then the run's lines are deleted. All or nothing: in a transaction of
// its own unless the caller's is open. db::EDatabaseError on a database failure.
void EstornaFatura(int fatura, const std::string& tipo);

}  // namespace common

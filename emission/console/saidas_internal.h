// What the console's output units share. Never included outside emission/console/.
#pragma once

#include <string>
#include <vector>

#include "emission/envia_nfce_internal.h"

namespace db {
class TQuery;
}
namespace dfe {
class TDFeMail;
}

namespace emission {

class TForm_EnviarNotaEletronica;

namespace saidas {

// The column of an open query's row; "" when closed, empty or without that column.
std::string Parametro(const db::TQuery& q, const std::string& coluna);
// The bottom margin text ("0,8" or "0.8"); false when it is not a number.
bool MargemRodape(const std::string& texto, double& margem);
// The console's bottom margin: a text that is not a number keeps 0,8, with a message.
double MargemConfigurada(TForm_EnviarNotaEletronica& f);
// The client's address list: cut at ";", trimmed, the empty pieces skipped.
std::vector<std::string> Destinatarios(const std::string& lista);
// An empty message with the console's account, the company as sender and the recipients:
// the company's mailbox, the carrier when asked and set, the accountant when set, then
// each address of the client's list.
void PreparaMensagem(TForm_EnviarNotaEletronica& f, dfe::TDFeMail& mail, bool comTransportador);
// The window stays still `ms` milliseconds after its messages ran.
void Espera(int ms);
// The row's stored XML as the component's only note; raises when it does not load.
bool CarregaDaLinha(TForm_EnviarNotaEletronica& f, const nfce::TLinhaNota& linha);
// A file the operator chooses replaces the notes; cancelled, the notes loaded stay. True
// when a note is loaded.
bool CarregaArquivo(TForm_EnviarNotaEletronica& f);
// The note rebuilt from its rows; false when it could not be.
bool Reconstroi(TForm_EnviarNotaEletronica& f);

}  // namespace saidas
}  // namespace emission

// Code lookups of the entry screens (a code edit paired with a description) against any
// table, and the small query services of the shared procedures: the ten general queries of
// TCad run by number, the server's date and time, yes/no questions, the cash account and the
// stock of a sector, and opening a document or an address. Main thread only; the general
// queries are shared and hold no rows across a call that uses the same number.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/ui/dialogs.h"

namespace db {
class TQuery;
}
namespace ui {
class TEdit;
class TLabel;
}  // namespace ui

namespace common {

// Table and column names are identifiers of our own code (ValidaIdentificadorSQL); an empty
// column name means "none". A database error raises rtl::Exception "Ocorreu um erro, anote
// esta mensagem e ligue para o suporte técnico." with the statement and the cause.
//
// LocalizaCodigo: code 0 or less clears `descricao` and gives false. Otherwise looks up the
// row whose codigo is `codigo` or, when `alternativo` is given and `descricao` is not empty,
// whose `alternativo` equals the text of `descricao`. Not found: `descricao` gets a single
// blank, `edCodigo` "0", false. Found: `descricao` shows `campoDescricao` (+ " -  " +
// `campoDescricao2` when given), `edCodigo` the found codigo, true. In cliente, fornecedor,
// produto and usuario a row whose ativo is "N" is refused unless `semTesteAtivo` (or the
// table is usuario and the current user is technical): the information dialog, a blank and
// "0" in the edits, and rtl::EAbort.
bool LocalizaCodigo(const std::string& tabela, const std::string& alternativo,
                    const std::string& campoDescricao, const std::string& campoDescricao2,
                    int codigo, ui::TEdit& edCodigo, ui::TEdit& descricao, bool semTesteAtivo);
// As LocalizaCodigo with a label: code 0 or less changes nothing; the alternative column is
// compared with the label's caption; not found, the label gets a single blank unless it
// shows "Selecionar...." and `edCodigo` stays; an inactive row aborts without clearing;
// no technical-user rule.
bool LocalizaCodigoLabel(const std::string& tabela, const std::string& alternativo,
                         const std::string& campoDescricao, const std::string& campoDescricao2,
                         int codigo, ui::TEdit& edCodigo, ui::TLabel& descricao,
                         bool semTesteAtivo);
// As LocalizaCodigo by the key column `chave` (whose value goes into `edCodigo`), with
// `descricao` cleared first, so a given alternative column is compared with the empty text;
// no active test.
bool LocalizaCodigoCampo(const std::string& tabela, const std::string& chave,
                         const std::string& alternativo, const std::string& campoDescricao,
                         const std::string& campoDescricao2, int codigo, ui::TEdit& edCodigo,
                         ui::TEdit& descricao);

// General query `numero` (1..10) with `texto`: mode "E" executes it and returns nullptr,
// "C" opens it and returns it, any other mode returns it untouched. A failure shows
// "Ocorreu o erro : " with the cause and the statement in the failure dialog, closes the
// query and raises rtl::EAbort.
db::TQuery* AbreQuery(int numero, const std::string& texto, const std::string& modo);

// The server's current date; its time as "hh:nn". db::EDatabaseError on failure.
rtl::TDateTime DataServidor();
std::string HoraServidor();
// Closes query1..query10.
void FechaConsultas();

// A yes/no question box: `acao` + " " + `objeto` + " ?", or `texto`; true only for yes.
bool Confirma(const std::string& acao, const std::string& objeto, const std::string& titulo);
bool Pergunta(const std::string& texto, const std::string& titulo);

// The cash account (conta_banco.codigo) and the stock of a sector in the current company.
// Without one, the information dialog says it must be configured and rtl::EAbort follows.
int ContaCaixaSetor(int setor);
int EstoqueSetor(int setor);

// Opens a web address or a file with the desktop's default program; a failure code shows
// in a box captioned "Erro AcessarURL".
void AcessarURL(const std::string& endereco);
// The embedded browser window becomes the desktop's own browser, opened on the address
// (the title has no window to go on).
void AbreNavegador(const std::string& titulo, const std::string& endereco);

// Does nothing; kept for its callers.
inline void AjustaConsulta(const std::string&, const std::string&, db::TQuery&) {}

}  // namespace common

// The generic record forms of the ERP's cadastre screens: each entry control of a
// ui::TFormulario is named after the column it edits, and these procedures load, clear,
// check, insert, change and delete records by that name, logging every write and delete in
// the activity log. Table and column names come from our code (the screen's names, checked
// as identifiers); every value travels as a bound parameter. Main thread only: they use
// TCad's general queries 1 and 2.
#pragma once

#include <string>
#include <vector>

#include "common/sql.h"

namespace db {
class TDataSet;
}
namespace ui {
class TControle;
class TFormulario;
}  // namespace ui

namespace common {

// The statement GravaRegistro runs, with its bound values; Texto empty when no control
// matched (or the mode is neither "I" nor "A").
struct TComandoRegistro {
  std::string Texto;
  TParametrosSQL Parametros;
};

// The table of a screen named "Form_cliente": its name from the sixth character on.
std::string TabelaDaTela(const ui::TFormulario& tela);

// Builds the insert ("I") or change ("A") of `tabela` from the controls (from the screen's
// second on) whose names equal a field of `lista` and whose kinds are exactly one of the
// written kinds. A change restricts to the row of the currency edit "codigo" and writes
// each other currency edit by its display format: "#0" as a whole number, "#,##0.00" to
// "#,########0.00000000" as the value times the scale rounded half to even over the scale;
// any other format raises rtl::Exception "Casas decimais de valor não está configurado
// corretamente para o campo " + name + "\r\n" + "Verifique os parametros do sistema se está
// configurado corretamente.". An insert adds `empresa` = `empresa`.
TComandoRegistro MontaGravacao(const db::TDataSet& lista, const ui::TFormulario& tela,
                               const std::string& tabela, const std::string& modo, int empresa);

// False, after "Não existem registros para serem alterados!" captioned "Registro inválido
// ou inexistente no sistema", when `dados` has no current record; otherwise fills every
// control (of a written kind or derived from one) named after a field and returns true.
bool CarregaCampos(ui::TFormulario& tela, const db::TDataSet& dados);
// Writes the controls as a new row ("I") or a change of the row of "codigo" ("A") and logs
// the mode with the caption, the code (the connection's insert id after an insert, none for
// parametros; the code edit's value otherwise) and `descricao`. A database error shows
// "Ocorreu o erro : " with the cause and the statement and raises rtl::EAbort unlogged.
void GravaRegistro(db::TDataSet& lista, ui::TFormulario& tela, const std::string& tabela,
                   const std::string& descricao, const std::string& modo);
// Empties edits and mask edits, zeroes currency edits, unchecks, clears dates, selects the
// first combo item, empties check lists and clears memos tagged 2.
void LimpaCampos(ui::TFormulario& tela);
// False after "O(s) campo(s) : ... são de preenchimento obrigatório!" when a control named
// (upper case) in `nomes` is empty.
bool VerificaCamposPreenchidos(ui::TFormulario& tela, const std::vector<std::string>& nomes);
// Asks, deletes the row of `codigo` on `lista`'s connection (a db::TQuery), reports, logs
// "E", reopens `lista` and refills the labels. An empty code shows "Favor escolher ..." and
// returns; an answer other than yes or a database error raises rtl::EAbort.
void ExcluiRegistro(ui::TFormulario& tela, const std::string& tabela, const std::string& codigo,
                    const std::string& descricao, db::TDataSet& lista);
// Each label whose name from its second character (at most 20, trimmed) is a field of
// `dados` shows "   " + the name (underscores as blanks) + " : " + the value.
void PreencheRotulos(ui::TFormulario& tela, const db::TDataSet& dados);
// The component indexes of the screen's labels (at most 99), in order.
int ColetaRotulos(const ui::TFormulario& tela, std::vector<int>& indices);
// The edit shows the logged user's name and takes the user's code as its tag.
void PreencheUsuarioLogado(ui::TControle& edit);

}  // namespace common

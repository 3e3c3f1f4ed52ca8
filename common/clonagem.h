// Copies of ERP rows column by column, to the same database or to another connection of the
// central data module (TCad, dados.h): one master row with the marks that make a clone
// recognisable, and the detail rows of one master. The source is always read on TCad::erp.
// Table and column names are identifiers of our own code (ValidaIdentificadorSQL); every
// value is bound. Main thread only.
#pragma once

#include <string>

namespace db {
class TConnection;
class TField;
}

namespace common {

// `para` := `de`, converted from the source's own type (whole numbers and booleans as 64-bit
// integers, floats and BCD as floats, dates and times as TDateTime, blobs as bytes, anything
// else as text); a null clears. Raises what `para`'s setter raises for a value it refuses.
void CopiaCampo(const db::TField& de, db::TField& para);

// Copies the row of `tabela` whose `campoChave` equals `valorChave` (and, when `campoExtra`
// is given, whose `campoExtra` equals `valorExtra`) into `conexao`'s database, or the ERP's
// when none, and returns the copy's key. With `conexao` and `mantemChave`, a row with that
// key already there is returned as it is and nothing is written. The copy takes every
// non-null column that the destination has (a value the destination refuses is skipped),
// except a key named "codigo"; then `nome` and `razao` get " CLONE" appended, `status` "A",
// `ativo` "S", `data` today, `empresa` `empresa` when above 0. With `mantemChave` the key is
// `valorChave`; otherwise a produto takes the current company's parametros.codigoproduto
// (every company's counter then goes up by one and TCad::parametros is reopened), and other
// tables the key the database gives. Logs "CLONADO " + tabela + " " + campoChave + ":" +
// valorChave with action "I". Any failure, a missing source row included, raises
// rtl::Exception "Erro ao clonar " + tabela + "Ero: " + the cause.
int ClonaRegistro(const std::string& tabela, const std::string& campoChave,
                  const std::string& valorChave, db::TConnection* conexao, bool mantemChave,
                  const std::string& campoExtra, const std::string& valorExtra, int empresa);

// Copies every row of `tabela` whose `campoMestre` is `valorMestre` into `conexao`'s database
// (the ERP's when none) as rows of master `novoMestre`: every column, nulls included, but
// `codigo` (the database gives the key) and `campoIgnorado` (none when empty); `empresa`
// becomes `empresa` when above 0. Failures pass as db::EDatabaseError; rows written before
// stay.
void ClonaItens(const std::string& tabela, const std::string& campoMestre, int valorMestre,
                int novoMestre, db::TConnection* conexao, const std::string& campoIgnorado,
                int empresa);

// Copies every row of `tabela` whose `campoMestre` is one of the codes of `lista` (separated
// by commas) into `conexao`'s database (the ERP's when none) as rows of master `novoMestre`,
// numbering them: `item` gets 1 for the first copied row, 2 for the next, in the order the
// database returns them. Columns go by name, nulls included; `codigo` is copied too unless it
// is `campoIgnorado` or `empresa` is above 0 (then the database gives the key and `empresa`
// becomes `empresa`). An entry of `lista` that is not a code raises rtl::Exception before
// anything is written; other failures pass as db::EDatabaseError, rows written before stay.
void ClonaItensLista(const std::string& tabela, const std::string& campoMestre,
                     const std::string& lista, int novoMestre, db::TConnection* conexao,
                     const std::string& campoIgnorado, int empresa);

}  // namespace common

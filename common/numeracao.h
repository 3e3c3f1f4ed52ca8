// Numbers of outgoing notes taken from the `nota` table itself. Runs on the ERP connection of
// the central data module (TCad, dados.h). Main thread only.
#pragma once

#include <string>

namespace common {

// The next number of an outgoing note (saidaentrada "S") of type `tipo` and series `serie`
// of company `empresa`: the highest numeric `nota` among them plus 1, "1" when there is none.
// Unless `tipo` is "1" (a service note keeps its number until it is sent), the note whose
// codigo is `codigo` gets that number in `nota`. Reading and writing hold a server lock
// named after company, type and series, so two machines numbering the same sequence wait
// for each other; the number becomes visible to the other one when the caller's
// transaction, if any, commits. rtl::Exception "Numeração de notas ocupada: ..." when the
// lock is not granted within 10 s; db::EDatabaseError on a database failure.
std::string ProximoNumeroNota(const std::string& tipo, const std::string& serie, int codigo,
                              int empresa);

// Reserves a number of the sequence `tipo` (up to 80 characters) for the current company:
// inserts a numero_nota row and returns the number the database gave it (the row's key on
// the ERP connection, so two machines never get the same one). db::EDatabaseError on a
// database failure.
int ReservaNumeroNota(const std::string& tipo);

}  // namespace common

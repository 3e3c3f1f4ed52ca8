// The activity log (table log) and the access rights (table direito) of the ERP's users.
// Both read the current company, user, profile, sector and supervisor flag of TCad.
// Main thread only.
#pragma once

#include <string>

namespace common {

// Inserts one row into log: the current company, user and sector, the workstation's date,
// the server's time, `acao` + " " + `texto` and `obs`, all bound as typed. A database error
// shows "ERRO, anote esta mensagem e ligue para o suporte." with the statement and the cause
// in the failure dialog and raises rtl::EAbort.
void RegistraLog(const std::string& texto, const std::string& acao, const std::string& obs = "");

// Whether the right `direito` (exactly as the row's form holds it) is granted to the user
// `usuario` or to the profile `perfil`. A current supervisor passes without a look-up unless
// `testaSupervisor`. A refusal with `mostraRecusa` shows "Você não tem permissão para
// efetuar essa operação: " + the right, captioned "Acesso negado". db::EDatabaseError on a
// database failure.
bool VerificaDireito(const std::string& direito, int usuario, int perfil, bool mostraRecusa,
                     bool testaSupervisor = false);

// True when, in the supervisor release dialog, a technical user authorises the operation.
bool LiberaUsuarioTecnico();

}  // namespace common

// The company's mail account as the note dialogs' e-mail tab edits it: the columns of its
// parametros_nota row, read from the open dataset, written back when changed, and the SMTP
// account they make. The password is a secret: it goes only to the row and the account.
#pragma once

#include <string>

namespace db {
class TDataSet;
class TQuery;
}  // namespace db

namespace emission {

struct TContaEmail;

struct TContaEmailNota {
  std::string smtp, porta, usuario, senha, assunto, mensagem, email_contador;
  bool exige_autenticacao = false, seguranca_ativada = false;
};

// The row's values; an empty or closed dataset gives empty ones.
void LeContaEmailNota(const db::TDataSet& parNota, TContaEmailNota& conta);
// The changed values posted and applied to the open row; nothing when it is closed or empty.
void GravaContaEmailNota(db::TQuery& parNota, const TContaEmailNota& conta);
// TLS when authentication is required, SSL when security is on, reading confirmation asked.
TContaEmail ContaSMTP(const TContaEmailNota& conta);

}  // namespace emission

// Direct e-mail of the ERP: a prepared message sent at once through platform/net's SMTP
// client, from the system's own sender accounts, an account the caller gives, or the
// installation's account of ERP.INI [EMAIL GERAL] (its password kept scrambled, unscrambled
// only for the session). The same installation account serves the e-mail dialog. Passwords
// go only to the SMTP session: never to a log, a message or an error. Main thread only; the
// send blocks the caller.
#pragma once

#include <string>
#include <vector>

namespace net {
struct TSmtpOptions;
}

namespace common {

struct TContaEnvioEmail {
  std::string Login;  // sender address and SMTP user
  std::string Nome;   // sender's display name
  std::string Host;
  std::string Senha;  // a secret
  std::string Porta = "0";
  bool TLS = false;   // STARTTLS required
  bool SSL = false;   // TLS from the first byte
};

// ERP.INI [EMAIL GERAL] of `pastaPrograma` ("" for the program's folder): LOGIN, HOST,
// SENHA unscrambled with DecodificaSenha, PORT (default "0"), AUTENTICACAO "1" for TLS,
// SEGURANCA "1" for SSL; `nome` is the sender name. A missing file or section gives an empty
// account, which the send then refuses.
TContaEnvioEmail LeContaErpIni(const std::string& pastaPrograma, const std::string& nome);
// The SMTP options of an account: port "0" or not a number is 465 with SSL, else 25; STARTTLS
// whenever offered and the password never sent over a plain session; the CAs of the
// settings' [rede] ca_arquivo, else the system's.
net::TSmtpOptions OpcoesSmtp(const TContaEnvioEmail& conta);

// The recipients of a text: without ";" the text itself; otherwise each part between ";",
// trimmed, the empty ones dropped.
std::vector<std::string> SeparaDestinatarios(const std::string& texto);

// Arguments 4 to 18 of the document e-mail, read by the direct send.
struct TEmailDireto {
  std::string Destinatarios;  // one address, or several separated by ";"
  std::string NomeDestinatario;
  std::string Anexo;          // a file path, attached inline; "" for none
  std::string Assunto;        // the company's trade name is appended
  std::string Corpo;          // plain text
  bool ContaSistema = false;  // a system account: contact, or finance with ContaFinanceiro
  std::string NomeRemetente, LoginRemetente, SenhaRemetente;  // an explicit account...
  std::string Host;           // ...used when this is not empty
  std::string Porta;
  std::string TLS, SSL;       // "S" switches on
  bool ContaFinanceiro = false;
  bool CopiaRemetente = false;  // the sender receives a copy
  std::string PastaPrograma;    // of ERP.INI; "" for the program's folder
};

// The account the message goes by: a system account from the settings ([email_sistema]
// host, nome, contato_login, contato_senha, financeiro_login, financeiro_senha; port 465
// with SSL), the explicit one, else ERP.INI's with the company's trade name.
TContaEnvioEmail ContaDoEnvio(const TEmailDireto& email);

// Sends the message: subject + " - " + the company's parametros.fantasia, the plain body,
// the attachment inline as "EMAIL COM ANEXO". net::ENetError with the server's reason when
// it was not accepted; rtl::Exception for no recipient, a bad address, a missing host or an
// attachment that cannot be read, before anything is sent.
void EnviaEmailDireto(const TEmailDireto& email);

// The company's trade name (parametros.fantasia of the current company; the dataset opened
// when closed).
std::string FantasiaEmpresa();

}  // namespace common

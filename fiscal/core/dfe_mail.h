// TDFeMail: the mail component the fiscal components link as their MAIL (dfe.h's TZORiDudi),
// over the platform's SMTP client (platform/net/smtp_client.h). It holds one message being
// composed (sender, recipients, subject, body, attachments) and the account it goes out by;
// Send() delivers it synchronously and, once the server accepted it, empties the
// recipients, copies, reply addresses, bodies and attachments (a refused message keeps
// them). Addresses are trimmed as they are given; a blank one is skipped. STARTTLS is used
// whenever the server offers it, and the password never goes over a plain session unless
// AllowPlainAuth. One component, one thread.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe.h"

namespace dfe {

enum TMailDisposicao { mdAnexo, mdEmbutido };  // Content-Disposition attachment / inline

struct TMailAnexo {
  std::string Nome;  // as the reader sees it
  std::string Dados;
  TMailDisposicao Disposicao = mdAnexo;
};

class TDFeMail : public TZORiDudi {
public:
  TDFeMail() = default;

  // --- The account ---
  std::string Host;
  int Port = 25;
  std::string Username;
  std::string Password;  // a secret: never logged or shown
  bool SetTLS = false;   // STARTTLS required (without it: used whenever offered)
  bool SetSSL = false;   // TLS from the first byte (smtps)
  bool AllowPlainAuth = false;
  std::string CaFile;  // trusted CAs (PEM) of the server's certificate; "" the system's
  int TimeoutMs = 60000;

  // --- The message ---
  std::string From;
  std::string FromName;
  bool IsHTML = false;  // SetBody holds HTML (else plain text)
  // Disposition-Notification-To with the sender's address.
  bool ReadingConfirmation = false;
  const std::vector<std::string>& Para() const { return para_; }
  const std::vector<std::string>& CC() const { return cc_; }
  const std::vector<std::string>& BCC() const { return bcc_; }
  const std::string& Assunto() const { return assunto_; }
  const std::string& Corpo() const { return corpo_; }
  const std::string& CorpoAlternativo() const { return alternativo_; }
  const std::vector<TMailAnexo>& Anexos() const { return anexos_; }

  void Clear() override;
  void AddAddress(const std::string& email) override;
  void AddCC(const std::string& email) override;
  void AddBCC(const std::string& email) override;
  void AddReplyTo(const std::string& email) override;
  void SetSubject(const std::string& assunto) override { assunto_ = assunto; }
  void SetBody(const std::string& corpo) override { corpo_ = corpo; }
  void SetAltBody(const std::string& texto) override { alternativo_ = texto; }
  void ClearAttachments() override { anexos_.clear(); }
  // As attachments (dfe.h); the overloads with a disposition send them inline when asked.
  void AddAttachment(rtl::TStream& stream, const std::string& nomeArquivo) override;
  void AddAttachment(const std::string& arquivo) override;
  void AddAttachment(rtl::TStream& stream, const std::string& nomeArquivo, TMailDisposicao disposicao);
  // The file's bytes under its name (or `nome`); rtl::EFOpenError when it cannot be read.
  void AddAttachment(const std::string& arquivo, TMailDisposicao disposicao, const std::string& nome = "");
  // Delivers the message. net::ENetError when the server did not accept it (its reason in
  // the message, never the password); rtl::Exception for a missing server, sender or
  // recipient or a bad address, before anything is sent.
  void Send() override;

private:
  std::vector<std::string> para_, cc_, bcc_, responder_;
  std::string assunto_, corpo_, alternativo_;
  std::vector<TMailAnexo> anexos_;
};

}  // namespace dfe

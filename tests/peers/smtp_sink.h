// TSmtpSink: a local SMTP server for tests (tests/peers/smtp_sink.py on Debian's
// python3-aiosmtpd), run as a child process on 127.0.0.1 at a port the kernel picks. It
// offers STARTTLS with the test PKI's server certificate (unless made without TLS), takes
// AUTH for one user, and keeps every message it accepts with its envelope. Stopped by its
// process id when the object goes. Linked only into test programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct TSmtpMensagem {
  std::string Eml;  // the message as received, DATA's bytes
  std::string MailFrom;
  std::vector<std::string> RcptTos;
  bool Tls = false;    // the session was under TLS when DATA came
  std::string Login;   // the authenticated user; "" without AUTH
};

class TSmtpSink {
public:
  static constexpr const char* kUsuario = "usuario@sink.local";
  static constexpr const char* kSenha = "senha-do-sink";

  // Listening when the constructor returns; std::runtime_error when python3-aiosmtpd is
  // missing or the sink does not start.
  explicit TSmtpSink(bool comTls = true);
  ~TSmtpSink();
  TSmtpSink(const TSmtpSink&) = delete;
  TSmtpSink& operator=(const TSmtpSink&) = delete;

  // Whether the sink can run on this machine (Debian's python3 with aiosmtpd).
  static bool Disponivel();

  int Porta() const;
  // The messages accepted so far, in order.
  std::vector<TSmtpMensagem> Mensagens() const;
  // Every AUTH attempt as "tls ok" pairs ("1 1": under TLS, accepted).
  std::vector<std::string> Autenticacoes() const;
  // The CA that signed the sink's certificate (PEM file).
  static std::string CA();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What Python's email parser reads of a message, one "name: value" line each: from, to (one
// line per address, in order), cc, subject (decoded), disposition-notification-to, then per
// leaf part "part: <content type>|<disposition or ->|<file name or ->|<size of the decoded
// payload>" and, for text parts, "text: <decoded text>" lines.
std::string ResumoEmail(const std::string& eml);

}  // namespace qvtest

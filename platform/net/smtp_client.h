// SMTP submission on libcurl: one message, built here as RFC 5322 text with MIME parts
// (plain or HTML body, attachments and inline parts in Base64), handed to a server over
// STARTTLS, implicit TLS or, when nothing else is offered and nothing secret is sent, plain
// text. Stateless between calls; options and messages are plain values owned by the caller,
// and one call may run on any thread. Where the original used an SMTP component of the
// Windows platform, this is libcurl's SMTP client.
#pragma once

#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/rtl/datetime.h"

namespace net {

enum class TSmtpSecurity {
  // STARTTLS whenever the server offers it; without it the session stays plain, and then
  // AUTH is refused unless AllowPlainAuth (the password never travels in the clear).
  ssAutomatic,
  // STARTTLS required: a server that does not offer it fails the call before any AUTH.
  ssStartTls,
  // TLS from the first byte (smtps, usually port 465).
  ssImplicitTls,
};

struct TSmtpOptions {
  std::string Host;
  int Port = 25;
  // Login and password for AUTH; an empty user (the default) sends no AUTH.
  std::string User;
  std::string Password;
  TSmtpSecurity Security = TSmtpSecurity::ssAutomatic;
  // Allow AUTH on a session without TLS; default false.
  bool AllowPlainAuth = false;
  // The server's certificate chain and host name checked; both default true. Trusted CAs:
  // a PEM file and/or PEM bytes; both empty trusts the system's store.
  bool VerifyPeer = true;
  bool VerifyHost = true;
  std::string CaFile;
  std::string CaPem;
  // Milliseconds for the TCP connection and TLS handshake (default 10000) and for the whole
  // session (default 60000); 0 or less means no limit.
  int ConnectTimeoutMs = 10000;
  int TotalTimeoutMs = 60000;
};

struct TMailPart {
  std::string FileName;     // shown to the reader; "" for none
  std::string ContentType;  // "" picks one by the name's extension (pdf, xml, txt, html, png, jpg)
  std::string Data;         // the bytes
  bool Inline = false;      // Content-Disposition inline rather than attachment
};

struct TMailMessage {
  std::string From;      // address
  std::string FromName;  // display name; "" for none
  std::vector<std::string> To, Cc, Bcc, ReplyTo;
  std::string Subject;
  std::string TextBody;  // text/plain part when not empty
  std::string HtmlBody;  // text/html part when not empty (with TextBody: an alternative)
  std::vector<TMailPart> Parts;
  // Disposition-Notification-To (a read receipt asked of the reader's program) when not
  // empty.
  std::string ReadReceiptTo;
};

// The message as it goes on the wire: headers (Date, From, To, Cc, Reply-To, Subject, MIME,
// the read receipt; never Bcc), then the body; CRLF lines, non-ASCII header texts in RFC 2047
// UTF-8 words. Line breaks in a header value are taken out, so no value can add a header.
// rtl::Exception "Endereço de e-mail inválido: <address>" for an address that is empty or
// holds a blank, "<", ">", "," or a line break.
std::string BuildMailMessage(const TMailMessage& message, rtl::TDateTime now);

// Sends the message to every To, Cc and Bcc address. ENetError when it was not accepted:
// neConnect, neDns, neTimeout as for HTTP; neTls for a failed handshake, for STARTTLS
// required and not offered, and for AUTH refused on a plain session; neOther for AUTH
// refused by the server or a refused sender or recipient, with the server's reply line.
// The message names the server and never the password. rtl::Exception for bad input
// (no sender, no recipient, a bad address) before anything is sent.
void SendMail(const TMailMessage& message, const TSmtpOptions& options);

}  // namespace net

#include "fiscal/core/dfe_mail.h"

#include "platform/net/smtp_client.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

void Adicionar(std::vector<std::string>& lista, const std::string& email) {
  const std::string e = rtl::Trim(email);
  if (!e.empty()) lista.push_back(e);
}

std::string TodosOsBytes(rtl::TStream& s) {
  s.SetPosition(0);
  return s.ReadAll();
}

}  // namespace

void TDFeMail::Clear() {
  para_.clear();
  cc_.clear();
  bcc_.clear();
  responder_.clear();
  assunto_.clear();
  corpo_.clear();
  alternativo_.clear();
  anexos_.clear();
}

void TDFeMail::AddAddress(const std::string& email) { Adicionar(para_, email); }
void TDFeMail::AddCC(const std::string& email) { Adicionar(cc_, email); }
void TDFeMail::AddBCC(const std::string& email) { Adicionar(bcc_, email); }
void TDFeMail::AddReplyTo(const std::string& email) { Adicionar(responder_, email); }

void TDFeMail::AddAttachment(rtl::TStream& stream, const std::string& nomeArquivo) {
  AddAttachment(stream, nomeArquivo, mdAnexo);
}

void TDFeMail::AddAttachment(const std::string& arquivo) { AddAttachment(arquivo, mdAnexo); }

void TDFeMail::AddAttachment(rtl::TStream& stream, const std::string& nomeArquivo, TMailDisposicao disposicao) {
  anexos_.push_back({nomeArquivo, TodosOsBytes(stream), disposicao});
}

void TDFeMail::AddAttachment(const std::string& arquivo, TMailDisposicao disposicao, const std::string& nome) {
  anexos_.push_back({nome.empty() ? rtl::ExtractFileName(arquivo) : nome, rtl::ReadFileBytes(arquivo), disposicao});
}

void TDFeMail::Send() {
  net::TMailMessage m;
  m.From = rtl::Trim(From);
  m.FromName = FromName;
  m.To = para_;
  m.Cc = cc_;
  m.Bcc = bcc_;
  m.ReplyTo = responder_;
  m.Subject = assunto_;
  if (IsHTML) {
    m.HtmlBody = corpo_;
    m.TextBody = alternativo_;
  } else {
    m.TextBody = corpo_.empty() ? alternativo_ : corpo_;
  }
  for (const TMailAnexo& a : anexos_) m.Parts.push_back({a.Nome, "", a.Dados, a.Disposicao == mdEmbutido});
  if (ReadingConfirmation) m.ReadReceiptTo = m.From;
  net::TSmtpOptions o;
  o.Host = Host;
  o.Port = Port > 0 ? Port : (SetSSL ? 465 : 25);
  o.User = Username;
  o.Password = Password;
  o.Security = SetSSL ? net::TSmtpSecurity::ssImplicitTls
                      : SetTLS ? net::TSmtpSecurity::ssStartTls : net::TSmtpSecurity::ssAutomatic;
  o.AllowPlainAuth = AllowPlainAuth;
  o.CaFile = CaFile;
  o.TotalTimeoutMs = TimeoutMs;
  net::SendMail(m, o);
  // Accepted: the next message starts without this one's parts.
  const std::string assunto = assunto_;
  Clear();
  assunto_ = assunto;
}

}  // namespace dfe

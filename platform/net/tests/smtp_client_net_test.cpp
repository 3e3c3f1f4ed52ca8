// SMTP submission against the local sink (python3-aiosmtpd, STARTTLS with the test PKI,
// AUTH): what arrives is judged by Python's email parser; the refusals are checked by their
// kind and by what the sink saw (no message, no AUTH in the clear).
#include "platform/net/smtp_client.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/peers/smtp_sink.h"

namespace {

using net::TNetErrorKind;

#define EXIGIR_SINK()                                                              \
  if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd (/usr/bin/python3) missing"

net::TSmtpOptions Opcoes(const qvtest::TSmtpSink& sink, bool autenticar = true) {
  net::TSmtpOptions o;
  o.Host = "localhost";
  o.Port = sink.Porta();
  o.CaFile = qvtest::TSmtpSink::CA();
  if (autenticar) {
    o.User = qvtest::TSmtpSink::kUsuario;
    o.Password = qvtest::TSmtpSink::kSenha;
  }
  o.TotalTimeoutMs = 15000;
  return o;
}

net::TMailMessage Mensagem() {
  net::TMailMessage m;
  m.From = "empresa@exemplo.com.br";
  m.FromName = "Empresa de Testes Ltda";
  m.To = {"cliente@exemplo.com.br", "financeiro@exemplo.com.br"};
  m.Cc = {"copia@exemplo.com.br"};
  m.Bcc = {"oculto@exemplo.com.br"};
  m.Subject = "Nota fiscal eletrônica Número 1234";
  m.TextBody = "NF-e Número: 1234\r\nObrigado pela preferência.";
  m.Parts.push_back({"nota.pdf", "", "%PDF-1.5 conteúdo", true});
  m.Parts.push_back({"NFe3524-NFe.xml", "", "<NFe>ação</NFe>", false});
  m.ReadReceiptTo = "empresa@exemplo.com.br";
  return m;
}

TEST(SmtpClient, StartTlsEAutenticacaoJulgadosPeloParserDoPython) {
  EXIGIR_SINK();
  qvtest::TSmtpSink sink;
  const net::TMailMessage enviada = Mensagem();
  net::SendMail(enviada, Opcoes(sink));
  const auto recebidas = sink.Mensagens();
  ASSERT_EQ(recebidas.size(), 1u);
  const qvtest::TSmtpMensagem& m = recebidas[0];
  EXPECT_TRUE(m.Tls);
  EXPECT_EQ(m.Login, qvtest::TSmtpSink::kUsuario);
  EXPECT_EQ(m.MailFrom, "empresa@exemplo.com.br");
  EXPECT_EQ(m.RcptTos, (std::vector<std::string>{"cliente@exemplo.com.br", "financeiro@exemplo.com.br",
                                                 "copia@exemplo.com.br", "oculto@exemplo.com.br"}));
  EXPECT_EQ(sink.Autenticacoes(), std::vector<std::string>{"1 1"});
  const std::string r = qvtest::ResumoEmail(m.Eml);
  const std::string tamanhoTexto = std::to_string(enviada.TextBody.size());
  const std::string tamanhoPdf = std::to_string(enviada.Parts[0].Data.size());
  const std::string tamanhoXml = std::to_string(enviada.Parts[1].Data.size());
  EXPECT_EQ(r, "from: Empresa de Testes Ltda <empresa@exemplo.com.br>\n"
               "to: cliente@exemplo.com.br\n"
               "to: financeiro@exemplo.com.br\n"
               "cc: copia@exemplo.com.br\n"
               "subject: Nota fiscal eletrônica Número 1234\n"
               "disposition-notification-to: <empresa@exemplo.com.br>\n"
               "part: text/plain|-|-|" + tamanhoTexto + "\n"
               "text: NF-e Número: 1234\n"
               "text: Obrigado pela preferência.\n"
               "part: application/pdf|inline|nota.pdf|" + tamanhoPdf + "\n"
               "part: application/xml|attachment|NFe3524-NFe.xml|" + tamanhoXml + "\n");
  EXPECT_EQ(m.Eml.find("oculto@"), std::string::npos);
}

TEST(SmtpClient, SemTlsOferecidoASenhaNaoViajaEmClaro) {
  EXIGIR_SINK();
  qvtest::TSmtpSink sink(false);
  try {
    net::SendMail(Mensagem(), Opcoes(sink));
    FAIL() << "sent without TLS";
  } catch (const net::ENetError& e) {
    EXPECT_EQ(e.Kind, TNetErrorKind::neTls) << e.what();
    EXPECT_EQ(std::string(e.what()).find(qvtest::TSmtpSink::kSenha), std::string::npos);
  }
  EXPECT_TRUE(sink.Mensagens().empty());
  EXPECT_TRUE(sink.Autenticacoes().empty());
  // Only when the setting allows it.
  net::TSmtpOptions o = Opcoes(sink);
  o.AllowPlainAuth = true;
  net::SendMail(Mensagem(), o);
  ASSERT_EQ(sink.Mensagens().size(), 1u);
  EXPECT_FALSE(sink.Mensagens()[0].Tls);
  EXPECT_EQ(sink.Autenticacoes(), std::vector<std::string>{"0 1"});
  // Nothing secret to send: a plain session is fine; STARTTLS required is not.
  net::SendMail(Mensagem(), Opcoes(sink, false));
  EXPECT_EQ(sink.Mensagens().size(), 2u);
  net::TSmtpOptions exige = Opcoes(sink, false);
  exige.Security = net::TSmtpSecurity::ssStartTls;
  EXPECT_THROW(net::SendMail(Mensagem(), exige), net::ENetError);
  EXPECT_EQ(sink.Mensagens().size(), 2u);
}

TEST(SmtpClient, RecusasEEntradaInvalida) {
  EXIGIR_SINK();
  qvtest::TSmtpSink sink;
  net::TSmtpOptions errada = Opcoes(sink);
  errada.Password = "senha-errada";
  try {
    net::SendMail(Mensagem(), errada);
    FAIL();
  } catch (const net::ENetError& e) {
    EXPECT_EQ(e.Kind, TNetErrorKind::neOther) << e.what();
    EXPECT_EQ(std::string(e.what()).find("senha-errada"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(sink.Mensagens().empty());
  // A server whose certificate is not trusted.
  net::TSmtpOptions semCA = Opcoes(sink);
  semCA.CaFile.clear();
  try {
    net::SendMail(Mensagem(), semCA);
    FAIL();
  } catch (const net::ENetError& e) {
    EXPECT_EQ(e.Kind, TNetErrorKind::neTls) << e.what();
  }
  // A line break in a header value cannot add a header.
  net::TMailMessage m = Mensagem();
  m.Subject = "Nota\r\nBcc: intruso@exemplo.com";
  m.FromName = "Empresa\r\nX-Injetado: 1";
  net::SendMail(m, Opcoes(sink));
  ASSERT_EQ(sink.Mensagens().size(), 1u);
  const std::string r = qvtest::ResumoEmail(sink.Mensagens()[0].Eml);
  EXPECT_NE(r.find("subject: NotaBcc: intruso@exemplo.com\n"), std::string::npos) << r;
  EXPECT_EQ(sink.Mensagens()[0].Eml.find("\r\nX-Injetado"), std::string::npos);
  EXPECT_EQ(sink.Mensagens()[0].RcptTos.size(), 4u);
  // Bad addresses stop before anything is sent.
  m = Mensagem();
  m.To.push_back("dois@a.com, tres@b.com");
  EXPECT_THROW(net::SendMail(m, Opcoes(sink)), rtl::Exception);
  m = Mensagem();
  m.To.clear();
  m.Cc.clear();
  m.Bcc.clear();
  EXPECT_THROW(net::SendMail(m, Opcoes(sink)), rtl::Exception);
  EXPECT_EQ(sink.Mensagens().size(), 1u);
}

TEST(SmtpClient, ServidorAusente) {
  net::TSmtpOptions o;
  o.Host = "127.0.0.1";
  o.Port = 1;  // nothing listens there
  o.ConnectTimeoutMs = 3000;
  try {
    net::SendMail(Mensagem(), o);
    FAIL();
  } catch (const net::ENetError& e) {
    EXPECT_EQ(e.Kind, TNetErrorKind::neConnect) << e.what();
  }
}

}  // namespace

// The mail component linked as a fiscal component's MAIL, against the local SMTP sink: the
// core's EnviarEmail through it, the message's state after an accepted and after a refused
// send, addresses trimmed and inline parts, judged by Python's email parser.
#include "fiscal/core/dfe_mail.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/net/http_client.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "tests/peers/smtp_sink.h"
#include "tests/support/test_support.h"

namespace {

struct Mail : ::testing::Test {
  void SetUp() override {
    if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd (/usr/bin/python3) missing";
    sink = std::make_unique<qvtest::TSmtpSink>();
    mail.Host = "localhost";
    mail.Port = sink->Porta();
    mail.Username = qvtest::TSmtpSink::kUsuario;
    mail.Password = qvtest::TSmtpSink::kSenha;
    mail.CaFile = qvtest::TSmtpSink::CA();
    mail.From = "empresa@exemplo.com.br";
    mail.FromName = "Empresa";
    mail.TimeoutMs = 15000;
  }
  std::unique_ptr<qvtest::TSmtpSink> sink;
  dfe::TDFeMail mail;
  qvtest::TTempDir dir;
};

TEST_F(Mail, PeloEnviarEmailDoComponenteFiscal) {
  dfe::TRUViDFe componente;
  componente.SetMAIL(&mail);
  rtl::TStringStream xml("<NFe>nota</NFe>");
  rtl::TStringList corpo;
  corpo.Add("Segue a nota.");
  rtl::TStringList copias;
  copias.Add("  contador@exemplo.com.br ");
  componente.EnviarEmail(" cliente@exemplo.com.br ", "Sua nota", &corpo, &copias, nullptr, &xml, "NFe1-NFe.xml");
  const auto m = sink->Mensagens();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].RcptTos, (std::vector<std::string>{"cliente@exemplo.com.br", "contador@exemplo.com.br"}));
  const std::string r = qvtest::ResumoEmail(m[0].Eml);
  EXPECT_NE(r.find("to: cliente@exemplo.com.br\ncc: contador@exemplo.com.br\nsubject: Sua nota\n"), std::string::npos)
      << r;
  EXPECT_NE(r.find("text: Segue a nota."), std::string::npos);
  EXPECT_NE(r.find("part: application/xml|attachment|NFe1-NFe.xml|15"), std::string::npos) << r;
  EXPECT_EQ(r.find("disposition-notification-to"), std::string::npos);
  // Accepted: nothing of it goes along with the next message.
  EXPECT_TRUE(mail.Para().empty());
  EXPECT_TRUE(mail.CC().empty());
  EXPECT_TRUE(mail.Anexos().empty());
  EXPECT_TRUE(mail.Corpo().empty());
}

TEST_F(Mail, RecusadaGuardaAMensagemEEmbutidoComConfirmacao) {
  const std::string pdf = dir.File("nota.pdf");
  rtl::WriteFileBytes(pdf, "%PDF-1.5");
  mail.AddAddress("a@x.com.br");
  mail.AddAddress("   ");
  mail.SetSubject("Assunto");
  mail.SetBody("Linha 1");
  mail.AddAttachment(pdf, dfe::mdEmbutido);
  mail.ReadingConfirmation = true;
  mail.Password = "errada";
  EXPECT_THROW(mail.Send(), net::ENetError);
  EXPECT_EQ(mail.Para(), std::vector<std::string>{"a@x.com.br"});
  EXPECT_EQ(mail.Anexos().size(), 1u);
  EXPECT_TRUE(sink->Mensagens().empty());
  mail.Password = qvtest::TSmtpSink::kSenha;
  mail.Send();
  ASSERT_EQ(sink->Mensagens().size(), 1u);
  const std::string r = qvtest::ResumoEmail(sink->Mensagens()[0].Eml);
  EXPECT_NE(r.find("disposition-notification-to: <empresa@exemplo.com.br>"), std::string::npos) << r;
  EXPECT_NE(r.find("part: application/pdf|inline|nota.pdf|8"), std::string::npos) << r;
  // A missing server or recipient stops before any connection.
  mail.Host.clear();
  mail.AddAddress("b@x.com.br");
  EXPECT_THROW(mail.Send(), rtl::Exception);
}

}  // namespace

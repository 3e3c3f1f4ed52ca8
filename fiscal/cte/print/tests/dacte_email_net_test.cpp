// A CT-e and its event mailed through the core's mail component to the local SMTP sink, with
// the DACTE and the printed event as PDF attachments.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_mail.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/string_list.h"
#include "tests/peers/smtp_sink.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

struct MailCTe : ::testing::Test {
  void SetUp() override {
    if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd (/usr/bin/python3) missing";
    sink = std::make_unique<qvtest::TSmtpSink>();
    mail.Host = "localhost";
    mail.Port = sink->Porta();
    mail.Username = qvtest::TSmtpSink::kUsuario;
    mail.Password = qvtest::TSmtpSink::kSenha;
    mail.CaFile = qvtest::TSmtpSink::CA();
    mail.From = "transportes@exemplo.com.br";
    mail.TimeoutMs = 15000;
    teste::Configurar(componente, dir.Path(), false);
    componente.SetMAIL(&mail);
    dacte.SetRUViCTE(&componente);
    dacte.SetPathPDF(dir.Path() + "/pdf/");
    dacte.MostraPreview = false;
  }
  std::unique_ptr<qvtest::TSmtpSink> sink;
  dfe::TDFeMail mail;
  qvtest::TTempDir dir;
  TRUViCTe componente;
  TRUViCTeDACTeRL dacte;
};

TEST_F(MailCTe, ConhecimentoComXmlEPdfQueNaoFicaNoDisco) {
  Conhecimento& c = teste::NovoConhecimento(componente, 42);
  c.GerarXML();
  rtl::TStringList corpo;
  corpo.Add("Segue o conhecimento.");
  c.EnviarEmail("cliente@exemplo.com.br", "Seu CT-e", &corpo, true, nullptr, nullptr, nullptr, false);
  const auto m = sink->Mensagens();
  ASSERT_EQ(m.size(), 1u);
  const std::string r = qvtest::ResumoEmail(m[0].Eml);
  EXPECT_NE(r.find("subject: Seu CT-e"), std::string::npos) << r;
  EXPECT_NE(r.find(c.NumID() + "-cte.xml"), std::string::npos) << r;
  EXPECT_NE(r.find(c.NumID() + "-cte.pdf"), std::string::npos) << r;
  EXPECT_FALSE(rtl::FileExists(dir.Path() + "/pdf/" + c.NumID() + "-cte.pdf"));
  EXPECT_EQ(componente.Status(), stCTeIdle);
}

TEST_F(MailCTe, EventoComOProcessadoEOPdf) {
  Conhecimento& c = teste::NovoConhecimento(componente, 43);
  c.GerarXML();
  TInfEvento& e = componente.EventoCTe().Evento().New().InfEvento;
  e.chCTe = c.NumID();
  e.CNPJ = teste::kCNPJCertificado;
  e.tpEvento = dfe::teCancelamento;
  e.nSeqEvento = 1;
  e.detEvento.nProt = "135250000000043";
  e.detEvento.xJust = "Servico nao prestado ao tomador";
  componente.EventoCTe().GerarXml();
  componente.EnviarEmailEvento("cliente@exemplo.com.br", "Cancelamento");
  ASSERT_EQ(sink->Mensagens().size(), 1u);
  const std::string r = qvtest::ResumoEmail(sink->Mensagens()[0].Eml);
  const std::string id = dfe::ChaveSemPrefixo(e.Id);
  EXPECT_NE(r.find(id + "-procEventoCTe.xml"), std::string::npos) << r;
  EXPECT_NE(r.find(id + "-procEventoCTe.pdf"), std::string::npos) << r;
}

}  // namespace
}  // namespace cte

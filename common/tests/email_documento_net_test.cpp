#include "common/email_documento.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/form_email.h"
#include "common/senhas.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/ui/telas.h"
#include "tests/peers/smtp_sink.h"

namespace {

class EmailTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    sink_ = std::make_unique<qvtest::TSmtpSink>();
    ::setenv("QUORVANTIX_REDE_CA_ARQUIVO", qvtest::TSmtpSink::CA().c_str(), 1);
    EscreveErpIni(qvtest::TSmtpSink::kSenha);
    Sql("insert into parametros (empresa, razao, fantasia, fone, cnpj, email) values "
        "(1, 'Loja Ltda', 'Loja', '4133334444', '11222333000181', 'loja@x.com')");
    Cad()._empresa = 1;
    Cad()._nomeusuario = "Maria";
    ui::SetTelas(&telas_);
    telas_.Registra("Tform_email", typeid(common::TForm_email), [this] {
      auto f = std::make_unique<common::TForm_email>();
      f->PastaPrograma = dir_.Path();
      // The user looks at the page and presses "Enviar".
      f->OnShowModal = [this](ui::TTela& t) {
        auto& form = static_cast<common::TForm_email&>(t);
        std::vector<std::string> linhas;
        for (int i = 1; i <= form.LinhasGrade(); ++i) linhas.push_back(form.LinhaGrade(i));
        paginas_.push_back(linhas);
        para_.push_back(form.EdtPara);
        if (enviar_) form.BtnEnviarClick();
        return 1;
      };
      return std::unique_ptr<ui::TTela>(std::move(f));
    });
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    ::unsetenv("QUORVANTIX_REDE_CA_ARQUIVO");
    sink_.reset();
    TCadDbTest::TearDown();
  }
  void EscreveErpIni(const std::string& senha) {
    rtl::WriteFileBytes(dir_.File("ERP.INI"),
                        "[EMAIL GERAL]\r\nHOST=127.0.0.1\r\nPORT=" + std::to_string(sink_->Porta()) +
                            "\r\nLOGIN=" + qvtest::TSmtpSink::kUsuario + "\r\nSENHA=" +
                            common::CodificaSenha(senha) + "\r\nAUTENTICACAO=1\r\n");
  }
  common::TDocumentoEmail Direto() {
    common::TDocumentoEmail d;
    d.Direto.Destinatarios = "a@x.com;  ;b@x.com";
    d.Direto.Assunto = "PEDIDO DE COMPRA: 12";
    d.Direto.Corpo = "Segue o pedido.";
    d.Direto.PastaPrograma = dir_.Path();
    return d;
  }

  qvtest::TTempDir dir_;
  std::unique_ptr<qvtest::TSmtpSink> sink_;
  ui::TRegistroTelas telas_;
  std::vector<std::vector<std::string>> paginas_;
  std::vector<std::string> para_;
  bool enviar_ = true;
};

TEST_F(EmailTest, EnvioDiretoPelaContaDoErpIni) {
  common::TDocumentoEmail d = Direto();
  rtl::WriteFileBytes(dir_.File("pedido.pdf"), "%PDF-1.4 teste");
  d.Direto.Anexo = dir_.File("pedido.pdf");
  common::EnviaEmailDocumento(d);
  ASSERT_EQ(sink_->Mensagens().size(), 1u);
  const qvtest::TSmtpMensagem m = sink_->Mensagens()[0];
  EXPECT_EQ(m.RcptTos, (std::vector<std::string>{"a@x.com", "b@x.com"}));
  EXPECT_TRUE(m.Tls);
  EXPECT_EQ(m.Login, qvtest::TSmtpSink::kUsuario);
  const std::string resumo = qvtest::ResumoEmail(m.Eml);
  EXPECT_NE(resumo.find("subject: PEDIDO DE COMPRA: 12 - Loja\n"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("text: Segue o pedido."), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("|inline|pedido.pdf|14"), std::string::npos) << resumo;

  // A copy to the sender; one address without ";".
  d.Direto.Anexo.clear();
  d.Direto.Destinatarios = "c@x.com";
  d.Direto.CopiaRemetente = true;
  common::EnviaEmailDocumento(d);
  EXPECT_EQ(sink_->Mensagens()[1].RcptTos,
            (std::vector<std::string>{"c@x.com", qvtest::TSmtpSink::kUsuario}));
}

TEST_F(EmailTest, ContaExplicitaNaoLeOErpIniEFalhasSemSenha) {
  common::TDocumentoEmail d = Direto();
  EscreveErpIni("senha-errada-123");
  d.Direto.Host = "127.0.0.1";
  d.Direto.Porta = std::to_string(sink_->Porta());
  d.Direto.LoginRemetente = qvtest::TSmtpSink::kUsuario;
  d.Direto.SenhaRemetente = qvtest::TSmtpSink::kSenha;
  d.Direto.TLS = "S";
  common::EnviaEmailDocumento(d);
  EXPECT_EQ(sink_->Mensagens().size(), 1u);

  // The installation's account with a wrong password: refused, the password never told.
  d.Direto.Host.clear();
  try {
    common::EnviaEmailDocumento(d);
    FAIL();
  } catch (const net::ENetError& e) {
    EXPECT_EQ(e.Message.find("senha-errada-123"), std::string::npos) << e.Message;
  }
  // An attachment that is not there stops the send before anything goes.
  d.Direto.Host = "127.0.0.1";
  d.Direto.Anexo = dir_.File("nao-existe.pdf");
  EXPECT_THROW(common::EnviaEmailDocumento(d), rtl::EFOpenError);
  EXPECT_EQ(sink_->Mensagens().size(), 1u);
}

TEST_F(EmailTest, PedidoComBaseDeTroca) {
  Sql("insert into cliente (codigo, razao, tipo, cnpj, email) values (10, 'Cliente SA', 0, '1', 'cli@x.com')");
  Sql("insert into usuario (codigo, login, nome) values (3, 'maria', 'Maria Silva')");
  Sql("insert into produto (codigo, nome) values (1, 'Mesa'), (2, 'Cadeira'), (3, 'Mesa usada')");
  Sql("insert into pedido (codigo, cliente, realizado, frete, desconto, data) values "
      "(12, 10, 3, 10, 5, '2024-03-10')");
  Sql("insert into items_pedido (pedido, tipo, produto, quantidade, valor, desconto, total, data) values "
      "(12, 'S', 1, 2, 50, 0, 100, '2024-03-10'), (12, 'S', 2, 1.5, 40, 10, 50, '2024-03-11'), "
      "(12, 'N', 3, 1, 30, 0, 30, '2024-03-10'), (12, 'N', 3, 1, 0, 0, 0, '2024-03-11')");
  common::TDocumentoEmail d;
  d.Codigo = "12";
  d.Tipo = "PEDIDO";
  common::EnviaEmailDocumento(d);
  ASSERT_EQ(paginas_.size(), 1u);
  const std::vector<std::string>& p = paginas_[0];
  ASSERT_GE(p.size(), 40u);
  EXPECT_EQ(para_[0], "cli@x.com");
  auto comeca = [](const std::string& l, const std::string& inicio) { return l.rfind(inicio, 0) == 0; };
  EXPECT_TRUE(comeca(p[22], "1......Mesa.....")) << p[22];
  EXPECT_NE(p[23].find("..1,5....."), std::string::npos) << p[23];  // quantity as stored
  EXPECT_EQ(p[24], "");
  EXPECT_EQ(p[25], "");
  EXPECT_EQ(p[26], "Base de troca: " + std::string(25, ' '));
  EXPECT_EQ(p[27], "");
  EXPECT_NE(p[28].find("....-30,00"), std::string::npos) << p[28];
  int cabecalhos = 0;
  for (const std::string& l : p) cabecalhos += l.rfind("Base de troca:", 0) == 0 ? 1 : 0;
  EXPECT_EQ(cabecalhos, 1);
  // 10 freight + 150 items - 30 trade-in - 5 discount; quantities by their whole values.
  EXPECT_TRUE(comeca(p[31], "Qtde total dos ítens: 4 ")) << p[31];
  EXPECT_TRUE(comeca(p[32], "Qtde base de troca: 2 ")) << p[32];
  EXPECT_TRUE(comeca(p[36], "Total geral: 125,00 ")) << p[36];
  EXPECT_EQ(p.back(), "Loja Ltda  -  ");

  // Sent through the dialog's send button: the page is the body.
  ASSERT_EQ(sink_->Mensagens().size(), 1u);
  const std::string resumo = qvtest::ResumoEmail(sink_->Mensagens()[0].Eml);
  EXPECT_NE(resumo.find("subject: Pedido Loja  "), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("Total geral: 125,00"), std::string::npos) << resumo;
  EXPECT_EQ(ui_.Shown().back().Text, "Email enviado com sucesso!");
  EXPECT_TRUE(telas_.Abertas().empty());
}

TEST_F(EmailTest, SemEnderecoContatoEProgramaDeEmail) {
  Sql("insert into cliente (codigo, razao, email) values (10, 'Sem Email', '')");
  Sql("insert into pedido (codigo, cliente) values (12, 10)");
  Sql("insert into ordem_servico (codigo, cliente) values (5, 10)");
  common::TDocumentoEmail d;
  d.Codigo = "12";
  d.Tipo = "PEDIDO";
  EXPECT_THROW(common::EnviaEmailDocumento(d), rtl::EAbort);
  EXPECT_EQ(ui_.Shown().back().Text,
            "O cliente nº 10 não possui endereço de email favor cadastra um endereço para continuar");
  d.Codigo = "5";
  d.Tipo = "ORDEM SERVICO";
  const size_t caixas = ui_.Shown().size();
  common::EnviaEmailDocumento(d);  // ends quietly
  EXPECT_EQ(ui_.Shown().size(), caixas);
  EXPECT_TRUE(paginas_.empty());

  // Any other kind is the address of a contact message.
  enviar_ = false;
  d.Tipo = "alguem@x.com";
  common::EnviaEmailDocumento(d);
  ASSERT_EQ(paginas_.size(), 1u);
  EXPECT_EQ(para_[0], "alguem@x.com");
  EXPECT_EQ(paginas_[0][0].substr(0, 9), "Loja Ltda");

  // Handed to the desktop's mail program: no dialog shown.
  Sql("update cliente set email = 'cli@x.com'");
  d.Codigo = "12";
  d.Tipo = "PEDIDO";
  d.MailCliente = "S";
  common::EnviaEmailDocumento(d);
  EXPECT_EQ(paginas_.size(), 1u);
  ASSERT_FALSE(ui_.OpenedDocuments().empty());
  EXPECT_EQ(ui_.OpenedDocuments().back(), "mailto:cli@x.com");
}

TEST_F(EmailTest, CotacaoDeCompraUmaMensagemPorFornecedorECompraSemEndereco) {
  enviar_ = false;
  Sql("insert into cliente (codigo, razao, email) values (20, 'Forn A', 'a@f.com'), (21, 'Forn C', 'c@f.com'), "
      "(22, 'Forn Sem', '')");
  Sql("insert into produto (codigo, nome) values (1, 'Parafuso')");
  Sql("insert into orcamento_compra (codigo, forne1, forne3, data) values (4, 20, 21, '2024-03-10')");
  Sql("insert into items_orcamento_compra (orcamento, produto, quantidade) values (4, 1, 100)");
  common::TDocumentoEmail d;
  d.Codigo = "4";
  d.Tipo = "ORCAMENTOCOMPRA";
  common::EnviaEmailDocumento(d);
  ASSERT_EQ(paginas_.size(), 2u);
  EXPECT_EQ(para_, (std::vector<std::string>{"a@f.com", "c@f.com"}));
  for (const auto& p : paginas_) {
    ASSERT_GE(p.size(), 18u);
    EXPECT_EQ(p[0], "");  // each page starts at line 2
    EXPECT_NE(p[1].find("ORÇAMENTO.Nº4"), std::string::npos) << p[1];
    EXPECT_EQ(p[14], "Items do Orçamento:.");
    EXPECT_EQ(p[17].rfind("1......Parafuso", 0), 0u) << p[17];
  }
  EXPECT_EQ(paginas_[1][9].rfind("À Forn C", 0), 0u) << paginas_[1][9];

  Sql("insert into compra (codigo, cliente, fornecedor) values (6, 22, 22)");
  d.Codigo = "6";
  d.Tipo = "COMPRA";
  EXPECT_THROW(common::EnviaEmailDocumento(d), rtl::EAbort);
  EXPECT_EQ(ui_.Shown().back().Text,
            "O Fornecedor nº 22 não possui endereço de email favor cadastra um endereço para continuar");
  EXPECT_EQ(paginas_.size(), 2u);
}

}  // namespace

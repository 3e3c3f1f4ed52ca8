// The NF-e console's outputs against the local tax authority, the SMTP sink and the real
// database: printing (twice in contingency) and the e-mail of an authorised note, the
// cancellation by XML and by key with its notice, and the correction letters.
#include "emission/console/saidas_nfe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "emission/console/tests/console_teste.h"
#include "fiscal/core/dfe_mail.h"
#include "platform/rtl/files.h"
#include "printing/tests/notas_teste.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/peers/smtp_sink.h"

namespace {

using emission::TForm_EnviarNotaEletronica;

std::string Texto(const std::string& pdf) { return printing::teste::PdfTexto(pdf); }

size_t Conta(const std::string& texto, const std::string& parte) {
  size_t n = 0;
  for (size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

class SaidasNFeNet : public qvtest::TConsoleTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd is not installed";
    sefaz_ = std::make_unique<qvtest::TSefazPeer>();
    sink_ = std::make_unique<qvtest::TSmtpSink>();
    rtl::ForceDirectories(Pasta() + "Report");
    for (const std::string& arquivo : rtl::FindFiles(QV_REPORT_DIR, "*.fr3"))
      qvtest::WriteFile(Pasta() + "Report/" + rtl::ExtractFileName(arquivo), qvtest::ReadFile(arquivo));
    Ini({{"Geral", "DANFE", "1"}});
    Sql("update parametros_nota set smtp = '127.0.0.1', porta = '" + std::to_string(sink_->Porta()) +
        "', usuario = 'usuario@sink.local', senha = 'senha-do-sink', assunto = 'EMPRESA TESTE',"
        " mensagem = 'Segue a nota.', email_contador = 'contador@x.com' where empresa = 1");
  }
  void TearDown() override {
    sink_.reset();
    sefaz_.reset();
    TConsoleTest::TearDown();
  }

  std::unique_ptr<TForm_EnviarNotaEletronica> Console() {
    auto f = NovoConsole(sefaz_->ServicosIni());
    f->chave.SetText(Coluna("coalesce(chave_nfe, '')"));
    f->FormShow();
    auto& s = dynamic_cast<emission::TSaidasNotaEletronica&>(f->Complementos().Saidas());
    s.Mail().CaFile = qvtest::TSmtpSink::CA();
    s.EsperaAvisoMs = 0;
    s.EsperaCartaMs = 0;
    return f;
  }

  // NF-e 200 sent and authorised; the console's print after it shows the preview.
  void Autoriza() {
    auto f = Console();
    f->btnCriarEnviarClick();
    ASSERT_EQ(Coluna("status"), "F");
  }

  // The official schema's and xmlsec1's verdicts on a stored processed event.
  void EventoValido(const std::string& xml, const std::string& xsd) {
    EXPECT_EQ(Schema(xml, "../" + xsd), "") << xml;
    qvtest::WriteFile(dir_.File("evento.xml"), xml);
    const std::string saida = dir_.File("xmlsec-evento.out");
    const int rc = std::system(("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                                "' --id-attr:Id infEvento '" + dir_.File("evento.xml") + "' >'" +
                                saida + "' 2>&1")
                                   .c_str());
    EXPECT_EQ(rc, 0) << qvtest::ReadFile(saida);
  }

  std::unique_ptr<qvtest::TSefazPeer> sefaz_;
  std::unique_ptr<qvtest::TSmtpSink> sink_;
};

TEST_F(SaidasNFeNet, ImprimeUmaVezOuDuasEmContingencia) {
  Autoriza();
  const struct {
    const char* forma;
    size_t copias;
  } kCasos[] = {{"Normal", 1}, {"Contingencia off-line", 2}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.forma);
    Ini({{"Geral", "FormaEmissao", c.forma}});
    auto f = Console();
    const size_t antes = ui_.OpenedDocuments().size();
    f->btnImprimirClick();
    ASSERT_EQ(ui_.OpenedDocuments().size(), antes + c.copias);
    const std::string texto = Texto(ui_.OpenedDocuments().back());
    EXPECT_NE(texto.find("DANFE"), std::string::npos) << texto;
  }
}

TEST_F(SaidasNFeNet, EmailComPDFEmbutidoEXMLAnexo) {
  Autoriza();
  Sql("update cliente set email = ' a@x;;b@y; ' where codigo = 10");
  auto f = Console();
  const std::string id = "NFe" + Coluna("chave_nfe");
  f->btnEnviarEmailNFeClick();
  EXPECT_EQ(f->Label13.Caption(), "Email enviado com sucesso! Destinatário:  a@x;;b@y; ");
  ASSERT_EQ(sink_->Mensagens().size(), 1u);
  const qvtest::TSmtpMensagem m = sink_->Mensagens()[0];
  EXPECT_TRUE(m.Tls);
  EXPECT_EQ(m.Login, "usuario@sink.local");
  EXPECT_EQ(m.RcptTos, (std::vector<std::string>{"usuario@sink.local", "contador@x.com", "a@x", "b@y"}));
  const std::string resumo = qvtest::ResumoEmail(m.Eml);
  EXPECT_NE(resumo.find("subject: EMPRESA TESTE NF-e Número 1\n"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("disposition-notification-to: <usuario@sink.local>"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("text: NF-e Número: 1"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("part: application/pdf|inline|" + Coluna("chave_nfe") + "-nfe.pdf|"),
            std::string::npos) << resumo;
  EXPECT_NE(resumo.find("|attachment|" + id + "-NFe.xml|"), std::string::npos) << resumo;

  // A second e-mail carries nothing of the first.
  Sql("update cliente set email = 'c@z' where codigo = 10");
  f->btnEnviarEmailNFeClick();
  ASSERT_EQ(sink_->Mensagens().size(), 2u);
  EXPECT_EQ(sink_->Mensagens()[1].RcptTos,
            (std::vector<std::string>{"usuario@sink.local", "contador@x.com", "c@z"}));
  EXPECT_EQ(Conta(qvtest::ResumoEmail(sink_->Mensagens()[1].Eml), "part: "), 3u);

  // A refused login: said on the panel, without the password.
  Sql("update parametros_nota set senha = 'senha-errada' where empresa = 1");
  auto g = Console();
  g->btnEnviarEmailNFeClick();
  EXPECT_EQ(g->Label13.Caption(), "Falha no envio do email! Erro: ");
  EXPECT_TRUE(g->Label13EmVermelho);
  EXPECT_NE(g->lerronota.Caption(), "");
  EXPECT_EQ(g->lerronota.Caption().find("senha-errada"), std::string::npos);
  EXPECT_EQ(sink_->Mensagens().size(), 2u);
}

TEST_F(SaidasNFeNet, CancelamentoPorXMLGravaRegistraEAvisa) {
  Autoriza();
  auto f = Console();
  // 14 characters are refused before anything goes.
  ui_.QueueInput("CURTA DEMAIS14");
  f->btnCancNFClick();
  EXPECT_EQ(ui_.Shown().back().Text, "Atenção! A justificativa deve ter no mínimo 15 caracteres!");
  EXPECT_TRUE(sefaz_->RequestsTo("NFeRecepcaoEvento4").empty());

  ui_.QueueInput("DESISTENCIA DO CLIENTE");
  f->btnCancNFClick();
  ASSERT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "101");  // the query after it rewrote the row
  EXPECT_NE(Coluna("nfe_protocolocan"), "");
  EXPECT_NE(Coluna("nfe_xml_cancelamento").find("135"), std::string::npos);
  EventoValido(Coluna("nfe_xml_cancelamento"), "evento-cancelamento-1.00/procEventoCancNFe_v1.00.xsd");
  EXPECT_EQ(Valor("select count(*) from log where obs = 'CANCELOU NOTA CODIGO: 200' and acao = 'C NOTA'"),
            "1");
  ASSERT_EQ(sink_->Mensagens().size(), 1u);
  const std::string resumo = qvtest::ResumoEmail(sink_->Mensagens()[0].Eml);
  EXPECT_NE(resumo.find("subject: NOTA CANCELADA\n"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("|inline|NFe" + Coluna("chave_nfe") + "-NFe.xml|"), std::string::npos);
  const auto inicio = resumo.find("text: CHAVE DA NOTA: ");
  ASSERT_NE(inicio, std::string::npos) << resumo;
  EXPECT_EQ(Conta(resumo.substr(inicio, resumo.find("part:", inicio) - inicio), "\n"), 7u) << resumo;
}

// A notice the mail server refuses is said apart: the note stays cancelled and logged.
TEST_F(SaidasNFeNet, AvisoRecusadoNaoDesfazOCancelamento) {
  Autoriza();
  Sql("update parametros_nota set senha = 'senha-errada' where empresa = 1");
  auto f = Console();
  ui_.QueueInput("DESISTENCIA DO CLIENTE");
  f->btnCancNFClick();
  EXPECT_EQ(ui_.Shown().back().Text.rfind("Erro ao enviar email de cancelamento de nota:", 0), 0u)
      << ui_.Shown().back().Text;
  EXPECT_EQ(ui_.Shown().back().Text.find("senha-errada"), std::string::npos);
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Valor("select count(*) from log where obs = 'CANCELOU NOTA CODIGO: 200'"), "1");
  EXPECT_TRUE(sink_->Mensagens().empty());
}

TEST_F(SaidasNFeNet, CancelamentoPorChaveForaDoPrazo) {
  Autoriza();
  const std::string chave = Coluna("chave_nfe");
  const std::string protocolo = Coluna("nfe_protocolo");
  sefaz_->SetLateCancellation(true);  // 155, which only the cancellation by key takes
  auto f = Console();
  for (const char* t : {chave.c_str(), protocolo.c_str(), "CANCELADA FORA DO PRAZO"}) ui_.QueueInput(t);
  f->btnCancNFPorChaveClick();
  EXPECT_EQ(f->Label13.Caption(), "Retorno cancelamento por CHAVE:");
  EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus)"), "C 155") << f->lerronota.Caption();
  EXPECT_NE(sefaz_->RequestsTo("NFeRecepcaoEvento4").at(0).Message.find("<nProt>" + protocolo + "</nProt>"),
            std::string::npos);
  // No notice, no log line by key.
  EXPECT_TRUE(sink_->Mensagens().empty());
  EXPECT_EQ(Valor("select count(*) from log where obs like 'CANCELOU%'"), "0");
}

TEST_F(SaidasNFeNet, CartasNumeradasRegistradasImpressasEMandadas) {
  Autoriza();
  // Letters 1 and 2 registered, one refused: the next goes as 3.
  Sql("insert into cartacorrecao (codigo, nota, status, nseqevento, descricao) values"
      " (1, 200, 'F', 1, 'Carta de Correcao'), (2, 200, 'F', 2, 'Carta de Correcao'),"
      " (3, 200, 'A', 7, 'Carta de Correcao'), (4, 200, 'A', null, 'Carta de Correcao')");
  auto f = Console();
  f->carta = 4;
  f->Correcao = "Onde se lê RUA DA PRAIA leia-se AVENIDA DA PRAIA";
  f->btnEnviarCCeClick();
  const auto pedidos = sefaz_->RequestsTo("NFeRecepcaoEvento4");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].Message.find("<nSeqEvento>3</nSeqEvento>"), std::string::npos);
  EXPECT_NE(pedidos[0].Message.find("<tpEvento>110110</tpEvento>"), std::string::npos);
  EXPECT_EQ(Valor("select concat(status, ' ', nseqevento) from cartacorrecao where codigo = 4"), "F 3");
  EXPECT_NE(Valor("select protocolo from cartacorrecao where codigo = 4"), "");
  EventoValido(Valor("select xml from cartacorrecao where codigo = 4"), "evento-cce-1.00/procCCeNFe_v1.00.xsd");
  const std::string retorno = Valor("select retorno from cartacorrecao where codigo = 4");
  EXPECT_EQ(retorno.find("ç"), std::string::npos);
  // The registered letter went by e-mail at once.
  ASSERT_EQ(sink_->Mensagens().size(), 1u);
  const std::string resumo = qvtest::ResumoEmail(sink_->Mensagens()[0].Eml);
  EXPECT_NE(resumo.find("subject: EMPRESA TESTE Carta de Correção Eletrônica"), std::string::npos);
  EXPECT_NE(resumo.find("|inline|" + Coluna("chave_nfe") + "-procEventoNFe.xml|"), std::string::npos)
      << resumo;

  // Sent again: refused by the console.
  f->btnEnviarCCeClick();
  EXPECT_EQ(f->lerronota.Caption(), "Carta de correção já enviada anteriormente!");
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);

  // Printed through the banded event printout.
  const size_t antes = ui_.OpenedDocuments().size();
  f->btnImprimirCCeClick();
  ASSERT_EQ(ui_.OpenedDocuments().size(), antes + 1);
  EXPECT_NE(Texto(ui_.OpenedDocuments().back()).find("CORREÇÃO\nOnde se le RUA DA PRAIA leia-se AVENIDA DA PRAIA"), std::string::npos)
      << Texto(ui_.OpenedDocuments().back());

  // A letter not registered is neither printed nor mailed.
  f->carta = 3;
  f->btnImprimirCCeClick();
  EXPECT_EQ(ui_.Shown().back().Text, "Carta de correção ainda não enviada!");
  f->btnEnviarEmailCCeClick();
  EXPECT_EQ(f->Label13.Caption(),
            "Carta de correção ainda não autorizada. Não é possível enviar o email!");

  // The query finds letter 3 by its number only: 7 is not at the authority, the row stays.
  f->btnConsultarCCeClick();
  EXPECT_EQ(Valor("select status from cartacorrecao where codigo = 3"), "A");
  Sql("update cartacorrecao set status = 'A', protocolo = null, xml = null where codigo = 4");
  f->carta = 4;
  f->btnConsultarCCeClick();
  EXPECT_EQ(Valor("select status from cartacorrecao where codigo = 4"), "F");
  EXPECT_NE(Valor("select xml from cartacorrecao where codigo = 4").find("110110"), std::string::npos);
}

}  // namespace

namespace {

// Each line of the EBS file: its record type and length, as awk counts them on the
// Windows-1252 bytes.
std::vector<std::string> Registros(const std::string& arquivo) {
  std::string saida;
  printing::teste::Rodar("awk '{ sub(/\\r$/, \"\"); print substr($0, 1, 1) \" \" length($0) }' '" +
                         arquivo + "'",
                     saida);
  std::vector<std::string> r;
  size_t inicio = 0;
  for (size_t p; (p = saida.find('\n', inicio)) != std::string::npos; inicio = p + 1)
    r.push_back(saida.substr(inicio, p - inicio));
  return r;
}

TEST_F(SaidasNFeNet, ExportaOPeriodoParaAContabilidade) {
  Autoriza();
  const std::string chave = Coluna("chave_nfe");
  // A voided number, a note never numbered nor sent, a CF-e with its cancellation, and an
  // entry note of the company with one line and one instalment.
  Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, dataemissao,"
      " nfe_xml) values (201, 1, 2, 'I', '1', '7', 'S', curdate(), '<retInutNFe>ç</retInutNFe>'),"
      " (202, 1, 2, 'A', '1', '', 'S', curdate(), null),"
      " (203, 1, 21, 'C', '1', '9', 'S', curdate(), '<CFe/>')");
  Sql("update nota set chave_nfe = '35261212345678000195590000000000091000000009',"
      " nfe_xml_cancelamento = '<CFeCanc/>' where codigo = 203");
  Sql("update nota set dataemissao = curdate() where codigo = 200");
  Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, dataemissao,"
      " datasaidaentrada, cliente, total, condicao_pagto, proprioterceiro, freteporconta,"
      " dadosadicionais) values (300, 1, 2, 'F', '1', '55', 'E', curdate(), curdate(), 10, 1234.5,"
      " 1, 1, 1, 'ENTRADA DE MERCADORIA ÚNICA')");
  Sql("insert into items_nota (codigo, cod_nota, item, produto, unidade, natureza, quantidade,"
      " valor, total, situa_tribut, baseicms, icms, valoricms, data) values (950, 300, 1, 1, 1, 6102,"
      " 2.5, 493.8, 1234.5, '00', 1234.5, 18, 222.21, now())");
  Sql("insert into parcelas_nota (nota, parcela, vencimento, valor) values (300, 1, '2026-01-15', 1234.5)");

  auto f = Console();
  f->btnGerarXMLContabilidadeClick();
  EXPECT_EQ(f->Pagevisual, TForm_EnviarNotaEletronica::pgContabilidade);
  const std::string pasta = Pasta() + "contador/";
  f->cfg.diretorio = pasta;
  f->contab.data1 = rtl::Date();
  f->contab.data2 = rtl::Date();
  f->contab.CheckBox2 = true;
  f->contab.radioespecificos = 1;
  f->radioespecificosClick();
  EXPECT_EQ(f->contab.RadioGroup1, 2);
  EXPECT_FALSE(f->contab.RadioGroup1Habilitado);
  ui_.QueueAnswer(ui::mrYes);
  f->Button4Click();
  EXPECT_EQ(ui_.Shown().back().Text, "XML e PDF de notas geradas com sucesso!");

  EXPECT_NE(qvtest::ReadFile(pasta + chave + "-NFe.xml").find("<protNFe"), std::string::npos);
  EXPECT_TRUE(rtl::FileExists(pasta + chave + "-nfe.pdf"));
  EXPECT_EQ(qvtest::ReadFile(pasta + "7-INUTILIZADA.xml"), "<retInutNFe>\xE7</retInutNFe>\r\n");
  EXPECT_EQ(qvtest::ReadFile(pasta + "35261212345678000195590000000000091000000009.xml"), "<CFe/>");
  EXPECT_EQ(qvtest::ReadFile(pasta + "35261212345678000195590000000000091000000009-canc.xml"),
            "<CFeCanc/>");
  // The note without number is neither exported nor numbered.
  EXPECT_EQ(Coluna("nota", 202), "");
  EXPECT_EQ(rtl::FindFiles(pasta, "*.xml").size(), 4u);
  // The entry note goes only to the EBS file, in the record lengths of the layout.
  EXPECT_EQ(Registros(pasta + "NOTAENTRADA.txt"),
            (std::vector<std::string>{"0 496", "1 595", "4 500", "2 502", "5 566", "9 502", "3 500"}));
  const std::string ebs = qvtest::ReadFile(pasta + "NOTAENTRADA.txt");
  std::string utf8;
  EXPECT_TRUE(printing::teste::Rodar("iconv -f WINDOWS-1252 -t UTF-8 '" + pasta + "NOTAENTRADA.txt'", utf8));
  EXPECT_NE(utf8.find("ENTRADA DE MERCADORIA ÚNICA"), std::string::npos);
  // The note's total by its digits, its number, the instalment's date and the count.
  const auto linha = [&ebs](int n) {
    size_t p = 0;
    for (int i = 0; i < n; ++i) p = ebs.find("\r\n", p) + 2;
    return ebs.substr(p, ebs.find("\r\n", p) - p);
  };
  EXPECT_EQ(linha(1).substr(59, 10), "1234500000");
  EXPECT_EQ(linha(1).substr(9, 6), "550000");
  EXPECT_EQ(linha(5).substr(13, 10), "15/01/2026");
  EXPECT_EQ(linha(6).substr(494, 6), "000001");
  EXPECT_EQ(qvtest::ReadFile(Pasta() + "ERP.INI").find("DiretorioXMLContador=" + pasta) != std::string::npos, true);

  // Without entry notes: the header and a trailer counting none.
  Sql("delete from nota where codigo = 300");
  ui_.QueueAnswer(ui::mrYes);
  f->Button4Click();
  EXPECT_EQ(Registros(pasta + "NOTAENTRADA.txt"), (std::vector<std::string>{"0 496", "3 500"}));
  EXPECT_EQ(qvtest::ReadFile(pasta + "NOTAENTRADA.txt").substr(496 + 2 + 494, 6), "000000");

  // A period without notes says so.
  f->contab.data1 = f->contab.data2 = rtl::EncodeDate(2020, 1, 1);
  ui_.QueueAnswer(ui::mrYes);
  f->Button4Click();
  EXPECT_EQ(ui_.Shown().back().Text, "Não foram encontrados registro para o período");
}

}  // namespace

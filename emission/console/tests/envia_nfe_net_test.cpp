// The NF-e console against the local tax authority (tests/peers/sefaz_peer.h) and the real
// database: the road from the row to the authorised nfeProc (judged by the official schema
// and xmlsec1), the counter and the links; the reply lost after the authority accepted the
// note and the time-out with no answer, both settled by a query of the key the row kept;
// the off-line contingency and its later transmission; denials and refusals; the queries by
// XML and by key; the voiding; the service status.
#include "emission/console/enviar_nota_eletronica.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "emission/console/descricao_erro_sefaz.h"
#include "emission/console/tests/console_teste.h"
#include "tests/peers/sefaz_peer.h"

namespace {

using emission::TForm_EnviarNotaEletronica;

std::string Entre(const std::string& texto, const std::string& de, const std::string& ate,
                  size_t inicio = 0) {
  const auto a = texto.find(de, inicio);
  if (a == std::string::npos) return "";
  const auto b = texto.find(ate, a + de.size());
  return b == std::string::npos ? "" : texto.substr(a + de.size(), b - a - de.size());
}

class EnviaNFeNet : public qvtest::TConsoleTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sefaz_ = std::make_unique<qvtest::TSefazPeer>();
  }
  void TearDown() override {
    sefaz_.reset();
    TConsoleTest::TearDown();
  }

  // A console shown on NF-e 200, as the invoice editor leaves it.
  std::unique_ptr<TForm_EnviarNotaEletronica> Console(int timeout = 5000) {
    auto f = NovoConsole(sefaz_->ServicosIni(), 200, timeout);
    f->chave.SetText(Coluna("coalesce(chave_nfe, '')"));
    f->FormShow();
    return f;
  }

  // The end every send must reach: one authorisation at the authority, and the row holding
  // it with the exact document the authority accepted, under the key it was given.
  void AutorizadaUmaVez() {
    const auto autorizadas = sefaz_->Authorised();
    ASSERT_EQ(autorizadas.size(), 1u);
    EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus, ' ', envio_pendente, ' ', sincronizado)"),
              "F 100 N N");
    EXPECT_EQ(Coluna("chave_nfe"), autorizadas[0].chNFe);
    EXPECT_EQ(Coluna("nfe_protocolo"), autorizadas[0].nProt);
    const std::string xml = Coluna("nfe_xml");
    EXPECT_EQ(Schema(xml), "") << xml;
    EXPECT_EQ(Assinatura(xml), "");
    EXPECT_EQ(Entre(xml, "<DigestValue>", "</DigestValue>"), autorizadas[0].digVal);
    EXPECT_EQ(Entre(xml, "<digVal>", "</digVal>"), autorizadas[0].digVal);
    EXPECT_EQ(Coluna("coalesce(envio_dono, 'livre')"), "livre");
  }

  std::unique_ptr<qvtest::TSefazPeer> sefaz_;
};

TEST_F(EnviaNFeNet, DaLinhaAoNfeProcAutorizado) {
  auto f = Console();
  f->enviardireto = true;
  f->FormActivate();

  AutorizadaUmaVez();
  EXPECT_EQ(f->Label13.Caption(), "(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!");
  EXPECT_EQ(Coluna("nota"), "1");
  EXPECT_EQ(Coluna("tipo"), "2");
  EXPECT_EQ(Valor("select numnota from pedido where codigo = 600"), "1");
  EXPECT_EQ(Valor("select nota from ct_receber where codigo = 800"), "1");
  // The first number of the series moves the counter once.
  EXPECT_EQ(Valor("select numnota3 from parametros where empresa = 1"), "1");
  // A workstation without a DANFE type is told so, and the automatic send still closes.
  EXPECT_EQ(ui_.Shown().back().Text, "Caminho do arquivo de impressão do DANFE não assinalado.");
  EXPECT_TRUE(f->Timer1.Enabled());
  EXPECT_NE(f->MemoResp.Lines().Text().find("<retEnviNFe"), std::string::npos);

  // "Enviar" again on the authorised note only asks about its key.
  auto g = Console();
  g->btnCriarEnviarClick();
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(sefaz_->RequestsTo("NFeConsultaProtocolo4").size(), 1u);
  EXPECT_EQ(Valor("select numnota3 from parametros where empresa = 1"), "1");
  AutorizadaUmaVez();
}

// The reply lost after the authority accepted the note: the row keeps the key and XML it
// sent, and the next "Enviar" asks about that key instead of sending a second note.
TEST_F(EnviaNFeNet, RespostaPerdidaDepoisDeAceita) {
  sefaz_->DropNextLotReply();
  auto f = Console();
  f->btnCriarEnviarClick();
  const std::string chave = Entre(sefaz_->RequestsTo("NFeAutorizacao4").at(0).Message, "Id=\"NFe", "\"");
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_EQ(Coluna("envio_pendente"), "S");
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  EXPECT_NE(Coluna("status"), "F");

  auto g = Console();
  g->btnCriarEnviarClick();
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  AutorizadaUmaVez();
}

// No answer at all within the transport's time-out: "X", "TIME OUT", -1, one more attempt,
// the key and the signed XML kept; the next "Enviar" finds the note authorised under it.
TEST_F(EnviaNFeNet, TempoEsgotadoConsultaAChaveGuardada) {
  sefaz_->DelayNextLotReply(20000);
  auto f = Console(1000);
  f->btnCriarEnviarClick();
  EXPECT_EQ(Coluna("concat(status, ' ', nfe_protocolo, ' ', nfe_codstatus, ' ', tentativas_envio)"),
            "X TIME OUT -1 1");
  EXPECT_EQ(Coluna("envio_pendente"), "S");
  const std::string xml = Coluna("nfe_xml");
  EXPECT_NE(xml.find("<Signature"), std::string::npos);
  EXPECT_EQ(Valor("select numnota3 from parametros where empresa = 1"), "2");
  EXPECT_FALSE(f->Timer1.Enabled());

  auto g = Console();
  g->btnCriarEnviarClick();
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  AutorizadaUmaVez();
  EXPECT_EQ(Entre(Coluna("nfe_xml"), "<infNFe", ">"), Entre(xml, "<infNFe", ">"));
}

TEST_F(EnviaNFeNet, ContingenciaOfflineETransmissaoDepois) {
  Ini({{"Geral", "FormaEmissao", "Contingencia off-line"}});
  ui_.QueueInput("FALHA NA CONEXAO COM A INTERNET");
  auto f = Console();
  f->btnCriarEnviarClick();
  EXPECT_EQ(f->Label13.Caption(), "Nota Fiscal gerada em contingência !");
  EXPECT_EQ(Coluna("concat(status, ' ', nfe_protocolo, ' ', nfe_codstatus)"),
            "F CONTINGENCIA -1");
  const std::string xml = Coluna("nfe_xml");
  const std::string chave = Entre(xml, "Id=\"NFe", "\"");
  EXPECT_EQ(Coluna("nfe_recibo"), "NFe" + chave);
  EXPECT_NE(xml.find("<tpEmis>2</tpEmis>"), std::string::npos);
  EXPECT_NE(xml.find("<xJust>FALHA NA CONEXAO COM A INTERNET</xJust>"), std::string::npos);
  EXPECT_EQ(Valor("select numnota3 from parametros where empresa = 1"), "1");
  EXPECT_TRUE(sefaz_->RequestsTo("NFeAutorizacao4").empty());

  // Still off-line: the note is not issued twice.
  auto g = Console();
  g->btnCriarEnviarClick();
  EXPECT_EQ(g->Label13.Caption(), "Esta nota já foi gerada em contingência e não será gerada!");
  EXPECT_EQ(Coluna("nfe_xml"), xml);

  // On-line again: the XML issued in contingency goes as it was issued.
  Ini({{"Geral", "FormaEmissao", "Normal on-line"}});
  auto h = Console();
  h->btnCriarEnviarClick();
  AutorizadaUmaVez();
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  EXPECT_EQ(Coluna("tentativas_envio"), "1");
}

// The public resend of a note held in contingency: a refusal goes to nfe_motivo and
// erro_envio and one more attempt, never over the row's marks; then it is authorised.
TEST_F(EnviaNFeNet, ReenvioDaContingenciaGuardaAsMarcas) {
  Ini({{"Geral", "FormaEmissao", "Contingencia off-line"}});
  ui_.QueueInput("FALHA NA CONEXAO COM A INTERNET");
  Console()->btnCriarEnviarClick();
  const std::string xml = Coluna("nfe_xml");
  Ini({{"Geral", "FormaEmissao", "Normal on-line"}});

  sefaz_->RejectNextNote(778, "Rejeição: Informado NCM inexistente");
  auto f = NovoConsole(sefaz_->ServicosIni());
  std::string erro;
  f->enviaNotadeContigencia(erro);
  EXPECT_FALSE(erro.empty());
  EXPECT_EQ(Coluna("concat_ws('|', status, nfe_protocolo, nfe_codstatus, erro_envio,"
                   " tentativas_envio, envio_pendente)"),
            "F|CONTINGENCIA|-1|S|1|N");
  EXPECT_NE(Coluna("nfe_motivo").find("NCM inexistente"), std::string::npos);
  EXPECT_EQ(Coluna("nfe_xml"), xml);

  auto g = NovoConsole(sefaz_->ServicosIni());
  g->enviaNotadeContigencia(erro);
  EXPECT_EQ(erro, "");
  AutorizadaUmaVez();
  EXPECT_EQ(Coluna("tentativas_envio"), "2");
}

TEST_F(EnviaNFeNet, RecusasEDenegacao) {
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    int cStat;
    const char* estado;  // status and envio_pendente of the row afterwards
  };
  const Caso kCasos[] = {
      {"rejeição", [&] { sefaz_->RejectNextNote(778, "Rejeição: Informado NCM inexistente"); }, 778,
       "A N"},
      {"denegação 302",
       [&] { sefaz_->DenyNextNote(302, "Uso Denegado: Irregularidade fiscal do destinatario"); },
       302, "D N"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Sql("update nota set status = 'A', nota = '', chave_nfe = null, nfe_xml = null,"
        " nfe_protocolo = null, nfe_codstatus = null where codigo = 200");
    c.prepara();
    auto f = Console();
    f->enviardireto = true;
    f->btnCriarEnviarClick();
    EXPECT_EQ(f->lerronota.Caption(), emission::DescricaoErroSefaz(c.cStat));
    EXPECT_TRUE(f->Label13EmVermelho);
    EXPECT_FALSE(f->enviardireto);
    EXPECT_FALSE(f->Timer1.Enabled());
    EXPECT_EQ(Coluna("concat(status, ' ', envio_pendente)"), c.estado);
  }
  EXPECT_EQ(Coluna("nfe_codstatus"), "302");
  EXPECT_FALSE(Coluna("nfe_protocolo").empty());
}

TEST_F(EnviaNFeNet, ConsultasPorXMLEPorChave) {
  auto f = Console();
  f->btnCriarEnviarClick();
  AutorizadaUmaVez();
  const std::string chave = Coluna("chave_nfe");
  Sql("insert into transformacao (codigo, cod_nota_remessa, cod_nota_retorno, cod_nota_devolucao)"
      " values (1, 200, 0, 200), (2, 0, 200, 7)");

  // By key, a key too old to query leaves the row as it is.
  const std::string antes = Coluna("concat_ws('|', status, nfe_codstatus, nfe_motivo, nfe_xml)");
  sefaz_->AnswerNextQuery(526, "Rejeição: Consulta a uma Chave de Acesso muito antiga");
  auto g = Console();
  g->chave.SetText(chave);
  g->btnConsultarPorChaveClick();
  EXPECT_TRUE(g->consultaok);
  EXPECT_EQ(Coluna("concat_ws('|', status, nfe_codstatus, nfe_motivo, nfe_xml)"), antes);

  // By XML, 539 opens the row again.
  sefaz_->AnswerNextQuery(539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso");
  g->btnConsultarClick();
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_EQ(Coluna("nfe_codstatus"), "539");

  // A cancellation found by XML marks it cancelled and unlinks the production orders.
  for (const int cStat : {101, 135, 151, 218}) {
    SCOPED_TRACE(cStat);
    Sql("update nota set status = 'F' where codigo = 200");
    Sql("update transformacao set cod_nota_remessa = 200 where codigo = 1");
    sefaz_->AnswerNextQuery(cStat, "Cancelamento de NF-e homologado");
    g->btnConsultarClick();
    EXPECT_EQ(Coluna("status"), "C");
    EXPECT_EQ(Valor("select concat_ws(',', cod_nota_remessa, cod_nota_retorno, cod_nota_devolucao)"
                    " from transformacao order by codigo limit 1"),
              "0,0,0");
  }
  EXPECT_EQ(Valor("select cod_nota_retorno from transformacao where codigo = 2"), "0");

  // By key a cancellation is written, production orders left alone.
  Sql("update nota set status = 'F' where codigo = 200");
  Sql("update transformacao set cod_nota_remessa = 200 where codigo = 1");
  sefaz_->AnswerNextQuery(101, "Cancelamento de NF-e homologado");
  g->btnConsultarPorChaveClick();
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Valor("select cod_nota_remessa from transformacao where codigo = 1"), "200");

  // The authorisation found again: "F" with the XML sent.
  g->btnConsultarPorChaveClick();
  AutorizadaUmaVez();
}

TEST_F(EnviaNFeNet, Inutilizacao) {
  struct Caso {
    const char* nome;
    const char *inicial, *final_;
    const char* justificativa;
    int resposta;     // a forced answer of the authority; 0 none
    const char* esperado;  // status and status code of the row; "" unchanged
  };
  const Caso kCasos[] = {
      {"número da nota", "", "", "NUMERO PULADO NA EMISSAO", 0, "I 102"},
      {"faixa", "10", "12", "FAIXA PULADA NA EMISSAO", 0, "I 102"},
      {"já inutilizado", "", "", "NUMERO PULADO NA EMISSAO", 256, "I 256"},
      {"pedido repetido", "", "", "NUMERO PULADO NA EMISSAO", 563, "I 563"},
      {"justificativa curta", "", "", "CURTA DEMAIS 1", 0, ""},
      {"faixa inválida", "1x", "2", "FAIXA PULADA NA EMISSAO", 0, ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Sql("update nota set status = 'A', nota = '5', tipoenvio = 1, nfe_codstatus = null"
        " where codigo = 200");
    const size_t pedidos = sefaz_->RequestsTo("NFeInutilizacao4").size();
    if (c.resposta) sefaz_->AnswerNextVoiding(c.resposta, "Rejeição: faixa já inutilizada");
    auto f = Console();
    f->numero_inicial = c.inicial;
    f->numero_final = c.final_;
    f->justificativa = c.justificativa;
    f->inutilizardireto = true;
    f->FormActivate();
    if (*c.esperado) {
      EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus)"), c.esperado);
      EXPECT_EQ(Coluna("tipoenvio"), "6");
      EXPECT_TRUE(f->Fechado());
      const std::string pedido = sefaz_->RequestsTo("NFeInutilizacao4").back().Message;
      EXPECT_EQ(Entre(pedido, "<nNFIni>", "</nNFIni>"), *c.inicial ? c.inicial : "5");
      EXPECT_EQ(Entre(pedido, "<mod>", "</mod>"), "55");
    } else {
      EXPECT_EQ(Coluna("status"), "A");
      EXPECT_EQ(sefaz_->RequestsTo("NFeInutilizacao4").size(), pedidos);
      EXPECT_NE(f->MemoResp.Lines().Text().find("Erro na INUTILIZAÇÃO DA NOTA. Mensagem: "),
                std::string::npos);
      EXPECT_FALSE(f->Fechado());
      EXPECT_TRUE(f->Panel3Habilitado);
    }
  }
}

// A row that went out with its fate unknown keeps the XML it sent: one that does not load
// stops the row with a clear error, and nothing is rebuilt under another key.
TEST_F(EnviaNFeNet, XMLGuardadoInvalidoParaALinha) {
  sefaz_->DropNextLotReply();
  Console()->btnCriarEnviarClick();
  const std::string xml = Coluna("nfe_xml");
  db::TQuery q(&Conn());
  q.SetSQL("update nota set nfe_xml = :xml where codigo = 200");
  q.ParamByName("xml").SetAsString(xml.substr(0, xml.size() / 2));
  q.ExecSQL();
  auto f = Console();
  f->btnCriarEnviarClick();
  EXPECT_EQ(f->lerronota.Caption().rfind("XML armazenado da nota 1 inválido: ", 0), 0u)
      << f->lerronota.Caption();
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_TRUE(sefaz_->RequestsTo("NFeConsultaProtocolo4").empty());
  EXPECT_EQ(Coluna("envio_pendente"), "S");
}

// The query by XML of a row without XML takes a chosen file only when it is this row's note.
TEST_F(EnviaNFeNet, ArquivoEscolhidoSoDaPropriaNota) {
  Console()->btnCriarEnviarClick();
  AutorizadaUmaVez();
  const std::string arquivo = dir_.File("escolhida-nfe.xml");
  qvtest::WriteFile(arquivo, Coluna("nfe_xml"));
  struct TComplementos : emission::IComplementosConsole {
    std::string SelecionaArquivoXML(const std::string&, const std::string&) override {
      return arquivo;
    }
    std::string arquivo;
  } escolhe;
  escolhe.arquivo = arquivo;
  complementosConsole_ = &escolhe;
  const std::string chave = Coluna("chave_nfe");
  struct Caso {
    const char* nome;
    std::string chaveDaLinha;
    bool gravada;
  };
  const Caso kCasos[] = {{"de outra chave", std::string(44, '9'), false}, {"desta nota", chave, true}};
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    Sql("update nota set nfe_xml = null, chave_nfe = '" + c.chaveDaLinha + "' where codigo = 200");
    auto f = Console();
    f->btnConsultarClick();
    EXPECT_EQ(Coluna("nfe_xml").empty() || Coluna("nfe_xml") == "<none>", !c.gravada);
    if (!c.gravada) {
      EXPECT_EQ(f->lerronota.Caption(), "Problemas com a busca dos dados da nota!");
    }
  }
  complementosConsole_ = nullptr;
  AutorizadaUmaVez();
}

// The stored XML shown, and the protocol added to a stored XML that lacks it.
TEST_F(EnviaNFeNet, XMLGravadoEProtocolo) {
  Console()->btnCriarEnviarClick();
  AutorizadaUmaVez();
  const std::string chave = Coluna("chave_nfe");
  const std::string proc = Coluna("nfe_xml");
  // The bare NFe element, as a row that lost its protocol keeps it.
  const std::string nfe = proc.substr(proc.find("<NFe"), proc.find("</NFe>") + 6 - proc.find("<NFe"));
  db::TQuery q(&Conn());
  q.SetSQL("update nota set nfe_xml = :xml where codigo = 200");
  q.ParamByName("xml").SetAsString(nfe);
  q.ExecSQL();
  auto f = Console();
  f->botaoClick();
  EXPECT_EQ(qvtest::ReadFile(Pasta() + "NFe/Logs/" + chave + "-NFe.xml").find("<protNFe"),
            std::string::npos);
  f->btnAdicionarProtNFeClick();
  EXPECT_EQ(ui_.Shown().back().Text, "Arquivo gravado e salvo em banco de dados em: " + Pasta() +
                                         "NFe/Logs/" + chave + "-nfe.xml");
  EXPECT_NE(Coluna("nfe_xml").find("<protNFe"), std::string::npos);
  EXPECT_EQ(Schema(Coluna("nfe_xml")), "");
}

TEST_F(EnviaNFeNet, StatusDoServico) {
  auto f = Console();
  f->btnStatusServClick();
  EXPECT_NE(f->MemoDados.Lines().Text().find("cStat: 107"), std::string::npos);
  EXPECT_EQ(f->PageControl2, TForm_EnviarNotaEletronica::prXMLResposta);
  EXPECT_NE(qvtest::ReadFile(f->WBResposta).find("<retConsStatServ"), std::string::npos);
}

}  // namespace

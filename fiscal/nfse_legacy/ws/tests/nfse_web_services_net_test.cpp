// The older NFS-e component's web services against a local municipal peer: the lote send
// and its follow-up queries, the polling of the lote situation, the queries that merge the
// returned NFS-e into the notes list, the cancellation, the checks before anything is sent,
// and what goes on the wire (MIME type, SOAP action, schema-valid and signed lote, no
// password in the saved files).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/encoding.h"

#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/ws/tests/nfse_ws_teste.h"

namespace nfse_legacy::teste {
namespace {

const std::string kRecebido =
    "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>7</NumeroLote>"
    "<DataRecebimento>2024-05-10T10:31:00</DataRecebimento><Protocolo>PROT-777</Protocolo>"
    "</EnviarLoteRpsResposta>";

std::string ListaLote(const std::string& situacao) {
  return "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Situacao>" +
         situacao + "</Situacao><ListaNfse>" + CompNfseV2() + "</ListaNfse></ConsultarLoteRpsResposta>";
}

TEST(NFSeWebServices, EnviaSendsOneSignedSchemaValidLoteAndStampsTheProtocol) {
  TMunicipioTeste m;
  // One discount: the layout writes the two in the other order than the schema.
  m.NovaNota().NFSe().Servico.Valores.DescontoCondicionado = 0;
  m.Responder({Xml(Soap12(kRecebido))});

  ASSERT_TRUE(m.nfse.Enviar(7, false));

  const auto pedidos = m.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);  // ConsultaLoteAposEnvio is off
  const qvtest::TPeerRequest& p = pedidos[0];
  EXPECT_EQ(p.Path, "/nfse/ws");
  EXPECT_NE(p.Header("Content-Type").find("application/soap+xml"), std::string::npos);
  EXPECT_NE(p.Header("SOAPAction").find("RecepcionarLoteRps"), std::string::npos)
      << p.Header("Content-Type");
  EXPECT_EQ(std::to_string(p.Body.size()), p.Header("Content-Length"));
  EXPECT_FALSE(p.ClientSubject.empty());

  TWebServices& ws = m.nfse.WebServices();
  EXPECT_EQ(ws.EnviarLoteRPS().Protocolo, "PROT-777");
  // The credentials template is XML: the password's "&" goes in escaped.
  EXPECT_EQ(ws.EnviarLoteRPS().DadosSenha(),
            "<usuario>usuario</usuario><senha>s3gr3d0&amp;x</senha>");
  EXPECT_EQ(m.nfse.NotasFiscais().Items(0).NFSe().Protocolo, "PROT-777");
  EXPECT_EQ(m.nfse.Status(), stNFSeIdle);

  const std::string lote = Elemento(p.Body, "EnviarLoteRpsEnvio");
  ASSERT_FALSE(lote.empty()) << p.Body;
  EXPECT_NE(lote.find("<NumeroLote>7</NumeroLote>"), std::string::npos);
  if (TemComando("xmllint")) {
    qvtest::WriteFile(m.Dir().File("pedido.xml"), p.Body);
    EXPECT_TRUE(Executar("xmllint --noout '" + m.Dir().File("pedido.xml") + "'").ok);
    if (!qvtest::SchemasDir().empty()) {
      const TResultado r = ValidarSchema(lote, "2.02/nfse_v2_02.xsd", m.Dir());
      EXPECT_TRUE(r.ok) << r.saida;
    }
  }
  if (TemComando("xmlsec1")) {
    const TResultado rps = VerificarAssinatura(
        m.nfse.NotasFiscais().Items(0).XMLAssinado(),
        {{"Id", "http://www.abrasf.org.br/nfse.xsd", "InfDeclaracaoPrestacaoServico"}}, m.Dir());
    EXPECT_TRUE(rps.ok) << rps.saida << m.nfse.NotasFiscais().Items(0).XMLAssinado();
    const TResultado r = VerificarAssinatura(
        lote, {{"Id", "http://www.abrasf.org.br/nfse.xsd", "InfDeclaracaoPrestacaoServico"},
               {"Id", "http://www.abrasf.org.br/nfse.xsd", "LoteRps"}},
        m.Dir());
    EXPECT_TRUE(r.ok) << r.saida << lote;
  }
  // The saved exchanges keep no password.
  for (const auto& f : std::filesystem::recursive_directory_iterator(m.Dir().Path())) {
    if (f.is_regular_file() && f.path().extension() == ".xml") {
      EXPECT_EQ(qvtest::ReadFile(f.path().string()).find("s3gr3d0"), std::string::npos)
          << f.path();
    }
  }
}

TEST(NFSeWebServices, MimeTypeFollowsTheSoapVersion) {
  const struct {
    const char* versao;
    const char* mime;
  } casos[] = {{"", "application/xml"}, {"1.2", "application/soap+xml"}, {"1.1", "text/xml"}};
  for (const auto& c : casos) {
    TMunicipioTeste m(kMunicipioV2, c.versao);
    m.NovaNota();
    m.Responder({Xml(Soap12(kRecebido))});
    ASSERT_TRUE(m.nfse.Enviar(7, false)) << c.versao;
    const auto pedidos = m.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Header("Content-Type").rfind(c.mime, 0), 0u)
        << c.versao << ": " << pedidos[0].Header("Content-Type");
  }
}

TEST(NFSeWebServices, EnviaWithFollowUpQueryMergesTheNFSeIntoItsNote) {
  TMunicipioTeste m;
  m.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(true);
  m.nfse.Configuracoes().WebServices().SetAguardarConsultaRet(2000);
  m.NovaNota();
  m.Responder({Xml(Soap12(kRecebido)), Xml(Soap12(ListaLote("4")))});

  ASSERT_TRUE(m.nfse.Enviar(7, false));

  ASSERT_EQ(m.Pedidos().size(), 2u);
  EXPECT_NE(m.Pedidos()[1].Body.find("<Protocolo>PROT-777</Protocolo>"), std::string::npos);
  EXPECT_EQ(m.pausas, std::vector<uint32_t>{2000});
  TNotasFiscais& notas = m.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 1);  // matched, not added
  const NotaFiscal& n = notas.Items(0);
  EXPECT_TRUE(n.Confirmada());
  EXPECT_EQ(n.NFSe().Numero, "456");
  EXPECT_EQ(n.NFSe().CodigoVerificacao, "XY98ZW76");
  EXPECT_EQ(n.NFSe().Situacao, "4");
  EXPECT_NE(n.XMLNFSe().find("<Numero>456</Numero>"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(n.NomeArq())) << n.NomeArq();
  EXPECT_NE(n.NomeArq().find("456A-nfse.xml"), std::string::npos);
}

TEST(NFSeWebServices, LoteQueryPollsWhileTheNFSeComesBackUnprocessed) {
  TMunicipioTeste m;
  m.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(true);
  m.nfse.Configuracoes().WebServices().SetTentativas(3);
  m.nfse.Configuracoes().WebServices().SetIntervaloTentativas(500);  // kept at 1000
  m.NovaNota();
  m.Responder({Xml(Soap12(kRecebido)), Xml(Soap12(ListaLote("2"))), Xml(Soap12(ListaLote("2"))),
               Xml(Soap12(ListaLote("4")))});

  ASSERT_TRUE(m.nfse.Enviar(7, false));
  EXPECT_EQ(m.Pedidos().size(), 4u);
  EXPECT_EQ(m.pausas, (std::vector<uint32_t>{1000, 1000}));
  EXPECT_EQ(m.nfse.NotasFiscais().Items(0).NFSe().Situacao, "4");
}

TEST(NFSeWebServices, SituationQueryPollsSixTimesOnALoteThatStaysUnprocessed) {
  TMunicipioTeste m(kMunicipioV1);
  m.NovaNota();
  m.Responder({Xml(Soap11("<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote>"
                          "<Situacao>2</Situacao></ConsultarSituacaoLoteRpsResposta>"),
                   "text/xml")});

  ASSERT_TRUE(m.nfse.ConsultarSituacao("PROT-777", "7"));
  EXPECT_EQ(m.Pedidos().size(), 6u);
  EXPECT_EQ(m.pausas, std::vector<uint32_t>(5, 1000));
  TNFSeConsultarSituacaoLoteRPS& op = m.nfse.WebServices().ConsSitLoteRPS();
  EXPECT_EQ(op.Situacao(), "2");
  EXPECT_NE(op.aMsg().find("Situação...... : 2-Lote não Processado."), std::string::npos)
      << op.aMsg();
  EXPECT_EQ(m.nfse.NotasFiscais().Items(0).NFSe().Situacao, "2");
  EXPECT_EQ(m.nfse.Status(), stNFSeIdle);
}

TEST(NFSeWebServices, ChecksBeforeAnythingIsSent) {
  {
    TMunicipioTeste m;
    for (int i = 0; i < 51; ++i) m.NovaNota();
    EXPECT_EQ(Erro([&] { m.nfse.Enviar(7, false); }),
              "ERRO: Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
    EXPECT_TRUE(m.Pedidos().empty());
  }
  {
    TMunicipioTeste m;
    EXPECT_EQ(Erro([&] { m.nfse.Enviar(7, false); }), "ERRO: Nenhum RPS adicionado ao Lote");
  }
  {
    TMunicipioTeste m(kMunicipioV1);  // its settings offer no NFS-e query
    EXPECT_EQ(Erro([&] {
                m.nfse.ConsultarNFSe(rtl::EncodeDate(2024, 5, 1), rtl::EncodeDate(2024, 5, 31));
              }),
              "A funcionalidade [Consultar NFSe] não foi disponibilizada pelo provedor: CIGA");
    EXPECT_TRUE(m.Pedidos().empty());
    EXPECT_EQ(m.nfse.Status(), stNFSeIdle);
  }
}

TEST(NFSeWebServices, QueryByRpsMatchesTheNoteByNumberValueAndAddsUnknownOnes) {
  TMunicipioTeste m;
  NotaFiscal& n = m.NovaNota();
  n.NFSe().IdentificacaoRps.Numero = "12";
  std::string comp = CompNfseV2();
  comp.replace(comp.find("<Numero>12</Numero>"), 19, "<Numero>00012</Numero>");
  std::string outra = CompNfseV2();
  outra.replace(outra.find("<Serie>A</Serie>"), 16, "<Serie>B</Serie>");
  m.Responder({Xml(Soap12("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                          comp + "</ConsultarNfseRpsResposta>")),
               Xml(Soap12("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                          outra + "</ConsultarNfseRpsResposta>"))});

  ASSERT_TRUE(m.nfse.ConsultarNFSeporRps("12", "A", "1"));
  ASSERT_EQ(m.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(m.nfse.NotasFiscais().Items(0).NFSe().Numero, "456");
  EXPECT_NE(m.Pedidos()[0].Body.find("<Numero>12</Numero><Serie>A</Serie><Tipo>1</Tipo>"),
            std::string::npos)
      << m.Pedidos()[0].Body;

  ASSERT_TRUE(m.nfse.ConsultarNFSeporRps("12", "B", "1"));
  EXPECT_EQ(m.nfse.NotasFiscais().Count(), 2);  // series B answers no note of the list
}

TEST(NFSeWebServices, QueryFailuresComeBackAsTheServersMessages) {
  TMunicipioTeste m;
  m.NovaNota();
  m.Responder({Xml(Soap12(
      "<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
      "<MensagemRetorno><Codigo>E4</Codigo><Mensagem>RPS não encontrado</Mensagem>"
      "<Correcao>Aguarde o processamento</Correcao></MensagemRetorno></ListaMensagemRetorno>"
      "</ConsultarNfseRpsResposta>"))});
  const std::string erro = Erro([&] { m.nfse.ConsultarNFSeporRps("12", "A", "1"); });
  EXPECT_NE(erro.find("RPS nao encontrado"), std::string::npos) << erro;  // accents removed
  EXPECT_NE(m.nfse.WebServices().ConsNFSeRps().aMsg().find("Código Erro : E4"), std::string::npos);
  EXPECT_FALSE(m.nfse.NotasFiscais().Items(0).Confirmada());
}

TEST(NFSeWebServices, CancellationIsQueriedBackForTheNoteOfTheList) {
  TMunicipioTeste m;
  m.NovaNota().NFSe().Numero = "456";
  m.nfse.Configuracoes().WebServices().SetAguardarConsultaRet(1500);
  std::string comp = CompNfseV2();
  m.Responder({Xml(Soap12(
                   "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><RetCancelamento>"
                   "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"Canc456\">"
                   "<IdentificacaoNfse><Numero>456</Numero></IdentificacaoNfse>"
                   "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                   "<DataHora>2024-05-11T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                   "</RetCancelamento></CancelarNfseResposta>")),
               Xml(Soap12("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                          comp + "</ConsultarNfseRpsResposta>"))});

  ASSERT_TRUE(m.nfse.WebServices().CancelaNFSe("2"));
  TNFSeCancelarNFSe& c = m.nfse.WebServices().CancNFSe();
  EXPECT_EQ(c.NumeroNFSe, "456");  // taken from the note
  EXPECT_GT(c.DataHora(), 0);
  EXPECT_EQ(c.RetCancNFSe()->InfCanc().Pedido.CodigoCancelamento, "2");
  EXPECT_EQ(c.RetCancNFSe()->InfCanc().Pedido.InfID.ID, "Canc456");
  const auto pedidos = m.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  const std::string id = "Canc_" + std::string(kCNPJCertificado) + "1234456";
  EXPECT_NE(pedidos[0].Body.find(id), std::string::npos) << pedidos[0].Body;
  EXPECT_NE(pedidos[1].Header("SOAPAction").find("ConsultarNfsePorRps"), std::string::npos);
  EXPECT_EQ(m.pausas, std::vector<uint32_t>{1500});
}

TEST(NFSeWebServices, ATimeOutLeavesTheComponentIdleAndReportsIt) {
  TMunicipioTeste m;
  m.NovaNota();
  m.nfse.Configuracoes().WebServices().SetTimeOut(1000);
  qvtest::TPeerResponse lenta = Xml(Soap12(kRecebido));
  lenta.DelayMs = 3000;
  m.Responder({lenta});
  const std::string erro = Erro([&] { m.nfse.Enviar(7, false); });
  EXPECT_NE(erro, "(nenhum erro)");
  EXPECT_EQ(m.nfse.Status(), stNFSeIdle);
}

// A provider of its own request form at municipality `codigo`, with a lote query only.
void ProvedorProprio(TMunicipioTeste& m, const std::string& nome, const std::string& codigo) {
  const std::string cidades = qvtest::ReadFile(m.Dir().File("Cidades.ini"));
  const std::size_t p = cidades.find("NomeURL_H=");  // the peer's host and port
  const std::string host = cidades.substr(p + 10, cidades.find('\n', p) - p - 10);
  qvtest::WriteFile(m.Dir().File("Cidades.ini"), cidades + "\n[" + codigo + "]\nNome=X\nUF=SC\n"
                    "Provedor=" + nome + "\nNomeURL_H=" + host + "\n");
  qvtest::WriteFile(m.Dir().File(nome + ".ini"),
                    "[Geral]\nVersaoSoap=1.1\nUseCertificado=1\n[XML]\nVersaoXML=2.00\n"
                    "NameSpace=http://www.abrasf.org.br/nfse.xsd\n[Schemas]\nValidar=0\n"
                    "ServicoConLot=nfse.xsd\n[SoapAction]\nConsLote=ConsultarLote\n[URL_H]\n"
                    "RecepcaoLoteRPS=https://%NomeURL_H%/proprio\n[ConsLote]\n"
                    "Texto1=<Envelope><Body>%DadosMsg%</Body></Envelope>\n");
  m.nfse.Configuracoes().Geral().SetCodigoMunicipio(std::stoi(codigo));
}

TEST(NFSeWebServices, ProvidersOfTheirOwnTransport) {
  {
    TMunicipioTeste m;
    ProvedorProprio(m, "IPM", "4205407");
    m.Responder({Xml("<retorno><mensagem><codigo>00034 - Lote inexistente</codigo></mensagem>"
                     "</retorno>", "text/xml")});
    const std::string erro = Erro([&] { m.nfse.ConsultarLoteRps("7", "P"); });
    EXPECT_NE(erro.find("00034 - Lote inexistente"), std::string::npos) << erro;
    ASSERT_EQ(m.Pedidos().size(), 1u);
    // The password as written, its "&" included.
    EXPECT_EQ(m.Pedidos()[0].Header("Authorization"),
              "Basic " + rtl::EncodeBase64("usuario:s3gr3d0&x"));
  }
  {
    TMunicipioTeste m;
    ProvedorProprio(m, "Centi", "4209102");
    m.nfse.Configuracoes().Geral().SetUserWeb("us\"er");
    m.nfse.Configuracoes().Geral().SetSenhaWeb("se\\nha");
    m.Responder({Xml("<ConsultarLoteRpsResposta/>", "application/json")});
    Erro([&] { m.nfse.ConsultarLoteRps("7", "P"); });
    const auto pedidos = m.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const qvtest::TPeerRequest& p = pedidos[0];
    EXPECT_EQ(p.Header("Content-Type").rfind("application/json", 0), 0u) << p.Header("Content-Type");
    qvtest::WriteFile(m.Dir().File("pedido.json"), p.Body);
    if (TemComando("python3")) {
      // Python's json judges the body: the texts come back as given, the XML without quotes.
      qvtest::WriteFile(m.Dir().File("juiz.py"),
                        "import json, sys\n"
                        "d = json.load(open(sys.argv[1]))\n"
                        "assert d['usuario'] == 'us\"er' and d['senha'] == 'se\\\\nha', d\n"
                        "assert '\"' not in d['xml'] and '\\n' not in d['xml'], d\n");
      const TResultado r = Executar("python3 '" + m.Dir().File("juiz.py") + "' '" +
                                    m.Dir().File("pedido.json") + "'");
      EXPECT_TRUE(r.ok) << r.saida << p.Body;
    }
  }
}

}  // namespace
}  // namespace nfse_legacy::teste

// The MDF-e component against the local MDF-e authority (tests/peers/mdfe_peer.h): every
// service over client-certificate TLS, the peer judging envelopes, gzip, schemas and
// signatures; the files the services leave judged by xmllint and xmlsec1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/ws/mdfe_web_services.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/mdfe_peer.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace mdfe {
namespace {

template <class F>
std::string ErroMdfeWebServices(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<sem erro>";
}

class MDFeWebServices : public ::testing::Test {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    peer_ = std::make_unique<qvtest::TMDFePeer>();
    TConfiguracoesMDFe& c = mdfe_.Configuracoes();
    c.Geral().SetSSLLib(dfe::libOpenSSL);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetUF("SP");
    c.WebServices().SetAmbiente(dfe::taHomologacao);
    c.WebServices().TimeZoneConf().SetModoDeteccao(dfe::tzPCN);
    c.WebServices().Params().SetText(peer_->ServicosIni());
    mdfe_.CarregarIniServicos(false);
    c.Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/" + exemplos::kPacote);
    c.Arquivos().SetPathSalvar(pasta_.Path());
    c.Arquivos().SetPathMDFe(pasta_.Path());
    c.Arquivos().SetPathEvento(pasta_.File("eventos"));
    c.Arquivos().SetSalvar(false);
    c.Arquivos().DownloadDFe().PathDownload = pasta_.File("download");
    mdfe_.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
  }

  TManifesto& NovoRodo() {
    TManifesto& m = mdfe_.Manifestos().Add();
    exemplos::PreencherRodo(m.MDFe());
    m.MDFe().emit.CNPJCPF = "12345678000195";  // the test certificate's
    m.MDFe().emit.enderEmit.UF = "SP";
    return m;
  }

  // A manifest sent and authorised; its key.
  std::string Autorizado() {
    TManifesto& m = NovoRodo();
    mdfe_.Enviar(int64_t{1}, false);
    return m.NumID();
  }

  qvtest::TTempDir pasta_;
  std::unique_ptr<qvtest::TMDFePeer> peer_;
  TRUViMDFe mdfe_;
};

TEST_F(MDFeWebServices, StatusDoServico) {
  TMDFeStatusServico& s = mdfe_.WebServices().StatusServico;
  mdfe_.Configuracoes().WebServices().SetAjustaAguardaConsultaRet(true);
  ASSERT_TRUE(s.Executar()) << s.Msg();
  EXPECT_EQ(s.cStat, 107);
  EXPECT_EQ(mdfe_.Configuracoes().WebServices().AguardarConsultaRet(), 1000u);
  const auto pedidos = peer_->Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].Header.find("<versaoDados>3.00</versaoDados>"), std::string::npos);
  EXPECT_NE(pedidos[0].Message.find("<xServ>STATUS</xServ>"), std::string::npos);
  EXPECT_EQ(mdfe_.Status(), stMDFeIdle);
}

// The manifest goes gzipped (the peer checks the fixed header and the bare element), comes
// back authorised as mdfeProc, and is filed when saving is on.
TEST_F(MDFeWebServices, EnviarAutorizaComoMdfeProc) {
  mdfe_.Configuracoes().Arquivos().SetSalvar(true);
  TManifesto& m = NovoRodo();
  ASSERT_TRUE(mdfe_.Enviar(int64_t{12}, false));
  const auto pedidos = peer_->Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].CStat, 100) << pedidos[0].Detail;
  EXPECT_EQ(pedidos[0].Message.compare(0, 5, "<MDFe"), 0);
  TMDFeRecepcao& r = mdfe_.WebServices().Enviar;
  EXPECT_EQ(r.cStat, 100);
  EXPECT_EQ(r.Protocolo.size(), 15u);
  EXPECT_EQ(mdfe_.WebServices().Retorno.Protocolo, r.Protocolo);
  EXPECT_EQ(m.MDFe().procMDFe.nProt, r.Protocolo);
  EXPECT_TRUE(m.Processado());
  const std::string& xml = m.XMLOriginal();
  EXPECT_NE(xml.find("<mdfeProc"), std::string::npos);
  EXPECT_NE(xml.find("<nProt>" + r.Protocolo + "</nProt>"), std::string::npos);
  EXPECT_TRUE(exemplos::ValidarSchema(xml, "procMDFe_v3.00.xsd").valido) << exemplos::ValidarSchema(xml, "procMDFe_v3.00.xsd").mensagens;
  const std::string arquivo = m.CalcularNomeArquivoCompleto();
  ASSERT_TRUE(rtl::FileExists(arquivo));
  EXPECT_NE(qvtest::ReadFile(arquivo).find("<protMDFe"), std::string::npos);
  EXPECT_TRUE(rtl::FileExists(pasta_.File("12-env-lot.xml")));
  EXPECT_TRUE(rtl::FileExists(pasta_.File("12-pro-lot.xml")));
}

TEST_F(MDFeWebServices, ProtocoloRejeitadoEhFalhaEOManifestoFicaComoEstava) {
  TManifesto& m = NovoRodo();
  peer_->RejectNextManifest(611, "Rejeicao: Existe MDF-e nao encerrado");
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.Enviar(int64_t{1}, false); }), "Rejeicao: Existe MDF-e nao encerrado");
  EXPECT_EQ(mdfe_.WebServices().Enviar.cStat, 611);
  EXPECT_EQ(m.MDFe().procMDFe.nProt, "");
  EXPECT_EQ(m.XMLOriginal().find("<mdfeProc"), std::string::npos);
}

TEST_F(MDFeWebServices, ChecagensAntesDeQualquerTroca) {
  NovoRodo();
  NovoRodo();
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.Enviar(int64_t{1}, false); }),
            "ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: 2");
  mdfe_.Manifestos().Clear();
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.Enviar(int64_t{1}, false); }), "ERRO: Nenhum MDF-e adicionado ao Lote");
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.Consultar(); }), "ERRO: Nenhum MDF-e ou Chave Informada!");
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.DistribuicaoDFePorChaveMDFe("12345678000195", ""); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.WebServices().Consulta.SetMDFeChave(std::string(43, '3')); }),
            "Chave \"" + std::string(43, '3') + "\" inválida.");
  mdfe_.EventoMDFe().Evento().New();
  mdfe_.EventoMDFe().Evento().New();
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 1) excedido. Quantidade atual: 2");
  EXPECT_TRUE(peer_->Requests().empty());
}

// A message whose Base64 passes 2048 KB is refused before anything is sent.
TEST_F(MDFeWebServices, MensagemGrandeDemaisRecusada) {
  TManifesto& m = NovoRodo();
  std::string ruido;
  uint32_t x = 12345;
  for (int i = 0; i < 4 * 1024 * 1024; ++i) {
    x = x * 1103515245u + 12345u;
    ruido += static_cast<char>('A' + (x >> 16) % 26);
  }
  m.SetXMLAssinado("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">" + ruido + "</MDFe>");
  const std::string erro = ErroMdfeWebServices([&] { mdfe_.WebServices().Enviar.Executar(); });
  EXPECT_EQ(erro.rfind("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: ", 0), 0u) << erro;
  EXPECT_TRUE(peer_->Requests().empty());
}

// The free-form call sends the text as it is, in the action's namespace, and takes the
// SOAP body's content whatever it holds.
TEST_F(MDFeWebServices, ChamadaLivre) {
  qvtest::TPeerResponse resposta;
  resposta.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
  resposta.Body =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<r xmlns=\"urn:x\"><cStat>999</cStat></r></soap:Body></soap:Envelope>";
  qvtest::TRecordedReplies respostas;
  respostas.OnPath("/livre", resposta);
  qvtest::TTlsPeer livre(respostas, qvtest::TPeerTls::RequireClientCert);
  livre.Start();
  TMDFeEnvioWebService& w = mdfe_.WebServices().EnvioWebService;
  w.URLEnvio = livre.Url("/livre");
  w.SoapActionEnvio = "urn:acao";
  w.XMLEnvio = "<pedido>1</pedido>";
  ASSERT_TRUE(w.Executar());
  EXPECT_NE(w.RetWS().find("<cStat>999</cStat>"), std::string::npos) << w.RetWS();
  const std::string enviado = livre.Requests().at(0).Body;
  EXPECT_NE(enviado.find("<mdfeDadosMsg xmlns=\"urn:acao\"><pedido>1</pedido></mdfeDadosMsg>"),
            std::string::npos)
      << enviado;
  EXPECT_NE(enviado.find("<versaoDados></versaoDados>"), std::string::npos);
}

TEST_F(MDFeWebServices, ConsultarPorChaveEFalhaQuandoDesconhecida) {
  const std::string chave = Autorizado();
  TMDFeConsulta& c = mdfe_.WebServices().Consulta;
  EXPECT_TRUE(mdfe_.Consultar("MDFe" + chave));
  EXPECT_EQ(c.MDFeChave(), chave);
  EXPECT_EQ(c.cStat, 100);
  EXPECT_EQ(c.Protocolo.size(), 15u);
  // Another issuer's valid key the authority does not know.
  const std::string outra = dfe::MontarChaveAcesso(35, rtl::EncodeDate(2025, 1, 1), "11222333000181",
                                                   1, 999, 1, 12345678, 58);
  EXPECT_FALSE(mdfe_.Consultar(outra));
  EXPECT_EQ(c.cStat, 217);
  EXPECT_NE(c.Msg().find("nao consta"), std::string::npos);
}

// Cancellation: consult, then the signed event; the processed event filed and signed.
TEST_F(MDFeWebServices, CancelamentoArquivaProcEventoAssinado) {
  const std::string chave = Autorizado();
  mdfe_.Configuracoes().Arquivos().SetSalvarEvento(true);
  ASSERT_TRUE(mdfe_.Cancelamento("Cancelado por erro de digitacao", 7));
  const TInfEventoCollectionItem& e = mdfe_.EventoMDFe().Evento().Items(0);
  EXPECT_EQ(e.InfEvento.Id, "ID110111" + chave + "01");
  EXPECT_EQ(e.RetInfEvento.cStat, 135);
  EXPECT_EQ(e.RetInfEvento.nProt.size(), 15u);
  ASSERT_FALSE(e.RetInfEvento.NomeArquivo.empty());
  EXPECT_TRUE(rtl::EndsStr("110111" + chave + "01-procEventoMDFe.xml", e.RetInfEvento.NomeArquivo));
  const std::string proc = qvtest::ReadFile(e.RetInfEvento.NomeArquivo);
  EXPECT_TRUE(exemplos::ValidarSchema(proc, "procEventoMDFe_v3.00.xsd").valido)
      << exemplos::ValidarSchema(proc, "procEventoMDFe_v3.00.xsd").mensagens;
  if (exemplos::TemXmlsec1()) {
    qvtest::WriteFile(pasta_.File("proc.xml"), proc);
    EXPECT_EQ(exemplos::Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                                 "' --id-attr:Id infEvento '" + pasta_.File("proc.xml") + "'")
                  .codigo,
              0);
  }
  // The authority now answers the query with the cancellation, whose protocol wins.
  TManifesto& m = mdfe_.Manifestos().Items(0);
  const std::string antes = m.XMLOriginal();
  EXPECT_TRUE(mdfe_.Consultar());
  TMDFeConsulta& c = mdfe_.WebServices().Consulta;
  EXPECT_EQ(c.cStat, 101);
  EXPECT_EQ(c.Protocolo, e.RetInfEvento.nProt);
  EXPECT_EQ(m.MDFe().procMDFe.cStat, 101);
  EXPECT_EQ(m.XMLOriginal(), antes);
  EXPECT_EQ(c.procEventoMDFe.Count(), 1);
}

TEST_F(MDFeWebServices, EncerramentoETrocaRecusada) {
  const std::string chave = Autorizado();
  TEventoMDFe& ev = mdfe_.EventoMDFe();
  TInfEvento& e = ev.Evento().New().InfEvento;
  e.chMDFe = chave;
  e.dhEvento = rtl::Now();
  e.tpEvento = dfe::teEncerramento;
  e.detEvento.dtEnc = rtl::Date();
  e.detEvento.cUF = 33;
  e.detEvento.cMun = 3304557;
  e.detEvento.nProt = mdfe_.Manifestos().Items(0).MDFe().procMDFe.nProt;
  ASSERT_TRUE(mdfe_.EnviarEvento(3)) << mdfe_.WebServices().EnvEvento.Msg();
  EXPECT_EQ(ev.ObterNomeArquivo(dfe::teEncerramento), chave + "-ped-eve.xml");
  EXPECT_EQ(ev.Evento().Items(0).RetInfEvento.cStat, 135);

  // A batch answered 128 without the event registered is a failure.
  ev.Evento().Items(0).RetInfEvento = TRetInfEvento{};
  e.tpEvento = dfe::teCancelamento;
  e.detEvento.xJust = "Justificativa de teste longa";
  peer_->AnswerNextEventBatch(128, "Lote de evento processado");
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.EnviarEvento(4); }), "Lote de evento processado");
  EXPECT_EQ(mdfe_.WebServices().EnvEvento.cStat, 128);
  EXPECT_EQ(ev.Evento().Items(0).RetInfEvento.cStat, 0);
}

// Every road of the manifest (reception, cancellation, closing, driver inclusion) hands its
// message to the write-ahead handler once built and signed, before the authority sees a
// byte; a handler that cannot commit it stops the exchange with nothing sent.
TEST_F(MDFeWebServices, EscritaAntecipadaAntesDeCadaEnvio) {
  struct TVisto {
    std::string servico, mensagem;
    size_t pedidosAntes;
  };
  std::vector<TVisto> vistos;
  // The reception's body is the manifest gzipped: the signed document is the list's.
  mdfe_.SetOnAntesDeTransmitir([&](const std::string& servico, const std::string& mensagem) {
    vistos.push_back({servico,
                      servico == "TMDFeRecepcao" ? mdfe_.Manifestos().Items(0).XMLAssinado()
                                                 : mensagem,
                      peer_->Requests().size()});
  });
  const std::string chave = Autorizado();
  const std::string protocolo = mdfe_.Manifestos().Items(0).MDFe().procMDFe.nProt;
  TEventoMDFe& ev = mdfe_.EventoMDFe();
  const auto evento = [&](dfe::RODAdUzodOrurov tipo, int seq) -> TInfEvento& {
    ev.Evento().Clear();
    TInfEvento& e = ev.Evento().New().InfEvento;
    e.chMDFe = chave;
    e.dhEvento = rtl::Now();
    e.tpEvento = tipo;
    e.nSeqEvento = seq;
    e.detEvento.nProt = protocolo;
    return e;
  };
  TInfEvento& condutor = evento(dfe::teInclusaoCondutor, 1);
  condutor.detEvento.xNome = "JOSE DA SILVA";
  condutor.detEvento.CPF = "12345678909";
  ASSERT_TRUE(mdfe_.EnviarEvento(5)) << mdfe_.WebServices().EnvEvento.Msg();
  TInfEvento& encerramento = evento(dfe::teEncerramento, 1);
  encerramento.detEvento.dtEnc = rtl::Date();
  encerramento.detEvento.cUF = 33;
  encerramento.detEvento.cMun = 3304557;
  ASSERT_TRUE(mdfe_.EnviarEvento(6)) << mdfe_.WebServices().EnvEvento.Msg();

  const auto pedidos = peer_->Requests();
  size_t envios = 0;
  for (const TVisto& v : vistos) {
    SCOPED_TRACE(v.servico);
    if (v.servico != "TMDFeRecepcao" && v.servico != "TMDFeEnvEvento") continue;
    ASSERT_LT(v.pedidosAntes, pedidos.size());
    // What was there to commit is what the authority then received, signed.
    EXPECT_NE(v.mensagem.find("<Signature"), std::string::npos);
    EXPECT_NE(v.mensagem.find(chave), std::string::npos);
    const auto assinatura = [](const std::string& xml) {
      const size_t a = xml.find("<SignatureValue>");
      return a == std::string::npos ? std::string() : xml.substr(a, xml.find('<', a + 1) - a);
    };
    EXPECT_EQ(assinatura(v.mensagem), assinatura(pedidos[v.pedidosAntes].Message));
    ++envios;
  }
  EXPECT_EQ(envios, 3u);

  evento(dfe::teCancelamento, 1).detEvento.xJust = "Cancelado por erro de digitacao";
  const size_t antes = peer_->Requests().size();
  mdfe_.SetOnAntesDeTransmitir([](const std::string& servico, const std::string&) {
    if (servico == "TMDFeEnvEvento") throw dfe::ERUViDFeException("diário indisponível");
  });
  EXPECT_EQ(ErroMdfeWebServices([&] { mdfe_.EnviarEvento(7); }), "diário indisponível");
  EXPECT_EQ(peer_->Requests().size(), antes);
}

TEST_F(MDFeWebServices, NaoEncerradosEDistribuicao) {
  const std::string chave = Autorizado();
  ASSERT_TRUE(mdfe_.ConsultarMDFeNaoEnc("12.345.678/0001-95"));
  TMDFeConsultaMDFeNaoEnc& n = mdfe_.WebServices().ConsMDFeNaoEnc;
  const std::string pedido = peer_->Requests().back().Message;
  EXPECT_NE(pedido.find("<CNPJ>12345678000195</CNPJ>"), std::string::npos);
  EXPECT_NE(pedido.find("<xServ>CONSULTAR NÃO ENCERRADOS</xServ>"), std::string::npos);
  EXPECT_EQ(n.cStat, 111);
  ASSERT_EQ(n.InfMDFe.Count(), 1);
  EXPECT_EQ(n.InfMDFe.Items(0).chMDFe, chave);

  TDistribuicaoDFe& d = mdfe_.WebServices().DistribuicaoDFe;
  EXPECT_TRUE(mdfe_.DistribuicaoDFePorUltNSU("12345678000195", "0"));
  EXPECT_EQ(d.retDistDFeInt().cStat, 137);
  EXPECT_EQ(d.ListaArqs.Count(), 0);

  // A processed manifest distributed: named by its key, saved under the download folder.
  mdfe_.Configuracoes().Arquivos().SetSalvar(true);
  peer_->QueueDistribution(mdfe_.Manifestos().Items(0).XMLOriginal(), "procMDFe_v3.00.xsd");
  EXPECT_TRUE(mdfe_.DistribuicaoDFePorNSU("12345678000195", "1"));
  EXPECT_EQ(d.retDistDFeInt().cStat, 138);
  ASSERT_EQ(d.ListaArqs.Count(), 1);
  EXPECT_EQ(d.ListaArqs[0], chave + "-mdfe.xml");
  const std::string salvo = d.retDistDFeInt().docZip.Items(0).NomeArq;
  EXPECT_TRUE(rtl::FileExists(salvo)) << salvo;

  // An event whose Id carries a path: its name keeps letters and digits only.
  mdfe_.Configuracoes().Arquivos().SetSalvarEvento(true);
  peer_->QueueDistribution(
      "<procEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><eventoMDFe "
      "versao=\"3.00\"><infEvento Id=\"ID11011135/../../fora01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
      "<CNPJ>12345678000195</CNPJ><chMDFe>" + chave + "</chMDFe><dhEvento>2025-01-20T10:00:00-03:00"
      "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></eventoMDFe>"
      "</procEventoMDFe>",
      "procEventoMDFe_v3.00.xsd");
  EXPECT_TRUE(mdfe_.DistribuicaoDFePorUltNSU("12345678000195", "1"));
  ASSERT_EQ(d.ListaArqs.Count(), 2);
  EXPECT_EQ(d.ListaArqs[1], "11011135fora01-procEventoMDFe.xml");
  EXPECT_FALSE(rtl::FileExists(pasta_.File("fora01-procEventoMDFe.xml")));
}

}  // namespace
}  // namespace mdfe

// The service-note dialog on the private MariaDB and a local municipal peer: the RPS built
// from note 300 (tipo 1) of company 1 of Goiânia, the lote sends (synchronous with the NFS-e
// in the answer, asynchronous with the lote still waiting, the reply lost after the
// municipality took the lote), the monitor's query that turns the pending row into "F" and
// fills the order, receivable and schedule once, the failed query's triple, the
// cancellation, the numbering tab, and the fixed route of MT over plain TCP.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/dados_nfe.h"
#include "common/tests/cad_db_fixture.h"
#include "emission/servico/enviar_nota_servico.h"
#include "emission/servico/tests/nota_servico_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/ws/tests/nfse_ws_teste.h"
#include "platform/db/query.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "tests/peers/peers.h"
#include "tests/peers/tcp_sink.h"

namespace {

using nfse_legacy::teste::CompNfseV2;
using nfse_legacy::teste::Soap12;
using nfse_legacy::teste::TMunicipioTeste;
using nfse_legacy::teste::Xml;

const std::string kNs = "http://www.abrasf.org.br/nfse.xsd";

std::string RespostaRps() {
  return "<ConsultarNfseRpsResposta xmlns=\"" + kNs + "\">" + CompNfseV2() +
         "</ConsultarNfseRpsResposta>";
}

const std::string kRecebido =
    "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>1</NumeroLote>"
    "<DataRecebimento>2024-05-10T10:31:00</DataRecebimento><Protocolo>PROT-1</Protocolo>"
    "</EnviarLoteRpsResposta>";

const std::string kAguardando =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
    "<MensagemRetorno><Codigo>E180</Codigo><Mensagem>Lote aguardando processamento</Mensagem>"
    "<Correcao>Consulte mais tarde</Correcao></MensagemRetorno></ListaMensagemRetorno>"
    "</ConsultarLoteRpsResposta>";

class NotaServicoDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Cad()._empresa = 1;
    Cad()._usuario = 3;
    municipio_ = std::make_unique<TMunicipioTeste>();
    pasta_ = municipio_->Dir().Path() + "/programa/";
    rtl::ForceDirectories(pasta_);
    qvtest::WriteFile(pasta_ + "ERP.INI", "[WebServiceServico]\nAmbiente=Teste\n");

    qvtest::InsereNotaServico300(Conn(), municipio_->Dir().Path());
  }
  void TearDown() override {
    cadnfe_.reset();
    municipio_.reset();
    TCadDbTest::TearDown();
  }

  void Metodo(int metodo) {
    Sql("update parametros_nota set metodo_envio = " + std::to_string(metodo));
  }

  // The dialog unshown on note 300, configured, its waits recorded instead of slept.
  std::unique_ptr<emission::TForm_EnviarNotaServico> Dialogo() {
    auto f = qvtest::DialogoNota300(*cadnfe_, pasta_, log_);
    Ajustar(f->RUViNFSe1());
    return f;
  }
  void Ajustar(nfse_legacy::TRUViNFSe& c) {
    c.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    c.WebServices().SetPausa([this](uint32_t ms) { pausas_.push_back(ms); });
  }
  emission::TRespostaNotaServico Monitor() {
    return emission::ConsultaNotaServicoPendente(
        300, pasta_, [this](nfse_legacy::TRUViNFSe& c) { Ajustar(c); },
        [this](const std::string& l) { log_ += l + "\n"; });
  }
  std::string Coluna(const std::string& coluna, const std::string& tabela = "nota",
                     const std::string& onde = "codigo = 300") {
    return Valor("select " + coluna + " from " + tabela + " where " + onde);
  }
  int Envios() const {
    int n = 0;
    for (const auto& p : municipio_->Pedidos())
      if (p.Header("SOAPAction").find("RecepcionarLoteRps") != std::string::npos) ++n;
    return n;
  }
  void ConfereAutorizada() {
    EXPECT_EQ(Coluna("status"), "F");
    EXPECT_EQ(Coluna("nfe_codstatus"), "100");
    EXPECT_EQ(Coluna("numero"), "456");
    EXPECT_EQ(Coluna("chave_nfe"), "XY98ZW76");
    EXPECT_EQ(Coluna("nfe_motivo"), "");
    EXPECT_NE(Coluna("nfe_xml").find("<Numero>456</Numero>"), std::string::npos);
    EXPECT_EQ(Coluna("numnotaservico", "pedido", "codigo = 700"), "456");
    EXPECT_EQ(Coluna("nota_servico", "ct_receber", "codigo = 800"), "456");
    EXPECT_EQ(Coluna("nota", "agenda", "codigo = 900"), "456");
  }

  std::unique_ptr<common::TCADNFE> cadnfe_;
  std::unique_ptr<TMunicipioTeste> municipio_;
  std::string pasta_;
  std::string log_;
  std::vector<uint32_t> pausas_;
};

TEST_F(NotaServicoDb, RpsFromTheRow) {
  auto f = Dialogo();
  ASSERT_TRUE(f->MontaRPS());
  ASSERT_FALSE(f->Abortado());
  nfse_legacy::TNotasFiscais& notas = f->RUViNFSe1().NotasFiscais();
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas.NumeroLote(), "1");  // loteservico 0
  const nfse_legacy::TNFSe& n = notas.Items(0).NFSe();
  EXPECT_EQ(n.InfID.ID, "300");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
  EXPECT_EQ(n.Prestador.Cnpj, "12345678000195");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.Contato.Email, "contas@tomador.com.br");
  EXPECT_EQ(n.Servico.ItemListaServico, "07.02");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  // The line shows the quantity's first two characters; the item keeps its decimals.
  EXPECT_NE(n.Servico.Discriminacao.find("2,.PINTURA DE FACHADA"), std::string::npos)
      << n.Servico.Discriminacao;
  EXPECT_EQ(n.Servico.ItemServico.Items(0).Quantidade, rtl::Currency(2.5));
  EXPECT_EQ(n.Producao, nfse_legacy::snNao);  // Teste
}

TEST_F(NotaServicoDb, RpsEdgeCases) {
  Sql("update cliente set cnpj = '' where codigo = 10");
  Sql("update parametros set cidcod = '4106902'");
  qvtest::WriteFile(municipio_->Dir().File("Cidades.ini"),
                    qvtest::ReadFile(municipio_->Dir().File("Cidades.ini")) +
                        "\n[4106902]\nNome=Curitiba\nUF=PR\nProvedor=Desenvolve\n");
  auto f = Dialogo();
  ASSERT_TRUE(f->MontaRPS());
  const nfse_legacy::TNFSe& n = f->RUViNFSe1().NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "00000000000");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 0.05);  // a fraction for this municipality

  Sql("update items_nota set total = 999 where codigo = 601");
  ASSERT_TRUE(f->MontaRPS());
  EXPECT_TRUE(f->Abortado());
  EXPECT_NE(log_.find("Atenção! O total do item PINTURA está incorreto!"), std::string::npos) << log_;
}

TEST_F(NotaServicoDb, SynchronousSendWithTheNFSeInTheAnswer) {
  Metodo(0);
  municipio_->Responder({Xml(Soap12("<EnviarLoteRpsSincronoResposta xmlns=\"" + kNs +
                                    "\"><NumeroLote>1</NumeroLote><ListaNfse>" + CompNfseV2() +
                                    "</ListaNfse></EnviarLoteRpsSincronoResposta>"))});
  auto f = Dialogo();
  f->EnviarLoteRPS();
  EXPECT_EQ(f->retCod, 0) << f->retMsg;
  ConfereAutorizada();
  EXPECT_EQ(Coluna("loterps"), "1");
  EXPECT_EQ(Coluna("loteservico", "parametros", "empresa = 1"), "1");
  EXPECT_EQ(Coluna("numnota2", "parametros", "empresa = 1"), "13");
  EXPECT_EQ(f->Label40, "Nota Fiscal enviada com sucesso!");
}

TEST_F(NotaServicoDb, AsynchronousLoteWaitsThenTheMonitorRecordsItOnce) {
  // The lote query after the send and the dialog's own query by RPS find it still waiting.
  const std::string rpsAguardando =
      "<ConsultarNfseRpsResposta xmlns=\"" + kNs + "\"><ListaMensagemRetorno><MensagemRetorno>"
      "<Codigo>E180</Codigo><Mensagem>Lote aguardando processamento</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></ConsultarNfseRpsResposta>";
  municipio_->Responder({Xml(Soap12(kRecebido)), Xml(Soap12(kAguardando)),
                         Xml(Soap12(rpsAguardando)), Xml(Soap12(RespostaRps()))});
  {
    auto f = Dialogo();
    f->EnviarLoteRPS();
    EXPECT_EQ(f->retTitulo, "Falha ao consultar nota 300");
  }
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_EQ(Coluna("loterps"), "1");
  EXPECT_EQ(Coluna("nfe_recibo"), "1");
  EXPECT_EQ(Coluna("nfe_codstatus"), "1");
  EXPECT_EQ(Coluna("nfe_protocolo"), "PROT-1");
  EXPECT_NE(Coluna("nfe_xml").find("<Signature"), std::string::npos);
  EXPECT_EQ(Coluna("loteservico", "parametros", "empresa = 1"), "1");

  const emission::TRespostaNotaServico r = Monitor();
  EXPECT_EQ(r.retCod, 0) << r.retMsg;
  EXPECT_TRUE(r.retTitulo.empty());
  ConfereAutorizada();
  EXPECT_EQ(Monitor().retCod, 0);  // asked again: the same values, nothing added
  ConfereAutorizada();
  EXPECT_EQ(Envios(), 1);
}

TEST_F(NotaServicoDb, ReplyLostAfterTheMunicipalityTookTheLote) {
  qvtest::WriteFile(pasta_ + "ERP.INI", "[WebServiceServico]\nAmbiente=Teste\n"
                                        "[GeralServico]\nTimeOut=1000\n");
  qvtest::TPeerResponse perdida = Xml(Soap12(kRecebido));
  perdida.DelayMs = 3000;
  municipio_->Responder({perdida, Xml(Soap12(RespostaRps()))});
  {
    auto f = Dialogo();
    f->EnviarLoteRPS();
  }
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_EQ(Coluna("nfe_recibo"), "1");  // kept for the query
  EXPECT_NE(Coluna("nfe_xml").find("<Numero>12</Numero>"), std::string::npos);

  EXPECT_EQ(Monitor().retCod, 0);
  ConfereAutorizada();
  EXPECT_EQ(Envios(), 1);  // queried, never sent again
}

TEST_F(NotaServicoDb, FailedQueryComesBackAsTheTriple) {
  Sql("update nota set nfe_recibo = '1', nfe_xml = '' where codigo = 300");
  municipio_->Responder({Xml(Soap12("<ConsultarNfseRpsResposta xmlns=\"" + kNs +
                                    "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E4"
                                    "</Codigo><Mensagem>RPS inexistente</Mensagem></MensagemRetorno>"
                                    "</ListaMensagemRetorno></ConsultarNfseRpsResposta>"))});
  const emission::TRespostaNotaServico r = Monitor();
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "Falha ao consultar nota 300");
  EXPECT_NE(r.retMsg.find("RPS inexistente"), std::string::npos) << r.retMsg;
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_NE(Coluna("nfe_xml"), "");  // the RPS built for the query is kept
}

TEST_F(NotaServicoDb, CancellationMarksTheNoteCancelled) {
  municipio_->Responder({Xml(Soap12(RespostaRps()))});
  ASSERT_EQ(Monitor().retCod, 0);
  municipio_->Responder(
      {Xml(Soap12("<CancelarNfseResposta xmlns=\"" + kNs + "\"><RetCancelamento><NfseCancelamento>"
                  "<Confirmacao><Pedido><InfPedidoCancelamento Id=\"c1\"><IdentificacaoNfse>"
                  "<Numero>456</Numero></IdentificacaoNfse><CodigoCancelamento>2"
                  "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>"
                  "2024-05-11T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                  "</RetCancelamento></CancelarNfseResposta>")),
       Xml(Soap12("<ConsultarNfseRpsResposta xmlns=\"" + kNs + "\"></ConsultarNfseRpsResposta>"))});
  auto f = Dialogo();
  EXPECT_TRUE(f->CancelarNFSe("2")) << f->retMsg << log_;
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "101");
  EXPECT_EQ(Coluna("nfe_protocolocan"), "2");
  EXPECT_NE(Coluna("nfe_xml_cancelamento").find("CancelarNfseResposta"), std::string::npos);
}

TEST(ClassificaRespostaNFSe, EachAnswerHasItsOutcome) {
  using emission::TDesfechoNFSe;
  using M = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* caso;
    bool respondeu;
    const char* numero;
    bool cancelada;
    const char* protocolo;
    M mensagens;
    TDesfechoNFSe esperado;
  } casos[] = {
      {"nothing read", false, "", false, "", {}, TDesfechoNFSe::SemResposta},
      {"nothing read after the receipt", false, "", false, "P1", {}, TDesfechoNFSe::Aguardando},
      {"the NFS-e", true, "456", false, "", {}, TDesfechoNFSe::Emitida},
      {"the NFS-e cancelled", true, "456", true, "", {}, TDesfechoNFSe::Cancelada},
      {"a number wins over messages", true, "456", false, "", {{"E10", "RPS já informado."}},
       TDesfechoNFSe::Emitida},
      {"duplicate by code", true, "", false, "P1", {{"E10", "x"}}, TDesfechoNFSe::Duplicada},
      {"duplicate by text", true, "", false, "", {{"", "x"}, {"", "Rps ja informado"}},
       TDesfechoNFSe::Duplicada},
      {"read with its accents", true, "", false, "", {{"", "RPS já informado."}},
       TDesfechoNFSe::Duplicada},
      {"unknown without accents", true, "", false, "", {{"", "Nota nao encontrada"}},
       TDesfechoNFSe::Desconhecida},
      {"waiting", true, "", false, "", {{"E180", "Lote aguardando processamento"}},
       TDesfechoNFSe::Aguardando},
      {"RPS unknown", true, "", false, "", {{"E92", "RPS não encontrado."}},
       TDesfechoNFSe::Desconhecida},
      {"protocol unknown", true, "", false, "P1", {{"E86", "Protocolo inexistente."}},
       TDesfechoNFSe::Desconhecida},
      {"RPS inexistente", true, "", false, "", {{"E4", "RPS inexistente"}},
       TDesfechoNFSe::Desconhecida},
      {"refused", true, "", false, "P1", {{"E160", "Inscricao municipal invalida."}},
       TDesfechoNFSe::Recusada},
      {"received, no message", true, "", false, "P1", {}, TDesfechoNFSe::Aguardando},
      {"an empty answer", true, "", false, "", {}, TDesfechoNFSe::SemResposta},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    emission::TRespostaMunicipio r;
    r.respondeu = c.respondeu;
    r.numero = c.numero;
    r.cancelada = c.cancelada;
    r.protocolo = c.protocolo;
    r.mensagens = c.mensagens;
    EXPECT_EQ(emission::ClassificaRespostaNFSe(r), c.esperado);
  }
}

// The municipal ISS service of MT: each request is answered once its Content-Length of body
// is in; a send gets a plain acknowledgement, each query the next of `consultas`.
class RotaMTDb : public NotaServicoDb {
protected:
  void SetUp() override {
    NotaServicoDb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("update parametros set uf = 'mt'");
    qvtest::WriteFile(pasta_ + "ERP.INI", "[WebServiceServico]\nAmbiente=Teste\n[NFSeMT]\nHost="
                                          "127.0.0.1\nPorta=" + std::to_string(iss_.Port()) + "\n");
    iss_.SetResponder([this](const std::string& pedido, std::string& resposta) {
      const std::size_t fim = pedido.find("\r\n\r\n");
      const std::size_t t = pedido.find("Content-Length: ");
      if (fim == std::string::npos || t == std::string::npos) return false;
      if (pedido.size() < fim + 4 + std::stoul(pedido.substr(t + 16))) return false;
      std::string corpo = "<soap>ok</soap>";
      if (pedido.find("<wsdlns:Operacao>3<") != std::string::npos)
        corpo = consultas_.empty() ? "<soap/>" : consultas_[std::min(n_++, consultas_.size() - 1)];
      resposta = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(corpo.size()) +
                 "\r\n\r\n" + corpo;
      return true;
    });
  }
  std::unique_ptr<emission::TForm_EnviarNotaServico> DialogoMT() {
    auto f = Dialogo();
    f->intervaloConsultaMT = 0;
    return f;
  }

  qvtest::TTcpSink iss_;
  std::vector<std::string> consultas_;
  std::size_t n_ = 0;
};

TEST_F(RotaMTDb, LoteSentThenQueriedUntilTheNFSeIsNamed) {
  consultas_ = {"<r>&lt;Mensagem&gt;Lote em processamento&lt;/Mensagem&gt;</r>",
                "<r>&lt;Mensagem&gt;&lt;COD&gt;12&lt;/COD&gt;&lt;RPS&gt;789&lt;/RPS&gt;"
                "&lt;/Mensagem&gt;</r>"};
  auto f = DialogoMT();
  f->EnviarLoteRPS();
  EXPECT_EQ(f->retCod, 0) << f->retMsg << log_;
  const std::vector<std::string> pedidos = iss_.Received(3);
  ASSERT_EQ(pedidos.size(), 3u);
  for (const std::string& p : pedidos) {
    EXPECT_EQ(p.rfind("POST /issonline/servlet/anfse?wsdl HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(p.find("<wsdlns:Usuario>12345678000195</wsdlns:Usuario>"), std::string::npos);
    EXPECT_NE(p.find("<wsdlns:Senha>s3gr3d0</wsdlns:Senha>"), std::string::npos);
  }
  // The drawn lote goes in the RPS and in both queries.
  ASSERT_FALSE(f->numeroLote.empty());
  const std::string lote = "&lt;LOTE&gt;" + f->numeroLote + "&lt;/LOTE&gt;";
  EXPECT_NE(pedidos[0].find("&lt;MESCOMP&gt;"), std::string::npos);
  EXPECT_NE(pedidos[1].find(lote), std::string::npos) << pedidos[1];
  EXPECT_NE(pedidos[2].find(lote), std::string::npos);
  EXPECT_EQ(pedidos[0].find("encoding=&quot;UTF-8&quot;"), std::string::npos);

  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("numero"), "789");
  EXPECT_EQ(Coluna("nota"), "12");
  EXPECT_NE(Coluna("nfe_xml").find("&lt;RPS&gt;789"), std::string::npos);
  EXPECT_EQ(Coluna("loterps"), f->numeroLote);
  EXPECT_EQ(Coluna("numnotaservico", "pedido", "codigo = 700"), "789");
  EXPECT_EQ(Coluna("nota_servico", "ct_receber", "codigo = 800"), "789");
  EXPECT_EQ(Coluna("nota", "agenda", "codigo = 900"), "789");
}

TEST_F(RotaMTDb, FiveQueriesWithoutTheNFSeLeaveTheLoteQueryable) {
  Sql("update parametros_nota set senhaweb = null");
  consultas_ = {"<r>&lt;Mensagem&gt;Lote em processamento&lt;/Mensagem&gt;</r>"};
  auto f = DialogoMT();
  f->EnviarLoteRPS();
  EXPECT_EQ(f->retCod, -1);
  EXPECT_EQ(f->retMsg, "Erro ao enviar Lote RPS, por favor, tente novamente.");
  EXPECT_EQ(iss_.Received(6).size(), 6u);  // one send, five queries
  EXPECT_NE(iss_.Received(1)[0].find("<wsdlns:Senha>" +
                                     rtl::MD5Hex("12345678000195", false) + "</wsdlns:Senha>"),
            std::string::npos);
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_EQ(Coluna("nfe_recibo"), f->numeroLote);
  EXPECT_NE(Coluna("nfe_xml").find("<Numero>12</Numero>"), std::string::npos);  // the RPS
  EXPECT_EQ(Coluna("loteservico", "parametros", "empresa = 1"), "1");
}

// A lote of the route that went without its answer is only asked about again, under its
// own number: the RPS is never sent twice.
TEST_F(RotaMTDb, ALoteSentWithoutItsAnswerIsOnlyQueried) {
  consultas_ = {"<r>&lt;Mensagem&gt;Lote em processamento&lt;/Mensagem&gt;</r>"};
  std::string lote;
  {
    auto f = DialogoMT();
    f->EnviarLoteRPS();
    lote = f->numeroLote;
  }
  EXPECT_EQ(Coluna("concat(status, envio_pendente)"), "AS");
  consultas_ = {"<r>&lt;Mensagem&gt;&lt;COD&gt;12&lt;/COD&gt;&lt;RPS&gt;789&lt;/RPS&gt;"
                "&lt;/Mensagem&gt;</r>"};
  auto f = DialogoMT();
  f->EnviarLoteRPS();
  EXPECT_EQ(f->retCod, 0) << f->retMsg << log_;
  EXPECT_EQ(f->numeroLote, lote);
  EXPECT_EQ(Coluna("concat(status, envio_pendente, numero)"), "FN789");
  const std::vector<std::string> pedidos = iss_.Received(7);
  ASSERT_EQ(pedidos.size(), 7u);
  int envios = 0;
  for (const std::string& p : pedidos) envios += p.find("<wsdlns:Operacao>1<") != std::string::npos;
  EXPECT_EQ(envios, 1);
}

TEST_F(RotaMTDb, QueryWithoutASendAsksForOne) {
  auto f = DialogoMT();
  EXPECT_EQ(f->ConsultaLoteMT(), "");
  EXPECT_NE(log_.find("Você precisa enviar o lote de RPS primeiro."), std::string::npos);
  iss_.Stop();
  EXPECT_TRUE(iss_.Received(0, 0).empty());
}

// A screen that answers the dialog's questions as a test script says.
class TComplementosTeste : public emission::IComplementosNotaServico {
public:
  bool Pergunta(const std::string& texto, const std::string&) override {
    perguntas.push_back(texto);
    return sim;
  }
  bool PedeCodigoCancelamento(std::string& codigo) override {
    codigo = "2";
    return true;
  }
  bool sim = true;
  std::vector<std::string> perguntas;
};

TEST_F(NotaServicoDb, DirectSendOnActivationClosesTwoSecondsLater) {
  Metodo(0);
  municipio_->Responder({Xml(Soap12("<EnviarLoteRpsSincronoResposta xmlns=\"" + kNs +
                                    "\"><NumeroLote>1</NumeroLote><ListaNfse>" + CompNfseV2() +
                                    "</ListaNfse></EnviarLoteRpsSincronoResposta>"))});
  cadnfe_->_cod_nota = "300";
  emission::TForm_EnviarNotaServico f(pasta_);
  f.OnLog = [this](const std::string& l) { log_ += l + "\n"; };
  f.codigo = "300";
  f.enviardireto = true;
  f.notas_receber = "1,2";
  f.FormShow();
  Ajustar(f.RUViNFSe1());
  EXPECT_FALSE(f.ConsultarHabilitado);  // not an ERP caller (Tag 2)
  // The ERP's list of notes is exported at once (here without a folder chosen).
  EXPECT_NE(log_.find("Informe a pasta onde os arquivos XML serão gravados."), std::string::npos)
      << log_;
  bool fechou = false;
  f.OnClose = [&] { fechou = true; };
  f.FormActivate();
  ConfereAutorizada();
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_EQ(f.Timer1.Interval(), 2000);
  f.FormActivate();  // once only
  EXPECT_EQ(Envios(), 1);
  f.Timer1.Fire();
  EXPECT_TRUE(fechou);
  EXPECT_TRUE(f.Fechado());
}

TEST_F(NotaServicoDb, LocateGenerateAndTheConfigurationGuard) {
  Sql("update nota set chave_nfe = 'XY98', status = 'F' where codigo = 300");
  TComplementosTeste tela;
  cadnfe_->_cod_nota = "0";
  emission::TForm_EnviarNotaServico f(pasta_, &tela);
  f.OnLog = [this](const std::string& l) { log_ += l + "\n"; };
  f.numero = "12";
  f.Button2Click();
  EXPECT_EQ(f.codigo, "300");
  EXPECT_EQ(cadnfe_->_cod_nota, "300");
  EXPECT_EQ(f.chave, "XY98");
  EXPECT_EQ(f.lnome, "Nome: TOMADOR EXEMPLO LTDA");
  EXPECT_EQ(f.lsituacao, "Situação: Impressa");
  EXPECT_EQ(f.lvalor, "Valor: 1.000,00");
  f.numero = "99";
  f.Button2Click();
  EXPECT_NE(log_.find("Nota de serviço 99 não encontrada."), std::string::npos);

  f.LerConfiguracao();
  Ajustar(f.RUViNFSe1());
  Sql("update nota set nfe_xml = '' where codigo = 300");
  f.btnGerarXMLNFeClick();
  ASSERT_EQ(tela.perguntas.size(), 1u) << log_;
  EXPECT_EQ(tela.perguntas[0], "Deseja importar o XML para a nota?");
  EXPECT_NE(Coluna("nfe_xml").find("<Numero>12</Numero>"), std::string::npos);
  EXPECT_EQ(f.MemoResp, Coluna("nfe_xml"));

  // A wrong item total stores nothing.
  Sql("update nota set nfe_xml = '' where codigo = 300");
  Sql("update items_nota set total = 999 where codigo = 601");
  f.btnGerarXMLNFeClick();
  EXPECT_EQ(Coluna("nfe_xml"), "");
  EXPECT_NE(log_.find("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:"), std::string::npos);

  // The tab "Email" edits the company's account.
  f.email.smtp = "smtp.prestador.com.br";
  f.email.exige_autenticacao = true;
  EXPECT_EQ(f.GravarConfiguracao(), "");
  EXPECT_EQ(Coluna("smtp", "parametros_nota", "empresa = 1"), "smtp.prestador.com.br");
  EXPECT_EQ(Coluna("exige_autenticacao", "parametros_nota", "empresa = 1"), "1");
  f.LerConfiguracao();
  EXPECT_EQ(f.ZORiDudi1.Host, "smtp.prestador.com.br");
  EXPECT_TRUE(f.ZORiDudi1.TLS);

  Cad()._usuario_tecnico = "S";
  EXPECT_TRUE(f.PagevisualChanging(emission::TForm_EnviarNotaServico::pgConfiguracoes));
  EXPECT_TRUE(f.PagevisualChanging(emission::TForm_EnviarNotaServico::pgEnvio));
  // The note rebuilt with its wrong item total is not mailed.
  f.btnenviaemailClick();
  EXPECT_EQ(f.lerro, "E-mail não enviado: o total de um item da nota está incorreto.");
  EXPECT_EQ(f.MemoResp, f.lerro);
  EXPECT_FALSE(f.painelemailVisivel);
}

TEST_F(NotaServicoDb, HandOverTakesTheRoadOfTheCompanySwitch) {
  Metodo(0);
  Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'N', 1)");
  municipio_->Responder({Xml(Soap12("<EnviarLoteRpsSincronoResposta xmlns=\"" + kNs +
                                    "\"><NumeroLote>1</NumeroLote><ListaNfse>" + CompNfseV2() +
                                    "</ListaNfse></EnviarLoteRpsSincronoResposta>"))});
  // The test's certificate authority: through the folder's settings, as the dialog reads them.
  qvtest::WriteFile(pasta_ + "ERP.INI", "[WebServiceServico]\nAmbiente=Teste\n");
  struct TTela : emission::IComplementosNotaServico {
    bool MostraModal(emission::TForm_EnviarNotaServico& f) override {
      f.FormShow();
      ajustar(f.RUViNFSe1());
      EXPECT_EQ(f.Tag, 2);
      EXPECT_TRUE(f.ConsultarHabilitado);
      f.FormActivate();
      return true;
    }
    std::function<void(nfse_legacy::TRUViNFSe&)> ajustar;
  } tela;
  tela.ajustar = [this](nfse_legacy::TRUViNFSe& c) { Ajustar(c); };
  emission::enviaNotaServico(700, "300", true, false, pasta_, &tela);
  EXPECT_EQ(cadnfe_->_cod_nota, "300");
  ConfereAutorizada();

  // Another switch goes to the send dialog's NFS-e road, not to this municipality.
  Sql("update parametrizacao set valor = 'S'");
  Sql("update nota set status = 'A' where codigo = 300");
  const std::size_t antes = municipio_->Pedidos().size();
  emission::enviaNotaServico(700, "300", true, false, pasta_, &tela);
  EXPECT_EQ(municipio_->Pedidos().size(), antes);
  EXPECT_EQ(Coluna("status"), "A");
}

// "Gerar XML NFSe" of a company on the national component goes through the send dialog's
// own build: the DPS of note 300 fills the memo; with the municipality's provider layout
// instead, Goiânia (listed without a provider) is refused by its name, and nothing is shown.
TEST_F(NotaServicoDb, GerarXmlPeloComponenteNacional) {
  Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'S', 1)");
  Sql("update parametros_nota set layout = 'ABRASF' where empresa = 1");
  TComplementosTeste tela;
  auto f = Dialogo();
  f->btnGerarXMLNFeClick();
  ASSERT_NE(f->MemoResp.find("<DPS"), std::string::npos) << log_ << f->MemoResp;
  EXPECT_NE(f->MemoResp.find("<infDPS Id=\"DPS5208707"), std::string::npos) << f->MemoResp;
  EXPECT_NE(f->MemoResp.find("<cLocEmi>5208707</cLocEmi>"), std::string::npos) << f->MemoResp;
  EXPECT_TRUE(tela.perguntas.empty());

  Sql("update parametros_nota set layout = 'PROVEDOR' where empresa = 1");
  log_.clear();
  f->btnGerarXMLNFeClick();
  EXPECT_EQ(f->MemoResp, "");
  EXPECT_NE(log_.find("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:"), std::string::npos)
      << log_;
  EXPECT_NE(log_.find("[5208707/Goiânia] não está associado a nenhum Provedor."),
            std::string::npos)
      << log_;
  EXPECT_EQ(log_.find("não disponível"), std::string::npos) << log_;
}

TEST_F(NotaServicoDb, NumberingTakesWholeNumbersOnly) {
  auto f = Dialogo();
  f->SalvarNumeracao("20", "5");
  std::string rps, lote;
  f->LerNumeracao(rps, lote);
  EXPECT_EQ(rps, "20");
  EXPECT_EQ(lote, "5");
  EXPECT_THROW(f->SalvarNumeracao("1; drop table nota", "5"), rtl::Exception);
  f->LerNumeracao(rps, lote);
  EXPECT_EQ(rps, "20");
}

TEST_F(NotaServicoDb, UnknownEnvironmentRefusesToConfigure) {
  qvtest::WriteFile(pasta_ + "ERP.INI", "[WebServiceServico]\nAmbiente=Produção\n");
  cadnfe_->_cod_nota = "300";
  emission::TForm_EnviarNotaServico f(pasta_);
  EXPECT_THROW(f.LerConfiguracao(), rtl::Exception);
}

}  // namespace

// The CT-e component against the local tax authority (tests/peers/cte_peer.h), which judges
// every message with the official schemas and xmlsec1 as it arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/eventos/ret_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "fiscal/nfe/ws/ret_cons_cad.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "tests/peers/cte_peer.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {


class ComponenteCTe : public ::testing::Test {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    peer_ = std::make_unique<qvtest::TCTePeer>();
    teste::Configurar(cte_, tmp_.Path());
    TConfiguracoesCTe& c = cte_.Configuracoes();
    c.WebServices().Params().SetText(peer_->ServicosIni());
    cte_.CarregarIniServicos(false);
    c.WebServices().SetTimeOut(20000);
    c.Arquivos().SetSalvarEvento(true);
  }

  // Every message the peer refused names why.
  void TearDown() override {
    if (!peer_) return;
    for (const qvtest::TCTeRequest& r : peer_->Requests()) EXPECT_EQ(r.Detail, "") << r.Service;
  }

  Conhecimento& Enviado(int nCT) {
    cte_.Conhecimentos().Clear();
    Conhecimento& c = teste::NovoConhecimento(cte_, nCT);
    EXPECT_TRUE(cte_.Enviar(0, false, false));
    return c;
  }

  qvtest::TTempDir tmp_;
  std::unique_ptr<qvtest::TCTePeer> peer_;
  TRUViCTe cte_;
};

TEST_F(ComponenteCTe, StatusDoServico400SemCabecalhoSoap) {
  TCTeStatusServico& s = cte_.WebServices().StatusServico();
  EXPECT_TRUE(s.Executar());
  EXPECT_EQ(s.cStat, 107);
  const auto pedidos = peer_->RequestsTo("CTeStatusServicoV4");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Body.find("Header"), std::string::npos) << pedidos[0].Body;
  EXPECT_NE(pedidos[0].Message.find("<cUF>35</cUF><xServ>STATUS</xServ>"), std::string::npos);
  EXPECT_EQ(cte_.Status(), stCTeIdle);
}

TEST_F(ComponenteCTe, EnvioSincronoGravaProtocoloProcessadoEArquivo) {
  Conhecimento& c = Enviado(321);
  TCTeRecepcao& e = cte_.WebServices().Enviar();
  EXPECT_EQ(e.cStat, 100);
  EXPECT_FALSE(e.Protocolo.empty());
  EXPECT_EQ(cte_.WebServices().Retorno().cStat, 0);
  EXPECT_TRUE(cte_.WebServices().Retorno().RetornoWS().empty());
  EXPECT_TRUE(c.Confirmado());
  EXPECT_EQ(c.CTe().procCTe.nProt, e.Protocolo);
  EXPECT_EQ(c.CTe().procCTe.digVal, c.CTe().signature.DigestValue);

  // The body is Base64 of gzip with the fixed header, and gzip itself unpacks it.
  const auto pedidos = peer_->RequestsTo("CTeRecepcaoSincV4");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Body.find("Header"), std::string::npos);
  const std::string dados = pedidos[0].Body.substr(pedidos[0].Body.find("<cteDadosMsg"));
  const std::string base64 = dados.substr(dados.find('>') + 1, dados.find("</cteDadosMsg>") - dados.find('>') - 1);
  const std::string gz = rtl::DecodeBase64(base64);
  ASSERT_GE(gz.size(), 10u);
  EXPECT_EQ(gz.substr(0, 10), std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\xFF", 10));
  qvtest::WriteFile(tmp_.File("cte.gz"), gz);
  const exemplos::TSaida gunzip = exemplos::Executar("gzip -dc '" + tmp_.File("cte.gz") + "'");
  EXPECT_EQ(gunzip.codigo, 0);
  EXPECT_EQ(gunzip.texto, pedidos[0].Message);

  // The processed CT-e is what its schema asks, and it is saved under its key.
  const exemplos::TVeredito v = exemplos::ValidarSchema(c.XMLOriginal(), "procCTe_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;
  ASSERT_FALSE(c.NomeArq().empty());
  EXPECT_EQ(rtl::ExtractFileName(c.NomeArq()), c.NumID() + "-cte.xml");
  EXPECT_EQ(qvtest::ReadFile(c.NomeArq()), c.XMLOriginal());
}

TEST_F(ComponenteCTe, MensagemInteiraPeloEnvioGenerico) {
  TCTeEnvioWebService& e = cte_.WebServices().EnvioWebService();
  e.XMLEnvio = "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>";
  e.URLEnvio = peer_->Url("/cte/CTeStatusServicoV4");
  e.SoapActionEnvio = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
  EXPECT_TRUE(e.Executar());
  EXPECT_EQ(e.Versao(), "4.00");
  EXPECT_NE(e.RetWS().find("<cStat>107</cStat>"), std::string::npos) << e.RetWS();
  // This one carries the CT-e header with the message's version.
  EXPECT_NE(peer_->Requests().back().Body.find("<versaoDados>4.00</versaoDados>"), std::string::npos);
  e.URLEnvio.clear();
  EXPECT_EQ(teste::Erro([&] { e.Executar(); }), "URL não definida para: TCTeEnvioWebService");
}

TEST_F(ComponenteCTe, OsQuatroModelosSaoAutorizados) {
  const struct {
    const char* fixture;
    TModeloCTe modelo;
    const char* servico;
  } casos[] = {{"cteos_67.xml", moCTeOS, "CTeRecepcaoOSV4"},
               {"gtve_64.xml", moGTVe, "CTeRecepcaoGTVeV4"},
               {"ctesimp_57.xml", moCTeSimp, "CTeRecepcaoSimpV4"},
               {"cte_normal_57.xml", moCTe, "CTeRecepcaoSincV4"}};
  int numero = 800;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.fixture);
    cte_.Configuracoes().Geral().SetModeloDF(caso.modelo);
    cte_.Conhecimentos().Clear();
    Conhecimento& c = teste::NovoConhecimento(cte_, ++numero, caso.fixture);
    EXPECT_EQ(teste::Erro([&] { cte_.Enviar(0, false, false); }), "(nenhum erro)") << c.ErroValidacaoCompleto();
    EXPECT_TRUE(c.Confirmado()) << cte_.WebServices().Enviar().xMotivo;
    EXPECT_EQ(peer_->RequestsTo(caso.servico).size(), 1u);
  }
}

TEST_F(ComponenteCTe, RejeicaoEDuplicidadeChegamComoErro) {
  peer_->RejectNextDocument(539, "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso");
  teste::NovoConhecimento(cte_, 400);
  EXPECT_EQ(teste::Erro([&] { cte_.Enviar(0, false, false); }),
            "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso");
  EXPECT_EQ(cte_.WebServices().Enviar().cStat, 539);
  EXPECT_FALSE(cte_.Conhecimentos().Items(0).Confirmado());

  const int codigo = Enviado(401).CTe().ide.cCT;
  cte_.Conhecimentos().Clear();
  teste::NovoConhecimento(cte_, 401).CTe().ide.cCT = codigo;
  EXPECT_NE(teste::Erro([&] { cte_.Enviar(0, false, false); }).find("Duplicidade"), std::string::npos);
  EXPECT_EQ(cte_.WebServices().Enviar().cStat, 204);
}

TEST_F(ComponenteCTe, ConsultaCancelamentoEConsultaDeNovo) {
  Conhecimento& c = Enviado(500);
  const std::string chave = c.NumID();
  cte_.Conhecimentos().Clear();
  EXPECT_TRUE(cte_.Consultar(chave));
  EXPECT_EQ(cte_.WebServices().Consulta().cStat, 100);
  const std::string protocolo = cte_.WebServices().Consulta().Protocolo;
  EXPECT_FALSE(protocolo.empty());

  // The monitor's cancellation: one event, sequence 1, the protocol and a justification;
  // a component of state 51 wraps its events in the "soap" prefix.
  cte_.Configuracoes().WebServices().SetUF("MT");
  cte_.EventoCTe().Evento().Clear();
  TInfEvento& e = cte_.EventoCTe().Evento().New().InfEvento;
  e.chCTe = chave;
  e.CNPJ = teste::kCNPJCertificado;
  e.dhEvento = rtl::Now();
  e.tpEvento = dfe::teCancelamento;
  e.nSeqEvento = 1;
  e.detEvento.nProt = protocolo;
  e.detEvento.xJust = "Servico nao prestado ao tomador";
  EXPECT_TRUE(cte_.EnviarEvento(1));
  TRetEventoCTe& ret = cte_.WebServices().EnvEvento().EventoRetorno();
  ASSERT_EQ(ret.retEvento.Count(), 1);
  EXPECT_EQ(ret.retEvento.Items(0).RetInfEvento.cStat, 135);
  const TRetInfEvento& registrado = cte_.EventoCTe().Evento().Items(0).RetInfEvento;
  EXPECT_FALSE(registrado.nProt.empty());
  EXPECT_EQ(rtl::ExtractFileName(registrado.NomeArquivo),
            dfe::ChaveSemPrefixo(cte_.EventoCTe().Evento().Items(0).InfEvento.Id) + "-procEventoCTe.xml");
  ASSERT_TRUE(rtl::FileExists(registrado.NomeArquivo));
  const exemplos::TVeredito v = exemplos::ValidarSchema(qvtest::ReadFile(registrado.NomeArquivo),
                                                        "procEventoCTe_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;
  const auto eventos = peer_->RequestsTo("CTeRecepcaoEventoV4");
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_EQ(eventos[0].Body.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope"), 0u);

  cte_.Configuracoes().WebServices().SetUF("SP");
  EXPECT_TRUE(cte_.Consultar(chave));
  EXPECT_EQ(cte_.WebServices().Consulta().cStat, 101);
}

TEST_F(ComponenteCTe, DistribuicaoListaEGravaOsDocumentos) {
  Conhecimento& c = Enviado(600);
  const std::string chave = c.NumID();
  cte_.Configuracoes().Arquivos().SetSalvar(true);
  EXPECT_TRUE(cte_.DistribuicaoDFePorUltNSU(35, teste::kCNPJCertificado, "0"));
  TDistribuicaoDFe& d = cte_.WebServices().DistribuicaoDFe();
  EXPECT_EQ(d.retDistDFeInt().cStat, 138);
  ASSERT_EQ(d.ListaArqs().Count(), 1);
  EXPECT_EQ(d.ListaArqs()[0], chave + "-cte.xml");
  ASSERT_EQ(d.retDistDFeInt().docZip.Count(), 1);
  EXPECT_TRUE(rtl::FileExists(d.retDistDFeInt().docZip.Items(0).NomeArq));
  EXPECT_NE(peer_->RequestsTo("CTeDistribuicaoDFe")[0].Message.find("<distNSU><ultNSU>000000000000000</ultNSU>"),
            std::string::npos);
  EXPECT_NE(teste::Erro([&] { cte_.DistribuicaoDFe(35, teste::kCNPJCertificado, "0", "", chave); })
                .find("Aguardando a SEFAZ implementar consulta pela chave"),
            std::string::npos);
}

TEST_F(ComponenteCTe, ConsultaCadastroPeloDocumentoUltimoInformado) {
  TCTeConsultaCadastro& cad = cte_.WebServices().ConsultaCadastro();
  const struct {
    const char* nome;
    std::function<void()> informar;
    bool encontrado;
    int cStat;
    const char* pedido;  // the only identifier the request carries
  } casos[] = {
      {"cnpj", [&] { cad.SetCNPJ(teste::kCNPJCertificado); }, true, 111, "<CNPJ>12345678000195</CNPJ>"},
      {"ie depois do cnpj", [&] { cad.SetCNPJ("11222333000181"), cad.SetIE("111222333444"); }, true, 111,
       "<IE>111222333444</IE>"},
      {"cpf desconhecido", [&] { cad.SetCPF("52998224725"); }, false, 259, "<CPF>52998224725</CPF>"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cad.Clear();
    cad.UF.clear();  // the configured state
    caso.informar();
    EXPECT_EQ(cad.Executar(), caso.encontrado) << cad.Msg();
    EXPECT_EQ(cad.cStat, caso.cStat);
    EXPECT_EQ(cad.UF, "SP");
    EXPECT_EQ(cad.cUF, 35);
    ASSERT_EQ(cad.RetConsCad().InfCad.Count(), caso.encontrado ? 1 : 0);
    if (caso.encontrado) {
      EXPECT_EQ(cad.RetConsCad().InfCad.Items(0).xNome, "EMPRESA DE TESTE LTDA");
    }
    const qvtest::TCTeRequest pedido = peer_->RequestsTo("CadConsultaCadastro4").back();
    EXPECT_EQ(pedido.CStat, caso.cStat) << pedido.Detail;
    EXPECT_NE(pedido.Message.find(caso.pedido), std::string::npos) << pedido.Message;
    int identificadores = 0;
    for (const char* t : {"<CNPJ>", "<IE>", "<CPF>"}) identificadores += pedido.Message.find(t) != std::string::npos;
    EXPECT_EQ(identificadores, 1);
    EXPECT_EQ(pedido.Body.find("<soap12:Header"), std::string::npos);
    EXPECT_NE(pedido.Body.find("<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"),
              std::string::npos);
  }
}

// Layout 3.00: a batch answered with a receipt, and the receipt followed until processed.
class ComponenteCTe300 : public ComponenteCTe {
protected:
  void SetUp() override {
    ComponenteCTe::SetUp();
    if (IsSkipped()) return;
    dfe::TWebServicesConf& w = cte_.Configuracoes().WebServices();
    cte_.Configuracoes().Geral().SetVersaoDF(ve300);
    w.SetAguardarConsultaRet(0);
    w.SetIntervaloTentativas(200);
    w.SetTentativas(2);
  }
};

TEST_F(ComponenteCTe300, LoteAssincronoSegueORecibo) {
  peer_->SetReceiptQueriesInProcessing(1);
  Conhecimento& c = teste::NovoConhecimento(cte_, 700);
  EXPECT_TRUE(cte_.Enviar(7, false, false));
  TCTeRetRecepcao& r = cte_.WebServices().Retorno();
  EXPECT_EQ(r.cStat, 100);
  EXPECT_FALSE(r.Protocolo.empty());
  EXPECT_EQ(r.ChaveCTe, c.NumID());
  EXPECT_TRUE(c.Confirmado());
  EXPECT_EQ(peer_->RequestsTo("CteRetRecepcao").size(), 2u);
  EXPECT_NE(peer_->RequestsTo("CteRecepcao")[0].Body.find("<cteCabecMsg"), std::string::npos);
}

TEST_F(ComponenteCTe300, LoteQueNaoSaiDoProcessamento) {
  peer_->SetReceiptQueriesInProcessing(3);
  teste::NovoConhecimento(cte_, 701);
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_NE(teste::Erro([&] { cte_.Enviar(8, false, false); }), "(nenhum erro)");
  const auto decorrido = std::chrono::steady_clock::now() - inicio;
  // Three requests, two pauses of at least 1000 ms (the interval's floor).
  EXPECT_EQ(peer_->RequestsTo("CteRetRecepcao").size(), 3u);
  EXPECT_GE(decorrido, std::chrono::milliseconds(2000));
  EXPECT_EQ(cte_.WebServices().Retorno().cStat, 105);
}

TEST_F(ComponenteCTe300, ReciboConsultadoUmaVezSemTocarNosConhecimentos) {
  // The send gives up after its three queries, the batch still in processing.
  peer_->SetReceiptQueriesInProcessing(3);
  Conhecimento& c = teste::NovoConhecimento(cte_, 710);
  EXPECT_NE(teste::Erro([&] { cte_.Enviar(9, false, false); }), "(nenhum erro)");
  const std::string nRec = cte_.WebServices().Enviar().Recibo();
  ASSERT_FALSE(nRec.empty());
  const size_t antes = peer_->RequestsTo("CteRetRecepcao").size();
  const struct {
    const char* nome;
    std::string recibo;
    bool processado;
    int cStat;
  } casos[] = {{"processado", nRec, true, 104}, {"desconhecido", "359999999999999", false, 106}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TCTeRecibo& r = cte_.WebServices().Recibo();
    r.Clear();
    r.SetRecibo(caso.recibo);
    EXPECT_EQ(r.Executar(), caso.processado) << r.Msg();
    EXPECT_EQ(r.cStat, caso.cStat);
    EXPECT_EQ(r.CTeRetorno().ProtDFe.Count(), caso.processado ? 1 : 0);
    if (caso.processado) {
      EXPECT_EQ(r.CTeRetorno().ProtDFe.Items(0).chDFe, c.NumID());
      EXPECT_EQ(r.CTeRetorno().ProtDFe.Items(0).cStat, 100);
    }
    // One query, and the loaded CT-e keeps what it had.
    EXPECT_EQ(peer_->RequestsTo("CteRetRecepcao").size(), antes + (&caso - casos) + 1);
    EXPECT_FALSE(c.Confirmado());
    EXPECT_TRUE(c.CTe().procCTe.nProt.empty());
  }
}

TEST_F(ComponenteCTe300, LoteAcimaDe512000CaracteresNaoSai) {
  // Many NF-e a CT-e: each document is some 80 Kbytes of batch message.
  auto carregar = [&](int documentos) {
    cte_.Conhecimentos().Clear();
    for (int d = 0; d < documentos; ++d) {
      Conhecimento& c = teste::NovoConhecimento(cte_, 720 + d);
      c.CTe().infCTeNorm.infDoc.infNFe.Clear();
      for (int i = 0; i < 990; ++i) {
        std::string k43 = "352501112223330001815500100" + rtl::IntToStrZero(d * 1000 + i + 1, 8) + "10000000";
        bool ok = false;
        c.CTe().infCTeNorm.infDoc.infNFe.New().chave = k43 + std::to_string(dfe::CalcularDigitoChave(k43, ok));
      }
    }
  };
  carregar(7);
  const std::string erro = teste::Erro([&] { cte_.Enviar(11, false, false); });
  EXPECT_EQ(erro.rfind("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ", 0), 0u) << erro;
  const int kbytes = std::atoi(erro.substr(erro.rfind(": ") + 2).c_str());
  EXPECT_GT(kbytes, 500);
  EXPECT_EQ(erro.substr(erro.size() - 7), " Kbytes");
  EXPECT_TRUE(peer_->RequestsTo("CteRecepcao").empty());
  // Under the limit the same documents go.
  carregar(5);
  EXPECT_TRUE(cte_.Enviar(12, false, false));
  EXPECT_EQ(peer_->RequestsTo("CteRecepcao").size(), 1u);
}

TEST_F(ComponenteCTe300, InutilizacaoGravaOProcessado) {
  cte_.Configuracoes().Arquivos().SetSalvar(true);
  EXPECT_TRUE(cte_.Inutilizar("12.345.678/0001-95", "Numeracao pulada por erro do sistema", 2026, 1, 10, 12));
  TCTeInutilizacao& i = cte_.WebServices().Inutilizacao();
  EXPECT_EQ(i.cStat, 102);
  EXPECT_FALSE(i.Protocolo.empty());
  ASSERT_TRUE(rtl::FileExists(i.NomeArquivo));
  EXPECT_EQ(rtl::ExtractFileName(i.NomeArquivo), dfe::ChaveSemPrefixo(i.ID) + "-procInutCTe.xml");
  EXPECT_NE(qvtest::ReadFile(i.NomeArquivo).find("<nCTFin>12</nCTFin>"), std::string::npos);

  cte_.Configuracoes().Geral().SetVersaoDF(ve400);
  EXPECT_EQ(teste::Erro([&] { cte_.Inutilizar("12345678000195", "Numeracao pulada por erro do sistema", 2026, 1, 10, 12); }),
            "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
}

}  // namespace
}  // namespace cte

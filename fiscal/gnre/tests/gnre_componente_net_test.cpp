// The GNRE component against the local portal (tests/peers/gnre_peer.h) over HTTPS with the
// test PKI's client certificate: a batch from guide models to stored and printed returned
// guides, the waits and retries of the result, the monitor's receipt query and the state
// configuration. Every request the component sent is judged by xmllint in the peer; the
// replies it read are judged here against their official schemas.
#include "fiscal/gnre/gnre.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/guias.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/model/gnre.h"
#include "fiscal/gnre/print/gnre_guia_rl.h"
#include "fiscal/gnre/tests/gnre_teste.h"
#include "fiscal/gnre/ws/config_uf.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "fiscal/gnre/ws/lote_gnre.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/gnre_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace gnre {
namespace {

using teste::Erro;

class ImpressoraContador : public TRUViGNREGuiaClass {
public:
  int impressoes = 0;
  int guias = 0;
  void ImprimirGuia(const TGNRERetorno*) override {
    ++impressoes;
    guias = RUViGNRE()->GuiasRetorno().Count();
  }
};

class ComponenteGNRE : public ::testing::Test {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    peer_ = std::make_unique<qvtest::TGnrePeer>();
    TConfiguracoesGNRE& c = gnre_.Configuracoes();
    c.Geral().SetSSLLib(dfe::libOpenSSL);
    c.Geral().SetVersaoDF(ve200);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    gnre_.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    c.WebServices().SetUF("MT");  // the portal serves every state from section PE
    c.WebServices().SetAmbiente(dfe::taHomologacao);
    c.WebServices().SetTimeOut(20000);
    c.WebServices().Params().SetText(peer_->ServicosIni());
    gnre_.CarregarIniServicos(false);
    c.Arquivos().SetPathSchemas(teste::PastaSchemasGNRE());
    c.Arquivos().SetPathSalvar(tmp_.Path() + "/salvar");
    c.Arquivos().SetPathGNRE(tmp_.Path() + "/gnre");
    gnre_.WebServices().Retorno().SetDormir([this](uint32_t ms) { esperas_.push_back(ms); });
  }

  void TearDown() override {
    if (!peer_) return;
    for (const qvtest::TGnreRequest& r : peer_->Requests())
      EXPECT_TRUE(r.Valid) << r.Service << ": " << r.Detail << "\n" << r.Message;
  }

  Guia& NovaGuia(const std::string& identificador) {
    Guia& g = gnre_.Guias().Add();
    g.GNRE() = teste::GuiaCompleta();
    g.GNRE().c42_identificadorGuia = identificador;
    return g;
  }

  std::vector<qvtest::TGnreRequest> Pedidos(const std::string& servico) const {
    std::vector<qvtest::TGnreRequest> r;
    for (const qvtest::TGnreRequest& p : peer_->Requests())
      if (p.Service == servico) r.push_back(p);
    return r;
  }

  qvtest::TTempDir tmp_;
  std::unique_ptr<qvtest::TGnrePeer> peer_;
  TRUViGNRE gnre_;
  std::vector<uint32_t> esperas_;
};

TEST_F(ComponenteGNRE, LoteDeDuasGuiasAteAsGuiasRetornadasImpressas) {
  ImpressoraContador impressora;
  gnre_.SetGNREGuia(&impressora);
  NovaGuia("000001");
  NovaGuia("000002");
  EXPECT_TRUE(gnre_.Enviar(true));
  EXPECT_EQ(gnre_.Status(), stGNREIdle);

  const auto lote = Pedidos("GnreLoteRecepcao");
  ASSERT_EQ(lote.size(), 1u);
  EXPECT_EQ(lote[0].Action, "http://www.gnre.pe.gov.br/webservice/GnreLoteRecepcao");
  EXPECT_NE(lote[0].Header.find("<versaoDados>2.00</versaoDados>"), std::string::npos);
  EXPECT_NE(lote[0].Message.find("<TLote_GNRE versao=\"2.00\" xmlns=\"http://www.gnre.pe.gov.br\"><guias>"
                                 "<TDadosGNRE versao=\"2.00\">"),
            std::string::npos);
  const auto resultado = Pedidos("GnreResultadoLote");
  ASSERT_EQ(resultado.size(), 1u);
  EXPECT_NE(resultado[0].Message.find("<numeroRecibo>1234567890</numeroRecibo>"), std::string::npos);

  // The replies read, against their schemas (the result with the PIX and PDF elements this
  // schema release does not know taken out).
  const teste::TVeredito recibo =
      teste::ValidarSchema(gnre_.WebServices().Enviar().RetWS(), "lote_gnre_recibo_v1.00.xsd");
  EXPECT_TRUE(recibo.valido) << recibo.mensagens;
  std::string r402 = gnre_.WebServices().Retorno().RetWS();
  for (const char* tag : {"ns1:qrcodePayload", "ns1:pdfGuias"}) {
    const std::size_t p = r402.find(std::string("<") + tag + ">");
    const std::size_t q = r402.find(std::string("</") + tag + ">");
    ASSERT_NE(p, std::string::npos);
    r402.erase(p, q + std::string(tag).size() + 3 - p);
  }
  const teste::TVeredito result = teste::ValidarSchema(r402, "lote_gnre_result_v2.00.xsd");
  EXPECT_TRUE(result.valido) << result.mensagens;

  // Two returned guides stored by their control numbers, the batch's PDF by the first.
  std::vector<std::string> xmls, pdfs;
  for (const std::string& f : rtl::FindFiles(tmp_.Path() + "/gnre", "*-guia.xml", true)) xmls.push_back(rtl::ExtractFileName(f));
  for (const std::string& f : rtl::FindFiles(tmp_.Path() + "/gnre", "*-guias.pdf", true)) pdfs.push_back(rtl::ExtractFileName(f));
  std::sort(xmls.begin(), xmls.end());
  EXPECT_EQ(xmls, (std::vector<std::string>{"2024000000000001-guia.xml", "2024000000000002-guia.xml"}));
  ASSERT_EQ(pdfs, (std::vector<std::string>{"2024000000000001-guias.pdf"}));
  EXPECT_TRUE(rtl::StartsStr("%PDF-1.4", qvtest::ReadFile(rtl::FindFiles(tmp_.Path() + "/gnre", "*-guias.pdf", true)[0])));

  // Kept for printing, and printed once.
  ASSERT_EQ(gnre_.GuiasRetorno().Count(), 2);
  EXPECT_EQ(gnre_.GuiasRetorno().Items(0).GNRE.NumeroControle, "2024000000000001");
  EXPECT_EQ(impressora.impressoes, 1);
  EXPECT_EQ(impressora.guias, 2);

  // A stored returned guide loads back as one guide.
  TGuiasRetorno& lista = gnre_.GuiasRetorno();
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromFile(gnre_.WebServices().Retorno().GNRERetorno().resGuia.Items(1).NomeArq));
  ASSERT_EQ(lista.Count(), 1);
  EXPECT_EQ(lista.Items(0).GNRE.NumeroControle, "2024000000000002");
}

// Layout 1.00: the result's guide line stored as text and kept as a returned guide.
TEST_F(ComponenteGNRE, LoteDaVersao1GuardaOTextoDaGuia) {
  TConfiguracoesGNRE& c = gnre_.Configuracoes();
  c.Geral().SetVersaoDF(ve100);
  c.Arquivos().SetSalvarTXT(true);
  c.Arquivos().SetPathArqTXT(tmp_.Path() + "/txt");
  Guia& g = NovaGuia("000009");
  g.GNRE().ValorFECP = g.GNRE().TotalFECP = g.GNRE().MultaICMS = g.GNRE().MultaFECP =
      g.GNRE().JurosICMS = g.GNRE().JurosFECP = g.GNRE().AtualMonetICMS =
          g.GNRE().AtualMonetFECP = rtl::Currency();
  EXPECT_TRUE(gnre_.Enviar(false));
  const auto lote = Pedidos("GnreLoteRecepcao");
  ASSERT_EQ(lote.size(), 1u);
  EXPECT_NE(lote[0].Header.find("<versaoDados>1.00</versaoDados>"), std::string::npos);
  const teste::TVeredito v =
      teste::ValidarSchema(gnre_.WebServices().Retorno().RetWS(), "lote_gnre_result_v1.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;

  const std::string txt =
      tmp_.Path() + "/txt/858000000015020000123452678901234567890123456789-guia.txt";
  ASSERT_TRUE(rtl::FileExists(txt));
  EXPECT_EQ(qvtest::ReadFile(txt).size(), 1226u);  // the line and CR LF
  ASSERT_EQ(gnre_.GuiasRetorno().Count(), 1);
  const TGNRERetorno& r = gnre_.GuiasRetorno().Items(0).GNRE;
  EXPECT_EQ(r.ValorPrincipal, rtl::Currency(123.45));
  EXPECT_EQ(r.DocEmitente, teste::kCNPJCertificado);
  EXPECT_EQ(r.InfoCabec.NumeroProtocoloLote, "0000000123");
  EXPECT_EQ(gnre_.GuiasRetorno().Items(0).NomeArq, txt);
  EXPECT_EQ(gnre_.WebServices().Retorno().GNRERetorno().resRejeicaoGuia.Count(), 1);
}

TEST_F(ComponenteGNRE, ResultadoEmProcessamentoEsgotaAsTentativas) {
  gnre_.Configuracoes().WebServices().SetTentativas(5);
  gnre_.Configuracoes().WebServices().SetIntervaloTentativas(200);
  gnre_.Configuracoes().WebServices().SetAguardarConsultaRet(0);
  peer_->SetResultsInProcessing(100);
  NovaGuia("000001");
  EXPECT_EQ(Erro([&] { gnre_.Enviar(false); }), "Lote em Processamento");
  EXPECT_EQ(Pedidos("GnreResultadoLote").size(), 6u);
  EXPECT_EQ(esperas_, (std::vector<uint32_t>(5, 1000)));
  EXPECT_EQ(gnre_.WebServices().Retorno().codigo(), 401);
  EXPECT_EQ(gnre_.Status(), stGNREIdle);

  // The wait before the first query: the larger of the setting and the estimate.
  esperas_.clear();
  peer_->SetResultsInProcessing(1);
  gnre_.Configuracoes().WebServices().SetIntervaloTentativas(1500);
  gnre_.Configuracoes().WebServices().SetAguardarConsultaRet(300);
  gnre_.WebServices().Retorno().SettempoEstimadoProc(700);
  gnre_.WebServices().Retorno().SetnumeroRecibo("1234567890");
  EXPECT_TRUE(gnre_.WebServices().Retorno().Executar());
  EXPECT_EQ(esperas_, (std::vector<uint32_t>{700, 1500}));
}

TEST_F(ComponenteGNRE, RecepcaoSemReciboFalha) {
  peer_->OmitNextReceipt();
  NovaGuia("000001");
  EXPECT_EQ(Erro([&] { gnre_.Enviar(false); }),
            "Lote recebido sem número de recibo: Lote recebido com Sucesso");
  EXPECT_TRUE(Pedidos("GnreResultadoLote").empty());
}

// The monitor's receipt query: an empty guide list, the receipt, the request run directly.
TEST_F(ComponenteGNRE, ConsultaDoReciboComListaVazia) {
  gnre_.Guias().Clear();
  gnre_.WebServices().Retorno().SetnumeroRecibo("1234567890");
  EXPECT_TRUE(gnre_.WebServices().Retorno().Executar());
  EXPECT_EQ(gnre_.WebServices().Retorno().codigo(), 402);
  EXPECT_EQ(gnre_.WebServices().Retorno().descricao(), "Lote processado com sucesso");
  EXPECT_EQ(gnre_.GuiasRetorno().Count(), 2);
  EXPECT_EQ(rtl::FindFiles(tmp_.Path() + "/gnre", "*-guia.xml", true).size(), 2u);

  EXPECT_TRUE(gnre_.ConsultarResultadoLote("1234567890"));
  EXPECT_EQ(gnre_.WebServices().Recibo().codigo(), 402);
  peer_->SetResultsInProcessing(1);
  EXPECT_EQ(Erro([&] { gnre_.ConsultarResultadoLote("1234567890"); }), "Lote em Processamento");
}

TEST_F(ComponenteGNRE, ConfiguracaoDaUF) {
  TGNREConsultaUF& c = gnre_.WebServices().ConsultaUF();
  c.Uf = "SP";
  c.receita = 100056;
  EXPECT_TRUE(c.Executar());
  EXPECT_EQ(c.codigo(), 450);
  EXPECT_EQ(c.exigeReceita, "S");
  EXPECT_EQ(c.exigeProduto, "S");
  EXPECT_EQ(c.GNRERetorno().InfReceita().retReceita.Count(), 1);
  const teste::TVeredito v = teste::ValidarSchema(c.RetWS(), "config_uf_v1.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;
  const auto pedidos = Pedidos("GnreConfigUF");
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_NE(pedidos[0].Message.find("<receita  courier=\"N\" >100056</receita>"), std::string::npos);
}

TEST_F(ComponenteGNRE, EnvelopeDoChamador) {
  EXPECT_EQ(gnre_.WebServices().EnvioWebService(), nullptr);
  gnre_.WebServices().SetEnvioWebService(std::make_unique<TGNREEnvioWebService>(gnre_));
  TGNREEnvioWebService& e = *gnre_.WebServices().EnvioWebService();
  e.XMLEnvio = "<TConsultaConfigUf xmlns=\"http://www.gnre.pe.gov.br\"><ambiente>2</ambiente>"
               "<uf>SP</uf></TConsultaConfigUf>";
  EXPECT_EQ(Erro([&] { e.Executar(); }), "URL não definida para: TGNREEnvioWebService");
  e.URLEnvio = peer_->Url("/gnreWS/services/GnreConfigUF");
  EXPECT_EQ(Erro([&] { e.Executar(); }), "Servico não definido para: TGNREEnvioWebService");
  e.SoapActionEnvio = "http://www.gnre.pe.gov.br/webservice/GnreConfigUF";
  EXPECT_TRUE(e.Executar());
  EXPECT_EQ(e.Versao(), "");  // the message carries no versao
  EXPECT_NE(e.RetWS().find("<ns1:codigo>450</ns1:codigo>"), std::string::npos) << e.RetWS();
  EXPECT_EQ(gnre_.Status(), stGNREIdle);
}

TEST_F(ComponenteGNRE, LimiteDeTamanhoDoLote) {
  const std::string envoltorio = "<TLote_GNRE versao=\"2.00\" xmlns=\"http://www.gnre.pe.gov.br\"><guias></guias></TLote_GNRE>";
  Guia& g = NovaGuia("000001");
  const std::string base = "<TDadosGNRE versao=\"2.00\">";
  g.SetXMLAssinado(base + std::string(307201 - envoltorio.size() - base.size(), 'x'));
  EXPECT_EQ(Erro([&] { gnre_.WebServices().Enviar().Executar(); }),
            "Tamanho do XML de Dados superior a 300 Kbytes. Tamanho atual: 300 Kbytes");
  EXPECT_TRUE(peer_->Requests().empty());
  g.SetXMLAssinado(base + std::string(307200 - envoltorio.size() - base.size(), 'x'));
  EXPECT_NE(Erro([&] { gnre_.WebServices().Enviar().Executar(); }),
            "Tamanho do XML de Dados superior a 300 Kbytes. Tamanho atual: 300 Kbytes");
  ASSERT_EQ(peer_->Requests().size(), 1u);  // sent (and refused by its schema)
  EXPECT_EQ(peer_->Requests()[0].Message.size(), 307200u);
  peer_.reset();  // that refusal was the point
}

}  // namespace
}  // namespace gnre

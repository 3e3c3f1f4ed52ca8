// The DSF municipalities' ABRASF 2.03 variants on the local peer: the services INI row makes
// each class; the lot, the range query and (ISSDSF203) the cancellation are pinned against the
// reviewed goldens and their signatures verified by xmlsec1; the answers are read after each
// variant's clean-up.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "fiscal/nfse/providers/issdsf_abrasf.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

// The request as its golden pins it: method, path and headers in a comment, then the body.
std::string PedidoDSF203(const qvtest::TPeerRequest& q) {
  return "<!-- " + q.Method + " " + q.Path + " SOAPAction=[" + q.Header("SOAPAction") +
         "] Content-Type=[" + q.Header("Content-Type") + "] -->\n" + q.Body;
}

struct TVarianteDSF203 {
  const char* provedor;
  const char* sufixo;
  std::type_index classe;
  const char* aliquota;
};

const TVarianteDSF203 kVariantesDSF203[] = {
    {"ISSDSF", "issdsf203", typeid(TRUViNFSeProviderISSDSF203), "<Aliquota>5.0000</Aliquota>"},
    {"ISSCampinas", "isscampinas203", typeid(TRUViNFSeProviderISSCampinas203),
     "<Aliquota>5.00</Aliquota>"},
};

struct TCenarioDSF203 {
  explicit TCenarioDSF203(const std::string& provedor) {
    MunicipioABRASF(t, provedor, "2.03", peer.Url());
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R/>"));
  }
  TPeerABRASF peer;
  TCenarioPipeline t;
};

const std::vector<std::string> kIdsDSF203 = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                             "InfPedidoCancelamento"};

// Each variant: its class, the message unchanged in "nfse:<operation>" with an empty SOAP
// action, no namespace on the message root, its aliquot format, every signature valid.
TEST(ProvedoresDSF203, LoteEConsultaPorFaixa) {
  for (const TVarianteDSF203& v : kVariantesDSF203) {
    SCOPED_TRACE(v.provedor);
    TCenarioDSF203 c(v.provedor);
    IRUViNFSeXProvider& prov = *c.t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(prov)), v.classe);

    c.t.Notas(1);
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = c.t.nfse.WebService().Emite;
    ASSERT_EQ(c.peer.Pedidos().size(), 1u);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    ConferirFixture(std::string(v.sufixo) + "-lote.xml", PedidoDSF203(q), kGoldensProvedores);
    EXPECT_NE(q.Body.find("<nfse:RecepcionarLoteRps><EnviarLoteRpsEnvio>"), std::string::npos)
        << q.Body;
    EXPECT_NE(e.ArquivoEnvio.find(v.aliquota), std::string::npos) << e.ArquivoEnvio;
    const TResultado a = VerificarAssinaturaIds(e.ArquivoEnvio, kIdsDSF203);
    EXPECT_TRUE(a.ok) << a.saida << "\n" << e.ArquivoEnvio;

    c.t.nfse.ConsultarNFSePorFaixa("1", "2");
    const TNFSeConsultaNFSeResponse& f = c.t.nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(c.peer.Pedidos().size(), 2u);
    ConferirFixture(std::string(v.sufixo) + "-faixa.xml", PedidoDSF203(c.peer.Ultimo()),
                    kGoldensProvedores);
    EXPECT_EQ(f.ArquivoEnvio.rfind("<ConsultarNfseFaixaEnvio>", 0), 0u) << f.ArquivoEnvio;
    EXPECT_NE(f.ArquivoEnvio.find("<Signature"), std::string::npos) << f.ArquivoEnvio;
  }
}

// ISSDSF203's cancellation: neither the root nor InfPedidoCancelamento declares a namespace;
// the pedido's signature verifies.
TEST(ProvedoresDSF203, CancelamentoISSDSFSemNamespace) {
  TCenarioDSF203 c("ISSDSF");
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  inf.MotCancelamento = "Erro & <duplicidade>";
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(c.peer.Pedidos().size(), 1u);
  ConferirFixture("issdsf203-cancelamento.xml", PedidoDSF203(c.peer.Ultimo()),
                  kGoldensProvedores);
  EXPECT_EQ(r.ArquivoEnvio.rfind("<CancelarNfseEnvio><Pedido><InfPedidoCancelamento Id=", 0),
            0u)
      << r.ArquivoEnvio;
  const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsDSF203);
  EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
}

TEST(ProvedoresDSF203, LimparXMLISSDSF) {
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"<M>A&B &amp; C</M>", "<M>A&amp;B &amp; C</M>"},
      {"&lt;&gt;&apos;&quot;&amp;", "&lt;&gt;&apos;&quot;&amp;"},
      {"<M>a\fb\vc</M>", "<M>abc</M>"},
      {"&", "&amp;"},
      {"&#233;", "&amp;#233;"},
  };
  for (const auto& c : casos) EXPECT_EQ(LimparXMLISSDSF203(c.entrada), c.saida) << c.entrada;
  EXPECT_EQ(LimparXMLISSDSF203(std::string("a\0b", 3)), "ab");
}

// The answers: ISSDSF203 reads a message with a bare "&" and a form feed; ISSCampinas203
// reads a prefixed answer.
TEST(ProvedoresDSF203, RespostasLidas) {
  {
    TCenarioDSF203 c("ISSDSF");
    c.peer.Responder(Envelope(
        "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
        "<ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo>"
        "<Mensagem>Razao A&B &amp; C\f</Mensagem><Correcao>Ver</Correcao></MensagemRetorno>"
        "</ListaMensagemRetorno></EnviarLoteRpsResposta>"));
    c.t.Notas(1);
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1) << r.XmlRetorno();
    EXPECT_EQ(r.Erros.Items(0).Codigo, "E160");
    EXPECT_EQ(r.Erros.Items(0).Descricao, "Razao A&B & C");
  }
  {
    TCenarioDSF203 c("ISSCampinas");
    c.peer.Responder(Envelope(
        "<ns3:EnviarLoteRpsResposta xmlns:ns3=\"http://www.abrasf.org.br/nfse.xsd\">"
        "<ns3:NumeroLote>5</ns3:NumeroLote><ns3:Protocolo>CP-42</ns3:Protocolo>"
        "</ns3:EnviarLoteRpsResposta>"));
    c.t.Notas(1);
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(r.Erros.Count(), 0) << r.XmlRetorno();
    EXPECT_EQ(r.Protocolo, "CP-42") << r.ArquivoRetorno;
  }
}

}  // namespace
}  // namespace nfse::teste

// IPM's ABRASF 2.04 service: the ABRASF message valid for the official 2.04 schema, then
// re-wrapped in IPM's operation element with "EnvioTeste" in homologation, IPM's actions and
// Basic header; JSON answers as ABRASF messages; "indFinal" 2 for a non-final consumer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "fiscal/nfse/providers/ipm_abrasf.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/encoding.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

// The municipality on IPM 2.04 with the stand-in schema "nfse_rt.xsd" (the official ABRASF
// 2.04 schema included) so that the pipeline validates every message before wrapping.
struct TCenarioIPM204 {
  TCenarioIPM204() {
    MunicipioABRASF(t, "IPM", "2.04", peer.Url());
    if (!qvtest::SchemasDir().empty()) {
      std::filesystem::create_directories(t.pasta.File("xsd"));
      qvtest::WriteFile(
          t.pasta.File("xsd/nfse_rt.xsd"),
          "<?xml version=\"1.0\"?><xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
          "targetNamespace=\"http://www.abrasf.org.br/nfse.xsd\" elementFormDefault=\"qualified\">"
          "<xsd:include schemaLocation=\"" + qvtest::SchemasDir() +
              "/nfse-abrasf/2.04/nfse_v2-04.xsd\"/></xsd:schema>");
      t.nfse.Configuracoes().Arquivos().SetPathSchemas(t.pasta.File("xsd") + "/");
    }
  }
  TPeerABRASF peer;
  TCenarioPipeline t;
};

TEST(IPM204, EmissaoEmHomologacaoReembrulhada) {
  QV_REQUIRE_SCHEMAS();
  TCenarioIPM204 c;
  ASSERT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderIPM204));
  c.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  c.t.Notas(1);
  c.peer.Responder(Envelope("<GerarNfseResponse><return><GerarNfseResposta>"
                            "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo>"
                            "<Mensagem>RPS já informado</Mensagem></MensagemRetorno>"
                            "</ListaMensagemRetorno></GerarNfseResposta></return>"
                            "</GerarNfseResponse>"));
  c.t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E10") << r.Erros.Items(0).Descricao;
  // The pipeline validated the ABRASF message; the outside judge agrees.
  const TResultado v = ValidarSchema(r.ArquivoEnvio, "2.04", "nfse_v2-04.xsd");
  EXPECT_TRUE(v.ok) << v.saida;
  ConferirFixture("ipm204-gerarnfse.xml", r.ArquivoEnvio, kGoldensProvedores);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsFornecedor) + "#GerarNfseEnvio");
  EXPECT_NE(q.Body.find("<net:GerarNfseEnvio><EnvioTeste>1</EnvioTeste><Rps"), std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find(std::string("xmlns:net=\"") + kNsFornecedor + "\""), std::string::npos);
  EXPECT_EQ(q.Body.find("GerarNfseEnvio xmlns"), std::string::npos) << q.Body;
  EXPECT_EQ(q.Header("Authorization"), "Basic " + rtl::EncodeBase64("usuario:" + std::string(kSenhaWS)));
  const TResultado x = XmlBemFormado(q.Body);
  EXPECT_TRUE(x.ok) << x.saida;
}

TEST(IPM204, ConsultaSemEnvioTesteERespostaJson) {
  TCenarioIPM204 c;
  dynamic_cast<TRUViNFSeXProvider&>(*c.t.nfse.Provider()).ConfigSchemas().Validar = false;
  c.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  c.peer.Responder("{\"retorno\":{\"code\":\"E45\",\"msg\":\"Protocolo inexistente\"}}");
  c.t.nfse.ConsultarLoteRps("P1");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsFornecedor) + "#ConsultarLoteRpsEnvio");
  EXPECT_NE(q.Body.find("<net:ConsultarLoteRpsEnvio><Prestador>"), std::string::npos) << q.Body;
  EXPECT_EQ(q.Body.find("EnvioTeste"), std::string::npos);
  EXPECT_EQ(q.Target, "/ws");
  ASSERT_GE(r.Erros.Count(), 1) << r.ArquivoRetorno;
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E45");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Protocolo inexistente");
}

TEST(IPM204, ConsumidorNaoFinalEscreveDois) {
  TCenarioIPM204 c;
  TNFSe n = NotaRps();
  n.IBSCBS.indFinal = ifNao;
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  const std::size_t i = xml.find("<indFinal>");
  ASSERT_NE(i, std::string::npos) << xml;
  EXPECT_EQ(xml.substr(i, 22), "<indFinal>2</indFinal>") << xml;
}

TEST(IPM204, ConteudoDoPedidoComPrefixo) {
  EXPECT_EQ(TRUViNFSeXWebserviceIPM204::ConteudoDoPedido(
                "<p:gerarnfseenvio xmlns:p=\"x\"><p:Rps>1</p:Rps></p:gerarnfseenvio>",
                "GerarNfseEnvio"),
            "<p:Rps>1</p:Rps>");
  EXPECT_EQ(TRUViNFSeXWebserviceIPM204::ConteudoDoPedido("<Outro/>", "GerarNfseEnvio"), "");
}

}  // namespace
}  // namespace nfse::teste

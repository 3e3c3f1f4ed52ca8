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

// A CompNfse as IPM returns it: its Nfse inside an "item".
std::string CompComItem(const std::string& numero, const std::string& rps) {
  return "<CompNfse><item><Nfse versao=\"2.04\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
         "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><DataEmissao>"
         "2025-03-08T10:11:12</DataEmissao><LinkAutenticidade>https://ipm.exemplo/v?n=" + numero +
         "&amp;c=CV" + numero + "</LinkAutenticidade><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" + rps +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
         "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></item>"
         "</CompNfse>";
}

// The emission, lot and range answers find the Nfse inside each CompNfse's "item": the
// note of that RPS number receives it, the answer stays as it came.
TEST(IPM204, NotasDentroDeItem) {
  TCenarioIPM204 c;
  dynamic_cast<TRUViNFSeXProvider&>(*c.t.nfse.Provider()).ConfigSchemas().Validar = false;
  c.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  c.t.Notas(2);
  c.peer.Responder(Envelope("<EnviarLoteRpsSincronoResponse><return>"
                            "<EnviarLoteRpsSincronoResposta><Protocolo>P1</Protocolo><ListaNfse>" +
                            CompComItem("101", "2") + "</ListaNfse></EnviarLoteRpsSincronoResposta>"
                            "</return></EnviarLoteRpsSincronoResponse>"));
  c.t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& e = c.t.nfse.WebService().Emite;
  ASSERT_EQ(e.Erros.Count(), 0) << e.Erros.Items(0).Codigo << " " << e.Erros.Items(0).Descricao;
  EXPECT_EQ(e.NumeroNota, "101");
  EXPECT_EQ(e.CodigoVerificacao, "CV101");
  EXPECT_EQ(e.Link, "https://ipm.exemplo/v?n=101&c=CV101");
  EXPECT_NE(e.ArquivoRetorno.find("<item>"), std::string::npos);
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas.FindByRps("2")->NFSe().Numero, "101");
  EXPECT_TRUE(notas.FindByRps("1")->XmlNfse().empty());

  c.peer.Responder(Envelope("<ConsultarLoteRpsResponse><return><ConsultarLoteRpsResposta>"
                            "<Situacao>4</Situacao><ListaNfse>" + CompComItem("102", "1") +
                            "</ListaNfse></ConsultarLoteRpsResposta></return>"
                            "</ConsultarLoteRpsResponse>"));
  c.t.nfse.ConsultarLoteRps("P1");
  const TNFSeConsultaLoteRpsResponse& l = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Erros.Count(), 0) << l.Erros.Items(0).Codigo << " " << l.Erros.Items(0).Descricao;
  EXPECT_EQ(l.Situacao, "4");
  EXPECT_EQ(l.NumeroNota, "102");
  EXPECT_EQ(notas.FindByRps("1")->NFSe().Numero, "102");

  c.peer.Responder(Envelope("<ConsultarNfseFaixaResponse><return><ConsultarNfseFaixaResposta>"
                            "<ListaNfse>" + CompComItem("201", "7") + CompComItem("202", "8") +
                            "</ListaNfse></ConsultarNfseFaixaResposta></return>"
                            "</ConsultarNfseFaixaResponse>"));
  c.t.nfse.ConsultarNFSePorFaixa("201", "202");
  const TNFSeConsultaNFSeResponse& f = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(f.Erros.Count(), 0) << f.Erros.Items(0).Codigo << " " << f.Erros.Items(0).Descricao;
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas.Items(0).NFSe().Numero, "201");
  EXPECT_EQ(notas.Items(1).NFSe().Numero, "202");
  EXPECT_EQ(f.Resumos.Count(), 2);
}

// A stored CompNfse with its item reads as the note.
TEST(IPM204, LeitorAchaANotaNoItem) {
  TCenarioIPM204 c;
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(CompComItem("301", "9"), n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "301");
  EXPECT_EQ(n.CodigoVerificacao, "CV301");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "9");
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

// The computed IBS/CBS group closes "Servico" only when the note carries a base, a reducer
// or an incidence locality; its decimals take the ABRASF point.
TEST(IPM204, GrupoIBSCBSNoServico) {
  TCenarioIPM204 c;
  TNFSe n = NotaRps();
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(xml.find("<IBSCBS><pRedutor>"), std::string::npos) << xml;
  n.infNFSe.IBSCBS.valores.vBC = 1500;
  n.infNFSe.IBSCBS.cLocalidadeIncid = 3550308;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  const std::size_t i = xml.find("<IBSCBS><pRedutor>");
  ASSERT_NE(i, std::string::npos) << xml;
  EXPECT_LT(xml.find("<Servico>"), i);
  EXPECT_LT(i, xml.find("</Servico>"));
  EXPECT_NE(xml.find("<cLocalidadeIncid>3550308</cLocalidadeIncid><valores><vBC>1500.00</vBC>", i),
            std::string::npos)
      << xml.substr(i, 400);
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

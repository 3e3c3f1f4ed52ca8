// Equiplano on the local peer (client certificate required): the six signed "es" requests
// escaped in their RPC operations and checked by xmlsec1, the recorded answers read into
// errors, summaries and notes rebuilt as compNfse, and the rps written and read back.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/equiplano_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kServicoEQ = "http://ws.equiplano.exemplo";
constexpr const char* kDocumentosEQ = "http://ws.equiplano.exemplo/esnfs";

struct TCenarioEQ : TCenarioSoap {
  TCenarioEQ()
      : TCenarioSoap("Equiplano", "1.00",
                     std::string("ProNameSpace=") + kServicoEQ + "\r\nHomNameSpace=" + kServicoEQ +
                         "\r\n",
                     "CodigoCidade:77") {
    for (const char* raiz : {"enviarLoteRpsEnvio", "esConsultarSituacaoLoteRpsEnvio",
                             "esConsultarLoteRpsEnvio", "esConsultarNfsePorRpsEnvio",
                             "esConsultarNfseEnvio", "esCancelarNfseEnvio"})
      StandIn(std::string(raiz == std::string("enviarLoteRpsEnvio") ? "esRecepcionarLoteRpsEnvio"
                                                                     : raiz) +
                  "_v01.xsd",
              raiz, kDocumentosEQ);
  }
  TRUViNFSeProviderEquiplano& Provedor() {
    return dynamic_cast<TRUViNFSeProviderEquiplano&>(*t.nfse.Provider());
  }
};

// The answer document escaped inside return, as the vendor sends it.
std::string RespostaEQ(const std::string& operacao, const std::string& doc) {
  return Envelope("<ns1:" + operacao + "Response xmlns:ns1=\"" + kServicoEQ + "\"><return>" +
                  EscaparValorXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc) +
                  "</return></ns1:" + operacao + "Response>");
}

TEST(Equiplano, CriadoPelaLinhaDoMunicipio) {
  TCenarioEQ c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderEquiplano));
}

TEST(Equiplano, ItemESubitemDoCodigo) {
  struct Caso {
    const char* codigo;
    int item, subItem;
    bool temSubItem;
  };
  const Caso casos[] = {{"14.01", 14, 1, true}, {"1401", 14, 1, true},  {"107", 1, 7, true},
                        {"14", 1, 4, true},     {"7.02", 7, 2, true},   {"14.015", 14, 1, true},
                        {"7", 7, 0, false},     {"", 0, 0, false},      {"abc", 0, 0, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.codigo);
    int item = -1, subItem = -1;
    EXPECT_EQ(TNFSeW_Equiplano::DividirCodigoServico(k.codigo, item, subItem), k.temSubItem);
    EXPECT_EQ(item, k.item);
    EXPECT_EQ(subItem, k.subItem);
  }
  // A code below 10 is written with sub-item 0 and an alert, not an exception.
  TCenarioEQ c;
  TNFSe n = NotaRps();
  n.Servico.ItemListaServico = "7";
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("<nrServicoItem>7</nrServicoItem><nrServicoSubItem>0</nrServicoSubItem>"),
            std::string::npos)
      << xml;
  EXPECT_NE(alertas.find("nrServicoSubItem"), std::string::npos) << alertas;
}

// The lot and the five other requests: each signed (xmlsec1 on the carried document), escaped
// ("&" first) as ser:xml beside ser:nrVersaoXml "1", the action "urn:" + the operation.
TEST(Equiplano, SeisMensagensAssinadas) {
  TCenarioEQ c;
  c.t.Notas(2);
  c.Nota(0).Servico.Discriminacao = "Peças & <mão de obra>";
  c.peer.Responder(RespostaEQ(
      "esRecepcionarLoteRps",
      "<esEnviarLoteRpsResposta><protocolo><nrProtocolo>PRT-9</nrProtocolo><dtRecebimento>"
      "2024-03-14T10:31:00</dtRecebimento></protocolo></esEnviarLoteRpsResposta>"));
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_EQ(r.Protocolo, "PRT-9");
  EXPECT_TRUE(r.Sucesso);
  const qvtest::TPeerRequest lote = c.peer.Ultimo();
  EXPECT_EQ(lote.Header("SOAPAction"), "urn:esRecepcionarLoteRps");
  EXPECT_NE(lote.Body.find("<ser:esRecepcionarLoteRps><ser:nrVersaoXml>1</ser:nrVersaoXml>"
                           "<ser:xml>&lt;"),
            std::string::npos)
      << lote.Body;
  ConferirFixture("equiplano-recepcionarloterps.xml", lote.Body, kGoldensProvedores);

  struct Pedido {
    const char* acao;
    std::function<void()> fazer;
  };
  TInfCancelamento canc;
  canc.NumeroNFSe = "901";
  canc.MotCancelamento = "Erro & <duplicidade>";
  const Pedido pedidos[] = {
      {"urn:esConsultarSituacaoLoteRps", [&] { c.t.nfse.ConsultarSituacao("PRT-9", "45"); }},
      {"urn:esConsultarLoteRps", [&] { c.t.nfse.ConsultarLoteRps("", "45"); }},
      {"urn:esConsultarNfsePorRps", [&] { c.t.nfse.ConsultarNFSePorRps("1", "B", "1"); }},
      {"urn:esConsultarNfse", [&] { c.t.nfse.ConsultarNFSePorNumero("901"); }},
      {"urn:esCancelarNfse", [&] { c.t.nfse.CancelarNFSe(canc); }},
  };
  for (const Pedido& p : pedidos) {
    SCOPED_TRACE(p.acao);
    c.peer.Responder(RespostaEQ("x", "<resposta><sucesso>true</sucesso></resposta>"));
    p.fazer();
    EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), p.acao);
  }
  const std::vector<qvtest::TPeerRequest> todos = c.peer.Pedidos();
  ASSERT_EQ(todos.size(), 6u);
  for (const qvtest::TPeerRequest& q : todos) {
    SCOPED_TRACE(q.Header("SOAPAction"));
    EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
    const std::string doc = PayloadEscapado(q.Body, "ser:xml");
    ASSERT_FALSE(doc.empty()) << q.Body;
    EXPECT_TRUE(XmlBemFormado(doc).ok) << doc;
    const TResultado s = VerificarAssinaturaIds(doc, {});
    EXPECT_TRUE(s.ok) << s.saida << doc;
    EXPECT_NE(doc.find("<idEntidade>77</idEntidade>"), std::string::npos) << doc;
  }
  const std::string porRps = PayloadEscapado(todos[3].Body, "ser:xml");
  EXPECT_NE(porRps.find("<rps><nrRps>1</nrRps><nrEmissorRps>1</nrEmissorRps></rps>"),
            std::string::npos)
      << porRps;
  EXPECT_NE(PayloadEscapado(todos[5].Body, "ser:xml")
                .find("<dsMotivoCancelamento>Erro &amp; &lt;duplicidade&gt;</dsMotivoCancelamento>"),
            std::string::npos);
  ConferirFixture("equiplano-cancelarnfse.xml", todos[5].Body, kGoldensProvedores);
}

// stLote by the vendor's table; a code outside it has no description. Without protocol and
// lot number, X101 and X111 and nothing sent.
TEST(Equiplano, SituacaoDoLote) {
  TCenarioEQ c;
  c.t.nfse.ConsultarSituacao("", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaSituacao.Erros),
            (std::vector<std::string>{"X101", "X111"}));
  EXPECT_TRUE(c.peer.Pedidos().empty());
  const std::pair<const char*, const char*> casos[] = {
      {"3", "Lote Processado com Aviso"}, {"4", "Lote Processado com Sucesso"},
      {"2", "Lote Processado com Erro"},  {"9", ""}};
  for (const auto& [codigo, descricao] : casos) {
    SCOPED_TRACE(codigo);
    c.peer.Responder(RespostaEQ("esConsultarSituacaoLoteRps",
                                std::string("<esConsultarSituacaoLoteRpsResposta><nrLoteRps>45"
                                            "</nrLoteRps><stLote>") +
                                    codigo + "</stLote></esConsultarSituacaoLoteRpsResposta>"));
    c.t.nfse.ConsultarSituacao("", "45");
    const TNFSeConsultaSituacaoResponse& r = c.t.nfse.WebService().ConsultaSituacao;
    EXPECT_EQ(r.Situacao, codigo);
    EXPECT_EQ(r.DescSituacao, descricao);
    EXPECT_NE(PayloadEscapado(c.peer.Ultimo().Body, "ser:xml").find("<nrLoteRps>45</nrLoteRps>"),
              std::string::npos);
  }
}

// One summary per listed NFS-e, every matching note filled with its compNfse; the errors of
// a mensagemRetorno without listaErros count too.
TEST(Equiplano, ConsultaDoLoteResumeCadaNfse) {
  TCenarioEQ c;
  c.t.Notas(3);
  for (int i = 0; i < 3; ++i) c.t.nfse.NotasFiscais().Items(i).GerarXML();
  std::string lista;
  for (const char* rps : {"9", "2", "3"})
    lista += std::string("<nfse><nrNfse>90") + rps + "</nrNfse><cdAutenticacao>AUT" + rps +
             "</cdAutenticacao><dtEmissaoNfs>2024-03-15T08:00:00</dtEmissaoNfs><nrRps>" + rps +
             "</nrRps><nrEmissorRps>1</nrEmissorRps></nfse>";
  c.peer.Responder(RespostaEQ("esConsultarLoteRps", "<esConsultarLoteRpsResposta><listaNfse>" +
                                                        lista +
                                                        "</listaNfse></esConsultarLoteRpsResposta>"));
  c.t.nfse.ConsultarLoteRps("PRT-9", "45");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_EQ(r.Resumos.Count(), 3);
  EXPECT_EQ(c.Nota(0).Numero, "");
  EXPECT_EQ(c.Nota(1).Numero, "902");
  EXPECT_EQ(c.Nota(2).Numero, "903");
  EXPECT_EQ(c.Nota(2).CodigoVerificacao, "AUT3");
  EXPECT_EQ(c.Nota(2).Tomador.RazaoSocial, "Cliente Exemplo Ltda");

  c.peer.Responder(RespostaEQ("esConsultarLoteRps",
                              "<esConsultarLoteRpsResposta><mensagemRetorno><erro><cdMensagem>E4"
                              "</cdMensagem><dsMensagem>Lote inexistente</dsMensagem></erro>"
                              "</mensagemRetorno></esConsultarLoteRpsResposta>"));
  c.t.nfse.ConsultarLoteRps("PRT-9", "45");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros), std::vector<std::string>{"E4"});
  EXPECT_FALSE(c.t.nfse.WebService().ConsultaLoteRps.Sucesso);
}

// The codes of the item lists read back; an NFS-e with its cancellation.
TEST(Equiplano, LeituraDoRpsEDaNfse) {
  TCenarioEQ c;
  TNFSe n;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      "<rps><nrRps>5</nrRps><listaServicos><servico><nrServicoItem>7</nrServicoItem>"
      "<nrServicoSubItem>2</nrServicoSubItem><vlServico>60.00</vlServico></servico><servico>"
      "<nrServico>123</nrServico><nrServicoItem>0</nrServicoItem><nrServicoSubItem>0"
      "</nrServicoSubItem><vlServico>40.00</vlServico></servico></listaServicos>"
      "<vlTotalRps>1.00</vlTotalRps><vlLiquidoRps>0</vlLiquidoRps><retencoes><vlPis>2.00</vlPis>"
      "</retencoes></rps>",
      n, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).ItemListaServico, "07.02");
  EXPECT_EQ(n.Servico.ItemServico.Items(1).ItemListaServico, "00123");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 98);

  TNFSe nf;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      std::string("<compNfse xmlns=\"") + kDocumentosEQ +
          "\"><nfse><nrNfse>901</nrNfse><cdAutenticacao>A1</cdAutenticacao><cancelamento>"
          "<dtCancelamento>2024-04-01T09:00:00</dtCancelamento><dsCancelamento>Duplicada"
          "</dsCancelamento></cancelamento><nrRps>5</nrRps></nfse></compNfse>",
      nf, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(nf.Numero, "901");
  EXPECT_EQ(nf.SituacaoNfse, snCancelado);
  EXPECT_EQ(nf.MotivoCancelamento, "Duplicada");
  EXPECT_EQ(nf.NfseCancelamento.DataHora, rtl::EncodeDateTime(2024, 4, 1, 9, 0, 0, 0));
}

// Written and read back, leaf by leaf.
TEST(Equiplano, RpsLidoDeVolta) {
  TCenarioEQ c;
  TNFSe n = NotaRps();
  n.IdentificacaoRps.Serie = "1";
  n.Servico.ItemListaServico = "14.01";
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
  EXPECT_NE(xml.find("<tpDocumento>2</tpDocumento>"), std::string::npos) << xml;
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  lida.DataEmissao = lida.DataEmissaoRps;
  lida.Servico.CodigoMunicipio = n.Servico.CodigoMunicipio;
  lida.Servico.Valores.ValorDeducoes = n.Servico.Valores.ValorDeducoes;
  lida.Servico.Valores.JustificativaDeducao = n.Servico.Valores.JustificativaDeducao;
  lida.Servico.ItemServico.Clear();
  std::string devolta;
  c.t.nfse.Provider()->GerarXml(lida, devolta, alertas);
  EXPECT_EQ(Folhas(devolta), Folhas(xml));
}

}  // namespace
}  // namespace nfse::teste

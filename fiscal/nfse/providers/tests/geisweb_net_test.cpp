// GeisWeb on the local peer (client certificate required): the signed lot escaped inside
// the RPC operation of the municipality's URN, the queries and the cancellation, the
// recorded answers read into errors and notes, and the Rps written and read back.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/geisweb_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kHostGW = "www.geisweb.exemplo";
constexpr const char* kSecaoGW = "ProNameSpace=www.geisweb.exemplo\r\nHomNameSpace=www.geisweb.exemplo\r\n";

struct TCenarioGW : TCenarioSoap {
  explicit TCenarioGW(const std::string& versao = "1.01", const std::string& params = "AliasCidade:tiete")
      : TCenarioSoap("GeisWeb", versao, kSecaoGW, params) {
    const std::string ns = std::string("http://") + kHostGW + "/xsd/" +
                           (versao == "1.01" ? "envio_lote_rps_reforma.xsd" : "envio_lote_rps.xsd");
    StandIn(versao == "1.01" ? "envio_lote_rps_reforma.xsd" : "envio_lote_rps.xsd", "EnviaLoteRps",
            ns);
    StandIn("consulta_lote_rps.xsd", "ConsultaLoteRps");
    StandIn("consulta_nfse.xsd", "ConsultaNfse");
    StandIn("cancela_nfse.xsd", "CancelaNfse");
    StandIn("baixa_nfse_pdf.xsd", "GeraPDFNFSe");
  }
  TRUViNFSeProviderGeisWeb& Provedor() {
    return dynamic_cast<TRUViNFSeProviderGeisWeb&>(*t.nfse.Provider());
  }
};

// The answer document escaped inside the operation's return, as the vendor sends it.
std::string RespostaGW(const std::string& operacao, const std::string& doc) {
  return Envelope("<" + operacao + "Response><" + operacao + "Resposta>" + EscaparValorXml(doc) +
                  "</" + operacao + "Resposta></" + operacao + "Response>");
}

TEST(GeisWeb, CriadoPelaLinhaDoMunicipioEmAmbasAsVersoes) {
  for (const char* versao : {"1.00", "1.01"}) {
    SCOPED_TRACE(versao);
    TCenarioGW c(versao);
    ASSERT_NE(c.t.nfse.Provider(), nullptr);
    EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderGeisWeb));
  }
}

TEST(GeisWeb, UrnDasOperacoes) {
  struct Caso {
    int ambiente;
    TVersaoNFSe versao;
    const char* alias;
    const char* caminho;
  };
  const Caso casos[] = {
      {1, ve101, "tiete", "/producao/reforma/tiete/webservice/GeisWebServiceImpl.php"},
      {1, ve100, "tiete", "/producao/tiete/webservice/GeisWebServiceImpl.php"},
      {2, ve101, "tiete", "/homologacao/reforma/modelo/webservice/GeisWebServiceImpl.php"},
      {2, ve100, "", "/homologacao/modelo/webservice/GeisWebServiceImpl.php"},
      {1, ve101, "", "/producao/reforma//webservice/GeisWebServiceImpl.php"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.caminho);
    EXPECT_EQ(TRUViNFSeProviderGeisWeb::UrnOperacoes("h.exemplo", k.ambiente, k.versao, k.alias),
              std::string("urn:https://h.exemplo") + k.caminho);
  }
}

// 1.01 in production: the signed Rps escaped ("&" first) inside geis:EnviaLoteRps, the
// action the URN + "#EnviaLoteRps"; the answer's Nfse fills the note of its RPS.
TEST(GeisWeb, LoteAssinadoEscapadoEAnotaDaResposta) {
  TCenarioGW c;
  c.t.Notas(1);
  TNFSe& n = c.Nota(0);
  n.Servico.ItemListaServico = "14.01";
  n.Servico.Discriminacao = "Peças & <serviço>";
  n.RegimeEspecialTributacao = retImune;
  n.Prestador.Endereco.CodigoMunicipio = "3554003";
  n.Prestador.Endereco.UF = "SP";
  c.peer.Responder(RespostaGW(
      "EnviaLoteRps",
      "<EnviaLoteRpsResposta><NumeroLote>7</NumeroLote><Nfse><IdentificacaoNfse><NumeroNfse>901"
      "</NumeroNfse><CodigoVerificacao>AB12</CodigoVerificacao><NumeroRps>1</NumeroRps>"
      "</IdentificacaoNfse><DataLancamento>15/03/2024</DataLancamento><LinkConsulta>"
      "https://www.geisweb.exemplo/nota?n=901&amp;c=AB12</LinkConsulta><Servico><Valores>"
      "<ValorServicos>1000.00</ValorServicos></Valores><TipoLancamento>N</TipoLancamento>"
      "</Servico></Nfse></EnviaLoteRpsResposta>"));
  c.t.nfse.Emitir("7", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.Link, "https://www.geisweb.exemplo/nota?n=901&c=AB12");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2024, 3, 15));
  EXPECT_EQ(c.Nota(0).Numero, "901");
  EXPECT_EQ(c.Nota(0).CodigoVerificacao, "AB12");

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  const std::string urn = std::string("urn:https://") + kHostGW +
                          "/producao/reforma/tiete/webservice/GeisWebServiceImpl.php";
  EXPECT_EQ(q.Header("SOAPAction"), urn + "#EnviaLoteRps");
  EXPECT_NE(q.Body.find("<geis:EnviaLoteRps xmlns:geis=\"" + urn + "\"><EnviaLoteRps>&lt;"),
            std::string::npos)
      << q.Body;
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("geisweb-enviarloterps.xml", q.Body, kGoldensProvedores);

  const std::string lote = PayloadEscapado(q.Body, "EnviaLoteRps");
  ASSERT_FALSE(lote.empty()) << q.Body;
  const TResultado x = XmlBemFormado(lote);
  EXPECT_TRUE(x.ok) << x.saida << lote;
  // The signature covers its own document (Reference URI ""): the Rps as it stands in the lot.
  const size_t ini = lote.find("<Rps ");
  const TResultado s =
      VerificarAssinaturaIds(lote.substr(ini, lote.find("</Rps>") + 6 - ini), {"Rps"});
  EXPECT_TRUE(s.ok) << s.saida;
  EXPECT_EQ(XPath(lote, "string(//*[local-name()=\"CodigoServico\"])"), "1401");
  EXPECT_EQ(XPath(lote, "string(//*[local-name()=\"ProvReg\"])"), ".");
  EXPECT_EQ(XPath(lote, "string(//*[local-name()=\"Regime\"])"), "4");
  EXPECT_EQ(XPath(lote, "string(//*[local-name()=\"Discriminacao\"])"), "Pecas & <servico>");
  EXPECT_EQ(XPath(lote, "string(/*[local-name()=\"EnviaLoteRps\"]/*[local-name()=\"CnpjCpf\"])"),
            "11222333000181");
}

// Every Msg is an error, even one that reports success; no Nfse is X203.
TEST(GeisWeb, MensagensSaoErros) {
  TCenarioGW c;
  c.t.Notas(1);
  c.peer.Responder(RespostaGW("EnviaLoteRps",
                              "<EnviaLoteRpsResposta><Msg><Erro>E12</Erro><Status>Lote recebido"
                              "</Status></Msg></EnviaLoteRpsResposta>"));
  c.t.nfse.Emitir("8", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(CodigosDe(r.Erros), (std::vector<std::string>{"E12", "X203"}));
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Lote recebido");
}

// The five filter forms of ConsultaNfse.
TEST(GeisWeb, FiltrosDaConsultaPorNumero) {
  TCenarioGW c;
  struct Caso {
    const char *ini, *fin;
    bool datas;
    const char* filtro;
  };
  const Caso casos[] = {
      {"12", "12", false,
       "<NumeroNfse>12</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>"},
      {"12", "", false,
       "<NumeroNfse>12</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>"},
      {"10", "20", false,
       "<NumeroNfse/><DtInicial/><DtFinal/><NumeroInicial>10</NumeroInicial><NumeroFinal>20"
       "</NumeroFinal>"},
      {"-", "", true,
       "<NumeroNfse/><DtInicial>2024-03-01</DtInicial><DtFinal>2024-03-31</DtFinal>"
       "<NumeroInicial/><NumeroFinal/>"},
      {"12", "", true, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.ini) + "/" + k.fin);
    TNFSeConsultaNFSeResponse r;
    r.InfConsultaNFSe.NumeroIniNFSe = k.ini;
    r.InfConsultaNFSe.NumeroFinNFSe = k.fin;
    r.InfConsultaNFSe.Pagina = 1;
    if (k.datas) {
      r.InfConsultaNFSe.DataInicial = rtl::EncodeDate(2024, 3, 1);
      r.InfConsultaNFSe.DataFinal = rtl::EncodeDate(2024, 3, 31);
    }
    c.Provedor().PrepararConsultaNFSePorNumero(r);
    EXPECT_EQ(r.ArquivoEnvio, std::string("<ConsultaNfse><CnpjCpf>11222333000181</CnpjCpf>"
                                          "<Consulta><CnpjCpfPrestador>11222333000181"
                                          "</CnpjCpfPrestador>") +
                                  k.filtro + "<Pagina>1</Pagina></Consulta></ConsultaNfse>");
  }
}

// The link query's checks, first failing one wins; nothing is sent.
TEST(GeisWeb, ConsultaDoLinkRecusada) {
  TCenarioGW c;
  TInfConsultaLinkNFSe i;
  i.NumeroNFSe = "901";
  c.t.nfse.ConsultarLinkNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLinkNFSe.Erros),
            std::vector<std::string>{"X127"});
  c.t.nfse.Configuracoes().Geral().Emitente().CNPJ = "";
  c.t.nfse.ConsultarLinkNFSe(TInfConsultaLinkNFSe{});
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLinkNFSe.Erros),
            std::vector<std::string>{"X130"});
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

// A schema file that is not there stops the lot before anything is sent.
TEST(GeisWeb, SemArquivoDeSchemaNadaEnviado) {
  TCenarioGW c;
  std::filesystem::remove(c.t.pasta.File("xsd/envio_lote_rps_reforma.xsd"));
  c.t.Notas(1);
  const std::string erro = ErroDe([&] { c.t.nfse.Emitir("9", meLoteSincrono, false); });
  EXPECT_NE(erro.find("envio_lote_rps_reforma.xsd\nNão encontrado"), std::string::npos) << erro;
  EXPECT_EQ(erro.rfind("Arquivo \n", 0), 0u) << erro;
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

// The second Rps without IdentificacaoNfse goes to the note of its IdentificacaoRps number.
TEST(GeisWeb, ConsultaDeLoteCarregaCadaRps) {
  TCenarioGW c("1.00");
  c.t.Notas(2);
  c.peer.Responder(RespostaGW(
      "ConsultaLoteRps",
      "<ConsultaLoteRpsResposta><Rps><IdentificacaoNfse><NumeroNfse>31</NumeroNfse><NumeroRps>1"
      "</NumeroRps></IdentificacaoNfse><Servico><TipoLancamento>N</TipoLancamento></Servico>"
      "</Rps><Rps><IdentificacaoRps><NumeroRps>2</NumeroRps></IdentificacaoRps><Servico>"
      "<TipoLancamento>C</TipoLancamento></Servico></Rps></ConsultaLoteRpsResposta>"));
  c.t.nfse.ConsultarLoteRps("", "7");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.Nota(1).SituacaoNfse, snCancelado);
  EXPECT_EQ(c.Nota(0).SituacaoNfse, snNormal);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"),
            std::string("urn:https://") + kHostGW +
                "/producao/tiete/webservice/GeisWebServiceImpl.php#ConsultaLoteRps");
  EXPECT_EQ(PayloadEscapado(q.Body, "ConsultaLoteRps"),
            "<ConsultaLoteRps><CnpjCpf>11222333000181</CnpjCpf><Consulta><CnpjCpfPrestador>"
            "11222333000181</CnpjCpfPrestador><NumeroLote>7</NumeroLote></Consulta>"
            "</ConsultaLoteRps>");
  ConferirFixture("geisweb-consultaloterps.xml", q.Body, kGoldensProvedores);
}

// Written and read back leaf by leaf (1.01, with the reform group); 1.00 leaves out the
// 1.01 fields whatever the note holds.
TEST(GeisWeb, RpsLidoDeVolta) {
  TCenarioGW c;
  TNFSe n = NotaRps();
  n.RegimeEspecialTributacao = retOutros;
  n.Tomador.IdentificacaoTomador.cNaoNIF = tnnNaoExigencia;
  n.Tomador.Endereco.xPais = "Brasil";
  n.Servico.CodigoNCM = "84149039";
  n.Servico.CodigoNBS = "120011000";
  n.Servico.CodigoServicoNacional = "140101";
  n.Servico.MunicipioPrestacaoServico = "3550308";
  n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.IBSCBS.valores.trib.gIBSCBS.gTribRegular.cClassTribReg = "000002";
  n.infNFSe.IBSCBS.totCIBS.gIBS.vIBSTot = 1.5;
  n.infNFSe.IBSCBS.totCIBS.gCBS.vCBS = 9;
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
  EXPECT_NE(xml.find("<NaoNIF>2</NaoNIF>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<IBSCBS><valores><trib><gIBSCBS><cClassTrib>000001</cClassTrib><Ibs>1.50"
                     "</Ibs><Cbs>9.00</Cbs><gTribRegular><cClassTribReg>000002</cClassTribReg>"
                     "</gTribRegular></gIBSCBS></trib></valores></IBSCBS>"),
            std::string::npos)
      << xml;

  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.cClassTrib, "000001");
  std::string devolta;
  lida.Tomador.IdentificacaoTomador.cNaoNIF = tnnNaoExigencia;  // not read back by the layout
  lida.Tomador.Endereco.CodigoMunicipio = lida.Tomador.Endereco.xMunicipio;
  lida.Tomador.Endereco.xPais = "Brasil";
  lida.Prestador.Endereco.CodigoMunicipio = lida.OrgaoGerador.CodigoMunicipio;
  lida.Prestador.Endereco.UF = lida.OrgaoGerador.Uf;
  lida.Servico.MunicipioPrestacaoServico = lida.Servico.CodigoMunicipio;
  lida.RegimeEspecialTributacao = retOutros;
  lida.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  lida.infNFSe.IBSCBS.totCIBS = n.infNFSe.IBSCBS.totCIBS;
  c.t.nfse.Provider()->GerarXml(lida, devolta, alertas);
  EXPECT_EQ(Folhas(devolta), Folhas(xml));

  TCenarioGW v100("1.00");
  v100.t.nfse.Provider()->GerarXml(n, xml, alertas);
  for (const char* tag : {"<NIF", "<NaoNIF", "<Pais", "<ProvReg", "<NCM", "<NBS",
                          "<CodigoNacional", "<IBSCBS"})
    EXPECT_EQ(xml.find(tag), std::string::npos) << tag;
}

// An Nfse without Numero takes NumeroNfse; TipoLancamento "C" is a cancelled note.
TEST(GeisWeb, NfseLida) {
  TCenarioGW c;
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      "<Nfse><IdentificacaoNfse><NumeroNfse>77</NumeroNfse><CodigoVerificacao>X9</CodigoVerificacao>"
      "</IdentificacaoNfse><DataEmissao>02/03/2024</DataEmissao><Regime>2</Regime><Servico>"
      "<Valores><ValorServicos>100.00</ValorServicos><IssRetido>2.00</IssRetido></Valores>"
      "<TipoLancamento>C</TipoLancamento></Servico><LinkConsulta>https://h/x?a=1&amp;b=2"
      "</LinkConsulta></Nfse>",
      n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.RegimeEspecialTributacao, retMicroempresarioIndividual);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 2));
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 98);
  EXPECT_EQ(n.Link, "https://h/x?a=1&b=2");
}

}  // namespace
}  // namespace nfse::teste

// São Paulo's own layout on the local peer (client certificate required): the RPS signature
// texts built here by hand and their RSA-SHA1 signatures checked by openssl, the RPS written
// in 1.00 and 2.00 and read back, every request signed (xmlsec1), escaped in nfe:MensagemXML
// and pinned by its golden, and the recorded answers read into the responses and notes. The
// city's schemas are not at hand: permissive stand-ins take every request.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/isssaopaulo_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsSP = "http://nfe.prefeitura.exemplo.invalid/nfe";

struct TCenarioSP : TCenarioSoap {
  explicit TCenarioSP(const std::string& versao = "1.00", const std::string& extra = "")
      : TCenarioSoap("ISSSaoPaulo", versao,
                     std::string("ProNameSpace=") + kNsSP + "\r\nHomNameSpace=" + kNsSP + "\r\n" +
                         extra) {
    const std::string v = versao == "2.00" ? "2" : "1";
    for (const char* raiz : {"PedidoEnvioLoteRPS", "PedidoEnvioRPS", "PedidoInformacoesLote",
                             "PedidoConsultaLote", "PedidoConsultaNFe", "PedidoConsultaNFePeriodo",
                             "PedidoCancelamentoNFe"})
      StandIn(std::string(raiz) + "_v0" + v + ".xsd", raiz, kNsSP);
  }
  TRUViNFSeProviderISSSaoPaulo& SP() {
    return dynamic_cast<TRUViNFSeProviderISSSaoPaulo&>(*t.nfse.Provider());
  }
};

// An answer of the service: `retorno` escaped inside RetornoXML.
std::string RespostaSP(const std::string& operacao, const std::string& retorno) {
  return Envelope("<" + operacao + "Response xmlns=\"" + kNsSP + "\"><RetornoXML>" +
                  EscaparValorXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + retorno) +
                  "</RetornoXML></" + operacao + "Response>");
}

std::string RetornoSP(const std::string& raiz, const std::string& corpo) {
  return "<" + raiz + " xmlns=\"" + kNsSP + "\">" + corpo + "</" + raiz + ">";
}

// The RSA values are the certificate's: they go out of the goldens.
std::string SemAssinaturasRsa(const std::string& xml) {
  static const std::regex rps("(&lt;Assinatura(Cancelamento)?&gt;)[^&]*(&lt;/Assinatura)");
  return std::regex_replace(xml, rps, "$1RSA$3");
}

TNFSe NotaSP() {
  TNFSe n = NotaRps();
  n.IdentificacaoRps.Numero = "12";
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDate(2024, 3, 14);
  n.TipoTributacaoRPS = ttTribnoMun;
  n.Servico.ItemListaServico = "07.02";
  n.Servico.Valores.ValorServicos = 100;
  n.Servico.Valores.ValorDeducoes = 0;
  n.Servico.Valores.ValorPis = 0;
  n.Servico.Valores.ValorCofins = 0;
  n.Servico.Valores.IssRetido = stNormal;
  n.Servico.CodigoNBS = "115011000";
  n.Servico.CodigoMunicipio = "3550308";
  n.Intermediario.Identificacao.CpfCnpj.clear();
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Tomador.Endereco.CEP = "01310-100";
  n.Transacao = snNao;
  return n;
}

// openssl checks the Base64 signature against the text with the certificate's public key.
TResultado VerificarRsa(const std::string& texto, const std::string& assinatura) {
  qvtest::TTempDir d;
  qvtest::WriteFile(d.File("texto.txt"), texto);
  qvtest::WriteFile(d.File("sig.b64"), assinatura + "\n");
  return Executar("openssl x509 -in '" + qvtest::PkiFile("client.pem") +
                  "' -pubkey -noout > '" + d.File("pub.pem") + "' && openssl base64 -d -A -in '" +
                  d.File("sig.b64") + "' -out '" + d.File("sig.bin") +
                  "' && openssl dgst -sha1 -verify '" + d.File("pub.pem") + "' -signature '" +
                  d.File("sig.bin") + "' '" + d.File("texto.txt") + "'");
}

// xmllint on the envelope and on the message it carries escaped.
void ConferirBemFormados(const std::string& corpo) {
  const TResultado e = XmlBemFormado(corpo);
  EXPECT_TRUE(e.ok) << e.saida << corpo;
  const std::string msg = PayloadEscapado(corpo, "nfe:MensagemXML");
  const TResultado m = XmlBemFormado(msg);
  EXPECT_TRUE(m.ok) << m.saida << msg;
}

TEST(ISSSaoPaulo, CriadoPelaLinhaDoMunicipioNasDuasVersoes) {
  TCenarioSP c;
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderISSSaoPaulo));
  EXPECT_EQ(c.SP().VersaoDFe(), "1");
  EXPECT_EQ(c.SP().GetConfigMsgDados().DadosCabecalho, "1");
  EXPECT_EQ(c.SP().GetConfigSchemas().Recepcionar, "PedidoEnvioLoteRPS_v01.xsd");
  TCenarioSP v2("2.00");
  EXPECT_EQ(v2.SP().VersaoDFe(), "2");
  EXPECT_EQ(v2.SP().GetConfigSchemas().CancelarNFSe, "PedidoCancelamentoNFe_v02.xsd");
  EXPECT_TRUE(v2.SP().GetConfigGeral().Particularidades.AtendeReformaTributaria);
  // A version the layout does not have is stored as 1.00.
  c.t.nfse.Configuracoes().Geral().SetVersao(ve203);
  EXPECT_EQ(c.t.nfse.Configuracoes().Geral().Versao(), ve100);
  EXPECT_EQ(c.SP().VersaoDFe(), "1");
}

// The texts are written out here field by field (CP1252 is ASCII for them); the signature is
// the certificate's RSA-SHA1 over exactly those bytes.
TEST(ISSSaoPaulo, AssinaturaDoRps) {
  TCenarioSP c1;
  TCenarioSP c2("2.00");
  struct Caso {
    const char* nome;
    TCenarioSP* c;
    bool intermediario;
    std::string esperado;
  };
  //               IM            serie  numero         data      T N N valor           deducoes        item  tomador
  const Caso casos[] = {
      {"1.00", &c1, false,
       "01234567" "A    " "000000000012" "20240314" "T" "N" "N" "000000000010000" "000000000000000" "00702" "2" "34028316000103"},
      {"1.00 com intermediário", &c1, true,
       "01234567" "A    " "000000000012" "20240314" "T" "N" "N" "000000000010000" "000000000000000" "00702" "2" "34028316000103"
       "1" "00039053344705" "S"},
      {"2.00", &c2, false,
       "000001234567" "A    " "000000000012" "20240314" "T" "N" "N" "000000000030000" "000000000000000" "00702" "2" "34028316000103"},
      {"2.00 com intermediário", &c2, true,
       "000001234567" "A    " "000000000012" "20240314" "T" "N" "N" "000000000030000" "000000000000000" "00702" "2" "34028316000103"
       "1" "00039053344705" "S"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TNFSe n = NotaSP();
    // 2.00 signs the value charged: with final and initial zero, the services' 300.
    n.Servico.Valores.ValorServicos = k.c == &c2 ? 300 : 100;
    if (k.intermediario) {
      n.Intermediario.Identificacao.CpfCnpj = "390.533.447-05";
      n.Intermediario.IssRetido = stRetencao;
    }
    const std::string texto = k.c->SP().TextoAssinaturaRps(n);
    EXPECT_EQ(texto, k.esperado);
    EXPECT_EQ(texto.size(), k.c == &c1 ? (k.intermediario ? 102u : 86u)
                                       : (k.intermediario ? 106u : 90u));
    k.c->SP().GerarAssinaturaRps(n);
    const TResultado v = VerificarRsa(k.esperado, n.Assinatura);
    EXPECT_TRUE(v.ok) << v.saida;
  }

  // A cancelled RPS signs "C"; a taker without document "3" and fourteen zeros; ISS
  // retained "S"; the value 15.5 as 1550.
  TNFSe n = NotaSP();
  n.StatusRps = srCancelado;
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Servico.Valores.IssRetido = stRetencao;
  n.Servico.Valores.ValorServicos = 15.5;
  n.TipoTributacaoRPS = ttTribforaMun;
  EXPECT_EQ(c1.SP().TextoAssinaturaRps(n),
            "01234567A    00000000001220240314FCS000000000001550000000000000000007023"
            "00000000000000");
  // Accented series letters are signed in CP1252.
  n.IdentificacaoRps.Serie = "É";
  c1.SP().GerarAssinaturaRps(n);
  const TResultado v = VerificarRsa(
      "01234567\xC9    00000000001220240314FCS000000000001550000000000000000007023"
      "00000000000000",
      n.Assinatura);
  EXPECT_TRUE(v.ok) << v.saida;
}

// The element sets of each version, the decimals, the aliquot, the municipality rule, the
// description's line breaks and the RPS read back.
TEST(ISSSaoPaulo, RpsEscritoELidoDeVolta) {
  for (const auto& [aliquota, texto] : std::vector<std::pair<double, std::string>>{
           {5, "0.05"}, {0.05, "0.05"}, {2.75, "0.0275"}, {0, "0"}}) {
    SCOPED_TRACE(texto);
    EXPECT_EQ(TNFSeW_ISSSaoPaulo::TextoAliquota(aliquota), texto);
  }

  TCenarioSP c1;
  TNFSe n = NotaSP();
  n.Servico.Valores.ValorServicos = 15.5;
  n.Servico.Discriminacao = "linha 1\r\nlinha 2";
  std::string xml, alertas;
  c1.t.nfse.Provider()->GerarXml(n, xml, alertas);
  ASSERT_TRUE(XmlBemFormado(xml).ok) << xml;
  EXPECT_EQ(xml.find(std::string("<RPS xmlns=\"") + kNsSP + "\">"), 0u) << xml;
  const std::string p1 = rtl::StringReplace(xml, std::string(" xmlns=\"") + kNsSP + "\"", "",
                                            rtl::rfReplaceAll);
  EXPECT_EQ(XPath(p1, "string(/RPS/ValorServicos)"), "15.50");
  EXPECT_EQ(XPath(p1, "string(/RPS/AliquotaServicos)"), "0.05");
  EXPECT_EQ(XPath(p1, "string(/RPS/CodigoServico)"), "0702");
  EXPECT_EQ(XPath(p1, "string(/RPS/TipoRPS)"), "RPS");
  EXPECT_EQ(XPath(p1, "string(/RPS/StatusRPS)"), "N");
  EXPECT_EQ(XPath(p1, "string(/RPS/Discriminacao)"), "linha 1|linha 2");
  EXPECT_EQ(XPath(p1, "string(/RPS/CPFCNPJTomador/CNPJ)"), "34028316000103");
  EXPECT_EQ(XPath(p1, "string(/RPS/EnderecoTomador/CEP)"), "01310100");
  EXPECT_EQ(XPath(p1, "string(/RPS/RazaoSocialTomador)"), "Cliente & Filhos");
  for (const char* ausente : {"ValorPIS", "ValorFinalCobrado", "ValorIPI", "ExigibilidadeSuspensa",
                              "NBS", "cLocPrestacao", "cPaisPrestacao", "MunicipioPrestacao",
                              "CPFCNPJIntermediario"})
    EXPECT_EQ(XPath(p1, std::string("count(/RPS/") + ausente + ")"), "0") << ausente;

  // Read back and written again: the same document; the kind from the root, the aliquot the
  // fraction written.
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c1.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.tpXML, txmlRPS);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 0.05);
  EXPECT_EQ(lida.Servico.Discriminacao, "linha 1\r\nlinha 2");
  EXPECT_EQ(lida.IdentificacaoRps.Tipo, trRPS);
  EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, "Municipio");  // the test INI's name
  lida.Servico.Valores.Aliquota = 5;
  lida.Servico.ItemListaServico = n.Servico.ItemListaServico;
  std::string denovo;
  c1.t.nfse.Provider()->GerarXml(lida, denovo, alertas);
  EXPECT_EQ(denovo, xml);

  // 2.00: the federal values even at zero, the value charged, the 2.00 fields; outside the
  // city the municipality of the service, and a foreign taker by its NIF.
  TCenarioSP c2("2.00");
  n = NotaSP();
  n.Servico.Valores.ValorServicos = 300;
  n.TipoTributacaoRPS = ttTribforaMun;
  n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
  n.Tomador.IdentificacaoTomador.Nif = "PT-501";
  c2.t.nfse.Provider()->GerarXml(n, xml, alertas);
  ASSERT_TRUE(XmlBemFormado(xml).ok) << xml;
  const std::string p2 = rtl::StringReplace(xml, std::string(" xmlns=\"") + kNsSP + "\"", "",
                                            rtl::rfReplaceAll);
  EXPECT_EQ(XPath(p2, "count(/RPS/ValorServicos)"), "0");
  EXPECT_EQ(XPath(p2, "string(/RPS/ValorPIS)"), "0");
  EXPECT_EQ(XPath(p2, "string(/RPS/ValorCSLL)"), "0");
  EXPECT_EQ(XPath(p2, "string(/RPS/ValorFinalCobrado)"), "300");
  EXPECT_EQ(XPath(p2, "string(/RPS/ValorIPI)"), "0");
  EXPECT_EQ(XPath(p2, "string(/RPS/ExigibilidadeSuspensa)"), "0");
  EXPECT_EQ(XPath(p2, "string(/RPS/NBS)"), "115011000");
  EXPECT_EQ(XPath(p2, "string(/RPS/cLocPrestacao)"), "3550308");
  EXPECT_EQ(XPath(p2, "string(/RPS/MunicipioPrestacao)"), "3550308");
  EXPECT_EQ(XPath(p2, "string(/RPS/CPFCNPJTomador/NIF)"), "PT-501");
}

// 1.00: two notes of 100.00 and 50.50 on different days; the batch signed whole (xmlsec1),
// escaped "&" first in nfe:MensagemXML, at the namespace's envioLoteRPS; the answer read.
TEST(ISSSaoPaulo, LoteNoPeer) {
  TCenarioSP c;
  for (int i = 0; i < 2; ++i) {
    TNFSe n = NotaSP();
    n.IdentificacaoRps.Numero = std::to_string(12 + i);
    n.Servico.Valores.ValorServicos = i == 0 ? 100 : 50.5;
    n.DataEmissao = rtl::EncodeDate(2024, 3, i == 0 ? 14 : 10);
    n.Transacao = i == 0 ? snNao : snSim;
    c.t.nfse.NotasFiscais().New().NFSe() = n;
  }
  c.peer.Responder(RespostaSP(
      "EnvioLoteRPS",
      RetornoSP("RetornoEnvioLoteRPS",
              "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso><InformacoesLote>"
              "<NumeroLote>778</NumeroLote></InformacoesLote></Cabecalho>"
              "<Alerta xmlns=\"\"><Codigo>203</Codigo><Descricao>Atenção &amp; cuidado"
              "</Descricao></Alerta><Alerta xmlns=\"\"><Codigo>204</Codigo><Descricao/></Alerta>"
              "<ChaveNFeRPS xmlns=\"\"><ChaveNFe><InscricaoPrestador>1234567</InscricaoPrestador>"
              "<NumeroNFe>501</NumeroNFe><CodigoVerificacao>AB12CD34</CodigoVerificacao>"
              "</ChaveNFe><ChaveRPS><InscricaoPrestador>1234567</InscricaoPrestador><SerieRPS>A"
              "</SerieRPS><NumeroRPS>12</NumeroRPS></ChaveRPS></ChaveNFeRPS>")));
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroLote, "778");
  EXPECT_EQ(r.NumeroNota, "501");
  EXPECT_EQ(r.CodigoVerificacao, "AB12CD34");
  EXPECT_EQ(r.NumeroRps, "12");
  EXPECT_EQ(r.SerieRps, "A");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Descricao, "Atenção & cuidado");

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + "/ws/envioLoteRPS");
  ASSERT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_NE(q.Body.find("<nfe:EnvioLoteRPSRequest><nfe:VersaoSchema>1</nfe:VersaoSchema>"
                        "<nfe:MensagemXML>&lt;PedidoEnvioLoteRPS"),
            std::string::npos)
      << q.Body;
  ConferirFixture("isssaopaulo-enviolote.xml", SemAssinaturasRsa(q.Body), kGoldensProvedores);
  const std::string lote = PayloadEscapado(q.Body, "nfe:MensagemXML");
  ASSERT_TRUE(XmlBemFormado(lote).ok) << lote;
  EXPECT_NE(lote.find("<RazaoSocialTomador>Cliente &amp; Filhos</RazaoSocialTomador>"),
            std::string::npos);
  const std::string plano = rtl::StringReplace(lote, std::string(" xmlns=\"") + kNsSP + "\"", "",
                                               rtl::rfReplaceAll);
  EXPECT_EQ(XPath(plano, "string(/PedidoEnvioLoteRPS/Cabecalho/@Versao)"), "1");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/CPFCNPJRemetente/CNPJ)"), "11222333000181");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/transacao)"), "false");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/dtInicio)"), "2024-03-10");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/dtFim)"), "2024-03-14");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/QtdRPS)"), "2");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/ValorTotalServicos)"), "150.50");
  EXPECT_EQ(XPath(plano, "string(//Cabecalho/ValorTotalDeducoes)"), "0");
  EXPECT_EQ(XPath(plano, "count(/PedidoEnvioLoteRPS/RPS)"), "2");
  const TResultado s = VerificarAssinaturaIds(lote, {});
  EXPECT_TRUE(s.ok) << s.saida << lote;
  // Each RPS carries the signature of its own text.
  const TNFSe& n = c.Nota(1);
  const TResultado v = VerificarRsa(c.SP().TextoAssinaturaRps(n), n.Assinatura);
  EXPECT_TRUE(v.ok) << v.saida;

  // An error naming its RPS; Sucesso false.
  c.peer.Responder(RespostaSP(
      "EnvioLoteRPS",
      RetornoSP("RetornoEnvioLoteRPS",
              "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>false</Sucesso></Cabecalho>"
              "<Erro xmlns=\"\"><Codigo>1206</Codigo><Descricao>Assinatura inválida</Descricao>"
              "<ChaveRPS><InscricaoPrestador>1234567</InscricaoPrestador><SerieRPS>A</SerieRPS>"
              "<NumeroRPS>12</NumeroRPS></ChaveRPS></Erro>")));
  c.t.nfse.Emitir("46", meLoteAssincrono, false);
  ASSERT_EQ(r.Erros.Count(), 1) << ErrosDe(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "1206");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Assinatura inválida");
  EXPECT_EQ(r.Erros.Items(0).Correcao, "Numero/Série Rps: 12/A");
  EXPECT_FALSE(r.Sucesso);
}

// The other emission modes and their limits; 2.00 has no totals and goes to its own address
// in production.
TEST(ISSSaoPaulo, ModosDeEnvio) {
  TCenarioSP c;
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  c.t.nfse.Emitir("1", meLoteAssincrono, false);
  EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X002"});
  for (int i = 0; i < 51; ++i) c.t.nfse.NotasFiscais().New().NFSe() = NotaSP();
  c.t.nfse.Emitir("1", meLoteAssincrono, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSP();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSP();
  c.t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSP();
  struct Modo {
    TmodoEnvio modo;
    const char* pedido;
    const char* acao;
    const char* resposta;
    const char* golden;
  };
  for (const Modo& m : {Modo{meUnitario, "EnvioRPSRequest", "/ws/envioRPS", "EnvioRPS",
                             "isssaopaulo-enviorps.xml"},
                        Modo{meTeste, "TesteEnvioLoteRPSRequest", "/ws/testeenvio",
                             "TesteEnvioLoteRPS", "isssaopaulo-testeenvio.xml"},
                        Modo{meLoteSincrono, "EnvioLoteRPSRequest", "/ws/envioLoteRPS",
                             "EnvioLoteRPS", "isssaopaulo-enviolote-sincrono.xml"}}) {
    SCOPED_TRACE(m.acao);
    const std::string raiz = m.modo == meUnitario ? "RetornoEnvioRPS" : "RetornoEnvioLoteRPS";
    c.peer.Responder(RespostaSP(m.resposta, RetornoSP(raiz, "<Cabecalho xmlns=\"\" Versao=\"1\">"
                                                          "<Sucesso>true</Sucesso></Cabecalho>")));
    c.t.nfse.Emitir("2", m.modo, false);
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + m.acao);
    EXPECT_NE(q.Body.find(std::string("<nfe:") + m.pedido + ">"), std::string::npos) << q.Body;
    ConferirBemFormados(q.Body);
    ConferirFixture(m.golden, SemAssinaturasRsa(q.Body), kGoldensProvedores);
    const std::string msg = PayloadEscapado(q.Body, "nfe:MensagemXML");
    const TResultado s = VerificarAssinaturaIds(msg, {});
    EXPECT_TRUE(s.ok) << s.saida << msg;
  }

  // 2.00 in production: the version's own address, never the INI's services URL; without it
  // nothing is sent; in homologation the INI's URL.
  TCenarioSP sem("2.00");
  sem.t.nfse.NotasFiscais().New().NFSe() = NotaSP();
  sem.t.nfse.Emitir("3", meLoteAssincrono, false);
  const TNFSeEmiteResponse& e = sem.t.nfse.WebService().Emite;
  ASSERT_EQ(e.Erros.Count(), 1) << ErrosDe(e);
  EXPECT_EQ(e.Erros.Items(0).Descricao,
            "Erro de Conexão: Não informado a URL de Produção, favor entrar em contato com a "
            "Prefeitura ou Provedor.");
  EXPECT_TRUE(sem.peer.Pedidos().empty());

  TPeerFila outro(qvtest::TPeerTls::RequireClientCert);
  TCenarioSP v2("2.00", "ProRecepcionarV2=" + outro.Url() + "\r\n");
  v2.t.nfse.NotasFiscais().New().NFSe() = NotaSP();
  outro.Responder(RespostaSP("EnvioLoteRPS", RetornoSP("RetornoEnvioLoteRPS", "")));
  v2.t.nfse.Emitir("4", meLoteAssincrono, false);
  const TNFSeEmiteResponse& ok = v2.t.nfse.WebService().Emite;
  ASSERT_EQ(ok.Erros.Count(), 0) << ErrosDe(ok);
  EXPECT_TRUE(v2.peer.Pedidos().empty());
  ASSERT_EQ(outro.Pedidos().size(), 1u);
  const std::string corpo = outro.Ultimo().Body;
  ConferirBemFormados(corpo);
  EXPECT_NE(corpo.find("<nfe:VersaoSchema>2</nfe:VersaoSchema>"), std::string::npos);
  const std::string lote = rtl::StringReplace(PayloadEscapado(corpo, "nfe:MensagemXML"),
                                              std::string(" xmlns=\"") + kNsSP + "\"", "",
                                              rtl::rfReplaceAll);
  EXPECT_EQ(XPath(lote, "string(/PedidoEnvioLoteRPS/Cabecalho/@Versao)"), "2");
  EXPECT_EQ(XPath(lote, "count(//ValorTotalServicos)"), "0");
  ConferirFixture("isssaopaulo-enviolote-v2.xml", SemAssinaturasRsa(corpo),
                  kGoldensProvedores);

  v2.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  v2.t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(v2.peer.Pedidos().size(), 1u);
}

// The batch situation by Cabecalho/Sucesso; its number before sending.
TEST(ISSSaoPaulo, InformacoesDoLote) {
  TCenarioSP c;
  c.t.nfse.ConsultarSituacao("", "");
  const TNFSeConsultaSituacaoResponse& r = c.t.nfse.WebService().ConsultaSituacao;
  EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X111"});
  EXPECT_TRUE(c.peer.Pedidos().empty());
  const std::pair<const char*, const char*> casos[] = {
      {"true", "Lote Processado com Sucesso"}, {"TRUE", "Lote Processado com Sucesso"},
      {"false", "Lote Processado com Erro"}, {"", ""}, {"talvez", ""}};
  for (const auto& [sucesso, descricao] : casos) {
    SCOPED_TRACE(sucesso);
    c.peer.Responder(RespostaSP(
        "ConsultaInformacoesLote",
        RetornoSP("RetornoInformacoesLote",
                std::string("<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>") + sucesso +
                    "</Sucesso><InformacoesLote><NumeroLote>778</NumeroLote></InformacoesLote>"
                    "</Cabecalho>")));
    c.t.nfse.ConsultarSituacao("", "778");
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    EXPECT_EQ(r.Situacao, sucesso);
    EXPECT_EQ(r.DescSituacao, descricao);
  }
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + "/ws/consultaInformacoesLote");
  ConferirBemFormados(q.Body);
  ConferirFixture("isssaopaulo-consultainformacoeslote.xml", q.Body, kGoldensProvedores);
  const TResultado s = VerificarAssinaturaIds(PayloadEscapado(q.Body, "nfe:MensagemXML"), {});
  EXPECT_TRUE(s.ok) << s.saida;

  c.peer.Responder(RespostaSP("ConsultaInformacoesLote", RetornoSP("RetornoInformacoesLote", "")));
  c.t.nfse.ConsultarSituacao("", "778");
  EXPECT_EQ(r.Situacao, "");
  EXPECT_EQ(r.DescSituacao, "");
}

// An issued note as the queries return it.
std::string NFeSP(const std::string& numero, const std::string& rps, const std::string& status) {
  return "<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>1234567</InscricaoPrestador><NumeroNFe>" +
         numero + "</NumeroNFe><CodigoVerificacao>CV" + numero +
         "</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2024-03-14T10:30:00</DataEmissaoNFe>"
         "<NumeroLote>778</NumeroLote><ChaveRPS><InscricaoPrestador>1234567</InscricaoPrestador>"
         "<SerieRPS>A</SerieRPS><NumeroRPS>" + rps + "</NumeroRPS></ChaveRPS><TipoRPS>RPS"
         "</TipoRPS><DataEmissaoRPS>2024-03-13</DataEmissaoRPS><CPFCNPJPrestador><CNPJ>"
         "11222333000181</CNPJ></CPFCNPJPrestador><RazaoSocialPrestador>Prestadora Ltda"
         "</RazaoSocialPrestador><EnderecoPrestador><Logradouro>Rua A</Logradouro><Cidade>3550308"
         "</Cidade><CEP>1001000</CEP></EnderecoPrestador><StatusNFe>" + status +
         "</StatusNFe><DataCancelamento>2024-03-20</DataCancelamento><TributacaoNFe>t"
         "</TributacaoNFe><OpcaoSimples>0</OpcaoSimples><ValorServicos>1000</ValorServicos>"
         "<ValorDeducoes>10</ValorDeducoes><ValorPIS>6.5</ValorPIS><CodigoServico>07498"
         "</CodigoServico><AliquotaServicos>0.05</AliquotaServicos><ValorISS>49.5</ValorISS>"
         "<ISSRetido>false</ISSRetido><CPFCNPJTomador><CNPJ>34028316000103</CNPJ>"
         "</CPFCNPJTomador><RazaoSocialTomador>Cliente</RazaoSocialTomador><EnderecoTomador>"
         "<Cidade>3106200</Cidade></EnderecoTomador><Discriminacao>um|dois (NFe) &lt;b&gt; &amp;lt;"
         "</Discriminacao></NFe>";
}

// The queries by batch, RPS, number and period: their requests signed and pinned, every NFe
// of the answer in its note; X203 and the input checks.
TEST(ISSSaoPaulo, Consultas) {
  TCenarioSP c;
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSP();  // RPS 12, no number yet
  const std::string notas = NFeSP("501", "12", "N") + NFeSP("502", "99", "C");

  c.t.nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros),
            std::vector<std::string>{"X111"});
  c.peer.Responder(RespostaSP("ConsultaLote", RetornoSP("RetornoConsulta",
                                                      "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>"
                                                      "true</Sucesso></Cabecalho>" + notas)));
  c.t.nfse.ConsultarLoteRps("", "778");
  const TNFSeConsultaLoteRpsResponse& l = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Erros.Count(), 0) << ErrosDe(l);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  const TNFSe& n = c.Nota(0);
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.Numero, "501");
  EXPECT_EQ(n.CodigoVerificacao, "CV501");
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2024, 3, 13));
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribnoMun);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(rtl::OnlyNumber(n.Servico.ItemListaServico), "07498");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 983.5);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.BaseCalculo, 990);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  // Decoded once: the city's "&amp;lt;" is the text "&lt;".
  EXPECT_EQ(n.Servico.Discriminacao, "um\r\ndois (NFe) <b> &lt;");
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Municipio");  // the test INI's name
  EXPECT_EQ(n.Prestador.Endereco.UF, "SP");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "34028316000103");
  const TNFSe& cancelada = c.Nota(1);
  EXPECT_EQ(cancelada.Numero, "502");
  EXPECT_EQ(cancelada.SituacaoNfse, snCancelado);
  EXPECT_EQ(cancelada.NfseCancelamento.DataHora, rtl::EncodeDate(2024, 3, 20));
  qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + "/ws/consultaLote");
  ConferirBemFormados(q.Body);
  ConferirFixture("isssaopaulo-consultalote.xml", q.Body, kGoldensProvedores);

  // By RPS: the note now found by its NFS-e number.
  c.t.nfse.ConsultarNFSePorRps("", "A", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSeporRps.Erros),
            std::vector<std::string>{"X102"});
  c.t.nfse.ConsultarNFSePorRps("12", "", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSeporRps.Erros),
            std::vector<std::string>{"X103"});
  c.peer.Responder(RespostaSP("ConsultaNFe", RetornoSP("RetornoConsulta", NFeSP("501", "12", "C"))));
  c.t.nfse.ConsultarNFSePorRps("12", "A", "");
  EXPECT_EQ(c.t.nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  EXPECT_EQ(c.Nota(0).SituacaoNfse, snCancelado);
  q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + "/ws/consultaNFe");
  ConferirBemFormados(q.Body);
  ConferirFixture("isssaopaulo-consultanfe-rps.xml", q.Body, kGoldensProvedores);

  // By number, issued and received: each kind its request and action.
  struct Caso {
    TtpConsulta tipo;
    const char* resposta;
    const char* acao;
    const char* golden;
    const char* faltando;
  };
  for (const Caso& k : {Caso{tcPorNumero, "ConsultaNFe", "/ws/consultaNFe",
                             "isssaopaulo-consultanfe-numero.xml", "X108"},
                        Caso{tcServicoPrestado, "ConsultaNFeEmitidas", "/ws/consultaNFeEmitidas",
                             "isssaopaulo-consultanfeemitidas.xml", "X137"},
                        Caso{tcServicoTomado, "ConsultaNFeRecebidas", "/ws/consultaNFeRecebidas",
                             "isssaopaulo-consultanferecebidas.xml", "X127"}}) {
    SCOPED_TRACE(k.acao);
    TInfConsultaNFSe i;
    i.tpConsulta = k.tipo;
    c.t.nfse.ConsultarNFSeGenerico(i);
    const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
    EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{k.faltando});
    i.NumeroIniNFSe = "501";
    i.CNPJPrestador = "11.222.333/0001-81";
    i.IMPrestador = "1234567";
    i.CNPJTomador = "390.533.447-05";
    if (k.tipo != tcPorNumero) {
      c.t.nfse.ConsultarNFSeGenerico(i);
      EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X115"});
      i.DataInicial = rtl::EncodeDate(2024, 3, 1);
      c.t.nfse.ConsultarNFSeGenerico(i);
      EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X116"});
      i.DataFinal = rtl::EncodeDate(2024, 3, 31);
      i.Pagina = 2;
    }
    c.peer.Responder(RespostaSP(k.resposta, RetornoSP("RetornoConsulta", NFeSP("501", "12", "N"))));
    c.t.nfse.ConsultarNFSeGenerico(i);
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + k.acao);
    ConferirBemFormados(q.Body);
    ConferirFixture(k.golden, q.Body, kGoldensProvedores);
    const TResultado s = VerificarAssinaturaIds(PayloadEscapado(q.Body, "nfe:MensagemXML"), {});
    EXPECT_TRUE(s.ok) << s.saida;
  }

  c.peer.Responder(RespostaSP("ConsultaLote", RetornoSP("RetornoConsulta",
                                                      "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>"
                                                      "true</Sucesso></Cabecalho>")));
  c.t.nfse.ConsultarLoteRps("", "778");
  EXPECT_EQ(CodigosDe(l.Erros), std::vector<std::string>{"X203"});
}

// Note 123 of a seven-digit registration: "0" + IM + "000000000123", signed, in the signed
// message (xmlsec1).
TEST(ISSSaoPaulo, Cancelamento) {
  for (const char* versao : {"1.00", "2.00"}) {
    SCOPED_TRACE(versao);
    TCenarioSP c(versao);
    TInfCancelamento i;
    c.t.nfse.CancelarNFSe(i);
    EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros),
              std::vector<std::string>{"X108"});
    EXPECT_EQ(c.SP().TextoAssinaturaCancelamento("123"), "01234567000000000123");
    if (std::string(versao) == "2.00") continue;
    i.NumeroNFSe = "123";
    c.peer.Responder(RespostaSP(
        "CancelamentoNFe",
        RetornoSP("RetornoCancelamentoNFe",
                "<Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>true</Sucesso></Cabecalho>")));
    c.t.nfse.CancelarNFSe(i);
    const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    EXPECT_TRUE(r.Sucesso);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsSP) + "/ws/cancelamentoNFe");
    ConferirBemFormados(q.Body);
    ConferirFixture("isssaopaulo-cancelamentonfe.xml", SemAssinaturasRsa(q.Body),
                    kGoldensProvedores);
    const std::string msg = PayloadEscapado(q.Body, "nfe:MensagemXML");
    const TResultado s = VerificarAssinaturaIds(msg, {});
    EXPECT_TRUE(s.ok) << s.saida << msg;
    const std::string plano = rtl::StringReplace(msg, std::string(" xmlns=\"") + kNsSP + "\"",
                                                 "", rtl::rfReplaceAll);
    const TResultado v =
        VerificarRsa("01234567000000000123", XPath(plano, "string(//AssinaturaCancelamento)"));
    EXPECT_TRUE(v.ok) << v.saida;
    EXPECT_EQ(XPath(plano, "string(//Detalhe/ChaveNFe/NumeroNFe)"), "123");
  }
}

TEST(ISSSaoPaulo, SemNameSpaceNadaEEnviado) {
  TCenarioSoap s("ISSSaoPaulo", "1.00", "");
  s.StandIn("PedidoConsultaLote_v01.xsd", "PedidoConsultaLote");
  s.t.nfse.ConsultarLoteRps("", "7");
  const TNFSeConsultaLoteRpsResponse& r = s.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_NE(r.Erros.Items(0).Descricao.find("ProNameSpace"), std::string::npos) << ErrosDe(r);
  EXPECT_TRUE(s.peer.Pedidos().empty());
}

}  // namespace
}  // namespace nfse::teste

// SoftPlan on the local peer: the OAuth2 grant (Basic of the client, the form body
// percent-encoded), the bearer token on every later call, the signed RPS and cancellation
// (xmlsec1), the substitution, the query by number followed by the document by NSU, each
// request as its reviewed golden; XML and JSON answers read into responses and notes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/softplan_proprio.h"
#include "fiscal/nfse/providers/tests/rest_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

struct TCenarioSoftPlan : TCenarioSoap {
  TCenarioSoftPlan() : TCenarioSoap("SoftPlan", "1.00", "", "", qvtest::TPeerTls::OptionalClientCert) {
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.WSUser = "usuario@sp";
    e.WSSenha = "se&nha=1";
    e.WSChaveAcesso = "cliente-sp";
    e.WSFraseSecr = "segredo";
    e.WSChaveAutoriz = "123456";
    e.InscMun = "12.345-6";
  }
  void Logado() {
    peer.Responder("{\"access_token\":\"tok-1\"}");
    t.nfse.GerarToken();
  }
  std::string Xml(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }
};

TNFSe NotaSoftPlan() {
  TNFSe n = NotaRps();
  n.Servico.CFPS = "9201";
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  n.Servico.ItemServico.Clear();
  TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
  it.Aliquota = 5;
  it.BaseCalculo = 990;
  it.CodServ = "1";
  it.Descricao = "Manutencao";
  it.CodigoCnae = "33147";
  it.Quantidade = 1;
  it.ValorTotal = 1000;
  it.ValorUnitario = 1000;
  return n;
}

// The NFS-e the service returns for RPS 15.
const char* kNfseSoftPlan =
    "<xmlNfpse><numeroSerie>901</numeroSerie><codigoVerificacao>CV77</codigoVerificacao>"
    "<dataEmissao>2024-03-14</dataEmissao><statusNFPSe>1</statusNFPSe><cfps>9201</cfps>"
    "<identificacao>15</identificacao><razaoSocialTomador>Cliente</razaoSocialTomador>"
    "<valorTotalServicos>1000.00</valorTotalServicos><valorISSQN>49.50</valorISSQN>"
    "<homologacao>TRUE</homologacao><dadosAdicionais>a;b</dadosAdicionais><itensServico>"
    "<itemServico><aliquota>0.0500</aliquota><codigoCNAE>33147</codigoCNAE><descricaoCNAE>"
    "Reparo</descricaoCNAE><descricaoServico>Manutencao</descricaoServico><valorTotal>1000.0000"
    "</valorTotal></itemServico></itensServico></xmlNfpse>";

TEST(SoftPlan, CriadoPelaLinhaDoMunicipio) {
  TCenarioSoftPlan c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSoftPlan));
}

// The grant posts to the token path with Basic of client id and secret; its values go
// percent-encoded in the form body, none in the URL.
TEST(SoftPlan, TokenDaConcessao) {
  TCenarioSoftPlan c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.peer.Responder("{\"access_token\":\"tok-1\",\"token_type\":\"bearer\"}");
  c.t.nfse.GerarToken();
  const TNFSeGerarTokenResponse& r = c.t.nfse.WebService().GerarToken;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.Token, "tok-1");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/ws/autenticacao/oauth/token");
  EXPECT_EQ(q.Header("Authorization"), "Basic Y2xpZW50ZS1zcDpzZWdyZWRv");
  EXPECT_EQ(q.Body, "grant_type=password&username=usuario%40sp&password=se%26nha%3D1"
                    "&client_id=cliente-sp&client_secret=segredo");
  ConferirFixture("softplan-token.xml", PedidoHttp(q, {"Content-Type", "Authorization"}),
                  kGoldensProvedores);

  // The saved grant keeps none of its values.
  std::string salvos;
  int arquivos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.Path()))
    if (e.is_regular_file() && e.path().filename().string().find("-ped-") != std::string::npos) {
      salvos += qvtest::ReadFile(e.path().string());
      ++arquivos;
    }
  EXPECT_GT(arquivos, 0);
  EXPECT_NE(salvos.find("grant_type=password"), std::string::npos) << salvos.substr(0, 3000);
  for (const char* segredo : {"usuario", "se%26nha", "segredo", "cliente-sp"})
    EXPECT_EQ(salvos.find(segredo), std::string::npos) << segredo;

  struct Caso {
    const char* resposta;
    const char* codigo;  // "" for no error
    const char* token;
  };
  const Caso casos[] = {
      {"<html>erro</html>", "X212", ""},
      {"{}", "", ""},
      {"{\"error\":\"invalid_grant\",\"error_description\":\"Bad credentials\"}", "X999", ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.resposta);
    c.peer.Responder(k.resposta);
    c.t.nfse.GerarToken();
    EXPECT_EQ(r.Token, k.token);
    EXPECT_EQ(r.Sucesso, std::string(k.codigo).empty()) << ErrosDe(r);
    if (*k.codigo) {
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros.Items(0).Codigo, k.codigo);
    }
  }
  EXPECT_EQ(r.Erros.Items(0).Descricao, "invalid_grant");
  EXPECT_EQ(r.Erros.Items(0).Correcao, "Bad credentials");
}

// Rate 5 writes 0.0500 and reads back 0.05; country 0 is left out, zero amounts written; a
// note that replaces another takes the substitute form.
TEST(SoftPlan, DocumentoDoRps) {
  TCenarioSoftPlan c;
  TNFSe n = NotaSoftPlan();
  n.Servico.Valores.BaseCalculo = 0;
  n.Servico.Valores.ValorIss = 0;
  const std::string xml = c.Xml(n);
  ASSERT_TRUE(XmlBemFormado(xml).ok) << xml;
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/itensServico/itemServico/aliquota)"),
            "0.0500");
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/baseCalculo)"), "0.00");
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/valorISSQN)"), "0.00");
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/valorTotalServicos)"), "1000.00");
  EXPECT_EQ(XPath(xml, "count(/xmlProcessamentoNfpse/paisTomador)"), "0");
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/identificacaoTomador)"), "34028316000103");
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/numeroAEDF)"), "123456");
  EXPECT_EQ(XPath(xml, "string(/xmlProcessamentoNfpse/dataEmissao)"), "2024-03-14");
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0).Aliquota, 0.05);
  EXPECT_EQ(lida.Servico.CodigoCnae, "9201");
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "15");

  n.NfseSubstituida = "900";
  const std::string sub = c.Xml(n);
  EXPECT_EQ(XPath(sub, "string(/xmlProcessamentoNfpseSubstituta/nuNotaFiscal)"), "900");
  EXPECT_EQ(XPath(sub, "count(/xmlProcessamentoNfpseSubstituta/itensServico/itemServico/*)"),
            "1");
  EXPECT_EQ(XPath(sub, "count(/xmlProcessamentoNfpseSubstituta/valorTotalServicos)"), "0");
}

// The returned NFS-e: "TRUE" is not "true", so production; the item's description built
// from its CNAE; a word "xmlNfpse" in a text does not make an RPS an NFS-e.
TEST(SoftPlan, LeituraDaNfse) {
  TCenarioSoftPlan c;
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(kNfseSoftPlan, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "901");
  EXPECT_EQ(n.Producao, snSim);
  EXPECT_EQ(n.Servico.CFPS, "9201");
  EXPECT_EQ(n.OutrasInformacoes, "a\r\nb");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 950.5);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "(33147 - Reparo)\r\nManutencao");
  TNFSe rps;
  TNFSe nota = NotaSoftPlan();
  nota.Tomador.RazaoSocial = "xmlNfpse Ltda";
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(c.Xml(nota), rps, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
}

// One signed RPS posted with the bearer token; the answer goes to the note of its RPS number;
// a JSON answer is always one error; two notes are refused unsent.
TEST(SoftPlan, Emissao) {
  TCenarioSoftPlan c;
  c.Logado();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSoftPlan();
  c.peer.Responder(kNfseSoftPlan);
  c.t.nfse.Emitir("1", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.CodigoVerificacao, "CV77");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/ws/processamento/notas/processa");
  EXPECT_EQ(q.Header("Authorization"), "Bearer tok-1");
  const TResultado s = VerificarAssinaturaIds(q.Body, {});
  EXPECT_TRUE(s.ok) << s.saida << q.Body;
  ConferirFixture("softplan-processa.xml",
                  PedidoHttp(q, {"Content-Type", "Authorization", "Connection", "Accept"}),
                  kGoldensProvedores);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.Nota(0).Numero, "901");

  c.peer.Responder("{\"mensagem\":\"falhou\"}");
  c.t.nfse.Emitir("1", meAutomatico, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "");
  EXPECT_FALSE(r.Sucesso);
  c.peer.Responder("<erro><message>RPS duplicado</message></erro>");
  c.t.nfse.Emitir("1", meAutomatico, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao, "RPS duplicado");

  const size_t antes = c.peer.Pedidos().size();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSoftPlan();
  c.t.nfse.Emitir("2", meAutomatico, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// The cancellation is signed and escaped; a substitution carries none and leaves the next
// cancellation signed.
TEST(SoftPlan, CancelamentoESubstituicao) {
  TCenarioSoftPlan c;
  c.Logado();
  TInfCancelamento inf;
  inf.NumeroNFSe = "901";
  inf.CodVerificacao = "CV77";
  inf.MotCancelamento = "Erro & duplicidade";
  inf.CodCancelamento = "1";
  c.peer.Responder("<xmlCancelamentoNfpse><identificacao>15</identificacao><dataCancelamento>"
                   "2024-03-20</dataCancelamento></xmlCancelamentoNfpse>");
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "15");
  EXPECT_EQ(r.DataCanc, rtl::EncodeDate(2024, 3, 20));
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Target, "/ws/cancelamento/notas/cancela");
  EXPECT_EQ(XPath(q.Body, "string(//motivoCancelamento)"), "Erro & duplicidade");
  const TResultado s = VerificarAssinaturaIds(q.Body, {});
  EXPECT_TRUE(s.ok) << s.saida << q.Body;
  ConferirFixture("softplan-cancela.xml", PedidoHttp(q, {"Content-Type", "Authorization"}),
                  kGoldensProvedores);

  TNFSe n = NotaSoftPlan();
  n.NfseSubstituida = "901";
  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().New().NFSe() = n;
  std::string resp = kNfseSoftPlan;
  resp.replace(resp.find("901"), 3, "902");
  c.peer.Responder(resp);
  c.t.nfse.SubstituirNFSe(inf);
  const TNFSeSubstituiNFSeResponse& sr = c.t.nfse.WebService().SubstituiNFSe;
  ASSERT_TRUE(sr.Sucesso) << ErrosDe(sr);
  EXPECT_EQ(sr.NumeroNota, "902");
  const qvtest::TPeerRequest qs = c.peer.Ultimo();
  EXPECT_EQ(qs.Target, "/ws/processamento/notas/processa-substituta");
  EXPECT_EQ(qs.Body.find("xmlCancelamentoNfpse"), std::string::npos);
  const TResultado ss = VerificarAssinaturaIds(qs.Body, {});
  EXPECT_TRUE(ss.ok) << ss.saida << qs.Body;
  ConferirFixture("softplan-processa-substituta.xml", PedidoHttp(qs, {"Content-Type"}),
                  kGoldensProvedores);
  EXPECT_EQ(c.Nota(0).Numero, "902");

  c.peer.Responder("<a/>");
  c.t.nfse.CancelarNFSe(inf);
  EXPECT_TRUE(VerificarAssinaturaIds(c.peer.Ultimo().Body, {}).ok) << c.peer.Ultimo().Body;

  c.t.nfse.Configuracoes().Geral().Emitente().WSChaveAutoriz = "";
  c.t.nfse.CancelarNFSe(inf);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X125");
}

// The query by number reads the JSON (its empty "notas" from the root) and then fetches the
// document by its NSU; NSU -1 is refused.
TEST(SoftPlan, ConsultaPorNumeroEPorNsu) {
  TCenarioSoftPlan c;
  c.Logado();
  c.peer.Responder(std::vector<std::string>{"{\"notas\":[],\"id\":4321,\"numero\":\"901\",\"cdVerificacao\":\"CV77\","
                    "\"dataEmissao\":\"2024-03-14T10:30:00\"}",
                    kNfseSoftPlan});
  c.t.nfse.ConsultarNFSePorNumero("901");
  const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.CodigoVerificacao, "CV77");
  const std::vector<qvtest::TPeerRequest> p = c.peer.Pedidos();
  ASSERT_GE(p.size(), 3u);
  const qvtest::TPeerRequest& numero = p[p.size() - 2];
  const qvtest::TPeerRequest& nsu = p.back();
  EXPECT_EQ(numero.Method, "GET");
  EXPECT_EQ(numero.Target, "/ws/consultas/notas/numero/901");
  EXPECT_TRUE(numero.Body.empty());
  EXPECT_EQ(nsu.Target, "/ws/consultas/notas/xml/4321/123456");
  ConferirFixture("softplan-consulta-numero.xml", PedidoHttp(numero, {"Authorization"}),
                  kGoldensProvedores);
  ConferirFixture("softplan-consulta-xml.xml", PedidoHttp(nsu, {"Content-Type", "Authorization"}),
                  kGoldensProvedores);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.Nota(0).Numero, "901");

  c.peer.Responder("nada");
  c.t.nfse.ConsultarNFSePorNumero("901");
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X212");

  c.t.nfse.ConsultarDFe(int64_t{-1});
  const TNFSeConsultarDFeResponse& d = c.t.nfse.WebService().ConsultarDFe;
  ASSERT_EQ(d.Erros.Count(), 1);
  EXPECT_EQ(d.Erros.Items(0).Codigo, "X128");
  EXPECT_EQ(d.Erros.Items(0).Descricao, "NSU não informado.");
}

}  // namespace
}  // namespace nfse::teste

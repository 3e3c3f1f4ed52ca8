// SigISSWeb on the local peer (no client certificate): the login's JSON, the bearer token sent
// unchanged, one RPS posted, the query and the cancellation as GETs of percent-encoded path
// segments, each request as its reviewed golden; the "erros" answers and plain-text answers
// read as messages, the returned NFS-e (amounts in cents) read into the note.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/sigissweb_proprio.h"
#include "fiscal/nfse/providers/tests/rest_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

struct TCenarioSigISSWeb : TCenarioSoap {
  TCenarioSigISSWeb()
      : TCenarioSoap("SigISSWeb", "1.00", "", "", qvtest::TPeerTls::OptionalClientCert) {
    MunicipioRest(*this, "SigISSWeb");
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.WSUser = "12.345.678/0001-90";
    e.WSSenha = "se\"nh\\a";
  }
  // A token as the login gave it.
  void Logado(const std::string& token = "Bearer xyz") {
    peer.Responder("<?xml version=\"1.0\"?><a><erros><erro><codigo>0</codigo><descricao>" +
                   token + "</descricao></erro></erros></a>");
    t.nfse.GerarToken();
  }
};

// The note of an issued NFS-e, as the service answers it; amounts in cents.
const char* kNfseSigISSWeb =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><notafiscal><cnpj_cpf_prestador>"
    "11222333000181</cnpj_cpf_prestador><pessoa_prestador>J</pessoa_prestador>"
    "<razao_social_prestador>Prestadora</razao_social_prestador><exterior_dest>0</exterior_dest>"
    "<cnpj_cpf_destinatario>34028316000103</cnpj_cpf_destinatario><razao_social_destinatario>"
    "Cliente</razao_social_destinatario><numero_nf>12</numero_nf><serie>A</serie>"
    "<data_emissao>14/03/2024</data_emissao><descricao>Linha 1|Linha 2</descricao>"
    "<id_codigo_servico>1401</id_codigo_servico><valor_nf>150</valor_nf><deducao>1.000,00"
    "</deducao><iss_retido>F</iss_retido><aliq_iss>2,50</aliq_iss><valor_iss>3,75</valor_iss>"
    "<valor_pis>65</valor_pis><bc_inss>12345</bc_inss><cancelada>N</cancelada><rps>15</rps>"
    "<serie_rps>A</serie_rps><codigo>AB12</codigo><erros><erro><codigo>0</codigo><descricao>"
    "Operação concluída com sucesso</descricao></erro></erros></notafiscal>";

TNFSe NotaSigISSWeb() {
  TNFSe n = NotaRps();
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorDeducoes = 100;
  n.Servico.Valores.IssRetido = stRetencao;
  n.Servico.Discriminacao = "Manutencao\nde compressor & <pecas>";
  n.Servico.Valores.ValorInss = 10;
  n.Tomador.Contato.Telefone = "";
  n.Servico.CodigoPais = 1058;
  n.verAplic = "Quorvantix";
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Endereco.UF = "SP";
  return n;
}

TEST(SigISSWeb, CriadoPelaLinhaDoMunicipio) {
  TCenarioSigISSWeb c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSigISSWeb));
}

// The login carries the CNPJ's digits and the password as JSON; the plain "Bearer xyz" answer
// is the token, sent as it came.
TEST(SigISSWeb, LoginEToken) {
  TCenarioSigISSWeb c;
  c.peer.Responder("Bearer xyz");
  c.t.nfse.GerarToken();
  const TNFSeGerarTokenResponse& r = c.t.nfse.WebService().GerarToken;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.Token, "Bearer xyz");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/ws/rest/login");
  EXPECT_TRUE(q.Header("Authorization").empty());
  const TResultado j = JqFiltro(q.Body, ". == {\"login\":\"12345678000190\",\"senha\":\"se\\\"nh\\\\a\"} "
                                  "and (keys_unsorted == [\"login\",\"senha\"])");
  EXPECT_TRUE(j.ok) << q.Body << j.saida;
  ConferirFixture("sigissweb-login.xml", PedidoHttp(q, {"Content-Type"}), kGoldensProvedores);

  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "";
  c.t.nfse.GerarToken();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X119");
}

TEST(SigISSWeb, RespostasViramMensagens) {
  struct Caso {
    std::string resposta;
    std::vector<std::pair<std::string, std::string>> erros;
  };
  const std::vector<Caso> casos = {
      {"<a><erros><erro><codigo>0</codigo><descricao>Operação concluída com sucesso</descricao>"
       "</erro></erros><protocolo>99</protocolo><codigoStatus>5</codigoStatus></a>",
       {}},
      {"{\"erro\":\"token inválido\"}", {{"", "{\"erro\":\"token inválido\"}"}}},
      {"<a><erros><erro><codigo>E12</codigo><descricao>Nota já cancelada</descricao></erro>"
       "<erro><codigo>E13</codigo><descricao>Série &amp; número</descricao></erro></erros></a>",
       {{"E12", "Nota já cancelada"}, {"E13", "Série & número"}}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.resposta);
    TCenarioSigISSWeb c;
    c.Logado();
    c.peer.Responder(k.resposta);
    TInfCancelamento inf;
    inf.NumeroNFSe = "12";
    inf.SerieNFSe = "A";
    inf.MotCancelamento = "a b";
    inf.CodCancelamento = "1";
    c.t.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), static_cast<int>(k.erros.size())) << ErrosDe(r);
    for (size_t i = 0; i < k.erros.size(); ++i) {
      EXPECT_EQ(r.Erros.Items(static_cast<int>(i)).Codigo, k.erros[i].first);
      EXPECT_EQ(r.Erros.Items(static_cast<int>(i)).Descricao, k.erros[i].second);
    }
    EXPECT_EQ(r.Sucesso, k.erros.empty());
    if (k.erros.empty()) {
      EXPECT_EQ(r.Protocolo, "99");
      const qvtest::TPeerRequest q = c.peer.Ultimo();
      EXPECT_EQ(q.Method, "GET");
      EXPECT_EQ(q.Target, "/ws/rest/nfes/cancela/12/serie/A/motivo/a%20b");
      EXPECT_EQ(q.Header("Authorization"), "Bearer xyz");
      EXPECT_TRUE(q.Body.empty());
      ConferirFixture("sigissweb-cancela.xml", PedidoHttp(q, {"Authorization"}),
                      kGoldensProvedores);
    }
  }
}

// A slash in the reason stays inside its segment.
TEST(SigISSWeb, CancelamentoCodificaCadaSegmento) {
  TCenarioSigISSWeb c;
  c.Logado();
  c.peer.Responder("<a><protocolo>1</protocolo></a>");
  TInfCancelamento inf;
  inf.NumeroNFSe = "12";
  inf.SerieNFSe = "A/1";
  inf.MotCancelamento = "erro/duplicada ?x";
  inf.CodCancelamento = "1";
  c.t.nfse.CancelarNFSe(inf);
  EXPECT_EQ(c.peer.Ultimo().Target,
            "/ws/rest/nfes/cancela/12/serie/A%2F1/motivo/erro%2Fduplicada%20%3Fx");
  inf.SerieNFSe = "";
  c.t.nfse.CancelarNFSe(inf);
  ASSERT_EQ(c.t.nfse.WebService().CancelaNFSe.Erros.Count(), 1);
  EXPECT_EQ(c.t.nfse.WebService().CancelaNFSe.Erros.Items(0).Codigo, "X112");
}

// Retained ISS on 1000,00 less 100,00 writes valor_servico 900,00; one RPS posted with the
// token and read back from the answer.
TEST(SigISSWeb, EmissaoDeUmRps) {
  TCenarioSigISSWeb c;
  TNFSe n = NotaSigISSWeb();
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
  EXPECT_EQ(XPath(xml, "string(/notafiscal/valor_servico)"), "900,00");
  EXPECT_EQ(XPath(xml, "string(/notafiscal/iss_retido)"), "S");
  EXPECT_EQ(XPath(xml, "string(/notafiscal/descricao)"), "Manutencao|de compressor & <pecas>");
  EXPECT_EQ(XPath(xml, "count(/notafiscal/fone_destinatario)"), "0");
  EXPECT_EQ(XPath(xml, "count(/notafiscal/cep_obra)"), "0");
  n.Servico.Valores.IssRetido = stNormal;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "string(/notafiscal/valor_servico)"), "963,50");

  c.Logado("Bearer abc.def");
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSigISSWeb();
  c.peer.Responder(kNfseSigISSWeb);
  c.t.nfse.Emitir("1", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "12");
  EXPECT_EQ(r.CodigoVerificacao, "AB12");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/ws/rest/nfes");
  EXPECT_EQ(q.Header("Authorization"), "Bearer abc.def");
  EXPECT_EQ(q.Body.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><notafiscal>", 0), 0u);
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("sigissweb-emissao.xml", PedidoHttp(q, {"Content-Type", "Authorization"}),
                  kGoldensProvedores);
  const TNFSe& nota = c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(nota.Numero, "12");
  EXPECT_DOUBLE_EQ(nota.Servico.Valores.ValorServicos, 1.50);

  // Two notes: X003 with 1 as the maximum, nothing sent.
  const size_t antes = c.peer.Pedidos().size();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSigISSWeb();
  c.t.nfse.Emitir("2", meAutomatico, false);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// The issued NFS-e's amounts are cents; "F" retained elsewhere with nature 2; an RPS reads
// iss_retido "F" as normal.
TEST(SigISSWeb, LeituraDaNfseEDoRps) {
  TCenarioSigISSWeb c;
  TNFSe n;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(kNfseSigISSWeb, n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  const TValores& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 1.50);
  EXPECT_DOUBLE_EQ(v.ValorDeducoes, 1000.00);
  EXPECT_DOUBLE_EQ(v.ValorPis, 0.65);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 123.45);
  EXPECT_DOUBLE_EQ(v.Aliquota, 2.5);
  EXPECT_EQ(v.IssRetido, stRetidoForaMunicipio);
  EXPECT_EQ(n.NaturezaOperacao, no2);
  EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPJdoMunicipio);
  EXPECT_EQ(n.CodigoVerificacao, "AB12");

  // An RPS written and read back: every leaf the reader takes is the same.
  TNFSe rps = NotaSigISSWeb();
  rps.ConstrucaoCivil.Endereco.Endereco = "Rua da Obra";
  rps.ConstrucaoCivil.Endereco.CEP = "01310-100";
  rps.Intermediario.Identificacao.CpfCnpj = "34028316000103";
  rps.Intermediario.RazaoSocial = "Intermediária";
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(rps, xml, alertas);
  TNFSe lida;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  std::string de_novo;
  c.t.nfse.Provider()->GerarXml(lida, de_novo, alertas);
  // The foreign-place flags are written from country codes that the layout does not return.
  const std::vector<std::string> antes = Folhas(xml), depois = Folhas(de_novo);
  ASSERT_EQ(antes.size(), depois.size());
  for (size_t i = 0; i < antes.size(); ++i)
    if (antes[i].find("exterior_") == std::string::npos) { EXPECT_EQ(depois[i], antes[i]); }
  const std::string f = std::string(kNfseSigISSWeb);
  TNFSe r2;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      f.substr(0, f.find("<numero_nf>")) + f.substr(f.find("<serie>")), r2, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(r2.Servico.Valores.IssRetido, stNormal);
}

TEST(SigISSWeb, ConsultaPorRps) {
  TCenarioSigISSWeb c;
  c.Logado();
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSigISSWeb();
  c.peer.Responder(std::string(kNfseSigISSWeb));
  c.t.nfse.ConsultarNFSePorRps("15", "A 1", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "12");
  EXPECT_FALSE(r.Cancelamento.Cancelada());
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Target, "/ws/rest/nfes/pegaxml/15/serierps/A%201");
  ConferirFixture("sigissweb-pegaxml.xml", PedidoHttp(q, {"Authorization"}), kGoldensProvedores);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "12");

  c.t.nfse.ConsultarNFSePorRps("15", "", "1");
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X103");
}

TEST(SigISSWeb, CodigosDeTributacao) {
  TCenarioSigISSWeb c;
  IRUViNFSeXProvider& p = *c.t.nfse.Provider();
  EXPECT_EQ(p.TributacaoToStr(ttMEI), "9");
  EXPECT_EQ(p.TributacaoDescricao(ttExigibilidadeSusp), "3 - Exigibilidade Susp.Dec.J/Proc.A");
  bool ok = true;
  EXPECT_EQ(p.StrToTributacao(ok, "5"), ttNaoIncidencianoMunic);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToTributacao(ok, "X"), ttIsentaISS);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace nfse::teste

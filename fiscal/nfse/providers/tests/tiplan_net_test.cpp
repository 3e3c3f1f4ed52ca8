// Tiplan on the local peer: the services INI row makes each class; every service of 1.00 and
// 2.03 goes out as its reviewed golden says (1.00's message escaped whole in inputXML and its
// lot valid for the ABRASF 1.00 schema, 2.03 in the standard ABRASF 2 form with its own
// values and IBSCBS groups, at most three RPS per GerarNfse); the own API's DPS and event
// gzipped in JSON to the configured addresses (base64 -d | gunzip, the national schema), the
// query by RPS number percent-encoded and the {"Message": ...} answer read as JSON.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/providers/tiplan_abrasf.h"
#include "fiscal/nfse/providers/tiplan_api.h"
#include "platform/rtl/json.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsTiplan = "http://www.tiplan.exemplo.invalid/";

struct TCenarioTiplan {
  explicit TCenarioTiplan(const std::string& versao) {
    const std::string url = peer.Url();
    t.ServicosIni("[Tiplan]\r\nProNameSpace=" + std::string(kNsTiplan) + "\r\nHomNameSpace=" +
                      kNsTiplan + "\r\n[3304557]\r\nNome=Rio de Janeiro\r\nUF=RJ\r\n"
                      "Provedor=Tiplan\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n",
                  3304557);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  TNFSe& Nota() {
    t.nfse.NotasFiscais().Clear();
    t.Notas(1);
    return t.nfse.NotasFiscais().Items(0).NFSe();
  }
  std::string Rps(TNFSe& n) {
    auto w = Provedor().CriarGravadorXml(n);
    w->GerarXml();
    return w->Document().Root()->OuterXml();
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

bool TemTiplan(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

// The list of notes reads an RPS's INI through the class's reader.
void LerIniRpsTiplan(TRUViNFSeX& nfse) {
  TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  ASSERT_TRUE(notas.LoadFromIni("[IdentificacaoRps]\r\nNumero=7\r\nSerie=B\r\n"));
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas.Items(0).NFSe().IdentificacaoRps.Numero, "7");
}

TEST(ProvedorTiplan, LinhaDoIniCriaCadaForma) {
  {
    TCenarioTiplan c("1.00");
    EXPECT_EQ(std::type_index(typeid(*c.t.nfse.Provider())),
              std::type_index(typeid(TRUViNFSeProviderTiplan)));
    LerIniRpsTiplan(c.t.nfse);
  }
  {
    TCenarioTiplan c("2.03");
    EXPECT_EQ(std::type_index(typeid(*c.t.nfse.Provider())),
              std::type_index(typeid(TRUViNFSeProviderTiplan203)));
    LerIniRpsTiplan(c.t.nfse);
  }
  TCenarioNacional t("https://127.0.0.1:1/api", "Tiplan", "APIPropria:", ve101);
  ASSERT_NE(t.nfse.Provider(), nullptr);
  EXPECT_EQ(std::type_index(typeid(*t.nfse.Provider())),
            std::type_index(typeid(TRUViNFSeProviderTiplanAPIPropria)));
  LerIniRpsTiplan(t.nfse);
}

TEST(ProvedorTiplan, CadaServicoNoPar) {
  const TServicos v203 = {svLote,    svSincrono, svGerar,        svConsultaLote, svFaixa,
                          svRps,     svPrestado, svTomado,       svCancelamento, svSubstituicao};
  const struct {
    const char* nome;
    const char* versao;
    TServicos servicos;
  } variantes[] = {{"tiplan", "1.00", kV1}, {"tiplan203", "2.03", v203}};
  for (const auto& v : variantes) {
    TCenarioTiplan c(v.versao);
    for (const TServico s : v.servicos) {
      const std::string nome = std::string(v.nome) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) c.Nota();
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml",
                      std::regex_replace(PedidoGolden(q), std::regex(R"(127\.0\.0\.1:[0-9]+)"),
                                         "127.0.0.1:PORTA"));
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      // What the server decodes is exactly the message that was built and signed.
      const bool v1 = std::string(v.versao) == "1.00";
      EXPECT_EQ(CargaMembro(q.Body, v1 ? "inputXML" : "nfseDadosMsg"), r.ArquivoEnvio);
      if (v1) {
        EXPECT_EQ(q.Header("SOAPAction").rfind(kNsTiplan, 0), 0u) << q.Header("SOAPAction");
      } else {
        EXPECT_EQ(q.Header("SOAPAction").rfind("http://nfse.abrasf.org.br/", 0), 0u);
        EXPECT_EQ(CargaMembro(q.Body, "nfseCabecMsg"),
                  "<cabecalho versao=\"2.03\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                  "<versaoDados>2.03</versaoDados></cabecalho>");
      }
    }
  }
}

// The lot escaped whole: a value's "&" reaches the server as "&amp;", so the decoded message
// is still XML; it is valid for the ABRASF 1.00 schema and its signature verifies.
TEST(ProvedorTiplan, LoteVersao100EscapadoEValido) {
  QV_REQUIRE_SCHEMAS();
  TCenarioTiplan c("1.00");
  // The official 1.00 schema names the identifier "id" and knows natures 50 to 79 only; the
  // system's own lot keeps the base's "Id", so the structure is judged with those two set.
  c.Provedor().ConfigGeral().Identificador = "id";
  TNFSe& n = c.Nota();
  n.NaturezaOperacao = no50;
  n.Servico.Discriminacao = "Pecas & servicos";
  n.Servico.ItemListaServico = "14.01";
  RodarMembro(svLote, c.t);
  const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
  const std::string corpo = c.peer.Pedidos().back().Body;
  EXPECT_TRUE(TemTiplan(corpo, "<RecepcionarLoteRpsRequest xmlns=\"http://www.tiplan.exemplo."
                               "invalid/\"><inputXML>&lt;"))
      << corpo;
  EXPECT_TRUE(TemTiplan(corpo, "Pecas &amp;amp; servicos")) << corpo;
  EXPECT_TRUE(TemTiplan(lote, "<ItemListaServico>1401</ItemListaServico>")) << lote;
  const TResultado x = ValidarSchema(lote, "1.00", "nfse.xsd");
  EXPECT_TRUE(x.ok) << x.saida << lote;
  const TResultado a = VerificarAssinaturaIds(lote, {"LoteRps", "InfRps"});
  EXPECT_TRUE(a.ok) << a.saida << lote;
}

TEST(EscritorTiplan203, ValoresServicoEIBSCBS) {
  TCenarioTiplan c("2.03");
  const struct {
    TCST cst;
    bool grupo;
  } casos[] = {{cst01, true}, {cst00, false}, {cst08, false}, {cst09, false}, {cstVazio, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(CSTToStr(caso.cst));
    TNFSe& n = c.Nota();
    n.Servico.Valores.tribFed.CST = caso.cst;
    n.Servico.Valores.AliquotaPis = 0.65;
    n.Servico.Valores.AliquotaCofins = 3;
    const std::string x = c.Rps(n);
    EXPECT_EQ(TemTiplan(x, "<SituacaoTributariaPISCOFINS>01</SituacaoTributariaPISCOFINS>"
                           "<AliquotaPis>0.65</AliquotaPis><AliquotaCofins>3.00</AliquotaCofins>"
                           "</Valores>"),
              caso.grupo)
        << x;
    EXPECT_EQ(TemTiplan(x, "SituacaoTributariaPISCOFINS"), caso.grupo) << x;
  }
  TNFSe& n = c.Nota();
  n.Servico.CodigoNBS = "1.0101.10.00";
  n.IBSCBS.dest.xNome.clear();
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.IBSCBS.cIndOp = "100301";
  std::string x = c.Rps(n);
  EXPECT_TRUE(TemTiplan(x, "<CodigoNbs>101011000</CodigoNbs>")) << x;
  EXPECT_FALSE(TemTiplan(x, "TpImunidade")) << x;
  EXPECT_TRUE(TemTiplan(x, "<IBSCBS><OperacaoUsoConsumoPessoal>")) << x;
  EXPECT_TRUE(TemTiplan(x, "<Operacao>100301</Operacao><ValoresTributos><SituacaoTributaria>"))
      << x;
  EXPECT_TRUE(TemTiplan(x, "<ClassificacaoTributaria>000001</ClassificacaoTributaria>"
                           "</ValoresTributos></IBSCBS>"))
      << x;
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib.clear();
  x = c.Rps(n);
  EXPECT_FALSE(TemTiplan(x, "<IBSCBS>")) << x;
}

TEST(ProvedorTiplan203, GerarAteTresRps) {
  TCenarioTiplan c("2.03");
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(4);
  std::size_t antes = c.peer.Pedidos().size();
  c.t.nfse.Emitir("5", meUnitario, false);
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
  const std::string erros = ErrosDaResposta(c.t.nfse.WebService().Emite);
  EXPECT_TRUE(TemTiplan(erros, "X003 Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. "
                               "Quantidade atual: 4"))
      << erros;
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(3);
  antes = c.peer.Pedidos().size();
  c.t.nfse.Emitir("5", meUnitario, false);
  EXPECT_EQ(c.peer.Pedidos().size(), antes + 1) << ErrosDaResposta(c.t.nfse.WebService().Emite);
}

// ---- Own API ---------------------------------------------------------------------------------

std::string DocumentoTiplan(const std::string& corpo, const std::string& membro) {
  EXPECT_TRUE(Jq(corpo).ok) << corpo;
  const rtl::TJson j = rtl::TJson::Parse(corpo);
  EXPECT_EQ(j.Keys(), std::vector<std::string>{membro}) << corpo;
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("b64"), j.GetString(membro));
  const TResultado d = Executar("base64 -d '" + dir.File("b64") + "' | gunzip");
  EXPECT_TRUE(d.ok) << d.saida;
  return d.saida;
}

std::string PedidoTiplan(const qvtest::TPeerRequest& q, const std::string& documento) {
  return q.Method + " " + q.Target + "\nContent-Type: " + q.Header("Content-Type") + "\n\n" +
         documento + "\n";
}

TEST(ProvedorTiplanAPIPropria, EmissaoEventoEConsultaPorRps) {
  QV_REQUIRE_SCHEMAS();
  std::string resposta = "{\"dataHoraProcessamento\":\"2025-02-01T09:00:05-03:00\"}";
  qvtest::TTlsPeer peer([&](const qvtest::TPeerRequest&) { return Json(resposta); });
  peer.Start();
  TCenarioNacional t(peer.Url("/api/adn/dps/recepcao"), "Tiplan", "APIPropria:", ve101);
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_GE(peer.Requests().size(), 1u);
  const qvtest::TPeerRequest q = peer.Requests().back();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/api/adn/dps/recepcao");
  const std::string dps = DocumentoTiplan(q.Body, "dpsXmlGZipB64");
  EXPECT_EQ(dps.find('\n'), std::string::npos);
  const TResultado x = ValidarNacional(dps, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(x.ok) << x.saida << dps;
  EXPECT_TRUE(VerificarAssinatura(dps, "infDPS").ok);
  ConferirFixture("tiplanapipropria-dps.xml", PedidoTiplan(q, dps), kGoldensProvedores);

  t.nfse.EnviarEvento(EventoDe(teCancelamento));
  const qvtest::TPeerRequest e = peer.Requests().back();
  EXPECT_EQ(e.Method, "POST");
  EXPECT_EQ(e.Target, "/api/adn/dps/recepcao");
  const std::string evento = DocumentoTiplan(e.Body, "pedidoRegistroEventoXmlGZipB64");
  const TResultado xe = ValidarNacional(evento, "1.01", "pedRegEvento_v1.01.xsd");
  EXPECT_TRUE(xe.ok) << xe.saida << evento;
  ConferirFixture("tiplanapipropria-evento.xml", PedidoTiplan(e, evento), kGoldensProvedores);

  for (const auto& [numero, alvo] : {std::pair<std::string, std::string>{"123", "/123"},
                                     {"1/2", "/1%2F2"}}) {
    t.nfse.ConsultarNFSePorRps(numero, "A", "1");
    const qvtest::TPeerRequest c = peer.Requests().back();
    EXPECT_EQ(c.Method, "GET");
    EXPECT_EQ(c.Target, "/api/adn/dps/recepcao" + alvo);
  }
  ConferirFixture("tiplanapipropria-rps.xml", PedidoTiplan(peer.Requests().back(), ""),
                  kGoldensProvedores);

  const std::size_t antes = peer.Requests().size();
  t.nfse.ConsultarNFSePorRps("", "A", "1");
  EXPECT_EQ(peer.Requests().size(), antes);
  EXPECT_TRUE(TemTiplan(ErrosDaResposta(t.nfse.WebService().ConsultaNFSeporRps),
                        "X102 Número do RPS/DPS não informado."));

  // The API's own error, whatever its spacing and with a quote and a brace in its text.
  resposta = "{ \"Message\" : \"Falha \\\"x\\\"} no lote\" }";
  t.nfse.ConsultarNFSePorRps("123", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(r.Erros.Count(), 1) << ErrosDaResposta(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E9999");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Falha \"x\"} no lote");
}

}  // namespace
}  // namespace nfse::teste

// RLZ's three forms on local peers: the factory's choice by version and own-API switch; the
// own layout's note document and month query (the access key XML-escaped, blanked in every
// saved copy), their envelopes pinned by reviewed goldens and their answers read; the ABRASF
// 2.03 services pinned and their signatures verified by xmlsec1, without a client
// certificate; the own API's DPS judged by the national 1.01 schema and xmlsec1.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/providers/rlz_abrasf.h"
#include "fiscal/nfse/providers/rlz_api.h"
#include "fiscal/nfse/providers/rlz_proprio.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kChaveRLZ = "k&1<2";

std::string RespostaRLZ(const std::string& operacao, const std::string& conteudo) {
  return Envelope("<ns1:" + operacao + "Response xmlns:ns1=\"urn:server.issqn\"><return>" +
                  EscaparValorXml(conteudo) + "</return></ns1:" + operacao + "Response>");
}

constexpr const char* kNotaEmitidaRLZ =
    "<nota><codigo>1</codigo><mensagem>Nota gravada</mensagem><numero>321</numero>"
    "<guia>G-9</guia><codigoverificacao>AB12</codigoverificacao>"
    "<url>https://nf.exemplo.invalid/ver?n=321&amp;c=AB12</url><situacao>Emitida</situacao>"
    "<data>2024-03-14</data><serie>A</serie><optantesimples>1</optantesimples>"
    "<servicos><servico><quantidade>2.000000</quantidade><atividade>Linha 1|Linha 2</atividade>"
    "<valor>500.00</valor><codigoservico>1401</codigoservico></servico></servicos>"
    "<prestador><nome>Prestadora</nome><cidade>3550308</cidade></prestador></nota>";

struct TCenarioRLZ {
  TCenarioRLZ() : c("RLZ", "1.00", "") {
    c.t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = kChaveRLZ;
    c.peer.Responder(RespostaRLZ("gravaNotaXML", kNotaEmitidaRLZ));
  }
  const TNFSeEmiteResponse& Emitir() {
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    c.t.nfse.Emitir("1", meUnitario, false);
    return c.t.nfse.WebService().Emite;
  }
  const TNFSeConsultaNFSeResponse& ConsultarMes(rtl::TDateTime inicio) {
    TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
    r.Clear();
    r.InfConsultaNFSe.tpConsulta = tcPorNumero;
    r.InfConsultaNFSe.DataInicial = inicio;
    c.t.nfse.ConsultarNFSe();
    return r;
  }
  TCenarioSoap c;
};

// An RLZ 2.03 municipality at the peer, no schema check, no follow-up queries.
struct TCenarioRLZ203 {
  explicit TCenarioRLZ203(const std::string& params = "") {
    MunicipioABRASF(t, "RLZ", "2.03", peer.Url(), params);
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><outputXML/></R>"));
  }
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }
  TPeerABRASF peer;
  TCenarioPipeline t;
};

const TServicos kServicosRLZ203 = {svLote,  svSincrono, svGerar,  svConsultaLote, svFaixa,
                                   svRps,   svPrestado, svTomado, svCancelamento, svSubstituicao};

TEST(ProvedorRLZ, FormasDaFabrica) {
  struct Caso {
    const char* versao;
    const char* params;
    const std::type_info* classe;
  };
  const Caso casos[] = {{"1.00", "", &typeid(TRUViNFSeProviderRLZ)},
                        {"2.03", "", &typeid(TRUViNFSeProviderRLZ203)},
                        {"1.00", "APIPropria:", &typeid(TRUViNFSeProviderRLZAPIPropria)},
                        {"1.01", "APIPropria:", &typeid(TRUViNFSeProviderRLZAPIPropria)},
                        {"2.02", "", nullptr}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.versao) + " " + k.params);
    TCenarioPipeline t;
    MunicipioABRASF(t, "RLZ", k.versao, "https://127.0.0.1:9/ws", k.params);
    if (k.classe == nullptr) {
      EXPECT_EQ(t.nfse.Provider(), nullptr);
      continue;
    }
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(*k.classe));
  }
}

// One note per call inside urn:gravaNotaXML; the document escaped whole, the key too; the
// answer's note in the response and loaded into the note, which is saved.
TEST(ProvedorRLZ, EmissaoNoPar) {
  TCenarioRLZ k;
  const TNFSeEmiteResponse& r = k.Emitir();
  EXPECT_EQ(ErrosDe(r), "");
  ASSERT_EQ(k.c.peer.Pedidos().size(), 1u);
  const qvtest::TPeerRequest q = k.c.peer.Ultimo();
  ConferirFixture("rlz-gerar.xml", PedidoGolden(q), kGoldensProvedores);
  const TResultado envelope = XmlBemFormado(q.Body);
  EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
  const std::string doc = PayloadEscapado(q.Body, "params");
  const TResultado bem = XmlBemFormado(doc);
  EXPECT_TRUE(bem.ok) << bem.saida << doc;
  EXPECT_NE(doc.find("<chave>k&amp;1&lt;2</chave>"), std::string::npos) << doc;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "321");
  EXPECT_EQ(r.Protocolo, "G-9");
  EXPECT_EQ(r.CodigoVerificacao, "AB12");
  EXPECT_EQ(r.Link, "https://nf.exemplo.invalid/ver?n=321&c=AB12");
  EXPECT_EQ(r.Situacao, "Emitida");
  const TNFSe& n = k.c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "Linha 1\r\nLinha 2");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Quantidade, 2);
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Municipio");
  EXPECT_EQ(n.Prestador.Endereco.UF, "SP");
}

// The answers of an emission: another code is an error with the service's text; no number is
// X203 even when nothing else is wrong.
TEST(ProvedorRLZ, RespostasDaEmissao) {
  struct Caso {
    const char* nota;
    const char* erros;
  };
  const Caso casos[] = {
      {"<nota><codigo>5</codigo><mensagem> CNPJ invalido </mensagem></nota>",
       "5 CNPJ invalido\nX203 Não foi retornado nenhuma NFSe.\n"},
      {"<nota><codigo>1</codigo><mensagem>ok</mensagem></nota>",
       "X203 Não foi retornado nenhuma NFSe.\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nota);
    TCenarioRLZ k;
    k.c.peer.Responder(RespostaRLZ("gravaNotaXML", c.nota));
    const TNFSeEmiteResponse& r = k.Emitir();
    EXPECT_EQ(ErrosDe(r), c.erros);
    EXPECT_FALSE(r.Sucesso);
  }
}

// The document: an empty vencimento, optante "Nao", no rate at zero, eleven items written
// with the alert, no line break left in the request.
TEST(ProvedorRLZ, DocumentoDaNota) {
  TCenarioRLZ k;
  k.c.t.Notas(1);
  TNFSe& n = k.c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.Valores.Aliquota = 0;
  n.OptanteSimplesNacional = snNao;
  n.OutrasInformacoes = "primeira\r\nsegunda\nterceira";
  n.Servico.ItemServico.Clear();
  for (int i = 0; i < 11; ++i) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Item " + std::to_string(i);
    it.Quantidade = 1;
    it.ValorUnitario = 10;
    it.ItemListaServico = "1401";
  }
  k.c.t.nfse.Emitir("1", meUnitario, false);
  const std::string& doc = k.c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(doc.find('\n'), std::string::npos);
  EXPECT_EQ(doc.find('\r'), std::string::npos);
  EXPECT_NE(doc.find("<vencimento></vencimento>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<optante>Nao</optante>"), std::string::npos) << doc;
  EXPECT_EQ(doc.find("<aliquota>"), std::string::npos) << doc;
  std::size_t itens = 0;
  for (std::size_t p = doc.find("<servico>"); p != std::string::npos; p = doc.find("<servico>", p + 1))
    ++itens;
  EXPECT_EQ(itens, 11u);
  const std::string& alertas = k.c.t.nfse.NotasFiscais().Items(0).Alertas();
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 10"),
            std::string::npos)
      << alertas;
}

// The month query: the month without a leading zero and the key escaped; X115 without a start
// date, nothing sent; errors without a note give no X203; each returned note loaded.
TEST(ProvedorRLZ, ConsultaDoMes) {
  TCenarioRLZ k;
  k.c.peer.Responder(RespostaRLZ(
      "listarNotasXML",
      "<notas><nota><codigo>1</codigo><numero>77</numero><data>2024-03-02</data></nota>"
      "<nota><codigo>1</codigo><numero>78</numero></nota></notas>"));
  const TNFSeConsultaNFSeResponse& r = k.ConsultarMes(rtl::EncodeDate(2024, 3, 9));
  EXPECT_EQ(ErrosDe(r), "");
  ConferirFixture("rlz-nfse.xml", PedidoGolden(k.c.peer.Ultimo()), kGoldensProvedores);
  EXPECT_NE(r.ArquivoEnvio.find("<ano>2024</ano><mes>3</mes>"), std::string::npos)
      << r.ArquivoEnvio;
  EXPECT_NE(r.ArquivoEnvio.find("<chave>k&amp;1&lt;2</chave>"), std::string::npos);
  EXPECT_EQ(k.c.t.nfse.NotasFiscais().Count(), 2);

  k.c.peer.Responder(RespostaRLZ(
      "listarNotasXML", "<notas><erro><codigo>9</codigo><mensagem>Chave</mensagem></erro>"
                        "<nota><codigo>9</codigo><mensagem>Chave invalida</mensagem></nota>"
                        "</notas>"));
  EXPECT_EQ(ErrosDe(k.ConsultarMes(rtl::EncodeDate(2024, 3, 9))), "9 Chave invalida\n");

  const std::size_t antes = k.c.peer.Pedidos().size();
  EXPECT_EQ(ErrosDe(k.ConsultarMes(0)), "X115 Data Inicial não informada.\n");
  EXPECT_EQ(k.c.peer.Pedidos().size(), antes);
}

// No saved copy (request, SOAP envelope, RPS file) nor the note's RPS keeps the access key.
TEST(ProvedorRLZ, ChaveOcultaNasCopias) {
  TCenarioRLZ k;
  k.c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  k.c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  k.Emitir();
  int copias = 0;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(k.c.t.pasta.Path())) {
    if (!e.is_regular_file()) continue;
    ++copias;
    const std::string texto = qvtest::ReadFile(e.path().string());
    EXPECT_EQ(texto.find("k&amp;1&lt;2"), std::string::npos) << e.path();
    EXPECT_EQ(texto.find("k&amp;amp;1&amp;lt;2"), std::string::npos) << e.path();
  }
  EXPECT_GT(copias, 2);
  EXPECT_EQ(k.c.t.nfse.NotasFiscais().Items(0).XmlRps.find("k&amp;1"), std::string::npos);
}

// 2.03: every ABRASF 2 service pinned, no client certificate, well-formed, what the server
// decodes the message signed, every signature verified.
TEST(ProvedorRLZ, ABRASF203NoPar) {
  TCenarioRLZ203 c;
  for (const TServico s : kServicosRLZ203) {
    const std::string nome = std::string("rlz203-") + kNomesServico[s];
    SCOPED_TRACE(nome);
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = c.Rodar(s);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
    ConferirFixture(nome + ".xml", std::regex_replace(PedidoGolden(q), porta, "127.0.0.1:PORTA"));
    EXPECT_TRUE(q.ClientSubject.empty());
    const TResultado envelope = BemFormado(q.Body);
    EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
    EXPECT_EQ(CargaMembro(q.Body, "nfseDadosMsg"), r.ArquivoEnvio);
    if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
      const TResultado a = VerificarAssinaturaIds(
          r.ArquivoEnvio, {"InfDeclaracaoPrestacaoServico", "LoteRps", "InfPedidoCancelamento",
                           "Rps", "SubstituicaoNfse"});
      EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
    }
  }
  // The answer escaped under outputXML is read.
  c.peer.Responder(Envelope(
      "<RecepcionarLoteRpsResponse><outputXML>" +
      EscaparValorXml("<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                      "<NumeroLote>5</NumeroLote><Protocolo>R-7</Protocolo>"
                      "</EnviarLoteRpsResposta>") +
      "</outputXML></RecepcionarLoteRpsResponse>"));
  c.Rodar(svLote);
  EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "R-7");
}

// 2.03's rates: two decimals, four with Aliquota4Casas.
TEST(ProvedorRLZ, ABRASF203Aliquota) {
  for (const bool quatro : {false, true}) {
    TCenarioRLZ203 c(quatro ? "Aliquota4Casas:" : "");
    c.Rodar(svLote);
    const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
    EXPECT_NE(lote.find(quatro ? "<Aliquota>5.0000</Aliquota>" : "<Aliquota>5.00</Aliquota>"),
              std::string::npos)
        << lote;
  }
}

// The own API: the national DPS, valid for the national 1.01 schema, its signature verified by
// xmlsec1, posted to the vendor's address.
TEST(ProvedorRLZ, APIPropriaDPS) {
  QV_REQUIRE_SCHEMAS();
  qvtest::TPeerOptions o;
  o.Tls = qvtest::TPeerTls::OptionalClientCert;
  qvtest::TTlsPeer peer([](const qvtest::TPeerRequest&) {
    return Json("{\"dataHoraProcessamento\":\"2025-02-01T09:00:05-03:00\"}");
  }, o);
  peer.Start();
  TCenarioNacional t(peer.Url("/rlz"), "RLZ", "APIPropria:", ve101);
  ASSERT_EQ(std::type_index(typeid(*t.nfse.Provider())),
            std::type_index(typeid(TRUViNFSeProviderRLZAPIPropria)));
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_GE(peer.Requests().size(), 1u);
  const qvtest::TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "POST");
  EXPECT_TRUE(Jq(q.Body).ok) << q.Body;
  const std::string dps = Gunzip64(rtl::TJson::Parse(q.Body).GetString("dpsXmlGZipB64"));
  const TResultado x = ValidarNacional(dps, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(x.ok) << x.saida << dps;
  const TResultado a = VerificarAssinatura(dps, "infDPS");
  EXPECT_TRUE(a.ok) << a.saida;
  ConferirFixture("rlzapipropria-dps.xml",
                  q.Method + " " + q.Target + "\nContent-Type: " + q.Header("Content-Type") +
                      "\n\n" + dps + "\n",
                  kGoldensProvedores);
}

}  // namespace
}  // namespace nfse::teste

// SmarAPD's ABRASF 2.03 and 2.04 providers on the local peer: the services INI row makes each
// version; every service of 2.03, of 2.04 and of 2.04 with SubVersao 1 goes out as its
// reviewed golden says, well-formed, the message the server decodes being the one signed,
// every signature verified by xmlsec1; the signing and envelope that SubVersao picks; the
// answer paths; the writer options of each version.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/providers/smarapd_abrasf.h"
#include "fiscal/nfse/providers/smarapd_proprio.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"

namespace nfse::teste {
namespace {

// A SmarAPD municipality at `versao`, the provider section's Params `params`.
struct TCenarioSmarAPDABRASF {
  TCenarioSmarAPDABRASF(const std::string& versao, const std::string& params = "") {
    const std::string url = peer.Url();
    t.ServicosIni("[SmarAPD]\r\n" + (params.empty() ? "" : "Params=" + params + "\r\n") +
                      "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=SmarAPD\r\nVersao=" +
                      versao + "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }
  // The asynchronous lot of one note; the message sent.
  std::string Lote() {
    Rodar(svLote);
    return t.nfse.WebService().Emite.ArquivoEnvio;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

const TServicos kServicosSmarAPDABRASF = {svLote,    svSincrono, svGerar,  svConsultaLote,
                                           svFaixa,   svRps,      svPrestado, svTomado,
                                           svCancelamento, svSubstituicao};

int Assinaturas(const std::string& xml) {
  int n = 0;
  for (std::size_t p = xml.find("<Signature "); p != std::string::npos;
       p = xml.find("<Signature ", p + 1))
    ++n;
  return n;
}

const std::vector<std::string> kIdsSmarAPD = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                              "InfPedidoCancelamento", "Rps", "SubstituicaoNfse"};

// The outermost element `nome` of `xml` (its first opening tag, its last closing one) as a
// document of its own, the ABRASF namespace declared on it, inside `raiz` when given; empty
// when absent.
std::string ElementoSozinho(const std::string& xml, const std::string& nome,
                            const std::string& raiz = "") {
  const std::size_t ini = xml.find("<" + nome + ">");
  const std::size_t fim = xml.rfind("</" + nome + ">");
  if (ini == std::string::npos || fim == std::string::npos) return "";
  const std::string ns = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\">";
  if (!raiz.empty())
    return "<" + raiz + ns + xml.substr(ini, fim + nome.size() + 3 - ini) + "</" + raiz + ">";
  return "<" + nome + ns + xml.substr(ini + nome.size() + 2, fim - ini - nome.size() - 2) +
         "</" + nome + ">";
}

// xmlsec1 over a message's signatures. A reference URI="" covers the document it was made
// in: an RPS (and a substitution's cancellation request, signed in its CancelarNfseEnvio)
// signed so, then embedded in GerarNfseEnvio / SubstituirNfseEnvio, is verified as the
// document it was signed as.
TResultado VerificarSmarAPD(const std::string& xml) {
  const bool embutida = xml.find("<Reference URI=\"\"") != std::string::npos &&
                        (xml.rfind("<GerarNfseEnvio", 0) == 0 ||
                         xml.rfind("<SubstituirNfseEnvio", 0) == 0);
  if (!embutida) return VerificarAssinaturaIds(xml, kIdsSmarAPD);
  TResultado total{true, ""};
  const auto somar = [&](const char* parte, const TResultado& r) {
    total.ok = total.ok && r.ok;
    if (!r.ok) total.saida += std::string(parte) + ": " + r.saida;
  };
  const bool substituicao = xml.rfind("<SubstituirNfseEnvio", 0) == 0;
  if (substituicao)
    somar("Pedido", VerificarAssinaturaIds(ElementoSozinho(xml, "Pedido", "CancelarNfseEnvio"),
                                           kIdsSmarAPD));
  somar("Rps", VerificarAssinaturaIds(ElementoSozinho(xml, "Rps"), kIdsSmarAPD));
  EXPECT_EQ(Assinaturas(xml), substituicao ? 2 : 1) << xml;
  return total;
}

TEST(ProvedorSmarAPDABRASF, VersoesDaTabela) {
  struct Caso {
    const char* versao;
    const std::type_info* classe;
  };
  const Caso casos[] = {{"1.00", &typeid(TRUViNFSeProviderSmarAPD)},
                        {"2.03", &typeid(TRUViNFSeProviderSmarAPD203)},
                        {"2.04", &typeid(TRUViNFSeProviderSmarAPD204)}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "SmarAPD", k.versao, "https://127.0.0.1:9/ws", "APIPropria:");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(*k.classe));
  }
  TCenarioPipeline t;
  MunicipioABRASF(t, "SmarAPD", "2.02", "https://127.0.0.1:9/ws");
  EXPECT_EQ(t.nfse.Provider(), nullptr);
}

TEST(ProvedorSmarAPDABRASF, CadaServicoNoPar) {
  struct Caso {
    const char* versao;
    const char* params;
    const char* prefixo;
    const char* carga;
  };
  const Caso casos[] = {{"2.03", "", "smarapd203", "xml"},
                        {"2.04", "", "smarapd204", "nfseDadosMsg"},
                        {"2.04", "SubVersao:1", "smarapd204-subversao1", "xml"}};
  for (const Caso& k : casos) {
    TCenarioSmarAPDABRASF c(k.versao, k.params);
    for (const TServico s : kServicosSmarAPDABRASF) {
      const std::string nome = std::string(k.prefixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
      ConferirFixture(nome + ".xml", std::regex_replace(PedidoGolden(q), porta, "127.0.0.1:PORTA"));
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      EXPECT_EQ(CargaMembro(q.Body, k.carga), r.ArquivoEnvio);
      const TResultado bem = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarSmarAPD(r.ArquivoEnvio);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// SubVersao picks the envelope, the RPS signature and whether the reference names the Id; a
// text that is no number counts as 0. Each provider keeps its own value: a 2.04 provider
// configured later leaves the first one's clients as they were.
TEST(ProvedorSmarAPDABRASF, SubVersaoDoProvedor) {
  struct Caso {
    const char* params;
    bool cdata;
    int assinaturas;
    bool uri;
  };
  const Caso casos[] = {{"", false, 2, true},
                        {"SubVersao:x", false, 2, true},
                        {"SubVersao:1", true, 1, false},
                        {"SubVersao:2", false, 1, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.params);
    TCenarioSmarAPDABRASF c("2.04", k.params);
    const std::string lote = c.Lote();
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Body.find("<nfse:recepcionarLoteRps><xml><![CDATA[") != std::string::npos,
              k.cdata)
        << q.Body;
    EXPECT_EQ(q.Body.find("<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>") != std::string::npos,
              !k.cdata)
        << q.Body;
    EXPECT_EQ(q.Header("SOAPAction"),
              k.cdata ? "" : "http://nfse.abrasf.org.br/RecepcionarLoteRps");
    EXPECT_EQ(Assinaturas(lote), k.assinaturas) << lote;
    EXPECT_EQ(lote.find("<Reference URI=\"\"") == std::string::npos, k.uri) << lote;
  }

  TCenarioSmarAPDABRASF primeiro("2.04", "SubVersao:1");
  TCenarioSmarAPDABRASF segundo("2.04");
  primeiro.Lote();
  EXPECT_NE(primeiro.peer.Ultimo().Body.find("<nfse:recepcionarLoteRps><xml>"), std::string::npos);
  segundo.Lote();
  EXPECT_NE(segundo.peer.Ultimo().Body.find("<nfse:RecepcionarLoteRpsRequest>"),
            std::string::npos);
}

// The query of services provided follows return / ConsultarNfseResposta in 2.03 and
// return / ConsultarNfseServicoPrestadoResposta in 2.04's CDATA envelope; the request
// envelope's answer is under outputXML, escaped.
TEST(ProvedorSmarAPDABRASF, CaminhosDasRespostas) {
  struct Caso {
    const char* versao;
    const char* params;
    const char* tag;
    const char* resposta;
  };
  const Caso casos[] = {
      {"2.03", "", "return", "ConsultarNfseResposta"},
      {"2.04", "SubVersao:1", "return", "ConsultarNfseServicoPrestadoResposta"},
      {"2.04", "", "outputXML", "ConsultarNfseServicoPrestadoResposta"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.versao) + k.params);
    TCenarioSmarAPDABRASF c(k.versao, k.params);
    const std::string msg = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<") +
                            k.resposta +
                            " xmlns=\"http://www.abrasf.org.br/nfse.xsd\">\r\n"
                            "  <ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo>"
                            "<Mensagem>Prestador sem cadastro</Mensagem><Correcao>Ver</Correcao>"
                            "</MensagemRetorno></ListaMensagemRetorno></" +
                            k.resposta + ">";
    c.peer.Responder(Envelope("<ns2:consultarNfseServicoPrestadoResponse "
                              "xmlns:ns2=\"http://nfse.abrasf.org.br\"><" +
                              std::string(k.tag) + ">" + EscaparValorXml(msg) + "</" + k.tag +
                              "></ns2:consultarNfseServicoPrestadoResponse>"));
    const TNFSeWebserviceResponse& r = c.Rodar(svPrestado);
    ASSERT_GT(r.Erros.Count(), 0);
    EXPECT_EQ(r.Erros.Items(0).Codigo + " " + r.Erros.Items(0).Descricao,
              "E160 Prestador sem cadastro");
  }
}

// 2.03: a range of one number carries the final number too; Aliquota always, two decimals.
// 2.04: the taker as TomadorServico, no CodigoPais of the taker or of the service.
TEST(ProvedorSmarAPDABRASF, OpcoesDoGravador) {
  TCenarioSmarAPDABRASF c("2.03");
  c.t.nfse.ConsultarNFSePorFaixa("10", "10");
  const std::string& faixa = c.t.nfse.WebService().ConsultaNFSe.ArquivoEnvio;
  EXPECT_NE(faixa.find("<NumeroNfseInicial>10</NumeroNfseInicial><NumeroNfseFinal>10"
                       "</NumeroNfseFinal>"),
            std::string::npos)
      << faixa;
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.Valores.Aliquota = 0;
  n.Servico.CodigoPais = 1058;
  n.Tomador.Endereco.CodigoPais = 1058;
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& v203 = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(v203.find("<Aliquota>0.00</Aliquota>"), std::string::npos) << v203;
  EXPECT_NE(v203.find("<Tomador>"), std::string::npos) << v203;

  TCenarioSmarAPDABRASF d("2.04");
  d.t.Notas(1);
  TNFSe& m = d.t.nfse.NotasFiscais().Items(0).NFSe();
  m.Servico.CodigoPais = 1058;
  m.Tomador.Endereco.CodigoPais = 1058;
  m.Tomador.Endereco.CodigoMunicipio = "9999999";
  d.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& v204 = d.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(v204.find("<TomadorServico>"), std::string::npos) << v204;
  EXPECT_EQ(v204.find("<Tomador>"), std::string::npos) << v204;
  EXPECT_EQ(v204.find("<CodigoPais>"), std::string::npos) << v204;
  EXPECT_NE(v204.find("<Prestador><CpfCnpj>"), std::string::npos) << v204;
}

// The 2.04 lot, unwrapped, is valid for the official 2.04 schema.
TEST(ProvedorSmarAPDABRASF, Lote204ValidoPeloSchema) {
  QV_REQUIRE_SCHEMAS();
  TCenarioSmarAPDABRASF c("2.04");
  const std::string lote = c.Lote();
  const TResultado v = ValidarSchema(lote, "2.04", "nfse_v2-04.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << lote;
}

}  // namespace
}  // namespace nfse::teste

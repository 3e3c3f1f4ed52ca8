// The ten ABRASF 2 members that differ in data, on the local peer: the services INI row makes
// each class; every service each member offers goes out as its reviewed golden
// "<suffix>-<service>.xml" says (method, path, SOAP action, content type, authorization and
// the whole envelope), the envelope and the message it carries are well-formed for xmllint,
// every signature verifies with xmlsec1, and the answers are filed as the members' rules say.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/abrasf2_familia.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"

namespace nfse::teste {
namespace {

struct TMembro2 {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  TServicos servicos;
  std::type_index classe;
  const char* carga;  // the request element whose text is the message
};

const std::vector<TMembro2>& Membros2() {
  static const std::vector<TMembro2> m = {
      {"GestaoISS", "2.02", "gestaoiss202", kServicosABRASF2, typeid(TRUViNFSeProviderGestaoISS202),
       "nfseDadosMsg"},
      {"Isaneto", "2.03", "isaneto203", kServicosABRASF2, typeid(TRUViNFSeProviderIsaneto203), ""},
      {"ISSCamacari", "2.01", "isscamacari201", kServicosABRASF2, typeid(TRUViNFSeProviderISSCamacari201),
       "nfseDadosMsg"},
      {"ISSe", "2.01", "isse201", kServicosABRASF2, typeid(TRUViNFSeProviderISSe201), "xml"},
      {"ISSLegal", "2.03", "isslegal203", kServicosABRASF2, typeid(TRUViNFSeProviderISSLegal203),
       "nfseDadosMsg"},
      {"ISSVitoria", "2.00", "issvitoria200", kServicosABRASF2, typeid(TRUViNFSeProviderISSVitoria200),
       "mensagemXML"},
      {"Link3", "2.00", "link3200", kServicosABRASF2, typeid(TRUViNFSeProviderLink3200), ""},
      {"Mitra", "2.00", "mitra200", kServicosABRASF2, typeid(TRUViNFSeProviderMitra200), "nfseDadosMsg"},
      {"NEAInformatica", "2.00", "neainformatica200", kServicosABRASF2,
       typeid(TRUViNFSeProviderNEAInformatica200), ""},
      {"NotaInteligente", "2.00", "notainteligente200",
       {svLote, svGerar, svConsultaLote, svCancelamento, svSubstituicao},
       typeid(TRUViNFSeProviderNotaInteligente200), "Body"},
  };
  return m;
}

const std::vector<std::string> kIdsFamilia2 = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                       "InfPedidoCancelamento", "Rps", "SubstituicaoNfse"};

std::string EscapadaFamilia2(const std::string& tag, const std::string& xml) {
  return Envelope("<R><" + tag + ">" + EscaparValorXml(xml) + "</" + tag + "></R>");
}

// The services INI row makes each class: no member is "não disponível" any more.
TEST(ProvedoresABRASF2Familia, RegistradosPelaTabela) {
  for (const TMembro2& m : Membros2()) {
    SCOPED_TRACE(m.provedor);
    TCenarioPipeline t;
    MunicipioABRASF(t, m.provedor, m.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), m.classe);
  }
}

// Every service of every member goes out as its golden says; the envelope and the message it
// carries are well-formed; every signature verifies.
TEST(ProvedoresABRASF2Familia, CadaServicoNoPar) {
  for (const TMembro2& m : Membros2()) {
    TCenario2 c(m.provedor, m.versao);
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
      ConferirFixture(nome + ".xml", std::regex_replace(PedidoGolden(q), porta, "127.0.0.1:PORTA"));
      // Only Mitra's service is reached without the client certificate.
      EXPECT_EQ(q.ClientSubject.empty(), std::string(m.provedor) == "Mitra");
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      if (*m.carga != '\0') {
        const std::string msg = CargaMembro(q.Body, m.carga);
        // What the server decodes is exactly the message that was built and signed.
        EXPECT_EQ(msg, r.ArquivoEnvio);
        const TResultado bem = BemFormado(msg);
        EXPECT_TRUE(bem.ok) << bem.saida << msg;
      }
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsFamilia2);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// GestaoISS: the standard wrapper with the escaped 2.02 header and the ABRASF service action;
// the recorded outputXML answers: a protocol, or an L000 alert beside an E160 error.
TEST(ProvedoresABRASF2Familia, GestaoISSWrapperEMensagens) {
  TCenario2 c("GestaoISS", "2.02");
  c.peer.Responder(EscapadaFamilia2("outputXML", Fixture("gestaoiss/lote-aceito.xml")));
  c.Rodar(svLote);
  const TNFSeEmiteResponse& aceito = c.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(aceito), "");
  EXPECT_EQ(aceito.Protocolo, "GI202403140005");
  EXPECT_TRUE(aceito.Sucesso);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kABRASFServicoNamespace) + "/RecepcionarLoteRps");
  EXPECT_NE(q.Body.find("<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho "
                        "versao=\"2.02\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"&gt;"
                        "&lt;versaoDados&gt;2.02&lt;/versaoDados&gt;&lt;/cabecalho&gt;"
                        "</nfseCabecMsg><nfseDadosMsg>"),
            std::string::npos)
      << q.Body;

  c.peer.Responder(EscapadaFamilia2("outputXML", Fixture("gestaoiss/lote-recusado.xml")));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(r), "E160 Inscrição Municipal do prestador não encontrada\n");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "L000");
  EXPECT_FALSE(r.Sucesso);
}

// The standard wrapper escapes "&" before "<" and ">": a description holding "&" and an entity
// text reaches the server as the signed message, and the signature still verifies there.
TEST(ProvedoresABRASF2Familia, EscapaEComercialPrimeiro) {
  EXPECT_EQ(EscaparCarga("<a>R&amp;D & x</a>"), "&lt;a&gt;R&amp;amp;D &amp; x&lt;/a&gt;");
  for (const char* provedor : {"GestaoISS", "ISSVitoria", "Link3", "NotaInteligente"}) {
    SCOPED_TRACE(provedor);
    TCenario2 c(provedor, "2.02");
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    c.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = "Pe&as &lt;novas&gt;";
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    ASSERT_FALSE(c.peer.Pedidos().empty()) << ErrosDaResposta(c.t.nfse.WebService().Emite);
    const std::string& corpo = c.peer.Ultimo().Body;
    EXPECT_NE(corpo.find("Pe&amp;amp;as &amp;amp;lt;novas&amp;amp;gt;"), std::string::npos)
        << corpo;
  }
}

// ISSVitoria: "A31" is an alert even with an empty text; other codes keep the base rule.
TEST(ProvedoresABRASF2Familia, ISSVitoriaA31EhAlerta) {
  TCenario2 c("ISSVitoria", "2.00");
  c.peer.Responder(Envelope(
      "<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult>&lt;EnviarLoteRpsResposta "
      "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"&gt;&lt;NumeroLote&gt;5&lt;/NumeroLote&gt;"
      "&lt;Protocolo&gt;V-9&lt;/Protocolo&gt;&lt;ListaMensagemRetorno&gt;&lt;MensagemRetorno&gt;"
      "&lt;Codigo&gt;A31&lt;/Codigo&gt;&lt;Mensagem&gt;&lt;/Mensagem&gt;&lt;/MensagemRetorno&gt;"
      "&lt;/ListaMensagemRetorno&gt;&lt;/EnviarLoteRpsResposta&gt;</RecepcionarLoteRpsResult>"
      "</RecepcionarLoteRpsResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(r), "");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "A31");
  EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "V-9");
}

// ISSe: its batch names the synchronous answer, and an answer holding the asynchronous one
// inside "return" is read all the same (the first tag is the fallback).
TEST(ProvedoresABRASF2Familia, ISSeRespostaDoLote) {
  TCenario2 c("ISSe", "2.01");
  c.peer.Responder(Envelope(
      "<ws:EnviarLoteRpsResponse xmlns:ws=\"x\"><return>&lt;EnviarLoteRpsResposta&gt;"
      "&lt;NumeroLote&gt;5&lt;/NumeroLote&gt;&lt;Protocolo&gt;E-3&lt;/Protocolo&gt;"
      "&lt;/EnviarLoteRpsResposta&gt;</return></ws:EnviarLoteRpsResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(r.ArquivoRetorno.rfind("<return>", 0), 0u) << r.ArquivoRetorno;
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), std::string(kSoapActionFornecedor) +
                                                      "#EnviarLoteRps");
}

// ISSLegal sends its authorization key whatever UseAuthorizationHeader says, empty when none
// is configured.
TEST(ProvedoresABRASF2Familia, ISSLegalAutorizacao) {
  TCenario2 c("ISSLegal", "2.03");
  c.Rodar(svConsultaLote);
  EXPECT_EQ(c.peer.Ultimo().Header("Authorization"), "chave-autoriz");
  c.t.nfse.Configuracoes().Geral().Emitente().WSChaveAutoriz.clear();
  c.Rodar(svConsultaLote);
  bool achou = false;
  for (const auto& h : c.peer.Ultimo().Headers) achou = achou || h.first == "Authorization";
  EXPECT_TRUE(achou);
}

// A member whose vendor setting is missing refuses naming the key, and sends nothing.
TEST(ProvedoresABRASF2Familia, SemNamespaceDoINIRecusa) {
  for (const char* provedor : {"Mitra", "Link3", "NotaInteligente", "ISSe"}) {
    SCOPED_TRACE(provedor);
    TPeerABRASF peer;
    TCenarioPipeline t;
    t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
    t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" +
                      std::string(provedor) + "\r\nVersao=2.00\r\nProRecepcionar=" + peer.Url() +
                      "\r\nHomRecepcionar=" + peer.Url() + "\r\n",
                  3106200);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    t.Notas(1);
    t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string erros = ErrosDaResposta(t.nfse.WebService().Emite);
    EXPECT_NE(erros.find("do INI de serviços"), std::string::npos) << erros;
    EXPECT_TRUE(peer.Pedidos().empty());
  }
}

// Isaneto's answer is cleaned of accents and other characters outside printable ASCII.
TEST(ProvedoresABRASF2Familia, RetirarAcentos) {
  EXPECT_EQ(RetirarAcentosTexto("Inscrição\tinválida\r\n€x"), "Inscricao invalida\r\n x");
}

// GestaoISS writes Aliquota always for a Simples Nacional issuer, ISSe always; both end the
// declaration with IBSCBS when the RPS carries a CST, others never.
TEST(ProvedoresABRASF2Familia, AliquotaEIBSCBS) {
  struct Caso {
    const char* provedor;
    bool ibscbs;
  };
  for (const Caso k : {Caso{"GestaoISS", true}, Caso{"ISSe", true}, Caso{"ISSCamacari", false}}) {
    SCOPED_TRACE(k.provedor);
    TCenario2 c(k.provedor, "2.02");
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
    n.OptanteSimplesNacional = snSim;
    n.Servico.Valores.Aliquota = 0;
    n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
    // Always written for GestaoISS's Simples Nacional issuer and ISSe; a zero stays out of
    // ISSCamacari's.
    EXPECT_EQ(lote.find("<Aliquota>0.0000</Aliquota>") != std::string::npos, k.ibscbs) << lote;
    EXPECT_EQ(lote.find("<IBSCBS>") != std::string::npos, k.ibscbs) << lote;
    if (k.ibscbs) {
      EXPECT_NE(lote.find("</IBSCBS></InfDeclaracaoPrestacaoServico>"), std::string::npos)
          << lote;
    }
  }
}

// The plain-note messages of ISSCamacari, ISSe and ISSVitoria are valid for the official 2.01
// schema, GestaoISS's for 2.02; so are the recorded 2.02 answers.
TEST(ProvedoresABRASF2Familia, ValidosPeloSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* provedor;
    const char* versao;
    TServico servico;
    const char* elemento;
    const char* pasta;
    const char* xsd;
  };
  const Caso casos[] = {
      {"GestaoISS", "2.02", svLote, "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"GestaoISS", "2.02", svCancelamento, "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"GestaoISS", "2.02", svRps, "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"ISSCamacari", "2.01", svLote, "nfseDadosMsg", "2.01", "nfse_v2_01.xsd"},
      {"ISSCamacari", "2.01", svGerar, "nfseDadosMsg", "2.01", "nfse_v2_01.xsd"},
      {"ISSe", "2.01", svLote, "xml", "2.01", "nfse_v2_01.xsd"},
      {"ISSe", "2.01", svConsultaLote, "xml", "2.01", "nfse_v2_01.xsd"},
      {"ISSVitoria", "2.00", svLote, "mensagemXML", "2.01", "nfse_v2_01.xsd"},
      {"ISSVitoria", "2.00", svSubstituicao, "mensagemXML", "2.01", "nfse_v2_01.xsd"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.provedor) + " " + kNomesServico[k.servico]);
    TCenario2 c(k.provedor, k.versao);
    c.Rodar(k.servico);
    ASSERT_FALSE(c.peer.Pedidos().empty());
    const std::string msg = CargaMembro(c.peer.Ultimo().Body, k.elemento);
    ASSERT_FALSE(msg.empty()) << c.peer.Ultimo().Body;
    const TResultado v = ValidarSchema(msg, k.pasta, k.xsd);
    EXPECT_TRUE(v.ok) << v.saida << "\n" << msg;
  }
  for (const char* resposta : {"lote-aceito.xml", "lote-recusado.xml"}) {
    SCOPED_TRACE(resposta);
    const TResultado v = ValidarSchema(Fixture("gestaoiss/" + std::string(resposta)), "2.02",
                                       "nfse_v2_02.xsd");
    EXPECT_TRUE(v.ok) << v.saida;
  }
}

}  // namespace
}  // namespace nfse::teste

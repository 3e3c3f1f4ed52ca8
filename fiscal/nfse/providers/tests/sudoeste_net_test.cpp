// Sudoeste 2.02 and 3.02 on the local peer: the services INI row makes the class of each
// version; every service goes out as its reviewed golden "sudoeste<version>-<service>.xml"
// says (an empty SOAPAction, the Axis "def" namespace, header and message escaped), the 2.02
// messages judged by the ABRASF 2.02 schema; the answers' "@@RETORNO" markers are ignored and
// every message, ABRASF's or the vendor's Erro, is an error.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/providers/sudoeste_abrasf.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

struct TVersaoSudoeste {
  const char* versao;
  const char* sufixo;
  std::type_index classe;
};
const TServicos kServicosSudoeste = {svLote, svSincrono, svGerar, svConsultaLote, svFaixa,
                                     svRps, svPrestado, svTomado, svCancelamento,
                                     svSubstituicao};

// Municipality 3106200 served by Sudoeste at `versao`, no schema check (the judges run apart),
// no follow-up queries.
struct TCenarioSudoeste {
  explicit TCenarioSudoeste(const std::string& versao) {
    const std::string url = peer.Url();
    t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Sudoeste\r\nVersao=" +
                      versao + "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  // One fresh note for the services that carry one, then the service.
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

const TVersaoSudoeste kVersoesSudoeste[] = {
    {"2.02", "sudoeste202", typeid(TRUViNFSeProviderSudoeste202)},
    {"3.02", "sudoeste302", typeid(TRUViNFSeProviderSudoeste302)},
};

// The answer of operation `op` as the Axis service sends it: the ABRASF answer escaped in
// "<op>Return", between "@@RETORNO" markers.
std::string RespostaSudoeste(const std::string& op, const std::string& resposta) {
  return Envelope("<ns1:" + op + "Response xmlns:ns1=\"http://DefaultNamespace\"><" + op +
                  "Return>@@RETORNO" + EscaparValorXml(resposta) + "@@RETORNO</" + op +
                  "Return></ns1:" + op + "Response>");
}

TEST(ProvedoresSudoeste, RegistradosPorVersao) {
  for (const TVersaoSudoeste& v : kVersoesSudoeste) {
    SCOPED_TRACE(v.versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "Sudoeste", v.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), v.classe);
  }
}

// Every service of both versions goes out as its golden says; what the server decodes is the
// message built and signed; the 2.02 messages are of the official schema.
TEST(ProvedoresSudoeste, CadaServicoNoPar) {
  QV_REQUIRE_SCHEMAS();
  const std::vector<std::string> ids = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                        "InfPedidoCancelamento", "Rps", "SubstituicaoNfse"};
  for (const TVersaoSudoeste& v : kVersoesSudoeste) {
    TCenarioSudoeste c(v.versao);
    const std::string cabecalho = "<cabecalho versao=\"" + std::string(v.versao) +
                                  "\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>" +
                                  v.versao + "</versaoDados></cabecalho>";
    for (const TServico s : kServicosSudoeste) {
      const std::string nome = std::string(v.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", PedidoGolden(q));
      // The header goes, with an empty value.
      bool acao = false;
      for (const auto& [nomeCab, valor] : q.Headers)
        if (nomeCab == "SOAPAction") acao = valor.empty() || valor == "\"\"";
      EXPECT_TRUE(acao);
      EXPECT_NE(q.Body.find("xmlns:def=\"http://DefaultNamespace\""), std::string::npos);
      EXPECT_EQ(CargaMembro(q.Body, "Nfsecabecmsg"), cabecalho);
      EXPECT_EQ(CargaMembro(q.Body, "Nfsedadosmsg"), r.ArquivoEnvio);
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, ids);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
      if (std::string(v.versao) == "2.02") {
        // The cancellation reason the vendor asks for is not in the 2.02 schema: the rest is
        // judged.
        static const std::regex motivo("<MotivoCancelamento>[^<]*</MotivoCancelamento>");
        const std::string msg = std::regex_replace(r.ArquivoEnvio, motivo, "");
        const TResultado x = ValidarSchema(msg, "2.02", "nfse_v2_02.xsd");
        EXPECT_TRUE(x.ok) << x.saida << "\n" << msg;
      }
    }
  }
}

// The answers' messages: two Erro give two errors, ABRASF items one each, a bare list one,
// nothing none; the markers never reach the reader.
TEST(ProvedoresSudoeste, MensagensDaResposta) {
  struct TCaso {
    const char* nome;
    std::string lista;
    std::string erros;
  };
  const TCaso casos[] = {
      {"dois Erro",
       "<Erro><ErroID>E10</ErroID><ErroMensagem>RPS já informado</ErroMensagem><ErroSolucao>"
       "Envie outro número</ErroSolucao></Erro><Erro><ErroID>E22</ErroID><ErroMensagem>CNPJ "
       "inválido</ErroMensagem><ErroSolucao>Corrija o CNPJ</ErroSolucao></Erro>",
       "E10 RPS já informado|Envie outro número\nE22 CNPJ inválido|Corrija o CNPJ\n"},
      {"dois MensagemRetorno",
       "<MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno>"
       "<MensagemRetorno><Codigo>E4</Codigo><Mensagem>Falha</Mensagem><Correcao>Refaça"
       "</Correcao></MensagemRetorno>",
       "L000 Aviso|\nE4 Falha|Refaça\n"},
      {"lista que é a mensagem", "<Codigo>E7</Codigo><Mensagem>Lote vazio</Mensagem>",
       "E7 Lote vazio|\n"},
      {"lista sem mensagem", "<Outro>x</Outro>", ""},
  };
  TCenarioSudoeste c("2.02");
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.nome);
    c.peer.Responder(RespostaSudoeste(
        "RecepcionarLoteRps",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsResposta xmlns=\"http://www."
        "abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>" + k.lista +
            "</ListaMensagemRetorno></EnviarLoteRpsResposta>"));
    const TNFSeWebserviceResponse& r = c.Rodar(svLote);
    std::string erros;
    for (int i = 0; i < r.Erros.Count(); ++i)
      erros += r.Erros.Items(i).Codigo + " " + r.Erros.Items(i).Descricao + "|" +
               r.Erros.Items(i).Correcao + "\n";
    EXPECT_EQ(erros, k.erros);
    EXPECT_EQ(r.Alertas.Count(), 0);
  }
  c.peer.Responder(RespostaSudoeste(
      "RecepcionarLoteRps",
      "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><NumeroLote>5"
      "</NumeroLote><DataRecebimento>2024-03-14T10:31:00</DataRecebimento><Protocolo>SUD-77"
      "</Protocolo></EnviarLoteRpsResposta>"));
  const TNFSeWebserviceResponse& aceito = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(aceito), "");
  EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "SUD-77");
  EXPECT_TRUE(aceito.Sucesso);
}

// The 3.02 Servico ends with the tax reform's codes only when set; the aliquot has two
// decimals, undivided with NaoDividir100.
TEST(ProvedoresSudoeste, Servico302) {
  struct TCaso {
    const char* params;
    bool reforma;
    const char* esperado;
  };
  const TCaso casos[] = {
      {"", false, "</NumeroProcesso></Servico>"},
      {"", true, "<cNBS>115011000</cNBS><CST>200</CST><cClassTrib>200001</cClassTrib></Servico>"},
  };
  for (const TCaso& k : casos) {
    SCOPED_TRACE(k.reforma);
    TCenarioPipeline t;
    MunicipioABRASF(t, "Sudoeste", "3.02", "https://127.0.0.1:9/ws", k.params);
    TNFSe n = NotaRps();
    n.Servico.NumeroProcesso = "77";
    if (k.reforma) {
      n.Servico.CodigoNBS = "115011000";
      n.IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst200;
      n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "200001";
    }
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_NE(xml.find(k.esperado), std::string::npos) << xml;
    EXPECT_EQ(xml.find("CodigoNbs"), std::string::npos);
    EXPECT_NE(xml.find("<Aliquota>0.05</Aliquota>"), std::string::npos) << xml;
  }
  TCenarioPipeline t;
  MunicipioABRASF(t, "Sudoeste", "2.02", "https://127.0.0.1:9/ws", "NaoDividir100:");
  TNFSe n = NotaRps();
  std::string xml, alertas;
  t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_NE(xml.find("<Aliquota>5.00</Aliquota>"), std::string::npos) << xml;
}

// Without a homologation address every service refuses in homologation; nothing is sent.
TEST(ProvedoresSudoeste, SemURLDeHomologacao) {
  TPeerABRASF peer;
  TCenarioPipeline t;
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Sudoeste\r\n"
                "Versao=2.02\r\nProRecepcionar=" + peer.Url() + "\r\n",
                3106200);
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
  t.Notas(1);
  t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(ErrosDaResposta(t.nfse.WebService().Emite),
            "X999 Erro de Conexão: Não informado a URL de Homologação, favor entrar em contato "
            "com a Prefeitura ou Provedor.\n");
  EXPECT_EQ(peer.Pedidos().size(), 0u);
}

}  // namespace
}  // namespace nfse::teste

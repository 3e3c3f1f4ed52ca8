// fintelISS's three versions on the local peer: the services INI row makes 2.00, 2.02 and
// 2.04 and nothing for another version; every service goes out as its reviewed golden says,
// well-formed, its signatures verified by xmlsec1; the vendor contract of 2.00/2.02 and the
// ABRASF one of 2.04; the 2.02 service list and RPS Id; answers without xsi:nil.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/providers/finteliss_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"

namespace nfse::teste {
namespace {

struct TVersaoFintel {
  const char* versao;
  const char* sufixo;
  const std::type_info* classe;
};

const TVersaoFintel kVersoes[] = {
    {"2.00", "finteliss200", &typeid(TRUViNFSeProviderfintelISS200)},
    {"2.02", "finteliss202", &typeid(TRUViNFSeProviderfintelISS202)},
    {"2.04", "finteliss204", &typeid(TRUViNFSeProviderfintelISS204)},
};

const std::vector<std::string> kIdsFintel = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                             "InfPedidoCancelamento", "Rps"};

TEST(ProvedorfintelISS, VersoesDaTabela) {
  for (const TVersaoFintel& v : kVersoes) {
    SCOPED_TRACE(v.versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "fintelISS", v.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(*v.classe));
  }
  for (const char* versao : {"2.01", "2.03"}) {
    SCOPED_TRACE(versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "fintelISS", versao, "https://127.0.0.1:9/ws");
    EXPECT_EQ(t.nfse.Provider(), nullptr);
  }
}

TEST(ProvedorfintelISS, CadaServicoNoPar) {
  for (const TVersaoFintel& v : kVersoes) {
    TCenario2 c("fintelISS", v.versao);
    for (const auto s : kServicosABRASF2) {
      const std::string nome = std::string(v.sufixo) + "-" + teste::kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
      ConferirFixture(nome + ".xml",
                      std::regex_replace(teste::PedidoGolden(q), porta, "127.0.0.1:PORTA"));
      EXPECT_FALSE(q.ClientSubject.empty());
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      const bool v204 = std::string(v.versao) == "2.04";
      // What the server decodes is exactly the message that was built and signed.
      EXPECT_EQ(teste::CargaMembro(q.Body, v204 ? "nfseDadosMsg" : "web:xml"), r.ArquivoEnvio);
      const TResultado bem = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsFintel);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// 2.00/2.02: "web:<op>" in the vendor's namespace, its action that namespace + "/" + op and the
// answer under "<op>Result"; 2.04: "nfse:<op>" without "Request", the ABRASF action, and the
// batch answer named after its operation. Both drop xsi:nil="true" from the answer.
TEST(ProvedorfintelISS, ContratosEAcoes) {
  const std::string resposta =
      "&lt;%s xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"&gt;&lt;NumeroLote&gt;5"
      "&lt;/NumeroLote&gt;&lt;DataRecebimento xsi:nil=\"true\"/&gt;&lt;Protocolo&gt;F-7"
      "&lt;/Protocolo&gt;&lt;/%s&gt;";
  const auto com = [&](const std::string& el) {
    return std::regex_replace(resposta, std::regex("%s"), el);
  };
  {
    TCenario2 c("fintelISS", "2.00");
    c.peer.Responder(Envelope("<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult>" +
                              com("EnviarLoteRpsResposta") +
                              "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>"));
    const TNFSeWebserviceResponse& r = c.Rodar(teste::svLote);
    EXPECT_EQ(ErrosDaResposta(r), "");
    EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "F-7");
    EXPECT_EQ(r.ArquivoRetorno.find("xsi:nil"), std::string::npos) << r.ArquivoRetorno;
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsFornecedor) + "/RecepcionarLoteRps");
    EXPECT_NE(q.Body.find("<web:RecepcionarLoteRps><web:cabecalho>&lt;cabecalho versao=\"2.02\" "
                          "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"&gt;&lt;versaoDados&gt;"
                          "2.02&lt;/versaoDados&gt;&lt;/cabecalho&gt;</web:cabecalho><web:xml>"),
              std::string::npos)
        << q.Body;
  }
  {
    TCenario2 c("fintelISS", "2.04");
    c.peer.Responder(Envelope("<RecepcionarLoteRpsResponse><outputXML>" +
                              com("RecepcionarLoteRpsResposta") +
                              "</outputXML></RecepcionarLoteRpsResponse>"));
    const TNFSeWebserviceResponse& r = c.Rodar(teste::svLote);
    EXPECT_EQ(ErrosDaResposta(r), "");
    EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "F-7");
    EXPECT_EQ(r.ArquivoRetorno.find("xsi:nil"), std::string::npos) << r.ArquivoRetorno;
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"),
              std::string(kABRASFServicoNamespace) + "/RecepcionarLoteRps");
    EXPECT_NE(q.Body.find("<nfse:RecepcionarLoteRps><nfseCabecMsg>&lt;cabecalho versao=\"2.04\""),
              std::string::npos)
        << q.Body;
  }
}

// 2.02: the Id on Rps is "rps" + number + series and the declaration has none; one Servico per
// item in ListaServicos, each repeating the note's codes, none when the note has no item; the
// messages and header in the services INI's message namespace.
TEST(ProvedorfintelISS, ListaServicosEIdDoRps202) {
  TCenario2 c("fintelISS", "2.02");
  for (const int itens : {3, 0}) {
    SCOPED_TRACE(itens);
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
    n.IdentificacaoRps.Numero = "15";
    n.IdentificacaoRps.Serie = "A";
    n.Servico.ItemServico.Clear();
    for (int i = 1; i <= itens; ++i) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Descricao = "Item " + std::to_string(i);
      it.ValorTotal = 10.0 * i;
    }
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
    ASSERT_FALSE(lote.empty()) << ErrosDaResposta(c.t.nfse.WebService().Emite);
    EXPECT_NE(lote.find("<Rps Id=\"rps15A\">"), std::string::npos) << lote;
    EXPECT_EQ(lote.find("<InfDeclaracaoPrestacaoServico Id="), std::string::npos) << lote;
    EXPECT_NE(lote.find(std::string("xmlns=\"") + kNsMensagemFornecedor + "\""), std::string::npos)
        << lote;
    if (itens == 0) {
      EXPECT_NE(lote.find("<ListaServicos></ListaServicos>"), std::string::npos) << lote;
      continue;
    }
    EXPECT_NE(lote.find("<Servico><Valores><ValorServicos>20.00</ValorServicos>"),
              std::string::npos)
        << lote;
    std::size_t servicos = 0;
    for (std::size_t p = lote.find("<Servico>"); p != std::string::npos;
         p = lote.find("<Servico>", p + 1))
      ++servicos;
    EXPECT_EQ(servicos, 3u) << lote;
    EXPECT_NE(lote.find("<Discriminacao>Item 3</Discriminacao>"), std::string::npos) << lote;
    EXPECT_NE(lote.find("</Rps><ListaServicos><Servico>"), std::string::npos) << lote;
    EXPECT_NE(lote.find("<ValoresServico>"), std::string::npos) << lote;
  }
  EXPECT_NE(c.peer.Ultimo().Body.find(std::string("&lt;cabecalho versao=\"2.02\" xmlns=\"") +
                                      kNsMensagemFornecedor + "\""),
            std::string::npos)
      << c.peer.Ultimo().Body;
}

// The 2.02 INI import reads the item sections up to the first missing one.
TEST(ProvedorfintelISS, ItensDoIni202) {
  TCenario2 c("fintelISS", "2.02");
  c.t.nfse.NotasFiscais().Clear();
  ASSERT_TRUE(c.t.nfse.NotasFiscais().LoadFromIni(
      "[IdentificacaoRps]\r\nNumero=1\r\nSerie=A\r\nTipo=1\r\n"
      "[Itens001]\r\nDescricao=Primeiro\r\nValorTotal=12,50\r\nValorDeducoes=1,5\r\n"
      "ValorISS=0,25\r\nAliquota=2\r\nBaseCalculo=11\r\n"
      "[Itens003]\r\nDescricao=Terceiro\r\nValorTotal=3\r\n"));
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  const TItemServicoCollection& itens =
      c.t.nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico;
  ASSERT_EQ(itens.Count(), 1);
  EXPECT_EQ(itens[0].Descricao, "Primeiro");
  EXPECT_DOUBLE_EQ(itens[0].ValorTotal, 12.5);
  EXPECT_DOUBLE_EQ(itens[0].ValorDeducoes, 1.5);
  EXPECT_DOUBLE_EQ(itens[0].ValorISS, 0.25);
  EXPECT_DOUBLE_EQ(itens[0].Aliquota, 2);
  EXPECT_DOUBLE_EQ(itens[0].BaseCalculo, 11);
}

// 2.00 and 2.02 read their schemas from a folder of the municipality; 2.04 does not.
TEST(ProvedorfintelISS, PastaDosSchemas) {
  for (const TVersaoFintel& v : kVersoes) {
    SCOPED_TRACE(v.versao);
    TCenario2 c("fintelISS", v.versao);
    const std::string pasta = c.Provedor().GetSchemaPath();
    EXPECT_EQ(pasta.find("/3106200/") != std::string::npos, std::string(v.versao) != "2.04")
        << pasta;
  }
}

// 2.02 without the services INI's message namespace refuses naming the key, sending nothing.
TEST(ProvedorfintelISS, SemNamespaceDasMensagensRecusa202) {
  TPeerABRASF peer;
  TCenarioPipeline t;
  t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
  t.ServicosIni("[fintelISS]\r\nProNameSpace=" + std::string(kNsFornecedor) +
                    "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=fintelISS\r\n"
                    "Versao=2.02\r\nProRecepcionar=" + peer.Url() + "\r\nHomRecepcionar=" +
                    peer.Url() + "\r\n",
                3106200);
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
  t.Notas(1);
  t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string erros = ErrosDaResposta(t.nfse.WebService().Emite);
  EXPECT_NE(erros.find("ProXMLNameSpace"), std::string::npos) << erros;
  EXPECT_TRUE(peer.Pedidos().empty());
}

}  // namespace
}  // namespace nfse::teste

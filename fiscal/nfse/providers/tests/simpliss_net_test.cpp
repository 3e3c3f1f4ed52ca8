// SimplISS on the local peer: the services INI makes 1.00, 2.03 and the own API (and nothing
// for 2.02); every service of each goes out as its reviewed golden says, well-formed, the
// 2.03 signatures verified by xmlsec1; the 1.00 message re-rooted under "sis:" beside its
// escaped login, the password blanked where saved; the 2.03 cancellation date; the own API's
// DPS judged by the national 1.01 schema, its gzip body by base64 and gunzip, and its events.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/providers/simpliss_abrasf.h"
#include "fiscal/nfse/providers/simpliss_api.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"

namespace nfse::teste {
namespace {

// The vendor's host, which the services INI supplies as its NameSpace.
constexpr const char* kHostSimplISS = "https://simpliss.exemplo.invalid";
constexpr const char* kNsMensagem = "https://simpliss.exemplo.invalid/Nfse/arquivos/nfse_3.xsd";
constexpr const char* kNsServico = "https://simpliss.exemplo.invalid/Sistema.Ws.Nfse";

const TServicos kServicos203 = {svLote, svGerar, svConsultaLote, svFaixa, svRps,
                                svPrestado, svTomado, svCancelamento, svSubstituicao};
const std::vector<std::string> kIds203 = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                          "InfPedidoCancelamento", "Rps"};

std::string SemPorta(const std::string& texto) {
  static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
  return std::regex_replace(texto, porta, "127.0.0.1:PORTA");
}

TEST(ProvedorSimplISS, VersoesDoINI) {
  struct TCaso {
    const char* municipio;  // the municipality's own keys
    const std::type_info* classe;
  };
  const TCaso casos[] = {
      {"", &typeid(TRUViNFSeProviderSimplISSAPIPropria)},
      {"Versao=1.00\r\nParams=*\r\n", &typeid(TRUViNFSeProviderSimplISS)},
      {"Versao=2.03\r\nParams=*\r\n", &typeid(TRUViNFSeProviderSimplISS203)},
      // The flag is dropped above 1.01 and 2.02 has no class.
      {"Versao=2.02\r\n", nullptr},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.municipio);
    TCenarioPipeline t;
    t.ServicosIni(std::string("[SimplISS]\r\nVersao=1.01\r\nParams=APIPropria:|"
                              "ServicosPadraoNacional:ConsultarNFSeRps,ConsultarEvento,"
                              "ConsultarDFe,ConsultarParam,ObterDANFSE,LinkNFSe\r\n"
                              "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\n"
                              "Provedor=SimplISS\r\n") +
                      c.municipio,
                  3106200);
    if (c.classe == nullptr) {
      EXPECT_EQ(t.nfse.Provider(), nullptr);
      continue;
    }
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(*c.classe));
  }
}

TEST(ProvedorSimplISS, CadaServicoNoPar) {
  struct TVersao {
    const char* versao;
    const char* sufixo;
    const TServicos* servicos;
  };
  const TVersao versoes[] = {{"1.00", "simpliss", &kV1}, {"2.03", "simpliss203", &kServicos203}};
  for (const TVersao& v : versoes) {
    TCenario2 c("SimplISS", v.versao, kHostSimplISS);
    const bool v203 = std::string(v.versao) == "2.03";
    for (const auto s : *v.servicos) {
      const std::string nome = std::string(v.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", SemPorta(PedidoGolden(q)));
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      if (!v203) continue;
      // What the server decodes is exactly the message that was built and signed.
      EXPECT_EQ(CargaMembro(q.Body, "nfseDadosMsg"), r.ArquivoEnvio);
      const TResultado bem = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(bem.ok) << bem.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIds203);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// 1.00: the batch re-rooted as sis:EnviarLoteRpsEnvio without a namespace attribute, then the
// login, inside sis:RecepcionarLoteRps; user and password escaped, the password blanked in
// the saved copies; a message without its expected start tag is refused before sending.
TEST(ProvedorSimplISS, LoteComLogin100) {
  TCenario2 c("SimplISS", "1.00", kHostSimplISS);
  TEmitenteConfNFSe& e = c.t.nfse.Configuracoes().Geral().Emitente();
  e.WSUser = "u<1>";
  e.WSSenha = "a&b";
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.peer.Responder(Envelope(
      "<RecepcionarLoteRpsResponse xmlns=\"" + std::string(kNsServico) +
      "\"><RecepcionarLoteRpsResult><NumeroLote>5</NumeroLote><DataRecebimento>"
      "2024-03-14T10:31:00</DataRecebimento><Protocolo>S-1</Protocolo>"
      "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(c.t.nfse.WebService().Emite.Protocolo, "S-1");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kNsServico) + "/INfseService/RecepcionarLoteRps");
  EXPECT_NE(q.Body.find("xmlns:sis=\"" + std::string(kNsServico) + "\" xmlns:sis1=\"" +
                        kNsServico + ".Cn\" xmlns:nfse=\"" + kNsMensagem + "\""),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("<sis:RecepcionarLoteRps><sis:EnviarLoteRpsEnvio><nfse:LoteRps"),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("</nfse:LoteRps></sis:EnviarLoteRpsEnvio><sis:pParam><sis1:P1>u&lt;1&gt;"
                        "</sis1:P1><sis1:P2>a&amp;b</sis1:P2></sis:pParam>"
                        "</sis:RecepcionarLoteRps>"),
            std::string::npos)
      << q.Body;
  int salvos = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!f.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(f.path().string());
    if (texto.find("sis1:P2") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find("a&amp;b"), std::string::npos) << f.path();
    EXPECT_NE(texto.find("u&lt;1&gt;"), std::string::npos) << f.path();
  }
  EXPECT_GT(salvos, 0);

  // The message in another prefix has no "nfse:" start tag: an error, nothing sent.
  c.Provedor().ConfigMsgDados().Prefixo = "x";
  const std::size_t antes = c.peer.Pedidos().size();
  const TNFSeWebserviceResponse& recusa = c.Rodar(svSituacao);
  ASSERT_EQ(recusa.Erros.Count(), 1);
  EXPECT_EQ(recusa.Erros.Items(0).Codigo, "X999");
  EXPECT_NE(recusa.Erros.Items(0).Descricao.find("<nfse:ConsultarSituacaoLoteRpsEnvio"),
            std::string::npos);
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// 1.00 writes the service items and the taker's InscricaoEstadual only when filled; 2.03
// writes a zero ValorPis.
TEST(ProvedorSimplISS, ElementosDaNota) {
  {
    TCenario2 c("SimplISS", "1.00", kHostSimplISS);
    c.t.Notas(1);
    TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
    n.Tomador.IdentificacaoTomador.InscricaoEstadual.clear();
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Consultoria";
    it.Quantidade = 2;
    it.ValorUnitario = 7.5;
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string& lote = c.peer.Ultimo().Body;
    EXPECT_NE(lote.find("<nfse:ItensServico><nfse:Descricao>Consultoria</nfse:Descricao>"
                        "<nfse:Quantidade>2.00</nfse:Quantidade><nfse:ValorUnitario>7.50"
                        "</nfse:ValorUnitario></nfse:ItensServico></nfse:Servico>"),
              std::string::npos)
        << lote;
    EXPECT_EQ(lote.find("InscricaoEstadual"), std::string::npos) << lote;
  }
  {
    TCenario2 c("SimplISS", "2.03", kHostSimplISS);
    c.t.Notas(1);
    c.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.ValorPis = 0;
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
    EXPECT_NE(lote.find("<ValorPis>0.00</ValorPis>"), std::string::npos) << lote;
  }
}

// 2.03: Confirmacao/DataHoraCancelamento dates the cancellation; without it DataCanc stays 0,
// SucessoCanc false and no "Nota Cancelada".
TEST(ProvedorSimplISS, ConfirmacaoDoCancelamento203) {
  const auto resposta = [](const std::string& confirmacao) {
    return Envelope(
        "<CancelarNfseResponse><outputXML>&lt;CancelarNfseResposta xmlns=\"http://www.abrasf.org."
        "br/nfse.xsd\"&gt;&lt;ListaNfse&gt;&lt;CompNfse&gt;&lt;Nfse&gt;&lt;InfNfse&gt;&lt;Numero"
        "&gt;9&lt;/Numero&gt;&lt;/InfNfse&gt;&lt;/Nfse&gt;&lt;NfseCancelamento&gt;&lt;Confirmacao"
        "&gt;" +
        confirmacao +
        "&lt;/Confirmacao&gt;&lt;/NfseCancelamento&gt;&lt;/CompNfse&gt;&lt;/ListaNfse&gt;&lt;/"
        "CancelarNfseResposta&gt;</outputXML></CancelarNfseResponse>");
  };
  TCenario2 c("SimplISS", "2.03", kHostSimplISS);
  c.peer.Responder(resposta(
      "&lt;DataHoraCancelamento&gt;2024-03-14T10:31:00&lt;/DataHoraCancelamento&gt;"));
  TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  TRUViNFSeProviderSimplISS203& p = dynamic_cast<TRUViNFSeProviderSimplISS203&>(c.Provedor());
  const auto ler = [&](const std::string& corpo) {
    dfe::TRUViXmlDocument d;
    d.LoadFromXml(corpo);
    r.DataCanc = 0;
    r.SucessoCanc = false;
    r.DescSituacao = "antes";
    p.LerConfirmacaoCancelamento(d.Root(), r);
  };
  ler("<CompNfse><NfseCancelamento><Confirmacao><DataHoraCancelamento>2024-03-14T10:31:00"
      "</DataHoraCancelamento></Confirmacao></NfseCancelamento></CompNfse>");
  EXPECT_EQ(r.DataCanc, rtl::EncodeDateTime(2024, 3, 14, 10, 31, 0, 0));
  EXPECT_TRUE(r.SucessoCanc);
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  ler("<CompNfse><NfseCancelamento><Confirmacao><DataHora>2024-03-14T10:31:00</DataHora>"
      "</Confirmacao></NfseCancelamento></CompNfse>");
  EXPECT_EQ(r.DataCanc, 0);
  EXPECT_FALSE(r.SucessoCanc);
  EXPECT_EQ(r.DescSituacao, "");
  ler("<CompNfse><Nfse/></CompNfse>");
  EXPECT_EQ(r.DescSituacao, "antes");
}

// The own API: the DPS of series 1 as 00001, valid under the national 1.01 schema, posted as
// dpsXmlGZipB64 (which base64 -d | gunzip gives back); a cancellation event cancels, a
// rejection carries infRej and cancels nothing; a plain-text answer is an E9999 error.
TEST(ProvedorSimplISS, APIPropria) {
  QV_REQUIRE_SCHEMAS();
  std::string resposta = "{}";
  qvtest::TTlsPeer peer([&](const qvtest::TPeerRequest&) { return Json(resposta); });
  peer.Start();
  TCenarioNacional t(peer.Url("/api"), "SimplISS", "APIPropria:", ve101);
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const qvtest::TPeerRequest q = peer.Requests().back();
  EXPECT_TRUE(Jq(q.Body).ok) << q.Body;
  const rtl::TJson corpo = rtl::TJson::Parse(q.Body);
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("b64"), corpo.GetString("dpsXmlGZipB64"));
  const TResultado dps = Executar("base64 -d '" + dir.File("b64") + "' | gunzip");
  ASSERT_TRUE(dps.ok) << dps.saida;
  // The golden holds the request line and the DPS the body carries, as gunzip gives it.
  ConferirFixture("simplissapipropria-gerar.xml",
                  "<!-- " + q.Method + " " + q.Path + " Content-Type=[" +
                      q.Header("Content-Type") + "] -->\n" + dps.saida,
                  kGoldensProvedores);
  EXPECT_NE(dps.saida.find("<serie>00001</serie>"), std::string::npos) << dps.saida;
  const TResultado xsd = ValidarNacional(dps.saida, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(xsd.ok) << xsd.saida << dps.saida;

  resposta = "{\"dataHoraProcessamento\":\"2025-02-01T09:00:05-03:00\"}";
  t.nfse.EnviarEvento(EventoDe(teCancelamento));
  const TNFSeEnviarEventoResponse& ev = t.nfse.WebService().EnviarEvento;
  EXPECT_EQ(ev.Erros.Count(), 0);
  EXPECT_TRUE(ev.SucessoCanc);
  EXPECT_EQ(ev.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(peer.Requests().back().Method, "POST");
  EXPECT_EQ(peer.Requests().back().Path, std::string("/api/nfse/") + kChave + "/eventos");

  t.nfse.EnviarEvento(EventoDe(teRejeicaoTomador));
  const rtl::TJson rej = rtl::TJson::Parse(peer.Requests().back().Body);
  const std::string pedido = Gunzip64(rej.GetString("pedidoRegistroEventoXmlGZipB64"));
  EXPECT_NE(pedido.find("<infRej><cMotivo>1</cMotivo><xMotivo>Servico nao prestado</xMotivo>"
                        "</infRej>"),
            std::string::npos)
      << pedido;
  EXPECT_TRUE(ev.Sucesso);
  EXPECT_FALSE(ev.SucessoCanc);
  EXPECT_EQ(ev.DescSituacao, "");

  t.nfse.EnviarEvento(TInfEvento());
  ASSERT_EQ(ev.Erros.Count(), 1);
  EXPECT_EQ(ev.Erros.Items(0).Codigo, "X004");

  resposta = "Servico indisponivel";
  t.nfse.EnviarEvento(EventoDe(teCancelamento));
  ASSERT_EQ(ev.Erros.Count(), 1);
  EXPECT_EQ(ev.Erros.Items(0).Codigo, "E9999");
  EXPECT_EQ(ev.Erros.Items(0).Descricao, "Servico indisponivel");
  EXPECT_FALSE(ev.SucessoCanc);
}

}  // namespace
}  // namespace nfse::teste

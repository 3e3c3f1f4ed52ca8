// Thema on the local peer: the services INI row makes its class whatever the version; every
// service goes out as its reviewed golden "thema-<service>.xml" says (SOAP action "urn:" + the
// operation, the escaped message in "xml", no header), signed where Thema signs and judged by
// the ABRASF 1.00 schema; the batch reception is picked by the size of the batch; the
// synchronous lot is built unsigned and its answer's NFS-e load into the notes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/providers/thema_abrasf.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsThema = "https://ns.exemplo.invalid/thema/nfse";
constexpr const char* kNsA1Thema = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kCabecalhoThema = "cabecalho-que-nao-vai";

struct TCenarioThema {
  explicit TCenarioThema(const std::string& versao = "1.00") {
    const std::string url = peer.Url();
    t.ServicosIni(std::string("[Thema]\r\nProNameSpace=") + kNsThema + "\r\nHomNameSpace=" +
                      kNsThema + "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\n"
                      "Provedor=Thema\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n",
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  // `quantas` notes the 1.00 schema takes (natureza 51), numbered 1 to `quantas`.
  void Notas(int quantas) {
    t.nfse.NotasFiscais().Clear();
    t.Notas(quantas);
    for (int i = 0; i < quantas; ++i) t.nfse.NotasFiscais().Items(i).NFSe().NaturezaOperacao = no51;
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

// The answer of `op` as the vendor's server sends it: the ABRASF answer escaped in "return".
std::string RespostaThema(const std::string& op, const std::string& resposta) {
  return Envelope("<ns1:" + op + "Response xmlns:ns1=\"" + kNsThema + "\"><return>" +
                  EscaparValorXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + resposta) +
                  "</return></ns1:" + op + "Response>");
}

// The reviewed CompNfse (NFS-e 123) with its RPS number `rps`; without its IdentificacaoRps
// when `rps` is empty.
std::string CompNfseThema(const std::string& rps) {
  std::string c = RemoverDeclaracaoXML(
      qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/compnfse_retida.xml")));
  static const std::regex ident(R"(<IdentificacaoRps>\s*<Numero>15</Numero>)");
  static const std::regex bloco(R"(<IdentificacaoRps>[\s\S]*?</IdentificacaoRps>)");
  c = rps.empty() ? std::regex_replace(c, bloco, "")
                  : std::regex_replace(c, ident, "<IdentificacaoRps><Numero>" + rps + "</Numero>");
  // The fixture declares the namespace; inside the answer it is the answer's.
  return std::regex_replace(c, std::regex(R"( xmlns="[^"]*")"), "");
}

std::string RespostaSincronaThema(const std::string& mensagens, const std::string& lista) {
  return "<EnviarLoteRpsResposta xmlns=\"" + std::string(kNsA1Thema) +
         "\"><NumeroLote>15</NumeroLote><DataRecebimento>2024-03-14T10:31:00</DataRecebimento>"
         "<Protocolo>P-15</Protocolo>" + mensagens + lista + "</EnviarLoteRpsResposta>";
}

TEST(ProvedorThema, RegistradoEmQualquerVersao) {
  for (const char* versao : {"1.00", "2.04"}) {
    SCOPED_TRACE(versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "Thema", versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(typeid(TRUViNFSeProviderThema)));
  }
}

// Every service goes out as its golden says; the header never travels; the message is XML,
// its signatures verify, and the batches are of the ABRASF 1.00 schema.
TEST(ProvedorThema, CadaServicoNoPar) {
  QV_REQUIRE_SCHEMAS();
  const std::vector<std::string> ids = {"LoteRps", "InfRps", "InfPedidoCancelamento"};
  TCenarioThema c;
  c.Provedor().ConfigMsgDados().DadosCabecalho = kCabecalhoThema;
  for (const TServico s : {svLote, svSincrono, svSituacao, svConsultaLote, svRps, svNfse,
                           svCancelamento}) {
    const std::string nome = std::string("thema-") + kNomesServico[s];
    SCOPED_TRACE(nome);
    if (s == svLote || s == svSincrono) c.Notas(1);
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    ConferirFixture(nome + ".xml", PedidoGolden(q));
    EXPECT_EQ(q.Body.find(kCabecalhoThema), std::string::npos);
    const TResultado envelope = BemFormado(q.Body);
    EXPECT_TRUE(envelope.ok) << envelope.saida;
    // What the server decodes is exactly the message built and signed.
    EXPECT_EQ(CargaMembro(q.Body, "xml"), r.ArquivoEnvio);
    if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
      const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, ids);
      EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
    }
    // The 1.00 schema has the cancellation's signature beside Pedido, where the signing step
    // puts it inside, as the vendors' services take it: the rest is judged.
    static const std::regex assinatura("<Signature[ >][\\s\\S]*?</Signature>");
    const std::string msg = s == svCancelamento
                                ? std::regex_replace(r.ArquivoEnvio, assinatura, "")
                                : r.ArquivoEnvio;
    const TResultado v = ValidarSchema(msg, "1.00", "nfse.xsd");
    EXPECT_TRUE(v.ok) << v.saida << "\n" << msg;
  }
}

// Up to 3 notes go to the limited reception, more to the full one, in both batch modes.
TEST(ProvedorThema, RecepcaoPeloTamanhoDoLote) {
  struct TCaso { int notas; TmodoEnvio modo; const char* op; };
  const TCaso casos[] = {
      {3, meLoteAssincrono, "recepcionarLoteRpsLimitado"},
      {4, meLoteAssincrono, "recepcionarLoteRps"},
      {3, meLoteSincrono, "recepcionarLoteRpsLimitado"},
      {4, meLoteSincrono, "recepcionarLoteRps"},
  };
  TCenarioThema c;
  for (const TCaso& k : casos) {
    SCOPED_TRACE(std::to_string(k.notas) + " " + k.op);
    c.Notas(k.notas);
    const std::size_t antes = c.peer.Pedidos().size();
    c.t.nfse.Emitir("15", k.modo, false);
    ASSERT_EQ(c.peer.Pedidos().size(), antes + 1);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), std::string("urn:") + k.op);
    EXPECT_NE(q.Body.find("<" + std::string(k.op) + " xmlns=\"" + kNsThema + "\"><xml>&lt;"),
              std::string::npos)
        << q.Body;
  }
}

// The synchronous lot of 2 notes, number 15: "id" Lote_15, the issuer, QuantidadeRps 2, both
// RPS signed and the lot not.
TEST(ProvedorThema, LoteSincronoSemAssinatura) {
  TCenarioThema c;
  c.Notas(2);
  c.t.nfse.Emitir("15", meLoteSincrono, false);
  const std::string& m = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(m.rfind(std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNsA1Thema +
                        "\"><LoteRps id=\"Lote_15\"><NumeroLote>15</NumeroLote><Cnpj>"
                        "11222333000181</Cnpj><InscricaoMunicipal>1234567</InscricaoMunicipal>"
                        "<QuantidadeRps>2</QuantidadeRps><ListaRps><Rps>",
                    0),
            0u)
      << m;
  EXPECT_TRUE(m.ends_with("</ListaRps></LoteRps></EnviarLoteRpsEnvio>")) << m;
  static const std::regex referencia(R"re(<Reference URI="#([^"]*)")re");
  std::vector<std::string> refs;
  for (auto i = std::sregex_iterator(m.begin(), m.end(), referencia); i != std::sregex_iterator();
       ++i)
    refs.push_back((*i)[1]);
  EXPECT_EQ(refs.size(), 2u) << m;
  for (const std::string& ref : refs) EXPECT_NE(ref, "Lote_15");
}

// The unit and test modes are not Thema's: more notes than one is X003 and nothing is sent;
// one note reaches the client, which refuses as the base does.
TEST(ProvedorThema, UnitarioRecusado) {
  TCenarioThema c;
  c.Notas(2);
  c.t.nfse.Emitir("15", meUnitario, false);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2\n");
  c.Notas(1);
  c.t.nfse.Emitir("15", meUnitario, false);
  const std::string erros = ErrosDaResposta(c.t.nfse.WebService().Emite);
  EXPECT_EQ(erros.rfind("X999 Erro de Conexão: Serviço ", 0), 0u) << erros;
  EXPECT_NE(erros.find("não implementado para este provedor."), std::string::npos) << erros;
  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.Emitir("15", meLoteSincrono, false);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().Emite),
            "X002 Nenhum RPS adicionado ao componente.\n");
  EXPECT_EQ(c.peer.Pedidos().size(), 0u);
}

// The synchronous answer: messages, protocol and the returned NFS-e into the notes.
TEST(ProvedorThema, RespostaSincrona) {
  const std::string lote =
      "<ListaMensagemRetornoLote><MensagemRetorno><Codigo>L1</Codigo><Mensagem>Lote com aviso"
      "</Mensagem></MensagemRetorno></ListaMensagemRetornoLote>";
  TCenarioThema c;
  {
    SCOPED_TRACE("só a lista do lote: lida uma vez");
    c.peer.Responder(RespostaThema("recepcionarLoteRpsLimitado", RespostaSincronaThema(lote, "")));
    c.Notas(1);
    c.t.nfse.Emitir("15", meLoteSincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(ErrosDaResposta(r),
              "L1 Lote com aviso\nX202 Lista de NFSe não encontrada! (ListaNfse)\n");
    EXPECT_EQ(r.Protocolo, "P-15");
    EXPECT_FALSE(r.Sucesso);
  }
  {
    SCOPED_TRACE("duas notas de RPS 1 e 2");
    c.peer.Responder(RespostaThema(
        "recepcionarLoteRpsLimitado",
        RespostaSincronaThema("", "<ListaNfse>" + CompNfseThema("1") + CompNfseThema("2") +
                                 "</ListaNfse>")));
    c.Notas(2);
    c.t.nfse.Emitir("15", meLoteSincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(ErrosDaResposta(r), "");
    EXPECT_TRUE(r.Sucesso);
    ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(c.t.nfse.NotasFiscais().Items(i).NFSe().Numero, "123");
  }
  {
    SCOPED_TRACE("uma sem IdentificacaoRps: erro que a nomeia, a outra carregada");
    c.peer.Responder(RespostaThema(
        "recepcionarLoteRpsLimitado",
        RespostaSincronaThema("", "<ListaNfse>" + CompNfseThema("") + CompNfseThema("2") +
                                 "</ListaNfse>")));
    c.Notas(2);
    c.t.nfse.Emitir("15", meLoteSincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(ErrosDaResposta(r),
              "X999 Erro de Conexão: Elemento IdentificacaoRps não encontrado em "
              "CompNfse/Nfse/InfNfse\n");
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "");
    EXPECT_EQ(c.t.nfse.NotasFiscais().Items(1).NFSe().Numero, "123");
  }
  {
    SCOPED_TRACE("RPS de nenhuma nota: notas novas");
    c.peer.Responder(RespostaThema(
        "recepcionarLoteRpsLimitado",
        RespostaSincronaThema("", "<ListaNfse>" + CompNfseThema("70") + CompNfseThema("71") +
                                 "</ListaNfse>")));
    c.Notas(1);
    c.t.nfse.Emitir("15", meLoteSincrono, false);
    EXPECT_EQ(c.t.nfse.NotasFiscais().Count(), 3);
  }
}

// The cancellation confirmation without the InfConfirmacaoCancelamento level.
TEST(ProvedorThema, ConfirmacaoDeCancelamento) {
  TCenarioPipeline t;
  MunicipioABRASF(t, "Thema", "1.00", "https://127.0.0.1:9/ws");
  auto& p = dynamic_cast<TRUViNFSeProviderThema&>(*t.nfse.Provider());
  const auto ler = [&](const std::string& xml, TNFSeWebserviceResponse& r) {
    dfe::TRUViXmlDocument d;
    d.LoadFromXml(xml);
    p.LerConfirmacaoCancelamento(d.Root(), r);
  };
  TNFSeCancelaNFSeResponse r;
  ler("<CompNfse><NfseCancelamento><Confirmacao><DataHoraCancelamento>2024-03-15T09:00:00"
      "</DataHoraCancelamento></Confirmacao></NfseCancelamento></CompNfse>",
      r);
  EXPECT_TRUE(r.SucessoCanc);
  EXPECT_EQ(r.DataCanc, rtl::EncodeDateTime(2024, 3, 15, 9, 0, 0, 0));
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  TNFSeCancelaNFSeResponse s;
  s.DescSituacao = "antes";
  ler("<CompNfse><NfseCancelamento><Pedido/></NfseCancelamento></CompNfse>", s);
  EXPECT_FALSE(s.SucessoCanc);
  EXPECT_EQ(s.DescSituacao, "");
  EXPECT_EQ(p.NaturezaOperacaoDescricao(no59), "5.9 - ");
  EXPECT_EQ(p.NaturezaOperacaoDescricao(no56), "5.6 - Isento");
}

}  // namespace
}  // namespace nfse::teste

// XTRTecnologia on the local peer (no client certificate): the emission's JSON (judged by jq),
// the queries' percent-encoded query values, the cancellation document, each request as its
// reviewed golden; the JSON answers read into responses and notes, the test environment's
// warning an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/tests/rest_proprio_teste.h"
#include "fiscal/nfse/providers/xtrtecnologia_proprio.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

struct TCenarioXTR : TCenarioSoap {
  TCenarioXTR()
      : TCenarioSoap("XTRTecnologia", "1.00", "", "TokenHomologacao:tokendeteste",
                     qvtest::TPeerTls::OptionalClientCert) {
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.WSUser = "usuario-xtr";
    e.WSChaveAcesso = "token-de-acesso";
    e.WSChaveAutoriz = "chave-autoriz";
    e.InscMun = "12.345-6";
  }
  std::string Json(TNFSe n) {
    std::string json, alertas;
    t.nfse.Provider()->GerarXml(n, json, alertas);
    return json;
  }
};

TNFSe NotaXTR() {
  TNFSe n = NotaRps();
  n.Tomador.Endereco.CEP = "01310-100";
  n.Servico.Valores.DescontoCondicionado = 3;
  n.Servico.Valores.DescontoIncondicionado = 4;
  n.Servico.Valores.ValorIr = 1;
  n.TipoTributacaoRPS = ttTribforaMun;
  n.Servico.ItemServico.Clear();
  for (const auto& [descricao, tributavel] :
       {std::pair{"Item a", snSim}, std::pair{"Item b", snNao}, std::pair{"Item c", snSim}}) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = descricao;
    it.ValorTotal = 10;
    it.Tributavel = tributavel;
  }
  return n;
}

// The note of a query answer.
std::string RespostaNotaXTR(const std::string& situacao) {
  return "{\"DadosNfse\":{\"NumeroNfse\":\"321\",\"CodigoValidacao\":\"XYZ9\",\"LinkNfse\":"
         "\"https://nfse.exemplo.invalid/ver?a=1&amp;b=2\",\"DataEmissao\":"
         "\"2024-03-14T10:30:00\",\"SituacaoNfse\":\"" + situacao +
         "\",\"Cancelamento\":{\"Data\":\"2024-03-20\"},\"Rps\":{\"Numero\":\"15\",\"Serie\":"
         "\"A\"},\"Valores\":{\"ValorServicos\":150.5,\"ValorPis\":1.5},\"IssRetido\":\"N\","
         "\"Tomador\":{\"RazaoSocial\":\"Cliente\",\"NrDocumento\":\"123.456.789-01\","
         "\"TipoPessoa\":\"F\"},\"Prestador\":{\"Cnpj\":\"1222333000181\"}}}";
}

TEST(XTRTecnologia, CriadoPelaLinhaDoMunicipio) {
  TCenarioXTR c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderXTRTecnologia));
}

TEST(XTRTecnologia, DocumentoDeEmissao) {
  TCenarioXTR c;
  const std::string json = c.Json(NotaXTR());
  const TResultado j = JqFiltro(
      json,
      "[.userid, .token, .nrrps, .tcep, .valor_desc, .valor_desci, .valor_ir, .data_emissao, "
      ".modalidade, .ano, .mes, .cod_issqn, ([.itens[] | [.item, .tributavel]])] == "
      "[\"usuario-xtr\", \"token-de-acesso\", 15, 1310100, 3, 4, 1, \"14/03/2024 10:30:00\", "
      "\"2\", 2024, 3, \"1401\", [[1,\"S\"],[2,\"N\"],[3,\"S\"]]] and (keys_unsorted | length) "
      "== 43 and (keys_unsorted | .[0:3]) == [\"userid\",\"token\",\"id\"]");
  EXPECT_TRUE(j.ok) << json << j.saida;

  TNFSe n = NotaXTR();
  n.IdentificacaoRps.Numero = "12A";
  EXPECT_TRUE(JqFiltro(c.Json(n), ".nrrps == 0").ok);
  c.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  EXPECT_TRUE(JqFiltro(c.Json(n), ".token == \"tokendeteste\"").ok);
}

TEST(XTRTecnologia, EmissaoNoPeer) {
  TCenarioXTR c;
  c.t.nfse.NotasFiscais().New().NFSe() = NotaXTR();
  c.peer.Responder("{\"DadosNfse\":{\"Numero\":\"321\",\"Mensagem\":\"Nota gerada\"}}");
  c.t.nfse.Emitir("1", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "321");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/ws");
  EXPECT_EQ(q.Header("Authorization"), "chave-autoriz");
  EXPECT_TRUE(JqFiltro(q.Body, ".nrrps == 15").ok) << q.Body;
  ConferirFixture("xtrtecnologia-emissao.xml",
                  PedidoHttp(q, {"Content-Type", "Authorization"}), kGoldensProvedores);

  // The saved request keeps neither the user id nor the token.
  std::string salvos;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.Path()))
    if (e.is_regular_file()) salvos += qvtest::ReadFile(e.path().string());
  EXPECT_EQ(salvos.find("usuario-xtr"), std::string::npos);
  EXPECT_EQ(salvos.find("token-de-acesso"), std::string::npos);

  c.peer.Responder(
      "{\"DadosNfse\":{\"Numero\":\"1\",\"Mensagem\":\"ATENCAO: AMBIENTE DE TESTE, nota sem "
      "valor\"}}");
  c.t.nfse.Emitir("2", meAutomatico, false);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_TRUE(r.NumeroNota.empty());
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0).Correcao,
            "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO "
            "DO CNPJ DO EMISSOR");
}

TEST(XTRTecnologia, ConsultaPorRpsEPorNumero) {
  TCenarioXTR c;
  c.t.nfse.NotasFiscais().New().NFSe() = NotaXTR();
  c.peer.Responder(RespostaNotaXTR("2"));
  c.t.nfse.ConsultarNFSePorRps("15 A&b", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Target, "/ws?NumeroRps=15%20A%26b");
  EXPECT_TRUE(q.Body.empty());
  ConferirFixture("xtrtecnologia-consultarps.xml", PedidoHttp(q, {"Authorization"}),
                  kGoldensProvedores);
  EXPECT_EQ(r.NumeroNota, "321");
  EXPECT_EQ(r.DescSituacao, "Cancelada");
  EXPECT_EQ(r.DataCanc, rtl::EncodeDate(2024, 3, 20));
  EXPECT_EQ(r.Link, "https://nfse.exemplo.invalid/ver?a=1&b=2");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678901");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPF);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "01222333000181");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 149);

  c.peer.Responder(RespostaNotaXTR("1"));
  c.t.nfse.ConsultarNFSePorNumero("321/9");
  const TNFSeConsultaNFSeResponse& p = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_TRUE(p.Sucesso) << ErrosDe(p);
  EXPECT_EQ(c.peer.Ultimo().Target, "/ws?NumeroNfse=321%2F9");
  EXPECT_EQ(p.DescSituacao, "Normal");

  c.peer.Responder("{\"message\":\"Nota nao encontrada\",\"dados\":\"RPS 15\"}");
  c.t.nfse.ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "Nota nao encontrada");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "RPS 15");
}

TEST(XTRTecnologia, Cancelamento) {
  TCenarioXTR c;
  c.peer.Responder("{\"DadosNfse\":{\"Numero\":\"321\",\"DataCancelamento\":\"2024-03-20\"}}");
  TInfCancelamento inf;
  inf.NumeroNFSe = "321";
  inf.MotCancelamento = "Erro na nota";
  inf.CodCancelamento = "1";
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.DataCanc, rtl::EncodeDate(2024, 3, 20));
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  const TResultado j = JqFiltro(q.Body, ". == {\"DadosNota\":{\"Numero\":321,\"Cancelamento\":"
                                        "{\"Motivo\":\"Erro na nota\"},\"Prestador\":"
                                        "{\"InscricaoMunicipal\":123456}}}");
  EXPECT_TRUE(j.ok) << q.Body << j.saida;
  ConferirFixture("xtrtecnologia-cancelamento.xml",
                  PedidoHttp(q, {"Content-Type", "Authorization"}), kGoldensProvedores);

  inf.MotCancelamento = "";
  c.t.nfse.CancelarNFSe(inf);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X110");
}

// The kind comes from the wrapper object; a CEP with a hyphen inside a description does not
// make it an NFS-e.
TEST(XTRTecnologia, LeituraPeloObjeto) {
  TCenarioXTR c;
  TNFSe n;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      "{\"DadosNota\":{\"Observacoes\":\"ver DadosNfse\",\"Atividade\":{\"CodigoLc116\":"
      "\"14.01\"},\"Rps\":{\"Numero\":\"15\"},\"Servicos\":[{\"Descricao\":\"a\","
      "\"Quantidade\":2,\"ValorUnitario\":1.23456}]}}",
      n, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).ValorUnitario, 1.2346);
  EXPECT_FALSE(c.t.nfse.Provider()->LerXML("{\"Outro\":{}}", n, tipo, tratado));
}

}  // namespace
}  // namespace nfse::teste

// HM2 on the local peer: its five services go out as their reviewed goldens say, each body a
// JSON object that jq accepts (the signed batch a proper string whose text is the message),
// every address ending "?sys=TRB"; answers as message lists, a plain text as error E9999; the
// Basic authorization header; the cancellation's checks in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/providers/hm2_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"

// Its own namespace: another test of the unity batch declares an unnamed TServico in
// nfse::teste, so the shared names come in one by one.
namespace nfse::teste_hm2 {
namespace {

using teste::ConferirFixture;
using teste::ErrosDaResposta;
using teste::Executar;
using teste::kNomesServico;
using teste::kSenhaWS;
using teste::PedidoGolden;
using teste::svCancelamento;
using teste::svLote;
using teste::svPrestado;
using teste::svRps;
using teste::svTomado;
using teste::TCenario2;
using teste::TResultado;
using teste::TServico;
using teste::VerificarAssinaturaIds;

// jq's word on whether the text is JSON.
TResultado JsonValidoHM2(const std::string& texto) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("corpo.json");
  qvtest::WriteFile(arquivo, texto);
  return Executar("jq -e . '" + arquivo + "' > /dev/null");
}

const TNFSeWebserviceResponse& RodarHM2(TServico s, TCenario2& c) {
  if (s != svPrestado && s != svTomado) return c.Rodar(s);
  TInfConsultaNFSe q;
  q.tpConsulta = s == svPrestado ? tcServicoPrestado : tcServicoTomado;
  q.CodServ = "0107";
  q.DataInicial = rtl::EncodeDate(2024, 3, 1);
  q.DataFinal = rtl::EncodeDate(2024, 3, 31);
  c.t.nfse.ConsultarNFSeGenerico(q);
  return c.t.nfse.WebService().ConsultaNFSe;
}

TEST(ProvedorHM2, CadaServicoNoPar) {
  TCenario2 c("HM2", "2.03");
  IRUViNFSeXProvider& p = *c.t.nfse.Provider();
  EXPECT_NE(dynamic_cast<TRUViNFSeProviderHM2203*>(&p), nullptr);
  c.peer.Responder("{\"erros\": []}");
  for (const TServico s : {svLote, svRps, svPrestado, svTomado, svCancelamento}) {
    const std::string nome = std::string("hm2203-") + kNomesServico[s];
    SCOPED_TRACE(nome);
    const std::size_t antes = c.peer.Pedidos().size();
    const TNFSeWebserviceResponse& r = RodarHM2(s, c);
    const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
    ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
    const qvtest::TPeerRequest& q = pedidos.back();
    EXPECT_EQ(q.Target, "/ws?sys=TRB");
    ConferirFixture(nome + ".xml", PedidoGolden(q));
    const TResultado j = JsonValidoHM2(q.Body);
    EXPECT_TRUE(j.ok) << j.saida << q.Body;
    EXPECT_EQ(ErrosDaResposta(r), "");
    if (s == svLote) {
      // The member's text is exactly the signed batch.
      const std::string lote = rtl::TJson::Parse(q.Body).GetString("xml");
      EXPECT_NE(lote.find("<Signature"), std::string::npos) << lote;
      const TResultado a = VerificarAssinaturaIds(lote, {"InfDeclaracaoPrestacaoServico"});
      EXPECT_TRUE(a.ok) << a.saida << lote;
    }
  }
}

// A plain "Internal error" is one E9999 error; the lists of an answer, accented keys or not,
// a single object or an array; idDPS before idDps.
TEST(ProvedorHM2, Respostas) {
  TCenario2 c("HM2", "2.03");
  c.peer.Responder("Internal error");
  const TNFSeWebserviceResponse& r = c.Rodar(svRps);
  EXPECT_EQ(ErrosDaResposta(r), "E9999 Internal error\n");
  EXPECT_FALSE(r.Sucesso);

  c.peer.Responder(
      "{\"erros\": {\"codigo\": \"E1\", \"descricao\": \"Um\"}, \"Alertas\": [{\"código\": "
      "\"A1\", \"descrição\": \"Aviso\"}, {\"descrição\": \"Sem código\"}], \"idDps\": \"D2\", "
      "\"chaveAcesso\": \"CH\", \"dataHoraProcessamento\": \"2024-03-15T10:00:00\"}");
  const TNFSeWebserviceResponse& s = c.Rodar(svRps);
  EXPECT_EQ(ErrosDaResposta(s), "E1 Um\n");
  ASSERT_EQ(s.Alertas.Count(), 2);
  EXPECT_EQ(s.Alertas.Items(1).Codigo, "");
  EXPECT_EQ(s.idNota, "D2");
  EXPECT_EQ(s.Link, "CH");
  EXPECT_EQ(static_cast<int>(s.Data), static_cast<int>(rtl::EncodeDate(2024, 3, 15)));
}

// Basic authorization only with UseAuthorizationHeader; a cancellation without motive is X110
// and sends nothing.
TEST(ProvedorHM2, AutorizacaoECancelamento) {
  TCenario2 c("HM2", "2.03");
  c.peer.Responder("{}");
  c.Rodar(svRps);
  EXPECT_EQ(c.peer.Ultimo().Header("Authorization"), "");
  c.Provedor().ConfigGeral().UseAuthorizationHeader = true;
  c.Rodar(svRps);
  EXPECT_EQ(c.peer.Ultimo().Header("Authorization"),
            "Basic " + rtl::EncodeBase64(std::string("usuario:") + kSenhaWS));

  const std::size_t antes = c.peer.Pedidos().size();
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  c.t.nfse.CancelarNFSe(inf);
  EXPECT_EQ(ErrosDaResposta(c.t.nfse.WebService().CancelaNFSe),
            "X110 Motivo do Cancelamento não informado.\n");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

}  // namespace
}  // namespace nfse::teste_hm2

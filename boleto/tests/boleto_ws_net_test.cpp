// The bank web-service exchange of the boleto component: the client registry, one answer
// per title, the failures Enviar reports, and the client certificate reaching TLS from
// memory (a local peer that demands it).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "boleto/boleto_ws.h"
#include "platform/net/http_client.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

using namespace boleto;

// A client that asks for each title by its SeuNumero and reads the body as the state code.
class TClienteRoteiro : public TBoletoWSClass {
public:
  using TBoletoWSClass::TBoletoWSClass;
  TRequisicaoBoletoWS GerarRemessa(TRUViTitulo* titulo) override {
    TRequisicaoBoletoWS r;
    r.URL = "https://banco.invalid/boletos/" + (titulo ? titulo->SeuNumero : std::string("todos"));
    r.Cabecalhos = {{"client_id", Boleto().Cedente().CedenteWS.ClientID}};
    return r;
  }
  void LerRetorno(const TRespostaBoletoWS& resposta, TRUViBoletoRetornoWS& retorno) override {
    retorno.DadosRet.TituloRet.CodigoEstadoTituloCobranca = resposta.Corpo;
    if (resposta.HTTPResultCode != 200) {
      retorno.CodRetorno = "E" + std::to_string(resposta.HTTPResultCode);
      retorno.MsgRetorno = "recusado";
    }
  }
};

class BoletoWS : public ::testing::Test {
protected:
  void SetUp() override {
    b_.Banco().SetTipoCobranca(cobBancoob);
    b_.Cedente().CedenteWS.ClientID = "id-1";
    b_.Configuracoes.WebService.Operacao = tpConsultaDetalhe;
  }
  void TearDown() override { RegistrarBoletoWS(cobBancoob, nullptr); }
  void Registra() {
    RegistrarBoletoWS(cobBancoob, [](TRUViBoleto& b) { return std::make_unique<TClienteRoteiro>(b); });
  }
  std::string ErroDeEnviar() {
    try {
      b_.Enviar();
    } catch (const ERUViBoleto& e) {
      return e.what();
    }
    return "<none>";
  }
  void Titulo(const std::string& seu) { b_.CriarTituloNaLista().SeuNumero = seu; }

  TRUViBoleto b_;
  std::vector<TRequisicaoBoletoWS> pedidos_;
};

TEST_F(BoletoWS, SemClienteDoBancoNaoDisponivel) {
  Titulo("1");
  EXPECT_FALSE(BoletoWSRegistrado(cobBancoob));
  EXPECT_EQ(ErroDeEnviar(), "Web service de boletos do banco SICOOB não disponível nesta versão");
  EXPECT_EQ(b_.TotalListaRetornoWeb(), 0);
}

TEST_F(BoletoWS, UmaRespostaPorTituloNaOrdem) {
  Registra();
  b_.Configuracoes.WebService.Transporte = [this](const TRequisicaoBoletoWS& r) {
    pedidos_.push_back(r);
    return TRespostaBoletoWS{200, r.URL.substr(r.URL.rfind('/') + 1) == "11" ? "06" : "02"};
  };
  Titulo("10");
  Titulo("11");
  EXPECT_TRUE(b_.Enviar());
  ASSERT_EQ(b_.TotalListaRetornoWeb(), 2);
  EXPECT_EQ(b_.ListaRetornoWeb(0).DadosRet.TituloRet.CodigoEstadoTituloCobranca, "02");
  EXPECT_EQ(b_.ListaRetornoWeb(1).DadosRet.TituloRet.CodigoEstadoTituloCobranca, "06");
  EXPECT_EQ(b_.ListaRetornoWeb(1).JSON, "06");
  ASSERT_EQ(pedidos_.size(), 2u);
  EXPECT_EQ(pedidos_[0].URL, "https://banco.invalid/boletos/10");
  EXPECT_EQ(pedidos_[0].Cabecalhos.at(0).second, "id-1");
  EXPECT_THROW(b_.ListaRetornoWeb(2), rtl::EArgumentOutOfRangeException);

  // The next call starts from an empty answer list; a list query goes once without a title.
  b_.ListadeBoletos().Clear();
  EXPECT_EQ(ErroDeEnviar(), "Lista de Boletos está vazia");
  EXPECT_EQ(b_.TotalListaRetornoWeb(), 0);
  b_.Configuracoes.WebService.Operacao = tpConsulta;
  EXPECT_TRUE(b_.Enviar());
  EXPECT_EQ(pedidos_.back().URL, "https://banco.invalid/boletos/todos");
}

TEST_F(BoletoWS, FalhasDoEnvio) {
  Registra();
  Titulo("10");
  const struct {
    TTransporteBoletoWS transporte;
    const char* erro;
    int respostas;
  } kCasos[] = {
      {[](const TRequisicaoBoletoWS&) { return TRespostaBoletoWS{404, ""}; }, "Erro: E404\nrecusado", 1},
      {[](const TRequisicaoBoletoWS&) -> TRespostaBoletoWS {
         throw net::ENetError(net::TNetErrorKind::neConnect, 7, "Could not connect");
       },
       "Erro: Could not connect", 0},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.erro);
    b_.Configuracoes.WebService.Transporte = c.transporte;
    EXPECT_EQ(ErroDeEnviar(), c.erro);
    EXPECT_EQ(b_.TotalListaRetornoWeb(), c.respostas);
  }
}

TEST_F(BoletoWS, CertificadoDaMemoriaNoTls) {
  qvtest::TTlsPeer peer([](const qvtest::TPeerRequest&) {
    qvtest::TPeerResponse r;
    r.Body = "06";
    return r;
  });
  peer.Start();
  TRUViWebService& ws = b_.Configuracoes.WebService;
  ws.SetArquivoCA(qvtest::PkiFile("ca.pem"));
  ws.SetTimeOut(20000);
  TRequisicaoBoletoWS pedido;
  pedido.URL = peer.Url("/cobranca");

  // Without a certificate the peer refuses the handshake.
  EXPECT_THROW(ws.Executar(pedido), net::ENetError);
  ws.DadosCRT = qvtest::ReadFile(qvtest::PkiFile("client.pem"));
  ws.DadosKEY = qvtest::ReadFile(qvtest::PkiFile("client.key"));
  const TRespostaBoletoWS r = ws.Executar(pedido);
  EXPECT_EQ(r.HTTPResultCode, 200);
  EXPECT_EQ(r.Corpo, "06");
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_NE(peer.Requests()[0].ClientSubject.find("EMPRESA TESTE LTDA"), std::string::npos);

  // Files named instead are read at the exchange; a missing one is named.
  ws.DadosCRT.clear();
  ws.DadosKEY.clear();
  ws.ArquivoCRT = qvtest::PkiFile("client.pem");
  ws.ArquivoKEY = qvtest::PkiFile("nao-existe.key");
  try {
    ws.Executar(pedido);
    ADD_FAILURE() << "sent";
  } catch (const ERUViBoleto& e) {
    EXPECT_NE(std::string(e.what()).find("nao-existe.key não encontrado"), std::string::npos);
  }
}

}  // namespace

// The GTIN catalogue query against the local catalogue (tests/peers/tabelas_peer.h): SOAP
// 1.2 over TLS that demands the company's certificate, which the peer sees; found and
// unknown codes, the escaped form of the answer, and a transport failure.
#include "fiscal/tables/gtin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/tables/gtin_configuracoes.h"
#include "fiscal/tables/gtin_web_services.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/peers/tabelas_peer.h"
#include "tests/support/test_support.h"

namespace tables {
namespace {

class GTINNaRede : public ::testing::Test {
protected:
  void SetUp() override {
    peer_.Cadastrar({"7891000315507", 13, "Leite condensado Moça & Cia 395 g", "4029900", "1700600"});
    TConfiguracoesGTIN& c = gtin_.Configuracoes();
    rtl::ForceDirectories(tmp_.File("schemas"));
    qvtest::WriteFile(tmp_.File("schemas/leiauteNFe_v4.00.xsd"), "<xs:schema/>");
    c.Arquivos().SetPathSchemas(tmp_.File("schemas"));
    c.Arquivos().SetPathSalvar(tmp_.File("salvar"));
    c.Geral().SetSSLLib(dfe::libOpenSSL);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetUF("SP");
    c.WebServices().SetTimeOut(20000);
    gtin_.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    c.WebServices().Params().SetText(peer_.ServicosIni());
    gtin_.CarregarIniServicos(false);
  }
  qvtest::TTempDir tmp_;
  qvtest::TGTINPeer peer_;
  TRUViGTIN gtin_;
};

TEST_F(GTINNaRede, ProdutoCadastradoComOCertificadoDaEmpresa) {
  for (bool escapada : {false, true}) {
    SCOPED_TRACE(escapada ? "escapada" : "XML");
    peer_.SetRespostaEscapada(escapada);
    ASSERT_TRUE(gtin_.Consultar("7891000315507"));
    const TGTINConsulta& c = gtin_.WebServices().Consulta();
    EXPECT_EQ(c.cStat(), 9490);
    EXPECT_EQ(c.xMotivo(), "Consulta realizada com sucesso");
    EXPECT_EQ(c.versao(), "1.00");
    EXPECT_EQ(c.verAplic(), "GTINLOCAL_1.00");
    EXPECT_EQ(c.tpGTIN(), 13);
    EXPECT_EQ(c.xProd(), "Leite condensado Moça & Cia 395 g");
    EXPECT_EQ(c.NCM(), "04029900");
    EXPECT_EQ(c.CEST(), "1700600");
    EXPECT_NE(c.dhResp(), 0);
  }
  const std::vector<qvtest::TGTINPedido> pedidos = peer_.Pedidos();
  ASSERT_EQ(pedidos.size(), 2u);
  for (const qvtest::TGTINPedido& p : pedidos) {
    EXPECT_EQ(p.Detail, "");
    EXPECT_EQ(p.GTIN, "7891000315507");
    EXPECT_NE(p.ClientSubject.find("12345678000195"), std::string::npos) << p.ClientSubject;
  }
}

TEST_F(GTINNaRede, CodigoQueOCatalogoNaoTemEhRespostaNormal) {
  EXPECT_TRUE(gtin_.Consultar("7890000000017"));
  const TGTINConsulta& c = gtin_.WebServices().Consulta();
  EXPECT_EQ(c.cStat(), 9494);
  EXPECT_TRUE(rtl::StartsStr("Rejeição", c.xMotivo()));
  EXPECT_EQ(c.xProd(), "");
  EXPECT_EQ(c.NCM(), "00000000");
  EXPECT_EQ(c.GTIN(), "7890000000017");
}

TEST_F(GTINNaRede, FalhaDeTransporteNaoEhSucesso) {
  // Nothing listens on port 1.
  std::string ini = peer_.ServicosIni();
  ini = rtl::StringReplace(ini, peer_.Url(), "https://127.0.0.1:1/ws/ccgConsGTIN/ccgConsGTIN.asmx",
                           rtl::rfReplaceAll);
  gtin_.Configuracoes().WebServices().Params().SetText(ini);
  gtin_.CarregarIniServicos(false);
  std::vector<std::string> erros;
  gtin_.SetOnGerarLog([&](const std::string& linha, bool&) {
    if (rtl::StartsStr("ERRO: ", linha)) erros.push_back(linha);
  });
  EXPECT_THROW(gtin_.Consultar("7891000315507"), dfe::ERUViDFeException);
  ASSERT_EQ(erros.size(), 1u);

  // Taken by the log handler, the failure still is no answer.
  gtin_.SetOnGerarLog([&](const std::string& linha, bool& tratado) {
    tratado = rtl::StartsStr("ERRO: ", linha);
  });
  EXPECT_FALSE(gtin_.Consultar("7891000315507"));
  EXPECT_EQ(gtin_.Status(), stGTINIdle);
  EXPECT_TRUE(peer_.Pedidos().empty());
}

}  // namespace
}  // namespace tables

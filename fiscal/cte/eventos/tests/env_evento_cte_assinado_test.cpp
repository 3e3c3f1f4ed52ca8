// A cancellation as the event service sends it: written, signed on infEvento by the fiscal
// core's signer with the test PKI, judged by the official schema and by xmlsec1; then read
// back and written again, with the signature still verifying.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

constexpr const char* kChaveAssinado = "35250111222333000181570010000001231123456780";

exemplos::TSaida VerificarEnvEventoAssinado(const std::string& xml) {
  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("evento.xml"), xml);
  return exemplos::Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
               "' --id-attr:Id infEvento '" + pasta.File("evento.xml") + "'");
}

TEST(EventoAssinado, CancelamentoAssinadoVerificaELidoDeNovoContinuaVerificando) {
  QV_REQUIRE_SCHEMAS();
  if (exemplos::Executar("command -v xmlsec1").codigo != 0) GTEST_SKIP() << "xmlsec1 not installed";

  TEventoCTe pedido;
  pedido.SetVersao("4.00");
  pedido.SetidLote(1);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  pedido.SetTimeZoneConf(fuso);
  TInfEvento& e = pedido.Evento().New().InfEvento;
  e.tpAmb = dfe::taHomologacao;
  e.CNPJ = "11222333000181";
  e.chCTe = kChaveAssinado;
  e.dhEvento = rtl::EncodeDateTime(2025, 1, 16, 9, 0, 0, 0);
  e.tpEvento = dfe::teCancelamento;
  e.nSeqEvento = 1;
  e.detEvento.nProt = "135250000000001";
  e.detEvento.xJust = "Cancelamento solicitado pelo usuário";
  ASSERT_TRUE(pedido.GerarXml());
  EXPECT_EQ(pedido.ListaDeAlertas().Text(), "");
  EXPECT_EQ(pedido.ObterNomeArquivo(e.tpEvento), "1-can-eve.xml");

  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  ssl.SetSenha(qvtest::kPkiPassword);
  const std::string assinado = ssl.Assinar(pedido.XmlEnvio(), "eventoCTe", "infEvento");

  const exemplos::TVeredito schema = exemplos::ValidarSchema(assinado, "eventoCTe_v4.00.xsd");
  EXPECT_TRUE(schema.valido) << schema.mensagens << assinado;
  const exemplos::TSaida verificado = VerificarEnvEventoAssinado(assinado);
  EXPECT_EQ(verificado.codigo, 0) << verificado.texto << assinado;

  TEventoCTe lido;
  lido.SetVersao("4.00");
  lido.SetTimeZoneConf(fuso);
  ASSERT_TRUE(lido.LerXMLFromString(assinado));
  EXPECT_EQ(lido.Evento().Items(0).signature.URI, std::string("#ID110111") + kChaveAssinado + "001");
  ASSERT_TRUE(lido.GerarXml());
  const exemplos::TSaida denovo = VerificarEnvEventoAssinado(lido.XmlEnvio());
  EXPECT_EQ(denovo.codigo, 0) << denovo.texto << lido.XmlEnvio();
}

}  // namespace
}  // namespace cte

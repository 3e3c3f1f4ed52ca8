// The operations around the lote road against the local municipal peer: the substitution of
// an NFS-e (cancellation and replacement in one request), the query of an NFS-e's viewing
// address, and the free send of a request the caller prepared.
#include <gtest/gtest.h>

#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/ws/tests/nfse_ws_teste.h"

namespace nfse_legacy::teste {
namespace {

const std::string kNs = "http://www.abrasf.org.br/nfse.xsd";

std::string Secao(const std::string& nome, const std::string& pedido) {
  return "\n[" + nome + "]\nTexto1=<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/"
         "soap-envelope\"><soap12:Body>\nTexto2=<" + pedido + " xmlns=\"http://nfse.abrasf.org.br\">"
         "<nfseCabecMsg>%CabMsg%</nfseCabecMsg>\nTexto3=<nfseDadosMsg>%DadosMsg%</nfseDadosMsg></" +
         pedido + "></soap12:Body></soap12:Envelope>\n";
}

// The provider file gains the two services the fixture lacks, and is read again.
void ComSubstituicaoEURL(TMunicipioTeste& m) {
  const std::string arquivo = m.Dir().File("Desenvolve.ini");
  std::string texto = qvtest::ReadFile(arquivo);
  const std::string acoes = "[SoapAction]\n";
  texto.insert(texto.find(acoes) + acoes.size(),
               "Substituir=http://nfse.abrasf.org.br/SubstituirNfse\n"
               "ConsURL=http://nfse.abrasf.org.br/ConsultarUrlNfse\n");
  texto += Secao("Substituir", "SubstituirNfseRequest") + Secao("ConsURL", "ConsultarUrlNfseRequest");
  qvtest::WriteFile(arquivo, texto);
  m.nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipioV2);
}

TEST(NFSeSubstituicao, CancelsAndReplacesInOneRequestAndMergesTheNewNFSe) {
  TMunicipioTeste m;
  ComSubstituicaoEURL(m);
  m.NovaNota();
  m.Responder({Xml(Soap12("<SubstituirNfseResposta xmlns=\"" + kNs + "\"><RetSubstituicao>"
                          "<NfseSubstituidora>" + CompNfseV2() + "</NfseSubstituidora>"
                          "</RetSubstituicao></SubstituirNfseResposta>"))});

  ASSERT_TRUE(m.nfse.SubstituirNFSe("2", "77", "Erro no valor"));

  TNFSeSubstituirNFSe& s = m.nfse.WebServices().SubNFSe();
  EXPECT_EQ(s.NumeroRps(), "12");
  const auto pedidos = m.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  const std::string& corpo = pedidos[0].Body;
  EXPECT_NE(pedidos[0].Header("SOAPAction").find("SubstituirNfse"), std::string::npos);
  const std::string envio = Elemento(corpo, "SubstituirNfseEnvio");
  ASSERT_FALSE(envio.empty()) << corpo;
  // The cancellation request, then the replacing RPS, inside the substitution group.
  const std::size_t grupo = envio.find("<SubstituicaoNfse Id=\"sub77\">");
  const std::size_t pedido = envio.find("<Pedido>");
  const std::size_t rps = envio.find("<Rps>");
  ASSERT_NE(grupo, std::string::npos) << envio;
  EXPECT_LT(grupo, pedido);
  EXPECT_LT(pedido, rps);
  EXPECT_NE(envio.find("<Numero>77</Numero>"), std::string::npos);
  EXPECT_NE(envio.find("</SubstituicaoNfse></SubstituirNfseEnvio>"), std::string::npos);
  // The returned NFS-e is merged into the note of its RPS.
  EXPECT_EQ(m.nfse.NotasFiscais().Items(0).NFSe().Numero, "456");
}

TEST(NFSeSubstituicao, RefusedWithoutNotesAndWhereNotOffered) {
  TMunicipioTeste m;
  EXPECT_THROW(m.nfse.WebServices().SubstituiNFSe("2", "77"), rtl::Exception);
  m.NovaNota();
  // The fixture's provider file has no substitution envelope.
  try {
    m.nfse.WebServices().SubstituiNFSe("2", "77");
    FAIL() << "sent without an envelope";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message.find("A funcionalidade [Substituir NFSe] não foi disponibilizada pelo "
                             "provedor: "),
              std::string::npos)
        << e.Message;
  }
  EXPECT_TRUE(m.Pedidos().empty());
}

TEST(NFSeConsultaURL, ViewingAddressOfTheNFSe) {
  TMunicipioTeste m;
  ComSubstituicaoEURL(m);
  m.Responder({Xml(Soap12("<ConsultarUrlVisualizacaoNfseResposta xmlns=\"" + kNs +
                          "\"><UrlVisualizacao>https://nfse.exemplo/ver?n=456&amp;c=XY"
                          "</UrlVisualizacao></ConsultarUrlVisualizacaoNfseResposta>"))});
  ASSERT_TRUE(m.nfse.WebServices().ConsultaURL("12.345.678/0001-95", "1234", "456", "070201"));
  TNFSeConsultarURL& c = m.nfse.WebServices().ConsURL();
  ASSERT_NE(c.RetURL(), nullptr);
  EXPECT_EQ(c.RetURL()->InfURL().URL, "https://nfse.exemplo/ver?n=456&c=XY");
  const std::string envio = Elemento(m.Pedidos().at(0).Body, "ConsultarUrlVisualizacaoNfseEnvio");
  EXPECT_NE(envio.find("<Numero>456</Numero>"), std::string::npos) << envio;
  EXPECT_NE(envio.find("<CodigoTributacaoMunicipio>070201</CodigoTributacaoMunicipio>"),
            std::string::npos);

  // No address in the answer: a failure.
  m.Responder({Xml(Soap12("<ConsultarUrlVisualizacaoNfseResposta xmlns=\"" + kNs + "\"/>"))});
  EXPECT_THROW(m.nfse.WebServices().ConsultaURL("", "", "456", ""), rtl::Exception);
}

TEST(NFSeEnvioLivre, TheCallersRequestGoesOutAsItIs) {
  TMunicipioTeste m;
  const std::string pedido = "<ConsultarNfseEnvio versao=\"2.02\" xmlns=\"" + kNs +
                             "\"><Prestador><Cnpj>1</Cnpj></Prestador></ConsultarNfseEnvio>";
  qvtest::TPeerResponse r = Xml("<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
                                "<env:Body><Resposta>feito</Resposta></env:Body></env:Envelope>");
  m.Responder({r});
  const std::string url = m.nfse.Configuracoes().Geral().ConfigURL().HomRecepcaoLoteRPS;
  TWebServices& ws = m.nfse.WebServices();
  ASSERT_TRUE(ws.EnviaWebService(pedido, url, "http://nfse.abrasf.org.br/Livre"));
  EXPECT_EQ(ws.EnvioWebService().Versao(), "2.02");
  EXPECT_EQ(ws.EnvioWebService().RetWS(), "<Resposta>feito</Resposta>");
  const auto pedidos = m.Pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Body.substr(pedidos[0].Body.find("<ConsultarNfseEnvio")), pedido);
  EXPECT_NE(pedidos[0].Header("SOAPAction").find("Livre"), std::string::npos);
}

}  // namespace
}  // namespace nfse_legacy::teste

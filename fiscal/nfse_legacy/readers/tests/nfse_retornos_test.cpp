// The answer readers of the older NFS-e component on small answers of the national model:
// the lote receipt with its dates and messages, the lote situation and its rewritten codes,
// the cancellation confirmation, the returned NFS-e lists, SOAP faults, and the refusal of
// a provider form this build does not read.
#include <gtest/gtest.h>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

const std::string kNs = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";

std::string Mensagem(const std::string& codigo, const std::string& texto = "texto") {
  return "<MensagemRetorno><Numero>12</Numero><Serie>A</Serie><Tipo>2</Tipo><Codigo>" + codigo +
         "</Codigo><Mensagem>" + texto + "</Mensagem><Correcao>corrija</Correcao>"
         "</MensagemRetorno>";
}

TEST(RetornoEnvioLote, DatesProtocolAndMessagesInOrder) {
  const struct {
    const char* data;
    rtl::TDateTime esperada;
  } datas[] = {{"2024-01-31", rtl::EncodeDate(2024, 1, 31)},
               {"2024-01-31T10:20:30", rtl::EncodeDateTime(2024, 1, 31, 10, 20, 30, 0)},
               {"", 0}};
  for (const auto& d : datas) {
    TretEnvLote r;
    r.Provedor = proGINFES;
    r.Leitor().SetArquivo("<ns2:EnviarLoteRpsResposta xmlns:ns2=\"x\"" + kNs +
                          "><ns2:NumeroLote>7</ns2:NumeroLote><DataRecebimento>" + d.data +
                          "</DataRecebimento><Protocolo>P1</Protocolo></ns2:EnviarLoteRpsResposta>");
    ASSERT_TRUE(r.LerXml()) << d.data;
    EXPECT_EQ(r.InfRec().NumeroLote, "7");
    EXPECT_EQ(r.InfRec().Protocolo, "P1");
    EXPECT_DOUBLE_EQ(r.InfRec().DataRecebimento, d.esperada) << d.data;
  }

  TretEnvLote r;
  r.Provedor = proGINFES;
  r.Leitor().SetArquivo("<Envelope><Body><EnviarLoteRpsResposta><ListaMensagemRetorno>" +
                        Mensagem("E1") + Mensagem("E2") + Mensagem("E3") +
                        "</ListaMensagemRetorno></EnviarLoteRpsResposta><Fault><Code>soap:Server"
                        "</Code><Reason>falhou</Reason><Detail>pilha</Detail></Fault></Body>"
                        "</Envelope>");
  ASSERT_TRUE(r.LerXml());
  const TMsgRetornoCollection& m = r.InfRec().MsgRetorno;
  ASSERT_EQ(m.Count(), 4);
  EXPECT_EQ(m.Items(0).Codigo, "E1");
  EXPECT_EQ(m.Items(2).Codigo, "E3");
  EXPECT_EQ(m.Items(0).IdentificacaoRps.Numero, "12");
  EXPECT_EQ(m.Items(0).IdentificacaoRps.Tipo, trNFConjugada);
  EXPECT_EQ(m.Items(3).Codigo, "soap:Server");  // the fault after the list
  EXPECT_EQ(m.Items(3).Mensagem, "falhou");
  EXPECT_EQ(m.Items(3).Correcao, "pilha");
}

TEST(RetornoEnvioLote, MalformedDateKeepsWhatWasRead) {
  TretEnvLote r;
  r.Provedor = proGINFES;
  r.Leitor().SetArquivo("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P</Protocolo>"
                        "<DataRecebimento>31/99/2024 xx</DataRecebimento></EnviarLoteRpsResposta>");
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.InfRec().Protocolo, "P");
}

TEST(RetornoSituacaoLote, CodesAreRewrittenByTheLastMessage) {
  const struct {
    std::string corpo;
    const char* situacao;
    int mensagens;
  } casos[] = {
      {"<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
       "</ConsultarSituacaoLoteRpsResposta>",
       "4", 0},
      {"<ConsultarSituacaoLoteRpsResposta><Situacao>3</Situacao><ListaMensagemRetorno>" +
           Mensagem("E10") + Mensagem("E92") + "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>",
       "2", 2},
      {"<ConsultarSituacaoLoteRpsResposta><Situacao>3</Situacao><ListaMensagemRetorno>" +
           Mensagem("E92") + Mensagem("E10") + "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>",
       "Erro", 2},
      {"<Fault><faultcode>soap:Client</faultcode><faultstring>x</faultstring></Fault>", "Erro", 1}};
  for (const auto& c : casos) {
    TretSitLote r;
    r.Provedor = proGINFES;
    r.Leitor().SetArquivo(c.corpo);
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.InfSit().Situacao, c.situacao) << c.corpo;
    EXPECT_EQ(r.InfSit().MsgRetorno.Count(), c.mensagens) << c.corpo;
  }
}

TEST(RetornoCancelamento, ConfirmationDateSuccessAndRequest) {
  TretCancNFSe r;
  r.Provedor = proVirtual;
  r.Leitor().SetArquivo(
      "<CancelarNfseResposta" + kNs + "><Cancelamento><Confirmacao Id=\"cf1\"><Pedido>"
      "<InfPedidoCancelamento Id=\"pc1\"><IdentificacaoNfse><Numero>456</Numero><Cnpj>1</Cnpj>"
      "</IdentificacaoNfse><CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento>"
      "</Pedido><Sucesso>true</Sucesso><DataHoraCancelamento>2024-01-31T10:20:30"
      "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
  ASSERT_TRUE(r.LerXml());
  const TInfCanc& c = r.InfCanc();
  EXPECT_DOUBLE_EQ(c.DataHora, rtl::EncodeDateTime(2024, 1, 31, 10, 20, 30, 0));
  EXPECT_EQ(c.Sucesso, "true");
  EXPECT_EQ(c.Confirmacao, "cf1");
  EXPECT_EQ(c.Pedido.InfID.ID, "pc1");
  EXPECT_EQ(c.Pedido.CodigoCancelamento, "2");
  EXPECT_EQ(c.Pedido.IdentificacaoNfse.Numero, "456");
  EXPECT_EQ(c.MsgRetorno.Count(), 0);

  TretCancNFSe f;
  f.Provedor = proVirtual;
  f.Leitor().SetArquivo("<Fault><faultcode>c</faultcode><faultstring>s</faultstring></Fault>");
  ASSERT_TRUE(f.LerXml());
  ASSERT_EQ(f.InfCanc().MsgRetorno.Count(), 1);
  EXPECT_EQ(f.InfCanc().MsgRetorno.Items(0).Mensagem, "s");
  EXPECT_DOUBLE_EQ(f.InfCanc().DataHora, 0);
}

TEST(RetornoSessao, HashAndMessagesOfProELOnly) {
  TretAbrirSessao r;
  r.Provedor = proEL;
  r.Leitor().SetArquivo("<ns2:autenticarContribuinteResponse><return>ab12cd</return>"
                        "<mensagens>E001 - Senha expirada</mensagens><mensagens>E002</mensagens>"
                        "<mensagens>E003 - depois do vazio</mensagens>"
                        "</ns2:autenticarContribuinteResponse>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.InfAbrirSessao().HashIdent, "ab12cd");
  // A message with a code only ends the walk.
  ASSERT_EQ(r.InfAbrirSessao().MsgRetorno.Count(), 1);
  EXPECT_EQ(r.InfAbrirSessao().MsgRetorno.Items(0).Codigo, "E001");
  EXPECT_EQ(r.InfAbrirSessao().MsgRetorno.Items(0).Mensagem, "Senha expirada");

  TretAbrirSessao outro;
  outro.Provedor = proGINFES;
  outro.Leitor().SetArquivo("<r><return>ab12cd</return></r>");
  EXPECT_FALSE(outro.LerXml());
  EXPECT_EQ(outro.InfAbrirSessao().HashIdent, "");
}

TEST(RetornoURL, ViewingAddressUnderEitherRoot) {
  for (const char* raiz : {"ConsultarUrlVisualizacaoNfseResposta", "ConsultarUrlVisualizacaoNfseResult"}) {
    TretURL r;
    r.Provedor = proVirtual;
    r.Leitor().SetArquivo(std::string("<") + raiz + kNs + "><UrlVisualizacao>"
                          "https://nfse.exemplo/ver?n=456&amp;c=XY98</UrlVisualizacao></" + raiz + ">");
    ASSERT_TRUE(r.LerXml()) << raiz;
    EXPECT_EQ(r.InfURL().URL, "https://nfse.exemplo/ver?n=456&c=XY98") << raiz;
  }
  TretURL semRaiz;
  semRaiz.Leitor().SetArquivo("<Outra><UrlVisualizacao>x</UrlVisualizacao></Outra>");
  EXPECT_TRUE(semRaiz.LerXml());
  EXPECT_EQ(semRaiz.InfURL().URL, "");
}

TEST(RetornoListaNFSe, EntriesDefaultsAndMessages) {
  const std::string comp = qvtest::ReadFile(teste::Fixture("compnfse_abrasf_v2.xml"));
  {
    TRetornoNFSe r;
    r.Provedor = proVirtual;
    r.Leitor().SetArquivo("<ConsultarNfseRpsResposta" + kNs + ">" + comp +
                          "</ConsultarNfseRpsResposta>");
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.ListaNFSe().CompNFSe.Count(), 1);
    const TNFSe& n = r.ListaNFSe().CompNFSe.Items(0).NFSe;
    EXPECT_EQ(n.Numero, "456");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
    EXPECT_EQ(n.Protocolo, "0");
    EXPECT_EQ(n.Situacao, "4");
    EXPECT_EQ(n.XML.rfind("<Nfse", 0), 0u) << n.XML.substr(0, 40);  // without CompNfse's tags
    EXPECT_EQ(r.ListaNFSe().MsgRetorno.Count(), 0);
  }
  {
    std::string outro = comp;
    outro.replace(outro.find("<Numero>456</Numero>"), 20, "<Numero>457</Numero>");
    TRetornoNFSe r;
    r.Provedor = proVirtual;
    r.Leitor().SetArquivo("<ConsultarLoteRpsResposta" + kNs + "><Situacao>2</Situacao><ListaNfse>" +
                          comp + outro + comp + "</ListaNfse></ConsultarLoteRpsResposta>");
    ASSERT_TRUE(r.LerXml());
    ASSERT_EQ(r.ListaNFSe().CompNFSe.Count(), 3);
    EXPECT_EQ(r.ListaNFSe().CompNFSe.Items(1).NFSe.Numero, "457");
    EXPECT_EQ(r.ListaNFSe().CompNFSe.Items(2).NFSe.Situacao, "2");
  }
  {
    TRetornoNFSe r;
    r.Provedor = proVirtual;
    r.Leitor().SetArquivo("<ConsultarNfseRpsResposta><ListaMensagemRetorno>" + Mensagem("E4") +
                          Mensagem("E5") + "</ListaMensagemRetorno></ConsultarNfseRpsResposta>"
                          "<Fault><faultcode>f</faultcode><faultstring>g</faultstring></Fault>");
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.ListaNFSe().CompNFSe.Count(), 0);
    ASSERT_EQ(r.ListaNFSe().MsgRetorno.Count(), 3);
    EXPECT_EQ(r.ListaNFSe().MsgRetorno.Items(1).Codigo, "E5");
    EXPECT_EQ(r.ListaNFSe().MsgRetorno.Items(2).Codigo, "f");
  }
  {
    TRetornoNFSe r;
    r.Provedor = proGiap;
    r.Leitor().SetArquivo("<consultaResposta><notaExiste>Nao</notaExiste></consultaResposta>");
    EXPECT_FALSE(r.LerXml());
    ASSERT_EQ(r.ListaNFSe().MsgRetorno.Count(), 1);
    EXPECT_EQ(r.ListaNFSe().MsgRetorno.Items(0).Mensagem, "Nota Não Existe");
  }
}

TEST(RetornoListaNFSe, ProviderFormsNotReadHereRefuse) {
  TRetornoNFSe r;
  r.Provedor = proIPM;
  r.Leitor().SetArquivo("<retorno/>");
  EXPECT_EQ(teste::Erro([&] { r.LerXml(); }),
            "Leitura da resposta com a lista de NFS-e do provedor IPM não disponível");
}

}  // namespace
}  // namespace nfse_legacy

// The answer readers of the older NFS-e component on small answers of the national model:
// the lote receipt with its dates and messages, the lote situation and its rewritten codes,
// the cancellation confirmation, the returned NFS-e lists, SOAP faults, and the refusal of
// a provider form this build does not read.
#include <gtest/gtest.h>

#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

const std::string kNsRetornos = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";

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
    r.Leitor().SetArquivo("<ns2:EnviarLoteRpsResposta xmlns:ns2=\"x\"" + kNsRetornos +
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

TEST(RetornoSituacaoLote, ProvidersOfAFormOfTheirOwn) {
  struct Caso {
    TnfseProvedor provedor;
    std::string resposta;
    std::string situacao;
    std::vector<std::string> mensagens;  // "code|text|correction"
  };
  const std::vector<Caso> casos = {
      {proInfisc, "<r><cLote>5</cLote><sit>217</sit></r>", "1", {}},
      {proInfisc,
       "<r><sit>100</sit><NFSe><chvAcessoNFSe>K1</chvAcessoNFSe><sit>217</sit></NFSe></r>", "2",
       {}},
      {proInfisc, "<r><sit>200</sit><mot>42 Error de valor</mot></r>", "3",
       {"42|42 Error de valor|"}},
      {proSP,
       "<RetornoInformacoesLote><Cabecalho><Sucesso>False</Sucesso></Cabecalho>"
       "</RetornoInformacoesLote>",
       "4", {}},
      {proSP,
       "<RetornoInformacoesLote><Cabecalho><Sucesso>false</Sucesso></Cabecalho><Erro><Codigo>9"
       "</Codigo><Descricao>falhou</Descricao></Erro></RetornoInformacoesLote>",
       "2", {"9|falhou|"}},
      {proCONAM,
       "<Sdt_consultaprotocoloout><PrtXSts>5</PrtXSts><Messages><Message><Id>1</Id>"
       "<Description>x</Description></Message></Messages></Sdt_consultaprotocoloout>",
       "5", {}},
      {proAssessorPublico,
       "<r><LOTE>8</LOTE><NFSE><INCONSISTENCIA><CHAVE>A</CHAVE><ERRO>e1</ERRO><STATUS>s1</STATUS>"
       "<CHAVE>B</CHAVE><ERRO>e2</ERRO><STATUS>s2</STATUS></INCONSISTENCIA></NFSE></r>",
       "", {"A|e1|s1", "B|e2|s2"}},
      {proEquiplano, "<r><nrLoteRps>3</nrLoteRps><stLote>1</stLote></r>", "1", {}},
  };
  for (const Caso& c : casos) {
    TretSitLote r;
    r.Provedor = c.provedor;
    r.Leitor().SetArquivo(c.resposta);
    r.LerXml();
    const std::string nome = ProvedorToStr(c.provedor) + " " + c.resposta.substr(0, 50);
    EXPECT_EQ(r.InfSit().Situacao, c.situacao) << nome;
    std::vector<std::string> msgs;
    for (int i = 0; i < r.InfSit().MsgRetorno.Count(); ++i) {
      const TMsgRetornoItem& m = r.InfSit().MsgRetorno.Items(i);
      msgs.push_back(m.Codigo + "|" + m.Mensagem + "|" + m.Correcao);
    }
    EXPECT_EQ(msgs, c.mensagens) << nome;
  }
}

TEST(RetornoCancelamento, ConfirmationDateSuccessAndRequest) {
  TretCancNFSe r;
  r.Provedor = proVirtual;
  r.Leitor().SetArquivo(
      "<CancelarNfseResposta" + kNsRetornos + "><Cancelamento><Confirmacao Id=\"cf1\"><Pedido>"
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

TEST(RetornoEnvioLote, ProvidersOfAFormOfTheirOwn) {
  struct Caso {
    TnfseProvedor provedor;
    std::string resposta;
    std::string lote, protocolo;
    std::vector<std::string> mensagens;  // "code|text|correction"
    std::vector<std::string> chaves;     // "number/rps"
  };
  const std::vector<Caso> casos = {
      {proIssDSF,
       "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>True</Sucesso><NumeroLote>9</NumeroLote>"
       "</Cabecalho><Alertas><Alerta><Codigo>1</Codigo><Descricao>a</Descricao></Alerta><Alerta>"
       "<Codigo>2</Codigo><Descricao>b</Descricao></Alerta><Alerta><Codigo>3</Codigo><Descricao>c"
       "</Descricao></Alerta></Alertas><Erros><Erro><Codigo>4</Codigo><Descricao>d</Descricao>"
       "</Erro><Erro><Codigo>5</Codigo><Descricao>e</Descricao></Erro></Erros>"
       "</RetornoEnvioLoteRPS>",
       "", "", {"1|a|", "2|b|", "3|c|", "4|d|", "5|e|"}, {}},
      {proNFSeBrasil,
       "<RespostaLoteRps><Sucesso>S</Sucesso><NumeroLote>3</NumeroLote><Protocolo>nao foi gerado "
       "numero de protocolo para essa transacao.</Protocolo></RespostaLoteRps><erros><erro>falta x"
       "</erro></erros>",
       "3", "", {"|falta x\r|"}, {}},
      {proEL,
       "<r><numeroLote>4</numeroLote><numeroProtocolo>P4</numeroProtocolo><mensagens>E101 - Sem "
       "valor</mensagens><mensagens>E2</mensagens><mensagens>E103 - outra</mensagens></r>",
       "4", "P4", {"E101|Sem valor|"}, {}},
      {proGoverna,
       "<RetornoLoteRps><InfRetRps><FlgRet>N</FlgRet><NumRPS>1</NumRPS><DesOco>RPS com erro</DesOco>"
       "</InfRetRps><InfRetRps><FlgRet>V</FlgRet><NumNot>71</NumNot><NumRPS>2</NumRPS><DesOco>OK!"
       "</DesOco></InfRetRps><InfRetRps><FlgRet>V</FlgRet><NumNot>72</NumNot><NumRPS>3</NumRPS>"
       "</InfRetRps></RetornoLoteRps>",
       "", "0", {"|RPS com erro|"}, {"71/2", "72/3"}},
      {proSP,
       "<RetornoEnvioLoteRPS><Cabecalho><Sucesso>true</Sucesso><InformacoesLote><NumeroLote>0"
       "</NumeroLote><CNPJ>123</CNPJ><ValorTotalServicos>10.50</ValorTotalServicos>"
       "</InformacoesLote></Cabecalho><ChaveNFeRPS><ChaveNFe><NumeroNFe>55</NumeroNFe></ChaveNFe>"
       "<ChaveRPS><NumeroRPS>12</NumeroRPS></ChaveRPS></ChaveNFeRPS></RetornoEnvioLoteRPS>",
       "0", "", {}, {"55/12"}},
      {proSMARAPD, "<retorno><texto>Erro de comunicação</texto></retorno>", "", "",
       {"|<retorno><texto>Erro de comunicação</texto></retorno>|"}, {}},
      {proGiap,
       "<nfeResposta><notaFiscal><statusEmissao>400</statusEmissao><messages code=\"7\" "
       "message=\"Campo: valor: informe o valor\"/></notaFiscal></nfeResposta>",
       "", "", {"7|Campo: valor| informe o valor"}, {}},
      {proAssessorPublico, "<r><Mensagem>0</Mensagem></r>", "", "", {}, {}},
      {proInfisc,
       "<confirmaLote><sit>200</sit><mot>123 Error no lote</mot><CNPJ>1</CNPJ><dhRecbto>x"
       "</dhRecbto></confirmaLote>",
       "", "", {"123|123 Error no lote CNPJ 1 DATA x|"}, {}},
  };
  for (const Caso& c : casos) {
    TretEnvLote r;
    r.Provedor = c.provedor;
    r.Leitor().SetArquivo(c.resposta);
    r.LerXml();
    const TInfRec& inf = r.InfRec();
    const std::string nome = ProvedorToStr(c.provedor);
    EXPECT_EQ(inf.NumeroLote, c.lote) << nome;
    EXPECT_EQ(inf.Protocolo, c.protocolo) << nome;
    std::vector<std::string> msgs, chaves;
    for (int i = 0; i < inf.MsgRetorno.Count(); ++i) {
      const TMsgRetornoItem& m = inf.MsgRetorno.Items(i);
      msgs.push_back(m.Codigo + "|" + m.Mensagem + "|" + m.Correcao);
    }
    for (int i = 0; i < inf.ListaChaveNFeRPS.Count(); ++i) {
      const TChaveNFeRPS& k = inf.ListaChaveNFeRPS.Items(i).ChaveNFeRPS;
      chaves.push_back(k.Numero + "/" + k.NumeroRPS);
    }
    EXPECT_EQ(msgs, c.mensagens) << nome;
    EXPECT_EQ(chaves, c.chaves) << nome;
  }
}

TEST(RetornoCancelamento, ProvidersOfAFormOfTheirOwn) {
  struct Caso {
    TnfseProvedor provedor;
    std::string resposta;
    bool datado;
    std::string sucesso;
    std::vector<std::string> mensagens;  // "code|text"
    int notas;
  };
  const std::vector<Caso> casos = {
      {proIssDSF,
       "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>S</Sucesso></Cabecalho><NotasCanceladas>"
       "<Nota><NumeroNota>1</NumeroNota></Nota><Nota><NumeroNota>2</NumeroNota></Nota>"
       "</NotasCanceladas></RetornoCancelamentoNFSe>",
       true, "S", {}, 2},
      {proIssDSF, "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>TRUE</Sucesso></Cabecalho>"
                  "</RetornoCancelamentoNFSe>", false, "TRUE", {}, 0},
      {proGoverna,
       "<RetornoLoteCancelamento><InfRetNotCan><FlgRet>N</FlgRet><DesOco>Nota ja cancelada"
       "</DesOco></InfRetNotCan></RetornoLoteCancelamento>",
       true, "N", {"|Nota ja cancelada"}, 0},
      {proSMARAPD, "<r>Sucesso</r>", false, "", {"|<r>Sucesso</r>"}, 0},
      {proAssessorPublico, "<r>Sucesso</r>", false, "S", {"|<r>Sucesso</r>"}, 0},
      {proSigIss, "<RetornoNota><Resultado>2</Resultado></RetornoNota>", false, "",
       {"0|Nota Não Existe"}, 0},
      {proGiap,
       "<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao><numeroNota>9</numeroNota>"
       "<messages code=\"1\" message=\"\"/></notaFiscal></nfeResposta>",
       true, "True", {}, 1},
      {proGINFES,
       "<CancelarNfseResposta><Sucesso>TRUE</Sucesso><DataHora>2024-05-11T08:00:00</DataHora>"
       "</CancelarNfseResposta>",
       true, "TRUE", {}, 0},
      {proAdm,
       "<CancelarNfseEnvioResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>05</Codigo>"
       "<Mensagem>Nota Cancelada com Sucesso</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
       "</CancelarNfseEnvioResposta>",
       false, "S", {}, 0},
  };
  for (const Caso& c : casos) {
    TretCancNFSe r;
    r.Provedor = c.provedor;
    r.Leitor().SetArquivo(c.resposta);
    r.LerXml();
    const TInfCanc& inf = r.InfCanc();
    const std::string nome = ProvedorToStr(c.provedor) + " " + c.resposta.substr(0, 40);
    EXPECT_EQ(inf.DataHora > 0, c.datado) << nome;
    EXPECT_EQ(inf.Sucesso, c.sucesso) << nome;
    std::vector<std::string> msgs;
    for (int i = 0; i < inf.MsgRetorno.Count(); ++i)
      msgs.push_back(inf.MsgRetorno.Items(i).Codigo + "|" + inf.MsgRetorno.Items(i).Mensagem);
    EXPECT_EQ(msgs, c.mensagens) << nome;
    EXPECT_EQ(inf.NotasCanceladas.Count(), c.notas) << nome;
    if (c.provedor == proGiap) {
      EXPECT_EQ(inf.MsgCanc, "Nota Fiscal Cancelada com Sucesso!");
    }
  }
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
    r.Leitor().SetArquivo(std::string("<") + raiz + kNsRetornos + "><UrlVisualizacao>"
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
    r.Leitor().SetArquivo("<ConsultarNfseRpsResposta" + kNsRetornos + ">" + comp +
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
    r.Leitor().SetArquivo("<ConsultarLoteRpsResposta" + kNsRetornos + "><Situacao>2</Situacao><ListaNfse>" +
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
  r.Provedor = proISSDigital;
  r.Leitor().SetArquivo("<retorno/>");
  EXPECT_EQ(teste::Erro([&] { r.LerXml(); }),
            "Leitura da resposta com a lista de NFS-e do provedor ISSDigital não disponível");
}

}  // namespace
}  // namespace nfse_legacy

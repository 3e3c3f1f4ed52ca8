#include "fiscal/ciot/layouts/ciot_retorno.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/json.h"

namespace {

using namespace ciot;

struct TLido {
  bool ok;
  TRetEnvio r;
};

TLido Ler(TCIOTIntegradora integradora, TpOperacao op, const std::string& texto) {
  TRetornoEnvio leitor;
  leitor.Integradora = integradora;
  leitor.Operacao = op;
  leitor.Leitor().SetArquivo(texto);
  const bool ok = leitor.LerXml();
  return {ok, leitor.RetEnvio()};
}

std::string Resultado(const char* op, const std::string& conteudo) {
  return std::string("<") + op + "Response xmlns=\"urn:x\"><" + op + "Result>" + conteudo +
         "</" + op + "Result></" + op + "Response>";
}

TEST(RetornoEFrete, OutcomeFieldsAndFailures) {
  EXPECT_FALSE(Ler(ieFrete, opLogin, "<Outra/>").ok);
  const TLido semResultado = Ler(ieFrete, opLogin, "<LoginResponse></LoginResponse>");
  EXPECT_TRUE(semResultado.ok);
  EXPECT_EQ(semResultado.r.Sucesso, "");

  const TLido login =
      Ler(ieFrete, opLogin,
          Resultado("Login", "<Versao>1</Versao><Sucesso>true</Sucesso><Token>t-1</Token>"));
  EXPECT_TRUE(login.ok);
  EXPECT_EQ(login.r.Versao, 1);
  EXPECT_EQ(login.r.Sucesso, "true");
  EXPECT_EQ(login.r.Token, "t-1");
  EXPECT_EQ(login.r.Mensagem, "");
  EXPECT_EQ(login.r.EstadoCiot, ecEmViagem);

  const TLido semVersao = Ler(ieFrete, opLogin, Resultado("Login", "<Sucesso>true</Sucesso>"));
  EXPECT_FALSE(semVersao.ok);
  EXPECT_EQ(semVersao.r.Sucesso, "");

  const TLido pdf = Ler(ieFrete, opObterPdf,
                        Resultado("ObterOperacaoTransportePdf",
                                  "<Versao>1</Versao><Pdf>JVBERi0xLjQ=</Pdf>"
                                  "<EstadoCiot>Encerrado</EstadoCiot>"));
  EXPECT_EQ(pdf.r.PDF, "%PDF-1.4");
  EXPECT_EQ(pdf.r.EstadoCiot, ecEncerrado);

  const TLido excecao = Ler(ieFrete, opCancelar,
                            Resultado("CancelarOperacaoTransporte",
                                      "<Versao>1</Versao><Sucesso>false</Sucesso><Excecao>"
                                      "<Codigo>57</Codigo><Mensagem>Já encerrada</Mensagem>"
                                      "</Excecao>"));
  EXPECT_EQ(excecao.r.Codigo, "57");
  EXPECT_EQ(excecao.r.Mensagem, "Já encerrada");
}

TEST(RetornoEFrete, CargoTypesAndLists) {
  const std::string tipos =
      "<Versao>1</Versao><TipoCargas><TipoCarga><CodigoTipoCarga>1</CodigoTipoCarga>"
      "<DescricaoTipoCarga>1</DescricaoTipoCarga></TipoCarga><TipoCarga><CodigoTipoCarga>5"
      "</CodigoTipoCarga><DescricaoTipoCarga>5</DescricaoTipoCarga></TipoCarga></TipoCargas>";
  const TLido t = Ler(ieFrete, opConsultarTipoCarga, Resultado("ConsultarTipoCarga", tipos));
  ASSERT_EQ(t.r.TipoCarga.Count(), 2);
  EXPECT_EQ(t.r.TipoCarga.Items(0).Descricao, tpGranelsolido);
  EXPECT_EQ(t.r.TipoCarga.Items(1).Descricao, tpCargaGeral);

  const TLido palavra =
      Ler(ieFrete, opConsultarTipoCarga,
          Resultado("ConsultarTipoCarga",
                    "<Versao>1</Versao><TipoCargas><TipoCarga><CodigoTipoCarga>3</CodigoTipoCarga>"
                    "<DescricaoTipoCarga>Granel</DescricaoTipoCarga></TipoCarga></TipoCargas>"));
  EXPECT_FALSE(palavra.ok);
  ASSERT_EQ(palavra.r.TipoCarga.Count(), 1);
  EXPECT_EQ(palavra.r.TipoCarga.Items(0).Codigo, 3);
  EXPECT_EQ(palavra.r.TipoCarga.Items(0).Descricao, tpNaoAplicavel);

  const TLido docs = Ler(ieFrete, opAdicionarViagem,
                         Resultado("AdicionarViagem",
                                   "<Versao>3</Versao><DocumentoViagem><string>A</string>"
                                   "<string>B</string></DocumentoViagem>"));
  ASSERT_EQ(docs.r.DocumentoViagem.Count(), 2);
  EXPECT_EQ(docs.r.DocumentoViagem.Items(1).Mensagem, "B");
}

std::string Retorno(const std::string& pares) {
  return "<ns2:executeResponse xmlns:ns2=\"urn:p\"><return>" + pares + "</return></ns2:executeResponse>";
}
std::string Par(const std::string& k, const std::string& v) {
  return "<fields><key>" + k + "</key><value>" + v + "</value></fields>";
}

TEST(RetornoPamcard, PairsCodesAndData) {
  const TLido ok = Ler(iPamcard, opCancelar,
                       Retorno(Par("mensagem.codigo", "0") + Par("mensagem.descricao", "Viagem cancelada")));
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.r.Codigo, "0");
  EXPECT_EQ(ok.r.Mensagem, "Viagem cancelada");
  EXPECT_EQ(ok.r.Sucesso, "true");

  const TLido recusa = Ler(iPamcard, opCancelar, Retorno(Par("mensagem.codigo", "1")));
  EXPECT_TRUE(recusa.ok);
  EXPECT_EQ(recusa.r.Sucesso, "false");

  // An empty value element is that key's empty value, not the next pair's.
  const TLido vazio =
      Ler(iPamcard, opCancelar,
          Retorno("<fields><key>mensagem.codigo</key><value/></fields>" +
                  Par("mensagem.descricao", "a &lt;b&gt; &amp; c")));
  EXPECT_EQ(vazio.r.Codigo, "");
  EXPECT_EQ(vazio.r.Mensagem, "a <b> & c");
  EXPECT_EQ(vazio.r.Sucesso, "false");

  const TLido parcelas =
      Ler(iPamcard, opAdicionarPagamento,
          Retorno(Par("mensagem.codigo", "1") + Par("mensagem.parcela.qtde", "2") +
                  Par("mensagem.parcela1.codigo", "10") + Par("mensagem.parcela1.descricao", "paga") +
                  Par("mensagem.parcela2.codigo", "20") + Par("mensagem.parcela2.descricao", "recusada")));
  ASSERT_EQ(parcelas.r.DocumentoPagamento.Count(), 2);
  EXPECT_EQ(parcelas.r.DocumentoPagamento.Items(1).Mensagem, "20 - recusada");
  EXPECT_EQ(parcelas.r.Sucesso, "false");

  const TLido cancelado =
      Ler(iPamcard, opObterCodigoIOT,
          Retorno(Par("mensagem.codigo", "0") + Par("viagem.antt.ciot.numero", "123456789012") +
                  Par("viagem.antt.ciot.encerramento.protocolo", "E1") +
                  Par("viagem.antt.ciot.cancelamento.protocolo", "C1") +
                  Par("viagem.antt.ciot.geracao.data", "16/12/2026")));
  EXPECT_EQ(cancelado.r.EstadoCiot, ecCancelado);
  EXPECT_EQ(cancelado.r.CodigoIdentificacaoOperacao, "123456789012");
  EXPECT_DOUBLE_EQ(cancelado.r.Data, 46372);

  const TLido carga13 = Ler(iPamcard, opObterCodigoIOT,
                            Retorno(Par("mensagem.codigo", "0") + Par("viagem.carga.tipo", "13") +
                                    Par("viagem.rota.nome", "R")));
  EXPECT_FALSE(carga13.ok);
  EXPECT_EQ(carga13.r.Sucesso, "");
  EXPECT_EQ(carga13.r.Rota.Nome, "");

  EXPECT_FALSE(Ler(iPamcard, opCancelar, "").ok);
  EXPECT_EQ(TRetornoEnvio::ConverterChaveValorEmTags("<return><x/></return>"), "<return></return>");
}

TEST(RetornoANTT, CodesMessagesAndOperationData) {
  const TLido c = Ler(iANTT, opCancelar,
                      "{\"Codigo\":[\"110\"],\"Mensagem\":\"ok\",\"Protocolo\":\"P9\","
                      "\"DataCancelamento\":\"2026-12-16T10:00:00\"}");
  EXPECT_TRUE(c.ok);
  EXPECT_EQ(c.r.Codigo, "110");
  EXPECT_EQ(c.r.Sucesso, "true");
  EXPECT_EQ(c.r.ProtocoloServico, "P9");
  EXPECT_EQ(c.r.ProtocoloCancelamento, "P9");
  EXPECT_GT(c.r.DataCancelamento, 46372);

  const TLido dois = Ler(iANTT, opCancelar, "{\"Codigo\":[\"110\",\"502\"],\"Mensagem\":[\"a\",\"b\"]}");
  EXPECT_EQ(dois.r.Codigo, "110 | 502");
  EXPECT_EQ(dois.r.Mensagem, "a | b");
  EXPECT_EQ(dois.r.Sucesso, "false");

  const TLido frota = Ler(iANTT, opConsultarFrota,
                          "{\"Codigo\":111,\"TipoTransportador\":\"ETC\",\"Frota\":[{\"PlacaVeiculo\":"
                          "\"ABC-1234\",\"SituacaoVeiculoFrotaTransportador\":true}]}");
  EXPECT_EQ(frota.r.Sucesso, "true");
  EXPECT_EQ(frota.r.Proprietario.Tipo, tpETC);
  ASSERT_EQ(frota.r.Veiculos.Count(), 1);
  EXPECT_EQ(frota.r.Veiculos.Items(0).Placa(), "ABC1234");
  EXPECT_TRUE(frota.r.Veiculos.Items(0).SituacaoVeiculo);

  EXPECT_FALSE(Ler(iANTT, opCancelar, "  ").ok);
  EXPECT_FALSE(Ler(iANTT, opCancelar, "<html>erro</html>").ok);
  EXPECT_FALSE(Ler(iANTT, opConsultarFrota, "{\"TipoTransportador\":\"XYZ\"}").ok);
  EXPECT_EQ(TRetornoEnvio::LerValorJSONComoTexto(rtl::TJson::Parse("{\"a\":1}"), "b"), "");
}

}  // namespace

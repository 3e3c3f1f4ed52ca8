// The messages of the batch exchange and of the state configuration: the receipt, the
// result request, the result of both layouts and the configuration answer, read from the
// recorded replies the local portal answers.
#include "fiscal/gnre/ws/lote_gnre.h"

#include <gtest/gtest.h>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/gnre/tests/gnre_teste.h"
#include "fiscal/gnre/ws/config_uf.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace gnre {
namespace {

std::string Gravacao(const std::string& nome) {
  return rtl::StringReplace(qvtest::ReadFile(qvtest::FixturePath("gnre/" + nome)), "{RECIBO}",
                            "1234567890", rtl::rfReplaceAll);
}

// A version-1 guide line of 1224 characters: `campos` (1-based position, text) over blanks.
std::string LinhaV1(std::initializer_list<std::pair<int, std::string>> campos) {
  std::string l(1224, ' ');
  for (const auto& [pos, texto] : campos) l.replace(static_cast<std::size_t>(pos - 1), texto.size(), texto);
  return l;
}

std::string LinhaGuia(char situacao, const std::string& valor = "000000000012345") {
  return LinhaV1({{1, "1"}, {2, "0001"}, {6, std::string(1, situacao)}, {7, "MT"}, {9, "100102"},
                  {15, "2"}, {16, "0012345678000195"}, {223, "1"}, {224, "0000011144477735"},
                  {916, "001"}, {919, valor}, {934, "000000000000000"}, {949, "000000000000200"},
                  {964, "000000000000000"}, {979, std::string(48, '8')}, {1027, std::string(44, '9')},
                  {1071, "3"}, {1072, "2024000000000001"}, {1088, "0000000001"}, {1098, "0"}});
}

TEST(MensagensGNRE, ReciboDoLote) {
  TTretLote_GNRE r;
  r.Leitor().SetArquivo(Gravacao("recibo_100.xml"));
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.codigo, 100);
  EXPECT_EQ(r.numero, "1234567890");
  EXPECT_EQ(r.Ambiente, dfe::taHomologacao);
  EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", r.dataHoraRecibo), "2024-05-10 10:30:00");
  // Without the prefix the answer element is not there.
  TTretLote_GNRE semPrefixo;
  semPrefixo.Leitor().SetArquivo(rtl::StringReplace(Gravacao("recibo_100.xml"), "ns1:", "", rtl::rfReplaceAll));
  EXPECT_FALSE(semPrefixo.LerXml());
}

TEST(MensagensGNRE, PedidoDoResultado) {
  TConsResLoteGNRE p;
  p.ambiente = dfe::taHomologacao;
  p.numeroRecibo = "12345";
  EXPECT_TRUE(p.GerarXML());
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML(),
            "<TConsLote_GNRE xmlns=\"http://www.gnre.pe.gov.br\"><ambiente>2</ambiente>"
            "<numeroRecibo>0000012345</numeroRecibo></TConsLote_GNRE>");
  p.IncluirPDFGuias = true;
  p.GerarXML();
  EXPECT_NE(p.Gerador().ArquivoFormatoXML().find("<incluirPDFGuias>S</incluirPDFGuias>"),
            std::string::npos);
  p.numeroRecibo = "123456789012345";
  EXPECT_FALSE(p.GerarXML());
}

TEST(MensagensGNRE, ResultadoDaVersao2) {
  TTResultLote_GNRE r;
  r.Leitor().SetArquivo(Gravacao("resultado_402.xml"));
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.codigo, 402);
  EXPECT_EQ(r.numeroRecibo, "1234567890");
  ASSERT_EQ(r.resGuia.Count(), 2);
  EXPECT_FALSE(r.pdfGuias.empty());
  const TGuiaCollectionItem& g1 = r.resGuia.Items(0);
  EXPECT_EQ(g1.Versao, ve200);
  EXPECT_EQ(g1.SequencialGuia, 1);
  EXPECT_EQ(g1.NumeroControle, "2024000000000001");
  EXPECT_EQ(g1.IdentificadorGuia, "1");  // leading zeros dropped
  EXPECT_EQ(g1.ValorPrincipal, rtl::Currency(100));  // the "11" amount over valorGNRE
  EXPECT_EQ(g1.ValorFECP, rtl::Currency(2));
  EXPECT_EQ(g1.DocEmitente, teste::kCNPJCertificado);
  EXPECT_EQ(g1.TipoDocEmitente, 2);
  EXPECT_EQ(g1.NumDocOrigem, "123");
  EXPECT_EQ(g1.MesAnoReferencia, "052024");
  EXPECT_EQ(g1.CodigoBarras, "85800000001020000123456789012345678901234567");
  EXPECT_FALSE(g1.qrcodePayload.empty());
  EXPECT_EQ(g1.InfoComplementares, "Guia de teste");
  EXPECT_TRUE(rtl::StartsStr("<?xml version=\"1.0\" encoding=\"UTF-8\"?><guia versao=\"2.00\" "
                             "xmlns=\"http://www.gnre.pe.gov.br\"><guia versao=\"2.00\">",
                             g1.XML));
  const TGuiaCollectionItem& g2 = r.resGuia.Items(1);
  EXPECT_EQ(g2.SequencialGuia, 2);
  EXPECT_EQ(g2.ValorPrincipal, rtl::Currency(50));  // no "11": valorGNRE
  EXPECT_EQ(g2.ValorICMS, rtl::Currency(50));
}

TEST(MensagensGNRE, RejeicoesDaVersao2SeguemAsGuias) {
  const auto motivo = [](const std::string& c) {
    return "<ns1:motivo><ns1:codigo>" + c + "</ns1:codigo><ns1:descricao>Motivo " + c +
           "</ns1:descricao><ns1:campo>c02</ns1:campo></ns1:motivo>";
  };
  std::string texto = Gravacao("resultado_402.xml");
  const std::size_t fim1 = texto.find("</ns1:guia>");
  texto.insert(fim1, "<ns1:motivosRejeicao>" + motivo("201") + motivo("202") + "</ns1:motivosRejeicao>");
  const std::size_t fim2 = texto.find("</ns1:guia>", texto.find("</ns1:guia>") + 1);
  texto.insert(fim2, "<ns1:motivosRejeicao>" + motivo("203") + "</ns1:motivosRejeicao>");
  TTResultLote_GNRE r;
  r.Leitor().SetArquivo(texto);
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.resRejeicaoGuia.Count(), 3);
  EXPECT_EQ(r.resRejeicaoGuia.Items(0).SequencialGuia, 1);
  EXPECT_EQ(r.resRejeicaoGuia.Items(1).SequencialGuia, 1);
  EXPECT_EQ(r.resRejeicaoGuia.Items(2).SequencialGuia, 2);
  EXPECT_EQ(r.resRejeicaoGuia.Items(2).CodMotivoRejeicao, 203);
  EXPECT_EQ(r.resRejeicaoGuia.Items(0).NomeCampo, "c02");
}

TEST(MensagensGNRE, ResultadoDaVersao1) {
  const std::string cabecalho = "0112345678000195" "0000000123" "2";
  std::string rejeicao = "20002" + std::string("c02_receita") + std::string(19, ' ') + "123" + "Receita invalida";
  const std::string texto = cabecalho + "\r\n" + LinhaGuia('0') + "\r\n" + LinhaGuia('1') + "\r\n" +
                            rejeicao + "\r\n3 linha ignorada\r\n \r\n";
  TTResultLote_GNRE r;
  r.Leitor().SetArquivo("<ns1:TResultLote_GNRE xmlns:ns1=\"x\"><ns1:ambiente>1</ns1:ambiente>"
                        "<ns1:situacaoProcess><ns1:codigo>402</ns1:codigo><ns1:descricao>ok"
                        "</ns1:descricao></ns1:situacaoProcess><ns1:resultado>" + texto +
                        "</ns1:resultado></ns1:TResultLote_GNRE>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.codigo, 402);
  EXPECT_EQ(r.resInfoCabec.IdentificadorSolicitante, "12345678000195");
  EXPECT_EQ(r.resInfoCabec.NumeroProtocoloLote, "0000000123");
  EXPECT_EQ(r.resInfoCabec.Ambiente, 2);
  ASSERT_EQ(r.resGuia.Count(), 2);
  EXPECT_EQ(r.resGuia.Items(0).Versao, ve100);
  EXPECT_EQ(r.resGuia.Items(0).TXT, LinhaGuia('0'));
  EXPECT_EQ(r.resGuia.Items(0).ValorPrincipal, rtl::Currency(123.45));
  EXPECT_EQ(r.resGuia.Items(0).Juros, rtl::Currency(2));
  ASSERT_EQ(r.resRejeicaoGuia.Count(), 1);
  EXPECT_EQ(r.resRejeicaoGuia.Items(0).CodMotivoRejeicao, 123);
  EXPECT_EQ(r.resRejeicaoGuia.Items(0).SequencialGuia, 2);

  // Fifteen digits of cents fit: amounts past the 32-bit range are read.
  TTResultLote_GNRE grande;
  grande.Leitor().SetArquivo("<TResultLote_GNRE><resultado>" + LinhaGuia('0', "999999999999999") +
                             "</resultado></TResultLote_GNRE>");
  ASSERT_TRUE(grande.LerXml());
  EXPECT_EQ(grande.resGuia.Items(0).ValorPrincipal.Raw(), 999999999999999LL * 100);

  // A truncated line has blank counts: the conversion error ends the reading.
  TTResultLote_GNRE curta;
  curta.Leitor().SetArquivo("<TResultLote_GNRE><resultado>1000</resultado></TResultLote_GNRE>");
  EXPECT_THROW(curta.LerXml(), rtl::EConvertError);
  EXPECT_EQ(curta.resGuia.Count(), 1);
}

TEST(MensagensGNRE, PedidoDaConfiguracaoDaUF) {
  TConsConfigUF p;
  p.UF = "SP";
  p.Ambiente = dfe::taHomologacao;
  EXPECT_TRUE(p.GerarXML());
  EXPECT_EQ(p.Gerador().ArquivoFormatoXML(),
            "<TConsultaConfigUf xmlns=\"http://www.gnre.pe.gov.br\"><ambiente>2</ambiente>"
            "<uf>SP</uf></TConsultaConfigUf>");
  p.Receita = 100056;
  p.EmpresaCourier = "s";
  p.GerarXML();
  EXPECT_NE(p.Gerador().ArquivoFormatoXML().find("<receita  courier=\"S\" >100056</receita>"),
            std::string::npos);
  p.EmpresaCourier = "";
  p.GerarXML();
  EXPECT_NE(p.Gerador().ArquivoFormatoXML().find("<receita  courier=\"N\" >"), std::string::npos);
}

TEST(MensagensGNRE, RespostaDaConfiguracaoDaUF) {
  TTConfigUf r;
  r.Leitor().SetArquivo(Gravacao("config_uf_450.xml"));
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.codigo, 450);
  EXPECT_EQ(r.exigeUfFavorecida, "S");  // the flag's tag carries an attribute
  EXPECT_EQ(r.exigeProduto, "S");
  EXPECT_EQ(r.exigePeriodoReferencia, "S");
  ASSERT_EQ(r.InfReceita().retReceita.Count(), 1);
  const TRetInfReceitaCollectionItem& receita = r.InfReceita().retReceita.Items(0);
  EXPECT_EQ(receita.RetInfReceita.codigo, 100056);
  EXPECT_EQ(receita.RetInfReceita.courier, "S");
  ASSERT_EQ(receita.retProduto.Count(), 1);
  EXPECT_EQ(receita.retProduto.Items(0).codigo, 41);
  EXPECT_EQ(receita.retPeriodoApuracao.Count(), 0);  // reference "S" but assessment "N"
  ASSERT_EQ(receita.retTipoDocumentoOrigem.Count(), 1);
  ASSERT_EQ(receita.retCampoAdicional.Count(), 1);
  EXPECT_EQ(receita.retCampoAdicional.Items(0).codigo, 107);
  EXPECT_EQ(receita.retCampoAdicional.Items(0).casasDecimais, 0);
  EXPECT_EQ(receita.retCampoAdicional.Items(0).titulo, "Chave de acesso");

  // Without revenues demanded, the revenue list is not read.
  TTConfigUf sem;
  sem.Leitor().SetArquivo(rtl::StringReplace(Gravacao("config_uf_450.xml"),
                                             "c02_receita\">S<", "c02_receita\">N<", rtl::rfReplaceAll));
  ASSERT_TRUE(sem.LerXml());
  EXPECT_EQ(sem.InfReceita().retReceita.Count(), 0);
  EXPECT_EQ(sem.exigeProduto, "");

  // An empty product list gives one empty entry; a blank extra-field code ends that list
  // with the failing entry kept.
  std::string texto = Gravacao("config_uf_450.xml");
  texto = rtl::StringReplace(texto, "<ns1:produto><ns1:codigo>41</ns1:codigo><ns1:descricao>Ferramentas</ns1:descricao></ns1:produto>", "", rtl::rfReplaceAll);
  texto = rtl::StringReplace(texto, "<ns1:codigo>107</ns1:codigo>", "<ns1:codigo> </ns1:codigo>", rtl::rfReplaceAll);
  TTConfigUf vazio;
  vazio.Leitor().SetArquivo(texto);
  ASSERT_TRUE(vazio.LerXml());
  const TRetInfReceitaCollectionItem& v = vazio.InfReceita().retReceita.Items(0);
  ASSERT_EQ(v.retProduto.Count(), 1);
  EXPECT_EQ(v.retProduto.Items(0).codigo, 0);
  EXPECT_EQ(v.retCampoAdicional.Count(), 1);
}

}  // namespace
}  // namespace gnre

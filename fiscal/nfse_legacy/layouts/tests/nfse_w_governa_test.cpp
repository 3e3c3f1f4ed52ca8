// The Governa layout: decimals with a comma, the versions of one municipality, the
// competence in Brazilian settings, the access key out of the alerts; the readers' batch
// without an RPS, Brazilian amounts (empty, malformed) and the net value rebuilt from the
// items, on a recorded NFS-e.
#include "fiscal/nfse_legacy/layouts/nfse_w_governa.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {
namespace {

bool ContemGoverna(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarGoverna(TNFSe& n, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, proGoverna, teste::ConfigPropria(proGoverna));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorGoverna, DecimaisComVirgulaEVersoes) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.Valores.ValorPis = rtl::Currency(12.5);
  std::string xml = GerarGoverna(n);
  EXPECT_TRUE(ContemGoverna(xml, "<VlrPIS>12,50</VlrPIS>")) << xml;
  EXPECT_TRUE(ContemGoverna(xml, "<QdeSvc>2,00</QdeSvc><VlrUnt>250,00</VlrUnt>"));
  EXPECT_TRUE(ContemGoverna(xml, "<VrsArq>1</VrsArq>"));
  EXPECT_TRUE(ContemGoverna(xml, "<VrsImp>3</VrsImp>"));
  n.PrestadorServico.Endereco.CodigoMunicipio = "3104007";
  xml = GerarGoverna(n);
  EXPECT_TRUE(ContemGoverna(xml, "<VrsArq>4</VrsArq>"));
  EXPECT_TRUE(ContemGoverna(xml, "<VrsImp>5</VrsImp>"));
  n.PrestadorServico.Endereco.CodigoMunicipio = "3104007 ";
  EXPECT_TRUE(ContemGoverna(GerarGoverna(n), "<VrsArq>1</VrsArq>"));
}

TEST(EscritorGoverna, RegimeECompetencia) {
  struct Caso {
    const char *competencia, *ano, *mes;
  } casos[] = {{"15/03/2023", "2023", "03"}, {"", "2024", "05"}, {"2023-03-15", "2024", "05"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.competencia);
    TNFSe n;
    teste::NotaPropria(n);
    n.RegRec = regMovimento;
    n.FrmRec = frmRetidoNaFonte;
    n.Competencia = c.competencia;
    const std::string xml = GerarGoverna(n);
    EXPECT_TRUE(ContemGoverna(xml, "<RegRec>00</RegRec><FrmRec>01</FrmRec><AnoCpt>" +
                                       std::string(c.ano) + "</AnoCpt><MesCpt>" + c.mes +
                                       "</MesCpt>"))
        << xml;
    EXPECT_FALSE(ContemGoverna(xml, "<FrmTrb>"));
    EXPECT_TRUE(ContemGoverna(xml, "<EstServ>SP</EstServ><MunSvc>3509502</MunSvc>"));
  }
  TNFSe n;
  teste::NotaPropria(n);
  const std::string xml = GerarGoverna(n);
  EXPECT_TRUE(ContemGoverna(xml, "<FrmTrb>11</FrmTrb><TipRec>A</TipRec>"));
  EXPECT_FALSE(ContemGoverna(xml, "RegRec"));
}

TEST(EscritorGoverna, ChaveDeAcessoForaDosAlertas) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Prestador.ChaveAcesso = "chave-de-acesso-curta";
  std::string alertas;
  const std::string xml = GerarGoverna(n, &alertas);
  EXPECT_TRUE(ContemGoverna(xml, "<ChvAcs>chave-de-acesso-curta</ChvAcs>"));
  EXPECT_TRUE(ContemGoverna(alertas, "ChvAcs")) << alertas;
  EXPECT_FALSE(ContemGoverna(alertas, "chave-de-acesso-curta")) << alertas;
  // The empty NFS-e date of every batch.
  EXPECT_TRUE(ContemGoverna(alertas, "DatEmsNFSe() - Nenhum valor informado")) << alertas;
}

// --- Readers ----------------------------------------------------------------------------

TEST(LeitorGoverna, LoteLido) {
  TNFSe n;
  teste::NotaPropria(n);
  const std::string xml = GerarGoverna(n);
  TNFSe lida;
  ASSERT_TRUE(teste::Ler(lida, xml, proGoverna));
  EXPECT_EQ(lida.Prestador.InscricaoMunicipal, "1234");
  EXPECT_EQ(lida.Prestador.ChaveAcesso, n.Prestador.ChaveAcesso);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(lida.dhRecebimento, rtl::Date());
  TNFSe vazio;
  EXPECT_FALSE(teste::Ler(vazio, "<LoteRps><CodCadBic>1234</CodCadBic><Rpsx/></LoteRps>",
                          proGoverna));
  EXPECT_EQ(vazio.dhRecebimento, 0);
}

TEST(LeitorGoverna, NFSeGravada) {
  TNFSe n;
  n.Servico.Valores.ValorLiquidoNfse = 100;  // the net value starts from the items
  n.Servico.ItemServico.New().Descricao = "antigo";
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_governa.xml")), proGoverna));
  EXPECT_EQ(n.Numero, "3017");
  EXPECT_EQ(n.CodigoVerificacao, "A1B2C3D4E5");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(n.Prestador.InscricaoMunicipal, "1234");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "1234");
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "PRESTADOR & FILHOS LTDA");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 15));
  EXPECT_EQ(n.Competencia, "2024-03-15");
  EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR <CLIENTE> \"LTDA\"");
  EXPECT_EQ(n.Servico.Valores.ValorPis, rtl::Currency(12.5));
  EXPECT_EQ(n.Servico.Valores.ValorCofins, 0);
  EXPECT_EQ(n.Servico.Valores.ValorIr, rtl::Currency(1.5));
  EXPECT_EQ(n.Servico.Discriminacao, "Pintura");
  EXPECT_EQ(n.OutrasInformacoes, "Obra & reforma");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).ValorTotal, 20);
  EXPECT_EQ(n.Servico.ItemServico.Items(1).ValorTotal, 6);
  EXPECT_EQ(n.Servico.ItemServico.Items(1).Quantidade, rtl::Currency(1.5));
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, 26);

  // An amount that is no number fails the document.
  std::string texto = qvtest::ReadFile(teste::Fixture("nfse_governa.xml"));
  texto.replace(texto.find("12,50"), 5, "12;50");
  TNFSe m;
  EXPECT_THROW(teste::Ler(m, texto, proGoverna), rtl::EConvertError);
}

}  // namespace
}  // namespace nfse_legacy

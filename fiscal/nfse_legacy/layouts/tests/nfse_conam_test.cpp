// The CONAM layout: the final consumer, the series by default, the tax records and their
// counters, the telephone and the place of service; the reader on a recorded answer
// (retained ISS, the date of issue and its competence, the tax records), an absent or
// malformed RPS date.
#include "fiscal/nfse_legacy/layouts/nfse_w_conam.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfse_legacy {
namespace {

bool ContemConam(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarConam(TNFSeW& w, const std::string& quebra = ";") {
  teste::TConfigEscrita c = teste::ConfigPropria(proCONAM);
  c.QuebradeLinha = quebra;
  teste::Gerar(w, proCONAM, c);
  return teste::Xml(w);
}

TEST(EscritorConam, ConsumidorESerie) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador.IdentificacaoTomador.CpfCnpj = "Consumi-dor.";
  n.PrestadorServico.Endereco.xMunicipio = "Pingo-d'Água";
  n.IdentificacaoRps.Serie = "";
  n.IdentificacaoRps.Tipo = trCupom;
  TNFSeW w(n);
  const std::string xml = GerarConam(w);
  EXPECT_EQ(xml.rfind("<Reg20Item><TipoNFS>RPC</TipoNFS><NumRps>12</NumRps><SerRps>001</SerRps>", 0),
            0u)
      << xml;
  EXPECT_TRUE(ContemConam(xml, "<CpfCnpTom>CONSUMIDOR</CpfCnpTom>"));
  EXPECT_TRUE(ContemConam(xml, "<MunTom>PINGO-D AGUA</MunTom><SiglaUFTom>MG</SiglaUFTom>")) << xml;
}

TEST(EscritorConam, Reg30EContadores) {
  TNFSe n;
  teste::NotaPropria(n);
  TValores& v = n.Servico.Valores;
  v.AliquotaPis = rtl::Currency(0.65);
  v.AliquotaCofins = 3;
  v.ValorDeducoes = 0;
  TNFSeW w(n);
  std::string xml = GerarConam(w);
  EXPECT_TRUE(ContemConam(xml, "<VlDed>0,00</VlDed>")) << xml;
  EXPECT_TRUE(ContemConam(xml, "<Reg30><Reg30Item><TributoSigla>PIS</TributoSigla><TributoAliquota>"
                               "0,65</TributoAliquota><TributoValor>6,50</TributoValor></Reg30Item>"
                               "<Reg30Item><TributoSigla>COFINS</TributoSigla><TributoAliquota>3,00"
                               "</TributoAliquota><TributoValor>30,00</TributoValor></Reg30Item>"
                               "</Reg30></Reg20Item>"))
      << xml;
  auto& conam = static_cast<TNFSeW_CONAM&>(w.NFSeWClass());
  EXPECT_EQ(conam.QtdReg30, 2);
  EXPECT_DOUBLE_EQ(conam.ValReg30, 36.5);
  v.AliquotaPis = 0;
  v.AliquotaCofins = 0;
  xml = GerarConam(w);
  EXPECT_FALSE(ContemConam(xml, "Reg30"));
  EXPECT_EQ(conam.QtdReg30, 2);
}

TEST(EscritorConam, TelefoneLocalEQuebras) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador.Contato.Telefone = "(19) 98765-4321";
  n.Tomador.Endereco.Complemento = "";
  n.Servico.Discriminacao = "a;b";
  n.email.New().emailCC = "a@example.com";
  n.email.New().emailCC = "b@example.com";
  TNFSeW w(n);
  std::string xml = GerarConam(w, "|");
  EXPECT_TRUE(ContemConam(xml, "<Telefone>87654321</Telefone>")) << xml;
  EXPECT_FALSE(ContemConam(xml, "ComplEndTom"));
  EXPECT_FALSE(ContemConam(xml, "LocPre"));
  EXPECT_TRUE(ContemConam(xml, "<DiscrSrv>a|b</DiscrSrv>"));
  EXPECT_TRUE(ContemConam(xml, "<Email1>tomador@example.com</Email1><Email2>a@example.com</Email2>"
                               "<Email3>b@example.com</Email3>"));
  n.LogradouLocalPrestacaoServico = llpPrestador;
  n.PrestadorServico.Endereco.xMunicipio = "Belo Horizonte";
  n.Tomador.Contato.Telefone = "";
  std::string alertas;
  xml = GerarConam(w);
  EXPECT_TRUE(ContemConam(xml, "<Telefone/>"));
  EXPECT_FALSE(ContemConam(teste::Alertas(w), "Telefone"));
  EXPECT_TRUE(ContemConam(xml, "<LogLocPre>Av. Afonso Pena</LogLocPre><NumEndLocPre>1500"));
  EXPECT_TRUE(ContemConam(xml, "<MunLocPre>BELO HORIZONTE</MunLocPre>")) << xml;
}

TEST(LeitorConam, RespostaGravada) {
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_conam.xml")), proCONAM));
  EXPECT_EQ(n.Numero, "1234");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2021, 3, 5));
  EXPECT_EQ(n.Competencia, "03/2021");
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2021, 3, 4));
  EXPECT_EQ(n.dhRecebimento, rtl::EncodeDateTime(2021, 3, 5, 14, 15, 16, 0));
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.DataOptanteSimplesNacional, 0);
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(v.ValorIssRetido, rtl::Currency(10));
  EXPECT_EQ(v.ValorIss, rtl::Currency());
  EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(90));
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, rtl::Currency(90));
  EXPECT_EQ(v.AliquotaPis, rtl::Currency(0.65));
  EXPECT_EQ(v.ValorCofins, rtl::Currency(3));
  EXPECT_EQ(v.ValorIr, rtl::Currency());
  EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR & FILHOS LTDA");
  EXPECT_EQ(n.Servico.ItemListaServico, "07.02");
  EXPECT_EQ(n.InfID.ID, "77001");
}

TEST(LeitorConam, IssNormalEDatasDoRps) {
  std::string xml = qvtest::ReadFile(teste::Fixture("nfse_conam.xml"));
  xml.replace(xml.find("<VlIssRet>10,00"), 15, "<VlIssRet>0,00");
  struct Caso {
    const char* dtEmiRps;
    bool falha;
  } casos[] = {{"<DtEmiRps></DtEmiRps>", false}, {"", false}, {"<DtEmiRps>31/02/2021</DtEmiRps>", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dtEmiRps);
    std::string texto = xml;
    texto.replace(texto.find("<DtEmiRps>04/03/2021</DtEmiRps>"), 31, c.dtEmiRps);
    TNFSe n;
    if (c.falha) {
      EXPECT_THROW(teste::Ler(n, texto, proCONAM), rtl::EConvertError);
      continue;
    }
    ASSERT_TRUE(teste::Ler(n, texto, proCONAM));
    EXPECT_EQ(n.DataEmissaoRps, 0);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
    EXPECT_EQ(n.Servico.Valores.ValorIss, rtl::Currency(2));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(100));
  }
}

}  // namespace
}  // namespace nfse_legacy

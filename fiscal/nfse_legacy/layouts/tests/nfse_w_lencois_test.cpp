// The Lencois layout: the taker as one empty element or a whole group, the provider's own
// document deciding "Particular", the Simples Nacional dropping only the PIS and COFINS
// values, the place of incidence and its obligation, the namespace of the send schema.
#include "fiscal/nfse_legacy/layouts/nfse_w_lencois.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"

namespace nfse_legacy {
namespace {

bool ContemLencois(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarLencois(TNFSe& n) {
  TNFSeW w(n);
  teste::Gerar(w, proLencois, teste::ConfigPropria(proLencois));
  return teste::Xml(w);
}

TEST(EscritorLencois, TomadorVazioOuGrupo) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador = TDadosTomador();
  n.Numero = "";
  std::string xml = GerarLencois(n);
  EXPECT_TRUE(ContemLencois(xml, "<Numero>0</Numero><Data>2024-05-10</Data></PASNF><Tomador/>"
                                 "<CidadeExecucao>3509502</CidadeExecucao>"))
      << xml;
  EXPECT_FALSE(ContemLencois(xml, "Particular"));
  // A telephone alone makes the group, which does not carry it.
  n.Tomador.Contato.Telefone = "(19) 98765-4321";
  xml = GerarLencois(n);
  EXPECT_TRUE(ContemLencois(xml, "<Tomador><CPF_CNPJ/><Endereco>")) << xml;
  EXPECT_FALSE(ContemLencois(xml, "98765"));
  n.Tomador.Endereco.UF = "EX";
  EXPECT_FALSE(ContemLencois(GerarLencois(n), "CPF_CNPJ"));
}

TEST(EscritorLencois, ParticularPeloDocumentoDoPrestador) {
  struct Caso {
    const char *documento, *particular;
  } casos[] = {{"12.345.678/0001-95", "<Particular>0</Particular>"},
               {"123.456.789-09", "<Particular>1</Particular>"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.documento);
    TNFSe n;
    teste::NotaPropria(n);
    n.Prestador.Cnpj = c.documento;
    EXPECT_TRUE(ContemLencois(GerarLencois(n), c.particular));
  }
}

TEST(EscritorLencois, SimplesERecolhimentoFora) {
  TNFSe n;
  teste::NotaPropria(n);
  n.OptanteSimplesNacional = snSim;
  n.Servico.ResponsavelRetencao = rtPrestador;
  std::string xml = GerarLencois(n);
  EXPECT_FALSE(ContemLencois(xml, "<ValorPIS>"));
  EXPECT_FALSE(ContemLencois(xml, "<ValorCOFINS>"));
  EXPECT_TRUE(ContemLencois(xml, "<Aliquota>5.000000</Aliquota><RetencaoIRRF>15.00</RetencaoIRRF>"
                                 "<RetencaoINSS>0.00</RetencaoINSS><RetencaoPIS>6.50</RetencaoPIS>"
                                 "<RetencaoCOFINS>30.00</RetencaoCOFINS>"))
      << xml;
  EXPECT_TRUE(ContemLencois(xml, "<RecolhimentoFora><Aliquota>5.000000</Aliquota>"
                                 "<Obrigacao>0</Obrigacao></RecolhimentoFora></Nota>"));
  n.Servico.MunicipioIncidencia = 0;
  EXPECT_FALSE(ContemLencois(GerarLencois(n), "RecolhimentoFora"));
}

TEST(EscritorLencois, NameSpaceDoEnvioEIdentificador) {
  TNFSe n;
  teste::NotaPropria(n);
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proLencois);
  c.DefTipos = "tipos.xsd";
  teste::Gerar(w, proLencois, c);
  EXPECT_EQ(teste::Xml(w).rfind(
                "<Nota xmlns=\"http://www.example.gov.br/nfse/ReqEnvioLoteRPS.xsd\"><Versao>1.1",
                0),
            0u)
      << teste::Xml(w);
  EXPECT_EQ(n.InfID.ID, "12A");
  EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "12.xml");
}

}  // namespace
}  // namespace nfse_legacy

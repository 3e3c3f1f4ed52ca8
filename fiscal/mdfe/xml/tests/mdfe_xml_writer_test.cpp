// The writer's own rules: the access key written back into the model, the root with and
// without a protocol, the date-time offsets, the layout branches, the over-long lists and
// the alerts that never stop the writing.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct TEscrito {
  std::string xml;
  std::string alertas;
};

TEscrito Escrever(TMDFe& m, const std::function<void(TMDFeXmlWriter&)>& ajustar = nullptr) {
  TMDFeXmlWriter w(m);
  w.SetTimeZoneConf(exemplos::FusoSP());
  if (ajustar) ajustar(w);
  w.GerarXml();
  return {w.Document().Xml(), w.ListaDeAlertas().Text()};
}

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (std::size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

std::string Conteudo(const std::string& xml, const std::string& tag) {
  const std::string abre = "<" + tag + ">";
  const std::size_t p = xml.find(abre);
  if (p == std::string::npos) return "<ausente>";
  const std::size_t q = xml.find("</" + tag + ">", p);
  return xml.substr(p + abre.size(), q - p - abre.size());
}

TEST(MDFeXmlWriter, CodigoNumericoZeroGanhaUmCodigoEChaveCodigoEDigitoConferem) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.Ide.cMDF = 0;
  const TEscrito e = Escrever(m);
  const std::string chave = dfe::ChaveSemPrefixo(m.infMDFe.Id);
  EXPECT_EQ(m.infMDFe.Id, "MDFe" + chave);
  ASSERT_TRUE(dfe::ChaveAcessoValida(chave)) << chave;
  EXPECT_NE(m.Ide.cMDF, 0);
  EXPECT_EQ(Conteudo(e.xml, "cMDF"), chave.substr(35, 8));
  EXPECT_EQ(rtl::IntToStrZero(m.Ide.cMDF, 8), chave.substr(35, 8));
  EXPECT_EQ(m.Ide.cDV, chave.back() - '0');
  EXPECT_EQ(Conteudo(e.xml, "cDV"), chave.substr(43, 1));
  TMDFeXmlWriter nome(m);
  EXPECT_EQ(nome.ObterNomeArquivo(), chave + "-MDFe.xml");
}

TEST(MDFeXmlWriter, RaizComESemProtocoloEDataComFusoDoEstado) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  TEscrito e = Escrever(m);
  EXPECT_TRUE(rtl::StartsStr("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">", e.xml)) << e.xml;
  EXPECT_THAT(e.xml, Not(HasSubstr("protMDFe")));
  const std::string dhEmi = Conteudo(e.xml, "dhEmi");
  EXPECT_EQ(dhEmi.size(), 25u);
  EXPECT_EQ(dhEmi, "2025-01-16T10:30:00-03:00");

  m.procMDFe.nProt = "935250000000001";
  e = Escrever(m);
  EXPECT_TRUE(rtl::StartsStr("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">", e.xml)) << e.xml.substr(0, 120);
  EXPECT_TRUE(rtl::EndsStr("</MDFe><protMDFe versao=\"3.00\"><infProt><tpAmb>1</tpAmb><verAplic></verAplic>"
                           "<chMDFe></chMDFe><dhRecbto></dhRecbto><nProt>935250000000001</nProt>"
                           "<digVal></digVal><cStat>0</cStat><xMotivo></xMotivo></infProt></protMDFe>"
                           "</mdfeProc>", rtl::Trim(e.xml)))
      << e.xml.substr(e.xml.size() - 400);
}

TEST(MDFeXmlWriter, ListasAlemDoMaximoSaoEscritasComUmAlerta) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  for (int i = 0; i < 50; ++i) {
    TinfMunCarregaCollectionItem& c = m.Ide.infMunCarrega.New();
    c.cMunCarrega = 3550308;
    c.xMunCarrega = "SAO PAULO";
  }
  for (int i = 0; i < 3; ++i) m.rodo.veicReboque.New() = m.rodo.veicReboque[0];
  const TEscrito e = Escrever(m);
  EXPECT_EQ(Ocorrencias(e.xml, "<infMunCarrega>"), 51);
  EXPECT_EQ(Ocorrencias(e.xml, "<veicReboque>"), 4);
  EXPECT_THAT(e.alertas, HasSubstr("Número de ocorrências maior que o máximo permitido - Máximo 50"));
  EXPECT_THAT(e.alertas, HasSubstr("Número de ocorrências maior que o máximo permitido - Máximo 3"));
}

TEST(MDFeXmlWriter, ValoresRuinsSaoEscritosComoEstaoEAlertados) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.infDoc.infMunDescarga[0].infCTe[0].chCTe = std::string("CTe") + exemplos::kChaveCTe;
  m.emit.IE = "ISENTO";
  m.rodo.veicTracao.prop.IE = "isento";
  const TEscrito e = Escrever(m);
  EXPECT_EQ(Conteudo(e.xml, "chCTe"), exemplos::kChaveCTe);
  EXPECT_THAT(e.alertas, HasSubstr("ID:#049/chCTe(Chave de acesso do CT-e referenciado) - Conteúdo inválido"));
  EXPECT_THAT(e.xml, HasSubstr("<emit><CNPJ>11222333000181</CNPJ><IE></IE>"));
  EXPECT_THAT(e.alertas, HasSubstr("ID:#26/IE(Inscrição Estadual) - Nenhum valor informado"));
  EXPECT_THAT(e.xml, HasSubstr("<xNome>PROPRIETARIO LTDA</xNome><IE></IE>"));
  EXPECT_THAT(e.alertas, HasSubstr("ID:#15/IE(Inscrição Estadual) - Nenhum valor informado"));
}

struct TCasoVersao {
  const char* nome;
  double versao;
  bool ramo300;
};

class RamoDoLeiaute : public ::testing::TestWithParam<TCasoVersao> {};

TEST_P(RamoDoLeiaute, OsCamposDe300SoNoRamoDe300) {
  const TCasoVersao& c = GetParam();
  TMDFe m;
  exemplos::PreencherFerrov(m);
  m.infMDFe.versao = c.versao;
  m.Ide.tpTransp = ttTAC;
  m.Ide.indCanalVerde = dfe::tiSim;
  const TEscrito e = Escrever(m);
  EXPECT_EQ(Conteudo(e.xml, "dhEmi").size(), c.ramo300 ? 25u : 19u);
  EXPECT_EQ(e.xml.find("<tpTransp>") != std::string::npos, c.ramo300);
  EXPECT_EQ(e.xml.find("<seg>") != std::string::npos, c.ramo300);
  EXPECT_EQ(e.xml.find("<prodPred>") != std::string::npos, c.ramo300);
  EXPECT_EQ(e.xml.find("<infRespTec>") != std::string::npos, c.ramo300);
  EXPECT_EQ(e.xml.find("<peri>") != std::string::npos, c.ramo300);
  // Decided by the version number itself, not by the branch.
  EXPECT_EQ(e.xml.find("<indCanalVerde>1</indCanalVerde>") != std::string::npos, c.versao >= 3);
  EXPECT_EQ(e.xml.find("<pesoBC>12.500</pesoBC>") != std::string::npos, c.versao >= 3);
  EXPECT_THAT(e.xml, HasSubstr(std::string("versaoModal=\"") + (c.ramo300 ? "3.00" : "1.00")));
}

INSTANTIATE_TEST_SUITE_P(Versoes, RamoDoLeiaute,
                         ::testing::Values(TCasoVersao{"v1", 1, false}, TCasoVersao{"v2", 2, false},
                                           TCasoVersao{"v3", 3, true}, TCasoVersao{"v4", 4, false}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(MDFeXmlWriter, DocumentosSegundoOTipoDeEmitenteEOCarregamentoPosterior) {
  TMDFe m;
  exemplos::PreencherAquav(m);
  TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga[0];
  mun.infNFe.New().chNFe = exemplos::kChaveNFe;
  mun.infMDFeTransp.New() = m.infDoc.infMunDescarga[1].infMDFeTransp[0];
  TEscrito e = Escrever(m);  // carrier: CT-e only, plus the water modal's manifests
  EXPECT_THAT(e.xml, HasSubstr("<infCTe>"));
  EXPECT_THAT(e.xml, Not(HasSubstr("<infNFe>")));
  EXPECT_THAT(e.xml, HasSubstr("<infMDFeTransp>"));

  m.Ide.tpEmit = teTranspCargaPropria;
  e = Escrever(m);
  EXPECT_THAT(e.xml, Not(HasSubstr("<infCTe>")));
  EXPECT_LT(e.xml.find("<infNFe>"), e.xml.find("<infMDFeTransp>"));

  m.Ide.indCarregaPosterior = dfe::tiSim;
  e = Escrever(m);
  EXPECT_THAT(e.xml, HasSubstr("<xMunDescarga>RIO DE JANEIRO</xMunDescarga><infMDFeTransp>"));
  EXPECT_THAT(e.xml, HasSubstr("<indCarregaPosterior>1</indCarregaPosterior>"));
}

TEST(MDFeXmlWriter, PagamentoValePedagioEProprietario) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  TinfPagCollectionItem& pag = m.rodo.infANTT.infPag[0];
  pag.infPrazo[0].nParcela = 7;
  pag.infBanc.codBanco = "001";
  pag.indAntecipaAdiant = dfe::tiNao;
  TdispCollectionItem& d2 = m.rodo.infANTT.valePed.disp.New();
  d2.CNPJForn = "61198164000160";
  d2.CNPJPg = "33000167000101";
  TEscrito e = Escrever(m);
  EXPECT_THAT(e.xml, HasSubstr("<nParcela>007</nParcela>"));
  EXPECT_THAT(e.xml, HasSubstr("<infBanc><PIX>fiscal@exemplo.com.br</PIX></infBanc>"));
  EXPECT_THAT(e.xml, HasSubstr("<indAltoDesemp>1</indAltoDesemp>"));
  EXPECT_THAT(e.xml, Not(HasSubstr("indAntecipaAdiant")));
  EXPECT_THAT(e.xml, HasSubstr("<tpAntecip>1</tpAntecip>"));
  EXPECT_THAT(e.xml, HasSubstr("<CPFPg>12345678909</CPFPg>"));
  EXPECT_THAT(e.xml, HasSubstr("<CNPJPg>33000167000101</CNPJPg>"));
  EXPECT_THAT(e.xml, HasSubstr("<IE>ISENTO</IE>"));

  pag.indPag = ipVista;
  m.rodo.veicTracao.prop = Tprop{};
  m.rodo.veicTracao.prop.IE = "123";
  e = Escrever(m);
  EXPECT_THAT(e.xml, Not(HasSubstr("<infPrazo>")));
  EXPECT_THAT(e.xml, HasSubstr("<capM3>60</capM3><condutor>"));  // no owner group
}

TEST(MDFeXmlWriter, QRCodeEmCDATAEAssinaturaPelaOpcao) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.infMDFeSupl.qrCodMDFe = std::string(30, 'q');
  TEscrito e = Escrever(m);
  EXPECT_THAT(e.xml, HasSubstr("<infMDFeSupl><qrCodMDFe><![CDATA[" + std::string(30, 'q') +
                               "]]></qrCodMDFe></infMDFeSupl>"));
  EXPECT_THAT(e.alertas, HasSubstr("qrCodMDFe(Texto do QR-Code para consulta) - Tamanho menor que o mínimo permitido"));
  EXPECT_THAT(e.xml, Not(HasSubstr("Signature")));
  EXPECT_EQ(m.signature.URI, "");

  e = Escrever(m, [](TMDFeXmlWriter& w) { w.Opcoes().GerarTagAssinatura = dfe::taSempre; });
  EXPECT_THAT(e.xml, HasSubstr("</infMDFeSupl><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
  EXPECT_EQ(m.signature.URI, "#" + m.infMDFe.Id);
}

TEST(MDFeXmlWriter, ResponsavelTecnicoComCSRTEGruposOpcionaisVazios) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.infAdic.infCpl = "   ";
  m.infAdic.infAdFisco = " ";
  m.prodPred.xProd.clear();
  TEscrito e = Escrever(m);
  EXPECT_THAT(e.xml, Not(HasSubstr("<infAdic>")));
  EXPECT_THAT(e.xml, Not(HasSubstr("<prodPred>")));
  EXPECT_THAT(e.xml, Not(HasSubstr("<idCSRT>")));

  e = Escrever(m, [](TMDFeXmlWriter& w) {
    w.SetIdCSRT(1);
    w.SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  });
  const std::string chave = dfe::ChaveSemPrefixo(m.infMDFe.Id);
  EXPECT_THAT(e.xml, HasSubstr("<idCSRT>001</idCSRT><hashCSRT>" +
                               dfe::HashCSRTBase64("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", chave) +
                               "</hashCSRT></infRespTec>"));
}

}  // namespace
}  // namespace mdfe

namespace mdfe {
namespace {

TEST(MDFeXmlWriter, MunicipioDoEmitenteCompletadoPelaTabelaDoIBGE) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.emit.enderEmit.cMun = 0;
  m.emit.enderEmit.nro = "7";
  const auto normatizar = [](TMDFeXmlWriter& w) {
    w.Opcoes().NormatizarMunicipios = true;
    w.Opcoes().AjustarTagNro = true;
  };
  TEscrito e = Escrever(m, normatizar);
  EXPECT_THAT(e.xml, HasSubstr("<nro>007</nro>"));
  EXPECT_THAT(e.xml, HasSubstr("<cMun>3550308</cMun><xMun>SAO PAULO</xMun>"));
  EXPECT_EQ(m.emit.enderEmit.cMun, 0);  // the model keeps its own values

  m.emit.enderEmit.cMun = 3304557;
  m.emit.enderEmit.xMun.clear();
  m.emit.enderEmit.UF.clear();
  e = Escrever(m, normatizar);
  EXPECT_THAT(e.xml, HasSubstr("<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><CEP>01001000</CEP><UF>RJ</UF>"));
}

}  // namespace
}  // namespace mdfe

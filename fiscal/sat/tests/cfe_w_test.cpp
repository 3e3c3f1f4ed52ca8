// The CF-e writer: the application part of a one-item sale against its reviewed fixture,
// the complete document's extra elements, the layout rules case by case, the alerts and
// the signature block.
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "fiscal/core/gerador.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_w.h"
#include "fiscal/sat/signature.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace {

using namespace sat;

bool Contem(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

TEST(CFeEscrita, ParteDaAplicacaoIgualAoFixtureRevisado) {
  TCFe c;
  sattest::MontarVenda(c);
  const std::string xml = c.GerarXML(true);
  EXPECT_EQ(xml, sattest::Fixture("cfe_aplicacao_008.xml"));
  EXPECT_EQ(c.AsXMLString(), xml);  // the application text, not a complete document
  EXPECT_TRUE(rtl::IsValidUTF8(xml));
  EXPECT_TRUE(Contem(xml, "Caf\xC3\xA9 torrado"));
  if (sattest::TemPrograma("xmllint")) {
    const sattest::TSaida s = sattest::BemFormado(xml);
    EXPECT_EQ(s.codigo, 0) << s.texto;
  }
}

TEST(CFeEscrita, DocumentoCompletoAcrescentaOQueODispositivoPreenche) {
  TCFe c;
  sattest::MontarVenda(c);
  c.IdentarXML = false;
  c.infCFe.versao = 0.08;
  c.infCFe.versaoSB = 10000;
  c.infCFe.ID = "35201211444777000161590001234560000426543217";
  const std::string xml = c.GerarXML(false);
  EXPECT_TRUE(Contem(xml, "<infCFe versao=\"0.08\" versaoDadosEnt=\"0.08\" versaoSB=\"010000\" "
                          "Id=\"CFe35201211444777000161590001234560000426543217\">"));
  for (const char* parte : {"<vICMS>4.32</vICMS></ICMS00>", "<vProd>25.00</vProd>",
                            "<vItem>24.00</vItem>", "<vPIS>0.40</vPIS></PISAliq>",
                            "<vCFe>24.00</vCFe>", "<vTroco>6.00</vTroco></pgto>",
                            "<cRegTrib>3</cRegTrib>", "<ICMSTot><vICMS>0.00</vICMS>"})
    EXPECT_TRUE(Contem(xml, parte)) << parte;
  EXPECT_FALSE(Contem(xml, "<Signature"));
}

struct TCasoLayout {
  const char* nome;
  std::function<void(TCFe&)> ajustar;
  bool completo;
  std::vector<std::string> presentes;
  std::vector<std::string> ausentes;
};

TEST(CFeEscrita, RegrasDoLayout) {
  const std::vector<TCasoLayout> casos = {
      {"numero de um digito", [](TCFe& c) { c.Entrega = {"Rua A", "7", "", "Centro", "Santos", "SP"}; },
       false, {"<entrega><xLgr>Rua A</xLgr><nro>007</nro><xBairro>Centro</xBairro>"}, {}},
      {"numero de dois digitos", [](TCFe& c) { c.Entrega = {"Rua A", "12", "", "B", "Santos", "SP"}; },
       false, {"<nro>012</nro>"}, {}},
      {"numero com letra", [](TCFe& c) { c.Entrega = {"Rua A", "7A", "", "B", "Santos", "SP"}; },
       false, {"<nro>7A</nro>"}, {}},
      {"numero de tres digitos", [](TCFe& c) { c.Entrega = {"Rua A", "123", "", "B", "Santos", "SP"}; },
       false, {"<nro>123</nro>"}, {}},
      {"sem entrega", [](TCFe&) {}, false, {}, {"<entrega>"}},
      {"comprador vazio", [](TCFe& c) { c.Dest.Clear(); }, false, {"<dest></dest>"}, {}},
      {"combustivel",
       [](TCFe& c) {
         c.Det[0].Prod.EhCombustivel = true;
         c.Det[0].Prod.vUnCom = 5.899;
       },
       false, {"<vUnCom>5.899</vUnCom><indRegra>T</indRegra>"}, {}},
      {"layout 0.10 sem GTIN",
       [](TCFe& c) {
         c.infCFe.versaoDadosEnt = 0.10;
         c.Det[0].Prod.cEAN = "";
         c.Det[0].Prod.cANP = 210203001;
       },
       false, {"<cEAN>SEM GTIN</cEAN>", "<cANP>210203001</cANP></prod>"}, {}},
      {"layout 0.07",
       [](TCFe& c) {
         c.infCFe.versaoDadosEnt = 0.07;
         c.Pagto[0].cAut = "123";
       },
       false, {}, {"<CEST>", "<cAut>"}},
      {"layout 0.09 com autorizacao",
       [](TCFe& c) {
         c.infCFe.versaoDadosEnt = 0.09;
         c.Pagto[0].cAut = "AUT-1";
       },
       false, {"<cAut>AUT-1</cAut>"}, {}},
      {"CST sem grupo no leiaute", [](TCFe& c) { c.Det[0].Imposto.ICMS.CST = dfe::cst10; }, false,
       {"<vItem12741>3.21</vItem12741><PIS>"}, {"<ICMS>"}},
      {"ICMS40", [](TCFe& c) { c.Det[0].Imposto.ICMS.CST = dfe::cst41; }, false,
       {"<ICMS><ICMS40><Orig>0</Orig><CST>41</CST></ICMS40></ICMS>"}, {}},
      {"CST sem texto no conversor", [](TCFe& c) { c.Det[0].Imposto.ICMS.CST = dfe::cst12; }, false,
       {"<ICMS00><Orig>0</Orig><CST>12</CST>"}, {}},
      {"Simples 102",
       [](TCFe& c) {
         c.Emit.cRegTrib = dfe::RTSimplesNacional;
         c.Det[0].Imposto.ICMS.CSOSN = dfe::csosn102;
       },
       false, {"<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"}, {}},
      {"Simples 900 completo",
       [](TCFe& c) {
         c.Emit.cRegTrib = dfe::RTSimplesNacional;
         c.Det[0].Imposto.ICMS.CSOSN = dfe::csosn900;
       },
       true, {"<ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS><vICMS>4.32</vICMS>"}, {}},
      {"ISSQN",
       [](TCFe& c) {
         c.Det[0].Imposto.ISSQN.cNatOp = 1;
         c.Det[0].Imposto.ISSQN.vAliq = 5;
         c.Det[0].Imposto.ISSQN.cMunFG = 3550308;
       },
       false, {"<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>005.00</vAliq><cMunFG>3550308</cMunFG>"
               "<cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>"},
       {"<ICMS>"}},
      {"natureza de servico sem valores", [](TCFe& c) { c.Det[0].Imposto.ISSQN.cNatOp = 1; }, false,
       {"<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>000.00</vAliq><cNatOp>01</cNatOp>"},
       {"<ICMS>"}},
      {"PIS nao tributado", [](TCFe& c) { c.Det[0].Imposto.PIS.CST = dfe::pis04; }, false,
       {"<PIS><PISNT><CST>04</CST></PISNT></PIS>"}, {}},
      {"PIS do Simples", [](TCFe& c) { c.Det[0].Imposto.PIS.CST = dfe::pis49; }, false,
       {"<PISSN><CST>49</CST></PISSN>"}, {}},
      {"PIS outras por percentual", [](TCFe& c) { c.Det[0].Imposto.PIS.CST = dfe::pis99; }, false,
       {"<PISOutr><CST>99</CST><vBC>24.00</vBC><pPIS>0.0165</pPIS></PISOutr>"}, {}},
      {"PISST so com valor",
       [](TCFe& c) { c.Det[0].Imposto.PISST.vPIS = 1.5; }, true,
       {"<PISST><vPIS>1.50</vPIS></PISST>"}, {}},
      {"PISST zerado", [](TCFe&) {}, true, {}, {"<PISST>"}},
      {"COFINSST sem valor",
       [](TCFe& c) { c.Det[0].Imposto.COFINSST.vBC = 10; }, true,
       {"<COFINSST><vBC>10.00</vBC></COFINSST>"}, {}},
      {"COFINS por quantidade",
       [](TCFe& c) {
         c.Det[0].Imposto.COFINS.CST = dfe::cof03;
         c.Det[0].Imposto.COFINS.qBCProd = 2;
         c.Det[0].Imposto.COFINS.vAliqProd = 0.1;
       },
       false, {"<COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
               "</COFINSQtde>"}, {}},
      {"desconto sobre subtotal",
       [](TCFe& c) { c.Total.DescAcrEntr.vDescSubtot = 0.5; }, false,
       {"<total><DescAcrEntr><vDescSubtot>0.50</vDescSubtot></DescAcrEntr><vCFeLei12741>"}, {}},
      {"observacoes do fisco 0.08",
       [](TCFe& c) { c.obsFisco.New() = {"xCampo1", "xTexto1"}; }, true,
       {"</infAdic><obsFisco xCampo=\"xCampo1\"><xTexto>xTexto1</xTexto></obsFisco></infCFe>"}, {}},
      {"observacoes do fisco 0.07",
       [](TCFe& c) {
         c.infCFe.versaoDadosEnt = 0.07;
         c.InfAdic.obsFisco.New() = {"xCampo1", "xTexto1"};
       },
       true, {"<obsFisco xCampo=\"xCampo1\"><xTexto>xTexto1</xTexto></obsFisco></infAdic></infCFe>"},
       {}},
      {"observacoes fora da parte da aplicacao",
       [](TCFe& c) { c.obsFisco.New() = {"xCampo1", "xTexto1"}; }, false, {}, {"<obsFisco"}},
      {"hora zero", [](TCFe& c) { c.ide.SetdEmi(rtl::EncodeDate(2020, 6, 2)); }, true,
       {"<dEmi>20200602</dEmi><tpAmb>"},
       {"<hEmi>"}},
      {"atributos escapados",
       [](TCFe& c) {
         c.Det[0].Prod.obsFiscoDet.New() = {"a\"<&'b", "texto"};
         c.obsFisco.New() = {" x&y ", "z"};
       },
       true, {"<obsFiscoDet xCampoDet=\"a&quot;&lt;&amp;&#39;b\">", "<obsFisco xCampo=\"x&amp;y\">"}, {}},
      {"acentos retirados",
       [](TCFe& c) { c.RetirarAcentos = true; }, false, {"<xProd>Cafe torrado 500 g</xProd>"}, {}},
  };
  for (const TCasoLayout& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TCFe c;
    sattest::MontarVenda(c);
    c.IdentarXML = false;
    caso.ajustar(c);
    const std::string xml = c.GerarXML(!caso.completo);
    for (const std::string& p : caso.presentes) EXPECT_TRUE(Contem(xml, p)) << p << "\n" << xml;
    for (const std::string& p : caso.ausentes) EXPECT_FALSE(Contem(xml, p)) << p << "\n" << xml;
    if (sattest::TemPrograma("xmllint")) {
      const sattest::TSaida s = sattest::BemFormado(xml);
      EXPECT_EQ(s.codigo, 0) << s.texto;
    }
  }
}

TEST(CFeEscrita, CombustivelMudaARegraDoModelo) {
  TCFe c;
  sattest::MontarVenda(c);
  c.Det[0].Prod.EhCombustivel = true;
  c.Det.New().Prod.indRegra = dfe::irTruncamento;
  c.GerarXML(true);
  EXPECT_EQ(c.Det[0].Prod.indRegra, dfe::irTruncamento);
  EXPECT_EQ(c.Det[1].Prod.indRegra, dfe::irArredondamento);
}

// The alerts of the text writer are the writer's result; the document is complete anyway.
TEST(CFeEscrita, AlertasNaoInterrompemAEscrita) {
  TCFe c;
  sattest::MontarVenda(c);
  c.IdentarXML = false;
  for (int i = 2; i <= 501; ++i) {
    TDetCollectionItem& d = c.Det.New();
    d.nItem = i;
    d.Prod = c.Det[0].Prod;
    d.Imposto = c.Det[0].Imposto;
  }
  {
    TCFeW w(c);
    w.Gerador().Opcoes().RetirarAcentos = false;
    EXPECT_FALSE(w.GerarXml(true));
    ASSERT_EQ(w.Gerador().ListaDeAlertas().Count(), 1);
    EXPECT_EQ(w.Gerador().ListaDeAlertas()[0],
              "TAG:<CFe> ID:H02/nItem(Numero do item) - Número de ocorrências maior que o máximo "
              "permitido - Máximo 500.");
    EXPECT_TRUE(Contem(w.Gerador().ArquivoFormatoXML(), "<det nItem=\"501\">"));
  }

  TCFe d;
  sattest::MontarVenda(d);
  TPIS& pis = d.Det[0].Imposto.PIS;
  pis.CST = dfe::pis99;
  pis.qBCProd = 2;
  pis.vAliqProd = 0.5;
  for (int i = 0; i < 10; ++i) d.Pagto.New().vMP = 1;
  TCFeW w(d);
  EXPECT_FALSE(w.GerarXml(true));
  const rtl::TStringList& alertas = w.Gerador().ListaDeAlertas();
  ASSERT_EQ(alertas.Count(), 2) << alertas.Text();
  EXPECT_TRUE(Contem(alertas[0], "ID:Q06/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e "
                                 "<pPIS> não podem ser informadas em conjunto com as TAG "
                                 "<qBCProd> e <vAliqProd>."));
  EXPECT_TRUE(Contem(alertas[1], "ID:WA02/MP") && Contem(alertas[1], "Máximo 10."));
  EXPECT_TRUE(Contem(w.Gerador().ArquivoFormatoXML(),
                     "<PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
                     "</PISOutr>"));
}

// The inner ICMS group is the one the item's codes name, whatever the issuer's regime says
// (a document read back into a model left at the default Simples Nacional keeps its ICMS00);
// a code without a group in the layout is named in an alert, with no empty ICMS group.
TEST(CFeEscrita, GrupoDoICMSVemDoItemENaoDoRegime) {
  struct TCaso {
    const char* nome;
    dfe::TRegTrib regime;
    dfe::TCSTIcms cst;
    dfe::TCSOSNIcms csosn;
    const char* grupo;   // expected in the text; "" for none
    const char* alerta;  // expected alert text; "" for none
  };
  const TCaso casos[] = {
      {"ICMS00 num emitente do Simples", dfe::RTSimplesNacional, dfe::cst00, dfe::csosnVazio,
       "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>", ""},
      {"ICMS40 num emitente do Simples", dfe::RTSimplesNacional, dfe::cst60, dfe::csosnVazio,
       "<ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS>", ""},
      {"CSOSN 500 num emitente do regime normal", dfe::RTRegimeNormal, dfe::cstVazio,
       dfe::csosn500, "<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>500</CSOSN></ICMSSN102></ICMS>", ""},
      {"CSOSN ao lado do CST do modelo novo", dfe::RTSimplesNacional, dfe::cst00, dfe::csosn102,
       "<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>", ""},
      {"CSOSN 900 num emitente do regime normal", dfe::RTRegimeNormal, dfe::cstVazio,
       dfe::csosn900,
       "<ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS></ICMSSN900></ICMS>",
       ""},
      {"CST 10", dfe::RTRegimeNormal, dfe::cst10, dfe::csosnVazio, "",
       "TAG:<CFe><det nItem=\"1\"><imposto> ID:N01/ICMS(Grupo do ICMS) - CST 10 sem grupo de "
       "ICMS no leiaute do CF-e."},
      {"CSOSN 201", dfe::RTSimplesNacional, dfe::cstVazio, dfe::csosn201, "",
       "TAG:<CFe><det nItem=\"1\"><imposto> ID:N01/ICMS(Grupo do ICMS) - CSOSN 201 sem grupo "
       "de ICMS no leiaute do CF-e."},
      {"nenhum codigo", dfe::RTSimplesNacional, dfe::cstVazio, dfe::csosnVazio, "",
       "TAG:<CFe><det nItem=\"1\"><imposto> ID:N01/ICMS(Grupo do ICMS) - Nenhum CST ou CSOSN "
       "informado."},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TCFe c;
    sattest::MontarVenda(c);
    c.IdentarXML = false;
    c.Emit.cRegTrib = caso.regime;
    c.Det[0].Imposto.ICMS.CST = caso.cst;
    c.Det[0].Imposto.ICMS.CSOSN = caso.csosn;
    TCFeW w(c);
    w.Gerador().Opcoes().RetirarAcentos = false;
    w.GerarXml(true);
    const std::string xml = w.Gerador().ArquivoFormatoXML();
    const rtl::TStringList& alertas = w.Gerador().ListaDeAlertas();
    if (*caso.grupo != '\0') {
      EXPECT_TRUE(Contem(xml, caso.grupo)) << xml;
      EXPECT_EQ(alertas.Count(), 0) << alertas.Text();
    } else {
      EXPECT_FALSE(Contem(xml, "<ICMS")) << xml;
      ASSERT_EQ(alertas.Count(), 1) << alertas.Text();
      EXPECT_EQ(alertas[0], caso.alerta);
    }
  }
}

TEST(CFeEscrita, MunicipioInvalidoDoISSQN) {
  TCFe c;
  sattest::MontarVenda(c);
  c.Det[0].Imposto.ISSQN.cNatOp = 1;
  c.Det[0].Imposto.ISSQN.vAliq = 5;
  TCFeW w(c);
  EXPECT_FALSE(w.GerarXml(true));
  ASSERT_EQ(w.Gerador().ListaDeAlertas().Count(), 1);
  EXPECT_TRUE(Contem(w.Gerador().ListaDeAlertas()[0], "ID:U06/cMunFG(Código do Município FG) - "
                                                     "Conteúdo inválido."));
  EXPECT_FALSE(Contem(w.Gerador().ArquivoFormatoXML(), "<cMunFG>"));

  // The service list is checked only on request, on the code's digits.
  c.Det[0].Imposto.ISSQN.cMunFG = 3550308;
  for (const auto& [codigo, valido] : {std::pair{"01.07", true}, {"99.99", false}}) {
    SCOPED_TRACE(codigo);
    c.Det[0].Imposto.ISSQN.cListServ = codigo;
    TCFeW validando(c);
    validando.Opcoes().ValidarListaServicos = true;
    EXPECT_EQ(validando.GerarXml(true), valido) << validando.Gerador().ListaDeAlertas().Text();
  }
}

TEST(CFeEscrita, BlocoDeAssinaturaSoComOsTresValores) {
  TCFe c;
  sattest::MontarVenda(c);
  c.IdentarXML = false;
  c.infCFe.ID = "35201211444777000161590001234560000426543217";
  c.signature.DigestValue = "ZGln";
  c.signature.SignatureValue = "c2ln";
  std::string xml = c.GerarXML(true);
  EXPECT_FALSE(Contem(xml, "<Signature"));

  c.signature.X509Certificate = "Y2VydA==";
  xml = c.GerarXML(true);
  EXPECT_TRUE(Contem(xml, "</infCFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
  EXPECT_TRUE(Contem(xml, "<Reference URI=\"#CFe35201211444777000161590001234560000426543217\">"));
  EXPECT_TRUE(Contem(xml, "<X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo>"
                          "</Signature></CFe>"));
  EXPECT_EQ(c.signature.URI, "#CFe35201211444777000161590001234560000426543217");
}

TEST(BlocoAssinatura, ValoresVaziosTamanhoEAssign) {
  TSignature s;
  EXPECT_TRUE(s.GerarXML());
  EXPECT_EQ(s.Gerador().ArquivoFormatoXML(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
            "<Reference URI=\"\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
            "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
            "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
            "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
            "</Signature>");

  s.X509Certificate = std::string(1500, 'A');
  EXPECT_FALSE(s.GerarXML());
  const std::string primeiro = s.Gerador().ArquivoFormatoXML();
  EXPECT_TRUE(Contem(primeiro, "<X509Certificate>" + std::string(1500, 'A') + "</X509Certificate>"));
  EXPECT_EQ(s.Gerador().ListaDeAlertas().Count(), 1);
  EXPECT_FALSE(s.GerarXML());
  EXPECT_EQ(s.Gerador().ArquivoFormatoXML(), primeiro);
  EXPECT_EQ(s.Gerador().ListaDeAlertas().Count(), 2);

  TSignature copia;
  copia.Assign(s);
  EXPECT_EQ(copia.X509Certificate, s.X509Certificate);
  EXPECT_EQ(copia.Gerador().ListaDeAlertas().Count(), 0);

  // Indenting changes only line breaks and leading blanks.
  TSignature indentada;
  indentada.Assign(s);
  indentada.Gerador().Opcoes().IdentarXML = true;
  indentada.GerarXML();
  std::string semQuebras;
  for (const std::string& linha : rtl::SplitString(indentada.Gerador().ArquivoFormatoXML(), "\r\n"))
    semQuebras += rtl::Trim(linha);
  EXPECT_EQ(semQuebras, primeiro);
}

}  // namespace

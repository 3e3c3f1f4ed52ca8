// The tax-reform groups as the NF-e writer writes them through its base.
#include "fiscal/nfe/xml/dfe_rtc_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

namespace nfe {
namespace {

using exemplos::Caminho;
using exemplos::Filhos;
using TNomes = std::vector<std::string>;

constexpr const char* kChaveNFe = "35240511222333000181550010000012341123456789";

// A note of one item with IBSCBS of that CST (classification "000001"), as NF-e or NFC-e.
TNFe NotaComIBSCBS(dfe::TCSTIBSCBS cst, int modelo = 55) {
  TNFe n = exemplos::NotaIBSCBS();
  n.Det.Delete(1);
  n.Ide.modelo = modelo;
  n.Det.Items(0).Imposto.IBSCBS->CST = cst;
  return n;
}

struct TEscrita {
  std::string xml;
  std::vector<std::string> alertas;
};

// The document's bytes (empty elements with both tags) of the first element named `nome`.
std::string Elemento(const std::string& xml, const std::string& nome) {
  const size_t ini = xml.find("<" + nome + ">");
  if (ini == std::string::npos) return "(ausente)";
  const size_t fim = xml.find("</" + nome + ">", ini);
  return xml.substr(ini, fim + nome.size() + 3 - ini);
}

// Written as NF-e or NFC-e by the note's model.
TEscrita EscreverRtcWriter(TNFe& n) {
  TNFeXmlWriter w(n);
  w.SetModeloDF(n.Ide.modelo == 65 ? moNFCe : moNFe);
  w.GerarXml();
  return {w.Document().Xml(), exemplos::Alertas(w)};
}

bool Contem(const std::vector<std::string>& alertas, const std::string& inicio) {
  return std::any_of(alertas.begin(), alertas.end(),
                     [&](const std::string& a) { return a.rfind(inicio, 0) == 0; });
}

TEST(DFeRTCXmlWriter, SemCSTOuClassificacaoNaoHaGrupoNemTotal) {
  for (const bool semClasse : {true, false}) {
    SCOPED_TRACE(semClasse ? "sem cClassTrib" : "sem CST");
    TNFe n = exemplos::NotaIBSCBS();
    for (TDetCollectionItem& d : n.Det) {
      if (semClasse)
        d.Imposto.IBSCBS->cClassTrib.clear();
      else
        d.Imposto.IBSCBS->CST = dfe::cstNenhum;
    }
    ASSERT_GT(n.Total.IBSCBSTot->vBCIBSCBS, 0);
    const TEscrita e = EscreverRtcWriter(n);
    EXPECT_EQ(e.xml.find("<IBSCBS>"), std::string::npos);
    EXPECT_EQ(e.xml.find("<IBSCBSTot>"), std::string::npos);
  }
}

TEST(DFeRTCXmlWriter, SinalizadorDoTotalZeradoACadaGeracao) {
  TNFe n = exemplos::NotaIBSCBS();
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_NE(w.Document().Xml().find("<IBSCBSTot>"), std::string::npos);
  for (TDetCollectionItem& d : n.Det) d.Imposto.IBSCBS->CST = dfe::cstNenhum;
  w.GerarXml();
  EXPECT_EQ(w.Document().Xml().find("<IBSCBSTot>"), std::string::npos);
}

TEST(DFeRTCXmlWriter, CST010SoComOsCodigosEOTotalSoComOsGruposComValor) {
  TNFe n = NotaComIBSCBS(dfe::cst010);
  n.Det.Items(0).Imposto.IBSCBS->cClassTrib = "010001";
  *n.Total.IBSCBSTot = TIBSCBSTot{};
  n.Total.IBSCBSTot->vBCIBSCBS = 100;
  n.Total.IBSCBSTot->gCBS.vCBS = 5;
  const TEscrita e = EscreverRtcWriter(n);
  EXPECT_EQ(Elemento(e.xml, "IBSCBS"),
            "<IBSCBS><CST>010</CST><cClassTrib>010001</cClassTrib></IBSCBS>");
  EXPECT_EQ(Elemento(e.xml, "IBSCBSTot"),
            "<IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gCBS><vDif>0.00</vDif><vDevTrib>0.00"
            "</vDevTrib><vCBS>5.00</vCBS><vCredPres>0.00</vCredPres><vCredPresCondSus>0.00"
            "</vCredPresCondSus></gCBS></IBSCBSTot>");
}

TEST(DFeRTCXmlWriter, GrupoDoModeloEscolhidoPeloCST) {
  struct {
    const char* nome;
    dfe::TCSTIBSCBS cst;
    int modelo;
    TNomes filhos;
  } casos[] = {
      {"NF-e 000", dfe::cst000, 55, {"CST", "cClassTrib", "gIBSCBS"}},
      {"NF-e 510", dfe::cst510, 55, {"CST", "cClassTrib", "gIBSCBS"}},
      {"NFC-e 510 sem grupo", dfe::cst510, 65, {"CST", "cClassTrib"}},
      {"NFC-e 200", dfe::cst200, 65, {"CST", "cClassTrib", "gIBSCBS"}},
      {"NF-e 410 sem grupo", dfe::cst410, 55, {"CST", "cClassTrib"}},
      {"NF-e 800 transferencia de credito", dfe::cst800, 55, {"CST", "cClassTrib", "gTransfCred"}},
      {"NFC-e 800 sem grupo", dfe::cst800, 65, {"CST", "cClassTrib"}},
      {"NF-e 811 ajuste de competencia", dfe::cst811, 55, {"CST", "cClassTrib", "gAjusteCompet"}},
      {"NFC-e 620 monofasia", dfe::cst620, 65, {"CST", "cClassTrib", "gIBSCBSMono"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = NotaComIBSCBS(c.cst, c.modelo);
    TIBSCBS& t = *n.Det.Items(0).Imposto.IBSCBS;
    t.gIBSCBSMono.gIBSMonoAdRem.gMonoPadrao.qBCMono = 10;
    t.gAjusteCompet.competApur = rtl::EncodeDate(2024, 3, 1);
    TNFeXmlWriter w(n);
    w.SetModeloDF(c.modelo == 65 ? moNFCe : moNFe);
    w.GerarXml();
    EXPECT_EQ(Filhos(Caminho(w, {"infNFe", "det", "imposto", "IBSCBS"})), c.filhos);
  }
}

// The layout's single-phase group joins the IBS and CBS halves of each ad-rem group; the
// ad-valorem and biofuel groups of the model have no place in it.
TEST(DFeRTCXmlWriter, GruposDeMonofasiaEAjuste) {
  TNFe n = NotaComIBSCBS(dfe::cst620);
  TgIBSCBSMono& m = n.Det.Items(0).Imposto.IBSCBS->gIBSCBSMono;
  m.gIBSMonoAdRem.gMonoPadrao = {100, 1.5, 150};
  m.gCBSMonoAdRem.gMonoPadrao = {100, 0.5, 50};
  m.gCBSMonoAdRem.gMonoReten = {20, 0.25, 5};
  m.gIBSMonoAdRem.gMonoRet = {7, 10, 0.7};
  m.gCBSMonoAdRem.gMonoDif = {30, 15};
  m.gIBSMonoAdValorem.gMonoPadrao.vBCMono = 500;
  m.gIBSMonoAdRem.gpBioDiferenca.qBCBioComb = 50;
  m.vTotIBSMonoItem = 150;
  m.vTotCBSMonoItem = 55;
  EXPECT_EQ(Elemento(EscreverRtcWriter(n).xml, "gIBSCBSMono"),
            "<gIBSCBSMono><gMonoPadrao><qBCMono>100.0000</qBCMono><adRemIBS>1.5000</adRemIBS>"
            "<adRemCBS>0.5000</adRemCBS><vIBSMono>150.00</vIBSMono><vCBSMono>50.00</vCBSMono>"
            "</gMonoPadrao><gMonoReten><qBCMonoReten>20.0000</qBCMonoReten><adRemIBSReten>"
            "0.0000</adRemIBSReten><vIBSMonoReten>0.00</vIBSMonoReten><adRemCBSReten>0.2500"
            "</adRemCBSReten><vCBSMonoReten>5.00</vCBSMonoReten></gMonoReten><gMonoRet>"
            "<qBCMonoRet>10.0000</qBCMonoRet><adRemIBSRet>0.7000</adRemIBSRet><vIBSMonoRet>7.00"
            "</vIBSMonoRet><adRemCBSRet>0.0000</adRemCBSRet><vCBSMonoRet>0.00</vCBSMonoRet>"
            "</gMonoRet><gMonoDif><pDifIBS>0.0000</pDifIBS><vIBSMonoDif>0.00</vIBSMonoDif>"
            "<pDifCBS>30.0000</pDifCBS><vCBSMonoDif>15.00</vCBSMonoDif></gMonoDif>"
            "<vTotIBSMonoItem>150.00</vTotIBSMonoItem><vTotCBSMonoItem>55.00</vTotCBSMonoItem>"
            "</gIBSCBSMono>");

  TNFe bio = NotaComIBSCBS(dfe::cst620);
  bio.Det.Items(0).Imposto.IBSCBS->gIBSCBSMono.gIBSMonoAdRem.gpBioDiferenca.qBCBioComb = 50;
  EXPECT_EQ(Elemento(EscreverRtcWriter(bio).xml, "gIBSCBSMono"), "(ausente)");

  // Read or set with zero amounts, the groups still go out.
  TNFe zero = NotaComIBSCBS(dfe::cst620);
  TgIBSCBSMono& z = zero.Det.Items(0).Imposto.IBSCBS->gIBSCBSMono;
  z.Informado = true;
  z.gCBSMonoAdRem.gMonoDif.Informado = true;
  EXPECT_EQ(Elemento(EscreverRtcWriter(zero).xml, "gIBSCBSMono"),
            "<gIBSCBSMono><gMonoDif><pDifIBS>0.0000</pDifIBS><vIBSMonoDif>0.00</vIBSMonoDif>"
            "<pDifCBS>0.0000</pDifCBS><vCBSMonoDif>0.00</vCBSMonoDif></gMonoDif>"
            "<vTotIBSMonoItem>0.00</vTotIBSMonoItem><vTotCBSMonoItem>0.00</vTotCBSMonoItem>"
            "</gIBSCBSMono>");

  TNFe ajuste = NotaComIBSCBS(dfe::cst811);
  ajuste.Det.Items(0).Imposto.IBSCBS->gAjusteCompet = {rtl::EncodeDate(2024, 3, 15), 1.5, 2.5};
  EXPECT_EQ(Elemento(EscreverRtcWriter(ajuste).xml, "gAjusteCompet"),
            "<gAjusteCompet><competApur>2024-03</competApur><vIBS>1.50</vIBS><vCBS>2.50</vCBS>"
            "</gAjusteCompet>");
}

TEST(DFeRTCXmlWriter, CompraGovernamental) {
  struct {
    const char* nome;
    dfe::TtpEnteGov ente;
    double redutor;
    bool gCompraGov;
    bool gRed;
    bool gTribCompraGov;
  } casos[] = {
      {"com redutor", dfe::tcgUniao, 10, true, true, true},
      {"ente sem redutor", dfe::tcgMunicipios, 0, false, false, true},
      {"sem compra governamental", dfe::tcgNenhum, 0, false, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = NotaComIBSCBS(dfe::cst000);
    TgCompraGov& g = n.Ide.gCompraGov;
    g.tpEnteGov = c.ente;
    g.pRedutor = c.redutor;
    g.tpOperGov = dfe::togFornecimento;
    g.refDFeAnt.New().refDFeChave = kChaveNFe;
    TgIBSCBS& item = n.Det.Items(0).Imposto.IBSCBS->gIBSCBS;
    item.gIBSUF.gRed = TgRed{};
    item.gCBS.gRed = TgRed{};
    item.gTribCompraGov = {0.1, 0.1, 0, 0, 0.9, 0.9};
    const TEscrita e = EscreverRtcWriter(n);
    EXPECT_EQ(
        Elemento(e.xml, "gCompraGov"),
        c.gCompraGov
            // The NF-e layout has no refDFeAnt in gCompraGov.
            ? "<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>10.0000</pRedutor>"
              "<tpOperGov>1</tpOperGov></gCompraGov>"
            : "(ausente)");
    const char* gRed = "<gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.0000</pAliqEfet></gRed>";
    for (const char* parte : {"gIBSUF", "gIBSMun", "gCBS"}) {
      SCOPED_TRACE(parte);
      EXPECT_EQ(Elemento(Elemento(e.xml, parte), "gRed"), c.gRed ? gRed : "(ausente)");
    }
    EXPECT_EQ(Elemento(e.xml, "gTribCompraGov") != "(ausente)", c.gTribCompraGov);
  }
}

TEST(DFeRTCXmlWriter, DebitoPorPerdaEmEstoqueEstornaOCreditoDeCadaItem) {
  TNFe n = exemplos::NotaIBSCBS();
  n.Ide.finNFe = fnDebito;
  n.Ide.tpNFDebito = dfe::tdPerdaEmEstoque;
  const std::string xml = EscreverRtcWriter(n).xml;
  const std::string estorno =
      "<gEstornoCred><vIBSEstCred>0.00</vIBSEstCred><vCBSEstCred>0.00</vCBSEstCred>"
      "</gEstornoCred></IBSCBS>";
  size_t vezes = 0;
  for (size_t p = xml.find(estorno); p != std::string::npos; p = xml.find(estorno, p + 1)) ++vezes;
  EXPECT_EQ(vezes, 2u);
}

TEST(DFeRTCXmlWriter, CreditoPresumido) {
  auto preencher = [](TNFe& n) {
    TIBSCBS& t = *n.Det.Items(0).Imposto.IBSCBS;
    t.gCredPresOper.vBCCredPres = 100;
    t.gCredPresOper.cCredPres = dfe::cp01;
    t.gCredPresOper.gIBSCredPres = {1, 1, 1};  // under a suspensive condition
    t.gCredPresOper.gCBSCredPres = {2, 2, 0};
    t.gCredPresIBSZFM = {rtl::EncodeDate(2024, 4, 1), dfe::tcpBensCapital, 3};
  };
  TNFe nfe = NotaComIBSCBS(dfe::cst000);
  preencher(nfe);
  const std::string xml = EscreverRtcWriter(nfe).xml;
  EXPECT_EQ(Elemento(xml, "gCredPresOper"),
            "<gCredPresOper><vBCCredPres>100.00</vBCCredPres><cCredPres>01</cCredPres>"
            "<gIBSCredPres><pCredPres>1.0000</pCredPres><vCredPresCondSus>1.00</vCredPresCondSus>"
            "</gIBSCredPres><gCBSCredPres><pCredPres>2.0000</pCredPres><vCredPres>2.00</vCredPres>"
            "</gCBSCredPres></gCredPresOper>");
  EXPECT_EQ(Elemento(xml, "gCredPresIBSZFM"), "(ausente)");

  TNFe zfm = NotaComIBSCBS(dfe::cst000);
  preencher(zfm);
  zfm.Det.Items(0).Imposto.IBSCBS->gCredPresOper.cCredPres = dfe::cpNenhum;
  EXPECT_EQ(Elemento(EscreverRtcWriter(zfm).xml, "gCredPresIBSZFM"),
            "<gCredPresIBSZFM><competApur>2024-04</competApur><tpCredPresIBSZFM>2"
            "</tpCredPresIBSZFM><vCredPresIBSZFM>3.00</vCredPresIBSZFM></gCredPresIBSZFM>");

  TNFe nfce = NotaComIBSCBS(dfe::cst000, 65);
  preencher(nfce);
  const std::string xmlNFCe = EscreverRtcWriter(nfce).xml;
  EXPECT_EQ(xmlNFCe.find("<gCredPres"), std::string::npos);
}

TEST(DFeRTCXmlWriter, DocumentoReferenciadoDoItem) {
  struct {
    const char* nome;
    const char* chave;
    const char* esperado;
    bool alerta;
  } casos[] = {
      {"chave em branco", "   ", "(ausente)", false},
      {"chave valida", kChaveNFe,
       "<DFeReferenciado><chaveAcesso>35240511222333000181550010000012341123456789</chaveAcesso>"
       "<nItem>3</nItem></DFeReferenciado>",
       false},
      {"digito errado", "35240511222333000181550010000012341123456780",
       "<DFeReferenciado><chaveAcesso>35240511222333000181550010000012341123456780</chaveAcesso>"
       "<nItem>3</nItem></DFeReferenciado>",
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = NotaComIBSCBS(dfe::cst000);
    *n.Det.Items(0).DFeReferenciado = {c.chave, 3};
    const TEscrita e = EscreverRtcWriter(n);
    EXPECT_EQ(Elemento(e.xml, "DFeReferenciado"), c.esperado);
    EXPECT_EQ(Contem(e.alertas,
                     "TAG:<det nItem=\"1\"><DFeReferenciado> ID:VB02/chaveAcesso(Chave de "
                     "acesso do DF-e "
                     "referenciado) - Conteúdo inválido."),
              c.alerta);
  }
}

TEST(DFeRTCXmlWriter, PagamentoAntecipadoAlemDoMaximo) {
  TNFe n = NotaComIBSCBS(dfe::cst000);
  for (int i = 0; i < 100; ++i) n.Ide.gPagAntecipado.refNFe.New().refDFEChave = kChaveNFe;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Filhos(Caminho(w, {"infNFe", "ide", "gPagAntecipado"})), TNomes(100, "refNFe"));
  EXPECT_EQ(exemplos::Alertas(w),
            std::vector<std::string>{"TAG:<ide><gPagAntecipado> ID:BB02/refNFe(NFe Referenciada) - "
                                     "Número de ocorrências maior que o máximo permitido - "
                                     "Máximo 99."});
}

TEST(DFeRTCXmlWriter, ImpostoSeletivo) {
  TNFe n = NotaComIBSCBS(dfe::cst000);
  EXPECT_EQ(Elemento(EscreverRtcWriter(n).xml, "ISTot"), "(ausente)");
  TgIS& is = *n.Det.Items(0).Imposto.ISel;
  is.CSTIS = "000";
  is.cClassTribIS = "000001";
  is.vBCIS = 100;
  is.pIS = 10;
  is.vIS = 10;
  n.Total.ISTot.vIS = 10;
  const std::string xml = EscreverRtcWriter(n).xml;
  EXPECT_EQ(Elemento(xml, "IS"),
            "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>100.00</vBCIS>"
            "<pIS>10.0000</pIS><vIS>10.00</vIS></IS>");
  EXPECT_EQ(Elemento(xml, "ISTot"), "<ISTot><vIS>10.00</vIS></ISTot>");

  // The specific rate per unit goes as pISEspec, also when held under its draft name.
  is.adRemIS = 1.5;
  is.uTrib = "LITRO";
  is.qTrib = 2;
  EXPECT_EQ(Elemento(EscreverRtcWriter(n).xml, "IS"),
            "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>100.00</vBCIS>"
            "<pIS>10.0000</pIS><pISEspec>1.5000</pISEspec><uTrib>LITRO</uTrib>"
            "<qTrib>2.0000</qTrib><vIS>10.00</vIS></IS>");
  is.pISEspec = 0.25;
  EXPECT_NE(EscreverRtcWriter(n).xml.find("<pISEspec>0.2500</pISEspec>"), std::string::npos);

  // A group read with nothing but its codes goes back as it came.
  TNFe so = NotaComIBSCBS(dfe::cst000);
  TgIS& codigos = *so.Det.Items(0).Imposto.ISel;
  codigos = TgIS{};
  codigos.CSTIS = "410";
  codigos.cClassTribIS = "410001";
  codigos.Informado = true;
  so.Total.ISTot.Informado = true;
  const std::string soXml = EscreverRtcWriter(so).xml;
  EXPECT_EQ(Elemento(soXml, "IS"),
            "<IS><CSTIS>410</CSTIS><cClassTribIS>410001</cClassTribIS></IS>");
  EXPECT_EQ(Elemento(soXml, "ISTot"), "<ISTot><vIS>0.00</vIS></ISTot>");
}

// The reversal is an amount of 13 integer digits, like every other: only what passes that
// gets the size alert.
TEST(DFeRTCXmlWriter, EstornoMaiorQueOTamanhoDoLeiaute) {
  const char* alerta =
      "TAG:<det nItem=\"1\"><imposto><IBSCBS><gEstornoCred> ID:#1/vIBSEstCred(Valor do IBS a "
      "ser estornado) - Tamanho maior que o máximo permitido";
  TNFe n = NotaComIBSCBS(dfe::cst000);
  n.Det.Items(0).Imposto.IBSCBS->gEstornoCred.vIBSEstCred = 250000;
  TEscrita e = EscreverRtcWriter(n);
  EXPECT_NE(e.xml.find("<vIBSEstCred>250000.00</vIBSEstCred>"), std::string::npos);
  EXPECT_FALSE(Contem(e.alertas, alerta));
  n.Det.Items(0).Imposto.IBSCBS->gEstornoCred.vIBSEstCred = 12345678901234.0;
  e = EscreverRtcWriter(n);
  EXPECT_TRUE(Contem(e.alertas, alerta));
}

}  // namespace
}  // namespace nfe

#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"

namespace nfe {
namespace {

// Expected texts follow the layout's det and prod groups (field order, ten decimals for the
// unit prices from layout 2.00, four for quantities, two for amounts, ISO dates).

struct TEscrita {
  std::string xml;  // the whole document
  std::vector<std::string> alertas;
};

TEscrita Escrever(TNFe& nota, TNFeXmlWriter* writer = nullptr) {
  TNFeXmlWriter proprio(nota);
  TNFeXmlWriter& w = writer ? *writer : proprio;
  w.GerarXml();
  return {w.Document().Xml(), {w.ListaDeAlertas().begin(), w.ListaDeAlertas().end()}};
}

// The serialisation of the element at the path below NFe, "-" when it is missing.
std::string Elemento(TNFe& nota, std::initializer_list<std::string_view> caminho) {
  TNFeXmlWriter w(nota);
  w.GerarXml();
  const dfe::TRUViXmlNode* no = exemplos::Caminho(w, caminho);
  return no ? no->OuterXml() : "-";
}

bool ContemWriterItens(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

int OcorrenciasWriterItens(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1))
    ++n;
  return n;
}

bool TemAlerta(const TEscrita& e, const std::string& alerta) {
  return std::find(e.alertas.begin(), e.alertas.end(), alerta) != e.alertas.end();
}

int AlertasCom(const TEscrita& e, const std::string& parte) {
  return static_cast<int>(std::count_if(e.alertas.begin(), e.alertas.end(),
                                        [&](const std::string& a) { return ContemWriterItens(a, parte); }));
}

const std::string kMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

TProd& Produto(TNFe& n, int i = 0) { return n.Det.Items(static_cast<std::size_t>(i)).Prod; }

// ---- det and prod ----------------------------------------------------------------------------

TEST(NFeXmlWriterItens, NItemDoProdutoNaOrdemDaLista) {
  TNFe nota = exemplos::NotaUmItem();
  exemplos::NovoItem(nota, 1, 1);
  exemplos::NovoItem(nota, 1, 1);
  Produto(nota, 0).nItem = 5;
  Produto(nota, 1).nItem = 9;
  Produto(nota, 2).nItem = 12;
  const std::string xml = Escrever(nota).xml;
  const std::size_t a = xml.find("<det nItem=\"5\">");
  const std::size_t b = xml.find("<det nItem=\"9\">");
  const std::size_t c = xml.find("<det nItem=\"12\">");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(c, std::string::npos);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

TEST(NFeXmlWriterItens, CasasDecimaisDeQuantidadesEPrecos) {
  const struct {
    double versao;
    const char* esperado;
  } casos[] = {
      {4.00, "<qCom>2.0000</qCom><vUnCom>1.5000000000</vUnCom><vProd>3.00</vProd>"},
      {2.00, "<qCom>2.0000</qCom><vUnCom>1.5000000000</vUnCom><vProd>3.00</vProd>"},
      {1.10, "<qCom>2.0000</qCom><vUnCom>1.5000</vUnCom><vProd>3.00</vProd>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    TNFe nota = exemplos::NotaUmItem(c.versao);
    TProd& p = Produto(nota);
    p.qCom = 2;
    p.vUnCom = 1.5;
    p.vProd = 3;
    p.qTrib = 2;
    p.vUnTrib = 1.5;
    const std::string xml = Escrever(nota).xml;
    EXPECT_TRUE(ContemWriterItens(xml, c.esperado)) << xml;
    EXPECT_TRUE(ContemWriterItens(xml, c.versao >= 2.00 ? "<vUnTrib>1.5000000000</vUnTrib>"
                                              : "<vUnTrib>1.5000</vUnTrib>"));
  }
}

TEST(NFeXmlWriterItens, SemGTINDesde400) {
  const struct {
    const char* nome;
    double versao;
    rtl::TDateTime emissao;
    const char* cEAN;  // as written, and as the note holds it afterwards
  } casos[] = {
      {"4.00 em 2024", 4.00, rtl::EncodeDate(2024, 5, 10), "SEM GTIN"},
      {"4.00 no dia da regra", 4.00, rtl::EncodeDate(2018, 12, 1), ""},
      {"3.10", 3.10, rtl::EncodeDate(2024, 5, 10), ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nota = exemplos::NotaUmItem(c.versao);
    nota.Ide.dEmi = c.emissao;
    Produto(nota).cEAN = " ";
    Produto(nota).cEANTrib = "";
    const TEscrita e = Escrever(nota);
    const std::string valor = c.cEAN;
    EXPECT_TRUE(ContemWriterItens(e.xml, "<cEAN>" + valor + "</cEAN>")) << e.xml;
    EXPECT_TRUE(ContemWriterItens(e.xml, "<cEANTrib>" + valor + "</cEANTrib>"));
    EXPECT_EQ(Produto(nota).cEANTrib, valor);
    EXPECT_EQ(AlertasCom(e, "/cEAN"), 0);
  }
}

TEST(NFeXmlWriterItens, GTINInvalidoEscritoComAlerta) {
  TNFe nota = exemplos::NotaUmItem();
  Produto(nota).cEAN = "7891000315508";      // check digit 7
  Produto(nota).cEANTrib = "7891000315507";  // valid
  const TEscrita e = Escrever(nota);
  EXPECT_TRUE(ContemWriterItens(e.xml, "<cEAN>7891000315508</cEAN>"));
  EXPECT_EQ(AlertasCom(e, "TAG:<det nItem=\"1\"><prod> ID:I03/cEAN(Código de Barra do Item) - "), 1);
  EXPECT_EQ(AlertasCom(e, "/cEANTrib("), 0);
}

TEST(NFeXmlWriterItens, DescricaoDeHomologacaoSoNoItem1) {
  const char* kHomologacao = "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";
  const struct {
    const char* nome;
    int modelo;
    dfe::TRUViTipoImpressao tpImp;
    dfe::TRUViTipoAmbiente tpAmb;
    bool trocada;
  } casos[] = {
      {"NFC-e homologacao", 65, dfe::tiNFCe, dfe::taHomologacao, true},
      {"NF-e simplificada tipo 2", 55, dfe::tiSimplificadoTipo2, dfe::taHomologacao, true},
      {"NF-e retrato", 55, dfe::tiRetrato, dfe::taHomologacao, false},
      {"NFC-e producao", 65, dfe::tiNFCe, dfe::taProducao, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nota = exemplos::NotaUmItem();
    exemplos::NovoItem(nota, 1, 1);
    nota.Ide.modelo = c.modelo;
    nota.Ide.tpImp = c.tpImp;
    nota.Ide.tpAmb = c.tpAmb;
    Escrever(nota);
    EXPECT_EQ(Produto(nota, 0).xProd == kHomologacao, c.trocada);
    EXPECT_EQ(Produto(nota, 1).xProd, "PRODUTO DE TESTE 2");
  }
}

TEST(NFeXmlWriterItens, CESTComEscalaEFabricante) {
  {
    SCOPED_TRACE("4.00 sem CEST");
    TNFe nota = exemplos::NotaUmItem();
    Produto(nota).indEscala = ieRelevante;
    Produto(nota).CNPJFab = exemplos::kCNPJEmitente;
    const std::string xml = Escrever(nota).xml;
    EXPECT_FALSE(ContemWriterItens(xml, "<CEST>"));
    EXPECT_FALSE(ContemWriterItens(xml, "<indEscala>"));
    EXPECT_FALSE(ContemWriterItens(xml, "<CNPJFab>"));
  }
  {
    SCOPED_TRACE("4.00 com CEST formatado");
    TNFe nota = exemplos::NotaUmItem();
    Produto(nota).CEST = "01.003.00";
    Produto(nota).indEscala = ieNaoRelevante;
    Produto(nota).CNPJFab = exemplos::kCNPJEmitente;
    const std::string xml = Escrever(nota).xml;
    EXPECT_TRUE(ContemWriterItens(xml, "<CEST>0100300</CEST><indEscala>N</indEscala><CNPJFab>" +
                                std::string(exemplos::kCNPJEmitente) + "</CNPJFab>"));
  }
  {
    SCOPED_TRACE("ids por versao");
    for (const double versao : {3.10, 4.00}) {
      TNFe nota = exemplos::NotaUmItem(versao);
      Produto(nota).CEST = "12345";
      const TEscrita e = Escrever(nota);
      const std::string id = versao < 4.00 ? "I05w" : "I05c";
      EXPECT_EQ(AlertasCom(e, "ID:" + id + "/CEST(Código Identificador da Substitução "
                                           "Tributária) - Tamanho menor que o mínimo"),
                1)
          << versao;
    }
  }
}

TEST(NFeXmlWriterItens, MaisDe990ItensTodosEscritosComUmAlerta) {
  TNFe nota = exemplos::NotaUmItem();
  while (nota.Det.Count() < 991) exemplos::NovoItem(nota, 1, 1);
  const TEscrita e = Escrever(nota);
  EXPECT_EQ(OcorrenciasWriterItens(e.xml, "<det nItem="), 991);
  EXPECT_TRUE(ContemWriterItens(e.xml, "<det nItem=\"991\">"));
  const std::string alerta =
      "TAG: ID:H02/nItem(Numero do item) - " + kMaximo + "990.";
  EXPECT_EQ(std::count(e.alertas.begin(), e.alertas.end(), alerta), 1);

  nota.Det.Delete(0);  // 990 is the last count without the alert
  const TEscrita limite = Escrever(nota);
  EXPECT_EQ(std::count(limite.alertas.begin(), limite.alertas.end(), alerta), 0);
}

TEST(NFeXmlWriterItens, RECOPI) {
  TNFe nota = exemplos::NotaUmItem();
  Produto(nota).nRECOPI = "    ";
  TEscrita e = Escrever(nota);
  EXPECT_FALSE(ContemWriterItens(e.xml, "nRECOPI"));
  EXPECT_EQ(AlertasCom(e, "L109"), 0);

  Produto(nota).nRECOPI = "12345678901234567890";
  e = Escrever(nota);
  EXPECT_TRUE(ContemWriterItens(e.xml, "<nRECOPI>12345678901234567890</nRECOPI>"));
  EXPECT_TRUE(
      TemAlerta(e, "TAG:<det nItem=\"1\"><prod> ID:L109/nRECOPI(Número do RECOPI) - Conteúdo inválido."));
}

// ---- Product specifics -----------------------------------------------------------------------

TEST(NFeXmlWriterItens, NVE) {
  TNFe nota = exemplos::NotaUmItem();
  for (int i = 1; i <= 9; ++i) Produto(nota).NVE.New().NVE = "AA000" + std::to_string(i);
  TEscrita e = Escrever(nota);
  EXPECT_EQ(OcorrenciasWriterItens(e.xml, "<NVE>"), 9);
  EXPECT_TRUE(ContemWriterItens(e.xml, "<NCM>61091000</NCM><NVE>AA0001</NVE>"));
  EXPECT_TRUE(TemAlerta(e, "TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Numero do item) - " + kMaximo + "8."));
  EXPECT_EQ(AlertasCom(e, "Conteúdo inválido"), 0);

  TNFe vazia = exemplos::NotaUmItem();
  Produto(vazia).NVE.New();
  e = Escrever(vazia);
  EXPECT_FALSE(ContemWriterItens(e.xml, "<NVE"));
  EXPECT_TRUE(TemAlerta(e, "TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Nomenclatura de Valor Aduaneiro e "
                           "Estatística) - Conteúdo inválido."));
}

TDICollectionItem& NovaDI(TNFe& nota, TpcnTipoViaTransp via) {
  TDICollectionItem& di = Produto(nota).DI.New();
  di.nDi = "2401234567";
  di.dDi = rtl::EncodeDate(2024, 4, 2);
  di.xLocDesemb = "SANTOS";
  di.UFDesemb = "SP";
  di.dDesemb = rtl::EncodeDate(2024, 4, 5);
  di.tpViaTransp = via;
  di.tpIntermedio = tiContaPropria;
  di.cExportador = "EXP01";
  TAdiCollectionItem& adi = di.adi.New();
  adi.nAdicao = 1;
  adi.nSeqAdi = 2;
  adi.cFabricante = "FAB01";
  return di;
}

TEST(NFeXmlWriterItens, DeclaracaoDeImportacao) {
  const std::string inicio =
      "<DI><nDI>2401234567</nDI><dDI>2024-04-02</dDI><xLocDesemb>SANTOS</xLocDesemb>"
      "<UFDesemb>SP</UFDesemb><dDesemb>2024-04-05</dDesemb>";
  const std::string fim =
      "<cExportador>EXP01</cExportador><adi><nAdicao>1</nAdicao><nSeqAdic>2</nSeqAdic>"
      "<cFabricante>FAB01</cFabricante></adi></DI>";
  const struct {
    const char* nome;
    double versao;
    TpcnTipoViaTransp via;
    std::string meio;
  } casos[] = {
      {"maritima com AFRMM zero", 4.00, tvMaritima,
       "<tpViaTransp>1</tpViaTransp><vAFRMM>0.00</vAFRMM><tpIntermedio>1</tpIntermedio>"},
      {"rodoviaria sem AFRMM", 4.00, tvRodoviaria,
       "<tpViaTransp>7</tpViaTransp><tpIntermedio>1</tpIntermedio>"},
      {"2.00 sem via nem intermedio", 2.00, tvMaritima, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nota = exemplos::NotaUmItem(c.versao);
    NovaDI(nota, c.via);
    EXPECT_EQ(Elemento(nota, {"infNFe", "det", "prod", "DI"}), inicio + c.meio + fim);
  }

  TNFe nota = exemplos::NotaUmItem();
  TDICollectionItem& terceiro = NovaDI(nota, tvAerea);
  terceiro.tpIntermedio = tiContaOrdem;
  terceiro.CNPJ = exemplos::kCNPJDestinatario;
  terceiro.UFTerceiro = "XX";
  const TEscrita e = Escrever(nota);
  EXPECT_TRUE(ContemWriterItens(e.xml, "<tpIntermedio>2</tpIntermedio><CNPJ>" +
                                std::string(exemplos::kCNPJDestinatario) +
                                "</CNPJ><UFTerceiro>XX</UFTerceiro>"));
  EXPECT_TRUE(TemAlerta(e, "TAG:<det nItem=\"1\"><prod><DI> ID:I23e/UFTerceiro(Sigla da UF) - Conteúdo inválido."));
}

TEST(NFeXmlWriterItens, DetalheDeExportacao) {
  TNFe nota = exemplos::NotaUmItem();
  Produto(nota).detExport.New().nDraw = "";
  const std::string chave = dfe::MontarChaveAcesso(35, rtl::EncodeDate(2024, 3, 1),
                                                   exemplos::kCNPJDestinatario, 1, 77, 1,
                                                   10203040, 55);
  TdetExportCollectionItem& indireta = Produto(nota).detExport.New();
  indireta.chNFe = "NFe" + chave;
  indireta.qExport = 3;
  const TEscrita e = Escrever(nota);
  EXPECT_TRUE(ContemWriterItens(e.xml, "<detExport></detExport><detExport><exportInd><nRE></nRE><chNFe>" +
                                chave + "</chNFe><qExport>3.0000</qExport></exportInd>"
                                        "</detExport>"))
      << e.xml;
  EXPECT_EQ(AlertasCom(e, "/chNFe("), 0);
}

TEST(NFeXmlWriterItens, VeiculoNovo) {
  const auto veiculo = [](TNFe& n) {
    TveicProd& v = *Produto(n).veicProd;
    v.tpOP = toVendaConcessionaria;
    v.chassi = "9BWZZZ377VT004251";
    v.cCor = "1";
    v.xCor = "BRANCA";
    v.pot = "100";
    v.Cilin = "1600";
    v.pesoL = "1000";
    v.pesoB = "1200";
    v.nSerie = "123456789";
    v.tpComb = "02";
    v.nMotor = "M123";
    v.CMT = "1500.0000";
    v.dist = "2500";
    v.anoMod = 2024;
    v.anoFab = 2023;
    v.tpPint = "M";
    v.tpVeic = 6;
    v.espVeic = 1;
    v.VIN = "N";
    v.condVeic = cvAcabado;
    v.cMod = "123456";
    v.cCorDENATRAN = "01";
    v.lota = 5;
    v.tpRest = 0;
  };
  const std::string comum =
      "<tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi><cCor>1</cCor><xCor>BRANCA</xCor>"
      "<pot>100</pot>";
  const std::string meio =
      "<pesoL>1000</pesoL><pesoB>1200</pesoB><nSerie>123456789</nSerie><tpComb>02</tpComb>"
      "<nMotor>M123</nMotor>";
  const std::string fim =
      "<dist>2500</dist><anoMod>2024</anoMod><anoFab>2023</anoFab><tpPint>M</tpPint>"
      "<tpVeic>6</tpVeic><espVeic>1</espVeic><VIN>N</VIN><condVeic>1</condVeic>"
      "<cMod>123456</cMod>";

  TNFe atual = exemplos::NotaUmItem(4.00);
  veiculo(atual);
  EXPECT_EQ(Elemento(atual, {"infNFe", "det", "prod", "veicProd"}),
            "<veicProd>" + comum + "<cilin>1600</cilin>" + meio + "<CMT>1500.0000</CMT>" + fim +
                "<cCorDENATRAN>01</cCorDENATRAN><lota>5</lota><tpRest>0</tpRest></veicProd>");

  TNFe antiga = exemplos::NotaUmItem(1.10);
  veiculo(antiga);
  EXPECT_EQ(Elemento(antiga, {"infNFe", "det", "prod", "veicProd"}),
            "<veicProd>" + comum + "<CM3>1600</CM3>" + meio + "<CMKG>1500.0000</CMKG>" + fim +
                "</veicProd>");

  TNFe semChassi = exemplos::NotaUmItem();
  veiculo(semChassi);
  Produto(semChassi).veicProd->chassi = "  ";
  EXPECT_EQ(Elemento(semChassi, {"infNFe", "det", "prod", "veicProd"}), "-");
}

TEST(NFeXmlWriterItens, Medicamentos) {
  const auto medicamento = [](TNFe& n) {
    TMedCollectionItem& m = Produto(n).med.New();
    m.cProdANVISA = "1234567890123";
    m.nLote = "L01";
    m.qLote = 2;
    m.dFab = rtl::EncodeDate(2024, 1, 2);
    m.dVal = rtl::EncodeDate(2026, 1, 2);
    m.vPMC = 9.9;
  };
  TNFe atual = exemplos::NotaUmItem(4.00);
  medicamento(atual);
  medicamento(atual);
  TEscrita e = Escrever(atual);
  EXPECT_EQ(OcorrenciasWriterItens(e.xml, "<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>9.90</vPMC>"
                               "</med>"),
            2);
  EXPECT_TRUE(TemAlerta(e, "TAG:<det nItem=\"1\"><prod> ID:K01/med(Numero do item) - " + kMaximo + "1."));

  TNFe antiga = exemplos::NotaUmItem(3.10);
  medicamento(antiga);
  medicamento(antiga);
  e = Escrever(antiga);
  EXPECT_EQ(OcorrenciasWriterItens(e.xml, "<med><nLote>L01</nLote><qLote>2.000</qLote>"
                               "<dFab>2024-01-02</dFab><dVal>2026-01-02</dVal><vPMC>9.90</vPMC>"
                               "</med>"),
            2);
  EXPECT_EQ(AlertasCom(e, "ID:K01/"), 0);
}

TComb& Combustivel(TNFe& n, int cProdANP) {
  TComb& c = *Produto(n).comb;
  c.cProdANP = cProdANP;
  c.descANP = "GLP";
  c.UFcons = "SP";
  return c;
}

TEST(NFeXmlWriterItens, PercentuaisDoGLP) {
  const struct {
    const char* nome;
    double pGLP;
    const char* esperado;
  } casos[] = {
      {"100 com duas casas", 100, "<pGLP>100.00</pGLP><pGNn>0.0000</pGNn><pGNi>0.0000</pGNi>"},
      {"60.5 com quatro casas", 60.5, "<pGLP>60.5000</pGLP><pGNn>0.0000</pGNn>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nota = exemplos::NotaUmItem();
    Combustivel(nota, 210203001).pGLP = c.pGLP;
    const std::string xml = Elemento(nota, {"infNFe", "det", "prod", "comb"});
    EXPECT_TRUE(ContemWriterItens(xml, std::string("<descANP>GLP</descANP>") + c.esperado)) << xml;
  }
  TNFe outro = exemplos::NotaUmItem();
  Combustivel(outro, 320102001).pGLP = 100;  // not LPG: no shares
  EXPECT_FALSE(ContemWriterItens(Elemento(outro, {"infNFe", "det", "prod", "comb"}), "pGLP"));
}

TEST(NFeXmlWriterItens, CombustivelComEncerranteCIDEEOrigem) {
  TNFe nota = exemplos::NotaUmItem();
  TComb& c = Combustivel(nota, 320102001);
  c.descANP = "GASOLINA C COMUM";
  c.CODIF = "123";
  c.qTemp = 40;
  c.CIDE.qBCProd = 40;
  c.CIDE.vAliqProd = 0.1;
  c.CIDE.vCIDE = 4;
  c.encerrante.nBico = 3;
  c.encerrante.nTanque = 1;
  c.encerrante.vEncIni = 1000;
  c.encerrante.vEncFin = 1040.5;
  c.pBio = 14;
  TorigCombCollectionItem& o = c.origComb.New();
  o.indImport = iiImportado;
  o.cUFOrig = 35;
  o.pOrig = 100;
  EXPECT_EQ(Elemento(nota, {"infNFe", "det", "prod", "comb"}),
            "<comb><cProdANP>320102001</cProdANP><descANP>GASOLINA C COMUM</descANP>"
            "<CODIF>123</CODIF><qTemp>40.0000</qTemp><UFCons>SP</UFCons>"
            "<CIDE><qBCProd>40.0000</qBCProd><vAliqProd>0.1000</vAliqProd><vCIDE>4.00</vCIDE>"
            "</CIDE><encerrante><nBico>3</nBico><nTanque>1</nTanque><vEncIni>1000.000</vEncIni>"
            "<vEncFin>1040.500</vEncFin></encerrante><pBio>14.0000</pBio><origComb>"
            "<indImport>1</indImport><cUFOrig>35</cUFOrig><pOrig>100.0000</pOrig></origComb>"
            "</comb>");

  c.encerrante.nBico = 0;
  c.CIDE = TCIDE{};
  const std::string xml = Elemento(nota, {"infNFe", "det", "prod", "comb"});
  EXPECT_FALSE(ContemWriterItens(xml, "encerrante"));
  EXPECT_FALSE(ContemWriterItens(xml, "CIDE"));

  c.cProdANP = 0;
  EXPECT_EQ(Elemento(nota, {"infNFe", "det", "prod", "comb"}), "-");
}

TEST(NFeXmlWriterItens, CombustivelComICMSDoLeiauteAntigo) {
  TNFe nota = exemplos::NotaUmItem(1.10);
  TComb& c = Combustivel(nota, 320102001);
  c.ICMS.vBCICMS = 100;
  c.ICMS.vICMS = 18;
  c.ICMSCons.UFcons = "RJ";
  EXPECT_EQ(Elemento(nota, {"infNFe", "det", "prod", "comb"}),
            "<comb><cProdANP>320102001</cProdANP><ICMSComb><vBCICMS>100.00</vBCICMS>"
            "<vICMS>18.00</vICMS><vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST>"
            "</ICMSComb><ICMSCons><vBCICMSSTCons>0.00</vBCICMSSTCons>"
            "<vICMSSTCons>0.00</vICMSSTCons><UFCons>RJ</UFCons></ICMSCons></comb>");

  // Without those values the older layout takes the consumption state as the newer one.
  c.ICMS = TICMSComb{};
  EXPECT_EQ(Elemento(nota, {"infNFe", "det", "prod", "comb"}),
            "<comb><cProdANP>320102001</cProdANP><UFCons>SP</UFCons></comb>");
}

// ---- imposto --------------------------------------------------------------------------------

// The names of imposto's children, in order.
std::string FilhosDoImposto(TNFe& nota) {
  TNFeXmlWriter w(nota);
  w.GerarXml();
  const dfe::TRUViXmlNode* imposto = exemplos::Caminho(w, {"infNFe", "det", "imposto"});
  if (!imposto) return "-";
  std::string nomes;
  for (const dfe::TRUViXmlNode& filho : imposto->Childrens())
    nomes += (nomes.empty() ? "" : " ") + filho.Name();
  return nomes;
}

TEST(NFeXmlWriterItens, GruposDoImposto) {
  TNFe mercadoria = exemplos::NotaUmItem();
  mercadoria.Det.Items(0).Imposto.vTotTrib = 3.5;
  const std::string m = FilhosDoImposto(mercadoria);
  EXPECT_EQ(m.rfind("vTotTrib ICMS ", 0), 0u) << m;
  EXPECT_FALSE(ContemWriterItens(m, "ISSQN"));
  EXPECT_FALSE(ContemWriterItens(m, "ICMSUFDest"));

  TNFe servico = exemplos::NotaUmItem();
  TImposto& s = servico.Det.Items(0).Imposto;
  s.ISSQN->cListServ = "14.01";
  s.ISSQN->cMunFG = 3550308;
  const std::string sv = " " + FilhosDoImposto(servico) + " ";
  EXPECT_TRUE(ContemWriterItens(sv, " ISSQN ")) << sv;
  EXPECT_FALSE(ContemWriterItens(sv, " ICMS "));
  EXPECT_FALSE(ContemWriterItens(sv, " II "));

  TNFe difal = exemplos::NotaInterestadualDifal();
  EXPECT_TRUE(ContemWriterItens(FilhosDoImposto(difal), "COFINS ICMSUFDest"));

  // A credit note of interest and fines carries no classic tax.
  TNFe credito = exemplos::NotaUmItem();
  credito.Ide.finNFe = fnCredito;
  credito.Ide.tpNFCredito = tcMultaJuros;
  credito.Det.Items(0).Imposto.vTotTrib = 3.5;
  EXPECT_EQ(FilhosDoImposto(credito), "vTotTrib");
  credito.Ide.tpNFCredito = tcRetorno;
  EXPECT_EQ(FilhosDoImposto(credito).rfind("vTotTrib ICMS ", 0), 0u);
}

// ---- Official schema -------------------------------------------------------------------------

// Items carrying every product group that the layout allows together.
TNFe NotaComEspecificos() {
  TNFe n = exemplos::NotaUmItem();
  TProd& base = Produto(n);
  base.NVE.New().NVE = "AA0001";
  base.CEST = "0100300";
  base.indEscala = ieRelevante;
  base.CNPJFab = exemplos::kCNPJEmitente;
  base.cBenef = "SP123456";
  base.EXTIPI = "01";
  base.vFrete = 1;
  base.vSeg = 0.5;
  base.vDesc = 0.25;
  base.vOutro = 0.1;
  base.xPed = "PED1";
  base.nItemPed = "1";
  base.nFCI = "12345678-1234-1234-1234-123456789012";
  NovaDI(n, tvMaritima).vAFRMM = 10;
  TdetExportCollectionItem& exp = base.detExport.New();
  exp.chNFe = dfe::MontarChaveAcesso(35, rtl::EncodeDate(2024, 3, 1), exemplos::kCNPJDestinatario,
                                     1, 77, 1, 10203040, 55);
  exp.qExport = 1;
  TRastroCollectionItem& r = base.rastro.New();
  r.nLote = "L01";
  r.qLote = 2;
  r.dFab = rtl::EncodeDate(2024, 1, 2);
  r.dVal = rtl::EncodeDate(2026, 1, 2);
  TMedCollectionItem& med = base.med.New();
  med.cProdANVISA = "1234567890123";
  med.vPMC = 9.9;

  TDetCollectionItem& arma = exemplos::NovoItem(n, 1, 900);
  exemplos::ICMS00(arma, 18);
  for (const char* serie : {"S1", "S2"}) {
    TArmaCollectionItem& a = arma.Prod.arma.New();
    a.tpArma = taUsoPermitido;
    a.nSerie = serie;
    a.nCano = "C1";
    a.descr = "PISTOLA CALIBRE 380";
  }

  TDetCollectionItem& glp = exemplos::NovoItem(n, 13, 7.5, "5656");
  exemplos::ICMS00(glp, 18);
  TComb& c = *glp.Prod.comb;
  c.cProdANP = 210203001;
  c.descANP = "GLP";
  c.pGLP = 100;
  c.UFcons = "SP";
  c.CIDE.qBCProd = 13;
  c.CIDE.vAliqProd = 0.1;
  c.CIDE.vCIDE = 1.3;
  c.encerrante.nBico = 1;
  c.encerrante.nBomba = 2;
  c.encerrante.nTanque = 1;
  c.encerrante.vEncIni = 1000;
  c.encerrante.vEncFin = 1013;
  TorigCombCollectionItem& o = c.origComb.New();
  o.cUFOrig = 35;
  o.pOrig = 100;

  TDetCollectionItem& recopi = exemplos::NovoItem(n, 1, 50);
  exemplos::ICMS00(recopi, 18);
  recopi.Prod.nRECOPI = "12345678901234567890";
  recopi.infAdProd = "Papel  destinado\na impressão";

  exemplos::FecharTotais(n);
  n.pag.Clear();
  exemplos::PagamentoEmDinheiro(n);
  return n;
}

TEST(NFeXmlWriterItens, GruposDoProdutoValidosNoSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  TNFe com = NotaComEspecificos();
  TNFe veiculo = exemplos::NotaUmItem();
  TveicProd& v = *Produto(veiculo).veicProd;
  v.chassi = "9BWZZZ377VT004251";
  v.cCor = "1";
  v.xCor = "BRANCA";
  v.pot = "100";
  v.Cilin = "1600";
  v.pesoL = "1000";
  v.pesoB = "1200";
  v.nSerie = "123456789";
  v.tpComb = "02";
  v.nMotor = "M123";
  v.CMT = "1500.0000";
  v.dist = "2500";
  v.anoMod = 2024;
  v.anoFab = 2023;
  v.tpPint = "M";
  v.tpVeic = 6;
  v.espVeic = 1;
  v.VIN = "N";
  v.cMod = "123456";
  v.cCorDENATRAN = "01";
  v.lota = 5;
  for (TNFe* nota : {&com, &veiculo}) {
    exemplos::AssinaturaFicticia(*nota);
    const std::string xml = Escrever(*nota).xml;
    for (const char* pacote : {exemplos::kPacoteClassico, exemplos::kPacoteReforma}) {
      SCOPED_TRACE(pacote);
      const exemplos::TResultadoSchema r = exemplos::ValidarSchema(xml, pacote);
      EXPECT_TRUE(r.valido) << r.mensagens;
    }
  }
}

}  // namespace
}  // namespace nfe

// The document assembly and the groups it writes itself: key and Id, root and wrapper by
// model, QR code, signature rule, protocol; the modal groups by layout; billing,
// substitution, payments, downloaders and technical contact; IBS/CBS. Then each model
// signed by the core's signer, judged by its official schema and by xmlsec1, alone and in
// its processed wrapper.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

constexpr const char* kMaximo = "Número de ocorrências maior que o máximo permitido - Máximo ";

bool ContemDocumento(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

int OcorrenciasDocumento(const std::string& texto, const std::string& parte) {
  int n = 0;
  for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

// The group writers of the assembly, reachable one by one.
struct TEscritor : TCTeXmlWriter {
  using TCTeXmlWriter::GerarAereo;
  using TCTeXmlWriter::GerarAquav;
  using TCTeXmlWriter::GerarAutXML;
  using TCTeXmlWriter::GerarCobr;
  using TCTeXmlWriter::GerarDuto;
  using TCTeXmlWriter::GerarFerrov;
  using TCTeXmlWriter::GerarIBSCBS;
  using TCTeXmlWriter::GerarInfCteSub;
  using TCTeXmlWriter::GerarInfModalSimp;
  using TCTeXmlWriter::GerarInfRespTec;
  using TCTeXmlWriter::GerarMultimodal;
  using TCTeXmlWriter::GerarPgtoVinc;
  using TCTeXmlWriter::GerarRodo;
  using TCTeXmlWriter::GerarRodoOS;
  using TCTeXmlWriter::GerarTotal;
  using TCTeXmlWriter::TCTeXmlWriter;
};

// The element's XML with every empty element as "<x/>", however the document layer was last
// told to save them.
std::string XmlDocumento(const TNoXml& no) {
  if (no == nullptr) return {};
  static const std::regex kVazio(R"(<([A-Za-z0-9:]+)([^<>]*)></\1>)");
  return std::regex_replace(no->OuterXml(), kVazio, "<$1$2/>");
}

class Documento : public ::testing::Test {
protected:
  void SetUp() override {
    exemplos::LerFixture("cte_outros_57.xml", cte_);
    dfe::TTimeZoneConf fuso;
    fuso.SetModoDeteccao(dfe::tzPCN);
    w_.SetTimeZoneConf(fuso);
  }

  // The text without its final line end.
  std::string Gerar() {
    EXPECT_TRUE(w_.GerarXml());
    std::string xml = w_.Document().Xml();
    while (!xml.empty() && (xml.back() == '\n' || xml.back() == '\r')) xml.pop_back();
    return xml;
  }
  std::string Alertas() const { return w_.ListaDeAlertas().Text(); }
  void Assinatura(const char* digest, const char* valor, const char* certificado) {
    cte_.signature.DigestValue = digest;
    cte_.signature.SignatureValue = valor;
    cte_.signature.X509Certificate = certificado;
  }

  TCTe cte_;
  TEscritor w_{cte_};
};

// ---- Frame -------------------------------------------------------------------------------------

TEST_F(Documento, ChaveIdDigitoECodigoSempreConcordam) {
  cte_.ide.cDV = 7;
  cte_.infCTe.Id = "CTe1";
  const std::string xml = Gerar();
  const std::string chave = w_.ChaveCTe();
  ASSERT_EQ(chave.size(), 44u);
  EXPECT_TRUE(dfe::ChaveAcessoValida(chave)) << chave;
  EXPECT_EQ(chave.substr(0, 2), "35");
  EXPECT_EQ(chave.substr(2, 4), "2502");
  EXPECT_EQ(chave.substr(20, 2), "57");
  EXPECT_EQ(cte_.infCTe.Id, "CTe" + chave);
  EXPECT_EQ(cte_.ide.cDV, dfe::DigitoDaChave(chave));
  EXPECT_EQ(cte_.ide.cCT, 45678901);
  EXPECT_TRUE(ContemDocumento(xml, "Id=\"CTe" + chave + "\"")) << xml.substr(0, 200);
  EXPECT_TRUE(ContemDocumento(xml, "<cDV>" + std::to_string(cte_.ide.cDV) + "</cDV>"));

  // A code of 0 is drawn, and the model keeps the one the key holds.
  cte_.ide.cCT = 0;
  Gerar();
  EXPECT_NE(cte_.ide.cCT, 0);
  EXPECT_EQ(cte_.ide.cCT, dfe::CodigoDaChave(w_.ChaveCTe()));
}

TEST_F(Documento, RaizPorModeloEVersaoSoOndeOLayoutPede) {
  const struct {
    int modelo;
    TpcteTipoCTe tipo;
    TModeloCTe esperado;
    const char* abertura;
  } kCasos[] = {
      {57, tcNormal, moCTe, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte"},
      {57, tcCTeSimp, moCTeSimp, "<CTeSimp xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte"},
      {67, tcSubstCTeSimpl, moCTeSimp, "<CTeSimp xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte"},
      {67, tcNormal, moCTeOS,
       "<CTeOS xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte"},
      {64, tcGTVe, moGTVe, "<GTVe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><infCte"},
      {99, tcNormal, moCTe, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.modelo);
    cte_.ide.modelo = c.modelo;
    cte_.ide.tpCTe = c.tipo;
    const std::string xml = Gerar();
    EXPECT_EQ(w_.ModeloDF(), c.esperado);
    EXPECT_TRUE(xml.find(c.abertura) != std::string::npos) << xml.substr(0, 200);
  }
}

TEST_F(Documento, ProtocoloSoAcrescentaOEnvoltorioEOProtCTe) {
  const std::string sem = Gerar();
  cte_.procCTe.nProt = "135250000000001";
  cte_.procCTe.chCTe = w_.ChaveCTe();
  cte_.procCTe.cStat = 100;
  const std::string com = Gerar();
  const std::string abre = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">";
  ASSERT_TRUE(com.find(abre) != std::string::npos) << com.substr(0, 200);
  const std::size_t inicio = com.find("<CTe ");
  const std::size_t fim = com.find("</CTe>") + 6;
  const std::size_t inicioSem = sem.find("<CTe ");
  EXPECT_EQ(com.substr(inicio, fim - inicio), sem.substr(inicioSem, sem.find("</CTe>") + 6 - inicioSem));
  EXPECT_TRUE(com.substr(fim).starts_with("<protCTe ")) << com.substr(fim);
  EXPECT_TRUE(com.ends_with("</protCTe></cteProc>"));
}

TEST_F(Documento, VersaoComPontoEmQualquerLocalidadeEGruposDe200ForaDaLista) {
  rtl::TFormatSettings virgula = rtl::TFormatSettings::Brazil();
  virgula.DecimalSeparator = ',';
  rtl::SetDefaultFormatSettings(virgula);
  cte_.infCTe.versao = 3.5;
  const std::string xml = Gerar();
  rtl::SetDefaultFormatSettings(rtl::TFormatSettings::Brazil());
  EXPECT_EQ(w_.VersaoDF(), ve200);
  EXPECT_TRUE(ContemDocumento(xml, "versao=\"3.50\"")) << xml.substr(0, 300);
  EXPECT_TRUE(ContemDocumento(xml, "versaoModal=\"2.00\""));
  EXPECT_FALSE(ContemDocumento(xml, "<infRespTec>"));  // from 3.00 on only
}

TEST_F(Documento, QRCodeEmCDATAComOsMarcadoresNoTamanho) {
  const struct {
    std::size_t tamanho;
    bool alerta;
  } kCasos[] = {{37, true}, {38, false}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.tamanho);
    cte_.infCTeSupl.qrCodCTe = "https://x/?chCTe=1&tpAmb=2" + std::string(c.tamanho - 26, 'a');
    const std::string xml = Gerar();
    EXPECT_TRUE(ContemDocumento(xml, "<infCTeSupl><qrCodCTe><![CDATA[" + cte_.infCTeSupl.qrCodCTe +
                                "]]></qrCodCTe></infCTeSupl>"))
        << xml;
    EXPECT_EQ(ContemDocumento(Alertas(), "qrCodCTe(Texto com o QR-Code impresso no DACTE) - Tamanho menor que o mínimo permitido"),
              c.alerta)
        << Alertas();
  }
}

TEST_F(Documento, AssinaturaPelaOpcao) {
  const struct {
    dfe::TRUViTagAssinatura opcao;
    const char* digest;
    const char* valor;
    const char* certificado;
    bool escrita;
  } kCasos[] = {
      {dfe::taSomenteSeAssinada, "d", "v", "c", true},
      {dfe::taSomenteSeAssinada, "d", "v", "", false},
      {dfe::taSomenteSeAssinada, "", "v", "c", false},
      {dfe::taSomenteSeAssinada, "d", "", "c", false},
      {dfe::taSomenteParaNaoAssinada, "", "", "", true},
      {dfe::taSomenteParaNaoAssinada, "d", "", "", false},
      {dfe::taSempre, "", "", "", true},
      {dfe::taNunca, "d", "v", "c", false},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.opcao) + c.digest + c.valor + c.certificado);
    w_.Opcoes().GerarTagAssinatura = c.opcao;
    Assinatura(c.digest, c.valor, c.certificado);
    cte_.signature.URI.clear();
    const std::string xml = Gerar();
    EXPECT_EQ(ContemDocumento(xml, "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"), c.escrita);
    if (c.escrita) {
      EXPECT_EQ(cte_.signature.URI, "#CTe" + w_.ChaveCTe());
      EXPECT_TRUE(ContemDocumento(xml, "URI=\"#CTe" + w_.ChaveCTe() + "\""));
      EXPECT_TRUE(xml.ends_with("</Signature></CTe>")) << xml.substr(xml.size() - 100);
    }
  }
}

TEST_F(Documento, DuasGeracoesIguais) {
  cte_.infCTeSupl.qrCodCTe = "curto";
  const std::string primeira = Gerar();
  const std::string alertas = Alertas();
  EXPECT_NE(alertas, "");
  EXPECT_EQ(Gerar(), primeira);
  EXPECT_EQ(Alertas(), alertas);
}

// The signed text's end written again, for each model: the text and the alerts are those of
// a new generation of the model as it now stands (QR code and signature taken in), the
// declaration kept, infCte's text as it was.
TEST_F(Documento, FimDoTextoReescritoIgualAUmaNovaGeracao) {
  const char* const kFixtures[] = {"cte_outros_57.xml", "cteos_67.xml", "gtve_64.xml",
                                   "ctesimp_57.xml"};
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  for (const char* fixture : kFixtures) {
    SCOPED_TRACE(fixture);
    cte_ = TCTe();
    exemplos::LerFixture(fixture, cte_);
    cte_.procCTe.nProt.clear();
    cte_.infCTeSupl.qrCodCTe.clear();
    cte_.signature = dfe::TSignature();
    ASSERT_TRUE(w_.GerarXml());
    std::string texto = declaracao + w_.Document().Xml();
    const std::string antes = texto;
    const std::string alertasAntes = Alertas();

    cte_.infCTeSupl.qrCodCTe = "curto";  // one alert of the end
    Assinatura("ZGlnZXN0", "dmFsb3I=", "Y2VydA==");
    const std::size_t fim = w_.ReescreverFimDoTexto(texto);
    const std::string alertas = Alertas();
    ASSERT_NE(fim, std::string::npos);
    EXPECT_EQ(texto.substr(0, fim), antes.substr(0, fim));
    EXPECT_TRUE(texto.substr(0, fim).ends_with("</infCte>"));
    EXPECT_TRUE(texto.substr(fim).starts_with("<infCTeSupl>")) << texto.substr(fim);
    EXPECT_EQ(alertas.substr(0, alertasAntes.size()), alertasAntes);
    EXPECT_TRUE(ContemDocumento(alertas.substr(alertasAntes.size()), "qrCodCTe")) << alertas;

    ASSERT_TRUE(w_.GerarXml());
    EXPECT_EQ(texto, declaracao + w_.Document().Xml());
    EXPECT_EQ(Alertas(), alertas);
  }
}

// A document with more than infCte and its Signature, or a text that is not its tree's, is
// left as it is, alerts included.
TEST_F(Documento, FimDoTextoSoDoDocumentoDaArvore) {
  const struct {
    const char* caso;
    bool processado;
    bool qrCodeNaArvore;
    std::string (*texto)(const std::string& xml);
  } kCasos[] = {
      {"sem o fim do infCte", false, false,
       [](const std::string& xml) { return xml.substr(0, xml.find("</infCte>")); }},
      {"outra raiz", false, false,
       [](const std::string& xml) { return "<CTe xmlns=\"urn:outro\">" + xml.substr(xml.find('>') + 1); }},
      {"processado", true, false, [](const std::string& xml) { return xml; }},
      {"infCTeSupl na arvore", false, true, [](const std::string& xml) { return xml; }},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.caso);
    cte_.procCTe.nProt = c.processado ? "135250000000001" : "";
    cte_.infCTeSupl.qrCodCTe = c.qrCodeNaArvore ? "curto" : "";
    cte_.signature = dfe::TSignature();
    ASSERT_TRUE(w_.GerarXml());
    std::string texto = c.texto(w_.Document().Xml());
    const std::string antes = texto;
    const std::string alertas = Alertas();
    cte_.infCTeSupl.qrCodCTe = "outro curto";
    Assinatura("ZGlnZXN0", "dmFsb3I=", "Y2VydA==");
    EXPECT_EQ(w_.ReescreverFimDoTexto(texto), std::string::npos);
    EXPECT_EQ(texto, antes);
    EXPECT_EQ(Alertas(), alertas);
  }
}

// ---- Modal groups ----------------------------------------------------------------------------

TEST_F(Documento, RodoviarioPorLayout) {
  TRodo rodo;
  rodo.RNTRC = "1.234.567-8";
  rodo.lota = ltNao;
  rodo.dPrev = rtl::EncodeDate(2025, 2, 7);
  for (int i = 0; i < 11; ++i) {
    TOccCollectionItem& o = rodo.occ.New();
    o.nOcc = i + 1;
    o.dEmi = rtl::EncodeDate(2025, 2, 1);
    o.emiOcc.CNPJ = "11222333000181";
    o.emiOcc.IE = "111111111111";
    o.emiOcc.UF = "SP";
  }
  rodo.veic.New().placa = "ABC1234";
  rodo.moto.New().xNome = "MOTORISTA";
  rodo.valePed.New().CNPJForn = "11222333000181";
  rodo.lacRodo.New().nLacre = "L1";

  w_.SetVersaoDF(ve400);
  const std::string v400 = XmlDocumento(w_.GerarRodo(rodo));
  EXPECT_TRUE(v400.starts_with("<rodo><RNTRC>12345678</RNTRC><occ>")) << v400;
  EXPECT_EQ(OcorrenciasDocumento(v400, "<occ>"), 11);
  for (const char* fora : {"<dPrev>", "<lota>", "<veic>", "<moto>", "<valePed>", "<lacRodo>"})
    EXPECT_FALSE(ContemDocumento(v400, fora)) << fora;
  EXPECT_EQ(OcorrenciasDocumento(Alertas(), kMaximo), 1) << Alertas();
  EXPECT_TRUE(ContemDocumento(Alertas(), "ID:#06/occ(Ordens de Coleta associados) - " + std::string(kMaximo) + "10"));

  w_.ListaDeAlertas().Clear();
  w_.SetVersaoDF(ve200);
  const std::string v200 = XmlDocumento(w_.GerarRodo(rodo));
  EXPECT_TRUE(ContemDocumento(v200, "<dPrev>2025-02-07</dPrev><lota>0</lota><occ>")) << v200;
  EXPECT_TRUE(ContemDocumento(v200, "<valePed>"));
  EXPECT_TRUE(ContemDocumento(v200, "<lacRodo><nLacre>L1</nLacre></lacRodo>"));
  // The vehicles and drivers are the document's, full load or not.
  EXPECT_TRUE(ContemDocumento(v200, "<veic>"));
  EXPECT_TRUE(ContemDocumento(v200, "<moto>"));
  rodo.lota = ltSim;
  const std::string lotacao = XmlDocumento(w_.GerarRodo(rodo));
  EXPECT_TRUE(ContemDocumento(lotacao, "<veic>") && ContemDocumento(lotacao, "<moto>")) << lotacao;
  EXPECT_FALSE(ContemDocumento(lotacao, "<prop>"));  // owner with neither document, RNTRC nor name

  w_.ListaDeAlertas().Clear();
  w_.SetVersaoDF(ve400);
  rodo.RNTRC = "ISENTO";
  EXPECT_TRUE(XmlDocumento(w_.GerarRodo(rodo)).starts_with("<rodo><RNTRC>ISENTO</RNTRC>"));
  rodo.RNTRC = "1234567";
  XmlDocumento(w_.GerarRodo(rodo));
  EXPECT_TRUE(ContemDocumento(Alertas(), "RNTRC(Registro Nacional de Transportadores Rodoviários de Carga) - "
                                "Tamanho menor que o mínimo permitido [1234567]"))
      << Alertas();
}

TEST_F(Documento, RodoviarioDoCTeOS) {
  TRodoOS r;
  r.TAF = "123456789012";
  r.NroRegEstadual = "X";
  r.veic.prop.CNPJCPF = "11222333000181";
  r.veic.prop.TAF = "123456789012";
  r.veic.prop.NroRegEstadual = "Y";
  r.veic.prop.xNome = "DONO";
  r.veic.prop.UF = "SP";
  r.infFretamento.tpFretamento = tpContinuo;
  r.infFretamento.dhViagem = rtl::EncodeDateTime(2025, 1, 20, 6, 0, 0, 0);
  cte_.ide.tpServ = tsTranspPessoas;
  std::string xml = XmlDocumento(w_.GerarRodoOS(r));
  EXPECT_EQ(xml, "<rodoOS><TAF>123456789012</TAF><infFretamento><tpFretamento>2</tpFretamento>"
                 "</infFretamento></rodoOS>");
  r.veic.placa = "ABC1D23";
  r.infFretamento.tpFretamento = tfEventual;
  xml = XmlDocumento(w_.GerarRodoOS(r));
  EXPECT_TRUE(ContemDocumento(xml, "<veic><placa>ABC1D23</placa><prop><CNPJ>11222333000181</CNPJ><TAF>"))
      << xml;
  EXPECT_FALSE(ContemDocumento(xml, "NroRegEstadual"));
  EXPECT_TRUE(ContemDocumento(xml, "<dhViagem>2025-01-20T06:00:00-03:00</dhViagem>")) << xml;
}

TEST_F(Documento, AereoPorLayout) {
  TAereo a;
  a.nMinu = 123;
  a.dPrevAereo = rtl::EncodeDate(2025, 2, 7);
  a.xLAgEmi = "AG";
  a.tarifa.CL = "G";
  a.tarifa.vTar = rtl::Currency(450);
  a.natCarga.cIMP = "ABC";
  a.natCarga.cinfManu.New().nInfManu = imPI965;
  a.peri.New().nONU = "1203";
  w_.SetVersaoDF(ve200);
  const std::string v200 = XmlDocumento(w_.GerarAereo(a));
  EXPECT_TRUE(ContemDocumento(v200, "<nMinu>000000123</nMinu>")) << v200;
  EXPECT_TRUE(ContemDocumento(v200, "<xLAgEmi>AG</xLAgEmi><tarifa>")) << v200;
  EXPECT_TRUE(ContemDocumento(v200, "</tarifa><natCarga>")) << v200;
  EXPECT_TRUE(ContemDocumento(v200, "<cIMP>ABC</cIMP>"));
  EXPECT_FALSE(ContemDocumento(v200, "<peri>"));

  w_.SetVersaoDF(ve400);
  const std::string v400 = XmlDocumento(w_.GerarAereo(a));
  EXPECT_TRUE(ContemDocumento(v400, "<natCarga><cInfManu>10</cInfManu></natCarga><tarifa>")) << v400;
  EXPECT_TRUE(ContemDocumento(v400, "</tarifa><peri>")) << v400;
  a.natCarga.cinfManu.Clear();
  EXPECT_FALSE(ContemDocumento(XmlDocumento(w_.GerarAereo(a)), "<natCarga>"));  // cIMP alone counts in 2.00 only
  a.nMinu = 0;
  EXPECT_FALSE(ContemDocumento(XmlDocumento(w_.GerarAereo(a)), "<nMinu>"));
}

TEST_F(Documento, AquaviarioPorLayout) {
  TAquav a;
  a.xNavio = "NAVIO";
  a.irin = "PP1";
  a.prtDest = "SANTOS";
  a.tpNav = dfe::tnCabotagem;
  for (int i = 0; i < 4; ++i) a.balsa.New().xBalsa = "B" + std::to_string(i);
  a.detCont.New().nCont = "C1";
  w_.SetVersaoDF(ve400);
  const std::string v400 = XmlDocumento(w_.GerarAquav(a));
  EXPECT_EQ(OcorrenciasDocumento(v400, "<balsa>"), 4);
  EXPECT_TRUE(ContemDocumento(Alertas(), "balsa(Identificador da Balsa) - " + std::string(kMaximo) + "3"));
  EXPECT_TRUE(ContemDocumento(v400, "<detCont><nCont>C1</nCont></detCont><tpNav>1</tpNav></aquav>")) << v400;
  EXPECT_FALSE(ContemDocumento(v400, "prtDest"));
  w_.SetVersaoDF(ve200);
  const std::string v200 = XmlDocumento(w_.GerarAquav(a));
  EXPECT_TRUE(ContemDocumento(v200, "<prtDest>SANTOS</prtDest><tpNav>1</tpNav><irin>PP1</irin>")) << v200;
}

TEST_F(Documento, FerroviarioDutoviarioEMultimodal) {
  TFerrov f;
  f.tpTraf = ttProprio;
  f.fluxo = "F1";
  f.idTrem = "T1";
  f.ferroEnv.New();  // blank: skipped
  f.detVag.New().nVag = 12;
  w_.SetVersaoDF(ve300);
  EXPECT_EQ(XmlDocumento(w_.GerarFerrov(f)), "<ferrov><tpTraf>0</tpTraf><fluxo>F1</fluxo></ferrov>");
  f.ferroEnv.New().xNome = "FERROVIA";
  f.tpTraf = ttMutuo;
  const std::string mutuo = XmlDocumento(w_.GerarFerrov(f));
  EXPECT_EQ(OcorrenciasDocumento(mutuo, "<ferroEnv>"), 1) << mutuo;
  EXPECT_TRUE(ContemDocumento(mutuo, "<trafMut><respFat>1</respFat><ferrEmi>1</ferrEmi><ferroEnv>")) << mutuo;
  w_.SetVersaoDF(ve200);
  const std::string v200 = XmlDocumento(w_.GerarFerrov(f));
  EXPECT_TRUE(ContemDocumento(v200, "<fluxo>F1</fluxo><idTrem>T1</idTrem><ferroEnv>")) << v200;
  EXPECT_TRUE(ContemDocumento(v200, "<detVag><nVag>00000012</nVag>")) << v200;

  TDuto d;
  d.dIni = rtl::EncodeDate(2025, 2, 1);
  d.dFim = rtl::EncodeDate(2025, 2, 2);
  EXPECT_EQ(XmlDocumento(w_.GerarDuto(d)), "<duto><dIni>2025-02-01</dIni><dFim>2025-02-02</dFim></duto>");

  TMultimodal m;
  m.COTM = "C";
  m.xSeg = "SEG";
  m.CNPJ = "11222333000181";
  EXPECT_FALSE(ContemDocumento(XmlDocumento(w_.GerarMultimodal(m)), "<seg>"));  // 2.00
  w_.SetVersaoDF(ve400);
  EXPECT_TRUE(ContemDocumento(XmlDocumento(w_.GerarMultimodal(m)),
                     "<seg><infSeg><xSeg>SEG</xSeg><CNPJ>11222333000181</CNPJ></infSeg></seg>"));
}

TEST_F(Documento, SimplificadoPorFerroviaTemInfModalVazio) {
  cte_.ide.modal = dfe::mdFerroviario;
  w_.SetVersaoDF(ve400);
  EXPECT_EQ(XmlDocumento(w_.GerarInfModalSimp()), "<infModal versaoModal=\"4.00\"/>");
}

// ---- Billing, substitution, payments, downloaders, technical contact -------------------------

TEST_F(Documento, CobrancaESubstituicao) {
  TCobr c;
  EXPECT_EQ(w_.GerarCobr(c), nullptr);
  c.dup.New().dVenc = rtl::EncodeDate(2025, 3, 1);
  EXPECT_EQ(XmlDocumento(w_.GerarCobr(c)), "<cobr><dup><dVenc>2025-03-01</dVenc></dup></cobr>");

  TInfCteSub s;
  s.chCte = "CTe35250111222333000181570010000001231123456780";
  s.refCteAnu = "35250111222333000181570010000001231123456780";
  s.tomaICMS.refNFe = "35250111444777000161550010000012341000012340";
  s.tomaICMS.refNF.CNPJCPF = "11444777000161";
  s.indAlteraToma = dfe::tiSim;
  cte_.ide.tpCTe = tcNormal;
  EXPECT_EQ(w_.GerarInfCteSub(s), nullptr);
  cte_.ide.tpCTe = tcSubstituto;
  const std::string chave = "<chCte>35250111222333000181570010000001231123456780</chCte>";
  w_.SetVersaoDF(ve400);
  EXPECT_EQ(XmlDocumento(w_.GerarInfCteSub(s)), "<infCteSub>" + chave + "<indAlteraToma>1</indAlteraToma></infCteSub>");
  w_.SetVersaoDF(ve300);
  std::string v300 = XmlDocumento(w_.GerarInfCteSub(s));
  EXPECT_TRUE(ContemDocumento(v300, chave + "<refCteAnu>")) << v300;
  EXPECT_FALSE(ContemDocumento(v300, "tomaICMS"));
  s.refCteAnu.clear();
  v300 = XmlDocumento(w_.GerarInfCteSub(s));
  EXPECT_TRUE(ContemDocumento(v300, "<tomaICMS><refNFe>35250111444777000161550010000012341000012340</refNFe></tomaICMS>"))
      << v300;
  s.tomaICMS.refNFe.clear();
  EXPECT_TRUE(ContemDocumento(XmlDocumento(w_.GerarInfCteSub(s)), "<tomaICMS><refNF><CNPJ>11444777000161</CNPJ>"));
  s.tomaICMS.refNF.CNPJCPF.clear();
  w_.ListaDeAlertas().Clear();
  EXPECT_TRUE(ContemDocumento(XmlDocumento(w_.GerarInfCteSub(s)), "<tomaICMS><refCte/></tomaICMS>"));
  EXPECT_TRUE(ContemDocumento(Alertas(), "refCte(Chave do DFe) - Nenhum valor informado")) << Alertas();
}

TEST_F(Documento, PagamentosBaixadoresEResponsavelTecnico) {
  TpgtoCollectionItem& p = cte_.pgtoVinc.pgto.New();
  p.nPag = 1;
  p.tpMeioPgto = "03";
  p.CNPJReceb = "12.abc.345/0001-67";
  p.CNPJBasePSP = "11.222.333";
  EXPECT_EQ(XmlDocumento(w_.GerarPgtoVinc()),
            "<pgtoVinc><pgto nPag=\"1\" idTransacao=\"\"><tpMeioPgto>03</tpMeioPgto>"
            "<CNPJReceb>12ABC345000167</CNPJReceb><CNPJBasePSP>11222333</CNPJBasePSP></pgto></pgtoVinc>");

  cte_.autXML.Clear();
  for (int i = 0; i < 11; ++i) cte_.autXML.New().CNPJCPF = "11222333000181";
  EXPECT_EQ(w_.GerarAutXML().size(), 11u);
  EXPECT_TRUE(ContemDocumento(Alertas(), "ID:F01/autXML() - " + std::string(kMaximo) + "10")) << Alertas();

  Gerar();  // the key of this generation
  w_.SetIdCSRT(1);
  EXPECT_FALSE(ContemDocumento(XmlDocumento(w_.GerarInfRespTec()), "CSRT"));  // no CSRT
  w_.SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  const std::string resp = XmlDocumento(w_.GerarInfRespTec());
  const std::string hash = dfe::HashCSRTBase64(w_.CSRT(), w_.ChaveCTe());
  EXPECT_EQ(hash.size(), 28u);
  EXPECT_TRUE(ContemDocumento(resp, "<idCSRT>001</idCSRT><hashCSRT>" + hash + "</hashCSRT></infRespTec>")) << resp;
  // The outside judge: openssl's SHA-1 of the same text, in Base64.
  const exemplos::TSaida openssl = exemplos::Executar(
      "printf '%s' '" + w_.CSRT() + w_.ChaveCTe() + "' | openssl sha1 -binary | base64");
  ASSERT_EQ(openssl.codigo, 0) << openssl.texto;
  EXPECT_EQ(openssl.texto, hash + "\n");

  cte_.infRespTec.CNPJ.clear();
  EXPECT_EQ(w_.GerarInfRespTec(), nullptr);
}

// ---- IBS/CBS -----------------------------------------------------------------------------------

TEST_F(Documento, IBSCBSPorCSTEModelo) {
  TIBSCBS t;
  t.cClassTrib = "000001";
  t.gIBSCBS.vBC = 100;
  EXPECT_EQ(w_.GerarIBSCBS(t), nullptr);  // no CST
  const struct {
    dfe::TCSTIBSCBS cst;
    TModeloCTe modelo;
    bool valores;
  } kCasos[] = {{dfe::cst000, moCTe, true},   {dfe::cst200, moCTeSimp, true},
                {dfe::cst410, moCTe, false},  {dfe::cst410, moCTeOS, false},
                {dfe::cst222, moCTe, false},  {dfe::cst222, moCTeOS, true}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(dfe::CSTIBSCBSToStr(c.cst) + " " + ModeloCTeToStr(c.modelo));
    t.CST = c.cst;
    w_.SetModeloDF(c.modelo);
    const std::string xml = XmlDocumento(w_.GerarIBSCBS(t));
    EXPECT_TRUE(xml.starts_with("<IBSCBS><CST>" + dfe::CSTIBSCBSToStr(c.cst) +
                                "</CST><cClassTrib>000001</cClassTrib>"))
        << xml;
    EXPECT_EQ(ContemDocumento(xml, "<gIBSCBS>"), c.valores) << xml;
  }
  t.CST = dfe::cst000;
  t.cClassTrib.clear();
  EXPECT_EQ(w_.GerarIBSCBS(t), nullptr);

  // Not written before 4.00, even with a CST.
  cte_.imp.IBSCBS.CST = dfe::cst000;
  cte_.imp.IBSCBS.cClassTrib = "000001";
  cte_.infCTe.versao = 3;
  EXPECT_FALSE(ContemDocumento(Gerar(), "<IBSCBS>"));
  cte_.infCTe.versao = 4;
  EXPECT_TRUE(ContemDocumento(Gerar(), "<IBSCBS>"));
}

TEST_F(Documento, ReducaoDaCompraGovernamentalEEstorno) {
  TIBSCBS t;
  t.CST = dfe::cst000;
  t.cClassTrib = "000001";
  t.indDoacao = dfe::tieNao;
  t.gIBSCBS.gTribCompraGov.pAliqIBSUF = 0.1;
  std::string xml = XmlDocumento(w_.GerarIBSCBS(t));
  EXPECT_FALSE(ContemDocumento(xml, "<gRed>"));
  EXPECT_FALSE(ContemDocumento(xml, "<gTribCompraGov>"));  // no government entity
  EXPECT_FALSE(ContemDocumento(xml, "<indDoacao>"));

  cte_.ide.gCompraGov.pRedutor = 12.5;
  cte_.ide.gCompraGov.tpEnteGov = dfe::tcgUniao;
  t.indDoacao = dfe::tieSim;
  xml = XmlDocumento(w_.GerarIBSCBS(t));
  EXPECT_EQ(OcorrenciasDocumento(xml, "<gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.0000</pAliqEfet></gRed>"), 3)
      << xml;
  EXPECT_TRUE(ContemDocumento(xml, "<gTribCompraGov><pAliqIBSUF>0.1000</pAliqIBSUF>"));
  EXPECT_TRUE(ContemDocumento(xml, "<indDoacao>1</indDoacao>"));

  t.gEstornoCred.vIBSEstCred = 100000;
  t.gEstornoCred.vCBSEstCred = 100000;
  xml = XmlDocumento(w_.GerarIBSCBS(t));
  EXPECT_TRUE(ContemDocumento(xml, "<gEstornoCred><vIBSEstCred>100000.00</vIBSEstCred>"
                          "<vCBSEstCred>100000.00</vCBSEstCred></gEstornoCred></IBSCBS>"))
      << xml;
  EXPECT_EQ(Alertas(), "");
}

// ---- Signed, each model ------------------------------------------------------------------------

struct TAssinado {
  const char* fixture;
  const char* documento;
  const char* xsd;
  const char* xsdProc;
};

const TAssinado kAssinados[] = {
    {"cte_normal_57.xml", "CTe", "cte_v4.00.xsd", "procCTe_v4.00.xsd"},
    {"cteos_67.xml", "CTeOS", "cteOS_v4.00.xsd", "procCTeOS_v4.00.xsd"},
    {"gtve_64.xml", "GTVe", "GTVe_v4.00.xsd", "procGTVe_v4.00.xsd"},
    {"ctesimp_57.xml", "CTeSimp", "cteSimp_v4.00.xsd", "procCTeSimp_v4.00.xsd"},
};

exemplos::TSaida Verificar(const std::string& xml) {
  qvtest::TTempDir pasta;
  qvtest::WriteFile(pasta.File("cte.xml"), xml);
  return exemplos::Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                            "' --id-attr:Id infCte '" + pasta.File("cte.xml") + "'");
}

class Assinado : public ::testing::TestWithParam<TAssinado> {};

// As the document list signs: generate, sign, take the signature back into the model and
// generate again; the text verifies alone and inside its processed wrapper.
TEST_P(Assinado, AssinadoPassaNoSchemaENoXmlsec) {
  QV_REQUIRE_SCHEMAS();
  if (exemplos::Executar("command -v xmlsec1").codigo != 0) GTEST_SKIP() << "xmlsec1 not installed";
  const TAssinado& caso = GetParam();
  TCTe cte;
  exemplos::LerFixture(caso.fixture, cte);
  cte.procCTe.nProt.clear();
  cte.signature = dfe::TSignature();
  TCTeXmlWriter w(cte);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  w.SetTimeZoneConf(fuso);
  ASSERT_TRUE(w.GerarXml());
  EXPECT_FALSE(ContemDocumento(w.Document().Xml(), "<Signature"));

  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  ssl.SetSenha(qvtest::kPkiPassword);
  const std::string assinado = ssl.Assinar(w.Document().Xml(), caso.documento, "infCte");
  const exemplos::TVeredito schema = exemplos::ValidarSchema(assinado, caso.xsd);
  EXPECT_TRUE(schema.valido) << schema.mensagens << assinado;
  const exemplos::TSaida verificado = Verificar(assinado);
  EXPECT_EQ(verificado.codigo, 0) << verificado.texto;

  TCTe lido;
  TCTeXmlReader leitor(&lido);
  leitor.SetArquivo(assinado);
  ASSERT_TRUE(leitor.LerXml());
  cte.signature = lido.signature;
  ASSERT_TRUE(w.GerarXml());
  EXPECT_EQ(cte.signature.URI, "#CTe" + w.ChaveCTe());
  const exemplos::TSaida segunda = Verificar(w.Document().Xml());
  EXPECT_EQ(segunda.codigo, 0) << segunda.texto << w.Document().Xml();

  cte.procCTe.nProt = "135250000000001";
  cte.procCTe.chCTe = w.ChaveCTe();
  cte.procCTe.tpAmb = cte.ide.tpAmb;
  cte.procCTe.verAplic = "SP-CTe-1";
  cte.procCTe.dhRecbto = rtl::EncodeDateTime(2025, 1, 15, 10, 21, 0, 0);
  cte.procCTe.digVal = cte.signature.DigestValue;
  cte.procCTe.cStat = 100;
  cte.procCTe.xMotivo = "Autorizado o uso do CT-e";
  ASSERT_TRUE(w.GerarXml());
  const std::string processado = w.Document().Xml();
  const exemplos::TVeredito proc = exemplos::ValidarSchema(processado, caso.xsdProc);
  EXPECT_TRUE(proc.valido) << proc.mensagens << processado;
  const exemplos::TSaida noEnvoltorio = Verificar(processado);
  EXPECT_EQ(noEnvoltorio.codigo, 0) << noEnvoltorio.texto;
  EXPECT_EQ(w.ListaDeAlertas().Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Modelos, Assinado, ::testing::ValuesIn(kAssinados),
                         [](const auto& i) { return std::string(i.param.documento); });

}  // namespace
}  // namespace cte

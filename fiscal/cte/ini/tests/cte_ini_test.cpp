// The INI reader and writer as a pair: every 4.00 fixture read from XML, written as INI, read
// back and written as XML again gives the same leaves and passes its schema; then the text's
// form, the reader's defaults, gates, lists and refusals, and the writer's choices per model.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/cte/cte_exception.h"
#include "fiscal/cte/ini/cte_ini_reader.h"
#include "fiscal/cte/ini/cte_ini_writer.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

using exemplos::DiferencaFolhas;

bool ContemIni(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

std::string XmlIni(TCTe& cte) {
  TCTeXmlWriter w(cte);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  w.SetTimeZoneConf(fuso);
  w.GerarXml();
  return w.Document().Xml();
}

// The INI of a CT-e read from the fixture.
std::string IniDaFixture(const std::string& nome) {
  TCTe cte;
  exemplos::LerFixture(nome, cte);
  return TCTeIniWriter(cte).GravarIni();
}

void LerIni(const std::string& ini, TCTe& cte, TVersaoCTe versao = ve400, int ambiente = 2) {
  TCTeIniReader r(cte);
  r.SetVersaoDF(versao);
  r.SetAmbiente(ambiente);
  r.SettpEmis(1);
  ASSERT_TRUE(r.LerIni(ini));
}

std::string Mensagem(const std::string& ini, TVersaoCTe versao = ve400) {
  TCTe cte;
  TCTeIniReader r(cte);
  r.SetVersaoDF(versao);
  try {
    r.LerIni(ini);
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "sem erro";
}

// ---- The pair --------------------------------------------------------------------------------

struct TCasoCteIni {
  const char* fixture;
  const char* xsd;
};

const TCasoCteIni kCasosCteIni[] = {
    {"cte_normal_57.xml", "procCTe_v4.00.xsd"},   {"cte_substituto_57.xml", "cte_v4.00.xsd"},
    {"cte_complemento_57.xml", "cte_v4.00.xsd"},  {"cte_outros_57.xml", "cte_v4.00.xsd"},
    {"cte_aereo_57.xml", "cte_v4.00.xsd"},        {"cte_ferrov_57.xml", "cte_v4.00.xsd"},
    {"cte_duto_57.xml", "cte_v4.00.xsd"},         {"cteos_67.xml", "procCTeOS_v4.00.xsd"},
    {"gtve_64.xml", "procGTVe_v4.00.xsd"},        {"ctesimp_57.xml", "procCTeSimp_v4.00.xsd"},
};

class IdaEVoltaIni : public ::testing::TestWithParam<TCasoCteIni> {};

TEST_P(IdaEVoltaIni, XmlDoIniLidoDeNovoIgualAoDoXml) {
  QV_REQUIRE_SCHEMAS();
  const TCasoCteIni& caso = GetParam();
  TCTe origem;
  exemplos::LerFixture(caso.fixture, origem);
  const std::string esperado = XmlIni(origem);

  TCTeIniWriter escritor(origem);
  const std::string ini = escritor.GravarIni();
  EXPECT_EQ(escritor.Alertas().Text(), "");
  TCTe lido;
  LerIni(ini, lido);
  lido.signature = origem.signature;  // not carried by the format
  const std::string obtido = XmlIni(lido);
  EXPECT_EQ(DiferencaFolhas(esperado, obtido), "") << ini;
  const exemplos::TVeredito v = exemplos::ValidarSchema(obtido, caso.xsd);
  EXPECT_TRUE(v.valido) << v.mensagens << obtido;
}

INSTANTIATE_TEST_SUITE_P(Modelos, IdaEVoltaIni, ::testing::ValuesIn(kCasosCteIni),
                         [](const ::testing::TestParamInfo<TCasoCteIni>& i) {
                           std::string nome = i.param.fixture;
                           return nome.substr(0, nome.find('.'));
                         });

// ---- The text ---------------------------------------------------------------------------------

TEST(CTeIni, TextoComecaEmInfCTeComCRLFESemLinhaEmBranco) {
  const std::string ini = IniDaFixture("cte_normal_57.xml");
  EXPECT_TRUE(ini.starts_with("[infCTe]\r\nversao=4.00\r\n[ide]\r\n")) << ini.substr(0, 80);
  EXPECT_FALSE(ContemIni(ini, "\r\n\r\n"));
  EXPECT_FALSE(ContemIni(rtl::StringReplace(ini, "\r\n", "", rtl::rfReplaceAll), "\n"));
  EXPECT_TRUE(ini.ends_with("[procCTe]\r\n") || ContemIni(ini, "\r\n[procCTe]\r\n")) << ini;
  EXPECT_TRUE(ContemIni(ini, "dhEmi=15/01/2025 10:20:30\r\n")) << ini;
  EXPECT_TRUE(ContemIni(ini, "[toma3]\r\n"));
  EXPECT_FALSE(ContemIni(ini, "dhSaidaOrig="));
  const std::string gtve = IniDaFixture("gtve_64.xml");
  EXPECT_TRUE(ContemIni(gtve, "dhSaidaOrig=")) << gtve;
  EXPECT_TRUE(ContemIni(gtve, "[toma3]"));  // its taker is one of the roles or a third one
}

TEST(CTeIni, ChaveInvalidaNaoGeraIni) {
  TCTe cte;
  exemplos::LerFixture("cte_outros_57.xml", cte);
  for (const char* id : {"", "CTe35250211222333000181570010000001261456789011", "CTe123"}) {
    SCOPED_TRACE(id);
    cte.infCTe.Id = id;
    try {
      TCTeIniWriter(cte).GravarIni();
      ADD_FAILURE() << "sem erro";
    } catch (const ERUViCTeException& e) {
      EXPECT_EQ(e.Message, "CTe Inconsistente para gerar INI. Chave Inválida.");
    }
  }
}

TEST(CTeIni, EscritorPorModeloETipo) {
  TCTe cte;
  exemplos::LerFixture("cte_substituto_57.xml", cte);
  // A substitute keeps its components and normal data, as the reader takes them.
  std::string ini = TCTeIniWriter(cte).GravarIni();
  EXPECT_TRUE(ContemIni(ini, "[infCarga]"));
  EXPECT_TRUE(ContemIni(ini, "[infCTeSub]\r\nchCTe="));

  TCTe aereo;
  exemplos::LerFixture("cte_aereo_57.xml", aereo);
  ini = TCTeIniWriter(aereo).GravarIni();
  EXPECT_TRUE(ContemIni(ini, "[peri001]\r\nnONU=1203\r\nqTotEmb=2 TAMBORES\r\n[infTotAP001]\r\nqTotProd=40.0000\r\nuniAP=2\r\n"
                          "[peri002]\r\nnONU=1993\r\nqTotEmb=1 CAIXA\r\n[infTotAP002]\r\nqTotProd=5.5000\r\nuniAP=1\r\n"))
      << ini;
  EXPECT_TRUE(ContemIni(ini, "cInfManu001=01\r\ncInfManu002=12\r\ncInfManu003=99\r\n"));
  EXPECT_FALSE(ContemIni(ini, "xLAgEmi"));
  aereo.infCTe.versao = 2;
  ini = TCTeIniWriter(aereo).GravarIni();
  EXPECT_TRUE(ContemIni(ini, "xLAgEmi=\r\nIdT=\r\n"));
  EXPECT_FALSE(ContemIni(ini, "[peri001]"));

  TCTe aquav;
  exemplos::LerFixture("cte_aquav_57.xml", aquav);
  ini = TCTeIniWriter(aquav).GravarIni();
  EXPECT_TRUE(ContemIni(ini, "[balsa001]\r\nxBalsa=BALSA 1\r\n[balsa002]\r\nxBalsa=BALSA 2\r\n")) << ini;

  TCTe os;
  exemplos::LerFixture("cteos_67.xml", os);
  ini = TCTeIniWriter(os).GravarIni();
  EXPECT_TRUE(ContemIni(ini, "[RodoOS]\r\nTAF=123456789012\r\n")) << ini;
  EXPECT_TRUE(ContemIni(ini, "[seg001]\r\nrespSeg="));
  EXPECT_TRUE(ContemIni(ini, "[infSeg001]\r\nrespSeg="));
  EXPECT_TRUE(ContemIni(ini, "[infTribFed]"));

  TCTe sem;
  exemplos::LerFixture("cte_outros_57.xml", sem);
  EXPECT_FALSE(ContemIni(TCTeIniWriter(sem).GravarIni(), "[procCTe]"));
}

TEST(CTeIni, UnidadesDeDoisDocumentosDoMesmoNumero) {
  TCTe cte;
  exemplos::LerFixture("cte_outros_57.xml", cte);
  TInfDoc& d = cte.infCTeNorm.infDoc;
  d.infOutros.Clear();
  TInfNFCollectionItem& nf = d.infNF.New();
  nf.nDoc = "1";
  nf.infUnidTransp.New().idUnidTransp = "PAPEL";
  TInfNFeCollectionItem& nfe = d.infNFe.New();
  nfe.chave = "35250111444777000161550010000012341000012340";
  nfe.infUnidTransp.New().idUnidTransp = "ELETRONICA";
  TCTeIniWriter w(cte);
  const std::string ini = w.GravarIni();
  EXPECT_TRUE(ContemIni(ini, "[infUnidTransp001001]\r\ntpUnidTransp=1\r\nidUnidTransp=PAPEL\r\n")) << ini;
  EXPECT_FALSE(ContemIni(ini, "ELETRONICA"));
  EXPECT_TRUE(ContemIni(w.Alertas().Text(), "infUnidTransp001001")) << w.Alertas().Text();
  TCTe lido;
  LerIni(ini, lido);
  EXPECT_EQ(lido.infCTeNorm.infDoc.infNFe.Items(0).infUnidTransp.Items(0).idUnidTransp, "PAPEL");
}

TEST(CTeIni, DocumentosAnterioresNumeradosAlemDeCadaGrupo) {
  TCTe cte;
  exemplos::LerFixture("cte_outros_57.xml", cte);
  TEmiDocAntCollectionItem& e = cte.infCTeNorm.docAnt.emiDocAnt.New();
  e.xNome = "EMITENTE ANTERIOR";
  e.idDocAnt.New().idDocAntPap.New().nDoc = "1";
  e.idDocAnt.New().idDocAntPap.New().nDoc = "2";
  e.idDocAnt.New().idDocAntEle.New().chCTe = "35250111222333000181570010000001231123456780";
  TCTe lido;
  LerIni(TCTeIniWriter(cte).GravarIni(), lido);
  const TEmiDocAntCollectionItem& l = lido.infCTeNorm.docAnt.emiDocAnt.Items(0);
  ASSERT_EQ(l.idDocAnt.Count(), 2);
  EXPECT_EQ(l.idDocAnt.Items(0).idDocAntPap.Count(), 2);
  EXPECT_EQ(l.idDocAnt.Items(0).idDocAntPap.Items(1).nDoc, "2");
  EXPECT_EQ(l.idDocAnt.Items(1).idDocAntEle.Count(), 1);
}

TEST(CTeIni, LocalDeEntregaEAnulacaoVoltam) {
  TCTe cte;
  exemplos::LerFixture("cte_outros_57.xml", cte);
  cte.dest.locEnt.xNome = "DEPOSITO";
  cte.dest.locEnt.cMun = 4106902;
  cte.infCteAnu.chCTe = "35250111222333000181570010000001231123456780";
  cte.infCteAnu.dEmi = rtl::EncodeDate(2025, 1, 20);
  TCTe lido;
  LerIni(TCTeIniWriter(cte).GravarIni(), lido);
  EXPECT_EQ(lido.dest.locEnt.xNome, "DEPOSITO");
  EXPECT_EQ(lido.dest.locEnt.cMun, 4106902);
  EXPECT_EQ(lido.infCteAnu.chCTe, cte.infCteAnu.chCTe);
  EXPECT_EQ(lido.infCteAnu.dEmi, cte.infCteAnu.dEmi);
}

// ---- The reader --------------------------------------------------------------------------------

const char* kBase =
    "[infCTe]\nversao=4.00\n[ide]\nmod=57\nnCT=1\ndhEmi=15/01/2025\n[emit]\nCNPJ=11222333000181\n"
    "UF=PR\n";

TEST(CTeIni, PadroesDoLeitor) {
  TCTe cte;
  LerIni(kBase, cte, ve400, 2);
  EXPECT_EQ(cte.ide.cUF, 41);  // the issuer's state
  EXPECT_EQ(cte.ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(cte.ide.serie, 1);
  EXPECT_EQ(cte.ide.verProc, "RUViCTe");
  EXPECT_EQ(cte.ide.tpImp, dfe::tiRetrato);
  EXPECT_EQ(cte.ide.dhEmi, rtl::EncodeDate(2025, 1, 15));
  TCTe producao;
  LerIni(kBase, producao, ve400, 1);
  EXPECT_EQ(producao.ide.tpAmb, dfe::taProducao);
  TCTe semVersao;
  LerIni("[ide]\nmod=57\n", semVersao, ve300);
  EXPECT_EQ(semVersao.infCTe.versao, 3);
}

TEST(CTeIni, ValoresComQualquerSeparadorEDatas) {
  for (const char* v : {"1.234,56", "1234.56", "1234,56", "1,234.56"}) {
    SCOPED_TRACE(v);
    TCTe cte;
    LerIni(std::string(kBase) + "[vPrest]\nvTPrest=" + v + "\n", cte);
    EXPECT_EQ(cte.vPrest.vTPrest, rtl::Currency(1234.56));
  }
  TCTe cte;
  LerIni(std::string(kBase) + "[vPrest]\nvTPrest=abc\n[compl]\nTipoData=1\ndProg=04-03-2025\n", cte);
  EXPECT_EQ(cte.vPrest.vTPrest, rtl::Currency(0));
  EXPECT_EQ(cte.Compl.Entrega.comData.dProg, rtl::EncodeDate(2025, 3, 4)) << "dd-mm-yyyy";
}

TEST(CTeIni, CodigosForaDaLista) {
  const struct {
    const char* ini;
    const char* mensagem;
  } kCasosCteIni[] = {
      {"[ide]\ntpImp=9\n", "Valor string inválido para TRUViTipoImpressao: 9"},
      {"[ide]\nmodal=07\n", "Valor string inválido para TModal: 07"},
      {"[ide]\nforPag=9\n", "sem erro"},
      {"[ide]\ntpCTe=9\n", "sem erro"},
      {"[ide]\nmod=57\n[Rodo]\nRNTRC=12345678\n[veic001]\nRENAVAM=123456789\n",
       "Valor string inválido para TtpProp: "},
      {"[ide]\nmod=57\n[aquav]\nxNavio=N\n", "Valor string inválido para TTipoNavegacao: "},
      {"[ide]\nmod=57\n[infNF001]\nmod=02\n", "Valor string inválido para TpcteModeloNF: 02"},
      {"[ide]\nmod=57\n[duto]\ndIni=01/02/2025\nclassDuto=7\n",
       "Valor string inválido para TclassDuto: 7"},
  };
  for (const auto& c : kCasosCteIni) {
    SCOPED_TRACE(c.ini);
    EXPECT_EQ(Mensagem(c.ini), c.mensagem);
  }
  TCTe cte;
  LerIni("[ide]\nforPag=9\n", cte);
  EXPECT_EQ(cte.ide.forPag, fpPago);
  // A wagon number that is no integer stops the reading.
  EXPECT_NE(Mensagem("[ide]\nmod=57\n[ferrov]\ntpTraf=0\n[detVag001]\nnVag=A1\n", ve200), "sem erro");
}

TEST(CTeIni, TextoOuArquivo) {
  EXPECT_EQ(Mensagem(""), "String INI informada não é válida.");
  EXPECT_EQ(Mensagem("<CTe></CTe>"), "String INI informada não é válida.");
  EXPECT_EQ(Mensagem("{abc}"), "String INI informada não é válida.");
  EXPECT_EQ(Mensagem(std::string(300, 'a')), "String INI informada não é válida.");
  EXPECT_EQ(Mensagem("/nao/existe/cte.ini"), "Arquivo: /nao/existe/cte.ini não encontrado.");
  qvtest::TTempDir pasta;
  const std::string arquivo = pasta.File("cte.ini");
  qvtest::WriteFile(arquivo, "[ide]\r\nmod=57\r\nnatOp=PRESTA\xC7\xC3O\r\n");  // Windows-1252
  TCTe cte;
  LerIni(arquivo, cte);
  EXPECT_EQ(cte.ide.natOp, "PRESTAÇÃO");
  TCTe escapado;
  LerIni("[ide]\nmod=57\nnatOp=PRESTA\\xC7\\xC3O \\xZZ\n", escapado);
  EXPECT_EQ(escapado.ide.natOp, "PRESTAÇÃO \\xZZ");
}

TEST(CTeIni, ListasESentinelas) {
  TCTe cte;
  LerIni(std::string(kBase) +
          "[PASS001]\nxPass=A\n[PASS002]\nxPass=B\n[PASS004]\nxPass=D\n"
          "[ObsCont001]\nCampo=A\nxCampo=B\nxTexto=T\n"
          "[autXML01]\nCNPJCPF=11.222.333/0001-81\n[autXML02]\nCNPJCPF=FIM\n"
          "[ide]\npRedutor=10\ntpEnteGov=1\n[refDFe001]\nrefDFeAnt=\n[refDFe002]\nrefDFeAnt=X\n"
          "[ICMS00]\nCST=00\nvBC=10\n[ICMS90]\nCST=90\nvBC=20\n"
          "[ICMSUFFim]\nvICMSUFIni=10\n",
      cte);
  EXPECT_EQ(cte.Compl.fluxo.pass.Count(), 2);
  ASSERT_EQ(cte.Compl.ObsCont.Count(), 1);
  EXPECT_EQ(cte.Compl.ObsCont.Items(0).xCampo, "A");
  ASSERT_EQ(cte.autXML.Count(), 1);
  EXPECT_EQ(cte.autXML.Items(0).CNPJCPF, "11222333000181");
  ASSERT_EQ(cte.ide.gCompraGov.refDFe.Count(), 2);
  EXPECT_EQ(cte.ide.gCompraGov.refDFe.Items(0).refDFeAnt, "");
  EXPECT_EQ(cte.imp.ICMS.ICMS00.vBC, rtl::Currency(10));
  EXPECT_EQ(cte.imp.ICMS.ICMS90.vBC, rtl::Currency(20));
  EXPECT_EQ(cte.imp.ICMS.SituTrib, dfe::cst90);
  EXPECT_EQ(cte.imp.ICMSUFFim.vICMSUFIni, rtl::Currency(10));

  TCTe branco;
  LerIni(std::string(kBase) + "[PASS001]\nxPass=   \n[PASS002]\nxPass=B\n", branco);
  EXPECT_EQ(branco.Compl.fluxo.pass.Count(), 0);
}

TEST(CTeIni, GruposPorModeloEChaves) {
  // Model 64: the groups of model 57 are not looked at.
  TCTe gtve;
  LerIni("[ide]\nmod=64\n[infCarga]\nvCarga=10\n[vPrest]\nvTPrest=5\n", gtve);
  EXPECT_EQ(gtve.infCTeNorm.infCarga.vCarga, rtl::Currency(0));
  EXPECT_EQ(gtve.vPrest.vTPrest, rtl::Currency(0));

  // Both modal groups with their gates, whatever modal says; a gate left empty reads nothing.
  TCTe cte;
  LerIni(std::string(kBase) +
          "[Rodo]\nRNTRC=12345678\n[Occ001]\nnOcc=7\n[aereo]\nCL=G\nnMinu=5\n[aquav]\nxNavio=\n"
          "[ferrov]\ntpTraf=1\nidTrem=T1\nchCTeFerroOrigem=X\n[detVag001]\nnVag=1\n",
      cte, ve300);
  EXPECT_EQ(cte.infCTeNorm.rodo.occ.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.aereo.nMinu, 5);
  EXPECT_EQ(cte.infCTeNorm.aquav.xNavio, "");
  EXPECT_EQ(cte.infCTeNorm.ferrov.idTrem, "");
  EXPECT_EQ(cte.infCTeNorm.ferrov.trafMut.chCTeFerroOrigem, "X");
  EXPECT_EQ(cte.infCTeNorm.ferrov.detVag.Count(), 0);
  TCTe semRntrc;
  LerIni(std::string(kBase) + "[Rodo]\ndPrev=01/01/2025\n[Occ001]\nnOcc=7\n[aereo]\nCL=\nnMinu=5\n",
      semRntrc);
  EXPECT_EQ(semRntrc.infCTeNorm.rodo.occ.Count(), 0);
  EXPECT_EQ(semRntrc.infCTeNorm.aereo.nMinu, 0);

  // Previous documents under either section name; a CT-e OS's last vehicle counts.
  TCTe ant;
  LerIni(std::string(kBase) +
          "[emiDocAnt001]\nxNome=E\n[idDocAntPap001001]\nnDoc=1\n[idDocAnt001002]\nnDoc=2\n",
      ant);
  ASSERT_EQ(ant.infCTeNorm.docAnt.emiDocAnt.Count(), 1);
  EXPECT_EQ(ant.infCTeNorm.docAnt.emiDocAnt.Items(0).idDocAnt.Items(0).idDocAntPap.Count(), 2);
  TCTe os;
  LerIni("[ide]\nmod=67\n[RodoOS]\nTAF=123456789012\n[veic001]\nplaca=AAA1111\ntpProp=0\n"
      "[veic002]\nplaca=BBB2222\ntpProp=1\n[infDocRef001]\nchBPe=X\nnDoc=N\n",
      os);
  EXPECT_EQ(os.infCTeNorm.rodoOS.veic.placa, "BBB2222");
  EXPECT_EQ(os.infCTeNorm.rodoOS.veic.prop.tpProp, dfe::tpTACIndependente);
  ASSERT_EQ(os.infCTeNorm.infDocRef.Count(), 1);
  EXPECT_EQ(os.infCTeNorm.infDocRef.Items(0).chBPe, "N");
}

}  // namespace
}  // namespace cte

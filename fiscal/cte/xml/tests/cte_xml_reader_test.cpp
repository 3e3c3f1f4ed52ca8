// The reader on small documents: the frame's recognition and refusals, the choice of the
// groups by document kind, and the group rules (takers, delivery, codes, units, modal groups,
// lists emptied before they are filled).
#include "fiscal/cte/xml/cte_xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace cte {
namespace {

constexpr const char* kChaveReader = "35250111222333000181570010000001231123456780";

std::string Ide(const std::string& extra = "", int mod = 57, int tpCTe = 0) {
  return "<ide><cUF>35</cUF><cCT>12345678</cCT><CFOP>5353</CFOP><natOp>FRETE</natOp><mod>" +
         std::to_string(mod) + "</mod><serie>1</serie><nCT>123</nCT>" +
         "<dhEmi>2025-01-15T10:20:30-03:00</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis>" +
         "<cDV>0</cDV><tpAmb>2</tpAmb><tpCTe>" + std::to_string(tpCTe) + "</tpCTe>" +
         "<verProc>1</verProc><modal>01</modal><tpServ>0</tpServ>" + extra + "</ide>";
}

std::string DocumentoReader(const std::string& grupos, const std::string& ide = Ide(),
                      const std::string& raiz = "CTe") {
  return "<" + raiz + " xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte Id=\"CTe" + kChaveReader +
         "\" versao=\"4.00\">" + ide + grupos + "</infCte></" + raiz + ">";
}

void Ler(TCTe& cte, const std::string& xml) {
  TCTeXmlReader r(&cte);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
}

std::string Erro(TCTe* cte, const std::string& xml) {
  TCTeXmlReader r(cte);
  r.SetArquivo(xml);
  try {
    r.LerXml();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "sem erro";
}

// ---- Frame -----------------------------------------------------------------------------------

TEST(LeitorCTe, RecusasDaMoldura) {
  TCTe cte;
  const std::string prot = "<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb></infProt></protCTe>";
  const struct {
    const char* caso;
    std::string xml;
    const char* erro;
  } kCasos[] = {
      {"cteProc sem CTe", "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\">" + prot + "</cteProc>",
       "Arquivo Xml incorreto."},
      {"raiz de outro nome", "<procCTe><CTe><infCte/></CTe></procCTe>", "Arquivo Xml incorreto."},
      {"sem Id", "<CTe><infCte versao=\"4.00\">" + Ide() + "</infCte></CTe>",
       "Não encontrei o atributo: Id."},
      {"sem versao", "<CTe><infCte Id=\"CTe1\">" + Ide() + "</infCte></CTe>",
       "Não encontrei o atributo: versão."},
      {"arquivo vazio", "", "Arquivo Xml do CTe não carregado."},
      {"ide sem tpAmb", DocumentoReader("", "<ide><tpImp>1</tpImp><tpEmis>1</tpEmis><mod>57</mod><CFOP>1</CFOP><serie>1</serie></ide>"),
       "Valor string inválido para TRUViTipoAmbiente: "},
      {"nota de papel de modelo 02",
       DocumentoReader("<infCTeNorm><infDoc><infNF><mod>02</mod></infNF></infDoc></infCTeNorm>"),
       "Valor string inválido para TpcteModeloNF: 02"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(Erro(&cte, c.xml), c.erro);
  }
  TCTe semVersao;
  Erro(&semVersao, kCasos[3].xml);
  EXPECT_EQ(semVersao.infCTe.Id, "CTe1");  // set before the missing versao was found
  EXPECT_EQ(Erro(nullptr, DocumentoReader("")), "Destino não informado, informe a classe [TCTe] de destino.");
  TCTeXmlReader r(&cte);
  r.SetArquivo("<CTe><infCte");
  EXPECT_THROW(r.LerXml(), dfe::ERUViXmlException);
}

TEST(LeitorCTe, VersaoComVirgulaEProtocoloDoEnvoltorio) {
  TCTe cte;
  std::string xml = DocumentoReader("");
  xml.replace(xml.find("4.00"), 4, " 4,00 ");
  Ler(cte, xml);
  EXPECT_EQ(cte.infCTe.versao, 4);
  EXPECT_EQ(cte.procCTe.nProt, "");

  exemplos::LerFixture("cte_normal_57.xml", cte);
  EXPECT_EQ(cte.procCTe.nProt, "135250000000001");
  EXPECT_EQ(cte.procCTe.cStat, 100);
  EXPECT_EQ(cte.procCTe.dhRecbto, rtl::EncodeDateTime(2025, 1, 15, 10, 21, 1, 0));
  EXPECT_EQ(cte.infCTeSupl.qrCodCTe.rfind("https://", 0), 0u);
  EXPECT_EQ(cte.signature.URI, std::string("#CTe") + kChaveReader);
}

TEST(LeitorCTe, GruposPeloTipoEModelo) {
  // A GTV-e reads origem and never vPrest, even when the file holds it.
  TCTe gtve;
  Ler(gtve, DocumentoReader("<vPrest><vTPrest>9.00</vTPrest></vPrest><origem><xLgr>RUA</xLgr></origem>",
                      Ide("", 64, 4)));
  EXPECT_EQ(gtve.origem.xLgr, "RUA");
  EXPECT_EQ(gtve.vPrest.vTPrest, rtl::Currency());

  // Model 67 with tpCTe 0 is a CT-e OS: its taker stands in infCte.
  TCTe os;
  Ler(os, DocumentoReader("<toma><CNPJ>11444777000161</CNPJ><xNome>T</xNome></toma>", Ide("", 67, 0)));
  EXPECT_EQ(os.toma.CNPJCPF, "11444777000161");
}

// ---- Identification, complement, parties ------------------------------------------------------

TEST(LeitorCTe, TomadoresDaIdentificacao) {
  TCTe cte;
  Ler(cte, DocumentoReader("", Ide("<toma3><toma>1</toma></toma3><toma4><toma>4</toma><CPF>12345678909</CPF>"
                             "<xNome>OUTRO</xNome><enderToma><cPais>1058</cPais></enderToma></toma4>")));
  EXPECT_EQ(cte.ide.toma03.Toma, tmOutros);
  EXPECT_EQ(cte.ide.toma4.CNPJCPF, "12345678909");
  EXPECT_EQ(cte.ide.toma4.enderToma.cPais, 1058);

  TCTe antigo;
  Ler(antigo, DocumentoReader("", Ide("<toma03><toma>3</toma></toma03><indGlobalizado>0</indGlobalizado>")));
  EXPECT_EQ(antigo.ide.toma03.Toma, tmDestinatario);
  EXPECT_EQ(antigo.ide.indGlobalizado, dfe::tiNao);
}

TEST(LeitorCTe, EntregaEObservacoes) {
  TCTe cte;
  Ler(cte, DocumentoReader("<compl><Entrega><comData><tpPer>2</tpPer><dProg>2025-01-20</dProg></comData>"
                     "<noInter><tpHor>4</tpHor><hIni>08:00:00</hIni><hFim>12:30:00</hFim></noInter>"
                     "</Entrega><ObsCont><xTexto>SEM CAMPO</xTexto></ObsCont></compl>"));
  const TEntrega& e = cte.Compl.Entrega;
  EXPECT_EQ(e.TipoData, tdNaData);
  EXPECT_EQ(e.comData.tpPer, tdAteData);
  EXPECT_EQ(e.comData.dProg, rtl::EncodeDate(2025, 1, 20));
  EXPECT_EQ(e.TipoHora, thNoIntervalo);
  EXPECT_EQ(e.noInter.hFim, rtl::EncodeTime(12, 30, 0, 0));
  ASSERT_EQ(cte.Compl.ObsCont.Count(), 1);
  EXPECT_EQ(cte.Compl.ObsCont.Items(0).xCampo, "");
  EXPECT_EQ(cte.Compl.ObsCont.Items(0).xTexto, "SEM CAMPO");

  TCTe soHora;
  Ler(soHora, DocumentoReader("<compl><Entrega><semHora><tpHor>0</tpHor></semHora></Entrega></compl>"));
  EXPECT_EQ(soHora.Compl.Entrega.TipoData, tdNaoInformado);
  EXPECT_EQ(soHora.Compl.Entrega.TipoHora, thSemHorario);
}

TEST(LeitorCTe, CompraGovernamentalEEmitentePessoaFisica) {
  TCTe cte;
  Ler(cte, DocumentoReader("<emit><CPF>12345678909</CPF></emit>",
                     Ide("<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>12.5000</pRedutor>"
                         "<tpOperGov>2</tpOperGov><refDFeAnt>A</refDFeAnt><refDFeAnt>B</refDFeAnt>"
                         "</gCompraGov>")));
  EXPECT_EQ(cte.emit.CNPJ, "12345678909");
  EXPECT_EQ(cte.ide.gCompraGov.tpOperGov, dfe::togRecebimentoPag);
  ASSERT_EQ(cte.ide.gCompraGov.refDFe.Count(), 2);
  EXPECT_EQ(cte.ide.gCompraGov.refDFe.Items(1).refDFeAnt, "B");
}

// ---- Values and taxes ------------------------------------------------------------------------

TEST(LeitorCTe, SituacaoDoICMS) {
  TCTe cte;
  Ler(cte, DocumentoReader("<imp><ICMS><ICMS45><CST>41</CST><vICMSDeson>5.50</vICMSDeson>"
                     "<cBenef>SP000001</cBenef></ICMS45></ICMS></imp>"));
  EXPECT_EQ(cte.imp.ICMS.SituTrib, dfe::cst41);
  EXPECT_EQ(cte.imp.ICMS.ICMS45.vICMSDeson, 5.5);
  EXPECT_EQ(cte.imp.ICMS.ICMS45.cBenef, "SP000001");
  Ler(cte, DocumentoReader("<imp><ICMS><ICMS45><CST>45</CST></ICMS45></ICMS></imp>"));
  EXPECT_EQ(cte.imp.ICMS.SituTrib, dfe::cst41);  // 45 is no situation of its own
  Ler(cte, DocumentoReader("<imp><ICMS><ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN></ICMS></imp>"));
  EXPECT_EQ(cte.imp.ICMS.SituTrib, dfe::cstICMSSN);
  EXPECT_EQ(cte.imp.ICMS.ICMSSN.CST, dfe::cst90);
  Ler(cte, DocumentoReader("<imp><ICMSUFFim><vBCUFFim>10.00</vBCUFFim></ICMSUFFim></imp>"));
  EXPECT_EQ(cte.imp.ICMS.SituTrib, dfe::cstICMSSN);
  EXPECT_EQ(cte.imp.ICMSUFFim.vBCUFFim, rtl::Currency(10));
}

TEST(LeitorCTe, ReformaTributaria) {
  TCTe cte;
  cte.imp.IBSCBS.gIBSCBS.vBC = 7;
  Ler(cte, DocumentoReader("<imp><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib></IBSCBS></imp>"));
  EXPECT_EQ(cte.imp.IBSCBS.CST, dfe::cst000);
  EXPECT_EQ(cte.imp.IBSCBS.indDoacao, dfe::tieNenhum);
  EXPECT_EQ(cte.imp.IBSCBS.gIBSCBS.vBC, 7);  // an absent subgroup keeps its content

  Ler(cte, DocumentoReader("<imp><IBSCBS><CST>000</CST><gIBSCBS><gIBSUF><gDevTrib><pDevTrib>1.0000</pDevTrib>"
                     "<vDevTrib>2.00</vDevTrib></gDevTrib></gIBSUF><gCBS><gDevTrib><pDevTrib>3.0000</pDevTrib>"
                     "<vDevTrib>4.00</vDevTrib></gDevTrib></gCBS></gIBSCBS></IBSCBS></imp>"));
  EXPECT_EQ(cte.imp.IBSCBS.gIBSCBS.gIBSUF.gDevTrib.pDevTrib, 0);
  EXPECT_EQ(cte.imp.IBSCBS.gIBSCBS.gIBSUF.gDevTrib.vDevTrib, 2);
  EXPECT_EQ(cte.imp.IBSCBS.gIBSCBS.gCBS.gDevTrib.pDevTrib, 3);
}

TEST(LeitorCTe, TotalDoSimplificadoSubstitutoEPagamentos) {
  TCTe cte;
  Ler(cte, DocumentoReader("<imp><vTotDFe>5.00</vTotDFe></imp><total><vTotDFe>9.00</vTotDFe></total>",
                     Ide("", 57, 6)));
  EXPECT_EQ(cte.imp.vTotDFe, 5);

  Ler(cte, DocumentoReader("<pgtoVinc><pgto nPag=\" 2 \" idTransacao=\"TX-1\"><tpMeioPgto>17</tpMeioPgto>"
                     "</pgto></pgtoVinc>"));
  ASSERT_EQ(cte.pgtoVinc.pgto.Count(), 1);
  EXPECT_EQ(cte.pgtoVinc.pgto.Items(0).nPag, 2);
  EXPECT_EQ(cte.pgtoVinc.pgto.Items(0).idTransacao, "TX-1");
  EXPECT_THROW(Ler(cte, DocumentoReader("<pgtoVinc><pgto><tpMeioPgto>17</tpMeioPgto></pgto></pgtoVinc>")),
               rtl::EConvertError);
}

TEST(LeitorCTe, ReleituraNaoDuplicaListas) {
  TCTe cte;
  for (int i = 0; i < 5; ++i) cte.vPrest.Comp.New();
  for (int vez = 0; vez < 2; ++vez) {
    exemplos::LerFixture("cte_normal_57.xml", cte);
    exemplos::LerFixture("cteos_67.xml", cte);
  }
  EXPECT_EQ(cte.vPrest.Comp.Count(), 1);  // the CT-e OS's one
  EXPECT_EQ(cte.Compl.ObsCont.Count(), 1);
  EXPECT_EQ(cte.Compl.ObsFisco.Count(), 0);  // the CT-e OS's compl has none
  EXPECT_EQ(cte.Compl.fluxo.pass.Count(), 2);  // and no fluxo at all
  EXPECT_EQ(cte.infCTeNorm.seg.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.infGTVe.Count(), 1);
  EXPECT_EQ(cte.infCTeNorm.infDoc.infNFe.Count(), 1);
}

// ---- Normal-CT-e data, modal groups ----------------------------------------------------------

TEST(LeitorCTe, UnidadesELacresFicamComSeuDocumento) {
  TCTe cte;
  Ler(cte, DocumentoReader(
               "<infCTeNorm><infDoc>"
               "<infNF><mod>01</mod><infUnidTransp><tpUnidTransp>1</tpUnidTransp><infUnidCarga>"
               "<tpUnidCarga>1</tpUnidCarga><lacUnidCarga><nLacre>A</nLacre></lacUnidCarga>"
               "<lacUnidCarga><nLacre>B</nLacre></lacUnidCarga></infUnidCarga></infUnidTransp></infNF>"
               "<infNF><mod>04</mod></infNF><infNFe><chNFe>K</chNFe></infNFe></infDoc>"
               "<docAnt><emiDocAnt><idDocAnt><idDocAntPap><tpDoc>07</tpDoc></idDocAntPap>"
               "<idDocAntEle><chCTe>C</chCTe></idDocAntEle></idDocAnt></emiDocAnt></docAnt>"
               "<infModal><rodo><RNTRC>1</RNTRC></rodo><aereo><nMinu>7</nMinu></aereo></infModal>"
               "</infCTeNorm>"));
  const TInfDoc& doc = cte.infCTeNorm.infDoc;
  ASSERT_EQ(doc.infNF.Count(), 2);
  const TinfUnidCargaCollection& carga = doc.infNF.Items(0).infUnidTransp.Items(0).infUnidCarga;
  ASSERT_EQ(carga.Count(), 1);
  EXPECT_EQ(carga.Items(0).lacUnidCarga.Count(), 2);
  EXPECT_EQ(doc.infNF.Items(1).infUnidTransp.Count(), 0);
  EXPECT_EQ(doc.infNF.Items(1).modelo, moNFProdutor);
  EXPECT_EQ(doc.infNFe.Items(0).chave, "K");
  const TIdDocAntCollectionItem& ant = cte.infCTeNorm.docAnt.emiDocAnt.Items(0).idDocAnt.Items(0);
  EXPECT_EQ(ant.idDocAntPap.Count(), 1);
  EXPECT_EQ(ant.idDocAntEle.Items(0).chCTe, "C");
  EXPECT_EQ(cte.infCTeNorm.rodo.RNTRC, "1");
  EXPECT_EQ(cte.infCTeNorm.aereo.nMinu, 7);
}

TEST(LeitorCTe, ComplementoPorLayout) {
  TCTe cte;
  std::string v3 = DocumentoReader("<infCteComp><chCTe>A</chCTe></infCteComp>", Ide("", 57, 1));
  v3.replace(v3.find("4.00"), 4, "3.00");
  cte.infCteComp10.New().chCTe = "INTOCADO";
  Ler(cte, v3);
  EXPECT_EQ(cte.infCteComp.chave, "A");
  EXPECT_EQ(cte.infCteComp10.Count(), 1);
  Ler(cte, DocumentoReader("<infCteComp><chCTe>A</chCTe></infCteComp><infCteComp><chCTe>B</chCTe></infCteComp>",
                     Ide("", 57, 1)));
  ASSERT_EQ(cte.infCteComp10.Count(), 2);
  EXPECT_EQ(cte.infCteComp10.Items(1).chCTe, "B");
}

TEST(LeitorCTe, GruposModais) {
  TCTe cte;
  cte.infCTeNorm.rodo.moto.New();
  cte.infCTeNorm.multimodal.xSeg = "MANTIDO";
  Ler(cte, DocumentoReader(
               "<infCTeNorm><infModal><rodo><RNTRC>1</RNTRC><lota>1</lota><occ><nOcc>3</nOcc></occ>"
               "<veic><cInt>0042</cInt><tpRod>01</tpRod><tpCar>02</tpCar></veic></rodo>"
               "<aereo><natCarga><cInfManu>01</cInfManu><cInfManu>07</cInfManu><cInfManu>99</cInfManu>"
               "</natCarga></aereo><duto><vTar>1.123456</vTar></duto>"
               "<multimodal><seg><nApol>AP</nApol></seg></multimodal></infModal></infCTeNorm>"));
  const TInfCTeNorm& n = cte.infCTeNorm;
  EXPECT_EQ(n.rodo.lota, ltSim);
  EXPECT_EQ(n.rodo.moto.Count(), 0);
  EXPECT_EQ(n.rodo.veic.Items(0).cInt, "42");
  ASSERT_EQ(n.aereo.natCarga.cinfManu.Count(), 3);
  EXPECT_EQ(n.aereo.natCarga.cinfManu.Items(1).nInfManu, imNR);
  EXPECT_EQ(n.aereo.natCarga.cinfManu.Items(2).nInfManu, imOUTRO);
  EXPECT_EQ(n.duto.classDuto, tcdNenhum);
  EXPECT_EQ(n.duto.tpContratacao, tcNenhum);
  EXPECT_EQ(n.multimodal.nApol, "AP");
  EXPECT_EQ(n.multimodal.xSeg, "MANTIDO");

  EXPECT_EQ(Erro(&cte, DocumentoReader("<infCTeNorm><infModal><duto><classDuto>9</classDuto></duto>"
                                 "</infModal></infCTeNorm>")),
            "Valor string inválido para TclassDuto: 9");
  EXPECT_EQ(Erro(&cte, DocumentoReader("<infCTeNorm><infModal><rodo><veic><tpCar>01</tpCar></veic></rodo>"
                                 "</infModal></infCTeNorm>")),
            "Valor string inválido para TTipoRodado: ");
}

// ---- GTV-e and simplified CT-e ---------------------------------------------------------------

TEST(LeitorCTe, GTVeESimplificado) {
  TCTe gtve;
  exemplos::LerFixture("gtve_64.xml", gtve);
  ASSERT_EQ(gtve.detGTV.infEspecie.Count(), 2);
  EXPECT_EQ(gtve.detGTV.infEspecie.Items(1).tpEspecie, teMoeda);
  EXPECT_EQ(gtve.detGTV.infEspecie.Items(1).vEspecie, 2500.5);

  TCTe simp;
  exemplos::LerFixture("ctesimp_57.xml", simp);
  ASSERT_EQ(simp.det.Count(), 2);
  EXPECT_EQ(simp.det.Items(0).infNFe.Count(), 2);
  const TinfDocAntCollectionItem& ant = simp.det.Items(1).infdocAnt.Items(0);
  EXPECT_EQ(ant.tpPrest, tpParcial);
  EXPECT_EQ(ant.infNFeTranspParcial.Count(), 2);
  EXPECT_EQ(simp.cobr.fat.nFat, "FAT-S");
  EXPECT_EQ(simp.infCTeNorm.cobr.fat.nFat, "");
  EXPECT_EQ(simp.imp.vTotDFe, 515);

  Ler(simp, DocumentoReader("<infModal><ferrov><fluxo>F</fluxo></ferrov></infModal>", Ide("", 57, 5)));
  EXPECT_EQ(simp.infCTeNorm.ferrov.fluxo, "");
}

}  // namespace
}  // namespace cte

// The tax-reform groups reader: presence as the only test, exact codes, the competence
// period, the lists that are emptied and those that are not, and the groups that only the
// other documents' readers call (through a reader of their kind).
#include "fiscal/nfe/xml/dfe_rtc_xml_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/tests/nfe_xml_reader_notas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfe {
namespace {

using notas::Det;
using notas::Erro;
using notas::Ide;
using notas::Ler;
using notas::NFe;
using notas::Onde;

const std::string kICMS =
    "<ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>1.00</vBC></ICMS00></ICMS>";

const TIBSCBS& IBSCBS(const TNFe& n) { return n.Det[0].Imposto.IBSCBS; }

TNFe ComIBSCBS(const std::string& corpo) {
  return Ler(NFe(Ide() + Det(kICMS + "<IBSCBS>" + corpo + "</IBSCBS>")));
}

// A reader of a document whose model holds the groups no NF-e path reads.
class TLeitorOutroDocumento : public TDFeRTCXmlReader {
public:
  bool LerXml() override { return true; }
  using TDFeRTCXmlReader::Ler_gCompraGovReduzido;
  using TDFeRTCXmlReader::Ler_gPagAntecipadoIde;
  using TDFeRTCXmlReader::Ler_gPagAntecipadoProd;
  using TDFeRTCXmlReader::Ler_pgtoVinc;
};

TEST(NFeXmlReaderRTC, AbsentGroupsLeaveTheModelAsCreated) {
  const TNFe semGrupo = Ler(NFe(Ide() + Det(kICMS)));
  EXPECT_EQ(IBSCBS(semGrupo).CST, dfe::cstNenhum);
  EXPECT_TRUE(IBSCBS(semGrupo).cClassTrib.empty());
  EXPECT_EQ(IBSCBS(semGrupo).gIBSCBS.vBC, 0);

  const TNFe semMun = ComIBSCBS(
      "<CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>100.00</vBC><gIBSUF>"
      "<pIBSUF>0.1000</pIBSUF><vIBSUF>0.10</vIBSUF></gIBSUF><vIBS>0.10</vIBS></gIBSCBS>");
  const TgIBSCBS& g = IBSCBS(semMun).gIBSCBS;
  EXPECT_EQ(IBSCBS(semMun).CST, dfe::cst000);
  EXPECT_EQ(IBSCBS(semMun).cClassTrib, "000001");
  EXPECT_DOUBLE_EQ(g.vBC, 100);
  EXPECT_DOUBLE_EQ(g.gIBSUF.pIBSUF, 0.1);
  EXPECT_DOUBLE_EQ(g.vIBS, 0.1);
  EXPECT_EQ(g.gIBSMun.pIBSMun, 0);
  EXPECT_EQ(g.gCBS.pCBS, 0);
}

TEST(NFeXmlReaderRTC, CodesAreExact) {
  EXPECT_EQ(IBSCBS(ComIBSCBS("<CST>830</CST>")).CST, dfe::cst830);
  EXPECT_EQ(IBSCBS(ComIBSCBS("<CST>000</CST><indDoacao>1</indDoacao>")).indDoacao, dfe::tieSim);
  struct Caso {
    const char* corpo;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"<CST>999</CST>",
       "Valor string inválido para TCSTIBSCBS: 999" + Onde("det[1]/imposto/IBSCBS/CST")},
      {"<CST>00</CST>",
       "Valor string inválido para TCSTIBSCBS: 00" + Onde("det[1]/imposto/IBSCBS/CST")},
      {"<gIBSCBS><gCBS><gALCZFMCBS><nProcSuframa>1</nProcSuframa></gALCZFMCBS></gCBS>"
       "</gIBSCBS>",
       "Valor string inválido para TtpALCZFMCBS: "
           + Onde("det[1]/imposto/IBSCBS/gIBSCBS/gCBS/gALCZFMCBS/tpALCZFMCBS")},
      {"<gCredPresOper><cCredPres>14</cCredPres></gCredPresOper>",
       "Valor string inválido para TcCredPres: 14"
           + Onde("det[1]/imposto/IBSCBS/gCredPresOper/cCredPres")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.corpo);
    EXPECT_EQ(Erro(NFe(Ide() + Det(kICMS + "<IBSCBS>" + c.corpo + "</IBSCBS>"))), c.mensagem);
  }
}

TEST(NFeXmlReaderRTC, EveryPresentAlternativeIsRead) {
  const TNFe n = ComIBSCBS(
      "<CST>620</CST><gIBSCBSMono>"
      "<gIBSMonoAdRem><gMonoPadrao><qBCMono>10</qBCMono><adRemIBS>1.1</adRemIBS>"
      "<vIBSMono>11</vIBSMono></gMonoPadrao><gpBioDiferenca><qBCBioComb>3</qBCBioComb>"
      "<vIBSDiferenca>0.3</vIBSDiferenca></gpBioDiferenca></gIBSMonoAdRem>"
      "<gIBSMonoAdValorem><gMonoPadrao><vBCMono>50</vBCMono><vIBSMono>5</vIBSMono></gMonoPadrao>"
      "<gpBioDiferenca><qBCBioComb>9</qBCBioComb></gpBioDiferenca></gIBSMonoAdValorem>"
      "<vTotIBSMonoItem>16</vTotIBSMonoItem></gIBSCBSMono>"
      "<gCredPresOper><vBCCredPres>100</vBCCredPres><cCredPres>01</cCredPres><gIBSCredPres>"
      "<pCredPres>1</pCredPres><vCredPres>1.00</vCredPres><vCredPresCondSus>2.00"
      "</vCredPresCondSus></gIBSCredPres></gCredPresOper>"
      "<gCredPresIBSZFM><competApur>2026-03</competApur><tpCredPresIBSZFM>2</tpCredPresIBSZFM>"
      "<vCredPresIBSZFM>4.00</vCredPresIBSZFM></gCredPresIBSZFM>");
  const TgIBSCBSMono& mono = IBSCBS(n).gIBSCBSMono;
  EXPECT_DOUBLE_EQ(mono.gIBSMonoAdRem.gMonoPadrao.adRemIBS, 1.1);
  EXPECT_DOUBLE_EQ(mono.gIBSMonoAdRem.gpBioDiferenca.vIBSDiferenca, 0.3);
  EXPECT_DOUBLE_EQ(mono.gIBSMonoAdValorem.gMonoPadrao.vBCMono, 50);
  // Only the ad-rem containers read their biofuel difference.
  EXPECT_EQ(mono.gIBSMonoAdValorem.gpBioDiferenca.qBCBioComb, 0);
  EXPECT_DOUBLE_EQ(mono.vTotIBSMonoItem, 16);
  const TgCredPresOper& oper = IBSCBS(n).gCredPresOper;
  EXPECT_EQ(oper.cCredPres, dfe::cp01);
  EXPECT_DOUBLE_EQ(oper.gIBSCredPres.vCredPres, 1);
  EXPECT_DOUBLE_EQ(oper.gIBSCredPres.vCredPresCondSus, 2);
  const TCredPresIBSZFM& zfm = IBSCBS(n).gCredPresIBSZFM;
  EXPECT_EQ(zfm.competApur, rtl::EncodeDate(2026, 3, 1));
  EXPECT_EQ(zfm.tpCredPresIBSZFM, dfe::tcpBensCapital);
  EXPECT_DOUBLE_EQ(zfm.vCredPresIBSZFM, 4);
}

// The layout's single-phase groups join IBS and CBS; each half lands in its container, the
// quantity in both, and every group read is marked as present.
TEST(NFeXmlReaderRTC, SinglePhaseOfTheLayoutFillsBothHalves) {
  const TNFe n = ComIBSCBS(
      "<CST>620</CST><cClassTrib>620001</cClassTrib><gIBSCBSMono><gMonoPadrao><qBCMono>10"
      "</qBCMono><adRemIBS>1.1</adRemIBS><adRemCBS>2.2</adRemCBS><vIBSMono>11</vIBSMono>"
      "<vCBSMono>22</vCBSMono></gMonoPadrao><gMonoRet><qBCMonoRet>3</qBCMonoRet><adRemIBSRet>"
      "0.5</adRemIBSRet><vIBSMonoRet>1.5</vIBSMonoRet><adRemCBSRet>0.7</adRemCBSRet>"
      "<vCBSMonoRet>2.1</vCBSMonoRet></gMonoRet><gMonoDif><pDifIBS>0</pDifIBS><vIBSMonoDif>0"
      "</vIBSMonoDif><pDifCBS>0</pDifCBS><vCBSMonoDif>0</vCBSMonoDif></gMonoDif>"
      "<vTotIBSMonoItem>11</vTotIBSMonoItem><vTotCBSMonoItem>22</vTotCBSMonoItem>"
      "</gIBSCBSMono>");
  const TgIBSCBSMono& m = IBSCBS(n).gIBSCBSMono;
  EXPECT_TRUE(m.Informado);
  EXPECT_DOUBLE_EQ(m.gIBSMonoAdRem.gMonoPadrao.qBCMono, 10);
  EXPECT_DOUBLE_EQ(m.gCBSMonoAdRem.gMonoPadrao.qBCMono, 10);
  EXPECT_DOUBLE_EQ(m.gCBSMonoAdRem.gMonoPadrao.adRemCBS, 2.2);
  EXPECT_DOUBLE_EQ(m.gCBSMonoAdRem.gMonoPadrao.vCBSMono, 22);
  EXPECT_DOUBLE_EQ(m.gIBSMonoAdRem.gMonoRet.adRemIBSRet, 0.5);
  EXPECT_DOUBLE_EQ(m.gCBSMonoAdRem.gMonoRet.qBCMonoRet, 3);
  EXPECT_DOUBLE_EQ(m.gCBSMonoAdRem.gMonoRet.vCBSMonoRet, 2.1);
  EXPECT_TRUE(m.gIBSMonoAdRem.gMonoDif.Informado);
  EXPECT_TRUE(m.gCBSMonoAdRem.gMonoDif.Informado);
  EXPECT_FALSE(m.gIBSMonoAdRem.gMonoReten.Informado);
  EXPECT_DOUBLE_EQ(m.vTotCBSMonoItem, 22);
}

TEST(NFeXmlReaderRTC, CompetencePeriodMustBeAYearAndMonth) {
  EXPECT_EQ(IBSCBS(ComIBSCBS("<gAjusteCompet><competApur>2026-03</competApur><vIBS>5</vIBS>"
                             "</gAjusteCompet>"))
                .gAjusteCompet.competApur,
            rtl::EncodeDate(2026, 3, 1));
  for (const char* corpo : {"<competApur>2026-13</competApur>", "<competApur>MAR/26</competApur>",
                            ""}) {
    SCOPED_TRACE(corpo);
    EXPECT_THROW(ComIBSCBS(std::string("<gAjusteCompet>") + corpo + "</gAjusteCompet>"),
                 rtl::EConvertError);
  }
}

TEST(NFeXmlReaderRTC, SelectiveTaxReferencedDocumentAndTotals) {
  const TNFe n = Ler(NFe(
      Ide() +
      Det(kICMS + "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>10</vBCIS>"
                  "<pIS>1.5</pIS><pISEspec>0.25</pISEspec><uTrib>UN</uTrib><qTrib>2</qTrib>"
                  "<vIS>0.15</vIS></IS>",
          "", "<DFeReferenciado><chaveAcesso>123</chaveAcesso><nItem>3</nItem></DFeReferenciado>") +
      "<total><ISTot><vIS>0.15</vIS></ISTot><IBSCBSTot><vBCIBSCBS>10</vBCIBSCBS><gIBS><gIBSUF>"
      "<vDif>1</vDif><vIBSUF>2</vIBSUF></gIBSUF><gIBSMun><vIBSMun>3</vIBSMun></gIBSMun><vIBS>5"
      "</vIBS></gIBS><gCBS><vCBS>7</vCBS></gCBS><gMono><vIBSMonoRet>8</vIBSMonoRet></gMono>"
      "<gEstornoCred><vCBSEstCred>9</vCBSEstCred></gEstornoCred></IBSCBSTot>"
      "<vNFTot>15.15</vNFTot></total>"));
  const TgIS& is = n.Det[0].Imposto.ISel;
  EXPECT_EQ(is.CSTIS, "000");
  EXPECT_DOUBLE_EQ(is.pIS, 1.5);
  EXPECT_DOUBLE_EQ(is.pISEspec, 0.25);
  EXPECT_TRUE(is.Informado);
  EXPECT_EQ(is.uTrib, "UN");
  EXPECT_DOUBLE_EQ(is.vIS, 0.15);
  // The key is not checked.
  EXPECT_EQ(n.Det[0].DFeReferenciado->chaveAcesso, "123");
  EXPECT_EQ(n.Det[0].DFeReferenciado->nItem, 3);
  const TTotal& t = n.Total;
  EXPECT_DOUBLE_EQ(t.ISTot.vIS, 0.15);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->vBCIBSCBS, 10);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gIBS.gIBSUFTot.vDif, 1);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gIBS.gIBSUFTot.vIBSUF, 2);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gIBS.gIBSMunTot.vIBSMun, 3);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gIBS.vIBS, 5);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gCBS.vCBS, 7);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gMono.vIBSMonoRet, 8);
  EXPECT_DOUBLE_EQ(t.IBSCBSTot->gEstornoCred.vCBSEstCred, 9);
  EXPECT_DOUBLE_EQ(t.vNFTot, 15.15);
}

TEST(NFeXmlReaderRTC, GovernmentPurchaseKeysOnceAdvancePaymentKeysAppended) {
  const std::string xml = NFe(Ide(
      "<gCompraGov><tpEnteGov>4</tpEnteGov><pRedutor>10.0000</pRedutor><tpOperGov>1</tpOperGov>"
      "<refDFeAnt>A</refDFeAnt><refDFeAnt>B</refDFeAnt></gCompraGov>"
      "<gPagAntecipado><refNFe>K1</refNFe><refNFe>K2</refNFe></gPagAntecipado>"));
  TNFe n;
  notas::LerEm(n, xml);
  notas::LerEm(n, xml);
  const TgCompraGov& gov = n.Ide.gCompraGov;
  EXPECT_EQ(gov.tpEnteGov, dfe::tcgMunicipios);
  EXPECT_DOUBLE_EQ(gov.pRedutor, 10);
  EXPECT_EQ(gov.tpOperGov, dfe::togFornecimento);
  ASSERT_EQ(gov.refDFeAnt.Count(), 2);
  EXPECT_EQ(gov.refDFeAnt[1].refDFeChave, "B");
  ASSERT_EQ(n.Ide.gPagAntecipado.refNFe.Count(), 4);
  EXPECT_EQ(n.Ide.gPagAntecipado.refNFe[2].refDFEChave, "K1");
}

TEST(NFeXmlReaderRTC, GroupsOfTheOtherDocuments) {
  TLeitorOutroDocumento leitor;
  dfe::TRUViXmlDocument doc;
  auto raiz = [&doc](const std::string& xml) {
    doc.LoadFromXml(xml);
    return doc.Root();
  };

  TgPagAntecipadoProd prod;
  leitor.Ler_gPagAntecipadoProd(
      raiz("<gPagAntecipado xmlns:p=\"urn:x\"><p:chDFePagAnt>K9</p:chDFePagAnt>"
           "<nItemPagAnt>2</nItemPagAnt></gPagAntecipado>"),
      prod);
  EXPECT_EQ(prod.chDFePagAnt, "K9");
  EXPECT_EQ(prod.nItemPagAnt, 2);

  TgPagAntecipado ide;
  const std::string pagAnt = "<gPagAntecipado><chDFePagAnt>K1</chDFePagAnt></gPagAntecipado>";
  leitor.Ler_gPagAntecipadoIde(raiz(pagAnt), ide);
  leitor.Ler_gPagAntecipadoIde(raiz(pagAnt), ide);
  EXPECT_EQ(ide.refNFe.Count(), 2);

  TgCompraGovReduzido gov;
  const std::string compra =
      "<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>5</pRedutor><tpOperGov>2</tpOperGov>"
      "<refDFeAnt>A</refDFeAnt></gCompraGov>";
  leitor.Ler_gCompraGovReduzido(raiz(compra), gov);
  leitor.Ler_gCompraGovReduzido(raiz(compra), gov);
  ASSERT_EQ(gov.refDFe.Count(), 1);
  EXPECT_EQ(gov.refDFe[0].refDFeAnt, "A");
  EXPECT_EQ(gov.tpOperGov, dfe::togRecebimentoPag);

  TpgtoVinc vinc;
  leitor.Ler_pgtoVinc(raiz("<pgtoVinc><pgto nPag=\"1\" idTransacao=\" T1 \"><tpMeioPgto>17"
                           "</tpMeioPgto><CNPJReceb>11222333000181</CNPJReceb></pgto><pgto "
                           "nPag=\"2\"/></pgtoVinc>"),
                      vinc);
  ASSERT_EQ(vinc.pgto.Count(), 2);
  EXPECT_EQ(vinc.pgto[0].nPag, 1);
  EXPECT_EQ(vinc.pgto[0].idTransacao, "T1");
  EXPECT_EQ(vinc.pgto[0].tpMeioPgto, "17");
  EXPECT_TRUE(vinc.pgto[1].idTransacao.empty());
  EXPECT_THROW(leitor.Ler_pgtoVinc(raiz("<pgtoVinc><pgto nPag=\"um\"/></pgtoVinc>"), vinc),
               rtl::EConvertError);
  EXPECT_THROW(leitor.Ler_pgtoVinc(raiz("<pgtoVinc><pgto/></pgtoVinc>"), vinc),
               rtl::EConvertError);
}

}  // namespace
}  // namespace nfe

#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"

// Expected texts follow the layout's totals group: element order, amounts with two decimals
// (the single-phase quantities included), which rows each layout version carries.

namespace nfe {
namespace {

using exemplos::Filhos;
using exemplos::XmlDe;

// A note whose totals are all zero.
TNFe NotaZerada(double versao) {
  TNFe n = exemplos::NotaUmItem(versao);
  n.Total = TTotal{};
  return n;
}

TEST(NFeXmlWriterTotal, TotaisZeradosPorVersao) {
  struct {
    double versao;
    std::vector<std::string> icmsTot;
  } casos[] = {
      {4.00, {"vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet",
              "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI", "vIPIDevol", "vPIS", "vCOFINS",
              "vOutro", "vNF"}},
      {3.10, {"vBC", "vICMS", "vICMSDeson", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc",
              "vII", "vIPI", "vPIS", "vCOFINS", "vOutro", "vNF"}},
      {2.00, {"vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI",
              "vPIS", "vCOFINS", "vOutro", "vNF"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    TNFe n = NotaZerada(c.versao);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Filhos(exemplos::Caminho(w, {"infNFe", "total"})),
              (std::vector<std::string>{"ICMSTot"}));
    const dfe::TRUViXmlNode* tot = exemplos::Caminho(w, {"infNFe", "total", "ICMSTot"});
    EXPECT_EQ(Filhos(tot), c.icmsTot);
    for (const dfe::TRUViXmlNode& f : tot->Childrens()) EXPECT_EQ(f.Content(), "0.00") << f.Name();
  }
}

TEST(NFeXmlWriterTotal, LinhasOpcionaisDoICMSTotSoComValor) {
  TNFe n = NotaZerada(4.00);
  TICMSTot& t = n.Total.ICMSTot;
  t.vBC = 100;
  t.vICMS = 18;
  t.vFCPUFDest = 2;
  t.vICMSUFDest = 8;
  t.qBCMono = 1000.5;
  t.vICMSMono = 1234.5;
  t.qBCMonoRet = 10;
  t.vICMSMonoRet = 1.25;
  t.vProd = 100;
  t.vNF = 100;
  t.vTotTrib = 31.45;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "total", "ICMSTot"}),
            "<ICMSTot><vBC>100.00</vBC><vICMS>18.00</vICMS><vICMSDeson>0.00</vICMSDeson>"
            "<vFCPUFDest>2.00</vFCPUFDest><vICMSUFDest>8.00</vICMSUFDest><vFCP>0.00</vFCP>"
            "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet>"
            "<qBCMono>1000.50</qBCMono><vICMSMono>1234.50</vICMSMono><qBCMonoRet>10.00"
            "</qBCMonoRet><vICMSMonoRet>1.25</vICMSMonoRet><vProd>100.00</vProd>"
            "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII>"
            "<vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>"
            "<vOutro>0.00</vOutro><vNF>100.00</vNF><vTotTrib>31.45</vTotTrib></ICMSTot>");
}

TEST(NFeXmlWriterTotal, TotalDosServicos) {
  struct {
    const char* nome;
    std::function<void(TISSQNtot&)> ajuste;
    const char* esperado;
  } casos[] = {
      {"so deducao: ausente", [](TISSQNtot& s) { s.vDeducao = 5; }, ""},
      {"servico sem regime especial",
       [](TISSQNtot& s) {
         s.vServ = 200;
         s.vISSRet = 3;
         s.dCompet = rtl::EncodeDate(2024, 5, 10);
         s.cRegTrib = dfe::RTISSNenhum;
       },
       "<ISSQNtot><vServ>200.00</vServ><dCompet>2024-05-10</dCompet><vISSRet>3.00</vISSRet>"
       "</ISSQNtot>"},
      {"MEI, competencia nao informada",
       [](TISSQNtot& s) {
         s.vServ = 200;
         s.vBC = 200;
         s.vISS = 10;
         s.vPIS = 1.3;
         s.vCOFINS = 6;
         s.vDeducao = 1;
         s.vOutro = 2;
         s.vDescIncond = 3;
         s.vDescCond = 4;
         s.cRegTrib = dfe::RTISSMEI;
       },
       "<ISSQNtot><vServ>200.00</vServ><vBC>200.00</vBC><vISS>10.00</vISS><vPIS>1.30</vPIS>"
       "<vCOFINS>6.00</vCOFINS><vDeducao>1.00</vDeducao><vOutro>2.00</vOutro>"
       "<vDescIncond>3.00</vDescIncond><vDescCond>4.00</vDescCond><cRegTrib>5</cRegTrib>"
       "</ISSQNtot>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = NotaZerada(4.00);
    c.ajuste(*n.Total.ISSQNtot);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "total", "ISSQNtot"}), c.esperado);
  }

  TNFe n = NotaZerada(3.00);  // the competence date and what follows came with 3.10
  n.Total.ISSQNtot->vServ = 200;
  n.Total.ISSQNtot->vDeducao = 1;
  n.Total.ISSQNtot->cRegTrib = dfe::RTISSMEI;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "total", "ISSQNtot"}),
            "<ISSQNtot><vServ>200.00</vServ></ISSQNtot>");
}

TEST(NFeXmlWriterTotal, CompetenciaNaoInformadaDaAlerta) {
  TNFe n = NotaZerada(4.00);
  n.Total.ISSQNtot->vServ = 200;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_THAT(exemplos::Alertas(w),
              testing::Contains("TAG:<total><ISSQNtot> ID:W22a/dCompet(Data da Prestação do Serviço) - "
                                "Nenhum valor informado."));
}

TEST(NFeXmlWriterTotal, RetencoesSoAsInformadas) {
  TNFe n = NotaZerada(4.00);
  n.Total.retTrib->vIRRF = 15;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "total", "retTrib"}), "<retTrib><vIRRF>15.00</vIRRF></retTrib>");

  *n.Total.retTrib = TretTrib{1, 2, 3, 4, 5, 6, 7};
  TNFeXmlWriter todos(n);
  todos.GerarXml();
  EXPECT_EQ(XmlDe(todos, {"infNFe", "total", "retTrib"}),
            "<retTrib><vRetPIS>1.00</vRetPIS><vRetCOFINS>2.00</vRetCOFINS><vRetCSLL>3.00"
            "</vRetCSLL><vBCIRRF>4.00</vBCIRRF><vIRRF>5.00</vIRRF><vBCRetPrev>6.00</vBCRetPrev>"
            "<vRetPrev>7.00</vRetPrev></retTrib>");
}

TEST(NFeXmlWriterTotal, TotalComImpostosPorForaFechaOGrupo) {
  TNFe n = exemplos::NotaIBSCBS();
  n.Total.ISSQNtot->vServ = 10;
  n.Total.retTrib->vRetPIS = 1;
  n.Total.vNFTot = 302.49;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Filhos(exemplos::Caminho(w, {"infNFe", "total"})),
            (std::vector<std::string>{"ICMSTot", "ISSQNtot", "retTrib", "IBSCBSTot", "vNFTot"}));
  EXPECT_EQ(exemplos::Texto(w, {"infNFe", "total", "vNFTot"}), "302.49");
}

}  // namespace
}  // namespace nfe

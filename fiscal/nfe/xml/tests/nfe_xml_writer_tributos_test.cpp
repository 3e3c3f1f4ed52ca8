#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

// Expected texts follow the layout's item-tax groups: element order, amounts with two
// decimals, rates with four from layout 3.10 (two before), quantities and unit values with
// four; alerts in the writer's default format.

namespace nfe {
namespace {

using exemplos::XmlDe;
using testing::Contains;
using testing::Not;

using TAjusteWriterTributos = std::function<void(TNFe&, TNFeXmlWriterOptions&)>;

struct TCasoGrupo {
  const char* nome;
  TAjusteWriterTributos ajuste;
  std::string esperado;  // the group's XML; "" when it must be absent
};

// Writes NotaUmItem (ICMS 00, PIS and COFINS 01) of layout `versao` after the case's
// changes and compares the group at `caminho` below the first det.
void ConferirGrupo(const TCasoGrupo& c, std::initializer_list<std::string_view> caminho,
                   double versao = 4.00) {
  SCOPED_TRACE(c.nome);
  TNFe n = exemplos::NotaUmItem(versao);
  TNFeXmlWriter w(n);
  c.ajuste(n, w.Opcoes());
  w.GerarXml();
  const dfe::TRUViXmlNode* no = exemplos::Caminho(w, {"infNFe", "det"});
  for (std::string_view nome : caminho)
    if (no) no = no->Childrens().Find(std::string(nome));
  EXPECT_EQ(no ? no->OuterXml() : std::string(), c.esperado);
}

TIPI& IPIWriterTributos(TNFe& n) { return *n.Det.Items(0).Imposto.IPI; }

TEST(NFeXmlWriterIPI, GrupoPelaSituacaoEPelosValores) {
  const TCasoGrupo casos[] = {
      {"CST 00 sem enquadramento nem valores: ausente", [](TNFe&, TNFeXmlWriterOptions&) {}, ""},
      {"tributado pela aliquota, enquadramento 999 por falta",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         IPIWriterTributos(n).CST = ipi50;
         IPIWriterTributos(n).vBC = 21;
         IPIWriterTributos(n).pIPI = 10;
         IPIWriterTributos(n).vIPI = 2.1;
       },
       "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>21.00</vBC><pIPI>10.0000</pIPI>"
       "<vIPI>2.10</vIPI></IPITrib></IPI>"},
      {"tributado por unidade",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         IPIWriterTributos(n).CST = ipi99;
         IPIWriterTributos(n).cEnq = "001";
         IPIWriterTributos(n).qUnid = 2;
         IPIWriterTributos(n).vUnid = 0.75;
         IPIWriterTributos(n).vIPI = 1.5;
       },
       "<IPI><cEnq>001</cEnq><IPITrib><CST>99</CST><qUnid>2.0000</qUnid><vUnid>0.7500</vUnid>"
       "<vIPI>1.50</vIPI></IPITrib></IPI>"},
      {"nao tributado com a opcao ligada",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         IPIWriterTributos(n).CST = ipi52;
         IPIWriterTributos(n).cEnq = "301";
       },
       "<IPI><cEnq>301</cEnq><IPINT><CST>52</CST></IPINT></IPI>"},
      {"nao tributado com a opcao desligada: ausente",
       [](TNFe& n, TNFeXmlWriterOptions& o) {
         IPIWriterTributos(n).CST = ipi52;
         IPIWriterTributos(n).cEnq = "301";
         o.GerarTagIPIparaNaoTributado = false;
       },
       ""},
      {"NFC-e nunca",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.modelo = 65;
         IPIWriterTributos(n).vIPI = 1;
       },
       ""},
      {"DANFE simplificado tipo 2 nunca",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.tpImp = dfe::tiSimplificadoTipo2;
         IPIWriterTributos(n).vIPI = 1;
       },
       ""},
      {"clEnq so antes da 4.00; produtor e selo",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         IPIWriterTributos(n).clEnq = "00001";
         IPIWriterTributos(n).CNPJProd = exemplos::kCNPJDestinatario;
         IPIWriterTributos(n).cSelo = "SELO-1";
         IPIWriterTributos(n).qSelo = 3;
         IPIWriterTributos(n).CST = ipi02;
       },
       "<IPI><CNPJProd>11444777000161</CNPJProd><cSelo>SELO-1</cSelo><qSelo>3</qSelo>"
       "<cEnq>999</cEnq><IPINT><CST>02</CST></IPINT></IPI>"},
  };
  for (const TCasoGrupo& c : casos) ConferirGrupo(c, {"imposto", "IPI"});
}

TEST(NFeXmlWriterIPI, VersoesAntigas) {
  auto ajuste = [](TNFe& n, TNFeXmlWriterOptions&) {
    IPIWriterTributos(n).clEnq = "00001";
    IPIWriterTributos(n).vBC = 100;
    IPIWriterTributos(n).pIPI = 5;
    IPIWriterTributos(n).vIPI = 5;
  };
  ConferirGrupo({"3.10: clEnq e aliquota de quatro casas", ajuste,
                 "<IPI><clEnq>00001</clEnq><cEnq>999</cEnq><IPITrib><CST>00</CST>"
                 "<vBC>100.00</vBC><pIPI>5.0000</pIPI><vIPI>5.00</vIPI></IPITrib></IPI>"},
                {"imposto", "IPI"}, 3.10);
  ConferirGrupo({"3.00: aliquota de duas casas", ajuste,
                 "<IPI><clEnq>00001</clEnq><cEnq>999</cEnq><IPITrib><CST>00</CST>"
                 "<vBC>100.00</vBC><pIPI>5.00</pIPI><vIPI>5.00</vIPI></IPITrib></IPI>"},
                {"imposto", "IPI"}, 3.00);
}

TEST(NFeXmlWriterIPI, OpcaoDeixaForaSoAsSituacoesNaoTributadas) {
  struct {
    TpcnCstIpi cst;
    bool escrito;
  } casos[] = {
      {ipi00, true},  {ipi49, true},  {ipi50, true},  {ipi99, true},  {ipi01, false},
      {ipi02, false}, {ipi03, false}, {ipi04, false}, {ipi05, false}, {ipi51, false},
      {ipi52, false}, {ipi53, false}, {ipi54, false}, {ipi55, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(CstIpiToStr(c.cst));
    TNFe n = exemplos::NotaUmItem();
    IPIWriterTributos(n).CST = c.cst;
    IPIWriterTributos(n).cEnq = "999";
    TNFeXmlWriter w(n);
    w.Opcoes().GerarTagIPIparaNaoTributado = false;
    w.GerarXml();
    EXPECT_EQ(exemplos::Caminho(w, {"infNFe", "det", "imposto", "IPI"}) != nullptr, c.escrito);
  }
}

TEST(NFeXmlWriterIPI, EnquadramentoVazioFicaNoModeloComo999) {
  TNFe n = exemplos::NotaUmItem();
  IPIWriterTributos(n).vIPI = 3;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(IPIWriterTributos(n).cEnq, "999");
}

TEST(NFeXmlWriterIPI, AliquotaComUnidadeDaAlertaEFicaPorUnidade) {
  TNFe n = exemplos::NotaUmItem();
  IPIWriterTributos(n).vBC = 21;
  IPIWriterTributos(n).pIPI = 10;
  IPIWriterTributos(n).qUnid = 2;
  IPIWriterTributos(n).vUnid = 1.05;
  IPIWriterTributos(n).vIPI = 2.1;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "det", "imposto", "IPI", "IPITrib"}),
            "<IPITrib><CST>00</CST><qUnid>2.0000</qUnid><vUnid>1.0500</vUnid><vIPI>2.10</vIPI>"
            "</IPITrib>");
  EXPECT_THAT(exemplos::Alertas(w),
              Contains("TAG:<det nItem=\"1\"><imposto><IPI><IPITrib> ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> "
                       "não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>."));
}

TEST(NFeXmlWriterII, ImportacaoSempreOutrasSoComValor) {
  const TCasoGrupo casos[] = {
      {"CFOP de importacao com zeros",
       [](TNFe& n, TNFeXmlWriterOptions&) { n.Det.Items(0).Prod.CFOP = "3102"; },
       "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>"},
      {"CFOP interno com zeros: ausente", [](TNFe&, TNFeXmlWriterOptions&) {}, ""},
      {"CFOP interno com IOF",
       [](TNFe& n, TNFeXmlWriterOptions&) { n.Det.Items(0).Imposto.II.vIOF = 0.38; },
       "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.38</vIOF></II>"},
  };
  for (const TCasoGrupo& c : casos) ConferirGrupo(c, {"imposto", "II"});
}

TPIS& PISWriterTributos(TNFe& n) { return n.Det.Items(0).Imposto.PIS; }
TCOFINS& COFINSWriterTributos(TNFe& n) { return n.Det.Items(0).Imposto.COFINS; }

TEST(NFeXmlWriterPISCOFINS, FilhoPelaSituacao) {
  auto zerar = [](TNFe& n, dfe::TCSTPis pis, dfe::TCSTCofins cofins) {
    PISWriterTributos(n) = TPIS{};
    PISWriterTributos(n).CST = pis;
    COFINSWriterTributos(n) = TCOFINS{};
    COFINSWriterTributos(n).CST = cofins;
  };
  const TCasoGrupo pis[] = {
      {"NF-e 01 com zeros: PISAliq zerado",
       [=](TNFe& n, TNFeXmlWriterOptions&) { zerar(n, dfe::pis01, dfe::cof01); },
       "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS>"
       "</PISAliq></PIS>"},
      {"NFC-e 01 com zeros: ausente",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.modelo = 65;
         zerar(n, dfe::pis01, dfe::cof01);
       },
       ""},
      {"NFC-e 07 com zeros: PISNT",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.modelo = 65;
         zerar(n, dfe::pis07, dfe::cof07);
       },
       "<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
      {"NFC-e 49 com zeros: PISOutr zerado",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.modelo = 65;
         zerar(n, dfe::pis49, dfe::cof49);
       },
       "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS>"
       "</PISOutr></PIS>"},
      {"03 por quantidade",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         zerar(n, dfe::pis03, dfe::cof03);
         PISWriterTributos(n).qBCProd = 2;
         PISWriterTributos(n).vAliqProd = 0.1234;
         PISWriterTributos(n).vPIS = 0.25;
       },
       "<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1234</vAliqProd>"
       "<vPIS>0.25</vPIS></PISQtde></PIS>"},
      {"99 so com quantidade: PISOutr por quantidade",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         zerar(n, dfe::pis99, dfe::cof99);
         PISWriterTributos(n).qBCProd = 10;
         PISWriterTributos(n).vAliqProd = 0.5;
         PISWriterTributos(n).vPIS = 5;
       },
       "<PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
       "<vPIS>5.00</vPIS></PISOutr></PIS>"},
  };
  for (const TCasoGrupo& c : pis) ConferirGrupo(c, {"imposto", "PIS"});

  const TCasoGrupo cofins[] = {
      {"NotaUmItem: COFINSAliq", [](TNFe&, TNFeXmlWriterOptions&) {},
       "<COFINS><COFINSAliq><CST>01</CST><vBC>21.00</vBC><pCOFINS>7.6000</pCOFINS>"
       "<vCOFINS>1.60</vCOFINS></COFINSAliq></COFINS>"},
      {"NFC-e 01 com zeros: ausente",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.modelo = 65;
         zerar(n, dfe::pis01, dfe::cof01);
       },
       ""},
      {"NFC-e 99 com zeros: COFINSOutr zerado",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         n.Ide.modelo = 65;
         zerar(n, dfe::pis99, dfe::cof99);
       },
       "<COFINS><COFINSOutr><CST>99</CST><vBC>0.00</vBC><pCOFINS>0.0000</pCOFINS>"
       "<vCOFINS>0.00</vCOFINS></COFINSOutr></COFINS>"},
      {"06: COFINSNT",
       [=](TNFe& n, TNFeXmlWriterOptions&) { zerar(n, dfe::pis06, dfe::cof06); },
       "<COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>"},
      {"03 por quantidade",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         zerar(n, dfe::pis03, dfe::cof03);
         COFINSWriterTributos(n).qBCProd = 2;
         COFINSWriterTributos(n).vAliqProd = 0.5;
         COFINSWriterTributos(n).vCOFINS = 1;
       },
       "<COFINS><COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
       "<vCOFINS>1.00</vCOFINS></COFINSQtde></COFINS>"},
  };
  for (const TCasoGrupo& c : cofins) ConferirGrupo(c, {"imposto", "COFINS"});
}

TEST(NFeXmlWriterPISCOFINS, OutrasComAliquotaEQuantidadeDaoAlertaEFicamPorQuantidade) {
  TNFe n = exemplos::NotaUmItem();
  PISWriterTributos(n).CST = dfe::pis99;
  PISWriterTributos(n).qBCProd = 1;
  PISWriterTributos(n).vAliqProd = 1;
  COFINSWriterTributos(n).CST = dfe::cof99;
  COFINSWriterTributos(n).qBCProd = 1;
  COFINSWriterTributos(n).vAliqProd = 2;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(exemplos::Filhos(exemplos::Caminho(w, {"infNFe", "det", "imposto", "PIS", "PISOutr"})),
            (std::vector<std::string>{"CST", "qBCProd", "vAliqProd", "vPIS"}));
  EXPECT_EQ(
      exemplos::Filhos(exemplos::Caminho(w, {"infNFe", "det", "imposto", "COFINS", "COFINSOutr"})),
      (std::vector<std::string>{"CST", "qBCProd", "vAliqProd", "vCOFINS"}));
  const std::vector<std::string> alertas = exemplos::Alertas(w);
  EXPECT_THAT(alertas,
              Contains("TAG:<det nItem=\"1\"><imposto><PIS><PISOutr> ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> "
                       "e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                       "<vAliqProd>."));
  EXPECT_THAT(alertas,
              Contains("TAG:<det nItem=\"1\"><imposto><COFINS><COFINSOutr> ID:S05/COFINSOutr(Grupo PIS outras operações) - As TAG "
                       "<vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG "
                       "<qBCProd> e <vAliqProd>."));
}

TEST(NFeXmlWriterPISCOFINSST, FormaPelosValoresEIndicadorDaSoma) {
  auto st = *[](TNFe& n) -> TPISST& { return *n.Det.Items(0).Imposto.PISST; };
  auto cofst = *[](TNFe& n) -> TCOFINSST& { return *n.Det.Items(0).Imposto.COFINSST; };
  const TCasoGrupo pisst[] = {
      {"sem valores: ausente", [](TNFe&, TNFeXmlWriterOptions&) {}, ""},
      {"aliquota sem indicador",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         st(n).vBc = 100;
         st(n).pPis = 1.65;
         st(n).vPIS = 1.65;
       },
       "<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISST>"},
      {"quantidade com indicador",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         st(n).qBCProd = 3;
         st(n).vAliqProd = 0.2;
         st(n).vPIS = 0.6;
         st(n).indSomaPISST = ispPISSTCompoe;
       },
       "<PISST><qBCProd>3.0000</qBCProd><vAliqProd>0.2000</vAliqProd><vPIS>0.60</vPIS>"
       "<indSomaPISST>1</indSomaPISST></PISST>"},
  };
  for (const TCasoGrupo& c : pisst) ConferirGrupo(c, {"imposto", "PISST"});

  const TCasoGrupo cofinsst[] = {
      {"aliquota com indicador de que nao compoe",
       [=](TNFe& n, TNFeXmlWriterOptions&) {
         cofst(n).vBC = 100;
         cofst(n).pCOFINS = 7.6;
         cofst(n).vCOFINS = 7.6;
         cofst(n).indSomaCOFINSST = iscCOFINSSTNaoCompoe;
       },
       "<COFINSST><vBC>100.00</vBC><pCOFINS>7.6000</pCOFINS><vCOFINS>7.60</vCOFINS>"
       "<indSomaCOFINSST>0</indSomaCOFINSST></COFINSST>"},
  };
  for (const TCasoGrupo& c : cofinsst) ConferirGrupo(c, {"imposto", "COFINSST"});

  ConferirGrupo({"3.10: nunca o indicador",
                 [=](TNFe& n, TNFeXmlWriterOptions&) {
                   st(n).vBc = 100;
                   st(n).pPis = 1.65;
                   st(n).vPIS = 1.65;
                   st(n).indSomaPISST = ispPISSTCompoe;
                 },
                 "<PISST><vBC>100.00</vBC><pPIS>1.6500</pPIS><vPIS>1.65</vPIS></PISST>"},
                {"imposto", "PISST"}, 3.10);
}

TEST(NFeXmlWriterPISCOFINSST, AliquotaEQuantidadeJuntasDaoAlertaEFicamPorQuantidade) {
  TNFe n = exemplos::NotaUmItem();
  TImposto& imp = n.Det.Items(0).Imposto;
  imp.PISST->vBc = 10;
  imp.PISST->qBCProd = 1;
  imp.COFINSST->pCOFINS = 1;
  imp.COFINSST->vAliqProd = 1;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(exemplos::Filhos(exemplos::Caminho(w, {"infNFe", "det", "imposto", "PISST"})),
            (std::vector<std::string>{"qBCProd", "vAliqProd", "vPIS"}));
  EXPECT_EQ(exemplos::Filhos(exemplos::Caminho(w, {"infNFe", "det", "imposto", "COFINSST"})),
            (std::vector<std::string>{"qBCProd", "vAliqProd", "vCOFINS"}));
  const std::vector<std::string> alertas = exemplos::Alertas(w);
  EXPECT_THAT(alertas,
              Contains("TAG:<det nItem=\"1\"><imposto><PISST> ID:R01/PISST(Grupo PIS outras operações) - As TAG <vBC> e "
                       "<pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
                       "<vAliqProd>."));
  EXPECT_THAT(alertas, Contains("TAG:<det nItem=\"1\"><imposto><COFINSST> ID:T01/COFINSST(Grupo de COFINS Substituição "
                                "Tributária) - As TAG <vBC> e <pCOFINS> não podem ser informadas "
                                "em conjunto com as TAG <qBCProd> e <vAliqProd>."));
}

TISSQN& ISSQNWriterTributos(TNFe& n) { return *n.Det.Items(0).Imposto.ISSQN; }

TEST(NFeXmlWriterISSQN, ItemDeServico) {
  const TCasoGrupo casos[] = {
      {"so o item da lista",
       [](TNFe& n, TNFeXmlWriterOptions&) { ISSQNWriterTributos(n).cListServ = "14.01"; },
       "<ISSQN><vBC>0.00</vBC><vAliq>0.0000</vAliq><vISSQN>0.00</vISSQN>"
       "<cMunFG>0000000</cMunFG><cListServ>14.01</cListServ><indISS>1</indISS>"
       "<indIncentivo>1</indIncentivo></ISSQN>"},
      {"completo",
       [](TNFe& n, TNFeXmlWriterOptions&) {
         TISSQN& i = ISSQNWriterTributos(n);
         i.vBC = 200;
         i.vAliq = 5;
         i.vISSQN = 10;
         i.cMunFG = 3550308;
         i.cListServ = "14.01";
         i.vDeducao = 1;
         i.vOutro = 2;
         i.vDescIncond = 3;
         i.vDescCond = 4;
         i.vISSRet = 5;
         i.indISS = iiExportacao;
         i.cServico = "1401";
         i.cMun = 3550308;
         i.cPais = 1058;
         i.nProcesso = "PROC-1";
         i.indIncentivo = dfe::iiNao;
       },
       "<ISSQN><vBC>200.00</vBC><vAliq>5.0000</vAliq><vISSQN>10.00</vISSQN>"
       "<cMunFG>3550308</cMunFG><cListServ>14.01</cListServ><vDeducao>1.00</vDeducao>"
       "<vOutro>2.00</vOutro><vDescIncond>3.00</vDescIncond><vDescCond>4.00</vDescCond>"
       "<vISSRet>5.00</vISSRet><indISS>4</indISS><cServico>1401</cServico><cMun>3550308</cMun>"
       "<cPais>1058</cPais><nProcesso>PROC-1</nProcesso><indIncentivo>2</indIncentivo></ISSQN>"},
  };
  for (const TCasoGrupo& c : casos) ConferirGrupo(c, {"imposto", "ISSQN"});
}

TEST(NFeXmlWriterISSQN, LayoutDoisComSituacaoTributaria) {
  TNFe n = exemplos::NotaUmItem(2.00);
  ISSQNWriterTributos(n).vBC = 100;
  ISSQNWriterTributos(n).vAliq = 5;
  ISSQNWriterTributos(n).vISSQN = 5;
  ISSQNWriterTributos(n).cMunFG = 3550308;
  ISSQNWriterTributos(n).cListServ = "1401";
  ISSQNWriterTributos(n).cSitTrib = ISSQNcSitTribNORMAL;
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(XmlDe(w, {"infNFe", "det", "imposto", "ISSQN"}),
            "<ISSQN><vBC>100.00</vBC><vAliq>5.00</vAliq><vISSQN>5.00</vISSQN>"
            "<cMunFG>3550308</cMunFG><cListServ>1401</cListServ><cSitTrib>N</cSitTrib></ISSQN>");
}

TEST(NFeXmlWriterISSQN, AlertasDoMunicipioEDaListaDeServicos) {
  struct {
    const char* nome;
    int cMunFG;
    const char* cListServ;
    bool validarLista;
    bool alertaMunicipio;
    bool alertaLista;
  } casos[] = {
      {"municipio zero com base", 0, "14.01", false, true, false},
      {"municipio valido, lista valida conferida", 3550308, "14.01", true, false, false},
      {"item fora da lista conferido", 3550308, "14.99", true, false, true},
      {"item fora da lista sem conferir", 3550308, "14.99", false, false, false},
  };
  const std::string municipio =
      "TAG:<det nItem=\"1\"><imposto><ISSQN> ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido.";
  const std::string lista =
      "TAG:<det nItem=\"1\"><imposto><ISSQN> ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido.";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    ISSQNWriterTributos(n).vBC = 100;
    ISSQNWriterTributos(n).cMunFG = c.cMunFG;
    ISSQNWriterTributos(n).cListServ = c.cListServ;
    TNFeXmlWriter w(n);
    w.Opcoes().ValidarListaServicos = c.validarLista;
    w.GerarXml();
    const std::vector<std::string> alertas = exemplos::Alertas(w);
    if (c.alertaMunicipio)
      EXPECT_THAT(alertas, Contains(municipio));
    else
      EXPECT_THAT(alertas, Not(Contains(municipio)));
    if (c.alertaLista)
      EXPECT_THAT(alertas, Contains(lista));
    else
      EXPECT_THAT(alertas, Not(Contains(lista)));
  }
}

TEST(NFeXmlWriterICMSUFDest, PartilhaDaVendaInterestadualAConsumidorFinal) {
  const std::string grupo400 =
      "<ICMSUFDest><vBCUFDest>1000.00</vBCUFDest><vBCFCPUFDest>1000.00</vBCFCPUFDest>"
      "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>20.0000</pICMSUFDest>"
      "<pICMSInter>12.00</pICMSInter><pICMSInterPart>100.0000</pICMSInterPart>"
      "<vFCPUFDest>20.00</vFCPUFDest><vICMSUFDest>80.00</vICMSUFDest>"
      "<vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>";
  const std::string grupo310 =
      "<ICMSUFDest><vBCUFDest>1000.00</vBCUFDest><pFCPUFDest>2.0000</pFCPUFDest>"
      "<pICMSUFDest>20.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter>"
      "<pICMSInterPart>100.0000</pICMSInterPart><vFCPUFDest>20.00</vFCPUFDest>"
      "<vICMSUFDest>80.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>";
  for (double versao : {4.00, 3.10}) {
    SCOPED_TRACE(versao);
    TNFe n = exemplos::NotaInterestadualDifal();
    n.infNFe.Versao = versao;
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "det", "imposto", "ICMSUFDest"}),
              versao >= 4.00 ? grupo400 : grupo310);
  }
}

TEST(NFeXmlWriterItem, DevolucaoCreditoPresumidoEObservacoes) {
  TNFe n = exemplos::NotaUmItem();
  TDetCollectionItem& d = n.Det.Items(0);
  d.pDevol = 100;
  d.vIPIDevol = 2.5;
  for (int i = 0; i < 5; ++i) {
    TCredPresumidoCollectionItem& c = d.Prod.CredPresumido.New();
    c.cCredPresumido = "SP00000" + std::to_string(i);
    c.pCredPresumido = 1.5;
    c.vCredPresumido = 0.32;
  }
  d.obsCont->xCampo = "OBSERVACAO-DO-ITEM-21";  // one past the 20 allowed
  d.obsCont->xTexto = "TEXTO";
  TNFeXmlWriter w(n);
  w.GerarXml();

  EXPECT_EQ(XmlDe(w, {"infNFe", "det", "impostoDevol"}),
            "<impostoDevol><pDevol>100.00</pDevol><IPI><vIPIDevol>2.50</vIPIDevol></IPI>"
            "</impostoDevol>");
  const dfe::TRUViXmlNode* prod = exemplos::Caminho(w, {"infNFe", "det", "prod"});
  ASSERT_NE(prod, nullptr);
  const dfe::TRUViXmlNodeArray creditos = prod->Childrens().FindAll("gCred");
  ASSERT_EQ(creditos.size(), 5u);
  EXPECT_EQ(creditos[4]->OuterXml(),
            "<gCred><cCredPresumido>SP000004</cCredPresumido><pCredPresumido>1.5000"
            "</pCredPresumido><vCredPresumido>0.32</vCredPresumido></gCred>");
  EXPECT_EQ(XmlDe(w, {"infNFe", "det", "obsItem"}),
            "<obsItem><obsCont xCampo=\"OBSERVACAO-DO-ITEM-21\"><xTexto>TEXTO</xTexto></obsCont>"
            "</obsItem>");
  const std::vector<std::string> alertas = exemplos::Alertas(w);
  EXPECT_THAT(alertas, Contains("TAG:<det nItem=\"1\"><prod> ID:I05g/gCred(Quantidade de Documento Fiscal) - "
                                "Número de ocorrências maior que o máximo permitido - Máximo 4."));
  EXPECT_THAT(alertas, Contains("TAG:<det nItem=\"1\"><obsItem><obsCont> ID:VA03/xCampo(Identificação do Campo) - Tamanho "
                                "maior que o máximo permitido."));
}

TEST(NFeXmlWriterItem, ObservacoesDoItem) {
  struct {
    const char* nome;
    TobsItem cont, fisco;
    const char* esperado;
  } casos[] = {
      {"nenhuma", {}, {}, ""},
      {"so do fisco, campo vazio", {"CAMPO", ""}, {"", "LEI 1"},
       "<obsItem><obsFisco xCampo=\"\"><xTexto>LEI 1</xTexto></obsFisco></obsItem>"},
      {"as duas", {"A", "T1"}, {"B", "T2"},
       "<obsItem><obsCont xCampo=\"A\"><xTexto>T1</xTexto></obsCont><obsFisco xCampo=\"B\">"
       "<xTexto>T2</xTexto></obsFisco></obsItem>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    *n.Det.Items(0).obsCont = c.cont;
    *n.Det.Items(0).obsFisco = c.fisco;
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(XmlDe(w, {"infNFe", "det", "obsItem"}), c.esperado);
  }
  TNFe n = exemplos::NotaUmItem();
  *n.Det.Items(0).obsFisco = {"", "LEI 1"};
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_THAT(exemplos::Alertas(w), Contains("TAG:<det nItem=\"1\"><obsItem><obsFisco> ID:VA06/xCampo(Identificação do "
                                             "Campo) - Nenhum valor informado."));
}

}  // namespace
}  // namespace nfe

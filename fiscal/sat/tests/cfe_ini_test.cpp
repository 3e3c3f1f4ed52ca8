// The CF-e INI interchange: the reader's loops, aliases and defaults, its refusals, the
// export's sections and forms, and the export read back into a cleared model.
#include <gtest/gtest.h>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_ini.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"

namespace {

using namespace sat;

TEST(CFeIni, LeituraDosGrupos) {
  TCFe c;
  c.Emit.xNome = "Mantido";
  ASSERT_TRUE(c.LoadFromIni(
      "[infCFe]\nversao=0.08\n"
      "[Identificacao]\nCodigo=77\ndhEmi=15/12/2020 14:30:05\n"
      "[Destinatario]\nCPF=12345678909\nNomeRazao=Ana\n"
      "[Produto001]\nCodigo=123\nQuantidade=1,5\nvProd=1.234,56\nCombustivel=1\n"
      "[OBSFISCODET001001]\nxCampoDet=a\nxTextoDet=1\n"
      "[OBSFISCODET001002]\nxCampoDet=b\n"
      "[ICMS001]\nCSOSN=102\n"
      "[ISSQN001]\ncNatOp=1\n"
      "[Produto003]\nCodigo=fora da lista\n"
      "[Total]\nvTroco=2\n"
      "[pag001]\ntpag=03\n"
      "[Pagto001]\ncMP=04\nvPag=10\ncAut=X\n"
      "[ObsFisco001]\nCampo=c1\nTexto=t1\n"));
  EXPECT_EQ(c.infCFe.versaoDadosEnt, Currency(0.08));
  EXPECT_EQ(c.ide.cNF, 77);
  EXPECT_EQ(c.ide.dEmi(), rtl::EncodeDate(2020, 12, 15));
  EXPECT_NEAR(c.ide.hEmi(), rtl::EncodeTime(14, 30, 5, 0), 1e-9);
  EXPECT_EQ(c.Emit.xNome, "Mantido");
  EXPECT_EQ(c.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(c.Dest.xNome, "Ana");
  ASSERT_EQ(c.Det.Count(), 1);  // Produto002 is missing: the list ends there
  const TDetCollectionItem& d = c.Det[0];
  EXPECT_EQ(d.nItem, 1);
  EXPECT_EQ(d.Prod.cProd, "123");
  EXPECT_DOUBLE_EQ(d.Prod.qCom, 1.5);
  EXPECT_EQ(d.Prod.vProd, Currency(1234.56));
  EXPECT_TRUE(d.Prod.EhCombustivel);
  ASSERT_EQ(d.Prod.obsFiscoDet.Count(), 2);
  EXPECT_EQ(d.Prod.obsFiscoDet[1].xCampoDet, "b");
  EXPECT_EQ(d.Imposto.ICMS.CSOSN, dfe::csosn102);
  EXPECT_EQ(d.Imposto.ICMS.CST, dfe::cst00);
  EXPECT_EQ(d.Imposto.ISSQN.indIncFisc, dfe::iiSim);
  EXPECT_EQ(d.Imposto.PIS.CST, dfe::pis01);  // no PIS001: defaults
  ASSERT_EQ(c.Pagto.Count(), 1);  // pag001 with tpag only is not a payment
  EXPECT_EQ(c.Pagto[0].cMP, dfe::mpCartaodeDebito);
  EXPECT_EQ(c.Pagto[0].vMP, Currency(10));
  EXPECT_EQ(c.Pagto[0].cAut, "");  // layout below 0.09
  EXPECT_EQ(c.Pagto.vTroco, Currency(2));
  ASSERT_EQ(c.obsFisco.Count(), 1);  // above 0.07: the document-level list
  EXPECT_EQ(c.obsFisco[0].xTexto, "t1");
  EXPECT_EQ(c.InfAdic.obsFisco.Count(), 0);
}

TEST(CFeIni, VersaoDecideAListaDeObservacoesEOProdutoFIM) {
  TCFe c;
  ASSERT_TRUE(c.LoadFromIni("[infCFe]\nversao=0.07\n[Produto001]\ncProd=FIM\n"
                            "[ObsFisco001]\nxCampo=c1\n[Identificacao]\ndEmi=01/02/2021\n"));
  EXPECT_EQ(c.Det.Count(), 0);
  EXPECT_EQ(c.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(c.obsFisco.Count(), 0);
  EXPECT_EQ(c.ide.dEmi(), rtl::EncodeDate(2021, 2, 1));
}

TEST(CFeIni, ArgumentosRecusados) {
  qvtest::TTempDir dir;
  struct {
    std::string argumento;
    std::string mensagem;
  } const casos[] = {
      {"", "String INI informada não é válida."},
      {"<CFe></CFe>", "String INI informada não é válida."},
      {"{\"a\": 1}", "String INI informada não é válida."},
      {std::string(255, 'a'), "String INI informada não é válida."},
      {dir.File("falta.ini"), "Arquivo: " + dir.File("falta.ini") + " não encontrado."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.argumento);
    TCFe c;
    c.Emit.xNome = "intacto";
    try {
      c.LoadFromIni(caso.argumento);
      ADD_FAILURE() << "no exception";
    } catch (const dfe::ERUViDFeException& e) {
      EXPECT_EQ(std::string(e.what()), caso.mensagem);
    }
    EXPECT_EQ(c.Emit.xNome, "intacto");
  }
  qvtest::WriteFile(dir.File("cfe.ini"), "[Produto001]\r\ncProd=9\r\n");
  TCFe c;
  ASSERT_TRUE(c.LoadFromIni(dir.File("cfe.ini")));
  EXPECT_EQ(c.Det[0].Prod.cProd, "9");
}

void MontarCompleto(TCFe& c) {
  sattest::MontarVenda(c);
  c.infCFe.ID = "35201211444777000161590001234560000426543217";
  c.infCFe.versao = 0.08;
  c.infCFe.versaoSB = 10000;
  c.ide.cUF = 35;
  c.ide.nCFe = 42;
  c.ide.SetMomento(rtl::EncodeDateTime(2020, 12, 15, 14, 30, 5, 0));
  c.Emit.IM = "123";
  c.Emit.cRegTribISSQN = dfe::RTISSMEI;
  c.Emit.EnderEmit.CEP = 1001000;
  c.Entrega = {"Rua A", "7", "fundos", "Centro", "Santos", "SP"};
  c.Det[0].Prod.qCom = 1.23456;
  c.Det[0].Prod.vUnCom = 12.3456789;
  c.Det[0].Prod.obsFiscoDet.New() = {"c1", "t1"};
  c.Det[0].Prod.obsFiscoDet.New() = {"c2", "t2"};
  c.Det[0].Imposto.PISST.pPis = 0.65;
  c.Det[0].Imposto.PISST.vBc = 10;
  c.Det[0].Imposto.COFINSST.qBCProd = 3;
  TDetCollectionItem& s = c.Det.New();
  s.nItem = 2;
  s.Prod.cProd = "S1";
  s.Imposto.ISSQN = {0, 50, 5, 2.5, 3550308, "01.07", "ABC", 1, dfe::iiSim};
  s.Imposto.COFINS.CST = dfe::cof49;
  c.Total.ISSQNtot.vISS = 2.5;
  c.Total.DescAcrEntr.vAcresSubtot = 0.07;
  c.Pagto.New() = {dfe::mpCartaodeCredito, 5, 4, "A1"};
  c.InfAdic.obsFisco.New() = {"o1", "x1"};
}

TEST(CFeIni, ExportacaoNasSecoesEFormas) {
  TCFe c;
  MontarCompleto(c);
  const std::string ini = GerarCFeIni(c);
  auto posicao = [&](const std::string& s) { return ini.find(s); };
  EXPECT_EQ(ini.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(ini.rfind("[infCFe]\r\nID=35201211444777000161590001234560000426543217\r\n"
                      "VersaoDadosEnt=0,08\r\nversao=0,08\r\nversaoSB=10000\r\n[Identificacao]\r\n",
                      0),
            0u);
  for (const char* linha :
       {"dhEmi=15/12/2020 14:30:05\r\n", "tpAmb=2\r\n", "cRegTribISSQN=5\r\n", "CEP=1001000\r\n",
        "[Produto001]\r\ncProd=001\r\n", "qCom=1,2346\r\n", "vUnCom=12,3456789\r\n",
        "[OBSFISCODET001002]\r\nxCampoDet=c2\r\n", "[PISST001]\r\nvBc=10\r\npPis=0,65\r\n",
        "[ISSQN002]\r\nvDeducISSQN=0\r\nvBC=50\r\nvAliq=5\r\n", "vAcresSubtot=0,07\r\n",
        "[DescAcrEntr]\r\nvDescSubtot=0\r\nvAcresSubtot=0,07\r\nvCFeLei12741=3,21\r\n",
        "[pag002]\r\ncMP=03\r\nvMP=5\r\ncAdmC=4\r\ncAut=A1\r\nvTroco=6\r\n",
        "[pag001]\r\ncMP=01\r\nvMP=30\r\ncAdmC=0\r\ncAut=\r\nvTroco=6\r\n",
        "[ObsFisco001]\r\nxCampo=o1\r\nxTexto=x1\r\n"})
    EXPECT_NE(posicao(linha), std::string::npos) << linha << ini;
  // Item sections in groups, each group in item order.
  EXPECT_LT(posicao("[Produto002]"), posicao("[OBSFISCODET001001]"));
  EXPECT_LT(posicao("[OBSFISCODET001002]"), posicao("[ICMS001]"));
  EXPECT_LT(posicao("[ICMS002]"), posicao("[PIS001]"));
  EXPECT_LT(posicao("[ISSQN002]"), posicao("[Total]"));
  EXPECT_LT(posicao("[ISSQNtot]"), posicao("[pag001]"));
  EXPECT_EQ(c.Det[0].Prod.obsFiscoDet.Count(), 2);

  TCFe vazio;
  const std::string semItens = GerarCFeIni(vazio);
  EXPECT_EQ(semItens.find("[Produto"), std::string::npos);
  EXPECT_EQ(semItens.find("[ICMS"), std::string::npos);
  for (const char* s : {"[Total]\r\n", "[DescAcrEntr]\r\n", "[ISSQNtot]\r\n"})
    EXPECT_NE(semItens.find(s), std::string::npos) << s;
}

TEST(CFeIni, ExportacaoLidaDeVolta) {
  TCFe origem;
  MontarCompleto(origem);
  origem.infCFe.versaoDadosEnt = 0.09;
  TCFe c;
  ASSERT_TRUE(c.LoadFromIni(GerarCFeIni(origem)));

  EXPECT_EQ(c.infCFe.versaoDadosEnt, Currency(0.09));
  EXPECT_EQ(c.ide.cUF, 35);
  EXPECT_EQ(c.ide.nCFe, 42);
  EXPECT_NEAR(c.ide.dEmi() + c.ide.hEmi(), origem.ide.Momento(), 1e-9);
  EXPECT_EQ(c.ide.CNPJ, origem.ide.CNPJ);
  EXPECT_EQ(c.Emit.IE, origem.Emit.IE);
  EXPECT_EQ(c.Emit.cRegTrib, dfe::RTRegimeNormal);
  EXPECT_EQ(c.Emit.cRegTribISSQN, dfe::RTISSMEI);
  EXPECT_EQ(c.Emit.indRatISSQN, dfe::irNao);
  EXPECT_EQ(c.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(c.Dest.CNPJCPF, origem.Dest.CNPJCPF);
  EXPECT_EQ(c.Entrega.xCpl, "fundos");
  ASSERT_EQ(c.Det.Count(), 2);
  EXPECT_DOUBLE_EQ(c.Det[0].Prod.qCom, 1.2346);
  EXPECT_DOUBLE_EQ(c.Det[0].Prod.vUnCom, 12.3456789);
  EXPECT_EQ(c.Det[0].Prod.xProd, "Café torrado 500 g");
  EXPECT_EQ(c.Det[0].Prod.obsFiscoDet.Count(), 2);
  EXPECT_EQ(c.Det[0].Imposto.vItem12741, Currency(3.21));
  EXPECT_EQ(c.Det[0].Imposto.PIS.pPIS, Currency(0.0165));
  EXPECT_EQ(c.Det[0].Imposto.PISST.pPis, Currency(0.65));
  EXPECT_EQ(c.Det[0].Imposto.COFINSST.qBCProd, Currency(3));
  EXPECT_EQ(c.Det[1].Imposto.ISSQN.cServTribMun, "ABC");
  EXPECT_EQ(c.Det[1].Imposto.ISSQN.indIncFisc, dfe::iiSim);
  EXPECT_EQ(c.Det[1].Imposto.COFINS.CST, dfe::cof49);
  EXPECT_EQ(c.Total.ISSQNtot.vISS, Currency(2.5));
  EXPECT_EQ(c.Total.ICMSTot.vProd, Currency(25));
  EXPECT_EQ(c.Total.DescAcrEntr.vAcresSubtot, Currency(0.07));
  // Written in DescAcrEntr and in every payment, and read from there too.
  EXPECT_EQ(c.Total.vCFeLei12741, Currency(3.21));
  EXPECT_EQ(c.Pagto.vTroco, Currency(6));
  ASSERT_EQ(c.Pagto.Count(), 2);
  EXPECT_EQ(c.Pagto[1].cAut, "A1");
  EXPECT_EQ(c.Pagto[1].cAdmC, 4);
  EXPECT_EQ(c.InfAdic.infCpl, origem.InfAdic.infCpl);
  ASSERT_EQ(c.obsFisco.Count(), 1);  // 0.09: the document-level list
  EXPECT_EQ(c.obsFisco[0].xCampo, "o1");
}

}  // namespace

// The INI form: the defaults a short INI reads with, the numbered section names, the round
// trip of each modal, the lists that end early, and the errors of both directions.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "fiscal/mdfe/ini/mdfe_ini.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/datetime.h"

namespace mdfe {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

void GerarChave(TMDFe& m) {
  TMDFeXmlWriter w(m);
  w.SetTimeZoneConf(exemplos::FusoSP());
  w.GerarXml();
}

std::string Ini(TMDFe& m) {
  GerarChave(m);
  return TMDFeIniWriter(m).GravarIni();
}

void LerMdfeIni(const std::string& ini, TMDFe& m, int tpEmis = 1) {
  TMDFeIniReader r(m);
  r.VersaoDF = ve300;
  r.tpEmis = tpEmis;
  ASSERT_TRUE(r.LerIni(ini));
}

template <class F>
std::string ErroMdfeIni(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<sem erro>";
}

TEST(MDFeIni, IniCurtoLeComOsPadroes) {
  TMDFe m;
  LerMdfeIni("[ide]\r\nnMDF=5\r\n[emit]\r\nUF=SP\r\n", m);
  EXPECT_EQ(m.Ide.cUF, 35);
  EXPECT_EQ(m.Ide.tpEmis, dfe::teNormal);
  EXPECT_EQ(m.Ide.serie, 1);
  EXPECT_EQ(m.Ide.modelo, "58");
  EXPECT_EQ(m.Ide.verProc, "RUViMDFe");
  EXPECT_EQ(m.Ide.tpEmit, teTransportadora);
  EXPECT_EQ(m.Ide.tpTransp, ttETC);
  EXPECT_EQ(m.Ide.modal, moRodoviario);
  EXPECT_EQ(m.infMDFe.versao, 3);
  EXPECT_EQ(m.tot.cUnid, dfe::uKG);

  TMDFe zero;
  EXPECT_EQ(ErroMdfeIni([&] { LerMdfeIni("[ide]\r\nnMDF=5\r\n[emit]\r\nUF=SP\r\n", zero, 0); }),
            "Valor string inválido para TRUViTipoEmissao: 0");
}

TEST(MDFeIni, NomesDasSecoesNumeradas) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.infDoc.infMunDescarga[0].infCTe.New().chCTe = exemplos::kChaveCTe;
  m.infDoc.infMunDescarga.New() = m.infDoc.infMunDescarga[0];
  for (int i = 0; i < 3; ++i) m.rodo.veicReboque.New() = m.rodo.veicReboque[0];
  const std::string ini = Ini(m);
  for (const char* secao :
       {"[infCTe002002]", "[infUnidTransp002001001]", "[lacUnidTransp002001001001]",
        "[infUnidCarga002001001001]", "[lacUnidCarga002001001001001]", "[peri002001001]",
        "[infEntregaParcial002002]", "[reboque04]", "[Comp001002]", "[infPrazo001001]",
        "[infBanc001]", "[moto001]", "[autXML01]", "[seg001]", "[aver001002]", "[procMDFe]"})
    EXPECT_THAT(ini, HasSubstr(secao));
  EXPECT_THAT(ini, Not(HasSubstr("\r\n\r\n")));
  EXPECT_THAT(ini, HasSubstr("[infEntregaParcial002002]\r\nqtdTotal=0\r\nqtdParcial=0\r\n"));

  // The second CT-e of the second municipality, down to its cargo unit's seal.
  TinfCTeCollectionItem& c = m.infDoc.infMunDescarga[1].infCTe[1];
  c.infUnidTransp.New() = m.infDoc.infMunDescarga[0].infCTe[0].infUnidTransp[0];
  const std::string denovo = Ini(m);
  EXPECT_THAT(denovo, HasSubstr("[lacUnidCarga002002001001001]\r\nnLacre=L200"));
}

struct TCasoModalMdfeIni {
  const char* nome;
  std::function<void(TMDFe&)> preencher;
};

class IdaEVoltaIni : public ::testing::TestWithParam<TCasoModalMdfeIni> {};

TEST_P(IdaEVoltaIni, GravadoLidoEGravadoDeNovoIgual) {
  TMDFe original;
  GetParam().preencher(original);
  const std::string ini = Ini(original);
  TMDFe lido;
  LerMdfeIni(ini, lido);
  EXPECT_EQ(Ini(lido), ini);
  EXPECT_EQ(lido.infMDFe.Id, original.infMDFe.Id);
  // Dates keep only their day.
  EXPECT_EQ(lido.Ide.dhEmi, rtl::EncodeDate(2025, 1, 16));
}

INSTANTIATE_TEST_SUITE_P(Modais, IdaEVoltaIni,
                         ::testing::Values(TCasoModalMdfeIni{"rodo", exemplos::PreencherRodo},
                                           TCasoModalMdfeIni{"aereo", exemplos::PreencherAereo},
                                           TCasoModalMdfeIni{"aquav", exemplos::PreencherAquav},
                                           TCasoModalMdfeIni{"ferrov", exemplos::PreencherFerrov}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(MDFeIni, ListasTerminamNoMarcadorENoFIM) {
  TMDFe m;
  LerMdfeIni("[emit]\r\nUF=SP\r\n[CARR001]\r\nxMunCarrega=A\r\n[CARR003]\r\nxMunCarrega=C\r\n"
      "[PERC001]\r\nUFPer=\r\n[veicTracao]\r\ncInt=1\r\n[moto001]\r\nxNome=JOAO\r\nCPF=1\r\n"
      "[lacres001]\r\nnLacre=FIM\r\n[seg001]\r\n[aver001001]\r\nnAver=A1\r\n"
      "[autXML01]\r\nCNPJCPF=33.000.167/0001-01\r\n[autXML02]\r\nCNPJCPF=ab-1\r\n"
      "[infPag001]\r\nidEstrangeiro=EX1\r\nCNPJCPF=999\r\n[infBanc001]\r\nPIX=chave\r\ncodBanco=001\r\n",
      m);
  EXPECT_EQ(m.Ide.infMunCarrega.Count(), 1);
  EXPECT_EQ(m.Ide.infPercurso.Count(), 0);
  EXPECT_EQ(m.rodo.veicTracao.cInt, "");
  ASSERT_EQ(m.rodo.veicTracao.condutor.Count(), 1);
  EXPECT_EQ(m.lacres.Count(), 0);
  ASSERT_EQ(m.seg.Count(), 1);
  EXPECT_EQ(m.seg[0].aver.Count(), 1);
  ASSERT_EQ(m.autXML.Count(), 2);
  EXPECT_EQ(m.autXML[0].CNPJCPF, "33000167000101");
  EXPECT_EQ(m.autXML[1].CNPJCPF, "AB1");
  ASSERT_EQ(m.rodo.infANTT.infPag.Count(), 1);
  EXPECT_EQ(m.rodo.infANTT.infPag[0].CNPJCPF, "");
  EXPECT_EQ(m.rodo.infANTT.infPag[0].infBanc.PIX, "chave");
  EXPECT_EQ(m.rodo.infANTT.infPag[0].infBanc.codBanco, "");
  EXPECT_EQ(m.rodo.veicTracao.prop.IE, "");

  TMDFe dono;
  LerMdfeIni("[emit]\r\nUF=SP\r\n[veicTracao]\r\nplaca=ABC1234\r\nCNPJCPF=1\r\n"
      "[reboque01]\r\nplaca=XYZ\r\nCNPJCPF=2\r\n",
      dono);
  EXPECT_EQ(dono.rodo.veicTracao.prop.IE, "ISENTO");
  EXPECT_EQ(dono.rodo.veicReboque[0].prop.IE, "");
}

TEST(MDFeIni, DocumentoMilEAlemTemSecoesProprias) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga[0];
  while (mun.infCTe.Count() < 1000) mun.infCTe.New().chCTe = exemplos::kChaveCTe;
  mun.infCTe[99].peri.New().nONU = "100";
  mun.infCTe[999].peri.New().nONU = "1000";
  const std::string ini = Ini(m);
  EXPECT_THAT(ini, HasSubstr("[infCTe00101000]"));
  EXPECT_THAT(ini, HasSubstr("[peri00101000001]\r\nnONU=1000"));
  EXPECT_THAT(ini, HasSubstr("[peri001100001]\r\nnONU=100"));
  TMDFe lido;
  LerMdfeIni(ini, lido);
  ASSERT_EQ(lido.infDoc.infMunDescarga[0].infCTe.Count(), 1000);
  EXPECT_EQ(lido.infDoc.infMunDescarga[0].infCTe[99].peri[0].nONU, "100");
  EXPECT_EQ(lido.infDoc.infMunDescarga[0].infCTe[999].peri[0].nONU, "1000");
}

TEST(MDFeIni, ErrosDoEscritor) {
  TMDFe semChave;
  EXPECT_EQ(ErroMdfeIni([&] { TMDFeIniWriter(semChave).GravarIni(); }),
            "MDFe Inconsistente para gerar INI. Chave Inválida.");

  TMDFe terminais;
  exemplos::PreencherAquav(terminais);
  for (int i = 0; i < 9; ++i) terminais.aquav.infTermCarreg.New().cTermCarreg = "T";
  EXPECT_EQ(ErroMdfeIni([&] { Ini(terminais); }),
            "MDFe: a lista infTermCarreg tem 10 itens e o INI numera no máximo 9");
  // Nine is what the width numbers; the reader stops there.
  terminais.aquav.infTermCarreg.Delete(9);
  TMDFe nove;
  LerMdfeIni(Ini(terminais) + "[infTermCarreg10]\r\ncTermCarreg=T10\r\n", nove);
  EXPECT_EQ(nove.aquav.infTermCarreg.Count(), 9);

  TMDFe mesmaPosicao;
  exemplos::PreencherRodo(mesmaPosicao);
  TinfMunDescargaCollectionItem& mun = mesmaPosicao.infDoc.infMunDescarga[0];
  mun.infNFe.New().infUnidTransp.New().idUnidTransp = "NFE";
  EXPECT_THAT(ErroMdfeIni([&] { Ini(mesmaPosicao); }),
              HasSubstr("há documentos de tipos diferentes na posição 1 e as seções de peri"));
}

TEST(MDFeIni, TextoOuArquivo) {
  TMDFe m;
  EXPECT_EQ(ErroMdfeIni([&] { LerMdfeIni("<MDFe/>", m); }), "String INI informada não é válida.");
  EXPECT_EQ(ErroMdfeIni([&] { LerMdfeIni("", m); }), "String INI informada não é válida.");
  qvtest::TTempDir pasta;
  const std::string arquivo = pasta.File("mdfe.ini");
  EXPECT_EQ(ErroMdfeIni([&] { LerMdfeIni(arquivo, m); }), "Arquivo: " + arquivo + " não encontrado.");
  qvtest::WriteFile(arquivo, "[ide]\r\nnMDF=77\r\n[emit]\r\nUF=RJ\r\n");
  LerMdfeIni(arquivo, m);
  EXPECT_EQ(m.Ide.nMDF, 77);
  EXPECT_EQ(m.Ide.cUF, 33);
  TMDFe escapado;
  LerMdfeIni("[ide]\\x0D\\x0AnMDF=8\\x0D\\x0A", escapado);
  EXPECT_EQ(escapado.Ide.nMDF, 8);
}

TEST(MDFeIni, CodigosDoNucleoForaDaListaLevantam) {
  TMDFe m;
  EXPECT_EQ(ErroMdfeIni([&] { LerMdfeIni("[emit]\r\nUF=SP\r\n[tot]\r\ncUnid=99\r\n", m); }),
            "Valor string inválido para TUnidMed: 99");
  TMDFe data;
  EXPECT_THAT(ErroMdfeIni([&] { LerMdfeIni("[ide]\r\ndhEmi=32/13/2025\r\n", data); }), HasSubstr("32/13/2025"));
  TMDFe traco;
  LerMdfeIni("[ide]\r\ndhEmi=16-01-2025 10:30:00\r\n", traco);
  EXPECT_EQ(traco.Ide.dhEmi, rtl::EncodeDateTime(2025, 1, 16, 10, 30, 0, 0));
}

}  // namespace
}  // namespace mdfe

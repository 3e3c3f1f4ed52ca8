// The reader: bare and processed manifests, the names it accepts besides the writer's, the
// groups it leaves alone, and the errors that stop it.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_reader.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace mdfe {
namespace {

std::string Gerar(TMDFe& m) {
  TMDFeXmlWriter w(m);
  w.SetTimeZoneConf(exemplos::FusoSP());
  w.GerarXml();
  return w.Document().Xml();
}

std::string Rodo() {
  TMDFe m;
  exemplos::PreencherRodo(m);
  return Gerar(m);
}

std::string Trocar(std::string xml, const std::string& de, const std::string& para) {
  const std::size_t p = xml.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) xml.replace(p, de.size(), para);
  return xml;
}

void Ler(const std::string& xml, TMDFe& m) {
  TMDFeXmlReader r(&m);
  r.SetArquivo(xml);
  ASSERT_TRUE(r.LerXml());
}

std::string Erro(const std::string& xml, TMDFe* m) {
  TMDFeXmlReader r(m);
  r.SetArquivo(xml);
  try {
    r.LerXml();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<sem erro>";
}

TEST(MDFeXmlReader, ManifestoSimplesNaoTocaOProtocoloEProcessadoOPreenche) {
  const std::string bare = Rodo();
  TMDFe m;
  m.procMDFe.nProt = "anterior";
  Ler(bare, m);
  EXPECT_EQ(m.procMDFe.nProt, "anterior");
  EXPECT_EQ(m.Ide.nMDF, 123);
  EXPECT_EQ(m.rodo.veicTracao.placa, "ABC1D23");

  TMDFe comProt;
  exemplos::PreencherRodo(comProt);
  comProt.procMDFe.nProt = "935250000000001";
  comProt.procMDFe.cStat = 100;
  comProt.procMDFe.chDFe = "35250111222333000181580010000001231123456783";
  comProt.procMDFe.dhRecbto = rtl::EncodeDateTime(2025, 1, 16, 10, 31, 0, 0);
  for (const char* raiz : {"mdfeProc", "MDFeProc"}) {
    SCOPED_TRACE(raiz);
    std::string proc = Gerar(comProt);
    proc = Trocar(proc, "<mdfeProc", std::string("<") + raiz);
    proc = Trocar(proc, "</mdfeProc>", std::string("</") + raiz + ">");
    TMDFe lido;
    Ler(proc, lido);
    EXPECT_EQ(lido.procMDFe.nProt, "935250000000001");
    EXPECT_EQ(lido.procMDFe.cStat, 100);
    EXPECT_EQ(lido.procMDFe.chDFe, comProt.procMDFe.chDFe);
    EXPECT_EQ(lido.procMDFe.dhRecbto, comProt.procMDFe.dhRecbto);
    EXPECT_EQ(lido.Ide.nMDF, 123);
  }
}

TEST(MDFeXmlReader, ProcessadoSoComProtocoloLeOProtocoloENadaMais) {
  TMDFe m;
  m.Ide.nMDF = 9;
  Ler("<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><protMDFe "
      "versao=\"3.00\"><infProt><tpAmb>2</tpAmb><nProt>1</nProt><cStat>100</cStat></infProt>"
      "</protMDFe></mdfeProc>",
      m);
  EXPECT_EQ(m.procMDFe.nProt, "1");
  EXPECT_EQ(m.procMDFe.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(m.Ide.nMDF, 9);
}

TEST(MDFeXmlReader, VeiculoPrincipalSobrepoeOTracaoEAntecipacaoEViagemVoltam) {
  std::string xml = Rodo();
  xml = Trocar(xml, "</veicTracao>",
               "</veicTracao><veicPrincipal><placa>PRI0A12</placa><tara>1</tara><condutor>"
               "<xNome>OUTRO</xNome><CPF>11144477735</CPF></condutor><tpRod>01</tpRod>"
               "<tpCar>01</tpCar></veicPrincipal>");
  TMDFe m;
  Ler(xml, m);
  EXPECT_EQ(m.rodo.veicTracao.placa, "PRI0A12");
  ASSERT_EQ(m.rodo.veicTracao.condutor.Count(), 1);
  EXPECT_EQ(m.rodo.veicTracao.condutor[0].xNome, "OUTRO");
  EXPECT_EQ(m.rodo.infANTT.infPag[0].tpAntecip, taPermiteAntecipar);

  TMDFe aquav;
  exemplos::PreencherAquav(aquav);
  TMDFe lido;
  Ler(Gerar(aquav), lido);
  EXPECT_EQ(lido.aquav.nViagem, "2025");

  // Files of older writers name them indtpAntecipPag and nViagem.
  TMDFe antigo;
  Ler(Trocar(Rodo(), "<tpAntecip>1</tpAntecip>", "<indtpAntecipPag>2</indtpAntecipPag>"), antigo);
  EXPECT_EQ(antigo.rodo.infANTT.infPag[0].tpAntecip, taPermiteAnteciparComConfirmacao);
  TMDFe antigoAquav;
  Ler(Trocar(Gerar(aquav), "<nViag>2025</nViag>", "<nViagem>77</nViagem>"), antigoAquav);
  EXPECT_EQ(antigoAquav.aquav.nViagem, "77");
}

TEST(MDFeXmlReader, VersaoIndicadoresModalESeguro) {
  TMDFe base;
  exemplos::PreencherRodo(base);
  base.Ide.indCanalVerde = dfe::tiSim;
  const std::string xml = Gerar(base);

  TMDFe virgula;
  Ler(Trocar(xml, "versao=\"3.00\"", "versao=\"3,00\""), virgula);
  EXPECT_EQ(virgula.infMDFe.versao, 3);
  EXPECT_EQ(virgula.Ide.indCanalVerde, dfe::tiSim);

  TMDFe v1;
  v1.Ide.indCanalVerde = dfe::tiNao;
  Ler(Trocar(xml, "versao=\"3.00\"", "versao=\"1.00\""), v1);
  EXPECT_EQ(v1.Ide.indCanalVerde, dfe::tiNao);

  TMDFe s;
  Ler(Trocar(xml, "<indCanalVerde>1</indCanalVerde>", "<indCanalVerde>S</indCanalVerde>"), s);
  EXPECT_EQ(s.Ide.indCanalVerde, dfe::tiNao);

  // modal 2 with a road group: no modal group is read.
  TMDFe aereo;
  Ler(Trocar(xml, "<modal>1</modal>", "<modal>2</modal>"), aereo);
  EXPECT_EQ(aereo.rodo.veicTracao.placa, "");
  EXPECT_EQ(aereo.aereo.nac, "");

  ASSERT_EQ(base.seg.Count(), 1);
  TMDFe seg;
  Ler(xml, seg);
  ASSERT_EQ(seg.seg.Count(), 1);
  EXPECT_EQ(seg.seg[0].respSeg, rsTomadorServico);
  EXPECT_EQ(seg.seg[0].CNPJCPF, "33000167000101");
  ASSERT_EQ(seg.seg[0].aver.Count(), 2);
  EXPECT_EQ(seg.seg[0].aver[1].nAver, "AVER0002");
}

TEST(MDFeXmlReader, QRCodeSemMarcadoresECPFPgNoCNPJPg) {
  TMDFe m;
  exemplos::PreencherRodo(m);
  m.infMDFeSupl.qrCodMDFe = "https://x/qrCode?chMDFe=1&tpAmb=2";
  TMDFe lido;
  Ler(Gerar(m), lido);
  EXPECT_EQ(lido.infMDFeSupl.qrCodMDFe, "https://x/qrCode?chMDFe=1&tpAmb=2");
  EXPECT_EQ(lido.rodo.infANTT.valePed.disp[0].CNPJPg, "12345678909");

  TMDFe literal;
  Ler(Trocar(Gerar(m), "<qrCodMDFe><![CDATA[https://x/qrCode?chMDFe=1&tpAmb=2]]></qrCodMDFe>",
             "<qrCodMDFe>&lt;![CDATA[a]]&gt;&lt;![CDATA[b]]&gt;</qrCodMDFe>"),
      literal);
  EXPECT_EQ(literal.infMDFeSupl.qrCodMDFe, "a<![CDATA[b]]>");
}

struct TCasoErro {
  const char* nome;
  std::function<std::string()> xml;
  const char* mensagem;
};

const TCasoErro kErros[] = {
    {"vazio", [] { return std::string(); }, "Arquivo xml da MDFe não carregado."},
    {"semInfMDFe", [] { return std::string("<enviMDFe><idLote>1</idLote></enviMDFe>"); },
     "Arquivo xml incorreto."},
    {"semId", [] { return Trocar(Rodo(), " Id=\"", " Ix=\""); }, "Não encontrei o atributo: Id"},
    {"semVersao", [] { return Trocar(Rodo(), " versao=\"3.00\"><ide>", "><ide>"); },
     "Não encontrei o atributo: versao"},
    {"semCUnid", [] { return Trocar(Rodo(), "<cUnid>01</cUnid>", ""); },
     "Valor string inválido para TUnidMed: "},
    {"indAntecipaAdiantS",
     [] { return Trocar(Rodo(), "<vAdiant>500.00</vAdiant>",
                        "<vAdiant>500.00</vAdiant><indAntecipaAdiant>S</indAntecipaAdiant>"); },
     "Valor string inválido para TIndicador: S"},
    {"semTpRod", [] { return Trocar(Rodo(), "<tpRod>03</tpRod>", ""); },
     "Valor string inválido para TTipoRodado: "},
};

class ErrosDoLeitor : public ::testing::TestWithParam<TCasoErro> {};

TEST_P(ErrosDoLeitor, LevantamAMensagem) {
  TMDFe m;
  EXPECT_EQ(Erro(GetParam().xml(), &m), GetParam().mensagem);
}

INSTANTIATE_TEST_SUITE_P(Casos, ErrosDoLeitor, ::testing::ValuesIn(kErros),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(MDFeXmlReader, SemModeloDeDestino) {
  EXPECT_EQ(Erro(Rodo(), nullptr), "Destino não informado, informe a classe [TMDFe] de destino.");
}

}  // namespace
}  // namespace mdfe

// The guard against losing what a note carries: every note of the corpus (tests/fixtures/
// nfe/notas, written from the official layouts to cover every group of layout 4.00 and of
// the tax-reform packages) is read into the model and written back, and the two texts are
// compared leaf by leaf. A leaf read but not written, or written but not read, fails; the
// only differences allowed are the writer's documented reformatting: decimals padded to the
// field's places, and an optional field whose value is zero left out. The written text must
// pass the official schema (xmllint), as the corpus itself must.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "tests/support/folhas_xml.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

// The official schema of the package, as far as the comparison needs it.
qvtest::TEsquemaXsd Esquema(const std::string& pacote) {
  return qvtest::TEsquemaXsd(qvtest::SchemasDir() + "/nfe/" + pacote,
                             {"leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd",
                              "DFeTiposBasicos_v1.00.xsd", "xmldsig-core-schema_v1.01.xsd"},
                             {{"nfeProc", "TNfeProc"}, {"NFe", "TNFe"}});
}

// ---- The corpus ----------------------------------------------------------------------------

struct TNotaIdaEVolta {
  const char* arquivo;  // in tests/fixtures/nfe/notas
  const char* pacote;   // the schema package that judges it
};

const TNotaIdaEVolta kNotasIdaEVolta[] = {
    {"nfe55-regime-normal.xml", exemplos::kPacoteClassico},
    {"nfe55-simples-nacional.xml", exemplos::kPacoteClassico},
    {"nfce65.xml", exemplos::kPacoteClassico},
    {"nfe55-reforma.xml", exemplos::kPacoteReforma},
    {"nfe55-reforma-debito.xml", exemplos::kPacoteReforma},
    {"nfe55-reforma-credito.xml", exemplos::kPacoteReforma},
};

class NFeIdaEVolta : public ::testing::TestWithParam<TNotaIdaEVolta> {};

TEST_P(NFeIdaEVolta, NadaLidoSePerdeENadaEscritoEInvalido) {
  QV_REQUIRE_SCHEMAS();
  const TNotaIdaEVolta& nota = GetParam();
  const std::string lido = qvtest::ReadFile(qvtest::FixturePath(std::string("nfe/notas/") +
                                                                nota.arquivo));
  const bool processada = lido.find("<nfeProc") != std::string::npos;
  const char* xsd = processada ? "procNFe_v4.00.xsd" : "nfe_v4.00.xsd";
  const exemplos::TResultadoSchema original = exemplos::ValidarSchema(lido, nota.pacote, xsd);
  ASSERT_TRUE(original.valido) << "the fixture itself: " << original.mensagens;

  TNFe n;
  TNFeXmlReader leitor(&n);
  leitor.SetArquivo(lido);
  leitor.LerXml();

  // As a note of the list is written, with the texts kept as they came.
  TNFeXmlWriter w(n);
  w.SetModeloDF(n.Ide.modelo == 65 ? moNFCe : moNFe);
  w.Opcoes().RetirarAcentos = false;
  w.GerarXml();
  const std::string escrito = w.Document().Xml();

  const qvtest::TEsquemaXsd esquema = Esquema(nota.pacote);
  std::string perdas;
  for (const std::string& p : qvtest::PerdasDeFolhas(lido, escrito, esquema)) perdas += p + "\n";
  EXPECT_EQ(perdas, "") << escrito;
  // The writer's sizes and occurrences are the layout's: a valid note gets none of their
  // alerts. (Checks of content, such as check digits, may still speak of the made-up data.)
  std::vector<std::string> tamanhos;
  for (const std::string& a : exemplos::Alertas(w))
    for (const char* regra : {"Tamanho", "Nenhum valor", "casas decimais", "ocorrências"})
      if (a.find(regra) != std::string::npos) tamanhos.push_back(a);
  EXPECT_EQ(tamanhos, std::vector<std::string>{});
  const exemplos::TResultadoSchema schema = exemplos::ValidarSchema(escrito, nota.pacote, xsd);
  EXPECT_TRUE(schema.valido) << schema.mensagens << escrito;
}

INSTANTIATE_TEST_SUITE_P(Corpus, NFeIdaEVolta, ::testing::ValuesIn(kNotasIdaEVolta),
                         [](const auto& i) {
                           std::string nome = i.param.arquivo;
                           nome = nome.substr(0, nome.find('.'));
                           for (char& c : nome)
                             if (c == '-') c = '_';
                           return nome;
                         });

// A note of -03:00 issued in São Paulo's last summer time: a machine that still applies
// that rule would give -02:00 for the date. What was read keeps its offset; a date changed
// since then takes the configured one again.
TEST(NFeIdaEVoltaFuso, OffsetLidoVoltaComOValor) {
  if (!rtl::FileExists("/usr/share/zoneinfo/America/Sao_Paulo"))
    GTEST_SKIP() << "time-zone database not installed";
  const exemplos::TFusoDaMaquina fuso("America/Sao_Paulo");
  const std::string dentro = "2018-11-20T10:00:00";
  ASSERT_EQ(rtl::LocalUTCOffsetMinutes(rtl::EncodeDateTime(2018, 11, 20, 10, 0, 0, 0)), -120)
      << "the zone database should apply the 2018 summer time";

  std::string xml = qvtest::ReadFile(qvtest::FixturePath("nfe/notas/nfe55-regime-normal.xml"));
  for (const char* de : {"2024-05-10T10:30:00-03:00", "2024-05-10T11:00:00-03:00",
                         "2024-05-10T10:31:05-03:00"})
    xml = rtl::StringReplace(xml, de, dentro + "-03:00", rtl::rfReplaceAll);
  TNFe n;
  TNFeXmlReader leitor(&n);
  leitor.SetArquivo(xml);
  leitor.LerXml();
  TNFeXmlWriter w(n);  // the machine's offset (tzSistema)
  w.GerarXml();
  EXPECT_EQ(exemplos::Texto(w, {"infNFe", "ide", "dhEmi"}), dentro + "-03:00");
  EXPECT_EQ(exemplos::Texto(w, {"infNFe", "ide", "dhSaiEnt"}), dentro + "-03:00");
  const std::string escrito = w.Document().Xml();
  EXPECT_NE(escrito.find("<dhRecbto>" + dentro + "-03:00</dhRecbto>"), std::string::npos);

  n.Ide.dSaiEnt = rtl::EncodeDateTime(2018, 11, 21, 8, 0, 0, 0);
  w.GerarXml();
  EXPECT_EQ(exemplos::Texto(w, {"infNFe", "ide", "dhEmi"}), dentro + "-03:00");
  EXPECT_EQ(exemplos::Texto(w, {"infNFe", "ide", "dhSaiEnt"}), "2018-11-21T08:00:00-02:00");
}

}  // namespace
}  // namespace nfe

// The guard against losing what a CF-e carries: every sale and cancellation of the corpus
// (tests/fixtures/sat, written from the layout tables to cover every group of the layouts the
// model reads) is read into the model and written back, and the two texts are compared leaf
// by leaf. There is no official schema of these documents, so the comparison is the judge:
// a leaf read and not written, written and not read, or changed fails; the only difference
// allowed is the writer's padding of decimals ("5.00" for "005.00"). A device's document
// comes back complete, an application part as an application part. Each fixture is read as
// it stands and on a single line, and written back on one line and indented.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/cfe_w.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "tests/support/folhas_xml.h"

namespace {

using namespace sat;

// The differences, one line each (no official schema: nothing may be left out).
std::string PerdasCfe(const std::string& lido, const std::string& escrito) {
  static const qvtest::TEsquemaXsd kSemEsquema("", {});
  std::string perdas;
  for (const std::string& perda : qvtest::PerdasDeFolhas(lido, escrito, kSemEsquema))
    perdas += perda + "\n";
  return perdas;
}

struct TDocumentoCfe {
  const char* arquivo;  // in tests/fixtures/sat
  bool cancelamento;
};

const TDocumentoCfe kCorpusCfe[] = {
    {"cfe_completo_007.xml", false},         // obsFisco in infAdic, empty dest
    {"cfe_completo_008.xml", false},         // ICMS00/ICMS40, ISSQN, PISST, COFINSST, CPF
    {"cfe_simples_009.xml", false},          // ICMSSN102 (102, 500), ICMSSN900, cAut, CNPJ
    {"cfe_completo_010.xml", false},         // SEM GTIN, cANP, exempt ISSQN, signature
    {"cfe_aplicacao_008.xml", false},        // application part, ICMS00
    {"cfe_aplicacao_simples_009.xml", false},  // application part, CSOSN 500 and 900
    {"cfe_canc_completo_008.xml", true},
    {"cfe_canc_quebra_008.xml", true},       // a line break after <infCFe, signature
    {"cfe_canc_007.xml", true},              // single line, obsFisco of 0.07
    {"cfe_canc_aplicacao_008.xml", true},    // application part
};

// The document written back from the model its text was read into, as the writer leaves it,
// with the writer's alerts.
struct TEscritaCfe {
  std::string xml;
  std::string alertas;
};

TEscritaCfe LerEEscrever(const std::string& texto, bool cancelamento, bool identar) {
  const bool completo = texto.find("<nserieSAT>") != std::string::npos;
  if (cancelamento) {
    TCFeCanc k;
    k.SetXMLString(texto);
    TCFeCancW w(k);
    w.Gerador().Opcoes().RetirarAcentos = false;
    w.Gerador().Opcoes().IdentarXML = identar;
    w.GerarXml(!completo);
    return {w.Gerador().ArquivoFormatoXML(), w.Gerador().ListaDeAlertas().Text()};
  }
  TCFe c;
  c.SetXMLString(texto);
  TCFeW w(c);
  w.Gerador().Opcoes().RetirarAcentos = false;
  w.Gerador().Opcoes().IdentarXML = identar;
  w.GerarXml(!completo);
  return {w.Gerador().ArquivoFormatoXML(), w.Gerador().ListaDeAlertas().Text()};
}

class CFeIdaEVolta : public ::testing::TestWithParam<TDocumentoCfe> {};

TEST_P(CFeIdaEVolta, NadaLidoSePerde) {
  const TDocumentoCfe& doc = GetParam();
  const std::string lido = sattest::Fixture(doc.arquivo);
  const std::string umaLinha = dfe::RemoverEspacosEntreTags(lido);
  ASSERT_EQ(PerdasCfe(lido, umaLinha), "");
  for (const auto& [texto, identar] : {std::pair{lido, false}, std::pair{umaLinha, true}}) {
    SCOPED_TRACE(identar ? "lido em uma linha, escrito identado" : "lido como está");
    const TEscritaCfe escrita = LerEEscrever(texto, doc.cancelamento, identar);
    EXPECT_EQ(PerdasCfe(lido, escrita.xml), "") << escrita.xml;
    // The corpus holds valid sales: their writer has nothing to say about them. (The
    // cancellation writer checks sizes of its own for signAC and assinaturaQRCODE.)
    if (!doc.cancelamento) {
      EXPECT_EQ(escrita.alertas, "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CFeIdaEVolta, ::testing::ValuesIn(kCorpusCfe),
                         [](const auto& i) {
                           std::string nome = i.param.arquivo;
                           return nome.substr(0, nome.find('.'));
                         });

}  // namespace

// The bytes the CT-e writer and the signer produce, pinned: each fixture of every model and
// modal is read into a fresh model (protocol and signature cleared), written and compared
// with its golden text byte for byte, its alerts with theirs; the written text is signed on
// infCte with the test certificate and compared with its golden signed text, SignatureValue
// and X509Certificate masked (they depend on the key; the rest fixes what was signed). Each
// signed text must verify, and signing the writer's tree in place gives the same bytes.
// Regenerating is deliberate: QV_REGRAVAR_GOLDEN=1, then the diff is read element by element.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/tests/assinado_golden.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

void Conferir(const std::string& nome, const std::string& obtido) {
  qvtest::ConferirGolden(qvtest::FixturePath("cte/golden/" + nome), obtido);
}

const char* const kFixtures[] = {
    "cte_normal_57",     "cte_substituto_57",   "cte_complemento_57", "cte_outros_57",
    "cte_aereo_57",      "cte_aereo_fluxo_57",  "cte_aereo_300",      "cte_aquav_57",
    "cte_aquav_200",     "cte_ferrov_57",       "cte_ferrov_200",     "cte_duto_57",
    "cte_multimodal_57", "cte_rodo_lotacao_200", "cteos_67",          "ctesimp_57",
    "gtve_64",
};

class CTeGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(CTeGolden, EscritoEAssinadoIguaisAoGolden) {
  const std::string nome = GetParam();
  TCTe cte;
  exemplos::LerFixture(nome + ".xml", cte);
  cte.procCTe.nProt.clear();
  cte.signature = dfe::TSignature();
  TCTeXmlWriter w(cte);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  w.SetTimeZoneConf(fuso);
  ASSERT_TRUE(w.GerarXml());
  const std::string xml = w.Document().Xml();
  Conferir(nome + ".xml", xml);
  std::string alertas;
  for (const std::string& a : w.ListaDeAlertas()) alertas += a + "\n";
  Conferir(nome + ".alertas.txt", alertas);

  dfe::TDFeSSL ssl;
  std::string motivo;
  if (!qvtest::AssinadorDeTeste(ssl, motivo)) GTEST_SKIP() << motivo;
  const std::string raiz = w.Document().Root()->LocalName();
  const std::string assinado = ssl.Assinar(xml, raiz, "infCte");
  // Signed in the writer's own tree: the same bytes, the tree now holding the signature.
  EXPECT_EQ(ssl.AssinarDocumento(w.Document(), raiz, "infCte"), assinado);
  EXPECT_NE(w.Document().Xml(), xml);
  Conferir(nome + "-assinado.xml",
           qvtest::Mascarar(qvtest::Mascarar(assinado, "SignatureValue"), "X509Certificate"));
  std::string msg;
  EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "infCte")) << msg;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CTeGolden, ::testing::ValuesIn(kFixtures),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
}  // namespace cte

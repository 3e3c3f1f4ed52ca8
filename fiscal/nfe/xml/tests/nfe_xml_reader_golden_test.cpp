// What the reader makes of every NF-e text among the fixtures, pinned: each note is read,
// written back by the writer, and the written text, followed by the fields the writer does
// not carry (protocol, signature values, layout version), is compared byte for byte with its
// golden text; a note the reader refuses pins its error message instead. The same notes
// loaded together through the note list must give the same texts. The golden texts were
// made by the reader before it was reworked for speed; regenerating them is deliberate:
// QV_REGRAVAR_GOLDEN=1, then the diff is read element by element.
#include "fiscal/nfe/xml/nfe_xml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fiscal/core/auxiliar.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

bool Regravar() { return std::getenv("QV_REGRAVAR_GOLDEN") != nullptr; }

// The NF-e texts among the fixtures: the corpus, the incoming notes and the writer's golden
// texts (signed and unsigned), which hold every group the writer knows.
std::vector<std::string> Fixtures() {
  std::vector<std::string> nomes;
  for (const char* pasta : {"notas", "entrada", "golden"}) {
    for (const auto& e : std::filesystem::directory_iterator(qvtest::FixturePath(std::string("nfe/") + pasta))) {
      const std::string nome = e.path().filename().string();
      if (e.path().extension() == ".xml") nomes.push_back(std::string(pasta) + "/" + nome);
    }
  }
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::string GoldenDe(const std::string& fixture) {
  std::string nome = fixture;
  std::replace(nome.begin(), nome.end(), '/', '-');
  return qvtest::FixturePath("nfe/lido/" + nome);
}

// The written text of the note and what the writer leaves out.
std::string EscreverReaderGolden(TNFe& n) {
  dfe::TTimeZoneConf tz;
  tz.SetModoDeteccao(dfe::tzPCN);
  TNFeXmlWriter w(n);
  w.Opcoes().RetirarAcentos = false;
  w.SetModeloDF(n.Ide.modelo == 65 ? moNFCe : moNFe);
  w.SetTimeZoneConf(tz);
  std::string texto;
  try {
    w.GerarXml();
    texto = w.Document().Xml();
  } catch (const rtl::Exception& e) {
    texto = "ERRO NA ESCRITA: " + e.Message + "\n";
  }
  const TProtocoloDFe& p = n.procNFe;
  texto += "versao=" + rtl::FloatToStr(n.infNFe.Versao) + " itens=" + rtl::IntToStr(n.Det.Count()) +
           "\nprotocolo=" + p.Id + "|" + rtl::IntToStr(p.tpAmb) + "|" + p.verAplic + "|" + p.chDFe +
           "|" + rtl::FloatToStr(p.dhRecbto) + "|" + p.nProt + "|" + p.digVal + "|" +
           rtl::IntToStr(p.cStat) + "|" + p.xMotivo + "|" + rtl::IntToStr(p.cMsg) + "|" + p.xMsg +
           "\nassinatura=" + n.signature.URI + "|" + n.signature.DigestValue + "|" +
           n.signature.SignatureValue + "|" + n.signature.X509Certificate + "\n";
  return texto;
}

std::string LerEEscrever(const std::string& xml) {
  TNFe n;
  TNFeXmlReader leitor(&n);
  leitor.SetArquivo(xml);
  try {
    leitor.LerXml();
  } catch (const rtl::Exception& e) {
    return "ERRO: " + e.Message + "\n";
  }
  return EscreverReaderGolden(n);
}

TEST(NFeLeituraGolden, CadaFixtureLidaEEscritaIgualAoGolden) {
  const std::vector<std::string> fixtures = Fixtures();
  ASSERT_GT(fixtures.size(), 30u);
  for (const std::string& f : fixtures) {
    const std::string obtido = LerEEscrever(qvtest::ReadFile(qvtest::FixturePath("nfe/" + f)));
    if (Regravar()) qvtest::WriteFile(GoldenDe(f), obtido);
    EXPECT_EQ(qvtest::ReadFile(GoldenDe(f)), obtido) << f;
  }
}

// The list splits the text itself and reads each note with its own reader: what it reads
// must be what a reader alone reads.
TEST(NFeLeituraGolden, ListaDeTodasAsNotasIgualAoGolden) {
  std::string texto;
  std::vector<std::string> esperados;
  for (const std::string& f : Fixtures()) {
    const std::string golden = qvtest::ReadFile(GoldenDe(f));
    if (golden.rfind("ERRO", 0) == 0) continue;
    texto += qvtest::ReadFile(qvtest::FixturePath("nfe/" + f));
    esperados.push_back(golden);
  }
  TRUViNFe componente;
  ASSERT_TRUE(componente.NotasFiscais().LoadFromString(texto)) << componente.NotasFiscais().MotivoCarga();
  ASSERT_EQ(componente.NotasFiscais().Count(), static_cast<int>(esperados.size()));
  for (int i = 0; i < componente.NotasFiscais().Count(); ++i)
    EXPECT_EQ(esperados[static_cast<std::size_t>(i)],
              EscreverReaderGolden(componente.NotasFiscais().Items(i).NFe()))
        << "nota " << i;
}

}  // namespace
}  // namespace nfe

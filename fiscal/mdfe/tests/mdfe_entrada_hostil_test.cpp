// Hostile texts at every door by which outside XML enters the MDF-e component (the manifest
// list from a text, a stream and a file, a manifest's XML setter, the reader itself, the
// stored events from a text and a file): a DOCTYPE, 60 MB, a truncated text, a document
// nested 100,000 deep and bytes that are not UTF-8 under a UTF-8 declaration. Each is
// refused (how fast is bench/entrada_hostil_bench.cpp's), nothing half-read is kept, and the peak memory of the process
// grows by far less than the 60 MB text (a door that copied or walked it first would not).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/xml/mdfe_xml_reader.h"
#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

namespace mdfe {
namespace {

struct TCasoHostil {
  std::string nome;
  std::string texto;
};

// The five hostile forms of one valid document: `antesDoFim` is the end tag inside which
// the padding and the nesting go.
std::vector<TCasoHostil> FormasHostis(const std::string& valido, const std::string& antesDoFim) {
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string corpo = valido.substr(valido.find("?>") + 2);
  const std::size_t fim = valido.find(antesDoFim);
  std::string profundo;
  profundo.reserve(700000);
  for (int i = 0; i < 100000; ++i) profundo += "<a>";
  for (int i = 0; i < 100000; ++i) profundo += "</a>";
  std::string latin = valido;
  latin.replace(latin.find("<xNome>") + 7, 1, "\xC1");  // a Windows-1252 letter
  return {
      {"DOCTYPE", declaracao + "<!DOCTYPE x [<!ENTITY e \"e\">]>" + corpo},
      {"60 MB", valido.substr(0, fim) + std::string(std::size_t{60} << 20, ' ') + valido.substr(fim)},
      {"truncado", valido.substr(0, valido.size() / 2)},
      {"100000 níveis", valido.substr(0, fim) + profundo + valido.substr(fim)},
      {"UTF-8 inválido", latin},
  };
}

long PicoDeMemoriaKiB() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// Runs `porta`, which must refuse.
void Recusa(const std::string& porta, const std::function<void()>& chamada) {
  SCOPED_TRACE(porta);
  EXPECT_THROW(chamada(), dfe::ERUViXmlException);
}

TEST(MDFeEntradaHostil, CadaPortaRecusaSemCopiarOTexto) {
  const std::vector<TCasoHostil> manifestos = FormasHostis(
      qvtest::ReadFile(qvtest::FixturePath("mdfe/manifestos/rodo_300_linha.xml")), "</infMDFe>");
  const std::vector<TCasoHostil> eventos = FormasHostis(
      qvtest::ReadFile(qvtest::FixturePath("mdfe/eventos/evento_inc_condutor_300.xml")),
      "</infEvento>");
  qvtest::TTempDir pasta;
  for (std::size_t i = 0; i < manifestos.size(); ++i) {
    qvtest::WriteFile(pasta.File("m" + std::to_string(i) + ".xml"), manifestos[i].texto);
    qvtest::WriteFile(pasta.File("e" + std::to_string(i) + ".xml"), eventos[i].texto);
  }
  TRUViMDFe componente;
  TManifestos& lista = componente.Manifestos();
  const long antes = PicoDeMemoriaKiB();

  for (std::size_t i = 0; i < manifestos.size(); ++i) {
    const std::string& texto = manifestos[i].texto;
    const std::string arquivo = pasta.File("m" + std::to_string(i) + ".xml");
    SCOPED_TRACE(manifestos[i].nome);
    Recusa("LoadFromString", [&] { lista.LoadFromString(texto); });
    Recusa("LoadFromFile", [&] { lista.LoadFromFile(arquivo); });
    Recusa("LoadFromStream", [&] {
      rtl::TFileStream s(arquivo, rtl::fmOpenRead);
      lista.LoadFromStream(s);
    });
    EXPECT_EQ(lista.Count(), 0);
    TManifesto& m = lista.Add();
    Recusa("SetXML", [&] { m.SetXML(texto); });
    lista.Clear();
    Recusa("TMDFeXmlReader", [&] {
      TMDFe modelo;
      TMDFeXmlReader leitor(&modelo);
      leitor.SetArquivo(texto);
      leitor.LerXml();
    });
  }
  for (std::size_t i = 0; i < eventos.size(); ++i) {
    SCOPED_TRACE(eventos[i].nome);
    TEventoMDFe ev;
    EXPECT_FALSE(ev.LerXMLFromString(eventos[i].texto));
    // From a file: the size and the declared encoding are settled before anything is read
    // into the list; the parser refuses the rest as from a text.
    const std::string arquivo = pasta.File("e" + std::to_string(i) + ".xml");
    TEventoMDFe doArquivo;
    bool lido = true;
    try {
      lido = doArquivo.LerXML(arquivo);
    } catch (const dfe::ERUViXmlException&) {
      lido = false;
      EXPECT_EQ(doArquivo.Evento().Count(), 0);
    }
    EXPECT_FALSE(lido);
  }
  EXPECT_LT(PicoDeMemoriaKiB() - antes, 32 * 1024) << "KiB";
}

// Outside the hostile set, the doors keep what they took: a text of two manifests loads
// both, and one of Windows-1252 bytes without a declaration still reads as such.
TEST(MDFeEntradaHostil, TextosLegitimosPassamPelasMesmasPortas) {
  const std::string valido =
      qvtest::ReadFile(qvtest::FixturePath("mdfe/manifestos/rodo_300_linha.xml"));
  const std::string corpo = valido.substr(valido.find("?>") + 2);
  TRUViMDFe componente;
  TManifestos& lista = componente.Manifestos();
  ASSERT_TRUE(lista.LoadFromString(valido + "\n" + corpo));
  EXPECT_EQ(lista.Count(), 2);
  std::string latin = corpo;
  latin.replace(latin.find("<xNome>") + 7, 1, "\xC1");
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromString(latin));
  EXPECT_EQ(lista.Items(0).MDFe().emit.xNome.substr(0, 2), "\xC3\x81");
  // A whole manifest after a truncated one never passes for the list's last word.
  lista.Clear();
  EXPECT_THROW(lista.LoadFromString(corpo + corpo.substr(0, corpo.size() / 2)),
               dfe::ERUViXmlException);
  EXPECT_EQ(lista.Count(), 1);
}

}  // namespace
}  // namespace mdfe

// Whole notes through the INI and JSON forms: every note of the XML corpus (tests/fixtures/
// nfe/notas, which together fill every group of layout 4.00 and of the tax-reform packages)
// is read into the model and exported; the export must equal its golden file, load back and
// export to the same bytes (nothing the form carries is lost or changed), and the note loaded
// from it must be written as XML that passes the official schema (xmllint). Outside judges:
// Python's configparser reads every INI, and Python's json keeps the golden member order. The
// texts must not depend on the process locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <set>
#include <string>

#include "fiscal/nfe/intercambio/nfe_ini_reader.h"
#include "fiscal/nfe/intercambio/nfe_ini_writer.h"
#include "fiscal/nfe/intercambio/nfe_json_reader.h"
#include "fiscal/nfe/intercambio/nfe_json_writer.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

struct TNota {
  const char* nome;    // tests/fixtures/nfe/notas/<nome>.xml, intercambio/<nome>.ini/.json
  const char* pacote;  // the schema package that judges the XML
  // What the first INI load drops by the form's own rules (Diferencas of the two exports):
  // a free-zone presumed credit is read only inside the item's "IBSCBS" section, which an
  // item without an IBS/CBS base does not have.
  const char* perdaIni;
  // Why the note loaded from JSON cannot pass the schema, when it cannot: the JSON form
  // carries no competence adjustment, which its CST requires in the XML.
  const char* semSchemaJson;
};

const TNota kNotas[] = {
    {"nfe55-regime-normal", exemplos::kPacoteClassico, "", nullptr},
    {"nfe55-simples-nacional", exemplos::kPacoteClassico, "", nullptr},
    {"nfce65", exemplos::kPacoteClassico, "", nullptr},
    {"nfe55-reforma", exemplos::kPacoteReforma,
     "  - [gCredPresIBSZFM006]\n  - competApur=01/04/2026\n  - tpCredPresIBSZFM=2\n"
     "  - vCredPresIBSZFM=3,21\n",
     "item 5 has CST 811 and JSON has no gAjusteCompet"},
    {"nfe55-reforma-debito", exemplos::kPacoteReforma, "", nullptr},
    {"nfe55-reforma-credito", exemplos::kPacoteReforma, "", nullptr},
};

TpcnModeloDF Modelo(const TNFe& n) { return n.Ide.modelo == 65 ? moNFCe : moNFe; }

// `comProtocolo` false drops the authorisation, which the INI writes and no reader takes.
TNFe DoXml(const std::string& nome, bool comProtocolo = true) {
  TNFe n;
  TNFeXmlReader leitor(&n);
  leitor.SetArquivo(qvtest::ReadFile(qvtest::FixturePath("nfe/notas/" + nome + ".xml")));
  leitor.LerXml();
  if (!comProtocolo) n.procNFe = TProcDFe();
  return n;
}

std::string Ini(TNFe& n) {
  TNFeIniWriter w(n);
  w.SetModeloDF(Modelo(n));
  return w.GravarIni();
}

// As the note list loads it: layout 4.00, homologation, normal emission.
TNFe DoIni(const std::string& texto) {
  TNFe n;
  TNFeIniReader r(n);
  r.SetVersaoDF(ve400);
  r.SetAmbiente(2);
  r.SettpEmis(1);
  r.LerIni(texto);
  return n;
}

std::string Json(TNFe& n) { return TNFeJSONWriter(n).GerarJSON(); }

TNFe DoJson(const std::string& texto) {
  TNFe n;
  TNFeJSONReader(n).LerJSON(texto);
  return n;
}

// The lines (INI) or members (JSON, split at ",") of one text missing from the other, so
// that a failure names the values that changed rather than printing two whole notes.
std::string Diferencas(const std::string& esperado, const std::string& obtido, char corte) {
  const auto partes = [corte](const std::string& t) {
    std::multiset<std::string> r;
    std::string atual;
    for (char c : t) {
      if (c == corte) {
        r.insert(atual);
        atual.clear();
      } else if (c != '\r') {
        atual += c;
      }
    }
    r.insert(atual);
    return r;
  };
  const std::multiset<std::string> a = partes(esperado), b = partes(obtido);
  std::string r;
  for (auto p = a.begin(); p != a.end(); p = a.upper_bound(*p))
    for (std::size_t i = b.count(*p); i < a.count(*p); ++i) r += "  - " + *p + "\n";
  for (auto p = b.begin(); p != b.end(); p = b.upper_bound(*p))
    for (std::size_t i = a.count(*p); i < b.count(*p); ++i) r += "  + " + *p + "\n";
  return r;
}

std::string Golden(const std::string& arquivo) {
  return qvtest::ReadFile(qvtest::FixturePath("nfe/intercambio/" + arquivo));
}

// The note as XML, as the note list writes it after a load: the key is computed again from
// the loaded fields. Signed with placeholders, so that the schema judges the rest.
std::string GerarXml(TNFe& n) {
  exemplos::AssinaturaFicticia(n);
  TNFeXmlWriter w(n);
  w.SetModeloDF(Modelo(n));
  w.Opcoes().RetirarAcentos = false;
  w.GerarXml();
  return w.Document().Xml();
}

exemplos::TResultadoSchema XmlValido(TNFe& n, const char* pacote) {
  // The INI writes a shared ICMS as its plain situation, which reads back as such; the
  // XML needs the situation the other fields belong to.
  for (TDetCollectionItem& d : n.Det) {
    TICMS& i = d.Imposto.ICMS;
    if (i.UFST.empty()) continue;
    if (i.CST == dfe::cst10) i.CST = dfe::cstPart10;
    if (i.CST == dfe::cst20) i.CST = dfe::cstPart20;
    if (i.CST == dfe::cst90) i.CST = dfe::cstPart90;
  }
  const std::string xml = GerarXml(n);
  exemplos::TResultadoSchema r = exemplos::ValidarSchema(xml, pacote);
  if (!r.valido) r.mensagens += xml;
  return r;
}

class NFeIntercambioIdaEVolta : public ::testing::TestWithParam<TNota> {};

TEST_P(NFeIntercambioIdaEVolta, Ini) {
  QV_REQUIRE_SCHEMAS();
  const TNota& nota = GetParam();
  TNFe original = DoXml(nota.nome);
  const std::string texto = Ini(original);
  const std::string golden = Golden(std::string(nota.nome) + ".ini");
  EXPECT_TRUE(texto == golden) << Diferencas(golden, texto, '\n');

  // As the note list loads: the XML, written after the load, computes the key again.
  TNFe semProtocolo = DoXml(nota.nome, false);
  const std::string primeiro = Ini(semProtocolo);
  TNFe lida = DoIni(primeiro);
  const exemplos::TResultadoSchema xml = XmlValido(lida, nota.pacote);
  EXPECT_TRUE(xml.valido) << xml.mensagens;
  const std::string volta = Ini(lida);
  EXPECT_EQ(Diferencas(primeiro, volta, '\n'), nota.perdaIni);
  // From then on nothing changes.
  TNFe outra = DoIni(volta);
  GerarXml(outra);
  const std::string denovo = Ini(outra);
  EXPECT_TRUE(denovo == volta) << Diferencas(volta, denovo, '\n');

}

TEST_P(NFeIntercambioIdaEVolta, Json) {
  QV_REQUIRE_SCHEMAS();
  const TNota& nota = GetParam();
  TNFe original = DoXml(nota.nome);
  const std::string texto = Json(original);
  const std::string golden = Golden(std::string(nota.nome) + ".json");
  EXPECT_TRUE(texto == golden) << Diferencas(golden, texto, ',');

  TNFe lida = DoJson(texto);
  const exemplos::TResultadoSchema xml = XmlValido(lida, nota.pacote);
  if (nota.semSchemaJson)
    EXPECT_FALSE(xml.valido) << "expected invalid: " << nota.semSchemaJson;
  else
    EXPECT_TRUE(xml.valido) << xml.mensagens;
  const std::string volta = Json(lida);
  EXPECT_TRUE(volta == texto) << Diferencas(texto, volta, ',');

}

INSTANTIATE_TEST_SUITE_P(Corpus, NFeIntercambioIdaEVolta, ::testing::ValuesIn(kNotas),
                         [](const auto& i) {
                           std::string nome = i.param.nome;
                           for (char& c : nome)
                             if (c == '-') c = '_';
                           return nome;
                         });

// The outside judges, in one Python run for the whole corpus (its start-up is the cost):
// configparser (no interpolation, repeated sections allowed) reads every INI export and finds
// [infNFe] first; json reads every JSON export with each object as its list of members, which
// must equal the golden file's, order included.
TEST(NFeIntercambioJuizes, ConfigparserEJsonDoPython) {
  if (!exemplos::Executar("command -v python3").valido)
    GTEST_SKIP() << "python3 not installed: the Python judges not run";
  qvtest::TTempDir dir;
  std::string arquivos;
  for (const TNota& nota : kNotas) {
    TNFe n = DoXml(nota.nome);
    const std::string base = dir.File(nota.nome);
    qvtest::WriteFile(base + ".ini", Ini(n));
    qvtest::WriteFile(base + ".json", Json(n));
    qvtest::WriteFile(base + ".golden.json", Golden(std::string(nota.nome) + ".json"));
    arquivos += " '" + base + "'";
  }
  const exemplos::TResultadoSchema py = exemplos::Executar(
      "python3 -c \"import configparser,json,sys\n"
      "for b in sys.argv[1:]:\n"
      "  c=configparser.ConfigParser(interpolation=None,strict=False)\n"
      "  c.optionxform=str\n"
      "  c.read(b+'.ini',encoding='utf-8')\n"
      "  assert c.sections()[0]=='infNFe', b\n"
      "  l=lambda f: json.load(open(f,encoding='utf-8'),object_pairs_hook=list)\n"
      "  assert l(b+'.json')==l(b+'.golden.json'), b\n"
      "print('ok')\"" + arquivos);
  EXPECT_TRUE(py.valido) << py.mensagens;
  EXPECT_NE(py.mensagens.find("ok"), std::string::npos) << py.mensagens;
}

// The process locale (a comma decimal mark, day-first dates) changes no byte of either form,
// written or read back.
TEST(NFeIntercambioLocale, MesmosBytesEmPtBR) {
  const auto textos = [] {
    TNFe n = DoXml("nfe55-regime-normal", false);
    TNFe deIni = DoIni(Ini(n));
    TNFe deJson = DoJson(Json(n));
    GerarXml(deIni);
    GerarXml(deJson);
    return Ini(n) + Json(n) + Ini(deIni) + Json(deJson);
  };
  const std::string c = textos();
  const std::string antes = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr)
    GTEST_SKIP() << "locale pt_BR.UTF-8 not installed (Debian locales, scripts/deps)";
  const std::locale global = std::locale::global(std::locale("pt_BR.UTF-8"));
  std::string br;
  try {
    br = textos();
  } catch (const rtl::Exception& e) {
    br = std::string("erro: ") + e.what();
  }
  std::locale::global(global);
  std::setlocale(LC_ALL, antes.c_str());
  EXPECT_TRUE(br == c) << Diferencas(c, br, '\n');
}

}  // namespace
}  // namespace nfe

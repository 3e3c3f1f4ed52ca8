// The guard against losing what a note carries: every note of the corpus (tests/fixtures/
// nfe/notas, written from the official layouts to cover every group of layout 4.00 and of
// the tax-reform packages) is read into the model and written back, and the two texts are
// compared leaf by leaf. A leaf read but not written, or written but not read, fails; the
// only differences allowed are the writer's documented reformatting: decimals padded to the
// field's places, and an optional field whose value is zero left out. The written text must
// pass the official schema (xmllint), as the corpus itself must.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

using dfe::TRUViXmlNode;

// ---- The official schema, as far as the comparison needs it -------------------------------

// Answers whether an element may be left out of its parent: the element, or a sequence or
// choice around it inside the parent's content, has minOccurs 0. Paths are the element
// names from the document's root.
class TEsquema {
public:
  explicit TEsquema(const std::string& pacote) {
    const std::string pasta = qvtest::SchemasDir() + "/nfe/" + pacote + "/";
    for (const char* arquivo : {"leiauteNFe_v4.00.xsd", "tiposBasico_v4.00.xsd",
                                "DFeTiposBasicos_v1.00.xsd", "xmldsig-core-schema_v1.01.xsd"}) {
      const std::string caminho = pasta + arquivo;
      if (!rtl::FileExists(caminho)) continue;
      auto doc = std::make_unique<dfe::TRUViXmlDocument>();
      doc->LoadFromXml(qvtest::ReadFile(caminho));
      for (const TRUViXmlNode& filho : doc->Root()->Childrens())
        if (filho.LocalName() == "complexType") tipos_[Atributo(filho, "name")] = &filho;
      documentos_.push_back(std::move(doc));
    }
  }

  // nullopt when the path leaves what the schema describes (the signature's insides).
  std::optional<bool> Opcional(const std::vector<std::string>& caminho) const {
    const TRUViXmlNode* tipo = Tipo(caminho.front() == "nfeProc" ? "TNfeProc" : "TNFe");
    bool opcional = false;
    for (std::size_t i = 1; i < caminho.size(); ++i) {
      if (tipo == nullptr) return std::nullopt;
      opcional = false;
      const TRUViXmlNode* elemento = Procurar(*tipo, caminho[i], opcional);
      if (elemento == nullptr) return std::nullopt;
      tipo = TipoDe(*elemento);
    }
    return opcional;
  }

private:
  static std::string Atributo(const TRUViXmlNode& no, const std::string& nome) {
    const dfe::TRUViXmlAttribute* a = no.Attributes().Items(nome);
    return a == nullptr ? std::string() : a->Content();
  }
  static std::string SemPrefixo(const std::string& nome) {
    const std::size_t p = nome.find(':');
    return p == std::string::npos ? nome : nome.substr(p + 1);
  }

  const TRUViXmlNode* Tipo(const std::string& nome) const {
    const auto it = tipos_.find(SemPrefixo(nome));
    return it == tipos_.end() ? nullptr : it->second;
  }

  const TRUViXmlNode* TipoDe(const TRUViXmlNode& elemento) const {
    const std::string tipo = Atributo(elemento, "type");
    if (!tipo.empty()) return Tipo(tipo);
    for (const TRUViXmlNode& filho : elemento.Childrens())
      if (filho.LocalName() == "complexType") return &filho;
    return nullptr;
  }

  // The declaration of `nome` in the content of `grupo`; `opcional` tells whether it or a
  // compositor on the way may be absent.
  const TRUViXmlNode* Procurar(const TRUViXmlNode& grupo, const std::string& nome,
                               bool& opcional) const {
    for (const TRUViXmlNode& filho : grupo.Childrens()) {
      const std::string tag = filho.LocalName();
      const bool zero = Atributo(filho, "minOccurs") == "0";
      if (tag == "element") {
        const std::string declarado = Atributo(filho, "name").empty()
                                          ? SemPrefixo(Atributo(filho, "ref"))
                                          : Atributo(filho, "name");
        if (declarado == nome) {
          opcional = opcional || zero;
          return &filho;
        }
      } else if (tag == "sequence" || tag == "choice" || tag == "all" ||
                 tag == "complexContent") {
        bool dentro = opcional || zero;
        if (const TRUViXmlNode* e = Procurar(filho, nome, dentro)) {
          opcional = dentro;
          return e;
        }
      } else if (tag == "extension") {
        if (const TRUViXmlNode* base = Tipo(Atributo(filho, "base"))) {
          bool dentro = opcional;
          if (const TRUViXmlNode* e = Procurar(*base, nome, dentro)) {
            opcional = dentro;
            return e;
          }
        }
        bool dentro = opcional;
        if (const TRUViXmlNode* e = Procurar(filho, nome, dentro)) {
          opcional = dentro;
          return e;
        }
      }
    }
    return nullptr;
  }

  std::vector<std::unique_ptr<dfe::TRUViXmlDocument>> documentos_;
  std::map<std::string, const TRUViXmlNode*> tipos_;
};

// ---- The leaves of a document ------------------------------------------------------------

struct TFolha {
  std::vector<std::string> nomes;  // element names from the root, for the schema
  std::string valor;
};

// Every leaf element and every attribute (namespace declarations aside), keyed by its path
// with the position of each element among its same-named siblings: det[2]/prod[1]/cProd[1].
void Folhas(const TRUViXmlNode& no, const std::string& prefixo, std::vector<std::string> nomes,
            std::map<std::string, TFolha>& folhas) {
  nomes.push_back(no.LocalName());
  for (const dfe::TRUViXmlAttribute& a : no.Attributes())
    folhas[prefixo + "/@" + a.Name()] = {nomes, a.Content()};
  std::map<std::string, int> posicoes;
  bool temElementos = false;
  for (const TRUViXmlNode& filho : no.Childrens()) {
    if (filho.NodeType() != dfe::ntElement) continue;
    temElementos = true;
    const int posicao = ++posicoes[filho.LocalName()];
    Folhas(filho, prefixo + "/" + filho.LocalName() + "[" + std::to_string(posicao) + "]",
           nomes, folhas);
  }
  if (!temElementos) folhas[prefixo] = {nomes, no.Content()};
}

std::map<std::string, TFolha> FolhasDe(const std::string& xml) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(xml);
  std::map<std::string, TFolha> folhas;
  Folhas(*doc.Root(), doc.Root()->LocalName(), {}, folhas);
  return folhas;
}

std::optional<long double> Numero(const std::string& texto) {
  long double v = 0;
  if (texto.empty() || !rtl::TryStrToFloat(texto, v, rtl::TFormatSettings::Invariant()))
    return std::nullopt;
  return v;
}

// The same value: equal texts, or decimals that differ only in their padding ("10.5" and
// "10.5000"; a code such as "01" is never the number 1).
bool MesmoValor(const std::string& lido, const std::string& escrito) {
  if (lido == escrito) return true;
  if (lido.find('.') == std::string::npos && escrito.find('.') == std::string::npos)
    return false;
  const std::optional<long double> a = Numero(lido), b = Numero(escrito);
  return a && b && *a == *b;
}

// The differences that are losses, one line each.
std::vector<std::string> Perdas(const std::string& lido, const std::string& escrito,
                                const TEsquema& esquema) {
  const std::map<std::string, TFolha> antes = FolhasDe(lido), depois = FolhasDe(escrito);
  std::vector<std::string> perdas;
  for (const auto& [caminho, folha] : antes) {
    const auto it = depois.find(caminho);
    if (it == depois.end()) {
      const std::optional<long double> n = Numero(folha.valor);
      const std::optional<bool> opcional = esquema.Opcional(folha.nomes);
      const bool atributo = caminho.find("/@") != std::string::npos;
      if (atributo || !n || *n != 0 || !opcional.value_or(false))
        perdas.push_back("lido e não escrito: " + caminho + " = " + folha.valor);
    } else if (!MesmoValor(folha.valor, it->second.valor)) {
      perdas.push_back("alterado: " + caminho + " = " + folha.valor + " -> " + it->second.valor);
    }
  }
  for (const auto& [caminho, folha] : depois)
    if (antes.find(caminho) == antes.end())
      perdas.push_back("escrito e não lido: " + caminho + " = " + folha.valor);
  return perdas;
}

// ---- The corpus ----------------------------------------------------------------------------

struct TNota {
  const char* arquivo;  // in tests/fixtures/nfe/notas
  const char* pacote;   // the schema package that judges it
};

const TNota kNotas[] = {
    {"nfe55-regime-normal.xml", exemplos::kPacoteClassico},
    {"nfe55-simples-nacional.xml", exemplos::kPacoteClassico},
    {"nfce65.xml", exemplos::kPacoteClassico},
    {"nfe55-reforma.xml", exemplos::kPacoteReforma},
    {"nfe55-reforma-debito.xml", exemplos::kPacoteReforma},
    {"nfe55-reforma-credito.xml", exemplos::kPacoteReforma},
};

class NFeIdaEVolta : public ::testing::TestWithParam<TNota> {};

TEST_P(NFeIdaEVolta, NadaLidoSePerdeENadaEscritoEInvalido) {
  QV_REQUIRE_SCHEMAS();
  const TNota& nota = GetParam();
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

  const TEsquema esquema(nota.pacote);
  std::string perdas;
  for (const std::string& p : Perdas(lido, escrito, esquema)) perdas += p + "\n";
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

INSTANTIATE_TEST_SUITE_P(Corpus, NFeIdaEVolta, ::testing::ValuesIn(kNotas),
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

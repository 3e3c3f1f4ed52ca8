// Outside text that the CF-e and cancellation readers must refuse before the model is
// touched (how fast is bench/entrada_hostil_bench.cpp's): a DOCTYPE, more than the core's 50 MiB (in memory and as a file, which is not
// read), a document cut short, one nested 100,000 deep, bytes that are not UTF-8 under a
// UTF-8 declaration, and another document's root. Text without a declaration keeps the
// Windows-1252 reading of the system's code page.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>
#include <string>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace {

using namespace sat;

constexpr const char* kDeclaracaoHostil = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// 60 MB of one CF-e, made once for the whole program (its size refuses it from either
// reader, before its root is looked at).
const std::string& Grande() {
  static const std::string texto = std::string(kDeclaracaoHostil) + "<CFe><infCFe><ide>" +
                                   std::string(std::size_t{60} << 20, ' ') +
                                   "</ide></infCFe></CFe>";
  return texto;
}

std::string Profundo(const std::string& raiz) {
  std::string texto = std::string(kDeclaracaoHostil) + "<" + raiz + ">";
  for (int i = 0; i < 100000; ++i) texto += "<a>";
  for (int i = 0; i < 100000; ++i) texto += "</a>";
  return texto + "</" + raiz + ">";
}

struct TCasoHostil {
  const char* nome;
  std::function<std::string(const std::string& raiz, const std::string& valido)> texto;
};

const TCasoHostil kHostis[] = {
    {"DOCTYPE com entidade",
     [](const std::string& raiz, const std::string&) {
       return std::string(kDeclaracaoHostil) + "<!DOCTYPE " + raiz +
              " [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y \"&x;&x;&x;&x;&x;&x;&x;&x;\">]><" + raiz +
              "><infCFe Id=\"&y;\"/></" + raiz + ">";
     }},
    {"60 MB", [](const std::string&, const std::string&) { return Grande(); }},
    {"cortado", [](const std::string&, const std::string& valido) {
       return valido.substr(0, valido.size() / 2);
     }},
    {"100.000 niveis", [](const std::string& raiz, const std::string&) { return Profundo(raiz); }},
    {"UTF-8 invalido sob declaracao UTF-8",
     [](const std::string&, const std::string& valido) {
       return rtl::StringReplace(valido, "<xNome>", "<xNome>\xE7\xE3", rtl::rfReplaceAll);
     }},
    {"outro documento",
     [](const std::string&, const std::string&) {
       return std::string(kDeclaracaoHostil) + "<NFe><infCFe Id=\"CFe1\"/></NFe>";
     }},
    {"vazio", [](const std::string&, const std::string&) { return std::string(); }},
};

// Each hostile text refused with the parse's exception, the model and its text as they were.
template <class TModelo>
void RecusaTodos(const char* raiz, const char* fixture) {
  const std::string valido = sattest::Fixture(fixture);
  for (const TCasoHostil& caso : kHostis) {
    SCOPED_TRACE(caso.nome);
    const std::string texto = caso.texto(raiz, valido);
    TModelo m;
    m.SetXMLString(valido);
    const std::string id = m.infCFe.ID;
    ASSERT_FALSE(id.empty());
    EXPECT_THROW(m.SetXMLString(texto), dfe::ERUViXmlException);
    EXPECT_EQ(m.infCFe.ID, id);
    EXPECT_TRUE(m.XMLOriginal() == valido);  // no 60 MB text in the failure
  }
}

long PicoDeMemoriaKb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

// First in the file, so that no earlier test has raised the memory peak: a file past the
// limit is refused from its size, never read.
TEST(CFeHostil, ArquivoGrandeRecusadoSemSerLido) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("grande.xml");
  const std::string bloco(std::size_t{1} << 20, ' ');
  qvtest::WriteFile(arquivo, std::string(kDeclaracaoHostil) + "<CFe>");
  for (int i = 0; i < 60; ++i) rtl::AppendFileBytes(arquivo, bloco);
  rtl::AppendFileBytes(arquivo, "</CFe>");
  const long antes = PicoDeMemoriaKb();
  TCFe c;
  EXPECT_THROW(c.LoadFromFile(arquivo), dfe::ERUViXmlException);
  TCFeCanc k;
  EXPECT_THROW(k.LoadFromFile(arquivo), dfe::ERUViXmlException);
  EXPECT_LT(PicoDeMemoriaKb() - antes, 20 * 1024);
  EXPECT_EQ(c.NomeArquivo, "");
}

TEST(CFeHostil, VendaRecusada) { RecusaTodos<TCFe>("CFe", "cfe_simples_009.xml"); }

TEST(CFeHostil, CancelamentoRecusado) {
  RecusaTodos<TCFeCanc>("CFeCanc", "cfe_canc_quebra_008.xml");
}

// The system's code page stays the reading of a text that declares nothing.
TEST(CFeHostil, SemDeclaracaoBytesLatinosSaoWindows1252) {
  std::string texto = sattest::Fixture("cfe_canc_007.xml");
  texto = RemoverDeclaracaoXML(rtl::Utf8ToCp1252(texto));
  ASSERT_FALSE(rtl::IsValidUTF8(texto));
  TCFeCanc k;
  k.SetXMLString(texto);
  EXPECT_EQ(k.Emit.xNome, "Farmácia Saúde Total Ltda");
}

}  // namespace

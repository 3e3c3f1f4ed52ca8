// Outside text built to hurt: the CT-e list's entry point (LoadFromString, the way every CT-e
// text enters, and the reader behind it) and the event reader refuse each case, loading
// nothing: a DOCTYPE with an entity, 60 MB, a document cut short, a document nested 100,000
// deep, invalid UTF-8 under a UTF-8 declaration. How fast is bench/entrada_hostil_bench.cpp's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/tests/cte_exemplos.h"

namespace cte {
namespace {

using exemplos::Fixture;

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The fixture without its XML declaration.
std::string SemDeclaracaoHostil(const std::string& xml) {
  return xml.starts_with("<?xml") ? xml.substr(xml.find("?>") + 2) : xml;
}

struct THostil {
  std::string nome;
  std::string texto;
  bool recusadoSemExcecao;  // refused by loading nothing, without an exception
};

// One set per document: `documento` is a whole document of the reader, without declaration;
// `abre` and `fecha` the first element inside which the deep nesting goes.
std::vector<THostil> Casos(const std::string& documento, const std::string& abre,
                           const std::string& fecha) {
  std::string fundo;
  fundo.reserve(700'000);
  for (int i = 0; i < 100'000; ++i) fundo += "<a>";
  for (int i = 0; i < 100'000; ++i) fundo += "</a>";
  std::string fundoNoDocumento = documento;
  fundoNoDocumento.insert(fundoNoDocumento.find(abre) + abre.size(), fundo);
  std::string latin1 = documento;
  latin1.insert(latin1.find(fecha), "\xC7\xC3O");  // Windows-1252 bytes, not UTF-8
  // 60 MB, built once: past the 50 MiB the parser takes.
  std::string grande = kDeclaracao + documento;
  grande.insert(grande.find(fecha), std::string(60u << 20, ' '));
  return {
      {"DOCTYPE", std::string(kDeclaracao) + "<!DOCTYPE raiz [<!ENTITY e \"x\">]>" + documento, false},
      {"60 MB", std::move(grande), false},
      {"cortado", kDeclaracao + documento.substr(0, documento.size() / 2), true},
      {"profundo", kDeclaracao + fundoNoDocumento, false},
      {"UTF-8 inválido", kDeclaracao + latin1, false},
  };
}

TEST(Hostil, ListaDeConhecimentosRecusaCadaCaso) {
  const std::string documento = SemDeclaracaoHostil(Fixture("xml/cte_normal_57.xml"));
  std::vector<THostil> casos = Casos(documento, "<compl>", "</xObs>");
  // A processed CT-e cut after its document: the piece found does not parse.
  casos.push_back({"envoltório sem fim", kDeclaracao + documento.substr(0, documento.find("<protCTe")),
                   false});
  for (const THostil& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TRUViCTe componente;
    if (caso.recusadoSemExcecao)
      EXPECT_FALSE(componente.Conhecimentos().LoadFromString(caso.texto));
    else
      EXPECT_THROW(componente.Conhecimentos().LoadFromString(caso.texto), dfe::ERUViXmlException);
    EXPECT_EQ(componente.Conhecimentos().Count(), 0);
  }
  // The same text, whole and valid, loads: the refusals above are the cases', not the fixture's.
  TRUViCTe componente;
  EXPECT_TRUE(componente.Conhecimentos().LoadFromString(kDeclaracao + documento));
}

TEST(Hostil, LeitorDeEventoRecusaCadaCaso) {
  const std::string documento = SemDeclaracaoHostil(Fixture("eventos/evento_cce_verao_400.xml"));
  for (const THostil& caso : Casos(documento, "<detEvento versaoEvento=\"4.00\">", "</xCondUso>")) {
    SCOPED_TRACE(caso.nome);
    TEventoCTe pedido;
    bool lido = false;
    try {
      lido = pedido.LerXMLFromString(caso.texto);
    } catch (const dfe::ERUViXmlException&) {
      EXPECT_EQ(pedido.Evento().Count(), 0);
    }
    EXPECT_FALSE(lido);
    for (int i = 0; i < pedido.Evento().Count(); ++i)
      EXPECT_EQ(pedido.Evento().Items(i).InfEvento.chCTe, "");
  }
}

}  // namespace
}  // namespace cte

// A 60 MB outside text is refused by every reader of the older component, and by its note
// list, by its size, before any prefix, entity or name space is taken out of it (how fast is
// bench/entrada_hostil_bench.cpp's).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

template <class TResposta>
void LerResposta(const std::string& texto) {
  TResposta r;
  r.Leitor().SetArquivo(texto);
  r.LerXml();
}

TEST(EntradaGrande, RecusadaAntesDeSerPercorrida) {
  // Prefixed names and entities all along, as the cleaning steps would walk them.
  std::string grande = "<ns2:CompNfse xmlns:ns2=\"x\">";
  while (grande.size() < 60u * 1024 * 1024) grande += "<ns2:Nfse>&lt;a&gt;</ns2:Nfse>";
  grande += "</ns2:CompNfse>";

  qvtest::TTempDir pasta;
  TRUViNFSe componente;
  teste::Configurar(componente, pasta.Path());
  TNFSe nota;
  const std::vector<std::pair<const char*, std::function<void()>>> entradas = {
      {"TNFSeR", [&] {
         TNFSeR r(nota);
         r.Leitor().SetArquivo(grande);
         r.LerXml();
       }},
      {"TretEnvLote", [&] { LerResposta<TretEnvLote>(grande); }},
      {"TretSitLote", [&] { LerResposta<TretSitLote>(grande); }},
      {"TretCancNFSe", [&] { LerResposta<TretCancNFSe>(grande); }},
      {"TRetornoNFSe", [&] { LerResposta<TRetornoNFSe>(grande); }},
      {"NotasFiscais.LoadFromString", [&] { componente.NotasFiscais().LoadFromString(grande, false); }},
      {"NotasFiscais.LoadFromStream", [&] {
         rtl::TMemoryStream s;
         s.WriteString(grande);
         componente.NotasFiscais().LoadFromStream(s, false);
       }},
  };
  for (const auto& [nome, ler] : entradas) {
    SCOPED_TRACE(nome);
    try {
      ler();
      ADD_FAILURE() << "aceito";
    } catch (const dfe::ERUViXmlException& e) {
      // The size refuses it, before anything else looks at the text.
      EXPECT_NE(std::string(e.what()).find("excede o tamanho máximo"), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(componente.NotasFiscais().Count(), 0);
}

}  // namespace
}  // namespace nfse_legacy

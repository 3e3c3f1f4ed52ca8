// A 60 MB outside text is refused by the national reader, the ABRASF readers, a provider's
// reader and the note list, before any repair, prefix removal or declaration stripping walks
// it: by its size (how fast is bench/entrada_hostil_bench.cpp's).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/providers/issnet_abrasf.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

TEST(EntradaGrande, RecusadaAntesDeSerPercorrida) {
  // Prefixed names and line breaks all along, as the repairs would walk them.
  std::string grande = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns2:CompNfse xmlns:ns2=\"x\">";
  while (grande.size() < 60u * 1024 * 1024) grande += "<ns2:Nfse>\r\n<ns2:infNFSe/></ns2:Nfse>";
  grande += "</ns2:CompNfse>";

  TCenarioNacional nacional;
  TCenario abrasf1(ve100), abrasf2(ve204);
  TNFSe n;
  const std::vector<std::pair<const char*, std::function<void()>>> entradas = {
      {"nacional", [&] {
         auto r = TNFSeRClass::Criar<TNFSeR_PadraoNacional>(nacional.Provedor());
         r->SetNFSe(n);
         r->SetArquivo(grande);
         r->LerXml();
       }},
      {"ABRASF 1", [&] { abrasf1.Leitor<TNFSeR_ABRASFv1>(n, grande)->LerXml(); }},
      {"ABRASF 2", [&] { abrasf2.Leitor<TNFSeR_ABRASFv2>(n, grande)->LerXml(); }},
      {"ISSNet", [&] { abrasf1.Leitor<TNFSeR_ISSNet>(n, grande)->LerXml(); }},
      {"LoadFromString", [&] { nacional.nfse.NotasFiscais().LoadFromString(grande, false); }},
      {"LoadFromLoteNfseString", [&] { nacional.nfse.NotasFiscais().LoadFromLoteNfseString(grande); }},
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
  EXPECT_EQ(nacional.nfse.NotasFiscais().Count(), 0);
}

}  // namespace
}  // namespace nfse::teste

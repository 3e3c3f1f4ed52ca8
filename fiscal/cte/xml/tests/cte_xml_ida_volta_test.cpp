// Reader and writer as a pair: every fixture (each judged by its official schema first) is
// read into a fresh model and written back by the document assembly; the result must have
// the fixture's leaves, one by one, and pass the same schema, and its modal group, cut out,
// must pass the schema of its modal.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"

namespace cte {
namespace {

using exemplos::DiferencaFolhas;
using exemplos::Fixture;
using exemplos::ValidarSchema;

struct TCaso {
  const char* fixture;
  const char* xsd;
  const char* modal;     // the modal group's element
  const char* xsdModal;  // its schema
};

const TCaso kCasos[] = {
    {"cte_normal_57.xml", "procCTe_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
    {"cte_substituto_57.xml", "cte_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
    {"cte_complemento_57.xml", "cte_v4.00.xsd", "", ""},
    {"cte_outros_57.xml", "cte_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
    {"cte_aereo_57.xml", "cte_v4.00.xsd", "aereo", "cteModalAereo_v4.00.xsd"},
    {"cte_aquav_57.xml", "cte_v4.00.xsd", "aquav", "cteModalAquaviario_v4.00.xsd"},
    {"cte_ferrov_57.xml", "cte_v4.00.xsd", "ferrov", "cteModalFerroviario_v4.00.xsd"},
    {"cte_duto_57.xml", "cte_v4.00.xsd", "duto", "cteModalDutoviario_v4.00.xsd"},
    {"cte_multimodal_57.xml", "cte_v4.00.xsd", "multimodal", "cteMultiModal_v4.00.xsd"},
    {"cteos_67.xml", "procCTeOS_v4.00.xsd", "rodoOS", "cteModalRodoviarioOS_v4.00.xsd"},
    {"gtve_64.xml", "procGTVe_v4.00.xsd", "", ""},
    {"ctesimp_57.xml", "procCTeSimp_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
};

// The first element named `nome` under `no`, depth first.
const dfe::TRUViXmlNode* Procurar(const dfe::TRUViXmlNode& no, const std::string& nome) {
  for (const dfe::TRUViXmlNode& filho : no.Childrens()) {
    if (filho.NodeType() != dfe::ntElement) continue;
    if (filho.LocalName() == nome) return &filho;
    if (const dfe::TRUViXmlNode* achado = Procurar(filho, nome)) return achado;
  }
  return nullptr;
}

class IdaEVolta : public ::testing::TestWithParam<TCaso> {};

TEST_P(IdaEVolta, LidoEEscritoDeNovoTemAsMesmasFolhasEPassaNoSchema) {
  QV_REQUIRE_SCHEMAS();
  const TCaso& caso = GetParam();
  const std::string original = Fixture(std::string("xml/") + caso.fixture);
  const exemplos::TVeredito antes = ValidarSchema(original, caso.xsd);
  ASSERT_TRUE(antes.valido) << antes.mensagens;

  TCTe cte;
  TCTeXmlReader leitor(&cte);
  leitor.SetArquivo(original);
  ASSERT_TRUE(leitor.LerXml());

  TCTeXmlWriter w(cte);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  w.SetTimeZoneConf(fuso);
  ASSERT_TRUE(w.GerarXml());
  const std::string escrito = w.Document().Xml();

  EXPECT_EQ(DiferencaFolhas(original, escrito), "") << escrito;
  EXPECT_EQ(w.ListaDeAlertas().Text(), "");
  const exemplos::TVeredito depois = ValidarSchema(escrito, caso.xsd);
  EXPECT_TRUE(depois.valido) << depois.mensagens << escrito;

  if (caso.modal[0] == '\0') return;
  const dfe::TRUViXmlNode* modal = Procurar(*w.Document().Root(), caso.modal);
  ASSERT_NE(modal, nullptr);
  dfe::TRUViXmlDocument grupo;
  grupo.LoadFromXml(modal->OuterXml());
  grupo.Root()->SetAttribute("xmlns", kNamespaceCTe);
  const std::string xmlGrupo = grupo.Xml();
  const exemplos::TVeredito doModal = ValidarSchema(xmlGrupo, caso.xsdModal);
  EXPECT_TRUE(doModal.valido) << doModal.mensagens << xmlGrupo;
}

INSTANTIATE_TEST_SUITE_P(Modelos, IdaEVolta, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& i) {
                           std::string nome = i.param.fixture;
                           return nome.substr(0, nome.find('.'));
                         });

// The layouts before 4.00, whose schemas are not here: the fixture is the writer's layout,
// checked by hand; read and written again it keeps every leaf.
class Anteriores : public ::testing::TestWithParam<const char*> {};

TEST_P(Anteriores, LidoEEscritoDeNovoTemAsMesmasFolhas) {
  const std::string original = Fixture(std::string("xml/") + GetParam());
  TCTe cte;
  TCTeXmlReader leitor(&cte);
  leitor.SetArquivo(original);
  ASSERT_TRUE(leitor.LerXml());
  TCTeXmlWriter w(cte);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  w.SetTimeZoneConf(fuso);
  ASSERT_TRUE(w.GerarXml());
  EXPECT_EQ(DiferencaFolhas(original, w.Document().Xml()), "") << w.Document().Xml();
  EXPECT_EQ(w.ListaDeAlertas().Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, Anteriores,
                         ::testing::Values("cte_aereo_300.xml", "cte_ferrov_200.xml",
                                           "cte_aquav_200.xml"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           std::string nome = i.param;
                           return nome.substr(0, nome.find('.'));
                         });

}  // namespace
}  // namespace cte

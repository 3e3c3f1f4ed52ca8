// Reader and writer as a pair: every fixture (each judged by its official schema first, where
// ../shared/schemas has its layout) is read into a fresh model and written back by the
// document assembly; the result must lose none of the fixture's leaves (decimals compared by
// value, tests/support/folhas_xml.h), pass the same schema, and its modal group, cut out, the schema of its modal. The
// writer's own offset is Brasília's, so an offset read (summer time, Amazonian states) that
// is not kept shows as a changed leaf.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"

namespace cte {
namespace {

using exemplos::Fixture;
using exemplos::ValidarSchema;

struct TCaso {
  const char* fixture;
  const char* xsd;       // "" for a layout whose schema is not here
  const char* modal;     // the modal group's element
  const char* xsdModal;  // its schema
};

const TCaso kCasosIdaVolta[] = {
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
    // Summer time, the protocol's Id and message, a recipient abroad with a CPF, a named
    // component of value zero; single-line and pretty-printed.
    {"cte_verao_57.xml", "procCTe_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
    {"cte_verao_57_indentado.xml", "procCTe_v4.00.xsd", "rodo", "cteModalRodoviario_v4.00.xsd"},
    {"cteos_amazonas_67.xml", "procCTeOS_v4.00.xsd", "rodoOS", "cteModalRodoviarioOS_v4.00.xsd"},
    {"gtve_acre_64.xml", "procGTVe_v4.00.xsd", "", ""},
    // The layouts before 4.00, whose schemas are not here: each fixture is that layout's form
    // as the writer lays it out, checked by hand.
    {"cte_aereo_300.xml", "", "", ""},
    {"cte_ferrov_200.xml", "", "", ""},
    {"cte_aquav_200.xml", "", "", ""},
    {"cte_rodo_lotacao_200.xml", "", "", ""},
    {"cte_rodo_200.xml", "", "", ""},
    {"cte_complemento_200.xml", "", "", ""},
    {"cte_rodo_104.xml", "", "", ""},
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

// A machine in Brasília's time, whatever the state of the document.
dfe::TTimeZoneConf FusoDeBrasilia() {
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzManual);
  fuso.SetTimeZoneStr("-03:00");
  return fuso;
}

std::string Escrever(TCTeXmlWriter& w) {
  w.SetTimeZoneConf(FusoDeBrasilia());
  EXPECT_TRUE(w.GerarXml());
  return w.Document().Xml();
}

class IdaEVolta : public ::testing::TestWithParam<TCaso> {};

TEST_P(IdaEVolta, LidoEEscritoDeNovoTemAsMesmasFolhasEPassaNoSchema) {
  const TCaso& caso = GetParam();
  const bool comSchema = caso.xsd[0] != '\0';
  if (comSchema) QV_REQUIRE_SCHEMAS();
  const std::string original = Fixture(std::string("xml/") + caso.fixture);
  if (comSchema) {
    const exemplos::TVeredito antes = ValidarSchema(original, caso.xsd);
    ASSERT_TRUE(antes.valido) << antes.mensagens;
  }

  TCTe cte;
  TCTeXmlReader leitor(&cte);
  leitor.SetArquivo(original);
  ASSERT_TRUE(leitor.LerXml());
  TCTeXmlWriter w(cte);
  const std::string escrito = Escrever(w);

  EXPECT_EQ(exemplos::PerdasNaVolta(original, escrito, comSchema), "") << escrito;
  EXPECT_EQ(w.ListaDeAlertas().Text(), "");
  if (!comSchema) return;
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

INSTANTIATE_TEST_SUITE_P(Fixtures, IdaEVolta, ::testing::ValuesIn(kCasosIdaVolta),
                         [](const ::testing::TestParamInfo<TCaso>& i) {
                           std::string nome = i.param.fixture;
                           return nome.substr(0, nome.find('.'));
                         });

// The offset read holds only while the date-time is the one read: a date changed since then
// is a document built here and gets the configured offset.
TEST(IdaEVoltaFuso, DataAlteradaTomaOFusoConfigurado) {
  TCTe cte;
  exemplos::LerFixture("cte_verao_57.xml", cte);
  cte.ide.dhEmi = rtl::EncodeDateTime(2019, 1, 15, 11, 0, 0, 0);
  TCTeXmlWriter w(cte);
  const std::string escrito = Escrever(w);
  EXPECT_NE(escrito.find("<dhEmi>2019-01-15T11:00:00-03:00</dhEmi>"), std::string::npos) << escrito;
  EXPECT_NE(escrito.find("<dhRecbto>2019-01-15T10:21:01-02:00</dhRecbto>"), std::string::npos);
}

// What layout 2.00 holds and 4.00 has no place for is not dropped silently: written as 4.00,
// each such value is named by an alert.
TEST(IdaEVoltaLeiaute, ValoresDo200SemLugarNo400SaoAlertados) {
  TCTe cte;
  exemplos::LerFixture("cte_rodo_200.xml", cte);
  cte.infCTe.versao = 4;
  TCTeXmlWriter w(cte);
  Escrever(w);
  const std::string alertas = w.ListaDeAlertas().Text();
  for (const char* tag : {"ide/forPag", "ide/refCTE", "rem/locColeta", "dest/locEnt",
                          "infCTeNorm/peri", "rodo/dPrev", "rodo/CIOT", "rodo/valePed",
                          "rodo/veic", "rodo/lacRodo", "rodo/moto"}) {
    SCOPED_TRACE(tag);
    EXPECT_NE(alertas.find(std::string(tag) + "("), std::string::npos) << alertas;
  }
  EXPECT_NE(alertas.find("Não previsto no leiaute 4.00: não gerado"), std::string::npos);
}

}  // namespace
}  // namespace cte

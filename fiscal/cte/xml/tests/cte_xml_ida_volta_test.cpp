// Reader and group writers as a pair: every fixture (each judged by its official schema
// first) is read into a fresh model and written back through the group writers, with the
// document assembly's own groups copied from the fixture; the result must have the fixture's
// leaves, one by one, and pass the same schema.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"

namespace cte {
namespace {

using exemplos::DiferencaFolhas;
using exemplos::Fixture;
using exemplos::TEscritorTeste;
using exemplos::ValidarSchema;

struct TCaso {
  const char* fixture;
  const char* xsd;
  TModeloCTe modelo;
  const char* documento;  // document element
  const char* envoltorio;  // "" when the fixture is the document alone
  bool versaoNoDocumento;
};

const TCaso kCasos[] = {
    {"cte_normal_57.xml", "procCTe_v4.00.xsd", moCTe, "CTe", "cteProc", false},
    {"cte_substituto_57.xml", "cte_v4.00.xsd", moCTe, "CTe", "", false},
    {"cte_complemento_57.xml", "cte_v4.00.xsd", moCTe, "CTe", "", false},
    {"cte_outros_57.xml", "cte_v4.00.xsd", moCTe, "CTe", "", false},
    {"cteos_67.xml", "procCTeOS_v4.00.xsd", moCTeOS, "CTeOS", "cteOSProc", true},
    {"gtve_64.xml", "procGTVe_v4.00.xsd", moGTVe, "GTVe", "GTVeProc", true},
    {"ctesimp_57.xml", "procCTeSimp_v4.00.xsd", moCTeSimp, "CTeSimp", "cteSimpProc", false},
};

// The document as the assembly lays it out: wrapper, document element, infCte from the group
// writers, the fixture's supplement, the signature of the model and the protocol.
std::string Escrever(TEscritorTeste& w, const TCaso& caso, const dfe::TRUViXmlNode& documento) {
  dfe::TRUViXmlDocument& doc = w.Document();
  doc.Clear();
  TNoXml elemento = w.CriarElemento(caso.documento, kNamespaceCTe);
  if (caso.versaoNoDocumento) elemento->SetAttribute("versao", "4.00");
  dfe::TRUViXmlNode* e = elemento.get();
  const bool envolver = caso.envoltorio[0] != '\0';
  if (envolver) {
    TNoXml proc = w.CriarElemento(caso.envoltorio, kNamespaceCTe);
    proc->SetAttribute("versao", "4.00");
    proc->AppendChild(std::move(elemento));
    doc.SetRoot(std::move(proc));
  } else {
    doc.SetRoot(std::move(elemento));
  }
  e->AppendChild(w.GerarInfCte());
  e->AppendChild(w.Copia(documento.Childrens().FindAnyNs("infCTeSupl")));
  e->AppendChild(w.EscreverAssinatura(w.CTe().signature));
  if (envolver) doc.Root()->AppendChild(w.GerarProtCTe());
  return doc.Xml();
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

  dfe::TRUViXmlDocument fonte;
  fonte.LoadFromXml(original);
  const dfe::TRUViXmlNode* documento = fonte.Root();
  if (caso.envoltorio[0] != '\0') documento = documento->Childrens().FindAnyNs(caso.documento);
  ASSERT_NE(documento, nullptr);

  TEscritorTeste w(cte, documento->Childrens().FindAnyNs("infCte"));
  w.SetModeloDF(caso.modelo);
  w.SetVersaoDF(ve400);
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  w.SetTimeZoneConf(fuso);
  const std::string escrito = Escrever(w, caso, *documento);

  EXPECT_EQ(DiferencaFolhas(original, escrito), "") << escrito;
  EXPECT_EQ(w.ListaDeAlertas().Text(), "");
  const exemplos::TVeredito depois = ValidarSchema(escrito, caso.xsd);
  EXPECT_TRUE(depois.valido) << depois.mensagens << escrito;
}

INSTANTIATE_TEST_SUITE_P(Modelos, IdaEVolta, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<TCaso>& i) {
                           std::string nome = i.param.fixture;
                           return nome.substr(0, nome.find('.'));
                         });

}  // namespace
}  // namespace cte

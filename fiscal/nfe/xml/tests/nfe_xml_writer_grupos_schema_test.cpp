// The official schema as the judge of the item taxes besides ICMS, the totals, transport,
// billing, payments and the closing groups: one note carrying all of them must be accepted
// as it is written and, once authorised, wrapped in nfeProc with its protocol.
#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"
#include "platform/rtl/datetime.h"

namespace nfe {
namespace {

class NFeXmlWriterGruposSchema : public ::testing::TestWithParam<const char*> {};

TEST_P(NFeXmlWriterGruposSchema, NotaComTodosOsGruposValida) {
  QV_REQUIRE_SCHEMAS();
  TNFe n = exemplos::NotaGruposCompletos();
  exemplos::AssinaturaFicticia(n);
  dfe::TTimeZoneConf tz;
  tz.SetModoDeteccao(dfe::tzPCN);
  TNFeXmlWriter w(n);
  w.SetTimeZoneConf(tz);
  w.SetIdCSRT(1);
  w.SetCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
  w.GerarXml();
  EXPECT_EQ(exemplos::Alertas(w), std::vector<std::string>{});
  const std::string xml = w.Document().Xml();
  const exemplos::TResultadoSchema nota = exemplos::ValidarSchema(xml, GetParam());
  EXPECT_TRUE(nota.valido) << nota.mensagens << xml;

  TProtocoloDFe& prot = n.procNFe;
  prot.tpAmb = dfe::taHomologacao;
  prot.verAplic = "SP_NFE_PL009_V4";
  prot.chDFe = n.infNFe.ID.substr(3);
  prot.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
  prot.nProt = "135240000012345";
  prot.digVal = n.signature.DigestValue;
  prot.cStat = 100;
  prot.xMotivo = "Autorizado o uso da NF-e";
  w.GerarXml();
  const std::string proc = w.Document().Xml();
  const exemplos::TResultadoSchema autorizada =
      exemplos::ValidarSchema(proc, GetParam(), "procNFe_v4.00.xsd");
  EXPECT_TRUE(autorizada.valido) << autorizada.mensagens << proc;
}

INSTANTIATE_TEST_SUITE_P(Pacotes, NFeXmlWriterGruposSchema,
                         ::testing::Values(exemplos::kPacoteClassico, exemplos::kPacoteReforma),
                         [](const auto& i) {
                           return i.index == 0 ? std::string("Classico") : std::string("Reforma");
                         });

}  // namespace
}  // namespace nfe

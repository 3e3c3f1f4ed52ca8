// One complete manifest per modal: written, signed on infMDFe with the test PKI, judged by
// the official schemas (the manifest, its modal group cut out, the processed manifest) and
// by xmlsec1; then read back and written again: the rewrite carries the same infMDFe and a
// signature that still verifies, and rewriting it once more changes no byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_reader.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"

namespace mdfe {
namespace {

using exemplos::ValidarSchema;

struct TCasoModal {
  const char* nome;
  std::function<void(TMDFe&)> preencher;
  const char* tag;
  const char* xsd;
};

const TCasoModal kModais[] = {
    {"rodo", exemplos::PreencherRodo, "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"aereo", exemplos::PreencherAereo, "aereo", "mdfeModalAereo_v3.00.xsd"},
    {"aquav", exemplos::PreencherAquav, "aquav", "mdfeModalAquaviario_v3.00.xsd"},
    {"ferrov", exemplos::PreencherFerrov, "ferrov", "mdfeModalFerroviario_v3.00.xsd"},
};

std::string GerarMdfeXmlIdaVolta(TMDFe& m) {
  TMDFeXmlWriter writer(m);
  writer.SetTimeZoneConf(exemplos::FusoSP());
  EXPECT_TRUE(writer.GerarXml());
  return writer.Document().Xml();
}

void LerMdfeXmlIdaVolta(const std::string& xml, TMDFe& m) {
  TMDFeXmlReader reader(&m);
  reader.SetArquivo(xml);
  ASSERT_TRUE(reader.LerXml());
}

std::string Trecho(const std::string& xml, const std::string& abre, const std::string& fecha) {
  const std::size_t p = xml.find(abre);
  const std::size_t q = xml.find(fecha, p);
  if (p == std::string::npos || q == std::string::npos) return "";
  return xml.substr(p, q + fecha.size() - p);
}

std::string Assinar(const std::string& xml) {
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  ssl.SetSenha(qvtest::kPkiPassword);
  return ssl.Assinar(xml, "MDFe", "infMDFe");
}

class IdaEVolta : public ::testing::TestWithParam<TCasoModal> {};

TEST_P(IdaEVolta, EscritoAssinadoValidadoLidoEReescritoIgual) {
  QV_REQUIRE_SCHEMAS();
  if (!exemplos::TemXmlsec1()) GTEST_SKIP() << "xmlsec1 not installed";
  const TCasoModal& caso = GetParam();

  TMDFe original;
  caso.preencher(original);
  const std::string gerado = GerarMdfeXmlIdaVolta(original);
  const std::string assinado = Assinar(gerado);

  const auto manifesto = ValidarSchema(assinado, "mdfe_v3.00.xsd");
  EXPECT_TRUE(manifesto.valido) << manifesto.mensagens << assinado;
  const std::string abre = std::string("<") + caso.tag + ">";
  const std::string fecha = std::string("</") + caso.tag + ">";
  std::string modal = Trecho(assinado, abre, fecha);
  ASSERT_FALSE(modal.empty()) << assinado;
  modal.replace(0, abre.size(),
                std::string("<") + caso.tag + " xmlns=\"" + kNamespaceMDFe + "\">");
  const auto grupo = ValidarSchema(modal, caso.xsd);
  EXPECT_TRUE(grupo.valido) << grupo.mensagens << modal;
  const auto verificado = exemplos::VerificarAssinatura(assinado);
  EXPECT_EQ(verificado.codigo, 0) << verificado.texto;

  TMDFe lido;
  LerMdfeXmlIdaVolta(assinado, lido);
  const std::string reescrito = GerarMdfeXmlIdaVolta(lido);
  EXPECT_EQ(Trecho(reescrito, "<infMDFe", "</infMDFe>"), Trecho(gerado, "<infMDFe", "</infMDFe>"));
  const auto denovo = exemplos::VerificarAssinatura(reescrito);
  EXPECT_EQ(denovo.codigo, 0) << denovo.texto << reescrito;

  TMDFe relido;
  LerMdfeXmlIdaVolta(reescrito, relido);
  EXPECT_EQ(GerarMdfeXmlIdaVolta(relido), reescrito);

  // Authorised: the processed manifest, protocol last, judged by its own schema.
  lido.procMDFe.tpAmb = dfe::taHomologacao;
  lido.procMDFe.verAplic = "SVRS202501";
  lido.procMDFe.chDFe = dfe::ChaveSemPrefixo(lido.infMDFe.Id);
  lido.procMDFe.dhRecbto = rtl::EncodeDateTime(2025, 1, 16, 10, 31, 0, 0);
  lido.procMDFe.nProt = "935250000000001";
  lido.procMDFe.digVal = lido.signature.DigestValue;
  lido.procMDFe.cStat = 100;
  lido.procMDFe.xMotivo = "Autorizado o uso do MDF-e";
  const std::string processado = GerarMdfeXmlIdaVolta(lido);
  const auto proc = ValidarSchema(processado, "procMDFe_v3.00.xsd");
  EXPECT_TRUE(proc.valido) << proc.mensagens << processado;
  TMDFe procLido;
  LerMdfeXmlIdaVolta(processado, procLido);
  EXPECT_EQ(procLido.procMDFe.nProt, "935250000000001");
  EXPECT_EQ(GerarMdfeXmlIdaVolta(procLido), processado);
}

INSTANTIATE_TEST_SUITE_P(Modais, IdaEVolta, ::testing::ValuesIn(kModais),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace mdfe

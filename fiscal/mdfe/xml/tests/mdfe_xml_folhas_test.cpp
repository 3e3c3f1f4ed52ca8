// The guard against losing what an outside manifest or event carries: every fixture of
// tests/fixtures/mdfe (written from the official layouts to cover every modal and group the
// model reads, layouts 3.00 and 1.00, pretty-printed and on one line, with the protocol, with
// summer-time and Amazonian offsets) is read into the model and written back, and the two
// texts are compared leaf by leaf (decimals normalised, an optional zero left out). Layout
// 3.00 texts are signed with the test PKI first, as the schema requires; the fixture and the
// text written back must both pass the official schemas (the document, its modal group or
// event detail cut out). A text on one line is also written back byte-compatible enough for
// its signature to verify with xmlsec1; a pretty-printed one cannot be, since its signature
// covers its blanks (the manifest list keeps the text it loaded for that reason).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/xml/mdfe_xml_reader.h"
#include "fiscal/mdfe/xml/mdfe_xml_writer.h"
#include "platform/rtl/string_list.h"
#include "tests/support/folhas_xml.h"
#include "tests/support/test_support.h"

namespace mdfe {
namespace {

using exemplos::ValidarSchema;

// From "<tag" to the matching "</tag>" (the first of each), or "".
std::string Elemento(const std::string& xml, const std::string& tag) {
  const std::size_t p = xml.find("<" + tag);
  const std::size_t q = p == std::string::npos ? p : xml.find("</" + tag + ">", p);
  if (q == std::string::npos) return "";
  return xml.substr(p, q + tag.size() + 3 - p);
}

// The element `tag` of `xml` signed on `inf` with the test PKI's client certificate, in place.
std::string AssinarElemento(const std::string& xml, const std::string& tag,
                            const std::string& inf) {
  const std::string elemento = Elemento(xml, tag);
  dfe::TDFeSSL ssl;
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  ssl.SetSenha(qvtest::kPkiPassword);
  std::string assinado = ssl.Assinar(elemento, tag, inf);
  if (assinado.compare(0, 5, "<?xml") == 0) assinado.erase(0, assinado.find("?>") + 2);
  std::string resultado = xml;
  resultado.replace(xml.find(elemento), elemento.size(), assinado);
  return resultado;
}

// xmllint on `grupo` cut out of `xml` and given the namespace, against `xsd`.
exemplos::TVeredito ValidarGrupo(const std::string& xml, const std::string& grupo,
                                 const std::string& xsd) {
  const std::size_t p = xml.find("<" + grupo + ">");
  const std::size_t q = p == std::string::npos ? p : xml.find("</" + grupo + ">", p);
  if (q == std::string::npos) return {false, "sem o grupo " + grupo};
  std::string trecho = xml.substr(p, q + grupo.size() + 3 - p);
  trecho.replace(0, grupo.size() + 2,
                 "<" + grupo + " xmlns=\"" + std::string(kNamespaceMDFe) + "\">");
  return ValidarSchema(trecho, xsd);
}

// Whether blanks stand between two tags somewhere (the signer drops line breaks, not the
// indentation).
bool Indentado(const std::string& xml) {
  for (std::size_t p = xml.find('>'); p != std::string::npos; p = xml.find('>', p + 1)) {
    const std::size_t q = xml.find_first_not_of(" \t\r\n", p + 1);
    if (q != p + 1 && q != std::string::npos && xml[q] == '<') return true;
  }
  return false;
}

std::string Linhas(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\n";
  return texto;
}

const qvtest::TEsquemaXsd& Esquema() {
  static const qvtest::TEsquemaXsd esquema(
      qvtest::SchemasDir() + "/" + exemplos::kPacote,
      {"mdfeTiposBasico_v3.00.xsd", "procMDFe_v3.00.xsd", "mdfe_v3.00.xsd",
       "mdfeModalRodoviario_v3.00.xsd", "mdfeModalAereo_v3.00.xsd",
       "mdfeModalAquaviario_v3.00.xsd", "mdfeModalFerroviario_v3.00.xsd",
       "eventoMDFeTiposBasico_v3.00.xsd", "eventoMDFe_v3.00.xsd", "evCancMDFe_v3.00.xsd",
       "evEncMDFe_v3.00.xsd", "evIncCondutorMDFe_v3.00.xsd", "evInclusaoDFeMDFe_v3.00.xsd",
       "evPagtoOperMDFe_v3.00.xsd", "evAlteracaoPagtoServMDFe_v3.00.xsd",
       "evConfirmaServMDFe_v3.00.xsd", "xmldsig-core-schema_v1.01.xsd"});
  return esquema;
}

// The alerts that say the writer's sizes or occurrences are not the layout's: a valid
// document gets none (checks of content, such as registrations, may still speak).
std::vector<std::string> AlertasDeForma(const rtl::TStringList& alertas) {
  std::vector<std::string> forma;
  for (const std::string& a : alertas)
    for (const char* regra : {"Tamanho", "Nenhum valor", "ocorrências"})
      if (a.find(regra) != std::string::npos) forma.push_back(a);
  return forma;
}

// One fixture and the group that its own schema judges (the modal group of a manifest, the
// detail of an event); no schema for a layout the package does not hold.
struct TCaso {
  const char* arquivo;  // in tests/fixtures/mdfe/manifestos or .../eventos
  const char* grupo;
  const char* xsdGrupo;
};

// The test's name: its fixture's file without the extension.
std::string NomeDoCaso(const ::testing::TestParamInfo<TCaso>& info) {
  const std::string nome = info.param.arquivo;
  return nome.substr(0, nome.find('.'));
}

// ---- Manifests -----------------------------------------------------------------------------

const TCaso kManifestos[] = {
    {"rodo_proc_300.xml", "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"rodo_300_linha.xml", "rodo", "mdfeModalRodoviario_v3.00.xsd"},
    {"aereo_proc_300.xml", "aereo", "mdfeModalAereo_v3.00.xsd"},
    {"aquav_300.xml", "aquav", "mdfeModalAquaviario_v3.00.xsd"},
    {"ferrov_300_linha.xml", "ferrov", "mdfeModalFerroviario_v3.00.xsd"},
    {"rodo_100.xml", "rodo", nullptr},   // no schema of layout 1.00 in the package
    {"aquav_100.xml", "aquav", nullptr},
};

class ManifestoIdaEVolta : public ::testing::TestWithParam<TCaso> {};

TEST_P(ManifestoIdaEVolta, NadaLidoSePerdeENadaEscritoEInvalido) {
  QV_REQUIRE_SCHEMAS();
  const TCaso& caso = GetParam();
  std::string lido =
      qvtest::ReadFile(qvtest::FixturePath(std::string("mdfe/manifestos/") + caso.arquivo));
  const bool v3 = caso.xsdGrupo != nullptr;
  const bool processado = lido.find("<mdfeProc") != std::string::npos;
  const char* xsd = processado ? "procMDFe_v3.00.xsd" : "mdfe_v3.00.xsd";
  if (v3) {
    lido = AssinarElemento(lido, "MDFe", "infMDFe");
    const auto original = ValidarSchema(lido, xsd);
    ASSERT_TRUE(original.valido) << "the fixture itself: " << original.mensagens;
    const auto modal = ValidarGrupo(lido, caso.grupo, caso.xsdGrupo);
    ASSERT_TRUE(modal.valido) << "the fixture itself: " << modal.mensagens;
  }

  TMDFe m;
  TMDFeXmlReader leitor(&m);
  leitor.SetArquivo(lido);
  ASSERT_TRUE(leitor.LerXml());
  // The state's standard offset, which a summer-time or Amazonian date read must not take.
  TMDFeXmlWriter w(m);
  w.SetTimeZoneConf(exemplos::FusoSP());
  w.Opcoes().RetirarAcentos = false;
  w.GerarXml();
  const std::string escrito = w.Document().Xml();

  EXPECT_EQ(Linhas(qvtest::PerdasDeFolhas(lido, escrito, Esquema())), "") << escrito;
  EXPECT_EQ(Linhas(AlertasDeForma(w.ListaDeAlertas())), "");
  if (!v3) return;
  const auto schema = ValidarSchema(escrito, xsd);
  EXPECT_TRUE(schema.valido) << schema.mensagens << escrito;
  const auto modal = ValidarGrupo(escrito, caso.grupo, caso.xsdGrupo);
  EXPECT_TRUE(modal.valido) << modal.mensagens;
  if (!Indentado(Elemento(lido, "MDFe")) && exemplos::TemXmlsec1()) {
    const auto verificado = exemplos::VerificarAssinatura(escrito);
    EXPECT_EQ(verificado.codigo, 0) << verificado.texto << escrito;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ManifestoIdaEVolta, ::testing::ValuesIn(kManifestos),
                         NomeDoCaso);

// ---- Events ---------------------------------------------------------------------------------

const TCaso kEventos[] = {
    {"evento_canc_300.xml", "evCancMDFe", "evCancMDFe_v3.00.xsd"},
    {"proc_evento_enc_300.xml", "evEncMDFe", "evEncMDFe_v3.00.xsd"},
    {"evento_inc_condutor_300.xml", "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
    {"evento_inc_dfe_300.xml", "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
    {"evento_pagto_oper_300.xml", "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
    {"evento_alt_pagto_300.xml", "evAlteracaoPagtoServMDFe",
     "evAlteracaoPagtoServMDFe_v3.00.xsd"},
    {"evento_confirma_serv_300.xml", "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
};

class EventoIdaEVolta : public ::testing::TestWithParam<TCaso> {};

TEST_P(EventoIdaEVolta, NadaLidoSePerdeENadaEscritoEInvalido) {
  QV_REQUIRE_SCHEMAS();
  const TCaso& caso = GetParam();
  const std::string lido = AssinarElemento(
      qvtest::ReadFile(qvtest::FixturePath(std::string("mdfe/eventos/") + caso.arquivo)),
      "eventoMDFe", "infEvento");
  const bool processado = lido.find("<procEventoMDFe") != std::string::npos;
  const auto original =
      ValidarSchema(lido, processado ? "procEventoMDFe_v3.00.xsd" : "eventoMDFe_v3.00.xsd");
  ASSERT_TRUE(original.valido) << "the fixture itself: " << original.mensagens;
  const auto detalhe = ValidarGrupo(lido, caso.grupo, caso.xsdGrupo);
  ASSERT_TRUE(detalhe.valido) << "the fixture itself: " << detalhe.mensagens;

  TEventoMDFe ev;
  ASSERT_TRUE(ev.LerXMLFromString(lido));
  ev.SetVersao(ev.Evento().Items(0).InfEvento.versaoEvento);
  ev.SetTimeZoneConf(exemplos::FusoSP());
  ev.Opcoes().RetirarAcentos = false;
  ev.GerarXml();
  const std::string escrito = ev.XmlEnvio();

  const std::string pedido = Elemento(lido, "eventoMDFe");
  EXPECT_EQ(Linhas(qvtest::PerdasDeFolhas(pedido, escrito, Esquema())), "") << escrito;
  EXPECT_EQ(Linhas(AlertasDeForma(ev.ListaDeAlertas())), "");
  const auto schema = ValidarSchema(escrito, "eventoMDFe_v3.00.xsd");
  EXPECT_TRUE(schema.valido) << schema.mensagens << escrito;
  const auto grupo = ValidarGrupo(escrito, caso.grupo, caso.xsdGrupo);
  EXPECT_TRUE(grupo.valido) << grupo.mensagens;
  if (!Indentado(pedido) && exemplos::TemXmlsec1()) {
    qvtest::TTempDir pasta;
    qvtest::WriteFile(pasta.File("evento.xml"), escrito);
    const auto v = exemplos::Executar("xmlsec1 --verify --trusted-pem '" +
                                      qvtest::PkiFile("ca.pem") + "' --id-attr:Id infEvento '" +
                                      pasta.File("evento.xml") + "'");
    EXPECT_EQ(v.codigo, 0) << v.texto << escrito;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EventoIdaEVolta, ::testing::ValuesIn(kEventos),
                         NomeDoCaso);

}  // namespace
}  // namespace mdfe

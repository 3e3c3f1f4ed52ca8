// The legacy notes list: a note written by the layout writer (a recorded ABRASF RPS stands
// for it), signed with the test PKI and judged by xmlsec1, saved under the RPS folder as
// its identifier + "-rps.xml"; the lote built for it, signed and judged by the official
// schema and xmlsec1; the SP RPS signature judged by openssl; answers split into notes;
// files loaded; and the refusals of the list.
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using teste::Erro;
using teste::Fixture;

constexpr const char* kNsV1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
constexpr const char* kNsV2 = "http://www.abrasf.org.br/nfse.xsd";

// A component for one municipality whose notes are written as the recorded RPS.
class NotasFiscaisNFSe : public ::testing::Test {
protected:
  void Preparar(int municipio, const std::string& rps) {
    teste::Configurar(c, dir.Path());
    c.Configuracoes().Geral().SetCodigoMunicipio(municipio);
    c.NotasFiscais().SetLayouts(teste::EscritorGravado(qvtest::ReadFile(Fixture(rps))),
                                teste::LeitorNumero());
  }
  NotaFiscal& Nota() {
    NotaFiscal& n = c.NotasFiscais().Add();
    n.NFSe().IdentificacaoRps.Numero = "15";
    n.NFSe().IdentificacaoRps.Serie = "A";
    n.NFSe().Prestador.Cnpj = teste::kCNPJCertificado;
    return n;
  }
  // Signing needs the libxml2 signer and xmlsec1 to judge it.
  bool SemJuizes() {
    if (!teste::TemComando("xmlsec1")) return true;
    return false;
  }
  // The lote of the signed RPS as the default send form builds it, wrapped in its root.
  std::string Lote(TnfseProvedor provedor, TVersaoNFSe versao, const std::string& ns,
                   const std::string& versaoDados) {
    TNFSeG g;
    g.Provedor = provedor;
    g.VersaoNFSe = versao;
    g.Identificador = c.Configuracoes().Geral().ConfigGeral().Identificador;
    g.VersaoDados = versaoDados;
    g.NumeroLote = "7";
    g.SetCNPJ(teste::kCNPJCertificado);
    g.IM = "1234";
    g.QtdeNotas = 1;
    g.Notas = teste::SemDeclaracao(c.NotasFiscais().Items(0).XMLAssinado());
    const std::string dados = g.Gera_DadosMsgEnviarLote();
    EXPECT_FALSE(g.PossuiAlertas());
    EXPECT_EQ(g.IdLote(), "7");
    return "<EnviarLoteRpsEnvio xmlns=\"" + ns + "\">" + dados + "</EnviarLoteRpsEnvio>";
  }

  qvtest::TTempDir dir;
  TRUViNFSe c;
};

TEST_F(NotasFiscaisNFSe, GeracaoDoRpsPeloEscritor) {
  Preparar(3106200, "rps_abrasf_v1.xml");
  NotaFiscal& n = Nota();
  const std::string xml = n.GerarXML();
  EXPECT_EQ(xml, qvtest::ReadFile(Fixture("rps_abrasf_v1.xml")));
  EXPECT_EQ(n.XMLOriginal(), xml);
  EXPECT_EQ(n.XMLAssinado(), "");
  EXPECT_EQ(n.NFSe().InfID.ID, "15A");
  EXPECT_EQ(n.Alertas(), "");

  // A provider of an own layout gets its RPS; no provider at all is the base's refusal.
  TRUViNFSe el;
  teste::Configurar(el, dir.Path());
  el.Configuracoes().Geral().SetCodigoMunicipio(3201308);
  EXPECT_EQ(el.NotasFiscais().Add().GerarXML().rfind("<Rps><Id>", 0), 0u);
  TRUViNFSe nenhum;
  EXPECT_EQ(Erro([&] { nenhum.NotasFiscais().Add().GerarXML(); }),
            "TNFSeWClass.GerarXml, não implementado");
}

TEST_F(NotasFiscaisNFSe, RpsELoteABRASFv1AssinadosEValidos) {
  QV_REQUIRE_SCHEMAS();
  if (SemJuizes()) GTEST_SKIP() << "xmlsec1 not installed";
  Preparar(3106200, "rps_abrasf_v1.xml");
  c.Configuracoes().Arquivos().SetEmissaoPathNFSe(true);
  NotaFiscal& n = Nota();
  n.NFSe().DataEmissaoRps = rtl::EncodeDate(2024, 5, 10);
  c.NotasFiscais().Assinar(true);

  const std::string assinado = n.XMLAssinado();
  EXPECT_EQ(assinado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(assinado.find("<Reference URI=\"#15A\">"), std::string::npos);
  const teste::TIdAssinado idRps{"id", kNsV1, "InfRps"};
  teste::TResultado r = teste::VerificarAssinatura(assinado, {idRps}, dir);
  EXPECT_TRUE(r.ok) << r.saida << assinado;

  // Saved under the RPS folder as the identifier + "-rps.xml".
  const std::string esperado =
      c.Configuracoes().Arquivos().GetPathRPS(n.NFSe().DataEmissaoRps) + "/15A-rps.xml";
  EXPECT_EQ(n.NomeArqRps(), esperado);
  EXPECT_EQ(qvtest::ReadFile(esperado), assinado);

  const std::string lote = Lote(proABRASFv1, ve100, kNsV1, "");
  const std::string loteAssinado =
      c.NotasFiscais().AssinarLote(lote, "EnviarLoteRpsEnvio", "LoteRps", true);
  EXPECT_EQ(c.NotasFiscais().XMLLoteAssinado(), loteAssinado);
  r = teste::ValidarSchema(loteAssinado, "1.00/nfse.xsd", dir);
  EXPECT_TRUE(r.ok) << r.saida << loteAssinado;
  r = teste::VerificarAssinatura(loteAssinado, {{"id", kNsV1, "LoteRps"}, idRps}, dir);
  EXPECT_TRUE(r.ok) << r.saida;
}

TEST_F(NotasFiscaisNFSe, RpsELoteABRASFv2AssinadosCompactadosEValidos) {
  QV_REQUIRE_SCHEMAS();
  if (SemJuizes()) GTEST_SKIP() << "xmlsec1 not installed";
  Preparar(5208707, "rps_abrasf_v2.xml");
  NotaFiscal& n = Nota();
  c.NotasFiscais().Assinar(true);
  const std::string assinado = n.XMLAssinado();
  // Layout 2.00 signs the declaration, and TagTransform writes the empty signature elements
  // in their short form.
  EXPECT_NE(assinado.find("<Reference URI=\"#rps15A\">"), std::string::npos);
  EXPECT_NE(assinado.find("<CanonicalizationMethod "
                          "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"),
            std::string::npos);
  EXPECT_EQ(assinado.find("></DigestMethod>"), std::string::npos);
  const teste::TIdAssinado idRps{"Id", kNsV2, "InfDeclaracaoPrestacaoServico"};
  teste::TResultado r = teste::VerificarAssinatura(assinado, {idRps}, dir);
  EXPECT_TRUE(r.ok) << r.saida << assinado;

  const std::string lote = Lote(proABRASFv2, ve200, kNsV2, "2.02");
  EXPECT_NE(lote.find("<LoteRps Id=\"7\" versao=\"2.02\">"), std::string::npos) << lote;
  const std::string loteAssinado =
      c.NotasFiscais().AssinarLote(lote, "EnviarLoteRpsEnvio", "LoteRps", true);
  r = teste::ValidarSchema(loteAssinado, "2.02/nfse_v2_02.xsd", dir);
  EXPECT_TRUE(r.ok) << r.saida << loteAssinado;
  r = teste::VerificarAssinatura(loteAssinado, {{"Id", kNsV2, "LoteRps"}, idRps}, dir);
  EXPECT_TRUE(r.ok) << r.saida;
}

TEST_F(NotasFiscaisNFSe, SemAssinarOuSemSalvar) {
  Preparar(3106200, "rps_abrasf_v1.xml");
  c.Configuracoes().Arquivos().SetSalvarApenasNFSeProcessadas(true);
  NotaFiscal& n = Nota();
  c.NotasFiscais().Assinar(false);
  EXPECT_EQ(n.XMLAssinado(), n.XMLOriginal());
  EXPECT_EQ(n.XMLOriginal().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Rps", 0), 0u);
  EXPECT_EQ(n.NomeArqRps(), "");
  EXPECT_EQ(c.NotasFiscais().AssinarXML("", "a", "b", true), "");
}

TEST_F(NotasFiscaisNFSe, NomeDoArquivoVemDoIdentificador) {
  Preparar(3106200, "rps_abrasf_v1.xml");
  NotaFiscal& n = c.NotasFiscais().Add();
  EXPECT_EQ(Erro([&] { n.GravarXML(); }), "ID Inválido. Impossível Salvar XML");
  // Only letters, digits and "-" of a number reach the name, under the RPS folder.
  n.NFSe().Numero = "../../etc/x 1";
  const std::string nome = n.CalcularNomeArquivoCompleto();
  EXPECT_EQ(rtl::ExtractFileName(nome), "etcx1-rps.xml");
  EXPECT_EQ(rtl::ExtractFilePath(nome),
            c.Configuracoes().Arquivos().GetPathRPS() + "/");
  n.NFSe().Numero = "../..";
  EXPECT_EQ(Erro([&] { n.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  EXPECT_EQ(n.CalcularNomeArquivoCompleto("dado.xml", dir.Path()), dir.File("dado.xml"));

  NotaFiscal& m = Nota();
  ASSERT_TRUE(m.GravarXML("", dir.Path()));
  EXPECT_EQ(m.NomeArqRps(), dir.File("15A-rps.xml"));
  EXPECT_EQ(qvtest::ReadFile(m.NomeArqRps()).find("<InfRps id=\"15A\">") != std::string::npos,
            true);
  rtl::TMemoryStream stream;
  m.GravarStream(stream);
  EXPECT_EQ(stream.Bytes(), m.XMLOriginal());
}

TEST_F(NotasFiscaisNFSe, AssinaturaDoRpsSPIgualAoOpenssl) {
  if (!teste::TemComando("openssl")) GTEST_SKIP() << "openssl not installed";
  Preparar(3550308, "rps_abrasf_v1.xml");
  NotaFiscal& n = c.NotasFiscais().Add();
  TNFSe& s = n.NFSe();
  s.Prestador.InscricaoMunicipal = "1234";
  s.IdentificacaoRps.Serie = "A";
  s.IdentificacaoRps.Numero = "15";
  s.DataEmissao = rtl::EncodeDate(2024, 5, 10);
  s.TipoTributacaoRPS = ttTribnoMun;
  s.Status = srNormal;
  s.Servico.Valores.IssRetido = stNormal;
  s.Servico.Valores.ValorServicos = 1500;
  s.Servico.ItemListaServico = "7.02";
  s.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
  const std::string texto = "00001234" "A    " "000000000015" "20240510" "T" "N" "N"
                            "000000000150000" "000000000000000" "00702" "2" "11222333000181";
  EXPECT_EQ(n.TextoAssinaturaRPS(), texto);

  n.GerarAssinaturaRPS();
  const std::string arquivo = dir.File("texto");
  qvtest::WriteFile(arquivo, texto);
  const teste::TResultado r = teste::Executar("openssl dgst -sha1 -sign '" +
                                              qvtest::PkiFile("client.key") + "' '" + arquivo +
                                              "' | openssl base64 -A");
  ASSERT_TRUE(r.ok) << r.saida;
  EXPECT_EQ(s.Assinatura, rtl::Trim(r.saida));

  // An intermediary adds its indicator, document and retention.
  s.IntermediarioServico.CpfCnpj = "123.456.789-09";
  s.IntermediarioServico.IssRetido = stRetencao;
  EXPECT_EQ(n.TextoAssinaturaRPS(), texto + "1" "00012345678909" "S");
}

TEST_F(NotasFiscaisNFSe, ValidacaoDoLote) {
  QV_REQUIRE_SCHEMAS();
  Preparar(3106200, "rps_abrasf_v1.xml");
  c.NotasFiscais().SetNumeroLote("7");
  const std::string xsd = qvtest::SchemasDir() + "/nfse-abrasf/1.00/nfse.xsd";
  const std::string invalido = std::string("<EnviarLoteRpsEnvio xmlns=\"") + kNsV1 + "\"/>";
  c.Configuracoes().Geral().SetExibirErroSchema(false);
  EXPECT_EQ(Erro([&] { c.NotasFiscais().ValidarLote(invalido, xsd); }),
            "Falha na validação dos dados do lote: 7\r\n");
  c.Configuracoes().Geral().SetExibirErroSchema(true);
  const std::string completo = Erro([&] { c.NotasFiscais().ValidarLote(invalido, xsd); });
  EXPECT_EQ(completo.rfind("Falha na validação dos dados do lote: 7\r\n\r\n", 0), 0u) << completo;
  EXPECT_GT(completo.size(), std::string("Falha na validação dos dados do lote: 7\r\n\r\n").size());
  EXPECT_EQ(c.NotasFiscais().ErroValidacaoCompleto(), completo);
}

TEST_F(NotasFiscaisNFSe, RespostaDivididaEmNotas) {
  Preparar(3106200, "rps_abrasf_v1.xml");
  TNotasFiscais& l = c.NotasFiscais();
  EXPECT_FALSE(l.LoadFromString("<Resposta>nada</Resposta>"));
  EXPECT_TRUE(l.LoadFromString(
      "<ns2:ListaNfse><ns2:CompNfse><ns2:Nfse><ns2:Numero>10</ns2:Numero></ns2:Nfse>"
      "</ns2:CompNfse>\r\n  <ns2:CompNfse><ns2:Nfse><ns2:Numero>11</ns2:Numero></ns2:Nfse>"
      "</ns2:CompNfse></ns2:ListaNfse>"));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items(0).NFSe().Numero, "10");
  EXPECT_EQ(l.Items(1).NFSe().Numero, "11");
  EXPECT_EQ(l.Items(1).XMLOriginal(), "<CompNfse><Nfse><Numero>11</Numero></Nfse></CompNfse>");

  // Two "</Nfse>", escaped as the answers carry them.
  l.Clear();
  EXPECT_TRUE(l.LoadFromString("&lt;Nfse&gt;&lt;Numero&gt;1&lt;/Numero&gt;&lt;/Nfse&gt;"
                               "<Nfse><Numero>2</Numero></Nfse>"));
  EXPECT_EQ(l.Count(), 2);

  // Version 2.00: an inner Rps does not end the piece.
  TRUViNFSe v2;
  teste::Configurar(v2, dir.Path());
  v2.Configuracoes().Geral().SetCodigoMunicipio(5208707);
  v2.NotasFiscais().SetLayouts({}, teste::LeitorNumero());
  const std::string rps = qvtest::ReadFile(Fixture("rps_abrasf_v2.xml"));
  EXPECT_TRUE(v2.NotasFiscais().LoadFromString(rps + rps));
  ASSERT_EQ(v2.NotasFiscais().Count(), 2);
  EXPECT_EQ(v2.NotasFiscais().Items(1).XMLOriginal(), rps);
  EXPECT_EQ(v2.NotasFiscais().Items(0).NFSe().Numero, "15");
}

TEST_F(NotasFiscaisNFSe, RpsDoGovernaECancelamentoJunto) {
  qvtest::TTempDir ini;
  qvtest::WriteFile(ini.File("Cidades.ini"), "[1]\nProvedor=Governa\n[2]\nProvedor=SimplISS\n");
  qvtest::WriteFile(ini.File("Governa.ini"), "[XML]\nVersaoXML=1.00\n");
  qvtest::WriteFile(ini.File("SimplISS.ini"), "[XML]\nVersaoXML=1.00\n");
  teste::Configurar(c, dir.Path());
  c.Configuracoes().Geral().SetPathIniCidades(ini.Path());
  c.Configuracoes().Geral().SetPathIniProvedor(ini.Path());
  c.Configuracoes().Geral().SetCodigoMunicipio(1);
  c.NotasFiscais().SetLayouts({}, teste::LeitorNumero());
  TNotasFiscais& l = c.NotasFiscais();
  EXPECT_TRUE(l.LoadFromString("<LoteRps><Rps><Numero>1</Numero></Rps><Rps>2</Rps></LoteRps>"));
  EXPECT_EQ(l.Count(), 1);
  l.Clear();
  EXPECT_TRUE(l.LoadFromString("<Rps><Numero>1</Numero></Rps> <Rps><Numero>2</Numero></Rps>"));
  EXPECT_EQ(l.Count(), 2);

  l.Clear();
  c.Configuracoes().Geral().SetCodigoMunicipio(2);
  EXPECT_TRUE(l.LoadFromString("<Nfse><Numero>5</Numero></Nfse><NfseCancelamento>c"
                               "</NfseCancelamento><Nfse><Numero>6</Numero></Nfse>"));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items(0).XMLOriginal(),
            "<Nfse><Numero>5</Numero></Nfse><NfseCancelamento>c</NfseCancelamento>");
}

TEST_F(NotasFiscaisNFSe, CarregarArquivos) {
  Preparar(3106200, "rps_abrasf_v1.xml");
  const std::string rps = dir.File("15A-rps.xml");
  const std::string nfse = dir.File("15A-RPS.xml");
  qvtest::WriteFile(rps, qvtest::ReadFile(Fixture("rps_abrasf_v1.xml")));
  qvtest::WriteFile(nfse, "<CompNfse><Nfse><Numero>9</Numero></Nfse></CompNfse>");
  TNotasFiscais& l = c.NotasFiscais();
  ASSERT_TRUE(l.LoadFromFile(rps));
  ASSERT_TRUE(l.LoadFromFile(nfse));
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Items(0).NomeArqRps(), rps);
  EXPECT_EQ(l.Items(0).NomeArq(), "");
  EXPECT_EQ(l.Items(1).NomeArq(), nfse);
  EXPECT_EQ(l.Items(1).NFSe().Numero, "9");
  rtl::TStringStream stream("<Nfse><Numero>3</Numero></Nfse>");
  ASSERT_TRUE(l.LoadFromStream(stream));
  EXPECT_EQ(l.Items(2).NFSe().Numero, "3");
}

TEST(TNotasFiscaisNFSe, RecusasDaLista) {
  EXPECT_EQ(Erro([] { TNotasFiscais l(nullptr); }), "AOwner deve ser do tipo TRUViNFSe");
  TRUViNFSe c;
  TNotasFiscais& l = c.NotasFiscais();
  EXPECT_THROW(l.Items(0), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(l.Insert(1), rtl::EArgumentOutOfRangeException);
  l.Add();
  l.Insert(0).NFSe().Numero = "primeiro";
  EXPECT_EQ(l.Items(0).NFSe().Numero, "primeiro");
  EXPECT_EQ(l.GetNamePath(), "NotaFiscal");
  std::string erros = "x";
  EXPECT_TRUE(l.ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(erros, "");
  // The component's own reader reads the own layouts' notes and the ABRASF ones.
  c.Configuracoes().Geral().SetPathIniCidades(Fixture(""));
  c.Configuracoes().Geral().SetPathIniProvedor(Fixture(""));
  c.Configuracoes().Geral().SetCodigoMunicipio(3201308);
  EXPECT_TRUE(l.LoadFromString("<Nfse><Id>abc</Id></Nfse>"));
  EXPECT_EQ(l.Items(l.Count() - 1).NFSe().ChaveNFSe, "abc");
  c.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  EXPECT_TRUE(l.LoadFromString("<Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse>"));
  EXPECT_EQ(l.Items(l.Count() - 1).NFSe().Numero, "1");
  // A text it reads nothing from says so, instead of leaving an empty note.
  EXPECT_EQ(Erro([&] { l.Items(0).LerXML("<Resposta/>"); }),
            "Nenhuma NFS-e ou RPS lida do XML: o provedor ABRASFv1 não reconheceu NFS-e nem RPS no texto");
}

}  // namespace
}  // namespace nfse_legacy

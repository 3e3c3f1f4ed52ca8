// The manifest list through the component: new manifests take the configuration, a manifest
// is signed, validated and checked, a stored mdfeProc loads and is saved under its key with
// the bytes it was loaded with (so its signature still verifies), and the list's checks and
// errors.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/manifestos.h"
#include "fiscal/mdfe/mdfe.h"
#include "fiscal/mdfe/mdfe_configuracoes.h"
#include "fiscal/mdfe/mdfe_exception.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace mdfe {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

template <class F>
std::string ErroManifestos(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<sem erro>";
}

class Manifestos : public ::testing::Test {
protected:
  void SetUp() override {
    TConfiguracoesMDFe& c = componente_.Configuracoes();
    c.Geral().SetSSLLib(dfe::libOpenSSL);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetUF("SP");
    c.WebServices().SetAmbiente(dfe::taHomologacao);
    c.WebServices().TimeZoneConf().SetModoDeteccao(dfe::tzPCN);
    c.Arquivos().SetSalvar(false);
    c.Arquivos().SetPathMDFe(pasta_.Path());
    if (!qvtest::SchemasDir().empty())
      c.Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/" + exemplos::kPacote);
  }

  TManifesto& NovoRodo() {
    TManifesto& m = lista().Add();
    exemplos::PreencherRodo(m.MDFe());
    m.MDFe().emit.CNPJCPF = "12345678000195";  // the test certificate's
    return m;
  }

  TManifestos& lista() { return componente_.Manifestos(); }

  qvtest::TTempDir pasta_;
  TRUViMDFe componente_;
};

TEST_F(Manifestos, NovoManifestoTemOsPadroesDaConfiguracao) {
  componente_.Configuracoes().Geral().SetFormaEmissao(dfe::teContingencia);
  const TMDFe& m = lista().Add().MDFe();
  EXPECT_EQ(m.Ide.verProc, "RUViMDFe");
  EXPECT_EQ(m.Ide.modelo, "58");
  EXPECT_EQ(m.infMDFe.versao, 3);
  EXPECT_EQ(m.Ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(m.Ide.tpEmis, dfe::teContingencia);
  EXPECT_EQ(m.procMDFe.nProt, "");
  EXPECT_EQ(ErroManifestos([] { TManifestos semDono(nullptr); }), "AOwner deve ser do tipo TRUViMDFe");
  EXPECT_THROW(lista().Items(1), rtl::EArgumentOutOfRangeException);
}

TEST_F(Manifestos, AssinadoValidadoVerificadoEComQRCode) {
  QV_REQUIRE_SCHEMAS();
  TManifesto& m = NovoRodo();
  const std::string assinado = m.XMLAssinado();
  EXPECT_THAT(assinado, StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe"));
  const std::string chave = m.NumID();
  EXPECT_EQ(m.MDFe().infMDFeSupl.qrCodMDFe,
            "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=" + chave + "&tpAmb=2");
  EXPECT_EQ(m.MDFe().signature.URI, "#MDFe" + chave);
  EXPECT_NO_THROW(m.Validar()) << m.ErroValidacaoCompleto();
  EXPECT_TRUE(m.VerificarAssinatura()) << m.ErroValidacao();
  if (exemplos::TemXmlsec1()) {
    const auto v = exemplos::VerificarAssinatura(assinado);
    EXPECT_EQ(v.codigo, 0) << v.texto;
  }
  std::string erros;
  EXPECT_TRUE(lista().VerificarAssinatura(erros)) << erros;
  EXPECT_TRUE(lista().ValidarRegrasdeNegocios(erros)) << erros;
}

TEST_F(Manifestos, ModalRuimFalhaNaValidacaoDoModal) {
  QV_REQUIRE_SCHEMAS();
  TManifesto& m = NovoRodo();
  m.MDFe().rodo.veicTracao.placa.clear();
  m.Assinar();
  EXPECT_THAT(ErroManifestos([&] { m.Validar(); }),
              StartsWith("Falha na validação do Modal do Manifesto: 123\r\n"));
  EXPECT_THAT(m.ErroValidacaoCompleto(), HasSubstr("placa"));
}

TEST_F(Manifestos, ProcessadoGuardadoCarregaESalvaPelaChaveComAAssinatura) {
  QV_REQUIRE_SCHEMAS();
  TManifesto& m = NovoRodo();
  m.Assinar();
  nfe::TProcDFe& p = m.MDFe().procMDFe;
  p.tpAmb = dfe::taHomologacao;
  p.verAplic = "SVRS202501";
  p.chDFe = m.NumID();
  p.dhRecbto = rtl::EncodeDateTime(2025, 1, 16, 10, 31, 0, 0);
  p.nProt = "935250000000001";
  p.digVal = m.MDFe().signature.DigestValue;
  p.cStat = 100;
  p.xMotivo = "Autorizado o uso do MDF-e";
  // As the table keeps it: the writer's text without its final line break.
  const std::string guardado = rtl::Trim(m.GerarXML());
  const std::string chave = m.NumID();
  const auto proc = exemplos::ValidarSchema(guardado, "procMDFe_v3.00.xsd");
  EXPECT_TRUE(proc.valido) << proc.mensagens;

  // What the period export does for each stored manifest.
  lista().Clear();
  ASSERT_TRUE(lista().LoadFromString(guardado, true));
  ASSERT_EQ(lista().Count(), 1);
  TManifesto& lido = lista().Items(0);
  EXPECT_EQ(lido.NumID(), chave);
  EXPECT_TRUE(lido.Confirmado());
  EXPECT_EQ(lido.XMLOriginal(), guardado);
  EXPECT_EQ(lido.XMLAssinado(), guardado);
  const std::string arquivo = pasta_.File(lido.NumID() + "-MDFe.xml");
  ASSERT_TRUE(lista().GravarXML(arquivo));
  EXPECT_EQ(lido.NomeArq(), arquivo);
  const std::string salvo = qvtest::ReadFile(arquivo);
  EXPECT_EQ(salvo, guardado);
  if (exemplos::TemXmlsec1()) {
    const auto v = exemplos::VerificarAssinatura(salvo);
    EXPECT_EQ(v.codigo, 0) << v.texto;
  }

  // Without a name: the key and "-mdfe.xml" in the MDF-e folder.
  ASSERT_TRUE(lido.GravarXML());
  EXPECT_THAT(lido.NomeArq(), EndsWith(chave + "-mdfe.xml"));
  EXPECT_TRUE(rtl::StartsStr(pasta_.Path(), lido.NomeArq()));
  EXPECT_TRUE(rtl::FileExists(lido.NomeArq()));
}

TEST_F(Manifestos, TextoComVariosManifestos) {
  TManifesto& a = NovoRodo();
  a.GerarXML();
  const std::string bare = rtl::StringReplace(a.XMLOriginal(),
                                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "",
                                              rtl::rfReplaceAll);
  a.MDFe().procMDFe.nProt = "1";
  a.GerarXML();
  const std::string proc = rtl::StringReplace(a.XMLOriginal(),
                                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "",
                                              rtl::rfReplaceAll);
  lista().Clear();
  // A bare manifest before a wrapped one ends at its own </MDFe>.
  ASSERT_TRUE(lista().LoadFromString("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>" +
                                     bare + "\r\n" + bare + proc));
  ASSERT_EQ(lista().Count(), 3);
  EXPECT_THAT(lista().Items(0).XMLOriginal(), EndsWith("</MDFe>"));
  EXPECT_THAT(lista().Items(1).XMLOriginal(), EndsWith("</MDFe>"));
  EXPECT_THAT(lista().Items(2).XMLOriginal(), EndsWith("</mdfeProc>"));
  EXPECT_EQ(lista().Items(0).MDFe().procMDFe.nProt, "");
  EXPECT_EQ(lista().Items(2).MDFe().procMDFe.nProt, "1");

  // Accents survive a UTF-8 text with its byte-order mark and a Latin-1 one alike.
  const std::string acentuado = rtl::StringReplace(bare, "CARGA FRAGIL", "CARGA FRÁGIL", rtl::rfReplaceAll);
  TManifestos acentos(&componente_);
  ASSERT_TRUE(acentos.LoadFromString("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + acentuado));
  ASSERT_TRUE(acentos.LoadFromString("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                                     rtl::Utf8ToCp1252(acentuado)));
  ASSERT_EQ(acentos.Count(), 2);
  EXPECT_EQ(acentos.Items(0).MDFe().infAdic.infCpl, "CARGA FRÁGIL");
  EXPECT_EQ(acentos.Items(1).MDFe().infAdic.infCpl, "CARGA FRÁGIL");
  EXPECT_THAT(acentos.Items(1).XMLOriginal(), StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MDFe"));

  // Several manifests saved under one name each keep their own.
  lista().Items(1).MDFe().Ide.nMDF = 124;
  lista().Items(1).GerarXML();
  ASSERT_TRUE(lista().GravarXML(pasta_.File("lote.xml")));
  EXPECT_FALSE(rtl::FileExists(pasta_.File("lote.xml")));
  EXPECT_TRUE(rtl::FileExists(pasta_.File(lista().Items(0).NumID() + "-mdfe.xml")));
  EXPECT_TRUE(rtl::FileExists(pasta_.File(lista().Items(1).NumID() + "-mdfe.xml")));

  // From a file: each manifest remembers it.
  qvtest::WriteFile(pasta_.File("dois.xml"), bare + bare);
  lista().Clear();
  ASSERT_TRUE(lista().LoadFromFile(pasta_.File("dois.xml")));
  ASSERT_EQ(lista().Count(), 2);
  EXPECT_EQ(lista().Items(1).NomeArq(), pasta_.File("dois.xml"));
  EXPECT_THROW(lista().LoadFromFile(pasta_.File("nenhum.xml")), rtl::EFOpenError);
  lista().LoadFromString(proc);

  // A piece that does not read leaves no half-read manifest behind.
  EXPECT_THROW(lista().LoadFromString("<MDFe><ide/></MDFe>"), rtl::Exception);
  EXPECT_EQ(lista().Count(), 3);
  EXPECT_TRUE(lista().LoadFromString("sem manifesto"));
}

TEST_F(Manifestos, ErrosEChecagensDaLista) {
  std::string erros;
  EXPECT_FALSE(lista().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhum MDFe carregado");
  EXPECT_TRUE(lista().ValidarRegrasdeNegocios(erros));
  EXPECT_EQ(lista().GerarIni(), "");
  EXPECT_EQ(ErroManifestos([&] { lista().ImprimirPDF(); }), "Componente DAMDFE não associado.");

  TManifesto& vazio = lista().Add();
  EXPECT_EQ(ErroManifestos([&] { vazio.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  EXPECT_EQ(ErroManifestos([&] { vazio.GerarMDFeIni(); }), "MDFe Inconsistente para gerar INI. Chave Inválida.");
  EXPECT_EQ(ErroManifestos([&] { vazio.ImprimirPDF(); }), "Componente DAMDFE não associado.");

  TManifesto& regra = NovoRodo();
  regra.MDFe().emit.enderEmit.UF = "sp";
  regra.GerarXML();
  EXPECT_FALSE(regra.ValidarRegrasdeNegocios());
  EXPECT_THAT(regra.ErroRegrasdeNegocios(),
              HasSubstr("247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service"));
}

TEST_F(Manifestos, IniCarregaNaListaEGeraOXML) {
  TManifesto& a = NovoRodo();
  a.GerarXML();
  const std::string chave = a.NumID();
  const std::string ini = lista().GerarIni();
  lista().Clear();
  ASSERT_TRUE(lista().LoadFromIni(ini));
  EXPECT_EQ(lista().Items(0).NumID(), chave);
  EXPECT_THAT(lista().Items(0).XMLOriginal(), HasSubstr("<placa>ABC1D23</placa>"));
}

TEST_F(Manifestos, ComponenteRespondePeloTipoDeDocumento) {
  EXPECT_EQ(componente_.GetNomeModeloDFe(), "MDFe");
  EXPECT_EQ(componente_.GetNameSpaceURI(), "http://www.portalfiscal.inf.br/mdfe");
  EXPECT_EQ(componente_.NomeServicoToNomeSchema("RecepcaoEvento"), "EventoMDFe");
  EXPECT_EQ(componente_.NomeServicoToNomeSchema("Outro"), "MDFe");
  for (int c : {110, 302}) {
    EXPECT_TRUE(TRUViMDFe::cStatProcessado(c));
    EXPECT_FALSE(TRUViMDFe::cStatConfirmado(c));
  }
  EXPECT_TRUE(TRUViMDFe::cStatCancelado(155));
  EXPECT_EQ(TRUViMDFe::IdentificaSchemaModal("<infModal versaoModal=\"3.00\"><aquav><irin>1</irin></aquav></infModal>"),
            schmdfeModalAquaviario);
  EXPECT_EQ(TRUViMDFe::IdentificaSchemaModal("<MDFe/>"), schErro);
  EXPECT_EQ(TRUViMDFe::IdentificaSchema("<eventoMDFe><infEvento><tpEvento>110112</tpEvento></infEvento></eventoMDFe>"),
            schevEncMDFe);
  EXPECT_EQ(componente_.GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 0), "");
  componente_.Configuracoes().Arquivos().SetPathSchemas("/xsd");
  EXPECT_EQ(componente_.GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 3),
            "/xsd/mdfeModalRodoviario_v3.00.xsd");
  EXPECT_EQ(componente_.GerarNomeArqSchemaEvento(schevCancMDFe, 3), "/xsd/evCancMDFe_v3.00.xsd");
  EXPECT_EQ(componente_.GetURLConsulta(33, dfe::taProducao),
            "https://dfe-portal.svrs.rs.gov.br/mdfe/consulta");

  TMDFe contingencia;
  exemplos::PreencherRodo(contingencia);
  contingencia.infMDFe.Id = std::string("MDFe") + "35250111222333000181580010000001231123456783";
  contingencia.Ide.tpEmis = dfe::teContingencia;
  const std::string url = componente_.GetURLQRCode(contingencia);
  EXPECT_THAT(url, HasSubstr("?chMDFe=35250111222333000181580010000001231123456783&tpAmb=2&sign="));
  const std::string assinatura = url.substr(url.find("&sign=") + 6);
  EXPECT_TRUE(componente_.SSL().ValidarHash("35250111222333000181580010000001231123456783",
                                            dfe::dgstSHA1, rtl::DecodeBase64(assinatura), true));
}

TEST(ConfiguracoesMDFe, PadroesIniECopia) {
  TConfiguracoesMDFe c;
  EXPECT_EQ(c.Geral().VersaoDF(), ve300);
  EXPECT_EQ(c.SessaoIni(), "MDFe");
  EXPECT_EQ(c.WebServices().ResourceName(), "RUViMDFeServicos");

  rtl::TMemIniFile ini;
  ini.SetText("[MDFe]\r\nVersaoDF=0\r\nPathArquivoMunicipios=/mun\r\nSalvarEvento=1\r\n");
  c.LerIni(ini);
  EXPECT_EQ(c.Geral().VersaoDF(), ve100);
  EXPECT_EQ(c.Arquivos().PathArquivoMunicipios(), "/mun");
  rtl::TMemIniFile semChave;
  semChave.SetText("[MDFe]\r\nPathMDFe=/x\r\n");
  c.LerIni(semChave);
  EXPECT_EQ(c.Geral().VersaoDF(), ve100);

  TConfiguracoesMDFe copia;
  copia.Assign(c);
  EXPECT_EQ(copia.Arquivos().PathArquivoMunicipios(), "/mun");
  EXPECT_TRUE(copia.Arquivos().SalvarEvento());
  EXPECT_EQ(copia.Geral().VersaoDF(), ve100);

  rtl::TMemIniFile ruim;
  ruim.SetText("[MDFe]\r\nVersaoDF=9\r\n");
  EXPECT_THROW(c.LerIni(ruim), rtl::EConvertError);

  qvtest::TTempDir pasta;
  c.Arquivos().SetPathEvento(pasta.Path());
  c.Arquivos().SetAdicionarLiteral(true);
  const std::string evento = c.Arquivos().GetPathEvento(dfe::teCancelamento, "11222333000181");
  EXPECT_THAT(evento, EndsWith(dfe::TipoEventoToNome(dfe::teCancelamento)));
  EXPECT_TRUE(rtl::DirectoryExists(evento));
}

}  // namespace
}  // namespace mdfe

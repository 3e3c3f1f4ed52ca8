// The legacy configuration and its two settings files: what each section fills, the
// municipality's own variants of keys, the template rule, the defaults, the failures (with
// no provider and no address left behind) and the folders.
#include "fiscal/nfse_legacy/nfse_configuracoes.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using teste::Erro;
using teste::Fixture;

class ConfiguracaoMunicipio : public ::testing::Test {
protected:
  ConfiguracaoMunicipio() {
    geral().SetPathIniCidades(Fixture(""));
    geral().SetPathIniProvedor(Fixture(""));
  }
  TGeralConfNFSe& geral() { return c.Configuracoes().Geral(); }
  TRUViNFSe c;
};

TEST_F(ConfiguracaoMunicipio, ISSFortalezaEAsVariantesDoMunicipio) {
  geral().SetCodigoMunicipio(2304400);
  const TGeralConfNFSe& g = geral();
  EXPECT_EQ(g.Provedor(), proGINFES);
  EXPECT_EQ(g.xProvedor(), "ISSFortaleza");
  EXPECT_EQ(g.xMunicipio(), "Fortaleza");
  EXPECT_EQ(g.xUF(), "CE");
  EXPECT_EQ(g.Banco_H(), "BANCO_DEMONSTRACAO");
  EXPECT_EQ(g.Banco_P(), "");

  // Geral: values trimmed, " ENTER " is a line break.
  EXPECT_EQ(g.ConfigGeral().Prefixo3, "ns3:");
  EXPECT_EQ(g.ConfigGeral().QuebradeLinha, "\r\n");
  EXPECT_TRUE(g.ConfigGeral().UseCertificateHTTP);
  EXPECT_TRUE(g.ConfigRemover().QuebradeLinhaRetorno);
  EXPECT_TRUE(g.ConfigAssinar().URI);
  EXPECT_FALSE(g.ConfigAssinar().ConsSit);

  // The municipality's own namespace; the homologation one with its word.
  EXPECT_EQ(g.ConfigNameSpace().Producao, "https://proprio.fortaleza.example.gov.br/ns");
  EXPECT_EQ(g.ConfigNameSpace().Homologacao, "https://fortalezahom.example.gov.br/ns");

  // XML: the "ABRASF" default becomes "ABRASFv1" for 1.00; NameSpace trimmed.
  EXPECT_EQ(g.ConfigXML().Layout, "ABRASFv1");
  EXPECT_EQ(g.ConfigXML().NameSpace, "http://www.ginfes.example/servico_enviar_lote_rps_envio");
  EXPECT_TRUE(g.ConfigXML().CabecalhoStr);

  // Schemas: with Cabecalho_<code> every key is read in its municipal form.
  EXPECT_FALSE(g.ConfigSchemas().Validar);
  EXPECT_EQ(g.ConfigSchemas().DefTipos, "tipos_v03.xsd");
  EXPECT_EQ(g.ConfigSchemas().Cabecalho, "cabecalho_fortaleza.xsd");
  EXPECT_EQ(g.ConfigSchemas().ServicoEnviar, "enviar_fortaleza.xsd");
  EXPECT_EQ(g.ConfigSchemas().ServicoConURL, "url_fortaleza.xsd");
  EXPECT_EQ(g.ConfigSchemas().ServicoCancelar, "");

  // SoapAction: plain keys, "*" when absent.
  EXPECT_EQ(g.ConfigSoapAction().Recepcionar, "acao-recepcionar");
  EXPECT_EQ(g.ConfigSoapAction().Teste, "acao-teste");
  EXPECT_EQ(g.ConfigSoapAction().Cancelar, "*");

  // URL_P has only RecepcaoLoteRPS: every production address is that one.
  const TConfigURL& u = g.ConfigURL();
  for (const std::string* pro :
       {&u.ProConsultaLoteRPS, &u.ProConsultaNFSeRPS, &u.ProConsultaSitLoteRPS,
        &u.ProConsultaNFSe, &u.ProCancelaNFSe, &u.ProGerarNFSe, &u.ProRecepcaoSincrono,
        &u.ProSubstituiNFSe, &u.ProAbrirSessao, &u.ProFecharSessao, &u.ProConsultaURL})
    EXPECT_EQ(*pro, "https://fortaleza.example.gov.br/lote");
  EXPECT_EQ(u.ProConsultaSeqRPS, "");
  // URL_H with RecepcaoLoteRPS_<code>: the plain ConsultaLoteRPS is ignored.
  EXPECT_EQ(u.HomRecepcaoLoteRPS, "https://proprio-fortalezahom.example.gov.br/lote");
  EXPECT_EQ(u.HomConsultaSitLoteRPS, "https://proprio-fortalezahom.example.gov.br/situacao");
  EXPECT_EQ(u.HomConsultaLoteRPS, "https://proprio-fortalezahom.example.gov.br/lote");

  // Templates: Texto1 + Texto2 (no Texto3); an empty Texto2 ends after Texto1; "FIM" ends.
  const TConfigEnvelope& e = g.ConfigEnvelope();
  EXPECT_EQ(e.CabecalhoMsg,
            "<cabecalho versao=\"3\"><versaoDados>%VersaoDados%</versaoDados></cabecalho>");
  EXPECT_EQ(e.Recepcionar.Envelope, "<s:Envelope><s:Body>%DadosMsg%</s:Body>");
  EXPECT_EQ(e.ConsSit.Envelope, "<inicio/>");
  EXPECT_EQ(g.ConfigGeral().DadosSenha, "<usuario>%Usuario%</usuario>");
  EXPECT_TRUE(e.Recepcionar.IncluiEncodingDados);
  EXPECT_EQ(e.Recepcionar.TagGrupo,
            "EnviarLoteRpsEnvio xmlns=\"http://www.ginfes.example/servico_enviar_lote_rps_envio\"");
  EXPECT_EQ(e.Recepcionar.TagElemento, "LoteRps");
  // CabecalhoStr missing takes XML Cabecalho; present, its own value.
  EXPECT_TRUE(e.Recepcionar.CabecalhoStr);
  EXPECT_FALSE(e.ConsSit.CabecalhoStr);
  EXPECT_EQ(e.ConsSit.DocElemento, "ConsultarSituacaoLoteRpsEnvio");
  EXPECT_EQ(e.Substituir.InfElemento, "InfPedidoCancelamento");
  EXPECT_EQ(e.Cancelar.DocElemento, "Pedido");
  // Teste is read for SP and Blumenau only.
  EXPECT_EQ(e.Teste.Envelope, "");

  // LinkNFSe: "*******" without Producao_<code> gives an empty link.
  EXPECT_EQ(g.ConfigGeral().ProLinkNFSe, "");
  EXPECT_EQ(g.ConfigGeral().HomLinkNFSe,
            "https://fortalezahom.example.gov.br/nota?n=%NumeroNFSe%&c=%CodVerif%");
  EXPECT_EQ(g.ConfigGrupoMsgRet().GrupoMsg, "ListaMensagemRetorno");
  EXPECT_EQ(g.ConfigGrupoMsgRet().ConsNFSeRps, "ConsultarNfseRpsResposta");
}

TEST_F(ConfiguracaoMunicipio, ProvedoresProprioEABRASF) {
  geral().SetCodigoMunicipio(3550308);
  EXPECT_EQ(geral().Provedor(), proSP);
  EXPECT_EQ(geral().ConfigXML().Layout, "Proprio");
  EXPECT_EQ(geral().ConfigGeral().QuebradeLinha, "enter");
  EXPECT_EQ(geral().ConfigEnvelope().Teste.Envelope, "<teste/>");
  EXPECT_EQ(geral().ConfigEnvelope().Teste.TagGrupo, "TesteEnvioLoteRPS");
  EXPECT_TRUE(geral().ConfigSchemas().Validar);  // its default once a file was read

  geral().SetCodigoMunicipio(5208707);
  EXPECT_EQ(geral().Provedor(), proABRASFv2);
  EXPECT_EQ(geral().ConfigXML().Layout, "ABRASFv2");
  EXPECT_EQ(geral().ConfigXML().VersaoDados, "2.02");
  EXPECT_EQ(geral().Banco_P(), "BANCO_GOIANIA");
  // Nothing of the municipality read before remains.
  EXPECT_EQ(geral().ConfigEnvelope().Teste.Envelope, "");

  // The municipality's VersaoDados wins over the provider's.
  geral().SetCodigoMunicipio(3106200);
  EXPECT_EQ(geral().ConfigXML().VersaoDados, "1.00");
}

TEST_F(ConfiguracaoMunicipio, RegraDoLayoutABRASF) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("Cidades.ini"), "[1]\nProvedor=ABRASFv2\n");
  geral().SetPathIniCidades(dir.Path());
  geral().SetPathIniProvedor(dir.Path());
  const struct {
    const char* xml;
    const char* layout;
  } casos[] = {{"VersaoXML=2.02\n", "ABRASFv2"},
               {"", "ABRASFv2"},
               {"VersaoXML=1.00\n", "ABRASFv1"},
               {"Layout=Proprio\nVersaoXML=1.00\n", "Proprio"}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.xml);
    qvtest::WriteFile(dir.File("ABRASFv2.ini"), std::string("[XML]\n") + caso.xml);
    geral().SetCodigoMunicipio(1);
    EXPECT_EQ(geral().ConfigXML().Layout, caso.layout);
  }
}

TEST_F(ConfiguracaoMunicipio, FalhasNaoDeixamProvedorNemEnderecos) {
  geral().SetCodigoMunicipio(2304400);
  ASSERT_EQ(geral().Provedor(), proGINFES);

  EXPECT_EQ(Erro([&] { geral().SetCodigoMunicipio(9999999); }),
            "Código do Municipio [9999999] não Encontrado.");
  EXPECT_EQ(geral().Provedor(), proNenhum);
  EXPECT_EQ(geral().ConfigURL().ProRecepcaoLoteRPS, "");
  EXPECT_EQ(geral().CodigoMunicipio(), 9999999);

  EXPECT_EQ(Erro([&] { geral().SetCodigoMunicipio(1111111); }),
            "Código do Municipio [1111111] não Encontrado.");

  geral().SetCodigoMunicipio(2304400);
  EXPECT_EQ(Erro([&] { geral().SetCodigoMunicipio(2222222); }),
            "Arquivo de Parâmetro não encontrado: " + Fixture("") + "Tiplan.ini");
  EXPECT_EQ(geral().Provedor(), proNenhum);
  EXPECT_EQ(geral().xMunicipio(), "");
  EXPECT_EQ(geral().ConfigURL().HomRecepcaoLoteRPS, "");

  qvtest::TTempDir vazio;
  geral().SetPathIniCidades(vazio.Path());
  EXPECT_EQ(Erro([&] { geral().SetCodigoMunicipio(2304400); }),
            "Arquivo de Parâmetro não encontrado: " + vazio.Path() + "/Cidades.ini");

  // 0 stores the code and reads nothing.
  geral().SetPathIniCidades(Fixture(""));
  geral().SetCodigoMunicipio(2304400);
  geral().SetCodigoMunicipio(0);
  EXPECT_EQ(geral().CodigoMunicipio(), 0);
  EXPECT_EQ(geral().Provedor(), proGINFES);
}

TEST(ConfiguracoesNFSe, ValoresIniciaisECopia) {
  TRUViNFSe c;
  const TConfiguracoesNFSe& conf = c.Configuracoes();
  EXPECT_EQ(conf.Geral().Provedor(), proNenhum);
  EXPECT_FALSE(conf.Geral().ConfigSchemas().Validar);
  EXPECT_FALSE(conf.Geral().ConsultaLoteAposEnvio());
  EXPECT_EQ(conf.WebServices().ResourceName(), "RUViNFSeServicos");

  TRUViNFSe origem;
  origem.Configuracoes().Geral().SetPathIniCidades(Fixture(""));
  origem.Configuracoes().Geral().SetPathIniProvedor(Fixture(""));
  origem.Configuracoes().Geral().SetCodigoMunicipio(2304400);
  origem.Configuracoes().Geral().Emitente().WebUser = "usuario";
  origem.Configuracoes().Geral().Emitente().DadosSenhaParams.New().Param = "p";
  origem.Configuracoes().Geral().Emitente().DadosEmitente.Bairro = "Centro";
  origem.Configuracoes().Arquivos().SetPathRPS("/rps");
  origem.Configuracoes().Arquivos().SetNomeLongoNFSe(true);

  TRUViNFSe copia;
  copia.Configuracoes().Assign(origem.Configuracoes());
  const TGeralConfNFSe& g = copia.Configuracoes().Geral();
  EXPECT_EQ(g.Provedor(), proGINFES);
  EXPECT_EQ(g.Emitente().WebUser, "usuario");
  EXPECT_EQ(g.Emitente().DadosEmitente.Bairro, "Centro");
  EXPECT_EQ(g.Emitente().DadosSenhaParams.Count(), 0);
  EXPECT_EQ(g.CodigoMunicipio(), 0);
  EXPECT_EQ(g.ConfigURL().ProRecepcaoLoteRPS, "");
  EXPECT_EQ(copia.Configuracoes().Arquivos().PathRPS(), "/rps");
  EXPECT_TRUE(copia.Configuracoes().Arquivos().NomeLongoNFSe());
}

TEST(ConfiguracoesNFSe, PastasDosArquivos) {
  qvtest::TTempDir dir;
  TRUViNFSe c;
  TArquivosConfNFSe& a = c.Configuracoes().Arquivos();
  a.SetPathSalvar(dir.Path());
  a.SetAdicionarLiteral(false);
  EXPECT_EQ(a.GetPathRPS(), dir.Path() + "/Recibos");
  EXPECT_TRUE(rtl::DirectoryExists(dir.Path() + "/Recibos"));
  EXPECT_EQ(a.GetPathCan(), dir.Path() + "/Can");
  a.SetPathNFSe(dir.File("notas"));
  EXPECT_EQ(a.GetPathNFSe(), dir.File("notas"));
  a.SetPathGer(dir.File("ger"));
  a.SetAdicionarLiteral(true);
  EXPECT_EQ(a.GetPathGer(), dir.File("ger") + "/NFSe");
}

}  // namespace
}  // namespace nfse_legacy

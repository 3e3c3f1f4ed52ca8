// The CT-e component without the network: what it refuses before sending, where its services
// live in the built-in table, the schema names, URLs and keys it composes, the local rules,
// the document list's loading and validation, and the voiding and query messages.
#include <gtest/gtest.h>

#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/tests/cte_componente_teste.h"
#include "fiscal/cte/webservices/cte_mensagens.h"
#include "fiscal/cte/webservices/cte_web_services.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {


struct Componente : ::testing::Test {
  qvtest::TTempDir dir;
  TRUViCTe cte;
  void SetUp() override { teste::Configurar(cte, dir.Path(), false); }
};

TEST_F(Componente, EnviarRecusaListasForaDoLimite) {
  EXPECT_EQ(teste::Erro([&] { cte.Enviar(0, false, false); }), "ERRO: Nenhum CT-e adicionado ao Lote");
  cte.Conhecimentos().Add();
  cte.Conhecimentos().Add();
  EXPECT_EQ(teste::Erro([&] { cte.Enviar(0, false, true); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2");
  while (cte.Conhecimentos().Count() < 51) cte.Conhecimentos().Add();
  EXPECT_EQ(teste::Erro([&] { cte.Enviar(0, false, false); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: 51");
  cte.Conhecimentos().Clear();
  EXPECT_EQ(teste::Erro([&] { cte.Consultar(); }), "ERRO: Nenhum CT-e ou Chave Informada!");
  EXPECT_EQ(teste::Erro([&] { cte.EnviarEvento(1); }), "ERRO: Nenhum Evento adicionado ao Lote");
  EXPECT_EQ(teste::Erro([&] { cte.DistribuicaoDFePorChaveCTe(35, "12345678000195", "x"); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
}

TEST_F(Componente, EventosForaDoLimiteOuDeOutraChave) {
  for (int i = 0; i < 21; ++i) cte.EventoCTe().Evento().New();
  EXPECT_EQ(teste::Erro([&] { cte.EnviarEvento(1); }),
            "ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21");
  cte.EventoCTe().Evento().Clear();
  Conhecimento& c = teste::NovoConhecimento(cte, 5);
  c.GerarXML();
  TInfEvento& e = cte.EventoCTe().Evento().New().InfEvento;
  e.chCTe = "35250111222333000181570010000009991123456780";
  e.tpEvento = dfe::teCancelamento;
  EXPECT_EQ(teste::Erro([&] { cte.EnviarEvento(1); }),
            "Não existe CTe com a chave [35250111222333000181570010000009991123456780] carregado");
  EXPECT_EQ(e.nSeqEvento, 1);
}

TEST_F(Componente, TabelaDeServicosEmbutida) {
  // The lookup settles the version on the schema of the service: it needs the schemas.
  QV_REQUIRE_SCHEMAS();
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Arquivos().SetPathSchemas(teste::MontarPastaSchemas(dir.Path() + "/schemas"));
  c.WebServices().SetAmbiente(dfe::taProducao);
  struct Caso {
    const char* uf;
    TModeloCTe modelo;
    TLayOutCTe layout;
    const char* url;
  } casos[] = {
      {"RS", moCTe, LayCTeStatusServico, "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},
      {"PE", moCTe, LayCTeStatusServico,
       "https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeStatusServicoV4/CTeStatusServicoV4.asmx"},
      {"MG", moCTeOS, LayCTeRecepcaoOS, "https://cte.fazenda.mg.gov.br/cte/services/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.uf);
    c.WebServices().SetUF(k.uf);
    c.Geral().SetModeloDF(k.modelo);
    double versao = 0;
    std::string url;
    cte.LerServicoDeParams(k.layout, versao, url);
    EXPECT_EQ(url, k.url);
    EXPECT_EQ(versao, 4.0);
  }
  // A synchronous 3.00 reception in MG: the key is there but empty, and nothing redirects.
  c.WebServices().SetUF("MG");
  c.Geral().SetModeloDF(moCTe);
  c.Geral().SetVersaoDF(ve300);
  double versao = 0;
  std::string url;
  EXPECT_NE(teste::Erro([&] { cte.LerServicoDeParams(LayCTeRecepcaoSinc, versao, url); }).find("CTe_MG_P"),
            std::string::npos);
}

TEST_F(Componente, AutorizadorCodigosESchemas) {
  TConfiguracoesCTe& c = cte.Configuracoes();
  c.Geral().SetFormaEmissao(dfe::teDPEC);
  for (const auto& [uf, esperado] : {std::pair{"SP", "SVC-RS"}, {"MG", "SVC-SP"}, {"PA", "SVC-SP"}}) {
    c.WebServices().SetUF(uf);
    EXPECT_EQ(cte.AutorizadorDeContingencia(), esperado) << uf;
  }
  EXPECT_TRUE(TRUViCTe::cStatCancelado(155));
  EXPECT_FALSE(TRUViCTe::cStatConfirmado(101));
  EXPECT_TRUE(TRUViCTe::cStatProcessado(150));
  EXPECT_EQ(cte.GerarNomeArqSchemaModal("<infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>", 0), "");
  c.Arquivos().SetPathSchemas(dir.Path());
  EXPECT_EQ(cte.GerarNomeArqSchemaModal("<infModal versaoModal=\"4.00\"><rodo><RNTRC>1</RNTRC></rodo></infModal>", 4),
            dir.Path() + "/cteModalRodoviario_v4.00.xsd");
  EXPECT_EQ(cte.NomeServicoToNomeSchema("RecepcaoEvento"), "EventoCTe");
  EXPECT_EQ(cte.NomeServicoToNomeSchema("NadaDisso"), "");
}

TEST_F(Componente, URLDoQRCodeEChaveDeContingencia) {
  Conhecimento& c = teste::NovoConhecimento(cte, 9);
  c.GerarXML();
  TCTe& m = c.CTe();
  const std::string normal = cte.GetURLQRCode(m);
  EXPECT_EQ(normal.find("&sign="), std::string::npos);
  EXPECT_NE(normal.find("?chCTe=" + c.NumID() + "&tpAmb=2"), std::string::npos) << normal;
  m.ide.tpEmis = dfe::teFSDA;
  EXPECT_NE(cte.GetURLQRCode(m).find("&sign="), std::string::npos);

  m.ide.toma4.CNPJCPF = "12345678909";
  m.ide.toma4.enderToma.UF = "EX";
  const std::string chave = cte.GerarChaveContingencia(m);
  ASSERT_EQ(chave.size(), 36u);
  EXPECT_EQ(chave.substr(0, 2), "99");
  EXPECT_EQ(chave.substr(2, 1), "5");
  EXPECT_EQ(chave.substr(3, 14), std::string(14, '0'));
  EXPECT_EQ(chave.substr(33, 2), "15");
}

TEST_F(Componente, RegrasDeNegocioLocais) {
  Conhecimento& c = teste::NovoConhecimento(cte, 10);
  c.GerarXML();
  EXPECT_TRUE(c.ValidarRegrasdeNegocios()) << c.ErroRegrasdeNegocios();
  // An issuer CPF sits zero-filled on the left of the key, as the key is built.
  c.CTe().emit.CNPJ = "12345678909";
  c.GerarXML();
  EXPECT_TRUE(c.ValidarRegrasdeNegocios()) << c.ErroRegrasdeNegocios();
  c.CTe().ide.serie = 889;
  c.GerarXML();
  EXPECT_TRUE(c.ValidarRegrasdeNegocios()) << c.ErroRegrasdeNegocios();
  c.CTe().ide.serie = 890;
  c.GerarXML();
  cte.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  EXPECT_FALSE(c.ValidarRegrasdeNegocios());
  EXPECT_EQ(c.ErroRegrasdeNegocios(),
            "Erro(s) nas Regras de negócios do Conhecimento: 10\r\n"
            "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e "
            "difere do ambiente do Web Service)\r\n"
            "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)\r\n");
}

TEST_F(Componente, ListaCarregaDocumentosEmSequenciaEValidaOModal) {
  const std::string um = qvtest::ReadFile(qvtest::FixturePath("cte/proc_cte/cte_57.xml"));
  ASSERT_TRUE(cte.Conhecimentos().LoadFromString(um + "\n" + um));
  ASSERT_EQ(cte.Conhecimentos().Count(), 2);
  EXPECT_EQ(cte.Conhecimentos().Items(0).NumID(), "35250111222333000181570010000001231123456780");
  EXPECT_EQ(cte.Conhecimentos().Items(1).XMLOriginal().find("<CTe", 50), std::string::npos);
  EXPECT_EQ(teste::Erro([&] { teste::NovoConhecimento(cte, 0).CalcularNomeArquivoCompleto(); }),
            "ID Inválido. Impossível Salvar XML");
  // Replacing an item copies the other's model and texts.
  cte.Conhecimentos().SetItem(2, cte.Conhecimentos().Items(0));
  EXPECT_EQ(cte.Conhecimentos().Items(2).NumID(), cte.Conhecimentos().Items(0).NumID());
  EXPECT_EQ(cte.Conhecimentos().Items(2).XMLOriginal(), cte.Conhecimentos().Items(0).XMLOriginal());

  QV_REQUIRE_SCHEMAS();
  cte.Configuracoes().Arquivos().SetPathSchemas(teste::MontarPastaSchemas(dir.Path() + "/schemas"));
  cte.Conhecimentos().Clear();
  Conhecimento& c = teste::NovoConhecimento(cte, 11);
  c.Assinar();
  EXPECT_EQ(teste::Erro([&] { c.Validar(); }), "(nenhum erro)") << c.ErroValidacaoCompleto();
  EXPECT_TRUE(c.VerificarAssinatura()) << c.ErroValidacao();
  c.CTe().infCTeNorm.rodo.RNTRC = "1";
  c.Assinar();
  EXPECT_EQ(teste::Erro([&] { c.Validar(); }).rfind("Falha na validação do Modal do Conhecimento: 11", 0), 0u);
}

// A text taken in counts as signed when it holds "<signature" in any case, and only then.
TEST_F(Componente, TextoAssinadoPelaMarcaDaAssinatura) {
  const struct {
    const char* xml;
    bool assinado;
  } kCasos[] = {
      {"<CTe><infCte/><Signature xmlns=\"x\"/></CTe>", true},
      {"<CTe><SIGNATURE/></CTe>", true},
      {"<CTe><infCte>signature &lt;Signatur</infCte></CTe>", false},
      {"<CTe><Signatur", false},
      {"<CTe><ds:Signature/></CTe>", false},
  };
  Conhecimento& c = cte.Conhecimentos().Add();
  for (const auto& caso : kCasos) {
    c.SetXMLOriginal(caso.xml);
    EXPECT_EQ(!c.XMLAssinadoAtual().empty(), caso.assinado) << caso.xml;
    if (caso.assinado) {
      EXPECT_EQ(c.XMLAssinadoAtual(), c.XMLOriginal());
    }
  }
}

// Signing writes infCte once and then only what follows it where it can: the signed text
// and the alerts are those of a whole new writing of the signed model, for each model, for a
// model that still holds an old signature, and with infCTeSupl already there (written again
// whole).
TEST_F(Componente, AssinarDaOTextoDeUmaNovaEscrita) {
  const struct {
    const char* fixture;
    TModeloCTe modelo;
    bool assinaturaAntiga;
    bool qrCodeAntigo;
  } kCasos[] = {
      {"cte_normal_57.xml", moCTe, false, false}, {"cteos_67.xml", moCTeOS, false, false},
      {"gtve_64.xml", moGTVe, false, false},      {"ctesimp_57.xml", moCTeSimp, false, false},
      {"cte_normal_57.xml", moCTe, true, false},  {"cte_normal_57.xml", moCTe, false, true},
  };
  for (const auto& caso : kCasos) {
    SCOPED_TRACE(std::string(caso.fixture) + (caso.assinaturaAntiga ? " assinatura antiga" : "") +
                 (caso.qrCodeAntigo ? " qrCode antigo" : ""));
    cte.Conhecimentos().Clear();
    cte.Configuracoes().Geral().SetModeloDF(caso.modelo);
    Conhecimento& c = cte.Conhecimentos().Add();
    exemplos::LerFixture(caso.fixture, c.CTe());
    TCTe& m = c.CTe();
    m.procCTe = TProcCTe();
    if (!caso.assinaturaAntiga) m.signature = dfe::TSignature();
    if (!caso.qrCodeAntigo) m.infCTeSupl.qrCodCTe.clear();
    m.emit.CNPJ = teste::kCNPJCertificado;
    m.ide.cMunEnv = 1;  // one alert of infCte, which must come once
    c.Assinar();
    const std::string assinado = c.XMLAssinado();
    const std::string alertas = c.Alertas();
    EXPECT_NE(assinado.find("</infCte><infCTeSupl><qrCodCTe><![CDATA[http"), std::string::npos);
    ASSERT_NE(assinado.find("<Signature xmlns"), std::string::npos);
    EXPECT_EQ(assinado.find("<Signature xmlns"), assinado.rfind("<Signature xmlns"));
    EXPECT_EQ(c.GerarXML(), assinado);
    EXPECT_EQ(c.Alertas(), alertas);
    ASSERT_NE(alertas.find("cMunEnv"), std::string::npos);
    EXPECT_EQ(alertas.find("cMunEnv"), alertas.rfind("cMunEnv")) << alertas;
    EXPECT_TRUE(c.VerificarAssinatura()) << c.ErroValidacao();
  }
}

// A signing that fails leaves the unsigned text as written, with its alerts, and its cause
// reaches the caller.
TEST_F(Componente, AssinaturaQueFalhaDeixaOTextoSemAssinatura) {
  Conhecimento& c = cte.Conhecimentos().Add();
  exemplos::LerFixture("cte_normal_57.xml", c.CTe());
  c.CTe().procCTe = TProcCTe();
  c.CTe().signature = dfe::TSignature();
  c.CTe().infCTeSupl.qrCodCTe.clear();
  c.CTe().ide.cMunEnv = 1;
  cte.SSL().SetAntesDeAssinar([](std::string&, const std::string&, const std::string&,
                                 const std::string&, const std::string&, const std::string&) {
    throw rtl::Exception("assinador fora do ar");
  });
  EXPECT_EQ(teste::Erro([&] { c.Assinar(); }), "assinador fora do ar");
  const std::string texto = c.XMLOriginal();
  const std::string alertas = c.Alertas();
  EXPECT_TRUE(c.XMLAssinadoAtual().empty());
  EXPECT_EQ(texto.find("<Signature"), std::string::npos);
  EXPECT_NE(alertas.find("cMunEnv"), std::string::npos);
  EXPECT_EQ(c.GerarXML(), texto);
  EXPECT_EQ(c.Alertas(), alertas);
}

TEST(MensagensCTe, InutilizacaoComAlertasEConsultaDeSituacao) {
  TinutCTe inut;
  inut.tpAmb = dfe::taHomologacao;
  inut.cUF = 35;
  inut.ano = 2024;
  inut.CNPJ = "12.345.678/0001-95";
  inut.modelo = 57;
  inut.serie = 1;
  inut.nCTIni = 20;
  inut.nCTFin = 10;
  inut.xJust = "Numeracao pulada\r\npor erro do sistema";
  inut.Versao = "3.00";
  EXPECT_FALSE(inut.GerarXML());
  EXPECT_EQ(inut.ano, 24);
  EXPECT_EQ(inut.ID, "ID351234567800019557001000000020000000010");
  ASSERT_EQ(inut.Alertas.size(), 1u);
  EXPECT_NE(inut.Alertas[0].find("O numero final não pode ser menor que o inicial"), std::string::npos);
  EXPECT_NE(inut.XML.find("<ano>24</ano><CNPJ>12345678000195</CNPJ>"), std::string::npos) << inut.XML;
  EXPECT_NE(inut.XML.find("<xJust>Numeracao pulada;por erro do sistema</xJust>"), std::string::npos) << inut.XML;
  EXPECT_NE(inut.XML.find("</infInut></inutCTe>"), std::string::npos);
  inut.CNPJ = "12345678909";
  inut.nCTFin = 30;
  EXPECT_FALSE(inut.GerarXML());
  EXPECT_EQ(inut.ID.size(), 38u);

  TRetInutCTe ret;
  ret.XmlRetorno = "<retInutCTe versao=\"3.00\"><infInut><tpAmb>2</tpAmb><verAplic>X</verAplic><cStat>241</cStat>"
                   "<xMotivo>Rejeição: Um número da faixa já foi utilizado</xMotivo><cUF>35</cUF><nProt>1</nProt>"
                   "</infInut></retInutCTe>";
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 241);
  EXPECT_TRUE(ret.nProt.empty());

  TConsSitCTe sit;
  sit.tpAmb = dfe::taProducao;
  sit.chCTe = "35250111222333000181570010000001231123456780";
  sit.Versao = "4.00";
  EXPECT_EQ(sit.GerarXML(),
            "<consSitCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>1</tpAmb>"
            "<xServ>CONSULTAR</xServ><chCTe>35250111222333000181570010000001231123456780</chCTe></consSitCTe>");
}

TEST_F(Componente, RetornoClearEsvaziaTudoEConsultaRecusaChaveInvalida) {
  TCTeRetRecepcao& r = cte.WebServices().Retorno();
  r.SetRecibo("351000000000001");
  r.Protocolo = "135250000000001";
  r.ChaveCTe = "x";
  r.Clear();
  EXPECT_EQ(r.Recibo(), "");
  EXPECT_EQ(r.Protocolo, "");
  EXPECT_EQ(r.ChaveCTe, "");
  TCTeConsulta& q = cte.WebServices().Consulta();
  q.SetCTeChave("CTe35250111222333000181570010000001231123456780");
  EXPECT_EQ(q.CTeChave(), "35250111222333000181570010000001231123456780");
  EXPECT_EQ(teste::Erro([&] { q.SetCTeChave("123"); }), "Chave \"123\" inválida.");
  EXPECT_EQ(teste::Erro([&] { cte.WebServices().Inutiliza("11.111.111/1111-11", "Numeracao pulada por erro", 26, 57, 1, 1, 2); }),
            "CNPJ: 11111111111111, inválido.");
}

}  // namespace
}  // namespace cte

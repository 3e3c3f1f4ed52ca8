#include "fiscal/ciot/contratos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fiscal/ciot/ciot.h"
#include "fiscal/ciot/ciot_configuracoes.h"
#include "fiscal/ciot/layouts/ciot_w.h"
#include "fiscal/ciot/model/ciot.h"
#include "fiscal/ciot/ws/ciot_web_services.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

using namespace ciot;
namespace fs = std::filesystem;

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class Contratos : public ::testing::Test {
protected:
  void SetUp() override {
    TConfiguracoesCIOT& c = ciot_.Configuracoes();
    c.Arquivos().SetPathSalvar(dir_.Path());
    c.Geral().SetUsuario("u");
    c.Geral().SetSenha("segredo-da-senha");
    c.Geral().SetHashIntegrador("hash-secreto");
    c.Geral().SetCNPJEmitente("12345678000195");
  }
  qvtest::TTempDir dir_;
  TRUViCIOT ciot_;
};

TEST_F(Contratos, NewContractTakesTheConfiguredOperatorAndCredentials) {
  ciot_.Configuracoes().Geral().SetIntegradora(iPamcard);
  TContrato& c = ciot_.Contratos().Add();
  EXPECT_NE(dynamic_cast<TCIOTW_Pamcard*>(&c.Writer().CIOTWClass()), nullptr);
  EXPECT_EQ(c.CIOT().Integradora.Usuario, "u");
  EXPECT_EQ(c.CIOT().Integradora.Senha, "segredo-da-senha");
  EXPECT_EQ(c.CIOT().Integradora.Integrador, "hash-secreto");
}

TEST_F(Contratos, FilesAreNamedByTheTimeAndHoldNoCredentials) {
  TContrato& c = ciot_.Contratos().Add();
  c.CIOT().Integradora.Operacao = opLogin;
  // Reading XMLAssinado of a fresh contract generates it and, with Salvar, saves it.
  ciot_.Configuracoes().Arquivos().SetSalvar(true);
  EXPECT_NE(c.XMLAssinado().find("<obj:Senha>segredo-da-senha</obj:Senha>"), std::string::npos);
  EXPECT_EQ(c.XMLAssinado().rfind(kDeclaracao, 0), 0u);
  ASSERT_TRUE(c.GravarXML());
  const fs::path arquivo = c.NomeArq();
  EXPECT_TRUE(rtl::EndsText("-CIOT.xml", arquivo.filename().string()));
  EXPECT_EQ(arquivo.filename().string().size(), 14 + 9);
  EXPECT_EQ(arquivo.parent_path().string(), dir_.Path());
  int arquivos = 0;
  for (const auto& e : fs::directory_iterator(dir_.Path())) {
    ++arquivos;
    const std::string t = qvtest::ReadFile(e.path().string());
    EXPECT_NE(t.find("<obj:Senha></obj:Senha>"), std::string::npos) << t;
    EXPECT_EQ(t.find("segredo"), std::string::npos);
    EXPECT_EQ(t.find("hash-secreto"), std::string::npos);
  }
  EXPECT_GE(arquivos, 1);
}

TEST_F(Contratos, UTF8FormAndLoading) {
  TContrato& c = ciot_.Contratos().Add();
  c.SetXMLOriginal("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CIOT/>");
  EXPECT_EQ(c.XMLOriginal(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CIOT/>");
  c.SetXMLOriginal("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><CIOT>a\xe7\xe3o</CIOT>");
  EXPECT_EQ(c.XMLOriginal(), std::string(kDeclaracao) + "<CIOT>ação</CIOT>");
  EXPECT_EQ(c.XMLAssinado(), c.XMLAssinado());

  ciot_.Contratos().Clear();
  EXPECT_TRUE(ciot_.Contratos().LoadFromString("<CIOT>1</CIOT>\r\n<CIOT>2</CIOT>", false));
  EXPECT_EQ(ciot_.Contratos().Count(), 2);

  ciot_.Configuracoes().Geral().SetIntegradora(iRepom);
  ciot_.Contratos().Clear();
  TContrato& repom = ciot_.Contratos().Add();
  EXPECT_EQ(repom.GerarXML(), kDeclaracao);
  EXPECT_EQ(repom.Alertas(), "");

  ciot_.Configuracoes().Geral().SetIntegradora(ieFrete);
  ciot_.Contratos().Clear();
  ASSERT_TRUE(ciot_.Contratos().LoadFromIni(
      "[infCIOT]\nOperacao=11\n[Cancelar]\nCodigoIdentificacaoOperacao=9\nMotivo=m\n"));
  EXPECT_NE(ciot_.Contratos().Items(0).XMLOriginal().find(
                "<obj:CodigoIdentificacaoOperacao>9</obj:CodigoIdentificacaoOperacao>"),
            std::string::npos);
  EXPECT_EQ(ciot_.Contratos().GerarIni(),
            "[infCIOT]\r\nOperacao=11\r\n[Cancelar]\r\nCodigoIdentificacaoOperacao=9\r\nMotivo=m\r\n");
}

TEST_F(Contratos, ComponentStatusAndServicesLookup) {
  int avisos = 0;
  ciot_.SetOnStatusChange([&] { ++avisos; });
  ciot_.SetStatus(stCIOTEnviar);
  ciot_.SetStatus(stCIOTEnviar);
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(ciot_.GerarNomeArqSchema(LayPamcard, 5), "");
  EXPECT_EQ(ciot_.LerVersaoDeParams(LayeFreteLogon), "5.00");
  double versao = 0;
  std::string url;
  ciot_.LerServicoDeParams(LayeFreteLogon, versao, url);  // homologation by default
  EXPECT_TRUE(rtl::EndsText("/Services/LogonService.asmx", url)) << url;
  EXPECT_TRUE(rtl::StartsText("https://homologacao.", url)) << url;
}

}  // namespace

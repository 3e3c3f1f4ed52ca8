#include "emission/configura_nfe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emission/enviar_dfe.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"

namespace {

using emission::TForm_EnviarDFe;

class ConfiguraNFeTest : public qvtest::TEnvioNFCeTest {
protected:
  // ERP.INI holding only these keys.
  void SoIni(const std::vector<TChaveIni>& chaves) {
    rtl::DeleteFile(Pasta() + "ERP.INI");
    Ini(chaves);
  }
  std::unique_ptr<TForm_EnviarDFe> Configura() {
    AbreNota();
    auto f = NovoForm();
    emission::ConfiguraNFe(*f, true);
    return f;
  }
};

TEST_F(ConfiguraNFeTest, ValoresDoERPINI) {
  using C = nfe::TConfiguracoesNFe;
  struct Caso {
    const char* nome;
    std::vector<TChaveIni> ini;
    std::string uf;
    std::function<void(const C&, const TForm_EnviarDFe&)> confere;
  };
  const Caso kCasos[] = {
      {"sem chaves: produção, sem espera, forma normal, ESC/POS", {}, "SP",
       [](const C& c, const TForm_EnviarDFe& f) {
         EXPECT_EQ(c.WebServices().Ambiente(), dfe::taProducao);
         EXPECT_EQ(c.WebServices().AguardarConsultaRet(), 0u);
         EXPECT_EQ(c.WebServices().Tentativas(), 5);
         EXPECT_EQ(c.WebServices().TimeOut(), 5000);
         EXPECT_EQ(c.Geral().FormaEmissao(), dfe::teNormal);
         EXPECT_EQ(c.Geral().ModeloDF(), nfe::moNFCe);
         EXPECT_EQ(c.Geral().VersaoDF(), nfe::ve400);
         EXPECT_EQ(c.Geral().VersaoQRCode(), nfe::veqr200);
         EXPECT_EQ(c.Geral().IdCSC(), "000001");
         EXPECT_EQ(c.RespTec().IdCSRT(), 1);
         EXPECT_EQ(c.RespTec().CSRT(), "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
         EXPECT_EQ(f.DANFCe.Motor, emission::mdEscPos);
         EXPECT_EQ(f.DANFCe.Logo, "logo-bobina.png");
         EXPECT_EQ(f.DANFCe.Impressora.Porta, "RAW:COM1");
         EXPECT_EQ(f.DANFCe.Impressora.Velocidade, 9600);
         EXPECT_TRUE(f.DANFCe.Impressora.Ativa);
         EXPECT_EQ(f.DANFCe.Site, "www.fabricante.com.br");
         EXPECT_EQ(f.IdSMTP.Porta, 25);
       }},
      {"Aguardar 2 são segundos", {{"WebService", "Aguardar", "2"}}, "SP",
       [](const C& c, const TForm_EnviarDFe&) {
         EXPECT_EQ(c.WebServices().AguardarConsultaRet(), 2000u);
       }},
      {"Aguardar 2500 são milissegundos; Intervalo 3 segundos",
       {{"WebService", "Aguardar", "2500"}, {"WebService", "Intervalo", "3"}}, "SP",
       [](const C& c, const TForm_EnviarDFe&) {
         EXPECT_EQ(c.WebServices().AguardarConsultaRet(), 2500u);
         EXPECT_EQ(c.WebServices().IntervaloTentativas(), 3000u);
       }},
      {"homologação com o CSRT próprio do ERP.INI",
       {{"WebService", "Ambiente", "1"},
        {"RespTec", "CSRT_Homologacao", " HOMOLOGCSRT "},
        {"RespTec", "IdCSRT_Homologacao", "7"},
        {"RespTec", "CSRT_Producao", "PRODCSRT"}},
       "SP",
       [](const C& c, const TForm_EnviarDFe&) {
         EXPECT_EQ(c.WebServices().Ambiente(), dfe::taHomologacao);
         EXPECT_EQ(c.RespTec().CSRT(), "HOMOLOGCSRT");
         EXPECT_EQ(c.RespTec().IdCSRT(), 7);
       }},
      {"contingência no Paraná é SVC-RS", {{"Geral", "FormaEmissaonfce", "Contingencia"}}, "PR",
       [](const C& c, const TForm_EnviarDFe&) {
         EXPECT_EQ(c.Geral().FormaEmissao(), dfe::teSVCRS);
       }},
      {"contingência em São Paulo é SVC-AN", {{"Geral", "FormaEmissaonfce", "Contingencia"}},
       "SP",
       [](const C& c, const TForm_EnviarDFe&) {
         EXPECT_EQ(c.Geral().FormaEmissao(), dfe::teSVCAN);
       }},
      {"DANFECE 1 imprime logo2 expandido",
       {{"Geral", "DANFECE", "1"}, {"Geral", "LogoExpandida", "1"}}, "SP",
       [](const C&, const TForm_EnviarDFe& f) {
         EXPECT_EQ(f.DANFCe.Motor, emission::mdFortesBobina);
         EXPECT_EQ(f.DANFCe.Logo, "logo-bobina.png");
         EXPECT_TRUE(f.DANFCe.ExpandeLogoMarca);
         EXPECT_FALSE(f.DANFCe.Impressora.Ativa);
       }},
      {"DANFECE 2 imprime logo", {{"Geral", "DANFECE", "2"}}, "SP",
       [](const C&, const TForm_EnviarDFe& f) {
         EXPECT_EQ(f.DANFCe.Motor, emission::mdFortesA4);
         EXPECT_EQ(f.DANFCe.Logo, "logo-a4.png");
       }},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    SoIni(c.ini);
    Sql("update parametros set uf = '" + c.uf + "'");
    auto f = Configura();
    c.confere(f->nfe().Configuracoes(), *f);
  }
}

TEST_F(ConfiguraNFeTest, ValorQueNaoENumeroInterrompe) {
  SoIni({{"WebService", "Aguardar", "dois"}});
  AbreNota();
  auto f = NovoForm();
  try {
    emission::ConfiguraNFe(*f, true);
    FAIL() << "no error";
  } catch (const rtl::EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("[WebService] Aguardar"), std::string::npos) << e.what();
  }
}

TEST_F(ConfiguraNFeTest, CSCECSRTSobrevivemAGravacaoSemFicarEmClaro) {
  auto f = Configura();
  rtl::TMemIniFile salvo;
  f->nfe().Configuracoes().GravarIni(salvo);
  rtl::TStringList linhas;
  salvo.GetStrings(linhas);
  EXPECT_EQ(linhas.Text().find("0123456789ABCDEF0123456789ABCDEF0123"), std::string::npos);
  EXPECT_EQ(linhas.Text().find("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO"), std::string::npos);

  nfe::TConfiguracoesNFe lida;
  lida.SetChaveCryptINI("k3y-do-teste");
  lida.LerIni(salvo);
  EXPECT_EQ(lida.Geral().CSC(), "0123456789ABCDEF0123456789ABCDEF0123");
  EXPECT_EQ(lida.RespTec().CSRT(), "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
}

TEST_F(ConfiguraNFeTest, CertificadoEContasDeEmail) {
  Sql("update parametros set certificado = '4A 1B 00 FF'");
  {
    auto f = Configura();
    const dfe::TCertificadosConf& c = f->nfe().Configuracoes().Certificados();
    // The stored PFX wins over a store serial when the company keeps its password.
    EXPECT_EQ(c.DadosPFX(), qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    EXPECT_EQ(c.NumeroSerie(), "");
    EXPECT_EQ(c.Senha(), qvtest::kPkiPassword);
    EXPECT_EQ(f->ZORiDudi1.Host, "smtp.teste.com.br");
    EXPECT_EQ(f->ZORiDudi1.Porta, "587");
    EXPECT_TRUE(f->ZORiDudi1.TLS);
    EXPECT_FALSE(f->ZORiDudi1.SSL);
  }
  Sql("update parametros_nota set senha_certificado = ''");
  auto f = Configura();
  EXPECT_EQ(f->nfe().Configuracoes().Certificados().NumeroSerie(), "4A1B00FF");
  EXPECT_EQ(f->nfe().Configuracoes().Certificados().DadosPFX(), "");
}

}  // namespace

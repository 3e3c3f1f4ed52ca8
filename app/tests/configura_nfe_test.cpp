#include "app/configura_nfe.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/mem_table.h"
#include "tests/support/test_support.h"

namespace {

// The company's rows as the window holds them: parametros (csc_id, csc_chave, uf) and
// parametros_nota (certificado, senha_certificado).
class ConfiguraNFe : public ::testing::Test {
protected:
  void SetUp() override {
    parametros_.AddFieldDef("csc_id", db::TFieldType::ftString, 10);
    parametros_.AddFieldDef("csc_chave", db::TFieldType::ftString, 60);
    parametros_.AddFieldDef("uf", db::TFieldType::ftString, 2);
    parametros_.CreateDataSet();
    parametrosNota_.AddFieldDef("certificado", db::TFieldType::ftBlob);
    parametrosNota_.AddFieldDef("senha_certificado", db::TFieldType::ftString, 100);
    parametrosNota_.CreateDataSet();
    Empresa("1", "CSC-DA-LOJA", "PR", "pfx-bytes\x01\x02", "senha-pfx");
    monitor::PreparaNFeMonitor(nfe_);
  }

  void Empresa(const std::string& idCsc, const std::string& csc, const std::string& uf,
               const std::string& certificado, const std::string& senha) {
    parametros_.EmptyDataSet();
    parametros_.Append();
    parametros_.FieldByName("csc_id").SetAsString(idCsc);
    parametros_.FieldByName("csc_chave").SetAsString(csc);
    parametros_.FieldByName("uf").SetAsString(uf);
    parametros_.Post();
    parametrosNota_.EmptyDataSet();
    parametrosNota_.Append();
    parametrosNota_.FieldByName("certificado").SetAsBytes(certificado);
    parametrosNota_.FieldByName("senha_certificado").SetAsString(senha);
    parametrosNota_.Post();
  }

  void ErpIni(const std::string& texto) { qvtest::WriteFile(Ini(), texto); }
  std::string Ini() const { return dir_.File("ERP.INI"); }
  std::string Pasta() const { return dir_.Path() + "/"; }
  void Carrega() {
    monitor::CarregaConfiguracaoNFe(nfe_, Ini(), Pasta(), parametros_, parametrosNota_);
  }
  nfe::TConfiguracoesNFe& Conf() { return nfe_.Configuracoes(); }

  qvtest::TTempDir dir_;
  db::TMemTable parametros_, parametrosNota_;
  nfe::TRUViNFe nfe_;
};

// The defaults of the monitor's set-up when the program's folder has no ERP.INI.
TEST_F(ConfiguraNFe, SemErpIniValemOsPadroes) {
  Carrega();
  // OpenSSL in place of the original's Windows crypto library; with the WinHTTP transport
  // beside it the three choices are no library's own set.
  EXPECT_EQ(Conf().Geral().SSLLib(), dfe::libCustom);
  EXPECT_EQ(Conf().Geral().SSLCryptLib(), dfe::cryOpenSSL);
  EXPECT_EQ(Conf().Geral().SSLHttpLib(), dfe::httpWinHttp);
  EXPECT_EQ(Conf().Geral().SSLXmlSignLib(), dfe::xsLibXml2);
  EXPECT_EQ(Conf().WebServices().SSLType(), dfe::LT_all);
  EXPECT_EQ(Conf().WebServices().Ambiente(), dfe::taProducao);
  EXPECT_EQ(Conf().WebServices().TimeOut(), 5000);
  EXPECT_EQ(nfe_.SSL().TimeOut(), 5000);
  EXPECT_EQ(Conf().Arquivos().PathSchemas(), Pasta() + "Schemas/NFe/");
  EXPECT_EQ(Conf().Arquivos().IniServicos(), Pasta() + "RUViNFeServicos.ini");
  EXPECT_TRUE(Conf().Geral().AtualizarXMLCancelado());
  EXPECT_TRUE(Conf().Geral().ExibirErroSchema());
  EXPECT_FALSE(Conf().Geral().ValidarDigest());
  EXPECT_EQ(Conf().Geral().FormatoAlerta(), "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
  EXPECT_EQ(Conf().Geral().ModeloDF(), nfe::moNFe);
  EXPECT_EQ(Conf().Geral().VersaoDF(), nfe::ve400);
  EXPECT_FALSE(Conf().Arquivos().Salvar());
  EXPECT_FALSE(Conf().WebServices().Salvar());
  EXPECT_EQ(Conf().Geral().IdCSC(), "000001");
  EXPECT_EQ(Conf().Geral().CSC(), "CSC-DA-LOJA");
  EXPECT_EQ(Conf().WebServices().UF(), "PR");
  EXPECT_EQ(Conf().WebServices().UFCodigo(), 41);
}

TEST_F(ConfiguraNFe, Ambiente) {
  struct Caso {
    const char* ini;
    dfe::TRUViTipoAmbiente esperado;
  };
  const Caso casos[] = {
      {"[WebService]\r\nVisualizar=0\r\n", dfe::taProducao},  // key missing
      {"[WebService]\r\nAmbiente=0\r\n", dfe::taProducao},
      {"[WebService]\r\nAmbiente=1\r\n", dfe::taHomologacao},
      {"[WebService]\r\nAmbiente=5\r\n", dfe::taProducao},
      {"[WebService]\r\nAmbiente=homologacao\r\n", dfe::taProducao},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ini);
    Conf().WebServices().SetAmbiente(c.esperado == dfe::taProducao ? dfe::taHomologacao
                                                                   : dfe::taProducao);
    ErpIni(c.ini);
    Carrega();
    EXPECT_EQ(Conf().WebServices().Ambiente(), c.esperado);
  }
}

TEST_F(ConfiguraNFe, ChavesDoErpIni) {
  ErpIni(
      "[WebService]\r\nSSLType=5\r\nVisualizar=1\r\nSalvarSOAP=1\r\nAjustarAut=1\r\n"
      "[Certificado]\r\nSSLLib=1\r\nCryptLib=1\r\nHttpLib=3\r\nXmlSignLib=4\r\n"
      "[Geral]\r\nAtualizarXML=0\r\nExibirErroSchema=0\r\nPathSalvar=" + dir_.Path() +
      "/docs\r\n"
      "[Arquivos]\r\nSalvarseparado=1\r\nPastaMensal=1\r\nAddLiteral=1\r\nEmissaoPathNFe=1\r\n"
      "SalvarPathEvento=1\r\nSepararPorCNPJ=1\r\nSepararPorModelo=1\r\n"
      "PathNFe=/srv/nfe\r\nPathInu=/srv/inu\r\nPathEvento=/srv/evento\r\n");
  Carrega();
  EXPECT_EQ(Conf().WebServices().SSLType(), dfe::LT_TLSv1_2);
  EXPECT_EQ(nfe_.SSL().SSLType(), dfe::LT_TLSv1_2);
  EXPECT_TRUE(Conf().WebServices().Visualizar());
  EXPECT_TRUE(Conf().WebServices().Salvar());
  EXPECT_TRUE(Conf().WebServices().AjustaAguardaConsultaRet());
  EXPECT_EQ(Conf().Geral().SSLLib(), dfe::libOpenSSL);
  EXPECT_EQ(nfe_.SSL().SSLCryptLib(), dfe::cryOpenSSL);
  EXPECT_EQ(nfe_.SSL().SSLHttpLib(), dfe::httpOpenSSL);
  EXPECT_EQ(nfe_.SSL().SSLXmlSignLib(), dfe::xsLibXml2);
  EXPECT_FALSE(Conf().Geral().AtualizarXMLCancelado());
  EXPECT_FALSE(Conf().Geral().ExibirErroSchema());
  EXPECT_EQ(Conf().Arquivos().PathSalvar(), dir_.Path() + "/docs/");
  EXPECT_TRUE(Conf().Arquivos().Salvar());
  EXPECT_TRUE(Conf().Arquivos().SepararPorMes());
  EXPECT_TRUE(Conf().Arquivos().AdicionarLiteral());
  EXPECT_TRUE(Conf().Arquivos().EmissaoPathNFe());
  EXPECT_TRUE(Conf().Arquivos().SalvarEvento());
  EXPECT_TRUE(Conf().Arquivos().SepararPorCNPJ());
  EXPECT_TRUE(Conf().Arquivos().SepararPorModelo());
  EXPECT_EQ(Conf().Arquivos().PathNFe(), "/srv/nfe");
  EXPECT_EQ(Conf().Arquivos().PathInu(), "/srv/inu");
  EXPECT_EQ(Conf().Arquivos().PathEvento(), "/srv/evento");
}

TEST_F(ConfiguraNFe, EscolhaRecusadaLevanta) {
  struct Caso {
    const char* ini;
    const char* trecho;  // of the message
  };
  const Caso casos[] = {
      // Signers that this system does not provide: the facade's own refusal.
      {"[Certificado]\r\nXmlSignLib=1\r\n", "xsXmlSec"},
      {"[Certificado]\r\nXmlSignLib=2\r\n", "xsMsXml"},
      // Numbers outside their lists.
      {"[Certificado]\r\nXmlSignLib=5\r\n", "[Certificado] XmlSignLib"},
      {"[Certificado]\r\nSSLLib=6\r\n", "[Certificado] SSLLib"},
      {"[WebService]\r\nSSLType=-1\r\n", "[WebService] SSLType"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ini);
    ErpIni(c.ini);
    try {
      Carrega();
      ADD_FAILURE() << "no exception";
    } catch (const dfe::ERUViDFeException& e) {
      EXPECT_NE(e.Message.find(c.trecho), std::string::npos) << e.Message;
    }
  }
}

// One component serves the companies in turn: each ends with its own certificate source,
// and the facade with it, never the previous company's.
TEST_F(ConfiguraNFe, CertificadoDeCadaEmpresa) {
  struct Caso {
    const char* empresa;
    std::string certificado, senha;
    std::string dadosPFX, numeroSerie;
  };
  const Caso casos[] = {
      {"PFX com senha", "pfx-bytes\x01\x02", "senha-pfx", "pfx-bytes\x01\x02", ""},
      {"número de série do repositório", "3a 4B 5c", "", "", "3A4B5C"},
      {"o mesmo PFX de novo", "pfx-bytes\x01\x02", "senha-pfx", "pfx-bytes\x01\x02", ""},
      {"outro PFX", "outro-pfx", "outra", "outro-pfx", ""},
      {"o mesmo número de série de novo", "3a 4B 5c", "", "", "3A4B5C"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.empresa);
    Empresa("1", "CSC", "SP", c.certificado, c.senha);
    Carrega();
    EXPECT_EQ(Conf().Certificados().DadosPFX(), c.dadosPFX);
    EXPECT_EQ(Conf().Certificados().NumeroSerie(), c.numeroSerie);
    EXPECT_EQ(Conf().Certificados().Senha(), c.senha);
    EXPECT_EQ(nfe_.SSL().DadosPFX(), c.dadosPFX);
    EXPECT_EQ(nfe_.SSL().NumeroSerie(), c.numeroSerie);
    EXPECT_EQ(nfe_.SSL().Senha(), c.senha);
    EXPECT_EQ(nfe_.SSL().ArquivoPFX(), "");
  }
}

}  // namespace

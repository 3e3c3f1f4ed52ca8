// The console's configuration: what LerConfiguracao takes from ERP.INI and the company's
// rows into the tab and the NF-e component, what GravarConfiguracao writes back, and the
// technical-user release before the tab shows and before a save.
#include "emission/console/configuracao_console.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dados.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "emission/console/tests/console_teste.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/rtl/ini_files.h"

namespace {

class ConfiguracaoConsoleDb : public qvtest::TConsoleTest {
protected:
  std::unique_ptr<emission::TForm_EnviarNotaEletronica> Le(int modelo = 2) {
    auto f = NovoConsole();
    f->modelo_nota = modelo;
    f->LerConfiguracao();
    return f;
  }
  std::string IniSalvo(const char* secao, const char* chave) {
    return rtl::TMemIniFile(Pasta() + "ERP.INI").ReadString(secao, chave, "<nenhum>");
  }
};

TEST_F(ConfiguracaoConsoleDb, TipoSSLEEsperasDoArquivo) {
  Ini({{"WebService", "SSLType", "2"},
       {"WebService", "Aguardar", "999"},
       {"WebService", "Intervalo", "1500"},
       {"WebService", "Tentativas", "7"},
       {"WebService", "TimeOut", "9000"}});
  auto f = Le();
  const dfe::TWebServicesConf& ws = f->nfe().Configuracoes().WebServices();
  EXPECT_EQ(f->cfg.cbSSLType, 4);
  EXPECT_EQ(ws.SSLType(), dfe::LT_TLSv1_1);
  EXPECT_EQ(ws.AguardarConsultaRet(), 999000u);
  EXPECT_EQ(ws.IntervaloTentativas(), 1500u);
  EXPECT_EQ(ws.Tentativas(), 7);
  // The time-out is the tab's starting value, never the file's.
  EXPECT_EQ(ws.TimeOut(), 5000);

  Ini({{"WebService", "Aguardar", "5"}});
  EXPECT_EQ(Le()->nfe().Configuracoes().WebServices().AguardarConsultaRet(), 5000u);

  // A text that is not a number takes the key's default, with a message.
  Ini({{"WebService", "Aguardar", "abc"}, {"WebService", "Tentativas", "x"}});
  auto g = Le();
  EXPECT_EQ(g->nfe().Configuracoes().WebServices().AguardarConsultaRet(), 0u);
  EXPECT_EQ(g->nfe().Configuracoes().WebServices().Tentativas(), 5);
  EXPECT_EQ(g->cfg.edtAguardar, "0");
  ASSERT_GE(ui_.Shown().size(), 2u);
  EXPECT_EQ(ui_.Shown()[ui_.Shown().size() - 2].Text,
            "O valor de Aguardar (\"abc\") não é um número inteiro: foi usado o padrão 0.");

  // Saving writes the 4 back, the CSC nowhere in the file.
  g->cfg.edtToken = "0123456789ABCDEF0123456789ABCDEF0123";
  g->GravarConfiguracao();
  EXPECT_EQ(IniSalvo("WebService", "SSLType"), "4");
  EXPECT_EQ(qvtest::ReadFile(Pasta() + "ERP.INI").find("0123456789ABCDEF"), std::string::npos);
}

TEST_F(ConfiguracaoConsoleDb, FormaDeEmissaoDaNFCePelaUF) {
  Ini({{"Geral", "FormaEmissaonfce", "Contingencia off-line"}});
  struct Caso {
    const char* uf;
    dfe::TRUViTipoEmissao forma;
  };
  for (const Caso& c : {Caso{"PR", dfe::teSVCRS}, Caso{"SP", dfe::teSVCAN},
                        Caso{"BA", dfe::teSVCRS}}) {
    SCOPED_TRACE(c.uf);
    Sql(std::string("update parametros set uf = '") + c.uf + "'");
    EXPECT_EQ(Le(4)->nfe().Configuracoes().Geral().FormaEmissao(), c.forma);
  }
  Ini({{"Geral", "FormaEmissaonfce", "Normal on-line"}, {"Geral", "FormaEmissao", "DPEC"}});
  EXPECT_EQ(Le(4)->nfe().Configuracoes().Geral().FormaEmissao(), dfe::teNormal);
  EXPECT_EQ(Le(2)->nfe().Configuracoes().Geral().FormaEmissao(), dfe::teDPEC);
  // A text the combo does not list: no selection, and the normal emission.
  Ini({{"Geral", "FormaEmissao", "Contingencia qualquer"}});
  auto f = Le(2);
  EXPECT_EQ(f->cfg.cbFormaEmissao, -1);
  EXPECT_EQ(f->nfe().Configuracoes().Geral().FormaEmissao(), dfe::teNormal);
}

TEST_F(ConfiguracaoConsoleDb, CaixasContasEModelo) {
  Ini({{"Geral", "ImprimeParcelas", "Sim"},
       {"EMAIL NFE", "PORT", "abc"},
       {"EMAIL NFE", "AUTENTICACAO", "1"}});
  auto f = Le(0);
  EXPECT_FALSE(f->cfg.parcelas);
  EXPECT_EQ(f->IdSMTP.Porta, 25);
  EXPECT_TRUE(f->IdSMTP.AutenticacaoLogin);
  EXPECT_EQ(f->ZORiDudi1.Host, "smtp.teste.com.br");
  EXPECT_TRUE(f->ZORiDudi1.TLS);
  // A console opened for a correction letter works as NF-e.
  EXPECT_EQ(f->Caption, "@ Enviar Carta de Correção OnLine << NF-e >>");
  EXPECT_EQ(f->nfe().Configuracoes().Geral().ModeloDF(), nfe::moNFe);
  EXPECT_EQ(Le(4)->Caption, "@ Enviar Nota Fiscal de Consumidor Eletrönica << NFC-e >>");
  f->GravarConfiguracao();
  EXPECT_EQ(IniSalvo("Geral", "ImprimeParcelas"), "NÃO");

  Ini({{"EMAIL NFE", "AUTENTICACAO", "S"}, {"EMAIL NFE", "PORT", "465"}});
  auto g = Le();
  EXPECT_FALSE(g->IdSMTP.AutenticacaoLogin);
  EXPECT_EQ(g->IdSMTP.Porta, 465);
}

TEST_F(ConfiguracaoConsoleDb, CSCSoNaLinhaDaEmpresaQuandoMuda) {
  Sql("update parametros set sincronizado = 'S'");
  auto f = Le();
  f->GravarConfiguracao();
  EXPECT_EQ(Valor("select concat(sincronizado, ' ', csc_id) from parametros"), "S 1");
  EXPECT_EQ(ui_.Shown().back().Text, "Configurações salvas com sucesso!");

  f->cfg.edtIdToken = "2";
  f->cfg.smtp = "smtp.novo.com.br";
  f->GravarConfiguracao();
  EXPECT_EQ(Valor("select csc_id from parametros"), "2");
  EXPECT_EQ(Valor("select smtp from parametros_nota"), "smtp.novo.com.br");
  EXPECT_EQ(IniSalvo("Certificado", "Idcsc"), "2");
}

TEST_F(ConfiguracaoConsoleDb, NotaSemLinhaNaoConfigura) {
  auto f = NovoConsole("", 999);
  f->numero.SetText("12");
  f->lserie.SetCaption("Série: 1");
  f->LerConfiguracao();
  EXPECT_EQ(ui_.Shown().back().Text,
            "Atenção! Não foram encontrados registro para a nota 12 série Série: 1");
  EXPECT_EQ(f->_empresa, 0);
}

TEST_F(ConfiguracaoConsoleDb, LiberacaoDoUsuarioTecnico) {
  Cad()._usuario_tecnico = "N";
  auto f = NovoConsole();
  f->FormShow();
  // The release is asked, and declined (the login box cancelled): the page stays.
  EXPECT_FALSE(f->PagevisualChanging(emission::TForm_EnviarNotaEletronica::pgConfiguracao));
  EXPECT_EQ(f->Pagevisual, emission::TForm_EnviarNotaEletronica::pgEnvio);
  EXPECT_FALSE(ui_.Inputs().empty());
  const std::string antes = qvtest::ReadFile(Pasta() + "ERP.INI");
  f->cfg.cbAmbiente = 0;
  f->btnSalvarConfigClick();
  EXPECT_EQ(qvtest::ReadFile(Pasta() + "ERP.INI"), antes);

  Cad()._usuario_tecnico = "S";
  EXPECT_TRUE(f->PagevisualChanging(emission::TForm_EnviarNotaEletronica::pgConfiguracao));
  EXPECT_EQ(f->Pagevisual, emission::TForm_EnviarNotaEletronica::pgConfiguracao);
  // Esc on the configuration page goes back to "Envio" instead of closing.
  f->FormKeyDown(27, false);
  EXPECT_EQ(f->Pagevisual, emission::TForm_EnviarNotaEletronica::pgEnvio);
  EXPECT_FALSE(f->Fechado());
  f->btnSalvarConfigClick();
  EXPECT_EQ(IniSalvo("WebService", "Ambiente"), "0");
}

}  // namespace

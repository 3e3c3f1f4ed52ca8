// The self-update against the maker-services peer: the version query, the archive
// "versoes/quorvantix/<v>.zip", the signature made by the openssl command, and the swap of
// a stand-in program in a temporary folder (never the test binary itself).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/atualiza_versao.h"
#include "common/dados.h"
#include "common/rede.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/files.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/peers/maker_peer.h"
#include "tests/support/test_support.h"

namespace {

const std::string kAntigo = "#!/bin/sh\necho antigo\n";
const std::string kNovo = "#!/bin/sh\necho novo\n";

void RodaAtualizaVersao(const std::string& comando) {
  ASSERT_EQ(std::system((comando + " 2>/dev/null").c_str()), 0) << comando;
}

class AtualizaVersaoNet : public ::testing::Test {
protected:
  void SetUp() override {
    rtl::ForceDirectories(dir_.File("servico/versoes/quorvantix"));
    rtl::ForceDirectories(dir_.File("bin"));
    rtl::ForceDirectories(dir_.File("trabalho"));
    RodaAtualizaVersao("openssl genpkey -algorithm ed25519 -out '" + dir_.File("chave.pem") + "'");
    RodaAtualizaVersao("openssl pkey -in '" + dir_.File("chave.pem") + "' -pubout -out '" +
         dir_.File("publica.pem") + "'");
    RodaAtualizaVersao("openssl genpkey -algorithm ed25519 -out '" + dir_.File("outra.pem") + "'");
    qvtest::WriteFile(dir_.File("novo"), kNovo);
    ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", "0123456789abcdef0123456789abcdef", 1);
    ::setenv("QUORVANTIX_SERVICOS_CHAVE_PUBLICA", dir_.File("publica.pem").c_str(), 1);
    ::setenv("QUORVANTIX_MONITOR_REDES_INTERNAS", "", 1);
    ::setenv("QUORVANTIX_MONITOR_ARQUIVOS_DESENVOLVEDOR", "", 1);
    ui::SetUi(&ui_);
  }
  void TearDown() override { ui::SetUi(nullptr); }

  // The archive of version `versao` with the new program and, when `chave` is given, its
  // signature made with that private key.
  void Publica(const std::string& versao, const std::string& chave) {
    rtl::TZipWriter zip;
    zip.Add("quorvantix-monitor", kNovo);
    if (!chave.empty()) {
      RodaAtualizaVersao("openssl pkeyutl -sign -rawin -inkey '" + dir_.File(chave) + "' -in '" +
           dir_.File("novo") + "' -out '" + dir_.File("novo.sig") + "'");
      zip.Add("quorvantix-monitor.sig", qvtest::ReadFile(dir_.File("novo.sig")));
    }
    zip.SaveToFile(dir_.File("servico/versoes/quorvantix/" + versao + ".zip"));
  }

  qvtest::TTempDir dir_;
  ui::TScriptedUi ui_;
};

TEST_F(AtualizaVersaoNet, TrocaOProgramaSoComVersaoDiferenteEAssinada) {
  struct Caso {
    const char* nome;
    const char* cnpj;
    const char* resposta;  // the service's reply
    const char* chave;     // the key that signs the archive; "" for none
    const char* novaversao;
    bool baixa, atualiza;
  };
  const Caso casos[] = {
      {"cnpj vazio", "", R"({"status":1,"msg":"","dados":{"versao":"2.1.0.7"}})", "chave.pem", "",
       false, false},
      // Texts are compared, not numbers: an older version replaces the running one too.
      {"2.1.0.7 contra 2.1.0.10", "12345678000195",
       R"({"status":1,"msg":"","dados":{"versao":"2.1.0.7"}})", "chave.pem", "2.1.0.7", true, true},
      {"mesma versao", "12345678000195", R"({"status":1,"msg":"","dados":{"versao":"2.1.0.10"}})",
       "chave.pem", "2.1.0.10", false, false},
      {"versao sem digitos", "12345678000195",
       R"({"status":1,"msg":"","dados":{"versao":"versão nova"}})", "chave.pem", "", false, false},
      {"falha com digitos", "12345678000195", R"({"status":0,"msg":"Erro 500 no servidor 2.1"})",
       "chave.pem", "Erro 500 no servidor 2.1", false, false},
      {"assinatura de outra chave", "12345678000195",
       R"({"status":1,"msg":"","dados":{"versao":"2.1.0.7"}})", "outra.pem", "2.1.0.7", true, false},
      {"sem assinatura", "12345678000195", R"({"status":1,"msg":"","dados":{"versao":"2.1.0.7"}})",
       "", "2.1.0.7", true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string programa = dir_.File("bin/quorvantix-monitor");
    rtl::DeleteFile(programa + ".old");
    for (const std::string& f : rtl::FindFiles(dir_.File("trabalho"), "*", true)) rtl::DeleteFile(f);
    qvtest::WriteFile(programa, kAntigo);
    ::chmod(programa.c_str(), 0755);
    Publica("2.1.0.7", c.chave);

    qvtest::TMakerPeer peer(dir_.File("servico"));
    peer.UseForSettings();
    peer.ReplyJson("/v1/consultaVersao.php", c.resposta);
    common::TCad cad;
    common::TClienteRest rest;
    monitor::TAtualizacaoVersao atualizacao;
    atualizacao.PastaAtual = dir_.File("trabalho/");
    atualizacao.ArquivoPrograma = programa;
    atualizacao.VersaoAtual = "2.1.0.10";
    atualizacao.Esperas = {0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::vector<std::string>> iniciados;
    atualizacao.IniciaPrograma = [&](const std::string& p, const std::vector<std::string>& args) {
      std::vector<std::string> chamada{p};
      chamada.insert(chamada.end(), args.begin(), args.end());
      iniciados.push_back(chamada);
    };

    const bool iniciou = atualizacao.Executa(rest, c.cnpj);

    EXPECT_EQ(iniciou, c.atualiza);
    EXPECT_EQ(cad._novaversao, c.novaversao);
    const auto consultas = peer.RequestsTo("/v1/consultaVersao.php");
    ASSERT_EQ(consultas.size(), *c.cnpj ? 1u : 0u);
    if (*c.cnpj) {
      EXPECT_NE(consultas[0].Body.find(R"("cnpj":"12345678000195")"), std::string::npos);
      EXPECT_NE(consultas[0].Body.find(R"("modulo":"quorvantix-monitor")"), std::string::npos);
    }
    EXPECT_EQ(peer.RequestsTo("/versoes/quorvantix/2.1.0.7.zip").size(), c.baixa ? 1u : 0u);
    EXPECT_TRUE(ui_.Shown().empty());
    if (c.atualiza) {
      EXPECT_EQ(qvtest::ReadFile(programa), kNovo);
      EXPECT_EQ(qvtest::ReadFile(programa + ".old"), kAntigo);
      struct stat st {};
      ASSERT_EQ(::stat(programa.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0755u);
      EXPECT_EQ(iniciados, (std::vector<std::vector<std::string>>{{programa, "N"}}));
      EXPECT_FALSE(rtl::FileExists(dir_.File("trabalho/temp/2.1.0.7.zip")));
    } else {
      EXPECT_EQ(qvtest::ReadFile(programa), kAntigo);
      EXPECT_FALSE(rtl::FileExists(programa + ".old"));
      EXPECT_TRUE(iniciados.empty());
      // What was downloaded and refused is not left behind.
      EXPECT_FALSE(rtl::FileExists(dir_.File("trabalho/temp/quorvantix-monitor")));
      EXPECT_FALSE(rtl::FileExists(dir_.File("trabalho/temp/2.1.0.7.zip")));
    }
  }
}

TEST_F(AtualizaVersaoNet, ArquivoAusenteNoServicoMostraAFalha) {
  qvtest::TMakerPeer peer(dir_.File("servico"));
  peer.UseForSettings();
  monitor::TForm_AtualizaVersao janela;
  EXPECT_FALSE(janela.DownloadQuorvantix("9.9.9.9", dir_.File("trabalho/")));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_NE(ui_.Shown()[0].Text.find("404"), std::string::npos) << ui_.Shown()[0].Text;
  EXPECT_FALSE(rtl::FileExists(dir_.File("trabalho/9.9.9.9.zip")));
}

}  // namespace

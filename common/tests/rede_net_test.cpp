#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/rede.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/peers/maker_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace {

void Executa(const std::string& comando) {
  ASSERT_EQ(std::system((comando + " 2>/dev/null").c_str()), 0) << comando;
}

class RedeTest : public ::testing::Test {
protected:
  void SetUp() override {
    ui::SetUi(&ui_);
    peer_.UseForSettings();
    rtl::ForceDirectories(servico_.Path() + "/arquivos");
  }
  void TearDown() override {
    ::unsetenv("QUORVANTIX_SERVICOS_CHAVE_PUBLICA");
    ui::SetUi(nullptr);
  }
  std::string Servico(const std::string& nome) { return servico_.Path() + "/" + nome; }

  qvtest::TTempDir servico_;  // the update service's files
  qvtest::TTempDir pasta_;    // the program's folder
  qvtest::TMakerPeer peer_{servico_.Path()};
  ui::TScriptedUi ui_;
};

TEST_F(RedeTest, BaixaURLStreamUmaTentativaSomente2xx) {
  qvtest::WriteFile(Servico("arquivos/dados.bin"), std::string("\x00\x01\xff fim", 7));
  net::THttpClient http;
  rtl::TMemoryStream destino;
  common::BaixaURLStream(http, peer_.Url("/arquivos/dados.bin"), destino);
  destino.SetPosition(0);
  EXPECT_EQ(destino.ReadAll(), std::string("\x00\x01\xff fim", 7));

  rtl::TMemoryStream vazio;
  try {
    common::BaixaURLStream(http, peer_.Url("/arquivos/falta.bin"), vazio);
    FAIL() << "no exception";
  } catch (const common::EErroHTTP& e) {
    EXPECT_EQ(e.Status, 404);
    EXPECT_EQ(e.Message, "HTTP/1.1 404 Not Found");
  }
  EXPECT_EQ(vazio.Size(), 0);
  EXPECT_EQ(peer_.RequestsTo("/arquivos/falta.bin").size(), 1u);
}

TEST_F(RedeTest, BaixaDescompactaArquivo) {
  rtl::TZipWriter zip;
  zip.Add("tabela.txt", "linha");
  zip.SaveToFile(Servico("arquivos/tabela.zip"));
  const std::string pasta = pasta_.Path() + "/";
  EXPECT_TRUE(common::BaixaDescompactaArquivo(peer_.Url("/arquivos/tabela.zip"), "t.zip", pasta));
  EXPECT_EQ(qvtest::ReadFile(pasta + "tabela.txt"), "linha");
  EXPECT_FALSE(rtl::FileExists(pasta + "t.zip"));
  EXPECT_TRUE(ui_.Shown().empty());

  EXPECT_FALSE(common::BaixaDescompactaArquivo(peer_.Url("/arquivos/falta.zip"), "f.zip", pasta));
  EXPECT_FALSE(rtl::FileExists(pasta + "f.zip"));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_EQ(ui_.Shown()[0].Text, "HTTP/1.1 404 Not Found");
}

class SuporteRemotoTest : public RedeTest {
protected:
  void SetUp() override {
    RedeTest::SetUp();
    marca_ = pasta_.File("iniciado");
    // The tool: a script that leaves its arguments in a file, so the test sees that it ran.
    rtl::TZipWriter zip;
    zip.Add("SuporteVNC", "#!/bin/sh\necho \"iniciado $#\" > '" + marca_ + "'\n");
    zip.Add("leia-me.txt", "suporte");
    zip.SaveToFile(Servico("arquivos/SuporteVNC.zip"));
    Executa("openssl pkey -in " + qvtest::PkiFile("server.key") + " -pubout -out " +
            Servico("fabricante.pub"));
    ::setenv("QUORVANTIX_SERVICOS_CHAVE_PUBLICA", Servico("fabricante.pub").c_str(), 1);
  }
  void Assina(const std::string& conteudo) {
    qvtest::WriteFile(Servico("assinado"), conteudo);
    Executa("openssl dgst -sha256 -sign " + qvtest::PkiFile("server.key") + " -out " +
            Servico("arquivos/SuporteVNC.zip.sig") + " " + Servico("assinado"));
  }
  bool Iniciou() {
    for (int i = 0; i < 100 && !rtl::FileExists(marca_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return rtl::FileExists(marca_);
  }
  std::string marca_;
};

TEST_F(SuporteRemotoTest, AssinaturaValidaExtraiEIniciaEDepoisUsaOProgramaLocal) {
  Assina(qvtest::ReadFile(Servico("arquivos/SuporteVNC.zip")));
  common::AbreSuporteRemoto(pasta_.Path());
  ASSERT_TRUE(Iniciou());
  EXPECT_EQ(qvtest::ReadFile(marca_), "iniciado 0\n");
  EXPECT_TRUE(ui_.Shown().empty());
  struct stat st {};
  ASSERT_EQ(::stat(pasta_.File("SuporteVNC").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_FALSE(rtl::FileExists(pasta_.File("SuporteVNC.zip")));
  EXPECT_FALSE(rtl::FileExists(pasta_.File("SuporteVNC.zip.sig")));

  rtl::DeleteFile(marca_);
  const std::size_t pedidos = peer_.Requests().size();
  common::AbreSuporteRemoto(pasta_.Path());
  ASSERT_TRUE(Iniciou());
  EXPECT_EQ(peer_.Requests().size(), pedidos);
}

TEST_F(SuporteRemotoTest, AssinaturaDeOutroArquivoNaoExtraiNemInicia) {
  Assina("outro conteúdo");
  common::AbreSuporteRemoto(pasta_.Path());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_NE(ui_.Shown()[0].Text.find("verificação de autenticidade"), std::string::npos);
  EXPECT_TRUE(rtl::FindFiles(pasta_.Path(), "*", true).empty());
  EXPECT_TRUE(ui_.OpenedDocuments().empty());
}

TEST_F(SuporteRemotoTest, SemArquivoNoServicoDirecionaParaODownloadManual) {
  rtl::DeleteFile(Servico("arquivos/SuporteVNC.zip"));
  common::AbreSuporteRemoto(pasta_.Path());
  ASSERT_EQ(ui_.Shown().size(), 2u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_EQ(ui_.Shown()[1].Caption, "Informação");
  EXPECT_EQ(ui_.Shown()[1].Text,
            "Não encontramos o arquivo de suporte no seu PC e não conseguimos fazer o download "
            "automaticamente.\rVamos direcionálo para fazer o download manualmente.");
  ASSERT_EQ(ui_.OpenedDocuments().size(), 1u);
  EXPECT_EQ(ui_.OpenedDocuments()[0], peer_.Url("/arquivos/SuporteVNC.zip"));
  EXPECT_TRUE(rtl::FindFiles(pasta_.Path(), "*", true).empty());
}

}  // namespace

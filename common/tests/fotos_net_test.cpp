#include "common/fotos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/rede.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/ui/formulario.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"

namespace {

// Small pictures by their signatures: what the decoders check.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg-bytes";
const std::string kPng = "\x89PNG\r\n\x1A\n-png";

qvtest::TPeerResponse Corpo(const std::string& bytes) {
  qvtest::TPeerResponse r;
  r.Body = bytes;
  return r;
}

class FotosTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ::setenv("QUORVANTIX_REDE_CA_ARQUIVO", qvtest::PkiFile("ca.pem").c_str(), 1);
    peer_ = std::make_unique<qvtest::TTlsPeer>(
        qvtest::TRecordedReplies()
            .OnPath("/f/a.jpg", Corpo(kJpeg))
            .OnPath("/f/b.png", Corpo(kPng))
            .OnPath("/f/c.pdf", Corpo("%PDF-1.4"))
            .OnPath("/f/d.png", Corpo("não é png")),
        qvtest::TPeerTls::OptionalClientCert);
    peer_->Start();
    Cad()._empresa = 1;
    imagem_.Imagem = "antes";
  }
  void TearDown() override {
    peer_.reset();
    ::unsetenv("QUORVANTIX_REDE_CA_ARQUIVO");
    TCadDbTest::TearDown();
  }

  std::unique_ptr<qvtest::TTlsPeer> peer_;
  ui::TControle imagem_{"foto", ui::TTipoControle::tcImagem};
  qvtest::TTempDir dir_;
};

TEST_F(FotosTest, FotoMaisNovaDoRegistro) {
  Sql("insert into fotos (codigo, cliente, url, foto) values (1, 10, '" + peer_->Url("/f/b.png") +
      "', null), (3, 10, '" + peer_->Url("/f/a.webp") + "', null), (2, 10, null, null)");
  common::CarregaFoto("cliente", 10, imagem_);
  // The newest row's ".webp" address is fetched as the ".jpg" beside it.
  EXPECT_EQ(imagem_.Formato, "JPEG");
  EXPECT_EQ(imagem_.Imagem, kJpeg);
  EXPECT_EQ(peer_->Requests().back().Path, "/f/a.jpg");

  common::CarregaFoto("cliente", 0, imagem_);  // code 0: cleared, nothing fetched
  EXPECT_EQ(imagem_.Imagem, "");
  EXPECT_EQ(peer_->Requests().size(), 1u);
}

TEST_F(FotosTest, ImagemGuardadaELogo) {
  Sql("insert into fotos (cliente, foto) values (11, x'" + std::string("424D") + std::string(40, '0') +
      "'), (12, null)");
  common::CarregaFoto("cliente", 11, imagem_);
  EXPECT_EQ(imagem_.Formato, "BMP");  // shown after the JPEG decoding fails

  // Neither address nor image: the company's logo; a logo that is not there leaves the control.
  rtl::WriteFileBytes(dir_.File("logo.png"), kPng);
  Sql("insert into parametros (empresa, logo) values (1, '" + dir_.File("logo.png") + "')");
  common::CarregaFoto("cliente", 12, imagem_);
  EXPECT_EQ(imagem_.Imagem, kPng);
  Sql("update parametros set logo = '/nao/existe.png'");
  Cad().parametros.Close();
  common::CarregaFoto("cliente", 12, imagem_);
  EXPECT_EQ(imagem_.Imagem, kPng);
}

TEST_F(FotosTest, DownloadsSoPorHttps) {
  EXPECT_EQ(common::CarregaImagemStream(peer_->Url("/f/c.pdf"), &imagem_), "%PDF-1.4");
  EXPECT_EQ(imagem_.Imagem, "antes");  // another ending: returned, the picture untouched
  EXPECT_THROW(common::CarregaImagemStream(peer_->Url("/f/d.png"), &imagem_), rtl::Exception);
  EXPECT_THROW(common::CarregaImagemStream(peer_->Url("/f/x.jpg"), &imagem_), common::EErroHTTP);
  EXPECT_THROW(common::CarregaImagemStream("http://127.0.0.1:1/f/a.jpg", &imagem_), rtl::Exception);

  EXPECT_TRUE(common::BaixaArquivo(peer_->Url("/f/c.pdf"), dir_.File("c.pdf")));
  EXPECT_EQ(rtl::ReadFileBytes(dir_.File("c.pdf")), "%PDF-1.4");
  EXPECT_TRUE(ui_.Shown().empty());
  EXPECT_FALSE(common::BaixaArquivo("https://127.0.0.1:1/nada", dir_.File("nada")));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text.rfind("Erro ao baixar arquivo: ", 0), 0u);
  EXPECT_FALSE(common::BaixaArquivo(peer_->Url("/f/c.pdf").replace(0, 5, "http"), dir_.File("d")));
  EXPECT_FALSE(rtl::FileExists(dir_.File("d")));
}

}  // namespace

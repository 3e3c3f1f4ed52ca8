// The update window's progress texts: "0%" and "0.000 KBs" masks in the Brazilian format.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/atualiza_versao.h"

namespace {

using monitor::TForm_AtualizaVersao;

constexpr int64_t kMiB = 1024 * 1024;

TEST(AtualizaVersao, FormataPercentualETamanho) {
  struct Caso {
    int64_t recebidos, total;
    const char* percentual;
    const char* tamanho;
  };
  const Caso casos[] = {
      {5 * kMiB, 10 * kMiB, "50%", "5,000 KBs"},  // the worked example
      {1, 3, "33%", "0,000 KBs"},
      {2, 3, "67%", "0,000 KBs"},                  // 66.67 rounds up
      {1, 8, "13%", "0,000 KBs"},                  // 12.5: half away from zero
      {3 * kMiB / 2, 3 * kMiB, "50%", "1,500 KBs"},
      {1234567, 0, "0%", "1,177 KBs"},             // size not announced
      {0, 10, "0%", "0,000 KBs"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.recebidos) + "/" + std::to_string(c.total));
    EXPECT_EQ(TForm_AtualizaVersao::FormataPercentual(c.recebidos, c.total), c.percentual);
    EXPECT_EQ(TForm_AtualizaVersao::FormataTamanho(c.recebidos), c.tamanho);
  }
}

TEST(AtualizaVersao, ProgressoDoDownload) {
  TForm_AtualizaVersao janela;
  EXPECT_EQ(janela.lblStatus.Caption(), "Preparando atualização...");
  janela.IdHTTPWorkBegin(10 * kMiB);
  janela.IdHTTPWork(5 * kMiB);
  EXPECT_EQ(janela.lblStatus.Caption(), "Download em ... 50% (5,000 KBs)");
  EXPECT_EQ(janela.pbProgresso.Percent(), 50);
  janela.IdHTTPWorkEnd();
  EXPECT_EQ(janela.lblStatus.Caption(), "Download Finalizado...");
  EXPECT_EQ(janela.Posicao(), 0);
}

TEST(AtualizaVersao, DownloadTemMinutosParaChegar) {
  // A 20 MiB archive over a 1 Mbit/s link takes about 170 s; a dead server must still fail
  // within the connect time-out.
  const TForm_AtualizaVersao janela;
  EXPECT_TRUE(janela.Opcoes.TotalTimeoutMs <= 0 || janela.Opcoes.TotalTimeoutMs >= 10 * 60 * 1000)
      << janela.Opcoes.TotalTimeoutMs;
  EXPECT_GT(janela.Opcoes.ConnectTimeoutMs, 0);
  EXPECT_LE(janela.Opcoes.ConnectTimeoutMs, 60 * 1000);
}

}  // namespace

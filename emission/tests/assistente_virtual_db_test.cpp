// The assistant button's page addresses on the private MariaDB: the screen it follows, the
// user and company, the failed document's parameters encoded, the hot key, and the refusal
// without a configured host.
#include "emission/assistente_virtual.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/tests/cad_db_fixture.h"

namespace {

using emission::TForm_AssistenteVirtual;

class AssistenteVirtualDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (const char* v = std::getenv(kVar)) anterior_ = v, tinha_ = true;
    setenv(kVar, "https://erp.exemplo.com.br/", 1);
    Sql("insert into parametros (empresa, cnpj) values (3, '12.345.678/0001-95')");
    Cad()._usuario = 7;
    Cad()._empresalogada = 3;
  }
  void TearDown() override {
    if (tinha_) setenv(kVar, anterior_.c_str(), 1);
    else unsetenv(kVar);
    TCadDbTest::TearDown();
  }
  std::string Aberto() { return ui_.OpenedDocuments().empty() ? "" : ui_.OpenedDocuments().back(); }

  static constexpr const char* kVar = "QUORVANTIX_SERVICOS_ASSISTENTE";
  std::string anterior_;
  bool tinha_ = false;
};

TEST_F(AssistenteVirtualDb, EnderecosDaPagina) {
  const std::string base = "https://erp.exemplo.com.br/assistente?tela=";
  TForm_AssistenteVirtual a;
  EXPECT_EQ(emission::Form_AssistenteVirtual, &a);
  a.Posiciona(1920, 1040);
  EXPECT_EQ(a.Left, 1920 - 58 - 20);
  EXPECT_EQ(a.Top, 1040 - 58 - 20);

  // Before any other screen was active; the assistant itself and "no screen" change nothing.
  a.TelaAtivaMudou("");
  a.TelaAtivaMudou(TForm_AssistenteVirtual::kNomeTela);
  a.pnlBotaoClick();
  EXPECT_EQ(Aberto(), base + "desconhecida&usuario=7&empresa=3&cnpj=12345678000195");

  a.TelaAtivaMudou("Form_EnviarDFe");
  a.AbreChatAssistenteComErro("NFS-e", "Rejeição: CNPJ & IE inválidos ção", "", "");
  EXPECT_EQ(Aberto(), base +
                          "Form_EnviarDFe&usuario=7&empresa=3&cnpj=12345678000195"
                          "&erro=Rejei%C3%A7%C3%A3o%3A%20CNPJ%20%26%20IE%20inv%C3%A1lidos%20%C3%A7%C3%A3o"
                          "&tipoDocumento=NFS-e");
  a.AbreChatAssistenteComErro("NFC-e", "falha", "120", "Componente X");
  EXPECT_NE(Aberto().find("&tipoDocumento=NFC-e&nota=120&componente=Componente%20X"), std::string::npos)
      << Aberto();

  // The send dialog's answer: NFS-e and NFC-e open the page, other kinds nothing.
  const size_t antes = ui_.OpenedDocuments().size();
  EXPECT_TRUE(emission::AbreAssistenteDoEnvio(a, 1, "erro", "55"));
  EXPECT_NE(Aberto().find("&erro=erro&tipoDocumento=NFS-e&nota=55"), std::string::npos);
  EXPECT_FALSE(emission::AbreAssistenteDoEnvio(a, 21, "erro", "55"));
  EXPECT_EQ(ui_.OpenedDocuments().size(), antes + 1);

  // The hot key answers id 1 only.
  EXPECT_FALSE(a.WMHotKey(2));
  EXPECT_EQ(ui_.OpenedDocuments().size(), antes + 1);
  EXPECT_TRUE(a.WMHotKey(1));
  EXPECT_EQ(ui_.OpenedDocuments().size(), antes + 2);

  // No host configured: a clear refusal, nothing opened.
  setenv(kVar, "", 1);
  try {
    a.AbreAssistente();
    ADD_FAILURE() << "opened without a host";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message.find("[servicos] assistente"), std::string::npos);
  }
  EXPECT_EQ(ui_.OpenedDocuments().size(), antes + 2);
}

TEST(AssistenteVirtual, IconeNaGradeDe24) {
  EXPECT_EQ(TForm_AssistenteVirtual::Pixel(0), 9);
  EXPECT_EQ(TForm_AssistenteVirtual::Pixel(4), 16);   // 15.67
  EXPECT_EQ(TForm_AssistenteVirtual::Pixel(24), 49);
  const auto icone = TForm_AssistenteVirtual::Icone();
  ASSERT_EQ(icone.size(), 6u);
  EXPECT_EQ(icone[0].Tipo, TForm_AssistenteVirtual::TTraco::ttRetanguloArredondado);
  EXPECT_EQ(icone[0].Pontos, (std::vector<std::pair<int, int>>{{16, 22}, {42, 42}}));
  EXPECT_EQ(icone[1].Pontos, (std::vector<std::pair<int, int>>{{29, 22}, {29, 16}, {22, 16}}));
  for (const auto& t : icone)
    for (const auto& [x, y] : t.Pontos) EXPECT_TRUE(x >= 0 && x < 58 && y >= 0 && y < 58);
}

}  // namespace

// The e-mail dialog's "Salva" and "Anexar arquivo": the saved file stays inside "emails"
// whatever the recipients' text holds, in Windows-1252, overwritten on the same day; an
// attachment needs the right "PODE ANEXAR ARQUIVO".
#include "common/form_email.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"

namespace {

class FormEmailSalvaDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._supervisor = "N";
    Cad()._usuario = 7;
    Cad()._perfil = 3;
    form_.PastaPrograma = dir_.Path();
    form_.TextOut(1, 1, "Pedido nº 12");
    form_.TextOut(2, 3, "Ação");
    form_.FormShow();
  }
  std::string Hoje() const { return rtl::FormatDateTime("dd-mm-yyyy", rtl::Date()); }

  qvtest::TTempDir dir_;
  common::TForm_email form_;
};

TEST_F(FormEmailSalvaDb, SalvaDentroDeEmailsComONomeLimpo) {
  const std::string emails = rtl::IncludeTrailingPathDelimiter(dir_.Path()) + "emails/";
  struct Caso { const char* para; std::string arquivo; };
  const Caso casos[] = {
      {"cli@x.com", "cli@x.com-" + Hoje() + ".txt"},
      {"../../etc/passwd", ".._.._etc_passwd-" + Hoje() + ".txt"},
      {"a;b <c@x.com>|\r\n", "a;b _c@x.com____-" + Hoje() + ".txt"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.para);
    form_.EdtPara = c.para;
    EXPECT_EQ(form_.Button1Click(), emails + c.arquivo);
    ASSERT_TRUE(rtl::FileExists(emails + c.arquivo));
    // "Ação" in Windows-1252: 41 E7 E3 6F.
    EXPECT_EQ(rtl::ReadFileBytes(emails + c.arquivo), "Pedido n\xBA 12\r\n  A\xE7\xE3o\r\n");
    EXPECT_EQ(ui_.Shown().back().Text,
              "Email salvo com sucesso em: " + emails + c.arquivo.substr(0, c.arquivo.size() - 4));
  }
  // The same day and recipient: overwritten.
  form_.EdtPara = "cli@x.com";
  form_.mensagem.resize(1);
  form_.Button1Click();
  EXPECT_EQ(rtl::ReadFileBytes(emails + casos[0].arquivo), "Pedido n\xBA 12\r\n");
}

TEST_F(FormEmailSalvaDb, AnexarPedeODireito) {
  form_.OnEscolheArquivo = [] { return std::string("/tmp/pedido.pdf"); };
  form_.btAnexarClick();
  EXPECT_TRUE(form_.Anexos.empty());
  EXPECT_EQ(ui_.Shown().back().Text,
            "Você não tem permissão para efetuar essa operação: PODE ANEXAR ARQUIVO");
  Sql("insert into direito (form, usuario, perfil) values ('PODE ANEXAR ARQUIVO', 0, 3)");
  form_.btAnexarClick();
  form_.OnEscolheArquivo = [] { return std::string(); };  // the dialog cancelled
  form_.btAnexarClick();
  EXPECT_EQ(form_.Anexos, std::vector<std::string>{"/tmp/pedido.pdf"});
}

}  // namespace

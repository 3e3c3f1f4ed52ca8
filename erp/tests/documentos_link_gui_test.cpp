// The document links on the real database: the owner's filter, adding (refused without a
// title or link, logged, carrying only some owner codes), deleting, and the registered
// window adding a link and showing it in its web view, grabbed to a PNG.
#include "erp/base/form_documentos_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "erp/tests/telas_erp_db_fixture.h"
#include "tests/support/test_support.h"

namespace {

using NomesLinks = std::vector<std::string>;

class DocumentosLinkGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into fotos (nome, url, cliente, produto, equipamento) values "
        "('RG', 'https://drive.exemplo/rg', 12, 0, 0), ('CONTRATO', 'https://drive.exemplo/c', 12, 5, 0), "
        "('OUTRO', 'https://drive.exemplo/o', 13, 0, 0), ('MANUAL', 'https://drive.exemplo/m', 0, 0, 4)");
  }
  static NomesLinks Nomes(const erp::TForm_Documentosporlink& f) {
    NomesLinks r;
    for (const auto& l : f.linhas) r.push_back(l.nome);
    return r;
  }
};

TEST_F(DocumentosLinkGui, FiltroIncluirEExcluir) {
  erp::TForm_Documentosporlink f;
  f.cliente = 12;
  f.FormShow();
  EXPECT_EQ(Nomes(f), (NomesLinks{"CONTRATO", "RG"}));  // by name; client 13's is not listed
  f.edtNome = "ficha";
  EXPECT_FALSE(f.Button1Click());
  EXPECT_EQ(ui_.Shown().back().Text, "É necessário definir o título e o link para poder continuar!");
  f.edtLink = "https://drive.exemplo/f";
  f.equipamento = 4;  // filters, but a new row does not carry it
  ASSERT_TRUE(f.Button1Click());
  EXPECT_EQ(Valor("select concat(nome, '|', cliente, '|', equipamento, '|', data = curdate()) "
                  "from fotos where url = 'https://drive.exemplo/f'"),
            "FICHA|12|0|1");
  EXPECT_EQ(Valor("select concat(acao, '|', obs) from log"), "I form_documentosporLink|Incluíu documento FICHA");
  EXPECT_EQ(f.edtNome, "ficha");  // the edits keep their text
  f.equipamento = 0;
  f.FormShow();
  EXPECT_EQ(Nomes(f), (NomesLinks{"CONTRATO", "FICHA", "RG"}));
  f.atual = 2;
  f.Exclur1Click();
  EXPECT_EQ(Nomes(f), (NomesLinks{"CONTRATO", "FICHA"}));
  EXPECT_EQ(Valor("select concat(acao, '|', obs) from log order by codigo desc limit 1"),
            "E form_documentosporLink|Excluiu documento RG");
  f.cliente = 99;
  f.FormShow();
  EXPECT_EQ(f.atual, -1);
  f.Exclur1Click();  // an empty list: nothing
  EXPECT_EQ(Valor("select count(*) from fotos"), "4");
}

TEST_F(DocumentosLinkGui, JanelaAdicionaEMostraOLink) {
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // the engine refuses root otherwise
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("doc.html"), "<html><body style='background:#ffffff'><h1>Contrato</h1></body></html>");
  auto* f = dynamic_cast<erp::TForm_Documentosporlink*>(telas_.Cria("TForm_Documentosporlink"));
  ASSERT_NE(f, nullptr);
  f->cliente = 12;
  std::string visto;
  QTimer::singleShot(300, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->findChild<QLineEdit*>("edtNome")->setText("ANEXO");
    d->findChild<QLineEdit*>("edtLink")->setText(QString::fromStdString("file://" + dir.File("doc.html")));
    d->findChild<QPushButton*>("Button1")->click();
    auto* grade = d->findChild<QTableWidget*>("DBGrid1");
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(0, 0)->text().toStdString(), "ANEXO");
    grade->setCurrentCell(0, 0);
    d->findChild<QAction*>("Visualizararquivo1")->trigger();
    QTimer::singleShot(3000, [d, &visto] {
      EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_documentosporlink.png")));
      visto = "ok";
      d->reject();
    });
  });
  f->ShowModal();
  EXPECT_EQ(visto, "ok");
  EXPECT_EQ(f->linhas.front().url, "file://" + dir.File("doc.html"));
}

}  // namespace

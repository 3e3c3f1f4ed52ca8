// The accountant-export panel over the service-note dialog on the offscreen Qt platform: the
// form's values shown, the values typed put back, and "Cancelar" saving the folder to ERP.INI
// and hiding the panel. For a company with NFSEX "S" the export reads national NFS-e with
// TRUViNFSeX on the private MariaDB: the client picked in the client list, the files named
// and byte-checked, the XML judged by xmllint with the national schema and the PDF by
// pdftotext.
#include "app/qt/exporta_contabilidade_view.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/tests/cad_db_fixture.h"
#include "emission/acoes_nfse.h"
#include "emission/servico/enviar_nota_servico.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/telas.h"
#include "printing/nfse/danfse_x_class.h"
#include "tests/support/test_support.h"

namespace {

class ExportaContabilidadeGui : public ::testing::Test {
protected:
  common::TCad cad_;
  common::TCADNFE cadnfe_;
  qvtest::TTempDir dir_;
};

TEST_F(ExportaContabilidadeGui, PainelLevaOsValoresAoForm) {
  emission::TForm_EnviarNotaServico f(dir_.Path());
  f.diretorio = "/tmp/contador";
  f.data1 = rtl::EncodeDate(2024, 5, 1);
  f.data2 = rtl::EncodeDate(2024, 5, 31);
  f.filtroCanceladas = emission::TForm_EnviarNotaServico::fcMenosCanceladas;
  f.pperiodoVisivel = true;
  bool visto = false;
  QTimer::singleShot(100, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QStringLiteral("pperiodo"));
    auto* pasta = d->findChild<QLineEdit*>("diretorio");
    EXPECT_EQ(pasta->text(), QStringLiteral("/tmp/contador"));
    EXPECT_EQ(d->findChild<QDateEdit*>("data1")->date(), QDate(2024, 5, 1));
    const auto radios = d->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[1]->isChecked());
    pasta->setText(QString::fromStdString(dir_.File("saida")));
    d->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    radios[2]->setChecked(true);
    visto = true;
    d->findChild<QAbstractButton*>("Button5")->click();
  });
  monitor::MostraExportacaoContabilidade(nullptr, f);
  EXPECT_TRUE(visto);
  EXPECT_FALSE(f.pperiodoVisivel);
  EXPECT_EQ(f.diretorio, dir_.File("saida"));
  EXPECT_TRUE(f.CheckBox2);
  EXPECT_EQ(f.filtroCanceladas, emission::TForm_EnviarNotaServico::fcSomenteCanceladas);
  EXPECT_NE(qvtest::ReadFile(dir_.File("ERP.INI")).find("DiretorioXMLContador=" + dir_.File("saida")),
            std::string::npos);
}

// --- NFSEX "S": the notes read by TRUViNFSeX ----------------------------------------------------

using F = emission::TForm_EnviarNotaServico;

// The NFS-e and DPS identifiers of the two notes; the files are named after the DPS.
constexpr const char* kNfsA = "NFS35503082211222333000181000000000004524050000000457";
constexpr const char* kNfsB = "NFS35503082211222333000181000000000004624050000000468";
constexpr const char* kDpsA = "DPS355030821122233300018100001000000000000045";
constexpr const char* kDpsB = "DPS355030821122233300018100001000000000000046";

std::string Troca(std::string texto, const std::string& de, const std::string& para) {
  return rtl::StringReplace(texto, de, para, rtl::rfReplaceAll);
}

// Company 1 of São Paulo on the national layout. Notes of client 10: 300 and 301 hold the
// same NFS-e (A, number 45), 302 to 304 another (B, 46) cancelled, denied and voided, 305 no
// XML; 306 holds B for client 11; 307 holds A outside May 2024.
class ExportaNFSeXGui : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Cad()._empresa = 1;
    pasta_ = dir_.Path() + "/programa/";
    destino_ = dir_.Path() + "/contador";
    rtl::ForceDirectories(pasta_);
    Sql("insert into parametros (empresa, cnpj, insc_municipal, razao, fantasia, uf, cidcod)"
        " values (1, '11.222.333/0001-81', '1234567', 'OFICINA NACIONAL LTDA', 'OFICINA', 'SP', '3550308')");
    Sql("insert into parametros_nota (empresa, layout, ambiente_nfse, nomeprefeitura)"
        " values (1, 'ABRASF', 'TESTE', 'PREFEITURA DE SAO PAULO')");
    Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'S', 1)");
    Sql("insert into cliente (codigo, razao, tipo, cnpj) values (10, 'CLIENTE NACIONAL EXEMPLO SA', 0,"
        " '34028316000103'), (11, 'OUTRO CLIENTE LTDA', 0, '45997418000153')");
    xmlA_ = qvtest::ReadFile(qvtest::FixturePath("nfse/x_nacional_nfse.xml"));
    xmlB_ = Troca(Troca(Troca(Troca(xmlA_, kNfsA, kNfsB), kDpsA, kDpsB), "<nNFSe>45</nNFSe>", "<nNFSe>46</nNFSe>"),
                  "<nDPS>45</nDPS>", "<nDPS>46</nDPS>");
    Nota(300, "F", 45, 10, xmlA_);
    Nota(301, "F", 45, 10, xmlA_);
    Nota(302, "C", 46, 10, xmlB_);
    Nota(303, "D", 47, 10, xmlB_);
    Nota(304, "I", 48, 10, xmlB_);
    Nota(305, "F", 49, 10, "", "2024-05-20");
    Nota(306, "F", 50, 11, xmlB_);
    Nota(307, "F", 51, 10, xmlA_, "2024-06-01");
    Nota(308, "F", 52, 10, "<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\"><infNFSe>", "2024-04-10");
    // The municipality served by the national environment; no request leaves the machine.
    const std::string ini = dir_.File("servicos.ini");
    qvtest::WriteFile(ini, "[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=PadraoNacional\r\n"
                           "Versao=1.00\r\n[PadraoNacional]\r\nVersao=1.00\r\n"
                           "ProRecepcionar=https://127.0.0.1:1/\r\nHomRecepcionar=https://127.0.0.1:1/\r\n");
    c_.NFSeX().Configuracoes().Arquivos().SetIniServicos(ini);
    c_.NFSeX().LerCidades();
  }
  void TearDown() override {
    cadnfe_.reset();
    TCadDbTest::TearDown();
  }

  void Nota(int codigo, const std::string& status, int numero, int cliente, const std::string& xml,
            const std::string& emissao = "2024-05-15") {
    db::TQuery q(&Conn());
    q.SetSQL("insert into nota (codigo, empresa, tipo, status, serie, nota, numero, saidaentrada, data,"
             " dataemissao, cliente, totalservico, total, nfe_xml) values (:codigo, 1, 1, :status, '1',"
             " :codigo, :numero, 'S', now(), :emissao, :cliente, 1000, 1000, :xml)");
    q.ParamByName("codigo").SetAsInteger(codigo);
    q.ParamByName("status").SetAsString(status);
    q.ParamByName("numero").SetAsInteger(numero);
    q.ParamByName("emissao").SetAsString(emissao);
    q.ParamByName("cliente").SetAsInteger(cliente);
    q.ParamByName("xml").SetAsString(xml);
    q.ExecSQL();
  }

  std::unique_ptr<F> Dialogo() {
    auto f = std::make_unique<F>(pasta_);
    f->ComplementosDFe = &c_;
    f->OnLog = [this](const std::string& l) { log_ += l + "\n"; };
    f->diretorio = destino_;
    f->data1 = rtl::EncodeDate(2024, 5, 1);
    f->data2 = rtl::EncodeDate(2024, 5, 31);
    return f;
  }

  // What the component writes of a stored NFS-e: the text as it was stored, line breaks and
  // all.
  static std::string Gravado(const std::string& xml) { return xml; }

  static std::vector<std::string> Nomes(const F& f) {
    std::vector<std::string> r;
    for (const std::string& a : f.ArquivosExportados) r.push_back(rtl::ExtractFileName(a));
    return r;
  }

  // The command's output (stderr with it) and whether it exited 0.
  static bool Rodar(const std::string& comando, std::string& saida) {
    saida.clear();
    FILE* p = popen((comando + " 2>&1").c_str(), "r");
    if (p == nullptr) return false;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
    return pclose(p) == 0;
  }
  // xmllint's verdict on the file with the national schema; "" when valid.
  static std::string ErroSchema(const std::string& arquivo) {
    std::string saida;
    const bool ok = Rodar("xmllint --noout --schema '" + qvtest::SchemasDir() +
                              "/nfse-nacional/1.00/NFSe_v1.00.xsd' '" + arquivo + "'",
                          saida);
    return ok ? "" : "xmllint: " + saida;
  }
  // The PDF's text with every run of blanks made one blank.
  static std::string TextoPdf(const std::string& pdf) {
    std::string saida, r;
    Rodar("pdftotext -layout '" + pdf + "' -", saida);
    for (char c : saida) {
      const bool branco = c == ' ' || c == '\n' || c == '\r' || c == '\f';
      if (branco && !r.empty() && r.back() == ' ') continue;
      r += branco ? ' ' : c;
    }
    return r;
  }

  qvtest::TTempDir dir_;
  std::unique_ptr<common::TCADNFE> cadnfe_;
  emission::TComplementosNFSe c_;
  std::string pasta_, destino_, log_, xmlA_, xmlB_;
};

TEST_F(ExportaNFSeXGui, PainelExportaXmlEPdfDoClienteDaLista) {
  QV_REQUIRE_SCHEMAS();
  // The client list answers client 10 to the lookup (tag 2).
  ui::TRegistroTelas telas;
  ui::SetTelas(&telas);
  std::vector<int> tagsPedidas;
  telas.Registra("TForm_ListaCliente", typeid(ui::TTela), [&tagsPedidas] {
    auto t = std::make_unique<ui::TTela>();
    t->OnShowModal = [&tagsPedidas](ui::TTela& tela) {
      tagsPedidas.push_back(tela.Tag);
      tela.Tag = 10;
      return 1;
    };
    return t;
  });
  auto f = Dialogo();
  f->Button6Click();
  std::string nome;
  QTimer::singleShot(100, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    d->findChildren<QRadioButton*>()[1]->setChecked(true);  // "Menos Canceladas"
    d->findChild<QAbstractButton*>("Button7")->click();
    EXPECT_EQ(d->findChild<QSpinBox*>("cliente")->value(), 10);
    nome = d->findChild<QLabel*>("nomeclie")->text().toStdString();
    d->findChild<QAbstractButton*>("Button4")->click();
  });
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  guarda.start(60000);
  monitor::MostraExportacaoContabilidade(nullptr, *f);
  telas.LiberaTodas();
  ui::SetTelas(nullptr);
  ASSERT_TRUE(guarda.isActive()) << "the panel did not close after the export\n" << log_;

  EXPECT_EQ(tagsPedidas, std::vector<int>{2});
  EXPECT_EQ(nome, "CLIENTE NACIONAL EXEMPLO SA");
  EXPECT_NE(log_.find("XML e PDF de notas geradas com sucesso!"), std::string::npos) << log_;
  EXPECT_FALSE(f->pperiodoVisivel);
  // Cancelled, denied and voided notes, the note without XML, the other client's and the
  // note of June stay out; the second copy of A gets names of its own.
  const std::string a = kDpsA, pdf = std::string(kNfsA).substr(3);
  ASSERT_EQ(Nomes(*f), (std::vector<std::string>{a + "-NFe.xml", pdf + "-nfse.pdf", a + "-2-NFe.xml",
                                                 pdf + "-nfse-2.pdf"}))
      << log_;
  for (const std::string& arquivo : f->ArquivosExportados) {
    SCOPED_TRACE(arquivo);
    EXPECT_EQ(rtl::ExtractFilePath(arquivo), rtl::IncludeTrailingPathDelimiter(destino_));
    if (rtl::EndsStr("-NFe.xml", arquivo)) {
      EXPECT_EQ(qvtest::ReadFile(arquivo), Gravado(xmlA_));
      EXPECT_EQ(ErroSchema(arquivo), "");
    } else {
      const std::string texto = TextoPdf(arquivo);
      // The number heads the row under its title, the key of A beside it.
      EXPECT_NE(texto.find("DATA E HORA DA EMISSÃO DA NFS-E 45 15/05/2024"), std::string::npos) << texto;
      EXPECT_NE(texto.find("CHAVE DE ACESSO DA NFS-E " + pdf), std::string::npos) << texto;
    }
  }
  EXPECT_EQ(rtl::FindFiles(destino_, "*").size(), 4u);
  // The printed form was set from the company and keeps its own folder.
  auto* form = dynamic_cast<printing::TRUViNFSeXDANFSeClass*>(c_.DANFSe());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->PathPDF(), pasta_ + "NFSE/PDF/");
  EXPECT_EQ(form->Prefeitura, "PREFEITURA DE SAO PAULO");
  EXPECT_EQ(form->Usuario, "OFICINA");
  EXPECT_DOUBLE_EQ(form->MargemDireita, 5);
  EXPECT_NE(qvtest::ReadFile(pasta_ + "ERP.INI").find("DiretorioXMLContador=" + destino_), std::string::npos);
}

TEST_F(ExportaNFSeXGui, FiltrosEListaSemTela) {
  const std::string a = kDpsA, b = kDpsB;
  const struct {
    const char* caso;
    F::TFiltroCanceladas filtro;
    const char* lista;
    int cliente;
    rtl::TDateTime inicio, fim;
    std::vector<std::string> nomes;
    const char* aviso;
  } casos[] = {
      {"somente canceladas", F::fcSomenteCanceladas, "", 0, rtl::EncodeDate(2024, 5, 1),
       rtl::EncodeDate(2024, 5, 31), {b + "-NFe.xml"}, "XML de notas geradas com sucesso!"},
      {"todas", F::fcTodas, "", 0, rtl::EncodeDate(2024, 5, 1), rtl::EncodeDate(2024, 5, 31),
       {a + "-NFe.xml", a + "-2-NFe.xml", b + "-NFe.xml", b + "-2-NFe.xml", b + "-3-NFe.xml", b + "-4-NFe.xml"},
       "XML de notas geradas com sucesso!"},
      // The list ignores the period and the filter, not the client.
      {"lista", F::fcMenosCanceladas, "46, 50,51", 10, rtl::EncodeDate(2023, 1, 1),
       rtl::EncodeDate(2023, 1, 1), {b + "-NFe.xml", a + "-NFe.xml"}, "XML de notas geradas com sucesso!"},
      {"só notas sem XML", F::fcTodas, "", 0, rtl::EncodeDate(2024, 5, 20), rtl::EncodeDate(2024, 5, 20), {},
       "XML de notas geradas com sucesso!"},
      // The export stops at the note that does not read, naming it.
      {"XML ilegível", F::fcTodas, "", 0, rtl::EncodeDate(2024, 4, 1), rtl::EncodeDate(2024, 4, 30), {},
       "Erro ao gerar o XML/PDF da Nota Fiscal Eletrônica. Erro na nota 308 erro: "},
      {"período vazio", F::fcTodas, "", 0, rtl::EncodeDate(2023, 1, 1), rtl::EncodeDate(2023, 1, 31), {},
       "Não foram encontrados registro para o período"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const qvtest::TTempDir destino;
    auto f = Dialogo();
    f->diretorio = destino.Path();
    f->filtroCanceladas = c.filtro;
    f->notas_receber = c.lista;
    f->cliente = c.cliente;
    f->data1 = c.inicio;
    f->data2 = c.fim;
    log_.clear();
    f->Button4Click();
    EXPECT_NE(log_.find(c.aviso), std::string::npos) << log_;
    EXPECT_EQ(Nomes(*f), c.nomes);
    EXPECT_EQ(rtl::FindFiles(destino.Path(), "*").size(), c.nomes.size());
    for (const std::string& arquivo : f->ArquivosExportados)
      EXPECT_EQ(qvtest::ReadFile(arquivo), Gravado(rtl::StartsStr(b, rtl::ExtractFileName(arquivo)) ? xmlB_ : xmlA_));
  }
}

}  // namespace

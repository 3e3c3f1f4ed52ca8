// The print component each configuration load links, by the console's model and ERP.INI,
// and the client's address list of the console's e-mails.
#include "emission/console/saidas_nfe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emission/configura_nfe.h"
#include "emission/console/saidas_internal.h"
#include "emission/console/tests/console_teste.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "printing/banded/danfce_fortes.h"
#include "printing/banded/danfce_fortes_a4.h"
#include "printing/banded/danfe_rl.h"
#include "printing/escpos/danfe_escpos.h"
#include "printing/templates/danfe_fr.h"
#include "printing/tests/notas_teste.h"

namespace {

class SaidasNFeDb : public qvtest::TConsoleTest {};

TEST_F(SaidasNFeDb, LigaOComponenteDoModelo) {
  const struct {
    int modelo;
    const char *danfe, *danfce, *margem;
    const char* classe;
    dfe::TRUViTipoImpressao tipo;
    const char* modeloArquivo;  // the template's file; "" left as it was
    double margemInferior;
  } kCasos[] = {
      {2, "1", "0", "0,8", "TRUViNFeDANFEFR", dfe::tiRetrato, "Report/DANFeRetrato.fr3", 0.8},
      {2, "2", "0", "1.5", "TRUViNFeDANFEFR", dfe::tiPaisagem, "Report/DANFePaisagem.fr3", 1.5},
      {2, "4", "0", "0,8", "TRUViNFeDANFEFR", dfe::tiNFCe, "", 0.8},
      {2, "1", "0", "abc", "TRUViNFeDANFEFR", dfe::tiRetrato, "Report/DANFeRetrato.fr3", 0.8},
      {4, "1", "0", "0,8", "TRUViNFeDANFeESCPOS", dfe::tiNFCe, "", 0},
      {4, "1", "1", "0,8", "TRUViNFeDANFCeFortes", dfe::tiNFCe, "", 0},
      {4, "1", "2", "0,8", "TRUViNFeDANFCeFortesA4", dfe::tiNFCe, "", 0},
      {0, "1", "0", "0,8", "TRUViNFeDANFeRL", dfe::tiRetrato, "", 0},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::string(c.classe) + " DANFE " + c.danfe + " margem " + c.margem);
    Ini({{"Geral", "DANFE", c.danfe}, {"Geral", "DANFECE", c.danfce}, {"Geral", "MargemRodape", c.margem}});
    auto f = NovoConsole();
    f->modelo_nota = c.modelo;
    const size_t avisos = ui_.Shown().size();
    f->FormShow();
    auto* r = dynamic_cast<printing::TRUViDFeDANFeReport*>(f->nfe().DANFEReport());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ClassName(), c.classe);
    EXPECT_EQ(r->TipoDANFE(), c.tipo);
    EXPECT_EQ(r->PathPDF(), Pasta() + "NFE/");
    EXPECT_EQ(r->Email, "loja@teste.com.br");
    EXPECT_EQ(r->Usuario, "LOJA TESTE");
    EXPECT_EQ(r->Site, "www.fabricante.com.br");
    EXPECT_EQ(r->Sistema, emission::kSistemaImpresso);
    if (c.modelo == 2) {
      auto& fr = dynamic_cast<printing::TRUViNFeDANFEFR&>(*r);
      EXPECT_EQ(fr.FastFile(), *c.modeloArquivo ? Pasta() + c.modeloArquivo : "");
      EXPECT_EQ(fr.FastFileEvento(), Pasta() + "Report/EVENTOS.fr3");
      EXPECT_DOUBLE_EQ(fr.MargemInferior, c.margemInferior);
      EXPECT_EQ(fr.Logo, "logo-bobina.png");
    }
    // A margin that is not a number is said, and 0,8 kept.
    EXPECT_EQ(ui_.Shown().size() > avisos, std::string(c.margem) == "abc" && c.modelo == 2);
  }
}

TEST_F(SaidasNFeDb, LocalizaANFePeloNumero) {
  Sql("update nota set nota = '1234', chave_nfe = '35240312345678000195550010000012341000002003',"
      " total = 1234.5, dataemissao = '2024-03-05' where codigo = 200");
  Sql("insert into nota (codigo, empresa, tipo, status, serie, nota) values (199, 1, 4, 'F', '1', '1234')");
  auto f = NovoConsole("", 199);
  f->FormShow();
  f->numero.SetText("1234");
  f->Button2Click();
  EXPECT_EQ(f->codigo.Text(), "200");  // the NF-e, not the NFC-e of the same number
  EXPECT_EQ(M()._cod_nota, "200");
  EXPECT_EQ(f->chave.Text(), "35240312345678000195550010000012341000002003");
  EXPECT_EQ(f->lserie.Caption(), "Série: 1");
  EXPECT_EQ(f->lnome.Caption(), "Nome: CLIENTE RIO LTDA");
  EXPECT_EQ(f->ldata.Caption(), "Data: 05/03/2024");
  EXPECT_EQ(f->lvalor.Caption(), "Valor: 1.234,50");
  f->numero.SetText("9' or '1'='1");
  f->Button2Click();
  EXPECT_EQ(f->codigo.Text(), "");
}

TEST(SaidasNFe, ListaDeEnderecosDoCliente) {
  using emission::saidas::Destinatarios;
  const struct {
    const char* lista;
    std::vector<std::string> esperado;
  } kCasos[] = {
      {"a@x;b@y", {"a@x", "b@y"}},
      {"a@x;;b@y;", {"a@x", "b@y"}},
      {" a@x ", {"a@x"}},
      {"", {}},
      {";;", {}},
  };
  for (const auto& c : kCasos) EXPECT_EQ(Destinatarios(c.lista), c.esperado) << c.lista;
}

}  // namespace

namespace {

// The NFC-e PDF: the A4 template's file, opened by the name the engine reports, and the
// console's own NFC-e component linked again afterwards.
TEST_F(SaidasNFeDb, PDFDaNFCeAbreOArquivoGerado) {
  rtl::ForceDirectories(Pasta() + "Report");
  for (const std::string& arquivo : rtl::FindFiles(QV_REPORT_DIR, "*.fr3"))
    qvtest::WriteFile(Pasta() + "Report/" + rtl::ExtractFileName(arquivo), qvtest::ReadFile(arquivo));
  Ini({{"Geral", "DANFECE", "1"}});
  std::string xml;
  {
    nfe::TRUViNFe c;
    nfe::TNFe n = printing::teste::NFCeAutorizada();
    printing::teste::Carregar(c, n);
    c.NotasFiscais().GerarNFe();
    xml = c.NotasFiscais().Items(0).XMLOriginal();
  }
  db::TQuery q(&Conn());
  q.SetSQL("update nota set nfe_xml = :xml, status = 'F' where codigo = 100");
  q.ParamByName("xml").SetAsString(xml);
  q.ExecSQL();
  auto f = NovoConsole("", 100);
  f->modelo_nota = 4;
  f->FormShow();
  f->btnGerarPDFClick();
  ASSERT_FALSE(ui_.OpenedDocuments().empty());
  const std::string pdf = ui_.OpenedDocuments().back();
  EXPECT_EQ(pdf.substr(pdf.size() - 8), "-nfe.pdf");
  EXPECT_TRUE(rtl::FileExists(pdf));
  EXPECT_EQ(f->nfe().DANFEReport()->ClassName(), "TRUViNFeDANFCeFortes");
}

}  // namespace

#include "emission/importador_notas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tests/cad_db_fixture.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/tests/nfe_componente_teste.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/dialogs.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/test_support.h"

namespace {

using emission::TForm_importadornotas;

constexpr const char* kCNPJImportadorNotas = "12345678000195";

std::string Chave(int n) {
  return "3524121122233300018155001" + rtl::IntToStrZero(n, 9) + "1123456780";
}

class ImportadorNotas : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer_ = std::make_unique<qvtest::TSefazPeer>();
    Sql("insert into parametros (empresa, cnpj, uf) values (1, '12.345.678/0001-95', 'SP'),"
        " (2, '98.765.432/0001-98', 'SP')");
    Sql("insert into parametros_nota (empresa) values (1), (2)");
    Sql("insert into tag_contador (codigo, descricao) values (3, 'REVENDA')");
    Cad()._empresa = 1;
    Cad()._usuario = 3;
    Cad().parametros.Open();
    f_ = std::make_unique<TForm_importadornotas>();
    f_->ArquivoIni = tmp_.File("ERP.INI");
    f_->ConfiguraNFeImportador = [this](nfe::TRUViNFe& n) {
      nfe::teste::Configurar(n, tmp_.Path());
      const std::string schemas = n.Configuracoes().Arquivos().PathSchemas();
      for (const std::string& a :
           rtl::FindFiles(qvtest::SchemasDir() + "/nfe/evento-manifestacao-1.00", "*.xsd"))
        qvtest::WriteFile(rtl::IncludeTrailingPathDelimiter(schemas) + rtl::ExtractFileName(a),
                          qvtest::ReadFile(a));
      n.Configuracoes().WebServices().Params().SetText(peer_->ServicosIni());
      n.CarregarIniServicos(false);
      n.Configuracoes().WebServices().SetTimeOut(20000);
    };
    f_->Pausa = [this](int ms) { pausas_.push_back(ms); };
  }
  void TearDown() override {
    f_.reset();
    peer_.reset();
    TCadDbTest::TearDown();
  }

  // Rows of company 1 (and one of company 2), one per state, emitted today.
  void Linhas() {
    Sql("insert into nota_importada (codigo, empresa, chave, nsu, status, data_emissao, xml) values"
        " (1, 1, '" + Chave(1) + "', 1, 'N', curdate(), 'r'), (2, 1, '" + Chave(2) +
        "', 2, 'M', curdate(), 'r'), (3, 1, '" + Chave(3) + "', 3, 'S', curdate(), 'x'),"
        " (4, 1, '" + Chave(4) + "', 4, 'S', curdate(), 'x'), (5, 1, '" + Chave(5) +
        "', 5, 'E', curdate(), 'x'), (6, 1, '" + Chave(6) + "', 6, 'R', curdate(), 'x'),"
        " (7, 1, '" + Chave(7) + "', 7, 'O', curdate(), 'x'), (8, 1, '" + Chave(8) +
        "', 8, 'C', curdate(), 'x'), (9, 2, '" + Chave(9) + "', 9, 'S', curdate(), 'x'),"
        " (10, 1, '" + Chave(10) + "', 10, 'S', curdate() - interval 40 day, 'x')");
    Sql("insert into nota (codigo, empresa, nota_importada, tag_contador, saidaentrada) values"
        " (300, 1, 4, 3, 'E')");
  }
  std::string Listados() {
    std::string r;
    for (f_->Notas.First(); !f_->Notas.Eof(); f_->Notas.Next())
      r += f_->Notas.FieldByName("codigo").AsString() + " ";
    return r;
  }
  std::string Status() { return Valor("select group_concat(status order by codigo separator '') from nota_importada"); }
  std::string UltimaCaixa() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }

  qvtest::TTempDir tmp_;
  std::unique_ptr<qvtest::TSefazPeer> peer_;
  std::unique_ptr<TForm_importadornotas> f_;
  std::vector<int> pausas_;
};

TEST_F(ImportadorNotas, ListagemPorSituacaoECores) {
  Linhas();
  f_->FormShow();
  EXPECT_EQ(Listados(), "3 ");
  struct Caso {
    TForm_importadornotas::TSituacao situacao;
    std::string esperado;
  };
  const Caso kCasos[] = {{TForm_importadornotas::sTodos, "8 7 6 5 4 3 2 1 "},
                         {TForm_importadornotas::sPendente, "2 1 "},
                         {TForm_importadornotas::sImportados, "4 "},
                         {TForm_importadornotas::sEsquecida, "5 "},
                         {TForm_importadornotas::sRejeitada, "6 "},
                         {TForm_importadornotas::sConfirmarOperacao, "7 "},
                         {TForm_importadornotas::sCancelado, "8 6 "}};
  for (const Caso& c : kCasos) {
    f_->Situacao = c.situacao;
    f_->AtualizaRegistrosGrid();
    EXPECT_EQ(Listados(), c.esperado) << c.situacao;
  }
  f_->Situacao = TForm_importadornotas::sImportados;
  f_->AtualizaRegistrosGrid();
  EXPECT_EQ(f_->Notas.FieldByName("situacao").AsString(), "Importado");
  EXPECT_EQ(f_->Notas.FieldByName("desctag").AsString(), "REVENDA");
  EXPECT_EQ(f_->Notas.FieldByName("cod_nota").AsInteger(), 300);

  // The monitor's mode lists every company.
  f_->_monitor_nota = true;
  f_->Situacao = TForm_importadornotas::sDisponiveis;
  f_->AtualizaRegistrosGrid();
  EXPECT_EQ(Listados(), "9 3 ");

  EXPECT_EQ(TForm_importadornotas::CorLinha("S", true), 0x808080u);
  EXPECT_EQ(TForm_importadornotas::CorLinha("O", false), 0x0000FFu);
  EXPECT_EQ(TForm_importadornotas::CorLinha("S", false), 0x008000u);
  EXPECT_EQ(TForm_importadornotas::CorLinha("C", false), 0xFF0000u);
  EXPECT_EQ(TForm_importadornotas::CorLinha("N", false), 0x000000u);

  f_->FormClose();
  rtl::TMemIniFile ini(tmp_.File("ERP.INI"));
  EXPECT_EQ(ini.ReadString("DATAS", "DATA_FIM_IMPORTANOTA", ""),
            rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
}

TEST_F(ImportadorNotas, EsquecerEVoltar) {
  Linhas();
  f_->FormShow();
  f_->Situacao = TForm_importadornotas::sTodos;
  f_->AtualizaRegistrosGrid();
  ASSERT_TRUE(f_->Notas.Locate("codigo", {"1"}));
  f_->EsquecerDocumento1Click();
  EXPECT_EQ(UltimaCaixa(), "Esta nota ainda está aguardando download.");
  ASSERT_TRUE(f_->Notas.Locate("codigo", {"4"}));
  f_->EsquecerDocumento1Click();
  EXPECT_EQ(UltimaCaixa(), "Esta nota já está importada.");
  f_->Esquecertodosdocumentoslistados1Click();
  EXPECT_EQ(Status(), "NEESEEEESS");  // rows 1 (N) and 4 (imported) stay; 9 and 10 unlisted
  ASSERT_TRUE(f_->Notas.Locate("codigo", {"2"}));
  f_->Voltarparadisponvel1Click();
  EXPECT_EQ(UltimaCaixa(), "Nota retornada com sucesso");
  // Restoring all starts at the current row (listed by NSU, newest first).
  ASSERT_TRUE(f_->Notas.Locate("codigo", {"5"}));
  f_->Voltartodosdocumentoslistados1Click();
  EXPECT_EQ(Status(), "NSSSSEEESS");
}

TEST_F(ImportadorNotas, ManifestacoesGravamSoRespostasRegistradas) {
  Linhas();
  f_->FormShow();
  f_->Situacao = TForm_importadornotas::sTodos;
  f_->AtualizaRegistrosGrid();
  peer_->AnswerNextEvents({{650, "Rejeição: Evento para NF-e cancelada"},
                           {217, "Rejeição: NF-e não consta na base de dados da SEFAZ"}});
  ui_.QueueAnswer(ui::mrYes);
  f_->Donwload1Click();  // rows 2 (M: 650) and 1 (N: 217, stays), newest first
  EXPECT_EQ(Status(), "NRSSEROCSS");
  EXPECT_EQ(pausas_.size(), 8u);  // after every listed row
  EXPECT_EQ(peer_->RequestsTo("NFeRecepcaoEvento4").size(), 2u);

  // "Operação não realizada": an unregistered answer leaves the row, a registered one marks it.
  ASSERT_TRUE(f_->Notas.Locate("codigo", {"1"}));
  peer_->AnswerNextEvents({{217, "Rejeição: NF-e não consta na base de dados da SEFAZ"}});
  ui_.QueueAnswer(ui::mrYes);
  f_->ManifestarOperaonoRealizada1Click();
  EXPECT_EQ(Status(), "NRSSEROCSS");
  EXPECT_NE(UltimaCaixa().find("cStat: 217\r"), std::string::npos) << UltimaCaixa();
  ASSERT_TRUE(f_->Notas.Locate("codigo", {"1"}));
  ui_.QueueAnswer(ui::mrYes);
  f_->ManifestarOperaonoRealizada1Click();
  EXPECT_EQ(Status(), "ZRSSEROCSS");
  EXPECT_NE(UltimaCaixa().find("tpEvento: 210240\r"), std::string::npos) << UltimaCaixa();
  EXPECT_EQ(Valor("select data_manifesto = curdate() from nota_importada where codigo = 1"), "1");
}

TEST_F(ImportadorNotas, ConsultaPorNsuEPorChaveEEscolha) {
  const auto chaves = peer_->SetDistribution(kCNPJImportadorNotas, {{1, "resNFe", 0, ""}, {2, "procNFe", 0, ""}});
  f_->FormShow();
  f_->ProcessaNotas(1);
  EXPECT_EQ(Valor("select concat(count(*), status, nsu, hora_consulta is null) from nota_importada"),
            "1N11");  // one document is recorded too
  EXPECT_EQ(UltimaCaixa(),
            " Nenhum Documento Localizado para o Destinatário Utilizar o número que esta no campo: "
            "Último NSU Para uma nova pesquisa (2).");

  f_->ProcessaNotas(2, 1, chaves[0]);
  EXPECT_EQ(Valor("select concat(status, xml like '%<nfeProc%') from nota_importada"), "S1");

  // Picking the available row hands its XML back and confirms the operation once.
  f_->AtualizaRegistrosGrid();
  ASSERT_EQ(Listados(), Valor("select codigo from nota_importada") + " ");
  f_->grNotasDblClick();
  EXPECT_TRUE(f_->Fechou);
  EXPECT_NE(f_->xml.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(f_->codigo, std::stoi(Valor("select codigo from nota_importada")));
  EXPECT_NE(Valor("select confirmacao from nota_importada").find("tpEvento: 210200"),
            std::string::npos);
  const auto eventos = peer_->RequestsTo("NFeRecepcaoEvento4");
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_NE(eventos[0].Message.find("<tpEvento>210200</tpEvento>"), std::string::npos);
  EXPECT_EQ(Valor("select count(*) from log where obs like 'Manifesto de confirmação efetivada:%'"),
            "1");
}

}  // namespace

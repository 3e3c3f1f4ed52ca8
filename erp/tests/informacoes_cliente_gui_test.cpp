// The client summary on the real database: the derived values of a natural person, the
// credit limit against the open receivables with and without the right to see them, a
// code without a row, and the registered window opened as the client list opens it.
#include "erp/base/form_informacoes_cliente.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "common/regras_cliente_produto.h"
#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/ui/telas.h"

namespace {

using Textos = std::vector<std::string>;

// The texts of the children of the node reached by `caminho` from the roots.
Textos FilhosInformacoes(const std::vector<erp::TNoArvore>& raizes, const Textos& caminho) {
  const std::vector<erp::TNoArvore>* nivel = &raizes;
  for (const std::string& passo : caminho) {
    const erp::TNoArvore* achado = nullptr;
    for (const erp::TNoArvore& no : *nivel)
      if (no.texto == passo) achado = &no;
    if (!achado) return {"<sem " + passo + ">"};
    nivel = &achado->filhos;
  }
  Textos r;
  for (const erp::TNoArvore& no : *nivel) r.push_back(no.texto);
  return r;
}

class InformacoesClienteGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._supervisor = "N";
    Cad()._usuario = 31;
    Cad()._perfil = 4;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (10, '3509502', 'Campinas', 'SP')");
    Sql("insert into bairro (codigo, nome) values (3, 'Cambuí')");
    Sql("insert into condicao (codigo, descricao) values (2, '30/60')");
    Sql("insert into cliente (codigo, razao, tipo, cpf, cnpj, rg, ins_estadual, consum_final, "
        "representante, envia_foto, cidade, bairro, cep, condicao, desconto) values "
        "(7, 'Maria Souza', 1, '123.456.789-09', '11.222.333/0001-81', '12.345.678-9', '111', "
        "'', 'S', 'X', 10, 3, '13024-000', 2, 1500)");
    Sql("insert into obs_cliente (cliente, obs) values (7, 'Entregar à tarde')");
    Sql("insert into ct_receber (cliente, tipo, movimento, parcela, data, vencimento, valor, "
        "status) values (7, 'PEDIDO', 88, 1, '2025-03-01', '2025-03-31', 1250.5, 'A'), "
        "(7, 'PEDIDO', 88, 2, '2025-03-01', '2025-04-30', 749.5, 'A'), "
        "(7, 'PEDIDO', 80, 1, '2025-01-01', '2025-01-31', 999, 'B')");
  }
  void TearDown() override {
    common::JanelaInformacoesCliente = nullptr;
    TTelasErpDbTest::TearDown();
  }
};

TEST_F(InformacoesClienteGui, PessoaFisicaSemDireitoVeOLimiteMasNaoAsContas) {
  erp::Tform_informacoescliente f;
  f.Tag = 7;
  f.FormShow();
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"DADOS CADASTRAIS", "IDENTIFICAÇÃO"}),
            (Textos{"Razão: Maria Souza", "Fantasia: ", "Tipo: Física", "CNPJ/CPF: 123.456.789-09",
                    "IE/RG: 12.345.678-9", "Consumidor: Não informado"}));
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"DADOS CADASTRAIS", "CONTÁBIL"}),
            (Textos{"Forma de Pagamento: ", "Condição de Pagamento: 30/60", "Tabela de Preço: "}));
  const Textos config = FilhosInformacoes(f.tvDados, {"DADOS CADASTRAIS", "CONFIGURAÇÕES"});
  ASSERT_EQ(config.size(), 13u);
  EXPECT_EQ(config[0], "Gera Nota: Nao");
  EXPECT_EQ(config[1], "Representante: Sim");
  EXPECT_EQ(config[5], "Envia Foto: Nao");
  const Textos principal = FilhosInformacoes(f.tvDados, {"ENDEREÇOS", "PRINCIPAL"});
  ASSERT_EQ(principal.size(), 8u);
  EXPECT_EQ(principal[4], "Bairro: Cambuí");
  EXPECT_EQ(principal[5], "Cidade: Campinas-SP");
  EXPECT_EQ(principal[6], "IBGE: 3509502");
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"OBSERVAÇÕES", "DADOS COMPLEMENTARES"}),
            (Textos{"Entregar à tarde"}));
  // Without the right: refused, no receivables, but the used total still counts them.
  EXPECT_EQ(ui_.Shown().back().Text,
            "Você não tem permissão para efetuar essa operação: PODE VISUALIZAR CONTA A RECEBER");
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"CONTAS A RECEBER"}), (Textos{"<sem CONTAS A RECEBER>"}));
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"RESTRIÇÕES", "LIMITE DE CRÉDITO"}),
            (Textos{"Limite Liberado.....:   1.500,00", "Total Utilizado.....:   2.000,00",
                    "........................................." ,
                    "Total Disponível....:    -500,00"}));
}

TEST_F(InformacoesClienteGui, ComDireitoListaAsContasAbertasEUmMilhaoFicaInteiro) {
  Sql("insert into direito (form, usuario) values ('PODE VISUALIZAR CONTA A RECEBER', 31)");
  Sql("update cliente set desconto = 1234567.89 where codigo = 7");
  erp::Tform_informacoescliente f;
  f.Tag = 7;
  f.FormShow();
  EXPECT_TRUE(ui_.Shown().empty());
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"CONTAS A RECEBER"}), (Textos{"PEDIDO 88", "PEDIDO 88"}));
  EXPECT_EQ(f.tvDados[3].filhos[1].filhos[0].texto, "Parcela: 2");
  EXPECT_EQ(FilhosInformacoes(f.tvDados[3].filhos[1].filhos, {"Parcela: 2"}),
            (Textos{"Data: 01/03/2025", "Vencimento: 30/04/2025", "Valor: 749,50"}));
  const Textos limite = FilhosInformacoes(f.tvDados, {"RESTRIÇÕES", "LIMITE DE CRÉDITO"});
  EXPECT_EQ(limite[0], "Limite Liberado.....: 1.234.567,89");
  EXPECT_EQ(limite[3], "Total Disponível....: 1.232.567,89");
}

TEST_F(InformacoesClienteGui, CodigoSemClienteDaRotulosVaziosEZeros) {
  erp::Tform_informacoescliente f;
  f.Tag = 999;
  f.FormShow();
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"DADOS CADASTRAIS", "IDENTIFICAÇÃO"}),
            (Textos{"Razão: ", "Fantasia: ", "Tipo: ", "CNPJ/CPF: ", "IE/RG: ", "Consumidor: "}));
  EXPECT_EQ(FilhosInformacoes(f.tvDados, {"RESTRIÇÕES", "LIMITE DE CRÉDITO"})[3],
            "Total Disponível....:       0,00");
}

TEST_F(InformacoesClienteGui, AbrePeloClienteEFechaComOBotao) {
  common::MostraInformacoesCliente("0");  // nothing opens
  bool visto = false;
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Informações Detalhadas ");
    auto* tv = d->findChild<QTreeWidget*>("tvDados");
    ASSERT_NE(tv, nullptr);
    // The padded amounts line up: every glyph as wide as the others (Noto Sans Mono, for one,
    // does not carry the fixed-pitch flag).
    const QFontMetrics metricas(tv->font());
    EXPECT_EQ(metricas.horizontalAdvance('i'), metricas.horizontalAdvance('M'));
    EXPECT_EQ(metricas.horizontalAdvance('.'), metricas.horizontalAdvance('W'));
    Textos raizes;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
      raizes.push_back(tv->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(raizes, (Textos{"DADOS CADASTRAIS", "ENDEREÇOS", "OBSERVAÇÕES", "RESTRIÇÕES"}));
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_informacoescliente.png")));
    visto = true;
    d->findChild<QPushButton*>("Button1")->click();
  });
  common::MostraInformacoesCliente(" 7 ");
  EXPECT_TRUE(visto);
  EXPECT_TRUE(telas_.Abertas().empty());
}

}  // namespace

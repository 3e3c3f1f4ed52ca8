#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/regras_cliente_produto.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/controls.h"

namespace {

class RegrasTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._empresa = 1;
    Sql("insert into parametros (empresa, cadastrounico, controlarestricoes) values (1, 'S', 1)");
    Sql("insert into cidade (codigo, nome, uf, sigla) values (1, 'CURITIBA', 'PR', '4106902'), "
        "(2, 'SEM IBGE', '', '')");
    Sql("insert into pais (codigo, nome, cod_pais) values (1058, 'Brasil', '1058'), "
        "(249, 'Estados Unidos', '2496')");
  }
  // The last box's text; "" when none was shown since `antes`.
  std::string Mostrou(size_t antes) {
    return ui_.Shown().size() > antes ? ui_.Shown().back().Text : "";
  }
};

TEST_F(RegrasTest, DadosDoClienteParaANFe) {
  Sql("insert into cliente (codigo, tipo, endereco, cep, numero, bairro, cidade, cnpj, cpf) values "
      "(1, 0, 'Rua A', '80010000', '10', 3, 1, '11.222.333/0001-81', null), "
      "(2, 1, '', '', '5', 3, 2, null, '123.456.789-00'), "
      "(3, 1, 'Rua B', '80010000', '7', 3, 1, null, '529.982.247-25')");
  EXPECT_TRUE(common::VerificaDadosNFeCliente(1));
  EXPECT_TRUE(common::VerificaDadosNFeCliente(3));
  EXPECT_TRUE(ui_.Shown().empty());
  EXPECT_FALSE(common::VerificaDadosNFeCliente(2));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(
      ui_.Shown()[0].Text,
      "Atenção: \r\r"
      "O endereço do cliente não está preenchido verifique seu cadatro para continuar!\r\r"
      "O cep do cliente não está preenchido verifique seu cadatro para continuar!\r\r"
      "A UF da cidade do cliente não está preenchido verifique seu cadatro para continuar!\r\r"
      "O código IBGE da cidade do cliente não está preenchido verifique seu cadatro para "
      "continuar!\r\r"
      "O cpf do cliente não está preenchido ou não é valido! Verifique seu cadatro!\r\r");
}

TEST_F(RegrasTest, TelefoneJaCadastrado) {
  Sql("insert into cliente (codigo, razao, ativo, opcao, fone1, fone2, fax) values "
      "(1, 'Ana', 'S', 'CLIENTE', '4130001111', '41999990000', '4130002222'), "
      "(2, 'Rui', 'N', 'CLIENTE', '4135550000', '', ''), "
      "(3, 'Forn', 'S', 'FORNECEDOR', '4136660000', '', '')");
  const struct {
    const char *codigo, *fone1, *fone2, *fax;
    bool repetido;
  } kCasos[] = {
      {"0", "4130001111", "", "", true},
      {"", "", "", "4130002222", true},    // only the fax, compared with fax
      {"", "", "", "4130001111", false},   // a fone1 given as fax is not compared with fone1
      {"1", "4130001111", "", "", false},  // the client being edited
      {"5", "4135550000", "", "", false},  // an inactive client
      {"5", "4136660000", "", "", true},   // one register for clients and suppliers
      {"5", "' or '1'='1", "", "", false},
      {"5", "", "", "", false},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::string(c.codigo) + "/" + c.fone1 + "/" + c.fax);
    const size_t antes = ui_.Shown().size();
    EXPECT_EQ(common::VerificaTelefoneCliente(c.codigo, c.fone1, c.fone2, c.fax), c.repetido);
    EXPECT_EQ(ui_.Shown().size(), antes + (c.repetido ? 1 : 0));
  }
  EXPECT_EQ(ui_.Shown()[0].Text, "O Telefone já se encontra cadastrado para : 1 Ana");
  Sql("update parametros set cadastrounico = 'N'");
  Cad().parametros.Close();
  EXPECT_FALSE(common::VerificaTelefoneCliente("5", "4136660000", "", ""));
}

TEST_F(RegrasTest, RestricaoEInformacoesDoCliente) {
  Sql("insert into cliente_restricao (cliente, descricao, status) values (4, 'Paga só à vista', "
      "1), "
      "(4, 'Cheque devolvido', 0), (4, 'Outra', 0)");
  common::MostraRestricaoCliente(4);
  common::MostraRestricaoCliente(5);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "AVISO DO SISTEMA PARA O CLIENTE: 4");
  EXPECT_EQ(ui_.Shown()[0].Text, "Cheque devolvido");
  Sql("update parametros set controlarestricoes = 0");
  Cad().parametros.Close();
  common::MostraRestricaoCliente(4);
  EXPECT_EQ(ui_.Shown().size(), 1u);

  common::MostraInformacoesCliente("0");  // nothing, even without the window
  EXPECT_THROW(common::MostraInformacoesCliente("4"), rtl::Exception);
  int aberto = 0;
  common::JanelaInformacoesCliente = [&](int c) { aberto = c; };
  common::MostraInformacoesCliente("4");
  common::JanelaInformacoesCliente = nullptr;
  EXPECT_EQ(aberto, 4);
}

// A client record as the client screen holds it.
void RegistroCliente(db::TMemTable& t, const std::string& tipo, const std::string& cnpj, int pais) {
  for (const char* f : {"email", "cnpj", "cpf", "opcao", "razao"})
    t.AddFieldDef(f, db::TFieldType::ftString, 60);
  t.AddFieldDef("tipo", db::TFieldType::ftInteger);
  t.AddFieldDef("pais", db::TFieldType::ftInteger);
  t.AddFieldDef("codigo", db::TFieldType::ftInteger);
  t.CreateDataSet();
  t.Append();
  t.FieldByName("opcao").SetAsString("CLIENTE");
  t.FieldByName("tipo").SetAsString(tipo);
  t.FieldByName("cnpj").SetAsString(cnpj);
  t.FieldByName("pais").SetAsInteger(pais);
  t.FieldByName("razao").SetAsString("Loja");
}

TEST_F(RegrasTest, CamposObrigatoriosDoCliente) {
  Sql("insert into campo_obrigatorio (tabela, c1) values ('cliente', 'email'), "
      "('cliente', 'cnpj'), ('cliente', 'razao'), ('cliente', 'inexistente')");
  const struct {
    const char* nome;
    const char* tipo;
    const char* cnpj;
    int pais;
    const char* mensagem;
  } kCasos[] = {
      {"Brazilian company without CNPJ", "0", "../-", 1058,
       "Os campos:  - email - cnpj são de preenchimento obrigatório!"},
      {"foreign company", "0", "", 249, "Os campos:  - email são de preenchimento obrigatório!"},
      {"person", "1", "", 1058, "Os campos:  - email são de preenchimento obrigatório!"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.nome);
    db::TMemTable registro;
    RegistroCliente(registro, c.tipo, c.cnpj, c.pais);
    const size_t antes = ui_.Shown().size();
    EXPECT_TRUE(common::VerificaCamposObrigatorios("CLIENTE", registro));
    EXPECT_EQ(Mostrou(antes), c.mensagem);
  }
  db::TMemTable completo;
  RegistroCliente(completo, "0", "11.222.333/0001-81", 1058);
  completo.FieldByName("email").SetAsString("a@b.com");
  EXPECT_FALSE(common::VerificaCamposObrigatorios("CLIENTE", completo));
  EXPECT_FALSE(common::VerificaCamposObrigatorios("PRODUTO", completo));  // no rows
}

TEST_F(RegrasTest, CondicaoDaCompraImportada) {
  Sql("insert into campo_obrigatorio (tabela, c1) values ('compra', 'condicao'), "
      "('compra', 'total')");
  db::TMemTable compra;
  compra.AddFieldDef("condicao", db::TFieldType::ftInteger);
  compra.AddFieldDef("nota_importada", db::TFieldType::ftInteger);
  compra.AddFieldDef("total", db::TFieldType::ftFloat);
  compra.CreateDataSet();
  compra.Append();
  compra.FieldByName("nota_importada").SetAsInteger(5);
  compra.FieldByName("total").SetAsFloat(1234);
  EXPECT_FALSE(common::VerificaCamposObrigatorios("COMPRA", compra));
  compra.FieldByName("nota_importada").SetAsInteger(0);
  compra.FieldByName("total").SetAsFloat(0);
  EXPECT_TRUE(common::VerificaCamposObrigatorios("COMPRA", compra));
  EXPECT_EQ(Mostrou(0), "Os campos:  - condicao - total são de preenchimento obrigatório!");
}

TEST_F(RegrasTest, CamposObrigatoriosDaTelaDeProduto) {
  Sql("insert into campo_obrigatorio (tabela, c1) values ('produto', 'nome'), "
      "('produto', 'custo'), ('produto', 'unidade'), ('produto', 'foto'), ('produto', 'falta')");
  std::map<std::string, common::TControleTela> tela;
  tela["nome"] = {common::TControleTela::tcEdit, "", 0, -1};
  tela["custo"] = {common::TControleTela::tcMoeda, "", 1234, -1};
  tela["unidade"] = {common::TControleTela::tcCombo, "", 0, -1};
  tela["foto"] = {common::TControleTela::tcOutro, "", 0, -1};
  auto controles = [&](const std::string& nome) -> std::optional<common::TControleTela> {
    auto i = tela.find(nome);
    if (i == tela.end()) return std::nullopt;
    return i->second;
  };
  EXPECT_TRUE(common::VerificaCamposProduto("produto", controles));
  EXPECT_EQ(Mostrou(0), "Os campos:  - nome - unidade são de preenchimento obrigatório!");
  tela["nome"].Texto = "Parafuso";
  tela["unidade"].ItemIndex = 0;
  tela["custo"].Valor = 0;
  EXPECT_TRUE(common::VerificaCamposProduto("produto", controles));
  EXPECT_EQ(Mostrou(1), "Os campos:  - custo são de preenchimento obrigatório!");
}

TEST_F(RegrasTest, ClienteCompletoEAtivo) {
  Sql("insert into cliente (codigo, tipo, ativo, endereco, cnpj, cpf, nascimento, email, fone1) "
      "values "
      "(1, 0, 'S', 'Rua A', '00.000.000/0000-00', null, null, 'a@b', '41'), "
      "(2, 1, 'N', 'Rua B', null, '529.982.247-25', '1990-01-01', 'b@c', '41'), "
      "(3, 1, 'S', '', null, '', null, '', '')");
  const struct {
    int cliente;
    bool para;
    const char* mensagem;
  } kCasos[] = {
      {1, true, "Os campos cnpj,  do cliente estào incompletos! Favor verificar o seu cadastro!"},
      {2, true,
       "O cliente está inativo! Favor selecionar outro cliente ou entre em contato com seu "
       "supervisor!"},
      {3, true,
       "Os campos endereco, cnpj, nascimento, email, fone1,  do cliente estào incompletos! Favor "
       "verificar o seu cadastro!"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.cliente);
    const size_t antes = ui_.Shown().size();
    EXPECT_EQ(common::VerificaClienteAtivo(c.cliente), c.para);
    EXPECT_EQ(Mostrou(antes), c.mensagem);
  }
  Sql("update parametros set exige_dado_cliente = 'N'");
  Cad().parametros.Close();
  EXPECT_FALSE(common::VerificaClienteAtivo(2));
}

TEST_F(RegrasTest, DocumentoJaCadastrado) {
  Sql("insert into cliente (codigo, razao, fantasia, ativo, opcao, cnpj, cpf) values "
      "(1, 'Loja', 'L1', 'S', 'CLIENTE', '11.222.333/0001-81', null), "
      "(2, 'Loja Filial', 'L2', 'S', 'FORNECEDOR', '11.222.333/0001-81', null), "
      "(3, 'Antiga', 'L3', 'N', 'CLIENTE', '11.222.333/0001-81', null), "
      "(4, 'Pessoa', '', 'S', 'CLIENTE', null, '529.982.247-25')");
  // Editing client 1: the other two active rows, not itself.
  db::TQuery registro(&Cad().erp);
  registro.SetSQL("select * from cliente where codigo = 1");
  registro.Open();
  registro.Edit();
  EXPECT_TRUE(common::VerificaCNPJCadastrado(registro, "CLIENTE", true));
  EXPECT_EQ(Mostrou(0), "O CNPJ/CPF já se encontra cadastrado para : \r2 - Loja Filial - L2\r");
  EXPECT_TRUE(common::VerificaCNPJCadastrado(registro, "CLIENTE", false));
  EXPECT_EQ(
      Mostrou(1),
      "O CNPJ/CPF já se encontra cadastrado para : \r2 - Loja Filial - L2\r3 - Antiga - L3\r");
  EXPECT_TRUE(common::VerificaDocumentoCliente(registro));
  EXPECT_EQ(Mostrou(2), "O CNPJ/CPF já se encontra cadastrado para : \r2 - Loja Filial\r");
  registro.Cancel();

  db::TMemTable novo;
  RegistroCliente(novo, "1", "", 1058);
  novo.FieldByName("cpf").SetAsString("529.982.247-25");
  EXPECT_TRUE(common::VerificaCNPJCadastrado(novo, "CLIENTE", true));
  EXPECT_EQ(Mostrou(3), "O CNPJ/CPF já se encontra cadastrado para : \r4 - Pessoa - \r");
  novo.FieldByName("cpf").SetAsString("..-");
  EXPECT_FALSE(common::VerificaCNPJCadastrado(novo, "CLIENTE", true));

  Sql("update parametros set cadastrounico = 'N'");
  Cad().parametros.Close();
  registro.Edit();
  EXPECT_FALSE(common::VerificaCNPJCadastrado(registro, "CLIENTE", true));  // only clients
  EXPECT_TRUE(common::VerificaDocumentoCliente(registro));                  // only suppliers
}

TEST_F(RegrasTest, CodigoDeFabricaRepetido) {
  Sql("insert into produto (codigo, nome, cod_fabrica, ativo) values (1, 'Parafuso', 'AB-1', 'S'), "
      "(2, 'Porca', 'CD-2', 'N')");
  ui::TEdit edit;
  edit.SetText(" AB-1 ");
  EXPECT_TRUE(common::VerificaCodigoProduto(edit));
  EXPECT_EQ(Mostrou(0),
            "O Código referente ao produto já está cadastrado para o produto: 1 Parafuso");
  EXPECT_EQ(edit.Text(), "");
  edit.SetText("CD-2");  // an inactive product's
  EXPECT_FALSE(common::VerificaCodigoProduto(edit));
  EXPECT_EQ(edit.Text(), "CD-2");
}

TEST_F(RegrasTest, VencimentoPeloDiaDaCompra) {
  Sql("insert into venc_cliente (cliente, inicial, `final`, dia) values (1, 1, 10, 15), "
      "(1, 11, 31, 5), (2, 1, 31, 31), (3, 20, 25, 10)");
  const struct {
    const char* cliente;
    rtl::TDateTime hoje;
    bool achou;
    rtl::TDateTime vencimento;
  } kCasos[] = {
      {"1", rtl::EncodeDate(2025, 3, 5), true, rtl::EncodeDate(2025, 3, 15)},
      {"1", rtl::EncodeDate(2025, 3, 20), true, rtl::EncodeDate(2025, 4, 5)},
      {"1", rtl::EncodeDate(2025, 12, 20), true, rtl::EncodeDate(2026, 1, 5)},
      {"2", rtl::EncodeDate(2025, 3, 5), false, -1},  // 31 April does not exist: left
      {"3", rtl::EncodeDate(2025, 3, 5), false, 0},   // no range for the 5th
      {"9", rtl::EncodeDate(2025, 3, 5), false, rtl::EncodeDate(2025, 3, 5)},  // no rows
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::string(c.cliente) + " " + rtl::FormatDateTime("dd/mm/yyyy", c.hoje));
    rtl::TDateTime vencimento = -1;
    EXPECT_EQ(common::VencimentoCliente(c.cliente, vencimento, c.hoje), c.achou);
    EXPECT_EQ(vencimento, c.vencimento);
  }
}

}  // namespace

#include "common/dados_nfe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

// A consumer note (100) of a person with its order, carrier, referenced note, pick-up and
// delivery cities, two lines and two payments; a second note (101) of a company client.
class DadosNfeTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Sql("insert into cidade (codigo, nome, uf, sigla) values (1, 'São Paulo', 'SP', '3550308'),"
        " (2, 'Campinas', 'SP', '3509502'), (3, 'Curitiba', 'PR', '4106902')");
    Sql("insert into bairro (codigo, nome) values (1, 'Centro'), (2, 'Batel')");
    Sql("insert into pais (codigo, nome) values (1058, 'BRASIL')");
    Sql("insert into naturezanota (codigo, descricao, consumidor, mostratributosnota)"
        " values (1, 'VENDA AO CONSUMIDOR', 'S', 1)");
    Sql("insert into cliente (codigo, razao, tipo, cpf, cnpj, email, email2, cidade, bairro,"
        " pais, endereco, numero) values"
        " (1, 'MARIA DA SILVA', 1, '11144477735', '99999999000191', 'maria@exemplo.com', '',"
        "  1, 1, 1058, 'RUA A', '10'),"
        " (2, 'TRANSPORTES LTDA', 0, '11144477735', '11222333000181', 'geral@transp.com',"
        "  'nfe@transp.com', 3, 2, 1058, 'AV B', '200')");
    Sql("insert into transportadora (codigo, nome, cliente) values (1, 'TRANSPORTES', 2)");
    Sql("insert into pedido (codigo, condicao, troco) values (10, 5, 10)");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, chave_nfe, dataemissao)"
        " values (99, 1, 4, 'F', '1', '12', '35240511222333000181650010000000121000000997',"
        " '2024-05-02')");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, cliente, natureza,"
        " movimento, transportadora, notareferenciada, retirada_cidade, entrega_cidade,"
        " condicao, total) values"
        " (100, 1, 4, 'F', '1', '57', 1, 1, 10, 1, 99, 2, 3, 7, 90),"
        " (101, 1, 4, 'A', '1', '', 2, 1, 0, 0, 0, null, null, 0, 0)");
    Sql("insert into unidade (codigo, descricao) values (1, 'UN'), (2, 'KG')");
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (5405, '5405')");
    Sql("insert into grupofiscal (codigo, ncm, ex) values (1, '22021000', ''), (2, '', '')");
    Sql("insert into tabela_cest (codigo, cest) values (1, '0300700')");
    Sql("insert into produto (codigo, nome, grupofiscal, cod_mercosul, cest, unidade_controle)"
        " values (1, 'REFRIGERANTE', 1, '99999999', 1, 2), (2, 'BISCOITO', 2, '19053100', 0, 0)");
    // Written in the reverse of their dates: the later line first.
    Sql("insert into items_nota (codigo, cod_nota, item, produto, unidade, natureza, situacao,"
        " quantidade, valor, desconto, total, data) values"
        " (501, 100, 2, 2, 1, 5102, 2, 3, 10, 0, 30, '2024-05-10 10:00:02'),"
        " (502, 100, 1, 1, 1, 5405, 0, 2, 32.5, 5, 60, '2024-05-10 10:00:01'),"
        " (503, 101, 1, 2, 1, 5102, null, 1, 7, 0, 7, '2024-05-10 11:00:00')");
    Sql("insert into forma_pagto (codigo, descricao) values (1, 'DINHEIRO'), (3, 'CARTAO')");
    Sql("insert into cartao (codigo, descricao, tipo, codigo_bandeira, cnpj_bandeira)"
        " values (4, 'VISA CREDITO', 'C', '01', '01.027.058/0001-91')");
    Sql("insert into baixas_nota (codigo, nota, valor, form_pagto, cartao, troco) values"
        " (1, 100, 50, 1, 0, 10), (2, 100, 50, 3, 4, 0), (3, 101, 7, 1, 0, 0)");
  }
  void TearDown() override {
    cadnfe_.reset();
    TCadDbTest::TearDown();
  }

  common::TCADNFE& M() { return *cadnfe_; }

  void AbreNota(const std::string& codigo) {
    M()._cod_nota = codigo;
    M().nota.Close();
    M().nota.Open();
  }

private:
  std::unique_ptr<common::TCADNFE> cadnfe_;
};

struct Coluna {
  const char* nome;
  const char* esperado;
};

TEST_F(DadosNfeTest, NotaCorrenteComSuasJuncoes) {
  AbreNota("100");
  ASSERT_EQ(M().nota.RecordCount(), 1);
  const Coluna colunas[] = {
      {"codigo", "100"},
      {"tiponota", " E1"},
      {"situacao", "Impressa"},
      {"condicao", "7"},  // the note's own; the order's is the namesake
      {"condicao_1", "5"},
      {"troco", "10"},
      {"razao", "MARIA DA SILVA"},
      {"fisicajuridica", "1"},
      {"cnpj", "11144477735"},  // a person: the CPF
      {"email", "maria@exemplo.com"},
      {"logradouro", "RUA A"},
      {"num", "10"},
      {"cidade", "3550308"},
      {"cidadeclie", "São Paulo"},
      {"ufclie", "SP"},
      {"bairro", "Centro"},
      {"descnatureza", "VENDA AO CONSUMIDOR"},
      {"consumidor", "S"},
      {"mostratributosnota", "1"},
      {"nometransp", "TRANSPORTES LTDA"},
      {"cnpj_transp", "11222333000181"},
      {"cidtransp", "Curitiba"},
      {"uftransp", "PR"},
      {"bairrotransp", "Batel"},
      {"chave_nota_ref", "35240511222333000181650010000000121000000997"},
      {"numeronotaref", "12"},
      {"datanotaref", "02/05/2024"},
      {"cod_pais", "1058"},
      {"nomepais", "BRASIL"},
      {"retirada_nomecidade", "Campinas"},
      {"retirada_uf", "SP"},
      {"retirada_cidcod", "3509502"},
      {"entrega_nomecidade", "Curitiba"},
      {"entrega_uf", "PR"},
      {"entrega_cidcod", "4106902"},
  };
  for (const Coluna& c : colunas) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(M().nota.FieldByName(c.nome).AsString(), c.esperado);
  }

  // The note's lines, payments and sums follow it.
  M().itens.Open();
  ASSERT_EQ(M().itens.RecordCount(), 2);
  struct Linha {
    int codigo;
    const char *cfop, *cod_mercosul, *cest, *descunidade, *descunicontrole, *descsituacao;
  };
  const Linha linhas[] = {
      {502, "5405", "22021000", "0300700", "UN", "KG", "ESTERILIZADO"},
      {501, "5102", "19053100", "", "UN", "", "PROCESSADO E ESTERILIZADO"},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.codigo);
    EXPECT_EQ(M().itens.FieldByName("codigo").AsInteger(), l.codigo);
    EXPECT_EQ(M().itens.FieldByName("cfop").AsString(), l.cfop);
    EXPECT_EQ(M().itens.FieldByName("cod_mercosul").AsString(), l.cod_mercosul);
    EXPECT_EQ(M().itens.FieldByName("cest").AsString(), l.cest);
    EXPECT_EQ(M().itens.FieldByName("descunidade").AsString(), l.descunidade);
    EXPECT_EQ(M().itens.FieldByName("descunicontrole").AsString(), l.descunicontrole);
    EXPECT_EQ(M().itens.FieldByName("descsituacao").AsString(), l.descsituacao);
    M().itens.Next();
  }

  M().qbaixas_nota.Open();
  ASSERT_EQ(M().qbaixas_nota.RecordCount(), 2);
  EXPECT_EQ(M().qbaixas_nota.FieldByName("descforma").AsString(), "DINHEIRO");
  EXPECT_TRUE(M().qbaixas_nota.FieldByName("desccartao").IsNull());
  M().qbaixas_nota.Next();
  EXPECT_EQ(M().qbaixas_nota.FieldByName("descforma").AsString(), "CARTAO");
  EXPECT_EQ(M().qbaixas_nota.FieldByName("desccartao").AsString(), "VISA CREDITO");
  EXPECT_EQ(M().qbaixas_nota.FieldByName("tipo").AsString(), "C");
  EXPECT_EQ(M().qbaixas_nota.FieldByName("codigo_bandeira").AsString(), "01");
  EXPECT_EQ(M().qbaixas_nota.FieldByName("cnpj_bandeira").AsString(), "01.027.058/0001-91");

  M().qtotalitens.Open();
  // 3 × 10 + 2 × 32.50 = 95; discounts 0 + 5.
  EXPECT_EQ(M().qtotalitens.FieldByName("totalbruto").AsCurrency(), rtl::Currency(95));
  EXPECT_EQ(M().qtotalitens.FieldByName("descontoitens").AsCurrency(), rtl::Currency(5));
}

TEST_F(DadosNfeTest, DocumentoEEmailDoClientePeloTipo) {
  struct Caso {
    const char* nota;
    const char *cnpj, *email;
  };
  const Caso casos[] = {
      {"100", "11144477735", "maria@exemplo.com"},    // person, empty email2
      {"101", "11222333000181", "nfe@transp.com"},    // company, email2 wins
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nota);
    AbreNota(c.nota);
    EXPECT_EQ(M().nota.FieldByName("cnpj").AsString(), c.cnpj);
    EXPECT_EQ(M().nota.FieldByName("email").AsString(), c.email);
    // Closed and opened again, the details follow the new current note.
    M().itens.Close();
    M().itens.Open();
    M().qtotalitens.Close();
    M().qtotalitens.Open();
    EXPECT_EQ(M().itens.RecordCount(), c.nota == std::string("100") ? 2 : 1);
    EXPECT_EQ(M().qtotalitens.FieldByName("totalbruto").AsCurrency(),
              rtl::Currency(c.nota == std::string("100") ? 95 : 7));
  }
}

TEST_F(DadosNfeTest, DetalhesSemNotaAbertaNaoTrazemLinhas) {
  Sql("insert into items_nota (cod_nota, produto) values (999, 1)");
  M()._cod_nota = "999";  // not opened: the details follow the open row, not the text
  M().itens.Open();
  M().qbaixas_nota.Open();
  EXPECT_TRUE(M().itens.IsEmpty());
  EXPECT_TRUE(M().qbaixas_nota.IsEmpty());
  EXPECT_EQ(M().itens.ParamByName("nota").Value(), db::TFieldValue(int64_t{0}));
}

TEST_F(DadosNfeTest, CodigoDeNotaOuManifestoInvalidoNaoAbre) {
  struct Caso {
    const char* texto;
    const char* erro;  // "" when it opens
  };
  const Caso casos[] = {
      {"", ""},
      {" 100 ", ""},
      {"12a", "Código de nota inválido: '12a'."},
      {"-1", "Código de nota inválido: '-1'."},
      {"1 or 1=1", "Código de nota inválido: '1 or 1=1'."},
      {"2147483648", "Código de nota inválido: '2147483648'."},
      {"99999999999999999999999", "Código de nota inválido: '99999999999999999999999'."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    M().nota.Close();
    M()._cod_nota = c.texto;
    if (*c.erro == '\0') {
      M().nota.Open();
      EXPECT_EQ(M().nota.RecordCount(), std::string(c.texto).empty() ? 0 : 1);
      continue;
    }
    try {
      M().nota.Open();
      ADD_FAILURE() << "opened";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message, c.erro);
    }
    EXPECT_FALSE(M().nota.Active());
    M().qtotalitens.Close();
    EXPECT_THROW(M().qtotalitens.Open(), rtl::Exception);
  }
  M()._cod_mdfe = "x1";
  try {
    M().qmanifesto.Open();
    ADD_FAILURE() << "opened";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Código de manifesto inválido: 'x1'.");
  }
}

TEST_F(DadosNfeTest, NotasDoPeriodoPorDirecao) {
  Sql("insert into nota (codigo, empresa, tipo, saidaentrada, dataemissao, chave_nfe) values"
      " (201, 1, 2, 'S', '2024-03-01', 'S1'), (202, 1, 2, 'E', '2024-03-31', 'E1'),"
      " (203, 1, 2, 'S', '2024-04-01', 'fora'), (204, 1, 4, 'S', '2024-03-10', 'nfce'),"
      " (205, 2, 2, 'S', '2024-03-10', 'outra')");
  struct Caso {
    const char* direcao;
    std::vector<int> codigos;
  };
  const Caso casos[] = {{"T", {201, 202}}, {"S", {201}}, {"E", {202}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.direcao);
    db::TQuery& q = M().notas;
    q.Close();
    q.ParamByName("empresa").SetAsInteger(1);
    q.ParamByName("datainicial").SetAsDate(rtl::EncodeDate(2024, 3, 1));
    q.ParamByName("datafinal").SetAsDate(rtl::EncodeDate(2024, 3, 31));
    q.ParamByName("saidaentrada").SetAsString(c.direcao);
    q.Open();
    std::vector<int> codigos;
    for (q.First(); !q.Eof(); q.Next()) codigos.push_back(q.FieldByName("codigo").AsInteger());
    EXPECT_EQ(codigos, c.codigos);
  }
}

TEST_F(DadosNfeTest, ManifestoCorrenteComVeiculoDocumentosEPercurso) {
  Sql("insert into condutor (codigo, nome, cpf) values (1, 'JOAO MOTORISTA', '52998224725')");
  Sql("insert into veiculo (codigo, placa, descricao, kg, tara, uf, reboque1) values"
      " (1, 'ABC1D23', 'CAVALO', 30000, 9000, 'SP', 2), (2, 'XYZ9K87', 'CARRETA', 25000, 7000,"
      " 'PR', 0)");
  Sql("insert into manifesto (codigo, empresa, status, condutor, veiculo, cidade_carga,"
      " cidade_descarga) values (7, 1, 'F', 1, 1, 1, 3)");
  Sql("insert into conhecimento (codigo, numero, valor_receber, peso) values"
      " (30, '000321', 1500.5, 820)");
  Sql("update nota set pesobruto = 12.5, pesoliquido = 11 where codigo = 100");
  Sql("insert into manifesto_documentos (manifesto, modelo, nota, conhecimento, cidade, chave)"
      " values (7, 'NFe', 100, 30, 1, 'chNFe'), (7, 'CTe', 100, 30, 2, 'chCTe')");
  Sql("insert into manifesto_uf (manifesto, uf) values (7, 'SP'), (7, 'PR'), (8, 'MG')");

  M()._cod_mdfe = "7";
  M().qmanifesto.Open();
  ASSERT_EQ(M().qmanifesto.RecordCount(), 1);
  const Coluna colunas[] = {
      {"situacao", "Impressa/Enviada"}, {"nomecondutor", "JOAO MOTORISTA"},
      {"cpfcondutor", "52998224725"},   {"nomecidcarga", "São Paulo"},
      {"codcarga", "3550308"},          {"ufdescarga", "PR"},
      {"placaveiculo", "ABC1D23"},      {"taraveiculo", "9000"},
      {"codreboque1", "2"},             {"placareboque1", "XYZ9K87"},
      {"ufreboque1", "PR"},             {"codreboque2", ""},
  };
  for (const Coluna& c : colunas) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(M().qmanifesto.FieldByName(c.nome).AsString(), c.esperado);
  }

  // By city name: Campinas (the CT-e) before São Paulo (the NF-e); each document's number
  // and weights come from its own model's table although both codes are filled.
  M().qdocumentos_manifesto.Open();
  ASSERT_EQ(M().qdocumentos_manifesto.RecordCount(), 2);
  struct Documento {
    const char *modelo, *nomecidade, *nota, *total, *pesobruto, *pesoliquido;
  };
  const Documento documentos[] = {{"CTe", "Campinas", "321", "1500,5", "820", "820"},
                                  {"NFe", "São Paulo", "57", "90", "12,5", "11"}};
  for (const Documento& d : documentos) {
    SCOPED_TRACE(d.modelo);
    db::TQuery& q = M().qdocumentos_manifesto;
    EXPECT_EQ(q.FieldByName("modelo").AsString(), d.modelo);
    EXPECT_EQ(q.FieldByName("nomecidade").AsString(), d.nomecidade);
    EXPECT_EQ(q.FieldByName("nota").AsString(), d.nota);
    EXPECT_EQ(q.FieldByName("total").AsString(), d.total);
    EXPECT_EQ(q.FieldByName("pesobruto").AsString(), d.pesobruto);
    EXPECT_EQ(q.FieldByName("pesoliquido").AsString(), d.pesoliquido);
    q.Next();
  }

  M().quf_manifesto.Open();
  ASSERT_EQ(M().quf_manifesto.RecordCount(), 2);
  EXPECT_EQ(M().quf_manifesto.FieldByName("uf").AsString(), "SP");
  M().quf_manifesto.Last();
  EXPECT_EQ(M().quf_manifesto.FieldByName("uf").AsString(), "PR");
}

TEST_F(DadosNfeTest, AliquotaIbptMaisRecente) {
  Sql("insert into tabela_ibpt (empresa, ncm, ex, aliquota_nacional, vigenciafim, chave) values"
      " (1, '22021000', '', 10, '2024-06-30', 'nova'), (1, '22021000', '', 9, '2024-03-31',"
      " 'velha'), (2, '22021000', '', 1, '2025-01-01', 'outra empresa'),"
      " (1, '22021000', '01', 1, '2025-01-01', 'outra ex')");
  db::TQuery& q = M().qibpt;
  q.ParamByName("ncm").SetAsString("22021000");
  q.ParamByName("ex").SetAsString("");
  q.ParamByName("empresa").SetAsInteger(1);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName("chave").AsString(), "nova");
  EXPECT_EQ(q.FieldByName("aliquota_nacional").AsCurrency(), rtl::Currency(10));
}

// Every query with fixed SQL runs against the schema, its parameters bound.
TEST_F(DadosNfeTest, TodasAsConsultasAbremNoEsquema) {
  M()._cod_nota = "100";
  M()._cod_mdfe = "1";
  db::TQuery* consultas[] = {
      &M().nota, &M().itens, &M().qbaixas_nota, &M().qtotalitens, &M().qparcelas,
      &M().qmanifesto, &M().qdocumentos_manifesto, &M().quf_manifesto, &M().notas,
      &M().manifestos, &M().qordem, &M().qibpt, &M().qparametros, &M().qparametros_nota,
      &M().qcondicao, &M().qforma, &M().qtabela, &M().qcliente, &M().qcidade, &M().qbairro,
      &M().qatividade, &M().qorigem, &M().qproduto, &M().qTransportadora, &M().qfornecedor,
      &M().qmarca, &M().qunidade, &M().qnatureza, &M().qconta, &M().usuario, &M().qperfil,
      &M().ZQuery1};
  for (db::TQuery* q : consultas) {
    SCOPED_TRACE(q->SQL().Text());
    for (int i = 0; i < q->Params().Count(); ++i) {
      db::TParam& p = q->Params().Items(i);
      if (p.Name() == "datainicial" || p.Name() == "datafinal")
        p.SetAsDate(rtl::EncodeDate(2024, 1, 1));
      else
        p.SetAsString("1");
    }
    EXPECT_NO_THROW(q->Open());
  }
  EXPECT_EQ(&common::CADNFE(), &M());
  EXPECT_THROW(common::TCADNFE outro, rtl::Exception);
}

}  // namespace

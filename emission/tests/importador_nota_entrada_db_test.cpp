#include "emission/importador_nota_entrada.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/memo.h"
#include "tests/support/test_support.h"

namespace {

using emission::CustoUnitarioEntrada;
using emission::ImportaXMLNotaEntrada;
using emission::TInseridor;

constexpr const char* kChave = "35241211222333000181550010000003211123456708";

std::string SubstituiImportadorNotaEntrada(std::string texto, const std::string& de, const std::string& para) {
  const size_t p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

// The same note under another number (and so another key), for a second import.
std::string OutraNota(const std::string& xml, const std::string& nNF) {
  std::string r = xml;
  for (size_t p = r.find("000000321"); p != std::string::npos; p = r.find("000000321", p + 1))
    r.replace(p, 9, nNF);
  return SubstituiImportadorNotaEntrada(r, "<nNF>321</nNF>", "<nNF>" + std::to_string(std::stoi(nNF)) + "</nNF>");
}

class ImportadorNotaEntrada : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    xml_ = qvtest::ReadFile(qvtest::FixturePath("nfe/entrada/nfe-entrada-proc.xml"));
    Sql("insert into parametros (empresa, cnpj, uf, tabelapadrao, dinheiro, cheque_avista,"
        " cartao_avista, duplicata, boleto, deposito, condicao) values (1, '12.345.678/0001-95',"
        " 'SP', 1, 1, 2, 4, 5, 6, 7, 0)");
    Sql("insert into parametros_nota (empresa) values (1)");
    Sql("insert into unidade (codigo, descricao, coeficiente) values (1, 'UN', 1),"
        " (2, 'CX 12', 12)");
    Sql("insert into marca (codigo, descricao) values (1, 'CHAMEX')");
    Sql("insert into grupofiscal (codigo, ncm, ex) values (1, '48025610', '')");
    Sql("insert into produto (codigo, nome, ativo, margemlucro, ponto_pedido, custo1, marca,"
        " grupofiscal) values (10, 'PAPEL SULFITE A4', 'S', 50, 20, 3, 1, 1)");
    Sql("insert into tabela_preco (codigo, descricao) values (1, 'VAREJO')");
    Sql("insert into items_tabela (tabela, produto, valor) values (1, 10, 19.9)");
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (1102, '1102')");
    Sql("insert into configura_cfop (cfop_saida, cfop_entrada, empresa) values (5102, 1102, 1)");
  }

  bool Importa(const std::string& xml, int importada = 7) {
    mensagem_.clear();
    codigo_ = -1;
    return ImportaXMLNotaEntrada(xml, importada, 1, mensagem_, codigo_, nfe_, 3);
  }
  int Conta(const std::string& tabela) { return std::stoi(Valor("select count(*) from " + tabela)); }
  // Every table an import writes, as one text of counts.
  std::string Contagens() {
    std::string r;
    for (const char* t : {"nota", "items_nota", "parcelas_nota", "baixas_nota", "cliente",
                          "transportadora", "cidade", "bairro"})
      r += std::string(t) + "=" + std::to_string(Conta(t)) + " ";
    return r;
  }

  nfe::TRUViNFe nfe_;
  std::string xml_, mensagem_;
  int codigo_ = -1;
};

TEST(CustoUnitarioEntrada, Casos) {
  struct Caso {
    const char* nome;
    double q, vUnCom, baseIPI, vIPI, st, desc, coef, esperado;
  };
  const Caso kCasos[] = {
      {"IPI, ST e desconto por caixa de 12", 2, 60, 110, 5.5, 14.52, 10, 12, 65.01 / 12},
      {"IPI sem base nao conta", 2, 60, 0, 5.5, 0, 0, 0, 60},
      {"quantidade zero", 0, 60, 110, 5.5, 14.52, 10, 12, 0},
      {"sem coeficiente nao divide", 4, 10, 0, 0, 2, 0, 0, 10.5},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    EXPECT_NEAR(CustoUnitarioEntrada(c.q, c.vUnCom, c.baseIPI, c.vIPI, c.st, c.desc, c.coef),
                c.esperado, 1e-9);
  }
}

TEST_F(ImportadorNotaEntrada, InseridorMontaLigaEDevolveAChave) {
  Sql("create table t_insercao (codigo int auto_increment primary key, nome varchar(80),"
      " valor double, quando datetime default '2001-02-03 04:05:06', n int)");
  TInseridor ok("t_insercao");
  ok.AddStr("nome", "D'Ávila \"aspas\"; drop table t_insercao; --");
  ok.AddFloat("valor", 12.5);
  ok.AddDateOrNull("quando", 0);
  ok.AddInt("n", 7);
  EXPECT_EQ(ok.Sql(), "insert into t_insercao (nome, valor, n) values (:nome, :valor, :n)");
  const int chave = ok.Exec(Cad().erp);
  EXPECT_EQ(std::to_string(chave), Valor("select max(codigo) from t_insercao"));
  EXPECT_EQ(Valor("select concat(nome, '|', valor, '|', quando, '|', n) from t_insercao"),
            "D'Ávila \"aspas\"; drop table t_insercao; --|12.5|2001-02-03 04:05:06|7");

  // The server would take "() values ()" as a row of defaults.
  TInseridor vazio("t_insercao");
  EXPECT_THROW(vazio.Exec(Cad().erp), rtl::Exception);
  TInseridor repetida("t_insercao");
  repetida.AddInt("n", 1);
  repetida.AddInt("n", 2);
  EXPECT_THROW(repetida.Exec(Cad().erp), rtl::Exception);
  TInseridor nomeRuim("t_insercao");
  nomeRuim.AddInt("n) values (1); --", 1);
  EXPECT_THROW(nomeRuim.Exec(Cad().erp), rtl::Exception);
  EXPECT_EQ(Conta("t_insercao"), 1);
}

TEST_F(ImportadorNotaEntrada, ImportaCabecalhoItensParcelasEPagamentos) {
  ASSERT_TRUE(Importa(xml_)) << mensagem_;
  EXPECT_EQ(mensagem_, "Importada como nota " + std::to_string(codigo_) + " (pre-importada).");
  EXPECT_EQ(nfe_.NotasFiscais().Count(), 0);
  const std::string nota = std::to_string(codigo_);
  EXPECT_EQ(Valor("select concat_ws('|', empresa, usuario, status, situacao_importacao, tipo,"
                  " saidaentrada, tipomovimento, nota_importada, movimento, chave_nfe, serie, nota,"
                  " nfe_protocolo, nfe_codstatus, nfe_cnf, dataemissao, horasaida, tipoenvio,"
                  " proprioterceiro, freteporconta, placa, uf, round(total, 2),"
                  " round(totalproduto, 2), round(valoricmssubstituicao, 2), round(totalipi, 2))"
                  " from nota where codigo = " + nota),
            std::string("1|3|A|P|2|E|XML_IMPORTADO|7|7|") + kChave +
                "|1|321|135240000000321|100|12345670|2024-12-10|14:45:00|1|1|1|ABC1D23|SP|180.02|"
                "170.00|14.52|5.50");
  // Several volumes: the last one stands.
  EXPECT_EQ(Valor("select concat_ws('|', quantidade, pesobruto, pesoliquido, especie, marca)"
                  " from nota where codigo = " + nota),
            "3|3|2.5|PACOTE|MARCA Y");
  EXPECT_EQ(Valor("select dadosadicionais from nota where codigo = " + nota),
            "Pedido 55 - entrega em 'horário comercial'");
  EXPECT_NE(Valor("select nfe_xml from nota where codigo = " + nota).find("<nfeProc"),
            std::string::npos);

  // The supplier and the carrier, created with their cities and district.
  EXPECT_EQ(Valor("select concat_ws('|', c.opcao, c.tipo, c.ativo, c.razao, c.cnpj, c.cpf, c.cep,"
                  " c.endereco, c.bairro = b.codigo, b.nome, ci.sigla, ci.nome) from nota n"
                  " join cliente c on c.codigo = n.cliente join bairro b on b.codigo = c.bairro"
                  " join cidade ci on ci.codigo = c.cidade where n.codigo = " + nota),
            "FORNECEDOR|0|S|FORNECEDOR D'ÁGUA & CIA LTDA|11.222.333/0001-81||01310-100|"
            "RUA SÃO JOÃO|1|CENTRO HISTÓRICO|3509502|CAMPINAS");
  EXPECT_EQ(Valor("select concat_ws('|', t.nome, t.placa, c.cnpj, ci.nome, ci.sigla) from nota n"
                  " join transportadora t on t.codigo = n.transportadora"
                  " join cliente c on c.codigo = t.cliente join cidade ci on ci.codigo = c.cidade"
                  " where n.codigo = " + nota),
            "TRANSPORTES RÁPIDO LTDA|ABC1D23|33.444.555/0001-72|JUNDIAÍ|0");

  // Item 1 matches no product: its box of 12 divides the cost; item 2 matches by name.
  EXPECT_EQ(Valor("select concat_ws('|', item, fornecedor = (select cliente from nota where"
                  " codigo = cod_nota), produto_aux, descproduto_aux, cfop_aux, unidade_aux,"
                  " produto, natureza, unidade, indice, quantidade, valor, desconto, total,"
                  " round(custounitario, 4), preco_venda, situa_tribut, situa_tribut_ipi,"
                  " valoripi, valoricmsst, baseicmsst, margemlucro, situa_tribut_pis, valorpis,"
                  " lote, qtde_lote, data_fabricacao, data_validade_lote, coalesce(descricao, '-'))"
                  " from items_nota where cod_nota = " + nota + " and item = 1"),
            "1|1|A-100|CANETA AZUL D'ÁGUA|5102|CX|0|1102|2|12|2|60|10|110|5.4175|0|10|50|5.5|"
            "14.52|154|40|01|1.82|L2024-07|2|2024-07-01|2026-07-01|-");
  EXPECT_EQ(Valor("select concat_ws('|', produto, descricao, descmarca, ncm, unidade, indice,"
                  " custounitario, preco_venda, precominimo, margemlucro_aux, margemminima,"
                  " preco_tabela, situa_tribut, coalesce(situa_tribut_ipi, ''), valoripi)"
                  " from items_nota where cod_nota = " + nota + " and item = 2"),
            "10|PAPEL SULFITE A4|CHAMEX|48025610|1|1|10|15|12|50|20|19.9|00||0");

  // No duplicates: one instalment of the whole note; the two card payments take cartao_avista.
  EXPECT_EQ(Valor("select concat_ws('|', count(*), parcela, round(valor, 2), date(vencimento) ="
                  " curdate()) from parcelas_nota where nota = " + nota),
            "1|1|180.02|1");
  EXPECT_EQ(Valor("select group_concat(concat(form_pagto, ':', valor) order by codigo) from"
                  " baixas_nota where nota = " + nota),
            "4:100.02,4:80");

  const std::string antes = Contagens();
  EXPECT_FALSE(Importa(xml_));
  EXPECT_EQ(mensagem_, "Ja importada (chave existente).");
  EXPECT_EQ(codigo_, 0);
  EXPECT_EQ(Contagens(), antes);
}

TEST_F(ImportadorNotaEntrada, SemPagamentoEComDuplicatas) {
  const size_t ini = xml_.find("<pag>"), fim = xml_.find("</pag>") + 6;
  const std::string semPag = xml_.substr(0, ini) + xml_.substr(fim);
  ASSERT_TRUE(Importa(OutraNota(semPag, "000000322"))) << mensagem_;
  EXPECT_EQ(Valor("select concat_ws('|', count(*), form_pagto, valor, condicao) from baixas_nota"
                  " where nota = " + std::to_string(codigo_)),
            "1|1|0|0");

  const std::string cobr =
      "<cobr><dup><nDup>001</nDup><dVenc>2025-01-10</dVenc><vDup>90.01</vDup></dup>"
      "<dup><nDup>002</nDup><dVenc>2025-02-10</dVenc><vDup>90.01</vDup></dup></cobr>";
  const std::string duplicatas = SubstituiImportadorNotaEntrada(semPag, "<infAdic>", cobr + "<infAdic>");
  ASSERT_TRUE(Importa(OutraNota(duplicatas, "000000323"))) << mensagem_;
  EXPECT_EQ(Valor("select group_concat(concat(parcela, ':', valor, ':', vencimento) order by"
                  " parcela) from parcelas_nota where nota = " + std::to_string(codigo_)),
            "1:90.01:2025-01-10,2:90.01:2025-02-10");
  // The supplier and carrier of the first import are found again.
  EXPECT_EQ(Conta("cliente"), 2);
  EXPECT_EQ(Conta("transportadora"), 1);
}

TEST_F(ImportadorNotaEntrada, RecusasNaoGravamNada) {
  const std::string resumo =
      "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" +
      std::string(kChave) + "</chNFe><CNPJ>11222333000181</CNPJ></resNFe>";
  struct Caso {
    const char* nome;
    std::string xml;
    std::string mensagem;  // a prefix
  };
  const Caso kCasos[] = {
      {"nota sem Id", SubstituiImportadorNotaEntrada(xml_, std::string(" Id=\"NFe") + kChave + "\"", ""),
       "XML invalido: Não encontrei o atributo: Id"},
      {"so o resumo", resumo, "XML sem NF-e."},
      {"modelo 65", SubstituiImportadorNotaEntrada(xml_, "<mod>55</mod>", "<mod>65</mod>"),
       "Ignorada: modelo 65 (nao e NF-e 55)."},
      {"emissao propria", SubstituiImportadorNotaEntrada(xml_, "<CNPJ>11222333000181</CNPJ>",
                                    "<CNPJ>12345678000195</CNPJ>"),
       "Ignorada: emissao propria (nao e nota de entrada)."},
      {"outro destinatario", SubstituiImportadorNotaEntrada(xml_, "<dest><CNPJ>12345678000195</CNPJ>",
                                       "<dest><CNPJ>99888777000166</CNPJ>"),
       "Ignorada: destinatario difere da empresa."},
  };
  const std::string antes = Contagens();
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    EXPECT_FALSE(Importa(c.xml));
    EXPECT_EQ(mensagem_.substr(0, c.mensagem.size()), c.mensagem) << mensagem_;
    EXPECT_EQ(codigo_, 0);
    EXPECT_EQ(Contagens(), antes);
  }
}

TEST_F(ImportadorNotaEntrada, FalhaNoMeioNaoDeixaLinhas) {
  Sql("create trigger t_falha before insert on items_nota for each row begin"
      " if new.item = 2 then signal sqlstate '45000' set message_text = 'falha induzida';"
      " end if; end");
  const std::string antes = Contagens();
  try {
    Importa(xml_);
    ADD_FAILURE() << "sem erro: " << mensagem_;
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message.find("falha induzida"), std::string::npos) << e.Message;
  }
  EXPECT_EQ(Contagens(), antes);
  EXPECT_FALSE(Cad().erp.InTransaction());
}

TEST_F(ImportadorNotaEntrada, FornecedorPessoaFisicaEInativo) {
  // An inactive client with the issuer's CNPJ is not the supplier.
  Sql("insert into cliente (codigo, razao, cnpj, ativo) values (50, 'ANTIGO', '11.222.333/0001-81',"
      " 'N')");
  const std::string cpf =
      SubstituiImportadorNotaEntrada(xml_, "<emit><CNPJ>11222333000181</CNPJ>", "<emit><CPF>52998224725</CPF>");
  ASSERT_TRUE(Importa(cpf)) << mensagem_;
  EXPECT_EQ(Valor("select concat_ws('|', c.codigo <> 50, c.tipo, coalesce(c.cnpj, ''), c.cpf)"
                  " from nota n join cliente c on c.codigo = n.cliente where n.codigo = " +
                  std::to_string(codigo_)),
            "1|1||529.982.247-25");
  ASSERT_TRUE(Importa(OutraNota(xml_, "000000324"))) << mensagem_;
  EXPECT_EQ(Valor("select c.codigo <> 50 from nota n join cliente c on c.codigo = n.cliente"
                  " where n.codigo = " + std::to_string(codigo_)),
            "1");
}

TEST_F(ImportadorNotaEntrada, DutyImportaAsBaixadasUmaVez) {
  const std::string resumo =
      "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" +
      std::string(kChave) + "</chNFe></resNFe>";
  db::TQuery q(&Conn());
  q.SetSQL(
      "insert into nota_importada (codigo, empresa, usuario, status, chave, nsu, xml) values"
      " (7, 1, 3, 'S', :c, 10, :xml), (8, 1, 0, 'S', '', 11, ''), (9, 1, 3, 'S', :c, 12, :resumo),"
      " (10, 1, 3, 'N', :c, 13, :xml), (11, 2, 3, 'S', :c, 14, :xml)");
  q.ParamByName("c").SetAsString(kChave);
  q.ParamByName("xml").SetAsString(xml_);
  q.ParamByName("resumo").SetAsString(resumo);
  q.ExecSQL();

  ui::TMemo log;
  EXPECT_EQ(emission::ImportaNotasEntrada(1, nfe_, &log), 1);
  ASSERT_EQ(log.Lines().Count(), 2) << log.Lines().Text();
  EXPECT_NE(log.Lines()[0].find("] IMPORTA: nota_importada 7 -> Importada como nota "),
            std::string::npos)
      << log.Lines()[0];
  EXPECT_NE(log.Lines()[1].find("] IMPORTA: nota_importada 9 -> XML sem NF-e."), std::string::npos)
      << log.Lines()[1];
  EXPECT_EQ(Valor("select group_concat(nota_importada) from nota"), "7");

  // Again without a log: the imported row drops out, the summary is refused again.
  EXPECT_EQ(emission::ImportaNotasEntrada(1, nfe_, nullptr), 0);
  EXPECT_EQ(Conta("nota"), 1);
}

}  // namespace

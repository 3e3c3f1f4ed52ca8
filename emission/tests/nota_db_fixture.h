// The fixture of the invoice db tests: the common TCad fixture on a fresh database, plus one
// company (1, Paraná, outside Simples Nacional) with its payment forms, series and default
// nature, a company client of Curitiba (10), a person of São Paulo (11) and the terminal
// client (99), three goods products of one fiscal group (NCM 22030000) and a tax
// configuration of ICMS 18 %, PIS 1.65 % and COFINS 7.6 % for the nature 5 in Paraná.
#pragma once

#include <initializer_list>
#include <string>

#include "common/tests/cad_db_fixture.h"

namespace qvtest {

class TNotaDbTest : public TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Payment forms: 1 cash, 5 boleto, 6 duplicata, 7 card in one go; condition 1 default.
    Sql("insert into parametros (empresa, cnpj, uf, cidcod, condicao, tabelapadrao, boleto, "
        "duplicata, dinheiro, cartao_avista, tipoempresa, serienota1, serienota3, "
        "clienteterminal, icms, issqn, adicionamsgnota, codigoproduto) values "
        "(1, '11444777000161', 'PR', '4106902', 1, 1, 5, 6, 1, 7, 3, 2, 1, 99, 18, 5, 'S', 500)");
    Sql("insert into cidade (codigo, nome, uf) values (1, 'Curitiba', 'PR'), "
        "(2, 'São Paulo', 'SP')");
    Sql("insert into cliente (codigo, razao, fantasia, tipo, cnpj, cpf, ins_estadual, cidade, "
        "consum_final) values "
        "(10, 'Mercado Bom Preço Ltda', 'Bom Preço', 0, '11222333000181', '', '9012345678', 1, "
        "'N'), "
        "(11, 'Maria da Silva', 'Maria', 1, '', '52998224725', '', 2, 'S'), "
        "(99, 'Consumidor', 'Consumidor', 1, '', '', '', 1, 'S')");
    Sql("insert into grupofiscal (codigo, ncm, ex) values (1, '22030000', '0')");
    Sql("insert into produto (codigo, nome, grupofiscal, natur_saida, peso_bruto, peso_liq) "
        "values (100, 'Cerveja lata', 1, 5, 0.4, 0.35), (101, 'Cerveja long neck', 1, 5, 0.5, "
        "0.4), "
        "(102, 'Cerveja garrafa', 1, 5, 1.2, 0.6)");
    Sql("insert into naturezanota (codigo, descricao, cfop, padrao, consumidor) values "
        "(5, 'Venda de mercadoria', 5102, 1, 'N'), (6, 'Venda a consumidor', 5102, 1, 'S')");
    Sql("insert into tipomovimento (codigo, descricao, natureza) values (1, 'VENDA', 5)");
    Sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, origem_mercadoria, "
        "cfop, situa_tribut_icms, icms, situa_tribut_pis, pis, situa_tribut_cofins, cofins) "
        "values (1, 'PR', '', '0', 5, '0', 5102, '00', 18, '01', 1.65, '01', 7.6)");
    Sql("insert into mensagens (msg_nota) values ('')");
    Cad()._empresa = 1;
    Cad()._usuario = 7;
  }

  // Order `codigo` of client 10 under movement type 1, invoiced as document type `nota`
  // (2 NF-e, 4 NFC-e), with one line of quantity 1 per value, products 100, 101, 102 in turn.
  void Pedido(int codigo, int nota, std::initializer_list<double> valores, double frete = 0,
              int forma = 6) {
    double soma = 0;
    int item = 0;
    for (const double v : valores) {
      ++item;
      Sql("insert into items_pedido (pedido, item, data, produto, quantidade, valor, total, "
          "totalbruto) values (" +
          std::to_string(codigo) + ", " + std::to_string(item) + ", curdate(), " +
          std::to_string(99 + item) + ", 1, " + std::to_string(v) + ", " + std::to_string(v) +
          ", " + std::to_string(v) + ")");
      soma += v;
    }
    Sql("insert into pedido (codigo, empresa, data, cliente, tipomovimento, nota, condicao, "
        "forma_pagto, soma, totalproduto, frete, ciffob) values (" +
        std::to_string(codigo) + ", 1, curdate(), 10, 1, " + std::to_string(nota) + ", 2, " +
        std::to_string(forma) + ", " + std::to_string(soma + frete) + ", " + std::to_string(soma) +
        ", " + std::to_string(frete) + ", '0')");
  }

  std::string Linhas(const std::string& tabela) { return Valor("select count(*) from " + tabela); }
};

}  // namespace qvtest

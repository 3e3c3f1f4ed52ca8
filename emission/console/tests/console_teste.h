// What the NF-e console's tests share: the send routines' fixture (company 1 of São Paulo
// with the test PKI's certificate, homologation, the program folder with its ERP.INI and
// schemas) plus an NF-e to send: row 200 (tipo 2, series 1, no number yet) of order 600 with
// its receivable, to a company client of Rio de Janeiro (10), one goods line of 2 x 50.00
// with ICMS 18 % and a cash payment; and a console of that folder whose component takes its
// services from the INI given. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "emission/console/enviar_nota_eletronica.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "tests/support/test_support.h"

namespace qvtest {

class TConsoleTest : public TEnvioNFCeTest {
protected:
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into pais (codigo, nome) values (1058, 'BRASIL')");
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '3304557', 'RIO DE JANEIRO', 'RJ'), (3, '2927408', 'SALVADOR', 'BA')");
    Sql("insert into bairro (codigo, nome) values (1, 'CENTRO')");
    Sql("insert into cliente (codigo, razao, fantasia, tipo, cnpj, ins_estadual, endereco, numero,"
        " cep, cidade, bairro, fone1, consum_final, email, pais) values (10, 'CLIENTE RIO LTDA',"
        " 'CLIENTE RIO', 0, '11222333000181', '12345678', 'RUA DA PRAIA', '10', '20000-000', 2, 1,"
        " '2133334444', 'N', 'compras@cliente.com.br', 1058)");
    Sql("insert into naturezanota (codigo, descricao, cfop) values (2, 'VENDA DE MERCADORIA', 6102)");
    Sql("insert into natureza (codigo, cod) values (6102, '6102')");
    Sql("insert into pedido (codigo, empresa, cliente, cod_nota) values (600, 1, 10, 200)");
    Sql("insert into ct_receber (codigo, empresa, movimento, tipo, valor, cod_nota)"
        " values (800, 1, 600, 'PEDIDO', 100, 0)");
    Sql("update parametros set serienota3 = 1, numnota3 = 0 where empresa = 1");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
        " tipoenvio, presencial, natureza, cliente, movimento, tipomovimento, totalproduto, total,"
        " basecalculoicms, valoricms, totalpis, totalcofins, freteporconta, quantidade, especie)"
        " values (200, 1, 2, 'A', '1', '', 'S', now(), 1, '0', 2, 10, 600, 'PEDIDO', 100, 100,"
        " 100, 12, 0.65, 3, '9', 1, 'CAIXA')");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, unidade, natureza, ncm,"
        " quantidade, valor, desconto, total, origem_mercadoria, situa_tribut, baseicms, icms,"
        " valoricms, situa_tribut_pis, basepis, pis, valorpis, situa_tribut_cofins, basecofins,"
        " cofins, valorcofins, data) values (901, 200, 1, 1, 1, 6102, '22021000', 2, 50, 0, 100,"
        " '0', '00', 100, 12, 12, '01', 100, 0.65, 0.65, '01', 100, 3, 3, now())");
    Sql("insert into baixas_nota (nota, valor, troco, form_pagto, cartao, condicao) values"
        " (200, 100, 0, 1, 0, 0)");
  }

  // A console on NF-e 200 as the invoice model's send prepares it, its component taking the
  // services from `servicosIni` (none: the component's own); time-out `timeout` ms.
  std::unique_ptr<emission::TForm_EnviarNotaEletronica> NovoConsole(
      const std::string& servicosIni = "", int codigo = 200, int timeout = 5000) {
    M()._cod_nota = std::to_string(codigo);
    auto f = std::make_unique<emission::TForm_EnviarNotaEletronica>(complementosConsole_);
    f->PastaPrograma = Pasta();
    f->Tag = 2;
    f->modelo_nota = 2;
    f->movimento = 600;
    f->codigo.SetText(std::to_string(codigo));
    f->cfg.seTimeOut = timeout;
    if (!servicosIni.empty()) {
      WriteFile(Pasta() + "servicos-nfe.ini", servicosIni);
      f->nfe().Configuracoes().Arquivos().SetIniServicos(Pasta() + "servicos-nfe.ini");
    }
    return f;
  }

  std::string Coluna(const std::string& coluna, int codigo = 200) {
    return Valor("select " + coluna + " from nota where codigo = " + std::to_string(codigo));
  }

  // xmllint's verdict on a document against one of the official NF-e 4.00 schemas.
  std::string Schema(const std::string& xml, const std::string& xsd = "procNFe_v4.00.xsd") {
    WriteFile(dir_.File("doc.xml"), xml);
    const std::string saida = dir_.File("xmllint.out");
    const int rc = std::system(("xmllint --noout --nonet --schema '" + SchemasDir() +
                                "/nfe/4.00-PL_010d/" + xsd + "' '" + dir_.File("doc.xml") +
                                "' >'" + saida + "' 2>&1")
                                   .c_str());
    return rc == 0 ? "" : ReadFile(saida);
  }

  // xmlsec1's verdict on the signature of the NFe element of `xml`.
  std::string Assinatura(const std::string& xml) {
    WriteFile(dir_.File("assinado.xml"), xml);
    const std::string saida = dir_.File("xmlsec.out");
    const int rc = std::system(("xmlsec1 --verify --trusted-pem '" + PkiFile("ca.pem") +
                                "' --id-attr:Id infNFe '" + dir_.File("assinado.xml") + "' >'" +
                                saida + "' 2>&1")
                                   .c_str());
    return rc == 0 ? "" : ReadFile(saida);
  }

  emission::IComplementosConsole* complementosConsole_ = nullptr;
};

}  // namespace qvtest

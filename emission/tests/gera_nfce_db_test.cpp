#include "emission/gera_nfce.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dados_nfe.h"
#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "fiscal/core/auxiliar.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/numbers.h"

namespace {

using rtl::Currency;

// A company of São Paulo (parametros of empresa 1) and NFC-e 100 of a consumer whose CPF is
// on the row: two items (a soft drink of national origin, a cheese of origin 8 sold by the
// unit and taxed by the kilo), a cash payment of 40.00 with 10.00 change, an integrated card
// payment of a card whose type is neither credit nor debit, and a credit card. Notes 94 to 98
// are other numbered notes. The regime-dependent taxes are set by Regime().
class GeraNFCeTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Cad()._versao = "3.2.1.0";
    qvtest::WriteFile(dir_.File("q.conf"),
                      "[resp_tec]\ncnpj=11222333000181\ncontato=SUPORTE FISCAL\n"
                      "email=fiscal@fabricante.com.br\nfone=1130001000\n");
    common::Settings().Load(dir_.File("q.conf"));

    Sql("insert into parametros (empresa, cnpj, insc_estadual, razao, fantasia, fone, cep,"
        " endereco, numero, bairro, cidade, uf, cidcod, tipoempresa, numnota1, serienota1,"
        " dinheiro, cartao_avista, tef, cheque_avista, duplicata, deposito, pix, assinatura,"
        " adiantamento) values (1, '27438945000146', '110.042.490.114', 'EMPRESA TESTE LTDA',"
        " 'LOJA TESTE', '1133334444', '01001-000', 'PRACA DA SE', '100', 'SE', 'SAO PAULO',"
        " 'SP', '3550308', 3, 5, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9)");
    Sql("insert into cidade (codigo, nome, uf, sigla) values (1, 'SAO PAULO', 'SP', '3550308'),"
        " (2, 'CURITIBA', 'PR', '4106902')");
    Sql("insert into bairro (codigo, nome) values (1, 'CENTRO')");
    Sql("insert into naturezanota (codigo, descricao, mostratributosnota)"
        " values (1, 'VENDA AO CONSUMIDOR', 1)");
    Sql("insert into unidade (codigo, descricao) values (1, 'UN'), (2, 'KG')");
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (5405, '5405')");
    Sql("insert into grupofiscal (codigo, ncm, ex) values (1, '22021000', ''),"
        " (2, '04061010', '')");
    Sql("insert into tabela_cest (codigo, cest) values (1, '0300700')");
    Sql("insert into produto (codigo, nome, grupofiscal, cest, cod_gtin_ean, unidade_controle,"
        " quantidade, medidaminima) values"
        " (1, 'REFRIGERANTE COLA 2L', 1, 1, '7894900011517', 0, 0, 0),"
        " (2, 'QUEIJO MUSSARELA', 2, 0, '', 2, 50, 0.5)");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada) values"
        " (98, 1, 4, 'F', '1', '9', 'S'), (97, 1, 4, 'F', '1', '10', 'S'),"
        " (96, 1, 4, 'F', '2', '50', 'S'), (95, 2, 4, 'F', '1', '70', 'S'),"
        " (94, 1, 4, 'F', '1', '80', 'E')");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, tipoenvio,"
        " presencial, natureza, cliente, cpf_cliente, dadosadicionais, totalproduto,"
        " valordesconto, total, totalpis, totalcofins) values (100, 1, 4, 'A', '1', '', 'S',"
        " 1, '1', 1, 0, '52998224725', 'PEDIDO 123', 53, 1, 52, 0.26, 1.22)");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, unidade, natureza, ncm,"
        " quantidade, valor, desconto, total, origem_mercadoria, situa_tribut_pis, basepis, pis,"
        " valorpis, situa_tribut_cofins, basecofins, cofins, valorcofins, data) values"
        " (601, 100, 1, 1, 1, 5102, '22021000', 2, 8.5, 1, 16, '0', '01', 16, 1.65, 0.26, '01',"
        "  16, 7.6, 1.22, '2024-05-10 10:00:01'),"
        " (602, 100, 2, 2, 1, 5405, '04061010', 3, 12, 0, 36, '8', '06', 0, 0, 0, '06', 0, 0, 0,"
        "  '2024-05-10 10:00:02')");
    Sql("insert into tabela_ibpt (empresa, ncm, ex, aliquota_nacional, aliquota_importada,"
        " aliquota_estadual, aliquota_municipal, vigenciafim, chave, fonte) values"
        " (1, '22021000', '', 13.45, 20, 18, 0, '2099-12-31', 'A1B2C3', 'IBPT'),"
        " (1, '04061010', '', 10, 15.5, 12, 0, '2099-12-31', 'X9Y8Z7', 'IBPT')");
    Sql("insert into forma_pagto (codigo, descricao) values (1, 'DINHEIRO'), (2, 'CARTAO'),"
        " (3, 'TEF')");
    Sql("insert into cartao (codigo, descricao, tipo, codigo_bandeira, cnpj_bandeira) values"
        " (4, 'MASTER CREDITO', 'C', '02', '01.425.787/0001-04'),"
        " (5, 'REDE', 'X', '99', '01.425.787/0001-04')");
    Sql("insert into baixas_nota (nota, valor, troco, form_pagto, cartao, condicao,"
        " numero_cartao, tef_nsu) values (100, 40, 10, 1, 0, 0, '', ''),"
        " (100, 10, 0, 3, 5, 0, '', '000123'), (100, 12, 0, 2, 4, 0, '654321', '')");
  }
  void TearDown() override {
    nfe_.reset();
    cadnfe_.reset();
    TCadDbTest::TearDown();
  }

  // The ICMS of both items and the taxes that come with it, by the company's regime.
  void Regime(bool simples) {
    if (simples) {
      Sql("update parametros set tipoempresa = 0");
      Sql("update items_nota set situa_tribut = '101' where codigo = 601");
      Sql("update items_nota set situa_tribut = '500', baseicmsst = 30, valoricmsst = 5.4"
          " where codigo = 602");
      Sql("insert into tabela_aliquota_simples (empresa, data, aliquota)"
          " values (1, current_date, 2.56)");
    } else {
      Sql("update parametros set tipoempresa = 3");
      Sql("update items_nota set situa_tribut = '00', icms = 18, baseicms = 16,"
          " valoricms = 2.88 where codigo = 601");
      Sql("update items_nota set situa_tribut = '60', cst_ibs_cbs = '000',"
          " cclasstrib = '000001', baseibs = 36, aliqibsuf = 0.1, valoribsuf = 0.04,"
          " aliqcbs = 0.9, valorcbs = 0.32, valoribs = 0.04 where codigo = 602");
      Sql("update nota set basecalculoicms = 16, valoricms = 2.88, totalbaseibs = 36,"
          " totalibsuf = 0.04, totalibs = 0.04, totalcbs = 0.32 where codigo = 100");
    }
  }

  // As the send dialog leaves things before it calls the builder: the row and the company's
  // parameters open.
  bool Gera(const emission::TOpcoesNFCe& opcoes = {}, const std::string& codigo = "100") {
    common::TCADNFE& m = *cadnfe_;
    m._cod_nota = codigo;
    m.nota.Close();
    m.nota.Open();
    m.qparametros.Close();
    m.qparametros.ParamByName("empresa").SetAsInteger(1);
    m.qparametros.Open();
    return emission::GeraNFCe(*nfe_, opcoes);
  }

  nfe::TNFe& N() { return nfe_->NotasFiscais().Items(0).NFe(); }
  common::TCADNFE& M() { return *cadnfe_; }

  std::unique_ptr<nfe::TRUViNFe> nfe_ = std::make_unique<nfe::TRUViNFe>();

private:
  qvtest::TTempDir dir_;
  std::unique_ptr<common::TCADNFE> cadnfe_;
};

TEST_F(GeraNFCeTest, IdentificacaoEmitenteENumeroNovo) {
  Regime(false);
  ASSERT_TRUE(Gera());
  ASSERT_EQ(nfe_->NotasFiscais().Count(), 1);
  const nfe::TNFe& n = N();
  // The highest number of type 4, series 1, company 1 and direction S is 10 (not "9" as a
  // text would sort): the row takes 11.
  EXPECT_EQ(Valor("select nota from nota where codigo = 100"), "11");
  EXPECT_EQ(n.Ide.nNF, 11);
  EXPECT_EQ(nfe_->Configuracoes().Geral().ModeloDF(), nfe::moNFCe);
  EXPECT_EQ(n.infNFe.Versao, 4);
  EXPECT_EQ(n.Ide.modelo, 65);
  EXPECT_EQ(n.Ide.serie, 1);
  EXPECT_EQ(n.Ide.cNF, 100);
  EXPECT_EQ(n.Ide.natOp, "VENDA AO CONSUMIDOR");
  EXPECT_EQ(n.Ide.verProc, "3.2.1.0");
  EXPECT_EQ(n.Ide.cUF, 35);
  EXPECT_EQ(n.Ide.cMunFG, 3550308);
  EXPECT_EQ(n.Ide.tpImp, dfe::tiNFCe);
  EXPECT_EQ(n.Ide.indFinal, nfe::cfConsumidorFinal);
  EXPECT_EQ(n.Ide.indPres, nfe::pcPresencial);
  EXPECT_EQ(n.Ide.finNFe, nfe::fnNormal);
  EXPECT_EQ(n.Ide.idDest, nfe::doInterna);
  EXPECT_EQ(n.Ide.tpNF, dfe::tnSaida);
  EXPECT_EQ(n.Ide.tpAmb, nfe_->Configuracoes().WebServices().Ambiente());
  EXPECT_EQ(n.Ide.tpEmis, dfe::teNormal);
  EXPECT_EQ(n.Ide.indIntermed, nfe::iiOperacaoSemIntermediador);
  EXPECT_EQ(n.Ide.dhCont, 0);
  EXPECT_EQ(n.Transp.modFrete, nfe::mfSemFrete);
  EXPECT_EQ(n.infRespTec.CNPJ, "11222333000181");
  EXPECT_EQ(n.infRespTec.xContato, "SUPORTE FISCAL");

  EXPECT_EQ(n.Emit.CNPJCPF, "27438945000146");
  EXPECT_EQ(n.Emit.IE, "110042490114");
  EXPECT_EQ(n.Emit.IEST, "");
  EXPECT_EQ(n.Emit.xNome, "EMPRESA TESTE LTDA");
  EXPECT_EQ(n.Emit.xFant, "LOJA TESTE");
  EXPECT_EQ(n.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(n.Emit.EnderEmit.cMun, 3550308);
  EXPECT_EQ(n.Emit.EnderEmit.xMun, "SAO PAULO");
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Emit.CRT, nfe::crtRegimeNormal);

  // Numbered now, the row keeps its number on the next build.
  ASSERT_TRUE(Gera());
  EXPECT_EQ(N().Ide.nNF, 11);
}

TEST_F(GeraNFCeTest, PrimeiraNotaDaSerieRecebeNumeroUm) {
  Regime(false);
  Sql("update nota set serie = '7' where codigo = 100");
  ASSERT_TRUE(Gera());
  EXPECT_EQ(Valor("select nota from nota where codigo = 100"), "1");
  EXPECT_EQ(N().Ide.nNF, 1);
}

TEST_F(GeraNFCeTest, ItensComOsTributosDoRegime) {
  struct Caso {
    bool simples;
    nfe::TpcnCRT crt;
    dfe::TCSTIcms cst1, cst2;
    dfe::TCSOSNIcms csosn1, csosn2;
  };
  const Caso casos[] = {
      {true, nfe::crtSimplesNacional, dfe::cstVazio, dfe::cstVazio, dfe::csosn101,
       dfe::csosn500},
      {false, nfe::crtRegimeNormal, dfe::cst00, dfe::cst60, dfe::csosnVazio, dfe::csosnVazio},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.simples ? "Simples Nacional" : "regime normal");
    Regime(c.simples);
    ASSERT_TRUE(Gera());
    const nfe::TNFe& n = N();
    EXPECT_EQ(n.Emit.CRT, c.crt);
    ASSERT_EQ(n.Det.Count(), 2);

    const nfe::TDetCollectionItem& a = n.Det.Items(0);
    EXPECT_EQ(a.Prod.nItem, 1);
    EXPECT_EQ(a.Prod.cProd, "1");
    EXPECT_EQ(a.Prod.xProd, "REFRIGERANTE COLA 2L");
    EXPECT_EQ(a.Prod.CFOP, "5102");
    EXPECT_EQ(a.Prod.NCM, "22021000");
    EXPECT_EQ(a.Prod.CEST, "0300700");
    EXPECT_EQ(a.Prod.cEAN, "7894900011517");
    EXPECT_EQ(a.Prod.cEANTrib, "7894900011517");
    EXPECT_EQ(a.Prod.uCom, "UN");
    EXPECT_EQ(a.Prod.uTrib, "UN");
    EXPECT_EQ(a.Prod.qCom, Currency(2));
    EXPECT_EQ(a.Prod.vUnCom, 8.5);
    EXPECT_EQ(a.Prod.qTrib, Currency(2));
    EXPECT_EQ(a.Prod.vUnTrib, 8.5);
    EXPECT_EQ(a.Prod.vProd, Currency(17));  // total 16 + discount 1
    EXPECT_EQ(a.Prod.vDesc, Currency(1));
    EXPECT_EQ(a.Imposto.ICMS.orig, dfe::oeNacional);
    EXPECT_EQ(a.Imposto.ICMS.CST, c.cst1);
    EXPECT_EQ(a.Imposto.ICMS.CSOSN, c.csosn1);
    EXPECT_EQ(a.Imposto.ICMS.modBC, nfe::dbiValorOperacao);
    EXPECT_EQ(a.Imposto.PIS.CST, dfe::pis01);
    EXPECT_EQ(a.Imposto.PIS.vPIS, Currency(0.26));
    EXPECT_EQ(a.Imposto.COFINS.vCOFINS, Currency(1.22));

    const nfe::TDetCollectionItem& b = n.Det.Items(1);
    EXPECT_EQ(b.Prod.nItem, 2);
    EXPECT_EQ(b.Prod.CFOP, "5405");
    EXPECT_EQ(b.Prod.CEST, "");
    // Sold by the unit, taxed by the kilo: 3 × 0.5 kg at 36.00 / 1.5.
    EXPECT_EQ(b.Prod.uTrib, "KG");
    EXPECT_EQ(b.Prod.qTrib, Currency(1.5));
    EXPECT_DOUBLE_EQ(b.Prod.vUnTrib, 24);
    EXPECT_EQ(b.Imposto.ICMS.orig, dfe::oeNacionalConteudoImportacaoSuperior70);
    EXPECT_EQ(b.Imposto.ICMS.CST, c.cst2);
    EXPECT_EQ(b.Imposto.ICMS.CSOSN, c.csosn2);
    EXPECT_EQ(b.Imposto.PIS.CST, dfe::pis06);

    if (c.simples) {
      EXPECT_EQ(a.Imposto.ICMS.pCredSN, Currency(2.56));
      EXPECT_EQ(a.Imposto.ICMS.vCredICMSSN, Currency(0.4096));  // 16.00 × 2.56 %
      EXPECT_EQ(b.Imposto.ICMS.vBCSTRet, Currency(30));
      EXPECT_EQ(b.Imposto.ICMS.vICMSSTRet, Currency(5.4));
      EXPECT_EQ(b.Imposto.IBSCBS->CST, dfe::cstNenhum);
    } else {
      EXPECT_EQ(a.Imposto.ICMS.vBC, Currency(16));
      EXPECT_EQ(a.Imposto.ICMS.pICMS, Currency(18));
      EXPECT_EQ(a.Imposto.ICMS.vICMS, Currency(2.88));
      EXPECT_EQ(b.Imposto.ICMS.vBCSTRet, Currency(0));
      EXPECT_EQ(b.Imposto.IBSCBS->CST, dfe::cst000);
      EXPECT_EQ(b.Imposto.IBSCBS->cClassTrib, "000001");
      EXPECT_DOUBLE_EQ(b.Imposto.IBSCBS->gIBSCBS.vBC, 36);
      EXPECT_DOUBLE_EQ(b.Imposto.IBSCBS->gIBSCBS.gCBS.vCBS, 0.32);
      EXPECT_DOUBLE_EQ(b.Imposto.IBSCBS->gIBSCBS.gIBSUF.pIBSUF, 0.1);
    }
  }
}

TEST_F(GeraNFCeTest, TotaisPagamentosETextoComplementar) {
  Regime(false);
  ASSERT_TRUE(Gera());
  const nfe::TNFe& n = N();
  // The totals are the row's, which are the sums of its lines and payments.
  const auto soma = [this](const std::string& sql) { return rtl::StrToCurr(Valor(sql)); };
  EXPECT_EQ(n.Total.ICMSTot.vProd,
            soma("select sum(total + desconto - outrasdespesas) from items_nota"
                 " where cod_nota = 100"));
  Currency vProd;
  for (int i = 0; i < n.Det.Count(); ++i) vProd += n.Det.Items(i).Prod.vProd;
  EXPECT_EQ(vProd, n.Total.ICMSTot.vProd);
  EXPECT_EQ(n.Total.ICMSTot.vDesc,
            soma("select sum(desconto) from items_nota where cod_nota = 100"));
  EXPECT_EQ(n.Total.ICMSTot.vNF,
            soma("select sum(valor - troco) from baixas_nota where nota = 100"));
  EXPECT_EQ(n.Total.ICMSTot.vBC, Currency(16));
  EXPECT_EQ(n.Total.ICMSTot.vICMS, Currency(2.88));
  EXPECT_EQ(n.Total.ICMSTot.vPIS, Currency(0.26));
  EXPECT_EQ(n.Total.ICMSTot.vCOFINS, Currency(1.22));
  EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot->vBCIBSCBS, 36);
  EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot->gCBS.vCBS, 0.32);
  EXPECT_DOUBLE_EQ(n.Total.vNFTot, 52);

  struct Pagamento {
    nfe::TpcnFormaPagamento tPag;
    Currency vPag;
    dfe::TtpIntegra tpIntegra;
    nfe::TpcnIndicadorPagamento indPag;
    nfe::TpcnBandeiraCartao tBand;
    const char *cnpj, *cAut;
  };
  const Pagamento pagamentos[] = {
      // 40.00 given, 10.00 back: the payment is the 30.00 kept.
      {nfe::fpDinheiro, Currency(30), dfe::tiNaoInformado, nfe::ipNenhum, nfe::bcNaoInformado,
       "", ""},
      // The card's type "X" is neither credit nor debit: a debit card.
      {nfe::fpCartaoDebito, Currency(10), dfe::tiPagIntegrado, nfe::ipVista, nfe::bcOutros,
       "01425787000104", "000123"},
      {nfe::fpCartaoCredito, Currency(12), dfe::tiPagNaoIntegrado, nfe::ipNenhum,
       nfe::bcMasterCard, "01425787000104", "654321"},
  };
  ASSERT_EQ(n.pag.Count(), 3);
  Currency pago;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const nfe::TpagCollectionItem& p = n.pag.Items(i);
    const Pagamento& e = pagamentos[i];
    EXPECT_EQ(p.tPag, e.tPag);
    EXPECT_EQ(p.vPag, e.vPag);
    EXPECT_EQ(p.tpIntegra, e.tpIntegra);
    EXPECT_EQ(p.indPag, e.indPag);
    EXPECT_EQ(p.tBand, e.tBand);
    EXPECT_EQ(p.CNPJ, e.cnpj);
    EXPECT_EQ(p.cAut, e.cAut);
    pago += p.vPag;
  }
  // The payments are net of the change, so they add up to the note and no change is left.
  EXPECT_EQ(pago, n.Total.ICMSTot.vNF);
  EXPECT_EQ(n.pag.vTroco, Currency(0));

  // Approximate taxes: 16.00 × 13.45 % (national origin) + 36.00 × 15.5 % (origin 8 counts
  // as imported) = 7.732 federal; 16.00 × 18 % + 36.00 × 12 % = 7.20 state; the last item's
  // source.
  EXPECT_EQ(n.InfAdic.infCpl,
            "PEDIDO 123  Tribut aprox R$:7,73 Federal e 7,20 Estadual Fonte: IBPT SP   X9Y8Z7");
}

TEST_F(GeraNFCeTest, Destinatario) {
  Regime(false);
  Sql("insert into cliente (codigo, razao, fantasia, tipo, cnpj, cpf, origem, endereco,"
      " numero, complemento, cep, cidade, bairro, fone1) values (7, 'MERCADO BOM LTDA',"
      " 'MERCADO BOM', 0, '99000000000159', '', '', 'RUA DAS FLORES', '45',"
      " 'SALA 12 BLOCO B ANDAR 3 FUNDOS DO CORREDOR PRINCIPAL', '80010-000', 2, 1, '4133221100')");
  Sql("insert into inscricaost (uf, inscricao) values ('PR', '9012345678')");
  struct Caso {
    const char* nome;
    const char* sqlNota;  // the row's recipient, before the build
    const char* sqlCliente;
    emission::TOpcoesNFCe opcoes;
    std::vector<std::optional<std::string>> respostas;
    const char *cnpjcpf, *xNome;
    const char* complemento;  // what infCpl carries after "PEDIDO 123 "
    const char* cpfNaLinha;   // cpf_cliente after the build
    const char* dadosNaLinha;
    size_t perguntas;
    bool endereco;
  };
  const Caso casos[] = {
      {"CPF na linha: não pergunta", "cliente = 0, cpf_cliente = '52998224725'", "origem = ''",
       {true, "", "OBS CAIXA", true}, {}, "52998224725", "Consumidor final", " OBS CAIXA",
       "52998224725", "PEDIDO 123", 0, false},
      {"documento do chamador: não pergunta", "cliente = 0, cpf_cliente = ''", "origem = ''",
       {true, "52998224725", "", true}, {}, "", "Consumidor final", "", "", "PEDIDO 123", 0,
       false},
      {"sem modo interativo: não pergunta", "cliente = 0, cpf_cliente = ''", "origem = ''",
       {true, "", "", false}, {}, "", "Consumidor final", "", "", "PEDIDO 123", 0, false},
      {"perguntado com observação", "cliente = 0, cpf_cliente = ''", "origem = ''",
       {true, "", "OBS IGNORADA", true}, {"529.982.247-25", "ENTREGAR NA PORTARIA"},
       "52998224725", "Consumidor final", " ENTREGAR NA PORTARIA", "529.982.247-25",
       "PEDIDO 123 ENTREGAR NA PORTARIA", 2, false},
      {"CPF errado perguntado de novo", "cliente = 0, cpf_cliente = ''", "origem = ''",
       {true, "", "", true}, {"529.982.247-26", "52998224725", std::nullopt}, "52998224725",
       "Consumidor final", "", "52998224725", "PEDIDO 123", 3, false},
      {"pergunta cancelada", "cliente = 0, cpf_cliente = ''", "origem = ''",
       {true, "", "", true}, {std::nullopt}, "", "Consumidor final", "", "", "PEDIDO 123", 1,
       false},
      {"cliente com CNPJ", "cliente = 7, cpf_cliente = ''", "origem = ''", {true, "", "", true},
       {}, "99000000000159", "MERCADO BOM LTDA", "", "", "PEDIDO 123", 0, true},
      {"origem de 5 caracteres ignorada", "cliente = 7, cpf_cliente = ''", "origem = '12345'",
       {true, "", "", true}, {}, "99000000000159", "MERCADO BOM LTDA", "", "", "PEDIDO 123", 0,
       true},
      {"origem como documento", "cliente = 7, cpf_cliente = ''", "origem = '529.982.247-25'",
       {true, "", "", true}, {}, "52998224725", "MERCADO BOM", "", "", "PEDIDO 123", 0, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql(std::string("update nota set dadosadicionais = 'PEDIDO 123', ") + c.sqlNota +
        " where codigo = 100");
    Sql(std::string("update cliente set ") + c.sqlCliente + " where codigo = 7");
    for (const auto& r : c.respostas) ui_.QueueInput(r);
    const size_t antes = ui_.Inputs().size();
    ASSERT_TRUE(Gera(c.opcoes));
    const nfe::TDest& d = N().Dest;
    EXPECT_EQ(ui_.Inputs().size() - antes, c.perguntas);
    EXPECT_EQ(d.CNPJCPF, c.cnpjcpf);
    EXPECT_EQ(d.xNome, c.xNome);
    EXPECT_EQ(d.indIEDest, dfe::inNaoContribuinte);
    EXPECT_EQ(N().InfAdic.infCpl.substr(0, N().InfAdic.infCpl.find(" Tribut aprox")),
              std::string("PEDIDO 123 ") + c.complemento);
    EXPECT_EQ(Valor("select coalesce(cpf_cliente, '') from nota where codigo = 100"),
              c.cpfNaLinha);
    EXPECT_EQ(Valor("select dadosadicionais from nota where codigo = 100"), c.dadosNaLinha);
    if (c.endereco) {
      const nfe::TEnderDest& e = d.EnderDest;
      EXPECT_EQ(e.xLgr, "RUA DAS FLORES");
      EXPECT_EQ(e.nro, "45");
      EXPECT_EQ(e.xCpl, "SALA 12 BLOCO B ANDAR 3 FUNDOS DO CORRED");  // first 40
      EXPECT_EQ(e.xBairro, "CENTRO");
      EXPECT_EQ(e.cMun, 4106902);
      EXPECT_EQ(e.xMun, "CURITIBA");
      EXPECT_EQ(e.UF, "PR");
      EXPECT_EQ(e.CEP, 80010000);
      EXPECT_EQ(e.fone, "4133221100");
      EXPECT_EQ(e.cPais, 1058);
      EXPECT_EQ(N().Emit.IEST, "9012345678");  // the issuer's registration in the buyer's state
      // Presence keeps a sale to another state's buyer internal.
      EXPECT_EQ(N().Ide.idDest, nfe::doInterna);
    } else {
      EXPECT_EQ(d.EnderDest.xLgr, "");
    }
  }
}

TEST_F(GeraNFCeTest, FalhaFechaANotaComOTextoDoCaso) {
  Regime(true);
  struct Caso {
    const char* nome;
    std::vector<const char*> sql;  // run before the case, in order
    const char* nota;
    const char* texto;
  };
  const Caso casos[] = {
      {"nota inexistente", {}, "555",
       "Atenção! Não foram encontrados registro para a nota 5 série 1"},
      {"origem em branco", {"update items_nota set origem_mercadoria = '' where codigo = 602"},
       "100",
       "Atenção! Origen da mercadoria no cadastro do produto QUEIJO MUSSARELA não está "
       "definido! Favor corrigir!"},
      {"situação tributária em branco",
       {"update items_nota set origem_mercadoria = '8', situa_tribut = '' where codigo = 602"},
       "100", "Atenção! a situação tributária do produto é de preenchimento obrigatório!"},
      {"sem alíquota do Simples Nacional",
       {"update items_nota set situa_tribut = '500' where codigo = 602",
        "delete from tabela_aliquota_simples"},
       "100",
       "Erro ao gerar nota para envio: A tabela de aliquota do simples nacional não está "
       "preenchida! Favor preencher para poder continuar!"},
      {"código de origem inválido",
       {"insert into tabela_aliquota_simples (empresa, data, aliquota)"
        " values (1, current_date, 2.56)",
        "update items_nota set origem_mercadoria = 'X' where codigo = 602"},
       "100", "Erro ao gerar nota para envio: Valor string inválido para TOrigemMercadoria: X"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const char* sql : c.sql) Sql(sql);
    const size_t caixas = ui_.Shown().size();
    EXPECT_FALSE(Gera({}, c.nota));
    ASSERT_EQ(ui_.Shown().size(), caixas + 1);
    EXPECT_EQ(ui_.Shown().back().Caption, "Importante - Falha");
    EXPECT_EQ(ui_.Shown().back().Text, c.texto);
    EXPECT_FALSE(M().nota.Active());

    try {
      Gera({false, "", "", false}, c.nota);
      ADD_FAILURE() << "built";
    } catch (const emission::EGeraNFCe& e) {
      EXPECT_EQ(e.Message, c.texto);
    }
    EXPECT_EQ(ui_.Shown().size(), caixas + 1);
    EXPECT_FALSE(M().nota.Active());
  }
  // The number given before the failing items stays on the row.
  EXPECT_EQ(Valor("select nota from nota where codigo = 100"), "11");
}

TEST_F(GeraNFCeTest, ProtocoloEReferenciasDoRegistro) {
  Regime(false);
  Sql("update nota set notareferenciada = 98 where codigo = 100");
  Sql("update nota set chave_nfe = '35240527438945000146650010000000091000000986'"
      " where codigo = 98");
  Sql("insert into nota_referenciada (nota, chave) values"
      " (100, '35240527438945000146650010000000101000000970')");
  struct Caso {
    const char* nome;
    const char* sql;
    const char *nProt, *chDFe;
    int cStat;
  };
  const Caso casos[] = {
      {"autorizada",
       "status = 'F', chave_nfe = 'K1', nfe_protocolo = '135240000001', nfe_codstatus = 100,"
       " nfe_protocolocan = '135240000002', nfe_digval = 'DV=', nfe_motivo = 'Autorizado'",
       "135240000001", "K1", 100},
      {"cancelada", "status = 'C'", "135240000002", "K1", 101},
      {"em contingência", "status = 'F', nfe_protocolo = 'CONTINGENCIA', nfe_codstatus = -1", "",
       "", 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql(std::string("update nota set ") + c.sql + " where codigo = 100");
    ASSERT_TRUE(Gera());
    const nfe::TNFe& n = N();
    EXPECT_EQ(n.procNFe.nProt, c.nProt);
    EXPECT_EQ(n.procNFe.chDFe, c.chDFe);
    EXPECT_EQ(n.procNFe.cStat, c.cStat);
    EXPECT_EQ(n.infNFe.ID, "K1");
    ASSERT_EQ(n.Ide.NFref.Count(), 2);
    EXPECT_EQ(n.Ide.NFref.Items(0).refNFe, "35240527438945000146650010000000091000000986");
    EXPECT_EQ(n.Ide.NFref.Items(1).refNFe, "35240527438945000146650010000000101000000970");
  }
}

TEST_F(GeraNFCeTest, ResumoDoICMSSTParaConsumidorFinal) {
  Sql("insert into cliente (codigo, razao, tipo, cpf, consum_final) values"
      " (8, 'JOSE', 1, '', 'S')");
  // 2 × 50.00: base 100.00, own ICMS 18 %, IPI 10 %, margin 40 %, ST rate 18 %, and on the
  // second line no ST rate.
  Sql("insert into items_nota (cod_nota, quantidade, valor, desconto, icms, ipi, margemlucro,"
      " icmsst, aliqproduto) values (100, 2, 50, 0, 18, 10, 40, 18, 7),"
      " (100, 1, 30, 0, 18, 0, 0, 0, 7)");
  struct Caso {
    const char *uf, *consumFinal, *esperado;
  };
  const Caso casos[] = {
      // (100 + 10) × 1.40 = 154.00; 154 × 18 % − 18 = 9.72.
      {"SP", "S", " Base de ICMS S.T: 154,00 - ICMS S.T: 9,72;"},
      // (7 % × 110 + 18 % × 110) / 18 % = 152.78; 7 % × 100 = 7.00.
      {"MT", "S", " Base de ICMS S.T: 152,78 - ICMS S.T: 7,00;"},
      {"SP", "N", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + c.consumFinal);
    Sql(std::string("update cliente set consum_final = '") + c.consumFinal + "' where codigo = 8");
    Sql(std::string("update nota set cliente = 8, uf = '") + c.uf + "' where codigo = 100");
    M()._cod_nota = "100";
    M().nota.Close();
    M().nota.Open();
    EXPECT_EQ(emission::MontaObsICMSSTNFCe(), c.esperado);
    EXPECT_FALSE(Cad().Qaux.Active());
  }
}

// xmllint's exit status and output for the text against <schemas>/nfe/<pacote>/nfe_v4.00.xsd.
std::pair<bool, std::string> Xmllint(const std::string& xml, const std::string& pacote) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("nfce.xml"), xml);
  const std::string comando = "xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfe/" +
                              pacote + "/nfe_v4.00.xsd' '" + dir.File("nfce.xml") + "' 2>&1";
  std::string saida;
  FILE* f = popen(comando.c_str(), "r");
  if (!f) return {false, "não foi possível executar xmllint"};
  char bloco[4096];
  for (size_t n; (n = fread(bloco, 1, sizeof bloco, f)) > 0;) saida.append(bloco, n);
  const int status = pclose(f);
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, saida};
}

TEST_F(GeraNFCeTest, NotaEscritaValidaNoEsquemaOficial) {
  QV_REQUIRE_SCHEMAS();
  // The package of the tax reform: the note always carries vNFTot, which the classic
  // package does not know.
  const char* const pacote = "4.00-PL_010d";
  for (const bool simples : {true, false}) {
    SCOPED_TRACE(simples ? "Simples Nacional" : "regime normal");
    Regime(simples);
    ASSERT_TRUE(Gera());
    nfe::TNFe& n = N();
    // A block the schema accepts in place of a real signature.
    n.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    n.signature.SignatureValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    n.signature.X509Certificate = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    nfe::TNFeXmlWriter w(n);
    w.SetModeloDF(nfe::moNFCe);
    dfe::TTimeZoneConf tz;
    tz.SetModoDeteccao(dfe::tzPCN);
    w.SetTimeZoneConf(tz);
    w.GerarXml();
    EXPECT_EQ(std::vector<std::string>(w.ListaDeAlertas().begin(), w.ListaDeAlertas().end()),
              std::vector<std::string>{});
    const std::string xml = w.Document().Xml();
    const auto [valido, mensagens] = Xmllint(xml, pacote);
    EXPECT_TRUE(valido) << mensagens << xml;
  }
}

}  // namespace

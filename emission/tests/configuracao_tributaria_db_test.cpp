#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emission/configuracao_tributaria.h"
#include "emission/item_tax_records.h"
#include "emission/nota_fiscal.h"
#include "emission/tests/nota_db_fixture.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

namespace {

using emission::EConfiguracaoTributaria;
using emission::TConfiguracaoTributaria;
using emission::TDadosCalculoItem;
using emission::TItemConfiguracao;
using emission::TResultadoCalculoItem;

class ConfiguracaoTest : public qvtest::TNotaDbTest {
 protected:
  // One unit of 100.00 of product 100 (NCM 22030000) for client 10 under nature 5.
  TItemConfiguracao Item() {
    TItemConfiguracao i;
    i.empresa = 1;
    i.cliente = 10;
    i.produto = 100;
    i.Quantidade = 1;
    i.ValorUnitario = 100;
    i.natureza = 5;
    i.NCM = "22030000";
    i.EX = "0";
    i.servico = "N";
    i.produzido = "N";
    i.saidaentrada = "S";
    i.tipo = 1;
    i.bonificacao = "N";
    return i;
  }
  TDadosCalculoItem Prepara(const TItemConfiguracao& item, bool calcular = false) {
    TConfiguracaoTributaria c;
    return c.PreparaCalculoItem(nullptr, item, obs_, calcular, resultado_);
  }
  std::string Erro(const TItemConfiguracao& item) {
    try {
      Prepara(item);
    } catch (const EConfiguracaoTributaria& e) {
      return e.Message;
    }
    return "<none>";
  }
  void Configura(const std::string& uf, const std::string& ncm, int cfop,
                 const std::string& bonificado = "N") {
    Sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, cfop, bonificado) "
        "values (1, '" +
        uf + "', '" + ncm + "', '0', 5, " + std::to_string(cfop) + ", '" + bonificado + "')");
  }

  std::string obs_;
  TResultadoCalculoItem resultado_;
};

TEST_F(ConfiguracaoTest, AOrdemDasTentativas) {
  struct Linha {
    const char *uf, *ncm;
    int cfop;
  };
  struct Caso {
    const char* nome;
    std::vector<Linha> linhas;
    int cfop;
  };
  const Caso casos[] = {
      {"the NCM in the client's state first",
       {{"TT", "22030000", 6}, {"PR", "", 2}, {"PR", "22030000", 1}},
       1},
      {"any NCM in the client's state before the NCM for every state",
       {{"TT", "", 4}, {"TT", "22030000", 3}, {"PR", "", 2}},
       2},
      {"the NCM for every state", {{"TT", "", 4}, {"TT", "22030000", 3}, {"SP", "", 9}}, 3},
      {"any NCM for every state", {{"TT", "", 4}, {"PR", "22021000", 8}}, 4},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql("delete from config_tributaria");
    for (const Linha& l : c.linhas) Configura(l.uf, l.ncm, l.cfop);
    EXPECT_EQ(Prepara(Item()).CFOP, c.cfop);
  }
}

// A product without NCM but with an EX: the row of that EX (empty NCM) is the first try and
// must beat the generic row of the same state, whatever the rows' order in the table.
TEST_F(ConfiguracaoTest, SemNcmOExDoItemVemAntesDaLinhaGenerica) {
  Sql("delete from config_tributaria");
  Sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, cfop) values "
      "(1, 'PR', '', '0', 5, 2), (1, 'PR', '', '3', 5, 1)");
  TItemConfiguracao item = Item();
  item.NCM = "";
  item.EX = "3";
  EXPECT_EQ(Prepara(item).CFOP, 1);
  item.EX = "0";
  EXPECT_EQ(Prepara(item).CFOP, 2);
}

TEST_F(ConfiguracaoTest, ItemBonificadoSoCasaComLinhaBonificada) {
  Sql("delete from config_tributaria");
  Configura("PR", "", 1, "N");
  Configura("TT", "", 2, "S");
  TItemConfiguracao bonus = Item();
  bonus.bonificacao = "S";
  const TDadosCalculoItem d = Prepara(bonus);
  EXPECT_EQ(d.CFOP, 2);
  EXPECT_TRUE(d.Bonificacao);
  EXPECT_EQ(Prepara(Item()).CFOP, 1);
  Sql("update config_tributaria set bonificado = '' where cfop = 1");
  EXPECT_EQ(Prepara(Item()).CFOP, 1);  // an empty flag counts as "N"
}

TEST_F(ConfiguracaoTest, ClienteEEstadoDoDestino) {
  Sql("insert into uf_destinatario (uf, perc) values ('PR', 2.5), ('SP', 2)");
  Sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, cfop) "
      "values (1, 'TT', '', '0', 5, 6102)");
  Sql("insert into cliente (codigo, fantasia, tipo, cidade) values (12, 'Sem Cidade', 1, 0)");

  TDadosCalculoItem d = Prepara(Item());
  EXPECT_EQ(d.UF, "PR");
  EXPECT_EQ(d.UFDestino, "PR");
  EXPECT_EQ(d.FisicaJuridica, "J");
  EXPECT_EQ(d.ConsumidorFinal, "N");
  EXPECT_EQ(d.TipoEmpresa, 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqFCPUFDest), 2.5);

  TItemConfiguracao pessoa = Item();
  pessoa.cliente = 11;
  d = Prepara(pessoa);
  EXPECT_EQ(d.UFDestino, "SP");
  EXPECT_EQ(d.FisicaJuridica, "F");
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqFCPUFDest), 2);

  // Without a state of its own the client takes the company's on a note of purpose 4 only.
  TItemConfiguracao semCidade = Item();
  semCidade.cliente = 12;
  EXPECT_EQ(Erro(semCidade), "UF não configurada no cliente 12 - Sem Cidade");
  semCidade.tipo = 4;
  EXPECT_EQ(Prepara(semCidade).UFDestino, "PR");

  TItemConfiguracao inexistente = Item();
  inexistente.cliente = 555;
  EXPECT_EQ(Erro(inexistente), "Cliente não encontrado: 555");
}

TEST_F(ConfiguracaoTest, ServicoPelaAliquotaDadaOuPelaDoMes) {
  Sql("update cliente set ir = 1.5, inss = 11, inss_retido = 'S' where codigo = 10");
  TItemConfiguracao servico = Item();
  servico.servico = "S";
  EXPECT_EQ(Erro(servico),
            "Alíquota de ISS não configurada para " + rtl::FormatDateTime("mm/yyyy", rtl::Date()));
  Sql("insert into tabela_aliquota_iss (empresa, data, aliquota) values (1, curdate(), 4)");
  TDadosCalculoItem d = Prepara(servico);
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqISS), 4);
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqIR), 1.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqINSS), 11);
  EXPECT_EQ(d.INSSRetido, "S");
  servico.AliqISS = 2;
  EXPECT_DOUBLE_EQ(static_cast<double>(Prepara(servico).AliqISS), 2);
}

TEST_F(ConfiguracaoTest, ConfiguracaoCalculadaEMensagemJuntada) {
  Sql("update config_tributaria set mensagem = 'ICMS normal'");
  obs_ = "Anterior";
  Prepara(Item(), true);
  EXPECT_EQ(obs_, "Anterior\rICMS normal");
  EXPECT_EQ(resultado_.CFOP, 5102);
  EXPECT_EQ(resultado_.CST_ICMS, "00");
  EXPECT_DOUBLE_EQ(static_cast<double>(resultado_.ValorICMS), 18);
  EXPECT_DOUBLE_EQ(static_cast<double>(resultado_.ValorPIS), 1.35);
}

TEST_F(ConfiguracaoTest, OsAjustesDoProprioItemNaoLeemAConfiguracao) {
  Sql("delete from config_tributaria");
  Sql("insert into items_nota (cod_nota, item, situa_tribut, icms, ipi, naosomaipibasecalculo, "
      "cst_ibs_cbs, aliqcbs) values (1, 4, '00', 12, 10, 'S', '000', 0.9)");
  db::TQuery item(&Conn());
  item.SetSQL("select * from items_nota");
  item.Open();
  TConfiguracaoTributaria c;
  const TDadosCalculoItem d = c.PreparaCalculoItem(&item, Item(), obs_, false, resultado_);
  EXPECT_EQ(d.item, 4);
  EXPECT_EQ(d.CFOP, 0);
  EXPECT_EQ(d.OrigemMercadoria, "");
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqICMS), 12);
  // "S" in this column of the item rows puts the IPI into the ICMS base.
  EXPECT_TRUE(d.SomaIPIBaseCalculo);
  EXPECT_EQ(d.CST_IBS_CBS, "000");
  EXPECT_DOUBLE_EQ(static_cast<double>(d.AliqCBS), 0.9);
}

TEST_F(ConfiguracaoTest, TributacaoPorGrupoFiscal) {
  Sql("insert into config_tributo_nota (empresa, grupofiscal, uf, cfop_cliente, cfop, icms, ipi, "
      "situa_tribut_icms, mensagem) values "
      "(1, 0, 'TT', 5, 6102, 7, 0, 0, 'geral'), (1, 1, 'TT', 5, 6101, 12, 0, 0, 'grupo'), "
      "(1, 0, 'PR', 5, 5102, 18, 5, 20, 'estado')");
  emission::TNotaFiscal nf(0, 0, "", "", 0);
  // Any group in the client's state comes before the product's group for every state.
  nf.CarregaTributacaoGrupoFiscal("10", "100", "", "N", "5", "1", "N", "N", 0, 1);
  EXPECT_EQ(nf.cfop, 5102);
  EXPECT_DOUBLE_EQ(nf.icms, 18);
  EXPECT_DOUBLE_EQ(nf.ipi, 5);
  EXPECT_EQ(nf.st_icms, 20);
  EXPECT_EQ(nf.obs_item, "\restado");
  // A client of another state: the product's group for every state.
  nf.CarregaTributacaoGrupoFiscal("11", "100", "", "N", "5", "1", "N", "N", 0, 1);
  EXPECT_EQ(nf.cfop, 6101);
  EXPECT_EQ(nf.obs_item, "\restado\rgrupo");

  const auto erro = [&nf](const std::string& cliente, const std::string& grupo,
                          const std::string& cfop) {
    try {
      nf.CarregaTributacaoGrupoFiscal(cliente, "100", "", "N", cfop, grupo, "N", "N", 0, 1);
    } catch (const emission::ENotaFiscal& e) {
      return e.Message;
    }
    return std::string("<none>");
  };
  // A client that does not exist reads as one without a state.
  EXPECT_EQ(erro("555", "1", "5"), "Atenção! UF não configurado no cliente 555 - !");
  EXPECT_EQ(erro("10", "", "5"), "Atenção! Grupo fiscal não configurado no produto 100!");
  // No row: an error naming the item, never the previous item's rates.
  EXPECT_EQ(erro("10", "1", "8"),
            "Configuração tributária não encontrada!\r\nGrupo fiscal: 1\r\nUF: PR\r\nProduto: 100");
}

}  // namespace

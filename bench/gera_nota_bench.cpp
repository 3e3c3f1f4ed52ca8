// GeraNota of a 100-item order against the private MariaDB (scripts/mariadb): header, items
// with the tax lookup and the engine, totals with the freight shared, one placeholder payment
// and the back-references, in one transaction. The figure is the time per item
// (manual time: one generation divided by its 100 items); scripts/bench holds its limit.
//
// Needs the QV_DB_* variables of `scripts/mariadb env`, as the db tests do; without them it
// is skipped with a message. The database is made from db/schema/ beside this file's source
// folder and dropped at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/dados.h"
#include "emission/nota_fiscal.h"
#include "platform/db/connection.h"
#include "platform/db/sql_script.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kItens = 100;

std::string Env(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

// A fresh database with the ERP schema and one order of kItens lines of different products,
// freight and an IPI rate, for a company outside Simples Nacional.
class TAmbiente {
 public:
  TAmbiente() {
    db::TConnection& erp = cad_.erp;
    erp.BeforeConnect = nullptr;
    erp.HostName = Env("QV_DB_HOST");
    erp.Port =
        static_cast<unsigned>(std::stoul(Env("QV_DB_PORT").empty() ? "3306" : Env("QV_DB_PORT")));
    erp.User = Env("QV_DB_USER");
    erp.Password = Env("QV_DB_PASSWORD");
    erp.Database = "";
    erp.Connect();
    nome_ = "qvbench_" + std::to_string(getpid());
    erp.ExecuteDirect("DROP DATABASE IF EXISTS `" + nome_ + "`");
    erp.ExecuteDirect("CREATE DATABASE `" + nome_ +
                      "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    erp.ExecuteDirect("USE `" + nome_ + "`");
    erp.Database = nome_;
    // __FILE__ is relative to the build folder, not to where the program runs.
    const std::string pasta = std::string(QV_SOURCE_DIR) + "/db/schema";
    for (const std::string& arquivo : rtl::FindFiles(pasta, "*.sql")) {
      db::TSqlScript script(&erp);
      script.Script().SetText(rtl::ReadFileBytes(arquivo));
      script.Execute();
    }

    const auto sql = [&erp](const std::string& s) { erp.ExecuteDirect(s); };
    sql("insert into parametros (empresa, uf, condicao, duplicata, tipoempresa, serienota3) "
        "values (1, 'PR', 1, 6, 3, 1)");
    sql("insert into cidade (codigo, nome, uf) values (1, 'Curitiba', 'PR')");
    sql("insert into cliente (codigo, razao, tipo, cnpj, ins_estadual, cidade) values "
        "(10, 'Cliente', 0, '11222333000181', '9012345678', 1)");
    sql("insert into grupofiscal (codigo, ncm, ex) values (1, '22030000', '0')");
    sql("insert into naturezanota (codigo, cfop, padrao, consumidor) values (5, 5102, 1, 'N')");
    sql("insert into tipomovimento (codigo, natureza) values (1, 5)");
    sql("insert into mensagens (msg_nota) values ('Crédito de ICMS de %ICMS: R$VALOR')");
    sql("insert into config_tributaria (empresa, uf, ncm, ex, naturezanota, cfop, "
        "situa_tribut_icms, icms, situa_tribut_ipi, ipi, situa_tribut_pis, pis, "
        "situa_tribut_cofins, cofins, situa_tribut_ibs_cbs, cclass_trib, ibs_uf, cbs) "
        "values (1, 'PR', '', '0', 5, 5102, '00', 18, '50', 5, '01', 1.65, '01', 7.6, '000', "
        "'000001', 0.1, 0.9)");
    double soma = 0;
    for (int i = 1; i <= kItens; ++i) {
      const double valor = 10 + i * 0.37;
      const std::string p = std::to_string(1000 + i);
      sql("insert into produto (codigo, nome, grupofiscal, natur_saida, peso_bruto, peso_liq) "
          "values (" +
          p + ", 'Produto " + p + "', 1, 5, 0.5, 0.4)");
      sql("insert into items_pedido (pedido, item, data, produto, quantidade, valor, total, "
          "totalbruto, ipi) values (1, " +
          std::to_string(i) + ", curdate(), " + p + ", 2, " + std::to_string(valor) + ", " +
          std::to_string(2 * valor) + ", " + std::to_string(2 * valor) + ", 5)");
      soma += 2 * valor;
    }
    sql("insert into pedido (codigo, empresa, cliente, tipomovimento, nota, condicao, "
        "forma_pagto, soma, totalproduto, frete) values (1, 1, 10, 1, 2, 1, 6, " +
        std::to_string(soma + 25) + ", " + std::to_string(soma) + ", 25)");
    sql("insert into parcelas_pedido (pedido, parcela, vencimento, valor) values "
        "(1, 1, curdate() + interval 30 day, " +
        std::to_string(soma + 25) + ")");
    cad_._empresa = 1;
    cad_._usuario = 1;
  }
  ~TAmbiente() {
    try {
      cad_.erp.ExecuteDirect("DROP DATABASE IF EXISTS `" + nome_ + "`");
    } catch (const db::EDatabaseError&) {
      // The private server drops nothing else; a leftover qvbench_ database is harmless.
    }
  }

 private:
  common::TCad cad_;
  std::string nome_;
};

void BM_GeraNotaPorItem(benchmark::State& state) {
  if (Env("QV_DB_HOST").empty()) {
    state.SkipWithError(
        "QV_DB_HOST is not set: run scripts/mariadb start and "
        "eval \"$(scripts/mariadb env)\"");
    return;
  }
  static const auto ambiente = std::make_unique<TAmbiente>();
  emission::TNotaFiscal nf(0, 0, "", "", 0);
  std::string msg;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    const int codigo =
        nf.GeraNota("PEDIDO", "1", "", msg, false, false, false, false, false, false);
    const std::chrono::duration<double> tempo = std::chrono::steady_clock::now() - inicio;
    if (codigo <= 0) {
      state.SkipWithError(("GeraNota failed: " + msg).c_str());
      break;
    }
    state.SetIterationTime(tempo.count() / kItens);
  }
  state.SetItemsProcessed(state.iterations() * kItens);
}
BENCHMARK(BM_GeraNotaPorItem)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

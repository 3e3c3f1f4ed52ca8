// The transport tick of the monitor over 100 companies whose GNRE, CIOT and CT-e queues are
// empty, with the three transport switches on. The figure that has a limit is the counter
// sql_por_empresa: the monitor's own requests to the database in the tick, per company
// (bench_monitor.h); scripts/bench holds it to 10. The time is shown for reference only.
//
// Needs the QV_DB_* variables of `scripts/mariadb env`; without them it is skipped with a
// message. The database is made from db/schema/ and dropped at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/tarefas_transporte.h"
#include "app/tela_quorvantix.h"
#include "bench/bench_monitor.h"
#include "common/dados.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_script.h"
#include "platform/rtl/files.h"

namespace {

constexpr int kEmpresas = 100;

using qvbench::Env;

class TAmbiente {
public:
  TAmbiente() {
    db::TConnection& erp = cad_.erp;
    nome_ = qvbench::CriaBanco(erp, "qvbench_transporte_", QV_SOURCE_DIR);
    for (int e = 1; e <= kEmpresas; ++e) {
      const std::string n = std::to_string(e);
      erp.ExecuteDirect("insert into parametros (empresa, cnpj, fantasia, uf) values (" + n +
                        ", '1234567800" + std::to_string(1000 + e) + "', 'Empresa " + n + "', 'SP')");
      erp.ExecuteDirect("insert into parametros_nota (empresa, certificado, vencimento_cerficado)"
                        " values (" + n + ", 'pfx', '2099-12-31')");
    }
    // Other companies' rows and finished ones: the queues of the measured companies are empty.
    erp.ExecuteDirect("insert into gnre (empresa, status) values (999, 'A'), (1, 'X')");
    erp.ExecuteDirect("insert into cte_emissao (empresa, status) values (999, 'A'), (1, 'X')");
    erp.ExecuteDirect("insert into ciot (empresa, status) values (999, 'A'), (1, 'E')");

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->SetTarefas(std::make_unique<monitor::TTarefasTransporte>());
    form_->ckCte.SetChecked(true);
    form_->ckGnre.SetChecked(true);
    form_->ckCiot.SetChecked(true);
  }
  ~TAmbiente() {
    form_.reset();
    try {
      cad_.erp.Connect();
      cad_.erp.ExecuteDirect("DROP DATABASE IF EXISTS `" + nome_ + "`");
    } catch (...) {
      // The server may be gone at exit; the database is a scratch one.
    }
  }

  // One transport tick; the monitor's requests in it.
  qvbench::TPedidos Tick() {
    form_->Timer.SetEnabled(true);
    return qvbench::ContaPedidos(cad_.erp,
                                 [this] { form_->Evento([this] { form_->TimerTransporteTimer(); }); });
  }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }

private:
  common::TCad cad_;
  std::string nome_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
};

void BM_TickTransporte100EmpresasFilasVazias(benchmark::State& state) {
  if (Env("QV_DB_HOST").empty()) {
    state.SkipWithError("QV_DB_HOST is missing: run scripts/bench");
    return;
  }
  TAmbiente ambiente;
  // The first tick prepares the statements that the next ones run.
  ambiente.Tick();
  qvbench::TPedidos pedidos;
  for (auto _ : state) pedidos = ambiente.Tick();
  const std::string log = ambiente.Log();
  if (log.find("Erro") != std::string::npos) {
    state.SkipWithError(("the tick logged an error: " + log.substr(log.find("Erro"), 300)).c_str());
    return;
  }
  qvbench::Relata(state, "sql_por_empresa", pedidos, kEmpresas);
}
BENCHMARK(BM_TickTransporte100EmpresasFilasVazias)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

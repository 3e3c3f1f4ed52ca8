// One main cycle of the monitor over 100 companies whose incoming queues are empty, with the
// program's duties installed (TTarefasQuorvantix), the incoming-notes switches on
// (CONSULTASEFAZ, IMPORTANOTAAUTO), the accountant portal on (NOTACONTADOR) and the hourly
// gate open: per company the awareness manifestation, the distribution query (the local tax
// authority answers 137), the download and the automatic import, each finding nothing to do,
// and the note totals reported to the local maker service; after the companies, the portal
// finds no document and no tag to send. The
// figures that have a limit are the counters of the monitor's own requests to the database
// per company (bench_monitor.h): sql_por_empresa for a cycle that finds the session of the
// cycle before it, sql_primeiro_ciclo for the first cycle, which connects and prepares its
// statements; scripts/bench holds both to 10. The time of the second cycle is shown for
// reference only: it is mostly the TLS exchange with the local authority.
//
// Needs the QV_DB_* variables of `scripts/mariadb env` and the official schemas; without
// them it is skipped with a message. The database is made from db/schema/ and dropped at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_quorvantix.h"
#include "app/tela_quorvantix.h"
#include "bench/bench_monitor.h"
#include "common/dados.h"
#include "common/settings.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_script.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/peers/maker_peer.h"
#include "tests/peers/peers.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kEmpresas = 100;

using qvbench::Conecta;
using qvbench::Env;

class TAmbiente {
public:
  TAmbiente() {
    db::TConnection& erp = cad_.erp;
    nome_ = qvbench::CriaBanco(erp, "qvbench_ciclo_", QV_SOURCE_DIR);
    Conecta(medidor_, nome_);

    peer_ = std::make_unique<qvtest::TSefazPeer>();
    // The maker's service records every company's note totals.
    maker_ = std::make_unique<qvtest::TMakerPeer>();
    maker_->ReplyJson("/v1/gravaDadosNota.php", R"({"status":1,"msg":"","dados":{"codigo":1}})");
    maker_->UseForSettings();
    ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", "0123456789abcdef0123456789abcdef", 1);
    const std::string pasta = tmp_.Path() + "/";
    rtl::ForceDirectories(pasta + "Schemas/NFe");
    for (const char* pacote : {"4.00-PL_010d", "distdfe-1.01", "evento-manifestacao-1.00"})
      for (const std::string& a : rtl::FindFiles(qvtest::SchemasDir() + "/nfe/" + pacote, "*.xsd"))
        qvtest::WriteFile(pasta + "Schemas/NFe/" + rtl::ExtractFileName(a), qvtest::ReadFile(a));
    qvtest::WriteFile(pasta + "RUViNFeServicos.ini", peer_->ServicosIni());
    {
      rtl::TMemIniFile ini(pasta + "ERP.INI");
      ini.WriteString("WebService", "Ambiente", "1");
      ini.WriteString("Certificado", "SSLLib", "1");
      ini.WriteString("Certificado", "CryptLib", "1");
      ini.WriteString("Certificado", "HttpLib", "3");
      ini.WriteString("Certificado", "XmlSignLib", "4");
      ini.UpdateFile();
    }
    qvtest::WriteFile(pasta + "q.conf", "[sefaz]\nca_arquivo=" + qvtest::PkiFile("ca.pem") + "\n");
    common::Settings().Load(pasta + "q.conf");

    const std::string pfx = qvtest::ReadFile(qvtest::PkiFile("client.pfx"));
    db::TQuery q(&erp);
    for (int e = 1; e <= kEmpresas; ++e) {
      // A CNPJ of its own per company (check digits are not the point here).
      const std::string cnpj = "1234567800" + std::to_string(1000 + e);
      erp.ExecuteDirect("insert into parametros (empresa, cnpj, uf) values (" + std::to_string(e) +
                        ", '" + cnpj + "', 'SP')");
      q.SetSQL(
          "insert into parametros_nota (empresa, certificado, senha_certificado,"
          " vencimento_cerficado) values (:e, :pfx, :senha, '2099-12-31')");
      q.ParamByName("e").SetAsInteger(e);
      q.ParamByName("pfx").SetAsBlob(pfx);
      q.ParamByName("senha").SetAsString(qvtest::kPkiPassword);
      q.ExecSQL();
      peer_->SetDistribution(cnpj, {});
    }

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    auto tarefas = std::make_unique<monitor::TTarefasQuorvantix>();
    tarefas->PastaPrograma = pasta;
    tarefas->PausaNotasRecebidas = [](int) {};
    form_->SetTarefas(std::move(tarefas));
    form_->ckdownloadxml.SetChecked(true);
    form_->ckImportaNotaAuto.SetChecked(true);
    form_->ckcontador.SetChecked(true);
  }
  ~TAmbiente() {
    form_.reset();
    peer_.reset();
    maker_.reset();
    ::unsetenv("QUORVANTIX_SERVICOS_API_CHAVE");
    try {
      cad_.erp.Connect();
      cad_.erp.ExecuteDirect("DROP DATABASE IF EXISTS `" + nome_ + "`");
    } catch (...) {
      // The server may be gone at exit; the database is a scratch one.
    }
  }

  // One cycle with the hourly gate open; the monitor's requests in it.
  qvbench::TPedidos Ciclo() {
    medidor_.ExecuteDirect("update parametros_nota set hora_sefaz = subtime(current_time, '02:00:00')");
    return qvbench::ContaPedidos(cad_.erp, [this] { form_->Evento([this] { form_->TimerTimer(); }); });
  }
  // The monitor's connection as a new program has it: not connected yet.
  void Desconecta() { cad_.erp.Disconnect(); }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }
  std::size_t TotaisGravados() const { return maker_->RequestsTo("/v1/gravaDadosNota.php").size(); }

private:
  common::TCad cad_;
  db::TConnection medidor_;
  qvtest::TTempDir tmp_;
  std::string nome_;
  std::unique_ptr<qvtest::TSefazPeer> peer_;
  std::unique_ptr<qvtest::TMakerPeer> maker_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
};

void BM_CicloPrincipal100EmpresasFilasVazias(benchmark::State& state) {
  if (Env("QV_DB_HOST").empty() || qvtest::SchemasDir().empty()) {
    state.SkipWithError("QV_DB_HOST or the official schemas are missing: run scripts/bench");
    return;
  }
  TAmbiente ambiente;
  ambiente.Desconecta();
  const qvbench::TPedidos primeiro = ambiente.Ciclo();
  qvbench::TPedidos pedidos;
  for (auto _ : state) pedidos = ambiente.Ciclo();
  const std::string log = ambiente.Log();
  if (log.find("Erro") != std::string::npos) {
    state.SkipWithError(("the cycle logged an error: " + log.substr(log.find("Erro"), 300)).c_str());
    return;
  }
  if (ambiente.TotaisGravados() != static_cast<std::size_t>(2 * kEmpresas) ||
      log.find("Falha") != std::string::npos) {
    state.SkipWithError("the note totals did not reach the maker's service for every company");
    return;
  }
  if (pedidos.Sessao < 0) {
    state.SkipWithError("the second cycle did not keep the session of the first");
    return;
  }
  if (qvbench::Relata(state, "sql_primeiro_ciclo", primeiro, kEmpresas))
    qvbench::Relata(state, "sql_por_empresa", pedidos, kEmpresas);
}
BENCHMARK(BM_CicloPrincipal100EmpresasFilasVazias)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

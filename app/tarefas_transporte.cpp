#include "app/tarefas_transporte.h"

#include <exception>

#include "app/tarefas_transporte_internal.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "fiscal/cte/cte.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/print/gnre_guia_rl.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace monitor {

using transporte::kEmpresa;
using transporte::Seleciona;

TTarefasTransporte::TTarefasTransporte()
    : gnre_(std::make_unique<gnre::TRUViGNRE>()),
      guia_(std::make_unique<gnre::TRUViGNREGuiaRL>()),
      cte_(std::make_unique<cte::TRUViCTe>()) {
  gnre_->SetGNREGuia(guia_.get());
}

TTarefasTransporte::~TTarefasTransporte() {
  if (gnre_) gnre_->SetGNREGuia(nullptr);
}

void TTarefasTransporte::Log(TForm_TelaQuorvantix& form, const std::string& texto) {
  form.Log(texto);
}

void TTarefasTransporte::SelecionaEmpresa(const db::TQuery& empresas) {
  empresaAtual_ = empresas.FieldByName("empresa").AsInteger();
  common::Cad()._empresa = empresaAtual_;
  empresa_ = std::make_unique<db::TQuery>();
  empresa_->SetConnection(&common::Cad().erp);
  empresa_->SetSQL("select * from parametros where codigo = :codigo");
  empresa_->ParamByName("codigo").SetAsInteger(empresas.FieldByName("codigo").AsInteger());
  // Read when a set-up or a CT-e needs it: an empty queue costs no round trip.
  nota_.reset();
}

// --- The transport tick ----------------------------------------------------------------------

bool TTarefasTransporte::CicloTransporte(TForm_TelaQuorvantix& form) {
  ui::TMemo& memo = form.MemoDados;
  auto linha = [&](const std::string& texto) { memo.Add("[" + transporte::Carimbo() + "] " + texto); };
  linha("=== INICIO CICLO TRANSPORTE ===");
  try {
    db::TQuery& empresas = form.parametros3;
    empresas.Close();
    empresas.Open();
    for (empresas.First(); !empresas.Eof(); empresas.Next()) {
      SelecionaEmpresa(empresas);
      const int empresa = empresaAtual_;
      linha("Empresa: " + std::to_string(empresa) + " - " +
            empresas.FieldByName("fantasia").AsString());
      // One round trip tells which switched-on queues hold anything for the company; the
      // steps of an empty queue would each find nothing.
      std::string sql = "SELECT ";
      sql += std::string(form.ckGnre.Checked()
                             ? "EXISTS(SELECT 1 FROM gnre WHERE empresa = :empresa AND "
                               "status IN ('A','E','C'))"
                             : "0") + " AS g, ";
      sql += std::string(form.ckCiot.Checked()
                             ? "EXISTS(SELECT 1 FROM ciot WHERE empresa = :empresa AND "
                               "status IN ('A','T','C'))"
                             : "0") + " AS i, ";
      sql += std::string(form.ckCte.Checked()
                             ? "EXISTS(SELECT 1 FROM cte_emissao WHERE empresa = :empresa AND "
                               "status IN ('A','E','C'))"
                             : "0") + " AS c";
      bool temGnre = false, temCiot = false, temCte = false;
      if (form.ckGnre.Checked() || form.ckCiot.Checked() || form.ckCte.Checked()) {
        const auto q = Seleciona(sql, empresa);
        temGnre = q->FieldByName("g").AsInteger() != 0;
        temCiot = q->FieldByName("i").AsInteger() != 0;
        temCte = q->FieldByName("c").AsInteger() != 0;
      }
      auto passo = [&](ui::TCheckBoxModel& ck, bool tem, const char* processando,
                       const char* legenda, const char* erro, auto&& envia, auto&& consulta,
                       auto&& cancela) {
        if (!ck.Checked()) return;
        linha(processando);
        try {
          if (tem) {
            envia();
            consulta();
            cancela();
          } else {
            envia();  // logs its "nothing to send" line without a query
          }
          ck.SetCaption(std::string(legenda) + rtl::FormatDateTime("hh:nn:ss", rtl::Now()));
        } catch (const std::exception& e) {
          linha(std::string(erro) + e.what());
        }
      };
      passo(form.ckGnre, temGnre, "Processando GNRE...", "GNRE (a cada 2min) ", "Erro GNRE: ",
            [&] {
              if (temGnre) EnviaFilaGNRE(form, empresa);
              else Log(form, "Nenhuma GNRE(s) para enviar.");
            },
            [&] { ConsultaFilaGNRE(form, empresa); }, [&] { CancelaFilaGNRE(form, empresa); });
      passo(form.ckCiot, temCiot, "Processando CIOT...", "CIOT (a cada 2min) ", "Erro CIOT: ",
            [&] { if (temCiot) EnviaFilaCIOT(form, empresa); },
            [&] { ConsultaFilaCIOT(form, empresa); }, [&] { CancelaFilaCIOT(form, empresa); });
      passo(form.ckCte, temCte, "Processando CT-e...", "CT-e (a cada 2min) ", "Erro CT-e: ",
            [&] { if (temCte) EnviaFilaCTe(form, empresa); },
            [&] { ConsultaFilaCTe(form, empresa); }, [&] { CancelaFilaCTe(form, empresa); });
    }
  } catch (const std::exception& e) {
    linha(std::string("Erro processamento empresa: ") + e.what());
  }
  linha("=== FIM CICLO TRANSPORTE ===");
  return true;
}

const db::TQuery& TTarefasTransporte::NotaEmpresa() {
  if (!nota_) {
    nota_ = std::make_unique<db::TQuery>();
    nota_->SetConnection(&common::Cad().erp);
    nota_->SetSQL("select * from parametros_nota where empresa = :empresa");
    nota_->ParamByName("empresa").SetAsInteger(empresaAtual_);
    nota_->Open();
  }
  return *nota_;
}

// --- CIOT: the rows are counted; the operation itself is the ERP's -----------------------------

void TTarefasTransporte::EnviaFilaCIOT(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT c.* FROM ciot c WHERE c.status = 'A' AND "
                                       "(CASE WHEN :empresa = 0 THEN TRUE ELSE c.empresa = :empresa END) LIMIT 5"),
                           empresa);
  if (!q->IsEmpty())
    Log(form, "CIOT: Encontrados " + std::to_string(q->RecordCount()) +
                  " registros (stub ativo - implementacao futura)");
}

void TTarefasTransporte::ConsultaFilaCIOT(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM ciot WHERE status = 'T' AND ") + kEmpresa +
                               " LIMIT 10",
                           empresa);
  if (!q->IsEmpty())
    Log(form, "CIOT: Consultando " + std::to_string(q->RecordCount()) + " registros (stub)");
}

void TTarefasTransporte::CancelaFilaCIOT(TForm_TelaQuorvantix& form, int empresa) {
  const auto q = Seleciona(std::string("SELECT * FROM ciot WHERE status = 'C' AND ") + kEmpresa +
                               " LIMIT 10",
                           empresa);
  if (!q->IsEmpty())
    Log(form, "CIOT: Cancelando " + std::to_string(q->RecordCount()) + " registros (stub)");
}

}  // namespace monitor

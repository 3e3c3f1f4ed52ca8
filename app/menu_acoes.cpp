// The monitor window's action menu: its 17 entries, and the handlers of the entries that run
// the monitor's own duties (the incoming-notes ones are in tela_quorvantix_notas.cpp).
#include <exception>

#include "app/duties.h"
#include "app/tarefas_quorvantix.h"
#include "app/tarefas_tabelas.h"
#include "app/tarefas_transporte.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "platform/db/connection.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

std::string CarimboMenuAcoes() { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()); }

void BalaoMenuAcoes(const std::string& titulo, const std::string& texto) {
  ui::Ui().Notify(titulo, texto, ui::nkError, 600000);
}

// A duty whose module has not landed refuses instead of doing nothing.
void Exige(bool rodou, const std::string& dever) {
  if (!rodou) throw rtl::Exception(dever + " não disponível nesta versão do monitor");
}

TTarefasTransporte& Transporte(TTarefasMonitor& tarefas) {
  auto* t = dynamic_cast<TTarefasTransporte*>(&tarefas);
  if (!t) throw rtl::Exception("Filas de transporte não disponíveis nesta versão do monitor");
  return *t;
}

}  // namespace

std::vector<TForm_TelaQuorvantix::TAcaoMenu> TForm_TelaQuorvantix::MenuAcoes() {
  auto h = [this](void (TForm_TelaQuorvantix::*handler)()) {
    return [this, handler] { Evento([this, handler] { (this->*handler)(); }); };
  };
  return {
      {"NF - Disparar Consulta NSU ", h(&TForm_TelaQuorvantix::NFDispararConsultaNSU1Click)},
      {"NF - Disparar Manifesto", h(&TForm_TelaQuorvantix::NFDispararManifesto1Click)},
      {"NF - Disparar Download", h(&TForm_TelaQuorvantix::NFDispararDownload1Click)},
      {"NF - Verifica XML", h(&TForm_TelaQuorvantix::NFVerificaXML1Click)},
      {"Notas Importadas", h(&TForm_TelaQuorvantix::NotasImportadas1Click)},
      {"Importa Nota de Entrada (avulso)", h(&TForm_TelaQuorvantix::ImportaNotaEntrada1Click)},
      {"Dispara NF Contingência", h(&TForm_TelaQuorvantix::DisparaNFContingncia1Click), true},
      {"Dispara Geração NFSe", h(&TForm_TelaQuorvantix::DisparaGeraoNFSe1Click)},
      {"Dispara Consulta NFSe", h(&TForm_TelaQuorvantix::DisparaConsultaNFSe1Click)},
      {"Dispara DFe Contador", h(&TForm_TelaQuorvantix::DisparaDFeContador1Click)},
      {"Dispara Consulta Boletos", h(&TForm_TelaQuorvantix::DisparaConsultaBoletos1Click)},
      {"Dispara Mensagem Whatsapp", h(&TForm_TelaQuorvantix::Timer1Timer)},
      {"Atualiza NCM", h(&TForm_TelaQuorvantix::AtualizaNCM1Click)},
      {"CT-e - Disparar CTe", h(&TForm_TelaQuorvantix::DisparaCTe1Click), true},
      {"CIOT - Disparar CIOT", h(&TForm_TelaQuorvantix::DisparaCIOT1Click)},
      {"GNRE - Disparar GNRE", h(&TForm_TelaQuorvantix::DisparaGNRE1Click)},
      {"Dispara TAG contador", h(&TForm_TelaQuorvantix::DisparaTAGcontador1Click), true},
  };
}

bool TForm_TelaQuorvantix::ExecutaAcao(const std::string& caption) {
  for (const TAcaoMenu& a : MenuAcoes())
    if (a.Caption == caption) {
      a.Executa();
      return true;
    }
  return false;
}

// --- Commands that hold only the main timer --------------------------------------------------

namespace {

// The main cycle leaves the database disconnected between its ticks. (Named apart from the
// window's Conecta, the start-up's log-in, which a handler would otherwise call.)
void ReconectaBanco() {
  db::TConnection& erp = common::Cad().erp;
  if (!erp.Connected()) erp.Connect();
}

}  // namespace

void TForm_TelaQuorvantix::DisparaNFContingncia1Click() {
  Timer.SetEnabled(false);
  _pausa = false;
  try {
    ReconectaBanco();
    parametros.Close();
    parametros.Open();
    for (parametros.First(); !parametros.Eof(); parametros.Next()) {
      try {
        common::Cad()._empresa = parametros.FieldByName("empresa").AsInteger();
        parametros_nota.Close();
        parametros_nota.Open();
        Exige(tarefas_->EnviaNotasContingencia(*this), "Reenvio de contingência");
        Exige(tarefas_->EnviaTotalizadoresNota(*this), "Envio dos totalizadores de nota");
      } catch (const std::exception& e) {
        BalaoMenuAcoes("ERRO...", e.what());
      }
    }
  } catch (const std::exception& e) {
    BalaoMenuAcoes("ERRO...", e.what());
  }
  ckcontingencia.SetCaption("Contingência " + CarimboMenuAcoes());
  Timer.SetEnabled(true);
}

void TForm_TelaQuorvantix::DisparaConsultaNFSe1Click() {
  Timer.SetEnabled(false);
  _pausa = false;
  try {
    ReconectaBanco();
    if (!parametros.Active()) parametros.Open();
    Exige(tarefas_->VerificarNFSeAssincrono(*this), "Consulta de NFS-e assíncrona");
  } catch (const std::exception& e) {
    BalaoMenuAcoes("ERRO...", e.what());
    Log(std::string("ERRO ao consultar NFSe: ") + e.what());
  }
  cknfse.SetCaption("NFS-e Assincrono " + CarimboMenuAcoes());
  Timer.SetEnabled(true);
}

void TForm_TelaQuorvantix::DisparaDFeContador1Click() {
  Timer.SetEnabled(false);
  _pausa = false;
  ckcontador.SetCaption("Notas contador " + CarimboMenuAcoes());
  try {
    ReconectaBanco();
    Exige(tarefas_->EnviaDocumentosContador(*this), "Envio de documentos ao contador");
  } catch (const std::exception& e) {
    BalaoMenuAcoes("ERRO...", e.what());
    Log(std::string("ERRO ao enviar nota contador: ") + e.what());
  }
  ckcontador.SetCaption("Notas contador " + CarimboMenuAcoes());
  Timer.SetEnabled(true);
}

// --- Commands over every company that hold the three timers ----------------------------------

void TForm_TelaQuorvantix::DisparaGeraoNFSe1Click() {
  Log("Disparando envio manual de NFSe (todas as empresas)...");
  TimerTransporte.SetEnabled(false);
  Timer.SetEnabled(false);
  Timer1.SetEnabled(false);
  try {
    ReconectaBanco();
    parametros.Close();
    parametros.Open();
    for (parametros.First(); !parametros.Eof(); parametros.Next()) {
      const int empresa = parametros.FieldByName("empresa").AsInteger();
      try {
        if (common::LeParametrizacao("EMITE_NOTA_AUTOMATICO", empresa) != "S") continue;
        Log("Processando NFSe - Empresa: " + std::to_string(empresa) + " - " +
            parametros.FieldByName("fantasia").AsString());
        Exige(tarefas_->GeraNFSeAutomatica(*this, empresa), "Geração de NFS-e");
        ckgeranotaservico.SetCaption("Gerar e enviar NFS-e " + CarimboMenuAcoes());
      } catch (const std::exception& e) {
        MemoDados.Add("[" + CarimboMenuAcoes() + "] Erro ao enviar NFSe: " + e.what());
      }
    }
    Log("Envio manual de NFSe concluído.");
  } catch (const std::exception& e) {
    MemoDados.Add("[" + CarimboMenuAcoes() + "] Erro ao enviar NFSe: " + e.what());
  }
  RearmaTimers();
}

namespace {

struct TTextosFila {
  const char* inicio;
  const char* processando;
  const char* erroEmpresa;
  const char* fim;
  const char* erroComando;
  const char* titulo;
};

}  // namespace

// The frame of the CT-e, CIOT and GNRE commands: `fila` runs the queue's three steps for one
// company, whatever the switches say.
static void DisparaFila(TForm_TelaQuorvantix& form, TTarefasMonitor& tarefas,
                        const TTextosFila& t,
                        void (*fila)(TTarefasTransporte&, TForm_TelaQuorvantix&, int)) {
  form.Log(t.inicio);
  form.TimerTransporte.SetEnabled(false);
  form.Timer.SetEnabled(false);
  form.Timer1.SetEnabled(false);
  try {
    TTarefasTransporte& transporte = Transporte(tarefas);
    ReconectaBanco();
    form.parametros.Close();
    form.parametros.Open();
    for (form.parametros.First(); !form.parametros.Eof(); form.parametros.Next()) {
      const int empresa = form.parametros.FieldByName("empresa").AsInteger();
      try {
        transporte.SelecionaEmpresa(form.parametros);
        form.parametros_nota.Close();
        form.parametros_nota.Open();
        form.Log(t.processando + std::to_string(empresa) + " - " +
                 form.parametros.FieldByName("fantasia").AsString());
        fila(transporte, form, empresa);
      } catch (const std::exception& e) {
        form.Log(t.erroEmpresa + std::to_string(empresa) + ": " + e.what());
      }
    }
    form.Log(t.fim);
  } catch (const std::exception& e) {
    form.Log(t.erroComando + std::string(e.what()));
    BalaoMenuAcoes(t.titulo, e.what());
  }
  form.RearmaTimers();
}

void TForm_TelaQuorvantix::DisparaCTe1Click() {
  DisparaFila(*this, *tarefas_,
              {"Disparando envio manual de CT-e (todas as empresas)...", "Processando CT-e - Empresa: ",
               "Erro CT-e empresa ", "Envio manual de CT-e concluído.", "Erro ao disparar CT-e: ",
               "ERRO CT-e"},
              [](TTarefasTransporte& t, TForm_TelaQuorvantix& f, int e) {
                t.EnviaFilaCTe(f, e);
                t.ConsultaFilaCTe(f, e);
                t.CancelaFilaCTe(f, e);
              });
}

void TForm_TelaQuorvantix::DisparaCIOT1Click() {
  DisparaFila(*this, *tarefas_,
              {"Disparando envio manual de CIOT (todas as empresas)...", "Processando CIOT - Empresa: ",
               "Erro CIOT empresa ", "Envio manual de CIOT concluído.", "Erro ao disparar CIOT: ",
               "ERRO CIOT"},
              [](TTarefasTransporte& t, TForm_TelaQuorvantix& f, int e) {
                t.EnviaFilaCIOT(f, e);
                t.ConsultaFilaCIOT(f, e);
                t.CancelaFilaCIOT(f, e);
              });
}

void TForm_TelaQuorvantix::DisparaGNRE1Click() {
  DisparaFila(*this, *tarefas_,
              {"Disparando envio manual de GNRE (todas as empresas)...", "Processando GNRE - Empresa: ",
               "Erro GNRE empresa ", "Envio manual de GNRE concluído.", "Erro ao disparar GNRE: ",
               "ERRO GNRE"},
              [](TTarefasTransporte& t, TForm_TelaQuorvantix& f, int e) {
                t.EnviaFilaGNRE(f, e);
                t.ConsultaFilaGNRE(f, e);
                t.CancelaFilaGNRE(f, e);
              });
}

// --- One duty, no timer ----------------------------------------------------------------------

void TForm_TelaQuorvantix::DisparaConsultaBoletos1Click() {
  ReconectaBanco();
  Exige(tarefas_->ProcessaBoletos(*this), "Consulta de boletos");
}

void TForm_TelaQuorvantix::AtualizaNCM1Click() {
  auto* tarefas = dynamic_cast<TTarefasQuorvantix*>(tarefas_.get());
  if (!tarefas) throw rtl::Exception("Atualização de NCM não disponível nesta versão do monitor");
  Timer.SetEnabled(false);
  try {
    ReconectaBanco();
    if (tarefas->Tabelas().AtualizaGruposFiscais(*this))
      MostraNotificacao("NCM atualizado com sucesso!", "ATUALIZAÇÃO NCM");
    else
      MostraNotificacao("Webservice nao retornou nenhum NCM. Atualizacao cancelada (grupofiscal "
                        "nao foi alterado).",
                        "ATUALIZACAO NCM");
  } catch (...) {
    Timer.SetEnabled(true);
    throw;
  }
  ckibpt.SetCaption("IBPT / NCM " + CarimboMenuAcoes());
  Timer.SetEnabled(true);
}

void TForm_TelaQuorvantix::DisparaTAGcontador1Click() {
  ReconectaBanco();
  Exige(tarefas_->EnviaTagsContador(*this), "Envio de TAGs ao contador");
}

}  // namespace monitor

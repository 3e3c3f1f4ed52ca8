// TForm_TelaQuorvantix: the monitor window as models, without a toolkit. It owns the three
// timers that drive every duty, the on-screen log MemoDados, the configuration tab's models
// (section MONITOR of ERP.INI), the tray icon's and the window's visibility, the company
// datasets on Cad().erp and the handlers that the Qt view (app/qt/) and the headless program
// call. One window per process, created after TCad; main thread only. The three ticks never
// overlap: a tick that arrives while another is in progress returns at once, and the
// WhatsApp and transport ticks also do nothing while the main timer is off. A tick that
// finds the database out keeps its timer, so every duty resumes at its first tick after the
// database returns.
//
// Handlers let exceptions out, as the original's event handlers; Evento runs one as the
// application's event loop does, so that a failure becomes the log line "] Erro: ".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/atualiza_versao.h"
#include "common/rede.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/view_models.h"
#include "platform/ui/timer.h"

namespace emission {
class TForm_importadornotas;
}

namespace nfe {
class TRUViNFe;
}
namespace ciot {
class TRUViCIOT;
}

namespace monitor {

class TTarefasMonitor;

// The WhatsApp dispatch of one company, as the tick calls it: the code, CNPJ, trade name,
// telephone and messaging instance of its parametros row; returns "200", "100" or the
// webhook's reply.
using TDisparoWhatsapp =
    std::function<std::string(int empresa, const std::string& cnpj, const std::string& fantasia,
                              const std::string& fone, const std::string& instancia)>;

class TForm_TelaQuorvantix {
public:
  // Needs Cad(). Prepares the datasets, the design-time texts and the timers (all disabled,
  // intervals 600000, 120000 and 120000 ms, each tick run through Evento); connects nothing.
  TForm_TelaQuorvantix();
  ~TForm_TelaQuorvantix();
  TForm_TelaQuorvantix(const TForm_TelaQuorvantix&) = delete;
  TForm_TelaQuorvantix& operator=(const TForm_TelaQuorvantix&) = delete;

  // --- Where the start-up reads (the program's defaults; tests point them elsewhere) ---
  std::string ArquivoIni;  // "ERP.INI" of the process's current directory
  std::string PastaCFG;    // the maker's connection files: the program's folder

  // --- Tab "Monitor" ---
  ui::TMemo MemoDados;
  ui::TLabel horadisparo;  // "00:00:00", then the main cycle's status line
  ui::TLabel lversao;      // "Versão " + the program's version (common::VersaoExe)
  ui::TProgressModel ProgressBar1;

  // --- Tab "Configuração": the database and one switch per duty (ERP.INI key) ---
  ui::TEdit host, port, base;                // HOST, PORT, DATABASE
  ui::TCheckBoxModel ckcontingencia;     // MONITORAR
  ui::TCheckBoxModel ckcontador;         // NOTACONTADOR
  ui::TCheckBoxModel ckdownloadxml;      // CONSULTASEFAZ
  ui::TCheckBoxModel cknaomanifesta;     // NAOMANIFESTA (hidden; read and written only)
  ui::TCheckBoxModel ckibpt;             // IBPT
  ui::TCheckBoxModel cknfse;             // NFSE
  ui::TCheckBoxModel ckdisparos;         // GERAL / UTILIZAWHATSAP
  ui::TCheckBoxModel ckgeranotaservico;  // GERANFSE
  ui::TCheckBoxModel ckImportaNotaAuto;  // IMPORTANOTAAUTO
  ui::TCheckBoxModel ckCte, ckGnre, ckCiot;  // CTE, GNRE, CIOT
  ui::TCheckBoxModel ckDetalharLogs;     // the whole bank answer in the boleto log (not kept)

  // --- Timers: the main cycle, the WhatsApp tick, the transport tick ---
  ui::TTimer Timer, Timer1, TimerTransporte;

  // --- The tray icon and the window; OnVisibilidade runs after either changes ---
  bool TrayIcon1Visible() const { return trayVisivel_; }
  void SetTrayIcon1Visible(bool visivel);
  bool Visivel() const { return visivel_; }
  void SetVisivel(bool visivel);
  std::function<void()> OnVisibilidade;

  // --- State ---
  // Set by "Pausar disparos" and by a failed reconnection; ends a tax-table refresh.
  bool _pausa = false;
  int _cod_cliente = 0;
  std::string _CNPJ;  // ATUALIZADOR / CNPJ
  std::string drive;  // the first character of the program's folder
  std::string hd;     // the serial of that volume (SerialVolume)

  // --- Datasets on Cad().erp ---
  db::TQuery parametros;       // the companies with a certificate, by codigo
  db::TQuery parametros3;      // the same, for the transport tick
  db::TQuery parametros2;      // every company: codigo, empresa, cnpj, fantasia, fone, wa_instancia
  db::TQuery parametros_nota;  // of the current row of parametros
  db::TQuery configuracao;     // sistema_configuracao
  db::TQuery Query1;           // the statements of CriaUsuarioMonitor

  // The NF-e component of the incoming-document duties, configured for each company by
  // the main cycle (TTarefasMonitor::CarregaConfiguracaoNFe); its design-time settings are
  // those of PreparaNFeMonitor (configura_nfe.h).
  nfe::TRUViNFe& nfe() const { return *nfe_; }
  // The CIOT component, configured for eFrete and "SP"; the transport duties only count rows.
  ciot::TRUViCIOT& ciot() const { return *ciot_; }

  // The REST client of the maker's services and webhooks (common::OpcoesHttp() at creation).
  common::TClienteRest Rest;
  // The self-update check that FormCreate runs.
  TAtualizacaoVersao Atualizacao;

  // --- Seams ---
  // The duties of later modules; a TTarefasMonitor that does nothing until one is set.
  void SetTarefas(std::unique_ptr<TTarefasMonitor> tarefas);
  TTarefasMonitor& Tarefas() { return *tarefas_; }
  // The WhatsApp tick's dispatch; DisparaMensagensWhatsapp on Rest by default.
  TDisparoWhatsapp DisparaWhatsapp;

  // --- Handlers (names of the original window) ---
  // The start-up: ERP.INI, the self-update, the connection in one of its two modes, the
  // account "monitor", the parameters, the installation report and the timers. Every failure
  // is shown or logged here and ends the start-up with the timers off.
  void FormCreate();
  // Whether the start-up ran to its end (the timers armed).
  bool Iniciado() const { return iniciado_; }
  // Whether the self-update started the new program: the process must end.
  bool Encerrar() const { return encerrar_; }
  void FormClose() {}  // the close box does nothing
  void Button2Click();   // "Salvar"
  void Button3Click();   // "Pausar disparos"
  void Button13Click();  // "Iniciar disparos"
  void Button4Click();   // "Limpar logs"
  void Button1Click() { TimerTimer(); }  // "Disparar timer"
  void btEsconderClick() { ApplicationEvents1Minimize(); }
  void SpeedButton1Click();  // "Fechar"
  void pmnuiExitClick() { SpeedButton1Click(); }
  void TrayIcon1DblClick() { MostraSistema(); }
  void pmnuiOpenClick() { MostraSistema(); }
  void ApplicationEvents1Minimize();
  // Appends "[dd/mm/yyyy hh:nn:ss] Erro: " + mensagem to MemoDados.
  void ApplicationEvents1Exception(const std::string& mensagem);
  // Runs `handler`: rtl::EAbort ends it silently, any other exception goes to
  // ApplicationEvents1Exception.
  void Evento(const std::function<void()>& handler);

  void TimerTimer();            // the main cycle
  void Timer1Timer();           // the WhatsApp tick
  void TimerTransporteTimer();  // the transport tick

  void MostraSistema();
  // A desktop notification titled "<< " + titulo + " >>".
  void MostraNotificacao(const std::string& texto, const std::string& titulo);
  // Creates the database account "monitor" (host "%") with SELECT, INSERT, UPDATE and DELETE
  // on the ERP database only, when it does not exist; failures are swallowed.
  void CriaUsuarioMonitor();
  // The self-update check with `cnpj`; sets Encerrar() when the new program was started.
  void atualizaVersao2(const std::string& cnpj);

  // "[dd/mm/yyyy hh:nn:ss] " + texto, as one line of MemoDados.
  void Log(const std::string& texto);

  // --- MenuAcoes: the incoming-notes commands (tela_quorvantix_notas.cpp) ---
  // The distribution query, the manifestation and the download for every company, outside
  // the hourly gate and the switches; each stamps the company's hora_sefaz afterwards.
  void NFDispararConsultaNSU1Click();
  void NFDispararManifesto1Click();
  void NFDispararDownload1Click();
  // The XML check of nota_importada (rows whose XML loads no NF-e go back to "N").
  void NFVerificaXML1Click();
  // The received-notes screen in monitor mode, shown through MostraNotasImportadas (the Qt
  // view sets it); without a desktop it is refused as not available.
  void NotasImportadas1Click();
  std::function<void(emission::TForm_importadornotas&)> MostraNotasImportadas;
  // The one-off import of one received row (by its codigo) or of every pending one.
  void ImportaNotaEntrada1Click();
  // Moves parametros to the company's row, reopens parametros_nota and configures the NF-e
  // component for it; false when no row has that company.
  bool SelecionaEmpresa(int empresa);

  // --- MenuAcoes: the monitor's own manual commands (menu_acoes.cpp) ---
  // One entry of the menu: its caption and what it runs through Evento; a separator line
  // stands before it when SeparadorAntes.
  struct TAcaoMenu {
    std::string Caption;
    std::function<void()> Executa;
    bool SeparadorAntes = false;
  };
  // The 17 entries in menu order.
  std::vector<TAcaoMenu> MenuAcoes();
  // Runs the entry of that caption (the headless program's --acao); false when none has it.
  bool ExecutaAcao(const std::string& caption);
  // Hold only the main timer; a failure shows an error balloon.
  void DisparaNFContingncia1Click();
  void DisparaConsultaNFSe1Click();
  void DisparaDFeContador1Click();
  // Every company, all three timers held and re-armed by their switches at the end.
  void DisparaGeraoNFSe1Click();
  void DisparaCTe1Click();
  void DisparaCIOT1Click();
  void DisparaGNRE1Click();
  // One duty each, no timer touched.
  void DisparaConsultaBoletos1Click();
  void AtualizaNCM1Click();
  void DisparaTAGcontador1Click();
  // Timer enabled, Timer1 by ckdisparos, TimerTransporte by the three transport switches.
  void RearmaTimers();
  // The heartbeat of a duty's end (parametros_nota.monitorparado): written when the duty
  // runs by hand; within the main cycle the cycle's end writes it once for all companies.
  void GravaBatimentoDever();

private:
  enum class TModo { Falhou, Arquivo, Administrativo };

  TModo Conecta();
  void TrocaParaMonitor();
  void LeConfiguracao();
  bool TransporteLigado() const;
  // Keeps the session of Cad().erp while it answers, else connects it again (the
  // statements prepared on it serve every tick until then). False when it cannot: the first failure of
  // an outage logs "Falha na conexão com o banco de dados: " + the cause, and every failure
  // sets _pausa. The first success after an outage logs the return and lifts the pause the
  // outage set (not the operator's). No tick switches its timer off for a failure.
  bool Reconecta();
  void CicloPrincipal();
  void CicloEmpresa(std::string& dif);
  void FimDoCiclo();
  void Protegido(const std::string& texto, const std::function<void()>& passo);
  // A duty through Protegido; true when it ran (it exists, whether or not it raised), so
  // that its caption gets a run time only then.
  bool Dever(const std::string& texto, const std::function<bool()>& dever);
  // The frame of the three per-company commands: `comando` runs for each company of
  // parametros; a failure is logged with `erro` and the next company follows.
  void PorEmpresa(const std::string& erro, const std::function<void(const std::string&)>& comando);

  std::unique_ptr<nfe::TRUViNFe> nfe_;
  std::unique_ptr<ciot::TRUViCIOT> ciot_;
  std::unique_ptr<TTarefasMonitor> tarefas_;
  bool trayVisivel_ = false;
  bool visivel_ = false;
  bool iniciado_ = false;
  bool encerrar_ = false;
  // The database was out at the last reconnection (its outage is logged once, its return
  // once); the pause in force was set by that outage, so the return lifts it.
  bool semBanco_ = false;
  bool pausaDaQueda_ = false;
  // The tick in progress, one flag per tick.
  bool emCiclo_ = false;
  bool emWhatsapp_ = false;
  bool emTransporte_ = false;
};

}  // namespace monitor

// quorvantix-monitor: the unattended monitor. With a desktop it shows the tray icon and the
// monitor window; with --headless it runs the same start-up and timers on a QCoreApplication,
// its log lines on standard output and every box answered by the scripted interface;
// --once runs the start-up, one main cycle and, when their switches are on, one WhatsApp tick
// and one transport tick, and ends (status 1 when the start-up failed).
// A restart after a self-update passes "N", which is accepted and changes nothing.

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/enviar_nota_eletronica_view.h"
#include "app/qt/telas_monitor.h"
#include "app/qt/tela_quorvantix_view.h"
#include "app/tarefas_quorvantix.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/settings.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "emission/envia_nota_eletronica.h"
#include "erp/menu_principal.h"
#include "erp/telas_erp.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/memoria.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt/menu_qt.h"
#include "platform/ui/qt/qt_user_interface.h"
#include "platform/ui/qt/timer_driver.h"
#include "platform/ui/qt/tray_icon.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"

namespace {

bool TemAmbienteGrafico() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* valor = std::getenv(var);
    if (valor && *valor) return true;
  }
  return false;
}

// A line of the headless program itself, in the log's form.
void Informa(const std::string& texto) {
  std::cout << '[' << rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) << "] " << texto
            << std::endl;
}

// The start-up, then one main cycle with --once, else the timers on the event loop. Headless,
// the start-up's and the cycle's ends are told on standard output, since a start-up that
// succeeds writes no line of its own.
int Executa(monitor::TForm_TelaQuorvantix& form, QCoreApplication& app, bool umCiclo,
            bool semJanela, const std::string& acao) {
  form.Evento([&form] { form.FormCreate(); });
  if (form.Encerrar()) return 0;
  if (semJanela) {
    if (form.Iniciado())
      Informa("Monitor iniciado: versão " + common::Cad()._versao + ", banco " + form.base.Text() +
              " em " + form.host.Text() + ":" + form.port.Text() + ".");
    else
      Informa("Inicialização interrompida: nenhum disparo até o próximo ciclo manual.");
  }
  if (!acao.empty()) {
    if (!form.Iniciado()) return 1;
    if (!form.ExecutaAcao(acao)) {
      std::cerr << "quorvantix-monitor: nenhuma ação do menu se chama \"" << acao << "\"\n";
      return 2;
    }
    if (semJanela) Informa("Ação concluída: " + acao + ".");
    return 0;
  }
  if (umCiclo) {
    if (!form.Iniciado()) return 1;
    form.Evento([&form] { form.TimerTimer(); });
    if (semJanela) Informa("Ciclo principal concluído.");
    // A server runs the WhatsApp and transport timers beside the main one: one cycle holds
    // their ticks too.
    if (form.Timer1.Enabled()) {
      form.Evento([&form] { form.Timer1Timer(); });
      if (semJanela) Informa("Disparos de WhatsApp concluídos.");
    }
    if (form.TimerTransporte.Enabled()) {
      form.Evento([&form] { form.TimerTransporteTimer(); });
      if (semJanela) Informa("Ciclo de transporte concluído.");
    }
    return 0;
  }
  ui::qt::TTimerDriver principal(form.Timer);
  ui::qt::TTimerDriver whatsapp(form.Timer1);
  ui::qt::TTimerDriver transporte(form.TimerTransporte);
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  rtl::ConfigurarAlocadorDeServico();
  CLI::App cli{"Quorvantix: monitor de documentos fiscais eletrônicos", "quorvantix-monitor"};
  bool semJanela = false;
  bool umCiclo = false;
  std::vector<std::string> reinicio;
  cli.add_flag("--headless", semJanela, "Sem janela: o log vai para a saída padrão");
  cli.add_flag("--once", umCiclo,
               "Executa a inicialização e um ciclo (o principal, o de WhatsApp e o de "
               "transporte) e termina");
  std::string acao;
  cli.add_option("--acao", acao,
                 "Executa a inicialização e uma ação do menu (pelo seu texto) e termina");
  cli.add_option("reinicio", reinicio, "\"N\": reinício depois de uma atualização")
      ->check(CLI::IsMember({"N"}));
  CLI11_PARSE(cli, argc, argv);

  if (!semJanela && !TemAmbienteGrafico()) {
    std::cerr << "quorvantix-monitor: sem ambiente gráfico (DISPLAY); use --headless\n";
    return 2;
  }

  std::string aviso;
  try {
    aviso = common::Settings().PermissionWarning();
  } catch (const rtl::Exception& e) {
    std::cerr << "quorvantix-monitor: " << e.Message << '\n';
    return 1;
  }

  // The data modules first: the window's datasets point to their connection.
  common::TCad cad;
  common::TCADNFE cadnfe;

  if (semJanela) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Quorvantix");
    ui::TScriptedUi scripted;
    scripted.OnLog = [](const std::string& linha) { std::cout << linha << std::endl; };
    ui::SetUi(&scripted);
    // The NF-e console of the invoice send dispatch, without a window.
    emission::TConsoleNotaEletronica console;
    emission::RegistraConsoleNotaEletronica(&console);
    int status = 0;
    {
      monitor::TForm_TelaQuorvantix form;
      form.SetTarefas(std::make_unique<monitor::TTarefasQuorvantix>());
      form.MemoDados.OnAdd = [](const std::string& linha) { std::cout << linha << std::endl; };
      if (!aviso.empty()) form.Log(aviso);
      status = Executa(form, app, umCiclo, true, acao);
    }
    emission::RegistraConsoleNotaEletronica(nullptr);
    ui::SetUi(nullptr);
    return status;
  }

  // The ERP's embedded browser (Qt WebEngine) needs shared GL contexts set before the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvantix");
  QApplication::setQuitOnLastWindowClosed(false);
  ui::qt::TQtUserInterface qtUi;
  ui::SetUi(&qtUi);
  // The screens shared code opens by name.
  monitor::RegistraTelasMonitor(ui::Telas());
  erp::RegistraTelasErp(ui::Telas());
  monitor::TComplementosConsoleQt complementosConsole;
  emission::TConsoleNotaEletronica console(&complementosConsole);
  emission::RegistraConsoleNotaEletronica(&console);
  int status = 0;
  {
    monitor::TForm_TelaQuorvantix form;
    {
      auto tarefas = std::make_unique<monitor::TTarefasQuorvantix>();
      // On a desktop the guides print with preview and print dialog.
      tarefas->ImprimeGuiasPDF = false;
      form.SetTarefas(std::move(tarefas));
    }
    monitor::TTelaQuorvantixView view(form);
    // The ERP's main menu over every registered screen, in the monitor's window.
    ui::TMenuItem menuPrincipal;
    erp::MontaMenuPrincipal(menuPrincipal, ui::Telas());
    auto* barra = new QMenuBar(&view.Janela());
    ui::qt::PreencheMenu(*barra->addMenu(QStringLiteral("ERP")), menuPrincipal);
    if (QLayout* layout = view.Janela().layout()) layout->setMenuBar(barra);
    qtUi.SetTrayIcon(&view.Tray());
    if (!aviso.empty()) form.Log(aviso);
    status = Executa(form, app, umCiclo, false, acao);
    qtUi.SetTrayIcon(nullptr);
  }
  ui::Telas().LiberaTodas();
  emission::RegistraConsoleNotaEletronica(nullptr);
  ui::SetUi(nullptr);
  return status;
}

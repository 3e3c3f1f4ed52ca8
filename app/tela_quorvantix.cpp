#include "app/tela_quorvantix.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "app/configura_nfe.h"
#include "app/duties.h"
#include "app/ws_liberacao_kz.h"
#include "app/ws_n8n.h"
#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/parametrizacao.h"
#include "common/senhas.h"
#include "common/settings.h"
#include "emission/envio_nota.h"
#include "common/sql.h"
#include "common/texto.h"
#include "fiscal/ciot/ciot.h"
#include "fiscal/ciot/ciot_configuracoes.h"
#include "fiscal/nfe/nfe.h"
#include "platform/db/connection.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/operacao_erp.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

constexpr const char* kUsuarioAdministrativo = "pelix";
constexpr const char* kUsuarioMonitor = "monitor";
constexpr const char* kTituloErroConexao = "KZ ERRO conexão BANCO";

std::string Carimbo() { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()); }

// Sets a tick's in-progress flag for its whole run, however it ends.
class TEmCurso {
public:
  explicit TEmCurso(bool& flag) : flag_(flag) { flag_ = true; }
  ~TEmCurso() { flag_ = false; }
  TEmCurso(const TEmCurso&) = delete;
  TEmCurso& operator=(const TEmCurso&) = delete;

private:
  bool& flag_;
};

// A database name as GRANT takes it: "_" and "%" are wildcards there, so a name is granted
// exactly only with them escaped.
std::string NomeBancoParaGrant(const std::string& nome) {
  std::string r;
  for (const char c : nome) {
    if (c == '_' || c == '%') r += '\\';
    r += c;
  }
  return r;
}

}  // namespace

TForm_TelaQuorvantix::TForm_TelaQuorvantix()
    : nfe_(std::make_unique<nfe::TRUViNFe>()),
      ciot_(std::make_unique<ciot::TRUViCIOT>()),
      tarefas_(std::make_unique<TTarefasMonitor>()) {
  PreparaNFeMonitor(*nfe_);
  ciot_->Configuracoes().Geral().SetIntegradora(ciot::ieFrete);
  ciot_->Configuracoes().WebServices().SetUF("SP");
  std::error_code erro;
  const std::filesystem::path atual = std::filesystem::current_path(erro);
  ArquivoIni = (erro ? std::string() : rtl::IncludeTrailingPathDelimiter(atual.string())) + "ERP.INI";
  PastaCFG = rtl::ProgramPath();

  horadisparo.SetCaption("00:00:00");
  // The program's one version (the build's), also before the start-up reads it again.
  lversao.SetCaption("Versão " + common::VersaoExe());
  host.SetText("localhost");
  port.SetText("3306");
  base.SetText("erp");
  ckcontingencia.SetCaption("Contingência");
  ckcontador.SetCaption("Notas contador");
  ckdownloadxml.SetCaption("Download XML");
  cknaomanifesta.SetCaption("Não manifesta SEFAZ automáticamente");
  ckibpt.SetCaption("IBPT / NCM");
  cknfse.SetCaption("NFS-e Assincrono");
  ckdisparos.SetCaption("Disparos Whatsapp");
  ckgeranotaservico.SetCaption("Gera NFSe automático");
  ckImportaNotaAuto.SetCaption("Importação automática de notas de entrada");
  ckCte.SetCaption("CTE");
  ckGnre.SetCaption("GNRE");
  ckCiot.SetCaption("CIOT");
  ckDetalharLogs.SetCaption("Detalhar logs");
  trayVisivel_ = true;

  Timer.SetInterval(600000);
  Timer1.SetInterval(120000);
  TimerTransporte.SetInterval(120000);
  Timer.OnTimer = [this] { Evento([this] { TimerTimer(); }); };
  Timer1.OnTimer = [this] { Evento([this] { Timer1Timer(); }); };
  TimerTransporte.OnTimer = [this] { Evento([this] { TimerTransporteTimer(); }); };

  db::TConnection* erp = &common::Cad().erp;
  for (db::TQuery* q : {&parametros, &parametros3, &parametros2, &parametros_nota, &configuracao,
                        &Query1})
    q->SetConnection(erp);
  // One row per company, its first parametros row (as every lookup by company takes it):
  // neither table has a unique key on empresa, and a join would run a company's duties
  // once for every extra row.
  const char* empresasComCertificado =
      "select parametros.* from parametros\n"
      "where parametros.codigo =\n"
      "  (select min(p.codigo) from parametros p where p.empresa = parametros.empresa)\n"
      "and exists (select 1 from parametros_nota\n"
      "  where parametros_nota.empresa = parametros.empresa\n"
      "  and parametros_nota.certificado is not null\n"
      "  and parametros_nota.vencimento_cerficado is not null)\n"
      "order by parametros.codigo";
  parametros.SetSQL(empresasComCertificado);
  parametros3.SetSQL(empresasComCertificado);
  parametros2.SetSQL(
      "select codigo, empresa, cnpj, fantasia, fone, wa_instancia from parametros\n"
      "order by codigo");
  parametros_nota.SetSQL(
      "select parametros_nota.*,\n"
      "  hour(timediff(current_time, coalesce(hora_sefaz, current_time))) as dif_hora_sefaz\n"
      "from parametros_nota\nwhere empresa = :empresa");
  parametros_nota.BeforeOpen = [this](db::TDataSet&) {
    parametros_nota.ParamByName("empresa").SetAsInteger(
        parametros.FieldByName("empresa").AsInteger());
  };
  configuracao.SetSQL("select * from sistema_configuracao");

  DisparaWhatsapp = [this](int empresa, const std::string& cnpj, const std::string& fantasia,
                           const std::string& fone, const std::string& instancia) {
    std::string resultado;
    DisparaMensagensWhatsapp(Rest, empresa, cnpj, fantasia, fone, instancia, resultado);
    return resultado;
  };
}

TForm_TelaQuorvantix::~TForm_TelaQuorvantix() = default;

void TForm_TelaQuorvantix::SetTarefas(std::unique_ptr<TTarefasMonitor> tarefas) {
  tarefas_ = tarefas ? std::move(tarefas) : std::make_unique<TTarefasMonitor>();
}

void TForm_TelaQuorvantix::SetTrayIcon1Visible(bool visivel) {
  if (visivel == trayVisivel_) return;
  trayVisivel_ = visivel;
  if (OnVisibilidade) OnVisibilidade();
}

void TForm_TelaQuorvantix::SetVisivel(bool visivel) {
  if (visivel == visivel_) return;
  visivel_ = visivel;
  if (OnVisibilidade) OnVisibilidade();
}

void TForm_TelaQuorvantix::Log(const std::string& texto) {
  common::GravaLogMemo(MemoDados, texto, true);
}

// --- Start-up ------------------------------------------------------------------------------

void TForm_TelaQuorvantix::LeConfiguracao() {
  const rtl::TMemIniFile ini(ArquivoIni);
  base.SetText(ini.ReadString("MONITOR", "DATABASE", "ERP"));
  host.SetText(ini.ReadString("MONITOR", "HOST", "LOCALHOST"));
  port.SetText(ini.ReadString("MONITOR", "PORT", "3306"));
  ckcontingencia.SetChecked(ini.ReadBool("MONITOR", "MONITORAR", false));
  ckcontador.SetChecked(ini.ReadBool("MONITOR", "NOTACONTADOR", false));
  ckdownloadxml.SetChecked(ini.ReadBool("MONITOR", "CONSULTASEFAZ", false));
  cknaomanifesta.SetChecked(ini.ReadBool("MONITOR", "NAOMANIFESTA", false));
  ckibpt.SetChecked(ini.ReadBool("MONITOR", "IBPT", false));
  cknfse.SetChecked(ini.ReadBool("MONITOR", "NFSE", false));
  ckgeranotaservico.SetChecked(ini.ReadBool("MONITOR", "GERANFSE", false));
  ckdisparos.SetChecked(ini.ReadBool("GERAL", "UTILIZAWHATSAP", false));
  ckCte.SetChecked(ini.ReadBool("MONITOR", "CTE", false));
  ckGnre.SetChecked(ini.ReadBool("MONITOR", "GNRE", false));
  ckCiot.SetChecked(ini.ReadBool("MONITOR", "CIOT", false));
  TimerTransporte.SetInterval(ini.ReadInteger("MONITOR", "INTERVALOTRANSPORTE", 120000));
  ckImportaNotaAuto.SetChecked(ini.ReadBool("MONITOR", "IMPORTANOTAAUTO", false));
  _CNPJ = ini.ReadString("ATUALIZADOR", "CNPJ", "");
  drive = rtl::ProgramPath().substr(0, 1);
  hd = common::SerialVolume(drive);
}

TForm_TelaQuorvantix::TModo TForm_TelaQuorvantix::Conecta() {
  std::string usuarioCFG, senhaCFG, hostCFG;
  const bool achou = common::LeArquivoCFG(usuarioCFG, senhaCFG, hostCFG, PastaCFG);
  const std::string hostTexto = rtl::Trim(host.Text());
  const std::string hostInterno = common::Settings().HostBancoInterno();
  const bool modoArquivo = (!hostInterno.empty() && hostTexto == hostInterno) ||
                           (achou && rtl::SameText(hostTexto, hostCFG));

  db::TConnection& erp = common::Cad().erp;
  auto configura = [&](const std::string& usuario, const std::string& senha) {
    erp.Disconnect();
    erp.HostName = hostTexto;
    erp.User = usuario;
    erp.Password = senha;
    const int porta = rtl::StrToInt(rtl::Trim(port.Text()));
    if (porta < 1 || porta > 65535) throw rtl::EConvertError("Porta inválida: " + port.Text());
    erp.Port = static_cast<unsigned>(porta);
    erp.Database = base.Text();
    // An unattended monitor must not wait for ever on a server that stopped answering
    // without closing the link: the wait fails as a lost connection and the watchdog
    // reconnects. None of its statements takes minutes.
    erp.ReadTimeoutSeconds = common::Settings().EsperaBancoSegundos();
    erp.Connect();
  };

  if (modoArquivo) {
    if (!achou) {
      common::MensagemFalha(
          "Não foi encontrado o .CFG da Travenquist (PELIX CLOUD.CFG, TRAVENQUIST.CFG, "
          "_TRAVENQUIST.CFG ou _TRAVENQUIST VPN.CFG) para conectar.");
      return TModo::Falhou;
    }
    try {
      configura(usuarioCFG, senhaCFG);
    } catch (const rtl::Exception& e) {
      Log("Erro ao conectar no banco da Travenquist: " + e.Message);
      MostraNotificacao("Erro ao conectar no banco da Travenquist: " + e.Message, kTituloErroConexao);
      return TModo::Falhou;
    }
    return TModo::Arquivo;
  }

  try {
    configura(kUsuarioAdministrativo, common::Settings().SenhaPelix());
  } catch (const rtl::Exception&) {
    common::MensagemFalha(
        "Usuario pelix NÃO foi criado nesse banco de dados. \rEntrar primeiramente com o "
        "retaguarda para criar todas as configurações e depois execute o monitor!");
    Log("Usuario pelix NÃO foi criado nesse banco de dados. Entrar primeiramente com o retaguarda "
        "para criar todas as configurações e depois execute o monitor");
    SetTrayIcon1Visible(true);
    MostraSistema();
    return TModo::Falhou;
  }
  CriaUsuarioMonitor();
  return TModo::Administrativo;
}

void TForm_TelaQuorvantix::TrocaParaMonitor() {
  db::TConnection& erp = common::Cad().erp;
  erp.Disconnect();
  erp.User = kUsuarioMonitor;
  erp.Password = common::Settings().SenhaMonitor();
  erp.Connect();
}

void TForm_TelaQuorvantix::CriaUsuarioMonitor() {
  db::TConnection& erp = common::Cad().erp;
  try {
    const std::string banco = erp.Database;
    common::ValidaIdentificadorSQL(banco);
    if (!common::UsuarioMySQLExiste(kUsuarioMonitor)) {
      // The server takes no parameter in CREATE USER, so it composes the statement itself
      // from the bound password, quotes doubled; the statement is parsed with backslashes
      // taken literally, so no character of the password can end its quotes.
      Query1.Close();
      Query1.SetSQL(
          "SET @qv_cria_monitor = CONCAT('CREATE USER ''monitor''@''%'' IDENTIFIED BY ''', "
          "REPLACE(:senha, '''', ''''''), '''')");
      Query1.ParamByName("senha").SetAsString(common::Settings().SenhaMonitor());
      Query1.ExecSQL();
      erp.ExecuteDirect("SET @qv_modo_sql = @@SESSION.sql_mode");
      erp.ExecuteDirect("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'");
      std::exception_ptr falha;
      try {
        erp.ExecuteDirect("PREPARE qv_cria_monitor FROM @qv_cria_monitor");
      } catch (...) {
        falha = std::current_exception();
      }
      erp.ExecuteDirect("SET SESSION sql_mode = @qv_modo_sql");
      erp.ExecuteDirect("SET @qv_cria_monitor = NULL");
      if (falha) std::rethrow_exception(falha);
      erp.ExecuteDirect("EXECUTE qv_cria_monitor");
      erp.ExecuteDirect("DEALLOCATE PREPARE qv_cria_monitor");
    }
    // Granted also to an account that exists: one made for another ERP database of the same
    // server has no rights on this one.
    Query1.Close();
    Query1.SetSQL("GRANT SELECT, INSERT, UPDATE, DELETE ON `" + NomeBancoParaGrant(banco) +
                  "`.* TO 'monitor'@'%'");
    Query1.ExecSQL();
    Query1.Close();
    Query1.SetSQL("FLUSH PRIVILEGES");
    Query1.ExecSQL();
  } catch (const rtl::Exception&) {
    // The switch to the account reports it: it fails when the account is missing.
  }
  Query1.Close();
}

void TForm_TelaQuorvantix::FormCreate() {
  _pausa = false;
  iniciado_ = false;
  LeConfiguracao();

  atualizaVersao2(_CNPJ);
  if (encerrar_) return;

  common::TCad& cad = common::Cad();
  cad._versao = common::VersaoExe();
  lversao.SetCaption("Versão " + cad._versao);

  const TModo modo = Conecta();
  if (modo == TModo::Falhou) return;

  if (!rtl::Trim(host.Text()).empty()) {
    try {
      // An ERP database older than the send journal gets its columns while the account may
      // still alter tables; the account "monitor" may not.
      try {
        emission::AtualizaEstruturaEnvio();
      } catch (const rtl::Exception& e) {
        Log("Estrutura do envio de notas não atualizada: " + e.Message);
      }
      if (modo == TModo::Administrativo) TrocaParaMonitor();
      configuracao.Close();
      configuracao.Open();
      _cod_cliente = configuracao.FieldByName("codigo_cliente").AsInteger();
      configuracao.Close();

      try {
        parametros.Close();
        parametros.Open();
        parametros_nota.Close();
        parametros_nota.Open();
      } catch (const rtl::Exception& e) {
        Log("Erro ao conectar no banco de dados.Erro:" + e.Message);
        return;
      }

      try {
        common::ExecutaSQL(
            "update parametros_nota set hora_sefaz = current_time where hora_sefaz is null ", "E");
        const std::string arquivo = rtl::ExtractFileName(rtl::ProgramFileName());
        atualizaconfiguracao(Rest, _CNPJ, parametros.FieldByName("fantasia").AsString(), "MONITOR",
                             common::NomeComputador(), cad._versao, hd,
                             parametros_nota.FieldByName("vencimento_cerficado").AsDateTime(),
                             arquivo.substr(0, arquivo.find('.')));
        parametros_nota.Close();
      } catch (const rtl::Exception& e) {
        Log("Erro ao carregar os parametros do sistema. Erro: " + e.Message);
        return;
      }
    } catch (const rtl::Exception& e) {
      Log("Erro na configuração da conexão:  " + e.Message);
      MostraNotificacao("Erro na configuração da conexão: " + e.Message, kTituloErroConexao);
      return;
    }
  }

  SetTrayIcon1Visible(true);
  Timer.SetEnabled(true);
  Timer1.SetEnabled(ckdisparos.Checked());
  TimerTransporte.SetEnabled(TransporteLigado());
  iniciado_ = true;
}

void TForm_TelaQuorvantix::atualizaVersao2(const std::string& cnpj) {
  if (Atualizacao.Executa(Rest, cnpj)) {
    encerrar_ = true;
    ui::Ui().Terminate();
  }
}

// --- Buttons, tray and window ----------------------------------------------------------------

void TForm_TelaQuorvantix::Button2Click() {
  {
    rtl::TMemIniFile ini(ArquivoIni);
    ini.WriteString("MONITOR", "DATABASE", base.Text());
    ini.WriteString("MONITOR", "HOST", host.Text());
    ini.WriteString("MONITOR", "PORT", port.Text());
    ini.WriteBool("MONITOR", "MONITORAR", ckcontingencia.Checked());
    ini.WriteBool("MONITOR", "NOTACONTADOR", ckcontador.Checked());
    ini.WriteBool("MONITOR", "CONSULTASEFAZ", ckdownloadxml.Checked());
    ini.WriteBool("MONITOR", "NAOMANIFESTA", cknaomanifesta.Checked());
    ini.WriteBool("MONITOR", "IBPT", ckibpt.Checked());
    ini.WriteBool("MONITOR", "NFSE", cknfse.Checked());
    ini.WriteBool("MONITOR", "GERANFSE", ckgeranotaservico.Checked());
    ini.WriteBool("GERAL", "UTILIZAWHATSAP", ckdisparos.Checked());
    ini.WriteBool("MONITOR", "CTE", ckCte.Checked());
    ini.WriteBool("MONITOR", "GNRE", ckGnre.Checked());
    ini.WriteBool("MONITOR", "CIOT", ckCiot.Checked());
    ini.WriteInteger("MONITOR", "INTERVALOTRANSPORTE", TimerTransporte.Interval());
    ini.WriteBool("MONITOR", "IMPORTANOTAAUTO", ckImportaNotaAuto.Checked());
    ini.UpdateFile();
  }

  const TModo modo = Conecta();
  if (modo == TModo::Falhou) return;
  if (modo == TModo::Administrativo && !rtl::Trim(host.Text()).empty()) {
    try {
      TrocaParaMonitor();
    } catch (const rtl::Exception& e) {
      Log("Erro na configuração da conexão:  " + e.Message);
      MostraNotificacao("Erro na configuração da conexão: " + e.Message, kTituloErroConexao);
      return;
    }
  }
  TimerTransporte.SetEnabled(TransporteLigado());
}

void TForm_TelaQuorvantix::Button3Click() {
  Timer.SetEnabled(false);
  Timer1.SetEnabled(false);
  _pausa = true;
  pausaDaQueda_ = false;  // from now on the pause is the operator's, kept by a reconnection
}

void TForm_TelaQuorvantix::Button13Click() {
  TimerTimer();
  Timer1Timer();
}

void TForm_TelaQuorvantix::Button4Click() {
  if (common::Confirma("Deseja limpar os logs do monitor", "", "Atenção")) MemoDados.Clear();
}

void TForm_TelaQuorvantix::SpeedButton1Click() { ui::Ui().Terminate(); }

void TForm_TelaQuorvantix::ApplicationEvents1Minimize() {
  SetVisivel(false);
  SetTrayIcon1Visible(true);
}

void TForm_TelaQuorvantix::MostraSistema() {
  SetTrayIcon1Visible(false);
  SetVisivel(true);
}

void TForm_TelaQuorvantix::MostraNotificacao(const std::string& texto, const std::string& titulo) {
  ui::Ui().Notify("<< " + titulo + " >>", texto);
}

void TForm_TelaQuorvantix::ApplicationEvents1Exception(const std::string& mensagem) {
  std::string linha = "[";
  linha += Carimbo();
  linha += "] Erro: ";
  linha += mensagem;
  MemoDados.Add(linha);
}

void TForm_TelaQuorvantix::Evento(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const rtl::EAbort&) {
  } catch (const std::exception& e) {
    ApplicationEvents1Exception(e.what());
  }
}

// --- Timers ------------------------------------------------------------------------------------

bool TForm_TelaQuorvantix::TransporteLigado() const {
  return ckCte.Checked() || ckGnre.Checked() || ckCiot.Checked();
}

void TForm_TelaQuorvantix::RearmaTimers() {
  Timer.SetEnabled(true);
  Timer1.SetEnabled(ckdisparos.Checked());
  TimerTransporte.SetEnabled(TransporteLigado());
}

bool TForm_TelaQuorvantix::Reconecta() {
  db::TConnection& erp = common::Cad().erp;
  try {
    // The session of the last tick goes on while it answers, with its prepared statements.
    erp.EnsureConnected();
  } catch (const rtl::Exception& e) {
    // One line for the whole outage: every tick keeps trying, and a server down for an hour
    // would otherwise fill the log with the same line.
    if (!semBanco_) Log("Falha na conexão com o banco de dados: " + e.Message);
    semBanco_ = true;
    // The pause holds the tax-table refresh while the database is out; an operator's pause
    // already in force stays the operator's.
    if (!_pausa) pausaDaQueda_ = true;
    _pausa = true;
    return false;
  }
  if (semBanco_) Log("Conexão com o banco de dados restabelecida.");
  semBanco_ = false;
  if (pausaDaQueda_) _pausa = false;
  pausaDaQueda_ = false;
  return true;
}

void TForm_TelaQuorvantix::Protegido(const std::string& texto,
                                     const std::function<void()>& passo) {
  try {
    passo();
  } catch (const rtl::Exception& e) {
    Log(texto + e.Message);
  } catch (const std::exception& e) {
    // Not a failure of the system's own kinds but a fault of the code: its class is told too,
    // and the cycle goes on with the next duty.
    Log(texto + "(" + rtl::ClassName(e) + ") " + e.what());
  }
}

bool TForm_TelaQuorvantix::Dever(const std::string& texto, const std::function<bool()>& dever) {
  bool rodou = true;
  Protegido(texto, [&] { rodou = dever(); });
  return rodou;
}

void TForm_TelaQuorvantix::TimerTimer() {
  // A tick inside an ERP screen's save or row loop leaves the database to it: the timers stay
  // armed and the duties run at the next tick.
  if (emCiclo_ || emWhatsapp_ || emTransporte_ || ui::OperacaoErpEmCurso()) return;
  const TEmCurso emCurso(emCiclo_);
  Timer.SetEnabled(false);
  Timer1.SetEnabled(false);
  TimerTransporte.SetEnabled(false);
  MemoDados.Clear();
  try {
    CicloPrincipal();
  } catch (...) {
    try {
      FimDoCiclo();
    } catch (...) {
      // The step's own failure is the one reported.
    }
    throw;
  }
  FimDoCiclo();
}

void TForm_TelaQuorvantix::CicloPrincipal() {
  if (!Reconecta()) return;
  try {
    parametros.Close();
    parametros.Open();
    parametros.First();
  } catch (const rtl::Exception& e) {
    Log("Erro na atualizacao de hora_sefaz nos parametros: " + e.Message);
    common::Cad().erp.Disconnect();
    return;
  }

  std::string dif = "0";
  while (!parametros.Eof()) {
    CicloEmpresa(dif);
    parametros.Next();
  }

  if (rtl::StrToIntDef(dif, 0) > 0) {
    if (ckibpt.Checked() &&
        Dever("Erro na atualização do NCM.", [this] { return tarefas_->AtualizaTabelaNCM(*this); }))
      ckibpt.SetCaption("IBPT / NCM " + Carimbo());
    if (ckcontador.Checked()) {
      const bool tags = Dever("Erro no envio de TAGS para contador ",
                              [this] { return tarefas_->EnviaTagsContador(*this); });
      const bool documentos = Dever("Erro no envio de nota para contador ",
                                    [this] { return tarefas_->EnviaDocumentosContador(*this); });
      if (tags || documentos) ckcontador.SetCaption("Notas contador " + Carimbo());
    }
  }
  tarefas_->ProcessaBoletos(*this);
}

void TForm_TelaQuorvantix::CicloEmpresa(std::string& dif) {
  const int empresa = parametros.FieldByName("empresa").AsInteger();
  const std::string codigo = rtl::IntToStr(empresa);
  common::Cad()._empresa = empresa;

  // The row also brings the hours since the last distribution query, so the company's turn
  // reads parametros_nota once.
  parametros_nota.Close();
  parametros_nota.Open();
  dif = parametros_nota.Eof() ? std::string()
                              : parametros_nota.FieldByName("dif_hora_sefaz").AsString();
  const std::string horaSefaz =
      parametros_nota.Eof() ? std::string() : parametros_nota.FieldByName("hora_sefaz").AsString();
  horadisparo.SetCaption(rtl::FormatDateTime("hh:nn:ss", rtl::Now()) + " Ult. disparo : " +
                         horaSefaz + " Intervalo(dif. entre último disparo): " + dif + " hora ");
  tarefas_->CarregaConfiguracaoNFe(*this);

  if (ckdownloadxml.Checked())
    Protegido("Erro no manifesto SEFAZ. ", [this] { tarefas_->ManifestaCiencia(*this); });

  const std::string intervalo = " Intervalo(dif. entre último disparo): " + dif + " hora ";
  if (rtl::StrToIntDef(dif, 0) < 1) {
    horadisparo.SetCaption(horadisparo.Caption() + " NÃO ACIONOU VERIFICAÇÃO SEFAZ");
    Log("NÃO tentou Download xml EMP " + codigo + " : " + horaSefaz + intervalo);
  } else {
    if (ckdownloadxml.Checked()) {
      Log("Tentativa Download xml EMP " + codigo + " : " + horaSefaz + intervalo);
      horadisparo.SetCaption(horadisparo.Caption() + " ACIONOU VERIFICAÇÃO SEFAZ");
      Protegido("Erro na consulta cabeçalho xml empresa no download cabeçalho xml empresa " +
                    codigo + " ",
                [&] {
                  if (tarefas_->ConsultaNSU(*this))
                    ckdownloadxml.SetCaption("Download cabeçalho do XML da empresa " + codigo +
                                             " realizado " + Carimbo());
                  common::ExecutaSQL(
                      "update parametros_nota set hora_sefaz = current_time where empresa = " +
                          codigo, "E");
                });
      Protegido("Erro no download completo do xml empresa " + codigo + ". ",
                [this] { tarefas_->BaixaNotasManifestadas(*this); });
    }
    if (ckImportaNotaAuto.Checked())
      Protegido("Erro na importacao automatica empresa " + codigo + ". ",
                [&] { tarefas_->ImportaNotasEntrada(*this, empresa); });
    if (ckgeranotaservico.Checked())
      Protegido("Erro ao enviar notas de servico ", [&] {
        if (common::LeParametrizacao("EMITE_NOTA_AUTOMATICO", empresa) == "S" &&
            tarefas_->GeraNFSeAutomatica(*this, empresa))
          ckgeranotaservico.SetCaption("Gerar e enviar NFS-e  " + Carimbo());
      });
  }

  if (ckcontingencia.Checked() &&
      Dever("Erro ao verificar contingencia ",
            [this] { return tarefas_->EnviaNotasContingencia(*this); }))
    ckcontingencia.SetCaption("Contingência " + Carimbo());
  if (cknfse.Checked() &&
      Dever("Erro ao enviar notas de servico ",
            [this] { return tarefas_->VerificarNFSeAssincrono(*this); }))
    cknfse.SetCaption("NFS-e Assincrono " + Carimbo());
  tarefas_->EnviaTotalizadoresNota(*this);
}

void TForm_TelaQuorvantix::GravaBatimentoDever() {
  if (emCiclo_) return;
  common::ExecutaSQL("update parametros_nota set monitorparado = CURRENT_TIMESTAMP", "E");
}

void TForm_TelaQuorvantix::FimDoCiclo() {
  db::TConnection& erp = common::Cad().erp;
  std::exception_ptr falha;
  try {
    if (erp.Connected())
      common::ExecutaSQL("update parametros_nota set monitorparado = CURRENT_TIMESTAMP", "E");
  } catch (...) {
    falha = std::current_exception();
  }
  // The session stays for the next tick, which checks it is still there.
  RearmaTimers();
  if (falha) std::rethrow_exception(falha);
}

void TForm_TelaQuorvantix::Timer1Timer() {
  if (!Timer.Enabled() || emCiclo_ || emWhatsapp_ || emTransporte_ ||
      ui::OperacaoErpEmCurso())
    return;
  const TEmCurso emCurso(emWhatsapp_);
  Timer1.SetEnabled(false);
  // Without the database the timer stays armed: the next tick tries again.
  if (Reconecta() && ckdisparos.Checked()) {
    try {
      parametros2.Close();
      parametros2.Open();
      for (parametros2.First(); !parametros2.Eof(); parametros2.Next()) {
        const std::string instancia = parametros2.FieldByName("wa_instancia").AsString();
        if (instancia.empty()) continue;
        const std::string resultado =
            DisparaWhatsapp(parametros2.FieldByName("empresa").AsInteger(),
                            parametros2.FieldByName("cnpj").AsString(),
                            parametros2.FieldByName("fantasia").AsString(),
                            parametros2.FieldByName("fone").AsString(), instancia);
        if (resultado != "200")
          Log("Erro cod <> 200 no envio N8N: " + resultado + ". " +
              common::LeValorJSON("hint", resultado));
        else
          Log("Envio de disparos para o N8N realizados com sucesso.");
        ckdisparos.SetCaption("Disparos Whatsapp " + Carimbo());
      }
    } catch (const std::exception& e) {
      Log(std::string("Erro exception no envio N8N: ") + e.what());
    }
  }
  Timer1.SetEnabled(ckdisparos.Checked());
}

void TForm_TelaQuorvantix::TimerTransporteTimer() {
  if (!Timer.Enabled() || emCiclo_ || emWhatsapp_ || emTransporte_ ||
      ui::OperacaoErpEmCurso())
    return;
  const TEmCurso emCurso(emTransporte_);
  TimerTransporte.SetEnabled(false);
  try {
    // Without the database the timers are re-armed as after a cycle: the next tick tries
    // again.
    if (Reconecta()) tarefas_->CicloTransporte(*this);
  } catch (...) {
    RearmaTimers();
    throw;
  }
  RearmaTimers();
}

}  // namespace monitor

#include "common/dados.h"

#include "common/dialogos.h"
#include "common/settings.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace common {

namespace {

TCad* gCad = nullptr;

constexpr int kIntervaloInicial = 3000;  // ms between the first attempts
constexpr int kIntervaloLento = 10000;   // ms from the 5th failure on
constexpr int kFalhasLento = 5;
constexpr int kFalhasDesiste = 18;  // about 145 s after the start

const char* const kTextoReconectando =
    "Sua conexão com o banco de dados caiu.\rEstamos tentando reconectar automaticamente...";
const char* const kTextoSemSucesso =
    "Tentamos uma reconexão com o banco de dados mas sem sucesso. Faça essas verificações pra "
    "detectar o problema:\r\r  1 - Conexão de rede do PC\r  2 - Conexão com internet (Servidor "
    "cloud)\r  3 - Conexão com a VPN (Servidor cloud)\r\rDeseja Fechar o Sistema ou Tentar "
    "Novamente?";

void SetEmpresa(db::TDataSet& d, int empresa) {
  d.FieldByName("empresa").SetAsInteger(empresa);
}

}  // namespace

TCad::TCad() {
  if (gCad) throw rtl::Exception("O módulo de dados central já foi criado.");

  erp.Database = "erp";
  servidornota.Database = "erp";
  con_franquia.Database = "erp";
  con_sistema.Port = 9056;
  con_sistema.Database = "travenquist";
  dbbina.Database = "entrada";
  wp.Database = "erp";
  wp.Properties.Add("timeout=5");
  erp.BeforeConnect = [this](db::TConnection& c) { erpBeforeConnect(c); };
  con_franquia.BeforeConnect = [this](db::TConnection& c) { con_franquiaBeforeConnect(c); };
  con_sistema.BeforeConnect = [this](db::TConnection& c) { con_sistemaBeforeConnect(c); };

  for (db::TQuery* q : {&qauxret, &Qaux, &qaux2, &log, &datasistema, &horasistema,
                        &qnumero_nota, &qnumero_lote, &qlayout, &qlocaliza, &usuario,
                        &parametros, &parametros_nota, &qsistema_config, &qparametros_producao,
                        &paramfranquia, &parametrosclube, &modelo_menu, &qchat})
    q->SetConnection(&erp);
  for (db::TQuery& q : query) q.SetConnection(&erp);
  processor.SetConnection(&erp);
  Processor1.SetConnection(&erp);

  datasistema.SetSQL("select curdate() as data");
  horasistema.SetSQL("select curTime() hora");
  qnumero_nota.SetSQL("select * from numero_nota\nwhere tipo = :tipo\nORDER BY NUMERO DESC LIMIT 1");
  qnumero_lote.SetSQL(
      "select * from numero_nota\nwhere tipo = :tipo\nand empresa = :empresa\n"
      "ORDER BY NUMERO DESC LIMIT 1");
  qlayout.SetSQL("select * from layout_grids\nwhere tela = :tela\nand usuario = :usuario");
  usuario.SetSQL(
      "select usuario.codigo, usuario.data, usuario.nome, usuario.login, usuario.senha,\n"
      "usuario.ativo, usuario.supervisor, usuario.perfil, usuario.setor, usuario.empresa,\n"
      "usuario.senha_internet, usuario.trocarsenha, usuario.token, usuario.codigo_tela_erro,\n"
      "cliente.comissao, cliente.comissao2, cliente.codigo as cod_clie, cliente.razao as cliente\n"
      "from usuario\n"
      "left join cliente on cliente.usuario = usuario.codigo and cliente.opcao = 'FUNCIONARIO'");

  // The original kept parametros sorted by codigo in memory; the server's order is the same.
  parametros.SetSQL("select * from parametros\nwhere empresa = :empresa\norder by codigo");
  parametros.SetCachedUpdates(true);
  parametros_nota.SetSQL("select * from parametros_nota\nwhere empresa = :empresa");
  qsistema_config.SetSQL(
      "select * from sistema_configuracao\nwhere empresa = :empresa\norder by codigo limit 1");
  qparametros_producao.SetSQL("select * from parametros_producao\nwhere empresa = :empresa");
  paramfranquia.SetSQL("select * from parametrosfranquia where empresa = :empresa");
  parametrosclube.SetSQL("select * from parametrosclube");
  modelo_menu.SetSQL("select * from modelo_menu\nwhere codigo = :codigo\nand empresa = :empresa");
  qchat.SetSQL(
      "select * from chat\n"
      "where ((destino = :usuario) or (origem = 0 and tipo = 'CLIENTE')) and entregue = 'N'\n"
      "order by codigo");

  const auto empresaAtual = [this](db::TDataSet& d) {
    static_cast<db::TQuery&>(d).ParamByName("empresa").SetAsInteger(_empresa);
  };
  const auto mantemEmpresa = [this](db::TDataSet& d) { SetEmpresa(d, _empresa); };
  parametros.BeforeOpen = empresaAtual;
  parametros.BeforePost = [](db::TDataSet& d) { d.FieldByName("sincronizado").SetAsString("N"); };
  parametros_nota.BeforeOpen = empresaAtual;
  parametros_nota.BeforePost = mantemEmpresa;
  qsistema_config.BeforeOpen = empresaAtual;
  qparametros_producao.BeforeOpen = empresaAtual;
  qparametros_producao.BeforePost = mantemEmpresa;
  paramfranquia.BeforeOpen = empresaAtual;
  paramfranquia.BeforePost = mantemEmpresa;
  parametrosclube.AfterInsert = mantemEmpresa;
  modelo_menu.BeforeOpen = empresaAtual;
  qchat.BeforeOpen = [this](db::TDataSet& d) {
    static_cast<db::TQuery&>(d).ParamByName("usuario").SetAsInteger(_usuario);
  };

  _form_ativo.clear();
  relatorio = rtl::ProgramPath() + "relatorio.html";
  // The folder tef_dial at the root of the file system, where Windows had drive C.
  caminhotef = "/tef_dial/";
  PastaLayout = Settings().PastaLayout();

  TimerConexao.SetEnabled(false);
  TimerConexao.SetInterval(kIntervaloLento);
  TimerConexao.OnTimer = [this] { TimerConexaoTimer(); };

  gCad = this;
}

TCad::~TCad() {
  TimerConexao.SetEnabled(false);
  if (gCad == this) gCad = nullptr;
}

posprinter::TRUViPosPrinter& TCad::RUViPosPrinter() {
  if (!posPrinter_) {
    posPrinter_ = std::make_unique<posprinter::TRUViPosPrinter>();
    posPrinter_->ConfigQRCode.Tipo = 2;
    posPrinter_->ConfigQRCode.LarguraModulo = 4;
    posPrinter_->ConfigQRCode.ErrorLevel = 0;
    posPrinter_->ConfigLogo.IgnorarLogo = true;
    posPrinter_->ControlePorta = true;
  }
  return *posPrinter_;
}

db::TQuery& TCad::Query(int numero) {
  if (numero < 1 || numero > static_cast<int>(query.size()))
    throw rtl::EArgumentOutOfRangeException("query" + std::to_string(numero) +
                                            " não existe (1 a 10)");
  return query[static_cast<std::size_t>(numero - 1)];
}

void TCad::erpBeforeConnect(db::TConnection& c) { c.Disconnect(); }

void TCad::con_franquiaBeforeConnect(db::TConnection& c) {
  c.Disconnect();
  c.HostName = erp.HostName;
  c.Socket = erp.Socket;
  c.User = erp.User;
  c.Password = erp.Password;
  c.Database = erp.Database;
  c.Port = erp.Port;
}

void TCad::con_sistemaBeforeConnect(db::TConnection& c) {
  try {
    if (_host_comunicador.empty()) throw rtl::Exception("host não informado.");
    if (_porta_comunicador < 1 || _porta_comunicador > 65535)
      throw rtl::Exception("porta inválida.");
    const std::string user = Settings().UsuarioSistema();
    if (user.empty()) throw rtl::Exception("usuário não configurado.");
    c.HostName = _host_comunicador;
    c.Port = static_cast<unsigned>(_porta_comunicador);
    c.Socket.clear();
    c.Database = "travenquist";
    c.User = user;
    c.Password = Settings().SenhaSistema();
  } catch (const rtl::Exception& e) {
    MensagemFalha("Erro ao conectar a base central! Sem configuração. " + e.Message);
    rtl::Abort();  // the connect stops; its failure was shown
  }
}

void TCad::GetcodigoDeAtivacao(std::string& valor) {
  if (!parametros_nota.Active()) parametros_nota.Open();
  const std::string codigo = parametros_nota.FieldByName("sat_ambiente").AsInteger() == 2
                                 ? Settings().CodigoAtivacaoSat()
                                 : parametros_nota.FieldByName("sat_codativacao").AsString();
  valor = rtl::Utf8ToCp1252(codigo);
}

void TCad::GetsignAC(std::string& valor) {
  if (!parametros_nota.Active()) parametros_nota.Open();
  valor = rtl::Utf8ToCp1252(parametros_nota.FieldByName("sat_chavetravenquist").AsString());
}

void TCad::IniciarReconexao() {
  if (_sem_conexao) return;
  _sem_conexao = true;
  TimerConexao.SetInterval(kIntervaloInicial);
  TimerConexao.Tag = 0;
  TimerConexao.SetEnabled(true);
  MostraAguarde(kTextoReconectando);  // lets window messages run
}

// The client library does not reconnect a lost session by itself: a failed ping closes the
// session and connects again with the same settings.
bool TCad::PingErp() {
  if (erp.Ping()) return true;
  erp.Disconnect();
  try {
    erp.Connect();
    return true;
  } catch (const db::EDatabaseError&) {
    return false;
  }
}

void TCad::TimerConexaoTimer() {
  if (!_logado) return;
  if (PingErp()) {
    TimerConexao.SetEnabled(false);
    TimerConexao.Tag = 0;
    TimerConexao.SetInterval(kIntervaloInicial);
    for (db::TConnection* c : {&con_sistema, &servidornota, &dbbina, &con_franquia, &wp})
      c->Ping();
    FechaAguarde();
    _sem_conexao = false;
    parametros.Open();
    qsistema_config.Open();
    qparametros_producao.Open();
    return;
  }
  ++TimerConexao.Tag;
  if (TimerConexao.Tag == kFalhasLento) TimerConexao.SetInterval(kIntervaloLento);
  if (TimerConexao.Tag < kFalhasDesiste) return;
  TimerConexao.SetEnabled(false);
  TimerConexao.Tag = 0;
  FechaAguarde();
  ui::Ui().ProcessMessages();
  const int resposta = MensagemOpcoes(kTextoSemSucesso, ui::mtConfirmation, {ui::mbYes, ui::mbNo},
                                      {"Fechar", "Tentar"});
  if (resposta == ui::mrYes) {
    ui::Ui().Terminate();
    return;
  }
  _sem_conexao = false;
  IniciarReconexao();
}

TCad& Cad() {
  if (!gCad) throw rtl::Exception("O módulo de dados central não foi criado.");
  return *gCad;
}

}  // namespace common

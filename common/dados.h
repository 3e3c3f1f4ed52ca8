// TCad: the central data module of the process. It owns the database connections, the shared
// queries, the parameter datasets of the current company and the working state that shared
// procedures and screens read (company, user, profile, sector, supervisor flag...). One
// instance at a time, created first by the program's start-up (and by tests) and reached
// through Cad(); creating it opens no connection. Main thread only: ticks, commands and the
// reconnection watchdog all share it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_script.h"
#include "platform/ui/timer.h"

namespace posprinter {
class TRUViPosPrinter;
}

namespace common {

class TCad {
public:
  // Points every query at `erp` and attaches the handlers; raises rtl::Exception when
  // another TCad exists.
  TCad();
  ~TCad();
  TCad(const TCad&) = delete;
  TCad& operator=(const TCad&) = delete;

  // --- Connections (utf8mb4; settings filled at run time) ---
  db::TConnection erp;           // the ERP database (3306, "erp"); every query of the module
  db::TConnection servidornota;  // a second ERP server (3306, "erp")
  db::TConnection con_franquia;  // the franchisor's database; copies `erp` on connect
  db::TConnection con_sistema;   // the maker's central database (9056, "travenquist")
  db::TConnection dbbina;        // database "entrada"; only the watchdog touches it
  db::TConnection wp;            // remote orders (3306, "erp"), connect time-out 5 s

  // --- Working state: all start zero, empty or false ---
  int _empresa = 0;        // the current company; every :empresa of this module
  int _empresa2 = 0;       // a saved company that screens restore
  int _empresalogada = 0;  // the company chosen at login
  int _usuario = 0;        // usuario.codigo of the current user
  int _perfil = 0;
  int _setor = 0;
  std::string _nomeusuario, _nomesetor, _emailusuario;
  std::string _supervisor;  // "S": rights and screen restrictions are not tested
  std::string _usuario_tecnico, _usuario_pdv, _usuario_totem, _trocarsenha;  // "S"/"N"
  int _usuario_multempresa = 0;
  int _caixa = 0;  // the open cash register
  std::string _versao, _novaversao, _dataversao;
  std::string _modulo;  // "TRAVENQUIST" or "QOZPELIX"
  int _modulo_sistema = 0;
  std::string _desc_modulo_sistem;
  int _qtde_casas = 0, _qtde_casas_valor = 0;  // decimals of quantities and unit values
  std::string _host_comunicador;  // host and port of con_sistema
  int _porta_comunicador = 0;
  std::string host_socket;  // the ERP's socket service
  int port_socket = 0;
  std::string _utilizawhatsap;  // "S" when WhatsApp notices are in use
  std::string _diretorio;
  std::string _cnpj, _nomeepresa, _nomefilial;
  double _latitude = 0, _longitude = 0;
  std::string _impressora2, _impressora3, _impressora4, _impressora5, _impressora6,
      _impressora7, _impressora8, _impcaixa, _impressoracaixa;
  std::string _tipoimpressora, _tipoimpressora2, _tipoimpressora3, _tipoimpressora7,
      _tipoimpressora8, _tipoimpcaixa, _tipoimpressoracaixa;
  std::string logo, logo2;
  std::string relatorio;   // the program's folder + "relatorio.html"
  std::string caminhotef;  // the card-terminal client's folder
  std::string _form_ativo;
  bool _sem_conexao = false;  // the watchdog is reconnecting
  bool _logado = false;       // a user is logged in; the watchdog acts only then
  // Folder of the grid layout files "layout" + screen + ".ini", with a trailing '/';
  // Settings().PastaLayout() at creation.
  std::string PastaLayout;

  // --- Shared queries, all on `erp` ---
  std::array<db::TQuery, 10> query;  // query1..query10: Query(1)..Query(10)
  db::TQuery qauxret;                // ExecutaSQL's own
  db::TQuery Qaux, qaux2;
  db::TQuery log;
  db::TQuery datasistema;  // "select curdate() as data"
  db::TQuery horasistema;  // "select curTime() hora"
  db::TQuery qnumero_nota, qnumero_lote;
  db::TQuery qlayout;
  db::TQuery qlocaliza;  // the code lookups'
  db::TSqlScript processor, Processor1;
  db::TQuery usuario;  // users with the commissions of their employee row

  // --- Parameter datasets of the current company ---
  // Each :empresa takes _empresa when the dataset opens, so a dataset opened before a
  // company switch keeps the old company's rows until it is closed and opened again.
  db::TQuery parametros;  // cached updates; posting sets sincronizado "N"
  db::TQuery parametros_nota;
  db::TQuery qsistema_config;
  db::TQuery qparametros_producao;
  db::TQuery paramfranquia;
  db::TQuery parametrosclube;
  db::TQuery modelo_menu;  // :codigo is the caller's
  db::TQuery qchat;        // pending chat messages of _usuario

  // The receipt printer (ConfiguraImpressoraPOS, impressora.h): QR code type 2, module width
  // 4, error level 0, logo ignored, the port opened for each print.
  posprinter::TRUViPosPrinter& RUViPosPrinter();

  // query1..query10 by number; rtl::EArgumentOutOfRangeException outside 1..10.
  db::TQuery& Query(int numero);

  // Handlers of the CF-e SAT component's requests, answering in Windows-1252 from the
  // company's parametros_nota (opened when closed): the activation code (the configured
  // fixed code when sat_ambiente is 2) and the software house's signature.
  void GetcodigoDeAtivacao(std::string& valor);
  void GetsignAC(std::string& valor);

  // --- Reconnection watchdog ---
  // Starts reconnecting (the wait window, TimerConexao every 3000 ms); nothing while one
  // is in progress. Every tick pings `erp` (reconnecting it when the session is gone):
  // success reopens the parameter datasets and ends; the 5th failure slows the ticks to
  // 10000 ms and the 18th asks whether to close the system or try again.
  void IniciarReconexao();
  void TimerConexaoTimer();
  ui::TTimer TimerConexao;  // Tag counts the failed attempts

private:
  std::unique_ptr<posprinter::TRUViPosPrinter> posPrinter_;

  void erpBeforeConnect(db::TConnection& c);
  void con_franquiaBeforeConnect(db::TConnection& c);
  void con_sistemaBeforeConnect(db::TConnection& c);
  bool PingErp();
};

// The TCad in existence; rtl::Exception when none was created.
TCad& Cad();

}  // namespace common

#include "emission/envio_nota.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <set>
#include <string>
#include <utility>

#include "common/dados.h"
#include "common/rede.h"
#include "common/settings.h"
#include "common/sql.h"
#include "fiscal/core/dfe.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

std::string NomeTabelaEnvio(const TTabelaEnvio& t) { return t.tabela; }

// The rows this process holds, so that a claim taken inside another of the same row (a road
// run from within another) neither asks the database again nor releases the outer one.
std::set<std::pair<std::string, int>>& ReservasDoProcesso() {
  static std::set<std::pair<std::string, int>> reservas;
  return reservas;
}

TEventoPendente LeEventoPendente(const db::TQuery& q) {
  TEventoPendente p;
  p.codigo = q.FieldByName("registro").AsInteger();
  p.evento.chave = q.FieldByName("chave").AsString();
  p.evento.idEvento = q.FieldByName("id_evento").AsString();
  p.evento.tipo = q.FieldByName("tipo").AsString();
  p.evento.sequencia = q.FieldByName("sequencia").AsInteger();
  p.evento.xml = q.FieldByName("xml").AsString();
  p.dataEnvio = q.FieldByName("data_envio").AsDateTime();
  return p;
}

std::vector<TEventoPendente> LeEventosPendentes(db::TQuery& q) {
  q.Open();
  std::vector<TEventoPendente> r;
  for (q.First(); !q.Eof(); q.Next()) r.push_back(LeEventoPendente(q));
  return r;
}

}  // namespace

const std::string& IdentificacaoProcesso() {
  static const std::string id = [] {
    std::string maquina;
    try {
      maquina = common::NomeComputador();
    } catch (const std::exception&) {
      maquina = "?";
    }
    return maquina + ":" + std::to_string(::getpid()) + ":" +
           rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
  }();
  return id;
}

TReservaEnvio::TReservaEnvio(const TTabelaEnvio& tabela, int codigo)
    : tabela_(tabela), codigo_(codigo) {
  if (ReservasDoProcesso().count({NomeTabelaEnvio(tabela_), codigo_})) {
    obtida_ = true;
    return;
  }
  db::TConnection& erp = common::Cad().erp;
  db::TQuery q(&erp);
  // Found rows: a claim renewed by its own holder still counts as one row.
  q.SetSQL(
      "update " + NomeTabelaEnvio(tabela_) + " set envio_dono = :dono, envio_reserva = now()\n"
      "where codigo = :codigo and (envio_dono is null or envio_dono = :dono\n"
      "  or envio_reserva is null or envio_reserva < now() - interval :espera second)");
  q.ParamByName("dono").SetAsString(IdentificacaoProcesso());
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.ParamByName("espera").SetAsInteger(common::Settings().ReservaEnvioSegundos());
  q.ExecSQL();
  obtida_ = q.RowsAffected() == 1;
  if (obtida_) {
    ReservasDoProcesso().insert({NomeTabelaEnvio(tabela_), codigo_});
    propria_ = true;
    return;
  }
  db::TQuery quem(&erp);
  quem.SetSQL("select envio_dono, envio_reserva from " + NomeTabelaEnvio(tabela_) +
              " where codigo = :codigo");
  quem.ParamByName("codigo").SetAsInteger(codigo);
  quem.Open();
  if (quem.IsEmpty()) return;
  dono_ = quem.FieldByName("envio_dono").AsString();
  if (!quem.FieldByName("envio_reserva").IsNull())
    desde_ = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss",
                                 quem.FieldByName("envio_reserva").AsDateTime());
}

TReservaEnvio::~TReservaEnvio() {
  if (!propria_) return;
  ReservasDoProcesso().erase({NomeTabelaEnvio(tabela_), codigo_});
  try {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL("update " + NomeTabelaEnvio(tabela_) +
             " set envio_dono = null, envio_reserva = null\n"
             "where codigo = :codigo and envio_dono = :dono");
    q.ParamByName("codigo").SetAsInteger(codigo_);
    q.ParamByName("dono").SetAsString(IdentificacaoProcesso());
    q.ExecSQL();
  } catch (const std::exception&) {
    // A lost connection takes the release with it; the claim runs out by its age.
  }
}

std::string TReservaEnvio::TextoEmUso(const std::string& oQue) const {
  return oQue + " está sendo enviada por outro processo (" + dono_ + ", desde " + desde_ + ")";
}

void GravaEnvioPendente(const TTabelaEnvio& tabela, int codigo, const std::string& chave,
                        const std::string& documento, const common::TParametrosSQL& outras) {
  std::string sql = "update " + NomeTabelaEnvio(tabela) + " set " + tabela.chave +
                    " = :chave_envio, " + tabela.documento +
                    " = :documento_envio, envio_pendente = 'S'";
  common::TParametrosSQL p = {{"chave_envio", chave}, {"documento_envio", documento}};
  for (const auto& [coluna, valor] : outras) {
    common::ValidaIdentificadorSQL(coluna);
    sql += ", " + coluna + " = :" + coluna;
    p.emplace_back(coluna, valor);
  }
  sql += "\nwhere codigo = :codigo_envio";
  p.emplace_back("codigo_envio", codigo);
  common::ExecutaSQL(sql, "E", p);
}

void GravaEnvioPendente(int codigo, const std::string& chave, const std::string& xml,
                        rtl::TDateTime dataemissao) {
  GravaEnvioPendente(kEnvioNota, codigo, chave, xml,
                     {{"dataemissao", common::TValorSQL::Data(dataemissao)}});
}

void DesfazEnvioPendente(const TTabelaEnvio& tabela, int codigo, const std::string& chaveAnterior,
                         const std::string& documentoAnterior) {
  common::ExecutaSQL("update " + NomeTabelaEnvio(tabela) + " set envio_pendente = 'N', " +
                         tabela.chave + " = nullif(:chave, ''), " + tabela.documento +
                         " = nullif(:documento, '')\nwhere codigo = :codigo",
                     "E",
                     {{"chave", chaveAnterior},
                      {"documento", documentoAnterior},
                      {"codigo", codigo}});
}

void GravaEventoPendente(const TTabelaEnvio& tabela, int codigo, const TEventoEnviado& e) {
  // The same identifier sent again is one event at the authority: its row is taken again.
  common::ExecutaSQL(
      "insert into envio_evento (tabela, registro, chave, id_evento, tipo, sequencia, xml,\n"
      "  pendente, data_envio)\n"
      "values (:tabela, :registro, :chave, :id, :tipo, :sequencia, :xml, 'S', now())\n"
      "on duplicate key update registro = values(registro), chave = values(chave),\n"
      "  tipo = values(tipo), sequencia = values(sequencia), xml = values(xml), pendente = 'S',\n"
      "  data_envio = values(data_envio), cstat = null, motivo = null, protocolo = null,\n"
      "  xml_retorno = null, data_resposta = null",
      "E",
      {{"tabela", NomeTabelaEnvio(tabela)},
       {"registro", codigo},
       {"chave", e.chave},
       {"id", e.idEvento},
       {"tipo", e.tipo},
       {"sequencia", e.sequencia},
       {"xml", e.xml}});
}

void ResolveEvento(const TTabelaEnvio& tabela, const std::string& idEvento, int cStat,
                   const std::string& motivo, const std::string& protocolo,
                   const std::string& xmlRetorno) {
  common::ExecutaSQL(
      "update envio_evento set pendente = 'N', cstat = :cstat, motivo = :motivo,\n"
      "  protocolo = nullif(:protocolo, ''), xml_retorno = nullif(:retorno, ''),\n"
      "  data_resposta = now()\n"
      "where tabela = :tabela and id_evento = :id",
      "E",
      {{"cstat", cStat == 0 ? common::TValorSQL() : common::TValorSQL(cStat)},
       {"motivo", motivo},
       {"protocolo", protocolo},
       {"retorno", xmlRetorno},
       {"tabela", NomeTabelaEnvio(tabela)},
       {"id", idEvento}});
}

std::vector<TEventoPendente> EventosPendentes(const TTabelaEnvio& tabela, int codigo) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select registro, chave, id_evento, tipo, sequencia, xml, data_envio from envio_evento\n"
      "where tabela = :tabela and registro = :registro and pendente = 'S'\n"
      "order by data_envio, codigo");
  q.ParamByName("tabela").SetAsString(NomeTabelaEnvio(tabela));
  q.ParamByName("registro").SetAsInteger(codigo);
  return LeEventosPendentes(q);
}

std::vector<TEventoPendente> EventosPendentesEmpresa(const TTabelaEnvio& tabela, int empresa) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL(
      "select e.registro, e.chave, e.id_evento, e.tipo, e.sequencia, e.xml, e.data_envio\n"
      "from envio_evento e join " + NomeTabelaEnvio(tabela) + " d on d.codigo = e.registro\n"
      "where e.tabela = :tabela and e.pendente = 'S' and d.empresa = :empresa\n"
      "order by e.data_envio, e.codigo");
  q.ParamByName("tabela").SetAsString(NomeTabelaEnvio(tabela));
  q.ParamByName("empresa").SetAsInteger(empresa);
  return LeEventosPendentes(q);
}

TEscritaAntecipada::TEscritaAntecipada(dfe::TRUViDFe& componente, std::vector<std::string> servicos,
                                       TGravar gravar)
    : componente_(componente), anterior_(componente.OnAntesDeTransmitir()) {
  componente_.SetOnAntesDeTransmitir(
      [this, servicos = std::move(servicos), gravar = std::move(gravar), anterior = anterior_](
          const std::string& servico, const std::string& mensagem) {
        if (anterior) anterior(servico, mensagem);
        if (std::find(servicos.begin(), servicos.end(), servico) == servicos.end()) return;
        gravar(servico, mensagem);
        gravada_ = true;
      });
}

TEscritaAntecipada::~TEscritaAntecipada() { componente_.SetOnAntesDeTransmitir(anterior_); }

void AtualizaEstruturaEnvio() {
  db::TConnection& erp = common::Cad().erp;
  db::TQuery q(&erp);
  q.SetSQL(
      "select (select count(*) from information_schema.columns\n"
      "  where table_schema = database() and column_name in ('envio_pendente', 'envio_dono',\n"
      "    'envio_reserva') and table_name in ('nota', 'cte_emissao', 'gnre'))\n"
      "  + (select count(*) from information_schema.columns where table_schema = database()\n"
      "    and ((table_name = 'gnre' and column_name = 'xml_enviado')\n"
      "      or (table_name = 'nota' and column_name = 'sat_sessao')))\n"
      "  + (select count(*) from information_schema.tables where table_schema = database()\n"
      "    and table_name = 'envio_evento')");
  q.Open();
  if (q.Fields(0).AsInteger() == 12) return;
  static constexpr const char* kColunas =
      "  add column if not exists envio_pendente char(1) not null default 'N',\n"
      "  add column if not exists envio_dono varchar(80) null,\n"
      "  add column if not exists envio_reserva datetime null";
  erp.ExecuteDirect(std::string("alter table nota\n") + kColunas +
                    ",\n  add column if not exists sat_sessao int null");
  erp.ExecuteDirect(std::string("alter table cte_emissao\n") + kColunas);
  erp.ExecuteDirect(std::string("alter table gnre\n") + kColunas +
                    ",\n  add column if not exists xml_enviado longtext null");
  erp.ExecuteDirect(
      "create table if not exists envio_evento (\n"
      "  codigo int not null auto_increment primary key,\n"
      "  tabela varchar(30) not null,\n"
      "  registro int not null,\n"
      "  chave varchar(60) not null,\n"
      "  id_evento varchar(80) not null,\n"
      "  tipo varchar(10) not null,\n"
      "  sequencia int not null default 1,\n"
      "  xml longtext not null,\n"
      "  pendente char(1) not null default 'S',\n"
      "  cstat int null,\n"
      "  motivo text null,\n"
      "  protocolo varchar(60) null,\n"
      "  xml_retorno longtext null,\n"
      "  data_envio datetime not null,\n"
      "  data_resposta datetime null,\n"
      "  unique key ux_envio_evento (tabela, id_evento),\n"
      "  key ix_envio_evento_pendente (tabela, pendente, registro)\n"
      ") engine=InnoDB default charset=utf8mb4 collate=utf8mb4_unicode_ci");
}

}  // namespace emission

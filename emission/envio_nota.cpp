#include "emission/envio_nota.h"

#include <unistd.h>

#include <exception>
#include <string>

#include "common/dados.h"
#include "common/rede.h"
#include "common/settings.h"
#include "common/sql.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace emission {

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

TReservaEnvio::TReservaEnvio(int codigo) : codigo_(codigo) {
  db::TConnection& erp = common::Cad().erp;
  db::TQuery q(&erp);
  // Found rows: a claim renewed by its own holder still counts as one row.
  q.SetSQL(
      "update nota set envio_dono = :dono, envio_reserva = now()\n"
      "where codigo = :codigo and (envio_dono is null or envio_dono = :dono\n"
      "  or envio_reserva is null or envio_reserva < now() - interval :espera second)");
  q.ParamByName("dono").SetAsString(IdentificacaoProcesso());
  q.ParamByName("codigo").SetAsInteger(codigo);
  q.ParamByName("espera").SetAsInteger(common::Settings().ReservaEnvioSegundos());
  q.ExecSQL();
  obtida_ = q.RowsAffected() == 1;
  if (obtida_) return;
  db::TQuery quem(&erp);
  quem.SetSQL("select envio_dono, envio_reserva from nota where codigo = :codigo");
  quem.ParamByName("codigo").SetAsInteger(codigo);
  quem.Open();
  if (quem.IsEmpty()) return;
  dono_ = quem.FieldByName("envio_dono").AsString();
  if (!quem.FieldByName("envio_reserva").IsNull())
    desde_ = rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss",
                                 quem.FieldByName("envio_reserva").AsDateTime());
}

TReservaEnvio::~TReservaEnvio() {
  if (!obtida_) return;
  try {
    db::TQuery q(&common::Cad().erp);
    q.SetSQL(
        "update nota set envio_dono = null, envio_reserva = null\n"
        "where codigo = :codigo and envio_dono = :dono");
    q.ParamByName("codigo").SetAsInteger(codigo_);
    q.ParamByName("dono").SetAsString(IdentificacaoProcesso());
    q.ExecSQL();
  } catch (const std::exception&) {
    // A lost connection takes the release with it; the claim runs out by its age.
  }
}

void GravaEnvioPendente(int codigo, const std::string& chave, const std::string& xml,
                        rtl::TDateTime dataemissao) {
  common::ExecutaSQL(
      "update nota set chave_nfe = :chave, nfe_xml = :xml, dataemissao = :dataemissao,\n"
      "  envio_pendente = 'S'\n"
      "where codigo = :codigo",
      "E",
      {{"chave", chave},
       {"xml", xml},
       {"dataemissao", common::TValorSQL::Data(dataemissao)},
       {"codigo", codigo}});
}

void AtualizaEstruturaEnvio() {
  db::TConnection& erp = common::Cad().erp;
  db::TQuery q(&erp);
  q.SetSQL(
      "select count(*) from information_schema.columns\n"
      "where table_schema = database() and table_name = 'nota'\n"
      "  and column_name in ('envio_pendente', 'envio_dono', 'envio_reserva')");
  q.Open();
  if (q.Fields(0).AsInteger() == 3) return;
  erp.ExecuteDirect(
      "alter table nota\n"
      "  add column if not exists envio_pendente char(1) not null default 'N',\n"
      "  add column if not exists envio_dono varchar(80) null,\n"
      "  add column if not exists envio_reserva datetime null");
}

}  // namespace emission

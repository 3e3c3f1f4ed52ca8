// SincronizarBaseOrigem: an order that came from another ERP database on the same server
// (nota.base_origem) gets the note's number, or loses it again when the note is cancelled,
// in that database's order and output lines. It never stops its caller: every failure ends
// in one line of the activity log.
#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "common/atividade.h"
#include "common/dados.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

// Letters, digits and "_": the only names used as a schema qualifier.
bool NomeDeBaseValido(const std::string& nome) {
  if (nome.empty() || nome.size() > 64) return false;
  for (const unsigned char c : nome)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

}  // namespace

void TForm_EnviarNotaEletronica::SincronizarBaseOrigem(int codigoNota) {
  if (codigoNota <= 0) return;
  try {
    db::TConnection& erp = common::Cad().erp;
    db::TQuery q(&erp);
    if (_existe_base_origem == 0) {
      q.SetSQL(
          "select count(*) from information_schema.columns\n"
          "where table_schema = database() and table_name = 'nota' and column_name = 'base_origem'");
      q.Open();
      _existe_base_origem = q.Fields(0).AsInteger() > 0 ? 1 : 2;
      q.Close();
    }
    if (_existe_base_origem != 1) return;

    q.SetSQL(
        "select codigo, nota, movimento, tipomovimento, nfe_codstatus, status, base_origem,\n"
        "  database() as base_atual\n"
        "from nota where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(codigoNota);
    q.Open();
    if (q.IsEmpty()) return;
    const std::string origem = rtl::Trim(q.FieldByName("base_origem").AsString());
    const std::string atual = q.FieldByName("base_atual").AsString();
    const std::string numero = rtl::Trim(q.FieldByName("nota").AsString());
    const int movimento = q.FieldByName("movimento").AsInteger();
    const int codstatus = q.FieldByName("nfe_codstatus").AsInteger();
    const std::string status = rtl::UpperCase(rtl::Trim(q.FieldByName("status").AsString()));
    if (rtl::UpperCase(rtl::Trim(q.FieldByName("tipomovimento").AsString())) != "PEDIDO" ||
        origem.empty() || rtl::SameText(origem, atual) || rtl::StrToIntDef(numero, 0) <= 0 ||
        movimento <= 0)
      return;
    q.Close();

    const bool cancelada = codstatus == 101 || codstatus == 135 || codstatus == 151 || status == "C";
    const bool autorizada = !cancelada && (codstatus == 100 || codstatus == 150);
    if (!cancelada && !autorizada) return;
    // The name becomes part of the statements' text: nothing but a plain name is used.
    if (!NomeDeBaseValido(origem)) return;
    const std::string base = "`" + origem + "`.";

    q.SetSQL("select count(*) from " + base + "nota where codigo = :codigo");
    q.ParamByName("codigo").SetAsInteger(codigoNota);
    q.Open();
    const bool mesmoCodigo = q.Fields(0).AsInteger() > 0;
    q.Close();

    q.SetSQL("select codigo from " + base +
             "pedido\n"
             "where (codigo = :movimento and (cod_nota is null or cod_nota = 0 or cod_nota = :codigo))" +
             (mesmoCodigo ? std::string() : std::string(" or cod_nota = :codigo")));
    q.ParamByName("movimento").SetAsInteger(movimento);
    q.ParamByName("codigo").SetAsInteger(codigoNota);
    q.Open();
    std::vector<int> pedidos;
    for (q.First(); !q.Eof(); q.Next())
      if (const int p = q.Fields(0).AsInteger(); p > 0) pedidos.push_back(p);
    q.Close();
    if (pedidos.empty()) return;

    db::TQuery u(&erp);
    const auto executa = [&u](const std::string& sql, int pedido, int codigo,
                              const std::string& numeroNota) {
      u.Close();
      u.SetSQL(sql);
      if (sql.find(":pedido") != std::string::npos) u.ParamByName("pedido").SetAsInteger(pedido);
      if (sql.find(":codigo") != std::string::npos) u.ParamByName("codigo").SetAsInteger(codigo);
      if (sql.find(":numero") != std::string::npos) u.ParamByName("numero").SetAsString(numeroNota);
      u.ExecSQL();
    };
    if (autorizada) {
      if (!mesmoCodigo)
        executa("update " + base +
                    "pedido set cod_nota = :codigo\n"
                    "where codigo = :pedido and (cod_nota = 0 or cod_nota is null)",
                movimento, codigoNota, numero);
      for (const int p : pedidos) {
        executa("update " + base + "pedido set numnota = :numero where codigo = :pedido", p,
                codigoNota, numero);
        executa("update " + base +
                    "items_nota_saida set numnota = :numero\n"
                    "where tipo = 'PEDIDO' and movimento = :pedido",
                p, codigoNota, numero);
      }
    } else {
      for (const int p : pedidos) {
        executa("update " + base +
                    "pedido set numnota = null where codigo = :pedido and numnota = :numero",
                p, codigoNota, numero);
        executa("update " + base +
                    "items_nota_saida set numnota = null\n"
                    "where tipo = 'PEDIDO' and movimento = :pedido and numnota = :numero",
                p, codigoNota, numero);
      }
    }
  } catch (const std::exception& e) {
    // The write-back is a courtesy to the other database: its failure is logged and the
    // note's own outcome stands.
    try {
      common::RegistraLog("NOTA", "G",
                          rtl::UTF8Copy("Chamado 31129 sinc origem nota " +
                                            std::to_string(codigoNota) + ": " + e.what(),
                                        1, 250));
    } catch (const std::exception&) {
      // A log that cannot be written must not stop the caller either.
    }
  }
}

}  // namespace emission

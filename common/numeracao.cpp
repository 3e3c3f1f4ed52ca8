#include "common/numeracao.h"

#include "common/dados.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace common {

namespace {

constexpr int kEsperaTravaSegundos = 10;

// Releases the named lock on every way out.
class TTrava {
 public:
  TTrava(db::TConnection& conexao, const std::string& nome) : q_(&conexao), nome_(nome) {
    q_.SetSQL("select get_lock(:nome, :espera) as ok");
    q_.ParamByName("nome").SetAsString(nome_);
    q_.ParamByName("espera").SetAsInteger(kEsperaTravaSegundos);
    q_.Open();
    if (q_.FieldByName("ok").AsInteger() != 1)
      throw rtl::Exception("Numeração de notas ocupada: " + nome_);
  }
  ~TTrava() {
    try {
      q_.Close();
      q_.SetSQL("select release_lock(:nome)");
      q_.ParamByName("nome").SetAsString(nome_);
      q_.Open();
    } catch (const rtl::Exception&) {
      // The server frees the lock with the session; a failed release leaves nothing behind
      // that outlives the connection.
    }
  }
  TTrava(const TTrava&) = delete;
  TTrava& operator=(const TTrava&) = delete;

 private:
  db::TQuery q_;
  std::string nome_;
};

}  // namespace

std::string ProximoNumeroNota(const std::string& tipo, const std::string& serie, int codigo,
                              int empresa) {
  db::TConnection& erp = Cad().erp;
  // Lock names are at most 64 characters; type and series are short codes.
  const TTrava trava(
      erp, ("qv_nota_" + std::to_string(empresa) + "_" + tipo + "_" + serie).substr(0, 64));

  db::TQuery q(&erp);
  q.SetSQL(
      "select coalesce(max(cast(nota as unsigned)), 0) + 1 as numero from nota\n"
      "where empresa = :empresa and saidaentrada = 'S' and tipo = :tipo and serie = :serie\n"
      "and nota regexp '^[0-9]+$'");
  q.ParamByName("empresa").SetAsInteger(empresa);
  q.ParamByName("tipo").SetAsString(tipo);
  q.ParamByName("serie").SetAsString(serie);
  q.Open();
  const std::string numero = rtl::IntToStr(q.FieldByName("numero").AsLargeInt());

  if (tipo != "1") {
    db::TQuery u(&erp);
    u.SetSQL("update nota set nota = :numero where codigo = :codigo");
    u.ParamByName("numero").SetAsString(numero);
    u.ParamByName("codigo").SetAsInteger(codigo);
    u.ExecSQL();
  }
  return numero;
}

int ReservaNumeroNota(const std::string& tipo) {
  TCad& cad = Cad();
  db::TQuery i(&cad.erp);
  i.SetSQL("insert into numero_nota (tipo, numero, empresa) values (:tipo, 0, :empresa)");
  i.ParamByName("tipo").SetAsString(tipo);
  i.ParamByName("empresa").SetAsInteger(cad._empresa);
  i.ExecSQL();
  db::TQuery u(&cad.erp);
  u.SetSQL("update numero_nota set numero = codigo where codigo = last_insert_id()");
  u.ExecSQL();
  db::TQuery q(&cad.erp);
  q.SetSQL("select last_insert_id() as numero");
  q.Open();
  return q.FieldByName("numero").AsInteger();
}

}  // namespace common

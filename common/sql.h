// Running single SQL statements on the central data module's connections (TCad, dados.h):
// the one lookup-or-execute procedure of the system and the small tests built on it.
// Statements run on TCad::qauxret, which ends every call closed and pointed at `erp`.
// Main thread only.
//
// Mode: "E" executes and answers "OK"; any other mode opens the statement and answers the
// first column of the first row as text ("" for no row or NULL).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace db {
class TConnection;
class TParam;
}  // namespace db

namespace common {

// Every failure of ExecutaSQL: "Erro na execução do SQL: " CR, blank, quote, the statement's
// text (each line followed by CR LF), quote, blank, CR, " ERRO: " and the cause. The text
// is the statement as written, so a bound value never appears in it.
class EErroSQL : public rtl::Exception {
public:
  using Exception::Exception;
};

// A value bound to a named parameter: null, a whole number, a float, money, a text, or a
// TDateTime sent as a date or as a date and time.
class TValorSQL {
public:
  struct TData {
    rtl::TDateTime Valor;
  };
  struct TDataHora {
    rtl::TDateTime Valor;
  };

  TValorSQL() = default;  // null
  TValorSQL(std::nullptr_t) {}
  template <class I>
    requires(std::integral<I> && !std::same_as<I, bool>)
  TValorSQL(I v) : v_(static_cast<int64_t>(v)) {}
  // Switches are stored as "S"/"N" or as integers: the caller says which.
  TValorSQL(bool) = delete;
  TValorSQL(double v) : v_(v) {}
  TValorSQL(rtl::Currency v) : v_(v) {}
  TValorSQL(std::string v) : v_(std::move(v)) {}
  TValorSQL(const char* v) : v_(std::string(v)) {}
  TValorSQL(TData v) : v_(v) {}
  TValorSQL(TDataHora v) : v_(v) {}
  static TValorSQL Data(rtl::TDateTime d) { return TData{d}; }
  static TValorSQL DataHora(rtl::TDateTime d) { return TDataHora{d}; }

  void BindTo(db::TParam& param) const;

private:
  std::variant<std::monostate, int64_t, double, rtl::Currency, std::string, TData, TDataHora>
      v_;
};

// Parameter name (without ":") and value.
using TParametrosSQL = std::vector<std::pair<std::string, TValorSQL>>;

// Runs `sql` on `conexao`, or on TCad::erp when none. For the caller's fixed statements:
// values from users or outside services go through the overload with parameters. Any
// failure raises EErroSQL.
std::string ExecutaSQL(const std::string& sql, const std::string& modo,
                       db::TConnection* conexao = nullptr);
// The same with the statement's ":name" parameters bound by the server. A name that the
// statement lacks raises EErroSQL; a parameter of the statement left out is NULL. In the
// cause of the error, a quoted part of the server's message that holds a bound text is
// shown as '***'.
std::string ExecutaSQL(const std::string& sql, const std::string& modo,
                       const TParametrosSQL& parametros, db::TConnection* conexao = nullptr);

// Mode "C": the result as a 32-bit integer, 0 when empty or not a whole number in range.
// Any other mode runs the statement and gives 0.
int ExecutaSQLInteiro(const std::string& sql, const std::string& modo,
                      db::TConnection* conexao = nullptr);
int ExecutaSQLInteiro(const std::string& sql, const std::string& modo,
                      const TParametrosSQL& parametros, db::TConnection* conexao = nullptr);

// True when the server has an account of that name (mysql.user). Uses TCad query10 and
// leaves it open. db::EDatabaseError on failure.
bool UsuarioMySQLExiste(const std::string& usuario);

// True unless `tabela` (taken in lower case) has a row with this `codigo` whose `status` is
// not "A": an open record and a missing one both give true. `tabela` is an identifier of our
// own code, checked by ValidaIdentificadorSQL.
bool StatusAberto(int codigo, const std::string& tabela);

// Table and column names come from our own code, never from users, yet they are pasted into
// statements: raises rtl::Exception "Identificador SQL inválido: ..." unless `nome` is one
// or more ASCII letters, digits and "_".
void ValidaIdentificadorSQL(const std::string& nome);

// The codes of a comma-separated list ("3, 5,8"; blanks and empty entries left out), for
// statements that bind each one. rtl::Exception "Código inválido na lista: " + the entry for
// one that is not a whole number.
std::vector<int64_t> ListaCodigos(const std::string& lista);
// ":<prefixo>0, :<prefixo>1, ..." for `quantos` parameters; "null" for none, so that
// "in (...)" stays valid and matches nothing.
std::string ParametrosLista(const std::string& prefixo, size_t quantos);

}  // namespace common

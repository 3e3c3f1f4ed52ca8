// The list filter and search of the cadastre and list screens: the screen's base statement
// with conditions for a date range, a typed code, a free text over some columns and the
// company, reopened on the list's query. The typed values are bound parameters; table,
// column names come from our code and are checked as identifiers; the order, the base
// statement and the extra clauses are our code's text. Main thread only.
#pragma once

#include <string>

namespace db {
class TQuery;
}
namespace ui {
class TFormulario;
}

namespace common {

struct TFiltroConsulta {
  std::string Tabela;      // qualifies the key and company columns; "" = the screen's table
  std::string CampoData;   // compared with the date range
  std::string DataDe;      // "dd/mm/yyyy", "" or "  /  /    " for none; inclusive
  std::string DataAte;
  std::string CampoChave;  // the code column
  std::string Chave;       // the typed code: only digits, not "0", make a condition
  std::string Pesquisa;    // the typed text, matched anywhere in the text columns
  std::string Campo1, Campo2, Campo3;
  // FiltraConsulta: more columns, comma-separated; PesquisaConsulta: one fourth column.
  std::string CamposExtras;
  std::string Ordem;       // the ORDER BY list, "" for none
  std::string SqlBase;     // the statement without conditions, or with a WHERE of its own
  std::string CondicaoPropria = "S";  // "S": the WHERE is begun here
  bool FiltraEmpresa = false;
  // PesquisaConsulta only.
  std::string ClausulaExtra;       // appended after the text conditions, unchanged
  std::string AlternativaExtra;    // joined with "or" to the text conditions
  bool GravaLog = false;           // the statement written to the activity log
};

// Rebuilds and reopens `consulta`. Any failure shows "Ocorreu o erro : " with the cause and
// the statement in the failure dialog and raises rtl::EAbort.
void FiltraConsulta(const TFiltroConsulta& filtro, const ui::TFormulario* tela,
                    db::TQuery& consulta);
// The same for searches: the key condition on the table's `codigo`, the company always
// filtered for the tables "r" and "p", and with an order a LIMIT of the company's
// LIMITE_PESQUISA when that is a whole number above 0. A lost connection ("has gone away",
// "connect to MySQL server on", "Lost connection to MySQL server during query") raises
// rtl::Exception with the server's message and no dialog.
void PesquisaConsulta(const TFiltroConsulta& filtro, const ui::TFormulario* tela,
                      db::TQuery& consulta);

}  // namespace common

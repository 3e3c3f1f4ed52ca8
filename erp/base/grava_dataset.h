// TGravaDataSet: the detail rows of a record (a condition's instalments, a movement's items)
// kept in an in-memory table while a screen edits them: loaded by key from their table, saved
// back by deleting the key's rows and inserting the table's rows in one transaction, and the
// instalments of a payment condition generated into an instalment table. Owns its query on
// TCad's ERP connection; the tables are the caller's. Main thread only.
#pragma once

#include <string>

#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

namespace db {
class TMemTable;
}

namespace erp {

class TGravaDataSet {
public:
  TGravaDataSet();
  TGravaDataSet(const TGravaDataSet&) = delete;
  TGravaDataSet& operator=(const TGravaDataSet&) = delete;

  // Fills `dataSet` (opened when closed, emptied) with the rows of `tabela` whose `campo`
  // equals the key: `chavestring` when not empty, else `chave` (a whole number); with both
  // empty the table is only opened empty. `outroCampo` is a further condition of our own
  // code, joined with " and ". Only the columns that are data fields of `dataSet` are
  // copied; its AfterPost and AfterDelete do not run while loading. A failure shows
  // "Problemas na busca dos dados para o DataSet SQL : " + the statement + a line break +
  // "Erro: " + the cause and keeps the rows loaded before it. `tabela`, `campo` are
  // identifiers of our own code.
  void Abre(db::TMemTable& dataSet, const std::string& tabela, const std::string& campo,
            const std::string& chave, const std::string& chavestring = "",
            const std::string& outroCampo = "");

  // Replaces the key's rows of `tabela` with the rows of `dataSet` (the fields that are
  // columns of the table; `empresa` the current company when the table has it; `campo` the
  // key) and empties `dataSet`. `tipo`, a further condition of our own code, follows a
  // numeric key in the delete. One transaction (unless the caller holds one): a failed
  // delete shows "Problemas na exclusão dos dados da tabela " + tabela + " sql: " + the
  // statement, a failed insert "Falha ao tentar gravar dados da tabela " + tabela + " no
  // banco de dados", each with the cause after a line break; nothing is changed and
  // rtl::EAbort ends the caller's operation.
  void Salva(db::TMemTable& dataSet, const std::string& tabela, const std::string& campo,
             const std::string& chave, const std::string& tipo = "",
             const std::string& chavestring = "");

  // Empties the table when it is open.
  static void Limpa(db::TMemTable& dataSet);

  // Replaces the rows of the open `dataSet` (fields parcela, valor, vencimento; juros and
  // valor2 when it has them) by the instalments of `valor` under `condicao` from `data`:
  // none for a valor of 0; one on `vencimento` when it is not 0; one on the server's date
  // when the condition has no rows; otherwise one per items_condicao row by ordem, due
  // `periodo` days after the one before (the first after `data`), split equally in cents
  // (half to even) when the condition has interest or the first share is 0 or less, else by
  // each row's percentual_parcela with its juros as an amount; the remainder goes to the
  // last. `tabela` is the caller's instalment table and plays no part. db::EDatabaseError
  // when the dataset is closed or a statement fails.
  void GeraParcelas(db::TMemTable& dataSet, const std::string& tabela, double valor,
                    int condicao, rtl::TDateTime data, rtl::TDateTime vencimento,
                    double valorbase);

private:
  db::TQuery query1;
};

}  // namespace erp

// What the .cpp files of the template DANFE share: the dataset contract and the module's
// state. Only for printing/templates.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/dataset.h"
#include "printing/templates/danfe_fr_class.h"

namespace db {
class TMemTable;
}
namespace report {
class TReportObject;
}

namespace printing {

struct TCampoDataSet {
  const char* Nome;
  db::TFieldType Tipo;
  int Tamanho;
};

struct TDefinicaoDataSet {
  const char* Nome;
  const TCampoDataSet* Campos;
  int Quantidade;
};

// The fields of Eventos and Inutilizacao, defined anew at each fill.
extern const TCampoDataSet kEventos[];
extern const int kEventosQuantidade;
extern const TCampoDataSet kInutilizacao[];
extern const int kInutilizacaoQuantidade;

// The eighteen datasets in the order they are created.
const std::vector<TDefinicaoDataSet>& DefinicoesDataSets();
// The order in which they are registered with the report.
const std::vector<const char*>& OrdemRegistro();

struct TRUViNFeFRClass::Impl {
  std::vector<std::pair<std::string, std::unique_ptr<db::TMemTable>>> tabelas;
  // The template objects the DANFE rules name, found after each load.
  report::TReportObject* pageHeader1 = nullptr;
  report::TReportObject* reportTitle1 = nullptr;
  report::TReportObject* imgLogo = nullptr;
  report::TReportObject* memo25 = nullptr;
  report::TReportObject* valorTributos = nullptr;
  report::TReportObject* childContingenciaCabecalho = nullptr;
  report::TReportObject* childContingenciaIdentificacao = nullptr;
  // The QR text of the note being prepared, computed once per preparation.
  std::string qrCode;
  bool qrPronto = false;
};

// Closes the table, replaces its field definitions and opens it empty.
void DefinirCampos(db::TMemTable& t, const TCampoDataSet* campos, int quantidade);

// Writers that keep to a field's contract: a text cut at its size in characters (never
// inside a UTF-8 sequence).
void GravarTexto(db::TDataSet& t, const char* campo, const std::string& valor);

}  // namespace printing

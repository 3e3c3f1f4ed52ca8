// The entry-note importer: the full XML of an NF-e received by a company (a row of
// nota_importada) becomes a pre-imported entry note of the ERP (nota with situacao_importacao
// "P", its items_nota, parcelas_nota and baixas_nota), with the supplier and the carrier
// found or created and each item matched to a product, its taxes mapped and its cost and
// prices worked out. The monitor's automatic duty and its one-off import call it with the
// monitor's NF-e component. Works on the central data module (common::Cad()): its current
// company and user become the ones given, and every value taken from the note reaches the
// database as a bound parameter. Main thread only.
//
// Every row of one import (supplier, carrier, header, items, instalments, payments) is
// written in one transaction on Cad().erp: a failure midway leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace db {
class TConnection;
}

namespace nfe {
class TRUViNFe;
}

namespace ui {
class TMemo;
}

namespace emission {

// --- TInseridor: one parameterised INSERT ----------------------------------------------------

enum TColKind { ckInt, ckFloat, ckStr, ckDate, ckBlob };

struct TColVal {
  std::string Name;  // the column, also the parameter's name
  TColKind Kind = ckInt;
  int32_t VI = 0;
  double VF = 0;
  std::string VS;  // ckStr and ckBlob
  rtl::TDateTime VD = 0;
};

// Builds "insert into <table> (<columns>) values (:<columns>)" from the columns added, in
// their order, binds each by its kind, runs it and returns the key the database generated.
// Table and column names come from our own code (checked as identifiers); values only ever
// travel as parameters.
class TInseridor {
public:
  explicit TInseridor(std::string ATable);

  void AddInt(const std::string& AName, int32_t valor);
  void AddFloat(const std::string& AName, double valor);
  void AddStr(const std::string& AName, const std::string& valor);
  void AddDate(const std::string& AName, rtl::TDateTime valor);
  void AddBlob(const std::string& AName, const std::string& valor);
  // A ckDate column only for a date after 31/12/1899; otherwise nothing, so the column takes
  // the table's default.
  void AddDateOrNull(const std::string& AName, rtl::TDateTime valor);

  // Runs the statement on `AConn` and returns last_insert_id() of that session (0 when the
  // table generated none). A refused statement (a column named twice, an unknown column)
  // raises db::EDatabaseError; rtl::Exception for a builder without columns or a name that
  // is no identifier, before anything is sent.
  int32_t Exec(db::TConnection& AConn) const;

  const std::vector<TColVal>& Items() const { return FItems; }
  // The statement's text, as Exec runs it.
  std::string Sql() const;

private:
  void AddCampo(TColVal coluna);

  std::string FTable;
  std::vector<TColVal> FItems;
};

// --- Supplier and carrier ------------------------------------------------------------------

// The issuer of the first note of the component's list as a client: an active client whose
// cnpj (or cpf) is the issuer's formatted CNPJ (CPF), else a new "FORNECEDOR" with its city
// (by IBGE code, created when missing) and district (by name, created when missing). The
// new client's code is the one the database generated. common::EErroSQL on a database
// failure; rtl::Exception when the list is empty.
int LocalizaOuCriaFornecedor(nfe::TRUViNFe& nfe);
// The carrier of the first note as a transportadora row: 0 when the note names no carrier
// CNPJ/CPF; else the carrier whose client has the formatted CNPJ (CPF), active or not; else a
// new client (city by name, created with sigla "0" when missing) and a new carrier.
int LocalizaOuCriaTransportadora(nfe::TRUViNFe& nfe);

// --- The import ------------------------------------------------------------------------------

// Imports `xml` as an entry note of `empresa` for the received row `codigoImportada`, as
// `usuario`. True when stored: `codigoNota` the new nota.codigo and `mensagem` "Importada
// como nota <codigo> (pre-importada)."; otherwise false, `codigoNota` 0 and `mensagem` why
// ("XML invalido: ...", "XML sem NF-e.", "Ignorada: modelo <m> (nao e NF-e 55).",
// "Ignorada: emissao propria (nao e nota de entrada).", "Ignorada: destinatario difere da
// empresa.", "Ja importada (chave existente).", "Falha ao gravar cabecalho da nota."). A
// database failure rolls back whatever the import wrote and raises (common::EErroSQL or
// db::EDatabaseError). The component's list is emptied before loading and after success.
bool ImportaXMLNotaEntrada(const std::string& xml, int codigoImportada, int empresa,
                           std::string& mensagem, int& codigoNota, nfe::TRUViNFe& nfe,
                           int usuario);

// Unit cost of an entry item: (vIPI when its base is above 0, + vICMSST - vDesc) / qCom +
// vUnCom, divided by the unit's coefficient when that is above 0; 0 when qCom is not above 0.
double CustoUnitarioEntrada(double qCom, double vUnCom, double baseIPI, double vIPI,
                            double vICMSST, double vDesc, double coeficiente);

// The automatic import duty: every row of `empresa` in nota_importada in state "S" with an
// XML and no nota linked to it goes through ImportaXMLNotaEntrada with the row's user; each
// gives one line "[dd/mm/yyyy hh:nn:ss] IMPORTA: nota_importada <codigo> -> <message>" (or
// "ERRO nota_importada <codigo>: <message>" when it raised) in `log` when given. Returns the
// number imported. A failure of the selection raises.
int ImportaNotasEntrada(int empresa, nfe::TRUViNFe& nfe, ui::TMemo* log);

}  // namespace emission

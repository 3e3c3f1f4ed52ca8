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

namespace db {
class TDataSet;
class TQuery;
}  // namespace db

namespace nfe {
class TRUViNFe;
class NotaFiscal;
struct TNFe;
struct TDetCollectionItem;
}  // namespace nfe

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

  // The column's value replaced where it is held, else the column added at the end.
  void SetInt(const std::string& AName, int32_t valor);
  void SetFloat(const std::string& AName, double valor);
  void SetStr(const std::string& AName, const std::string& valor);
  void SetDate(const std::string& AName, rtl::TDateTime valor);
  void Remove(const std::string& AName);
  // Every column of `outra` set here, in its order.
  void SetAll(const TInseridor& outra);
  // A held column's value in another kind (0 or "" when the column is not held), so that a
  // row kept in memory can be read back before it is inserted.
  const TColVal* Find(const std::string& AName) const;
  int32_t AsInt(const std::string& AName) const;
  double AsFloat(const std::string& AName) const;
  std::string AsStr(const std::string& AName) const;

  const std::vector<TColVal>& Items() const { return FItems; }
  // The statement's text, as Exec runs it.
  std::string Sql() const;

private:
  void AddCampo(TColVal coluna);
  void SetCampo(TColVal coluna);
  TColVal* Find(const std::string& AName);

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

// Unit cost of an entry item: (vIPI when its base is above 0, + vICMSST - vDesc + freight) /
// qCom + vUnCom, divided by the unit's coefficient when that is above 0; 0 when qCom is not
// above 0.
double CustoUnitarioEntrada(double qCom, double vUnCom, double baseIPI, double vIPI,
                            double vICMSST, double vDesc, double coeficiente,
                            double frete = 0);

// --- Pieces shared with the supplier-XML wizard ----------------------------------------------

// A product an entry item is linked to: its name, brand, fiscal group's NCM, markup and own
// unit; colour and size when it came from an earlier entry or purchase of that supplier.
struct TProdutoEntrada {
  int codigo = 0;
  std::string nome, marca, ncm;
  double margem = 0;
  int unidade = 0, cor = 0, tamanho = 0;
  bool ativo = true;
};

// The ways an item finds its product, tried in this order.
enum TRegraProduto : unsigned {
  rpHistoricoNotas = 1,    // an entry of the same supplier and supplier code
  rpHistoricoCompras = 2,  // a purchase of the same supplier and supplier code
  rpGTIN = 4,              // cod_gtin_ean (when cod_gtin_ean_trib is filled)
  rpCodigoBarra = 8,       // cod_barra
  rpCodigosBarra = 16,     // produto_codbarra
  rpNome = 32,             // the exact name
  rpTodas = 63
};

// The first active product that one of `regras` finds (the lowest code among its rows);
// codigo 0 when none. The barcode rules are skipped for an empty cEAN or "SEM GTIN".
TProdutoEntrada LocalizaProdutoEntrada(int fornecedor, const std::string& cProd,
                                       const std::string& cEAN, const std::string& xProd,
                                       unsigned regras = rpTodas);
// The product of that code, active or not (ativo tells); codigo 0 when there is none.
TProdutoEntrada ProdutoEntrada(int codigo);

// The entry nature (natureza code) for a supplier's CFOP through configura_cfop; 0 when none.
int NaturezaEntrada(const std::string& cfop);

struct TUnidadeEntrada {
  int codigo = 0;
  double coeficiente = 0;
};
// The first unit whose description begins with the upper-cased uCom; else the unit of this
// supplier's latest entry of the product; codigo 0 when neither.
TUnidadeEntrada UnidadeEntrada(const std::string& uCom, int fornecedor, int produto);

struct TPrecosEntrada {
  double pontoPedido = 0, custo1 = 0, precoTabela = 0;
};
TPrecosEntrada PrecosProdutoEntrada(int produto, int tabela);

// freteporconta of the note's modFrete: 0..4 and 9 give "1".."6".
std::string FretePorContaEntrada(const nfe::TNFe& n);

// The nota columns the note gives (the monitor's form: situacao_importacao "P", tipo 2).
void PreencheCabecalhoEntrada(TInseridor& c, const nfe::NotaFiscal& nota, int empresa,
                              int usuario, int codigoImportada, int fornecedor,
                              int transportadora);
// The items_nota columns one det gives: the supplier's data (the _aux columns), quantities,
// values, the item's freight, batch, and every tax group; ncm the note's NCM.
void PreencheItemEntrada(TInseridor& c, const nfe::TDetCollectionItem& det);

// The instalments of the note (nota 0): one per dup, or one of vNF due `vencimentoUnico`.
std::vector<TInseridor> ParcelasEntrada(const nfe::TNFe& n, int empresa,
                                        rtl::TDateTime vencimentoUnico);
// One payment row (nota 0, troco 0, today, no card number).
TInseridor PagamentoEntrada(int formaPagto, int condicao, double valor, int cartao);
// The payments of the note by the company's forms (`parametros`): one per detPag, or one of
// value 0 in cash.
std::vector<TInseridor> PagamentosEntrada(const nfe::TNFe& n, const db::TDataSet& parametros);
// Inserts the instalments and then the payments with `nota` set to codigoNota.
void GravaParcelasEPagamentos(std::vector<TInseridor>& parcelas,
                              std::vector<TInseridor>& pagamentos, int codigoNota,
                              db::TConnection& conexao);

// The product search of both entry screens: active products by name of the typed text
// (upper-cased): code, factory or supplier code, barcode (without its last character when
// parametros.barrapadrao is "S"), extra barcodes, with `comGrade` grade barcodes, brand and
// name words; all active products for an empty text. Columns codigo, nome, cod_barra, marca.
void PesquisaProdutoEntrada(db::TQuery& q, const std::string& texto, bool comGrade);

// The automatic import duty: every row of `empresa` in nota_importada in state "S" with an
// XML and no nota linked to it goes through ImportaXMLNotaEntrada with the row's user; each
// gives one line "[dd/mm/yyyy hh:nn:ss] IMPORTA: nota_importada <codigo> -> <message>" (or
// "ERRO nota_importada <codigo>: <message>" when it raised) in `log` when given. Returns the
// number imported. A failure of the selection raises.
int ImportaNotasEntrada(int empresa, nfe::TRUViNFe& nfe, ui::TMemo* log);

}  // namespace emission

// TMemTable: a dataset that lives only in memory, built from field definitions or loaded from
// a JSON array; it stands where the original used client datasets. Posts and deletes change
// only the memory. Closing releases the rows. One thread at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"

namespace db {

class TMemTable : public TDataSet {
public:
  TMemTable() = default;

  // A column for the next CreateDataSet/Open (the first one after LoadFromJSON chose the
  // fields starts a new list). A name already defined (case-insensitive) raises
  // EDatabaseError "Duplicate field name '<name>'".
  void AddFieldDef(const std::string& name, TFieldType type, int size = 0);
  const std::vector<TFieldDef>& FieldDefs() const { return defs_; }
  // A calculated field (fkCalculated): `calculo` gives its value from the row's other fields
  // (read through FieldByName) whenever a row is posted or loaded. Same duplicate rule.
  using TCalculo = std::function<TFieldValue(TDataSet&)>;
  void AddCalcField(const std::string& name, TFieldType type, TCalculo calculo);
  // A lookup field (fkLookup): the `resultField` of the first row of `lookup` whose
  // `lookupKeyFields` read as this row's `keyFields` (names separated by ";"); NULL when none
  // or when `lookup` is closed. `lookup` is not owned, must outlive the table, and keeps its
  // cursor.
  void AddLookupField(const std::string& name, TFieldType type, const std::string& keyFields,
                      TDataSet& lookup, const std::string& lookupKeyFields,
                      const std::string& resultField);

  // Closes, then opens empty with the field definitions (Open does the same when closed).
  void CreateDataSet();
  // Removes every row; the dataset stays open (an edit is discarded).
  void EmptyDataSet();

  // Sorts the visible rows by these fields (names separated by ";"), stable: numbers and
  // booleans by value, dates by date, texts case- and accent-insensitively, NULL first. ""
  // returns to the order of insertion. Unknown names raise EDatabaseError; the sort applies
  // when the table opens if it is closed.
  void SetIndexFieldNames(const std::string& fieldNames);
  const std::string& IndexFieldNames() const { return indexFieldNames_; }

  // Replaces the rows with one per object of a JSON array and opens the table. Without field
  // definitions (or with those a previous load chose) the fields are the members in order of
  // first appearance across all objects, typed by their values: whole numbers ftInteger
  // (ftLargeint beyond 32 bits), other numbers ftFloat, true/false ftBoolean, texts ftString,
  // objects and arrays ftMemo holding their compact JSON; members of mixed kinds become
  // ftString. With definitions, members without a field are ignored, numbers are read with
  // "." and texts into date fields as ISO 8601 or Brazilian dates. A missing member is NULL.
  // Failure (the table is left as it was): EDatabaseError for text that is not JSON ("Invalid
  // JSON: ..."), not an array, an item that is not an object ("JSON item 3 is not an
  // object"), or a value that does not fit its field (naming item and member).
  void LoadFromJSON(const std::string& jsonArrayText);

protected:
  void InternalOpen() override;
  void CalcFields(TRecordValues& row) override;

private:
  std::vector<TFieldDef> defs_;
  struct TCampoDerivado {
    TFieldKind Kind = TFieldKind::fkData;
    std::string KeyFields;
    TCalculo Calculo;  // empty for data fields
  };
  std::vector<TCampoDerivado> calculos_;  // per def
  bool inferred_ = false;  // defs_ came from the last LoadFromJSON
  std::string indexFieldNames_;
  std::vector<TRecordValues> pending_;  // rows waiting for InternalOpen (LoadFromJSON)
};

}  // namespace db

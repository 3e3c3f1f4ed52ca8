// Calculated and lookup fields of the in-memory table, and the field change event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/mem_table.h"

namespace {

TEST(MemTableCampos, CalculadoELookupSeguemALinhaAoGravarECarregar) {
  db::TMemTable unidades;
  unidades.LoadFromJSON(R"([{"codigo":1,"sigla":"UN"},{"codigo":2,"sigla":"KG"}])");
  unidades.Last();

  db::TMemTable itens;
  itens.AddFieldDef("unidade", db::TFieldType::ftInteger);
  itens.AddFieldDef("quantidade", db::TFieldType::ftFloat);
  itens.AddFieldDef("preco", db::TFieldType::ftFloat);
  itens.AddCalcField("total", db::TFieldType::ftFloat, [](db::TDataSet& d) -> db::TFieldValue {
    return d.FieldByName("quantidade").AsFloat() * d.FieldByName("preco").AsFloat();
  });
  itens.AddLookupField("sigla", db::TFieldType::ftString, "unidade", unidades, "codigo", "sigla");
  itens.LoadFromJSON(R"([{"unidade":2,"quantidade":1.5,"preco":4}])");
  EXPECT_EQ(itens.FieldByName("total").AsFloat(), 6.0);
  EXPECT_EQ(itens.FieldByName("sigla").AsString(), "KG");
  EXPECT_EQ(itens.FieldByName("total").FieldKind(), db::TFieldKind::fkCalculated);
  EXPECT_EQ(itens.FieldByName("sigla").FieldKind(), db::TFieldKind::fkLookup);
  EXPECT_EQ(itens.FieldByName("sigla").KeyFields(), "unidade");
  EXPECT_EQ(itens.FieldByName("preco").FieldKind(), db::TFieldKind::fkData);
  EXPECT_EQ(unidades.RecNo(), 2);  // the lookup keeps its cursor

  std::vector<std::string> mudancas;
  itens.OnFieldChange = [&](db::TField& f) { mudancas.push_back(f.FieldName()); };
  itens.Append();
  itens.FieldByName("unidade").SetAsInteger(1);
  itens.FieldByName("quantidade").SetAsFloat(2);
  itens.FieldByName("preco").SetAsFloat(2.5);
  itens.Post();
  EXPECT_EQ(itens.FieldByName("total").AsFloat(), 5.0);
  EXPECT_EQ(itens.FieldByName("sigla").AsString(), "UN");
  EXPECT_EQ(mudancas, (std::vector<std::string>{"unidade", "quantidade", "preco"}));

  itens.Edit();
  itens.FieldByName("unidade").SetAsInteger(9);  // no such unit
  itens.Post();
  EXPECT_TRUE(itens.FieldByName("sigla").IsNull());
}

}  // namespace

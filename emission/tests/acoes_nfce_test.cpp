#include "emission/acoes_nfce.h"

#include <gtest/gtest.h>

#include "platform/db/dataset.h"
#include "platform/db/mem_table.h"

namespace {

TEST(JsonParaDataSet, ObjetoSozinhoEListaViramLinhas) {
  struct Caso {
    const char* json;
    int linhas;
  };
  const Caso kCasos[] = {
      {R"({"pedido": 12, "cliente": "ANA"})", 1},
      {R"([{"pedido": 12}, {"pedido": 13}])", 2},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.json);
    db::TMemTable t;
    emission::JsonParaDataSet(t, c.json);
    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.RecordCount(), c.linhas);
    EXPECT_EQ(t.FieldByName("pedido").AsInteger(), 12);
  }
  db::TMemTable vazia;
  emission::JsonParaDataSet(vazia, "");
  EXPECT_FALSE(vazia.Active());
  EXPECT_THROW(emission::JsonParaDataSet(vazia, "12"), db::EDatabaseError);
}

}  // namespace

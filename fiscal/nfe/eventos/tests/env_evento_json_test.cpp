// The lot's JSON reader: the array of events, the keys each type reads, and the refusals.
#include "fiscal/nfe/eventos/env_evento.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/nfe/eventos/tests/env_evento_teste.h"
#include "platform/rtl/json.h"
#include "tests/support/test_support.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChaveEnvEventoJson = "35240311222333000181550010000001231123456788";

// One event of type `tipo` whose detEvento holds `detalhe`.
std::string Evento(const std::string& tipo, const std::string& detalhe,
                   const std::string& infEvento = "") {
  return std::string(R"({"versao":"1.00","infEvento":{"chNFe":")") + kChaveEnvEventoJson +
         R"(","tpEvento":")" + tipo + "\"" + infEvento + R"(,"detEvento":{)" + detalhe + "}}}";
}

std::string Lote(const std::string& eventos) {
  return R"({"envEvento":{"idLote":42,"evento":[)" + eventos + "]}}";
}

using nfe_teste::Erro;

const TDetEvento& Detalhe(const TEventoNFe& lote, int i = 0) {
  return lote.Evento().Items(i).InfEvento.detEvento;
}

TEST(EventoNFeJson, ElementosDoArray) {
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromJSON(
      Lote("7," + Evento("110111", "", R"(,"versaoEvento":" ")") + R"(,{"versao":"2.00"})")));
  ASSERT_EQ(lote.Evento().Count(), 1);
  EXPECT_EQ(lote.idLote(), 42);
  EXPECT_EQ(lote.Versao(), "2.00");  // the last object sets it, event or not
  const TInfEvento& e = lote.Evento().Items(0).InfEvento;
  EXPECT_EQ(e.versaoEvento, "1.00");
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.chNFe, kChaveEnvEventoJson);

  ASSERT_TRUE(lote.LerFromJSON(Lote(Evento("110111", "", R"(,"nSeqEvento":"x")"))));
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.nSeqEvento, 1);
  ASSERT_TRUE(lote.LerFromJSON(Lote(Evento("110111", "", R"(,"nSeqEvento":3)"))));
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.nSeqEvento, 3);
}

TEST(EventoNFeJson, ValoresDoEpec) {
  struct Caso {
    const char* nome;
    std::string detalhe;
    rtl::Currency vNF, vST;
  } const casos[] = {
      {"from dest when the detail has none",
       R"("tpNF":"1","vNF":0,"vICMS":0,"dest":{"UF":"SP","vNF":100,"vST":7.5})",
       rtl::Currency(100), rtl::Currency::FromRaw(75000)},
      {"the detail's wins", R"("tpNF":"1","vNF":50,"dest":{"UF":"SP","vNF":100,"vST":7.5})",
       rtl::Currency(50), rtl::Currency()},
      {"no dest", R"("tpNF":"0","vNF":"12.3456")", rtl::Currency::FromRaw(123456),
       rtl::Currency()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe lote;
    ASSERT_TRUE(lote.LerFromJSON(Lote(Evento("110140", c.detalhe))));
    EXPECT_EQ(Detalhe(lote).vNF, c.vNF);
    EXPECT_EQ(Detalhe(lote).vST, c.vST);
  }
}

TEST(EventoNFeJson, ChavesLidasPorTipo) {
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromJSON(Lote(
      Evento("110112", R"("nProt":"135240000000001","UF":"SP","verAplic":"V1")") + "," +
      Evento("110192", R"("UF":"AM","nProt":"135240000000001")") + "," +
      Evento("110750", R"("verAplic":"V2","xJust":"Justificativa qualquer")") + "," +
      Evento("210210", R"("xJust":"Justificativa qualquer","verAplic":"V3")") + "," +
      Evento("110110", R"("xCorrecao":"Correcao do endereco","nProt":"135240000000001")") + "," +
      Evento("211120", R"("gConsumo":[{"nItem":1,"DFeReferenciado":{"nItem":2,)"
                       R"("chaveAcesso":"x"}},5])"))));
  ASSERT_EQ(lote.Evento().Count(), 6);
  EXPECT_EQ(Detalhe(lote, 0).nProt, "135240000000001");  // cancellation by substitution
  EXPECT_EQ(Detalhe(lote, 0).verAplic, "V1");
  EXPECT_EQ(Detalhe(lote, 0).UF, "");
  EXPECT_EQ(Detalhe(lote, 1).UF, "AM");  // failed delivery
  EXPECT_EQ(Detalhe(lote, 1).nProt, "");
  EXPECT_EQ(Detalhe(lote, 2).verAplic, "V2");  // financial reconciliation
  EXPECT_EQ(Detalhe(lote, 2).xJust, "");
  EXPECT_EQ(Detalhe(lote, 3).xJust, "");  // awareness reads nothing more
  EXPECT_EQ(Detalhe(lote, 3).verAplic, "");
  EXPECT_EQ(Detalhe(lote, 4).nProt, "");
  EXPECT_EQ(Detalhe(lote, 4).xCondUso().rfind("A Carta de Correcao e disciplinada", 0), 0u);
  // The referenced document is read only beside gControleEstoque; non-objects are skipped.
  ASSERT_EQ(Detalhe(lote, 5).gConsumo.Count(), 1);
  EXPECT_EQ(Detalhe(lote, 5).gConsumo.Items(0).DFeReferenciado.chaveAcesso, "");
}

TEST(EventoNFeJson, Recusas) {
  struct Caso {
    const char* nome;
    std::string texto, erro;
  } const casos[] = {
      {"no such file", "abc", "String JSON informada não é válida"},
      {"empty", "", "String JSON informada não é válida"},
      {"top-level array", "[1]", "Objeto JSON incorreto ou inválido"},
      {"no envEvento", R"({"evento":[]})",
       "Objeto JSON incorreto. Chave \"envEvento\" não encontrada"},
      {"no evento", R"({"envEvento":{"idLote":1}})",
       "Objeto JSON incorreto. Chave \"evento\" não encontrada"},
      {"evento not an array", R"({"envEvento":{"evento":{}}})",
       "Objeto JSON incorreto. Chave \"evento\" não encontrada"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TEventoNFe lote;
    lote.SetidLote(9);
    lote.Evento().New();
    EXPECT_EQ(Erro([&] { lote.LerFromJSON(c.texto); }), c.erro);
    EXPECT_EQ(lote.idLote(), 9);
    EXPECT_EQ(lote.Evento().Count(), 1);
  }
  TEventoNFe lote;
  EXPECT_THROW(lote.LerFromJSON(R"({"envEvento": [})"), rtl::EJsonError);
}

TEST(EventoNFeJson, CodigosEDatasInvalidos) {
  struct Caso {
    std::string eventos, erro;
    int lidos;
  } const casos[] = {
      {Evento("110111", "") + "," + Evento("212120", R"("tpAutor":"8")"),
       "Valor string inválido para TIndAceitacao: ", 2},
      {Evento("110140", R"("tpNF":"3")"), "Valor string inválido para TTipoNFe: 3", 1},
      {Evento("110750", R"("detPag":[{"indPag":"7"}])"),
       "Valor string inválido para TpcnIndicadorPagamento: 7", 1},
      {Evento("110111", "", R"(,"dhEvento":"05/03/2024")"),
       "Data inválida na chave \"dhEvento\": 05/03/2024", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.erro);
    TEventoNFe lote;
    EXPECT_EQ(Erro([&] { lote.LerFromJSON(Lote(c.eventos)); }), c.erro);
    EXPECT_EQ(lote.Evento().Count(), c.lidos);
  }
}

TEST(EventoNFeJson, DeArquivo) {
  qvtest::TTempDir pasta;
  const std::string arquivo = pasta.File("eventos.json");
  qvtest::WriteFile(arquivo, Lote(Evento("110110", R"("xCorrecao":"Correção do endereço")")));
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerFromJSON(arquivo));
  EXPECT_EQ(Detalhe(lote).xCorrecao, "Correção do endereço");
}

}  // namespace

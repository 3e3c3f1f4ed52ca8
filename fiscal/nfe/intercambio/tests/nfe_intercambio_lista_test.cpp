// The note list's INI and JSON entry points on the component itself: a loaded note gets its
// key from the XML generated after the load, the export is the first note's, and the
// component's configuration fills what the text leaves out.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

std::string CorpusIntercambioLista(const char* arquivo) {
  return qvtest::ReadFile(qvtest::FixturePath(std::string("nfe/intercambio/") + arquivo));
}

TEST(NFeIntercambioLista, IniEJsonPelaLista) {
  TRUViNFe componente;
  componente.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  TNotasFiscais& lista = componente.NotasFiscais();
  EXPECT_EQ(lista.GerarIni(), "");
  EXPECT_EQ(lista.GerarJSON(), "");

  const std::string ini = CorpusIntercambioLista("nfe55-simples-nacional.ini");
  ASSERT_TRUE(lista.LoadFromIni(ini));
  ASSERT_EQ(lista.Count(), 1);
  const TNFe& n = lista.Items(0).NFe();
  EXPECT_EQ(n.infNFe.ID, "NFe35240511444777000161550010000020022234567897");
  EXPECT_EQ(lista.GerarIni(), ini);

  ASSERT_TRUE(lista.LoadFromJSON(CorpusIntercambioLista("nfe55-simples-nacional.json")));
  ASSERT_EQ(lista.Count(), 2);
  EXPECT_EQ(lista.Items(1).NFe().infNFe.ID, n.infNFe.ID);
  EXPECT_EQ(lista.Items(1).GerarJSON(), CorpusIntercambioLista("nfe55-simples-nacional.json"));

  // Without tpAmb the configured environment counts.
  lista.Clear();
  ASSERT_TRUE(lista.LoadFromIni("[Identificacao]\nnNF=7\n[Emitente]\nUF=SP\n"));
  EXPECT_EQ(lista.Items(0).NFe().Ide.tpAmb, dfe::taHomologacao);

  // A note whose text does not read is not kept.
  EXPECT_THROW(lista.LoadFromIni(""), rtl::Exception);
  EXPECT_EQ(lista.Count(), 1);
  EXPECT_THROW(lista.LoadFromJSON("{}"), rtl::Exception);
  EXPECT_EQ(lista.Count(), 1);
}

}  // namespace
}  // namespace nfe

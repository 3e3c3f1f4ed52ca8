// The groups a note may leave out: the holder's own rules (const access never creates, copies
// are deep), and the road a note takes: the reader creates the groups its XML holds and no
// other, and writing it back as XML, INI and JSON or checking its rules creates none.
#include "fiscal/nfe/model/grupo_opcional.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "fiscal/nfe/intercambio/nfe_ini_writer.h"
#include "fiscal/nfe/intercambio/nfe_json_writer.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/rules/nfe_validar_regras.h"
#include "fiscal/nfe/xml/nfe_xml_reader.h"
#include "fiscal/nfe/xml/nfe_xml_writer.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

TEST(GrupoOpcional, ConstNaoCriaEditarCriaCopiaEProfunda) {
  TGrupoOpcional<TveicProd> g;
  const TGrupoOpcional<TveicProd>& leitura = g;
  EXPECT_EQ(leitura->chassi, "");
  EXPECT_EQ((*leitura).anoFab, 0);
  const TveicProd& ligado = g;  // the conversion reads too
  EXPECT_EQ(ligado.tpOP, toVendaConcessionaria);
  EXPECT_FALSE(g.Presente());

  g->chassi = "9BWZZZ377VT004251";
  ASSERT_TRUE(g.Presente());
  // The shared empty group is untouched by what was written into this one.
  EXPECT_EQ(TGrupoOpcional<TveicProd>().Ler().chassi, "");

  TGrupoOpcional<TveicProd> copia = g;
  copia->chassi = "OUTRO";
  EXPECT_EQ(g->chassi, "9BWZZZ377VT004251");
  TGrupoOpcional<TveicProd> ausente;
  copia = ausente;  // an absent source leaves the copy absent
  EXPECT_FALSE(copia.Presente());
  ausente = g;
  EXPECT_EQ(ausente.Ler().chassi, "9BWZZZ377VT004251");
  TGrupoOpcional<TveicProd> movido = std::move(ausente);
  EXPECT_TRUE(movido.Presente());

  g.Limpar();
  EXPECT_FALSE(g.Presente());
  EXPECT_EQ(std::as_const(g)->chassi, "");
}

// The names of the optional groups the note holds (an item group once for all items).
std::set<std::string> Presentes(const TNFe& n) {
  std::set<std::string> p;
  auto marcar = [&p](bool presente, const char* nome) {
    if (presente) p.insert(nome);
  };
  for (const TDetCollectionItem& d : n.Det) {
    marcar(d.Prod.infProdNFF.Presente(), "infProdNFF");
    marcar(d.Prod.infProdEmb.Presente(), "infProdEmb");
    marcar(d.Prod.veicProd.Presente(), "veicProd");
    marcar(d.Prod.comb.Presente(), "comb");
    marcar(d.Imposto.IPI.Presente(), "IPI");
    marcar(d.Imposto.ISSQN.Presente(), "ISSQN");
    marcar(d.Imposto.ICMSUFDest.Presente(), "ICMSUFDest");
    marcar(d.Imposto.ISel.Presente(), "IS");
    marcar(d.Imposto.IBSCBS.Presente(), "IBSCBS");
  }
  return p;
}

std::string Juntos(const std::set<std::string>& s) {
  std::string r;
  for (const std::string& x : s) r += (r.empty() ? "" : " ") + x;
  return r;
}

TEST(GrupoOpcional, SoOsGruposDoXmlExistemDepoisDeEscreverEValidar) {
  const struct {
    const char* fixture;
    const char* grupos;  // the optional groups its XML holds
  } casos[] = {
      {"nfe/notas/nfce65.xml", ""},
      {"nfe/golden/autorizada-10.xml", ""},
      {"nfe/notas/nfe55-reforma-credito.xml", "IBSCBS"},
      {"nfe/notas/nfe55-reforma.xml", "IBSCBS IS"},
      {"nfe/notas/nfe55-simples-nacional.xml", "IPI ISSQN"},
      {"nfe/notas/nfe55-regime-normal.xml", "ICMSUFDest IPI comb infProdEmb infProdNFF veicProd"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fixture);
    TNFe n;
    TNFeXmlReader leitor(&n);
    leitor.SetArquivo(qvtest::ReadFile(qvtest::FixturePath(c.fixture)));
    leitor.LerXml();
    EXPECT_EQ(Juntos(Presentes(n)), c.grupos) << "after reading";

    TNFeXmlWriter xml(n);
    xml.GerarXml();
    EXPECT_EQ(Juntos(Presentes(n)), c.grupos) << "after the XML writer";
    std::string erros;
    ValidarRegrasNFe(n, TNFeValidarRegrasConf{}, rtl::EncodeDateTime(2024, 5, 10, 12, 0, 0, 0),
                     erros);
    EXPECT_EQ(Juntos(Presentes(n)), c.grupos) << "after the rules";
    TNFeIniWriter ini(n);
    ini.GravarIni();
    EXPECT_EQ(Juntos(Presentes(n)), c.grupos) << "after the INI writer";
    TNFeJSONWriter json(n);
    json.GerarJSON();
    EXPECT_EQ(Juntos(Presentes(n)), c.grupos) << "after the JSON writer";
  }
}

}  // namespace
}  // namespace nfe

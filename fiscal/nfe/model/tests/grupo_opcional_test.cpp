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
  marcar(n.Avulsa.Presente(), "Avulsa");
  marcar(n.Retirada.Presente(), "Retirada");
  marcar(n.Entrega.Presente(), "Entrega");
  marcar(n.infIntermed.Presente(), "infIntermed");
  marcar(n.exporta.Presente(), "exporta");
  marcar(n.compra.Presente(), "compra");
  marcar(n.cana.Presente(), "cana");
  marcar(n.infNFeSupl.Presente(), "infNFeSupl");
  marcar(n.agropecuario.Presente(), "agropecuario");
  marcar(n.infPAA.Presente(), "infPAA");
  marcar(n.Total.ISSQNtot.Presente(), "ISSQNtot");
  marcar(n.Total.retTrib.Presente(), "retTrib");
  marcar(n.Total.IBSCBSTot.Presente(), "IBSCBSTot");
  marcar(n.Transp.Transporta.Presente(), "Transporta");
  marcar(n.Transp.retTransp.Presente(), "retTransp");
  marcar(n.Transp.veicTransp.Presente(), "veicTransp");
  for (const TDetCollectionItem& d : n.Det) {
    marcar(d.obsCont.Presente(), "obsCont");
    marcar(d.obsFisco.Presente(), "obsFisco");
    marcar(d.DFeReferenciado.Presente(), "DFeReferenciado");
    marcar(d.Prod.infProdNFF.Presente(), "infProdNFF");
    marcar(d.Prod.infProdEmb.Presente(), "infProdEmb");
    marcar(d.Prod.veicProd.Presente(), "veicProd");
    marcar(d.Prod.comb.Presente(), "comb");
    marcar(d.Imposto.IPI.Presente(), "IPI");
    marcar(d.Imposto.PISST.Presente(), "PISST");
    marcar(d.Imposto.COFINSST.Presente(), "COFINSST");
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
      {"nfe/notas/nfce65.xml", "infNFeSupl"},
      {"nfe/golden/autorizada-10.xml", ""},
      {"nfe/notas/nfe55-reforma-credito.xml", "IBSCBS IBSCBSTot"},
      {"nfe/notas/nfe55-reforma.xml", "DFeReferenciado IBSCBS IBSCBSTot IS agropecuario infPAA"},
      {"nfe/notas/nfe55-simples-nacional.xml",
       "Avulsa COFINSST Entrega IPI ISSQN ISSQNtot PISST Retirada Transporta"},
      {"nfe/notas/nfe55-regime-normal.xml",
       "COFINSST Entrega ICMSUFDest IPI PISST Retirada Transporta cana comb compra exporta "
       "infIntermed infProdEmb infProdNFF obsCont obsFisco retTransp retTrib veicProd veicTransp"},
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

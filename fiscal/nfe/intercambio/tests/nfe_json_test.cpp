// The JSON form of a note: the frame and its refusals, the number, date and type rules, and
// the groups whose form depends on a code (ICMS by situation and regime, PIS and COFINS by
// CST, IPI, IBS/CBS by CST and model).
#include "fiscal/nfe/intercambio/nfe_json_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/nfe/intercambio/nfe_json_writer.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/json.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

std::string ErroNfeJson(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

// A text whose infNFe holds `membros` (and the strict codes every "ide" needs).
std::string Nota(const std::string& membros, const std::string& ide = "",
                 const std::string& tpNF = "1") {
  return R"({"NFe":{"infNFe":{"ide":{"tpNF":")" + tpNF +
         R"(","tpImp":"1","tpEmis":"1","tpAmb":"2","procEmi":"0")" + ide + "}" +
         (membros.empty() ? "" : "," + membros) + "}}}";
}

TNFe LerNfeJson(const std::string& json) {
  TNFe n;
  TNFeJSONReader(n).LerJSON(json);
  return n;
}

std::string Gerar(TNFe& n) { return TNFeJSONWriter(n).GerarJSON(); }

// The member at a path of the written text, as compact JSON; "(ausente)" when missing.
std::string Em(const std::string& json, std::initializer_list<const char*> caminho) {
  rtl::TJson no = rtl::TJson::Parse(json)["NFe"]["infNFe"];
  for (const char* nome : caminho) {
    if (!no.Has(nome)) return "(ausente)";
    no = no[nome];
  }
  return no.Dump();
}

std::string ImpostoJson(TNFe& n, std::initializer_list<const char*> caminho) {
  rtl::TJson no = rtl::TJson::Parse(Gerar(n))["NFe"]["infNFe"]["det"][0]["imposto"];
  for (const char* nome : caminho) {
    if (!no.Has(nome)) return "(ausente)";
    no = no[nome];
  }
  return no.Dump();
}

TEST(NFeJSONLeitura, MoldeEChavesObrigatorias) {
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson("{}"); }),
            "Objeto JSON incorreto. Chave \"NFe\" não encontrada");
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson(R"({"NFe":{}})"); }),
            "Objeto JSON incorreto. Chave \"infNFe\" não encontrada");
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson("nota.json"); }), "String JSON informada não é válida");
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson(""); }), "String JSON informada não é válida");
  EXPECT_THROW(LerNfeJson("[1,2]"), rtl::EJsonError);
  EXPECT_THROW(LerNfeJson("{\"NFe\":}"), rtl::EJsonError);
  // Only an empty infNFe: the version, the recipient's indicator and the emptied lists.
  TNFe n;
  n.autXML.New().CNPJCPF = "11222333000181";
  n.Emit.xNome = "MANTIDO";
  TNFeJSONReader(n).LerJSON("  {\"NFe\":{\"infNFe\":{}}}  ");
  EXPECT_EQ(n.infNFe.ID, "");
  EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4);
  EXPECT_EQ(n.Dest.indIEDest, dfe::inNaoContribuinte);
  EXPECT_EQ(n.autXML.Count(), 0);
  EXPECT_EQ(n.Emit.xNome, "MANTIDO");
}

TEST(NFeJSONLeitura, ValoresEConversoes) {
  const TNFe n = LerNfeJson(Nota(
      R"("Id":"NFe35240311222333000181550010000001231123456788","versao":"4,00",)"
      R"("emit":{"CNPJ":"11222333000181","xNome":35,"CRT":"9","enderEmit":{"cPais":0}},)"
      R"("total":{"ICMSTot":{"vNF":"10.5","vProd":0.00005},"vNFTot":true})",
      R"(,"cNF":0,"dhEmi":"2025-03-04T10:11:12-03:00","nNF":"12.9","serie":"3")"));
  EXPECT_EQ(n.infNFe.ID, "35240311222333000181550010000001231123456788");
  EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4);
  EXPECT_EQ(n.Ide.cNF, -2);
  EXPECT_EQ(n.Ide.dEmi, rtl::EncodeDateTime(2025, 3, 4, 10, 11, 12, 3));
  EXPECT_EQ(n.Ide.nNF, 12);
  EXPECT_EQ(n.Ide.serie, 3);
  EXPECT_EQ(n.Emit.xNome, "35");
  EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
  EXPECT_EQ(n.Emit.EnderEmit.xPais, "BRASIL");
  EXPECT_EQ(n.Total.ICMSTot.vNF, rtl::Currency(10.5));
  EXPECT_EQ(n.Total.ICMSTot.vProd, rtl::Currency());  // ties to even
  EXPECT_DOUBLE_EQ(n.Total.vNFTot, 1);
}

TEST(NFeJSONLeitura, ErrosDeTipoECodigo) {
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson(Nota(R"("dest":{"xNome":"A"})")); }),
            "Valor string inválido para TindIEDest: ");
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson(Nota(R"("total":{"vNFTot":"dez"})")); }),
            "'dez' is not a valid floating point value");
  EXPECT_THROW(LerNfeJson(Nota(R"("emit":{"xNome":{"a":1}})")), rtl::EJsonError);
  EXPECT_THROW(LerNfeJson(Nota(R"("det":{"nItem":1})")), rtl::EJsonError);
  EXPECT_THROW(LerNfeJson(Nota(R"("det":[1])")), rtl::EJsonError);
  EXPECT_EQ(ErroNfeJson([] { LerNfeJson(R"({"NFe":{"infNFe":{"ide":{"tpNF":""}}}})"); }),
            "Valor string inválido para TTipoNFe: ");
  EXPECT_EQ(ErroNfeJson([] {
              LerNfeJson(Nota(R"("det":[{"imposto":{"IBSCBS":{"CST":"000","gIBSCBS":{"vBC":1,)"
                       R"("gCBS":{"pCBS":1,"gALCZFMCBS":{"tpALCZFMCBS":""}}}}}}])"));
            }),
            "Valor string inválido para TtpALCZFMCBS: ");
}

TEST(NFeJSONLeitura, ListasEsvaziadasEAcrescidas) {
  TNFe n;
  n.Det.New();
  for (int i = 0; i < 3; ++i) n.pag.New();
  TNFeJSONReader(n).LerJSON(
      Nota(R"("det":[{"nItem":1},null],"pag":{"vTroco":1,"detPag":[{"tPag":"01"},{}]})"));
  EXPECT_EQ(n.Det.Count(), 3);
  EXPECT_EQ(n.pag.Count(), 2);
  EXPECT_EQ(n.pag.vTroco, rtl::Currency(1));
}

TEST(NFeJSONEscrita, NotaNovaNumerosEDatas) {
  TNFe n;
  n.infNFe.Versao = 4;
  n.Emit.EnderEmit.nro = "SEM NUMERO";
  n.Emit.EnderEmit.cPais = 1058;
  n.Emit.EnderEmit.xPais = "BRASIL";
  const std::string nova = Gerar(n);
  EXPECT_EQ(Em(nova, {"versao"}), "\"4\"");
  EXPECT_EQ(Em(nova, {"total"}), R"({"vNFTot":0})");
  EXPECT_EQ(Em(nova, {"transp"}), R"({"modFrete":"0","vagao":"","balsa":""})");
  EXPECT_EQ(Em(nova, {"det"}), "(ausente)");
  EXPECT_EQ(Em(nova, {"pag"}), "(ausente)");
  EXPECT_EQ(Em(nova, {"ide", "dhEmi"}), "\"\"");

  TDetCollectionItem& item = n.Det.New();
  item.Prod.qCom = 4;
  item.Prod.vUnCom = 0.1;
  item.Prod.vProd = 1234.5678;
  item.Prod.vUnTrib = 0.1 + 0.2;
  n.Ide.dEmi = rtl::EncodeDateTime(2025, 3, 4, 10, 11, 12, 0);
  n.Cobr.Fat.vOrig = 10;
  n.Cobr.Fat.vLiq = 10;
  const std::string texto = Gerar(n);
  EXPECT_NE(Em(texto, {"det"}).find(R"("qCom":4,"vUnCom":0.1,"vProd":1234.5678)"),
            std::string::npos);
  EXPECT_NE(Em(texto, {"det"}).find(R"("vUnTrib":0.3)"), std::string::npos);
  EXPECT_EQ(Em(texto, {"ide", "dhEmi"}), "\"2025-03-04T10:11:12.000Z\"");
  // An invoice without a number keeps its amounts.
  EXPECT_EQ(Em(texto, {"cobr"}), R"({"fat":{"nFat":"","vOrig":10,"vDesc":0,"vLiq":10}})");
}

TEST(NFeJSONEscrita, GruposOpcionais) {
  TNFe n;
  n.Dest.CNPJCPF = "12345678909";
  n.Total.retTrib->vIRRF = 1.5;
  n.exporta->UFSaidaPais = "SP";
  n.exporta->xLocExporta = "SANTOS";
  n.pag.New().xPag = " ";
  const std::string texto = Gerar(n);
  EXPECT_NE(Em(texto, {"dest"}).find(R"("CPF":"12345678909")"), std::string::npos);
  EXPECT_NE(Em(texto, {"total", "retTrib"}).find(R"("vIRRF":1.5)"), std::string::npos);
  EXPECT_EQ(Em(texto, {"exporta"}),
            R"({"UFEmbarq":"","xLocEmbarq":"","UFSaidaPais":"SP","xLocExporta":"SANTOS",)"
            R"("xLocDespacho":""})");
  EXPECT_EQ(Em(texto, {"pag", "detPag"}),
            R"([{"indPag":"","tPag":"01","vPag":0,"CNPJPag":"","UFPag":""}])");
  TNFe soNome;
  soNome.Dest.xNome = "CONSUMIDOR";
  EXPECT_NE(Em(Gerar(soNome), {"dest"}), "(ausente)");
  TNFe estrangeiro;
  estrangeiro.Dest.idEstrangeiro = "AB123";
  EXPECT_NE(Em(Gerar(estrangeiro), {"dest"}), "(ausente)");
  EXPECT_EQ(Em(Gerar(estrangeiro), {"total", "retTrib"}), "(ausente)");
  const TNFe lida = LerNfeJson(texto);
  EXPECT_EQ(lida.exporta->xLocExporta, "SANTOS");
  EXPECT_EQ(lida.Total.retTrib->vIRRF, rtl::Currency(1.5));
}

TEST(NFeJSONEscrita, ICMSPorSituacaoERegime) {
  TNFe n;
  n.Emit.CRT = crtSimplesNacional;
  TICMS& icms = n.Det.New().Imposto.ICMS;
  icms.CSOSN = dfe::csosn102;
  icms.vBC = 100;
  EXPECT_EQ(ImpostoJson(n, {"ICMS"}), R"({"ICMSSN102":{"orig":"0","CSOSN":"102"}})");
  icms.CST = dfe::cst15;
  EXPECT_NE(ImpostoJson(n, {"ICMS", "ICMS15"}), "(ausente)");
  // The normal regime with only a CSOSN: the empty name, which is not read back.
  n.Emit.CRT = crtRegimeNormal;
  icms.CST = dfe::cstVazio;
  EXPECT_EQ(ImpostoJson(n, {"ICMS"}), R"({"":{"orig":"0","CST":""}})");

  icms.CST = dfe::cstPart10;
  EXPECT_NE(ImpostoJson(n, {"ICMS", "ICMSPart", "CST"}), "(ausente)");
  EXPECT_EQ(ImpostoJson(n, {"ICMS", "ICMSPart", "CST"}), "\"10\"");
  EXPECT_EQ(LerNfeJson(Gerar(n)).Det.Items(0).Imposto.ICMS.CST, dfe::cstPart10);
  icms.CST = dfe::cstRep60;
  EXPECT_EQ(LerNfeJson(Gerar(n)).Det.Items(0).Imposto.ICMS.CST, dfe::cstRep60);
  icms.CST = dfe::cst41;
  EXPECT_NE(ImpostoJson(n, {"ICMS", "ICMS40"}), "(ausente)");
  EXPECT_EQ(LerNfeJson(Gerar(n)).Det.Items(0).Imposto.ICMS.CST, dfe::cst41);

  // The later group read sets every member.
  const TNFe dois = LerNfeJson(Nota(
      R"("det":[{"imposto":{"ICMS":{"ICMS00":{"CST":"00","vBC":1},"ICMS10":{"CST":"10"}}}}])"));
  EXPECT_EQ(dois.Det.Items(0).Imposto.ICMS.CST, dfe::cst10);
  EXPECT_EQ(dois.Det.Items(0).Imposto.ICMS.vBC, rtl::Currency());
}

TEST(NFeJSONEscrita, IPIPISECOFINS) {
  TNFe n;
  TImposto& i = n.Det.New().Imposto;
  i.IPI->CST = ipi50;
  i.IPI->qUnid = 2;
  i.IPI->vUnid = 1.5;
  i.PIS.CST = dfe::pis50;
  i.PIS.vBC = 100;
  i.PIS.pPIS = 1.65;
  i.PIS.vPIS = 1.65;
  i.COFINS.CST = dfe::cof99;
  i.COFINS.vBC = 100;
  EXPECT_EQ(ImpostoJson(n, {"IPI", "IPITrib"}), R"({"CST":"50","qUnid":2,"vUnid":1.5,"vIPI":0})");
  EXPECT_EQ(ImpostoJson(n, {"PIS"}), R"({"PISOutr":{"CST":"50","vBC":100,"pPIS":1.65,"vPIS":1.65}})");
  EXPECT_EQ(ImpostoJson(n, {"COFINS"}), R"({"COFINSOutr":{"CST":"99","vBC":100,"pCOFINS":0}})");
  const TNFe lida = LerNfeJson(Gerar(n));
  EXPECT_EQ(lida.Det.Items(0).Imposto.PIS.vBC, rtl::Currency(100));

  // An IPI without its group: 53 on an entry note, 03 on an exit note.
  const auto ipiSemGrupo = [](const char* tpNF) {
    return LerNfeJson(Nota(R"("det":[{"imposto":{"IPI":{"cEnq":"999"}}}])", "", tpNF))
        .Det.Items(0)
        .Imposto.IPI->CST;
  };
  EXPECT_EQ(ipiSemGrupo("0"), ipi53);
  EXPECT_EQ(ipiSemGrupo("1"), ipi03);
}

TEST(NFeJSONEscrita, IBSCBSPorCSTEModelo) {
  TNFe n;
  TIBSCBS& g = *n.Det.New().Imposto.IBSCBS;
  g.CST = dfe::cst550;
  g.cClassTrib = "550001";
  g.gIBSCBS.vBC = 100;
  g.gIBSCBS.gCBS.pCBS = 0.9;
  g.gIBSCBS.gCBS.vCBS = 0.9;
  n.Ide.modelo = 65;
  EXPECT_EQ(ImpostoJson(n, {"IBSCBS"}), R"({"CST":"550","cClassTrib":"550001"})");
  n.Ide.modelo = 55;
  EXPECT_EQ(ImpostoJson(n, {"IBSCBS", "gIBSCBS", "gCBS"}),
            R"({"pCBS":0.9,"gALCZFMCBS":{"tpALCZFMCBS":"1","nProcSuframa":"",)"
            R"("pAliqEfetRegCBS":0,"vTribRegCBS":0},"vCBS":0.9})");
  g.CST = dfe::cst620;
  EXPECT_EQ(ImpostoJson(n, {"IBSCBS", "gIBSCBSMono"}), R"({"vTotIBSMonoItem":0,"vTotCBSMonoItem":0})");
  EXPECT_TRUE(LerNfeJson(Gerar(n)).Det.Items(0).Imposto.IBSCBS->gIBSCBSMono.Informado);
  g.CST = dfe::cstNenhum;
  EXPECT_EQ(ImpostoJson(n, {"IBSCBS"}), "(ausente)");
}

}  // namespace
}  // namespace nfe

// The INI form of a note: the line and value rules of the reader, the text the writer
// produces, and the groups whose rules are easy to get wrong (aliases, list ends, codes, the
// tax-reform sections and their names).
#include "fiscal/nfe/intercambio/nfe_ini_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/nfe/intercambio/nfe_ini_writer.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/notas_fiscais_owner.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

constexpr const char* kChaveNfeIni = "NFe35240311222333000181550010000001231123456788";

// The reader as the note list sets it up: layout 4.00, homologation, normal emission.
TNFe LerNfeIni(const std::string& ini) {
  TNFe n;
  TNFeIniReader r(n);
  r.SetVersaoDF(ve400);
  r.SetAmbiente(2);
  r.SettpEmis(1);
  r.LerIni(ini);
  return n;
}

std::string ErroNfeIni(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::Exception& e) {
    return e.Message;
  }
  return "(nenhum erro)";
}

std::string Gravar(TNFe& n, TpcnModeloDF modelo = moNFe) {
  if (n.infNFe.ID.empty()) n.infNFe.ID = kChaveNfeIni;
  TNFeIniWriter w(n);
  w.SetModeloDF(modelo);
  return w.GravarIni();
}

// The value of a key in a written text, "(ausente)" when the key or section is missing.
std::string ValorIni(const std::string& texto, const std::string& secao, const std::string& chave) {
  rtl::TMemIniFile ini;
  ini.SetText(texto);
  return ini.ReadString(secao, chave, "(ausente)");
}

bool TemSecao(const std::string& texto, const std::string& secao) {
  return texto.find("[" + secao + "]\r\n") != std::string::npos;
}

// ---- Frame and line rules ----------------------------------------------------------------

TEST(NFeIniLeitura, ArgumentoQueNaoEIniNemArquivo) {
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni(""); }), "String INI informada não é válida.");
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("<NFe></NFe>"); }), "String INI informada não é válida.");
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("{\"NFe\":1}"); }), "String INI informada não é válida.");
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni(std::string(255, 'a')); }), "String INI informada não é válida.");
  // Brackets without "=" are no INI text, and a bracketed name is refused like JSON.
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("[Identificacao]"); }), "String INI informada não é válida.");
  // A text without "=" is a file name.
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("/nao/existe/nota.ini"); }), "Arquivo: /nao/existe/nota.ini não encontrado.");
}

TEST(NFeIniLeitura, LinhasComentariosSecaoRepetidaEChaveRepetida) {
  const TNFe n = LerNfeIni(
      "natOp=antes de qualquer secao\r\n"
      "  [Identificacao]  \r\n"
      "; nNF=1\r\n"
      "nNF = 10\r\n"
      "natOp=VENDA=A PRAZO\r\n"
      "SemIgual\r\n"
      "[Emitente]\r\nxNome=EMPRESA\r\n"
      "[identificacao]\r\nNNF=12\r\n");
  EXPECT_EQ(n.Ide.nNF, 12);  // the later line of a key counts, in a continued section
  EXPECT_EQ(n.Ide.natOp, "VENDA=A PRAZO");
  EXPECT_EQ(n.Emit.xNome, "EMPRESA");
}

TEST(NFeIniLeitura, EscapesHexDentroDoValorNaoQuebramALinha) {
  const TNFe n = LerNfeIni("[Identificacao]\nnatOp=LINHA 1\\x0D\\x0AxJust=2\nxJust=ok \\xE9 \\xZZ\n");
  EXPECT_EQ(n.Ide.natOp, "LINHA 1\r\nxJust=2");
  EXPECT_EQ(n.Ide.xJust, "ok \xC3\xA9 \\xZZ");  // é, and an escape without hex digits kept
}

TEST(NFeIniLeitura, TextoUtf8OuWindows1252) {
  EXPECT_EQ(LerNfeIni("[Identificacao]\nnatOp=VENDA \xC3\xA0 VISTA\n").Ide.natOp,
            "VENDA \xC3\xA0 VISTA");  // UTF-8 stays as it is
  EXPECT_EQ(LerNfeIni("[Identificacao]\nnatOp=VENDA \xE0 VISTA\n").Ide.natOp,
            "VENDA \xC3\xA0 VISTA");  // a text that is not UTF-8 is Windows-1252
}

TEST(NFeIniLeitura, ExportacaoPorQualquerDosEstados) {
  // As the writer leaves a 4.00 note: "UFembarq" empty beside "UFSaidaPais".
  TNFe n = LerNfeIni("[Exporta]\nUFembarq=\nxLocEmbarq=\nUFSaidaPais=SP\nxLocExporta=SANTOS\n");
  EXPECT_EQ(n.exporta->UFSaidaPais, "SP");
  EXPECT_EQ(n.exporta->xLocExporta, "SANTOS");
  EXPECT_EQ(LerNfeIni("[exporta]\nUFembarq=PR\n").exporta->UFembarq, "PR");
  EXPECT_EQ(LerNfeIni("[exporta]\nxLocExporta=SANTOS\n").exporta->xLocExporta, "");
}

TEST(NFeIniLeitura, NumerosInteirosEDatas) {
  const TNFe n = LerNfeIni(
      "[Identificacao]\ncNF=0x1F\nnNF=12abc\ndhEmi=04/03/2025 10:11:12-03:00\n"
      "dPrevEntrega=05.03.2025Z\n"
      "[Total]\nvProd=1.234,56\nvNF=1,234.56\nvDesc=abc\nvFrete=0,00005\n");
  EXPECT_EQ(n.Ide.cNF, 31);
  EXPECT_EQ(n.Ide.nNF, 0);
  EXPECT_EQ(n.Ide.dEmi, rtl::EncodeDateTime(2025, 3, 4, 10, 11, 12, 0));
  EXPECT_EQ(n.Ide.dPrevEntrega, rtl::EncodeDate(2025, 3, 5));
  EXPECT_EQ(n.Total.ICMSTot.vProd, rtl::Currency::FromRaw(12345600));
  EXPECT_EQ(n.Total.ICMSTot.vNF, rtl::Currency::FromRaw(12345600));
  EXPECT_EQ(n.Total.ICMSTot.vDesc, rtl::Currency());
  EXPECT_EQ(n.Total.ICMSTot.vFrete, rtl::Currency());  // 0.5 ten-thousandths, ties to even
  // Day first: an ISO date reads in the regional order and does not parse.
  EXPECT_NE(ErroNfeIni([] { LerNfeIni("[Identificacao]\ndhEmi=2025-03-04 10:00\n"); }).find("dhEmi"),
            std::string::npos);
}

TEST(NFeIniLeitura, AmbienteETipoDeEmissaoPadrao) {
  TNFe n;
  TNFeIniReader r(n);
  EXPECT_EQ(ErroNfeIni([&] { r.LerIni("[Identificacao]\ntpEmis=1\n"); }),
            "Valor string inválido para TRUViTipoAmbiente: 0");
  EXPECT_EQ(ErroNfeIni([&] { r.LerIni("[Identificacao]\ntpAmb=1\n"); }),
            "Valor string inválido para TRUViTipoEmissao: 0");
  r.SetAmbiente(2);
  r.SettpEmis(9);
  r.SetVersaoDF(ve310);
  r.LerIni("[Identificacao]\nnNF=1\n");
  EXPECT_EQ(n.Ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(n.Ide.tpEmis, dfe::teOffLine);
  EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.1);
}

TEST(NFeIniLeitura, IdentificacaoPadroesEApelidos) {
  TNFe n = LerNfeIni("[ide]\nEmissao=01/02/2025\ndhEmi=03/02/2025 08:00:00\nFinalidade=0\n");
  EXPECT_EQ(n.Ide.dEmi, rtl::EncodeDateTime(2025, 2, 3, 8, 0, 0, 0));
  EXPECT_EQ(n.Ide.modelo, 65);
  EXPECT_EQ(n.Ide.serie, 1);
  EXPECT_EQ(n.Ide.verProc, "RUViNFe");
  EXPECT_EQ(n.Ide.finNFe, fnNormal);
  EXPECT_EQ(n.Ide.indIntermed, iiSemOperacao);
  EXPECT_EQ(n.Ide.tpNF, dfe::tnSaida);
  // An empty tag stands, and wins over a filled alias.
  n = LerNfeIni("[Identificacao]\nEmissao=01/02/2025\ndhEmi=\n");
  EXPECT_EQ(n.Ide.dEmi, 0);
}

TEST(NFeIniLeitura, EmitenteEstadoNumeroEMunicipio) {
  TNFe n;
  n.Emit.EnderEmit.nro = "SEM NUMERO";
  TNFeIniReader r(n);
  r.SetAmbiente(1);
  r.SettpEmis(1);
  r.LerIni("[Emitente]\nUF=SP\nCidadeCod=3550308\nCRT=\n");
  EXPECT_EQ(n.Ide.cUF, 35);
  EXPECT_EQ(n.Ide.cMunFG, 3550308);
  EXPECT_EQ(n.Emit.EnderEmit.nro, "SEM NUMERO");
  EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
  EXPECT_EQ(LerNfeIni("[Emitente]\nUF=sp\n").Ide.cUF, 0);
  EXPECT_EQ(LerNfeIni("[Emitente]\nnro=\nNumero=12\n").Emit.EnderEmit.nro, "");
  EXPECT_EQ(LerNfeIni("[Identificacao]\ncMunFG=1\n[Emitente]\ncMunFG=2\n").Ide.cMunFG, 1);
}

TEST(NFeIniLeitura, FimDasListas) {
  // NFref: 1 and 3 without 2; a kind outside the list gives an empty entry.
  TNFe n = LerNfeIni(
      "[NFref001]\nrefNFe=35240311222333000181550010000001231123456788\n"
      "[NFref003]\nrefCTe=1\n");
  ASSERT_EQ(n.Ide.NFref.Count(), 1);
  n = LerNfeIni("[NFref001]\nTipo=XYZ\n[NFref002]\nTipo=CTe\nrefCTe=99\n");
  ASSERT_EQ(n.Ide.NFref.Count(), 2);
  EXPECT_EQ(n.Ide.NFref.Items(1).refCTe, "99");
  // autXML in two digits, reduced to letters and digits.
  n = LerNfeIni("[autXML01]\nCNPJ=11.222.333/0001-81\n[autXML002]\nCPF=123.456.789-09\n");
  ASSERT_EQ(n.autXML.Count(), 2);
  EXPECT_EQ(n.autXML.Items(0).CNPJCPF, "11222333000181");
  // Volumes end where all six keys are empty; seals per volume.
  n = LerNfeIni("[Volume001]\nMarca=ACME\n[lacres001001]\nnLacre=L1\n[Lacre001002]\nnLacre=L2\n"
          "[Volume002]\nesp=\n[Volume003]\nqVol=3\n");
  ASSERT_EQ(n.Transp.Vol.Count(), 1);
  EXPECT_EQ(n.Transp.Vol.Items(0).marca, "ACME");
  ASSERT_EQ(n.Transp.Vol.Items(0).Lacres.Count(), 2);
  // Payments: tPag without its leading zero is cash; the last positive change counts.
  n = LerNfeIni("[pag001]\ntPag=3\nvPag=10\nvTroco=5\ntBand=\n[pag002]\ntPag=17\nvTroco=0\n");
  ASSERT_EQ(n.pag.Count(), 2);
  EXPECT_EQ(n.pag.Items(0).tPag, fpDinheiro);
  EXPECT_EQ(n.pag.vTroco, rtl::Currency(5));
  // Items: "Produto" or "det" by number; "Codigo" decides the end.
  n = LerNfeIni("[Produto001]\ncProd=A\n[det002]\nCodigo=\n[det003]\nCodigo=FIM\ncProd=C\n");
  ASSERT_EQ(n.Det.Count(), 2);
  EXPECT_EQ(n.Det.Items(1).Prod.nItem, 2);
  EXPECT_EQ(n.Det.Items(1).Prod.cProd, "");
}

TEST(NFeIniLeitura, ErrosDasConversoesEstritas) {
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("[Produto001]\ncProd=A\ntpCredPresIBSZFM=9\n"); }),
            "Valor string inválido para TTpCredPresIBSZFM: 9");
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("[Produto001]\ncProd=A\n[ICMS001]\nCST=99\n"); }),
            "Valor string inválido para TCSTIcms: 99");
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("[ISSQNtot]\ncRegTrib=9\n"); }),
            "Valor string inválido para TRegTribISSQN: 9");
  EXPECT_EQ(ErroNfeIni([] { LerNfeIni("[Produto001]\ncProd=A\n[ISSQN001]\nvBC=10\ncMunFG=3550308\n"); }),
            "Valor string inválido para TindIncentivo: ");
  EXPECT_EQ(ErroNfeIni([] {
              LerNfeIni("[Produto001]\ncProd=A\n[IBSCBS001]\nCST=000\n[gIBSCBS001]\nvBC=1\n"
                  "[gALCZFMCBS001]\ntpALCZFMCBS=3\n");
            }),
            "Valor string inválido para TtpALCZFMCBS: 3");
  // An item read before the failure stays.
  TNFe n;
  TNFeIniReader r(n);
  r.SetAmbiente(1);
  r.SettpEmis(1);
  EXPECT_THROW(r.LerIni("[Produto001]\ncProd=A\n[Produto002]\ncProd=B\nindBemMovelUsado=S\n"),
               rtl::Exception);
  EXPECT_EQ(n.Det.Count(), 2);
}

TEST(NFeIniLeitura, GruposDoItem) {
  const TNFe n = LerNfeIni(
      "[Produto001]\ncProd=A\nqCom=2\nvUnCom=1,5\nuCom=UN\n"
      "[ICMS001]\nCST=\nCSOSN=102\n"
      "[IPI001]\nCST=07\nvIPI=5\n"
      "[PISST001]\nValorBase=\n"
      "[impostoDevol001]\npDevol=10\n");
  const TDetCollectionItem& i = n.Det.Items(0);
  EXPECT_EQ(i.Prod.uTrib, "UN");
  EXPECT_EQ(i.Prod.qTrib, rtl::Currency(2));
  EXPECT_DOUBLE_EQ(i.Prod.vUnTrib, 1.5);
  EXPECT_EQ(i.Prod.IndTot, itSomaTotalNFe);
  EXPECT_EQ(i.Imposto.ICMS.CST, dfe::cstVazio);
  EXPECT_EQ(i.Imposto.ICMS.CSOSN, dfe::csosn102);
  EXPECT_EQ(i.Imposto.ICMS.motDesICMS, mdiTaxi);
  EXPECT_EQ(i.Imposto.IPI->CST, ipi00);  // not an IPI situation: the first, nothing else read
  EXPECT_EQ(i.Imposto.IPI->vIPI, rtl::Currency());
  EXPECT_EQ(i.pDevol, rtl::Currency(10));
}

// ---- Writing ------------------------------------------------------------------------------

TEST(NFeIniEscrita, TextoDoExportado) {
  TNFe n;
  n.infNFe.Versao = 4;
  n.Total.ICMSTot.vProd = 1234.5;
  n.Ide.dhCont = rtl::EncodeDateTime(2025, 3, 4, 5, 6, 7, 0);
  n.Emit.EnderEmit.xCpl = "SALA 1\r\nANDAR \\x41";
  const std::string texto = Gravar(n);
  EXPECT_EQ(texto.rfind("[infNFe]\r\nID=NFe", 0), 0u);
  EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(texto.substr(texto.size() - 2), "\r\n");
  EXPECT_EQ(ValorIni(texto, "infNFe", "Versao"), "4");
  EXPECT_EQ(ValorIni(texto, "Total", "vProd"), "1234,5");
  EXPECT_EQ(ValorIni(texto, "Identificacao", "dhEmi"), "30/12/1899");
  EXPECT_EQ(ValorIni(texto, "Identificacao", "dhCont"), "04/03/2025 05:06:07");
  EXPECT_EQ(ValorIni(texto, "Emitente", "xCpl"), "SALA 1\\x0D\\x0AANDAR \\x5Cx41");
  // Read back: the empty date, and the text as it was.
  const TNFe lida = LerNfeIni(texto);
  EXPECT_EQ(lida.Ide.dEmi, 0);
  EXPECT_EQ(lida.Emit.EnderEmit.xCpl, "SALA 1\r\nANDAR \\x41");
  EXPECT_EQ(lida.Ide.dhCont, n.Ide.dhCont);
}

TEST(NFeIniEscrita, ChaveInvalidaELimitesDaNumeracao) {
  TNFe n;
  TNFeIniWriter w(n);
  EXPECT_EQ(ErroNfeIni([&] { w.GravarIni(); }), "NFe Inconsistente para gerar INI. Chave Inválida.");
  n.infNFe.ID = kChaveNfeIni;
  TDetCollectionItem& item = n.Det.New();
  for (int k = 0; k < 10; ++k) item.Prod.CredPresumido.New().cCredPresumido = "X";
  EXPECT_EQ(ErroNfeIni([&] { w.GravarIni(); }),
            "NFe Inconsistente para gerar INI. gCred do item 1 com mais de 9 itens.");
}

TEST(NFeIniEscrita, PagamentosETrocoNoUltimo) {
  TNFe n;
  for (int i = 0; i < 3; ++i) n.pag.New().vPag = 10;
  n.pag.vTroco = 2.5;
  const std::string texto = Gravar(n);
  EXPECT_EQ(ValorIni(texto, "pag001", "vTroco"), "(ausente)");
  EXPECT_EQ(ValorIni(texto, "pag003", "vTroco"), "2,5");
  EXPECT_EQ(LerNfeIni(texto).pag.vTroco, rtl::Currency(2.5));
  TNFe semPagamento;
  EXPECT_FALSE(TemSecao(Gravar(semPagamento), "pag001"));
}

TEST(NFeIniEscrita, SecoesNumeradasSemLacunas) {
  TNFe n;
  n.Ide.NFref.New();  // none of the deciding fields
  n.Ide.NFref.New().refCTe = "35240311222333000181570010000001231123456780";
  TDetCollectionItem& item = n.Det.New();
  item.Prod.detExport.New().chNFe = "sem drawback";
  item.Prod.detExport.New().nDraw = "20240001";
  const std::string texto = Gravar(n);
  EXPECT_EQ(ValorIni(texto, "NFRef001", "Tipo"), "CTe");
  EXPECT_EQ(ValorIni(texto, "detExport001001", "nDraw"), "20240001");
  const TNFe lida = LerNfeIni(texto);
  ASSERT_EQ(lida.Ide.NFref.Count(), 1);
  ASSERT_EQ(lida.Det.Items(0).Prod.detExport.Count(), 1);
  EXPECT_EQ(lida.Det.Items(0).Prod.detExport.Items(0).nDraw, "20240001");
}

TEST(NFeIniEscrita, SituacoesDoICMSEPIS) {
  TNFe n;
  TDetCollectionItem& a = n.Det.New();
  a.Imposto.ICMS.CST = dfe::cstPart10;
  a.Imposto.PIS.CST = dfe::pis04;
  a.Imposto.COFINS.CST = dfe::cof50;
  a.Imposto.COFINS.vBC = 100;
  a.Imposto.COFINS.pCOFINS = 7.6;
  a.Imposto.COFINS.vCOFINS = 7.6;
  a.Imposto.PISST->qBCProd = 3;
  a.Imposto.PISST->vAliqProd = 0.5;
  const std::string texto = Gravar(n);
  EXPECT_EQ(ValorIni(texto, "ICMS001", "CST"), "10");
  EXPECT_EQ(ValorIni(texto, "PIS001", "vBC"), "(ausente)");
  EXPECT_EQ(ValorIni(texto, "COFINS001", "vCOFINS"), "7,6");
  const TNFe lida = LerNfeIni(texto);
  const TImposto& i = lida.Det.Items(0).Imposto;
  EXPECT_EQ(i.ICMS.CST, dfe::cst10);
  EXPECT_EQ(i.COFINS.vBC, rtl::Currency(100));
  EXPECT_EQ(i.PISST->qBCProd, rtl::Currency(3));  // a substitution by quantity stays
}

TEST(NFeIniEscrita, GruposDaReformaNoItem) {
  TNFe n;
  TDetCollectionItem& item = n.Det.New();
  TIBSCBS& g = *item.Imposto.IBSCBS;
  g.CST = dfe::cst550;
  g.cClassTrib = "550001";
  // No base: neither IBSCBS nor the group of its CST.
  EXPECT_FALSE(TemSecao(Gravar(n), "IBSCBS001"));
  g.gIBSCBS.vBC = 100;
  EXPECT_TRUE(TemSecao(Gravar(n), "gIBSCBS001"));
  EXPECT_TRUE(TemSecao(Gravar(n, moNFCe), "IBSCBS001"));
  EXPECT_FALSE(TemSecao(Gravar(n, moNFCe), "gIBSCBS001"));
  // A stock-loss debit note reverses the credit of every item.
  n.Ide.tpNFDebito = dfe::tdPerdaEmEstoque;
  EXPECT_TRUE(TemSecao(Gravar(n), "gEstornoCred001"));
  EXPECT_FALSE(TemSecao(Gravar(n, moNFCe), "gEstornoCred001"));
}

TEST(NFeIniEscrita, NomesDeDoisIndices) {
  // The writer counts from zero and the reader from one: both name gIBSCBS01002.
  rtl::TMemIniFile ini;
  TgIBSCBS g;
  g.vBC = 12.5;
  TDFeRTCIniWriter().Gerar_gIBSCBS(ini, g, 0, 1);
  rtl::TStringList secoes;
  ini.ReadSections(secoes);
  EXPECT_EQ(secoes.Strings(0), "gIBSCBS01002");
  TgIBSCBS lido;
  TDFeRTCIniReader().Ler_gIBSCBS(ini, lido, 1, 2);
  EXPECT_DOUBLE_EQ(lido.vBC, 12.5);
  rtl::TMemIniFile semIndice;
  TDFeRTCIniWriter().Gerar_gIBSCBS(semIndice, g, -1, -1);
  EXPECT_TRUE(semIndice.SectionExists("gIBSCBS"));
}

}  // namespace
}  // namespace nfe

#include "fiscal/nfe/xml/nfe_xml_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fiscal/nfe/xml/tests/nfe_exemplos.h"

namespace nfe {
namespace {

using exemplos::Caminho;
using exemplos::Filhos;
using exemplos::Texto;
using TNomesWriterIde = std::vector<std::string>;

// Keys whose check digits were computed apart (modulo 11): an NF-e and a CT-e of the
// example issuer, May 2024.
constexpr const char* kChaveNFeWriterIde = "35240511222333000181550010000012341123456789";
constexpr const char* kChaveCTe = "35240511222333000181570010000000011123456780";

bool TemAlertaWriterIde(const TNFeXmlWriter& w, const std::string& alerta) {
  const std::vector<std::string> a = exemplos::Alertas(w);
  return std::find(a.begin(), a.end(), alerta) != a.end();
}

TEST(NFeXmlWriterIde, CamposEOrdemPorVersaoEModelo) {
  const TNomesWriterIde base400 = {"cUF",      "cNF",    "natOp",    "mod",     "serie",   "nNF",    "dhEmi",
                          "dhSaiEnt", "tpNF",   "idDest",   "cMunFG",  "tpImp",   "tpEmis", "cDV",
                          "tpAmb",    "finNFe", "indFinal", "indPres", "procEmi", "verProc"};
  struct {
    const char* nome;
    std::function<void(TNFe&)> ajuste;
    TNomesWriterIde esperado;
  } casos[] = {
      {"4.00 NF-e", [](TNFe&) {}, base400},
      {"4.00 NF-e de debito com referencia e contingencia",
       [](TNFe& n) {
         n.Ide.finNFe = fnDebito;
         n.Ide.tpNFDebito = dfe::tdMultaJuros;
         n.Ide.tpEmis = dfe::teSVCAN;
         n.Ide.dhCont = exemplos::DataEmissao();
         n.Ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
         n.Ide.NFref.New().refNFe = kChaveNFeWriterIde;
       },
       {"cUF",        "cNF",      "natOp",   "mod",     "serie",   "nNF",    "dhEmi", "dhSaiEnt",
        "tpNF",       "idDest",   "cMunFG",  "tpImp",   "tpEmis",  "cDV",    "tpAmb", "finNFe",
        "tpNFDebito", "indFinal", "indPres", "procEmi", "verProc", "dhCont", "xJust", "NFref"}},
      {"4.00 NFC-e nunca tem dhSaiEnt",
       [](TNFe& n) {
         n.Ide.modelo = 65;
         n.Ide.dSaiEnt = exemplos::DataEmissao();
       },
       {"cUF", "cNF", "natOp", "mod", "serie", "nNF", "dhEmi", "tpNF", "idDest", "cMunFG", "tpImp",
        "tpEmis", "cDV", "tpAmb", "finNFe", "indFinal", "indPres", "procEmi", "verProc"}},
      {"3.10 tem indPag",
       [](TNFe& n) { n.infNFe.Versao = 3.10; },
       {"cUF",   "cNF",      "natOp",  "indPag",   "mod",     "serie",   "nNF",
        "dhEmi", "dhSaiEnt", "tpNF",   "idDest",   "cMunFG",  "tpImp",   "tpEmis",
        "cDV",   "tpAmb",    "finNFe", "indFinal", "indPres", "procEmi", "verProc"}},
      {"2.00 com datas separadas e NFref depois de cMunFG",
       [](TNFe& n) {
         n.infNFe.Versao = 2.00;
         n.Ide.hSaiEnt = exemplos::DataEmissao();
         n.Ide.NFref.New().refNFe = kChaveNFeWriterIde;
       },
       {"cUF",    "cNF",     "natOp",   "indPag", "mod",     "serie",  "nNF",
        "dEmi",   "dSaiEnt", "hSaiEnt", "tpNF",   "cMunFG",  "NFref",  "tpImp",
        "tpEmis", "cDV",     "tpAmb",   "finNFe", "procEmi", "verProc"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    c.ajuste(n);
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(Filhos(Caminho(w, {"infNFe", "ide"})), c.esperado);
  }
}

TEST(NFeXmlWriterIde, DataHoraComOFusoDaConfiguracao) {
  struct {
    const char* nome;
    dfe::TTimeZoneModoDeteccao modo;
    const char* manual;
    int cUF;
    const char* dhEmi;
  } casos[] = {
      {"manual", dfe::tzManual, "-02:00", 35, "2024-05-10T10:30:00-02:00"},
      {"estado de Sao Paulo", dfe::tzPCN, "", 35, "2024-05-10T10:30:00-03:00"},
      {"estado do Amazonas", dfe::tzPCN, "", 13, "2024-05-10T10:30:00-04:00"},
      {"estado do Acre", dfe::tzPCN, "", 12, "2024-05-10T10:30:00-05:00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    n.Ide.cUF = c.cUF;
    n.Ide.dhCont = exemplos::DataEmissao();
    n.Ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
    dfe::TTimeZoneConf tz;
    tz.SetModoDeteccao(c.modo);
    tz.SetTimeZoneStr(c.manual);
    TNFeXmlWriter w(n);
    w.SetTimeZoneConf(tz);
    w.GerarXml();
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "dhEmi"}), c.dhEmi);
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "dhSaiEnt"}), c.dhEmi);
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "dhCont"}), c.dhEmi);
  }
}

// The machine's own offset comes from the system's time-zone database.
TEST(NFeXmlWriterIde, DataHoraComOFusoDaMaquina) {
  const exemplos::TFusoDaMaquina fuso("America/Manaus");
  TNFe n = exemplos::NotaUmItem();
  TNFeXmlWriter w(n);
  w.GerarXml();
  EXPECT_EQ(Texto(w, {"infNFe", "ide", "dhEmi"}), "2024-05-10T10:30:00-04:00");
}

TEST(NFeXmlWriterIde, TextosDosCampos) {
  struct {
    const char* nome;
    std::function<void(TNFe&)> ajuste;
    std::vector<std::string_view> caminho;
    const char* esperado;
  } casos[] = {
      {"2.00 dEmi so com a data",
       [](TNFe& n) { n.infNFe.Versao = 2.00; },
       {"infNFe", "ide", "dEmi"},
       "2024-05-10"},
      {"2.00 hSaiEnt",
       [](TNFe& n) {
         n.infNFe.Versao = 2.00;
         n.Ide.hSaiEnt = rtl::EncodeDateTime(1899, 12, 30, 17, 5, 9, 0);
       },
       {"infNFe", "ide", "hSaiEnt"},
       "17:05:09"},
      {"2.00 dhCont sem fuso",
       [](TNFe& n) {
         n.infNFe.Versao = 2.00;
         n.Ide.dhCont = exemplos::DataEmissao();
         n.Ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
       },
       {"infNFe", "ide", "dhCont"},
       "2024-05-10T10:30:00"},
      {"cIndOp com zeros",
       [](TNFe& n) { n.Ide.cIndOp = "123"; },
       {"infNFe", "ide", "cIndOp"},
       "000123"},
      {"indIntermed",
       [](TNFe& n) { n.Ide.indIntermed = iiOperacaoComIntermediador; },
       {"infNFe", "ide", "indIntermed"},
       "1"},
      {"tpNFCredito de nota de credito",
       [](TNFe& n) {
         n.Ide.finNFe = fnCredito;
         n.Ide.tpNFCredito = tcRetorno;
       },
       {"infNFe", "ide", "tpNFCredito"},
       "03"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    dfe::TTimeZoneConf tz;
    tz.SetModoDeteccao(dfe::tzPCN);
    c.ajuste(n);
    TNFeXmlWriter w(n);
    w.SetTimeZoneConf(tz);
    w.GerarXml();
    const dfe::TRUViXmlNode* no = w.Document().Root();
    for (std::string_view nome : c.caminho)
      no = no ? no->Childrens().Find(std::string(nome)) : nullptr;
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->Content(), c.esperado);
  }
}

TEST(NFeXmlWriterIde, ContingenciaEscreveDhContEXJustJuntos) {
  const std::string semJust =
      "TAG:<ide> ID:B29/xJust(Justificativa da entrada em contingência) - Nenhum valor "
      "informado.";
  const std::string semData =
      "TAG:<ide> ID:B28/dhCont(Data e Hora da entrada em contingência) - Nenhum valor "
      "informado.";
  struct {
    const char* nome;
    bool comData;
    const char* xJust;
    const char* dhCont;  // null: neither element
    const std::string* alerta;
  } casos[] = {
      {"nenhum dos dois", false, "", nullptr, nullptr},
      {"so a data", true, "", "2024-05-10T10:30:00-03:00", &semJust},
      {"so a justificativa", false, "FALHA NA COMUNICACAO COM A SEFAZ", "", &semData},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    if (c.comData) n.Ide.dhCont = exemplos::DataEmissao();
    n.Ide.xJust = c.xJust;
    dfe::TTimeZoneConf tz;
    tz.SetModoDeteccao(dfe::tzPCN);
    TNFeXmlWriter w(n);
    w.SetTimeZoneConf(tz);
    w.GerarXml();
    if (!c.dhCont) {
      EXPECT_EQ(Caminho(w, {"infNFe", "ide", "dhCont"}), nullptr);
      EXPECT_EQ(Caminho(w, {"infNFe", "ide", "xJust"}), nullptr);
      continue;
    }
    // The one missing has its alert and no element.
    const auto esperado = [](const std::string& v) { return v.empty() ? "(ausente)" : v; };
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "dhCont"}), esperado(c.dhCont));
    EXPECT_EQ(Texto(w, {"infNFe", "ide", "xJust"}), esperado(c.xJust));
    EXPECT_TRUE(TemAlertaWriterIde(w, *c.alerta));
  }
}

TEST(NFeXmlWriterIde, DocumentosReferenciados) {
  struct {
    const char* nome;
    std::function<void(TNFrefCollectionItem&)> ref;
    const char* nfref;
  } casos[] = {
      {"chave com prefixo vai sem ele",
       [](TNFrefCollectionItem& r) { r.refNFe = std::string("NFe") + kChaveNFeWriterIde; },
       "<NFref><refNFe>35240511222333000181550010000012341123456789</refNFe></NFref>"},
      {"refNFe vence refNFeSig",
       [](TNFrefCollectionItem& r) {
         r.refNFe = kChaveNFeWriterIde;
         r.refNFeSig = kChaveCTe;
       },
       "<NFref><refNFe>35240511222333000181550010000012341123456789</refNFe></NFref>"},
      {"refNFeSig", [](TNFrefCollectionItem& r) { r.refNFeSig = kChaveNFeWriterIde; },
       "<NFref><refNFeSig>35240511222333000181550010000012341123456789</refNFeSig></NFref>"},
      {"nota de papel",
       [](TNFrefCollectionItem& r) { r.RefNF = {35, "2404", "11.222.333/0001-81", 1, 1, 77}; },
       "<NFref><refNF><cUF>35</cUF><AAMM>2404</AAMM><CNPJ>11222333000181</CNPJ><mod>01</mod>"
       "<serie>1</serie><nNF>77</nNF></refNF></NFref>"},
      {"nota de produtor com CPF",
       [](TNFrefCollectionItem& r) {
         r.RefNFP = {35, "2404", "123.456.789-09", "ISENTO", "4", 1, 55};
       },
       "<NFref><refNFP><cUF>35</cUF><AAMM>2404</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE>"
       "<mod>04</mod><serie>1</serie><nNF>55</nNF></refNFP></NFref>"},
      {"cupom fiscal com zeros",
       [](TNFrefCollectionItem& r) {
         r.RefECF = {ECFModRef2D, "12", "345"};
       },
       "<NFref><refECF><mod>2D</mod><nECF>012</nECF><nCOO>000345</nCOO></refECF></NFref>"},
      {"varios tipos num item, na ordem do leiaute",
       [](TNFrefCollectionItem& r) {
         r.RefECF = {ECFModRef2B, "1", "1"};
         r.refCTe = kChaveCTe;
         r.refNFe = kChaveNFeWriterIde;
       },
       "<NFref><refNFe>35240511222333000181550010000012341123456789</refNFe><refCTe>"
       "35240511222333000181570010000000011123456780</refCTe><refECF><mod>2B</mod><nECF>001"
       "</nECF><nCOO>000001</nCOO></refECF></NFref>"},
      {"item vazio", [](TNFrefCollectionItem&) {}, "<NFref></NFref>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    c.ref(n.Ide.NFref.New());
    TNFeXmlWriter w(n);
    w.GerarXml();
    // The document's own bytes: an empty element is written with a start and an end tag.
    const std::string xml = w.Document().Xml();
    EXPECT_NE(xml.find(std::string("</verProc>") + c.nfref + "</ide>"), std::string::npos) << xml;
    EXPECT_EQ(exemplos::Alertas(w), std::vector<std::string>{});
  }
}

TEST(NFeXmlWriterIde, AlertasDasReferencias) {
  const std::string modeloInvalido =
      "TAG:<ide><NFref><refNF> ID:B18/mod(Modelo do Documento Fiscal) - Modelo de documento inválido.";
  struct {
    const char* nome;
    double versao;
    std::function<void(TNFrefCollectionItem&)> ref;
    std::string alerta;
    bool presente;
  } casos[] = {
      {"modelo 2 antes de 4.00", 3.10,
       [](TNFrefCollectionItem& r) { r.RefNF = {35, "2404", "11222333000181", 2, 1, 77}; },
       modeloInvalido, true},
      {"modelo 2 em 4.00", 4.00,
       [](TNFrefCollectionItem& r) { r.RefNF = {35, "2404", "11222333000181", 2, 1, 77}; },
       modeloInvalido, false},
      {"periodo invalido", 4.00,
       [](TNFrefCollectionItem& r) { r.RefNF = {35, "2413", "11222333000181", 1, 1, 77}; },
       "TAG:<ide><NFref><refNF> ID:B16/AAMM(Ano e Mês) - Periodo inválido.", true},
      {"chave de NF-e com digito errado", 4.00,
       [](TNFrefCollectionItem& r) { r.refNFe = "35240511222333000181550010000012341123456780"; },
       "TAG:<ide><NFref> ID:B13/refNFe(Chave de acesso das NF-e referenciadas) - Conteúdo "
       "inválido.",
       true},
      {"chave de CT-e com digito errado", 4.00,
       [](TNFrefCollectionItem& r) { r.refCTe = "35240511222333000181570010000000011123456781"; },
       "TAG:<ide><NFref> ID:B20i/refCTe(Chave de acesso do CT-e referenciado) - Conteúdo "
       "inválido.",
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe n = exemplos::NotaUmItem();
    n.infNFe.Versao = c.versao;
    c.ref(n.Ide.NFref.New());
    TNFeXmlWriter w(n);
    w.GerarXml();
    EXPECT_EQ(TemAlertaWriterIde(w, c.alerta), c.presente);
  }
}

TEST(NFeXmlWriterIde, MilReferenciasSaoEscritasComUmAlerta) {
  TNFe n = exemplos::NotaUmItem();
  for (int i = 0; i < 1000; ++i) n.Ide.NFref.New().refNFe = kChaveNFeWriterIde;
  TNFeXmlWriter w(n);
  w.GerarXml();
  const TNomesWriterIde filhos = Filhos(Caminho(w, {"infNFe", "ide"}));
  EXPECT_EQ(std::count(filhos.begin(), filhos.end(), "NFref"), 1000);
  EXPECT_EQ(exemplos::Alertas(w),
            std::vector<std::string>{
                "TAG:<ide> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de "
                "ocorrências maior que o máximo permitido - Máximo 999."});
}

}  // namespace
}  // namespace nfe

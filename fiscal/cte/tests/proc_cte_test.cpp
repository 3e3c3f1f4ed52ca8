#include "fiscal/cte/proc_cte.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

using exemplos::Fixture;
using exemplos::ValidarSchema;

constexpr const char* kChave57 = "35250111222333000181570010000001231123456780";

std::string Caminho(const std::string& nome) {
  return qvtest::FixturePath("cte/proc_cte/" + nome);
}

std::string AlertasProc(const TProcCTe& p) { return p.Gerador().ListaDeAlertas().Text(); }

// The element as the fixture writes it, from "<tag" to its end tag.
std::string ElementoDaFixture(const std::string& texto, const std::string& tag) {
  const std::size_t inicio = texto.find("<" + tag + " xmlns");
  const std::string fim = "</" + tag + ">";
  return texto.substr(inicio, texto.find(fim, inicio) + fim.size() - inicio);
}

// The protocol inside the authorisation answer that carries it, as the authority sends it.
std::string RespostaAutorizacao(const std::string& protocolo) {
  return "<retCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
         "<cUF>35</cUF><verAplic>SP-CTe-2025-01</verAplic><cStat>100</cStat>"
         "<xMotivo>Autorizado o uso do CT-e</xMotivo>" +
         protocolo + "</retCTe>";
}

struct TModeloCaso {
  const char* documento;
  const char* xsdDocumento;
  const char* protocolo;
  const char* raiz;
  const char* elemento;
  const char* xsdProcessado;
};

const TModeloCaso kModelos[] = {
    {"cte_57.xml", "cte_v4.00.xsd", "prot_cte_57.xml", "cteProc", "CTe", "procCTe_v4.00.xsd"},
    {"cteos_67.xml", "cteOS_v4.00.xsd", "prot_cteos_67.xml", "cteOSProc", "CTeOS",
     "procCTeOS_v4.00.xsd"},
    {"gtve_64.xml", "GTVe_v4.00.xsd", "prot_gtve_64.xml", "GTVeProc", "GTVe",
     "procGTVe_v4.00.xsd"},
    {"ctesimp_57.xml", "cteSimp_v4.00.xsd", "prot_ctesimp_57.xml", "cteSimpProc", "CTeSimp",
     "procCTeSimp_v4.00.xsd"},
};

class ProcessadoPorModelo : public ::testing::TestWithParam<TModeloCaso> {};

// The services' way: the signed document and the authority's protCTe become the processed
// file of the document's model, which the official schema of that file accepts.
TEST_P(ProcessadoPorModelo, DocumentoEProtocoloFormamOArquivoAceitoPeloSchema) {
  QV_REQUIRE_SCHEMAS();
  const TModeloCaso& caso = GetParam();
  const std::string documento = Fixture(std::string("proc_cte/") + caso.documento);
  const std::string protocolo = Fixture(std::string("proc_cte/") + caso.protocolo);
  const exemplos::TVeredito doc = ValidarSchema(documento, caso.xsdDocumento);
  ASSERT_TRUE(doc.valido) << doc.mensagens;
  const exemplos::TVeredito prot = ValidarSchema(RespostaAutorizacao(protocolo), "retCTe_v4.00.xsd");
  ASSERT_TRUE(prot.valido) << prot.mensagens;

  TProcCTe p;
  p.XML_CTe = documento;
  p.XML_prot = protocolo;
  p.Versao = "4.00";
  ASSERT_TRUE(p.GerarXML()) << AlertasProc(p);
  EXPECT_EQ(AlertasProc(p), "");

  const std::string& saida = p.Gerador().ArquivoFormatoXML();
  const std::string abre = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + caso.raiz +
                           " versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">";
  EXPECT_TRUE(saida.starts_with(abre)) << saida.substr(0, 200);
  // The protocol exactly as given, between the document and the closing root tag.
  EXPECT_TRUE(saida.ends_with(protocolo + "</" + caso.raiz + ">"));
  EXPECT_EQ(rtl::StringReplace(saida, protocolo, "", rtl::rfReplaceAll).find('\n'),
            std::string::npos);
  EXPECT_NE(saida.find(ElementoDaFixture(documento, caso.elemento)), std::string::npos);
  EXPECT_EQ(p.chCTe.size(), 44u);
  EXPECT_NE(protocolo.find("<chCTe>" + p.chCTe + "</chCTe>"), std::string::npos);

  const exemplos::TVeredito r = ValidarSchema(saida, caso.xsdProcessado);
  EXPECT_TRUE(r.valido) << r.mensagens << "\n" << saida;
}

INSTANTIATE_TEST_SUITE_P(Modelos, ProcessadoPorModelo, ::testing::ValuesIn(kModelos),
                         [](const auto& i) { return std::string(i.param.elemento); });

// The model comes from the key, and a document element is found only as an element of the
// CT-e namespace: not inside a comment, not in another namespace.
TEST(ProcessadoCTe, RaizPelaChaveEElementoPelaAnaliseDoXml) {
  const std::string protocolo = Fixture("proc_cte/prot_cte_57.xml");
  const std::string cte = Fixture("proc_cte/cte_57.xml");
  const std::string simp = Fixture("proc_cte/ctesimp_57.xml");
  const std::string semModelo = rtl::StringReplace(
      cte, kChave57, "3525011122233300018157XX10000001231123456780", rtl::rfReplaceAll);
  const std::string comentario = rtl::StringReplace(
      simp, "<CTeSimp xmlns",
      "<!-- <CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">falso</CTe> --><CTeSimp xmlns",
      rtl::rfReplaceAll);
  const std::string outroNamespace =
      rtl::StringReplace(cte, "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"",
                         "<CTe xmlns=\"urn:outro\"", rtl::rfReplaceAll);
  struct Caso {
    const char* nome;
    std::string documento;
    bool gerado;
    const char* raiz;  // or the alert's ID
  };
  const Caso kCasos[] = {
      {"modelo da chave não numérico vale 57", semModelo, true, "<cteProc "},
      {"CTe num comentário não conta", comentario, true, "<cteSimpProc "},
      {"CTe de outro namespace", outroNamespace, false, "XR03"},
      {"texto que não é XML", "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte>", false,
       "XR02"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TProcCTe p;
    p.XML_CTe = k.documento;
    p.XML_prot = protocolo;
    p.Versao = "4.00";
    EXPECT_EQ(p.GerarXML(), k.gerado) << AlertasProc(p);
    if (k.gerado) {
      EXPECT_NE(p.Gerador().ArquivoFormatoXML().find(k.raiz), std::string::npos);
      EXPECT_EQ(p.Gerador().ArquivoFormatoXML().find("falso"), std::string::npos);
    } else {
      EXPECT_NE(AlertasProc(p).find(k.raiz), std::string::npos) << AlertasProc(p);
      EXPECT_EQ(p.Gerador().ArquivoFormatoXML(), "");
    }
  }
}

// Whenever no file is written the answer is false with an alert saying why.
TEST(ProcessadoCTe, SemArquivoEscritoHaAlertaEFalso) {
  qvtest::TTempDir tmp;
  const std::string cte = Fixture("proc_cte/cte_57.xml");
  const std::string protocolo = Fixture("proc_cte/prot_cte_57.xml");
  struct Caso {
    const char* nome;
    std::string xmlCTe, xmlProt, pathCTe, pathRecibo, pathSituacao;
    const char* alerta;
  };
  const Caso kCasos[] = {
      {"só o documento", cte, "", "", "", "", "ID:XR01/protCTe"},
      {"só o protocolo", "", protocolo, "", "", "", "ID:XR01/CTe"},
      {"arquivo do CT-e ausente", "", "", tmp.File("nao-existe.xml"), "", "",
       "ID:XR04/CTe(CTe) - Arquivo não encontrado."},
      {"dois arquivos de retorno", "", "", Caminho("cte_57.xml"),
       Caminho("ret_cons_reci_cte.xml"), Caminho("ret_cons_sit_cte.xml"), "ID:XR07"},
      {"recibo ausente", "", "", Caminho("cte_57.xml"), tmp.File("recibo.xml"), "",
       "ID:XR06/PROTOCOLO(PROTOCOLO) - Arquivo não encontrado."},
      {"situação ausente", "", "", Caminho("cte_57.xml"), "", tmp.File("sit.xml"),
       "ID:XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado."},
      {"recibo sem o protocolo desta chave", "", "", Caminho("cteos_67.xml"),
       Caminho("ret_cons_reci_cte.xml"), "", "ID:XR01/PROTOCOLO/CTe"},
      {"situação de outra chave", "", "", Caminho("cteos_67.xml"), "",
       Caminho("ret_cons_sit_cte.xml"), "ID:XR05/chCTe"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TProcCTe p;
    p.XML_CTe = k.xmlCTe;
    p.XML_prot = k.xmlProt;
    p.PathCTe = k.pathCTe;
    p.PathRetConsReciCTe = k.pathRecibo;
    p.PathRetConsSitCTe = k.pathSituacao;
    p.Versao = "4.00";
    EXPECT_FALSE(p.GerarXML());
    EXPECT_NE(AlertasProc(p).find(k.alerta), std::string::npos) << AlertasProc(p);
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML(), "");
  }
}

// A batch answer lists one protCTe per CT-e: the one of this key is taken whole, and the
// alerts of the groups walked before it go.
TEST(ProcessadoCTe, ReciboTomaOProtocoloDaChave) {
  TProcCTe p;
  p.PathCTe = Caminho("cte_57.xml");
  p.PathRetConsReciCTe = Caminho("ret_cons_reci_cte.xml");
  p.Versao = "4.00";
  ASSERT_TRUE(p.GerarXML()) << AlertasProc(p);
  EXPECT_EQ(AlertasProc(p), "");
  EXPECT_EQ(p.nProt, "135250000000001");
  EXPECT_TRUE(p.XML_prot.starts_with("<protCTe versao=\"3.00\"><infProt Id=\"CTe135250000000001\">"));
  EXPECT_TRUE(p.XML_prot.ends_with("</protCTe>"));
  EXPECT_EQ(p.XML_prot.find("135250000000077"), std::string::npos);
  EXPECT_EQ(p.XML_CTe, Fixture("proc_cte/cte_57.xml"));
  EXPECT_NE(p.Gerador().ArquivoFormatoXML().find(p.XML_prot + "</cteProc>"), std::string::npos);
}

// A cancelled CT-e (101) takes its protocol elements from infCanc.
TEST(ProcessadoCTe, SituacaoCanceladaTomaInfCanc) {
  TProcCTe p;
  p.PathCTe = Caminho("cte_57.xml");
  p.PathRetConsSitCTe = Caminho("ret_cons_sit_cte_101.xml");
  p.Versao = "2.00";
  ASSERT_TRUE(p.GerarXML()) << AlertasProc(p);
  EXPECT_EQ(p.XML_prot,
            "<protCTe versao=\"2.00\"><infProt Id=\"ID135250000000099\"><tpAmb>2</tpAmb>"
            "<verAplic>SP-CTe-2013</verAplic><chCTe>" +
                std::string(kChave57) +
                "</chCTe><dhRecbto>2025-01-16T09:00:00-03:00</dhRecbto>"
                "<nProt>135250000000099</nProt><cStat>101</cStat>"
                "<xMotivo>Cancelamento de CT-e homologado</xMotivo></infProt></protCTe>");
}

// The situation answer's contents are read from the parsed answer and written escaped once;
// the result is a processed file the schema accepts.
TEST(ProcessadoCTe, SituacaoAutorizadaAceitaPeloSchema) {
  QV_REQUIRE_SCHEMAS();
  TProcCTe p;
  p.PathCTe = Caminho("cte_57.xml");
  p.PathRetConsSitCTe = Caminho("ret_cons_sit_cte.xml");
  p.Versao = "4.00";
  ASSERT_TRUE(p.GerarXML()) << AlertasProc(p);
  EXPECT_NE(p.XML_prot.find("<xMotivo>Autorizado o uso do CT-e &amp; registrado</xMotivo>"),
            std::string::npos)
      << p.XML_prot;
  EXPECT_NE(p.XML_prot.find("<infProt Id=\"CTe135250000000001\">"), std::string::npos);
  const exemplos::TVeredito r = ValidarSchema(p.Gerador().ArquivoFormatoXML(), "procCTe_v4.00.xsd");
  EXPECT_TRUE(r.valido) << r.mensagens;
}

// The field way writes the caller's protocol number and escapes every text; dhRecbto carries
// the offset the schema asks for, and infFisco appears only with a message.
TEST(ProcessadoCTe, CamposMantemNProtEEscapamTextos) {
  QV_REQUIRE_SCHEMAS();
  for (const bool comMensagem : {false, true}) {
    SCOPED_TRACE(comMensagem ? "com mensagem" : "sem mensagem");
    TProcCTe p;
    p.PathCTe = Caminho("cte_57.xml");
    p.Versao = "4.00";
    p.Id = "CTe135250000000001";
    p.tpAmb = dfe::taHomologacao;
    p.verAplic = "SP-CTe-2025-01";
    p.dhRecbto = rtl::EncodeDateTime(2025, 1, 15, 10, 21, 1, 0);
    p.nProt = "135250000000001";
    p.digVal = "q1F7Y2hD7uQ3v0t1Kq3oE8V7yB0=";
    p.cStat = 100;
    p.xMotivo = "Autorizado <uso> & \"registro\"";
    if (comMensagem) {
      p.cMsg = 200;
      p.xMsg = "Mensagem & aviso";
    }
    ASSERT_TRUE(p.GerarXML()) << AlertasProc(p);
    const std::string esperado =
        "<protCTe versao=\"4.00\"><infProt Id=\"CTe135250000000001\"><tpAmb>2</tpAmb>"
        "<verAplic>SP-CTe-2025-01</verAplic><chCTe>" +
        std::string(kChave57) +
        "</chCTe><dhRecbto>2025-01-15T10:21:01-03:00</dhRecbto><nProt>135250000000001</nProt>"
        "<digVal>q1F7Y2hD7uQ3v0t1Kq3oE8V7yB0=</digVal><cStat>100</cStat>"
        "<xMotivo>Autorizado &lt;uso&gt; &amp; &quot;registro&quot;</xMotivo></infProt>" +
        std::string(comMensagem ? "<infFisco><cMsg>200</cMsg><xMsg>Mensagem &amp; aviso</xMsg>"
                                  "</infFisco>"
                                : "") +
        "</protCTe>";
    EXPECT_EQ(p.XML_prot, esperado);
    const exemplos::TVeredito r =
        ValidarSchema(p.Gerador().ArquivoFormatoXML(), "procCTe_v4.00.xsd");
    EXPECT_TRUE(r.valido) << r.mensagens;
  }
}

TEST(ProcessadoCTe, CopiaLevaCamposSaidaEAlertas) {
  TProcCTe p;
  p.XML_CTe = Fixture("proc_cte/cte_57.xml");
  p.XML_prot = Fixture("proc_cte/prot_cte_57.xml");
  p.Versao = "4.00";
  ASSERT_TRUE(p.GerarXML());
  TProcCTe copia(p);
  EXPECT_EQ(copia.Gerador().ArquivoFormatoXML(), p.Gerador().ArquivoFormatoXML());
  EXPECT_EQ(copia.chCTe, kChave57);
  TProcCTe falha;
  falha.XML_prot = "x";
  EXPECT_FALSE(falha.GerarXML());
  copia = falha;
  EXPECT_EQ(copia.Gerador().ArquivoFormatoXML(), "");
  EXPECT_EQ(AlertasProc(copia), AlertasProc(falha));
  EXPECT_EQ(copia.XML_CTe, "");
}

}  // namespace
}  // namespace cte

#include "fiscal/nfe/model/proc_dfe.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace nfe {
namespace {

constexpr const char* kNS = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
constexpr const char* kChave = "35240512345678000195550010000012341123456780";
// A signed NF-e as the signer leaves it (content shortened: GerarXML copies it verbatim).
std::string NFeAssinada(const std::string& chave) {
  return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + chave +
         "\" versao=\"4.00\"><ide/></infNFe>"
         "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></NFe>";
}
const std::string kNFe = NFeAssinada(kChave);
const std::string kProt = std::string("<protNFe versao=\"4.00\"><infProt><nProt>135240000000001") +
                          "</nProt></infProt></protNFe>";

TProcDFe NovoProcNFe() {
  return TProcDFe("4.00", kNS, "nfeProc", "NFe");
}

std::string Esperado(const std::string& prot, const std::string& nfe = kNFe) {
  return std::string("<nfeProc ") + kNS + " versao=\"4.00\">" + nfe + prot + "</nfeProc>";
}

TEST(ProcDFe, EmbrulhaODocumentoEOProtocoloDados) {
  struct Caso {
    const char* nome;
    std::string documento;
  };
  const Caso kCasos[] = {
      {"documento puro", kNFe},
      {"com declaração", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kNFe},
      {"já processado", std::string("<nfeProc ") + kNS + " versao=\"3.10\">" + kNFe +
                            "<protNFe versao=\"3.10\"><infProt/></protNFe></nfeProc>"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.nome);
    TProcDFe p = NovoProcNFe();
    p.PathDFe = "/nao/existe.xml";  // never read while both texts are set
    p.XML_DFe = k.documento;
    p.XML_prot = kProt;
    EXPECT_EQ(p.GerarXML(), Esperado(kProt));
  }
}

TEST(ProcDFe, SemUmDosTextosOuSemODocumentoNaoHaResultado) {
  TProcDFe soDocumento = NovoProcNFe();
  soDocumento.XML_DFe = kNFe;
  EXPECT_EQ(soDocumento.GerarXML(), "");

  TProcDFe prefixado = NovoProcNFe();
  prefixado.XML_DFe = "<ns:NFe xmlns:ns=\"http://www.portalfiscal.inf.br/nfe\"></ns:NFe>";
  prefixado.XML_prot = kProt;
  EXPECT_EQ(prefixado.GerarXML(), "");
}

class ProcDFeArquivos : public ::testing::Test {
protected:
  TProcDFe ComDocumento(const std::string& chave = kChave) {
    TProcDFe p = NovoProcNFe();
    p.PathDFe = tmp_.File("nfe.xml");
    qvtest::WriteFile(p.PathDFe,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + NFeAssinada(chave));
    return p;
  }
  std::string Arquivo(const std::string& nome, const std::string& texto) {
    qvtest::WriteFile(tmp_.File(nome), texto);
    return tmp_.File(nome);
  }

  qvtest::TTempDir tmp_;
};

TEST_F(ProcDFeArquivos, ProtocoloDosCamposComTodosOsElementos) {
  struct Caso {
    const char* verAplic;
    const char* chave;
    const char* fuso;  // the state's legal time
  };
  const Caso kCasos[] = {
      {"SP_NFE_PL009_V4", kChave, "-03:00"},
      {"SVRS202401011200", "13240512345678000195550010000012341123456780", "-04:00"},  // AM
      {"SVAN", "35240512345678000195550010000012341123456780", "-03:00"},              // SP
      {"MT_4.00", kChave, "-04:00"},  // the authoriser's state, not the key's
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.verAplic);
    TProcDFe p = ComDocumento(k.chave);
    dfe::TTimeZoneConf tz;
    tz.SetModoDeteccao(dfe::tzPCN);
    p.SetTimeZoneConf(tz);
    p.tpAmb = dfe::taHomologacao;
    p.verAplic = k.verAplic;
    p.nProt = "1352-4000.0000001";
    p.dhRecbto = rtl::EncodeDateTime(2024, 5, 10, 10, 31, 5, 0);
    p.digVal = "q1w2e3=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";
    std::string r = p.GerarXML();
    const std::string prot =
        std::string("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000001\">") +
        "<tpAmb>2</tpAmb><verAplic>" + k.verAplic + "</verAplic><chNFe>" + k.chave +
        "</chNFe><dhRecbto>2024-05-10T10:31:05" + k.fuso + "</dhRecbto>" +
        "<nProt>135240000000001</nProt><digVal>q1w2e3=</digVal><cStat>100</cStat>" +
        "<xMotivo>Autorizado o uso da NF-e</xMotivo><cMsg>0</cMsg><xMsg></xMsg>" +
        "</infProt></protNFe>";
    EXPECT_EQ(r, Esperado(prot, NFeAssinada(k.chave)));
    EXPECT_EQ(p.chDFe, k.chave);
  }

  // A receipt time read with its offset keeps it, whatever the state's rule says.
  TProcDFe lido = ComDocumento(kChave);
  dfe::TTimeZoneConf tz;
  tz.SetModoDeteccao(dfe::tzPCN);
  lido.SetTimeZoneConf(tz);
  lido.verAplic = "SP_NFE_PL009_V4";
  lido.nProt = "135240000000001";
  lido.dhRecbto = rtl::EncodeDateTime(2018, 11, 20, 10, 31, 5, 0);
  lido.dhRecbtoFuso.Guardar(lido.dhRecbto, "-02:00");
  EXPECT_NE(lido.GerarXML().find("<dhRecbto>2018-11-20T10:31:05-02:00</dhRecbto>"),
            std::string::npos);
}

TEST_F(ProcDFeArquivos, ConsultaDeSituacaoCanceladaUsaOBlocoDoCancelamento) {
  const std::string resposta =
      "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
      "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo><cUF>35</cUF>"
      "<chNFe>" + std::string(kChave) + "</chNFe>"
      "<protNFe versao=\"4.00\"><infProt><nProt>135240000000001</nProt>"
      "<dhRecbto>2024-05-10T10:31:05-03:00</dhRecbto><digVal>q1w2e3=</digVal></infProt>"
      "</protNFe><retCancNFe versao=\"4.00\"><infCanc><nProt>135240000000777</nProt>"
      "<dhRecbto>2024-05-11T08:00:00-03:00</dhRecbto></infCanc></retCancNFe>"
      "</retConsSitNFe>";
  TProcDFe p = ComDocumento();
  p.PathRetConsSitDFe = Arquivo("sit.xml", resposta);
  const std::string prot =
      std::string("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000000777\">") +
      "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>" + kChave + "</chNFe>" +
      "<dhRecbto>2024-05-11T08:00:00-03:00</dhRecbto><nProt>135240000000777</nProt>" +
      "<digVal>q1w2e3=</digVal><cStat>101</cStat>" +
      "<xMotivo>Cancelamento de NF-e homologado</xMotivo><cMsg></cMsg><xMsg></xMsg>" +
      "</infProt></protNFe>";
  EXPECT_EQ(p.GerarXML(), Esperado(prot));
}

TEST_F(ProcDFeArquivos, ReciboDoLoteUsaOProtocoloDaChaveDoDocumento) {
  const std::string outra = "35240512345678000195550010000012351123456781";
  auto protNFe = [](const std::string& chave, const std::string& nProt) {
    return "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>" + chave +
           "</chNFe><nProt>" + nProt + "</nProt><cStat>100</cStat></infProt></protNFe>";
  };
  const std::string lote = "<retConsReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                           "versao=\"4.00\"><cStat>104</cStat>" +
                           protNFe(outra, "135240000000002") +
                           protNFe(kChave, "135240000000003") + "</retConsReciNFe>";
  TProcDFe p = ComDocumento();
  p.PathRetConsReciDFe = Arquivo("reci.xml", lote);
  const std::string r = p.GerarXML();
  EXPECT_EQ(p.nProt, "135240000000003");
  EXPECT_NE(r.find("<infProt Id=\"ID135240000000003\"><tpAmb>2</tpAmb><chNFe>" +
                   std::string(kChave)),
            std::string::npos)
      << r;
  EXPECT_EQ(r.find(outra), std::string::npos) << r;

  TProcDFe semChave = ComDocumento();
  semChave.PathRetConsReciDFe =
      Arquivo("reci2.xml", "<retConsReciNFe>" + protNFe(outra, "135240000000002") +
                               "</retConsReciNFe>");
  EXPECT_EQ(semChave.GerarXML(), "");
  EXPECT_EQ(semChave.XML_prot, "");
  EXPECT_NE(semChave.XML_DFe, "");

  TProcDFe ilegivel = ComDocumento();
  ilegivel.PathRetConsReciDFe = Arquivo("reci3.xml", "<retConsReciNFe><protNFe>");
  EXPECT_EQ(ilegivel.GerarXML(), "");

  TProcDFe ambos = ComDocumento();
  ambos.PathRetConsReciDFe = tmp_.File("reci.xml");
  ambos.PathRetConsSitDFe = tmp_.File("reci.xml");
  EXPECT_EQ(ambos.GerarXML(), "");
}

TEST_F(ProcDFeArquivos, FalhasDeArquivoEDeChave) {
  auto erro = [](TProcDFe& p) -> std::string {
    try {
      p.GerarXML();
    } catch (const rtl::Exception& e) {
      return e.Message;
    }
    return "(nada)";
  };
  TProcDFe semDocumento = NovoProcNFe();
  semDocumento.PathDFe = tmp_.File("falta.xml");
  EXPECT_EQ(erro(semDocumento), "Arquivo não encontrado");

  TProcDFe semResposta = ComDocumento();
  semResposta.PathRetConsSitDFe = tmp_.File("falta.xml");
  EXPECT_EQ(erro(semResposta), "Arquivo não encontrado");

  TProcDFe semChave = NovoProcNFe();
  semChave.PathDFe = Arquivo("sem-id.xml", "<NFe xmlns=\"x\"><infNFe versao=\"4.00\"/></NFe>");
  EXPECT_EQ(erro(semChave), "Numero da chave da DFe:Nenhum valor informado");
}

TEST(ProcDFe, AssignCopiaOsCamposEMantemOsTextosDoConstrutor) {
  TProcDFe origem("3.00", "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"", "mdfeProc", "MDFe");
  origem.nProt = "941240000000001";
  origem.cStat = 100;
  origem.XML_DFe = kNFe;
  origem.XML_prot = kProt;
  TProcDFe copia = NovoProcNFe();
  copia.Assign(origem);
  EXPECT_EQ(copia.nProt, "941240000000001");
  EXPECT_EQ(copia.cStat, 100);
  EXPECT_EQ(copia.GerarXML(), Esperado(kProt));  // still an nfeProc of NFe

  // A copy, unlike Assign, takes the constructor texts along, and keeps them of its own.
  TProcDFe antigo("3.10", kNS, "nfeProc", "NFe");
  antigo.XML_DFe = kNFe;
  antigo.XML_prot = kProt;
  TProcDFe copiaInteira = antigo;
  antigo = NovoProcNFe();
  EXPECT_EQ(copiaInteira.GerarXML(),
            std::string("<nfeProc ") + kNS + " versao=\"3.10\">" + kNFe + kProt + "</nfeProc>");
}

}  // namespace
}  // namespace nfe

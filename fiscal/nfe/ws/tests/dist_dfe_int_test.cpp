// The DF-e distribution: the query by NSU, by key and by last NSU with NSUs of 15 digits
// held in 64 bits, the documents of a reply unpacked (Base64, then gzip) and read into their
// records, named and saved under the download folder, and replies that break midway.
#include "fiscal/nfe/ws/dist_dfe_int.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/model/tp_evento_nfe.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "fiscal/nfe/ws/tests/mensagens_ws_teste.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using teste_ws::DataHora;
using teste_ws::Fixture;

constexpr const char* kChaveResumo = "35240511444777000161550010000098761876543211";
constexpr const char* kChaveNota = "35240511444777000161550010000098771876543227";

TDistDFeInt ConsultaNFe() {
  TDistDFeInt c("1.01", teste_ws::kNameSpaceNFe, "nfeDadosMsg", "consChNFe", "chNFe", true);
  c.tpAmb = dfe::taProducao;
  c.cUFAutor = 35;
  c.CNPJCPF = "11222333000181";
  return c;
}

// The distDFeInt element without the message wrapper, for its schema.
std::string SemEnvelope(const std::string& xml) {
  const size_t ini = xml.find("<distDFeInt ");
  const size_t fim = xml.find("</distDFeInt>");
  return xml.substr(ini, fim + 13 - ini);
}

TEST(DistDFeInt, ConsultasValidasPeloSchema) {
  struct Caso {
    const char* nome;
    const char* cnpjcpf;
    const char* ultNSU;
    const char* nsu;
    const char* chave;
    const char* consulta;
    const char* documento;
  };
  const Caso casos[] = {
      {"NSU vence a chave", "11222333000181", "100", "347", kChaveResumo,
       "<consNSU><NSU>000000000000347</NSU></consNSU>", "<CNPJ>11222333000181</CNPJ>"},
      {"último NSU vazio", "11222333000181", "", "", "",
       "<distNSU><ultNSU>000000000000000</ultNSU></distNSU>", "<CNPJ>11222333000181</CNPJ>"},
      {"NSU acima de 32 bits", "11222333000181", "999999999999999", "", "",
       "<distNSU><ultNSU>999999999999999</ultNSU></distNSU>", "<CNPJ>11222333000181</CNPJ>"},
      {"por chave", "11222333000181", "", "", kChaveResumo,
       "<consChNFe><chNFe>35240511444777000161550010000098761876543211</chNFe></consChNFe>",
       "<CNPJ>11222333000181</CNPJ>"},
      {"CPF com máscara", " 123.456.789-09 ", "5", "", "",
       "<distNSU><ultNSU>000000000000005</ultNSU></distNSU>", "<CPF>12345678909</CPF>"},
      {"CNPJ sem o zero inicial", "4252011000110", "5", "", "",
       "<distNSU><ultNSU>000000000000005</ultNSU></distNSU>", "<CNPJ>04252011000110</CNPJ>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TDistDFeInt req = ConsultaNFe();
    req.CNPJCPF = c.cnpjcpf;
    req.ultNSU = c.ultNSU;
    req.NSU = c.nsu;
    req.Chave = c.chave;
    const std::string xml = req.GerarXML();
    EXPECT_EQ(xml,
              std::string("<nfeDadosMsg><distDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                          "versao=\"1.01\"><tpAmb>1</tpAmb><cUFAutor>35</cUFAutor>") +
                  c.documento + c.consulta + "</distDFeInt></nfeDadosMsg>");
    EXPECT_EQ(req.CNPJCPF, rtl::OnlyNumber(c.documento));
    if (qvtest::SchemasDir().empty()) continue;
    const teste_ws::TVeredito v = teste_ws::ValidarSchema(
        SemEnvelope(xml), teste_ws::kPacoteDistribuicao, "distDFeInt_v1.01.xsd");
    EXPECT_TRUE(v.valido) << v.mensagens << xml;
  }
}

TEST(DistDFeInt, SemEnvelopeNemUFDoAutor) {
  TDistDFeInt mdfe("3.00", "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"", "", "consChMDFe",
                   "chMDFe", false);
  mdfe.cUFAutor = 35;
  mdfe.CNPJCPF = "";
  mdfe.Chave = "1";
  EXPECT_EQ(mdfe.GerarXML(),
            "<distDFeInt xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
            "<tpAmb>1</tpAmb><CPF></CPF><consChMDFe><chMDFe>1</chMDFe></consChMDFe></distDFeInt>");

  TDistDFeInt nfe = ConsultaNFe();
  nfe.cUFAutor = 0;
  EXPECT_FALSE(rtl::ContainsStr(nfe.GerarXML(), "cUFAutor"));
}

TEST(DistDFeInt, NSUOuDocumentoInvalidoRecusadoAntesDeEnviar) {
  const struct {
    const char* nome;
    const char* ultNSU;
    const char* nsu;
    const char* cnpjcpf;
  } casos[] = {
      {"NSU com letra", "", "34a", "11222333000181"},
      {"NSU negativo", "", "-5", "11222333000181"},
      {"último NSU de 16 dígitos", "1234567890123456", "", "11222333000181"},
      {"último NSU com espaço no meio", "12 34", "", "11222333000181"},
      {"documento de 15 caracteres", "", "", "112223330001810"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TDistDFeInt req = ConsultaNFe();
    req.ultNSU = c.ultNSU;
    req.NSU = c.nsu;
    req.CNPJCPF = c.cnpjcpf;
    EXPECT_THROW(req.GerarXML(), dfe::ERUViDFeException);
    EXPECT_EQ(req.CNPJCPF, c.cnpjcpf);
  }
}

class RetDistDFeInt : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegistrarConversoesNFe(); }
  void SetUp() override { owner_.Configuracoes().Arquivos().SetPathSalvar(pasta_.Path()); }

  qvtest::TTempDir pasta_;
  dfe::TRUViDFe owner_;
};

TEST_F(RetDistDFeInt, DocumentosDesempacotadosELidos) {
  TRetDistDFeInt ret(&owner_, "NFe");
  ret.XmlRetorno = Fixture("ret_dist_dfe_int_138.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 138);
  EXPECT_EQ(ret.xMotivo, "Documento(s) localizado(s)");
  EXPECT_EQ(ret.ultNSU, 350);
  EXPECT_EQ(ret.maxNSU, 412);
  EXPECT_DOUBLE_EQ(ret.dhResp, DataHora(2024, 5, 15, 10, 0, 0));

  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  struct Item {
    int64_t nsu;
    dfe::TSchemaDFe schema;
    const char* fonte;  // the document that was zipped
    std::string nome;
  };
  const Item esperados[] = {
      {347, dfe::schresNFe, "dist_res_nfe.xml", std::string(kChaveResumo) + "-resNFe.xml"},
      {348, dfe::schprocNFe, "dist_nfe_proc.xml", std::string(kChaveNota) + "-nfe.xml"},
      {349, dfe::schresEvento, "dist_res_evento.xml",
       std::string("110111") + kChaveResumo + "01-resEventoNFe.xml"},
      {350, dfe::schprocEventoNFe, "dist_proc_evento_nfe.xml",
       std::string("110110") + kChaveNota + "02-procEventoNFe.xml"},
  };
  ASSERT_EQ(ret.docZip.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    const TdocZipCollectionItem& item = ret.docZip.Items(i);
    SCOPED_TRACE(esperados[i].fonte);
    EXPECT_EQ(item.NSU, esperados[i].nsu);
    EXPECT_EQ(item.schema, esperados[i].schema);
    EXPECT_EQ(item.XML, declaracao + Fixture(esperados[i].fonte));
    EXPECT_EQ(ret.GerarNomeArquivo(item), esperados[i].nome);
    EXPECT_EQ(rtl::ExtractFileName(item.NomeArq), esperados[i].nome);
    EXPECT_TRUE(rtl::StartsStr(pasta_.Path() + "/", item.NomeArq)) << item.NomeArq;
  }
  EXPECT_EQ(ret.XML, Fixture("dist_proc_evento_nfe.xml"));

  const TresDFe& resumo = ret.docZip.Items(0).resDFe;
  EXPECT_EQ(resumo.chDFe, kChaveResumo);
  EXPECT_EQ(resumo.CNPJCPF, "11444777000161");
  EXPECT_EQ(resumo.xNome, "DISTRIBUIDORA FORNECEDORA EXEMPLO SA");
  EXPECT_EQ(resumo.tpNF, dfe::tnSaida);
  EXPECT_EQ(resumo.vNF, rtl::Currency(1530.75));
  EXPECT_EQ(resumo.cSitDFe, dfe::snAutorizado);
  EXPECT_EQ(resumo.nProt, "135240000098761");
  EXPECT_DOUBLE_EQ(resumo.dhEmi, DataHora(2024, 5, 9, 16, 45, 0));

  const TresDFe& nota = ret.docZip.Items(1).resDFe;
  EXPECT_EQ(nota.chDFe, kChaveNota);
  EXPECT_EQ(nota.IE, "110042490114");
  EXPECT_EQ(nota.vNF, rtl::Currency(100));
  EXPECT_EQ(nota.cSitDFe, dfe::snDenegado);  // protocol cStat 110
  EXPECT_EQ(nota.nProt, "135240000098771");

  const TresEvento& resumoEvento = ret.docZip.Items(2).resEvento;
  EXPECT_EQ(resumoEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(resumoEvento.nSeqEvento, 1);
  EXPECT_EQ(resumoEvento.chDFe, kChaveResumo);
  EXPECT_EQ(resumoEvento.xEvento, "Cancelamento");

  const TprocEvento& evento = ret.docZip.Items(3).procEvento;
  EXPECT_EQ(evento.Id, std::string("ID110110") + kChaveNota + "02");
  EXPECT_EQ(evento.tpEvento, dfe::teCCe);
  EXPECT_EQ(evento.nSeqEvento, 2);
  EXPECT_EQ(evento.CNPJ, "11444777000161");
  EXPECT_EQ(evento.detEvento.versao, "1.00");
  EXPECT_EQ(evento.detEvento.xCorrecao, "Peso bruto correto: 12,500 kg");
  EXPECT_EQ(evento.RetinfEvento.cStat, 135);
  EXPECT_EQ(evento.RetinfEvento.CNPJDest, "11222333000181");
  EXPECT_EQ(evento.RetinfEvento.nProt, "135240000098900");
}

TEST_F(RetDistDFeInt, LidaDeArquivoGravaCadaDocumento) {
  const std::string arquivo = pasta_.File("resposta.xml");
  qvtest::WriteFile(arquivo, Fixture("ret_dist_dfe_int_138.xml"));
  TRetDistDFeInt ret(&owner_, "CTe");
  ASSERT_TRUE(ret.LerXMLFromFile(arquivo, "NFe")) << ret.MsgErro;
  EXPECT_EQ(ret.tpDFe(), "NFe");
  ASSERT_EQ(ret.docZip.Count(), 4);
  for (const TdocZipCollectionItem& item : ret.docZip) {
    SCOPED_TRACE(item.NomeArq);
    ASSERT_TRUE(rtl::FileExists(item.NomeArq));
    EXPECT_TRUE(rtl::ContainsStr(qvtest::ReadFile(item.NomeArq), rtl::Copy(item.XML, 40, 60)));
  }
}

// A docZip packed here: the test's own input, not an expected value.
std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& xml) {
  return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" +
         rtl::EncodeBase64(rtl::GZipCompress(xml)) + "</docZip>";
}

std::string Resposta(const std::string& docs, const std::string& ultNSU = "000000000000350") {
  return "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1"
         "</tpAmb><verAplic>1.5.11</verAplic><cStat>138</cStat><xMotivo>Documento(s) "
         "localizado(s)</xMotivo><dhResp>2024-05-15T10:00:00-03:00</dhResp><ultNSU>" +
         ultNSU + "</ultNSU><maxNSU>000000000000412</maxNSU><loteDistDFeInt>" + docs +
         "</loteDistDFeInt></retDistDFeInt>";
}

TEST_F(RetDistDFeInt, NomeVindoDaRespostaNaoSaiDaPasta) {
  const std::string resumo = Fixture("dist_res_nfe.xml");
  const std::string hostil = rtl::StringReplace(resumo, kChaveResumo, "../../../etc/cron.d/x", 0);
  const std::string semChave = rtl::StringReplace(
      resumo, std::string("<chNFe>") + kChaveResumo + "</chNFe>", "<chNFe></chNFe>", 0);
  TRetDistDFeInt ret(&owner_, "NFe");
  ret.XmlRetorno = Resposta(DocZip("000000000000001", "resNFe_v1.01.xsd", hostil) +
                            DocZip("000000000000002", "resNFe_v1.01.xsd", semChave));
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  ASSERT_EQ(ret.docZip.Count(), 2);
  EXPECT_EQ(rtl::ExtractFileName(ret.docZip.Items(0).NomeArq), "etccrondx-resNFe.xml");
  EXPECT_TRUE(rtl::StartsStr(pasta_.Path() + "/", ret.docZip.Items(0).NomeArq));
  EXPECT_FALSE(rtl::ContainsStr(ret.docZip.Items(0).NomeArq, ".."));
  EXPECT_EQ(ret.docZip.Items(1).NomeArq, "");  // nothing to name it by
}

TEST_F(RetDistDFeInt, FalhaNumItemParaAntesDosSeguintes) {
  const std::string bom =
      DocZip("000000000000347", "resNFe_v1.01.xsd", Fixture("dist_res_nfe.xml"));
  const std::string depois =
      DocZip("000000000000349", "resEvento_v1.01.xsd", Fixture("dist_res_evento.xml"));
  const struct {
    const char* nome;
    std::string xml;
    const char* motivo;
    int itens;  // created before the reading stopped
  } casos[] = {
      {"NSU com letra",
       Resposta(bom + DocZip("00000000000034x", "resNFe_v1.01.xsd", "<a/>") + depois),
       "NSU do docZip inválido", 2},
      {"schema desconhecido",
       Resposta(bom + DocZip("000000000000348", "resXYZ_v1.00.xsd", "<a/>") + depois),
       "\"schresXYZ\" não é um valor TSchemaDFe válido.", 2},
      {"conteúdo que não é Base64",
       Resposta(bom + "<docZip NSU=\"000000000000348\" schema=\"resNFe_v1.01.xsd\">@@@@</docZip>" +
                depois),
       "Conteúdo do docZip NSU 348 inválido", 2},
      {"Base64 que não é gzip",
       Resposta(bom + "<docZip NSU=\"000000000000348\" schema=\"resNFe_v1.01.xsd\">" +
                rtl::EncodeBase64("<resNFe/>") + "</docZip>" + depois),
       "Conteúdo do docZip NSU 348 inválido", 2},
      {"resumo sem situação",
       Resposta(
           bom +
           DocZip("000000000000348", "resNFe_v1.01.xsd",
                  rtl::StringReplace(Fixture("dist_res_nfe.xml"), "<cSitNFe>1</cSitNFe>", "", 0)) +
           depois),
       "TSituacaoDFe", 2},
      {"último NSU que não é número", Resposta(bom, "000000000000ABC"), "ultNSU inválido", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetDistDFeInt ret(&owner_, "NFe");
    ret.XmlRetorno = c.xml;
    EXPECT_FALSE(ret.LerXml());
    EXPECT_TRUE(rtl::ContainsStr(ret.MsgErro, c.motivo)) << ret.MsgErro;
    EXPECT_EQ(ret.docZip.Count(), c.itens);
    if (c.itens > 0) {
      EXPECT_EQ(ret.docZip.Items(0).resDFe.chDFe, kChaveResumo);
    }
  }
}

TEST_F(RetDistDFeInt, NenhumDocumentoEncontrado) {
  TRetDistDFeInt ret(&owner_, "NFe");
  ret.XmlRetorno =
      "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><tpAmb>1</tpAmb>"
      "<verAplic>1.5.11</verAplic><cStat>137</cStat><xMotivo>Nenhum documento localizado"
      "</xMotivo><dhResp>2024-05-15T10:00:00-03:00</dhResp><ultNSU>000000000000412</ultNSU>"
      "<maxNSU>000000000000412</maxNSU></retDistDFeInt>";
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 137);
  EXPECT_EQ(ret.ultNSU, 412);
  EXPECT_EQ(ret.docZip.Count(), 0);
  EXPECT_EQ(ret.XML, ret.XmlRetorno);

  ret.XmlRetorno = rtl::StringReplace(ret.XmlRetorno, "<maxNSU>000000000000412</maxNSU>", "", 0);
  EXPECT_FALSE(ret.LerXml());
  EXPECT_TRUE(rtl::ContainsStr(ret.MsgErro, "maxNSU inválido")) << ret.MsgErro;
}

}  // namespace
}  // namespace nfe

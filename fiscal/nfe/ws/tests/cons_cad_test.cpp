// The taxpayer-registry query and the NFC-e security-code administration: the one key the
// registry request carries, the requests against their layouts, and the replies read from
// recorded-style files and from replies with nothing usable.
#include "fiscal/nfe/ws/cons_cad.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/ws/adm_csc.h"
#include "fiscal/nfe/ws/ret_adm_csc.h"
#include "fiscal/nfe/ws/ret_cons_cad.h"
#include "fiscal/nfe/ws/tests/mensagens_ws_teste.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using teste_ws::Fixture;

TEST(ConsCad, UmaSoChaveNaOrdemIECNPJCPF) {
  struct Caso {
    const char* nome;
    const char* ie;
    const char* cnpj;
    const char* cpf;
    const char* chave;
    bool valida;  // by the registry schema
  };
  const Caso casos[] = {
      {"as três", "110042490114", "11222333000181", "12345678909", "<IE>110042490114</IE>", true},
      {"só CNPJ", "", "11222333000181", "", "<CNPJ>11222333000181</CNPJ>", true},
      {"só CPF", "", "", "12345678909", "<CPF>12345678909</CPF>", true},
      {"nenhuma", "", "", "", "<CPF></CPF>", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TConsCad req;
    req.UF = "SP";
    req.IE = c.ie;
    req.CNPJ = c.cnpj;
    req.CPF = c.cpf;
    req.Versao = "2.00";
    const std::string xml = req.GerarXML();
    EXPECT_EQ(xml,
              std::string("<ConsCad xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">"
                          "<infCons><xServ>CONS-CAD</xServ><UF>SP</UF>") +
                  c.chave + "</infCons></ConsCad>");
    if (!c.valida || qvtest::SchemasDir().empty()) continue;
    const teste_ws::TVeredito v =
        teste_ws::ValidarSchema(xml, teste_ws::kPacoteCadastro, "consCad_v2.00.xsd");
    EXPECT_TRUE(v.valido) << v.mensagens;
  }
}

TEST(RetConsCad, DoisRegistrosComEnderecoEDocumentosCompletados) {
  TRetConsCad ret;
  ret.XmlRetorno = Fixture("ret_cons_cad_112.xml");
  ASSERT_TRUE(ret.LerXML()) << ret.MsgErro;
  EXPECT_EQ(ret.versao, "2.00");
  EXPECT_EQ(ret.cStat, 112);
  EXPECT_EQ(ret.UF, "SP");
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_EQ(ret.CNPJ, "04252011000110");
  EXPECT_EQ(ret.CPF, "");
  EXPECT_DOUBLE_EQ(ret.dhCons, teste_ws::DataHora(2024, 5, 14, 14, 5, 33));
  ASSERT_EQ(ret.InfCad.Count(), 2);

  const TInfCadCollectionItem& ativo = ret.InfCad.Items(0);
  EXPECT_EQ(ativo.CNPJ, "04252011000110");
  EXPECT_EQ(ativo.IE, "110042490114");
  EXPECT_EQ(ativo.cSit, 1);
  EXPECT_EQ(ativo.indCredNFe, 1);
  EXPECT_EQ(ativo.indCredCTe, 4);
  EXPECT_EQ(ativo.xRegApur, "NORMAL - REGIME PERIÓDICO DE APURAÇÃO");
  EXPECT_EQ(ativo.CNAE, 4530703);
  EXPECT_DOUBLE_EQ(ativo.dIniAtiv, rtl::EncodeDate(2001, 3, 15));
  EXPECT_EQ(ativo.xLgr, "RUA DAS FLORES");
  EXPECT_EQ(ativo.xCpl, "SALA 2");
  EXPECT_EQ(ativo.cMun, 3550308);
  EXPECT_EQ(ativo.CEP, "1001000");

  const TInfCadCollectionItem& baixado = ret.InfCad.Items(1);
  EXPECT_EQ(baixado.CNPJ, "04252011000201");
  EXPECT_EQ(baixado.cSit, 0);
  EXPECT_DOUBLE_EQ(baixado.dBaixa, rtl::EncodeDate(2019, 12, 31));
  EXPECT_EQ(baixado.xLgr, "");
  EXPECT_EQ(baixado.cMun, 0);

  // A reply without records empties the list.
  ret.XmlRetorno =
      "<retConsCad versao=\"2.00\"><infCons><verAplic>SP</verAplic><cStat>259</cStat><xMotivo>"
      "Rejeição: CNPJ da consulta não cadastrado como contribuinte na UF</xMotivo><UF>SP</UF>"
      "<CNPJ>11222333000181</CNPJ><dhCons>2024-05-14T14:05:33-03:00</dhCons><cUF>35</cUF>"
      "</infCons></retConsCad>";
  ASSERT_TRUE(ret.LerXML()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 259);
  EXPECT_EQ(ret.InfCad.Count(), 0);
}

TEST(AdmCSCNFCe, DadosDoCodigoSoNaRevogacao) {
  struct Caso {
    const char* nome;
    TpcnIndOperacao op;
    const char* esperado;
  };
  const Caso casos[] = {
      {"revogar", ioRevogaCSC,
       "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
       "<indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000002</idCsc>"
       "<codigoCsc>A1B2&amp;C3</codigoCsc></dadosCsc></admCscNFCe>"},
      {"novo", ioNovoCSC,
       "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2</tpAmb>"
       "<indOp>2</indOp><raizCNPJ>11222333</raizCNPJ></admCscNFCe>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TAdmCSCNFCe req;
    req.Versao = "1.00";
    req.tpAmb = dfe::taHomologacao;
    req.indOP = c.op;
    req.raizCNPJ = "11222333";
    req.idCsc = 2;
    req.codigoCsc = "A1B2&C3";
    EXPECT_EQ(req.GerarXML(), c.esperado);
  }
  TAdmCSCNFCe grande;
  grande.indOP = ioRevogaCSC;
  grande.idCsc = 1000000;
  EXPECT_THROW(grande.GerarXML(), dfe::ERUViDFeException);
  EXPECT_TRUE(rtl::EndsStr("-ped-csc.xml", grande.ObterNomeArquivo()));
}

TEST(RetAdmCSCNFCe, DoisCodigosNaOrdem) {
  TRetAdmCSCNFCe ret;
  ret.dadosCsc.New().idCsc = 99;  // emptied by the reading
  ret.XmlRetorno = Fixture("ret_adm_csc_nfce_150.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.versao, "1.00");
  EXPECT_EQ(ret.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(ret.indOP, ioConsultaCSC);
  EXPECT_EQ(ret.cStat, 150);
  ASSERT_EQ(ret.dadosCsc.Count(), 2);
  EXPECT_EQ(ret.dadosCsc.Items(0).idCsc, 1);
  EXPECT_EQ(ret.dadosCsc.Items(0).codigoCsc, "A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6E7F8");
  EXPECT_EQ(ret.dadosCsc.Items(1).idCsc, 2);

  ret.XmlRetorno = rtl::StringReplace(ret.XmlRetorno, "<indOp>1</indOp>", "<indOp>3</indOp>", 0);
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.indOP, ioRevogaCSC);
}

TEST(LeitoresDeRetorno, CadastroECSCSemQuadroUtil) {
  const struct {
    const char* nome;
    bool cadastro;
    const char* xml;
    const char* motivo;
  } casos[] = {
      {"cadastro sem infCons", true, "<retConsCad versao=\"2.00\"/>",
       "Elemento infCons não encontrado"},
      {"cadastro sem cStat", true,
       "<retConsCad versao=\"2.00\"><infCons><UF>SP</UF></infCons></retConsCad>",
       "Elemento cStat não encontrado"},
      {"cadastro com outra raiz", true, "<retConsStatServ versao=\"4.00\"/>",
       "Elemento retConsCad não encontrado"},
      {"CSC sem tpAmb", false, "<retAdmCscNFCe versao=\"1.00\"><cStat>150</cStat></retAdmCscNFCe>",
       "TRUViTipoAmbiente"},
      {"CSC mal formado", false, "<retAdmCscNFCe>", "XML de retorno inválido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string erro;
    bool ok = true;
    if (c.cadastro) {
      TRetConsCad r;
      r.XmlRetorno = c.xml;
      ok = r.LerXML();
      erro = r.MsgErro;
    } else {
      TRetAdmCSCNFCe r;
      r.XmlRetorno = c.xml;
      ok = r.LerXml();
      erro = r.MsgErro;
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(rtl::ContainsStr(erro, c.motivo)) << erro;
  }
}

}  // namespace
}  // namespace nfe

// The GTIN catalogue component without the network: the services-INI lookup of the
// built-in resource, the request and envelope exactly as sent (through the core's OnTransmit
// seam), the reading of every form of answer, and the configuration groups.
#include "fiscal/tables/gtin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/tables/cons_gtin.h"
#include "fiscal/tables/gtin_configuracoes.h"
#include "fiscal/tables/gtin_web_services.h"
#include "fiscal/tables/ret_cons_gtin.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace tables {
namespace {

constexpr const char* kUrlSVRS = "https://dfe-servico.svrs.rs.gov.br/ws/ccgConsGTIN/ccgConsGTIN.asmx";

std::string Envelope(const std::string& resposta) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><ccgConsGTINResponse "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin\"><nfeResultMsg>" +
         resposta + "</nfeResultMsg></ccgConsGTINResponse></soap:Body></soap:Envelope>";
}

std::string Retorno(const std::string& campos) {
  return "<retConsGTIN versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><verAplic>SVRS"
         "</verAplic><cStat>9490</cStat><xMotivo>Consulta realizada com sucesso</xMotivo><dhResp>"
         "2025-03-04T10:11:12-03:00</dhResp><GTIN>7891000315507</GTIN><tpGTIN>13</tpGTIN>" +
         campos + "</retConsGTIN>";
}

class GTINSemRede : public ::testing::Test {
protected:
  void SetUp() override {
    TConfiguracoesGTIN& c = gtin_.Configuracoes();
    rtl::ForceDirectories(tmp_.File("schemas"));
    qvtest::WriteFile(tmp_.File("schemas/leiauteNFe_v4.00.xsd"), "<xs:schema/>");
    c.Arquivos().SetPathSchemas(tmp_.File("schemas"));
    c.Arquivos().SetPathSalvar(tmp_.File("salvar"));
    c.Geral().SetSalvar(false);
    gtin_.SetOnTransmit([this](const std::string& dados, const std::string& url,
                               const std::string& acao, const std::string&, std::string& resposta,
                               int& http, int&) {
      envelope_ = dados;
      url_ = url;
      acao_ = acao;
      resposta = resposta_;
      http = 200;
    });
    gtin_.SetOnStatusChange([this] { estados_.push_back(gtin_.Status()); });
  }
  qvtest::TTempDir tmp_;
  TRUViGTIN gtin_;
  std::string envelope_, url_, acao_, resposta_;
  std::vector<TStatusRUViGTIN> estados_;
};

TEST_F(GTINSemRede, EnvelopeEEnderecoDaConsulta) {
  resposta_ = Envelope(Retorno("<xProd>Leite condensado</xProd><NCM>04029900</NCM>"));
  EXPECT_TRUE(gtin_.Consultar(" 789.1000.31550-7 "));
  EXPECT_EQ(url_, kUrlSVRS);  // GTIN_SP_H leads to GTIN_SVRS_H
  EXPECT_EQ(acao_, "http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin/ccgConsGTIN");
  EXPECT_EQ(envelope_,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
            "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><ccgConsGTIN "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin\"><nfeDadosMsg><consGTIN "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><GTIN>7891000315507</GTIN>"
            "</consGTIN></nfeDadosMsg></ccgConsGTIN></soap12:Body></soap12:Envelope>");
  const TGTINConsulta& c = gtin_.WebServices().Consulta();
  EXPECT_EQ(c.GTIN(), "7891000315507");
  EXPECT_EQ(c.versao(), "1.00");
  EXPECT_EQ(c.verAplic(), "SVRS");
  EXPECT_EQ(c.cStat(), 9490);
  EXPECT_EQ(c.dhResp(), rtl::EncodeDateTime(2025, 3, 4, 10, 11, 12, 0));
  EXPECT_EQ(c.tpGTIN(), 13);
  EXPECT_EQ(c.xProd(), "Leite condensado");
  EXPECT_EQ(c.NCM(), "04029900");
  EXPECT_EQ(c.UF(), "SP");
  EXPECT_EQ(c.TpAmb(), dfe::taHomologacao);
  EXPECT_EQ(estados_, (std::vector<TStatusRUViGTIN>{stGTINConsulta, stGTINIdle}));

  // Production goes through GTIN_SP_P to the same address.
  gtin_.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  EXPECT_TRUE(gtin_.Consultar("7891000315507"));
  EXPECT_EQ(url_, kUrlSVRS);
  EXPECT_EQ(c.TpAmb(), dfe::taProducao);
  EXPECT_EQ(gtin_.LerVersaoDeParams(LayGTINConsulta), "1.00");
}

TEST_F(GTINSemRede, FormasDaResposta) {
  const TGTINConsulta& c = gtin_.WebServices().Consulta();
  const struct {
    const char* caso;
    std::string resposta, xProd, ncm, cest;
  } casos[] = {
      {"XML", Envelope(Retorno("<xProd>Moça &amp; Cia</xProd><NCM>4029900</NCM><CEST>1700600</CEST>")),
       "Moça & Cia", "04029900", "1700600"},
      // The document escaped as text inside its wrapper reads the same, "&" included.
      {"escapado",
       Envelope("&lt;retConsGTIN versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"&gt;"
                "&lt;cStat&gt;9490&lt;/cStat&gt;&lt;xProd&gt;Moça &amp;amp; Cia&lt;/xProd&gt;"
                "&lt;NCM&gt;4029900&lt;/NCM&gt;&lt;/retConsGTIN&gt;"),
       "Moça & Cia", "04029900", ""},
      // HTML names of accented letters are taken as the letters.
      {"entidades", Envelope(Retorno("<xProd>A&ccedil;&uacute;car cristal</xProd>")),
       "Açúcar cristal", "00000000", ""},
      {"NCM longo", Envelope(Retorno("<NCM>1701999900</NCM>")), "", "17019999", ""},
      {"prefixos",
       "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>"
       "<r:CCGCONSGTINRESPONSE xmlns:r=\"urn:x\"><r:nfeResultMsg>" +
           Retorno("<xProd>Sal</xProd>") + "</r:nfeResultMsg></r:CCGCONSGTINRESPONSE></s:Body></s:Envelope>",
       "Sal", "00000000", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    resposta_ = k.resposta;
    EXPECT_TRUE(gtin_.Consultar("7891000315507"));
    EXPECT_EQ(c.cStat(), 9490);
    EXPECT_EQ(c.xProd(), k.xProd);
    EXPECT_EQ(c.NCM(), k.ncm);
    EXPECT_EQ(c.CEST(), k.cest);
  }
}

// An answer with nothing of the catalogue in it is a failure, not an empty success: it is
// logged "ERRO: " and raised, or Consultar gives false when the log handler takes it.
TEST_F(GTINSemRede, RespostaSemRetConsGTINEhFalha) {
  std::vector<std::string> log;
  bool tratar = false;
  gtin_.SetOnGerarLog([&](const std::string& linha, bool& tratado) {
    log.push_back(linha);
    tratado = tratar && rtl::StartsStr("ERRO: ", linha);
  });
  for (const std::string& resposta :
       {std::string("<html>Serviço indisponível</html>"), std::string(""),
        Envelope("<outra/>"), Envelope("&lt;retConsGTIN&gt;quebrado")}) {
    SCOPED_TRACE(resposta);
    resposta_ = resposta;
    tratar = false;
    EXPECT_THROW(gtin_.Consultar("7891000315507"), dfe::ERUViDFeException);
    EXPECT_EQ(gtin_.Status(), stGTINIdle);
    tratar = true;
    EXPECT_FALSE(gtin_.Consultar("7891000315507"));
    EXPECT_EQ(gtin_.WebServices().Consulta().cStat(), 0);
  }
  EXPECT_TRUE(rtl::StartsStr("ERRO: Erro ao obter resposta do webservice.", log.back()));
}

TEST_F(GTINSemRede, ArquivosSalvosComOGTIN) {
  gtin_.Configuracoes().Geral().SetSalvar(true);
  resposta_ = Envelope(Retorno("<xProd>Sal</xProd>"));
  EXPECT_TRUE(gtin_.Consultar("7891000315507"));
  const std::string pedido = qvtest::ReadFile(tmp_.File("salvar/7891000315507-cons-gtin.xml"));
  EXPECT_NE(pedido.find("<GTIN>7891000315507</GTIN>"), std::string::npos);
  const std::string resposta = qvtest::ReadFile(tmp_.File("salvar/7891000315507-gtin.xml"));
  EXPECT_NE(resposta.find("<xProd>Sal</xProd>"), std::string::npos);
}

TEST_F(GTINSemRede, ErrosDaBuscaDoEnderecoESemSchemas) {
  gtin_.Configuracoes().WebServices().Params().SetText("[GTIN_SP_H]\r\nUsar=GTIN_SP_H\r\n");
  gtin_.CarregarIniServicos(false);
  try {
    gtin_.Consultar("7891000315507");
    ADD_FAILURE();
  } catch (const dfe::ERUViDFeException& e) {
    EXPECT_TRUE(rtl::StartsStr("Redirecionamento circular detectado: Sessão \"GTIN_SP_H\"", e.Message))
        << e.Message;
  }
  EXPECT_TRUE(envelope_.empty());  // nothing was sent
  EXPECT_TRUE(estados_.empty());

  TRUViGTIN semSchemas;
  semSchemas.Configuracoes().Arquivos().SetPathSchemas(tmp_.File("vazia"));
  double versao = 0;
  std::string url;
  try {
    semSchemas.LerServicoDeParams(LayGTINConsulta, versao, url);
    ADD_FAILURE();
  } catch (const dfe::ERUViDFeException& e) {
    EXPECT_TRUE(rtl::StartsStr("Nenhum arquivo de Schema encontrado na pasta: ", e.Message));
  }
}

// The generic sender: the given XML to the given address under the given action, the
// service being the action without its operation; the answer is the SOAP body's content.
TEST_F(GTINSemRede, EnvioGenerico) {
  TGTINEnvioWebService& envio = gtin_.WebServices().EnvioWebService();
  envio.SetURLEnvio("https://exemplo.invalid/ws");
  envio.SetSoapActionEnvio("http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin/ccgConsGTIN");
  envio.SetXMLEnvio("<consGTIN versao=\"1.00\"><GTIN>78912345</GTIN></consGTIN>");
  resposta_ = Envelope("<x>1</x>");
  EXPECT_TRUE(envio.Executar());
  EXPECT_EQ(url_, "https://exemplo.invalid/ws");
  EXPECT_EQ(acao_, "http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin/ccgConsGTIN");
  EXPECT_NE(envelope_.find("<ccgConsGTIN xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin\">"
                           "<nfeDadosMsg><consGTIN versao=\"1.00\"><GTIN>78912345</GTIN></consGTIN>"),
            std::string::npos)
      << envelope_;
  EXPECT_TRUE(rtl::StartsStr("<ccgConsGTINResponse", envio.RetWS())) << envio.RetWS();
  EXPECT_EQ(estados_, (std::vector<TStatusRUViGTIN>{stGTINEnvioWebService, stGTINIdle}));

  envio.SetSoapActionEnvio("");
  EXPECT_THROW(envio.Executar(), dfe::ERUViDFeException);
}

TEST(GTIN, ConversoesDocumentosEConfiguracao) {
  EXPECT_EQ(LayOutGTINToServico(LayGTINConsulta), "GTINConsulta");
  EXPECT_EQ(SchemaGTINToStr(schconsGTIN), "consGTIN");
  EXPECT_EQ(SchemaGTINToStr(schErro), "Erro");
  EXPECT_DOUBLE_EQ(VersaoGTINToDbl(ve100), 1.00);
  TRUViGTIN gtin;
  EXPECT_EQ(gtin.NomeServicoToNomeSchema("GTINConsulta"), "consGTIN");
  try {
    gtin.NomeServicoToNomeSchema("NFeStatusServico");
    ADD_FAILURE();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Valor string inválido para TLayOutGTIN: NFeStatusServico");
  }
  EXPECT_EQ(gtin.GetNomeModeloDFe(), "GTIN");
  EXPECT_EQ(gtin.IdentificaSchema("<consGTIN/>"), schErro);

  TConsultarGTIN pedido{"78912345", "1.00"};
  EXPECT_EQ(pedido.GerarXML(), "<consGTIN xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                               "versao=\"1.00\"><GTIN>78912345</GTIN></consGTIN>");

  TRetConsultarGTIN ret;
  ret.XmlRetorno = "<retConsGTIN versao=\"1.00\"><cStat>9494</cStat><xMotivo>Rejeição: GTIN "
                   "inexistente</xMotivo></retConsGTIN>";
  EXPECT_TRUE(ret.LerXml());
  EXPECT_EQ(ret.cStat, 9494);
  EXPECT_EQ(ret.xProd, "");
  EXPECT_EQ(ret.dhResp, 0);
  ret.XmlRetorno = "<retConsGTIN><dhResp>31/31/2025</dhResp></retConsGTIN>";
  EXPECT_FALSE(ret.LerXml());
  EXPECT_FALSE(ret.MsgErro.empty());

  // The component's own keys in section "GTIN", read back.
  gtin.Configuracoes().Arquivos().SetPathGTIN("/tmp/gtin");
  rtl::TMemIniFile ini("");
  gtin.Configuracoes().GravarIni(ini);
  EXPECT_EQ(ini.ReadString("GTIN", "PathGTIN", ""), "/tmp/gtin");
  EXPECT_EQ(ini.ReadInteger("GTIN", "VersaoDF", -1), 0);
  TRUViGTIN outro;
  outro.Configuracoes().LerIni(ini);
  EXPECT_EQ(outro.Configuracoes().Arquivos().PathGTIN(), "/tmp/gtin");
  EXPECT_EQ(outro.Configuracoes().WebServices().ResourceName(), "RUViGTINServicos");
}

}  // namespace
}  // namespace tables

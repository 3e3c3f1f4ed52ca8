// The status, receipt-query and lot-reply messages: the requests as the layout writes them
// and as the official schemas accept them, and the readers on recorded-style replies and on
// replies that carry nothing usable.
#include "fiscal/nfe/ws/cons_stat_serv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/nfe/ws/cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_cons_reci_dfe.h"
#include "fiscal/nfe/ws/ret_cons_stat_serv.h"
#include "fiscal/nfe/ws/ret_envio.h"
#include "fiscal/nfe/ws/tests/mensagens_ws_teste.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using teste_ws::DataHora;
using teste_ws::Fixture;
using teste_ws::kNameSpaceNFe;

TEST(ConsStatServ, TextoDeCadaDocumento) {
  struct Caso {
    const char* doc;
    const char* versao;
    const char* namespaceAttr;
    const char* sufixo;
    bool gerarcUF;
    const char* esperado;
  };
  const Caso casos[] = {
      {"NF-e", "4.00", kNameSpaceNFe, "", true,
       "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
       "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"},
      // Without cUF, whatever cUF holds; the suffix goes on both tags.
      {"CT-e", "3.00", "xmlns=\"http://www.portalfiscal.inf.br/cte\"", "Cte", false,
       "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">"
       "<tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServCte>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.doc);
    TConsStatServ req(c.versao, c.namespaceAttr, c.sufixo, c.gerarcUF);
    req.tpAmb = dfe::taHomologacao;
    req.cUF = 35;
    EXPECT_EQ(req.GerarXML(), c.esperado);
  }
}

TEST(ConsStatServ, RequisicoesValidasPeloSchema) {
  QV_REQUIRE_SCHEMAS();
  TConsStatServ status("4.00", kNameSpaceNFe, "", true);
  status.tpAmb = dfe::taProducao;
  status.cUF = 43;
  TConsReciDFe recibo("4.00", kNameSpaceNFe, "NFe");
  recibo.tpAmb = dfe::taHomologacao;
  recibo.nRec = "351000012345678";
  const struct {
    const char* xsd;
    std::string xml;
  } casos[] = {{"consStatServ_v4.00.xsd", status.GerarXML()},
               {"consReciNFe_v4.00.xsd", recibo.GerarXML()}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.xsd);
    const teste_ws::TVeredito v = teste_ws::ValidarSchema(c.xml, teste_ws::kPacoteNFe, c.xsd);
    EXPECT_TRUE(v.valido) << v.mensagens << c.xml;
  }
}

TEST(ConsReciDFe, ReciboComoInformadoEArquivoSoComDigitos) {
  TConsReciDFe req("4.00", kNameSpaceNFe, "NFe");
  req.tpAmb = dfe::taHomologacao;
  req.nRec = "35100 0012345678";
  EXPECT_EQ(req.GerarXML(),
            "<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><nRec>35100 0012345678</nRec></consReciNFe>");
  EXPECT_EQ(req.ObterNomeArquivo(), "351000012345678-ped-rec.xml");

  TConsReciDFe semSufixo("4.00", kNameSpaceNFe, "");
  semSufixo.nRec = "1<2&3";
  EXPECT_EQ(semSufixo.GerarXML(),
            "<consReci xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>1</tpAmb><nRec>1&lt;2&amp;3</nRec></consReci>");
  semSufixo.nRec = std::string("35\x01", 3);
  EXPECT_THROW(semSufixo.GerarXML(), dfe::ERUViDFeException);
}

TEST(RetConsStatServ, LeRespostasGravadas) {
  struct Caso {
    const char* arquivo;
    dfe::TRUViTipoAmbiente tpAmb;
    int cStat, cUF, tMed;
    const char* xMotivo;
    rtl::TDateTime dhRecbto, dhRetorno;
    const char* xObs;
  };
  const Caso casos[] = {
      {"ret_cons_stat_serv_107.xml", dfe::taHomologacao, 107, 35, 1, "Serviço em Operação",
       DataHora(2024, 5, 10, 10, 15, 30), 0, ""},
      {"ret_cons_stat_serv_108.xml", dfe::taProducao, 108, 43, 3,
       "Serviço Paralisado Momentaneamente (curto prazo)", DataHora(2024, 5, 10, 22, 40, 5),
       DataHora(2024, 5, 10, 23, 30, 0), "Manutenção programada do ambiente"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.arquivo);
    TRetConsStatServ ret;
    ret.XmlRetorno = Fixture(c.arquivo);
    ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
    EXPECT_EQ(ret.MsgErro, "");
    EXPECT_EQ(ret.versao, "4.00");
    EXPECT_EQ(ret.tpAmb, c.tpAmb);
    EXPECT_EQ(ret.cStat, c.cStat);
    EXPECT_EQ(ret.xMotivo, c.xMotivo);
    EXPECT_EQ(ret.cUF, c.cUF);
    EXPECT_EQ(ret.tMed, c.tMed);
    EXPECT_DOUBLE_EQ(ret.dhRecbto, c.dhRecbto);
    EXPECT_DOUBLE_EQ(ret.dhRetorno, c.dhRetorno);
    EXPECT_EQ(ret.xObs, c.xObs);
  }
}

TEST(RetEnvDFe, LoteRecebidoERejeitado) {
  TretEnvDFe recebido;
  recebido.XmlRetorno = Fixture("ret_envi_nfe_103.xml");
  ASSERT_TRUE(recebido.LerXml()) << recebido.MsgErro;
  EXPECT_EQ(recebido.cStat, 103);
  EXPECT_EQ(recebido.xMotivo, "Lote recebido com sucesso");
  EXPECT_EQ(recebido.cUF, 35);
  EXPECT_EQ(recebido.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(recebido.infRec.nRec, "351000012345678");
  EXPECT_EQ(recebido.infRec.tMed, 1);

  TretEnvDFe rejeitado;
  rejeitado.XmlRetorno = Fixture("ret_envi_nfe_225.xml");
  ASSERT_TRUE(rejeitado.LerXml()) << rejeitado.MsgErro;
  EXPECT_EQ(rejeitado.cStat, 225);
  EXPECT_EQ(rejeitado.xMotivo, "Rejeição: Falha no Schema XML do lote de NFe");
  EXPECT_EQ(rejeitado.infRec.nRec, "");
}

TEST(RetConsReciDFe, UmProtocoloPorNotaNaOrdemDoLote) {
  TRetConsReciDFe ret("NFe");
  ret.XmlRetorno = Fixture("ret_cons_reci_nfe_104.xml");
  ASSERT_TRUE(ret.LerXML()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 104);
  EXPECT_EQ(ret.nRec, "351000012345678");
  struct Protocolo {
    const char* chave;
    int cStat;
    const char* nProt;
    const char* digVal;
  };
  const Protocolo esperados[] = {
      {"35240511222333000181550010000012341123456789", 100, "135240000012345",
       "z+fJ5Tpe5Zb1TXjl/0Ih/DGEhPE="},
      {"35240511222333000181550010000012351123456786", 204, "", "Bdnruuc1aHYZr9lyl02sphKfO8o="},
      {"35240511222333000181550010000012361123456783", 539, "", "7zdP6y1DQrNmNmR5ozSY5saaijk="},
  };
  ASSERT_EQ(ret.ProtDFe.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(esperados[i].chave);
    const TProtDFeCollectionItem& p = ret.ProtDFe.Items(i);
    EXPECT_EQ(p.chDFe, esperados[i].chave);
    EXPECT_EQ(p.cStat, esperados[i].cStat);
    EXPECT_EQ(p.nProt, esperados[i].nProt);
    EXPECT_EQ(p.digVal, esperados[i].digVal);
    EXPECT_DOUBLE_EQ(p.dhRecbto, DataHora(2024, 5, 10, 10, 16, 7));
    EXPECT_TRUE(rtl::StartsStr("<protNFe versao=\"4.00\"><infProt", p.XMLprotDFe)) << p.XMLprotDFe;
    EXPECT_TRUE(rtl::ContainsStr(p.XMLprotDFe, esperados[i].chave));
  }
  EXPECT_EQ(ret.ProtDFe.Items(0).Id, "ID135240000012345");
  EXPECT_TRUE(rtl::ContainsStr(ret.ProtDFe.Items(2).xMotivo, "diferença na Chave de Acesso"));

  // A second reply replaces the list.
  ret.XmlRetorno = Fixture("ret_cons_reci_nfe_105.xml");
  ASSERT_TRUE(ret.LerXML()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 105);
  EXPECT_EQ(ret.ProtDFe.Count(), 0);
}

TEST(RetConsReciDFe, SemSufixoProtocoloEChaveSemNome) {
  TRetConsReciDFe ret("");
  ret.XmlRetorno =
      "<retConsReci versao=\"1.00\"><tpAmb>2</tpAmb><cStat>104</cStat><prot><infProt>"
      "<tpAmb>2</tpAmb><ch>123</ch><cStat>100</cStat></infProt></prot><prot/></retConsReci>";
  ASSERT_TRUE(ret.LerXML()) << ret.MsgErro;
  ASSERT_EQ(ret.ProtDFe.Count(), 2);
  EXPECT_EQ(ret.ProtDFe.Items(0).chDFe, "123");
  // Without infProt the item keeps only its XML.
  EXPECT_EQ(ret.ProtDFe.Items(1).XMLprotDFe, "<prot/>");
  EXPECT_EQ(ret.ProtDFe.Items(1).cStat, 0);
}

// Replies with nothing usable: each reader says false and why, and never a cStat of 0 as
// if the authority had answered.
TEST(LeitoresDeRetorno, FalhamComMotivoSemQuadroUtil) {
  using Leitor = std::function<bool(const std::string&, std::string&)>;
  const Leitor status = [](const std::string& xml, std::string& erro) {
    TRetConsStatServ r;
    r.XmlRetorno = xml;
    const bool ok = r.LerXml();
    erro = r.MsgErro;
    return ok;
  };
  const Leitor lote = [](const std::string& xml, std::string& erro) {
    TretEnvDFe r;
    r.XmlRetorno = xml;
    const bool ok = r.LerXml();
    erro = r.MsgErro;
    return ok;
  };
  const Leitor recibo = [](const std::string& xml, std::string& erro) {
    TRetConsReciDFe r("NFe");
    r.XmlRetorno = xml;
    const bool ok = r.LerXML();
    erro = r.MsgErro;
    return ok;
  };
  struct Caso {
    const char* nome;
    const Leitor* leitor;
    std::string xml;
    const char* motivo;
  };
  const Caso casos[] = {
      {"vazio", &status, "  ", "XML de retorno vazio"},
      {"truncado", &status, "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cStat>10",
       "XML de retorno inválido"},
      {"falha SOAP no lugar da resposta", &status,
       "<soap:Fault xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Reason>x"
       "</soap:Reason></soap:Fault>",
       "Elemento retConsStatServ não encontrado"},
      {"sem cStat", &status, "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb></retConsStatServ>",
       "Elemento cStat não encontrado"},
      {"cStat sem número", &status,
       "<retConsStatServ versao=\"4.00\"><tpAmb>2</tpAmb><cStat>erro</cStat></retConsStatServ>",
       "cStat inválido"},
      {"tpAmb fora da tabela", &status,
       "<retConsStatServ versao=\"4.00\"><tpAmb>3</tpAmb><cStat>107</cStat></retConsStatServ>",
       "TRUViTipoAmbiente"},
      {"lote sem cStat", &lote, "<retEnviNFe versao=\"4.00\"><tpAmb>2</tpAmb></retEnviNFe>",
       "Elemento cStat não encontrado"},
      {"lote com outra raiz", &lote, Fixture("ret_cons_reci_nfe_105.xml"),
       "Elemento retEnvi não encontrado"},
      {"recibo sem tpAmb", &recibo,
       "<retConsReciNFe versao=\"4.00\"><cStat>104</cStat></retConsReciNFe>", "TRUViTipoAmbiente"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string erro;
    EXPECT_FALSE((*c.leitor)(c.xml, erro));
    EXPECT_TRUE(rtl::ContainsStr(erro, c.motivo)) << erro;
  }
}

TEST(RetConsReciDFe, AmbienteInvalidoNumProtocoloGuardaOsAnteriores) {
  TRetConsReciDFe ret("NFe");
  std::string xml = Fixture("ret_cons_reci_nfe_104.xml");
  // The third protocol's tpAmb becomes "9".
  const size_t terceiro = xml.find("12361123456783");
  const size_t tpAmb = xml.rfind("<tpAmb>2</tpAmb>", terceiro);
  ASSERT_NE(tpAmb, std::string::npos);
  xml.replace(tpAmb, 16, "<tpAmb>9</tpAmb>");
  ret.XmlRetorno = xml;
  EXPECT_FALSE(ret.LerXML());
  EXPECT_EQ(ret.cStat, 104);
  EXPECT_EQ(ret.ProtDFe.Count(), 3);
  EXPECT_EQ(ret.ProtDFe.Items(1).cStat, 204);
  EXPECT_EQ(ret.ProtDFe.Items(2).cStat, 0);
}

}  // namespace
}  // namespace nfe

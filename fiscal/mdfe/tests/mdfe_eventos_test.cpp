// The MDF-e event request and its replies: the writer and the reader as a pair (written,
// read back, written again to the same text, both judged by the official schemas), the
// rules of the Id, the author and the groups, the replies' reading and the INI form.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/eventos/ret_evento_mdfe.h"
#include "fiscal/mdfe/tests/mdfe_exemplos.h"
#include "fiscal/mdfe/ws/mensagens_mdfe.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace mdfe {
namespace {

// A valid key of the certificate's company, series 1.
const std::string kChave = "35250112345678000195580010000001231246813579";

std::string ChaveValida(int serie, const std::string& documento) {
  return dfe::MontarChaveAcesso(35, rtl::EncodeDate(2025, 1, 1), documento, serie, 123, 1,
                                24681357, 58);
}

TInfEvento& Novo(TEventoMDFe& ev, dfe::RODAdUzodOrurov tipo) {
  ev.SetVersao("3.00");
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  ev.SetTimeZoneConf(fuso);
  TInfEventoCollectionItem& item = ev.Evento().New();
  TInfEvento& e = item.InfEvento;
  e.chMDFe = ChaveValida(1, "12345678000195");
  // Signature values of the right form: the schema asks for the element.
  item.signature.URI = "#ID";
  item.signature.DigestValue = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  item.signature.SignatureValue = "AAAA";
  item.signature.X509Certificate = "AAAA";
  e.tpAmb = dfe::taHomologacao;
  e.dhEvento = rtl::EncodeDateTime(2025, 1, 20, 14, 7, 9, 0);
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  TDetEvento& d = e.detEvento;
  d.nProt = "935250000000001";
  d.xJust = "Justificativa do cancelamento";
  d.dtEnc = rtl::EncodeDate(2025, 1, 20);
  d.cUF = 33;
  d.cMun = 3304557;
  d.xNome = "JOAO DA SILVA";
  d.CPF = "11144477735";
  d.cMunCarrega = 3550308;
  d.xMunCarrega = "SAO PAULO";
  TInfDocCollectionItem& doc = d.infDoc.New();
  doc.cMunDescarga = 3304557;
  doc.xMunDescarga = "RIO DE JANEIRO";
  doc.chNFe = exemplos::kChaveNFe;
  d.infViagens.qtdViagens = 3;
  d.infViagens.nroViagem = 1;
  TinfPagCollectionItem& p = d.infPag.New();
  p.xNome = "CONTRATANTE LTDA";
  p.CNPJCPF = "11222333000181";
  TCompCollectionItem& c = p.Comp.New();
  c.tpComp = tcImpostos;
  c.vComp = 1500;
  p.vContrato = 1500;
  p.indPag = ipPrazo;
  TInfPrazoCollectionItem& z = p.infPrazo.New();
  z.nParcela = 1;
  z.dVenc = rtl::EncodeDate(2025, 2, 20);
  z.vParcela = 1500;
  p.tpAntecip = taNaoPermiteAntecipar;
  p.infBanc.PIX = "pix@exemplo.com.br";
  return e;
}

struct TCasoGrupo {
  dfe::RODAdUzodOrurov tipo;
  const char* grupo;
  const char* schema;
};

// Each event type: written, valid for its schemas, read back and written to the same text.
TEST(MDFeEventos, CadaTipoEscritoLidoEValidado) {
  const TCasoGrupo casos[] = {
      {dfe::teCancelamento, "evCancMDFe", "evCancMDFe_v3.00.xsd"},
      {dfe::teEncerramento, "evEncMDFe", "evEncMDFe_v3.00.xsd"},
      {dfe::teInclusaoCondutor, "evIncCondutorMDFe", "evIncCondutorMDFe_v3.00.xsd"},
      {dfe::teInclusaoDFe, "evIncDFeMDFe", "evInclusaoDFeMDFe_v3.00.xsd"},
      {dfe::tePagamentoOperacao, "evPagtoOperMDFe", "evPagtoOperMDFe_v3.00.xsd"},
      {dfe::teConfirmaServMDFe, "evConfirmaServMDFe", "evConfirmaServMDFe_v3.00.xsd"},
      {dfe::teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "evAlteracaoPagtoServMDFe_v3.00.xsd"},
  };
  for (const TCasoGrupo& c : casos) {
    SCOPED_TRACE(c.grupo);
    TEventoMDFe ev;
    Novo(ev, c.tipo);
    ASSERT_TRUE(ev.GerarXml());
    const std::string xml = ev.XmlEnvio();
    EXPECT_TRUE(ev.ListaDeAlertas().Count() == 0) << ev.ListaDeAlertas().Text();
    if (!qvtest::SchemasDir().empty()) {
      const auto v = exemplos::ValidarSchema(xml, "eventoMDFe_v3.00.xsd");
      EXPECT_TRUE(v.valido) << v.mensagens << xml;
      const std::string inicio = std::string("<") + c.grupo + ">";
      const std::string fim = std::string("</") + c.grupo + ">";
      const size_t a = xml.find(inicio), b = xml.find(fim);
      ASSERT_NE(a, std::string::npos);
      const std::string detalhe = std::string("<") + c.grupo + " " + kAtributoNamespaceMDFe + ">" +
                                  xml.substr(a + inicio.size(), b - a - inicio.size()) + fim;
      const auto vd = exemplos::ValidarSchema(detalhe, c.schema);
      EXPECT_TRUE(vd.valido) << vd.mensagens << detalhe;
    }
    TEventoMDFe lido;
    ASSERT_TRUE(lido.LerXMLFromString(xml));
    // A stored request is signed: its signature is read back with it.
    EXPECT_EQ(lido.Evento().Items(0).signature.DigestValue,
              ev.Evento().Items(0).signature.DigestValue);
    EXPECT_EQ(lido.Evento().Items(0).signature.URI, ev.Evento().Items(0).signature.URI);
    lido.SetVersao("3.00");
    lido.SetTimeZoneConf(ev.TimeZoneConf());
    lido.GerarXml();
    EXPECT_EQ(lido.XmlEnvio(), xml);
  }
}

TEST(MDFeEventos, IdAutorEAlertas) {
  {
    TEventoMDFe ev;
    TInfEvento& e = Novo(ev, dfe::teCancelamento);
    ev.GerarXml();
    EXPECT_EQ(e.Id, "ID110111" + e.chMDFe + "01");
    EXPECT_EQ(e.Id.size(), 54u);
    EXPECT_NE(ev.XmlEnvio().find("<dhEvento>2025-01-20T14:07:09-03:00</dhEvento>"), std::string::npos);
    EXPECT_NE(ev.XmlEnvio().find("<cOrgao>35</cOrgao>"), std::string::npos);
    EXPECT_EQ(ev.ObterNomeArquivo(dfe::teCancelamento), e.chMDFe + "-can-eve.xml");
    EXPECT_EQ(ev.ObterNomeArquivo(dfe::teEncerramento), e.chMDFe + "-ped-eve.xml");
    EXPECT_THROW(ev.ObterNomeArquivo(dfe::teEncerramentoFisco), EventoException);
  }
  {
    TEventoMDFe ev;
    TInfEvento& e = Novo(ev, dfe::teCancelamento);
    e.chMDFe.clear();
    ev.GerarXml();
    EXPECT_EQ(e.Id.size(), 10u);
    EXPECT_NE(ev.ListaDeAlertas().Text().find("ID de Evento inválido"), std::string::npos);
    EXPECT_FALSE(ev.XmlEnvio().empty());
  }
  {
    // Series 920 (an issuer with a CPF): the 14-digit author keeps its last 11 digits.
    TEventoMDFe ev;
    TInfEvento& e = Novo(ev, dfe::tePagamentoOperacao);
    e.chMDFe = ChaveValida(920, "00011144477735");
    e.CNPJCPF = "00011144477735";
    ev.GerarXml();
    EXPECT_NE(ev.XmlEnvio().find("<CPF>11144477735</CPF>"), std::string::npos);
    EXPECT_NE(ev.XmlEnvio().find("<qtdViagens>00003</qtdViagens>"), std::string::npos);
    EXPECT_NE(ev.XmlEnvio().find("<nParcela>001</nParcela>"), std::string::npos);
  }
  {
    // At sight: no instalments even when the list has them; a foreigner: no CNPJ.
    TEventoMDFe ev;
    TInfEvento& e = Novo(ev, dfe::teAlteracaoPagtoServMDFe);
    e.detEvento.infPag.Items(0).indPag = ipVista;
    e.detEvento.infPag.Items(0).idEstrangeiro = "EX12345";
    ev.GerarXml();
    EXPECT_EQ(ev.XmlEnvio().find("<infPrazo>"), std::string::npos);
    EXPECT_EQ(ev.XmlEnvio().find("<CNPJ>11222333000181</CNPJ>"), std::string::npos);
  }
}

TEST(MDFeEventos, RespostasLidas) {
  TRetEventoMDFe r;
  r.XmlRetorno =
      "<retEventoMDFe versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">"
      "<infEvento Id=\"ID1\"><tpAmb>2</tpAmb><cStat>135</cStat><xMotivo>Evento registrado</xMotivo>"
      "<chMDFe>" + kChave + "</chMDFe><tpEvento>110111</tpEvento><nProt>1</nProt></infEvento>"
      "<infEvento Id=\"ID2\"><tpAmb>2</tpAmb><cStat>573</cStat><xMotivo>Duplicidade</xMotivo></infEvento>"
      "</retEventoMDFe>";
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.retEvento.Count(), 2);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.cStat, 135);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.XML.compare(0, 10, "<infEvento"), 0);
  EXPECT_EQ(r.cStat, 573);
  EXPECT_EQ(r.xMotivo, "Duplicidade");

  // A processed event whose request element is named evento; the closing flag read as "1".
  TRetEventoMDFe p;
  p.XmlRetorno =
      "<procEventoMDFe versao=\"3.00\"><evento><infEvento Id=\"X\"><tpAmb>1</tpAmb>"
      "<tpEvento>110112</tpEvento><detEvento versaoEvento=\"3.00\"><evEncMDFe>"
      "<indEncPorTerceiro>1</indEncPorTerceiro></evEncMDFe></detEvento></infEvento>"
      "<Signature><SignedInfo><Reference URI=\"#X\"><DigestValue>dg</DigestValue></Reference>"
      "</SignedInfo><SignatureValue>sv</SignatureValue></Signature></evento>"
      "<retEventoMDFe><infEvento><tpAmb>1</tpAmb><cStat>135</cStat></infEvento></retEventoMDFe>"
      "</procEventoMDFe>";
  ASSERT_TRUE(p.LerXml());
  EXPECT_EQ(p.InfEvento.detEvento.indEncPorTerceiro, dfe::tiSim);
  EXPECT_EQ(p.signature.DigestValue, "dg");
  EXPECT_EQ(p.retEvento.Count(), 1);

  // Bad input answers false; the list still gets its item.
  TRetEventoMDFe ruim;
  ruim.XmlRetorno = "<retEventoMDFe><infEvento><tpAmb>9</tpAmb></infEvento></retEventoMDFe>";
  EXPECT_FALSE(ruim.LerXml());
  TEventoMDFe ev;
  EXPECT_FALSE(ev.LerXMLFromString("isto nao e XML"));
  EXPECT_EQ(ev.Evento().Count(), 1);
}

TEST(MDFeEventos, LidoDeIni) {
  TEventoMDFe ev;
  ASSERT_TRUE(ev.LerFromIni(
      "[EVENTO]\nidLote=9\n"
      "[EVENTO001]\nchMDFe=" + kChave + "\ntpEvento=110116\nnSeqEvento=2\nnProt=935250000000001\n"
      "[EVENTO002]\nchMDFe=" + kChave + "\ntpEvento=110112\nindEncPorTerceiro=1\ndtEnc=20/01/2025\n"
      "[infViagens]\nqtdViagens=3\nnroViagem=1\n"
      "[infPag001]\nidEstrangeiro=EX1\nvContrato=1.500,50\nindPag=1\n"
      "[Comp001001]\ntpComp=02\nvComp=10,5\n"
      "[infPrazo001001]\nnParcela=1\ndVenc=20/02/2025\nvParcela=1500,5\n"
      "[infBanc001]\ncodBanco=001\ncodAgencia=1234\n"));
  EXPECT_EQ(ev.idLote(), 9);
  ASSERT_EQ(ev.Evento().Count(), 2);
  const TInfEvento& e = ev.Evento().Items(0).InfEvento;
  EXPECT_EQ(e.tpEvento, dfe::tePagamentoOperacao);
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.detEvento.infViagens.qtdViagens, 3);
  ASSERT_EQ(e.detEvento.infPag.Count(), 1);
  const TinfPagCollectionItem& p = e.detEvento.infPag.Items(0);
  EXPECT_EQ(p.CNPJCPF, "");
  EXPECT_DOUBLE_EQ(p.vContrato, 1500.5);
  EXPECT_EQ(p.infPrazo.Count(), 1);
  EXPECT_EQ(p.infBanc.codBanco, "001");
  // The sections without an event number serve the second event too.
  EXPECT_EQ(ev.Evento().Items(1).InfEvento.detEvento.infPag.Count(), 1);
  EXPECT_EQ(ev.Evento().Items(1).InfEvento.detEvento.indEncPorTerceiro, dfe::tiSim);
  EXPECT_TRUE(ev.LerFromIni("[EVENTO001]\ntpEvento=110111\n"));
  EXPECT_EQ(ev.Evento().Count(), 0);
  EXPECT_THROW(ev.LerFromIni("[EVENTO001]\nchMDFe=1\nindEncPorTerceiro=2\n"), rtl::Exception);
  EXPECT_THROW(ev.LerFromIni("/nao/existe.ini"), EventoException);
}

// The two query messages and the situation reply's reading.
TEST(MDFeMensagens, PedidosERespostas) {
  TConsSitMDFe sit;
  sit.chMDFe = kChave;
  sit.Versao = "3.00";
  EXPECT_EQ(sit.GerarXML(), "<consSitMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
                            "<tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chMDFe>" + kChave +
                                "</chMDFe></consSitMDFe>");
  TConsMDFeNaoEnc naoEnc;
  naoEnc.Versao = "3.00";
  for (const auto& [doc, tag] : {std::pair{"12.345.678/0001-95", "<CNPJ>12345678000195</CNPJ>"},
                                 std::pair{"111.444.777-35", "<CPF>11144477735</CPF>"},
                                 std::pair{"1234567890123", "<CPF>1234567890123</CPF>"}}) {
    naoEnc.CNPJCPF = doc;
    EXPECT_NE(naoEnc.GerarXML().find(tag), std::string::npos) << doc;
  }
  if (!qvtest::SchemasDir().empty()) {
    EXPECT_TRUE(exemplos::ValidarSchema(sit.GerarXML(), "consSitMDFe_v3.00.xsd").valido);
    naoEnc.CNPJCPF = "12345678000195";
    EXPECT_TRUE(exemplos::ValidarSchema(naoEnc.GerarXML(), "consMDFeNaoEnc_v3.00.xsd").valido);
  }

  TRetConsSitMDFe r;
  r.XmlRetorno =
      "<retConsSitMDFe versao=\"3.00\"><tpAmb>2</tpAmb><cStat>217</cStat><xMotivo>Nao consta</xMotivo>"
      "<protMDFe><infProt><nProt>1</nProt></infProt></protMDFe>"
      "<procEventoMDFe versao=\"3.00\"><eventoMDFe><infEvento><tpAmb>2</tpAmb></infEvento></eventoMDFe>"
      "</procEventoMDFe></retConsSitMDFe>";
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 217);
  EXPECT_EQ(r.XMLprotMDFe, "");
  EXPECT_EQ(r.procEventoMDFe.Count(), 1);
  TRetConsSitMDFe p;
  p.XmlRetorno = "<retConsSitMDFe><tpAmb>2</tpAmb><cStat>100</cStat><ns:protMDFe xmlns:ns=\"u\">"
                 "<ns:infProt><ns:tpAmb>2</ns:tpAmb><ns:nProt>935</ns:nProt></ns:infProt></ns:protMDFe></retConsSitMDFe>";
  ASSERT_TRUE(p.LerXml());
  EXPECT_EQ(p.protMDFe.nProt, "935");
  TRetConsMDFeNaoEnc n;
  n.XmlRetorno = "<retConsMDFeNaoEnc><tpAmb>2</tpAmb><cStat>111</cStat><infMDFe>"
                 "<chMDFe>1</chMDFe><nProt>2</nProt></infMDFe></retConsMDFeNaoEnc>";
  ASSERT_TRUE(n.LerXml());
  ASSERT_EQ(n.InfMDFe.Count(), 1);
  EXPECT_EQ(n.InfMDFe.Items(0).nProt, "2");
  n.XmlRetorno = "";
  EXPECT_FALSE(n.LerXml());
}

}  // namespace
}  // namespace mdfe

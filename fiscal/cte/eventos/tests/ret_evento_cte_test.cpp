// The event answers (retEventoCTe, procEventoCTe, a bare eventoCTe) read into the event model,
// the event model's own rules, and the request written, read back and written again.
#include "fiscal/cte/eventos/ret_evento_cte.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace cte {
namespace {

using exemplos::Fixture;
using exemplos::ValidarSchema;

constexpr const char* kChave = "35250111222333000181570010000001231123456780";
constexpr const char* kNS = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

TRetEventoCTe LerRetEvento(const std::string& xml) {
  TRetEventoCTe r;
  r.XmlRetorno = xml;
  EXPECT_TRUE(r.LerXml()) << r.Erro();
  return r;
}

// ---- Model -----------------------------------------------------------------------------------

TEST(ModeloEvento, OrgaoDescricoesEListas) {
  TInfEvento e;
  EXPECT_EQ(e.cOrgao(), 0);
  e.chCTe = kChave;
  EXPECT_EQ(e.cOrgao(), 35);
  e.SetcOrgao(91);
  EXPECT_EQ(e.cOrgao(), 91);
  e.SetcOrgao(0);
  e.chCTe = "XX";
  EXPECT_EQ(e.cOrgao(), 0);

  e.tpEvento = dfe::teCancelamento;
  EXPECT_EQ(e.DescEvento(), "Cancelamento");
  EXPECT_EQ(e.TipoEvento(), "110111");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teCancelamento), "CANCELAMENTO DO CT-e");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teEPEC), "EPEC");
  EXPECT_EQ(TInfEvento::DescricaoTipoEvento(dfe::teRegistroPassagemMDFe), "Não Definido");
  e.tpEvento = dfe::teRegistroPassagemMDFe;
  EXPECT_EQ(e.DescEvento(), "");
  e.tpEvento = dfe::teMDFeAutorizado2;
  TInfEvento outro;
  outro.tpEvento = dfe::teMDFeAutorizado;
  EXPECT_EQ(e.DescEvento(), outro.DescEvento());

  TInfEventoCollection lista;
  const TInfEventoCollectionItem* novo = &lista.New();
  EXPECT_EQ(novo, &lista.Items(0));
  const TInfEventoCollectionItem* outroItem = &lista.Add();
  EXPECT_EQ(outroItem, &lista.Items(1));
  EXPECT_THROW(lista.Items(2), rtl::EArgumentOutOfRangeException);
}

// ---- Answers ---------------------------------------------------------------------------------

TEST(RespostaEvento, RetornoRegistradoPreencheOItemZero) {
  QV_REQUIRE_SCHEMAS();
  const std::string xml = Fixture("eventos/ret_evento_cte_135.xml");
  const exemplos::TVeredito v = ValidarSchema(xml, "retEventoCTe_v4.00.xsd");
  ASSERT_TRUE(v.valido) << v.mensagens;
  const TRetEventoCTe r = LerRetEvento(xml);
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& i = r.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(i.cStat, 135);
  EXPECT_EQ(i.nProt, "135250000000099");
  EXPECT_EQ(i.xMotivo, "Evento registrado e vinculado a CT-e");
  EXPECT_EQ(i.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(i.dhRegEvento, rtl::EncodeDateTime(2025, 1, 16, 9, 0, 5, 0));
  EXPECT_EQ(i.XML.rfind("<infEvento Id=\"ID135250000000099\">", 0), 0u) << i.XML;
  EXPECT_EQ(r.cStat, 135);
  EXPECT_EQ(r.xMotivo, i.xMotivo);
  EXPECT_EQ(r.tpAmb, dfe::taHomologacao);
}

TEST(RespostaEvento, DoisResultadosEOUltimoNoObjeto) {
  const TRetEventoCTe r = LerRetEvento(std::string("<retEventoCTe ") + kNS +
                              "><infEvento><cStat>135</cStat></infEvento>"
                              "<infEvento><cStat>573</cStat><xMotivo>Duplicidade</xMotivo></infEvento></retEventoCTe>");
  EXPECT_EQ(r.retEvento.Count(), 2);
  EXPECT_EQ(r.cStat, 573);
}

TEST(RespostaEvento, EventoProcessadoEmTodasAsFormas) {
  QV_REQUIRE_SCHEMAS();
  const std::string proc = Fixture("eventos/proc_evento_cte_canc.xml");
  const exemplos::TVeredito v = ValidarSchema(proc, "procEventoCTe_v4.00.xsd");
  ASSERT_TRUE(v.valido) << v.mensagens;
  const TRetEventoCTe r = LerRetEvento(proc);
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.InfEvento.Id, std::string("ID110111") + kChave + "001");
  EXPECT_EQ(r.InfEvento.tpEvento, dfe::teCancelamento);
  EXPECT_EQ(r.InfEvento.versaoEvento, "4.00");
  EXPECT_EQ(r.InfEvento.detEvento.nProt, "135250000000001");
  EXPECT_EQ(r.InfEvento.detEvento.xJust, "Cancelamento solicitado pelo usuario");
  EXPECT_EQ(r.signature.DigestValue, "q1F7Y2hD7uQ3v0t1Kq3oE8V7yB0=");
  EXPECT_EQ(r.retEvento.Count(), 1);

  // The inner event named evento, and no answer: read all the same.
  std::string semResposta = proc.substr(0, proc.find("<retEventoCTe")) + "</procEventoCTe>";
  for (const char* de : {"<eventoCTe", "</eventoCTe>"}) {
    const std::string para = de[1] == '/' ? "</evento>" : "<evento";
    semResposta.replace(semResposta.find(de), std::string(de).size(), para);
  }
  const TRetEventoCTe s = LerRetEvento(semResposta);
  EXPECT_EQ(s.InfEvento.detEvento.nProt, "135250000000001");
  EXPECT_EQ(s.retEvento.Count(), 0);

  TRetEventoCTe sem;
  sem.XmlRetorno = std::string("<procEventoCTe ") + kNS + "><retEventoCTe/></procEventoCTe>";
  EXPECT_FALSE(sem.LerXml());
  EXPECT_EQ(LerRetEvento("<retConsSitCTe/>").retEvento.Count(), 0);
  TRetEventoCTe vazio;
  EXPECT_FALSE(vazio.LerXml());
  vazio.XmlRetorno = "<retEventoCTe><infEvento>";
  EXPECT_FALSE(vazio.LerXml());
  EXPECT_NE(vazio.Erro(), "");
}

TEST(RespostaEvento, LeOndeOPedidoEscreve) {
  // The EPEC taker inside toma4, the payment's attributes and the multimodal register.
  const TRetEventoCTe epec = LerRetEvento(
      std::string("<eventoCTe ") + kNS + "><infEvento><tpEvento>110113</tpEvento><detEvento>"
      "<evEPECCTe><toma4><toma>3</toma><UF>RJ</UF><CPF>12345678909</CPF><IE>ISENTO</IE></toma4>"
      "<dhEmi>2025-01-16T08:30:00-03:00</dhEmi></evEPECCTe></detEvento></infEvento></eventoCTe>");
  const TDetEvento& d = epec.InfEvento.detEvento;
  EXPECT_EQ(d.toma, tmDestinatario);
  EXPECT_EQ(d.UF, "RJ");
  EXPECT_EQ(d.CNPJCPF, "12345678909");
  EXPECT_EQ(d.IE, "ISENTO");
  EXPECT_EQ(d.dhEmi, rtl::EncodeDateTime(2025, 1, 16, 8, 30, 0, 0));

  const TRetEventoCTe vinc = LerRetEvento(
      std::string("<eventoCTe ") + kNS + "><infEvento><tpEvento>110300</tpEvento><detEvento>"
      "<evVincPgto><pgto nPag=\"2\" idTransacao=\"TX-9\"><tpMeioPgto>17</tpMeioPgto></pgto>"
      "</evVincPgto></detEvento></infEvento></eventoCTe>");
  EXPECT_EQ(vinc.InfEvento.detEvento.pgto.nPag, 2);
  EXPECT_EQ(vinc.InfEvento.detEvento.pgto.idTransacao, "TX-9");

  const TRetEventoCTe multi = LerRetEvento(
      std::string("<eventoCTe ") + kNS + "><infEvento><tpEvento>110160</tpEvento><detEvento>"
      "<evRegMultimodal><xRegistro>REGISTRO DO MULTIMODAL</xRegistro></evRegMultimodal>"
      "</detEvento></infEvento></eventoCTe>");
  EXPECT_EQ(multi.InfEvento.detEvento.xRegistro, "REGISTRO DO MULTIMODAL");
}

// ---- Written, read back, written again -------------------------------------------------------

TEST(RespostaEvento, PedidoLidoEEscritoDeNovoTemAsMesmasFolhas) {
  const dfe::RODAdUzodOrurov kTipos[] = {
      dfe::teCCe, dfe::teCancelamento, dfe::teEPEC, dfe::teMultiModal, dfe::tePrestDesacordo,
      dfe::teGTV, dfe::teComprEntrega, dfe::teCancComprEntrega, dfe::teCancPrestDesacordo,
      dfe::teInsucessoEntregaCTe, dfe::teCancInsucessoEntregaCTe, dfe::teVinculoPgto,
      dfe::teCancVinculoPgto};
  for (dfe::RODAdUzodOrurov tipo : kTipos) {
    SCOPED_TRACE(dfe::TipoEventoToStr(tipo));
    TEventoCTe pedido;
    pedido.SetVersao("4.00");
    TInfEvento& e = pedido.Evento().New().InfEvento;
    e.chCTe = kChave;
    e.CNPJ = "11222333000181";
    e.dhEvento = rtl::EncodeDateTime(2025, 1, 16, 9, 0, 0, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = 1;
    TDetEvento& d = e.detEvento;
    d.nProt = "135250000000001";
    d.xJust = d.xOBS = d.xRegistro = "JUSTIFICATIVA COM MAIS DE QUINZE";
    d.vICMS = 1;
    d.toma = tmExpedidor;
    d.UF = "SP";
    d.CNPJCPF = "11444777000161";
    d.IE = "110042490114";
    d.dhEmi = d.dhEntrega = d.dhHashEntrega = d.dhTentativaEntrega = e.dhEvento;
    d.nDoc = "12";
    d.latitude = -23.5;
    d.tpMotivo = tmOutro;
    d.xJustMotivo = "DESTINATARIO AUSENTE NO ENDERECO";
    d.nProtCE = d.nProtIE = d.nProtVincPgto = "135250000000002";
    d.infEntrega.New().chNFe = kChave;
    d.infCorrecao.New().grupoAlterado = "compl";
    d.SetxCondUso("");
    d.infGTV.New().rem.CNPJCPF = "11444777000161";
    d.infGTV.Items(0).infEspecie.New().vEspecie = 5;
    d.pgto = {"17", "11222333000181", "00000000", 3, "TX"};
    ASSERT_TRUE(pedido.GerarXml());
    const std::string primeiro = pedido.XmlEnvio();

    TEventoCTe lido;
    lido.SetVersao("4.00");
    ASSERT_TRUE(lido.LerXMLFromString(primeiro));
    ASSERT_TRUE(lido.GerarXml());
    EXPECT_EQ(exemplos::DiferencaFolhas(primeiro, lido.XmlEnvio()), "");
  }
}

}  // namespace
}  // namespace cte

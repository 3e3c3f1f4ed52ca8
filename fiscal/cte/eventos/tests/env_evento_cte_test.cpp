// The event request: its Id, author and detail groups per event type, each judged by the
// official schemas (the request by eventoCTe, its detail by the event's own schema); the
// events no schema judges against hand-written requests; refusals and file names.
#include "fiscal/cte/eventos/env_evento_cte.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/cte/proc_cte.h"
#include "fiscal/cte/tests/cte_exemplos.h"
#include "fiscal/cte/xml/tests/cte_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace cte {
namespace {

using exemplos::Fixture;
using exemplos::ValidarSchema;

constexpr const char* kChaveEnvEventoCte = "35250111222333000181570010000001231123456780";
constexpr const char* kChaveNFe = "35250111444777000161550010000012341000012340";
constexpr const char* kProtEnvEventoCte = "135250000000001";
constexpr const char* kHash = "q1F7Y2hD7uQ3v0t1Kq3oE8V7yB0=";

bool ContemEnvEventoCte(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

class PedidoEvento : public ::testing::Test {
protected:
  void SetUp() override {
    dfe::TTimeZoneConf fuso;
    fuso.SetModoDeteccao(dfe::tzPCN);
    pedido_.SetTimeZoneConf(fuso);
    pedido_.SetVersao("4.00");
    pedido_.SetidLote(42);
  }

  TInfEvento& Novo(dfe::RODAdUzodOrurov tipo) {
    TInfEvento& e = pedido_.Evento().New().InfEvento;
    e.tpAmb = dfe::taHomologacao;
    e.CNPJ = "11.222.333/0001-81";
    e.chCTe = kChaveEnvEventoCte;
    e.dhEvento = rtl::EncodeDateTime(2025, 1, 16, 9, 0, 0, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = 1;
    return e;
  }

  std::string Alertas() const { return pedido_.ListaDeAlertas().Text(); }

  TEventoCTe pedido_;
};

// ---- Id, author, message ---------------------------------------------------------------------

TEST_F(PedidoEvento, IdPorVersaoDoLayout) {
  TInfEvento& e = Novo(dfe::teCancelamento);
  const struct {
    const char* versao;
    const char* sequencia;
  } kCasos[] = {{"3.00", "01"}, {"4.00", "001"}, {"", "01"}, {"2.00", "01"}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.versao);
    pedido_.SetVersao(c.versao);
    ASSERT_TRUE(pedido_.GerarXml());
    EXPECT_EQ(e.Id, std::string("ID110111") + kChaveEnvEventoCte + c.sequencia);
    EXPECT_FALSE(ContemEnvEventoCte(Alertas(), "ID de Evento"));
  }
  EXPECT_EQ(e.Id.size(), 54u);

  e.chCTe.clear();
  e.nSeqEvento = 0;
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_EQ(e.Id, "ID11011100");
  EXPECT_TRUE(ContemEnvEventoCte(Alertas(), "ID:HP07/ID() - ID de Evento inválido")) << Alertas();
  EXPECT_TRUE(ContemEnvEventoCte(pedido_.XmlEnvio(), "<infEvento Id=\"ID11011100\">"));
}

TEST_F(PedidoEvento, MensagemSemQuebrasDeLinhaEAutorPelaChave) {
  TInfEvento& e = Novo(dfe::teCancelamento);
  e.detEvento.xJust = "Cancelamento\r\nsolicitado\npelo usuario";
  e.CNPJ.clear();
  pedido_.Opcoes().IdentarXML = true;
  ASSERT_TRUE(pedido_.GerarXml());
  const std::string& xml = pedido_.XmlEnvio();
  EXPECT_EQ(xml.find('\r'), std::string::npos);
  EXPECT_EQ(xml.find('\n'), std::string::npos);
  EXPECT_TRUE(ContemEnvEventoCte(xml, "<CNPJ>11222333000181</CNPJ>")) << xml;
  EXPECT_FALSE(ContemEnvEventoCte(xml, "Signature"));  // no URI, no signature

  // A key of an issuer with a CPF (model 57, emission type 3) puts the author in CPF.
  e.chCTe = "35250100012345678909570010000001233123456783";
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_TRUE(ContemEnvEventoCte(pedido_.XmlEnvio(), "<CPF>12345678909</CPF>")) << pedido_.XmlEnvio();
}

TEST_F(PedidoEvento, UmPedidoLevaUmEvento) {
  EXPECT_THROW(pedido_.GerarXml(), rtl::EArgumentOutOfRangeException);
  Novo(dfe::teCancelamento);
  Novo(dfe::teCancelamento);
  EXPECT_FALSE(pedido_.GerarXml());
  EXPECT_EQ(pedido_.XmlEnvio(), "");
  EXPECT_TRUE(ContemEnvEventoCte(Alertas(), "Máximo 1 (2 eventos informados)")) << Alertas();
}

TEST_F(PedidoEvento, CondicoesDeUsoSempreOTextoFixo) {
  TDetEvento d;
  EXPECT_EQ(d.xCondUso(), "");
  d.SetxCondUso("qualquer coisa");
  EXPECT_EQ(d.xCondUso(), kCondicaoUsoCCe);
  d.SetxCondUso("");
  EXPECT_EQ(d.xCondUso().size(), 572u);
  EXPECT_EQ(d.xCondUso().find("; "), std::string::npos);
}

TEST_F(PedidoEvento, GruposDeCadaFormaDoLayout) {
  TInfEvento& e = Novo(dfe::teEPEC);
  TDetEvento& d = e.detEvento;
  d.UF = "SP";
  d.CNPJCPF = "11444777000161";
  d.IE = " ISENTO ";
  d.dhEmi = rtl::EncodeDateTime(2025, 1, 16, 8, 30, 0, 0);
  pedido_.SetVersao("2.00");
  ASSERT_TRUE(pedido_.GerarXml());
  std::string xml = pedido_.XmlEnvio();
  EXPECT_TRUE(ContemEnvEventoCte(xml, "<toma04>")) << xml;
  EXPECT_FALSE(ContemEnvEventoCte(xml, "<tpCTe>"));
  EXPECT_FALSE(ContemEnvEventoCte(xml, "<dhEmi>"));
  pedido_.SetVersao("3.00");
  ASSERT_TRUE(pedido_.GerarXml());
  xml = pedido_.XmlEnvio();
  EXPECT_TRUE(ContemEnvEventoCte(xml, "<IE>ISENTO</IE></toma4>")) << xml;
  EXPECT_TRUE(ContemEnvEventoCte(xml, "<tpCTe>0</tpCTe><dhEmi>2025-01-16T08:30:00-03:00</dhEmi>")) << xml;
  d.IE = "110.042.490.114";
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_TRUE(ContemEnvEventoCte(pedido_.XmlEnvio(), "<IE>110042490114</IE>"));
  d.IE.clear();
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_FALSE(ContemEnvEventoCte(pedido_.XmlEnvio(), "<IE>"));
  EXPECT_FALSE(ContemEnvEventoCte(Alertas(), "EP13"));

  e.tpEvento = dfe::teInsucessoEntregaCTe;
  d.tpMotivo = tmRecusa;
  d.xJustMotivo = "UMA JUSTIFICATIVA QUALQUER DO MOTORISTA";
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_FALSE(ContemEnvEventoCte(pedido_.XmlEnvio(), "xJustMotivo"));

  e.tpEvento = dfe::teEncerramento;  // no group of its own in the CT-e
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_TRUE(ContemEnvEventoCte(pedido_.XmlEnvio(), "<detEvento versaoEvento=\"3.00\"></detEvento>"))
      << pedido_.XmlEnvio();
}

TEST_F(PedidoEvento, CartaDeCorrecaoAlemDoLimite) {
  TInfEvento& e = Novo(dfe::teCCe);
  for (int i = 0; i < 991; ++i) {
    TInfCorrecaoCollectionItem& c = e.detEvento.infCorrecao.New();
    c.grupoAlterado = "compl";
    c.campoAlterado = "xObs";
    c.valorAlterado = "X";
  }
  e.detEvento.SetxCondUso("");
  ASSERT_TRUE(pedido_.GerarXml());
  const std::string& xml = pedido_.XmlEnvio();
  std::size_t n = 0;
  for (std::size_t p = xml.find("<infCorrecao>"); p != std::string::npos; p = xml.find("<infCorrecao>", p + 1))
    ++n;
  EXPECT_EQ(n, 991u);
  EXPECT_EQ(pedido_.ListaDeAlertas().Count(), 1) << Alertas();
  EXPECT_TRUE(ContemEnvEventoCte(Alertas(), "ID:#1/infCorrecao() - Número de ocorrências maior que o máximo "
                                "permitido - Máximo 990"));
}

TEST_F(PedidoEvento, NomeDoArquivoPorTipo) {
  Novo(dfe::teCancelamento);
  EXPECT_EQ(pedido_.ObterNomeArquivo(dfe::teCancelamento), "42-can-eve.xml");
  EXPECT_EQ(pedido_.ObterNomeArquivo(dfe::teCCe), "42-cce.xml");
  EXPECT_EQ(pedido_.ObterNomeArquivo(dfe::teEPEC), std::string(kChaveEnvEventoCte) + "-ped-epec.xml");
  EXPECT_EQ(pedido_.ObterNomeArquivo(dfe::teComprEntregaCTe), std::string(kChaveEnvEventoCte) + "-comp-entr.xml");
  try {
    pedido_.ObterNomeArquivo(dfe::teComprEntrega);
    FAIL() << "sem erro";
  } catch (const EventoException& e) {
    EXPECT_EQ(e.Message, "Obter nome do arquivo de Evento não Implementado!");
  }
  pedido_.Evento().Items(0).InfEvento.chCTe = "../../../../etc/cron.d/3525011122233300018157001";
  EXPECT_THROW(pedido_.ObterNomeArquivo(dfe::teEPEC), EventoException);
  EXPECT_EQ(pedido_.ObterNomeArquivo(dfe::teCancelamento), "42-can-eve.xml");
}

// ---- Each event type against its schemas -----------------------------------------------------

struct TTipoCaso {
  dfe::RODAdUzodOrurov tipo;
  const char* grupo;
  const char* xsd;
};

const TTipoCaso kTiposEnvEventoCte[] = {
    {dfe::teCCe, "evCCeCTe", "evCCeCTe_v4.00.xsd"},
    {dfe::teCancelamento, "evCancCTe", "evCancCTe_v4.00.xsd"},
    {dfe::teEPEC, "evEPECCTe", "evEPECCTe_v4.00.xsd"},
    {dfe::teMultiModal, "evRegMultimodal", "evRegMultimodal_v4.00.xsd"},
    {dfe::tePrestDesacordo, "evPrestDesacordo", "evPrestDesacordo_v4.00.xsd"},
    {dfe::teGTV, "evGTV", "evGTV_v4.00.xsd"},
    {dfe::teComprEntrega, "evCECTe", "evCECTe_v4.00.xsd"},
    {dfe::teCancComprEntrega, "evCancCECTe", "evCancCECTe_v4.00.xsd"},
    {dfe::teCancPrestDesacordo, "evCancPrestDesacordo", "evCancPrestDesacordo_v4.00.xsd"},
    {dfe::teInsucessoEntregaCTe, "evIECTe", "evIECTe_v4.00.xsd"},
    {dfe::teCancInsucessoEntregaCTe, "evCancIECTe", "evCancIECTe_v4.00.xsd"},
};

// A filled event of that type, with its placeholder signature.
void Preencher(TInfEventoCollectionItem& item, dfe::RODAdUzodOrurov tipo) {
  TInfEvento& e = item.InfEvento;
  e.tpAmb = dfe::taHomologacao;
  e.CNPJ = "11222333000181";
  e.chCTe = kChaveEnvEventoCte;
  e.dhEvento = rtl::EncodeDateTime(2025, 1, 16, 9, 0, 0, 0);
  e.tpEvento = tipo;
  e.nSeqEvento = 1;
  TDetEvento& d = e.detEvento;
  d.nProt = kProtEnvEventoCte;
  d.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
  d.xOBS = "SERVICO NAO FOI PRESTADO CONFORME CONTRATADO";
  d.vICMS = 180;
  d.vTPrest = 1500;
  d.vCarga = 25000;
  d.UF = "SP";
  d.CNPJCPF = "11444777000161";
  d.IE = "110042490114";
  d.UFIni = "SP";
  d.UFFim = "RJ";
  d.dhEmi = rtl::EncodeDateTime(2025, 1, 16, 8, 30, 0, 0);
  d.xRegistro = "REGISTRO DO MULTIMODAL 123";
  d.nDoc = "123";
  d.xNome = "FULANO DE TAL";
  d.latitude = -23.55052;
  d.longitude = -46.633308;
  d.hashEntrega = kHash;
  d.dhEntrega = d.dhHashEntrega = rtl::EncodeDateTime(2025, 1, 16, 8, 0, 0, 0);
  d.dhTentativaEntrega = d.dhHashTentativaEntrega = d.dhEntrega;
  d.nTentativa = 2;
  d.tpMotivo = tmOutro;
  d.xJustMotivo = "DESTINATARIO AUSENTE NO ENDERECO";
  d.hashTentativaEntrega = kHash;
  d.nProtCE = "135250000000077";
  d.nProtIE = "135250000000078";
  d.infEntrega.New().chNFe = kChaveNFe;
  TInfCorrecaoCollectionItem& c = d.infCorrecao.New();
  c.grupoAlterado = "compl";
  c.campoAlterado = "xObs";
  c.valorAlterado = "ENTREGA NO PORTAO 2";
  c.nroItemAlterado = 1;
  d.SetxCondUso("");
  TInfGTVCollectionItem& g = d.infGTV.New();
  g.nDoc = "00000000000000000001";
  g.id = "00000000000000000002";
  g.serie = "001";
  g.dEmi = rtl::EncodeDate(2025, 1, 15);
  g.nDV = 7;
  g.qCarga = 2;
  TInfEspecieCollectionItem& esp = g.infEspecie.New();
  esp.tpEspecie = teCheque;
  esp.vEspecie = 1000;
  g.rem = {"11444777000161", "110042490114", "SP", "REMETENTE LTDA"};
  g.dest = {"12345678909", "", "RJ", "DESTINATARIO"};
  g.placa = "ABC1D23";
  g.UF = "SP";
  g.RNTRC = "12345678";
  item.signature.URI = "#ID";
  item.signature.DigestValue = kHash;
  item.signature.SignatureValue = "c2lnbmF0dXJl";
  item.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
}

// The detail group of the request alone, declaring the CT-e namespace.
std::string Detalhe(const std::string& pedido, const std::string& grupo) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(pedido);
  const dfe::TRUViXmlNode* inf = doc.Root()->Childrens().FindAnyNs("infEvento");
  const dfe::TRUViXmlNode* g = inf->Childrens().FindAnyNs("detEvento")->Childrens().FindAnyNs(grupo);
  return "<" + grupo + " xmlns=\"" + kNamespaceCTe + "\">" + g->InnerXml() + "</" + grupo + ">";
}

class PedidoPorTipo : public ::testing::TestWithParam<TTipoCaso> {};

TEST_P(PedidoPorTipo, PassaNosSchemasDoPedidoEDoDetalhe) {
  QV_REQUIRE_SCHEMAS();
  const TTipoCaso& caso = GetParam();
  TEventoCTe pedido;
  pedido.SetVersao("4.00");
  dfe::TTimeZoneConf fuso;
  fuso.SetModoDeteccao(dfe::tzPCN);
  pedido.SetTimeZoneConf(fuso);
  TInfEventoCollectionItem& item = pedido.Evento().New();
  Preencher(item, caso.tipo);
  item.signature.URI = "#ID" + std::string("x");
  ASSERT_TRUE(pedido.GerarXml());
  EXPECT_EQ(pedido.ListaDeAlertas().Text(), "");
  const exemplos::TVeredito inteiro = ValidarSchema(pedido.XmlEnvio(), "eventoCTe_v4.00.xsd");
  EXPECT_TRUE(inteiro.valido) << inteiro.mensagens << pedido.XmlEnvio();
  const exemplos::TVeredito detalhe = ValidarSchema(Detalhe(pedido.XmlEnvio(), caso.grupo), caso.xsd);
  EXPECT_TRUE(detalhe.valido) << detalhe.mensagens << pedido.XmlEnvio();
}

INSTANTIATE_TEST_SUITE_P(Tipos, PedidoPorTipo, ::testing::ValuesIn(kTiposEnvEventoCte),
                         [](const ::testing::TestParamInfo<TTipoCaso>& i) {
                           return std::string(i.param.grupo);
                         });

// ---- The events no schema of the package judges ----------------------------------------------

TEST_F(PedidoEvento, EPECDoLayout300EVinculoDePagamento) {
  TInfEventoCollectionItem& item = pedido_.Evento().New();
  Preencher(item, dfe::teEPEC);
  item.signature = dfe::TSignature();
  TInfEvento& e = item.InfEvento;
  TDetEvento& d = e.detEvento;
  pedido_.SetVersao("3.00");
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_EQ(Alertas(), "");
  EXPECT_EQ(exemplos::DiferencaFolhas(Fixture("eventos/evento_epec_300.xml"), pedido_.XmlEnvio()), "");

  e.tpEvento = dfe::teVinculoPgto;
  d.pgto.nPag = 2;
  d.pgto.idTransacao = "E1234567820250116090000abcdef";
  d.pgto.tpMeioPgto = "17";
  d.pgto.CNPJReceb = "11.222.333/0001-81";
  d.pgto.CNPJBasePSP = "00000000";
  pedido_.SetVersao("4.00");
  ASSERT_TRUE(pedido_.GerarXml());
  EXPECT_EQ(Alertas(), "");
  EXPECT_EQ(exemplos::DiferencaFolhas(Fixture("eventos/evento_vinc_pgto_400.xml"), pedido_.XmlEnvio()), "");
}

// ---- Read and written back -------------------------------------------------------------------

// An event read from outside is written back with every leaf it carried (the offsets of its
// date-times among them: summer time, Acre), and passes the schemas that judge it. The
// writer's own offset is Brasília's, so an offset read and not kept shows as a changed leaf.
struct TEventoLido {
  const char* fixture;
  const char* grupo;  // the detail group, with its schema; "" when no schema judges it
  const char* xsd;
};

const TEventoLido kEventosLidos[] = {
    {"proc_evento_cte_canc.xml", "evCancCTe", "evCancCTe_v4.00.xsd"},
    {"evento_cce_verao_400.xml", "evCCeCTe", "evCCeCTe_v4.00.xsd"},
    {"evento_entrega_acre_400.xml", "evCECTe", "evCECTe_v4.00.xsd"},
    {"evento_vinc_pgto_400.xml", "", ""},
    {"evento_epec_300.xml", "", ""},
};

class EventoIdaEVolta : public ::testing::TestWithParam<TEventoLido> {};

TEST_P(EventoIdaEVolta, LidoEEscritoDeNovoTemAsMesmasFolhas) {
  const TEventoLido& caso = GetParam();
  // The request itself, also where the fixture is the processed event.
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(Fixture(std::string("eventos/") + caso.fixture));
  const dfe::TRUViXmlNode* evento = doc.Root()->LocalName() == "eventoCTe"
                                        ? doc.Root()
                                        : doc.Root()->Childrens().FindAnyNs("eventoCTe");
  ASSERT_NE(evento, nullptr);
  const std::string original = evento->OuterXml();

  TEventoCTe pedido;
  ASSERT_TRUE(pedido.LerXMLFromString(Fixture(std::string("eventos/") + caso.fixture)));
  pedido.SetVersao(evento->Attributes().Items("versao")->Content());
  dfe::TTimeZoneConf brasilia;
  brasilia.SetModoDeteccao(dfe::tzManual);
  brasilia.SetTimeZoneStr("-03:00");
  pedido.SetTimeZoneConf(brasilia);
  ASSERT_TRUE(pedido.GerarXml());
  EXPECT_EQ(exemplos::PerdasNaVolta(original, pedido.XmlEnvio(), caso.grupo[0] != '\0'), "")
      << pedido.XmlEnvio();
  EXPECT_EQ(pedido.ListaDeAlertas().Text(), "");

  if (caso.grupo[0] == '\0') return;
  QV_REQUIRE_SCHEMAS();
  const exemplos::TVeredito inteiro = ValidarSchema(pedido.XmlEnvio(), "eventoCTe_v4.00.xsd");
  EXPECT_TRUE(inteiro.valido) << inteiro.mensagens;
  const exemplos::TVeredito detalhe = ValidarSchema(Detalhe(pedido.XmlEnvio(), caso.grupo), caso.xsd);
  EXPECT_TRUE(detalhe.valido) << detalhe.mensagens;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EventoIdaEVolta, ::testing::ValuesIn(kEventosLidos),
                         [](const ::testing::TestParamInfo<TEventoLido>& i) {
                           std::string nome = i.param.fixture;
                           return nome.substr(0, nome.find('.'));
                         });

}  // namespace
}  // namespace cte

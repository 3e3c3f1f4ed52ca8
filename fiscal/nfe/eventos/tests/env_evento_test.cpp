#include "fiscal/nfe/eventos/env_evento.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kNs = "http://www.portalfiscal.inf.br/nfe";
// Made-up keys with valid check digits: models 55 and 65 of the CNPJ 11222333000181, and a
// model-55 key of series 920 of a CPF issuer (52998224725).
constexpr const char* kChave55EnvEvento = "35240311222333000181550010000001231123456788";
constexpr const char* kChave65EnvEvento = "35240311222333000181650010000001241123456788";
constexpr const char* kChaveCPF = "35240300052998224725559200000000011123456782";

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (size_t p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

bool Contem(const std::string& texto, const std::string& trecho) {
  return texto.find(trecho) != std::string::npos;
}

std::string Alertas(const TEventoNFe& lote) { return lote.ListaDeAlertas().Text(); }

class EventoNFeEscrita : public ::testing::Test {
protected:
  void SetUp() override {
    TTimeZoneConf tz;
    tz.SetModoDeteccao(tzPCN);
    lote_.SetTimeZoneConf(tz);
    lote_.SetidLote(42);
  }

  TInfEvento& Novo(RODAdUzodOrurov tipo, const std::string& chave = kChave55EnvEvento) {
    TInfEvento& e = lote_.Evento().New().InfEvento;
    e.tpAmb = taHomologacao;
    e.CNPJ = "11.222.333/0001-81";
    e.chNFe = chave;
    e.dhEvento = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    e.tpEvento = tipo;
    e.nSeqEvento = 1;
    return e;
  }

  std::string Gerar() {
    EXPECT_TRUE(lote_.GerarXml());
    return lote_.XmlEnvio();
  }

  TEventoNFe lote_;
};

TEST_F(EventoNFeEscrita, CancelamentoCompleto) {
  TInfEvento& e = Novo(teCancelamento);
  e.detEvento.nProt = "135240000000001";
  e.detEvento.xJust = "Erro na digitação\r\ndo pedido <A&B>";
  const std::string esperado =
      std::string("<envEvento xmlns=\"") + kNs + "\" versao=\"1.00\"><idLote>42</idLote>" +
      "<evento xmlns=\"" + kNs + "\" versao=\"1.00\">" +
      "<infEvento Id=\"ID110111" + kChave55EnvEvento + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>" +
      "<CNPJ>11222333000181</CNPJ><chNFe>" + kChave55EnvEvento + "</chNFe>" +
      "<dhEvento>2024-03-05T14:07:09-03:00</dhEvento><tpEvento>110111</tpEvento>" +
      "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>" +
      "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento>" +
      "<nProt>135240000000001</nProt><xJust>Erro na digitacao;do pedido &lt;A&amp;B&gt;</xJust>" +
      "</detEvento>" +
      "</infEvento></evento></envEvento>";
  EXPECT_EQ(Gerar(), esperado);
  EXPECT_EQ(Alertas(lote_), "");
  EXPECT_EQ(e.id, "ID110111" + std::string(kChave55EnvEvento) + "01");
}

TEST_F(EventoNFeEscrita, IdDoEventoTem54CaracteresOuAlerta) {
  struct Caso {
    std::string chave;
    int nSeq;
    std::string id;
    bool alerta;
  } const casos[] = {
      {kChave55EnvEvento, 1, std::string("ID110111") + kChave55EnvEvento + "01", false},
      {std::string("NFe") + kChave55EnvEvento, 12, std::string("ID110111") + kChave55EnvEvento + "12", false},
      // Refused, never cut: a 43-digit key or a three-digit sequence.
      {std::string(kChave55EnvEvento).substr(0, 43), 1,
       "ID110111" + std::string(kChave55EnvEvento).substr(0, 43) + "01", true},
      {kChave55EnvEvento, 100, std::string("ID110111") + kChave55EnvEvento + "100", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.id);
    lote_.Evento().Clear();
    TInfEvento& e = Novo(teCancelamento, c.chave);
    e.nSeqEvento = c.nSeq;
    e.detEvento.nProt = "135240000000001";
    e.detEvento.xJust = "Erro na digitacao do pedido";
    const std::string xml = Gerar();
    EXPECT_EQ(e.id, c.id);
    EXPECT_TRUE(Contem(xml, "<infEvento Id=\"" + c.id + "\">"));
    EXPECT_EQ(Contem(Alertas(lote_), "ID:HP07/ID() - ID de Evento inválido."), c.alerta)
        << Alertas(lote_);
  }
}

TEST_F(EventoNFeEscrita, DocumentoDoAutor) {
  struct Caso {
    const char* nome;
    RODAdUzodOrurov tipo;
    std::string chave, cnpj, esperado;
  } const casos[] = {
      {"issuer CNPJ", teCancelamento, kChave55EnvEvento, "11222333000181", "<CNPJ>11222333000181</CNPJ>"},
      {"from the key", teCancelamento, kChave55EnvEvento, "", "<CNPJ>11222333000181</CNPJ>"},
      {"CPF issuer, series 920", teCancelamento, kChaveCPF, "00052998224725",
       "<CPF>52998224725</CPF>"},
      {"CPF issuer, from the key", teCancelamento, kChaveCPF, "", "<CPF>52998224725</CPF>"},
      {"recipient's manifestation keeps 14", teManifDestCiencia, kChaveCPF, "00052998224725",
       "<CNPJ>00052998224725</CNPJ>"},
      {"person", teManifDestCiencia, kChave55EnvEvento, "529.982.247-25", "<CPF>52998224725</CPF>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    lote_.Evento().Clear();
    TInfEvento& e = Novo(c.tipo, c.chave);
    e.CNPJ = c.cnpj;
    e.detEvento.nProt = "135240000000001";
    e.detEvento.xJust = "Erro na digitacao do pedido";
    EXPECT_TRUE(Contem(Gerar(), c.esperado + "<chNFe>"));
  }
}

TEST_F(EventoNFeEscrita, ListaVaziaEMaisDe20Eventos) {
  EXPECT_EQ(Gerar(), std::string("<envEvento xmlns=\"") + kNs +
                         "\" versao=\"1.00\"><idLote>42</idLote></envEvento>");
  EXPECT_EQ(lote_.ListaDeAlertas().Count(), 0);

  for (int i = 0; i < 21; ++i) Novo(teManifDestCiencia).nSeqEvento = 1;
  const std::string xml = Gerar();
  EXPECT_EQ(Ocorrencias(xml, "<evento "), 21);
  EXPECT_EQ(Ocorrencias(Alertas(lote_), "Número de ocorrências maior que o máximo permitido"), 1);
  EXPECT_TRUE(Contem(Alertas(lote_),
                     "ID:#1/evento() - Número de ocorrências maior que o máximo permitido - "
                     "Máximo 20."));
}

TEST_F(EventoNFeEscrita, DestinatarioDoEpecPorModelo) {
  struct Caso {
    const char* nome;
    std::string chave;
    TDestinatario dest;
    std::string esperado;
  } const casos[] = {
      {"model 55: dest with the amounts", kChave55EnvEvento, {"SP", "52998224725", "", ""},
       "<IE>123456789012</IE><dest><UF>SP</UF><CPF>52998224725</CPF><vNF>1500.00</vNF>"
       "<vICMS>180.00</vICMS><vST>12.34</vST></dest></detEvento>"},
      {"model 55, foreigner", kChave55EnvEvento, {"EX", "", "AB12345", ""},
       "<dest><UF>EX</UF><idEstrangeiro>AB12345</idEstrangeiro><vNF>1500.00</vNF>"},
      {"model 65 without state: no dest", kChave65EnvEvento, {"", "52998224725", "", ""},
       "<IE>123456789012</IE><vNF>1500.00</vNF><vICMS>180.00</vICMS></detEvento>"},
      {"model 65 with state", kChave65EnvEvento, {"SP", "11222333000181", "", ""},
       "<dest><UF>SP</UF><CNPJ>11222333000181</CNPJ></dest><vNF>1500.00</vNF>"
       "<vICMS>180.00</vICMS></detEvento>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    lote_.Evento().Clear();
    TInfEvento& e = Novo(teEPECNFe, c.chave);
    TDetEvento& d = e.detEvento;
    d.cOrgaoAutor = 35;
    d.verAplic = "QV-1.0";
    d.dhEmi = rtl::EncodeDateTime(2024, 3, 5, 13, 0, 0, 0);
    d.tpNF = tnSaida;
    d.IE = "123456789012";
    d.dest = c.dest;
    d.vNF = rtl::Currency(1500);
    d.vICMS = rtl::Currency(180);
    d.vST = rtl::Currency::FromRaw(123400);
    const std::string xml = Gerar();
    EXPECT_TRUE(Contem(xml, "<cOrgaoAutor>35</cOrgaoAutor><tpAutor>1</tpAutor>"
                            "<verAplic>QV-1.0</verAplic><dhEmi>2024-03-05T13:00:00-03:00</dhEmi>"
                            "<tpNF>1</tpNF>"))
        << xml;
    EXPECT_TRUE(Contem(xml, c.esperado)) << xml;
    EXPECT_EQ(Contem(xml, "<vST>"), c.chave == kChave55EnvEvento);
  }
}

TEST_F(EventoNFeEscrita, InsucessoNaEntrega) {
  struct Caso {
    int nTentativa;
    TtpMotivo motivo;
    std::string justificativa;
    std::string presente, ausente;
  } const casos[] = {
      {0, tmRecusa, "Recebedor recusou a mercadoria na porta", "<tpMotivo>2</tpMotivo>",
       "<nTentativa>"},
      {7, tmRecusa, "Recebedor recusou a mercadoria na porta", "<nTentativa>007</nTentativa>",
       "<xJustMotivo>"},
      {1, tmOutro, "Endereco em area de risco sem acesso",
       "<nTentativa>001</nTentativa><tpMotivo>4</tpMotivo><xJustMotivo>Endereco em area de "
       "risco sem acesso</xJustMotivo>",
       "<nTentativa>1<"},
      {1, tmOutro, "", "<tpMotivo>4</tpMotivo><hashTentativaEntrega>", "<xJustMotivo>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.presente);
    lote_.Evento().Clear();
    TDetEvento& d = Novo(teInsucessoEntregaNFe).detEvento;
    d.cOrgaoAutor = 92;
    d.verAplic = "QV-1.0";
    d.UF = "AM";
    d.dhTentativaEntrega = rtl::EncodeDateTime(2024, 3, 5, 10, 0, 0, 0);
    d.nTentativa = c.nTentativa;
    d.tpMotivo = c.motivo;
    d.xJustMotivo = c.justificativa;
    d.hashTentativaEntrega = "q1rPGMM1cMQ7NmUgGFZtvkGLzDg=";  // a SHA-1 in Base64
    const std::string xml = Gerar();
    EXPECT_TRUE(Contem(xml, c.presente)) << xml;
    EXPECT_FALSE(Contem(xml, c.ausente)) << xml;
    // The times carry the offset of the state of UF, the hash time even when never set.
    EXPECT_TRUE(Contem(xml, "<dhTentativaEntrega>2024-03-05T10:00:00-04:00</dhTentativaEntrega>"));
    EXPECT_TRUE(Contem(xml, "<dhHashTentativaEntrega>1899-12-30T00:00:00-04:00<"));
    EXPECT_EQ(Alertas(lote_), "");
  }
}

TEST_F(EventoNFeEscrita, AtorInteressado) {
  const std::string condicao =
      "<xCondUso>O emitente ou destinatário da NF-e, declara que permite o transportador "
      "declarado no campo CNPJ/CPF deste evento a autorizar os transportadores subcontratados ou "
      "redespachados a terem acesso ao download da NF-e</xCondUso>";
  struct Caso {
    TAutorizacao autorizacao;
    int autXML;
    std::string esperado;
    bool alertaMaximo;
  } const casos[] = {
      {taNaoInformar, 1, "<autXML><CNPJ>11222333000181</CNPJ></autXML></detEvento>", false},
      {taNaoPermite, 1, "</autXML><tpAutorizacao>0</tpAutorizacao></detEvento>", false},
      {taPermite, 2,
       "<autXML><CNPJ>11222333000181</CNPJ></autXML><autXML><CNPJ>11222333000181</CNPJ>"
       "</autXML><tpAutorizacao>1</tpAutorizacao>" + condicao + "</detEvento>",
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    lote_.Evento().Clear();
    TDetEvento& d = Novo(teAtorInteressadoNFe).detEvento;
    d.cOrgaoAutor = 35;
    d.tpAutor = taEmpresaDestinataria;
    d.verAplic = "QV-1.0";
    d.tpAutorizacao = c.autorizacao;
    for (int i = 0; i < c.autXML; ++i) d.autXML.New().CNPJCPF = "11.222.333/0001-81";
    const std::string xml = Gerar();
    EXPECT_TRUE(Contem(xml, "<tpAutor>2</tpAutor>"));
    EXPECT_TRUE(Contem(xml, c.esperado)) << xml;
    EXPECT_EQ(Contem(Alertas(lote_), "ID:#1/autXML() - Número de ocorrências maior que o máximo "
                                     "permitido - Máximo 1."),
              c.alertaMaximo);
  }
}

TEST_F(EventoNFeEscrita, AcentosPreservadosSoNosTiposQueOsExigem) {
  TDetEvento& canc = Novo(teCancConcFinanceira).detEvento;
  canc.verAplic = "QV-1.0";
  canc.nProtEvento = "135240000000001";
  TDetEvento& cce = Novo(teCCe).detEvento;
  cce.xCorrecao = "Correção do endereço de entrega";
  const std::string xml = Gerar();
  EXPECT_TRUE(Contem(xml, "<descEvento>Cancelamento Conciliação Financeira</descEvento>"));
  EXPECT_TRUE(Contem(xml, "<xCorrecao>Correcao do endereco de entrega</xCorrecao>"));
  EXPECT_TRUE(lote_.Opcoes().RetirarAcentos);

  lote_.Opcoes().RetirarAcentos = false;
  EXPECT_TRUE(Contem(Gerar(), "<xCorrecao>Correção do endereço de entrega</xCorrecao>"));
  EXPECT_FALSE(lote_.Opcoes().RetirarAcentos);
}

TEST_F(EventoNFeEscrita, ConciliacaoFinanceiraComMaisDe100Pagamentos) {
  TDetEvento& d = Novo(teConcFinanceira).detEvento;
  d.verAplic = "QV-1.0";
  for (int i = 0; i < 101; ++i) {
    TdetPagCollectionItem& p = d.detPag.New();
    p.tPag = fpCartaoCredito;
    p.vPag = rtl::Currency(10);
    p.dPag = rtl::EncodeDate(2024, 3, 7);
  }
  TdetPagCollectionItem& com = d.detPag.Items(0);
  com.indPag = ipPrazo;
  com.CNPJPag = "11222333000181";
  com.UFPag = "SP";
  com.tBand = bcMasterCard;
  const std::string xml = Gerar();
  EXPECT_EQ(Ocorrencias(xml, "<detPag>"), 101);
  EXPECT_TRUE(Contem(xml, "<detPag><indPag>1</indPag><tPag>03</tPag><vPag>10.00</vPag>"
                          "<dPag>2024-03-07</dPag><CNPJPag>11222333000181</CNPJPag>"
                          "<UFPag>SP</UFPag><tBand>02</tBand></detPag>"))
      << xml;
  EXPECT_TRUE(Contem(xml, "<detPag><tPag>03</tPag><vPag>10.00</vPag><dPag>2024-03-07</dPag>"
                          "</detPag>"));
  EXPECT_EQ(Ocorrencias(Alertas(lote_), "ID:#1/detPag() - Número de ocorrências maior que o "
                                        "máximo permitido - Máximo 100."),
            1);
}

TEST_F(EventoNFeEscrita, AlertasDeConteudo) {
  TDetEvento& subst = Novo(teCancSubst).detEvento;
  subst.nProt = "135240000000001";
  subst.xJust = "curta";
  subst.chNFeRef = std::string(kChave55EnvEvento).substr(0, 43) + "0";
  TDetEvento& cce = Novo(teCCe, std::string(kChave55EnvEvento).substr(0, 43) + "0").detEvento;
  cce.xCorrecao = "Correcao do endereco de entrega";
  const std::string xml = Gerar();
  const std::string alertas = Alertas(lote_);
  EXPECT_TRUE(Contem(alertas, "ID:HP31/chNFeRef() - Chave de NF-e Refenciada inválida."));
  EXPECT_TRUE(Contem(alertas, "ID:HP24/xJust() - Tamanho menor que o mínimo permitido [curta]."));
  EXPECT_TRUE(Contem(alertas, "ID:HP12/chNFe() - Chave de NF-e inválida."));
  EXPECT_TRUE(Contem(alertas, "ID:HP22/verAplic() - Nenhum valor informado."));
  // Written anyway: the caller decides.
  EXPECT_TRUE(Contem(xml, "<xJust>curta</xJust><chNFeRef>"));
  EXPECT_TRUE(Contem(xml, "<verAplic></verAplic>"));
}

TEST_F(EventoNFeEscrita, NomeDoArquivoDoLote) {
  lote_.SetidLote(15);
  EXPECT_THROW(lote_.ObterNomeArquivo(teEPECNFe), rtl::EArgumentOutOfRangeException);
  Novo(teEPECNFe, std::string("../NFe") + kChave55EnvEvento);
  struct Caso {
    RODAdUzodOrurov tipo;
    std::string esperado;
  } const casos[] = {
      {teCCe, "15-cce.xml"},
      {teCancelamento, "15-can-eve.xml"},
      {teCancSubst, "15-can-eve.xml"},
      {teManifDestOperNaoRealizada, "15-man-des.xml"},
      {teEPECNFe, std::string("NFe") + kChave55EnvEvento + "-ped-epec.xml"},
      {tePedProrrog2, std::string("NFe") + kChave55EnvEvento + "-ped-prorr.xml"},
      {teCanPedProrrog1, std::string("NFe") + kChave55EnvEvento + "-can-prorr.xml"},
      {teComprEntregaNFe, std::string("NFe") + kChave55EnvEvento + "-comp-entr.xml"},
      {teCancComprEntregaNFe, std::string("NFe") + kChave55EnvEvento + "-can-entr.xml"},
      {teAtorInteressadoNFe, std::string("NFe") + kChave55EnvEvento + "-ator-inter.xml"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(lote_.ObterNomeArquivo(c.tipo), c.esperado);
  }
  try {
    lote_.ObterNomeArquivo(teInsucessoEntregaNFe);
    ADD_FAILURE() << "no exception";
  } catch (const EventoException& e) {
    EXPECT_EQ(e.Message, "Obter nome do arquivo de Evento não Implementado!");
  }
}

}  // namespace

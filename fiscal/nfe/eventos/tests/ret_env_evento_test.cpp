#include "fiscal/nfe/eventos/ret_env_evento.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChaveRetEnvEvento = "35240311222333000181550010000001231123456788";

std::string Fixture(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("nfe/eventos/" + nome));
}

bool LerRetEnvEvento(TRetEventoNFe& r, const std::string& xml) {
  r.XmlRetorno = xml;
  return r.LerXml();
}

TEST(EventoNFeRetorno, RespostaComVariosEventos) {
  TRetEventoNFe r;
  ASSERT_TRUE(LerRetEnvEvento(r, Fixture("retEnvEvento-tres-eventos.xml"))) << r.MsgErro;
  EXPECT_EQ(r.idLote, 43);
  EXPECT_EQ(r.tpAmb, taHomologacao);
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.xMotivo, "Lote de Evento Processado");
  EXPECT_EQ(r.InfEvento.id, "");  // a reply carries no event
  ASSERT_EQ(r.retEvento.Count(), 3);
  const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
  const TRetInfEvento& b = r.retEvento.Items(1).RetInfEvento;
  const TRetInfEvento& c = r.retEvento.Items(2).RetInfEvento;
  EXPECT_EQ(a.Id, "ID135240000000201");
  EXPECT_EQ(a.tpEvento, teCCe);
  EXPECT_EQ(a.nSeqEvento, 1);
  EXPECT_EQ(a.CNPJDest, "11222333000181");
  EXPECT_EQ(a.dhRegEvento, rtl::EncodeDateTime(2024, 3, 5, 14, 8, 1, 0));
  EXPECT_EQ(a.nProt, "135240000000201");
  EXPECT_EQ(a.XML.rfind("<infEvento Id=\"ID135240000000201\"><tpAmb>2</tpAmb>", 0), 0u) << a.XML;
  EXPECT_EQ(b.CNPJDest, "52998224725");  // from CPFDest
  EXPECT_EQ(b.nProt, "135240000000202");
  EXPECT_EQ(c.cStat, 573);
  EXPECT_EQ(c.tpEvento, teCancelamento);
  EXPECT_EQ(c.nProt, "");

  // A second reply appends.
  ASSERT_TRUE(LerRetEnvEvento(r, Fixture("retEnvEvento-cce-135.xml")));
  EXPECT_EQ(r.retEvento.Count(), 4);
}

TEST(EventoNFeRetorno, RespostaCasadaPorChaveTipoESequencia) {
  TRetEventoNFe r;
  ASSERT_TRUE(LerRetEnvEvento(r, Fixture("retEnvEvento-tres-eventos.xml")));
  struct Caso {
    std::string chave;
    RODAdUzodOrurov tipo;
    int seq;
    int cStat;  // 0: no answer
    const char* nProt;
  } const casos[] = {
      {kChaveRetEnvEvento, teCCe, 1, 135, "135240000000201"},
      {kChaveRetEnvEvento, teCCe, 2, 135, "135240000000202"},
      {std::string("NFe") + kChaveRetEnvEvento, teCCe, 2, 135, "135240000000202"},
      {kChaveRetEnvEvento, teCancelamento, 1, 573, ""},
      {kChaveRetEnvEvento, teCCe, 3, 0, ""},
      {kChaveRetEnvEvento, teManifDestCiencia, 1, 0, ""},
      {"35240311222333000181550010000001251123456782", teCCe, 1, 0, ""},
      {"", teCCe, 1, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave + " " + std::to_string(c.tipo) + " " + std::to_string(c.seq));
    const TRetInfEvento* ret = r.BuscarRetorno(c.chave, c.tipo, c.seq);
    if (c.cStat == 0) {
      EXPECT_EQ(ret, nullptr);
    } else {
      ASSERT_NE(ret, nullptr);
      EXPECT_EQ(ret->cStat, c.cStat);
      EXPECT_EQ(ret->nProt, c.nProt);
    }
  }
}

TEST(EventoNFeRetorno, ChavesPendentesDaResposta) {
  TRetEventoNFe r;
  ASSERT_TRUE(LerRetEnvEvento(r, Fixture("retEnvEvento-epec-pendentes.xml")));
  ASSERT_EQ(r.retEvento.Count(), 1);
  const TRetInfEvento& a = r.retEvento.Items(0).RetInfEvento;
  EXPECT_EQ(a.cStat, 136);
  EXPECT_EQ(a.tpEvento, teEPECNFe);
  EXPECT_EQ(a.cOrgaoAutor, 35);
  ASSERT_EQ(a.chNFePend.Count(), 2);
  EXPECT_EQ(a.chNFePend.Items(0).ChavePend, kChaveRetEnvEvento);
  EXPECT_EQ(a.chNFePend.Items(1).ChavePend, "35240311222333000181650010000001241123456788");
}

TEST(EventoNFeRetorno, EventoProcessado) {
  TRetEventoNFe r;
  r.tpAmb = taProducao;
  ASSERT_TRUE(LerRetEnvEvento(r, Fixture("procEventoNFe-cce.xml"))) << r.MsgErro;
  const TInfEvento& e = r.InfEvento;
  EXPECT_EQ(r.versao, "1.00");
  EXPECT_EQ(r.tpAmb, taProducao);  // the root has no tpAmb
  EXPECT_EQ(e.id, "ID110110" + std::string(kChaveRetEnvEvento) + "02");
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.tpAmb, taHomologacao);
  EXPECT_EQ(e.CNPJ, "11222333000181");
  EXPECT_EQ(e.dhEvento, rtl::EncodeDateTime(2024, 3, 6, 9, 30, 0, 0));
  EXPECT_EQ(e.tpEvento, teCCe);
  EXPECT_EQ(e.nSeqEvento, 2);
  EXPECT_EQ(e.versaoEvento, "1.00");
  EXPECT_EQ(e.detEvento.xCorrecao, "Correção do endereço de entrega: Rua das Flores, 100");
  EXPECT_EQ(e.detEvento.descEvento, "Carta de Correcao");
  ASSERT_EQ(r.retEvento.Count(), 1);
  EXPECT_EQ(r.retEvento.Items(0).RetInfEvento.nProt, "135240000000202");
  // The signature sits inside evento.
  EXPECT_EQ(r.signature.URI, "#" + e.id);
  EXPECT_EQ(r.signature.DigestValue, "q1rPGMM1cMQ7NmUgGFZtvkGLzDg=");
  EXPECT_EQ(r.signature.X509Certificate, "Y2VydGlmaWNhdGUtbm90LWNoZWNrZWQtaW4tdGhpcy1maXh0dXJl");
}

const char* kCancelamentoProcessado =
    "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
    "<evento versao=\"1.00\">"
    "<infEvento Id=\"ID1101113524031122233300018155001000000123112345678801\">"
    "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CPF>52998224725</CPF>"
    "<chNFe>35240311222333000181550010000001231123456788</chNFe>"
    "<dhEvento>2024-03-05T14:07:09-03:00</dhEvento><tpEvento>110111</tpEvento>"
    "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
    "<descEvento>Cancelamento</descEvento><nProt>135240000000001</nProt>"
    "<xJust>Erro na digitacao do pedido</xJust></detEvento></infEvento></evento>"
    "</procEventoNFe>";

TEST(EventoNFeRetorno, CancelamentoProcessadoSemCondicoesDeUso) {
  TRetEventoNFe r;
  ASSERT_TRUE(LerRetEnvEvento(r, kCancelamentoProcessado)) << r.MsgErro;
  EXPECT_EQ(r.InfEvento.CNPJ, "52998224725");  // from CPF
  EXPECT_EQ(r.InfEvento.detEvento.nProt, "135240000000001");
  EXPECT_EQ(r.InfEvento.detEvento.xJust, "Erro na digitacao do pedido");
  EXPECT_EQ(r.InfEvento.detEvento.xCondUso().rfind("A Carta de Correcao e disciplinada", 0), 0u);
  EXPECT_EQ(r.retEvento.Count(), 0);
}

TEST(EventoNFeRetorno, GruposNumeradosPelaPosicao) {
  const std::string xml =
      "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"x\">"
      "<cOrgao>92</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><tpEvento>211120</tpEvento>"
      "<detEvento versao=\"1.00\">"
      "<gConsumo nItem=\"7\"><vIBS>1.50</vIBS><vCBS>2.25</vCBS><gControleEstoque>"
      "<qConsumo>3.1250</qConsumo><uConsumo>UN</uConsumo></gControleEstoque><DFeReferenciado>"
      "<chaveAcesso>35240311222333000181550010000001231123456788</chaveAcesso><nItem>4</nItem>"
      "</DFeReferenciado></gConsumo>"
      "<gConsumo nItem=\"7\"><vIBS>0.10</vIBS><vCBS>0.20</vCBS></gConsumo>"
      "<gConsumo><vIBS>0.30</vIBS><vCBS>0.40</vCBS></gConsumo>"
      "</detEvento></infEvento></evento>";
  TRetEventoNFe r;
  ASSERT_TRUE(LerRetEnvEvento(r, xml)) << r.MsgErro;
  const TgConsumoCollection& g = r.InfEvento.detEvento.gConsumo;
  ASSERT_EQ(g.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Items(i).nItem, i + 1);
  EXPECT_DOUBLE_EQ(g.Items(0).vCBS, 2.25);
  EXPECT_DOUBLE_EQ(g.Items(0).gControleEstoque.qConsumo, 3.125);
  EXPECT_EQ(g.Items(0).gControleEstoque.uConsumo, "UN");
  EXPECT_EQ(g.Items(0).DFeReferenciado.nItem, 4);
  EXPECT_EQ(g.Items(1).DFeReferenciado.chaveAcesso, "");
  EXPECT_EQ(r.InfEvento.cOrgao(), 92);
}

TEST(EventoNFeRetorno, FalhasDeLeitura) {
  struct Caso {
    const char* nome;
    std::string xml;
    std::string idLido;  // what was read before the failure
  } const casos[] = {
      {"empty", "", ""},
      {"not XML", "<retEnvEvento><cStat>128</retEnvEvento>", ""},
      {"processed event without evento",
       "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"/>", ""},
      {"event without tpAmb",
       "<evento><infEvento Id=\"ID1\"><cOrgao>35</cOrgao></infEvento></evento>", "ID1"},
      {"unknown environment",
       "<evento><infEvento Id=\"ID2\"><cOrgao>35</cOrgao><tpAmb>3</tpAmb></infEvento></evento>",
       "ID2"},
      {"unknown tpNF",
       "<evento><infEvento Id=\"ID3\"><tpAmb>1</tpAmb><tpEvento>110140</tpEvento><detEvento>"
       "<tpNF>7</tpNF></detEvento></infEvento></evento>",
       "ID3"},
      {"answer without tpAmb",
       "<retEnvEvento><cStat>128</cStat><retEvento><infEvento><cStat>135</cStat></infEvento>"
       "</retEvento></retEnvEvento>",
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetEventoNFe r;
    EXPECT_FALSE(LerRetEnvEvento(r, c.xml));
    EXPECT_NE(r.MsgErro, "");
    EXPECT_EQ(r.InfEvento.id, c.idLido);
  }
  // The answer is appended before its fields are read.
  TRetEventoNFe r;
  EXPECT_FALSE(LerRetEnvEvento(r, casos[6].xml));
  EXPECT_EQ(r.cStat, 128);
  EXPECT_EQ(r.retEvento.Count(), 1);
}

TEST(EventoNFeRetorno, OutrasRaizes) {
  TRetEventoNFe r;
  EXPECT_TRUE(LerRetEnvEvento(r, "<retConsSitNFe><cStat>100</cStat></retConsSitNFe>"));
  EXPECT_EQ(r.cStat, 0);
  EXPECT_EQ(r.signature.URI, "");

  // The protocol query's wrapper: the first processed event inside it.
  std::string proc = Fixture("procEventoNFe-cce.xml");
  proc = proc.substr(proc.find("<procEventoNFe"));
  TRetEventoNFe w;
  ASSERT_TRUE(LerRetEnvEvento(w, "<NFeDFe><procNFe/>" + proc + std::string(kCancelamentoProcessado) +
                         "</NFeDFe>"))
      << w.MsgErro;
  EXPECT_EQ(w.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(w.retEvento.Count(), 1);
  TRetEventoNFe vazio;
  EXPECT_FALSE(LerRetEnvEvento(vazio, "<NFeDFe><procNFe/></NFeDFe>"));
}

TEST(EventoNFeRetorno, NomeDoArquivoDoEventoProcessado) {
  struct Caso {
    std::string id, esperado;
  } const casos[] = {
      {std::string("ID110111") + kChaveRetEnvEvento + "01",
       std::string("110111") + kChaveRetEnvEvento + "01-procEventoNFe.xml"},
      {"ID11/../22", "1122-procEventoNFe.xml"},
  };
  for (const Caso& c : casos) EXPECT_EQ(NomeArquivoProcEventoNFe(c.id), c.esperado);
  EXPECT_THROW(NomeArquivoProcEventoNFe("ID../x"), EventoException);
}

TEST(EventoNFeRetorno, ProcessadoRecusaPartesAusentes) {
  TRetInfEvento ret;
  ret.XML = "<infEvento><cStat>135</cStat></infEvento>";
  const std::string proc = kCancelamentoProcessado;
  const size_t inicio = proc.find("<evento");
  const std::string evento = proc.substr(inicio, proc.find("</procEventoNFe>") - inicio);
  EXPECT_THROW(GerarProcEventoNFe(evento, ret, "1.00"), EventoException);
  EXPECT_THROW(GerarProcEventoNFe("<evento", ret, "1.00"), EventoException);
  const std::string assinado = evento.substr(0, evento.size() - 9) +
                               "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></evento>";
  EXPECT_NO_THROW(GerarProcEventoNFe(assinado, ret, "1.00"));
  ret.XML = "<retEvento/>";
  EXPECT_THROW(GerarProcEventoNFe(assinado, ret, "1.00"), EventoException);
}

}  // namespace

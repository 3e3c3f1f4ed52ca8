// Simple on the local peer (no client certificate asked for): the Nota documents in their
// synchronous lot with the login after them, the queries and the cancellation with the login
// and their values escaped, the password blanked in saved copies, the sRetorno texts read as
// errors and the returned notes loaded and saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/simple_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

struct TCenarioSimple : TCenarioSoap {
  TCenarioSimple()
      : TCenarioSoap("Simple", "1.00", "", "", qvtest::TPeerTls::OptionalClientCert) {}
};

std::string RespostaSimple(const std::string& operacao, const std::string& corpo) {
  return Envelope("<" + operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
                  "Result>" + corpo + "</" + operacao + "Result></" + operacao + "Response>");
}

// One item of 1000.00 at 5 %.
TNFSe NotaSimple() {
  TNFSe n = NotaRps();
  n.TipoTributacaoRPS = ttTribnoMun;
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
  it.ItemListaServico = "14.01";
  it.CodigoCnae = "331471000";
  it.Descricao = "Manutencao";
  it.ValorUnitario = 1000;
  it.Quantidade = 1;
  it.Aliquota = 5;
  it.ValorISS = 50;
  it.ValorTotal = 1000;
  return n;
}

std::string NotaRetornada(const std::string& numero, const std::string& retorno) {
  return "<Nota><sRetorno>" + retorno + "</sRetorno><sContribuinte>11222333000181"
         "</sContribuinte><iRecibo>15</iRecibo><dDataRecibo>2024-03-14</dDataRecibo><iNota>" +
         numero + "</iNota><sSerie>A</sSerie><dDataEmissao>2024-03-14</dDataEmissao>"
         "<sCodigoVerificador>CV" + numero + "</sCodigoVerificador><sSituacao>C</sSituacao>"
         "<nValorTotal>1000.00</nValorTotal><tTomador><sCPFTomador>34028316000103</sCPFTomador>"
         "</tTomador><tItens><Itens><iServico>1401</iServico><nValorServico>0.00</nValorServico>"
         "<nValorTotal>100.00</nValorTotal></Itens></tItens><sObservacao1>Parte 1 </sObservacao1>"
         "<sObservacao2>parte 2</sObservacao2></Nota>";
}

TEST(Simple, CriadoPelaLinhaDoMunicipio) {
  TCenarioSimple c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSimple));
}

// The observation pieces: none, 250, 1,000 and 1,200 characters (the excess is not sent and
// says so); accented characters are never split.
TEST(Simple, PedacosDaObservacao) {
  struct Caso {
    std::string texto;
    int elementos;
    bool alerta;
  };
  const Caso casos[] = {
      {"", 1, false},
      {std::string(250, 'x'), 3, false},
      {std::string(1000, 'y'), 10, false},
      {std::string(1200, 'z'), 10, true},
      {std::string(150, 'a') + "é" + std::string(49, 'b'), 2, false},
  };
  TCenarioSimple c;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.texto.size());
    TNFSe n = NotaSimple();
    n.OutrasInformacoes = k.texto;
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    EXPECT_EQ(XPath(xml, "count(/Nota/*[starts-with(local-name(),\"sObservacao\")])"),
              std::to_string(k.elementos));
    EXPECT_EQ(alertas.find("Máximo 1000") != std::string::npos, k.alerta) << alertas;
  }
  TNFSe n = NotaSimple();
  n.OutrasInformacoes = std::string(250, 'x');
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "string-length(/Nota/sObservacao3)"), "50");
  n.OutrasInformacoes = std::string(99, 'a') + "é" + "c";
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "string(/Nota/sObservacao2)"), "c");
}

// iLinhas of two digits, the item's sequence, a national taker without sTipoTomador, zero
// withholdings written; 100 items carry the alert, 99 none.
TEST(Simple, ItensETomador) {
  TCenarioSimple c;
  TNFSe n = NotaSimple();
  n.Servico.Valores.ValorPis = 0;
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "string(/Nota/iLinhas)"), "01");
  EXPECT_EQ(XPath(xml, "string(/Nota/tItens/Itens/iSequencia)"), "1");
  EXPECT_EQ(XPath(xml, "string(/Nota/tItens/Itens/iServico)"), "1401");
  EXPECT_EQ(XPath(xml, "string(/Nota/nPisPasep)"), "0.00");
  EXPECT_EQ(XPath(xml, "string(/Nota/sTributacao)"), "N");
  EXPECT_EQ(XPath(xml, "count(/Nota/tTomador/sTipoTomador)"), "0");
  n.Tomador.TomadorExterior = snSim;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "string(/Nota/tTomador/sTipoTomador)"), "E");

  for (const int quantos : {99, 100}) {
    SCOPED_TRACE(quantos);
    TNFSe m = NotaSimple();
    m.Servico.ItemServico.Clear();
    for (int i = 0; i < quantos; ++i) m.Servico.ItemServico.New().ValorUnitario = 1;
    c.t.nfse.Provider()->GerarXml(m, xml, alertas);
    EXPECT_EQ(XPath(xml, "count(/Nota/tItens/Itens)"), std::to_string(quantos));
    EXPECT_EQ(alertas.find("Máximo 99") != std::string::npos, quantos > 99) << alertas;
  }
}

// The lot in tNota with the login after it, empty action; "Atualizado OK" is no error; the
// password is blanked in every saved copy.
TEST(Simple, EmissaoNoPeerESenhaOculta) {
  TCenarioSimple c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "login&<1>";
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSimple();
  c.peer.Responder(RespostaSimple("LeRPSeGravaNota",
                                  "<Nota><sRetorno>Atualizado OK</sRetorno></Nota>"));
  c.t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("simple-lerpsegravanota.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("</Nota></tNota><tem:iCMC>1234567</tem:iCMC><tem:sLogin>"
                        "login&amp;&lt;1&gt;</tem:sLogin><tem:sSenha>"),
            std::string::npos)
      << q.Body;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("sSenha") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << e.path() << " com a senha";
  }
  EXPECT_GT(salvos, 0);

  // Any other text, an empty one included, is an error without code.
  for (const char* texto : {"Contribuinte nao autorizado", ""}) {
    SCOPED_TRACE(texto);
    c.peer.Responder(RespostaSimple(
        "LeRPSeGravaNota", std::string("<Nota><sRetorno>") + texto + "</sRetorno></Nota>"));
    c.t.nfse.Emitir("2", meLoteSincrono, false);
    const TNFSeEmiteResponse& s = c.t.nfse.WebService().Emite;
    ASSERT_EQ(s.Erros.Count(), 1);
    EXPECT_EQ(s.Erros.Items(0).Codigo, "");
    EXPECT_EQ(s.Erros.Items(0).Descricao, texto);
    EXPECT_FALSE(s.Sucesso);
  }
}

// The three queries: refusals, the login before the message, two notes loaded and saved,
// none an X203; a range query through the query by number ends in ListarNotas.
TEST(Simple, Consultas) {
  TCenarioSimple c;
  c.t.nfse.ConsultarNFSePorRps("15", "", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSeporRps.Erros),
            std::vector<std::string>{"X136"});
  c.t.nfse.ConsultarNFSePorNumero("");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros), std::vector<std::string>{"X108"});
  TInfConsultaNFSe faixa;
  faixa.tpConsulta = tcPorFaixa;
  faixa.DataInicial = rtl::EncodeDate(2024, 3, 1);
  c.t.nfse.ConsultarNFSeGenerico(faixa);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros), std::vector<std::string>{"X116"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.peer.Responder(RespostaSimple("ConsultaNota", NotaRetornada("88", "Atualizado OK") +
                                                      NotaRetornada("89", "Atualizado OK")));
  c.t.nfse.ConsultarNFSePorNumero("88");
  const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  const TNFSe& n = c.Nota(0);
  EXPECT_EQ(n.Numero, "88");
  EXPECT_EQ(n.CodigoVerificacao, "CV88");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.Tomador.TomadorExterior, snNao);
  EXPECT_EQ(n.OutrasInformacoes, "Parte 1parte 2");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Quantidade, 0);
  EXPECT_EQ(c.Nota(1).Numero, "89");
  int salvas = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("notas")))
    salvas += e.is_regular_file();
  EXPECT_EQ(salvas, 2);
  qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("simple-consultanota.xml", q.Body, kGoldensProvedores);

  faixa.DataFinal = rtl::EncodeDate(2024, 3, 31);
  c.peer.Responder(RespostaSimple("ListarNotas", ""));
  c.t.nfse.ConsultarNFSeGenerico(faixa);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros), std::vector<std::string>{"X203"});
  q = c.peer.Ultimo();
  EXPECT_NE(q.Body.find("<tem:ListarNotas xmlns:tem=\"http://tempuri.org/\"><tem:iCMC>"),
            std::string::npos);
  EXPECT_NE(q.Body.find("<dDataInicial>2024-03-01</dDataInicial><dDataFinal>2024-03-31"
                        "</dDataFinal><sCPFCNPJ>11222333000181</sCPFCNPJ>"),
            std::string::npos)
      << q.Body;

  // The receipt date has no argument in the component's query by RPS: it is set on the
  // response and the provider's service run.
  c.peer.Responder(RespostaSimple("ConsultaNotaporRPS", NotaRetornada("90", "Atualizado OK")));
  TNFSeConsultaNFSeporRpsResponse& porRps = c.t.nfse.WebService().ConsultaNFSeporRps;
  porRps.Clear();
  porRps.NumeroRps = "15&1";
  porRps.InfConsultaNFSe.DataRecibo = rtl::EncodeDate(2024, 3, 14);
  c.t.nfse.Provider()->ConsultaNFSeporRps();
  ASSERT_EQ(porRps.Erros.Count(), 0) << ErrosDe(porRps);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Count(), 3);
  q = c.peer.Ultimo();
  EXPECT_NE(q.Body.find("</tem:sSenha><iRPS>15&amp;1</iRPS><sCPFCNPJ>11222333000181</sCPFCNPJ>"
                        "<dDataRecibo>2024-03-14</dDataRecibo></tem:ConsultaNotaporRPS>"),
            std::string::npos)
      << q.Body;
}

// The cancellation: refusals in order, the reason escaped, "Nota Cancelada" no error.
TEST(Simple, Cancelamento) {
  TCenarioSimple c;
  TInfCancelamento i;
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X108"});
  i.NumeroNFSe = "88";
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X112"});
  i.SerieNFSe = "A";
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X110"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  i.MotCancelamento = "Erro & <duplicidade>";
  c.peer.Responder({RespostaSimple("CancelarNota",
                                   "<CancelamentoNota><sRetornoCanc>Nota Cancelada"
                                   "</sRetornoCanc></CancelamentoNota>"),
                    RespostaSimple("CancelarNota",
                                   "<CancelamentoNota><sRetornoCanc>Nota inexistente"
                                   "</sRetornoCanc></CancelamentoNota>")});
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_NE(q.Body.find("<tem:CancelarNota xmlns:tem=\"http://tempuri.org/\"><tCancelamentoNota>"
                        "<CancelamentoNota><sRetornoCanc></sRetornoCanc><sContribuinteCanc>"
                        "11222333000181</sContribuinteCanc><iNotaCanc>88</iNotaCanc><sSerieCanc>"
                        "A</sSerieCanc><dDataCancelamento>" +
                            rtl::FormatDateTime("yyyy-mm-dd", rtl::Date()) +
                            "</dDataCancelamento><sMotivoCanc>Erro &amp; &lt;duplicidade&gt;"
                            "</sMotivoCanc></CancelamentoNota></tCancelamentoNota><tem:iCMC>"),
            std::string::npos)
      << q.Body;

  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& s = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(s.Erros.Count(), 1);
  EXPECT_EQ(s.Erros.Items(0).Descricao, "Nota inexistente");
}

// The tax-type letters both ways, case ignored; an unknown letter is ttTribnoMun, not found.
TEST(Simple, CodigosDeTributacao) {
  TCenarioSimple c;
  IRUViNFSeXProvider& p = *c.t.nfse.Provider();
  const std::pair<const char*, TTipoTributacaoRPS> tabela[] = {
      {"N", ttTribnoMun},   {"S", ttSimplesNacional}, {"I", ttTribnoMunIsento},
      {"R", ttRetidonoMun}, {"P", ttTribforaMun},     {"T", ttExpServicos}};
  for (const auto& [codigo, tipo] : tabela) {
    EXPECT_EQ(p.TipoTributacaoRPSToStr(tipo), codigo);
    bool ok = false;
    EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, rtl::LowerCase(codigo)), tipo);
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(p.TipoTributacaoRPSToStr(ttTribforaMunIsento), "");
  bool ok = true;
  EXPECT_EQ(p.StrToTipoTributacaoRPS(ok, "Z"), ttTribnoMun);
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace nfse::teste

// Governa on the local peer (no client certificate asked for): the tcLoteRps, query and
// cancellation documents escaped in their .NET operations, the access key blanked in the
// saved copies, the answers' flags read into errors and summaries, and the tcRps written and
// read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/governa_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kChaveGoverna = "chave&<secreta>";

struct TCenarioGoverna : TCenarioSoap {
  explicit TCenarioGoverna(const std::string& versao = "1.01",
                           const std::string& params = "VersaoArquivo:3|VersaoImpressao:1")
      : TCenarioSoap("Governa", versao, "", params, qvtest::TPeerTls::OptionalClientCert) {
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.InscMun = "12.345-6";
    e.WSChaveAcesso = kChaveGoverna;
  }
};

std::string RespostaGoverna(const std::string& operacao, const std::string& doc) {
  return Envelope("<" + operacao + "Response xmlns=\"http://tempuri.org/\"><" + operacao +
                  "Result>" + EscaparValorXml(doc) + "</" + operacao + "Result></" + operacao +
                  "Response>");
}

// A note with a receipt regime and two items.
TNFSe NotaGoverna() {
  TNFSe n = NotaRps();
  n.RegRec = regMovimento;
  n.FrmRec = frmRetidoNaFonte;
  n.DataEmissao = rtl::EncodeDate(2024, 1, 31);
  n.Competencia = rtl::EncodeDate(2024, 1, 1);
  n.Servico.CodigoTributacaoMunicipio = "140100";
  n.Servico.Valores.Aliquota = 2;
  n.Servico.Valores.DescontoIncondicionado = 10;
  n.Servico.Valores.ValorRepasse = 1234.5;
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  for (const double valor : {100.0, 50.0}) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = "Item " + std::to_string(static_cast<int>(valor));
    it.ValorUnitario = valor;
    it.Quantidade = 1;
  }
  return n;
}

TEST(Governa, CriadoPelaLinhaDoMunicipio) {
  TCenarioGoverna c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderGoverna));
}

// The competence and date elements of each version and of a note without regime.
TEST(Governa, BlocoDoRegimePorVersao) {
  struct Caso {
    const char* versao;
    TRegRec regime;
    const char* trecho;
    std::vector<const char*> ausentes;
  };
  const Caso casos[] = {
      {"1.01", regMovimento,
       "<tsRegRec>00</tsRegRec><tsFrmRec>01</tsFrmRec><tsMesCmp>01</tsMesCmp><tsAnoCmp>2024"
       "</tsAnoCmp><tsDatEmsRps>20240131</tsDatEmsRps><tsVlrRep>1234,50</tsVlrRep>",
       {"<tsFrmTrb", "<tsTipRec", "<tsAnoCpt"}},
      {"1.00", regMovimento,
       "<tsFrmRec>01</tsFrmRec><tsDatEmsRps>20240131</tsDatEmsRps><tsAnoCpt>2024</tsAnoCpt>"
       "<tsMesCpt>1</tsMesCpt><tsVlrRep>",
       {"<tsMesCmp", "<tsFrmTrb"}},
      {"1.01", regNenhum, "<tsPerAlq>2,00</tsPerAlq><tsFrmTrb>11</tsFrmTrb><tsTipRec>",
       {"<tsRegRec", "<tsFrmRec", "<tsMesCmp", "<tsDatEmsRps", "<tsEstServ", "<tsMunSvc",
        "<tsDesOtrRtn"}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.versao) + " " + RegRecToStr(k.regime));
    TCenarioGoverna c(k.versao);
    TNFSe n = NotaGoverna();
    n.RegRec = k.regime;
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    EXPECT_NE(xml.find(k.trecho), std::string::npos) << xml;
    for (const char* a : k.ausentes) EXPECT_EQ(xml.find(a), std::string::npos) << a;
  }
}

// 21 items are all written with one alert; 20 give none.
TEST(Governa, LimiteDeItens) {
  TCenarioGoverna c;
  for (const int quantos : {20, 21}) {
    SCOPED_TRACE(quantos);
    TNFSe n = NotaGoverna();
    n.Servico.ItemServico.Clear();
    for (int i = 0; i < quantos; ++i) n.Servico.ItemServico.New().ValorUnitario = 1;
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_EQ(XPath(xml, "count(//*[local-name()=\"tcItemRps\"])"), std::to_string(quantos));
    EXPECT_EQ(alertas.find("#54") != std::string::npos, quantos > 20) << alertas;
  }
}

// Two items of 100 and 50, aliquot 2, discount 10: services 150, base 140, ISS 2.80,
// retained for tsFrmRec "01".
TEST(Governa, RpsLidoComOsValoresDosItens) {
  TCenarioGoverna c;
  std::string xml, alertas;
  TNFSe n = NotaGoverna();
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  const TValores& v = lida.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 150);
  EXPECT_DOUBLE_EQ(v.BaseCalculo, 140);
  EXPECT_NEAR(v.ValorIss, 2.80, 1e-9);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_NEAR(v.ValorIssRetido, 2.80, 1e-9);
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(1).Quantidade, 1);
  EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2024, 1, 31));
  EXPECT_EQ(lida.RegRec, regMovimento);
  // Written again, every leaf the layout reads back is the same.
  lida.Competencia = n.Competencia;
  lida.Tomador.Contato.Telefone = n.Tomador.Contato.Telefone;
  std::string devolta;
  c.t.nfse.Provider()->GerarXml(lida, devolta, alertas);
  EXPECT_EQ(Folhas(devolta), Folhas(xml));
}

// The lot: header with the registration's digits, the escaped key, tcRps without the
// writer's namespace, escaped ("&" first) in tem:pArquivoXML; the key blanked when saved.
TEST(Governa, LoteEnviadoEChaveOcultaNasCopias) {
  TCenarioGoverna c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.NotasFiscais().New().NFSe() = NotaGoverna();
  c.peer.Responder(RespostaGoverna(
      "RecepcionarLoteRps",
      "<tcRetornoLoteRps><tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt></tcValidaLoteRps><tcRetRps>"
      "<tcInfRetRps><tsFlgRet>V</tsFlgRet><tsDesOco>Processado</tsDesOco><tsNumRps>15"
      "</tsNumRps><tsNumNot>88</tsNumNot><tsCodVer>CV8</tsCodVer></tcInfRetRps></tcRetRps>"
      "</tcRetornoLoteRps>"));
  c.t.nfse.Emitir("3", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  ASSERT_EQ(r.Resumos.Count(), 1);
  EXPECT_EQ(r.Resumos.Items(0).NumeroNota, "88");
  EXPECT_EQ(r.NumeroNota, "88");
  EXPECT_EQ(r.CodigoVerificacao, "CV8");

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://tempuri.org/RecepcionarLoteRps");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("governa-recepcionarloterps.xml", q.Body, kGoldensProvedores);
  const std::string lote = PayloadEscapado(q.Body, "tem:pArquivoXML");
  EXPECT_TRUE(XmlBemFormado(lote).ok) << lote;
  EXPECT_EQ(lote.rfind("<tcLoteRps><tsCodCadBic>123456</tsCodCadBic><tsVrsArq>3</tsVrsArq>"
                       "<tsChvAcs>chave&amp;&lt;secreta&gt;</tsChvAcs><tcRps><tcInfRps>",
                       0),
            0u)
      << lote;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("tsChvAcs") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find("secreta"), std::string::npos) << e.path() << " sem máscara";
  }
  EXPECT_GT(salvos, 0);
}

// The flags of an answer: a tcValidaLoteRps flagged other than "V" is an error, and so is a
// tcInfRetRps (its text the element's own when tsDesOco is empty); Sucesso follows them.
TEST(Governa, FlagsDaResposta) {
  struct Caso {
    const char* corpo;
    std::vector<std::string> codigos;
    int resumos;
  };
  const Caso casos[] = {
      {"<tcValidaLoteRps><tsFlgEtt>E1</tsFlgEtt><tsDesOco>Chave invalida</tsDesOco>"
       "</tcValidaLoteRps>",
       {"E1"}, 0},
      {"<tcRetRps><tcInfRetRps><tsFlgRet>E9</tsFlgRet><tsNumRps>15</tsNumRps></tcInfRetRps>"
       "</tcRetRps>",
       {"E9"}, 1},
      {"<tcRetRps/>", {"X203"}, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.corpo);
    TCenarioGoverna c;
    c.t.nfse.NotasFiscais().New().NFSe() = NotaGoverna();
    c.peer.Responder(RespostaGoverna("RecepcionarLoteRps",
                                     std::string("<tcRetornoLoteRps>") + k.corpo +
                                         "</tcRetornoLoteRps>"));
    c.t.nfse.Emitir("3", meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(CodigosDe(r.Erros), k.codigos);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Resumos.Count(), k.resumos);
  }
  TCenarioGoverna c;
  c.t.nfse.NotasFiscais().New().NFSe() = NotaGoverna();
  c.peer.Responder(RespostaGoverna(
      "RecepcionarLoteRps", "<tcRetornoLoteRps><tcRetRps><tcInfRetRps><tsFlgRet>E9</tsFlgRet>"
                            "</tcInfRetRps></tcRetRps></tcRetornoLoteRps>"));
  c.t.nfse.Emitir("3", meLoteAssincrono, false);
  EXPECT_EQ(c.t.nfse.WebService().Emite.Erros.Items(0).Descricao, "E9");
}

// Refusals before anything is sent; the cancellation's reason is escaped; an item flagged
// other than "V" is an error, "V" gives the summary.
TEST(Governa, CancelamentoEConsulta) {
  TCenarioGoverna c("1.01", "");
  TInfCancelamento i;
  i.CodVerificacao = "CV";
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X108"});
  i.NumeroNFSe = "88";
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X110"});
  c.t.nfse.ConsultarNFSePorRps("15", "", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSeporRps.Erros),
            std::vector<std::string>{"X117"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  i.MotCancelamento = "Erro & <duplicidade>";
  c.peer.Responder(RespostaGoverna(
      "RecepcionarLoteNotasCanceladas",
      "<tcRetornoLoteCancelamento><tcRetNotCan><tcInfRetNotCan><tsNumNot>88</tsNumNot>"
      "<tsCodVer>CV</tsCodVer><tsFlgRet>N</tsFlgRet><tsDesOco>Nota ja cancelada</tsDesOco>"
      "</tcInfRetNotCan></tcRetNotCan></tcRetornoLoteCancelamento>"));
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"N"});
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Nota ja cancelada");
  EXPECT_FALSE(r.Sucesso);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://tempuri.org/RecepcionarLoteNotasCanceladas");
  const std::string doc = PayloadEscapado(q.Body, "tem:pArquivoXML");
  EXPECT_TRUE(XmlBemFormado(doc).ok) << doc;
  EXPECT_NE(doc.find("<tsVrsArq></tsVrsArq>"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<tsDesMotCan>Erro &amp; &lt;duplicidade&gt;</tsDesMotCan>"),
            std::string::npos)
      << doc;
  ConferirFixture("governa-cancelarnfse.xml", q.Body, kGoldensProvedores);

  c.peer.Responder(RespostaGoverna(
      "RecepcionarConsultaRPS",
      "<tcRetornoConsultaRPS><tcRetConsultaRPS><tcInfRetConsultaRPS><tsNumRps>15</tsNumRps>"
      "<tsNumNot>88</tsNumNot><tsCodVer>CV</tsCodVer><tsFlgRet>V</tsFlgRet></tcInfRetConsultaRPS>"
      "</tcRetConsultaRPS></tcRetornoConsultaRPS>"));
  c.t.nfse.ConsultarNFSePorRps("15", "", "", "CV");
  const TNFSeConsultaNFSeporRpsResponse& k = c.t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(k.Erros.Count(), 0) << ErrosDe(k);
  EXPECT_TRUE(k.Sucesso);
  EXPECT_EQ(k.NumeroNota, "88");
  EXPECT_NE(PayloadEscapado(c.peer.Ultimo().Body, "tem:pArquivoXML")
                .find("<tcInfConsultaRPS><tsNumRPS>15</tsNumRPS><tsCodVer>CV</tsCodVer>"),
            std::string::npos);
}

}  // namespace
}  // namespace nfse::teste

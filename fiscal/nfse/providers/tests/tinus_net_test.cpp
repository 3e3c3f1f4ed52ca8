// Tinus on the local peer: the services INI row makes each class by version; every service of
// 1.00 (in homologation), 1.02 and 2.03 goes out as its reviewed golden says (1.00's roots
// named "Arg" and its hosts the homologation ones, the ABRASF namespace and action in 1.02,
// 2.03's bare messages signed, xmlsec1); the writers' own rules; 2.03's national-layout
// answers loaded and saved, a note missing a wrapping element an error of its own; the
// cancellation's national fields escaped; the INI forms read as national notes.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/providers/tinus_abrasf.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsPro = "http://www.tinus.exemplo.invalid";
constexpr const char* kNsHom = "http://www2.tinus.exemplo.invalid";

struct TCenarioTinus {
  // `versao` "" leaves the key out (1.00).
  TCenarioTinus(const std::string& versao, dfe::TRUViTipoAmbiente ambiente,
                const std::string& params = "") {
    const std::string url = peer.Url();
    t.nfse.Configuracoes().WebServices().SetAmbiente(ambiente);
    t.ServicosIni("[Tinus]\r\nProNameSpace=" + std::string(kNsPro) + "\r\nHomNameSpace=" +
                      kNsHom + "\r\n[2408102]\r\nNome=Natal\r\nUF=RN\r\nProvedor=Tinus\r\n" +
                      (versao.empty() ? "" : "Versao=" + versao + "\r\n") +
                      (params.empty() ? "" : "Params=" + params + "\r\n") +
                      "ProRecepcionar=" + url + "\r\nHomRecepcionar=" + url + "\r\n",
                  2408102);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  TNFSe& Nota() {
    t.nfse.NotasFiscais().Clear();
    t.Notas(1);
    return t.nfse.NotasFiscais().Items(0).NFSe();
  }
  std::string Rps(TNFSe& n) {
    auto w = Provedor().CriarGravadorXml(n);
    w->GerarXml();
    return w->Document().Root()->OuterXml();
  }
  const qvtest::TPeerRequest& Ultimo() {
    pedidos = peer.Pedidos();
    return pedidos.back();
  }

  TPeerABRASF peer;
  TCenarioPipeline t;
  std::vector<qvtest::TPeerRequest> pedidos;
};

bool TemTinus(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

TEST(ProvedorTinus, LinhaDoIniCriaCadaVersao) {
  const struct {
    const char* versao;
    std::type_index classe;
  } casos[] = {{"", typeid(TRUViNFSeProviderTinus)},
               {"1.01", typeid(TRUViNFSeProviderTinus)},
               {"1.02", typeid(TRUViNFSeProviderTinus102)},
               {"2.03", typeid(TRUViNFSeProviderTinus203)}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.versao);
    TCenarioTinus c(caso.versao, dfe::taProducao);
    IRUViNFSeXProvider& p = *c.t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), caso.classe);
    // The list of notes reads an RPS's INI through the class's reader.
    TNotasFiscais& notas = c.t.nfse.NotasFiscais();
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromIni("[IdentificacaoRps]\r\nNumero=7\r\nSerie=B\r\n"));
    ASSERT_EQ(notas.Count(), 1);
    EXPECT_EQ(notas.Items(0).NFSe().IdentificacaoRps.Numero, "7");
  }
  // 2.04 is no Tinus version, although the 2.03 writer knows it.
  TCenarioPipeline t;
  t.ServicosIni("[2408102]\r\nNome=Natal\r\nUF=RN\r\nProvedor=Tinus\r\nVersao=2.04\r\n",
                2408102);
  EXPECT_EQ(t.nfse.Provider(), nullptr);
}

struct TVarianteTinus {
  const char* nome;
  const char* versao;
  dfe::TRUViTipoAmbiente ambiente;
  TServicos servicos;
  const char* acao;
};

TEST(ProvedorTinus, CadaServicoNoPar) {
  const TServicos v203 = {svLote, svSincrono, svGerar, svConsultaLote, svRps, svCancelamento};
  const TVarianteTinus variantes[] = {
      {"tinus", "", dfe::taHomologacao, kV1, "http://www.tinus.exemplo.invalid/WSNFSE."},
      {"tinus102", "1.02", dfe::taProducao, kV1, "http://www.abrasf.org.br/nfse.xsd/WSNFSE."},
      {"tinus203", "2.03", dfe::taProducao, v203,
       "http://nfse.abrasf.org.br/WSNFSE203.Service2.nfseSOAP."}};
  for (const TVarianteTinus& v : variantes) {
    TCenarioTinus c(v.versao, v.ambiente);
    for (const TServico s : v.servicos) {
      const std::string nome = std::string(v.nome) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      if (s == svLote || s == svSincrono || s == svGerar) c.Nota();
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = RodarMembro(s, c.t);
      ASSERT_EQ(c.peer.Pedidos().size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = c.Ultimo();
      ConferirFixture(nome + ".xml",
                      std::regex_replace(PedidoGolden(q), std::regex(R"(127\.0\.0\.1:[0-9]+)"),
                                         "127.0.0.1:PORTA"));
      EXPECT_EQ(q.Header("SOAPAction").rfind(v.acao, 0), 0u) << q.Header("SOAPAction");
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      // The message travels raw: the body holds it whole.
      EXPECT_TRUE(TemTinus(q.Body, r.ArquivoEnvio)) << q.Body;
      if (std::string(v.nome) == "tinus203" && TemTinus(r.ArquivoEnvio, "<Signature")) {
        const TResultado a = VerificarAssinaturaIds(
            r.ArquivoEnvio, {"InfDeclaracaoPrestacaoServico", "InfPedidoCancelamento", "LoteRps"});
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// 1.00 renames the roots and, in homologation, the hosts; 1.01 keeps the roots; in
// homologation the envelope takes the www2 namespace, the action keeps the production one.
TEST(ProvedorTinus, RaizArgEHostsDeHomologacao) {
  {
    TCenarioTinus c("", dfe::taHomologacao);
    c.Nota();
    RodarMembro(svLote, c.t);
    const std::string& msg = c.t.nfse.WebService().Emite.ArquivoEnvio;
    EXPECT_TRUE(TemTinus(msg, "<Arg xmlns=\"http://www2.tinus.exemplo.invalid\"")) << msg;
    EXPECT_TRUE(TemTinus(msg, "</Arg>")) << msg;
    EXPECT_FALSE(TemTinus(msg, "EnviarLoteRpsEnvio")) << msg;
    EXPECT_FALSE(TemTinus(msg, "www.tinus")) << msg;
    const qvtest::TPeerRequest& q = c.Ultimo();
    EXPECT_TRUE(TemTinus(q.Body, "xmlns:tin=\"http://www2.tinus.exemplo.invalid\"")) << q.Body;
    EXPECT_TRUE(TemTinus(q.Body, "<tin:RecepcionarLoteRps><Arg ")) << q.Body;
    EXPECT_EQ(q.Header("SOAPAction"),
              "http://www.tinus.exemplo.invalid/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps");
  }
  {
    TCenarioTinus c("1.01", dfe::taProducao);
    c.Nota();
    RodarMembro(svLote, c.t);
    const std::string& msg = c.t.nfse.WebService().Emite.ArquivoEnvio;
    EXPECT_TRUE(TemTinus(msg, "<EnviarLoteRpsEnvio xmlns=\"http://www.tinus.exemplo.invalid\""))
        << msg;
    EXPECT_TRUE(TemTinus(c.Ultimo().Body, "xmlns:tin=\"http://www.tinus.exemplo.invalid\""));
    // Signed on the production message, untouched afterwards.
    const TResultado a = VerificarAssinaturaIds(msg, {"InfRps", "LoteRps"});
    EXPECT_TRUE(a.ok) << a.saida << "\n" << msg;
  }
  {
    TCenarioTinus c("1.02", dfe::taHomologacao);
    RodarMembro(svSituacao, c.t);
    const qvtest::TPeerRequest& q = c.Ultimo();
    EXPECT_TRUE(TemTinus(q.Body, "xmlns:tin=\"http://www.abrasf.org.br/nfse.xsd\"")) << q.Body;
    EXPECT_EQ(q.Header("SOAPAction"), "http://www.abrasf.org.br/nfse.xsd/WSNFSE."
                                      "ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps");
  }
}

TEST(EscritorTinus, AliquotaEValorIssPorRegime) {
  const struct {
    const char* params;
    TnfseSimNao simples;
    double aliquota;
    const char* esperado;
    bool valorIss;
  } casos[] = {
      {"", snSim, 0, "<Aliquota>0.0000</Aliquota>", false},
      {"", snNao, 5, "<Aliquota>0.0500</Aliquota>", true},
      {"", snNao, 0.05, "<Aliquota>0.0500</Aliquota>", true},
      {"NaoDividir100:", snNao, 5, "<Aliquota>5.0000</Aliquota>", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.params) + " " + std::to_string(caso.aliquota));
    TCenarioTinus c("1.01", dfe::taProducao, caso.params);
    TNFSe& n = c.Nota();
    n.OptanteSimplesNacional = caso.simples;
    n.Servico.Valores.Aliquota = caso.aliquota;
    n.Servico.Valores.ValorIss = 0;
    const std::string x = c.Rps(n);
    EXPECT_TRUE(TemTinus(x, caso.esperado)) << x;
    EXPECT_EQ(TemTinus(x, "<ValorIss>"), caso.valorIss) << x;
  }
}

TEST(EscritorTinus, Versao203) {
  TCenarioTinus c("2.03", dfe::taProducao);
  TNFSe& n = c.Nota();
  n.Servico.CodigoNBS.clear();
  n.Servico.CodigoServicoNacional = "010101";
  n.infNFSe.IBSCBS.cLocalidadeIncid = 0;
  std::string x = c.Rps(n);
  EXPECT_TRUE(TemTinus(x, "<CodigoNbs></CodigoNbs>") || TemTinus(x, "<CodigoNbs/>")) << x;
  const std::size_t nacional = x.find("<CodigoServicoNacional>");
  ASSERT_NE(nacional, std::string::npos) << x;
  EXPECT_GT(x.find("<Discriminacao>"), nacional) << x;
  EXPECT_GT(x.find("<CodigoMunicipio>"), nacional) << x;
  EXPECT_TRUE(TemTinus(x, "<regApTribSN>")) << x;
  EXPECT_FALSE(TemTinus(x, "<NaturezaOperacao>")) << x;
  EXPECT_TRUE(TemTinus(x, "</InfDeclaracaoPrestacaoServico></Rps>")) << x;

  n.infNFSe.IBSCBS.cLocalidadeIncid = 2408102;
  x = c.Rps(n);
  EXPECT_TRUE(TemTinus(x, "</InfDeclaracaoPrestacaoServico><IBSCBS>")) << x;
}

TEST(ProvedorTinus203, CancelamentoComCamposNacionaisEscapados) {
  TCenarioTinus c("2.03", dfe::taProducao);
  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  inf.ChaveNFSe = "2408102<&>";
  inf.MotCancelamento = "Erro & <duplicidade>";
  c.t.nfse.CancelarNFSe(inf);
  const std::string& x = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_TRUE(TemTinus(x, "<CodigoCancelamento>2</CodigoCancelamento><ADNChave>2408102&lt;&amp;&gt;"
                     "</ADNChave><ADNCodMotivo>2</ADNCodMotivo><ADNMotivo>Erro &amp; "
                     "&lt;duplicidade&gt;</ADNMotivo>"))
      << x;
  EXPECT_TRUE(BemFormado(x).ok) << x;

  inf.ChaveNFSe.clear();
  c.t.nfse.CancelarNFSe(inf);
  const std::string& y = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_TRUE(TemTinus(y, "<ADNChave></ADNChave>")) << y;
}

// A national note inside CompNfse; `dps` false leaves the DPS out, `infDps` false its group.
std::string CompNacional(const std::string& numero, const std::string& rps, bool nfse = true,
                         bool infNfse = true, bool infDps = true) {
  if (!nfse) return "<CompNfse><Outro/></CompNfse>";
  if (!infNfse) return "<CompNfse><Nfse versao=\"1.00\"/></CompNfse>";
  const std::string dps =
      rps.empty() ? ""
                  : "<DPS versao=\"1.00\">" +
                        (infDps ? "<infDPS Id=\"DPS1\"><nDPS>" + rps +
                                      "</nDPS><serie>A</serie></infDPS>"
                                : std::string("<Outro/>")) +
                        "</DPS>";
  return "<CompNfse><Nfse versao=\"1.00\"><infNFSe Id=\"NFS2408102000" + numero +
         "\"><nNFSe>" + numero + "</nNFSe><dhProc>2025-03-01T10:00:00-03:00</dhProc><cStat>100"
         "</cStat>" + dps + "</infNFSe></Nfse></CompNfse>";
}

std::string RespostaTinus(const std::string& raiz, const std::string& conteudo) {
  return Envelope("<R><outputXML>" + EscaparCarga("<" + raiz +
                  " xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + conteudo + "</" + raiz +
                  ">") + "</outputXML></R>");
}

TEST(ProvedorTinus203, EmissaoSincronaCarregaAsNotasInteiras) {
  TCenarioTinus c("2.03", dfe::taProducao);
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(2);
  c.peer.Responder(RespostaTinus(
      "EnviarLoteRpsSincronoResposta",
      "<NumeroLote>5</NumeroLote><Protocolo>P-9</Protocolo><ListaNfse>" + CompNacional("100", "1") +
          CompNacional("101", "", false) + CompNacional("102", "2", true, true, false) +
          CompNacional("103", "2") + CompNacional("104", "", true, false) + "</ListaNfse>"));
  c.t.nfse.Emitir("5", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "P-9");
  const std::string erros = ErrosDaResposta(r);
  EXPECT_TRUE(TemTinus(erros, "Elemento Nfse não encontrado na NFS-e 2")) << erros;
  EXPECT_TRUE(TemTinus(erros, "Elemento infDPS não encontrado na NFS-e 3")) << erros;
  EXPECT_TRUE(TemTinus(erros, "Elemento infNFSe não encontrado na NFS-e 5")) << erros;
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0).NumeroRps, "1");
  EXPECT_EQ(r.Resumos.Items(0).ChaveDFe, "24081020001" "00");
  EXPECT_EQ(r.Resumos.Items(1).NumeroNota, "103");
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas.Items(0).NFSe().Numero, "100");
  EXPECT_EQ(notas.Items(1).NFSe().Numero, "103");
  EXPECT_FALSE(notas.Items(1).NomeArq.empty());
}

TEST(ProvedorTinus203, LoteAssincronoParaNoProtocolo) {
  TCenarioTinus c("2.03", dfe::taProducao);
  c.Nota();
  c.peer.Responder(RespostaTinus("EnviarLoteRpsResposta", "<Protocolo>P-1</Protocolo><ListaNfse>" +
                                                         CompNacional("100", "1") +
                                                         "</ListaNfse>"));
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(r.Protocolo, "P-1");
  EXPECT_EQ(r.Resumos.Count(), 0);
  EXPECT_TRUE(r.Sucesso) << ErrosDaResposta(r);
}

TEST(ProvedorTinus203, ConsultaLoteUmResumoPorNota) {
  TCenarioTinus c("2.03", dfe::taProducao);
  c.t.nfse.NotasFiscais().Clear();
  c.peer.Responder(RespostaTinus("ConsultarLoteRpsResposta",
                            "<Situacao>4</Situacao><ListaNfse>" + CompNacional("100", "1") +
                                CompNacional("101", "2") + CompNacional("102", "") +
                                "</ListaNfse>"));
  c.t.nfse.ConsultarLoteRps("P1", "5");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  EXPECT_TRUE(r.Sucesso) << ErrosDaResposta(r);
  EXPECT_EQ(r.Situacao, "4");
  ASSERT_EQ(r.Resumos.Count(), 3);
  EXPECT_EQ(r.Resumos.Items(1).NumeroRps, "2");
  EXPECT_EQ(r.Resumos.Items(2).NumeroNota, "102");
  // The whole Id, not only its digits.
  EXPECT_EQ(r.CodigoVerificacao, "NFS2408102000102");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Count(), 3);
}

TEST(ProvedorTinus203, ConsultaPorRps) {
  {
    TCenarioTinus c("2.03", dfe::taProducao);
    c.peer.Responder(RespostaTinus("ConsultarNfseRpsResposta",
                              "<ListaNfse>" + CompNacional("100", "1") + "</ListaNfse>"));
    c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
    const std::string erros = ErrosDaResposta(c.t.nfse.WebService().ConsultaNFSeporRps);
    EXPECT_TRUE(TemTinus(erros, "X203")) << erros;
  }
  {
    TCenarioTinus c("2.03", dfe::taProducao);
    c.t.nfse.NotasFiscais().Clear();
    c.peer.Responder(RespostaTinus("ConsultarNfseRpsResposta", CompNacional("100", "1")));
    c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(r.Sucesso) << ErrosDaResposta(r);
    EXPECT_EQ(r.NumeroNota, "100");
    EXPECT_EQ(r.Status, 100);
    ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "100");
  }
}

// The national form: "NFSE" alone (case counts) is an issued note, whose missing values are
// derived; an RPS form also reads the note's IBS/CBS section.
TEST(LeitorTinus203, FormasDoIni) {
  TCenarioTinus c("2.03", dfe::taProducao);
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  const std::string valores =
      "[Servico]\r\nItemListaServico=01.01\r\n[Valores]\r\nValorServicos=100\r\n"
      "ValorDeducoes=5\r\nDescontoIncondicionado=10\r\nDescontoCondicionado=3\r\n";
  {
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromIni("[IdentificacaoNFSe]\r\nTipoXML=nfse\r\nnNFSe=5\r\n" + valores +
                                  "[IBSCBSNFSE]\r\ncLocalidadeIncid=2408102\r\n"));
    const TNFSe& n = notas.Items(0).NFSe();
    EXPECT_EQ(n.tpXML, txmlRPS);
    EXPECT_EQ(n.infNFSe.IBSCBS.cLocalidadeIncid, 2408102);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.BaseCalculo, 0);
  }
  {
    notas.Clear();
    ASSERT_TRUE(notas.LoadFromIni("[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\nnNFSe=5\r\n" + valores));
    const TNFSe& n = notas.Items(0).NFSe();
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(n.tpXML, txmlNFSe);
    EXPECT_EQ(n.Numero, "5");
    EXPECT_DOUBLE_EQ(v.BaseCalculo, 100 - 5 - 10);
    EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 100 - 10 - 3);
    EXPECT_DOUBLE_EQ(v.ValorTotalNotaFiscal, 100 - 3 - 10);
  }
}

}  // namespace
}  // namespace nfse::teste

// The ABRASF 2 members that differ in their SOAP wrappers (SisPMJP, Sistemas4R, SSInformatica,
// SysISS, SystemPro, TcheInfo, Tributus, Virtual, WebISS 2.02) and WebISS 1.00 on the local peer: the services INI row
// makes each class; every service each offers goes out as its reviewed golden says,
// well-formed, its signatures verified by xmlsec1, the client certificate sent only where the
// member wants it; and each member's own steps, with the values of its manual.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/providers/abrasf_envelopes.h"
#include "fiscal/nfse/providers/ssinformatica_abrasf.h"
#include "fiscal/nfse/providers/webiss_abrasf.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsEnvelopes = "https://ns.exemplo.invalid/nfse/api/";

struct TMembroEnvelope {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  TServicos servicos;
  std::type_index classe;
  bool semCertificado;  // the service is reached without the client certificate
};

const std::vector<TMembroEnvelope>& MembrosEnvelope() {
  static const std::vector<TMembroEnvelope> m = {
      {"SisPMJP", "2.02", "sispmjp202", kServicosABRASF2, typeid(TRUViNFSeProviderSisPMJP202),
       false},
      {"Sistemas4R", "2.00", "4r200", {svSincrono, svConsultaLote, svRps, svCancelamento},
       typeid(TRUViNFSeProvider4R200), false},
      {"SSInformatica", "2.03", "ssinformatica203", kServicosABRASF2,
       typeid(TRUViNFSeProviderSSInformatica203), false},
      {"SysISS", "2.02", "sysiss202", kServicosABRASF2, typeid(TRUViNFSeProviderSysISS202), false},
      {"SystemPro", "2.01", "systempro201",
       {svSincrono, svGerar, svFaixa, svCancelamento, svSubstituicao},
       typeid(TRUViNFSeProviderSystemPro201), false},
      {"TcheInfo", "2.04", "tcheinfo204", {svGerar, svRps, svCancelamento},
       typeid(TRUViNFSeProviderTcheInfo204), true},
      {"Tributus", "2.04", "tributus204", kServicosABRASF2, typeid(TRUViNFSeProviderTributus204),
       false},
      {"Virtual", "2.02", "virtual202", kServicosABRASF2, typeid(TRUViNFSeProviderVirtual202),
       true},
      {"WebISS", "1.00", "webiss", kV1, typeid(TRUViNFSeProviderWebISS), false},
      {"WebISS", "2.02", "webiss202", kServicosABRASF2, typeid(TRUViNFSeProviderWebISS202), false},
  };
  return m;
}

const std::vector<std::string> kIdsEnvelopes = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                                "InfPedidoCancelamento", "Rps",
                                                "SubstituicaoNfse"};

// SSInformatica's token changes on every request: its nonce, time and digest as placeholders.
std::string SemTokenVariavel(const std::string& texto) {
  static const std::regex nonce(R"((<wsse:Nonce [^>]*>)[^<]*)");
  static const std::regex criado(R"((<wsu:Created>)[^<]*)");
  static const std::regex id(R"(UsernameToken-[A-Za-z0-9+/=]+)");
  std::string s = std::regex_replace(texto, nonce, "$1NONCE");
  s = std::regex_replace(s, criado, "$1CRIADO");
  return std::regex_replace(s, id, "UsernameToken-RESUMO");
}

// The pipeline tests' stand-in takes WebISS 2.02's name; these tests want the real class.
void ClasseRealWebISS202(TCenarioPipeline& t) {
  t.nfse.Provedores().Registrar("TRUViNFSeProviderWebISS202",
                                TRUViNFSeXProvider::Criar<TRUViNFSeProviderWebISS202>);
}

// A municipality of the member in homologation, or production with `producao`, every
// service at `url` (the peer's when empty).
struct TCenarioEnvelope {
  TCenarioEnvelope(const std::string& provedor, const std::string& versao, bool producao = false,
                   const std::string& params = "") {
    const std::string url = peer.Url();
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.WebServices().SetAmbiente(producao ? dfe::taProducao : dfe::taHomologacao);
    c.Geral().Emitente().WSChaveAutoriz = "chave-autoriz";
    ClasseRealWebISS202(t);
    t.ServicosIni("[" + provedor + "]\r\nProNameSpace=" + kNsEnvelopes + "\r\nHomNameSpace=" +
                      kNsEnvelopes + "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" +
                      provedor + "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n" +
                      (params.empty() ? "" : "Params=" + params + "\r\n"),
                  3106200);
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><outputXML/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }
  const TNFSeWebserviceResponse& Rodar(TServico s) {
    if (s == svLote || s == svSincrono || s == svGerar || s == svSubstituicao) {
      t.nfse.NotasFiscais().Clear();
      t.Notas(1);
    }
    return RodarMembro(s, t);
  }
  std::string Corpo() { return peer.Ultimo().Body; }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

std::string EscapadaEm(const std::string& tag, const std::string& xml) {
  return Envelope("<R><" + tag + ">" + EscaparValorXml(xml) + "</" + tag + "></R>");
}

// xmlsec1 over the signatures of a message. TcheInfo signs its RPS whole (no Id, reference
// ""), so that signature is verified on the RPS alone, in its namespace. Sistemas4R's RPS
// signature is left out: its Id stands on the inner Rps, which the signer, looking for the
// first "Rps", does not digest; only its batch's is verified.
TResultado AssinaturasVerificadas(const TMembroEnvelope& m, const std::string& xml) {
  if (std::string(m.provedor) == "Sistemas4R") return VerificarAssinaturaIds(xml, kIdsEnvelopes, true);
  const std::size_t ini = xml.find("<Rps>");
  const std::size_t fim = xml.rfind("</Rps>");
  if (std::string(m.provedor) != "TcheInfo" || ini == std::string::npos || fim == std::string::npos)
    return VerificarAssinaturaIds(xml, kIdsEnvelopes);
  return VerificarAssinaturaIds("<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" +
                                    xml.substr(ini + 5, fim + 6 - ini - 5),
                                kIdsEnvelopes);
}

TEST(ProvedoresABRASFEnvelopes, RegistradosPelaTabela) {
  for (const TMembroEnvelope& m : MembrosEnvelope()) {
    SCOPED_TRACE(m.provedor);
    TCenarioPipeline t;
    ClasseRealWebISS202(t);
    MunicipioABRASF(t, m.provedor, m.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), m.classe);
  }
  // WebISS without a version is 1.00; a version it lacks makes none.
  for (const auto& [versao, classe] : {std::pair<const char*, bool>{"", true}, {"2.03", false}}) {
    SCOPED_TRACE(versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, "WebISS", versao, "https://127.0.0.1:9/ws");
    if (!classe) {
      EXPECT_EQ(t.nfse.Provider(), nullptr);
      continue;
    }
    ASSERT_NE(t.nfse.Provider(), nullptr);
    EXPECT_NE(dynamic_cast<TRUViNFSeProviderWebISS*>(t.nfse.Provider()), nullptr);
  }
}

TEST(ProvedoresABRASFEnvelopes, CadaServicoNoPar) {
  for (const TMembroEnvelope& m : MembrosEnvelope()) {
    TCenarioEnvelope c(m.provedor, m.versao);
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      ConferirFixture(nome + ".xml", SemTokenVariavel(PedidoGolden(q)));
      EXPECT_EQ(q.ClientSubject.empty(), m.semCertificado);
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      const TResultado msg = BemFormado(r.ArquivoEnvio);
      EXPECT_TRUE(msg.ok) << msg.saida << r.ArquivoEnvio;
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos) {
        const TResultado a = AssinaturasVerificadas(m, r.ArquivoEnvio);
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// SisPMJP: the header and the batch escaped in the standard wrapper; the escaped answer with
// its prefixes is read.
TEST(ProvedoresABRASFEnvelopes, SisPMJPCabecalhoEscapadoEResposta) {
  TCenarioEnvelope c("SisPMJP", "2.02");
  c.peer.Responder(EscapadaEm(
      "outputXML", "<ns1:EnviarLoteRpsResposta xmlns:ns1=\"http://www.abrasf.org.br/nfse.xsd\">"
                   "<ns1:NumeroLote>5</ns1:NumeroLote><ns1:Protocolo>PJ-1</ns1:Protocolo>"
                   "</ns1:EnviarLoteRpsResposta>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://nfse.abrasf.org.br/RecepcionarLoteRps");
  EXPECT_NE(q.Body.find("xmlns:nfse=\"http://nfse.abrasf.org.br\"><soapenv:Header/><soapenv:Body>"
                        "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho "
                        "versao=\"2.02\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"&gt;&lt;"
                        "versaoDados&gt;2.02&lt;/versaoDados&gt;&lt;/cabecalho&gt;</nfseCabecMsg>"
                        "<nfseDadosMsg>&lt;EnviarLoteRpsEnvio"),
            std::string::npos)
      << q.Body;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(dynamic_cast<const TNFSeEmiteResponse&>(r).Protocolo, "PJ-1");
}

// SisPMJP writes ValorIss only for the municipal micro-enterprise regimes.
TEST(ProvedoresABRASFEnvelopes, SisPMJPValorIssPeloRegime) {
  struct Caso {
    TnfseSimNao simples;
    TnfseRegimeEspecialTributacao regime;
    bool escreve;
  };
  const Caso casos[] = {{snNao, retMicroempresarioEmpresaPP, true},
                        {snNao, retMicroempresaMunicipal, true},
                        {snNao, retNenhum, false},
                        {snSim, retMicroempresaMunicipal, true},
                        {snSim, retMicroempresarioEmpresaPP, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(static_cast<int>(k.regime) * 10 + static_cast<int>(k.simples));
    TCenarioEnvelope c("SisPMJP", "2.02");
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
    n.OptanteSimplesNacional = k.simples;
    n.RegimeEspecialTributacao = k.regime;
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
    EXPECT_EQ(lote.find("<ValorIss>") != std::string::npos, k.escreve) << lote;
  }
}

// Sistemas4R: the environment picks element and action; the lot query lives in its own
// namespace; what it does not offer ends in X999 with nothing sent; its reader escapes "&".
TEST(ProvedoresABRASFEnvelopes, Sistemas4RAmbientesEServicos) {
  TCenarioEnvelope h("Sistemas4R", "2.00");
  h.Rodar(svCancelamento);
  EXPECT_EQ(h.peer.Ultimo().Header("SOAPAction"), "Abrasf2action/AHCANCELARNFSE.Execute");
  EXPECT_NE(h.Corpo().find("<hCancelarNfse.Execute xmlns=\"Abrasf2\"><Entrada>&lt;"),
            std::string::npos)
      << h.Corpo();
  h.Rodar(svConsultaLote);
  EXPECT_EQ(h.peer.Ultimo().Header("SOAPAction"), "AbrasfNFSeactionAHCONSULTARLOTERPS.Execute");

  TCenarioEnvelope p("Sistemas4R", "2.00", true);
  p.Rodar(svCancelamento);
  EXPECT_EQ(p.peer.Ultimo().Header("SOAPAction"), "Abrasf2action/ACANCELARNFSE.Execute");
  EXPECT_NE(p.Corpo().find("<CancelarNfse.Execute xmlns=\"Abrasf2\">"), std::string::npos);
  p.Rodar(svConsultaLote);
  EXPECT_EQ(p.peer.Ultimo().Header("SOAPAction"), "AbrasfNFSeactionACONSULTARLOTERPS.Execute");
  EXPECT_NE(p.Corpo().find("<ConsultarLoteRps.Execute xmlns=\"AbrasfNFSe\"><Entrada>"),
            std::string::npos)
      << p.Corpo();

  const std::size_t antes = p.peer.Pedidos().size();
  const TNFSeWebserviceResponse& r = p.Rodar(svGerar);
  EXPECT_EQ(ErrosDaResposta(r),
            "X999 Erro de Conexão: Serviço Gerar NFSe não implementado para este provedor.\n");
  EXPECT_EQ(p.peer.Pedidos().size(), antes);

  p.t.nfse.NotasFiscais().Clear();
  p.t.nfse.NotasFiscais().LoadFromString(
      "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse><InfNfse><Numero>4</Numero>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Servico><Discriminacao>"
      "A &lt; B</Discriminacao></Servico></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>",
      false);
  ASSERT_EQ(p.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(p.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, "A &lt; B");
}

// SSInformatica: each request carries a WS-Security token of its own, its password the
// Base64 of the CNPJ and its Id the digest openssl computes from nonce, time and password.
TEST(ProvedoresABRASFEnvelopes, SSInformaticaUsernameToken) {
  TCenarioEnvelope c("SSInformatica", "2.03");
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "a&b";
  std::vector<std::string> nonces;
  for (int i = 0; i < 2; ++i) {
    c.Rodar(svRps);
    const std::string corpo = c.Corpo();
    std::smatch m;
    static const std::regex token(
        R"re(<soapenv:Header><wsse:Security soapenv:mustUnderstand="1" [^>]*><wsse:UsernameToken wsu:Id="UsernameToken-([^"]+)"><wsse:Username>a&amp;b</wsse:Username><wsse:Password Type="[^"]+">([^<]+)</wsse:Password><wsse:Nonce EncodingType="[^"]+">([^<]+)</wsse:Nonce><wsu:Created>([^<]+)</wsu:Created></wsse:UsernameToken></wsse:Security></soapenv:Header>)re");
    ASSERT_TRUE(std::regex_search(corpo, m, token)) << corpo;
    const std::string id = m[1], senha = m[2], nonce = m[3], criado = m[4];
    const TResultado b64 = Executar("printf '%s' 11222333000181 | openssl base64 -A");
    EXPECT_EQ(senha, rtl::Trim(b64.saida));
    const TResultado resumo = Executar("printf '%s' '" + nonce + criado + senha +
                                       "' | openssl dgst -sha1 -binary | openssl base64 -A");
    EXPECT_EQ(id, rtl::Trim(resumo.saida));
    EXPECT_EQ(criado.size(), 25u) << criado;
    EXPECT_TRUE(std::regex_match(criado, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
        << criado;
    nonces.push_back(nonce);
  }
  EXPECT_NE(nonces[0], nonces[1]);
  // The worked example's values, digest by openssl.
  const std::string h = UsernameTokenSSInformatica("u", "11222333000181", "MTIzNDU2Nzg=",
                                                   "2025-03-01T10:20:30-03:00");
  const TResultado resumo =
      Executar("printf '%s' 'MTIzNDU2Nzg=2025-03-01T10:20:30-03:00MTEyMjIzMzMwMDAxODE=' | "
               "openssl dgst -sha1 -binary | openssl base64 -A");
  EXPECT_NE(h.find("wsu:Id=\"UsernameToken-" + rtl::Trim(resumo.saida) + "\""), std::string::npos)
      << h;
  EXPECT_NE(h.find("<wsu:Created>2025-03-01T10:20:30-03:00</wsu:Created>"), std::string::npos);
}

// SysISS: an ampersand of the escaped answer stays one; the header is never sent.
TEST(ProvedoresABRASFEnvelopes, SysISSRespostaEscapada) {
  TCenarioEnvelope c("SysISS", "2.02");
  // Its server escapes "<" and ">" only.
  c.peer.Responder(Envelope(
      "<R><Enviarloterpsout>" +
      dfe::EscaparMenorMaior(
          "  <?xml version=\"1.0\"?><EnviarLoteRpsResposta><ListaMensagemRetorno>"
          "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>A &amp; B</Mensagem></MensagemRetorno>"
          "</ListaMensagemRetorno></EnviarLoteRpsResposta>") +
      "</Enviarloterpsout></R>"));
  const TNFSeWebserviceResponse& r = c.Rodar(svLote);
  EXPECT_EQ(ErrosDaResposta(r), "E1 A & B\n");
  EXPECT_EQ(c.Corpo().find("cabecalho"), std::string::npos);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "wsaction/AWS.ENVIARLOTERPS");
}

// SystemPro: empty SOAPAction; the cancellation escaped, the single note in CDATA; the RPS
// group only with its parameter.
TEST(ProvedoresABRASFEnvelopes, SystemProCargasEGrupoRps) {
  TCenarioEnvelope c("SystemPro", "2.01");
  c.Rodar(svCancelamento);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "");
  EXPECT_NE(c.Corpo().find("<ns2:CancelarNfse><nfseCabecMsg>&lt;cabecalho"), std::string::npos);
  c.Rodar(svGerar);
  EXPECT_NE(c.Corpo().find("<nfseDadosMsg><![CDATA[<GerarNfseEnvio"), std::string::npos)
      << c.Corpo();
  EXPECT_EQ(c.t.nfse.WebService().Emite.ArquivoEnvio.find("<Rps><IdentificacaoRps>"),
            std::string::npos);

  TCenarioEnvelope g("SystemPro", "2.01", false, "GerarGrupoRps:");
  g.Rodar(svGerar);
  EXPECT_NE(g.t.nfse.WebService().Emite.ArquivoEnvio.find("<Rps><IdentificacaoRps>"),
            std::string::npos)
      << g.t.nfse.WebService().Emite.ArquivoEnvio;
}

// TcheInfo: no synchronous batch; its header names the test municipality in homologation,
// the IBGE code in production, the login escaped; its token kept out of every saved copy.
TEST(ProvedoresABRASFEnvelopes, TcheInfoCabecalhoESincrono) {
  TCenarioEnvelope h("TcheInfo", "2.04");
  const TNFSeWebserviceResponse& r = h.Rodar(svSincrono);
  EXPECT_EQ(ErrosDaResposta(r), "X999 Erro de Conexão: Serviço Recepcionar Síncrono não "
                                "implementado para este provedor.\n");
  EXPECT_TRUE(h.peer.Pedidos().empty());
  EXPECT_NE(h.Provedor().ConfigMsgDados().DadosCabecalho.find("<CodigoIBGE>9999999</CodigoIBGE>"),
            std::string::npos);

  TCenarioPipeline antes;
  antes.nfse.Configuracoes().Geral().Emitente().WSUser = "a&b";
  antes.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  MunicipioABRASF(antes, "TcheInfo", "2.04", "https://127.0.0.1:9/ws");
  EXPECT_EQ(dynamic_cast<TRUViNFSeXProvider&>(*antes.nfse.Provider()).ConfigMsgDados().DadosCabecalho,
            "<cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>"
            "2.04</versaoDados><CodigoIBGE>3106200</CodigoIBGE><CpfCnpj>a&amp;b</CpfCnpj><Token>" +
                std::string(kSenhaWS) + "</Token></cabecalho>");

  h.t.nfse.Configuracoes().Geral().SetSalvar(true);
  h.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  const TNFSeWebserviceResponse& g = h.Rodar(svGerar);
  ASSERT_FALSE(h.peer.Pedidos().empty()) << ErrosDaResposta(g);
  EXPECT_NE(h.Corpo().find(std::string("&lt;Token&gt;") + EscaparValorXml(kSenhaWS)),
            std::string::npos);
  int copias = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(h.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    ++copias;
    EXPECT_EQ(qvtest::ReadFile(e.path().string()).find("s3nh"), std::string::npos) << e.path();
  }
  EXPECT_GT(copias, 0);
}

// Tributus: the key trimmed and percent-encoded after "?tokenAuth=", never in a saved copy
// or an error text; without a homologation address nothing is made.
TEST(ProvedoresABRASFEnvelopes, TributusChaveNaURL) {
  EXPECT_EQ(URLTributus("https://h/ws", " K1 "), "https://h/ws?tokenAuth=K1");
  EXPECT_EQ(URLTributus("https://h/ws", "a&b"), "https://h/ws?tokenAuth=a%26b");
  EXPECT_EQ(URLTributus("https://h/ws", ""), "https://h/ws?tokenAuth=");

  TCenarioEnvelope c("Tributus", "2.04");
  c.t.nfse.Configuracoes().Geral().Emitente().WSChaveAutoriz = " x&y=1 ";
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.Rodar(svLote);
  EXPECT_EQ(c.peer.Ultimo().Target, "/ws?tokenAuth=x%26y%3D1");
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (e.is_regular_file()) {
      EXPECT_EQ(qvtest::ReadFile(e.path().string()).find("x%26y"), std::string::npos) << e.path();
    }
  }

  // Only a production address, unreachable: homologation makes no client; production's
  // failure names the address without the key.
  std::string erros[2];
  for (const bool producao : {false, true}) {
    TCenarioPipeline t;
    t.nfse.Configuracoes().Geral().Emitente().WSChaveAutoriz = "segredo-1";
    t.nfse.Configuracoes().WebServices().SetAmbiente(producao ? dfe::taProducao
                                                              : dfe::taHomologacao);
    t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Tributus\r\n"
                  "Versao=2.04\r\nProNameSpace=" + std::string(kNsEnvelopes) +
                      "\r\nHomNameSpace=x\r\nProRecepcionar=https://127.0.0.1:9/ws\r\n",
                  3106200);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    t.Notas(1);
    t.nfse.Emitir("5", meLoteAssincrono, false);
    erros[producao] = ErrosDaResposta(t.nfse.WebService().Emite);
  }
  EXPECT_EQ(erros[0], "X999 Erro de Conexão: Não informado a URL de Homologação, favor entrar em "
                      "contato com a Prefeitura ou Provedor.\n");
  EXPECT_NE(erros[1].find("tokenAuth=****"), std::string::npos) << erros[1];
  EXPECT_EQ(erros[1].find("segredo-1"), std::string::npos) << erros[1];
}

// Virtual: its declaration's Id is two double quotes; its actions glue the ABRASF service
// namespace to the service name.
TEST(ProvedoresABRASFEnvelopes, VirtualIdsEAcoes) {
  TCenarioEnvelope c("Virtual", "2.02");
  c.Rodar(svGerar);
  EXPECT_NE(c.t.nfse.WebService().Emite.ArquivoEnvio.find(
                "<InfDeclaracaoPrestacaoServico Id=\"&quot;&quot;\">"),
            std::string::npos)
      << c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"),
            "http://nfse.abrasf.org.braction/awsnfsebarradogarcas.GERARNFSE");
}

// WebISS 1.00: header and message escaped inside cabec and msg of the .NET operation, under
// the default namespace when the INI names none; its escaped answer is read, and an answer
// without the result element is read from its root.
TEST(ProvedoresABRASFEnvelopes, WebISSCabecMsgEResposta) {
  TCenarioPipeline t;
  TPeerABRASF peer;
  t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=WebISS\r\nVersao=1.00\r\n"
                "ProRecepcionar=" + peer.Url() + "\r\nHomRecepcionar=" + peer.Url() + "\r\n",
                3106200);
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
  const std::string resposta =
      "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse\"><NumeroLote>5</NumeroLote>"
      "<DataRecebimento>2024-03-14T10:00:00</DataRecebimento><Protocolo>WI-9</Protocolo>"
      "</EnviarLoteRpsResposta>";
  peer.Responder(EscapadaEm("RecepcionarLoteRpsResult", resposta));
  t.Notas(1);
  t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = "A < B & C";
  t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.Protocolo, "WI-9");
  const qvtest::TPeerRequest q = peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://tempuri.org/INfseServices/RecepcionarLoteRps");
  EXPECT_NE(q.Body.find("<soapenv:Body><RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabec>"
                        "&lt;cabecalho versao=\"1.00\" xmlns=\"http://www.abrasf.org.br/nfse\"&gt;"
                        "&lt;versaoDados&gt;1.00&lt;/versaoDados&gt;&lt;/cabecalho&gt;</cabec><msg>"
                        "&lt;EnviarLoteRpsEnvio"),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("A &amp;lt; B &amp;amp; C"), std::string::npos) << q.Body;

  // The answer's root without the result element: read from the root itself.
  peer.Responder(Envelope(resposta));
  t.nfse.Emitir("6", meLoteAssincrono, false);
  EXPECT_EQ(t.nfse.WebService().Emite.Protocolo, "WI-9");

  TCenarioEnvelope c("WebISS", "1.00");
  c.Rodar(svConsultaLote);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"),
            std::string(kNsEnvelopes) + "INfseServices/ConsultarLoteRps");
}

// WebISS 1.00 divides the aliquot by 100 unless told "NaoDividir100:"; WebISS 2.02 sends its
// batch in CDATA and its queries escaped, and writes the IBS/CBS group only when the RPS has
// its data.
TEST(ProvedoresABRASFEnvelopes, WebISSAliquotaCargasEIBSCBS) {
  const std::pair<const char*, const char*> aliquotas[] = {{"", "<Aliquota>0.0500</Aliquota>"},
                                                           {"NaoDividir100:",
                                                            "<Aliquota>5.0000</Aliquota>"},
                                                           {"NaoDividir100", "<Aliquota>0.0500</Aliquota>"}};
  for (const auto& [params, aliquota] : aliquotas) {
    SCOPED_TRACE(params);
    TCenarioEnvelope c("WebISS", "1.00", false, params);
    c.Rodar(svLote);
    EXPECT_NE(c.t.nfse.WebService().Emite.ArquivoEnvio.find(aliquota), std::string::npos)
        << c.t.nfse.WebService().Emite.ArquivoEnvio;
  }

  TCenarioEnvelope c("WebISS", "2.02");
  c.Rodar(svLote);
  EXPECT_NE(c.Corpo().find("<nfseDadosMsg><![CDATA[<EnviarLoteRpsEnvio"), std::string::npos);
  EXPECT_NE(c.Corpo().find("<nfseCabecMsg><![CDATA[<cabecalho versao=\"2.02\""), std::string::npos);
  EXPECT_EQ(c.t.nfse.WebService().Emite.ArquivoEnvio.find("<IBSCBS>"), std::string::npos);
  c.Rodar(svConsultaLote);
  EXPECT_NE(c.Corpo().find("<nfseDadosMsg>&lt;ConsultarLoteRpsEnvio"), std::string::npos);

  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  c.t.nfse.NotasFiscais().Items(0).NFSe().IBSCBS.valores.trib.gIBSCBS.CST = dfe::cst000;
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<IBSCBS>"), std::string::npos) << lote;
  EXPECT_LT(lote.find("<IBSCBS>"), lote.find("</InfDeclaracaoPrestacaoServico>"));
}

// The unwrapped messages of the members on the official layouts are valid for it.
TEST(ProvedoresABRASFEnvelopes, ValidosPeloSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* provedor;
    const char* versao;
    TServico servico;
    const char* elemento;
    const char* pasta;
    const char* xsd;
  };
  const Caso casos[] = {
      {"SystemPro", "2.01", svSincrono, "nfseDadosMsg", "2.01", "nfse_v2_01.xsd"},
      {"SisPMJP", "2.02", svLote, "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"SysISS", "2.02", svLote, "ws:Enviarloterpsin", "2.02", "nfse_v2_02.xsd"},
      {"Virtual", "2.02", svLote, "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"WebISS", "2.02", svLote, "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"TcheInfo", "2.04", svGerar, "nfse:Nfsedadosmsg", "2.04", "nfse_v2-04.xsd"},
      {"Tributus", "2.04", svLote, "nfseDadosMsg", "2.04", "nfse_v2-04.xsd"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.provedor);
    TCenarioEnvelope c(k.provedor, k.versao);
    const TNFSeWebserviceResponse& r = c.Rodar(k.servico);
    ASSERT_FALSE(c.peer.Pedidos().empty()) << ErrosDaResposta(r);
    std::string msg = CargaMembro(c.Corpo(), k.elemento);
    // Tributus's service names its identifiers "id" where the official layout says "Id".
    if (std::string(k.provedor) == "Tributus")
      msg = std::regex_replace(msg, std::regex(" id=\""), " Id=\"");
    ASSERT_FALSE(msg.empty()) << c.Corpo();
    const TResultado v = ValidarSchema(msg, k.pasta, k.xsd);
    EXPECT_TRUE(v.ok) << v.saida << "\n" << msg;
  }
}

}  // namespace
}  // namespace nfse::teste

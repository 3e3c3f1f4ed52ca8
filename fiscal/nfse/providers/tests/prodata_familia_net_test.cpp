// The ABRASF 2 members from Prodata to Sintese on the local peer: the services INI row makes
// each class; every service each member offers goes out as its reviewed golden
// "<suffix>-<service>.xml" says, envelope and carried message well-formed for xmllint and
// every signature verified by xmlsec1; PRODAUB's Ids and wrapper, Sigep's credentials and
// edits, the plain messages against the official schemas.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/nfsex_provider_manager.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/prodata_familia.h"
#include "fiscal/nfse/providers/tests/abrasf2_teste.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

// A municipality served by the member with its Params, the web-service user set.
struct TCenarioProdata : TCenario2 {
  TCenarioProdata(const std::string& provedor, const std::string& versao,
                  const std::string& params = "")
      : TCenario2(provedor, versao, kNsFornecedor, params) {
    t.nfse.Configuracoes().Geral().Emitente().WSUser = "usuario-ws";
  }
};

struct TMembroP {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  TServicos servicos;
  std::type_index classe;
  const char* carga;  // the request element whose text is the message ("" none to decode)
  const char* params;
};

const std::vector<TMembroP>& MembrosProdata() {
  static const std::vector<TMembroP> m = {
      {"Prodata", "2.01", "prodata201", kServicosABRASF2, typeid(TRUViNFSeProviderProdata201),
       "nfseDadosMsg", ""},
      {"PRODAUB", "2.04", "prodaub204", kServicosABRASF2, typeid(TRUViNFSeProviderPRODAUB204),
       "nfseDadosMsg", ""},
      {"SafeWeb", "2.00", "safeweb200",
       {svLote, svConsultaLote, svFaixa, svRps, svCancelamento, svSubstituicao},
       typeid(TRUViNFSeProviderSafeWeb200), "", ""},
      {"SH3", "2.00", "sh3200", kServicosABRASF2, typeid(TRUViNFSeProviderSH3200),
       "nfseDadosMsg", "ResponseTag:outputXML"},
      {"Siam", "2.00", "siam200", {svSincrono, svConsultaLote, svCancelamento},
       typeid(TRUViNFSeProviderSiam200), "tem:param", ""},
      {"SiapNet", "2.00", "siapnet200", kServicosABRASF2, typeid(TRUViNFSeProviderSiapNet200),
       "nfseDadosMsg", ""},
      {"SiapSistemas", "2.03", "siapsistemas203",
       {svLote, svSincrono, svGerar, svConsultaLote, svCancelamento},
       typeid(TRUViNFSeProviderSiapSistemas203), "", "AliasCidade:http://siap.exemplo.invalid/"},
      {"Sigep", "2.00", "sigep200", {svSincrono, svGerar, svConsultaLote, svRps},
       typeid(TRUViNFSeProviderSigep200), "", ""},
      {"Sintese", "2.04", "sintese204", kServicosABRASF2, typeid(TRUViNFSeProviderSintese204),
       "nfseDadosMsg", ""},
      {"Saatri", "2.01", "saatri201", kServicosABRASF2, typeid(TRUViNFSeProviderSaatri201),
       "nfseDadosMsg", ""},
      {"Saatri", "2.03", "saatri203", kServicosABRASF2, typeid(TRUViNFSeProviderSaatri203),
       "nfseDadosMsg", ""},
      {"PublicSoft", "2.03", "publicsoft203",
       {svLote, svSincrono, svGerar, svConsultaLote, svRps, svPrestado, svTomado, svCancelamento,
        svSubstituicao},
       typeid(TRUViNFSeProviderPublicSoft203), "", ""},
  };
  return m;
}

const std::vector<std::string> kIdsProdata = {"InfDeclaracaoPrestacaoServico", "LoteRps",
                                              "InfPedidoCancelamento", "Rps",
                                              "SubstituicaoNfse"};

std::string EscapadaProdata(const std::string& tag, const std::string& xml) {
  return Envelope("<R><" + tag + ">" + EscaparValorXml(xml) + "</" + tag + "></R>");
}

// The services INI row makes each class.
TEST(ProvedoresProdataFamilia, RegistradosPelaTabela) {
  for (const TMembroP& m : MembrosProdata()) {
    SCOPED_TRACE(m.provedor);
    TCenarioPipeline t;
    MunicipioABRASF(t, m.provedor, m.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), m.classe);
  }
}

// Every service of every member goes out as its golden says; the envelope and the message it
// carries are well-formed; every signature verifies.
TEST(ProvedoresProdataFamilia, CadaServicoNoPar) {
  for (const TMembroP& m : MembrosProdata()) {
    TCenarioProdata c(m.provedor, m.versao, m.params);
    if (std::string(m.provedor) == "Sigep")
      c.t.nfse.Configuracoes().Geral().Emitente().WSSenha = "p";
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = c.Rodar(s);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      ASSERT_EQ(pedidos.size(), antes + 1) << ErrosDaResposta(r);
      const qvtest::TPeerRequest& q = pedidos.back();
      static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
      ConferirFixture(nome + ".xml", std::regex_replace(PedidoGolden(q), porta, "127.0.0.1:PORTA"));
      // PublicSoft's body is the message itself, the asynchronous batch behind a declaration.
      if (std::string(m.provedor) == "PublicSoft") {
        EXPECT_EQ(q.Body, (s == svLote ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" : "") +
                              r.ArquivoEnvio);
      }
      // Siam's and Saatri's services are reached without the client certificate.
      EXPECT_EQ(q.ClientSubject.empty(),
                std::string(m.provedor) == "Siam" || std::string(m.provedor) == "Saatri");
      const TResultado envelope = BemFormado(q.Body);
      EXPECT_TRUE(envelope.ok) << envelope.saida << q.Body;
      if (*m.carga != '\0') {
        const std::string msg = CargaMembro(q.Body, m.carga);
        EXPECT_EQ(msg, r.ArquivoEnvio);
        const TResultado bem = BemFormado(msg);
        EXPECT_TRUE(bem.ok) << bem.saida << msg;
      }
      // Sigep's RPS, signed without Id, verify only alone; its batch's signature covers the
      // whole message.
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos &&
          !(std::string(m.provedor) == "Sigep" && s == svGerar)) {
        const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, kIdsProdata,
                                                    std::string(m.provedor) == "Sigep");
        EXPECT_TRUE(a.ok) << a.saida << "\n" << r.ArquivoEnvio;
      }
    }
  }
}

// PRODAUB: declaration Id "ID_" + RPS digits + series + type, signed as "ID_ASSINATURA_" + the
// same; the cancellation Id; the nfse: request and the ABRASF service action.
TEST(ProvedoresProdataFamilia, PRODAUBIdsEWrapper) {
  TCenarioProdata c("PRODAUB", "2.04");
  c.Rodar(svLote);
  const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<InfDeclaracaoPrestacaoServico Id=\"ID_1A1\">"), std::string::npos) << lote;
  EXPECT_TRUE(std::regex_search(lote, std::regex("<Signature[^>]* Id=\"ID_ASSINATURA_1A1\"")))
      << lote;
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://nfse.abrasf.org.br/RecepcionarLoteRps");
  EXPECT_NE(q.Body.find("<soapenv:Body><nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;"
                        "cabecalho versao=\"2.04\""),
            std::string::npos)
      << q.Body;
  EXPECT_NE(lote.find("<Prestador><CpfCnpj>"), std::string::npos) << lote;

  c.Rodar(svCancelamento);
  const std::string& canc = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_NE(canc.find(" Id=\"ID_PEDIDO_CANCELAMENTO_9\">"),
            std::string::npos)
      << canc;

  // An Id without "_" is signed with the whole Id behind the prefix; no identifier, no Id.
  auto& p = dynamic_cast<TRUViNFSeProviderProdataFamilia&>(c.Provedor());
  EXPECT_EQ(p.MontarIdAssinatura("<a><B Id=\"XYZ\"/></a>", "B", "Id"), " Id=\"ID_ASSINATURA_XYZ\"");
  p.ConfigGeral().Identificador.clear();
  EXPECT_EQ(p.MontarIdCancelamento("1", "2", "9"), "");
}

// Sigep: the credentials follow the root's opening tag, XML-escaped and blanked in the saved
// copy; the query by RPS loses Serie; the cancellation renames its motive and drops
// CodigoMunicipio before it is signed, so its signature verifies as sent.
TEST(ProvedoresProdataFamilia, SigepCredenciaisEEdicoes) {
  TCenarioProdata c("Sigep", "2.00");
  TEmitenteConfNFSe& e = c.t.nfse.Configuracoes().Geral().Emitente();
  e.WSUser = "u";
  e.WSSenha = "p";
  e.WSChaveAcesso = "k";
  c.Rodar(svConsultaLote);
  EXPECT_EQ(c.t.nfse.WebService().ConsultaLoteRps.ArquivoEnvio.rfind(
                "<ConsultarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><credenciais>"
                "<usuario>u</usuario><senha>p</senha><chavePrivada>k</chavePrivada>"
                "</credenciais>",
                0),
            0u)
      << c.t.nfse.WebService().ConsultaLoteRps.ArquivoEnvio;
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "");

  e.WSSenha = "a&b<c";
  c.Rodar(svRps);
  const std::string& rps = c.t.nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio;
  EXPECT_NE(rps.find("<senha>a&amp;b&lt;c</senha>"), std::string::npos) << rps;
  EXPECT_EQ(rps.find("<Serie>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<Numero>1</Numero><Tipo>"), std::string::npos) << rps;
  EXPECT_TRUE(BemFormado(rps).ok) << rps;

  TInfCancelamento inf;
  inf.NumeroNFSe = "9";
  inf.CodCancelamento = "2";
  inf.MotCancelamento = "Erro & <duplicidade>";
  inf.CodVerificacao = "AB12";
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeWebserviceResponse& rc = c.t.nfse.WebService().CancelaNFSe;
  static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
  ConferirFixture("sigep200-cancelamento.xml",
                  std::regex_replace(PedidoGolden(c.peer.Ultimo()), porta, "127.0.0.1:PORTA"));
  const std::string& canc = c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  // Sent: only the answer's reading complains about the peer's empty answer.
  EXPECT_EQ(ErrosDaResposta(rc), "X209 Retorno do Cancelamento não encontrado.\n");
  EXPECT_NE(canc.find("<DescricaoCancelamento>"), std::string::npos) << canc;
  EXPECT_EQ(canc.find("MotivoCancelamento"), std::string::npos) << canc;
  EXPECT_EQ(canc.find("<CodigoMunicipio>"), std::string::npos) << canc;
  EXPECT_NE(canc.find("<CodigoVerificacao>"), std::string::npos) << canc;
  const TResultado a = VerificarAssinaturaIds(canc, kIdsProdata);
  EXPECT_TRUE(a.ok) << a.saida << canc;
  EXPECT_TRUE(BemFormado(c.peer.Ultimo().Body).ok);

  // No user and no password: only X119, and nothing is sent.
  const std::size_t antes = c.peer.Pedidos().size();
  e.WSUser.clear();
  e.WSSenha.clear();
  const TNFSeWebserviceResponse& r = c.Rodar(svConsultaLote);
  EXPECT_EQ(ErrosDaResposta(r), "X119 Emitente.WSUser não informado.\n");
  e.WSUser = "u";
  EXPECT_EQ(ErrosDaResposta(c.Rodar(svConsultaLote)), "X120 Emitente.WSSenha não informada.\n");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// Saved copies of Sigep's requests keep neither the password nor the private key.
TEST(ProvedoresProdataFamilia, SigepCopiaSemCredenciais) {
  TCenarioProdata c("Sigep", "2.00");
  TEmitenteConfNFSe& e = c.t.nfse.Configuracoes().Geral().Emitente();
  e.WSSenha = "senha-secreta";
  e.WSChaveAcesso = "chave-secreta";
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.Rodar(svConsultaLote);
  ASSERT_NE(c.peer.Ultimo().Body.find("chave-secreta"), std::string::npos);
  int lidos = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!f.is_regular_file()) continue;
    const std::string arquivo = f.path().string();
    const std::string texto = qvtest::ReadFile(arquivo);
    if (texto.find("credenciais") == std::string::npos) continue;
    ++lidos;
    EXPECT_EQ(texto.find("senha-secreta"), std::string::npos) << arquivo;
    EXPECT_EQ(texto.find("chave-secreta"), std::string::npos) << arquivo;
  }
  EXPECT_GT(lidos, 0);
}

// The answer paths and clean-ups: SH3 without ResponseTag falls back to the root's content;
// Sigep reads its unitary emission inside GerarNfseRetorno; Siam inside return/outputXML.
TEST(ProvedoresProdataFamilia, CaminhosDeResposta) {
  const std::string resposta =
      "<GerarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno>"
      "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS já informado</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>";
  {
    TCenarioProdata c("SH3", "2.00");
    c.peer.Responder(Envelope(resposta));
    EXPECT_EQ(ErrosDaResposta(c.Rodar(svGerar)).rfind("E10 RPS já informado\n", 0), 0u);
  }
  {
    TCenarioProdata c("Sigep", "2.00");
    c.t.nfse.Configuracoes().Geral().Emitente().WSSenha = "p";
    c.peer.Responder(EscapadaProdata("GerarNfseRetorno", resposta));
    EXPECT_EQ(ErrosDaResposta(c.Rodar(svGerar)).rfind("E10 RPS já informado\n", 0), 0u);
  }
  {
    TCenarioProdata c("Siam", "2.00");
    // Siam's answer comes as markup, not as escaped text.
    c.peer.Responder(Envelope("<ns:r xmlns:ns=\"x\"><return><outputXML>" +
                              rtl::StringReplace(resposta, "GerarNfse", "CancelarNfse",
                                                 rtl::rfReplaceAll) +
                              "</outputXML></return></ns:r>"));
    EXPECT_EQ(ErrosDaResposta(c.Rodar(svCancelamento)).rfind("E10 RPS já informado\n", 0), 0u);
  }
}

// A member whose vendor setting is missing refuses naming it, and sends nothing.
TEST(ProvedoresProdataFamilia, SemAjusteDoFornecedorRecusa) {
  struct Caso {
    const char* provedor;
    TServico servico;
    const char* chave;
  };
  for (const Caso k : {Caso{"Prodata", svLote, "NameSpace"}, Caso{"Siam", svSincrono, "NameSpace"},
                       Caso{"Sintese", svLote, "SoapAction"},
                       Caso{"SiapSistemas", svLote, "AliasCidade"}}) {
    SCOPED_TRACE(k.provedor);
    TPeerABRASF peer;
    TCenarioPipeline t;
    t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
    t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" +
                      std::string(k.provedor) + "\r\nVersao=2.00\r\nProRecepcionar=" + peer.Url() +
                      "\r\nHomRecepcionar=" + peer.Url() + "\r\n",
                  3106200);
    dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
    const std::string erros = ErrosDaResposta(RodarMembro(k.servico, t));
    EXPECT_NE(erros.find(k.chave), std::string::npos) << erros;
    EXPECT_TRUE(peer.Pedidos().empty());
  }
}

// SafeWeb's header is made at each request from the settings then in force.
TEST(ProvedoresProdataFamilia, SafeWebCabecalhoDaHora) {
  TCenarioProdata c("SafeWeb", "2.00");
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "11222333000181";
  c.Rodar(svConsultaLote);
  const std::string cab = CargaMembro(c.peer.Ultimo().Body, "cabecalho");
  EXPECT_NE(cab.find("<Cnpj>11222333000181</Cnpj><CodigoIbge>3106200</CodigoIbge>"),
            std::string::npos)
      << cab;
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), std::string(kNsFornecedor) + "ConsultarLoteRps");
  const std::string msg = CargaMembro(c.peer.Ultimo().Body, "consultarLoteRpsEnvio");
  EXPECT_EQ(msg, c.t.nfse.WebService().ConsultaLoteRps.ArquivoEnvio);
}

// PublicSoft's token: asked with the access key and the city code (the WSSenha) in the headers,
// read from the answer's Mensagem, sent with every later call, kept out of the saved answer;
// "producao" only in production.
TEST(ProvedoresProdataFamilia, PublicSoftToken) {
  TCenarioProdata c("PublicSoft", "2.03");
  TConfiguracoesNFSe& conf = c.t.nfse.Configuracoes();
  conf.Geral().Emitente().WSSenha = "3106200";
  conf.Geral().SetSalvar(true);
  conf.WebServices().SetSalvar(true);
  c.Rodar(svConsultaLote);
  EXPECT_EQ(c.peer.Ultimo().Header("token"), "");
  c.peer.Responder("<Resposta><MENSAGEM>tk-4f2a</MENSAGEM></Resposta>");
  c.t.nfse.GerarToken();
  const TNFSeGerarTokenResponse& r = c.t.nfse.WebService().GerarToken;
  EXPECT_EQ(ErrosDaResposta(r), "");
  EXPECT_EQ(r.Token, "tk-4f2a");
  qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Path, "/ws/api/gerar-token");
  EXPECT_EQ(q.Body, "");
  EXPECT_EQ(q.Header("token"), "chave-acesso");
  EXPECT_EQ(q.Header("codigoCidade"), "3106200");
  for (const auto& h : q.Headers) EXPECT_NE(h.first, "producao");
  for (const auto& f : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar")))
    if (f.is_regular_file()) {
      EXPECT_EQ(qvtest::ReadFile(f.path().string()).find("tk-4f2a"), std::string::npos) << f.path();
    }

  conf.WebServices().SetAmbiente(dfe::taProducao);
  c.peer.Responder("<ConsultarLoteRpsResposta/>");
  c.Rodar(svConsultaLote);
  q = c.peer.Ultimo();
  EXPECT_EQ(q.Path, "/ws/api/consultar-lote-rps-envio");
  EXPECT_EQ(q.Header("Content-Type"), "application/xml");
  EXPECT_EQ(q.Header("token"), "tk-4f2a");
  EXPECT_EQ(q.Header("producao"), "true");
}

// A Mensagem speaking of an error, in any letter case, or a text answer (one message of empty
// code) is no token: the answer's messages, or that text; an answer without Mensagem is an
// error, not an empty token.
TEST(ProvedoresProdataFamilia, PublicSoftRespostasSemToken) {
  struct Caso {
    const char* resposta;
    const char* erros;
  };
  const Caso casos[] = {
      {"<r><Mensagem>Erro: chave inválida</Mensagem></r>", " Erro: chave inválida\n"},
      {"<r><Mensagem>ERRO</Mensagem><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
       "<Mensagem>Chave expirada</Mensagem></MensagemRetorno></ListaMensagemRetorno></r>",
       "E4 Chave expirada\n"},
      {"<r><Outro>x</Outro></r>", "X214 Não foi retornado nenhum Token.\n"},
      {"Acesso negado", " Acesso negado\n"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.resposta);
    TCenarioProdata c("PublicSoft", "2.03");
    c.peer.Responder(k.resposta);
    c.t.nfse.GerarToken();
    const TNFSeGerarTokenResponse& r = c.t.nfse.WebService().GerarToken;
    EXPECT_EQ(ErrosDaResposta(r), k.erros);
    EXPECT_EQ(r.Token, "");
    EXPECT_FALSE(r.Sucesso);
  }
  TCenarioProdata c("PublicSoft", "2.03");
  c.peer.Responder("Acesso negado");
  EXPECT_EQ(ErrosDaResposta(c.Rodar(svConsultaLote)).rfind(" Acesso negado\n", 0), 0u);
}

// Saatri: only 2.01 and 2.03 make a class.
TEST(ProvedoresProdataFamilia, SaatriPorVersao) {
  using M = TRUViNFSeXProviderManager;
  EXPECT_EQ(M::NomeClasse(proSaatri, ve200, false), "");
  EXPECT_EQ(M::NomeClasse(proSaatri, ve204, false), "");
  EXPECT_EQ(M::NomeClasse(proSaatri, ve201, false), "TRUViNFSeProviderSaatri201");
  EXPECT_EQ(M::NomeClasse(proSaatri, ve203, false), "TRUViNFSeProviderSaatri203");
}

// Saatri's calls carry the WS-Security 1.0 UsernameToken with a PasswordText password, escaped,
// made from the credentials of each call and blanked in the saved copies; its action is under
// "/Infse/"; its Ids are "rps" + number, series and type and "Declaracao_" + the CNPJ.
TEST(ProvedoresProdataFamilia, SaatriWsSecurity) {
  TCenarioProdata c("Saatri", "2.01");
  TConfiguracoesNFSe& conf = c.t.nfse.Configuracoes();
  conf.Geral().Emitente().WSSenha = "a&b<c";
  conf.Geral().SetSalvar(true);
  conf.WebServices().SetSalvar(true);
  c.Rodar(svLote);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://nfse.abrasf.org.br/Infse/RecepcionarLoteRps");
  EXPECT_NE(
      q.Body.find(
          "<soapenv:Header><wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\""
          "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
          "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-"
          "utility-1.0.xsd\"><wsse:UsernameToken wsu:Id=\"UsernameToken-18\"><wsse:Username>"
          "usuario-ws</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/"
          "01/oasis-200401-wss-username-token-profile-1.0#PasswordText\">a&amp;b&lt;c"
          "</wsse:Password></wsse:UsernameToken></wsse:Security></soapenv:Header>"),
      std::string::npos)
      << q.Body;
  const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<InfDeclaracaoPrestacaoServico Id=\"Declaracao_11222333000181\">"),
            std::string::npos)
      << lote;
  EXPECT_NE(lote.find("<Rps Id=\"rps1A1\">"), std::string::npos) << lote;
  int lidos = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!f.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(f.path().string());
    if (texto.find("UsernameToken") == std::string::npos) continue;
    ++lidos;
    EXPECT_EQ(texto.find("a&amp;b"), std::string::npos) << f.path();
  }
  EXPECT_GT(lidos, 0);

  // Empty credentials still make the header, with empty elements.
  conf.Geral().Emitente().WSUser.clear();
  conf.Geral().Emitente().WSSenha.clear();
  c.Rodar(svConsultaLote);
  EXPECT_NE(c.peer.Ultimo().Body.find("<wsse:Username></wsse:Username><wsse:Password Type="),
            std::string::npos);
}

// Saatri 2.03 ends its declaration with RegimeApuracaoSN and the IbsCbs group (a zero reduction
// left out, zero rates and values written), Servico with the PIS/COFINS situation and Valores
// with their rates; 2.01 has none of them.
TEST(ProvedoresProdataFamilia, Saatri203IbsCbs) {
  for (const char* versao : {"2.03", "2.01"}) {
    SCOPED_TRACE(versao);
    const bool v203 = std::string(versao) == "2.03";
    TCenarioProdata c("Saatri", versao);
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(1);
    TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
    n.Servico.Valores.AliquotaPis = 0.65;
    n.Servico.Valores.AliquotaCofins = 3;
    n.IBSCBS.cIndOp = "100301";
    n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
    TIBSCBSNfse& i = n.infNFSe.IBSCBS;
    i.cLocalidadeIncid = 3106200;
    i.valores.vBC = 1000;
    i.valores.mun.pIBSMun = 0.1;
    i.valores.mun.pAliqEfetMun = 0.1;
    i.totCIBS.gIBS.gIBSMunTot.vIBSMun = 1;
    i.valores.fed.pCBS = 0.9;
    i.valores.fed.pRedAliqCBS = 40;
    i.valores.fed.pAliqEfetCBS = 0.54;
    i.totCIBS.gCBS.vCBS = 5.4;
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    const std::string& lote = c.t.nfse.WebService().Emite.ArquivoEnvio;
    const std::string ibscbs =
        "<RegimeApuracaoSN>1</RegimeApuracaoSN><IbsCbs><MunicipioIncidencia>3106200"
        "</MunicipioIncidencia><IndicadorFinalidade>1</IndicadorFinalidade><IndicadorOperacao>"
        "100301</IndicadorOperacao><ClassificacaoTributaria>000001</ClassificacaoTributaria>"
        "<IndicadorDestino>0</IndicadorDestino><BaseCalculo>1000.00</BaseCalculo><IbsMunicipal>"
        "<Percentual>0.10</Percentual><PercAliqEfet>0.10</PercAliqEfet><Valor>1.00</Valor>"
        "</IbsMunicipal><IbsEstadual><Percentual>0.00</Percentual><PercAliqEfet>0.00"
        "</PercAliqEfet><Valor>0.00</Valor></IbsEstadual><Cbs><Percentual>0.90</Percentual>"
        "<PercRedAliq>40.00</PercRedAliq><PercAliqEfet>0.54</PercAliqEfet><Valor>5.40</Valor>"
        "</Cbs></IbsCbs></InfDeclaracaoPrestacaoServico>";
    EXPECT_EQ(lote.find(ibscbs) != std::string::npos, v203) << lote;
    EXPECT_EQ(lote.find("<AliquotaPis>0.65</AliquotaPis><AliquotaCofins>3.00</AliquotaCofins>"
                        "</Valores>") != std::string::npos,
              v203)
        << lote;
    EXPECT_EQ(lote.find("RegimeApuracaoSN") != std::string::npos, v203);
    EXPECT_TRUE(BemFormado(lote).ok);
  }
}

// SiapNet's NFS-e: six-digit city codes completed with their check digit and named, no street
// from Logradouro, a foreign taker's state "EX", the retained ISS kept in ValorIss too, a net
// value of 0 replaced by the computed one and one below it kept.
TEST(ProvedoresProdataFamilia, SiapNetLeitor) {
  const auto nota = [](const std::string& liquido, const std::string& pais) {
    return "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse versao=\"2.00\">"
           "<InfNfse Id=\"n1\"><Numero>15</Numero><CodigoVerificacao>X1</CodigoVerificacao>"
           "<DataEmissao>2024-03-14T10:00:00</DataEmissao><PrestadorServico>"
           "<IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
           "</IdentificacaoPrestador><RazaoSocial>Prestador</RazaoSocial><Endereco><Logradouro>"
           "Rua L</Logradouro><Numero>1</Numero><CodigoMunicipio>310620</CodigoMunicipio>"
           "</Endereco></PrestadorServico><DeclaracaoPrestacaoServico>"
           "<InfDeclaracaoPrestacaoServico><Competencia>2024-03-01</Competencia><Servico>"
           "<Valores><ValorServicos>1000.00</ValorServicos><ValorPis>6.50</ValorPis><ValorIss>"
           "50.00</ValorIss><ValorLiquidoNfse>" + liquido + "</ValorLiquidoNfse></Valores>"
           "<IssRetido>1</IssRetido><ItemListaServico>14.01</ItemListaServico><Discriminacao>"
           "Item</Discriminacao><CodigoMunicipio>310620</CodigoMunicipio><ExigibilidadeISS>1"
           "</ExigibilidadeISS><MunicipioIncidencia>310620</MunicipioIncidencia></Servico>"
           "<TomadorServico><RazaoSocial>Tomador</RazaoSocial><EnderecoExterior>"
           "<EnderecoCompletoExterior>5th Avenue 1</EnderecoCompletoExterior><CodigoPais>" + pais +
           "</CodigoPais></EnderecoExterior></TomadorServico></InfDeclaracaoPrestacaoServico>"
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
  };
  TCenarioProdata c("SiapNet", "2.00");
  struct Caso {
    const char* liquido;
    const char* pais;
    double liquidoLido;
    const char* uf;
  };
  // 1000 - 6.50 of PIS - 50 of retained ISS = 943.50.
  for (const Caso k : {Caso{"0", "249", 943.5, "EX"}, Caso{"900.00", "1058", 900, ""}}) {
    SCOPED_TRACE(k.liquido);
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(c.Provedor().LerXML(nota(k.liquido, k.pais), n, tipo, tratado));
    EXPECT_EQ(n.Prestador.Endereco.CodigoMunicipio, "3106200");
    EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "Belo Horizonte");
    EXPECT_EQ(n.Prestador.Endereco.UF, "MG");
    EXPECT_EQ(n.Prestador.Endereco.Endereco, "");
    EXPECT_EQ(n.Servico.CodigoMunicipio, "3106200");
    EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "Belo Horizonte/MG");
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 3106200);
    EXPECT_EQ(n.Tomador.Endereco.Endereco, "5th Avenue 1");
    EXPECT_EQ(n.Tomador.Endereco.UF, k.uf);
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIss, 50);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorIssRetido, 50);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 6.5);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, k.liquidoLido);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorTotalNotaFiscal, 1000);
  }
}

// The plain-note messages of Prodata are valid for the official 2.01 schema, PRODAUB's and
// Sintese's for 2.04.
TEST(ProvedoresProdataFamilia, ValidosPeloSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* provedor;
    const char* versao;
    TServico servico;
    const char* pasta;
    const char* xsd;
  };
  const Caso casos[] = {
      {"Prodata", "2.01", svLote, "2.01", "nfse_v2_01.xsd"},
      {"Prodata", "2.01", svGerar, "2.01", "nfse_v2_01.xsd"},
      {"Prodata", "2.01", svCancelamento, "2.01", "nfse_v2_01.xsd"},
      {"PRODAUB", "2.04", svLote, "2.04", "nfse_v2-04.xsd"},
      {"PRODAUB", "2.04", svSincrono, "2.04", "nfse_v2-04.xsd"},
      {"PRODAUB", "2.04", svCancelamento, "2.04", "nfse_v2-04.xsd"},
      {"PRODAUB", "2.04", svRps, "2.04", "nfse_v2-04.xsd"},
      {"Sintese", "2.04", svLote, "2.04", "nfse_v2-04.xsd"},
      {"Sintese", "2.04", svGerar, "2.04", "nfse_v2-04.xsd"},
      {"Sintese", "2.04", svConsultaLote, "2.04", "nfse_v2-04.xsd"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.provedor) + " " + kNomesServico[k.servico]);
    TCenarioProdata c(k.provedor, k.versao);
    c.Rodar(k.servico);
    ASSERT_FALSE(c.peer.Pedidos().empty());
    std::string msg = CargaMembro(c.peer.Ultimo().Body, "nfseDadosMsg");
    ASSERT_FALSE(msg.empty()) << c.peer.Ultimo().Body;
    // Sintese takes the service item without its dot, the one place it leaves the schema.
    if (std::string(k.provedor) == "Sintese")
      msg = rtl::StringReplace(msg, "<ItemListaServico>1401<", "<ItemListaServico>14.01<",
                               rtl::rfReplaceAll);
    const TResultado v = ValidarSchema(msg, k.pasta, k.xsd);
    EXPECT_TRUE(v.ok) << v.saida << "\n" << msg;
  }
}

}  // namespace
}  // namespace nfse::teste

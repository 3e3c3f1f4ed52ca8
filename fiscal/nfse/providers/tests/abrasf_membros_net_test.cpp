// The ABRASF members from Abaco to Coplan on the local peer: the services INI row makes each
// class; every service of each member is sent and its request (method, path, SOAP action,
// content type, authorization and the whole envelope, signatures blanked) pinned against the
// reviewed golden "<suffix>-<service>.xml"; every signed message verified by xmlsec1.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/abaco_abrasf.h"
#include "fiscal/nfse/providers/abase_abrasf.h"
#include "fiscal/nfse/providers/actcon_abrasf.h"
#include "fiscal/nfse/providers/adm_abrasf.h"
#include "fiscal/nfse/providers/adpm_abrasf.h"
#include "fiscal/nfse/providers/aeg_abrasf.h"
#include "fiscal/nfse/providers/agape_abrasf.h"
#include "fiscal/nfse/providers/asten_abrasf.h"
#include "fiscal/nfse/providers/betha_abrasf.h"
#include "fiscal/nfse/providers/bhiss_abrasf.h"
#include "fiscal/nfse/providers/bwsistemas_abrasf.h"
#include "fiscal/nfse/providers/ciga_abrasf.h"
#include "fiscal/nfse/providers/citta_abrasf.h"
#include "fiscal/nfse/providers/coplan_abrasf.h"
#include "fiscal/nfse/providers/datasmart_abrasf.h"
#include "fiscal/nfse/providers/dbseller_abrasf.h"
#include "fiscal/nfse/providers/deiss_abrasf.h"
#include "fiscal/nfse/providers/desenvolve_abrasf.h"
#include "fiscal/nfse/providers/digifred_abrasf.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"

namespace nfse::teste {
namespace {

const TServicos kV2 = {svLote,    svSincrono, svGerar,        svConsultaLote, svFaixa,
                       svRps,     svPrestado, svTomado,       svCancelamento, svSubstituicao};

void UmaNota(TCenarioPipeline& t) {
  t.nfse.NotasFiscais().Clear();
  t.Notas(1);
}

TInfCancelamento CancelamentoMembro(const std::string& numero) {
  TInfCancelamento c;
  c.NumeroNFSe = numero;
  c.CodCancelamento = "2";
  c.MotCancelamento = "Erro & <duplicidade>";
  return c;
}

// Runs the service; its response.
const TNFSeWebserviceResponse& RodarNoMembro(TServico s, TCenarioPipeline& t) {
  TRUViNFSeX& n = t.nfse;
  TWebServices& w = n.WebService();
  switch (s) {
    case svLote: UmaNota(t); n.Emitir("5", meLoteAssincrono, false); return w.Emite;
    case svSincrono: UmaNota(t); n.Emitir("5", meLoteSincrono, false); return w.Emite;
    case svGerar: UmaNota(t); n.Emitir("5", meUnitario, false); return w.Emite;
    case svSituacao: n.ConsultarSituacao("P1", "5"); return w.ConsultaSituacao;
    case svConsultaLote: n.ConsultarLoteRps("P1", "5"); return w.ConsultaLoteRps;
    case svRps: n.ConsultarNFSePorRps("1", "A", "1"); return w.ConsultaNFSeporRps;
    case svNfse: n.ConsultarNFSePorNumero("3"); return w.ConsultaNFSe;
    case svFaixa: n.ConsultarNFSePorFaixa("1", "2"); return w.ConsultaNFSe;
    case svPrestado: n.ConsultarNFSeServicoPrestadoPorNumero("3"); return w.ConsultaNFSe;
    case svTomado: n.ConsultarNFSeServicoTomadoPorNumero("3"); return w.ConsultaNFSe;
    case svCancelamento: {
      TInfCancelamento inf = CancelamentoMembro("9");
      n.CancelarNFSe(inf);
      return w.CancelaNFSe;
    }
    case svSubstituicao:
      UmaNota(t);
      n.SubstituirNFSe("9", "", "2", "Erro no valor", "5");
      return w.SubstituiNFSe;
  }
  return w.Emite;
}

std::string ErrosMembro(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Erros.Count(); ++i)
    s += r.Erros.Items(i).Codigo + " " + r.Erros.Items(i).Descricao + "\n";
  return s;
}

// The message namespace of the services INI, apart from the service's, so that a golden shows
// which of the two a member writes.
constexpr const char* kNsXml = "https://ns.exemplo.invalid/mensagem/";

// A municipality served by the member, its credentials set, no schema check (the judges run
// apart), no follow-up queries.
struct TCenarioMembro {
  TCenarioMembro(const std::string& provedor, const std::string& versao,
                 const std::string& params = "") {
    const std::string url = peer.Url();
    t.ServicosIni("[" + provedor + "]\r\nProNameSpace=" + kNsFornecedor +
                      "\r\nHomNameSpace=" + kNsFornecedor + "\r\nProXMLNameSpace=" + kNsXml +
                      "\r\nHomXMLNameSpace=" + kNsXml +
                      "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" + provedor +
                      "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url +
                      "\r\nHomRecepcionar=" + url + "\r\n" +
                      (params.empty() ? "" : "Params=" + params + "\r\n"),
                  3106200);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.WSChaveAcesso = "chave-acesso";
    e.WSChaveAutoriz = "chave-autoriz";
    Provedor().ConfigSchemas().Validar = false;
    peer.Responder(Envelope("<R><return/></R>"));
  }
  TRUViNFSeXProvider& Provedor() { return dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()); }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

struct TMembro {
  const char* provedor;
  const char* versao;
  const char* sufixo;
  TServicos servicos;
  std::type_index classe;
};

const std::vector<TMembro>& Membros() {
  static const std::vector<TMembro> m = {
      {"Abaco", "1.00", "abaco", kV1, typeid(TRUViNFSeProviderAbaco)},
      {"Abaco", "1.01", "abaco101", kV1, typeid(TRUViNFSeProviderAbaco101)},
      {"Abaco", "2.04", "abaco204",
       {svLote, svConsultaLote, svRps, svFaixa, svPrestado, svTomado, svCancelamento,
        svSubstituicao},
       typeid(TRUViNFSeProviderAbaco204)},
      {"ABase", "2.01", "abase201", {svLote, svConsultaLote, svRps, svCancelamento},
       typeid(TRUViNFSeProviderABase201)},
      {"Actcon", "2.01", "actcon201", kV2, typeid(TRUViNFSeProviderActcon201)},
      {"Actcon", "2.02", "actcon202", kV2, typeid(TRUViNFSeProviderActcon202)},
      {"Adm", "2.01", "adm201", kV2, typeid(TRUViNFSeProviderAdm201)},
      {"ADPM", "2.03", "adpm203", kV2, typeid(TRUViNFSeProviderADPM203)},
      {"AEG", "2.02", "aeg202", kV2, typeid(TRUViNFSeProviderAEG202)},
      {"Agape", "2.00", "agape200",
       {svSincrono, svGerar, svConsultaLote, svFaixa, svRps, svPrestado, svTomado, svCancelamento,
        svSubstituicao},
       typeid(TRUViNFSeProviderAgape200)},
      {"Asten", "2.02", "asten202", kV2, typeid(TRUViNFSeProviderAsten202)},
      {"BWSistemas", "2.00", "bwsistemas200",
       {svGerar, svFaixa, svRps, svCancelamento, svSubstituicao},
       typeid(TRUViNFSeProviderBWSistemas200)},
      {"Citta", "2.03", "citta203", kV2, typeid(TRUViNFSeProviderCitta203)},
      {"CIGA", "1.00", "ciga", kV1, typeid(TRUViNFSeProviderCIGA)},
      {"BHISS", "1.00", "bhiss",
       {svLote, svGerar, svSituacao, svConsultaLote, svRps, svNfse, svCancelamento},
       typeid(TRUViNFSeProviderBHISS)},
      {"Betha", "1.00", "betha", kV1, typeid(TRUViNFSeProviderBetha)},
      {"Betha", "2.02", "betha202", kV2, typeid(TRUViNFSeProviderBetha202)},
      {"DataSmart", "2.02", "datasmart202", {svGerar, svFaixa, svRps, svCancelamento},
       typeid(TRUViNFSeProviderDataSmart202)},
      {"DeISS", "2.03", "deiss203", kV2, typeid(TRUViNFSeProviderDeISS203)},
      {"Desenvolve", "2.03", "desenvolve203",
       {svLote, svSincrono, svGerar, svConsultaLote, svRps, svCancelamento},
       typeid(TRUViNFSeProviderDesenvolve203)},
      {"Digifred", "2.00", "digifred200", kV2, typeid(TRUViNFSeProviderDigifred200)},
      {"DBSeller", "1.00", "dbseller", kV1, typeid(TRUViNFSeProviderDBSeller)},
      {"DBSeller", "2.04", "dbseller204",
       {svLote, svConsultaLote, svFaixa, svRps, svPrestado, svTomado, svCancelamento,
        svSubstituicao},
       typeid(TRUViNFSeProviderDBSeller204)},
      {"Contass", "1.00", "contass", kV1, typeid(TRUViNFSeProviderContass)},
      {"Coplan", "2.01", "coplan201", kV2, typeid(TRUViNFSeProviderCoplan201)},
  };
  return m;
}

// Every signature of the message verified by xmlsec1 in the document it was made in. Betha
// 1.00 puts its "ns3:" wrapper round the RPS and the cancellation after signing them (its lot
// is signed inside it): those are verified without the wrapper, the lot's with it.
void ConferirAssinaturas(const TMembro& m, TServico s, const std::string& xml,
                         const std::vector<std::string>& ids) {
  if (std::string(m.sufixo) != "betha") {
    const TResultado a = VerificarAssinaturaIds(xml, ids);
    EXPECT_TRUE(a.ok) << a.saida << "\n" << xml;
    return;
  }
  static const std::regex abre(R"(<ns3:([A-Za-z]+) xmlns:ns3="[^"]*">)");
  static const std::regex fecha(R"(</ns3:([A-Za-z]+)>)");
  std::string sem = std::regex_replace(std::regex_replace(xml, abre, "<$1>"), fecha, "</$1>");
  if (s == svLote) {
    const TResultado lote = VerificarAssinaturaIds(xml, ids, true);
    EXPECT_TRUE(lote.ok) << lote.saida << "\n" << xml;
    const std::size_t i = sem.rfind("<Signature ");
    sem.erase(i, sem.find("</Signature>", i) + 12 - i);
  }
  const TResultado a = VerificarAssinaturaIds(sem, ids);
  EXPECT_TRUE(a.ok) << a.saida << "\n" << sem;
}

// The services INI row makes each class: no member is "não disponível" any more.
TEST(ProvedoresABRASFMembros, RegistradosPelaTabela) {
  for (const TMembro& m : Membros()) {
    SCOPED_TRACE(std::string(m.provedor) + " " + m.versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, m.provedor, m.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), m.classe);
  }
}

// Every service of every member goes out as its golden says; every signature verifies.
TEST(ProvedoresABRASFMembros, CadaServicoNoPar) {
  const std::vector<std::string> ids = {"InfDeclaracaoPrestacaoServico", "LoteRps", "InfRps",
                                        "InfPedidoCancelamento", "Rps", "SubstituicaoNfse"};
  for (const TMembro& m : Membros()) {
    TCenarioMembro c(m.provedor, m.versao);
    for (const TServico s : m.servicos) {
      const std::string nome = std::string(m.sufixo) + "-" + kNomesServico[s];
      SCOPED_TRACE(nome);
      const std::size_t antes = c.peer.Pedidos().size();
      const TNFSeWebserviceResponse& r = RodarNoMembro(s, c.t);
      const std::vector<qvtest::TPeerRequest> pedidos = c.peer.Pedidos();
      EXPECT_EQ(pedidos.size(), antes + 1) << ErrosMembro(r);
      if (pedidos.size() != antes + 1) continue;
      // The peer's port changes from run to run; a member that derives its namespace from
      // the URL carries it into the body.
      static const std::regex porta(R"(127\.0\.0\.1:[0-9]+)");
      ConferirFixture(nome + ".xml",
                      std::regex_replace(PedidoGolden(pedidos.back()), porta, "127.0.0.1:PORTA"));
      if (r.ArquivoEnvio.find("<Signature") != std::string::npos)
        ConferirAssinaturas(m, s, r.ArquivoEnvio, ids);
    }
  }
}

}  // namespace
}  // namespace nfse::teste

namespace nfse::teste {
namespace {

std::string Escapada(const std::string& tag, const std::string& xml) {
  return Envelope("<R><" + tag + ">" + EscaparValorXml(xml) + "</" + tag + "></R>");
}

// ADPM: the escaped outputXML answer is read; a municipality without the production URL is
// refused with the system's text, nothing sent.
TEST(ProvedoresABRASFMembros, ADPMResposta) {
  TCenarioMembro c("ADPM", "2.03");
  c.peer.Responder(Escapada("outputXML",
                            "<EnviarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                            "<NumeroLote>5</NumeroLote><Protocolo>AD-77</Protocolo>"
                            "</EnviarLoteRpsResposta>"));
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(ErrosMembro(r), "");
  EXPECT_EQ(r.Protocolo, "AD-77");

  TCenarioPipeline t;
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  t.ServicosIni("[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=ADPM\r\nVersao=2.03\r\n",
                3106200);
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
  UmaNota(t);
  t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(ErrosMembro(t.nfse.WebService().Emite),
            "X999 Erro de Conexão: Não informado a URL de Produção, favor entrar em contato com a "
            "Prefeitura ou Provedor.\n");
}

// Abaco: 2.04 sends the automatic mode as the asynchronous lot; 1.00 names its lot "L" + number
// and its RPS by number and series.
TEST(ProvedoresABRASFMembros, AbacoIdentificadores) {
  TCenarioMembro c("Abaco", "2.04");
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meAutomatico, false);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"),
            std::string(kNsFornecedor) + "action/AA24_RECEPCIONARLOTERPS.Execute");

  TCenarioMembro d("Abaco", "1.00");
  d.t.Notas(1);
  TNFSe& n = d.t.nfse.NotasFiscais().Items(0).NFSe();
  n.IdentificacaoRps.Numero = "0001";
  n.IdentificacaoRps.Serie = "UN";
  d.t.nfse.Emitir("7", meLoteAssincrono, false);
  const std::string& lote = d.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<LoteRps id=\"L7\""), std::string::npos) << lote;
  EXPECT_NE(lote.find("id=\"0001UN\""), std::string::npos) << lote;
}

// Adm: without user and access key only the user is named, nothing goes out.
TEST(ProvedoresABRASFMembros, AdmSemCredenciais) {
  TCenarioMembro c("Adm", "2.01");
  TEmitenteConfNFSe& e = c.t.nfse.Configuracoes().Geral().Emitente();
  e.WSUser.clear();
  e.WSChaveAcesso.clear();
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(ErrosMembro(c.t.nfse.WebService().Emite), "X119 Emitente.WSUser não informado.\n");
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

// AEG: every Resultado of the answer is one error.
TEST(ProvedoresABRASFMembros, AEGResultados) {
  TCenarioMembro c("AEG", "2.02");
  c.peer.Responder(Envelope("<R><return>"
                            "<DocumentElement><Resultado><ResultadoCodigo>E1</ResultadoCodigo>"
                            "<ResultadoErro>Primeiro</ResultadoErro></Resultado><Resultado>"
                            "<ResultadoCodigo>E2</ResultadoCodigo><ResultadoErro>Segundo"
                            "</ResultadoErro></Resultado></DocumentElement></return></R>"));
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(ErrosMembro(c.t.nfse.WebService().Emite), "E1 Primeiro\nE2 Segundo\n");
}

// BWSistemas: the automatic mode is one unsigned GerarNfseEnvio led by the credentials, which
// travel escaped.
TEST(ProvedoresABRASFMembros, BWSistemasCredenciais) {
  TCenarioMembro c("BWSistemas", "2.00");
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "a&b";
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meAutomatico, false);
  const std::string& corpo = c.peer.Ultimo().Body;
  EXPECT_NE(corpo.find("<GerarNfseEnvio><Credenciais><UserName>a&amp;b</UserName>"),
            std::string::npos)
      << corpo;
  EXPECT_EQ(corpo.find("<Signature"), std::string::npos);
}

// BHISS: four notes in one unit emission are refused before sending; a description with the
// system's stray "&>" is read with a blank.
TEST(ProvedoresABRASFMembros, BHISSLimitesELeitura) {
  TCenarioMembro c("BHISS", "1.00");
  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(4);
  c.t.nfse.Emitir("5", meUnitario, false);
  EXPECT_EQ(ErrosMembro(c.t.nfse.WebService().Emite),
            "X003 Conjunto de RPS transmitidos (máximo de 3 RPS) excedido. Quantidade atual: 4\n");
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.t.nfse.NotasFiscais().Clear();
  c.t.nfse.NotasFiscais().LoadFromString(
      "<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse><InfNfse><Numero>3</Numero>"
      "<Servico><Discriminacao>A&>B</Discriminacao></Servico></InfNfse></Nfse></CompNfse>",
      false);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, "A B");
}

// CIGA: an HTML error page is one error with its text and no code.
TEST(ProvedoresABRASFMembros, CIGAPaginaDeErro) {
  TCenarioMembro c("CIGA", "1.00");
  c.peer.Responder("<!DOCTYPE html><html><body><div class=\"error\">Acesso negado</div>"
                   "</body></html>");
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1) << ErrosMembro(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Acesso negado");
}

// Betha: 1.00 refuses an eleventh instalment; 2.02 names the declaration after the RPS digits.
TEST(ProvedoresABRASFMembros, BethaParcelasEIdentificadores) {
  TCenarioMembro c("Betha", "1.00");
  c.t.Notas(1);
  TCondicaoPagamento& cp = c.t.nfse.NotasFiscais().Items(0).NFSe().CondicaoPagamento;
  cp.Condicao = cpAPrazo;
  cp.QtdParcela = 11;
  for (int i = 1; i <= 11; ++i) {
    TParcelasCollectionItem& p = cp.Parcelas.New();
    p.Condicao = cpAPrazo;
    p.Parcela = std::to_string(i);
  }
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& alertas = c.t.nfse.NotasFiscais().Items(0).Alertas();
  EXPECT_NE(alertas.find("Número de ocorrências maior que o máximo permitido - Máximo 10"),
            std::string::npos)
      << alertas;

  TCenarioMembro d("Betha", "2.02");
  d.t.Notas(1);
  d.t.nfse.NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero = "A-12";
  d.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& lote = d.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("Id=\"rps12\""), std::string::npos) << lote;
}

// DBSeller: the web-service error block is one error; the namespace follows the address; 2.04
// writes the deduction kind "services" as "3" and an NF-e key as its 44 digits.
TEST(ProvedoresABRASFMembros, DBSellerErroECodigos) {
  TCenarioMembro c("DBSeller", "1.00");
  c.peer.Responder(Envelope("<R><return><ErroWebServiceResposta><CodigoErro>E01</CodigoErro>"
                            "<MensagemErro>Falha no serviço</MensagemErro>"
                            "</ErroWebServiceResposta></return></R>"));
  UmaNota(c.t);
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(ErrosMembro(c.t.nfse.WebService().Emite), "E01 Falha no serviço\n");

  // Its service namespace is built from the address, by environment.
  EXPECT_EQ(NamespaceDBSeller("https://h:1/ws", true),
            "xmlns:e=\"https://h:1//webservice/index/producao\"");
  EXPECT_EQ(NamespaceDBSeller("https://h:1/ws", false),
            "xmlns:e=\"https://h:1//webservice/index/homologacao\"");

  TCenarioMembro d("DBSeller", "2.04");
  EXPECT_EQ(dynamic_cast<TRUViNFSeProviderDBSeller204&>(d.Provedor()).tpDedRedToStr(drServicos),
            "3");
  // A deduction by NF-e carries the whole 44-digit key as text, leading zeros kept.
  d.t.Notas(1);
  TDocDeducaoCollectionItem& dd =
      d.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.DocDeducao.New();
  dd.tpDedRed = drServicos;
  dd.chNFe = "35240300000000000191550010000001231000001230";
  dd.nDocFisc = "123";
  dd.vDeducaoReducao = 10;
  d.t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& lote = d.t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(lote.find("<TipoDeducao>3</TipoDeducao>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<IdentificacaoNfe><NumeroNfe>123</NumeroNfe><UfNfe>SP</UfNfe>"
                      "<ChaveAcessoNfe>35240300000000000191550010000001231000001230"
                      "</ChaveAcessoNfe></IdentificacaoNfe>"),
            std::string::npos)
      << lote;
}

// A text holding "]]>" survives a CDATA section whole; each member that carries its message as
// CDATA sends a description with it intact.
TEST(ProvedoresABRASFMembros, CDATAComFechamento) {
  EXPECT_EQ(SecaoCDATA("a]]>b]]>"), "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
  EXPECT_EQ(SecaoCDATA("a]]b>"), "<![CDATA[a]]b>]]>");
  const char* membros[][2] = {{"CIGA", "1.00"}, {"BHISS", "1.00"}, {"DBSeller", "1.00"},
                              {"Coplan", "2.01"}};
  for (const auto& m : membros) {
    SCOPED_TRACE(m[0]);
    TCenarioMembro c(m[0], m[1]);
    c.t.Notas(1);
    c.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = "Fim ]]> do texto";
    c.t.nfse.Emitir("5", meLoteAssincrono, false);
    ASSERT_FALSE(c.peer.Pedidos().empty()) << ErrosMembro(c.t.nfse.WebService().Emite);
    const std::string& corpo = c.peer.Ultimo().Body;
    EXPECT_NE(corpo.find("<Discriminacao>Fim ]]&gt; do texto</Discriminacao>"), std::string::npos)
        << corpo;
  }
}

// The credentials a member writes into its messages are blanked in the saved copies.
TEST(ProvedoresABRASFMembros, CredenciaisOcultasNasCopias) {
  struct Caso {
    const char* provedor;
    const char* versao;
    TmodoEnvio modo;
  };
  const Caso casos[] = {{"Adm", "2.01", meLoteAssincrono},
                        {"AEG", "2.02", meLoteAssincrono},
                        {"Asten", "2.02", meLoteAssincrono},
                        {"BWSistemas", "2.00", meUnitario},
                        {"DataSmart", "2.02", meUnitario}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.provedor);
    TCenarioMembro c(k.provedor, k.versao);
    c.t.nfse.Configuracoes().Geral().SetSalvar(true);
    c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
    UmaNota(c.t);
    c.t.nfse.Emitir("5", k.modo, false);
    ASSERT_FALSE(c.peer.Pedidos().empty()) << ErrosMembro(c.t.nfse.WebService().Emite);
    int copias = 0;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
      if (!e.is_regular_file()) continue;
      ++copias;
      const std::string texto = qvtest::ReadFile(e.path().string());
      EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << e.path();
      EXPECT_EQ(texto.find("chave-acesso"), std::string::npos) << e.path();
      EXPECT_EQ(texto.find("chave-autoriz"), std::string::npos) << e.path();
    }
    EXPECT_GT(copias, 0);
  }
}

// An answer that breaks off where a member's reading goes on is one X999 naming the missing
// element.
TEST(ProvedoresABRASFMembros, CaminhoAusenteNomeiaOPasso) {
  struct Caso {
    const char* provedor;
    const char* versao;
    const char* resposta;
    bool cancelamento;
    const char* passo;
  };
  const Caso casos[] = {
      {"DataSmart", "2.02", "<R><return><CompNfse><Outro/></CompNfse></return></R>", false,
       "Elemento Nfse"},
      {"BHISS", "1.00",
       "<GerarNfseResposta><ListaNfse><CompNfse><Nfse/></CompNfse></ListaNfse>"
       "</GerarNfseResposta>",
       false, "Elemento InfNfse"},
      {"CIGA", "1.00",
       "<CancelarNfseResposta><Cancelamento><Confirmacao/></Cancelamento></CancelarNfseResposta>",
       true, "Elemento Pedido"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.provedor);
    TCenarioMembro c(k.provedor, k.versao);
    c.peer.Responder(Envelope(k.resposta));
    std::string erros;
    if (k.cancelamento) {
      TInfCancelamento inf = CancelamentoMembro("9");
      c.t.nfse.CancelarNFSe(inf);
      erros = ErrosMembro(c.t.nfse.WebService().CancelaNFSe);
    } else {
      UmaNota(c.t);
      c.t.nfse.Emitir("5", meUnitario, false);
      erros = ErrosMembro(c.t.nfse.WebService().Emite);
    }
    EXPECT_EQ(erros.rfind("X999 ", 0), 0u) << erros;
    EXPECT_NE(erros.find(k.passo), std::string::npos) << erros;
  }
}

// DataSmart: a cancelled note found by its RPS keeps its emission date and its cancellation
// date apart.
TEST(ProvedoresABRASFMembros, DataSmartDataDoCancelamento) {
  TCenarioMembro c("DataSmart", "2.02");
  c.peer.Responder(Envelope(
      "<R><return><CompNfse><Nfse><InfNfse><Numero>77</Numero><CodigoVerificacao>CV7"
      "</CodigoVerificacao><DataEmissao>2024-03-14T10:30:00</DataEmissao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"
      "<Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps>"
      "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>"
      "<NfseCancelamento><Confirmacao><DataHora>2024-03-20T09:00:00</DataHora></Confirmacao>"
      "</NfseCancelamento></CompNfse></return></R>"));
  c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(ErrosMembro(r), "");
  EXPECT_EQ(r.NumeroNota, "77");
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  ASSERT_GT(r.Data, 0);
  EXPECT_EQ(static_cast<int>(r.DataCanc) - static_cast<int>(r.Data), 6);
}

// The unwrapped messages of the members that keep the official layout are valid for it.
TEST(ProvedoresABRASFMembros, ValidosPeloSchemaOficial) {
  QV_REQUIRE_SCHEMAS();
  struct Caso {
    const char* provedor;
    const char* versao;
    const char* elemento;
    const char* pasta;
    const char* xsd;
  };
  const Caso casos[] = {
      {"Abaco", "2.04", "e:Nfsedadosmsg", "2.04", "nfse_v2-04.xsd"},
      {"DataSmart", "2.02", "nfseDadosMsg", "2.02", "nfse_v2_02.xsd"},
      {"Coplan", "2.01", "trib1:nfseDadosMsg", "2.01", "nfse_v2_01.xsd"},
      {"DBSeller", "1.00", "xml", "1.00", "nfse.xsd"},
      {"Contass", "1.00", "xml", "1.00", "nfse.xsd"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.provedor);
    TCenarioMembro c(k.provedor, k.versao);
    UmaNota(c.t);
    // The 1.00 layout knows only its own natures of operation.
    if (std::string(k.versao) == "1.00")
      c.t.nfse.NotasFiscais().Items(0).NFSe().NaturezaOperacao = no50;
    c.t.nfse.Emitir("5", std::string(k.provedor) == "DataSmart" ? meUnitario : meLoteAssincrono,
                    false);
    ASSERT_FALSE(c.peer.Pedidos().empty()) << ErrosMembro(c.t.nfse.WebService().Emite);
    const std::string msg = CargaMembro(c.peer.Ultimo().Body, k.elemento);
    ASSERT_FALSE(msg.empty()) << c.peer.Ultimo().Body;
    const TResultado v = ValidarSchema(msg, k.pasta, k.xsd);
    EXPECT_TRUE(v.ok) << v.saida << "\n" << msg;
  }
}

}  // namespace
}  // namespace nfse::teste

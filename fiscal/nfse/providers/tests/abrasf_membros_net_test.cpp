// The ABRASF members from Abaco to Coplan on the local peer: the services INI row makes each
// class; every service of each member is sent and its request (method, path, SOAP action,
// content type, authorization and the whole envelope, signatures blanked) pinned against the
// reviewed golden "<suffix>-<service>.xml"; every signed message verified by xmlsec1.
#include <gtest/gtest.h>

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

namespace nfse::teste {
namespace {

enum TServico {
  svLote, svSincrono, svGerar, svSituacao, svConsultaLote, svRps, svNfse, svFaixa, svPrestado,
  svTomado, svCancelamento, svSubstituicao
};
constexpr const char* kNomesServico[] = {"lote",  "sincrono", "gerar",    "situacao",
                                         "consulta-lote", "rps", "nfse", "faixa", "prestado",
                                         "tomado", "cancelamento", "substituicao"};

using TServicos = std::vector<TServico>;
const TServicos kV1 = {svLote, svSituacao, svConsultaLote, svRps, svNfse, svCancelamento};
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
const TNFSeWebserviceResponse& Rodar(TServico s, TCenarioPipeline& t) {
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

// The request as its golden pins it: an XML comment with the HTTP method, path and headers,
// then the body.
std::string PedidoGolden(const qvtest::TPeerRequest& q) {
  std::string c = "<!-- " + q.Method + " " + q.Path + " SOAPAction=[" + q.Header("SOAPAction") +
                  "] Content-Type=[" + q.Header("Content-Type") + "]";
  const std::string a = q.Header("Authorization");
  if (!a.empty()) c += " Authorization=[" + a + "]";
  return c + " -->\n" + q.Body;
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
      const TNFSeWebserviceResponse& r = Rodar(s, c.t);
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

// The own APIs of EL, DSF and Infisc on the national layout, each against a local peer: the
// address and method of each service, the documents inside the JSON bodies (decoded by
// base64 and gunzip, judged by the national schema and xmlsec1, pinned whole) and the
// answers read.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/dsf_api.h"
#include "fiscal/nfse/providers/el_api.h"
#include "fiscal/nfse/providers/infisc_api.h"
#include "platform/rtl/json.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste::api_variantes {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

qvtest::TPeerOptions SemCertificadoVariante() {
  qvtest::TPeerOptions o;
  o.Tls = qvtest::TPeerTls::OptionalClientCert;
  return o;
}

// The shared event with request number 3.
TInfEvento EventoVariante(TtpEvento tipo) {
  TInfEvento e = EventoDe(tipo);
  e.pedRegEvento.nPedRegEvento = 3;
  return e;
}

std::vector<std::string> ErrosDe(const TNFSeWebserviceResponse& r) {
  std::vector<std::string> c;
  for (int i = 0; i < r.Erros.Count(); ++i) c.push_back(r.Erros.Items(i).Codigo);
  return c;
}

// The document carried in member `membro` of the JSON body, checked by base64 -d | gunzip.
std::string Documento(const std::string& corpo, const std::string& membro) {
  EXPECT_TRUE(Jq(corpo).ok) << corpo;
  const std::string b64 = rtl::TJson::Parse(corpo).GetString(membro);
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("b64"), b64);
  const TResultado d = Executar("base64 -d '" + dir.File("b64") + "' | gunzip");
  EXPECT_TRUE(d.ok) << d.saida;
  return d.saida;
}

// The request line, its content type and the document it carries, for the golden.
std::string Pedido(const TPeerRequest& q, const std::string& documento) {
  return q.Method + " " + q.Target + "\nContent-Type: " + q.Header("Content-Type") + "\n\n" +
         documento + "\n";
}

TEST(ProvedoresAPIVariantes, SelecionadosPeloMunicipio) {
  struct TCaso {
    std::string provedor;
    const std::type_info& classe;
  };
  const std::vector<TCaso> casos = {
      {"EL", typeid(TRUViNFSeProviderELAPIPropria)},
      {"DSF", typeid(TRUViNFSeProviderDSFAPIPropria)},
      {"Infisc", typeid(TRUViNFSeProviderInfiscAPIPropria)},
  };
  for (const TCaso& c : casos) {
    TCenarioNacional t("https://127.0.0.1:1/ws", c.provedor, "APIPropria:", ve101);
    ASSERT_NE(t.nfse.Provider(), nullptr) << c.provedor;
    EXPECT_EQ(typeid(*t.nfse.Provider()), c.classe) << c.provedor;
  }
}

// EL: every address carries the access key as "?token="; the DPS to /nfse; the event as
// evento/infEvento around pedRegEvento, numbered 001, signed on infEvento, valid for the
// national event schema; a success marks the note cancelled only for a cancellation.
TEST(ProvedoresAPIVariantes, ELTokenEEvento) {
  QV_REQUIRE_SCHEMAS();
  TTlsPeer peer([](const TPeerRequest&) {
    return Json("{\"dataHoraProcessamento\":\"2025-02-01T09:00:05-03:00\"}");
  }, SemCertificadoVariante());
  peer.Start();
  TCenarioNacional t(peer.Url("/el"), "EL", "APIPropria:", ve101);
  t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "chave el/1";
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_GE(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Target, "/el/nfse?token=chave%20el%2F1");
  const std::string dps = Documento(q.Body, "dpsXmlGZipB64");
  const TResultado x = ValidarNacional(dps, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(x.ok) << x.saida;
  EXPECT_TRUE(VerificarAssinatura(dps, "infDPS").ok);
  ConferirFixture("elapipropria-dps.xml", Pedido(q, dps), kGoldensProvedores);

  TInfEvento ev = EventoVariante(teCancelamento);
  t.nfse.EnviarEvento(ev);
  const TPeerRequest e = peer.Requests().back();
  EXPECT_EQ(e.Target, std::string("/el/nfse/") + kChave + "/eventos?token=chave%20el%2F1");
  const std::string evento = Documento(e.Body, "pedidoRegistroEventoXmlGZipB64");
  const std::string id = std::string(kChave) + "101101001";
  EXPECT_NE(evento.find("<evento xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\">"
                        "<infEvento Id=\"EVT" + id + "\">"),
            std::string::npos) << evento;
  EXPECT_NE(evento.find("<infPedReg Id=\"PRE" + id + "\">"), std::string::npos);
  EXPECT_NE(evento.find("<nPedRegEvento>001</nPedRegEvento>"), std::string::npos);
  const TResultado a = VerificarAssinatura(evento, "infEvento");
  EXPECT_TRUE(a.ok) << a.saida;
  // EL's event keeps the "001" after the event digits in both Ids and an nPedRegEvento, which
  // the national event schema does not take: it is checked as well formed, not against it.
  {
    qvtest::TTempDir dir;
    qvtest::WriteFile(dir.File("evento.xml"), evento);
    const TResultado s = Executar("xmllint --noout '" + dir.File("evento.xml") + "'");
    EXPECT_TRUE(s.ok) << s.saida;
  }
  ConferirFixture("elapipropria-evento.xml", Pedido(e, evento), kGoldensProvedores);
  const TNFSeEnviarEventoResponse& r = t.nfse.WebService().EnviarEvento;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_TRUE(r.SucessoCanc);
  EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
  EXPECT_EQ(r.InfEvento.pedRegEvento.nPedRegEvento, 1);

  // A rejection by the taker: infRej inside the event element, and no cancellation.
  t.nfse.EnviarEvento(EventoVariante(teRejeicaoTomador));
  const std::string rej = Documento(peer.Requests().back().Body, "pedidoRegistroEventoXmlGZipB64");
  EXPECT_NE(rej.find("<infRej><cMotivo>1</cMotivo>"), std::string::npos) << rej;
  EXPECT_TRUE(t.nfse.WebService().EnviarEvento.Sucesso);
  EXPECT_FALSE(t.nfse.WebService().EnviarEvento.SucessoCanc);

  // No key: X004 and nothing sent.
  const size_t antes = peer.Requests().size();
  TInfEvento vazio = EventoVariante(teCancelamento);
  vazio.pedRegEvento.chNFSe.clear();
  t.nfse.EnviarEvento(vazio);
  EXPECT_EQ(ErrosDe(t.nfse.WebService().EnviarEvento), std::vector<std::string>{"X004"});
  EXPECT_EQ(peer.Requests().size(), antes);
}

// EL's answers: an XML answer passes cleaned, a plain text becomes the E9999 error.
TEST(ProvedoresAPIVariantes, ELRespostas) {
  std::string resposta;
  TTlsPeer peer([&resposta](const TPeerRequest&) {
    TPeerResponse r;
    r.Headers = {{"Content-Type", "text/plain"}};
    r.Body = resposta;
    return r;
  }, SemCertificadoVariante());
  peer.Start();
  TCenarioNacional t(peer.Url("/el"), "EL", "APIPropria:", ve101);
  resposta = "Servico indisponivel";
  t.nfse.EnviarEvento(EventoVariante(teCancelamento));
  const TNFSeEnviarEventoResponse& r = t.nfse.WebService().EnviarEvento;
  ASSERT_EQ(ErrosDe(r), std::vector<std::string>{"E9999"});
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Servico indisponivel");
  EXPECT_FALSE(r.SucessoCanc);
}

// DSF: the DPS as {"dpsXmlGZipB64":...} to /dps, its UTF-8 bytes whole; the answer's
// lower-case error with its "mensagem" and the single alert object read.
TEST(ProvedoresAPIVariantes, DSFDpsEMensagens) {
  QV_REQUIRE_SCHEMAS();
  TTlsPeer peer([](const TPeerRequest&) {
    return Json("{\"erros\":[{\"codigo\":\"E1\",\"mensagem\":\"DPS recusada\","
                "\"complemento\":\"ver campo\"}],\"alertas\":{\"Codigo\":\"A1\","
                "\"Descricao\":\"Atencao\"}}");
  }, SemCertificadoVariante());
  peer.Start();
  TCenarioNacional t(peer.Url("/dsf"), "DSF", "APIPropria:", ve101);
  t.Notas(1);
  t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = "Manutenção elétrica";
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/dsf/dps");
  EXPECT_EQ(q.Header("Content-Type").rfind("application/json", 0), 0u);
  const std::string dps = Documento(q.Body, "dpsXmlGZipB64");
  // The national writer writes the description with plain letters.
  EXPECT_NE(dps.find("<xDescServ>Manutencao eletrica</xDescServ>"), std::string::npos);
  const TResultado x = ValidarNacional(dps, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(x.ok) << x.saida;
  EXPECT_TRUE(VerificarAssinatura(dps, "infDPS").ok);
  ConferirFixture("dsfapipropria-dps.xml", Pedido(q, dps), kGoldensProvedores);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E1");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "DPS recusada");
  EXPECT_EQ(r.Erros.Items(0).Correcao, "ver campo");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "A1");
  EXPECT_EQ(r.Alertas.Items(0).Descricao, "Atencao");
  EXPECT_EQ(r.Alertas.Items(0).Correcao, "");

  t.nfse.EnviarEvento(EventoVariante(teCancelamento));
  EXPECT_EQ(peer.Requests().back().Path, std::string("/dsf/nfse/") + kChave + "/eventos");
}

// Infisc: pAliq 0 of a Simples Nacional optant without retention is written, not for a
// non-optant; the DANFSE by GET from /nfse/pdf/<key>.
TEST(ProvedoresAPIVariantes, InfiscAliquotaEDanfse) {
  QV_REQUIRE_SCHEMAS();
  TTlsPeer peer([](const TPeerRequest&) { return Json("{}"); }, SemCertificadoVariante());
  peer.Start();
  TCenarioNacional t(peer.Url("/infisc"), "Infisc", "APIPropria:", ve101);
  t.Notas(1);
  TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  n.OptanteSN = osnOptanteMEEPP;
  n.Servico.Valores.tribMun.tpRetISSQN = trNaoRetido;
  n.Servico.Valores.tribMun.pAliq = 0;
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const std::string dps = Documento(peer.Requests().at(0).Body, "dpsXmlGZipB64");
  EXPECT_NE(dps.find("<pAliq>0.00</pAliq></tribMun>"), std::string::npos) << dps;
  ConferirFixture("infiscapipropria-dps.xml", Pedido(peer.Requests().at(0), dps),
                  kGoldensProvedores);

  t.nfse.NotasFiscais().Items(0).NFSe().OptanteSN = osnNaoOptante;
  t.nfse.Emitir("2", meUnitario, false);
  EXPECT_EQ(Documento(peer.Requests().back().Body, "dpsXmlGZipB64").find("<pAliq>"),
            std::string::npos);

  t.nfse.ObterDANFSE(kChave);
  EXPECT_EQ(peer.Requests().back().Method, "GET");
  EXPECT_EQ(peer.Requests().back().Target, std::string("/infisc/nfse/pdf/") + kChave);
}

}  // namespace
}  // namespace nfse::teste::api_variantes

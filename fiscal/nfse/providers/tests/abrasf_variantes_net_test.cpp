// EL 2.04, eReceita 2.02, Etherium 2.03/2.04, Infisc 2.01/2.03 and DSF 1.00/2.00/2.03, each
// against a local peer: the exact request of each service pinned with its headers, the
// signatures checked by xmlsec1, the messages by the official schema where the layout is the
// published one, and the recorded answers read.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/dsf_abrasf.h"
#include "fiscal/nfse/providers/el_abrasf.h"
#include "fiscal/nfse/providers/elmar_abrasf.h"
#include "fiscal/nfse/providers/ereceita_abrasf.h"
#include "fiscal/nfse/providers/etherium_abrasf.h"
#include "fiscal/nfse/providers/infisc_abrasf.h"
#include "platform/rtl/strings.h"

namespace nfse::teste::abrasf_variantes {
namespace {

// The placeholder hosts of the vendors' namespaces and action bases, per environment.
constexpr const char* kNsPro = "https://pro.exemplo.invalid/soap/NfseWebService";
constexpr const char* kNsHom = "https://hom.exemplo.invalid/soap/NfseWebService";
constexpr const char* kAcaoPro = "https://site-pro.exemplo.invalid/";
constexpr const char* kAcaoHom = "https://site-hom.exemplo.invalid/";

// Municipality 3106200 of `provedor` at `versao`, every service at `url`.
void Municipio(TCenarioPipeline& t, const std::string& provedor, const std::string& versao,
               const std::string& url) {
  std::string ini = "[" + provedor + "]\r\nProNameSpace=" + kNsPro + "\r\nHomNameSpace=" + kNsHom +
                    "\r\nProSoapAction=" + kAcaoPro + "\r\nHomSoapAction=" + kAcaoHom +
                    "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" + provedor +
                    "\r\nVersao=" + versao + "\r\n";
  for (const char* servico : {"Recepcionar", "ConsultarLote", "CancelarNFSe", "ConsultarNFSeRps",
                              "ConsultarNFSePorFaixa", "ConsultarSituacao", "ConsultarNFSe",
                              "GerarNFSe", "RecepcionarSincrono", "SubstituirNFSe"})
    ini += std::string("Pro") + servico + "=" + url + "\r\nHom" + servico + "=" + url + "\r\n";
  t.ServicosIni(ini, 3106200);
  t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
  t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
}

// The request as the golden pins it: method, path, the headers that carry the service, body.
std::string Pedido(const qvtest::TPeerRequest& q) {
  return q.Method + " " + q.Target + "\nContent-Type: " + q.Header("Content-Type") +
         "\nSOAPAction: " + q.Header("SOAPAction") + "\n\n" + q.Body + "\n";
}

// xmllint --noout on the text.
TResultado BemFormado(const std::string& xml) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("corpo.xml"), xml);
  return Executar("xmllint --noout '" + dir.File("corpo.xml") + "'");
}

TInfCancelamento CancelamentoVariante() {
  TInfCancelamento c;
  c.NumeroNFSe = "77";
  c.SerieNFSe = "A";
  c.CodCancelamento = "2";
  c.MotCancelamento = "Erro & <duplicidade>";
  c.CodVerificacao = "AB12";
  return c;
}

TEST(ProvedoresVariantesABRASF, RegistradosPelaTabela) {
  struct Caso {
    const char* provedor;
    const char* versao;
    const std::type_info* classe;  // null: no provider for that version
  };
  const Caso casos[] = {
      {"EL", "2.04", &typeid(TRUViNFSeProviderEL204)},
      {"eReceita", "2.02", &typeid(TRUViNFSeProvidereReceita202)},
      {"eReceita", "2.04", &typeid(TRUViNFSeProvidereReceita202)},
      {"Etherium", "2.03", &typeid(TRUViNFSeProviderEtherium203)},
      {"Etherium", "2.04", &typeid(TRUViNFSeProviderEtherium204)},
      {"Etherium", "2.02", nullptr},
      {"Infisc", "2.01", &typeid(TRUViNFSeProviderInfisc201)},
      {"Infisc", "2.03", &typeid(TRUViNFSeProviderInfisc203)},
      {"DSF", "1.00", &typeid(TRUViNFSeProviderDSF)},
      {"DSF", "2.00", &typeid(TRUViNFSeProviderDSF200)},
      {"DSF", "2.03", &typeid(TRUViNFSeProviderDSF203)},
      {"DSF", "2.01", nullptr},
      {"Elmar", "2.02", &typeid(TRUViNFSeProviderElmar202)},
      {"Elmar", "1.00", &typeid(TRUViNFSeProviderElmar202)},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.provedor) + " " + k.versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, k.provedor, k.versao, "https://127.0.0.1:9/ws");
    if (k.classe == nullptr) {
      EXPECT_EQ(t.nfse.Provider(), nullptr);
      continue;
    }
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), std::type_index(*k.classe));
  }
}

// Each class's lot and cancellation as sent, pinned whole; every signature they carry holds.
TEST(ProvedoresVariantesABRASF, PedidosDeCadaClasse) {
  struct Caso {
    const char* provedor;
    const char* versao;
    const char* sufixo;
    TmodoEnvio modo;
    const char* carga;  // the element that carries the message ("" when bare)
  };
  const Caso casos[] = {
      {"EL", "2.04", "el204", meLoteSincrono, "nfseDadosMsg"},
      {"eReceita", "2.02", "ereceita202", meLoteAssincrono, "nfs:nfseDadosMsg"},
      {"Etherium", "2.03", "etherium203", meLoteAssincrono, "nfseDadosMsg"},
      {"Etherium", "2.04", "etherium204", meLoteAssincrono, "xml"},
      {"Infisc", "2.01", "infisc201", meLoteAssincrono, "nfseDadosMsg"},
      {"Infisc", "2.03", "infisc203", meLoteAssincrono, "nfseDadosMsg"},
      {"DSF", "1.00", "dsf", meLoteAssincrono, "arg1"},
      {"DSF", "2.00", "dsf200", meLoteAssincrono, ""},
      {"DSF", "2.03", "dsf203", meLoteAssincrono, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.sufixo);
    TPeerABRASF peer;
    peer.Responder(Envelope("<R/>"));
    TCenarioPipeline t;
    Municipio(t, k.provedor, k.versao, peer.Url());
    t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
    t.Notas(1);
    t.nfse.Emitir("5", k.modo, false);
    ASSERT_EQ(peer.Pedidos().size(), 1u) << t.nfse.WebService().Emite.Erros.Items(0).Descricao;
    const qvtest::TPeerRequest lote = peer.Ultimo();
    ConferirFixture(std::string(k.sufixo) + "-lote.xml", Pedido(lote));
    const std::string enviado = *k.carga != '\0'
                                    ? CargaDoElemento(lote.Body, k.carga)
                                    : t.nfse.WebService().Emite.ArquivoEnvio;
    // DSF 1.00 single-slashes the namespace after signing: checked as it was signed. DSF 2.00
    // drops it after signing the lot but the RPS were signed without it: the lot is checked
    // with it restored, the RPS as the note holds them.
    const std::vector<std::string> ids{"LoteRps", "InfDeclaracaoPrestacaoServico", "InfRps"};
    const std::string assinado =
        rtl::StringReplace(enviado, "http:/www", "http://www", rtl::rfReplaceAll);
    const bool dsf200 = std::string(k.sufixo) == "dsf200";
    const TResultado a =
        dsf200 ? VerificarAssinaturaIds(
                     rtl::StringReplace(
                         assinado, "<EnviarLoteRpsEnvio>",
                         "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">", 0),
                     ids, true)
               : VerificarAssinaturaIds(assinado, ids);
    if (dsf200) {
      const TResultado rps = VerificarAssinaturaIds(t.nfse.NotasFiscais().Items(0).XmlRps, ids);
      EXPECT_TRUE(rps.ok) << rps.saida;
    }
    EXPECT_TRUE(a.ok) << a.saida;

    TInfCancelamento c = CancelamentoVariante();
    t.nfse.CancelarNFSe(c);
    ASSERT_EQ(peer.Pedidos().size(), 2u)
        << t.nfse.WebService().CancelaNFSe.Erros.Items(0).Descricao;
    ConferirFixture(std::string(k.sufixo) + "-cancelamento.xml", Pedido(peer.Ultimo()));
  }
}

// EL 2.04: the lot valid for the official 2.04 schema, in CDATA under nfse:<Op>Request, with
// EL's Servico; the escaped answer under outputXML read.
TEST(ProvedoresVariantesABRASF, EL204) {
  QV_REQUIRE_SCHEMAS();
  TPeerABRASF peer;
  TCenarioPipeline t;
  Municipio(t, "EL", "2.04", peer.Url());
  t.Notas(1);
  TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.ItemServico.New().ResponsavelRetencao = rtTomador;
  n.Servico.ResponsavelRetencao = rtTomador;
  peer.Responder(Envelope(
      "<RecepcionarLoteRpsSincronoResponse><outputXML>" +
      EscaparValorXml("<?xml version=\"1.0\"?><EnviarLoteRpsSincronoResposta><NumeroLote>5"
                      "</NumeroLote><Protocolo>EL-9</Protocolo></EnviarLoteRpsSincronoResposta>") +
      "</outputXML></RecepcionarLoteRpsSincronoResponse>"));
  t.nfse.Emitir("5", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_EQ(r.Protocolo, "EL-9");
  const qvtest::TPeerRequest q = peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono");
  EXPECT_NE(q.Body.find("<nfse:RecepcionarLoteRpsSincrono><nfse:RecepcionarLoteRpsSincronoRequest>"
                        "<nfseCabecMsg><![CDATA[<cabecalho versao=\"2.04\""),
            std::string::npos);
  EXPECT_NE(q.Body.find("<nfseDadosMsg><![CDATA[<EnviarLoteRpsSincronoEnvio"), std::string::npos);
  const TResultado v = ValidarSchema(r.ArquivoEnvio, "2.04", "nfse_v2-04.xsd");
  EXPECT_TRUE(v.ok) << v.saida;
  EXPECT_NE(r.ArquivoEnvio.find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("</IssRetido><ResponsavelRetencao>"), std::string::npos);

  // The provider itself retaining: no ResponsavelRetencao.
  t.nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico.Items(0).ResponsavelRetencao =
      rtPrestador;
  t.nfse.Emitir("6", meLoteSincrono, false);
  EXPECT_EQ(t.nfse.WebService().Emite.ArquivoEnvio.find("ResponsavelRetencao"), std::string::npos);
}

// eReceita: the environment picks both the namespace host and the action base; "&" and "<"
// of the message arrive escaped and decode to the message; the message is valid for 2.02.
TEST(ProvedoresVariantesABRASF, eReceitaPorAmbiente) {
  QV_REQUIRE_SCHEMAS();
  TPeerABRASF peer;
  peer.Responder(Envelope("<R/>"));
  for (const auto amb : {dfe::taHomologacao, dfe::taProducao}) {
    TCenarioPipeline t;
    t.nfse.Configuracoes().WebServices().SetAmbiente(amb);
    Municipio(t, "eReceita", "2.02", peer.Url());
    t.Notas(1);
    t.nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao = "Pecas & <servicos>";
    t.nfse.Emitir("5", meLoteAssincrono, false);
    const qvtest::TPeerRequest q = peer.Ultimo();
    const bool pro = amb == dfe::taProducao;
    EXPECT_EQ(q.Header("SOAPAction"),
              std::string(pro ? kAcaoPro : kAcaoHom) + "RecepcionarLoteRps");
    EXPECT_NE(q.Body.find(std::string("xmlns:nfs=\"") + (pro ? kNsPro : kNsHom) + "\""),
              std::string::npos);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    EXPECT_EQ(CargaDoElemento(q.Body, "nfs:nfseDadosMsg"), r.ArquivoEnvio);
    EXPECT_NE(q.Body.find("Pecas &amp;amp; &amp;lt;servicos&amp;gt;"), std::string::npos);
    const TResultado v = ValidarSchema(r.ArquivoEnvio, "2.02", "nfse_v2_02.xsd");
    EXPECT_TRUE(v.ok) << v.saida;
  }
}

// Etherium 2.03: the synchronous answer under its Result is found by renaming; 2.04 writes
// TomadorServico and a final cNBS, never CodigoNbs nor the taker's CodigoPais.
TEST(ProvedoresVariantesABRASF, Etherium) {
  TPeerABRASF peer;
  TCenarioPipeline t;
  Municipio(t, "Etherium", "2.03", peer.Url());
  t.Notas(1);
  peer.Responder(Envelope(
      "<RecepcionarLoteRpsSincronoResponse xmlns=\"http://tempuri.org/\">"
      "<RecepcionarLoteRpsSincronoResult>" +
      EscaparValorXml("<EnviarLoteRpsResposta><NumeroLote>5</NumeroLote><Protocolo>ET-3"
                      "</Protocolo><DataRecebimento>03/14/2024</DataRecebimento>"
                      "</EnviarLoteRpsResposta>") +
      "</RecepcionarLoteRpsSincronoResult></RecepcionarLoteRpsSincronoResponse>"));
  t.nfse.Emitir("5", meLoteSincrono, false);
  EXPECT_EQ(peer.Ultimo().Header("SOAPAction"), "http://tempuri.org/RecepcionarLoteRpsSincrono");
  EXPECT_EQ(t.nfse.WebService().Emite.Protocolo, "ET-3")
      << t.nfse.WebService().Emite.ArquivoRetorno;

  TCenarioPipeline u;
  u.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  Municipio(u, "Etherium", "2.04", peer.Url());
  u.Notas(1);
  TNFSe& n = u.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.CodigoNBS = "123456789";
  n.Tomador.Endereco.CodigoPais = 1058;
  peer.Responder(Envelope("<R/>"));
  u.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& e = u.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_EQ(peer.Ultimo().Header("SOAPAction"), std::string(kNsPro) + "#RecepcionarLoteRps");
  EXPECT_NE(e.find("<TomadorServico>"), std::string::npos);
  EXPECT_NE(e.find("<cNBS>123456789</cNBS></Servico>"), std::string::npos) << e;
  EXPECT_EQ(e.find("CodigoNbs"), std::string::npos);
  EXPECT_EQ(e.find("CodigoPais"), std::string::npos);
}

// Infisc: the 2.01 RPS identifier "rps" + number + series; the taker's CodigoPais in a
// Brazilian address; a range answer whose end came as a second opening tag is read.
TEST(ProvedoresVariantesABRASF, Infisc) {
  TPeerABRASF peer;
  peer.Responder(Envelope("<R/>"));
  TCenarioPipeline t;
  Municipio(t, "Infisc", "2.01", peer.Url());
  t.Notas(1);
  TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Serie = "A";
  n.Tomador.Endereco.CodigoPais = 1058;
  t.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& e = t.nfse.WebService().Emite.ArquivoEnvio;
  EXPECT_NE(e.find("Id=\"rps15A\""), std::string::npos) << e;
  EXPECT_NE(e.find("<CodigoPais>1058</CodigoPais>"), std::string::npos);
  EXPECT_EQ(peer.Ultimo().Header("SOAPAction"), "");

  peer.Responder(Envelope(
      "<ConsultarNfseFaixaResponse><ConsultarNfseFaixaResposta><ListaMensagemRetorno>"
      "<MensagemRetorno><Codigo>E10</Codigo><Mensagem>Sem notas</Mensagem></MensagemRetorno>"
      "</ListaMensagemRetorno><ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>"));
  TCenarioPipeline u;
  Municipio(u, "Infisc", "2.03", peer.Url());
  u.nfse.ConsultarNFSePorFaixa("1", "9");
  const TNFSeConsultaNFSeResponse& r = u.nfse.WebService().ConsultaNFSe;
  // The answer's own message read; X202 is the base's "no list" notice.
  EXPECT_EQ(CodigosDe(r.Erros), (std::vector<std::string>{"E10", "X202"})) << r.ArquivoRetorno;
}

// DSF 1.00: the namespace single-slashed inside arg1 only; the zero taxes written; the
// escaped answer inside "return" read. 2.00 sends without the first default declaration,
// 2.03 declares none.
TEST(ProvedoresVariantesABRASF, DSF) {
  TPeerABRASF peer;
  TCenarioPipeline t;
  Municipio(t, "DSF", "1.00", peer.Url());
  t.Notas(1);
  TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.Valores.ValorPis = n.Servico.Valores.ValorCofins = n.Servico.Valores.ValorIr = 0;
  peer.Responder(Envelope(
      "<ns1:RecepcionarLoteRpsV3Response xmlns:ns1=\"http://www.abrasf.org.br/nfse.xsd\"><return>" +
      EscaparValorXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsResposta>"
                      "<NumeroLote>5</NumeroLote><Protocolo>DSF-1</Protocolo>"
                      "<DataRecebimento>2024-03-14T10:31:00</DataRecebimento>"
                      "</EnviarLoteRpsResposta>") +
      "</return></ns1:RecepcionarLoteRpsV3Response>"));
  t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_EQ(r.Protocolo, "DSF-1") << r.ArquivoRetorno;
  const qvtest::TPeerRequest q = peer.Ultimo();
  EXPECT_NE(q.Body.find("xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos);
  EXPECT_NE(q.Body.find("<arg0><![CDATA[<ns2:cabecalho versao=\"3\" "
                        "xmlns:ns2=\"http:/www.abrasf.org.br/nfse.xsd\"><versaoDados>3"),
            std::string::npos);
  const std::string arg1 = CargaDoElemento(q.Body, "arg1");
  EXPECT_EQ(arg1.find("http://www.abrasf.org.br"), std::string::npos);
  EXPECT_NE(arg1.find("http:/www.abrasf.org.br/nfse.xsd"), std::string::npos);
  for (const char* tag : {"<ValorPis>0.00</ValorPis>", "<ValorCofins>0.00</ValorCofins>",
                          "<ValorIr>0.00</ValorIr>"})
    EXPECT_NE(arg1.find(tag), std::string::npos) << tag;

  TCenarioPipeline u;
  Municipio(u, "DSF", "2.00", peer.Url());
  u.Notas(1);
  peer.Responder(Envelope("<R/>"));
  u.nfse.Emitir("5", meLoteAssincrono, false);
  const std::string& e = u.nfse.WebService().Emite.ArquivoEnvio;
  const std::string ns = " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  EXPECT_EQ(e.find(ns), e.rfind(ns)) << "só a primeira declaração sai";
  EXPECT_EQ(e.rfind("<EnviarLoteRpsEnvio><LoteRps", 0), 0u) << e.substr(0, 120);

  TCenarioPipeline w;
  Municipio(w, "DSF", "2.03", peer.Url());
  w.Notas(1);
  w.nfse.Emitir("5", meLoteAssincrono, false);
  EXPECT_EQ(w.nfse.WebService().Emite.ArquivoEnvio.find("xmlns=\"http://www.abrasf"),
            std::string::npos);
}

// Elmar: the bare lot of signed RPS posted as XML to the user's and CNPJ's path with the two
// keys; its ABRASF answer read; a query posted to its own address as the escaped ABRASF
// request, the prefix declared on it.
TEST(ProvedoresVariantesABRASF, Elmar) {
  QV_REQUIRE_SCHEMAS();
  TPeerABRASF peer;
  TCenarioPipeline t;
  Municipio(t, "Elmar", "2.02", peer.Url());
  TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
  e.CNPJ = "11.222.333/0001-81";
  e.WSUser = "usuario/1";
  e.WSChaveAcesso = "app-key";
  e.WSChaveAutoriz = "bearer-key";
  // The RPS are signed when the configuration asks for it.
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigAssinar().Rps = true;
  t.Notas(2);
  peer.Responder("<?xml version=\"1.0\" encoding=\"utf-8\"?><EnviarLoteRpsResposta>"
                 "<NumeroLote>5</NumeroLote><Protocolo>EM-1</Protocolo>"
                 "<DataRecebimento>2024-03-14T10:31:00</DataRecebimento></EnviarLoteRpsResposta>");
  t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_EQ(r.Protocolo, "EM-1") << r.ArquivoRetorno;
  const qvtest::TPeerRequest q = peer.Ultimo();
  EXPECT_EQ(q.Target, "/ws/usuario%2F1/api/Rps/Xml/11222333000181?tipoRetorno=abrasf");
  EXPECT_EQ(q.Header("Content-Type"), "application/xml");
  EXPECT_EQ(q.Header("AppKey"), "app-key");
  EXPECT_EQ(q.Header("Authorization"), "Bearer bearer-key");
  EXPECT_EQ(q.Header("Accept"), "*/*");
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_EQ(q.Body.rfind("<LoteRps><Rps", 0), 0u) << q.Body.substr(0, 80);
  ConferirFixture("elmar202-lote.xml", Pedido(q));
  // Each RPS was signed inside its namespaced message, which the bare lot does not keep:
  // the signatures are checked on the RPS the notes hold, and each went into the lot.
  for (int i = 0; i < 2; ++i) {
    const std::string& assinado = t.nfse.NotasFiscais().Items(i).XmlRps;
    const TResultado a = VerificarAssinaturaIds(assinado, {"InfDeclaracaoPrestacaoServico"});
    EXPECT_TRUE(a.ok) << a.saida;
    const size_t v = assinado.find("<SignatureValue>");
    ASSERT_NE(v, std::string::npos);
    EXPECT_NE(q.Body.find(assinado.substr(v, assinado.find("</SignatureValue>") - v)),
              std::string::npos);
  }
  // Each RPS as the 2.02 schema has it inside a single-note message.
  const std::string& rps = t.nfse.NotasFiscais().Items(0).XmlRps;
  const std::string corpoRps = rps.substr(rps.find("<Rps"));
  const TResultado v = ValidarSchema(
      "<GerarNfseEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + corpoRps +
          "</GerarNfseEnvio>",
      "2.02", "nfse_v2_02.xsd");
  EXPECT_TRUE(v.ok) << v.saida << corpoRps.substr(0, 200);

  peer.Responder("<ConsultarLoteRpsResponse><outputXML>" +
                 EscaparValorXml("<ConsultarLoteRpsResposta><Situacao>4</Situacao>"
                                 "</ConsultarLoteRpsResposta>") +
                 "</outputXML></ConsultarLoteRpsResponse>");
  t.nfse.ConsultarLoteRps("EM-1", "5");
  const qvtest::TPeerRequest c = peer.Ultimo();
  EXPECT_EQ(c.Target, "/ws");
  EXPECT_EQ(c.Header("Authorization"), "Bearer bearer-key");
  ConferirFixture("elmar202-consulta-lote.xml", Pedido(c));
  const TResultado bem = BemFormado(c.Body);
  EXPECT_TRUE(bem.ok) << bem.saida;
  const TNFSeConsultaLoteRpsResponse& l = t.nfse.WebService().ConsultaLoteRps;
  const TResultado m = ValidarSchema(l.ArquivoEnvio, "2.02", "nfse_v2_02.xsd");
  EXPECT_TRUE(m.ok) << m.saida;
  EXPECT_EQ(CargaDoElemento(c.Body, "nfseDadosMsg"), l.ArquivoEnvio);

  // No note: X002 and nothing sent.
  const size_t antes = peer.Pedidos().size();
  t.nfse.NotasFiscais().Clear();
  t.nfse.Emitir("6", meLoteAssincrono, false);
  EXPECT_EQ(CodigosDe(t.nfse.WebService().Emite.Erros), std::vector<std::string>{"X002"});
  EXPECT_EQ(peer.Pedidos().size(), antes);
}

}  // namespace
}  // namespace nfse::teste::abrasf_variantes

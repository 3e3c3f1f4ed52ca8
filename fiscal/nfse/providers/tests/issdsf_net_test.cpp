// The DSF layout (ISSDSF, ISSCampinas, Siat): the RPS and its fingerprint judged by openssl,
// the batch and the signed queries judged by xmlsec1 and xmllint at a peer that demands the
// client certificate, the note's own signature verified with the certificate's key, and the
// recorded answers read into responses and notes. The DSF schemas are not shipped: the
// requests are validated against a permissive stand-in, and one test shows that without the
// file nothing is sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "fiscal/nfse/providers/issdsf_proprio.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr const char* kNsLoteDSF = "http://dsf.municipio.exemplo/WsNFe2/lote";
constexpr const char* kNsEnvelopeDSF = "http://dsf.municipio.exemplo/WsNFe2/LoteRps";

// Every DSF request root, any content: the municipality's schemas are not ours.
std::string EsquemaPermissivoDSF() {
  std::string s = std::string("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/"
                              "XMLSchema\" targetNamespace=\"") + kNsLoteDSF + "\">";
  for (const char* raiz : {"ReqEnvioLoteRPS", "ReqConsultaLote", "ReqConsultaNFSeRPS",
                           "ReqConsultaNotas", "ReqCancelamentoNFSe", "ConsultaSeqRps"})
    s += std::string("<xs:element name=\"") + raiz + "\" type=\"xs:anyType\"/>";
  return s + "</xs:schema>";
}

TNFSe NotaDSF(const std::string& numero = "15") {
  TNFSe n;
  n.IdentificacaoRps.Numero = numero;
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 10, 9, 30, 0, 0);
  n.DataEmissaoRps = n.DataEmissao;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.Prestador.RazaoSocial = "Prestadora Ltda";
  n.Prestador.Contato.Telefone = "(019) 3333-4444";
  n.Prestador.Endereco.xMunicipio = "Campinas";
  n.Prestador.Endereco.CodigoMunicipio = "3509502";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = "45.997.418/0001-53";
  t.RazaoSocial = "Tomadora & Cia";
  t.Endereco.Endereco = "Rua Um";
  t.Endereco.Numero = "10";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CodigoMunicipio = "3509502";
  t.Endereco.xMunicipio = "Campinas";
  t.Endereco.CEP = "13010-000";
  t.Contato.Email = "a@b.com.br";
  t.Contato.Telefone = "1933334444";
  n.Servico.CodigoCnae = "6201501";
  n.Servico.CodigoMunicipio = "3509502";
  n.Servico.Tributacao = ttTributavel;
  n.Servico.Operacao = toSemDeducao;
  TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  i.Descricao = "Desenvolvimento";
  i.Quantidade = 1;
  i.ValorUnitario = 1500;
  i.ValorTotal = 1500;
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.Aliquota = 2;
  v.IssRetido = stNormal;
  return n;
}

// The company of the test certificate in Campinas, served by `provedor` at `url`.
class TCenarioDSF {
public:
  TCenarioDSF(const std::string& url, const std::string& provedor = "ISSDSF",
              bool comEsquemas = true) {
    const std::filesystem::path esquemas = t.pasta.File("esquemas");
    std::filesystem::create_directories(esquemas);
    if (comEsquemas)
      for (const char* arquivo : {"ReqEnvioLoteRPS.xsd", "ReqConsultaLote.xsd",
                                  "ReqConsultaNFSeRPS.xsd", "ReqConsultaNotas.xsd",
                                  "ReqCancelamentoNFSe.xsd", "ConsultaSeqRps.xsd"})
        qvtest::WriteFile((esquemas / arquivo).string(), EsquemaPermissivoDSF());
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Arquivos().SetPathSchemas(esquemas.string());
    c.Geral().SetConsultaAposCancelar(false);
    c.WebServices().SetAmbiente(dfe::taProducao);
    c.WebServices().SetSalvar(true);
    c.Geral().SetSalvar(true);
    c.Geral().Emitente().RazSocial = "Empresa Teste <Ação> & Cia";
    t.ServicosIni(std::string("[3509502]\r\nNome=Campinas\r\nUF=SP\r\nProvedor=") + provedor +
                      "\r\nVersao=1.00\r\nProRecepcionar=" + url + "\r\nProNameSpace=" +
                      kNsEnvelopeDSF + "\r\nProXMLNameSpace=" + kNsLoteDSF + "\r\n",
                  3509502);
  }
  std::string Rps(TNFSe n, std::string* alertas = nullptr) {
    std::string xml, a;
    t.nfse.Provider()->GerarXml(n, xml, a);
    if (alertas != nullptr) *alertas = a;
    return xml;
  }
  TCenarioPipeline t;
};

// `documento` escaped inside the return element of the operation, as the DSF service answers.
TPeerResponse RespostaDSF(const std::string& operacao, const std::string& documento) {
  std::string escapado;
  for (const char c : documento) {
    if (c == '<') escapado += "&lt;";
    else if (c == '>') escapado += "&gt;";
    else if (c == '&') escapado += "&amp;";
    else escapado += c;
  }
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns1:" +
           operacao + "Response xmlns:ns1=\"" + kNsEnvelopeDSF + "\"><" + operacao + "Return>" +
           escapado + "</" + operacao + "Return></ns1:" + operacao +
           "Response></soapenv:Body></soapenv:Envelope>";
  return r;
}

// sha1 of `texto` as openssl prints it.
std::string Sha1OpenSSL(const std::string& texto) {
  qvtest::TTempDir d;
  qvtest::WriteFile(d.File("t.txt"), texto);
  const TResultado r = Executar("openssl dgst -sha1 -r '" + d.File("t.txt") + "'");
  return r.saida.substr(0, 40);
}

// The element's content (first one).
std::string CampoDSF(const std::string& xml, const std::string& tag) {
  const std::size_t i = xml.find("<" + tag + ">");
  if (i == std::string::npos) return xml.find("<" + tag + "/>") != std::string::npos ? "" : "?";
  const std::size_t ini = i + tag.size() + 2;
  return xml.substr(ini, xml.find("</" + tag + ">", ini) - ini);
}

TEST(DSF, SelecionadosPeloMunicipio) {
  for (const auto& [provedor, classe] :
       std::vector<std::pair<std::string, const std::type_info*>>{
           {"ISSDSF", &typeid(TRUViNFSeProviderISSDSF)},
           {"ISSCampinas", &typeid(TRUViNFSeProviderISSCampinas)},
           {"Siat", &typeid(TRUViNFSeProviderSiat)}}) {
    TCenarioDSF c("https://127.0.0.1:1/ws", provedor);
    ASSERT_NE(c.t.nfse.Provider(), nullptr) << provedor;
    EXPECT_EQ(typeid(*c.t.nfse.Provider()), *classe) << provedor;
  }
}

// The RPS: its fingerprint is the SHA-1 (openssl's) of the text of the layout, written here
// by hand; the defaults of an empty series and series of service; eleven items, one alert.
TEST(DSF, RpsEImpressaoDigital) {
  TCenarioDSF c("https://127.0.0.1:1/ws");
  TNFSe n = NotaDSF();
  for (int k = 0; k < 10; ++k) n.Servico.ItemServico.New() = n.Servico.ItemServico.Items(0);
  std::string alertas;
  const std::string xml = c.Rps(n, &alertas);
  // IM, series (five blanks), number, date, "T ", "N", "N", services less deductions,
  // deductions, CNAE padded to nine and filled to ten, tomador.
  const std::string texto = "00001234567     00000000001520240310T NN000000000150000"
                            "000000000000000062015010045997418000153";
  const std::string sha1 = Sha1OpenSSL(texto);
  ASSERT_EQ(sha1.size(), 40u);
  EXPECT_EQ(CampoDSF(xml, "Assinatura"), sha1) << xml;
  EXPECT_NE(xml.find("<RPS Id=\"Rps_15\">"), std::string::npos) << xml;
  EXPECT_EQ(CampoDSF(xml, "SerieRPS"), "NF");
  EXPECT_EQ(CampoDSF(xml, "SeriePrestacao"), "99");
  EXPECT_EQ(CampoDSF(xml, "CodigoAtividade"), "620150100");
  EXPECT_EQ(CampoDSF(xml, "CidadeTomador"), "6291");
  EXPECT_EQ(CampoDSF(xml, "MunicipioPrestacao"), "6291");
  EXPECT_EQ(CampoDSF(xml, "DDDPrestador"), "019");
  EXPECT_EQ(CampoDSF(xml, "TelefonePrestador"), "33334444");
  EXPECT_EQ(CampoDSF(xml, "DDDTomador"), "19");
  EXPECT_EQ(CampoDSF(xml, "ValorPIS"), "0");
  EXPECT_EQ(CampoDSF(xml, "AliquotaAtividade"), "2");
  EXPECT_EQ(CampoDSF(xml, "TipoRecolhimento"), "A");
  EXPECT_EQ(CampoDSF(xml, "SerieRPSSubstituido"), "?");
  EXPECT_EQ(CampoDSF(xml, "CodigoServico"), "?");
  std::size_t itens = 0;
  for (std::size_t p = xml.find("<Item>"); p != std::string::npos; p = xml.find("<Item>", p + 1))
    ++itens;
  EXPECT_EQ(itens, 11u);
  std::size_t maximo = 0;
  for (std::size_t p = alertas.find("Máximo 10"); p != std::string::npos;
       p = alertas.find("Máximo 10", p + 1))
    ++maximo;
  EXPECT_EQ(maximo, 1u) << alertas;
  EXPECT_TRUE(XmlBemFormado(xml).ok);
}

// Written and read back: the fields of the RPS come back as they went.
TEST(DSF, RpsLidoDeVolta) {
  TCenarioDSF c("https://127.0.0.1:1/ws");
  TNFSe n = NotaDSF();
  n.OutrasInformacoes = "Linha 1\r\nLinha 2";
  auto& d = n.Servico.Deducao.New();
  d.DeducaoPor = dpValor;
  d.TipoDeducao = tdMateriais;
  d.ValorDeduzir = 100;
  n.RpsSubstituido.Numero = "9";
  const std::string xml = c.Rps(n);
  EXPECT_EQ(CampoDSF(xml, "NumeroNFSeSubstituida"), "9");
  EXPECT_EQ(CampoDSF(xml, "NumeroRPSSubstituido"), "9");
  EXPECT_EQ(CampoDSF(xml, "TipoDeducao"), "Despesas com Materiais");
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(lida.IdentificacaoRps.Serie, "NF");
  EXPECT_EQ(lida.DataEmissaoRps, n.DataEmissaoRps);
  EXPECT_EQ(lida.StatusRps, srNormal);
  EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
  EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "45997418000153");
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3509502");
  EXPECT_EQ(lida.Servico.CodigoMunicipio, "3509502");
  EXPECT_EQ(lida.Servico.Tributacao, ttTributavel);
  EXPECT_EQ(lida.OutrasInformacoes, n.OutrasInformacoes);
  EXPECT_EQ(lida.RpsSubstituido.Numero, "9");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1500);
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorDeducoes, 100);
  ASSERT_EQ(lida.Servico.Deducao.Count(), 1);
  EXPECT_EQ(lida.Servico.Deducao.Items(0).TipoDeducao, tdMateriais);
  EXPECT_EQ(lida.Servico.Deducao.Items(0).DeducaoPor, dpValor);
}

// The batch: checks, period, totals, Lote id, the CDATA body at the peer that demands the
// certificate, the Lote signature (xmlsec1) and each note's own (openssl, certificate key).
TEST(DSF, LoteAssinadoNoPar) {
  TTlsPeer peer(
      [](const TPeerRequest&) {
        return RespostaDSF("enviarSincrono",
                           "<ns1:RetornoEnvioLoteRPS xmlns:ns1=\"x\"><Cabecalho><Sucesso>true"
                           "</Sucesso><NumeroLote>8812</NumeroLote></Cabecalho>"
                           "<ChavesNFSeRPS><ChaveNFSeRPS><ChaveNFe><NumeroNFe>77</NumeroNFe>"
                           "<CodigoVerificacao>ab</CodigoVerificacao></ChaveNFe><ChaveRPS>"
                           "<SerieRPS>NF</SerieRPS><NumeroRPS>1</NumeroRPS></ChaveRPS>"
                           "</ChaveNFSeRPS></ChavesNFSeRPS></ns1:RetornoEnvioLoteRPS>");
      },
      qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioDSF c(peer.Url("/ws"));
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  for (int i = 0; i < 51; ++i) notas.New().NFSe() = NotaDSF(std::to_string(i + 1));
  c.t.nfse.Emitir("7", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X003");
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(peer.Requests().empty());

  notas.Clear();
  const int dias[] = {10, 1, 5};
  const double valores[] = {1000, 400, 100.10};
  for (int i = 0; i < 3; ++i) {
    TNFSe n = NotaDSF(std::to_string(i + 1));
    n.DataEmissao = rtl::EncodeDateTime(2024, 3, dias[i], 8, 0, 0, 0);
    n.Servico.ItemServico.Items(0).ValorTotal = valores[i];
    n.Transacao = i == 0 ? snNao : snSim;
    notas.New().NFSe() = n;
  }
  c.t.nfse.Emitir("7", meLoteSincrono, false);
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.Protocolo, "8812");
  EXPECT_EQ(r.NumeroNota, "77");
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_NE(q.Body.find("<lot:enviarSincrono><mensagemXml><![CDATA["), std::string::npos) << q.Body;
  EXPECT_NE(q.Body.find(std::string("xmlns:lot=\"") + kNsEnvelopeDSF + "\""), std::string::npos);
  EXPECT_NE(q.Body.find(std::string("xmlns:batch=\"") + kNsEnvelopeDSF + "\""), std::string::npos);
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  const std::string& lote = r.ArquivoEnvio;
  EXPECT_NE(lote.find("<Lote Id=\"Lote_7\">"), std::string::npos);
  EXPECT_EQ(CampoDSF(lote, "dtInicio"), "2024-03-01");
  EXPECT_EQ(CampoDSF(lote, "dtFim"), "2024-03-10");
  EXPECT_EQ(CampoDSF(lote, "ValorTotalServicos"), "1500.10");
  EXPECT_EQ(CampoDSF(lote, "ValorTotalDeducoes"), "0");
  EXPECT_EQ(CampoDSF(lote, "transacao"), "false");
  EXPECT_EQ(CampoDSF(lote, "QtdRPS"), "3");
  EXPECT_EQ(CampoDSF(lote, "CodCidade"), "6291");
  EXPECT_EQ(CampoDSF(lote, "RazaoSocialRemetente"), "Empresa Teste &lt;Acao&gt; &amp; Cia");
  const TResultado a = VerificarAssinaturaIds(lote, {"Lote"});
  EXPECT_TRUE(a.ok) << a.saida << lote;
  ConferirFixture("issdsf-lote.xml", lote, kGoldensProvedores);

  // The note's signature: RSA-SHA1 of its text, verified with the certificate's public key.
  qvtest::TTempDir d;
  const TNFSe& n = notas.Items(0).NFSe();
  auto* provedor = dynamic_cast<TRUViNFSeProviderISSDSF*>(c.t.nfse.Provider());
  ASSERT_NE(provedor, nullptr);
  qvtest::WriteFile(d.File("texto.txt"), provedor->TextoAssinaturaRps(n));
  qvtest::WriteFile(d.File("sig.b64"), n.Assinatura + "\n");
  const TResultado v = Executar(
      "openssl x509 -in '" + qvtest::PkiFile("client.pem") + "' -pubkey -noout > '" +
      d.File("pub.pem") + "' && openssl base64 -d -A -in '" + d.File("sig.b64") + "' -out '" +
      d.File("sig.bin") + "' && openssl dgst -sha1 -verify '" + d.File("pub.pem") +
      "' -signature '" + d.File("sig.bin") + "' '" + d.File("texto.txt") + "'");
  EXPECT_TRUE(v.ok) << v.saida;
  EXPECT_EQ(provedor->TextoAssinaturaRps(n).size(), 11u + 5 + 12 + 8 + 2 + 1 + 1 + 15 + 15 + 10 + 14);

  // Totals that are whole lose their decimals.
  notas.Clear();
  notas.New().NFSe() = NotaDSF();
  c.t.nfse.Emitir("8", meLoteSincrono, false);
  EXPECT_EQ(CampoDSF(r.ArquivoEnvio, "ValorTotalServicos"), "1500");
}

// Without a certificate the note cannot be signed: X801, nothing sent.
TEST(DSF, SemCertificadoX801) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaDSF("enviarSincrono", "<R/>"); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioDSF c(peer.Url("/ws"));
  c.t.nfse.Configuracoes().Certificados().SetDadosPFX("");
  c.t.nfse.Configuracoes().Certificados().SetSenha("");
  c.t.nfse.NotasFiscais().New().NFSe() = NotaDSF();
  c.t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X801");
  EXPECT_EQ(r.Erros.Items(0).Descricao.rfind("Erro ao Assinar: ", 0), 0u) << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(peer.Requests().empty());
}

// Without the schema file the service stops before anything is sent.
TEST(DSF, SemEsquemaNadaEEnviado) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaDSF("enviarSincrono", "<R/>"); },
                qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioDSF c(peer.Url("/ws"), "ISSDSF", false);
  c.t.nfse.NotasFiscais().New().NFSe() = NotaDSF();
  try {
    c.t.nfse.Emitir("1", meLoteSincrono, false);
    FAIL() << "sem exceção";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("ReqEnvioLoteRPS.xsd\nNão encontrado"), std::string::npos)
        << e.what();
  }
  EXPECT_TRUE(peer.Requests().empty());
}

// The queries and the cancellation: signed as configured (the notes' query on its root),
// checked by xmlsec1; the recorded answers with what each must give.
TEST(DSF, ConsultasECancelamento) {
  std::string operacao, documento;
  TTlsPeer peer([&](const TPeerRequest&) { return RespostaDSF(operacao, documento); },
                qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioDSF c(peer.Url("/ws"));
  TNotasFiscais& notas = c.t.nfse.NotasFiscais();
  notas.New().NFSe() = NotaDSF();

  operacao = "consultarLote";
  documento =
      "<RetornoConsultaLote><Cabecalho><NumeroLote>8812</NumeroLote><DataEnvioLote>"
      "2024-03-10T10:00:00</DataEnvioLote></Cabecalho><Erros><Erro><Codigo>1</Codigo>"
      "<Descricao>RPS com aviso</Descricao><ChaveRPS><NumeroRPS>15</NumeroRPS></ChaveRPS></Erro>"
      "<Erro>Texto solto</Erro><Erro/></Erros><Alertas><Alerta><Codigo>A</Codigo><Descricao>"
      "Alerta 1</Descricao></Alerta></Alertas><ListaNFSe><ConsultaNFSe><NumeroNFe>1</NumeroNFe>"
      "</ConsultaNFSe><ConsultaNFSe><NumeroNFe>2</NumeroNFe></ConsultaNFSe><ConsultaNFSe>"
      "<NumeroNFe>3</NumeroNFe><CodigoVerificacao>cv3</CodigoVerificacao><NumeroRPS>15"
      "</NumeroRPS><URLNotaFiscal>https://n.exemplo/?a=1&amp;b=2</URLNotaFiscal></ConsultaNFSe>"
      "</ListaNFSe></RetornoConsultaLote>";
  c.t.nfse.ConsultarLoteRps("8812", "7");
  const TNFSeConsultaLoteRpsResponse& l = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Erros.Count(), 2);
  EXPECT_EQ(l.Erros.Items(0).Correcao, "RPS 15");
  EXPECT_EQ(l.Erros.Items(1).Descricao, "Texto solto");
  ASSERT_EQ(l.Alertas.Count(), 1);
  ASSERT_EQ(l.Resumos.Count(), 3);
  EXPECT_EQ(l.NumeroNota, "3");
  EXPECT_EQ(l.Resumos.Items(2).Link, "https://n.exemplo/?a=1&b=2");
  EXPECT_EQ(CampoDSF(l.ArquivoEnvio, "NumeroLote"), "8812");
  EXPECT_EQ(l.ArquivoEnvio.find("<Signature"), std::string::npos);
  EXPECT_TRUE(XmlBemFormado(peer.Requests().back().Body).ok);

  operacao = "consultarNota";
  documento = "<RetornoConsultaNotas><Notas><Nota><NumeroNota>77</NumeroNota>"
              "<DataProcessamento>2024-03-10T11:00:00</DataProcessamento><NumeroRPS>15</NumeroRPS>"
              "<DataEmissaoRPS>2024-03-10</DataEmissaoRPS><SituacaoRPS>N</SituacaoRPS>"
              "<ChaveRPS><NumeroRPS>15</NumeroRPS></ChaveRPS>"
              "<URLNotaFiscal>https://n.exemplo/?a=1&amp;b=2</URLNotaFiscal></Nota></Notas>"
              "</RetornoConsultaNotas>";
  c.t.nfse.ConsultarNFSePorNumero("77");
  EXPECT_EQ(c.t.nfse.WebService().ConsultaNFSe.Erros.Items(0).Codigo, "X115");
  TInfConsultaNFSe inf;
  inf.tpConsulta = tcPorNumero;
  inf.DataInicial = rtl::EncodeDate(2024, 3, 1);
  inf.DataFinal = rtl::EncodeDate(2024, 3, 31);
  c.t.nfse.ConsultarNFSeGenerico(inf);
  const TNFSeConsultaNFSeResponse& cn = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(cn.Erros.Count(), 0) << cn.Erros.Items(0).Descricao;
  const TResultado sn = VerificarAssinaturaIds(cn.ArquivoEnvio, {"Lote"});
  EXPECT_TRUE(sn.ok) << sn.saida << cn.ArquivoEnvio;
  ConferirFixture("issdsf-consultanotas.xml", cn.ArquivoEnvio, kGoldensProvedores);
  ASSERT_EQ(notas.Count(), 1);
  EXPECT_EQ(notas.Items(0).NFSe().Numero, "77");
  EXPECT_EQ(notas.Items(0).NFSe().Link, "https://n.exemplo/?a=1&b=2");

  operacao = "consultarNFSeRps";
  documento = "<RetornoConsultaNFSeRPS><NotasConsultadas><Nota><NumeroNota>77</NumeroNota>"
              "<NumeroRPS>15</NumeroRPS></Nota></NotasConsultadas></RetornoConsultaNFSeRPS>";
  c.t.nfse.ConsultarNFSePorRps("15", "NF", "1");
  const TNFSeConsultaNFSeporRpsResponse& cr = c.t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(cr.Erros.Count(), 0) << cr.Erros.Items(0).Descricao;
  const TResultado sr = VerificarAssinaturaIds(cr.ArquivoEnvio, {"Lote"});
  EXPECT_TRUE(sr.ok) << sr.saida << cr.ArquivoEnvio;
  EXPECT_EQ(notas.Count(), 1);

  operacao = "cancelar";
  documento = "<RetornoCancelamentoNFSe><Cabecalho><Sucesso>true</Sucesso></Cabecalho>"
              "<NotasCanceladas><Nota><NumeroNota>77</NumeroNota></Nota></NotasCanceladas>"
              "</RetornoCancelamentoNFSe>";
  TInfCancelamento canc;
  canc.NumeroNFSe = "77";
  canc.CodVerificacao = "ab";
  canc.MotCancelamento = "Valor <errado> & data";
  c.t.nfse.CancelarNFSe(canc);
  const TNFSeCancelaNFSeResponse& cc = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(cc.Erros.Count(), 0) << cc.Erros.Items(0).Descricao;
  EXPECT_EQ(CampoDSF(cc.ArquivoEnvio, "MotivoCancelamento"), "Valor &lt;errado&gt; &amp; data");
  const TResultado sc = VerificarAssinaturaIds(cc.ArquivoEnvio, {"Lote"});
  EXPECT_TRUE(sc.ok) << sc.saida << cc.ArquivoEnvio;
  ConferirFixture("issdsf-cancelamento.xml", cc.ArquivoEnvio, kGoldensProvedores);
  EXPECT_TRUE(XmlBemFormado(peer.Requests().back().Body).ok);
}

// ISSCampinas writes its own deduction texts and skips an Erro without code and text; Siat
// sends its message escaped and its batch asynchronously.
TEST(DSF, CampinasESiat) {
  TCenarioDSF campinas("https://127.0.0.1:1/ws", "ISSCampinas");
  TNFSe n = NotaDSF();
  n.Servico.Deducao.New().TipoDeducao = tdValor;
  EXPECT_EQ(CampoDSF(campinas.Rps(n), "TipoDeducao"), "Deducao de Valor");
  ConferirFixture("isscampinas-rps.xml", campinas.Rps(n), kGoldensProvedores);
  TCenarioDSF dsf("https://127.0.0.1:1/ws");
  EXPECT_EQ(CampoDSF(dsf.Rps(n), "TipoDeducao"), "");
  auto* pc = dynamic_cast<TRUViNFSeProviderISSCampinas*>(campinas.t.nfse.Provider());
  ASSERT_NE(pc, nullptr);
  TNFSe cpf = NotaDSF();
  cpf.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  cpf.TipoTributacaoRPS = ttTribnoMun;
  const std::string texto = pc->TextoAssinaturaRps(cpf);
  EXPECT_EQ(texto.substr(texto.size() - 15), "100012345678909") << texto;
  EXPECT_NE(texto.find("20240310T N"), std::string::npos) << texto;

  TTlsPeer peer([](const TPeerRequest&) {
                  return RespostaDSF("enviar",
                                     "<RetornoEnvioLoteRPS><Cabecalho><NumeroLote>5</NumeroLote>"
                                     "</Cabecalho></RetornoEnvioLoteRPS>");
                },
                qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioDSF siat(peer.Url("/ws"), "Siat");
  TNFSe s = NotaDSF();
  s.OutrasInformacoes = "a < b";
  siat.t.nfse.NotasFiscais().New().NFSe() = s;
  siat.t.nfse.Emitir("3", meAutomatico, false);
  const TNFSeEmiteResponse& r = siat.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.Protocolo, "5");
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_NE(q.Body.find("<lot:enviar><mensagemXml>&lt;ns1:ReqEnvioLoteRPS"), std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("a &amp;lt; b"), std::string::npos) << q.Body;
  EXPECT_TRUE(XmlBemFormado(q.Body).ok);
  ConferirFixture("siat-lote.xml", r.ArquivoEnvio, kGoldensProvedores);
  // Siat's client offers no query of the last RPS: the call is refused, nothing sent.
  std::string recusa;
  try {
    siat.t.nfse.ConsultarSeqRps();
  } catch (const rtl::Exception& e) {
    recusa = e.what();
  }
  const TNFSeConsultarSeqRpsResponse& seq = siat.t.nfse.WebService().ConsultarSeqRps;
  for (int i = 0; i < seq.Erros.Count(); ++i) recusa += seq.Erros.Items(i).Descricao;
  EXPECT_NE(recusa.find("não implementado para este provedor"), std::string::npos) << recusa;
  EXPECT_EQ(peer.Requests().size(), 1u);
}

}  // namespace
}  // namespace nfse::teste

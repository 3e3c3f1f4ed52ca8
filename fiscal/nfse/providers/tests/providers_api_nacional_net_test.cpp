// The own-API vendors on the national layout (ABase, Betha, Citta, DBSeller, Digifred,
// Coplan) and the JSON systems Centi, Aspec and Bauhaus, each against a local peer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/abase_api.h"
#include "fiscal/nfse/providers/aspec_proprio.h"
#include "fiscal/nfse/providers/bauhaus_proprio.h"
#include "fiscal/nfse/providers/betha_api.h"
#include "fiscal/nfse/providers/centi_abrasf.h"
#include "fiscal/nfse/providers/citta_api.h"
#include "fiscal/nfse/providers/coplan_api.h"
#include "fiscal/nfse/providers/dbseller_api.h"
#include "fiscal/nfse/providers/digifred_api.h"
#include "tests/peers/nfse_peer.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

// The vendors that authenticate by token: the peer takes a client without a certificate.
qvtest::TPeerOptions SemCertificado() {
  qvtest::TPeerOptions o;
  o.Tls = qvtest::TPeerTls::OptionalClientCert;
  return o;
}

TPeerResponse RespostaXml(const std::string& corpo, const std::string& tipo = "text/xml; charset=utf-8") {
  TPeerResponse r;
  r.Headers = {{"Content-Type", tipo}};
  r.Body = corpo;
  return r;
}

TPeerResponse RespostaSoap(const std::string& corpo) {
  return RespostaXml("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
             corpo + "</soap:Body></soap:Envelope>");
}

// xmlsec1 on `xml` with the signed element's identifier attribute named `atributo`.
TResultado VerificarComAtributo(const std::string& xml, const std::string& atributo,
                                const std::string& elemento) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("assinado.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") + "' --id-attr:" +
                  atributo + " " + elemento + " '" + arquivo + "'");
}

// The element `tag` of `texto`, whole; "" when it is not there.
std::string Elemento(const std::string& texto, const std::string& tag) {
  const std::size_t i = texto.find("<" + tag);
  const std::size_t f = texto.find("</" + tag + ">", i);
  if (i == std::string::npos || f == std::string::npos) return "";
  return texto.substr(i, f + tag.size() + 3 - i);
}

// The text of every file under `pasta`, joined.
std::string ArquivosDe(const std::string& pasta) {
  std::string tudo;
  if (!std::filesystem::exists(pasta)) return tudo;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) tudo += e.path().filename().string() + "\n" + qvtest::ReadFile(e.path().string()) + "\n";
  return tudo;
}

std::string Descricoes(const TNFSeEventoCollection& c) {
  std::string t;
  for (int i = 0; i < c.Count(); ++i) t += c.Items(i).Codigo + " " + c.Items(i).Descricao + "\n";
  return t;
}

// The municipality's services INI again, with the national services at `nacional`.
void ApontarNacional(TCenarioNacional& t, const std::string& provedor, const std::string& params,
                     const std::string& vendedor, const std::string& nacional) {
  const std::string ini = t.pasta.File("servicos-nacional.ini");
  qvtest::WriteFile(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" + provedor +
                             "\r\nVersao=1.01\r\nParams=" + params + "\r\nProRecepcionar=" +
                             vendedor + "\r\nHomRecepcionar=" + vendedor +
                             "\r\n[PadraoNacional]\r\nVersao=1.01\r\nProRecepcionar=" + nacional +
                             "\r\nHomRecepcionar=" + nacional + "\r\nProConsultarNFSePorChave=" +
                             nacional + "\r\nHomConsultarNFSePorChave=" + nacional + "\r\n");
  t.nfse.Configuracoes().Arquivos().SetIniServicos(ini);
  t.nfse.Configuracoes().WebServices().LerParams();
  t.nfse.LerCidades();
  t.nfse.Configuracoes().Geral().SetCodigoMunicipio(kSaoPaulo);
  t.nfse.Configuracoes().Geral().SetVersao(ve101);
}

TEST(ProvedoresAPINacional, SelecionadosPeloMunicipio) {
  struct TCaso {
    std::string provedor, params;
    TVersaoNFSe versao;
    const std::type_info& classe;
  };
  const std::vector<TCaso> casos = {
      {"ABase", "APIPropria:", ve101, typeid(TRUViNFSeProviderABaseAPIPropria)},
      {"Betha", "APIPropria:", ve101, typeid(TRUViNFSeProviderBethaAPIPropria)},
      {"Citta", "APIPropria:", ve101, typeid(TRUViNFSeProviderCittaAPIPropria)},
      {"DBSeller", "APIPropria:", ve101, typeid(TRUViNFSeProviderDBSellerAPIPropria)},
      {"Digifred", "APIPropria:", ve101, typeid(TRUViNFSeProviderDigifredAPIPropria)},
      {"Coplan", "APIPropria:", ve101, typeid(TRUViNFSeProviderCoplanAPIPropria)},
      {"Centi", "", ve202, typeid(TRUViNFSeProviderCenti202)},
      {"Aspec", "", ve100, typeid(TRUViNFSeProviderAspec)},
      {"Bauhaus", "", ve100, typeid(TRUViNFSeProviderBauhaus)},
  };
  for (const TCaso& c : casos) {
    TCenarioNacional t("https://127.0.0.1:1/ws", c.provedor, c.params, c.versao);
    ASSERT_NE(t.nfse.Provider(), nullptr) << c.provedor;
    EXPECT_EQ(typeid(*t.nfse.Provider()), c.classe) << c.provedor;
  }
}

// The carried services INI: a municipality that names one of the vendors reaches its own API
// at 1.01, with the vendor's list of services for the national API.
TEST(ProvedoresAPINacional, SecoesDosFornecedoresNoIniCarregado) {
  struct TCaso {
    std::string provedor;
    const std::type_info& classe;
    bool rpsNoNacional;
  };
  const std::vector<TCaso> casos = {
      {"ABase", typeid(TRUViNFSeProviderABaseAPIPropria), false},
      {"Betha", typeid(TRUViNFSeProviderBethaAPIPropria), true},
      {"Citta", typeid(TRUViNFSeProviderCittaAPIPropria), false},
      {"DBSeller", typeid(TRUViNFSeProviderDBSellerAPIPropria), true},
      {"Digifred", typeid(TRUViNFSeProviderDigifredAPIPropria), true},
      {"Coplan", typeid(TRUViNFSeProviderCoplanAPIPropria), false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.provedor);
    TRUViNFSeX nfse;
    nfse.Configuracoes().Arquivos().SetIniServicos("/nao/existe/RUViNFSeXServicos.ini");
    nfse.LerCidades();
    rtl::TStringList& ini = nfse.Configuracoes().WebServices().Params();
    for (const std::string& linha :
         {std::string("[9999901]"), std::string("Nome=Teste"), std::string("UF=SP"),
          "Provedor=" + c.provedor, std::string("ProRecepcionar=https://fornecedor.exemplo/ws")})
      ini.Add(linha);
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.SetCodigoMunicipio(9999901);
    ASSERT_NE(nfse.Provider(), nullptr);
    EXPECT_EQ(typeid(*nfse.Provider()), c.classe);
    EXPECT_EQ(g.Versao(), ve101);
    EXPECT_TRUE(g.APIPropria());
    const TRUViNFSeXConfigParams& p = nfse.Provider()->GetConfigGeral().Params;
    for (const char* servico : {"ConsultarNFSePorChave", "ConsultarEvento", "ConsultarDFe",
                                "ConsultarParam", "ObterDANFSE", "LinkNFSe"})
      EXPECT_TRUE(p.ParamTemValor("ServicosPadraoNacional", servico)) << servico;
    EXPECT_EQ(p.ParamTemValor("ServicosPadraoNacional", "ConsultarNFSeRps"), c.rpsNoNacional);
  }
}

// ABase: the DPS by POST to /recepcionardps with the vendor's key; the lot query by GET; a
// bare <Erro> answer is an error and an alert; the cancellation's pedRegEvento.
TEST(ProvedoresAPINacional, ABaseDpsLoteEEvento) {
  QV_REQUIRE_SCHEMAS();
  TTlsPeer peer([](const TPeerRequest& q) {
    if (q.Path.find("/consultarlotedps/") != std::string::npos) return RespostaXml("<Erro>F</Erro>");
    return RespostaXml("<RecepcionarDpsResposta><Protocolo>P-1</Protocolo></RecepcionarDpsResposta>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/abase"), "ABase", "APIPropria:", ve101);
  t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "chave-abase";
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_GE(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/abase/recepcionardps");
  EXPECT_EQ(q.Header("Content-Type"), "application/xml; charset=utf-8");
  EXPECT_EQ(q.Header("ApiKey"), "chave-abase");
  const TResultado x = ValidarNacional(q.Body, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(x.ok) << x.saida;
  const TResultado a = VerificarAssinatura(q.Body, "infDPS");
  EXPECT_TRUE(a.ok) << a.saida;
  ConferirFixture("abaseapipropria-dps.xml", q.Body, kGoldensProvedores);

  t.nfse.ConsultarLoteRps("P-77");
  const TPeerRequest l = peer.Requests().back();
  EXPECT_EQ(l.Method, "GET");
  EXPECT_EQ(l.Path, "/abase/consultarlotedps/P-77");
  const TNFSeConsultaLoteRpsResponse& rl = t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(rl.Erros.Count(), 1) << Descricoes(rl.Erros);
  EXPECT_EQ(rl.Erros.Items(0).Descricao, "F");
  ASSERT_EQ(rl.Alertas.Count(), 1);
  EXPECT_EQ(rl.Alertas.Items(0).Descricao, "F");
  // A protocol is one segment of the address, whatever it holds.
  t.nfse.ConsultarLoteRps("P/1?x#");
  EXPECT_EQ(peer.Requests().back().Target, "/abase/consultarlotedps/P%2F1%3Fx%23");

  t.nfse.EnviarEvento(EventoDe(teCancelamento));
  const TPeerRequest ev = peer.Requests().back();
  EXPECT_EQ(ev.Path, "/abase/CancelarNfse");
  const TResultado e = ValidarNacional(ev.Body, "1.01", "pedRegEvento_v1.01.xsd");
  EXPECT_TRUE(e.ok) << e.saida << ev.Body;
}

// ABase: a service named in ServicosPadraoNacional goes to the national environment, without
// the vendor's key.
TEST(ProvedoresAPINacional, ABaseServicoNacionalNoAmbienteNacional) {
  TTlsPeer vendedor([](const TPeerRequest&) { return RespostaXml("<Erro>nao</Erro>"); });
  vendedor.Start();
  qvtest::TNFSeNacionalPeer nacional;
  TCenarioNacional t(vendedor.Url("/abase"), "ABase", "APIPropria:", ve101);
  ApontarNacional(t, "ABase", "APIPropria:|ServicosPadraoNacional:ConsultarNFSePorChave",
                  vendedor.Url("/abase"), nacional.Url());
  t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "chave-abase";
  t.nfse.ConsultarNFSePorChave(kChave);
  EXPECT_TRUE(vendedor.Requests().empty());
  const std::vector<qvtest::TNFSeRequisicao> q = nacional.Requisicoes();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q.at(0).Caminho, std::string("/sefin/nfse/") + kChave);
  // The national answer read as the national provider reads it: the peer knows no such note.
  EXPECT_NE(Descricoes(t.nfse.WebService().ConsultaNFSe.Erros).find("NFS-e não encontrada."),
            std::string::npos)
      << Descricoes(t.nfse.WebService().ConsultaNFSe.Erros);
}

// Citta: at most 50 DPS; the lot is one array element per note, each the signed NFSe gzipped
// and in Base64, to the bare address; a 404 answer is E9999 with its message.
TEST(ProvedoresAPINacional, CittaLoteDeNFSe) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Json("{\"code\":404,\"message\":\"Lote nao encontrado\"}", 404);
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/citta"), "Citta", "APIPropria:", ve101);
  t.Notas(51);
  t.nfse.Emitir("1", meAutomatico, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X003");
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51");
  EXPECT_TRUE(peer.Requests().empty());

  t.nfse.NotasFiscais().Clear();
  t.Notas(2);
  t.nfse.Emitir("2", meAutomatico, false);
  ASSERT_EQ(peer.Requests().size(), 1u) << Descricoes(t.nfse.WebService().Emite.Erros);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/citta");
  const TResultado j = Jq(q.Body);
  EXPECT_TRUE(j.ok) << j.saida;
  const rtl::TJson lote = rtl::TJson::Parse(q.Body)["LoteXmlGZipB64"];
  ASSERT_EQ(lote.Count(), 2) << q.Body;
  for (int i = 0; i < 2; ++i) {
    qvtest::TTempDir dir;
    qvtest::WriteFile(dir.File("b64"), lote[static_cast<std::size_t>(i)].AsString());
    const TResultado d = Executar("base64 -d '" + dir.File("b64") + "' | gunzip");
    ASSERT_TRUE(d.ok) << d.saida;
    EXPECT_NE(d.saida.find("?><NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\""), std::string::npos)
        << d.saida.substr(0, 200);
    const TResultado a = VerificarAssinatura(d.saida, "infNFSe");
    EXPECT_TRUE(a.ok) << a.saida;
    if (i == 0) ConferirFixture("cittaapipropria-lote.xml", d.saida, kGoldensProvedores);
  }
  const TNFSeEmiteResponse& r2 = t.nfse.WebService().Emite;
  ASSERT_EQ(r2.Erros.Count(), 1) << Descricoes(r2.Erros);
  EXPECT_EQ(r2.Erros.Items(0).Codigo, "E9999");
  EXPECT_EQ(r2.Erros.Items(0).Descricao, "Lote nao encontrado");
}

// Betha: the DPS of its own namespace inside RecepcionarDpsEnvio; the events by kind; the
// status query with its integration kind.
TEST(ProvedoresAPINacional, BethaDpsEventoESituacao) {
  TTlsPeer peer([](const TPeerRequest&) {
    return RespostaSoap("<RecepcionarDpsResposta><protocolo>P-5</protocolo></RecepcionarDpsResposta>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/betha"), "Betha", "APIPropria:", ve101, "http://betha.exemplo");
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"), "http://betha.exemplo/e-nota-dps-service/RecepcionarDps");
  EXPECT_NE(q.Body.find("<dps:RecepcionarDpsEnvio><dps:DPS versao=\"1.0\"><dps:infDPS id=\"DPS"),
            std::string::npos) << q.Body;
  EXPECT_EQ(q.Body.find("indFinal"), std::string::npos);
  const std::string dps = Elemento(q.Body, "dps:RecepcionarDpsEnvio");
  const TResultado a = VerificarComAtributo(
      "<dps:RecepcionarDpsEnvio xmlns:dps=\"http://betha.exemplo/e-nota-dps\"" +
          dps.substr(std::string("<dps:RecepcionarDpsEnvio").size()),
      "id", "infDPS");
  EXPECT_TRUE(a.ok) << a.saida;
  ConferirFixture("bethaapipropria-dps.xml", dps, kGoldensProvedores);

  t.nfse.EnviarEvento(EventoDe(teCancelamentoSubstituicao));
  EXPECT_EQ(peer.Requests().back().Header("SOAPAction"),
            "http://betha.exemplo/e-nota-dps-service/RecepcionarEventoSubstituicaoEnvio");
  // The query clears the response's event kind (teNenhum): it asks for the emission.
  t.nfse.ConsultarSituacao("P-5");
  EXPECT_NE(peer.Requests().back().Body.find("<dps:tipoIntegracao>EMISSAO</dps:tipoIntegracao>"),
            std::string::npos) << peer.Requests().back().Body;
}

// DBSeller: the asynchronous lot in a CDATA section of its operation; Digifred: the single
// DPS in tns:param, action GerarNfse; the event's nDFSe from the key.
TEST(ProvedoresAPINacional, DBSellerEDigifred) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaSoap("<return>ok</return>"); });
  peer.Start();
  {
    TCenarioNacional t(peer.Url("/dbseller"), "DBSeller", "APIPropria:", ve101);
    t.Notas(2);
    t.nfse.Emitir("3", meLoteAssincrono, false);
    ASSERT_GE(peer.Requests().size(), 1u);
    const std::string corpo = peer.Requests().back().Body;
    EXPECT_NE(corpo.find("<e:RecepcionarLoteRps><xml><![CDATA[<NFSe"), std::string::npos) << corpo;
    EXPECT_EQ(corpo.find("<?xml", corpo.find("CDATA")), std::string::npos) << corpo;
    ConferirFixture("dbsellerapipropria-lote.xml", Elemento(corpo, "e:RecepcionarLoteRps"),
                    kGoldensProvedores);
  }
  {
    TCenarioNacional t(peer.Url("/digifred"), "Digifred", "APIPropria:", ve101);
    t.Notas(1);
    t.nfse.Emitir("4", meUnitario, false);
    const TPeerRequest q = peer.Requests().back();
    EXPECT_EQ(q.Header("SOAPAction"), "GerarNfse");
    EXPECT_NE(q.Body.find("<tns:GerarNfse><tns:param><![CDATA["), std::string::npos) << q.Body;
    ConferirFixture("digifredapipropria-dps.xml", Elemento(q.Body, "tns:GerarNfse"),
                    kGoldensProvedores);
    t.nfse.EnviarEvento(EventoDe(teCancelamento));
    EXPECT_NE(peer.Requests().back().Body.find("<nDFSe>12</nDFSe>"), std::string::npos)
        << peer.Requests().back().Body;
  }
}

// Coplan: the DPS identifier; the bare signed DPS of GerarNfseEnvio under the vendor's
// action; a dated cancellation kept as <id>-procCancNFSe.xml.
TEST(ProvedoresAPINacional, CoplanDpsECancelamento) {
  QV_REQUIRE_SCHEMAS();
  EXPECT_EQ(TRUViNFSeProviderCoplanAPIPropria::MontarIdDPS(3550308, "12345678000195", "1", "25"),
            "DPS355030821234567800019500001000000000000025");
  TTlsPeer peer([](const TPeerRequest& q) {
    if (q.Header("SOAPAction").find("CANCELARNFSE") != std::string::npos)
      return RespostaSoap(
          "<nfse_ws.CANCELARNFSEResponse xmlns=\"Tributario\"><Cancelarnfseresponse><outputXML><![CDATA[<CancelarNfseResposta><RetCancelamento>"
          "<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"CANC9\">"
          "<IdentificacaoNfse><Numero>9</Numero></IdentificacaoNfse><CodigoCancelamento>1"
          "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2025-02-01T10:00:00"
          "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>"
          "]]></outputXML></Cancelarnfseresponse></nfse_ws.CANCELARNFSEResponse>");
    return RespostaSoap("<nfse_web.GERARNFSEResponse xmlns=\"Tributario\"><Gerarnfseresponse>"
                        "<outputXML>x</outputXML></Gerarnfseresponse></nfse_web.GERARNFSEResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/coplan"), "Coplan", "APIPropria:", ve101);
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  t.Notas(1);
  t.nfse.Emitir("5", meUnitario, false);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"), "Tributarioaction/ANFSE_WEB.GERARNFSE");
  const std::size_t i = q.Body.find("<![CDATA[", q.Body.find("nfseDadosMsg"));
  ASSERT_NE(i, std::string::npos) << q.Body;
  const std::string envio = q.Body.substr(i + 9, q.Body.find("]]>", i) - i - 9);
  EXPECT_EQ(envio.rfind("<GerarNfseEnvio", 0), 0u) << envio;
  const std::string dps = Elemento(envio, "DPS");
  EXPECT_EQ(dps.rfind("<DPS>", 0), 0u) << dps;
  const TResultado a = VerificarAssinatura(envio, "infDPS");
  EXPECT_TRUE(a.ok) << a.saida;
  ConferirFixture("coplanapipropria-dps.xml", envio, kGoldensProvedores);
  const std::string salvos = ArquivosDe(t.pasta.File("rps"));
  const std::size_t d = salvos.find("<DPS");
  ASSERT_NE(d, std::string::npos) << salvos.substr(0, 300);
  const TResultado x =
      ValidarNacional(salvos.substr(d, salvos.find("</DPS>", d) + 6 - d), "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(x.ok) << x.saida;

  TInfCancelamento c;
  c.NumeroNFSe = "9";
  c.CodCancelamento = "1";
  c.MotCancelamento = "Erro de digitacao";
  c.ChaveNFSe = kChave;
  t.nfse.CancelarNFSe(c);
  const TNFSeCancelaNFSeResponse& rc = t.nfse.WebService().CancelaNFSe;
  EXPECT_EQ(rc.RetCancelamento.Situacao, "Cancelado") << Descricoes(rc.Erros);
  EXPECT_NE(ArquivosDe(t.pasta.File("")).find("CANC9-procCancNFSe.xml"), std::string::npos);
}

// Centi: the message inside {"xml","usuario","senha"}; the credentials required and never
// saved; the NBS code padded and the PIS/COFINS group only for a CST that takes it.
TEST(ProvedoresAPINacional, CentiJsonDoRps) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Json("<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                "<Mensagem>Recusado</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                "</GerarNfseResposta>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/centi"), "Centi", "", ve202);
  t.nfse.Configuracoes().Geral().SetSalvar(true);
  t.nfse.Configuracoes().WebServices().SetSalvar(true);
  TNFSe n = NotaNacional("7");
  n.Servico.CodigoTributacaoMunicipio = "0101";
  n.Servico.Valores.tribFed.CST = cst01;
  n.Servico.Valores.tribFed.pAliqPis = 0.65;
  t.nfse.NotasFiscais().New().NFSe() = n;
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests().at(0);
  const TResultado j = Jq(q.Body);
  EXPECT_TRUE(j.ok) << j.saida;
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("c.json"), q.Body);
  const TResultado xml = Executar("jq -r .xml '" + dir.File("c.json") + "'");
  ASSERT_TRUE(xml.ok);
  EXPECT_EQ(xml.saida.rfind("<GerarNfseEnvio", 0), 0u) << xml.saida;
  EXPECT_NE(xml.saida.find("<CodigoNbs>000000000</CodigoNbs>"), std::string::npos);
  EXPECT_NE(xml.saida.find("<CstPisCofins>01</CstPisCofins>"), std::string::npos) << xml.saida;
  const rtl::TJson corpo = rtl::TJson::Parse(q.Body);
  EXPECT_EQ(corpo.GetString("usuario"), "usuario");
  EXPECT_EQ(corpo.GetString("senha"), "s3nh@");
  ConferirFixture("centi202-gerar.xml", xml.saida.substr(0, xml.saida.find_last_not_of("\n") + 1),
                  kGoldensProvedores);
  const std::string salvos = ArquivosDe(t.pasta.File("salvar"));
  EXPECT_EQ(salvos.find("s3nh@"), std::string::npos);
  EXPECT_EQ(salvos.find("\"usuario\": \"usuario\""), std::string::npos);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  // The vendor's refusal, then the missing list of notes.
  ASSERT_EQ(r.Erros.Count(), 2) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E1");
  EXPECT_EQ(r.Erros.Items(1).Codigo, "X202");

  // A CST without the group, and no user.
  t.nfse.NotasFiscais().Clear();
  n.Servico.Valores.tribFed.CST = cst08;
  t.nfse.NotasFiscais().New().NFSe() = n;
  t.nfse.Configuracoes().Geral().Emitente().WSUser = "";
  t.nfse.Emitir("2", meUnitario, false);
  EXPECT_EQ(peer.Requests().size(), 1u);
  EXPECT_NE(Descricoes(t.nfse.WebService().Emite.Erros)
                .find("O provedor Centi necessita que a propriedade: "
                      "Configuracoes.Geral.Emitente.WSUser seja informada."),
            std::string::npos)
      << Descricoes(t.nfse.WebService().Emite.Erros);
  EXPECT_EQ(t.nfse.NotasFiscais().Items(0).XmlRps.find("CstPisCofins"), std::string::npos);
}

// Aspec: the four catalogue GETs in order under the emission address less "/emitir", the
// array of one object, the token never saved; a test environment's answer is not an NFS-e.
TEST(ProvedoresAPINacional, AspecCatalogosEEmissao) {
  TTlsPeer peer([](const TPeerRequest& q) {
    if (q.Path.find("/consultarSubitensServico") != std::string::npos)
      return Json("[{\"id\":3,\"cnt\":\"07.01\"},{\"id\":41,\"cnt\":\"07.02\"}]");
    if (q.Path.find("/consultarNBS") != std::string::npos)
      return Json("[{\"id\":5,\"codigo\":\"1.0101.10.00\"}]");
    if (q.Path.find("/consultarINDOP") != std::string::npos)
      return Json("[{\"id\":6,\"codigo\":\"020101\"}]");
    if (q.Path.find("/consultarClassTrib") != std::string::npos)
      return Json("[{\"id\":8,\"codigo\":\"000001\"}]");
    return Json("  {\"numeroNFSe\":\"12\",\"codigoVerificacao\":\"AB\",\"msg\":\"NFS-e emitida. "
                "AMBIENTE DE TESTE\"}  ");
  }, SemCertificado());
  peer.Start();
  TCenarioNacional t(peer.Url("/prefeitura/ws/nfse/emitir"), "Aspec", "", ve100);
  t.nfse.Configuracoes().Geral().SetSalvar(true);
  t.nfse.Configuracoes().WebServices().SetSalvar(true);
  TNFSe n = NotaNacional("9");
  n.Servico.ItemListaServico = "7.02";
  n.Servico.CodigoNBS = "101011000";
  n.IBSCBS.cIndOp = "020101";
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
  n.ChaveAcesso = "token-secreto";
  n.Tomador.Contato.Telefone = "1133334444";
  t.nfse.NotasFiscais().New().NFSe() = n;
  EXPECT_EQ(ErroDe([&] { t.nfse.Emitir("1", meUnitario, false); }),
            "ID do item de servico nao informado.");
  EXPECT_TRUE(peer.Requests().empty());

  t.nfse.NotasFiscais().Clear();
  n.Servico.ItemListaServico = "07.02";
  t.nfse.NotasFiscais().New().NFSe() = n;
  t.nfse.Emitir("1", meUnitario, false);
  const std::vector<TPeerRequest> q = peer.Requests();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0].Target, "/prefeitura/ws/nfse/consultarSubitensServico?ise=7");
  EXPECT_EQ(q[1].Target, "/prefeitura/ws/nfse/consultarNBS");
  EXPECT_EQ(q[2].Target, "/prefeitura/ws/nfse/consultarINDOP?nbsId=5");
  EXPECT_EQ(q[3].Target, "/prefeitura/ws/nfse/consultarClassTrib?nbsId=5&indopId=6");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q[i].Method, "GET");
  for (const TPeerRequest& p : q) EXPECT_TRUE(p.ClientSubject.empty()) << p.Target;
  EXPECT_EQ(q[4].Method, "POST");
  const TResultado j = Jq(q[4].Body);
  EXPECT_TRUE(j.ok) << j.saida;
  const rtl::TJson o = rtl::TJson::Parse(q[4].Body)[std::size_t{0}];
  EXPECT_EQ(o["servico"].GetInteger("id"), 41);
  EXPECT_EQ(o["classTrib"].GetInteger("id"), 8);
  EXPECT_EQ(o.GetString("dddFixoTomador"), "11");
  EXPECT_EQ(o.GetString("telefoneFixoTomador"), "33334444");
  EXPECT_EQ(o.GetString("tokenRPS"), "token-secreto");
  ConferirFixture("aspec-gerar.xml", q[4].Body, kGoldensProvedores);
  EXPECT_EQ(ArquivosDe(t.pasta.File("")).find("token-secreto"), std::string::npos);

  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_TRUE(r.NumeroNota.empty());
  ASSERT_EQ(r.Erros.Count(), 1) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
  EXPECT_EQ(r.DescSituacao, "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.");
}

// Aspec: an answer that is neither an array nor an object is filed with its text.
TEST(ProvedoresAPINacional, AspecRespostaQueNaoEJson) {
  TTlsPeer peer([](const TPeerRequest& q) {
    if (q.Method == "GET") return Json("[{\"id\":1,\"cnt\":\"0702\",\"codigo\":\"x\"}]");
    return RespostaXml("<html>erro</html>", "text/html");
  }, SemCertificado());
  peer.Start();
  TCenarioNacional t(peer.Url("/prefeitura/ws/nfse/emitir"), "Aspec", "", ve100);
  TNFSe n = NotaNacional("9");
  n.Servico.ItemListaServico = "07.02";
  n.Servico.CodigoNBS = "x";
  n.IBSCBS.cIndOp = "x";
  n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "x";
  t.nfse.NotasFiscais().New().NFSe() = n;
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "<html>erro</html>");
}

// Bauhaus: an answer that is no JSON is filed with its text.
TEST(ProvedoresAPINacional, BauhausRespostaQueNaoEJson) {
  TTlsPeer peer([](const TPeerRequest&) { return Json("{\"DadosNfse\": [1,"); }, SemCertificado());
  peer.Start();
  TCenarioNacional t(peer.Url("/ws/services/consultar"), "Bauhaus", "", ve100);
  t.nfse.ConsultarNFSePorRps("15", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(r.Erros.Count(), 1) << Descricoes(r.Erros);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
  EXPECT_NE(r.Erros.Items(0).Descricao.find("{\"DadosNfse\": [1,"), std::string::npos)
      << r.Erros.Items(0).Descricao;
}

// Bauhaus: the query by RPS by GET with the authorization key; a cancelled note; the gzipped
// XML kept as -nfse.xml holding ComplNfse; the items' values as the reader rounds them.
TEST(ProvedoresAPINacional, BauhausConsultaPorRps) {
  const std::string xml =
      "<?xml version=\"1.0\"?><Retorno><ns2:ComplNfse xmlns:ns2=\"urn:b\"> <ns2:Nfse>15</ns2:Nfse>"
      " </ns2:ComplNfse></Retorno>";
  const std::string resposta =
      "{\"DadosNfse\":{\"NumeroNfse\":\"88\",\"CodigoValidacao\":\"CV1\",\"SituacaoNfse\":\"2\","
      "\"DataEmissao\":\"2025-01-15T10:30:00\",\"LinkNfse\":\"https://b.exemplo/?a=1&amp;b=2\","
      "\"Cancelamento\":{\"Data\":\"2025-01-20\"},\"Rps\":{\"Numero\":\"15\",\"Serie\":\"A\"},"
      "\"Servicos\":[{\"Unidade\":\"UN\",\"Quantidade\":3,\"Descricao\":\"Item\","
      "\"ValorUnitario\":2.71828}],\"XmlCompactado\":\"" + Gzip64(xml) + "\"}}";
  TTlsPeer peer([&](const TPeerRequest&) { return Json(resposta); }, SemCertificado());
  peer.Start();
  TCenarioNacional t(peer.Url("/ws/services/consultar"), "Bauhaus", "", ve100);
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  t.nfse.Configuracoes().Geral().Emitente().WSChaveAutoriz = "chave-bauhaus";
  t.nfse.ConsultarNFSePorRps("15", "A", "1");
  ASSERT_EQ(peer.Requests().size(), 1u)
      << Descricoes(t.nfse.WebService().ConsultaNFSeporRps.Erros);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Target, "/ws/services/consultar?NumeroRps=15");
  EXPECT_EQ(q.Header("Authorization"), "chave-bauhaus");
  EXPECT_TRUE(q.ClientSubject.empty()) << q.ClientSubject;
  EXPECT_TRUE(q.Body.empty());
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(r.Erros.Count(), 0) << Descricoes(r.Erros);
  EXPECT_EQ(r.DescSituacao, "Cancelada");
  EXPECT_EQ(r.Link, "https://b.exemplo/?a=1&b=2");
  EXPECT_GT(r.DataCanc, 0);
  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico[0].ValorUnitario, 2.7183);
  EXPECT_NEAR(n.Servico.ItemServico[0].ValorTotal, 8.1549, 1e-9);
  const std::string salvos = ArquivosDe(t.pasta.File("notas"));
  const std::size_t f = salvos.find("88A-nfse.xml\n");
  ASSERT_NE(f, std::string::npos) << salvos.substr(0, 400);
  EXPECT_NE(salvos.find("<ns2:ComplNfse xmlns:ns2=\"urn:b\"><ns2:Nfse>15</ns2:Nfse></ns2:ComplNfse>", f),
            std::string::npos) << salvos;

  // The emission body: the RPS in "DadosNota".
  TNFSe rps = NotaNacional("16");
  rps.DataEmissao = rtl::EncodeDate(2025, 1, 15);
  auto w = TNFSeWClass::Criar<TNFSeW_Bauhaus>(*t.nfse.Provider());
  w->SetNFSe(rps);
  ASSERT_TRUE(w->GerarXml());
  const TResultado j = Jq(w->ConteudoTxt());
  EXPECT_TRUE(j.ok) << j.saida;
  ConferirFixture("bauhaus-gerar.xml", w->ConteudoTxt(), kGoldensProvedores);
  const rtl::TJson d = rtl::TJson::Parse(w->ConteudoTxt())["DadosNota"];
  EXPECT_EQ(d["Rps"].GetString("DataEmissao"), "2025-01-15");
  EXPECT_EQ(d["Tomador"]["Endereco"].GetInteger("Cep"), 1310100);
}

}  // namespace
}  // namespace nfse::teste

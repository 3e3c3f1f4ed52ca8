#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/nfsex_provider_manager.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/fiorilli_api.h"
#include "fiscal/nfse/providers/issdigital_api.h"
#include "fiscal/nfse/providers/issnet_api.h"
#include "fiscal/nfse/providers/modernizacaopublica_api.h"
#include "fiscal/nfse/providers/pronim_api.h"
#include "fiscal/nfse/providers/siltecnologia_api.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr const char* kNsFornecedorApi = "http://fornecedor.exemplo/ws";

TPeerResponse Soap(const std::string& corpo) {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           corpo + "</soap:Body></soap:Envelope>";
  return r;
}

TInfEvento Evento(TtpEvento tipo) {
  TInfEvento e;
  e.pedRegEvento.chNFSe = kChave;
  e.pedRegEvento.tpEvento = tipo;
  e.pedRegEvento.tpAmb = 2;
  e.pedRegEvento.verAplic = "Quorvantix-1";
  e.pedRegEvento.dhEvento = rtl::EncodeDateTime(2025, 2, 1, 9, 0, 0, 0);
  e.pedRegEvento.cMotivo = 1;
  e.pedRegEvento.xMotivo = "Servico <nao> prestado & cobrado";
  e.pedRegEvento.chSubstituta = kChave;
  return e;
}

// The municipality lookup picks the national class and each own-API class of the table.
TEST(ProvedoresAPIPropria, SelecionadosPeloMunicipio) {
  struct TCaso {
    std::string provedor, params;
    TVersaoNFSe versao;
    const std::type_info& classe;
  };
  const std::vector<TCaso> casos = {
      {"PadraoNacional", "", ve100, typeid(TRUViNFSeProviderPadraoNacional)},
      {"ISSDigital", "APIPropria:", ve100, typeid(TRUViNFSeProviderISSDigitalAPIPropria)},
      {"ISSNet", "APIPropria:", ve101, typeid(TRUViNFSeProviderISSNetAPIPropria)},
      {"Fiorilli", "APIPropria:", ve100, typeid(TRUViNFSeProviderFiorilliAPIPropria)},
      {"Fiorilli", "APIPropria:", ve101, typeid(TRUViNFSeProviderFiorilliAPIPropria101)},
      {"ModernizacaoPublica", "APIPropria:", ve100,
       typeid(TRUViNFSeProviderModernizacaoPublicaAPIPropria)},
      {"Pronim", "APIPropria:", ve100, typeid(TRUViNFSeProviderPronimAPIPropria)},
      {"SilTecnologia", "APIPropria:", ve100, typeid(TRUViNFSeProviderSilTecnologiaAPIPropria)},
  };
  for (const TCaso& c : casos) {
    TCenarioNacional t("https://127.0.0.1:1/ws", c.provedor, c.params, c.versao);
    ASSERT_NE(t.nfse.Provider(), nullptr) << c.provedor;
    EXPECT_EQ(typeid(*t.nfse.Provider()), c.classe) << c.provedor << " " << VersaoNFSeToStr(c.versao);
  }
}

// ISSNet: the batch carries the provider and each DPS as versao 1.01 without a namespace
// of its own, inside the vendor's SOAP operation of the national namespace.
TEST(ProvedoresAPIPropria, ISSNetLoteDeDps) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Soap("<RecepcionarLoteDpsResponse><EnviarLoteDpsResposta><Protocolo>P-9</Protocolo>"
                "</EnviarLoteDpsResposta></RecepcionarLoteDpsResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/issnet"), "ISSNet", "APIPropria:", ve101);
  t.Notas(2);
  t.nfse.Emitir("77", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.Protocolo, "P-9");
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"), std::string(NFSeNacionalNamespace) + "/RecepcionarLoteDps");
  const std::string corpo = q.Body;
  ConferirFixture("issnetapipropria-lote.xml", corpo, kGoldensProvedores);
  EXPECT_NE(corpo.find("<nfse:RecepcionarLoteDps><nfseCabecMsg>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<nfseDadosMsg><EnviarLoteDpsEnvio xmlns=\"" +
                       std::string(NFSeNacionalNamespace) + "\"><LoteDps"),
            std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<NumeroLote>77</NumeroLote><Prestador><CNPJ>11222333000181</CNPJ>"
                       "<IM>1234567</IM></Prestador><QuantidadeDps>2</QuantidadeDps>"),
            std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<ListaDps><DPS versao=\"1.01\"><infDPS Id=\"DPS"), std::string::npos)
      << corpo;
  EXPECT_EQ(corpo.find("<DPS xmlns"), std::string::npos);

  // The cancellation: the signed request inside the vendor's envelope (the vendor's own
  // schema is not among the official ones).
  t.Provedor().ConfigSchemas().Validar = false;
  t.nfse.EnviarEvento(Evento(teCancelamento));
  const std::string ev = peer.Requests().back().Body;
  EXPECT_EQ(peer.Requests().back().Header("SOAPAction"),
            std::string(NFSeNacionalNamespace) + "/CancelarNfse");
  const std::size_t i = ev.find("<CancelarNfseEnvio");
  ASSERT_NE(i, std::string::npos) << ev;
  const std::string pedido = ev.substr(i, ev.find("</CancelarNfseEnvio>") + 20 - i);
  EXPECT_NE(pedido.find("\"><pedRegEvento versao=\"1.01\"><infPedReg Id=\"PRE"),
            std::string::npos) << pedido;
  const TResultado a = VerificarAssinatura(pedido, "infPedReg");
  EXPECT_TRUE(a.ok) << a.saida;
}

// ISSNet: the DPS query by number and series; the returned NFS-e loaded into a note.
TEST(ProvedoresAPIPropria, ISSNetConsultaPorDps) {
  std::string nfse;
  TTlsPeer peer([&](const TPeerRequest&) {
    return Soap("<ConsultarNfseDpsResponse><ConsultarNfseDpsResposta><ListaNfse><CompNfse>" +
                nfse.substr(nfse.find("<NFSe")) +
                "</CompNfse></ListaNfse></ConsultarNfseDpsResposta></ConsultarNfseDpsResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/issnet"), "ISSNet", "APIPropria:", ve101);
  nfse = NFSeEmitida(t, NotaNacional("15"));
  t.nfse.ConsultarNFSePorRps("15", "1", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"), std::string(NFSeNacionalNamespace) + "/ConsultarNfseDps");
  EXPECT_NE(q.Body.find("<ConsultarNfseDpsEnvio xmlns=\"" + std::string(NFSeNacionalNamespace) +
                        "\"><IdentificacaoDps><NumDPS>15</NumDPS><SerieDPS>1</SerieDPS>"
                        "</IdentificacaoDps><Prestador><CNPJ>11222333000181</CNPJ>"),
            std::string::npos) << q.Body;
  EXPECT_EQ(r.NumeroNota, "15");
  EXPECT_EQ(r.NumeroRps, "15");
  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 1);
  EXPECT_TRUE(t.nfse.NotasFiscais().Items(0).Confirmada);
}

// ISSNet: the range query; the note list read afresh from the answer.
TEST(ProvedoresAPIPropria, ISSNetConsultaPorFaixa) {
  std::string nfse;
  TTlsPeer peer([&](const TPeerRequest&) {
    return Soap("<ConsultarNfsePorFaixaResponse><ConsultarNfsePorFaixaResposta><ListaNfse><CompNfse>" +
                nfse.substr(nfse.find("<NFSe")) + "</CompNfse></ListaNfse>"
                "</ConsultarNfsePorFaixaResposta></ConsultarNfsePorFaixaResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/issnet"), "ISSNet", "APIPropria:", ve101);
  nfse = NFSeEmitida(t, NotaNacional("8"));
  t.Notas(3);
  t.nfse.ConsultarNFSePorFaixa("8", "9");
  const TNFSeConsultaNFSeResponse& r = t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  const std::string corpo = peer.Requests().at(0).Body;
  EXPECT_NE(corpo.find("<Faixa><NumeroNfseInicial>8</NumeroNfseInicial><NumeroNfseFinal>9"
                       "</NumeroNfseFinal></Faixa><Pagina>1</Pagina></ConsultarNfseFaixaEnvio>"),
            std::string::npos) << corpo;
  EXPECT_EQ(t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(r.NumeroNota, "8");
}

// ISSNet: the IBS/CBS property of each DPS, national or foreign by its country, no cCIB; a
// property with its registration only writes no group.
TEST(ProvedoresAPIPropria, ISSNetImovelDoIBSCBS) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Soap("<RecepcionarLoteDpsResponse><EnviarLoteDpsResposta><Protocolo>P-9</Protocolo>"
                "</EnviarLoteDpsResposta></RecepcionarLoteDpsResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/issnet"), "ISSNet", "APIPropria:", ve101);
  t.Notas(3);
  const auto imovel = [&](int i) -> TDadosimovel& {
    return t.nfse.NotasFiscais().Items(i).NFSe().IBSCBS.imovel;
  };
  imovel(0).inscImobFisc = "IM-1";
  imovel(0).cCIB = "12345678";
  imovel(0).ender = {"01001000", {}, "RUA A", "10", "", "CENTRO", "SP", "SAO PAULO", 3550308};
  imovel(1).ender.endExt = {1058, "10001", "NOVA YORK", "NY"};
  imovel(1).ender.xLgr = "FIFTH AVENUE";
  imovel(1).ender.nro = "1";
  imovel(1).ender.xBairro = "MANHATTAN";
  imovel(2).inscImobFisc = "SO-INSCRICAO";
  t.nfse.Emitir("78", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  const std::string corpo = peer.Requests().at(0).Body;
  EXPECT_NE(corpo.find("<imovel><inscImobFisc>IM-1</inscImobFisc><end><endNac><cMun>3550308"
                       "</cMun><CEP>01001000</CEP></endNac><xLgr>RUA A</xLgr><nro>10</nro>"
                       "<xBairro>CENTRO</xBairro></end></imovel>"),
            std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<imovel><end><endExt><cPais>BR</cPais><cEndPost>10001</cEndPost>"
                       "<xCidade>NOVA YORK</xCidade><xEstProvReg>NY</xEstProvReg></endExt>"),
            std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("cCIB"), std::string::npos);
  EXPECT_EQ(corpo.find("SO-INSCRICAO"), std::string::npos);
}

// ISSNet: the link query by number, in the national names, and its checks.
TEST(ProvedoresAPIPropria, ISSNetConsultaDeLink) {
  TTlsPeer peer([&](const TPeerRequest&) {
    return Soap("<ConsultarUrlNfseResponse><ConsultarUrlNfseResposta><ListaLinks><Links>"
                "<IdentificacaoNfse><nDFSe>8</nDFSe></IdentificacaoNfse><IdentificacaoDps>"
                "<NumDPS>12</NumDPS><SerieDPS>A1</SerieDPS></IdentificacaoDps>"
                "<UrlVisualizacaoNfse>https://iss.exemplo/ver?n=8&amp;x=1</UrlVisualizacaoNfse>"
                "</Links></ListaLinks></ConsultarUrlNfseResposta></ConsultarUrlNfseResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/issnet"), "ISSNet", "APIPropria:", ve101);
  TInfConsultaLinkNFSe i;
  i.NumeroNFSe = "8";
  t.nfse.ConsultarLinkNFSe(i);  // no page: refused before anything is sent
  ASSERT_GT(t.nfse.WebService().ConsultaLinkNFSe.Erros.Count(), 0);
  EXPECT_EQ(t.nfse.WebService().ConsultaLinkNFSe.Erros.Items(0).Codigo, "X132");
  EXPECT_TRUE(peer.Requests().empty());

  i.Pagina = 1;
  t.nfse.ConsultarLinkNFSe(i);
  const TNFSeConsultaLinkNFSeResponse& r = t.nfse.WebService().ConsultaLinkNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  const std::string corpo = peer.Requests().at(0).Body;
  EXPECT_NE(corpo.find("</Prestador><NumeroNfse>8</NumeroNfse><Pagina>1</Pagina>"
                       "</ConsultarUrlNfseEnvio>"),
            std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("<Pedido>"), std::string::npos);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "8");
  EXPECT_EQ(r.NumeroRps, "12");
  EXPECT_EQ(r.SerieRps, "A1");
  EXPECT_EQ(r.Link, "https://iss.exemplo/ver?n=8&x=1");
}

// Fiorilli (1.00 and 1.01): a single DPS inside the vendor's reception element; the returned
// note loaded.
TEST(ProvedoresAPIPropria, FiorilliDpsUnitaria) {
  for (const TVersaoNFSe versao : {ve100, ve101}) {
    SCOPED_TRACE(VersaoNFSeToStr(versao));
    std::string nfse;
    TTlsPeer peer([&](const TPeerRequest&) {
      return Soap("<RecepcionarDpsResposta><DataRecebimento>2025-01-15T10:30:05</DataRecebimento>"
                  "<protocolo>F-1</protocolo>" + nfse.substr(nfse.find("<NFSe")) +
                  "</RecepcionarDpsResposta>");
    });
    peer.Start();
    TCenarioNacional t(peer.Url("/fiorilli"), "Fiorilli", "APIPropria:", versao, kNsFornecedorApi);
    nfse = NFSeEmitida(t, NotaNacional("1"));
    t.Notas(1);
    t.nfse.Emitir("1", meAutomatico, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
    const TPeerRequest q = peer.Requests().at(0);
    ConferirFixture(versao == ve101 ? "fiorilliapipropria101-dps.xml" : "fiorilliapipropria-dps.xml",
                    q.Body, kGoldensProvedores);
    EXPECT_EQ(q.Header("SOAPAction"), "recepcionarDPS");
    EXPECT_NE(q.Body.find("xmlns:fio=\"" + std::string(kNsFornecedorApi) + "\""), std::string::npos);
    // 1.00 declares the vendor's namespace on the DPS, 1.01 the national one.
    const std::string ns = versao == ve101 ? NFSeNacionalNamespace : kNsFornecedorApi;
    EXPECT_NE(q.Body.find("<fio:RecepcionarDpsEnvio><DPS xmlns=\"" + ns + "\" versao=\"" +
                          VersaoNFSeToStr(versao) + "\"><infDPS"),
              std::string::npos) << q.Body;
    EXPECT_EQ(r.Protocolo, "F-1");
    EXPECT_EQ(r.NumeroNota, "1");
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos.Items(0).NumeroRps, "1");
    EXPECT_TRUE(t.nfse.NotasFiscais().Items(0).Confirmada);
  }
}

// Pronim: one array item per DPS, at most 50; the DPS query by issuer, series and number.
TEST(ProvedoresAPIPropria, PronimLoteEConsulta) {
  TTlsPeer peer([](const TPeerRequest&) { return Json("{\"lote\":[]}"); });
  peer.Start();
  {
    TCenarioNacional t(peer.Url("/pronim"), "Pronim", "APIPropria:");
    t.Notas(2);
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
    const TPeerRequest q = peer.Requests().back();
    EXPECT_EQ(q.Path, "/pronim/EnviarSincrono");
    EXPECT_TRUE(Jq(q.Body).ok) << q.Body;
    const rtl::TJson lote = rtl::TJson::Parse(q.Body)["loteXmlGZipB64"];
    ASSERT_EQ(lote.Count(), 2);
    for (std::size_t i = 0; i < 2; ++i) {
      const std::string dps = Gunzip64(lote[i].AsString());
      EXPECT_NE(dps.find("<nDPS>" + std::to_string(i + 1) + "</nDPS>"), std::string::npos);
      if (i == 0) ConferirFixture("pronimapipropria-dps.xml", dps, kGoldensProvedores);
      EXPECT_TRUE(VerificarAssinatura(dps, "infDPS").ok);
    }
  }
  {
    TCenarioNacional t(peer.Url("/pronim"), "Pronim", "APIPropria:");
    t.Notas(51);
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0).Descricao,
              "Conjunto de DPS transmitidos (máximo de 50 DPS) excedido. Quantidade atual: 51");
  }
  TCenarioNacional t(peer.Url("/pronim"), "Pronim", "APIPropria:");
  t.nfse.Configuracoes().Geral().Emitente().CNPJ = "11.222.333/0001-81";
  t.nfse.ConsultarNFSePorRps("123", "1", "1");
  const TPeerRequest q = peer.Requests().back();
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Path, "/pronim/ConsultarDPS/11222333000181/1/123");
  EXPECT_TRUE(q.Body.empty());
}

// SilTecnologia: the event document signed on infEvento; a substitution goes through its
// own operation, any other event through the cancellation.
TEST(ProvedoresAPIPropria, SilTecnologiaEventos) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Soap("<ns:Resposta xmlns:ns=\"http://fornecedor.exemplo/ws\"><return><Retorno>"
                "<dhRecebimento>2025-02-01T09:00:05</dhRecebimento><protocolo>S-1</protocolo>"
                "<status>100</status></Retorno></return></ns:Resposta>");
  });
  peer.Start();
  struct TCaso {
    TtpEvento tipo;
    std::string operacao;
  };
  for (const TCaso& c : {TCaso{teCancelamentoSubstituicao, "NotaFiscalNacionalSubstituir"},
                         TCaso{teCancelamento, "NotaFiscalNacionalCancelar"}}) {
    TCenarioNacional t(peer.Url("/sil"), "SilTecnologia", "APIPropria:", ve100, kNsFornecedorApi);
    t.nfse.EnviarEvento(Evento(c.tipo));
    const TNFSeEnviarEventoResponse& r = t.nfse.WebService().EnviarEvento;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
    EXPECT_EQ(r.Protocolo, "S-1");
    const std::string corpo = peer.Requests().back().Body;
    const std::string abre = "<nfse:" + c.operacao + "><xml><![CDATA[";
    const std::size_t i = corpo.find(abre);
    ASSERT_NE(i, std::string::npos) << corpo;
    const std::size_t f = corpo.find("]]></xml>", i);
    const std::string evento = corpo.substr(i + abre.size(), f - i - abre.size());
    EXPECT_NE(evento.find("<xMotivo>Servico &lt;nao&gt; prestado &amp; cobrado</xMotivo>"),
              std::string::npos) << evento;
    ConferirFixture("siltecnologiaapipropria-" + c.operacao + ".xml", corpo, kGoldensProvedores);
    const TResultado a = VerificarAssinatura(evento, "infEvento");
    EXPECT_TRUE(a.ok) << a.saida << "\n" << evento;
  }
}

// ModernizacaoPublica: basic authorization from the issuer's login on the RPS query.
TEST(ProvedoresAPIPropria, ModernizacaoPublicaAutorizacao) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Soap("<ConsultarNfsePorRpsResponse><ConsultarNfsePorRpsReturn>"
                "&lt;ConsultarNfseRpsResposta&gt;&lt;ListaMensagemRetorno&gt;&lt;Erro&gt;&lt;ErroID"
                "&gt;E4&lt;/ErroID&gt;&lt;ErroMensagem&gt;RPS inexistente&lt;/ErroMensagem&gt;"
                "&lt;/Erro&gt;&lt;/ListaMensagemRetorno&gt;&lt;/ConsultarNfseRpsResposta&gt;"
                "</ConsultarNfsePorRpsReturn></ConsultarNfsePorRpsResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/mp"), "ModernizacaoPublica",
                     "APIPropria:|ServicosAPIPropria:ConsultarNFSeRps");
  t.nfse.ConsultarNFSePorRps("15", "A", "");
  const TPeerRequest q = peer.Requests().at(0);
  ConferirFixture("modernizacaopublicaapipropria-consulta-rps.xml", q.Body, kGoldensProvedores);
  EXPECT_EQ(q.Header("Authorization"), "Basic " + rtl::EncodeBase64("usuario:s3nh@"));
  EXPECT_NE(q.Body.find("<def:ConsultarNfsePorRps><Nfsecabecmsg>&lt;cabecalho"), std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find("&lt;Numero&gt;15&lt;/Numero&gt;&lt;Serie&gt;A&lt;/Serie&gt;&lt;Tipo&gt;1"),
            std::string::npos) << q.Body;
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E4");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "RPS inexistente");
}

// ISSDigital: the emission as text/xml with the DPS in a CDATA section; the event's signed
// request as a JSON string, so the body stays valid JSON.
TEST(ProvedoresAPIPropria, ISSDigitalEmissaoEEvento) {
  QV_REQUIRE_SCHEMAS();
  TTlsPeer peer([](const TPeerRequest& q) {
    if (q.Path.find("/eventos") != std::string::npos) return Json("{}");
    return Soap("<ws:RecepcionarDpsResponse xmlns:ws=\"http://fornecedor.exemplo/ws\"><return>"
                "<retornoRTC><infRetorno><protocolo>D-1</protocolo><status>1</status>"
                "</infRetorno></retornoRTC></return></ws:RecepcionarDpsResponse>");
  });
  peer.Start();
  TCenarioNacional t(peer.Url("/issd"), "ISSDigital", "APIPropria:", ve100, kNsFornecedorApi);
  t.Notas(1);
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.Protocolo, "D-1");
  const TPeerRequest e = peer.Requests().at(0);
  EXPECT_EQ(e.Path, "/issd");
  EXPECT_EQ(e.Header("Content-Type").rfind("text/xml", 0), 0u);
  ConferirFixture("issdigitalapipropria-dps.xml", e.Body, kGoldensProvedores);
  EXPECT_NE(e.Body.find("<ws:RecepcionarDps><xml><![CDATA[<DPS"), std::string::npos) << e.Body;

  t.nfse.EnviarEvento(Evento(teCancelamento));
  const TPeerRequest q = peer.Requests().back();
  EXPECT_EQ(q.Path, "/issd/nfse/" + std::string(kChave) + "/eventos");
  const std::string corpo = ConteudoDoElementoBody(q.Body);
  EXPECT_TRUE(Jq(corpo).ok) << corpo;
  const std::string pedido = rtl::TJson::Parse(corpo).GetString("pedidoRegistroEventoXmlGZipB64");
  EXPECT_EQ(pedido.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><pedRegEvento", 0), 0u) << pedido;
  EXPECT_TRUE(VerificarAssinatura(pedido, "infPedReg").ok);
}

}  // namespace
}  // namespace nfse::teste

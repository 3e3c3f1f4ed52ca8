#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/fiorilli_abrasf.h"
#include "fiscal/nfse/providers/issdigital_abrasf.h"
#include "fiscal/nfse/providers/issnet_abrasf.h"
#include "fiscal/nfse/providers/modernizacaopublica_abrasf.h"
#include "fiscal/nfse/providers/pronim_abrasf.h"
#include "fiscal/nfse/providers/siltecnologia_abrasf.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

// A municipality served by the vendor's class that the table picks, at the peer.
template <class P>
struct TCenarioFornecedores {
  TCenarioFornecedores(const std::string& provedor, const std::string& versao, const std::string& params = "") {
    MunicipioABRASF(t, provedor, versao, peer.Url(), params);
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
    Provedor().ConfigSchemas().Validar = false;
  }
  P& Provedor() { return dynamic_cast<P&>(*t.nfse.Provider()); }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

TInfCancelamento Cancelamento(const std::string& numero) {
  TInfCancelamento c;
  c.NumeroNFSe = numero;
  c.CodCancelamento = "2";
  c.MotCancelamento = "Erro & <duplicidade>";
  return c;
}

// The municipality lookup creates each class under its table name.
TEST(ProvedoresABRASF, RegistradosPelaTabela) {
  struct Caso {
    const char* provedor;
    const char* versao;
    std::type_index classe;
  };
  const Caso casos[] = {
      {"ISSNet", "1.00", typeid(TRUViNFSeProviderISSNet)},
      {"ISSNet", "2.04", typeid(TRUViNFSeProviderISSNet204)},
      {"Fiorilli", "2.00", typeid(TRUViNFSeProviderFiorilli200)},
      {"Pronim", "1.00", typeid(TRUViNFSeProviderPronim)},
      {"Pronim", "2.02", typeid(TRUViNFSeProviderPronim202)},
      {"Pronim", "2.03", typeid(TRUViNFSeProviderPronim203)},
      {"ISSDigital", "2.00", typeid(TRUViNFSeProviderISSDigital200)},
      {"ModernizacaoPublica", "2.02", typeid(TRUViNFSeProviderModernizacaoPublica202)},
      {"SilTecnologia", "1.00", typeid(TRUViNFSeProviderSilTecnologia)},
      {"SilTecnologia", "2.03", typeid(TRUViNFSeProviderSilTecnologia203)},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.provedor) + " " + k.versao);
    TCenarioPipeline t;
    MunicipioABRASF(t, k.provedor, k.versao, "https://127.0.0.1:9/ws");
    ASSERT_NE(t.nfse.Provider(), nullptr);
    IRUViNFSeXProvider& p = *t.nfse.Provider();
    EXPECT_EQ(std::type_index(typeid(p)), k.classe);
  }
}

// A vendor namespace missing from the services INI stops the exchange, naming the key.
TEST(ProvedoresABRASF, SemNamespaceDoFornecedor) {
  TPeerABRASF peer;
  TCenarioPipeline t;
  t.ServicosIni(
      "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=Fiorilli\r\n"
      "Versao=2.00\r\nHomRecepcionar=" +
          peer.Url() + "\r\n",
      3106200);
  dynamic_cast<TRUViNFSeXProvider&>(*t.nfse.Provider()).ConfigSchemas().Validar = false;
  t.Notas(1);
  t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X999"});
  EXPECT_NE(r.Erros.Items(0).Descricao.find("HomNameSpace"), std::string::npos)
      << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(peer.Pedidos().empty());
}

// ISSNet 1.00: the batch in ISSNet's namespaces with the issuer's CpfCnpj group, the item and
// aliquot forms of its writer, escaped inside "xml"; the cancellation under p1 with its three
// declarations and a signature that covers it; the escaped answer read.
TEST(ProvedoresABRASF, ISSNet100) {
  TCenarioFornecedores<TRUViNFSeProviderISSNet> c("ISSNet", "1.00");
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.Servico.ItemListaServico = "01.07";
  c.peer.Responder(Envelope("<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult>" +
                            EscaparValorXml("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                            "<EnviarLoteRpsResposta><Protocolo>IP1</Protocolo>"
                                            "</EnviarLoteRpsResposta>") +
                            "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>"));
  c.t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_EQ(r.Protocolo, "IP1");
  ConferirFixture("issnet-lote.xml", r.ArquivoEnvio);
  const std::string r0 = "https://ns.exemplo.invalid/servico";
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), r0 + "/webservice/nfd/RecepcionarLoteRps");
  EXPECT_EQ(CargaDoElemento(c.peer.Ultimo().Body, "xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.ArquivoEnvio);
  EXPECT_NE(r.ArquivoEnvio.find("<tc:CpfCnpj><tc:Cnpj>11222333000181</tc:Cnpj></tc:CpfCnpj>"
                                "<tc:InscricaoMunicipal>1234567</tc:InscricaoMunicipal>"
                                "<tc:QuantidadeRps>"),
            std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("<tc:ItemListaServico>107</tc:ItemListaServico>"),
            std::string::npos);
  EXPECT_NE(r.ArquivoEnvio.find("<tc:Aliquota>0.05"), std::string::npos);
  EXPECT_EQ(r.ArquivoEnvio.find(" Id="), std::string::npos);
  EXPECT_EQ(r.ArquivoEnvio.find("versao"), std::string::npos);
  const TResultado lote = VerificarAssinaturaIds(r.ArquivoEnvio, {});
  EXPECT_TRUE(lote.ok) << lote.saida;

  const std::string confirmacao =
      "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
      "<IdentificacaoNfse><Numero>77</Numero><Cnpj>11222333000181</Cnpj></IdentificacaoNfse>"
      "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
      "<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>2024-03-15T09:00:00"
      "</DataHora></InfConfirmacaoCancelamento></Confirmacao></Cancelamento>"
      "</CancelarNfseResposta>";
  c.peer.Responder(Envelope("<CancelarNfseResponse><CancelarNfseResult>" +
                            EscaparValorXml(confirmacao) +
                            "</CancelarNfseResult></CancelarNfseResponse>"));
  TInfCancelamento inf = Cancelamento("77");
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& k = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(k.Erros.Count(), 0) << k.Erros.Items(0).Descricao;
  EXPECT_EQ(k.RetCancelamento.Situacao, "Cancelado");
  EXPECT_EQ(k.RetCancelamento.Sucesso, "true");
  ConferirFixture("issnet-cancelamento.xml", k.ArquivoEnvio);
  EXPECT_EQ(k.ArquivoEnvio.rfind("<p1:CancelarNfseEnvio" + c.Provedor().NameSpaceCanc() +
                                     "><Pedido><tc:InfPedidoCancelamento>",
                                 0),
            0u);
  const TResultado canc = VerificarAssinaturaIds(CargaDoElemento(c.peer.Ultimo().Body, "xml"), {});
  EXPECT_TRUE(canc.ok) << canc.saida;

  // The aliquot as given when the municipality asks for it.
  TCenarioFornecedores<TRUViNFSeProviderISSNet> d("ISSNet", "1.00", "NaoDividir100:1");
  d.t.Notas(1);
  d.peer.Responder(
      Envelope("<R><RecepcionarLoteRpsResult>&lt;EnviarLoteRpsResposta/&gt;"
               "</RecepcionarLoteRpsResult></R>"));
  d.t.nfse.Emitir("6", meLoteAssincrono, false);
  EXPECT_NE(d.t.nfse.WebService().Emite.ArquivoEnvio.find("<tc:Aliquota>5"), std::string::npos)
      << d.t.nfse.WebService().Emite.ArquivoEnvio;
}

// ISSNet 2.04: the batch valid for the official 2.04 schema and signed; in homologation the
// cancellation names municipality 5002704; the escaped CompNfse of a query by RPS is loaded.
TEST(ProvedoresABRASF, ISSNet204) {
  QV_REQUIRE_SCHEMAS();
  TCenarioFornecedores<TRUViNFSeProviderISSNet204> c("ISSNet", "2.04");
  c.t.Notas(1);
  c.peer.Responder(
      Envelope("<R><EnviarLoteRpsSincronoResposta><Protocolo>P</Protocolo>"
               "<ListaNfse/></EnviarLoteRpsSincronoResposta></R>"));
  c.t.nfse.Emitir("9", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ConferirFixture("issnet204-lote.xml", r.ArquivoEnvio);
  const TResultado v = ValidarSchema(r.ArquivoEnvio, "2.04", "nfse_v2-04.xsd");
  EXPECT_TRUE(v.ok) << v.saida;
  // Without identifiers each signature covers its own document: the batch's in the batch,
  // the RPS's in the RPS as signed.
  const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, {}, true);
  EXPECT_TRUE(a.ok) << a.saida;
  const TResultado rps = VerificarAssinaturaIds(c.t.nfse.NotasFiscais().Items(0).XmlRps, {});
  EXPECT_TRUE(rps.ok) << rps.saida;
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"),
            "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono");
  EXPECT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X203"});

  c.peer.Responder(Envelope("<R><CancelarNfseResposta/></R>"));
  TInfCancelamento inf = Cancelamento("77");
  c.t.nfse.CancelarNFSe(inf);
  EXPECT_NE(c.t.nfse.WebService().CancelaNFSe.ArquivoEnvio.find(
                "<CodigoMunicipio>5002704</CodigoMunicipio>"),
            std::string::npos);

  c.peer.Responder(
      Envelope("<R><ConsultarNfseRpsResposta>" +
               EscaparValorXml("<CompNfse><Nfse><InfNfse><Numero>55</Numero><CodigoVerificacao>Z9"
                               "</CodigoVerificacao></InfNfse></Nfse></CompNfse>") +
               "</ConsultarNfseRpsResposta></R>"));
  c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& q = c.t.nfse.WebService().ConsultaNFSeporRps;
  EXPECT_EQ(q.NumeroNota, "55");
  EXPECT_EQ(q.CodigoVerificacao, "Z9");
  EXPECT_NE(
      q.ArquivoEnvio.find("<ConsultarNfseRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                          "<Pedido><IdentificacaoRps><Numero>1</Numero>"),
      std::string::npos);
}

// Pronim: the tem:cabecalho header, the payload as CDATA (2.0x) or escaped (1.00), no ABRASF
// namespace declaration on the wire, the configured namespace in the action, signatures over
// the form sent, and the schema check on the form with the namespace.
TEST(ProvedoresABRASF, Pronim) {
  QV_REQUIRE_SCHEMAS();
  TCenarioFornecedores<TRUViNFSeProviderPronim203> c("Pronim", "2.03");
  c.t.Notas(1);
  c.peer.Responder(
      Envelope("<R><EnviarLoteRpsSincronoResult><EnviarLoteRpsSincronoResposta>"
               "<Protocolo>PR</Protocolo><ListaNfse/></EnviarLoteRpsSincronoResposta>"
               "</EnviarLoteRpsSincronoResult></R>"));
  c.t.nfse.Emitir("3", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(r.Protocolo, "PR");
  ConferirFixture("pronim203-lote.xml", r.ArquivoEnvio);
  const std::string corpo = c.peer.Ultimo().Body;
  EXPECT_NE(corpo.find("<soapenv:Header><tem:cabecalho versao=\"203\"><tem:versaoDados>2.03"
                       "</tem:versaoDados></tem:cabecalho></soapenv:Header>"),
            std::string::npos);
  EXPECT_NE(corpo.find("<tem:EnviarLoteRpsSincrono><tem:xmlEnvio><![CDATA[" + r.ArquivoEnvio +
                       "]]></tem:xmlEnvio>"),
            std::string::npos);
  EXPECT_EQ(corpo.find(" xmlns=\"http://www.abrasf.org.br/nfse.xsd\""), std::string::npos);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"),
            std::string(kNsFornecedor) + "INFSEGeracao/EnviarLoteRpsSincrono");
  const TResultado a = VerificarAssinaturaIds(r.ArquivoEnvio, {"LoteRps"});
  EXPECT_TRUE(a.ok) << a.saida;

  TCenarioFornecedores<TRUViNFSeProviderPronim> v1("Pronim", "1.00");
  v1.t.nfse.Configuracoes().Arquivos().SetPathSchemas(qvtest::SchemasDir() + "/nfse-abrasf/1.00/");
  v1.Provedor().ConfigSchemas().Validar = true;
  v1.t.Notas(1);
  TNFSe& n = v1.t.nfse.NotasFiscais().Items(0).NFSe();
  n.NaturezaOperacao = no50;
  n.ConstrucaoCivil = {};
  n.Servico.Discriminacao = "Peças & serviços";
  v1.peer.Responder(
      Envelope("<R><RecepcionarLoteRpsResult>&lt;EnviarLoteRpsResposta&gt;"
               "&lt;Protocolo&gt;P1&lt;/Protocolo&gt;&lt;/EnviarLoteRpsResposta&gt;"
               "</RecepcionarLoteRpsResult></R>"));
  v1.t.nfse.Emitir("4", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r1 = v1.t.nfse.WebService().Emite;
  ASSERT_EQ(r1.Erros.Count(), 0) << r1.Erros.Items(0).Codigo << " " << r1.Erros.Items(0).Descricao;
  EXPECT_EQ(r1.Protocolo, "P1");
  ConferirFixture("pronim-lote.xml", r1.ArquivoEnvio);
  const std::string corpo1 = v1.peer.Ultimo().Body;
  EXPECT_EQ(v1.peer.Ultimo().Header("SOAPAction"),
            std::string(kNsFornecedor) + "INFSEGeracao/RecepcionarLoteRps");
  EXPECT_NE(corpo1.find("<tem:xmlEnvio>&lt;EnviarLoteRpsEnvio&gt;&lt;LoteRps id=\"Lote_4\"&gt;"),
            std::string::npos);
  EXPECT_NE(corpo1.find("Pecas &amp; servicos"), std::string::npos);
  EXPECT_NE(corpo1.find("<tem:versaoDados>1.00</tem:versaoDados>"), std::string::npos);
  EXPECT_EQ(corpo1.find("xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\""),
            std::string::npos);
  std::string carga = corpo1.substr(corpo1.find("<tem:xmlEnvio>") + 14);
  carga = carga.substr(0, carga.find("</tem:xmlEnvio>"));
  carga = rtl::StringReplace(rtl::StringReplace(carga, "&lt;", "<", rtl::rfReplaceAll), "&gt;", ">",
                             rtl::rfReplaceAll);
  EXPECT_EQ(carga, r1.ArquivoEnvio);
  const TResultado a1 = VerificarAssinaturaIds(carga, {"LoteRps", "InfRps"});
  EXPECT_TRUE(a1.ok) << a1.saida;
}

// Pronim 2.0x writes the aliquot, the withholding responsible and the taker's country by the
// note, and whole values without decimals unless the municipality asks for them.
TEST(ProvedoresABRASF, Pronim202EscritaPelaNota) {
  struct Caso {
    const char* nome;
    std::string params;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::string> presentes, ausentes;
  };
  const Caso casos[] = {
      {"normal",
       "",
       [](TNFSe& n) { n.Servico.Valores.Aliquota = 0; },
       {"<ValorServicos>1000</ValorServicos>"},
       {"<Aliquota>", "<ResponsavelRetencao>", "<CodigoPais>"}},
      {"retido",
       "",
       [](TNFSe& n) {
         n.Servico.Valores.Aliquota = 0;
         n.Servico.Valores.IssRetido = stRetencao;
       },
       {"<Aliquota>0</Aliquota>", "<ResponsavelRetencao>"},
       {}},
      {"exterior",
       "",
       [](TNFSe& n) {
         n.Tomador.Endereco.CodigoMunicipio = "9999999";
         n.Tomador.Endereco.CodigoPais = 1058;
       },
       {"<CodigoPais>1058</CodigoPais>"},
       {}},
      {"com decimais",
       "NaoSuprimirDecimais:",
       [](TNFSe&) {},
       {"<ValorServicos>1000.00</ValorServicos>"},
       {}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TCenarioFornecedores<TRUViNFSeProviderPronim202> c("Pronim", "2.02", k.params);
    c.t.Notas(1);
    TNotaFiscal& nota = c.t.nfse.NotasFiscais().Items(0);
    k.ajustar(nota.NFSe());
    const std::string xml = nota.GerarXML();
    if (std::string(k.nome) == "normal") ConferirFixture("pronim202-rps.xml", xml);
    for (const std::string& e : k.presentes) EXPECT_NE(xml.find(e), std::string::npos) << e;
    for (const std::string& e : k.ausentes) EXPECT_EQ(xml.find(e), std::string::npos) << e;
  }
}

// Fiorilli: the batch number as an integer and the login after the message in every
// operation element.
TEST(ProvedoresABRASF, Fiorilli200) {
  TCenarioFornecedores<TRUViNFSeProviderFiorilli200> c("Fiorilli", "2.00");
  c.t.Notas(1);
  c.peer.Responder(
      Envelope("<ns2:x xmlns:ns2=\"urn:x\"><EnviarLoteRpsSincronoResposta>"
               "<Protocolo>F1</Protocolo><ListaMensagemRetorno><MensagemRetorno>"
               "<Codigo>E160</Codigo><Mensagem>Linha 1\nLinha 2</Mensagem>"
               "</MensagemRetorno></ListaMensagemRetorno>"
               "</EnviarLoteRpsSincronoResposta></ns2:x>"));
  c.t.nfse.Emitir(" 0012 ", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_EQ(r.NumeroLote, "12");
  ConferirFixture("fiorilli200-lote.xml", r.ArquivoEnvio);
  const std::string corpo = c.peer.Ultimo().Body;
  EXPECT_NE(corpo.find(r.ArquivoEnvio + "<username>usuario</username><password>" +
                       EscaparValorXml(kSenhaWS) + "</password></ws:recepcionarLoteRpsSincrono>"),
            std::string::npos);
  EXPECT_NE(corpo.find("xmlns:ws=\"" + std::string(kNsFornecedor) + "\""), std::string::npos);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "recepcionarLoteRpsSincrono");
  if (!qvtest::SchemasDir().empty()) {
    const TResultado a =
        VerificarAssinaturaIds(r.ArquivoEnvio, {"LoteRps", "InfDeclaracaoPrestacaoServico"});
    EXPECT_TRUE(a.ok) << a.saida;
  }
  ASSERT_EQ(CodigosDe(r.Erros), (std::vector<std::string>{"E160", "X202"}));
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Linha 1\\s\\nLinha 2");
}

// ModernizacaoPublica: the RPS identified as rps12A1, header and message travel as escaped
// text, the signed batch verified once unescaped, and its Erro list read.
TEST(ProvedoresABRASF, ModernizacaoPublica202) {
  TCenarioFornecedores<TRUViNFSeProviderModernizacaoPublica202> c("ModernizacaoPublica", "2.02");
  c.t.Notas(1);
  TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  n.IdentificacaoRps.Numero = "12";
  n.Servico.Discriminacao = "A &amp; B";
  c.peer.Responder(Envelope(
      "<R><RecepcionarLoteRpsSincronoReturn>" +
      EscaparValorXml(
          "<EnviarLoteRpsSincronoResposta><ListaMensagemRetorno><Erro><ErroID>E1"
          "</ErroID><ErroMensagem>Falhou</ErroMensagem><ErroSolucao>Refazer"
          "</ErroSolucao></Erro><Erro><ErroID>L0001</ErroID><ErroMensagem>Outra"
          "</ErroMensagem></Erro></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>") +
      "</RecepcionarLoteRpsSincronoReturn></R>"));
  c.t.nfse.Emitir("1", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ConferirFixture("modernizacaopublica202-lote.xml", r.ArquivoEnvio);
  EXPECT_NE(r.ArquivoEnvio.find("<Rps Id=\"rps12A1\">"), std::string::npos);
  const std::string corpo = c.peer.Ultimo().Body;
  EXPECT_EQ(CargaDoElemento(corpo, "Nfsedadosmsg"), r.ArquivoEnvio);
  EXPECT_EQ(CargaDoElemento(corpo, "Nfsecabecmsg"), c.Provedor().ConfigMsgDados().DadosCabecalho);
  EXPECT_NE(corpo.find("<Nfsecabecmsg>&lt;cabecalho versao=&quot;2.02&quot;"), std::string::npos);
  const TResultado a = VerificarAssinaturaIds(CargaDoElemento(corpo, "Nfsedadosmsg"),
                                           {"LoteRps", "InfDeclaracaoPrestacaoServico"});
  EXPECT_TRUE(a.ok) << a.saida;
  EXPECT_EQ(CodigosDe(r.Erros), (std::vector<std::string>{"E1", "L0001", "X202"}));
  EXPECT_EQ(r.Erros.Items(0).Correcao, "Refazer");
  EXPECT_EQ(r.Alertas.Count(), 0);
}

// ISSDigital: the password and phrase right before the first </Prestador> of the four
// queries, none in a cancellation, blank in every saved copy.
TEST(ProvedoresABRASF, ISSDigital200) {
  TCenarioFornecedores<TRUViNFSeProviderISSDigital200> c("ISSDigital", "2.00");
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.Configuracoes().Geral().Emitente().WSFraseSecr = "frase <secreta>";
  c.peer.Responder(Envelope("<R><return><ConsultarLoteRpsResposta/></return></R>"));
  const std::string credenciais = "<Senha>" + EscaparValorXml(kSenhaWS) +
                                  "</Senha><FraseSecreta>frase &lt;secreta&gt;</FraseSecreta>";
  struct Caso {
    const char* nome;
    std::function<void(TCenarioPipeline&)> executar;
    bool comCredenciais;
  };
  const Caso casos[] = {
      {"lote", [](TCenarioPipeline& t) { t.nfse.ConsultarLoteRps("P1"); }, true},
      {"rps", [](TCenarioPipeline& t) { t.nfse.ConsultarNFSePorRps("1", "A", "1"); }, true},
      {"faixa", [](TCenarioPipeline& t) { t.nfse.ConsultarNFSePorFaixa("1", "2"); }, true},
      {"prestado", [](TCenarioPipeline& t) { t.nfse.ConsultarNFSeServicoPrestadoPorNumero("3"); },
       true},
      {"tomado", [](TCenarioPipeline& t) { t.nfse.ConsultarNFSeServicoTomadoPorNumero("3"); },
       false},
      {"cancelamento",
       [](TCenarioPipeline& t) {
         TInfCancelamento inf = Cancelamento("9");
         t.nfse.CancelarNFSe(inf);
       },
       false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    k.executar(c.t);
    const std::string msg = CargaDoElemento(c.peer.Ultimo().Body, "xml");
    ConferirFixture(std::string("issdigital200-") + k.nome + ".xml", c.peer.Ultimo().Body);
    EXPECT_EQ(msg.find(credenciais + "</Prestador>") != std::string::npos, k.comCredenciais) << msg;
    if (!k.comCredenciais) {
      EXPECT_EQ(msg.find("<Senha>"), std::string::npos);
    }
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    const std::string texto = qvtest::ReadFile(e.path().string());
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << e.path();
    EXPECT_EQ(texto.find("secreta"), std::string::npos) << e.path();
  }
}

// SilTecnologia: a refused 2.03 emission answered with a bare <return> text is one error with
// that text; the 1.00 form presents no client certificate.
TEST(ProvedoresABRASF, SilTecnologia) {
  TCenarioFornecedores<TRUViNFSeProviderSilTecnologia203> c("SilTecnologia", "2.03");
  c.t.Notas(1);
  c.peer.Responder(
      Envelope("<ns2:recepcionarLoteRpsSincronoResponse xmlns:ns2=\"urn:x\">"
               "<return>Lote recusado: prestador sem cadastro</return>"
               "</ns2:recepcionarLoteRpsSincronoResponse>"));
  c.t.nfse.Emitir("2", meLoteSincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Lote recusado: prestador sem cadastro");
  ConferirFixture("siltecnologia203-lote.xml", r.ArquivoEnvio);
  EXPECT_NE(c.peer.Ultimo().Body.find("<nfse:recepcionarLoteRpsSincrono><xml><![CDATA["),
            std::string::npos);
  EXPECT_FALSE(c.peer.Ultimo().ClientSubject.empty());

  TCenarioFornecedores<TRUViNFSeProviderSilTecnologia> v1("SilTecnologia", "1.00");
  v1.t.Notas(1);
  v1.peer.Responder(
      Envelope("<R><return><EnviarLoteRpsResposta><Protocolo>S1</Protocolo>"
               "</EnviarLoteRpsResposta></return></R>"));
  v1.t.nfse.Emitir("2", meLoteAssincrono, false);
  EXPECT_EQ(v1.t.nfse.WebService().Emite.Protocolo, "S1");
  EXPECT_TRUE(v1.peer.Ultimo().ClientSubject.empty());
  ConferirFixture("siltecnologia-lote.xml", v1.t.nfse.WebService().Emite.ArquivoEnvio);
  const TResultado a = VerificarAssinaturaIds(v1.t.nfse.WebService().Emite.ArquivoEnvio, {});
  EXPECT_TRUE(a.ok) << a.saida;
}

}  // namespace
}  // namespace nfse::teste

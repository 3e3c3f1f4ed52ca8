#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

TPeerResponse SoapPipeline(const std::string& corpo, int status = 200) {
  TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body = corpo;
  return r;
}

std::vector<std::string> Arquivos(const std::string& pasta) {
  std::vector<std::string> nomes;
  if (!std::filesystem::exists(pasta)) return nomes;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::vector<std::string> Codigos(const TNFSeWebserviceResponse& r) {
  std::vector<std::string> c;
  for (int i = 0; i < r.Erros.Count(); ++i) c.push_back(r.Erros.Items(i).Codigo);
  return c;
}

// A signed batch of two notes: the exact envelope and headers on the wire, over
// client-certificate TLS, the answer read, the exchange kept, the status walked and back.
TEST(PipelineNFSe, EmiteLoteAssinadoAoPeer) {
  QV_REQUIRE_SCHEMAS();
  TTlsPeer peer([](const TPeerRequest&) { return SoapPipeline(RespostaLote("PROT-77")); });
  peer.Start();
  TCenarioPipeline t;
  t.Municipio(peer.Url("/ws"));
  t.Notas(2);
  t.nfse.Emitir("1", meLoteAssincrono, false);

  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "PROT-77");
  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest q = peer.Requests()[0];
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/ws");
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_EQ(q.Header("SOAPAction"), kAcaoRecepcionar);
  EXPECT_EQ(q.Header("Content-Type"), "text/xml");
  EXPECT_EQ(q.Body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
            "xmlns:nfse=\"http://nfse.abrasf.org.br\" "
            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soapenv:Header/><soapenv:Body>"
            "<nfse:RecepcionarLoteRps>" + r.ArquivoEnvio +
                "</nfse:RecepcionarLoteRps></soapenv:Body></soapenv:Envelope>");
  EXPECT_EQ(r.EnvelopeEnvio, q.Body);
  EXPECT_EQ(r.EnvelopeRetorno, RespostaLote("PROT-77"));
  EXPECT_NE(r.ArquivoRetorno.find("<Protocolo>PROT-77</Protocolo>"), std::string::npos);
  EXPECT_EQ(t.status, (std::vector<TStatusRUViNFSe>{stNFSeRecepcao, stNFSeEnvioWebService,
                                                     stNFSeAguardaProcesso, stNFSeIdle}));
  // Both notes got the batch number and went in as bare <Rps> elements.
  EXPECT_EQ(t.nfse.NotasFiscais().Items(1).NFSe().NumeroLote, "1");
  EXPECT_NE(r.ArquivoEnvio.find("<LoteRps Id=\"Lote_1\" versao=\"2.02\">"), std::string::npos);

  // Outside judges: the official schema and the signature against the test CA.
  const TResultado schema = ValidarSchema(r.ArquivoEnvio, "2.02", "nfse_v2_02.xsd");
  EXPECT_TRUE(schema.ok) << schema.saida;
  qvtest::WriteFile(t.pasta.File("assinado.xml"), r.ArquivoEnvio);
  const TResultado assinatura =
      Executar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
               "' --id-attr:Id LoteRps '" + t.pasta.File("assinado.xml") + "'");
  EXPECT_TRUE(assinatura.ok) << assinatura.saida;
}

// A query by RPS through the same client: the returned NFS-e read into a new note and saved.
TEST(PipelineNFSe, ConsultaPorRpsLeANotaRetornada) {
  QV_REQUIRE_SCHEMAS();
  const std::string comp =
      "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"N9\"><Numero>901</Numero>"
      "<CodigoVerificacao>AB12</CodigoVerificacao><DataEmissao>2024-03-14T10:31:00"
      "</DataEmissao></InfNfse></Nfse></CompNfse>";
  TTlsPeer peer([&](const TPeerRequest&) {
    return SoapPipeline("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                "<soap:Body><ConsultarNfsePorRpsResponse><ConsultarNfseRpsResposta>" + comp +
                "</ConsultarNfseRpsResposta></ConsultarNfsePorRpsResponse></soap:Body>"
                "</soap:Envelope>");
  });
  peer.Start();
  TCenarioPipeline t;
  t.Municipio(peer.Url("/ws"));
  t.nfse.ConsultarNFSePorRps("15", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.CodigoVerificacao, "AB12");
  ASSERT_EQ(peer.Requests().size(), 1u);
  EXPECT_EQ(peer.Requests()[0].Header("SOAPAction"), "http://nfse.abrasf.org.br/ConsultarNfsePorRps");
  EXPECT_NE(peer.Requests()[0].Body.find("<Numero>15</Numero><Serie>A</Serie>"), std::string::npos);
  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 1);
  EXPECT_TRUE(t.nfse.NotasFiscais().Items(0).Confirmada);
  EXPECT_EQ(t.status.front(), stNFSeConsulta);
  EXPECT_EQ(t.status.back(), stNFSeIdle);
}

// The four exchange files by the batch number's prefix, none holding the password, which the
// request on the wire still carries; a batch that is only generated sends nothing.
TEST(PipelineNFSe, ArquivosDaTrocaSemCredenciais) {
  TTlsPeer peer([](const TPeerRequest&) { return SoapPipeline(RespostaLote("P1")); });
  peer.Start();
  TCenarioPipeline t;
  t.nfse.Configuracoes().Geral().SetSalvar(true);
  t.nfse.Configuracoes().WebServices().SetSalvar(true);
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  t.Municipio(peer.Url("/ws"));
  t.Provedor().ComSenha = true;
  t.Provedor().ConfigSchemas().Validar = false;
  t.Notas(1);
  t.nfse.Emitir("A-B.C/D (E)", meLoteAssincrono, false);
  ASSERT_EQ(t.nfse.WebService().Emite.Erros.Count(), 0)
      << t.nfse.WebService().Emite.Erros.Items(0).Descricao;

  const std::string salvar = t.pasta.File("salvar");
  EXPECT_EQ(Arquivos(salvar), (std::vector<std::string>{"ABCDE-env-lot-soap.xml",
                                                        "ABCDE-env-lot.xml", "ABCDE-rec-soap.xml",
                                                        "ABCDE-rec.xml"}));
  for (const std::string& nome : Arquivos(salvar)) {
    const std::string texto = qvtest::ReadFile(salvar + "/" + nome);
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << nome;
  }
  EXPECT_NE(qvtest::ReadFile(salvar + "/ABCDE-env-lot.xml").find("<Senha></Senha>"),
            std::string::npos);
  EXPECT_NE(peer.Requests()[0].Body.find(std::string("<Senha>") + kSenhaWS + "</Senha>"),
            std::string::npos);
  // The saved RPS copy too.
  for (const std::string& nome : Arquivos(t.pasta.File("rps")))
    EXPECT_EQ(qvtest::ReadFile(t.pasta.File("rps") + "/" + nome).find(kSenhaWS),
              std::string::npos);

  // Other forms: their extensions, no XML declaration, written as they are.
  TConfigGeral& cg = t.Provedor().ConfigGeral();
  cg.FormatoArqEnvio = tfaTxt;
  cg.FormatoArqEnvioSoap = tfaTxt;
  cg.FormatoArqRetornoSoap = tfaTxt;
  cg.FormatoArqRetorno = tfaJson;
  t.nfse.Emitir("2", meLoteAssincrono, false);
  for (const char* nome : {"2-env-lot.txt", "2-env-lot-soap.txt", "2-rec-soap.txt", "2-rec.json"}) {
    SCOPED_TRACE(nome);
    const std::string texto = qvtest::ReadFile(salvar + "/" + nome);
    EXPECT_FALSE(texto.empty());
    EXPECT_EQ(texto.find("<?xml"), std::string::npos);
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos);
  }

  t.nfse.GerarLote("42", 10, meLoteAssincrono);
  const TNFSeEmiteResponse& g = t.nfse.WebService().Gerar;
  EXPECT_TRUE(g.Sucesso);
  EXPECT_EQ(g.NomeArq, salvar + "/42-env-lot.xml");
  EXPECT_TRUE(rtl::FileExists(g.NomeArq));
  EXPECT_EQ(peer.Requests().size(), 2u);  // GerarLote sent nothing
}

// Each failure ends in its item, with Sucesso false and the component idle.
TEST(PipelineNFSe, FalhasTerminamNoSeuCodigo) {
  QV_REQUIRE_SCHEMAS();
  std::atomic<int> pedidos{0};
  TTlsPeer peer([&](const TPeerRequest&) {
    ++pedidos;
    return SoapPipeline(RespostaLote("P"));
  });
  peer.Start();
  TTlsPeer falha([](const TPeerRequest&) {
    return SoapPipeline("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                "<soap:Body><soap:Fault><faultstring>Lote recusado</faultstring></soap:Fault>"
                "</soap:Body></soap:Envelope>",
                500);
  });
  falha.Start();
  struct Caso {
    const char* nome;
    std::function<void(TCenarioPipeline&)> preparar;
    std::string lote;
    std::vector<std::string> codigos;
    std::string descricao;  // of the last item; a regex
    bool enviado;
  };
  const std::string url = peer.Url("/ws");
  const Caso casos[] = {
      {"lote grande e sem número",
       [](TCenarioPipeline& t) {
         t.Provedor().ConfigGeral().NumMaxRpsEnviar = 2;
         t.Notas(3);
       },
       "",
       {"X111", "X003"},
       "Conjunto de RPS transmitidos \\(máximo de 2 RPS\\) excedido\\. Quantidade atual: 3",
       false},
      {"serviço sem schema",
       [](TCenarioPipeline& t) {
         t.Provedor().ConfigSchemas().Recepcionar = "***";
         t.Notas(1);
       },
       "1",
       {"X001"},
       "Serviço não implementado pelo Provedor\\.",
       false},
      {"mensagem inválida",
       [](TCenarioPipeline& t) {
         t.Notas(1);
         t.nfse.Configuracoes().Geral().Emitente().CNPJ = "CNPJ-INVALIDO";
       },
       "1",
       {"X800"},
       "Erro de Validação: .+",
       false},
      {"sem certificado para assinar",
       [](TCenarioPipeline& t) {
         t.nfse.Configuracoes().Certificados().SetDadosPFX("");
         t.Notas(1);
       },
       "1",
       {"X801"},
       "Erro ao Assinar: .+",
       false},
      {"sem conexão",
       [](TCenarioPipeline& t) {
         t.Provedor().ConfigWebServices().Homologacao.Recepcionar = "https://127.0.0.1:1/ws";
         t.Notas(1);
       },
       "1",
       {"X999"},
       "Erro de Conexão: Erro Interno: [0-9]+\r\nErro HTTP: 0\r\nURL: https://127.0.0.1:1/ws"
       "\r\n(.|\r|\n)*",
       false},
      {"falha SOAP só com faultstring",
       [&](TCenarioPipeline& t) {
         t.Provedor().ConfigWebServices().Homologacao.Recepcionar = falha.Url("/ws");
         t.Notas(1);
       },
       "1",
       {"X999"},
       "Erro de Conexão: 999 - Lote recusado",
       false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pedidos = 0;
    TCenarioPipeline t;
    t.Municipio(url);
    c.preparar(t);
    t.nfse.Emitir(c.lote, meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    EXPECT_EQ(Codigos(r), c.codigos);
    ASSERT_GT(r.Erros.Count(), 0);
    EXPECT_TRUE(std::regex_match(r.Erros.Items(r.Erros.Count() - 1).Descricao,
                                 std::regex(c.descricao)))
        << r.Erros.Items(r.Erros.Count() - 1).Descricao;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(t.nfse.Status(), stNFSeIdle);
    EXPECT_EQ(pedidos.load() > 0, c.enviado);
  }
}

// OnTransmitError asking for a retry sends again; the second answer is read.
TEST(PipelineNFSe, OnTransmitErrorRetentaUmaVez) {
  std::atomic<int> pedidos{0};
  TTlsPeer peer([&](const TPeerRequest&) {
    return ++pedidos == 1 ? SoapPipeline("") : SoapPipeline(RespostaLote("P2"));
  });
  peer.Start();
  TCenarioPipeline t;
  t.Municipio(peer.Url("/ws"));
  t.Provedor().ConfigSchemas().Validar = false;
  int avisos = 0;
  t.nfse.SetOnTransmitError([&](int, int, const std::string&, const std::string&,
                                const std::string&, bool& retentar, bool&) {
    retentar = ++avisos == 1;
  });
  t.Notas(1);
  t.nfse.Emitir("1", meLoteAssincrono, false);
  EXPECT_EQ(pedidos.load(), 2);
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(t.nfse.WebService().Emite.Protocolo, "P2");
  EXPECT_TRUE(t.nfse.WebService().Emite.Sucesso);
}

// A certificate whose validity ended stops the exchange before anything is sent.
TEST(PipelineNFSe, CertificadoExpiradoNaoEnvia) {
  std::atomic<int> pedidos{0};
  TTlsPeer peer([&](const TPeerRequest&) {
    ++pedidos;
    return SoapPipeline(RespostaLote("P"));
  });
  peer.Start();
  TCenarioPipeline t;
  const std::string d = t.pasta.File("ca-expirado");
  const TResultado gerado = Executar(
      "(set -e; mkdir -p '" + d + "'; cd '" + d + "'; : > index.txt; echo 01 > serial; "
      "printf '[ca]\\ndefault_ca=c\\n[c]\\ndatabase=index.txt\\nserial=serial\\nnew_certs_dir=.\\n"
      "default_md=sha256\\npolicy=p\\n[p]\\ncommonName=supplied\\n' > ca.cnf; "
      "openssl req -new -newkey rsa:2048 -nodes -keyout k.pem -out r.csr -subj /CN=Expirado; "
      "openssl ca -batch -config ca.cnf -selfsign -keyfile k.pem -in r.csr -out c.pem "
      "-startdate 20200101000000Z -enddate 20200202000000Z; "
      "openssl pkcs12 -export -inkey k.pem -in c.pem -out e.pfx -passout pass:x)");
  ASSERT_TRUE(gerado.ok) << gerado.saida;
  t.nfse.Configuracoes().Certificados().SetDadosPFX(qvtest::ReadFile(d + "/e.pfx"));
  t.nfse.Configuracoes().Certificados().SetSenha("x");
  t.Municipio(peer.Url("/ws"));
  t.Provedor().ConfigSchemas().Validar = false;
  t.Provedor().ConfigAssinar().LoteRps = false;
  t.Notas(1);
  t.nfse.Emitir("1", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
  EXPECT_EQ(r.Erros.Items(0).Descricao,
            "Erro de Conexão: Data de Validade do Certificado já expirou: 02/02/2020");
  EXPECT_EQ(pedidos.load(), 0);
  EXPECT_FALSE(r.EnvelopeEnvio.empty());
}

// The prefix of a query by numbers: 15-digit initial and final numbers and a 6-digit page.
TEST(PipelineNFSe, PrefixoDaConsultaPorNumeros) {
  TTlsPeer peer([](const TPeerRequest&) {
    return SoapPipeline("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                "<soap:Body><ConsultarNfseFaixaResposta/></soap:Body></soap:Envelope>");
  });
  peer.Start();
  TCenarioPipeline t;
  t.nfse.Configuracoes().WebServices().SetSalvar(true);
  t.Municipio(peer.Url("/ws"));
  t.Provedor().ConfigSchemas().Validar = false;
  TInfConsultaNFSe i;
  i.NumeroIniNFSe = "12";
  i.NumeroFinNFSe = "x";
  i.Pagina = 3;
  t.nfse.ConsultarNFSeGenerico(i);
  EXPECT_TRUE(t.nfse.WebService().ConsultaNFSe.Sucesso);
  EXPECT_EQ(Arquivos(t.pasta.File("salvar")),
            (std::vector<std::string>{
                "000000000000012000000000000000000003-con-nfse-soap.xml",
                "000000000000012000000000000000000003-con-nfse.xml",
                "000000000000012000000000000000000003-lista-nfse-con-soap.xml",
                "000000000000012000000000000000000003-lista-nfse-con.xml"}));
}

// ---- Transports ------------------------------------------------------------------------------

// Each transport's wire form as the peer receives it.
TEST(TransportesNFSe, FormasNoFio) {
  TTlsPeer peer([](const TPeerRequest&) { return SoapPipeline("<ok>1</ok>"); });
  peer.Start();
  TCenarioPipeline t;
  t.Municipio(peer.Url("/ws"));
  const std::string url = peer.Url("/ws");
  const std::string msg = "<Pedido a=\"1\">Serviço\r\nde \"teste\" \\s\\n</Pedido>";
  const std::string msg1252 = rtl::Utf8ToCp1252(msg);
  const std::string envelope11 =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:a=\"urn:a\"><soapenv:Header/><soapenv:Body>" + msg +
      "</soapenv:Body></soapenv:Envelope>";
  struct Caso {
    const char* nome;
    std::function<std::unique_ptr<TRUViNFSeXWebservice>()> criar;
    std::string contentType;  // a regex
    std::function<void(const std::string& corpo)> corpo;
    std::string soapAction;  // "-" when absent
  };
  TRUViNFSeX& o = t.nfse;
  const auto igual = [](const std::string& esperado) {
    return [esperado](const std::string& corpo) { EXPECT_EQ(corpo, esperado); };
  };
  const auto json = [&](const std::string& corpo) {
    // The body goes in Windows-1252; jq reads UTF-8.
    const std::string arq = t.pasta.File("corpo.json");
    qvtest::WriteFile(arq, rtl::Cp1252ToUtf8(corpo));
    const TResultado jq = Executar("jq -e . '" + arq + "'");
    EXPECT_TRUE(jq.ok) << jq.saida;
    const TResultado xml = Executar("jq -j .xml '" + arq + "'");
    EXPECT_EQ(xml.saida, rtl::StringReplace(rtl::StringReplace(msg, "\r", "", rtl::rfReplaceAll),
                                            "\n", "", rtl::rfReplaceAll));
    EXPECT_EQ(corpo.rfind("{\"xml\": \"", 0), 0u);
    EXPECT_NE(corpo.find("\", \"usuario\": \"usuario\", \"senha\": \""), std::string::npos);
  };
  const auto multipart = [&](const char* partes) {
    return [&, partes](const std::string& corpo) {
      const std::string arq = t.pasta.File("corpo.eml");
      qvtest::WriteFile(arq, "Content-Type: " + peer.Requests().back().Header("Content-Type") +
                                 "\r\n\r\n" + corpo);
      const TResultado py = Executar(
          "python3 -c \"import email,sys; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
          " assert m.is_multipart(); print(','.join(p.get_param('name', header='content-disposition')"
          " for p in m.get_payload()))\" '" + arq + "'");
      ASSERT_TRUE(py.ok) << py.saida;
      EXPECT_EQ(rtl::Trim(py.saida).find(partes) != std::string::npos, true) << py.saida;
      EXPECT_NE(corpo.find(msg1252), std::string::npos);
    };
  };
  const Caso casos[] = {
      {"Soap11", [&] { return std::make_unique<TRUViNFSeXWebserviceSoap11>(o, tmRecepcionar, url); },
       "text/xml", igual(envelope11), "urn:acao"},
      {"Soap12",
       [&] { return std::make_unique<TRUViNFSeXWebserviceSoap12>(o, tmRecepcionar, url); },
       "application/soap\\+xml;action=\"urn:acao\"",
       igual(rtl::StringReplace(envelope11, "http://schemas.xmlsoap.org/soap/envelope/",
                                "http://www.w3.org/2003/05/soap-envelope", 0)),
       "-"},
      {"NoSoap",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceNoSoap>(o, tmRecepcionar, url, "POST",
                                                             "application/xml");
       },
       "application/xml", igual(msg), "urn:acao"},
      {"Rest",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceRest>(o, tmRecepcionar, url, "POST",
                                                           "application/xml");
       },
       "application/xml", igual(msg1252), "-"},
      {"Rest2",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceRest2>(o, tmRecepcionar, url, "POST",
                                                            "application/json");
       },
       "application/json", json, "-"},
      {"Multi1",
       [&] { return std::make_unique<TRUViNFSeXWebserviceMulti1>(o, tmRecepcionar, url, "POST"); },
       "multipart/form-data; boundary=\"[0-9A-F]{8}_Synapse_boundary\"", multipart("login,senha,f1"),
       "-"},
      {"Multi2",
       [&] { return std::make_unique<TRUViNFSeXWebserviceMulti2>(o, tmRecepcionar, url, "POST"); },
       "multipart/form-data; boundary=\"----=_Part_3_[0-9A-F]{8}\"", multipart("-env-lot.xml"), "-"},
      {"Misto1 JSON",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceMisto1>(o, tmRecepcionar, url, "POST",
                                                             "application/json");
       },
       "application/json", igual(msg1252), "-"},
      {"Misto1 SOAP",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceMisto1>(o, tmRecepcionar, url, "POST",
                                                             "text/xml");
       },
       "text/xml", igual(envelope11), "urn:acao"},
      {"Misto3 JSON",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceMisto3>(o, tmRecepcionar, url, "POST",
                                                             "application/json");
       },
       "application/json", igual(msg1252), "-"},
      {"Misto3 multipart",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceMisto3>(o, tmRecepcionar, url, "POST",
                                                             "text/xml");
       },
       "multipart/form-data; boundary=\"[0-9A-F]{8}_Synapse_boundary\"", multipart("login,senha,f1"),
       "-"},
      {"Misto4 JSON",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceMisto4>(o, tmRecepcionar, url, "POST",
                                                             "application/json");
       },
       "application/json", igual(msg1252), "-"},
      {"Misto4 multipart",
       [&] {
         return std::make_unique<TRUViNFSeXWebserviceMisto4>(o, tmRecepcionar, url, "POST",
                                                             "text/xml");
       },
       "multipart/form-data; boundary=\"----=_Part_3_[0-9A-F]{8}\"", multipart("-env-lot.xml"), "-"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<TRUViNFSeXWebservice> cliente = c.criar();
    EXPECT_EQ(cliente->Executar("urn:acao", msg, {}, {"xmlns:a=\"urn:a\""}), "<ok>1</ok>");
    const TPeerRequest q = peer.Requests().back();
    EXPECT_TRUE(std::regex_match(q.Header("Content-Type"), std::regex(c.contentType)))
        << q.Header("Content-Type");
    EXPECT_EQ(q.Body, cliente->Envio());
    c.corpo(q.Body);
    if (std::string(c.soapAction) == "-") {
      bool tem = false;
      for (const auto& h : q.Headers) tem |= rtl::SameText(h.first, "SOAPAction");
      EXPECT_FALSE(tem);
    } else {
      EXPECT_EQ(q.Header("SOAPAction"), c.soapAction);
    }
  }
}

// Two multipart clients made in a row get boundaries of their own.
TEST(TransportesNFSe, FronteirasDiferentes) {
  TCenarioPipeline t;
  TRUViNFSeXWebserviceMulti1 a(t.nfse, tmRecepcionar, "https://x/", "POST");
  TRUViNFSeXWebserviceMulti1 b(t.nfse, tmRecepcionar, "https://x/", "POST");
  EXPECT_NE(a.Bound(), b.Bound());
}

}  // namespace
}  // namespace nfse::teste

// ISSBarueri's service at a local peer: the remessa uploaded as Base64 inside the SOAP 1.2
// request (client certificate), the state and download requests, the return file's error
// lines and NFS-e lines, and the cancellation that names no loaded note.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/issbarueri_proprio.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr const char* kNsBarueri = "https://barueri.exemplo.invalid/nfe";

TNFSe NotaISSB(const std::string& numero) {
  TNFSe n;
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissaoRps = rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 0);
  n.DataEmissao = rtl::EncodeDate(2025, 3, 7);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "Jose da Silva";
  n.Servico.CodigoTributacaoMunicipio = "1401";
  n.Servico.Discriminacao = "Manutencao";
  n.Servico.Valores.ValorServicos = 1500;
  return n;
}

struct TCenarioISSB {
  explicit TCenarioISSB(const std::string& url, const std::string& pagina = "",
                        const std::string& nsHomologacao = kNsBarueri) {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("SP");
    c.WebServices().SetAmbiente(dfe::taProducao);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetConsultaAposCancelar(false);
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    c.Geral().Emitente().CNPJ = "11222333000181";
    c.Geral().Emitente().InscMun = "12345";
    const std::string ini = pasta.File("servicos.ini");
    qvtest::WriteFile(ini, std::string("[3505708]\r\nNome=Barueri\r\nUF=SP\r\nProvedor=ISSBarueri"
                                       "\r\nProNameSpace=") + kNsBarueri + "\r\nHomNameSpace=" +
                               nsHomologacao + "\r\nProRecepcionar=" + url +
                               "\r\nHomRecepcionar=" + url + "\r\nProLinkURL=" + pagina +
                               "\r\n");
    c.Arquivos().SetIniServicos(ini);
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(3505708);
  }
  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
};

TPeerResponse Soap12(const std::string& operacao, const std::string& resultado) {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
  r.Body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + operacao +
           "Response xmlns=\"" + kNsBarueri + "\"><" + operacao + "Result>" +
           resultado + "</" + operacao + "Result></" + operacao + "Response></soap:Body>"
           "</soap:Envelope>";
  return r;
}

std::string Entre(const std::string& t, const std::string& a, const std::string& b) {
  const std::size_t i = t.find(a);
  if (i == std::string::npos) return "?";
  const std::size_t f = t.find(b, i + a.size());
  return t.substr(i + a.size(), f - i - a.size());
}

TEST(ISSBarueri, SelecionadoPeloMunicipio) {
  TCenarioISSB t("https://127.0.0.1:1/ws");
  ASSERT_NE(t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*t.nfse.Provider()), typeid(TRUViNFSeProviderISSBarueri));
}

// Two notes without PMB004: header PMB002, two records 2, trailer "0000004", the file's
// name, SOAP 1.2 with the action in the content type, the client certificate.
TEST(ISSBarueri, RemessaDeDuasNotas) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Soap12("NFeLoteEnviarArquivo",
                  "&lt;RetornoEnvio&gt;&lt;ListaMensagemRetorno&gt;&lt;Codigo&gt;OK200&lt;/Codigo"
                  "&gt;&lt;/ListaMensagemRetorno&gt;&lt;ProtocoloRemessa&gt;ENV123&lt;"
                  "/ProtocoloRemessa&gt;&lt;/RetornoEnvio&gt;");
  }, qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioISSB t(peer.Url("/nfeservice/wsrps.asmx"));
  t.nfse.NotasFiscais().New().NFSe() = NotaISSB("12");
  t.nfse.NotasFiscais().New().NFSe() = NotaISSB("13");
  t.nfse.Emitir("1", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "ENV123");
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_FALSE(q.ClientSubject.empty());
  EXPECT_NE(q.Header("Content-Type").find(std::string("action=\"") + kNsBarueri +
                                          "/NFeLoteEnviarArquivo\""),
            std::string::npos)
      << q.Header("Content-Type");
  EXPECT_NE(q.Body.find("<nfe:NFeLoteEnviarArquivo><nfe:VersaoSchema>1</nfe:VersaoSchema>"
                        "<nfe:MensagemXML><![CDATA["),
            std::string::npos)
      << q.Body;
  const TResultado x = XmlBemFormado(q.Body);
  EXPECT_TRUE(x.ok) << x.saida;
  const std::string remessa = t.nfse.NotasFiscais().Items(0).NFSe().IdentificacaoRemessa;
  EXPECT_EQ(Entre(r.ArquivoEnvio, "<NomeArquivoRPS>", "</NomeArquivoRPS>"),
            "Rps-0" + remessa + ".txt");
  const std::string base64 = Entre(r.ArquivoEnvio, "<ArquivoRPSBase64>", "</ArquivoRPSBase64>");
  // Decoded outside our code.
  const TResultado d = Executar("echo '" + base64 + "' | base64 -d | iconv -f UTF-8 -t UTF-8");
  ASSERT_TRUE(d.ok) << d.saida;
  const std::string arquivo = rtl::DecodeBase64(base64);
  EXPECT_EQ(d.saida, arquivo);
  const TResultado awk = AwkRemessaISSBarueri(arquivo);
  EXPECT_TRUE(awk.ok) << awk.saida;
  std::vector<std::string> linhas;
  for (std::size_t i = 0, f; (f = arquivo.find("\r\n", i)) != std::string::npos; i = f + 2)
    linhas.push_back(arquivo.substr(i, f - i));
  ASSERT_EQ(linhas.size(), 4u) << arquivo;
  EXPECT_EQ(linhas[0].substr(8, 6), "PMB002");
  EXPECT_EQ(linhas[1].substr(0, 6), "2RPS  ");
  EXPECT_EQ(linhas[3].substr(0, 8), "90000004");
  EXPECT_EQ(linhas[3].substr(8, 15), "000000000300000");
}

// The state and download requests by protocol; every form of one remessa asks one file.
TEST(ISSBarueri, NomesDaRemessaEDoRetorno) {
  TTlsPeer peer([](const TPeerRequest&) {
    return Soap12("NFeLoteStatusArquivo", "");
  }, qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioISSB t(peer.Url("/ws"));
  for (const char* p : {"ENV123", "RET123", "123"}) {
    t.nfse.ConsultarLoteRps(p);
    EXPECT_EQ(Entre(peer.Requests().back().Body, "<NomeArqRetorno>", "</NomeArqRetorno>"),
              "RET123.TXT")
        << p;
  }
  t.nfse.ConsultarSituacao("123");
  const std::string corpo = peer.Requests().back().Body;
  EXPECT_NE(corpo.find("<NFeLoteStatusArquivo xmlns=\"" + std::string(kNsBarueri) +
                       "\"><InscricaoMunicipal>12345</InscricaoMunicipal><CPFCNPJContrib>"
                       "11222333000181</CPFCNPJContrib><ProtocoloRemessa>ENV123"
                       "</ProtocoloRemessa></NFeLoteStatusArquivo>"),
            std::string::npos)
      << corpo;
  ConferirFixture("issbarueri-statusarquivo.xml", t.nfse.WebService().ConsultaSituacao.ArquivoEnvio,
                  kGoldensProvedores);

  // In homologation the message and the envelope both take the test namespace.
  TCenarioISSB h(peer.Url("/ws"), "", "https://teste.barueri.exemplo.invalid/nfe");
  h.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  h.nfse.ConsultarSituacao("123");
  const std::string teste = peer.Requests().back().Body;
  EXPECT_NE(teste.find("xmlns:nfe=\"https://teste.barueri.exemplo.invalid/nfe\""), std::string::npos)
      << teste;
  EXPECT_NE(teste.find("<NFeLoteStatusArquivo xmlns=\"https://teste.barueri.exemplo.invalid/nfe\">"),
            std::string::npos)
      << teste;
}

// Error codes after position 1970 of an echoed line; a 1,971-character line carries none.
TEST(ISSBarueri, LinhasDeErroDoRetorno) {
  const std::string echo = "2RPS  " + std::string(1964, ' ');
  struct TCaso {
    std::string linha;
    std::vector<std::string> codigos;
  };
  const TCaso casos[] = {{echo + "201;204", {"201", "204"}},
                         {echo + "9", {}},
                         {"7" + echo.substr(1) + "201;204", {}},
                         {echo + "999 ABC", {"999", "ABC"}}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.linha.substr(1970));
    const std::string arquivo = "1" + std::string(24, ' ') + "\r\n" + c.linha + "\r\n";
    TTlsPeer peer([&](const TPeerRequest&) {
      return Soap12("NFeLoteBaixarArquivo",
                    "&lt;R&gt;&lt;ArquivoRPSBase64&gt;" + rtl::EncodeBase64(arquivo) +
                        "&lt;/ArquivoRPSBase64&gt;&lt;/R&gt;");
    }, qvtest::TPeerTls::RequireClientCert);
    peer.Start();
    TCenarioISSB t(peer.Url("/ws"));
    t.nfse.ConsultarLoteRps("ENV1");
    const TNFSeConsultaLoteRpsResponse& r = t.nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(static_cast<std::size_t>(r.Erros.Count()), c.codigos.size()) << r.ArquivoRetorno;
    for (std::size_t i = 0; i < c.codigos.size(); ++i) {
      EXPECT_EQ(r.Erros.Items(static_cast<int>(i)).Codigo, c.codigos[i]);
    }
    if (c.codigos.size() == 2 && c.codigos[0] == "201") {
      EXPECT_EQ(r.Erros.Items(0).Descricao, "Tipo de RPS Inválido");
      EXPECT_EQ(r.Erros.Items(0).Correcao, "Informar Tipo Especificado: RPS / RPS-C");
    }
    if (c.codigos.size() == 2 && c.codigos[0] == "999") {
      EXPECT_EQ(r.Erros.Items(1).Descricao, "Desconhecido");
    }
  }
}

// A return of two NFS-e: one summary per record 2, each with its own RPS number and view
// link, and one stored note each. The page of the first answers with the municipality's XML,
// which is stored into the loaded RPS 12; the second's has none, so its text is stored as a
// new note in a ".txt" file.
TEST(ISSBarueri, RetornoComDuasNotas) {
  const auto linha = [](const std::string& nota, const std::string& rps, const std::string& codigo) {
    std::string l(1970, ' ');
    l.replace(0, 1, "2");
    l.replace(1, 5, "A1   ");
    l.replace(6, 6, nota);
    l.replace(12, 14, "20250307143510");
    l.replace(26, codigo.size(), codigo);
    l.replace(54, 10, rps);
    l.replace(93, 11, "12345678909");
    l.replace(107, 13, "Jose da Silva");
    return l;
  };
  const std::string cabecalho = "1" + std::string(30, ' ');
  const std::string arquivo = cabecalho + "\r\n" + linha("000345", "0000000012", "COD/345&X=1") +
                              "\r\n" + linha("000346", "0000000013", "COD000346") + "\r\n" +
                              "9" + std::string(37, '0') + "\r\n";
  const std::string xml = qvtest::ReadFile(qvtest::FixturePath("nfse/issbarueri/servprestado.xml"));
  TTlsPeer peer([&](const TPeerRequest& q) {
    if (q.Method == "GET") {
      TPeerResponse r;
      r.Body = q.Target.find("COD000346") != std::string::npos ? "Nota não encontrada" : xml;
      return r;
    }
    return Soap12("NFeLoteBaixarArquivo", "&lt;R&gt;&lt;ArquivoRPSBase64&gt;" +
                                              rtl::EncodeBase64(arquivo) +
                                              "&lt;/ArquivoRPSBase64&gt;&lt;/R&gt;");
  }, qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioISSB t(peer.Url("/ws"), peer.Url("/nfe/xmlNFe.ashx"));
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  t.nfse.NotasFiscais().New().NFSe() = NotaISSB("12");
  t.nfse.ConsultarLoteRps("ENV1");
  const TNFSeConsultaLoteRpsResponse& r = t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  ASSERT_EQ(r.Resumos.Count(), 2);
  EXPECT_EQ(r.Resumos.Items(0).NumeroNota, "000345");
  EXPECT_EQ(r.Resumos.Items(0).NumeroRps, "0000000012");
  EXPECT_EQ(r.Resumos.Items(1).NumeroRps, "0000000013");
  EXPECT_EQ(r.Resumos.Items(1).CodigoVerificacao, "COD000346");
  EXPECT_EQ(r.Resumos.Items(0).Data, rtl::EncodeDateTime(2025, 3, 7, 14, 35, 10, 0));
  EXPECT_EQ(r.DescSituacao, "Arquivo Importado");
  // The code and the document go as values of the view address, never as its syntax.
  ASSERT_EQ(peer.Requests().size(), 3u);
  EXPECT_EQ(peer.Requests().at(1).Target,
            "/nfe/xmlNFe.ashx?codigoautenticidade=COD%2F345%26X%3D1&numdoc=12345678909");
  EXPECT_EQ(r.Link, peer.Url("/nfe/xmlNFe.ashx") +
                        "?codigoautenticidade=COD%2F345%26X%3D1&numdoc=12345678909");

  TNotasFiscais& notas = t.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 2);
  const TNotaFiscal& a = notas.Items(0);
  EXPECT_EQ(a.NFSe().Numero, "345");
  EXPECT_EQ(a.NFSe().Prestador.RazaoSocial, "Oficina Exemplo Ltda");
  EXPECT_EQ(r.Resumos.Items(0).NomeArq, a.NomeArq);
  EXPECT_TRUE(a.NomeArq.ends_with("-nfse.xml")) << a.NomeArq;
  const TResultado x = XmlBemFormado(qvtest::ReadFile(a.NomeArq));
  EXPECT_TRUE(x.ok) << x.saida;
  const TNotaFiscal& b = notas.Items(1);
  EXPECT_EQ(b.NFSe().Numero, "000346");
  EXPECT_EQ(b.NFSe().IdentificacaoRps.Numero, "0000000013");
  EXPECT_EQ(b.NFSe().Tomador.RazaoSocial, "Jose da Silva");
  EXPECT_TRUE(b.NomeArq.ends_with("-nfse.txt")) << b.NomeArq;
  EXPECT_EQ(qvtest::ReadFile(b.NomeArq),
            cabecalho + "\r\n" + linha("000346", "0000000013", "COD000346") + "\r\n");
}

// The received notes: the request by tomador, period and page, and one stored note per
// CompNfe of the answer, the earlier list cleared.
TEST(ISSBarueri, NotasRecebidas) {
  const std::string resposta =
      rtl::StringReplace(qvtest::ReadFile(qvtest::FixturePath("nfse/issbarueri/recebidas.xml")),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "", rtl::rfReplaceAll);
  std::string escapado;
  for (const char c : resposta) escapado += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
  TTlsPeer peer([&](const TPeerRequest&) { return Soap12("ConsultaNFeRecebidaPeriodo", escapado); },
                qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioISSB t(peer.Url("/nfewsxml/wsgeraxml.asmx"));
  t.nfse.Configuracoes().Arquivos().SetSalvar(true);
  t.nfse.NotasFiscais().New().NFSe() = NotaISSB("12");
  t.nfse.ConsultarNFSeServicoTomadoPorTomador("11222333000181", "", 2, rtl::EncodeDate(2025, 4, 1),
                                              rtl::EncodeDate(2025, 4, 30));
  const TNFSeConsultaNFSeResponse& r = t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  ConferirFixture("issbarueri-recebidaperiodo.xml", r.ArquivoEnvio, kGoldensProvedores);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_NE(q.Header("Content-Type").find(std::string("action=\"") + kNsBarueri +
                                          "/ConsultaNFeRecebidaPeriodo\""),
            std::string::npos);
  EXPECT_NE(q.Body.find("<nfe:ConsultaNFeRecebidaPeriodo><nfe:VersaoSchema>1"), std::string::npos);
  TNotasFiscais& notas = t.nfse.NotasFiscais();
  ASSERT_EQ(notas.Count(), 2);
  EXPECT_EQ(notas.Items(0).NFSe().Numero, "501");
  EXPECT_EQ(notas.Items(0).NFSe().Prestador.RazaoSocial, "Fornecedor Um");
  EXPECT_EQ(notas.Items(1).NFSe().Numero, "502");
  EXPECT_TRUE(rtl::FileExists(notas.Items(1).NomeArq)) << notas.Items(1).NomeArq;

  // Without dates the period is left out; page 0 is still sent.
  t.nfse.ConsultarNFSeServicoTomadoPorTomador("11222333000181", "", 0);
  const std::string& envio = t.nfse.WebService().ConsultaNFSe.ArquivoEnvio;
  EXPECT_EQ(envio.find("<DataInicial>"), std::string::npos) << envio;
  EXPECT_NE(envio.find("<Pagina>0</Pagina>"), std::string::npos) << envio;
}

TEST(ISSBarueri, CancelamentoSemNotaCorrespondenteNadaEnvia) {
  TTlsPeer peer([](const TPeerRequest&) { return Soap12("NFeLoteEnviarArquivo", ""); },
                qvtest::TPeerTls::RequireClientCert);
  peer.Start();
  TCenarioISSB t(peer.Url("/ws"));
  TNFSe n = NotaISSB("12");
  n.Numero = "345";
  t.nfse.NotasFiscais().New().NFSe() = n;
  TInfCancelamento c;
  c.NumeroNFSe = "999";
  c.CodCancelamento = "2";
  c.MotCancelamento = "Dados incorretos";
  t.nfse.CancelarNFSe(c);
  EXPECT_FALSE(t.nfse.WebService().CancelaNFSe.Sucesso);
  EXPECT_EQ(t.nfse.WebService().CancelaNFSe.Erros.Count(), 1);
  EXPECT_TRUE(peer.Requests().empty());

  c.NumeroNFSe = "345";
  t.nfse.CancelarNFSe(c);
  ASSERT_EQ(peer.Requests().size(), 1u);
  const std::string& env = t.nfse.WebService().CancelaNFSe.ArquivoEnvio;
  EXPECT_EQ(Entre(env, "<NomeArquivoRPS>", "</NomeArquivoRPS>"), "Rps-Canc-345.txt");
  const std::string arquivo =
      rtl::DecodeBase64(Entre(env, "<ArquivoRPSBase64>", "</ArquivoRPSBase64>"));
  EXPECT_EQ(arquivo.substr(8, 6), "PMB004") << arquivo.substr(0, 30);
  EXPECT_NE(arquivo.find("\r\n9"), std::string::npos);
}

}  // namespace
}  // namespace nfse::teste

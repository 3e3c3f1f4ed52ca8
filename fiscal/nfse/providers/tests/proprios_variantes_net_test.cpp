// The own layouts of eISS (REST, JSON, bearer token) and eGoverneISS (data-contract SOAP)
// against a local peer: the exact requests with their headers, the documents inside them
// judged by jq and base64, the recorded answers read, and the credentials kept out of the
// saved copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "fiscal/nfse/providers/egoverneiss_proprio.h"
#include "fiscal/nfse/providers/eiss_proprio.h"
#include "platform/rtl/json.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste::proprios_variantes {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

qvtest::TPeerOptions SemCertificadoProprio() {
  qvtest::TPeerOptions o;
  o.Tls = qvtest::TPeerTls::OptionalClientCert;
  return o;
}

// Municipality 3106200 of `provedor`, every service at `url`.
void Municipio(TCenarioPipeline& t, const std::string& provedor, const std::string& url) {
  std::string ini = "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" + provedor +
                    "\r\nVersao=1.00\r\n";
  for (const char* servico : {"Recepcionar", "GerarToken", "ConsultarLote", "ConsultarNFSeRps",
                              "CancelarNFSe", "GerarNFSe"})
    ini += std::string("Pro") + servico + "=" + url + "\r\nHom" + servico + "=" + url + "\r\n";
  t.ServicosIni(ini, 3106200);
}

// Every saved file under `pasta`, joined.
std::string Salvos(const std::string& pasta) {
  std::string tudo;
  if (!std::filesystem::exists(pasta)) return tudo;
  for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
    if (e.is_regular_file()) tudo += qvtest::ReadFile(e.path().string()) + "\n";
  return tudo;
}

// The peer answers with the text set last, as JSON.
struct TPeerTexto {
  TPeerTexto()
      : peer([this](const TPeerRequest&) {
          TPeerResponse r;
          r.Headers = {{"Content-Type", "application/json"}};
          r.Body = resposta;
          return r;
        }, SemCertificadoProprio()) {
    peer.Start();
  }
  std::string resposta;
  TTlsPeer peer;
};

// eISS: the token by the access key, then a batch of two RPS as the Base64 of one "Notas"
// array with the bearer token; CEP with a dash is 0; answers' "message" items and the
// "\"}\"}" repair; the access key and the token never in the saved copies.
TEST(ProvedoresPropriosVariantes, eISSTokenELote) {
  TPeerTexto p;
  TCenarioPipeline t;
  Municipio(t, "eISS", p.peer.Url("/eiss"));
  ASSERT_NE(t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*t.nfse.Provider()), typeid(TRUViNFSeProvidereISS));
  t.nfse.Configuracoes().Geral().Emitente().WSChaveAcesso = "chave-eiss";
  t.nfse.Configuracoes().Geral().SetSalvar(true);
  t.nfse.Configuracoes().WebServices().SetSalvar(true);

  p.resposta = "\"tok-123\"";
  t.nfse.GerarToken();
  const TNFSeGerarTokenResponse& tk = t.nfse.WebService().GerarToken;
  EXPECT_EQ(tk.Erros.Count(), 0);
  EXPECT_EQ(tk.Token, "\"tok-123\"");
  const TPeerRequest q = p.peer.Requests().back();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_EQ(q.Path, "/eiss/Api/Integracao/Token");
  EXPECT_EQ(q.Body,
            "{\"AccessKey\":\"chave-eiss\",\"Documento\":\"11222333000181\","
            "\"CodigoCidade\":\"3106200\"}");
  EXPECT_EQ(q.Header("Authorization"), "");

  t.Notas(2);
  t.nfse.NotasFiscais().Items(0).NFSe().Tomador.Endereco.CEP = "12345-678";
  t.nfse.NotasFiscais().Items(1).NFSe().Tomador.Endereco.xMunicipio = "São João";
  p.resposta = "[]";
  t.nfse.Emitir("7", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  const TPeerRequest l = p.peer.Requests().back();
  EXPECT_EQ(l.Path, "/eiss/Api/Importacao/NotaFiscal/Prestador");
  EXPECT_EQ(l.Header("Authorization"), "Bearer \"tok-123\"");
  EXPECT_EQ(l.Header("Connection"), "keep-alive");
  EXPECT_EQ(l.Header("Accept"), "*/*");
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("b64"), l.Body);
  const TResultado d = Executar("base64 -d '" + dir.File("b64") + "'");
  ASSERT_TRUE(d.ok) << d.saida;
  EXPECT_TRUE(Jq(d.saida).ok) << d.saida;
  const rtl::TJson lote = rtl::TJson::Parse(d.saida);
  ASSERT_EQ(lote["Notas"].Count(), 2);
  EXPECT_EQ(lote["Notas"][0]["NotaFiscal"]["Tomador"]["Endereco"].GetInteger("Cep", -1), 0);
  EXPECT_EQ(lote["Notas"][1]["NotaFiscal"]["Tomador"]["Endereco"].GetString("Cidade"), "Sao Joao");
  ConferirFixture("eiss-lote.xml",
                  l.Method + " " + l.Target + "\nAuthorization: " + l.Header("Authorization") +
                      "\nContent-Type: " + l.Header("Content-Type") + "\n\n" + d.saida + "\n",
                  kGoldensProvedores);

  const std::string salvos = Salvos(t.pasta.File("salvar"));
  EXPECT_EQ(salvos.find("chave-eiss"), std::string::npos);
  EXPECT_EQ(salvos.find("tok-123"), std::string::npos);

  struct Caso {
    const char* resposta;
    std::vector<std::string> codigos;
  };
  const Caso casos[] = {
      {"{\"message\":\"Lote recusado\"}", {"X999"}},
      {"[{\"message\":\"Nota 1 recusada\"},{\"message\":\"Nota 2 recusada\"}]", {"X999", "X999"}},
      {"{\"retorno\":{\"codigo\":\"1\"}\"}", {}},
      {"Erro interno", {"X999"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.resposta);
    p.resposta = c.resposta;
    t.nfse.Emitir("8", meLoteAssincrono, false);
    EXPECT_EQ(CodigosDe(t.nfse.WebService().Emite.Erros), c.codigos);
  }
  p.resposta = "{\"message\":\"Lote recusado\"}";
  t.nfse.Emitir("9", meLoteAssincrono, false);
  EXPECT_EQ(t.nfse.WebService().Emite.Erros.Items(0).Descricao, "Lote recusado");

  // A token answer without a token is an error, and leaves no token.
  p.resposta = "{\"status\":\"ok\"}";
  t.nfse.GerarToken();
  EXPECT_EQ(CodigosDe(t.nfse.WebService().GerarToken.Erros), std::vector<std::string>{"X999"});
  EXPECT_EQ(t.nfse.WebService().GerarToken.Token, "");
}

std::string EnvelopeSoap(const std::string& corpo) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + corpo +
         "</s:Body></s:Envelope>";
}

// eGoverneISS: the batch as eis:Notas with the escaped key and e-mail around
// eis1:NotaFiscalLote_RTC_DTO documents, action .NET namespace + the service's operation; the
// lot code from the first alert's last 20 characters, used once by the next lot query; a
// per-note MensagemErro is an error; Erro without text; the key masked in saved copies.
TEST(ProvedoresPropriosVariantes, eGoverneISS) {
  TPeerTexto p;
  TCenarioPipeline t;
  Municipio(t, "eGoverneISS", p.peer.Url("/eis"));
  ASSERT_NE(t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*t.nfse.Provider()), typeid(TRUViNFSeProvidereGoverneISS));
  TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
  e.WSChaveAcesso = "chave&<eis>";
  e.DadosEmitente.Email = "fiscal&cia@exemplo.invalid";
  t.nfse.Configuracoes().Geral().SetSalvar(true);
  t.nfse.Configuracoes().WebServices().SetSalvar(true);
  t.Notas(2);
  p.resposta = EnvelopeSoap(
      "<RTC_EmitirNFELoteResponse xmlns=\"http://tempuri.org/\"><RTC_EmitirNFELoteResult>"
      "<Erro>false</Erro><Mensagem>Lote 999 recebido com o codigo 00012345</Mensagem>"
      "<NotaFiscalGerada><Numero>77</Numero><Autenticador>AB12</Autenticador>"
      "<Link>https://eis.exemplo/nota?n=77&amp;c=AB12</Link></NotaFiscalGerada>"
      "</RTC_EmitirNFELoteResult></RTC_EmitirNFELoteResponse>");
  t.nfse.Emitir("5", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  EXPECT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroLote, "00012345");
  EXPECT_EQ(r.NumeroNota, "77");
  EXPECT_EQ(r.Link, "https://eis.exemplo/nota?n=77&c=AB12");
  const TPeerRequest q = p.peer.Requests().back();
  EXPECT_EQ(q.Header("SOAPAction"),
            "http://tempuri.org/INotaFiscalEletronicaServico/RTC_EmitirNFELote");
  EXPECT_NE(q.Body.find("<tem:RTC_EmitirNFELote><tem:request><eis:Notas><eis1:ChaveAutenticacao>"
                        "chave&amp;&lt;eis&gt;</eis1:ChaveAutenticacao><eis1:EmailContato>"
                        "fiscal&amp;cia@exemplo.invalid</eis1:EmailContato><eis1:Notas>"
                        "<eis1:NotaFiscalLote_RTC_DTO><eis1:Aliquota>"),
            std::string::npos) << q.Body.substr(0, 900);
  ConferirFixture("egoverneiss-lote.xml",
                  q.Method + " " + q.Target + "\nSOAPAction: " + q.Header("SOAPAction") +
                      "\nContent-Type: " + q.Header("Content-Type") + "\n\n" + q.Body + "\n",
                  kGoldensProvedores);
  const std::string salvos = Salvos(t.pasta.File("salvar"));
  EXPECT_EQ(salvos.find("chave&amp;&lt;eis"), std::string::npos);

  // The stored code once, then the caller's number; a refused note is an error.
  p.resposta = EnvelopeSoap(
      "<RTC_ConsultarLoteResponse><RTC_ConsultarLoteResult><Erro>false</Erro><NotasGeradas>"
      "<NotaFiscalLoteGeradaDTO><Numero>78</Numero><MensagemErro>CPF do tomador invalido"
      "</MensagemErro></NotaFiscalLoteGeradaDTO></NotasGeradas></RTC_ConsultarLoteResult>"
      "</RTC_ConsultarLoteResponse>");
  t.nfse.ConsultarLoteRps("", "");
  EXPECT_NE(p.peer.Requests().back().Body.find("<eis:CodigoLote>00012345</eis:CodigoLote>"),
            std::string::npos);
  const TNFSeConsultaLoteRpsResponse& l = t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(l.Erros.Count(), 1);
  EXPECT_EQ(l.Erros.Items(0).Descricao, "CPF do tomador invalido");
  EXPECT_FALSE(l.Sucesso);
  const size_t antes = p.peer.Requests().size();
  t.nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(CodigosDe(t.nfse.WebService().ConsultaLoteRps.Erros), std::vector<std::string>{"X111"});
  EXPECT_EQ(p.peer.Requests().size(), antes);

  // Cancellation in homologation; an Erro without text.
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  p.resposta = EnvelopeSoap("<CancelarResponse><CancelarResult><Erro>true</Erro></CancelarResult>"
                            "</CancelarResponse>");
  TInfCancelamento c;
  c.NumeroNFSe = "77";
  t.nfse.CancelarNFSe(c);
  const TPeerRequest k = p.peer.Requests().back();
  EXPECT_EQ(k.Header("SOAPAction"), "http://tempuri.org/INotaFiscalEletronicaServico/Cancelar");
  EXPECT_NE(k.Body.find("<eis:Homologacao>true</eis:Homologacao><eis:NumeroNota>77"),
            std::string::npos);
  const TNFSeCancelaNFSeResponse& kr = t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(kr.Erros.Count(), 1);
  EXPECT_EQ(kr.Erros.Items(0).Descricao, "Ocorreu um erro, sem retorno do provedor");

  // A single note goes as eis:NotaFiscal_RTC to RTC_EmitirNFE.
  t.nfse.NotasFiscais().Clear();
  t.Notas(1);
  p.resposta = EnvelopeSoap("<R><RTC_EmitirNFEResult><Erro>false</Erro></RTC_EmitirNFEResult></R>");
  t.nfse.Emitir("6", meUnitario, false);
  const TPeerRequest u = p.peer.Requests().back();
  EXPECT_EQ(u.Header("SOAPAction"),
            "http://tempuri.org/INotaFiscalEletronicaServico/RTC_EmitirNFE");
  EXPECT_NE(u.Body.find("<tem:request><eis:NotaFiscal_RTC><eis1:Aliquota>"), std::string::npos)
      << u.Body.substr(0, 600);
}

// The eGoverneISS document read back: a text without the eis:NotaFiscal root name is an RPS
// read in full; the taker's phone split in DDD and number joins back.
TEST(ProvedoresPropriosVariantes, eGoverneISSLeitura) {
  TCenarioPipeline t;
  Municipio(t, "eGoverneISS", "https://127.0.0.1:9/eis");
  TNFSe n;
  auto leitor = dynamic_cast<TRUViNFSeProvidereGoverneISS&>(*t.nfse.Provider()).CriarLeitorXml(n);
  leitor->SetArquivo(
      "<NotaFiscal><Homologacao>true</Homologacao><Aliquota>5.0000</Aliquota><Valor>100.00</Valor>"
      "<ValorPisPasep>0.65</ValorPisPasep><ValorCOFINS>3.00</ValorCOFINS><Tomador><CNPJ>"
      "11222333000181</CNPJ><DDD>031</DDD><Telefone>32345678</Telefone><Endereco><Cidade>Belo "
      "Horizonte</Cidade></Endereco></Tomador><TomadorEstrangeiro>false</TomadorEstrangeiro>"
      "</NotaFiscal>");
  ASSERT_TRUE(leitor->LerXml());
  EXPECT_EQ(n.Producao, snNao);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 100.0);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 3.65);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "03132345678");
  EXPECT_EQ(n.Tomador.Endereco.xPais, "BRASIL");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Belo Horizonte");
}

}  // namespace
}  // namespace nfse::teste::proprios_variantes

// The own-layout providers (Agili, the Giap family, AssessorPublico, CTA, CTAConsult) on the
// local peer: each created from its services-INI row, its requests pinned by golden files and
// judged by xmllint, its answers read into errors, alerts and notes. The vendors' schemas are
// not carried, so validation is off and the reviewed goldens pin the bytes; hashes are rebuilt
// with md5sum, sha256sum and openssl, the multipart body is read by Python's email package.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <typeindex>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "fiscal/nfse/providers/agili_proprio.h"
#include "fiscal/nfse/providers/assessorpublico_proprio.h"
#include "fiscal/nfse/providers/balker_proprio.h"
#include "fiscal/nfse/providers/conam_proprio.h"
#include "fiscal/nfse/providers/cta_proprio.h"
#include "fiscal/nfse/providers/ctaconsult_proprio.h"
#include "fiscal/nfse/providers/giap_abrasf.h"
#include "fiscal/nfse/providers/giap_proprio.h"
#include "fiscal/nfse/providers/intertec_proprio.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

constexpr const char* kChaveAgili = "0123456789abcdef0123456789ABCDEF";

// Municipality 3106200 served by `provedor` at `versao`, every service at the peer; the
// vendor's namespaces set where a provider asks for them.
template <class P>
struct TCenarioProprio {
  explicit TCenarioProprio(const std::string& provedor, const std::string& versao = "1.00",
                           const std::string& params = "", int municipio = 3106200) {
    t.ServicosIni("[" + std::to_string(municipio) + "]\r\nNome=Municipio\r\nUF=MG\r\nProvedor=" + provedor +
                      "\r\nVersao=" + versao + "\r\nProRecepcionar=" + peer.Url() +
                      "\r\nHomRecepcionar=" + peer.Url() + "\r\nProNameSpace=" + kNsFornecedor +
                      "\r\nHomNameSpace=" + kNsFornecedor + "\r\nProXMLNameSpace=" +
                      kNsFornecedor + "dados\r\nHomXMLNameSpace=" + kNsFornecedor + "dados\r\n" +
                      (params.empty() ? "" : "Params=" + params + "\r\n"),
                  municipio);
    t.nfse.Configuracoes().Geral().SetConsultaAposCancelar(false);
    t.nfse.Configuracoes().Geral().SetConsultaLoteAposEnvio(false);
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.WSChaveAcesso = kChaveAgili;
    e.WSChaveAutoriz = "CHAVE-AUT";
    t.nfse.Configuracoes().Geral().SetCNPJPrefeitura("18715383000140");
  }
  P& Provedor() { return dynamic_cast<P&>(*t.nfse.Provider()); }
  TNFSe& Nota(int i) { return t.nfse.NotasFiscais().Items(i).NFSe(); }

  TPeerABRASF peer;
  TCenarioPipeline t;
};

std::string ListaErros(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Erros.Count(); ++i)
    s += r.Erros.Items(i).Codigo + " " + r.Erros.Items(i).Descricao + "\n";
  return s;
}

// The text between the first `<elemento>` (or `<elemento ...>`) and its end tag.
std::string ConteudoTag(const std::string& xml, const std::string& elemento) {
  const size_t a = xml.find("<" + elemento);
  if (a == std::string::npos) return "";
  const size_t i = xml.find('>', a) + 1;
  const size_t f = xml.find("</" + elemento + ">", i);
  return f == std::string::npos ? "" : xml.substr(i, f - i);
}

// The text with the content of each element `tags` (escaped or not) emptied: the clock's
// values, which no golden can pin.
std::string SemMomento(std::string texto, std::initializer_list<const char*> tags) {
  for (const std::string tag : tags)
    texto = std::regex_replace(
        texto, std::regex("(<|&lt;)" + tag + "(>|&gt;)[^<&]*(<|&lt;)/" + tag + "(>|&gt;)"),
        "$1" + tag + "$2$3/" + tag + "$4");
  return texto;
}

TInfCancelamento PedidoCancelamento(const std::string& numero) {
  TInfCancelamento c;
  c.NumeroNFSe = numero;
  c.CodCancelamento = "2";
  c.MotCancelamento = "Erro & <duplicidade>";
  return c;
}

// Each suffix of the selection table is created from its municipality's row.
TEST(ProvedoresProprios, CriadosPelaLinhaDoMunicipio) {
  struct Caso {
    const char* provedor;
    const char* versao;
    std::type_index classe;
  };
  const Caso casos[] = {
      {"Agili", "1.00", typeid(TRUViNFSeProviderAgili)},
      {"Giap", "1.00", typeid(TRUViNFSeProviderGiap)},
      {"Giap", "1.01", typeid(TRUViNFSeProviderGiap101)},
      {"Balker", "1.00", typeid(TRUViNFSeProviderBalker)},
      {"Intertec", "1.00", typeid(TRUViNFSeProviderIntertec)},
      {"AssessorPublico", "1.00", typeid(TRUViNFSeProviderAssessorPublico)},
      {"CTA", "2.00", typeid(TRUViNFSeProviderCTA200)},
      {"CTAConsult", "1.00", typeid(TRUViNFSeProviderCTAConsult)},
      {"Conam", "4.00", typeid(TRUViNFSeProviderConam)},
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

// ---- Agili ----------------------------------------------------------------------------------

// A lot needs two RPS; two go as EnviarLoteRpsEnvio naming the municipality and the access
// key, which the saved copy masks; a single note in the unit mode is GerarNfseEnvio.
TEST(ProvedoresProprios, AgiliLoteEUnitario) {
  TCenarioProprio<TRUViNFSeProviderAgili> c("Agili");
  c.t.Notas(1);
  c.t.nfse.Emitir("5", meAutomatico, false);
  ASSERT_EQ(c.t.nfse.WebService().Emite.Erros.Count(), 1);
  EXPECT_EQ(c.t.nfse.WebService().Emite.Erros.Items(0).Codigo, "X005");
  EXPECT_EQ(c.t.nfse.WebService().Emite.Erros.Items(0).Descricao,
            "Conjunto de RPS transmitidos (mínimo de 2 RPS). Quantidade atual: 1");
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.t.Notas(1);
  c.peer.Responder("<EnviarLoteRpsResposta xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\">"
                   "<NumeroLote>5</NumeroLote><DataRecebimento>2024-03-14T10:31:00"
                   "</DataRecebimento><Protocolo>AG-77</Protocolo></EnviarLoteRpsResposta>");
  c.t.nfse.Emitir("5", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ListaErros(r);
  EXPECT_EQ(r.Protocolo, "AG-77");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("Content-Type").rfind("application/xml", 0), 0u);
  ConferirFixture("agili-lote.xml", q.Body, kGoldensProvedores);
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_EQ(q.Body.rfind("<EnviarLoteRpsEnvio xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\">"
                         "<UnidadeGestora>18715383000140</UnidadeGestora><LoteRps>",
                         0),
            0u)
      << q.Body;
  EXPECT_NE(q.Body.find("<ChaveDigital>" + std::string(kChaveAgili) + "</ChaveDigital>"),
            std::string::npos);
  EXPECT_NE(q.Body.find("<QuantidadeRps>2</QuantidadeRps>"), std::string::npos);
  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("ChaveDigital") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find(kChaveAgili), std::string::npos) << e.path() << " sem máscara";
  }
  EXPECT_GT(salvos, 0);

  c.t.nfse.NotasFiscais().Clear();
  c.t.Notas(1);
  c.t.nfse.Emitir("6", meUnitario, false);
  EXPECT_EQ(c.peer.Ultimo().Body.rfind("<GerarNfseEnvio xmlns=\"http://www.agili.com.br/"
                                       "nfse_v_1.00.xsd\"><UnidadeGestora>18715383000140"
                                       "</UnidadeGestora><DeclaracaoPrestacaoServico>",
                                       0),
            0u)
      << c.peer.Ultimo().Body;
}

// The CNAE and item forms of the layout, the foreign taker's address kind.
TEST(ProvedoresProprios, AgiliFormasDoLeiaute) {
  EXPECT_EQ(TNFSeW_Agili::FormatarCnae("6201501"), "62.0.1-5.01");
  EXPECT_EQ(TNFSeW_Agili::FormatarCnae("6201-5/01"), "62.0.1-5.01");
  EXPECT_EQ(TNFSeW_Agili::FormatarItemLei116("0701"), "7.01");
  EXPECT_EQ(TNFSeW_Agili::FormatarItemLei116("14.01"), "14.01");

  TCenarioProprio<TRUViNFSeProviderAgili> c("Agili");
  c.t.Notas(1);
  TNFSe& n = c.Nota(0);
  n.Tomador.Endereco.UF = "EX";
  n.Tomador.Endereco.CodigoPais = 1600;
  n.Tomador.Endereco.xPais = "China";
  TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
  it.Descricao = "Suporte";
  it.CodServ = "0701";
  it.CodigoCnae = "6201501";
  it.Quantidade = 1;
  it.ValorUnitario = 1000;
  const std::string rps = c.t.nfse.NotasFiscais().Items(0).GerarXML();
  EXPECT_TRUE(XmlBemFormado(rps).ok) << rps;
  EXPECT_EQ(ConteudoTag(rps, "LocalEndereco"), "2");
  EXPECT_EQ(rps.find("<IdentificacaoTomador>"), std::string::npos) << rps;
  EXPECT_NE(rps.find("<CodigoCnae>62.0.1-5.01</CodigoCnae><ItemLei116>7.01</ItemLei116>"),
            std::string::npos)
      << rps;
}

// The reader: the kind by the root (a substituted note's number inside an "Rps" changes
// nothing), item 7 as "07.01", exigibility "-8" as the fixed ISS, an empty taker country 0;
// the RPS written, read and written again gives the same leaves.
TEST(ProvedoresProprios, AgiliLeituraPelaRaiz) {
  TCenarioProprio<TRUViNFSeProviderAgili> c("Agili");
  c.t.Notas(1);
  TNFSe& n = c.Nota(0);
  n.NfseSubstituida = "41";
  TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
  it.Descricao = "Suporte";
  it.CodServ = "0701";
  it.Quantidade = 2;
  it.ValorUnitario = 500;
  const std::string rps = c.t.nfse.NotasFiscais().Items(0).GerarXML();

  TNotaFiscal& lida = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(lida.LerXML(rps));
  EXPECT_EQ(lida.NFSe().tpXML, txmlRPS);
  EXPECT_EQ(lida.NFSe().NfseSubstituida, "41");
  // The leaves the layout's reader leaves out come back from the configuration or not at all;
  // the activity's CNAE is read back as the municipal code.
  const auto lidas = [](const std::string& xml) {
    std::vector<std::string> f;
    for (const std::string& folha : Folhas(xml))
      if (folha.find("/Intermediario/") == std::string::npos &&
          folha.find("/ConstrucaoCivil/") == std::string::npos &&
          folha.find("/MunicipioPrestacaoServico/") == std::string::npos &&
          folha.find("/ValorISSQNRecolher") == std::string::npos &&
          folha.find("/CodigoCnaeAtividadeEconomica") == std::string::npos)
        f.push_back(folha);
    return f;
  };
  EXPECT_EQ(lidas(lida.GerarXML()), lidas(rps));

  const std::string nfse = qvtest::ReadFile(qvtest::FixturePath("nfse/providers/agili-nfse-lida.xml"));
  TNotaFiscal& nota = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(nota.LerXML(nfse));
  const TNFSe& x = nota.NFSe();
  EXPECT_EQ(x.tpXML, txmlNFSe);
  EXPECT_EQ(x.Numero, "321");
  EXPECT_EQ(x.Servico.ExigibilidadeISS, exiISSFixo);
  EXPECT_EQ(x.Servico.ItemListaServico, "07.01");
  EXPECT_EQ(x.Tomador.Endereco.CodigoPais, 0);
  EXPECT_EQ(x.Servico.Valores.ValorServicos, 1000);
}

// The cancellation is UTF-8 with its declaration, the reason escaped; the protocol read.
TEST(ProvedoresProprios, AgiliCancelamento) {
  TCenarioProprio<TRUViNFSeProviderAgili> c("Agili");
  c.peer.Responder("<CancelarNfseResposta><ProtocoloRequerimentoCancelamento>C-1"
                   "</ProtocoloRequerimentoCancelamento></CancelarNfseResposta>");
  TInfCancelamento i = PedidoCancelamento("321");
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ListaErros(r);
  EXPECT_EQ(r.Protocolo, "C-1");
  const std::string corpo = c.peer.Ultimo().Body;
  EXPECT_EQ(corpo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << corpo;
  EXPECT_NE(corpo.find("<JustificativaCancelamento>Erro &amp; &lt;duplicidade&gt;"),
            std::string::npos)
      << corpo;
  EXPECT_TRUE(XmlBemFormado(corpo).ok) << corpo;
  ConferirFixture("agili-cancelamento.xml", corpo, kGoldensProvedores);

  c.peer.Responder("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1"
                   "</Codigo><Mensagem>Nota inexistente</Mensagem></MensagemRetorno>"
                   "</ListaMensagemRetorno></CancelarNfseResposta>");
  c.t.nfse.CancelarNFSe(i);
  ASSERT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"E1"});
}

// ---- Giap family ----------------------------------------------------------------------------

// The lot posted with the authorization headers and no SOAP action; item 01.07 as 107 and
// the aliquot with two places (four with Aliquota4Casas); the authorised note loaded.
TEST(ProvedoresProprios, GiapLote) {
  for (const bool quatroCasas : {false, true}) {
    SCOPED_TRACE(quatroCasas ? "Aliquota4Casas" : "duas casas");
    TCenarioProprio<TRUViNFSeProviderGiap> c("Giap", "1.00", quatroCasas ? "Aliquota4Casas:" : "");
    c.t.Notas(1);
    c.Nota(0).Servico.ItemListaServico = "01.07";
    c.peer.Responder("<nfeResposta><notaFiscal><numeroNota>88</numeroNota><codigoVerificacao>"
                     "ABC1</codigoVerificacao><statusEmissao>200</statusEmissao><numeroRps>1"
                     "</numeroRps><link>https://giap.exemplo/nota?n=88&amp;c=ABC1</link>"
                     "</notaFiscal></nfeResposta>");
    c.t.nfse.Emitir("1", meAutomatico, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << ListaErros(r);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("Authorization"), "1234567-CHAVE-AUT");
    EXPECT_EQ(q.Header("postman-token"), "CHAVE-AUT");
    bool acao = false;
    for (const auto& h : q.Headers) acao = acao || rtl::SameText(h.first, "SOAPAction");
    EXPECT_TRUE(acao);
    EXPECT_EQ(q.Header("SOAPAction"), "");
    EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
    EXPECT_NE(q.Body.find("<codigo>107</codigo>"), std::string::npos) << q.Body;
    EXPECT_NE(q.Body.find(quatroCasas ? ">5.0000<" : ">5.00<"), std::string::npos) << q.Body;
    if (!quatroCasas) ConferirFixture("giap-lote.xml", q.Body, kGoldensProvedores);
    EXPECT_EQ(r.NumeroNota, "88");
    EXPECT_EQ(r.Link, "https://giap.exemplo/nota?n=88&c=ABC1");
    const TNFSe& n = c.Nota(0);
    EXPECT_EQ(n.Numero, "88");
    EXPECT_EQ(n.CodigoVerificacao, "ABC1");
  }
}

// Answers: a plain text is one error "0"; a status with messages an error of that status;
// Balker and Intertec add one more "401" to a 401.
TEST(ProvedoresProprios, GiapRespostas) {
  struct Caso {
    const char* provedor;
    std::string resposta;
    std::vector<std::string> codigos;
    std::string descricao;
  };
  const std::string s500 = "<nfeResposta><notaFiscal><statusEmissao>500</statusEmissao><messages>"
                           "Falha interna</messages></notaFiscal></nfeResposta>";
  const std::string s401 = "<nfeResposta><notaFiscal><statusEmissao>401</statusEmissao><messages>"
                           "Chave invalida</messages></notaFiscal></nfeResposta>";
  const Caso casos[] = {
      {"Giap", "Servico indisponivel", {"0"}, "Servico indisponivel"},
      {"Giap", s500, {"500"}, "Falha interna"},
      {"Giap", s401, {"401"}, "Chave invalida"},
      {"Balker", s401, {"401", "401"}, "Chave invalida"},
      {"Intertec", s401, {"401", "401"}, "Chave invalida"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.provedor) + " " + k.resposta);
    TCenarioProprio<TRUViNFSeProviderGiap> c(k.provedor);
    c.t.Notas(1);
    c.peer.Responder(k.resposta);
    c.t.nfse.Emitir("1", meAutomatico, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(CodigosDe(r.Erros), k.codigos) << ListaErros(r);
    if (r.Erros.Count() > 0) {
      EXPECT_EQ(r.Erros.Items(0).Descricao, k.descricao);
    }
  }
}

// Balker: the S/N codes of its writer, ISS retained "S".
TEST(ProvedoresProprios, BalkerLote) {
  TCenarioProprio<TRUViNFSeProviderBalker> c("Balker");
  c.t.Notas(1);
  c.Nota(0).Servico.Valores.IssRetido = stRetencao;
  c.peer.Responder("<nfeResposta><notaFiscal><numeroNota>9</numeroNota><statusEmissao>200"
                   "</statusEmissao><numeroRps>1</numeroRps></notaFiscal></nfeResposta>");
  c.t.nfse.Emitir("1", meAutomatico, false);
  ASSERT_EQ(c.t.nfse.WebService().Emite.Erros.Count(), 0) << ListaErros(c.t.nfse.WebService().Emite);
  const std::string corpo = c.peer.Ultimo().Body;
  EXPECT_TRUE(XmlBemFormado(corpo).ok) << corpo;
  EXPECT_EQ(ConteudoTag(corpo, "issRetido"), "S") << corpo;
  ConferirFixture("balker-lote.xml", corpo, kGoldensProvedores);
}

// Intertec: the Giap document unchanged.
TEST(ProvedoresProprios, IntertecLote) {
  TCenarioProprio<TRUViNFSeProviderIntertec> c("Intertec");
  c.t.Notas(1);
  c.peer.Responder("<nfeResposta><notaFiscal><numeroNota>9</numeroNota><statusEmissao>200"
                   "</statusEmissao><numeroRps>1</numeroRps></notaFiscal></nfeResposta>");
  c.t.nfse.Emitir("1", meAutomatico, false);
  ASSERT_EQ(c.t.nfse.WebService().Emite.Erros.Count(), 0) << ListaErros(c.t.nfse.WebService().Emite);
  ConferirFixture("intertec-lote.xml", c.peer.Ultimo().Body, kGoldensProvedores);
}

// Giap 1.01: the ABRASF 1.00 lot with Giap's headers; the authorised note in its
// ns4:CompNfse form.
TEST(ProvedoresProprios, Giap101) {
  TCenarioProprio<TRUViNFSeProviderGiap101> c("Giap", "1.01");
  c.t.Notas(1);
  c.peer.Responder("<nfeResposta><notaFiscal><numeroNota>12</numeroNota><codigoVerificacao>Z9"
                   "</codigoVerificacao><statusEmissao>200</statusEmissao><numeroRps>1"
                   "</numeroRps></notaFiscal></nfeResposta>");
  c.t.nfse.Emitir("1", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ListaErros(r);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("Authorization"), "1234567-CHAVE-AUT");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("giap101-lote.xml", q.Body, kGoldensProvedores);
  const std::string nfse = c.t.nfse.NotasFiscais().Items(0).XmlNfse();
  EXPECT_NE(nfse.find("<ns4:CompNfse"), std::string::npos) << nfse;
  EXPECT_TRUE(XmlBemFormado(nfse).ok) << nfse;
}

// ---- AssessorPublico ------------------------------------------------------------------------

TEST(ProvedoresProprios, AssessorPublicoOperacoes) {
  TCenarioProprio<TRUViNFSeProviderAssessorPublico> c("AssessorPublico");
  for (const std::string senha : {"", "senha123"}) {
    c.t.nfse.Configuracoes().Geral().Emitente().WSSenha = senha;
    const TResultado h = Executar("printf '%s' '" + senha + "' | md5sum | cut -c1-32");
    c.t.nfse.NotasFiscais().Clear();
    c.t.Notas(2);
    c.Nota(0).DataEmissao = rtl::EncodeDateTime(2024, 3, 5, 9, 0, 0, 0);
    c.Nota(1).DataEmissao = rtl::EncodeDateTime(2024, 4, 1, 9, 0, 0, 0);
    c.peer.Responder(Envelope("<Nfse.ExecuteResponse xmlns=\"nfse\"><Nfsexml>" +
                              EscaparValorXml("<RETORNO><LOTE>L1</LOTE><MENSAGEM><ITEM><ERRO>"
                                              "Lote recebido</ERRO></ITEM></MENSAGEM></RETORNO>") +
                              "</Nfsexml></Nfse.ExecuteResponse>"));
    c.t.nfse.Emitir("1", meAutomatico, false);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), "nfseaction/ANFSE.Execute");
    EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
    EXPECT_EQ(ConteudoTag(q.Body, "nfse:Senha"), rtl::Trim(h.saida)) << q.Body;
    EXPECT_EQ(ConteudoTag(q.Body, "nfse:Operacao"), "1");
    EXPECT_EQ(q.Body.find("senha123"), std::string::npos);
    const std::string lote = DecodificarEntidadesXml(ConteudoTag(q.Body, "nfse:Webxml"));
    EXPECT_TRUE(XmlBemFormado(lote).ok) << lote;
    // The period is the first note's.
    EXPECT_EQ(ConteudoTag(lote, "MESCOMP"), "03") << lote;
    EXPECT_EQ(ConteudoTag(lote, "ANOCOMP"), "2024");
    if (senha.empty()) {
      EXPECT_EQ(ConteudoTag(q.Body, "nfse:Senha"), "d41d8cd98f00b204e9800998ecf8427e");
      ConferirFixture("assessorpublico-lote.xml", q.Body, kGoldensProvedores);
    } else {
      EXPECT_EQ(ConteudoTag(q.Body, "nfse:Senha"), "e7d80ffeefa212b7c5c55700e4f7193e");
    }
  }
  struct Caso {
    std::string operacao;
    std::function<void()> chamar;
  };
  TInfCancelamento i = PedidoCancelamento("321");
  i.NumeroRps = 15;
  i.NumeroLote = "L1";
  const Caso casos[] = {
      {"2", [&] { c.t.nfse.CancelarNFSe(i); }},
      {"3", [&] { c.t.nfse.ConsultarLoteRps("L1", "1"); }},
      {"4", [&] {
         TInfConsultaNFSe inf;
         inf.tpConsulta = tcPorNumero;
         inf.NumeroIniNFSe = "321";
         inf.NumeroLote = "L1";
         c.t.nfse.ConsultarNFSeGenerico(inf);
       }},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.operacao);
    const size_t antes = c.peer.Pedidos().size();
    k.chamar();
    ASSERT_EQ(c.peer.Pedidos().size(), antes + 1);
    EXPECT_EQ(ConteudoTag(c.peer.Ultimo().Body, "nfse:Operacao"), k.operacao) << c.peer.Ultimo().Body;
    EXPECT_TRUE(XmlBemFormado(c.peer.Ultimo().Body).ok) << c.peer.Ultimo().Body;
  }
  // The cancellation's reason is the caller's text, escaped.
  const std::string cancela =
      DecodificarEntidadesXml(ConteudoTag(c.peer.Pedidos().at(2).Body, "nfse:Webxml"));
  EXPECT_NE(cancela.find("<OBSERVACAO>Erro &amp; &lt;duplicidade&gt;</OBSERVACAO>"),
            std::string::npos)
      << cancela;
}

// An NFS-e by COD or PRESTCPFCNPJ even beside the RPS fields; its number names the saved
// file with letters, digits, "_" and "-" only.
TEST(ProvedoresProprios, AssessorPublicoLeituraPelaNota) {
  TCenarioProprio<TRUViNFSeProviderAssessorPublico> c("AssessorPublico");
  struct Caso {
    std::string xml;
    TtpXML tipo;
    std::string id;
  };
  const Caso casos[] = {
      {"<NOTA><COD>12/../a_b-C</COD><SEQUENCIA>3</SEQUENCIA><DATAEMISSAO>05/03/2024"
       "</DATAEMISSAO></NOTA>",
       txmlNFSe, "12a_b-C"},
      {"<NOTAS><NOTA><PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><SEQUENCIA>3</SEQUENCIA>"
       "</NOTA></NOTAS>",
       txmlNFSe, ""},
      {"<NOTA><SEQUENCIA>3</SEQUENCIA><DATAEMISSAO>05/03/2024</DATAEMISSAO>"
       "<OBSERVACAO>PRESTCPFCNPJ</OBSERVACAO></NOTA>",
       txmlRPS, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.xml);
    TNotaFiscal& nota = c.t.nfse.NotasFiscais().New();
    ASSERT_TRUE(nota.LerXML(k.xml));
    EXPECT_EQ(nota.NFSe().tpXML, k.tipo);
    if (k.tipo == txmlNFSe && !k.id.empty()) {
      EXPECT_EQ(nota.NFSe().InfID.ID, k.id);
    }
  }
}

// ---- CTA ------------------------------------------------------------------------------------

TEST(ProvedoresProprios, CTAChaveDeSeguranca) {
  const std::string texto = "12345678000195ABC2024-03-15T10:20:30";
  const TResultado sha256 =
      Executar("printf '%s' '" + texto + "' | sha256sum | cut -c1-64 | tr -d '\\n' | base64 -w0");
  const TResultado sha1 =
      Executar("printf '%s' '" + texto + "' | openssl dgst -sha1 -binary | base64");
  const std::string emissao =
      TRUViNFSeProviderCTA200::ChaveSeguranca("12345678000195", "ABC", "2024-03-15T10:20:30", true);
  EXPECT_EQ(emissao, rtl::Trim(sha256.saida));
  EXPECT_EQ(emissao.size(), 88u);
  EXPECT_EQ(TRUViNFSeProviderCTA200::ChaveSeguranca("12345678000195", "ABC",
                                                    "2024-03-15T10:20:30", false),
            "c4D/wbP0BDEejNJrYoPkrUX8tak=");
  EXPECT_EQ(rtl::Trim(sha1.saida), "c4D/wbP0BDEejNJrYoPkrUX8tak=");
}

// The lot in one multipart part, read back by Python's email package; seven items fill the
// five slots with an alert; Producao by environment.
TEST(ProvedoresProprios, CTALoteMultipart) {
  TCenarioProprio<TRUViNFSeProviderCTA200> c("CTA", "2.00");
  c.t.Notas(1);
  for (int i = 0; i < 7; ++i) {
    TItemServicoCollectionItem& it = c.Nota(0).Servico.ItemServico.New();
    it.Descricao = "Item " + std::to_string(i + 1);
    it.Quantidade = 1;
    it.ValorUnitario = 10;
    it.ValorTotal = 10;
  }
  c.peer.Responder("<RetornoEnvioLoteRps><Rps><Mensagem>RPS recebido</Mensagem></Rps>"
                   "</RetornoEnvioLoteRps>");
  c.t.nfse.Emitir("7", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  const std::string tipo = q.Header("Content-Type");
  // The boundary holds "=", so it travels quoted.
  EXPECT_EQ(tipo.rfind("multipart/form-data; boundary=\"----=_Part_3_", 0), 0u) << tipo;
  EXPECT_EQ(tipo.size(), std::string("multipart/form-data; boundary=\"----=_Part_3_").size() + 9);
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("corpo"), "Content-Type: " + tipo + "\r\n\r\n" + q.Body);
  const TResultado py = Executar(
      "python3 -c \"import email,sys; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
      "p=m.get_payload(); print(len(p)); sys.stdout.write(p[0].get_payload(decode=True).decode())\" '" +
      dir.File("corpo") + "'");
  ASSERT_TRUE(py.ok) << py.saida;
  ASSERT_EQ(py.saida.substr(0, 2), "1\n") << py.saida;
  const std::string lote = py.saida.substr(2);
  EXPECT_TRUE(XmlBemFormado(lote).ok) << lote;
  EXPECT_EQ(lote.rfind("<?xml", 0), 0u) << lote;
  EXPECT_NE(lote.find("?><RpsNfse versao=\"2.00\" Id=\"7\">"), std::string::npos) << lote;
  EXPECT_EQ(ConteudoTag(lote, "Producao"), "1") << "homologação";
  EXPECT_NE(lote.find("<Servico5>"), std::string::npos);
  EXPECT_EQ(lote.find("<Servico6>"), std::string::npos);
  EXPECT_EQ(ConteudoTag(lote, "ChaveSeguranca").size(), 88u);
  (void)r;
  EXPECT_NE(c.t.nfse.NotasFiscais().Items(0).Alertas().find(
                "Número de ocorrências maior que o máximo permitido - Máximo 5"),
            std::string::npos);
  // The digest of CNPJ, access key and the message's own time stamp, rebuilt by sha256sum.
  const std::string momento = ConteudoTag(ConteudoTag(lote, "Prestador"), "DataEmissao");
  const TResultado h = Executar("printf '%s' '11222333000181" + std::string(kChaveAgili) +
                                momento + "' | sha256sum | cut -c1-64 | tr -d '\\n' | base64 -w0");
  EXPECT_EQ(ConteudoTag(lote, "ChaveSeguranca"), rtl::Trim(h.saida)) << momento;
  ConferirFixture("cta200-lote.xml", SemMomento(lote, {"ChaveSeguranca", "DataEmissao"}),
                  kGoldensProvedores);

  c.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  c.t.nfse.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  TInfCancelamento i = PedidoCancelamento("321");
  c.t.nfse.CancelarNFSe(i);
  const std::string cancela = c.peer.Ultimo().Body;
  EXPECT_NE(cancela.find("<Producao>2</Producao>"), std::string::npos) << cancela;
  const std::string quando = ConteudoTag(ConteudoTag(cancela, "Prestador"), "DataEmissao");
  const TResultado h1 = Executar("printf '%s' '11222333000181" + std::string(kChaveAgili) + quando +
                                 "' | openssl dgst -sha1 -binary | base64");
  EXPECT_EQ(ConteudoTag(cancela, "ChaveSeguranca"), rtl::Trim(h1.saida)) << quando;
  EXPECT_NE(cancela.find("Erro &amp; &lt;duplicidade&gt;"), std::string::npos) << cancela;
}

// ---- CTAConsult -----------------------------------------------------------------------------

TEST(ProvedoresProprios, CTAConsultEmissaoECancelamento) {
  TCenarioProprio<TRUViNFSeProviderCTAConsult> c("CTAConsult", "1.00", "", 3550308);
  c.t.Notas(1);
  c.Nota(0).Tomador.IdentificacaoTomador.CpfCnpj = "";
  c.Nota(0).Servico.CodigoMunicipio = "3106200";
  TItemServicoCollectionItem& it = c.Nota(0).Servico.ItemServico.New();
  it.Descricao = "Servico & <especial>";
  it.Quantidade = 1.5;
  it.ValorUnitario = 10;
  c.peer.Responder(Envelope("<ns2:executarResponse xmlns:ns2=\"x\"><return>" +
                            EscaparValorXml("<retorno><numeroNfse>55</numeroNfse></retorno>") +
                            "</return></ns2:executarResponse>"));
  c.t.nfse.Emitir("1", meUnitario, false);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_NE(q.Body.find("CHAVE-AUT"), std::string::npos);
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(qvtest::ReadFile(e.path().string()).find("CHAVE-AUT"), std::string::npos)
        << e.path() << " sem máscara";
  }
  const std::string doc = DecodificarEntidadesXml(ConteudoTag(q.Body, "arg1"));
  EXPECT_TRUE(XmlBemFormado(doc).ok) << doc;
  // TOM codes as the IBGE table gives them: 3550308 is 7107, 3106200 is 4123.
  EXPECT_EQ(ConteudoTag(doc, "codigoMunicipio"), "7107") << doc;
  EXPECT_EQ(ConteudoTag(ConteudoTag(doc, "localPrestacao"), "codigoMunipio"), "4123") << doc;
  EXPECT_NE(doc.find("<quantidade>0</quantidade>"), std::string::npos) << doc;
  EXPECT_EQ(ConteudoTag(doc, "tomadorIdentificado"), "2");
  EXPECT_EQ(doc.find("<tomador><cpfCnpj"), std::string::npos) << doc;
  EXPECT_NE(doc.find("Servico &amp; &lt;especial&gt;"), std::string::npos) << doc;
  ConferirFixture("ctaconsult-emissao.xml", SemMomento(q.Body, {"dtEmissao"}), kGoldensProvedores);

  TInfCancelamento i = PedidoCancelamento("55");
  i.ChaveNFSe = "CHV-55";
  i.DataEmissaoNFSe = rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0);
  c.t.nfse.CancelarNFSe(i);
  const qvtest::TPeerRequest cq = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(cq.Body).ok) << cq.Body;
  const std::string cab = DecodificarEntidadesXml(ConteudoTag(cq.Body, "arg0"));
  EXPECT_EQ(cab.rfind("<cabecalhoCancelamentoNfseLote", 0), 0u) << cab;
  const std::string pedido = DecodificarEntidadesXml(ConteudoTag(cq.Body, "arg1"));
  EXPECT_TRUE(XmlBemFormado(pedido).ok) << pedido;
  EXPECT_EQ(ConteudoTag(pedido, "dtEmissao"), "2024-03-14T10:30:00") << pedido;
  ConferirFixture("ctaconsult-cancelamento.xml", cq.Body, kGoldensProvedores);

  // Without the note's emission date nothing goes.
  i.DataEmissaoNFSe = 0;
  const size_t antes = c.peer.Pedidos().size();
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(CodigosDe(r.Erros), std::vector<std::string>{"X122"});
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Data Emissão da NFSe não informada.");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}


// ---- Conam ----------------------------------------------------------------------------------

std::string RespostaConam(const std::string& operacao, const std::string& saida,
                          const std::string& conteudo) {
  return Envelope("<ws_nfe." + operacao + "Response xmlns=\"NFe\"><" + saida + ">" + conteudo +
                  "</" + saida + "></ws_nfe." + operacao + "Response>");
}

std::string MensagemConam(const std::string& id, const std::string& descricao) {
  return "<Message><Id>" + id + "</Id><Description>" + descricao + "</Description></Message>";
}

// The batch names the period of its earliest and latest notes, the login escaped, the
// records' totals with ","; "Arquivo Aceito" is an alert, "OK" nothing; the saved copy masks
// the taxpayer code.
TEST(ProvedoresProprios, ConamLote) {
  TCenarioProprio<TRUViNFSeProviderConam> c("Conam", "4.00");
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "user&1";
  c.t.Notas(3);
  const int dias[] = {5, 2, 9};
  for (int i = 0; i < 3; ++i) {
    c.Nota(i).DataEmissao = rtl::EncodeDate(2024, 3, dias[i]);
    c.Nota(i).DataEmissaoRps = c.Nota(i).DataEmissao;
  }
  // A taker abroad brings its coded fields; the others, with no country set, none.
  c.Nota(1).Tomador.Endereco.CodigoPais = 1600;
  c.Nota(1).Tomador.Endereco.xMunicipio = "Pequim";
  c.Nota(0).Servico.Valores.AliquotaCsll = 1;
  c.Nota(0).Servico.Valores.ValorCsll = 10;
  c.peer.Responder(RespostaConam("PROCESSARPS", "Sdt_processarpsout",
                                 "<Messages>" + MensagemConam("OK", "ok") +
                                     MensagemConam("Arquivo Aceito", "Lote recebido") +
                                     "</Messages><Protocolo>CN-9</Protocolo>"));
  c.t.nfse.Emitir("3", meAutomatico, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ListaErros(r);
  EXPECT_EQ(r.Protocolo, "CN-9");
  ASSERT_EQ(r.Alertas.Count(), 1);
  EXPECT_EQ(r.Alertas.Items(0).Codigo, "Arquivo Aceito");
  EXPECT_EQ(r.Alertas.Items(0).Descricao, "Lote recebido");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "NFeaction/AWS_NFE.PROCESSARPS");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  const std::string sdt = ConteudoTag(q.Body, "SDTRPS");
  EXPECT_EQ(ConteudoTag(sdt, "Ano"), "2024");
  EXPECT_EQ(ConteudoTag(sdt, "Mes"), "03");
  EXPECT_EQ(ConteudoTag(sdt, "DTIni"), "02/03/2024");
  EXPECT_EQ(ConteudoTag(sdt, "DTFin"), "09/03/2024");
  EXPECT_EQ(ConteudoTag(sdt, "TipoTrib"), "1");
  EXPECT_NE(q.Body.find("<Login><CodigoUsuario>user&amp;1</CodigoUsuario><CodigoContribuinte>" +
                        std::string(kSenhaWS) + "</CodigoContribuinte></Login>"),
            std::string::npos)
      << q.Body;
  const std::string reg90 = ConteudoTag(q.Body, "Reg90");
  EXPECT_EQ(ConteudoTag(reg90, "QtdRegNormal"), "3");
  EXPECT_EQ(ConteudoTag(reg90, "ValorNFS"), "3000,00");
  EXPECT_EQ(ConteudoTag(reg90, "ValorISS"), "148,50");
  EXPECT_EQ(ConteudoTag(reg90, "QtdReg30"), "1");
  EXPECT_EQ(ConteudoTag(ConteudoTag(q.Body, "Reg20"), "VlNFS"), "1000,00");
  EXPECT_EQ(ConteudoTag(reg90, "QtdReg40"), "7");  // SRV_CNAE thrice, the four TOMEXT once
  EXPECT_NE(q.Body.find("<SiglaCpoAdc>TOMEXT_PAIS</SiglaCpoAdc><ConteudoCpoAdc>CN</ConteudoCpoAdc>"),
            std::string::npos)
      << q.Body;
  EXPECT_EQ(q.Body.find("LOCPREEXT"), std::string::npos);
  EXPECT_NE(q.Body.find("<Reg30><Reg30Item><TributoSigla>CSLL</TributoSigla><TributoIdRet>NAO"),
            std::string::npos)
      << q.Body;
  ConferirFixture("conam-lote.xml", q.Body, kGoldensProvedores);
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    EXPECT_EQ(qvtest::ReadFile(e.path().string()).find(kSenhaWS), std::string::npos)
        << e.path() << " sem máscara";
  }

  c.peer.Responder(RespostaConam("PROCESSARPS", "Sdt_processarpsout",
                                 "<Messages>" + MensagemConam("EXITO", "") +
                                     MensagemConam("E12", "Lote rejeitado") + "</Messages>"));
  c.t.nfse.Emitir("4", meAutomatico, false);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().Emite.Erros), std::vector<std::string>{"E12"});
  EXPECT_EQ(c.t.nfse.WebService().Emite.Alertas.Count(), 0);
}

// The cancellation's value with "." and no leading zero, its reason escaped; the status and
// link queries in their operations.
TEST(ProvedoresProprios, ConamCancelamentoEConsultas) {
  TCenarioProprio<TRUViNFSeProviderConam> c("Conam", "4.00");
  c.peer.Responder(RespostaConam("CANCELANOTAELETRONICA", "Sdt_retornocancelanfe",
                                 "<PrtCSerRps>C-3</PrtCSerRps>"));
  TInfCancelamento i = PedidoCancelamento("77");
  i.SerieNFSe = "E";
  i.NumeroRps = 15;
  i.SerieRps = "A";
  i.ValorNFSe = 0.5;
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ListaErros(r);
  EXPECT_EQ(r.Protocolo, "C-3");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "NFeaction/AWS_NFE.CANCELANOTAELETRONICA");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_EQ(ConteudoTag(q.Body, "ValorNota"), ".50");
  EXPECT_EQ(ConteudoTag(q.Body, "MotivoCancelamento"), "Erro &amp; &lt;duplicidade&gt;");
  ConferirFixture("conam-cancelamento.xml", q.Body, kGoldensProvedores);

  c.peer.Responder(RespostaConam("CONSULTAPROTOCOLO", "Sdt_consultaprotocoloout",
                                 "<PrtCSerRps>P-1</PrtCSerRps><PrtXSts>5</PrtXSts>"));
  c.t.nfse.ConsultarSituacao("P-1");
  const TNFSeConsultaSituacaoResponse& s = c.t.nfse.WebService().ConsultaSituacao;
  ASSERT_EQ(s.Erros.Count(), 0) << ListaErros(s);
  EXPECT_EQ(s.DescSituacao, "Lote Processado com Sucesso");
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "NFeaction/AWS_NFE.CONSULTAPROTOCOLO");

  // The notes of a batch: each record loaded into the note of its RPS.
  c.t.Notas(1);
  c.peer.Responder(RespostaConam(
      "CONSULTANOTASPROTOCOLO", "Sdt_consultanotasprotocoloout",
      "<XML_Notas><Reg20><Reg20Item><NumNf>77</NumNf><SerNf>E</SerNf><DtEmi>05/03/2024</DtEmi>"
      "<DtEmiRps>05/03/2024</DtEmiRps><NumRps>1</NumRps><SerRps>A</SerRps><CodVernf>V-1"
      "</CodVernf><VlNFS>1000,00</VlNFS><VlIssRet>0,00</VlIssRet><VlIss>50,00</VlIss>"
      "</Reg20Item></Reg20></XML_Notas>"));
  c.t.nfse.ConsultarLoteRps("P-1");
  const TNFSeConsultaLoteRpsResponse& lote = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(lote.Erros.Count(), 0) << ListaErros(lote);
  EXPECT_EQ(c.peer.Ultimo().Header("SOAPAction"), "NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO");
  ASSERT_EQ(lote.Resumos.Count(), 1);
  EXPECT_EQ(lote.Resumos.Items(0).NumeroNota, "77");
  EXPECT_EQ(lote.Resumos.Items(0).CodigoVerificacao, "V-1");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Numero, "77");
  EXPECT_EQ(c.t.nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.ValorIss, 50);

  c.peer.Responder(RespostaConam(
      "IMPRESSAOLINKNFSE", "Xml_saida",
      EscaparValorXml("<SDT_IMPRESSAO_OUT><Sucesso>true</Sucesso><Lista_Notas><Nota>"
                      "<LinkImpressao>https://conam.exemplo/nota?n=77&amp;c=1</LinkImpressao>"
                      "</Nota></Lista_Notas></SDT_IMPRESSAO_OUT>")));
  TInfConsultaLinkNFSe l;
  l.Competencia = rtl::EncodeDate(2024, 3, 1);
  l.NumeroNFSe = "77";
  l.SerieNFSe = "E";
  l.NumeroRps = 15;
  l.SerieRps = "A";
  c.t.nfse.ConsultarLinkNFSe(l);
  const TNFSeConsultaLinkNFSeResponse& k = c.t.nfse.WebService().ConsultaLinkNFSe;
  ASSERT_EQ(k.Erros.Count(), 0) << ListaErros(k);
  EXPECT_EQ(k.Link, "https://conam.exemplo/nota?n=77&c=1");
  const std::string entrada = DecodificarEntidadesXml(ConteudoTag(c.peer.Ultimo().Body, "Xml_entrada"));
  EXPECT_TRUE(XmlBemFormado(entrada).ok) << entrada;
  EXPECT_EQ(ConteudoTag(entrada, "Competencia_Mes"), "3") << entrada;
}

// A returned note: the retained ISS leaves the net amount and no ISS due; dates day first
// whatever the host; a stored RPS, its own record, is read as an RPS; the INI keeps the
// retained ISS.
TEST(ProvedoresProprios, ConamLeitura) {
  TCenarioProprio<TRUViNFSeProviderConam> c("Conam", "4.00");
  TNotaFiscal& nota = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(nota.LerXML("<Reg20><Reg20Item><NumNf>77</NumNf><SerNf>E</SerNf><SitNf>2</SitNf>"
                          "<DtEmi>05/03/2024</DtEmi><DtEmiRps>04/03/2024</DtEmiRps><NumRps>15"
                          "</NumRps><SerRps>A</SerRps><VlNFS>1000,00</VlNFS><VlIssRet>50,00"
                          "</VlIssRet><VlIss>50,00</VlIss><AlqIss>5,00</AlqIss></Reg20Item>"
                          "</Reg20>"));
  const TNFSe& n = nota.NFSe();
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.Numero, "77");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 5));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2024, 3, 4));
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, 950);
  EXPECT_EQ(n.Servico.Valores.ValorServicos, 950);
  EXPECT_EQ(n.Servico.Valores.ValorIssRetido, 50);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.Servico.Valores.ValorIss, 0);
  EXPECT_EQ(n.Servico.Valores.Aliquota, 5);

  c.t.Notas(1);
  TNotaFiscal& origem = c.t.nfse.NotasFiscais().Items(1);
  origem.NFSe().IdentificacaoRps.Serie = "";
  const std::string rps = origem.GerarXML();
  EXPECT_TRUE(XmlBemFormado(rps).ok) << rps;
  EXPECT_EQ(ConteudoTag(rps, "SerRps"), "001");
  EXPECT_EQ(ConteudoTag(rps, "DtEmi"), "14/03/2024");
  TNotaFiscal& lida = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(lida.LerXML(rps));
  EXPECT_EQ(lida.NFSe().tpXML, txmlRPS);
  EXPECT_EQ(lida.NFSe().IdentificacaoRps.Numero, "1");
  EXPECT_EQ(lida.NFSe().Servico.Valores.ValorServicos, 1000);
  EXPECT_EQ(lida.NFSe().DataEmissaoRps, rtl::EncodeDate(2024, 3, 14));

  TNotaFiscal& ini = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(ini.LerArqIni("[IdentificacaoNFSe]\r\nTipoXML=NFSE\r\nNumero=78\r\n[Valores]\r\n"
                            "ValorServicos=1000\r\nValorIss=50\r\nValorIssRetido=50\r\n"));
  EXPECT_EQ(ini.NFSe().Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(ini.NFSe().Servico.Valores.ValorIssRetido, 50);
  EXPECT_EQ(ini.NFSe().Servico.Valores.ValorIss, 0);
}

}  // namespace
}  // namespace nfse::teste

// EL on the local peer (no client certificate): the login, lot and logout of an
// emission, the lot stopped when the login gives no hash, the password escaped
// and blanked in saved copies, the "c - d - x" messages, and notes rebuilt as
// NFS-e from the sent RPS and the answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/el_proprio.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

constexpr const char* kServicoEL = "http://el.exemplo:8080/el-issonline/";
constexpr const char* kLeiauteEL = "http://www.el.exemplo/nfse/xsd/el-nfse.xsd";
constexpr const char* kSenhaEL = "s&nh<a>";

struct TCenarioEL : TCenarioSoap {
  TCenarioEL()
      : TCenarioSoap("EL", "1.00",
                     std::string("ProNameSpace=") + kServicoEL + "\r\nHomNameSpace=" + kServicoEL +
                         "\r\nProXMLNameSpace=" + kLeiauteEL + "\r\nHomXMLNameSpace=" + kLeiauteEL +
                         "\r\n",
                     "", qvtest::TPeerTls::OptionalClientCert) {
    t.nfse.Configuracoes().Geral().Emitente().WSSenha = kSenhaEL;
  }
  TRUViNFSeProviderEL& Provedor() { return dynamic_cast<TRUViNFSeProviderEL&>(*t.nfse.Provider()); }
};

std::string RespostaEL(const std::string& operacao, const std::string& retorno) {
  return Envelope("<ns2:" + operacao + "Response xmlns:ns2=\"" + kServicoEL + "\">" + retorno +
                  "</ns2:" + operacao + "Response>");
}

std::string LoginEL(const std::string& hash) {
  return RespostaEL("autenticarContribuinte", hash.empty() ? "" : "<return>" + hash + "</return>");
}

std::string LoteEL() {
  return RespostaEL("EnviarLoteRpsEnvio",
                    "<return><dataRecebimento>2024-03-14T10:31:00</"
                    "dataRecebimento><numeroLote>45"
                    "</numeroLote><numeroProtocolo>PRT-45</numeroProtocolo></return>");
}

std::string LogoutEL() { return RespostaEL("finalizarSessao", "<return>true</return>"); }

std::string ResumoEL(const std::string& numero, const std::string& rps) {
  return "<idNota>ID" + numero + "</idNota><numero>" + numero +
         "</numero><dataProcessamento>2024-03-14T11:00:00</"
         "dataProcessamento><situacao>1"
         "</situacao><rpsNumero>" +
         rps + "</rpsNumero>";
}

TEST(EL, CriadoPelaLinhaDoMunicipio) {
  TCenarioEL c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderEL));
}

TEST(EL, IdentificadoresDoRps) {
  EXPECT_EQ(TNFSeW_EL::IdRps("123", "A"), "00000000000123A");
  EXPECT_EQ(TNFSeW_EL::IdRpsSubstituido("12", "B"), "00000000000012B");
}

// Without the namespaces of the services INI nothing is sent.
TEST(EL, SemNameSpacesNadaEnviado) {
  TCenarioSoap c("EL", "1.00", "", "", qvtest::TPeerTls::OptionalClientCert);
  c.t.Notas(1);
  c.peer.Responder(LoginEL("H1"));
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_NE(ErrosDe(r).find("ProNameSpace"), std::string::npos) << ErrosDe(r);
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

// A login answer without hash is X215 and the lot is not sent.
TEST(EL, LoginSemHashNaoEnviaOLote) {
  TCenarioEL c;
  c.t.Notas(1);
  c.peer.Responder(LoginEL(""));
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 1) << ErrosDe(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X215");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Identificacao do Prestador ou Senha inválida.");
  EXPECT_EQ(c.peer.Pedidos().size(), 1u);
  EXPECT_EQ(c.Provedor().Hash(), "");
}

// Login, lot and logout: the password escaped in the login, the hash in the lot
// and the logout, the lot in CDATA with its 13-digit Id; the password blanked
// in every saved copy.
TEST(EL, EmissaoComSessaoESenhaOcultaNasCopias) {
  TCenarioEL c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.Notas(2);
  TItemServicoCollectionItem& item = c.Nota(0).Servico.ItemServico.New();
  item.Descricao = "Peças & <mão de obra>";
  item.Quantidade = 2;
  item.ValorUnitario = 500;
  item.ValorTotal = 1000;
  c.peer.Responder({LoginEL("HASH-77"), LoteEL(), LogoutEL()});
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "PRT-45");
  EXPECT_EQ(c.Provedor().Hash(), "HASH-77");

  const std::vector<qvtest::TPeerRequest> q = c.peer.Pedidos();
  ASSERT_EQ(q.size(), 3u);
  for (const qvtest::TPeerRequest& p : q) EXPECT_TRUE(XmlBemFormado(p.Body).ok) << p.Body;
  EXPECT_NE(q[0].Body.find(std::string("<el:autenticarContribuinte xmlns:el=\"") + kServicoEL +
                           "\"><identificacaoPrestador>11222333000181</identificacaoPrestador>"
                           "<senha>s&amp;nh&lt;a&gt;</senha></el:autenticarContribuinte>"),
            std::string::npos)
      << q[0].Body;
  EXPECT_NE(q[1].Body.find("<hashIdentificador>HASH-77</hashIdentificador><arquivo><![CDATA["),
            std::string::npos)
      << q[1].Body;
  EXPECT_NE(q[1].Body.find("<Id>0000000000045</Id><NumeroLote>45</NumeroLote><QuantidadeRps>2"),
            std::string::npos)
      << q[1].Body;
  // Accents removed by the writer, the rest escaped.
  EXPECT_NE(q[1].Body.find("<Descricao>Pecas &amp; &lt;mao de obra&gt;</Descricao>"),
            std::string::npos)
      << q[1].Body;
  ConferirFixture("el-enviarloterps.xml", q[1].Body, kGoldensProvedores);
  EXPECT_NE(q[2].Body.find("<el:finalizarSessao xmlns:el=\"" + std::string(kServicoEL) +
                           "\"><hashIdentificador>HASH-77</hashIdentificador>"),
            std::string::npos)
      << q[2].Body;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("<senha>") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find("nh&lt;a"), std::string::npos) << e.path() << " sem máscara";
  }
  EXPECT_GT(salvos, 0);
}

// An emission answer without return is an error; the logout still goes and
// Sucesso is false.
TEST(EL, RespostaDoLoteSemReturnEErro) {
  TCenarioEL c;
  c.t.Notas(1);
  c.peer.Responder({LoginEL("H"), RespostaEL("EnviarLoteRpsEnvio", ""), LogoutEL()});
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  EXPECT_FALSE(r.Sucesso);
  EXPECT_GT(r.Erros.Count(), 0);
  EXPECT_EQ(c.peer.Pedidos().size(), 3u);
}

// "c - d - x" is code, description and correction; a text without " - " the
// description.
TEST(EL, MensagensDoRetorno) {
  TCenarioEL c;
  c.peer.Responder(
      RespostaEL("ConsultarSituacaoLoteRpsEnvio",
                 "<return><mensagens>E10 - Protocolo inexistente - Informe "
                 "outro</mensagens><mensagens>"
                 "Falha geral</mensagens><situacaoLoteRps>2</situacaoLoteRps></return>"));
  c.t.nfse.ConsultarSituacao("PRT-45", "45");
  const TNFSeConsultaSituacaoResponse& r = c.t.nfse.WebService().ConsultaSituacao;
  EXPECT_FALSE(r.Sucesso);
  ASSERT_EQ(r.Erros.Count(), 2) << ErrosDe(r);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E10");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Protocolo inexistente");
  EXPECT_EQ(r.Erros.Items(0).Correcao, "Informe outro");
  EXPECT_EQ(r.Erros.Items(1).Codigo, "");
  EXPECT_EQ(r.Erros.Items(1).Descricao, "Falha geral");
  EXPECT_EQ(r.Situacao, "2");
  EXPECT_EQ(r.DescSituacao, "Lote Processado com Erro");
  EXPECT_NE(c.peer.Ultimo().Body.find("<numeroProtocolo>PRT-45</numeroProtocolo>"),
            std::string::npos);
}

// After an emission, the query by RPS rebuilds the note as an NFS-e of series
// "NFS-e"; the lot query gives a summary per nfeRpsNotaFiscal and rebuilds each
// matching note.
TEST(EL, NotasReconstruidasPelasConsultas) {
  TCenarioEL c;
  c.t.Notas(3);
  c.peer.Responder({LoginEL("H"), LoteEL(), LogoutEL()});
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  ASSERT_TRUE(c.t.nfse.WebService().Emite.Sucesso) << ErrosDe(c.t.nfse.WebService().Emite);

  c.peer.Responder(RespostaEL(
      "ConsultarNfseRpsEnvio",
      "<return><nfeRpsNotaFiscal>" + ResumoEL("901", "1") + "</nfeRpsNotaFiscal></return>"));
  c.t.nfse.ConsultarNFSePorRps("1", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& rr = c.t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(rr.Erros.Count(), 0) << ErrosDe(rr);
  EXPECT_TRUE(rr.Sucesso);
  EXPECT_EQ(rr.NumeroNota, "901");
  EXPECT_NE(c.peer.Ultimo().Body.find("<identificacaoRps>1</identificacaoRps>"), std::string::npos);
  EXPECT_EQ(c.Nota(0).Numero, "901");
  EXPECT_EQ(c.Nota(0).IdentificacaoRps.Serie, "NFS-e");
  EXPECT_EQ(c.Nota(0).IdentificacaoRps.Numero, "1");
  EXPECT_EQ(c.Nota(0).CodigoVerificacao, "ID901");
  EXPECT_EQ(c.Nota(0).Tomador.RazaoSocial, "Cliente Exemplo Ltda");
  EXPECT_EQ(c.Nota(1).Numero, "");

  c.peer.Responder(RespostaEL("ConsultarLoteRpsEnvio",
                              "<return><notasFiscais><nfeRpsNotaFiscal>" + ResumoEL("901", "1") +
                                  "</nfeRpsNotaFiscal><nfeRpsNotaFiscal>" + ResumoEL("902", "2") +
                                  "</nfeRpsNotaFiscal><nfeRpsNotaFiscal>" + ResumoEL("903", "3") +
                                  "</nfeRpsNotaFiscal></notasFiscais></return>"));
  c.t.nfse.ConsultarLoteRps("PRT-45", "45");
  const TNFSeConsultaLoteRpsResponse& rl = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(rl.Erros.Count(), 0) << ErrosDe(rl);
  ASSERT_EQ(rl.Resumos.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rl.Resumos.Items(i).NumeroNota, std::to_string(901 + i));
    EXPECT_EQ(rl.Resumos.Items(i).NumeroRps, std::to_string(1 + i));
    EXPECT_EQ(c.Nota(i).Numero, std::to_string(901 + i));
    EXPECT_EQ(c.Nota(i).IdentificacaoRps.Serie, "NFS-e");
  }
}

// The RPS written reads back; an empty NaturezaOperacao reads as none.
TEST(EL, RpsLidoDeVolta) {
  TCenarioEL c;
  TNFSe n = NotaRps();
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  ASSERT_TRUE(XmlBemFormado(xml).ok) << xml;
  EXPECT_NE(xml.find("<Id>00000000000015A</Id>"), std::string::npos) << xml;
  TNotaFiscal& nota = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(nota.LerXML(xml));
  EXPECT_EQ(nota.NFSe().IdentificacaoRps.Numero, "15");
  EXPECT_EQ(nota.NFSe().IdentificacaoRps.Serie, "A");
  EXPECT_EQ(nota.NFSe().Tomador.RazaoSocial, "Cliente Exemplo Ltda");
  EXPECT_DOUBLE_EQ(nota.NFSe().Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(nota.NFSe().Servico.Valores.ValorPis, 6.5);

  const std::string semNatureza = rtl::StringReplace(
      xml,
      "<NaturezaOperacao>" + ConteudoDoElemento(xml, "NaturezaOperacao") + "</NaturezaOperacao>",
      "<NaturezaOperacao></NaturezaOperacao>", rtl::rfReplaceAll);
  TNotaFiscal& outra = c.t.nfse.NotasFiscais().New();
  ASSERT_TRUE(outra.LerXML(semNatureza));
  EXPECT_EQ(outra.NFSe().NaturezaOperacao, noNenhum);
}

}  // namespace
}  // namespace nfse::teste

// ISSMap on the local peer (no client certificate): the "rps" document's values encrypted
// whole with AES-ECB (judged by openssl), the emission, query, link and cancellation requests
// as reviewed goldens, and the answers' codes read from the vendor's table.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/issmap_proprio.h"
#include "fiscal/nfse/providers/tests/rest_proprio_teste.h"
#include "platform/rtl/encoding.h"

namespace nfse::teste {
namespace {

constexpr const char* kChaveAes = "chave-issmap-16b";  // 16 bytes: AES-128

struct TCenarioISSMap : TCenarioSoap {
  TCenarioISSMap()
      : TCenarioSoap("ISSMap", "1.00", "", "CodigoCidade:47",
                     qvtest::TPeerTls::OptionalClientCert) {
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.WSChaveAutoriz = kChaveAes;
    e.WSChaveAcesso = "CHAVE-ACESSO-1";
    e.WSSenha = "senha&1";
  }
};

// The clear bytes of a Base64 field, by openssl under the test key; "" when it fails.
std::string DecifrarISSMap(const std::string& base64) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("c.bin"), rtl::DecodeBase64(base64));
  const TResultado r =
      Executar("openssl enc -d -aes-128-ecb -nopad -K " + rtl::BinToHex(kChaveAes, false) +
               " -in '" + dir.File("c.bin") + "'");
  return r.ok ? r.saida : "";
}

TNFSe NotaISSMap() {
  TNFSe n = NotaRps();
  n.Tomador.Endereco.CEP = "01310100";
  n.Tomador.Endereco.Endereco = "Avenida Paulista, conjunto 1234, bloco B";  // 40 bytes
  n.Tomador.Contato.Email = "";
  n.Servico.Valores.ValorPis = 0;
  n.Servico.Valores.ValorDeducoes = 0;
  n.Servico.Valores.ValorIss = 0;
  n.Servico.Valores.ValorLiquidoNfse = 1234.5;
  return n;
}

std::string CampoISSMap(const std::string& xml, const std::string& nome) {
  return XPath(xml, "string(//" + nome + ")");
}

TEST(ISSMap, CriadoPelaLinhaDoMunicipio) {
  TCenarioISSMap c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderISSMap));
}

// Each value is encrypted whole: 8 bytes give one block, 40 bytes three, the last zero-filled.
TEST(ISSMap, CadaValorCifradoInteiro) {
  TCenarioISSMap c;
  TNFSe n = NotaISSMap();
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;

  const std::string cep = CampoISSMap(xml, "cepTomador");
  ASSERT_EQ(cep.size(), 24u) << xml;
  EXPECT_EQ(cep.substr(22), "==");
  EXPECT_EQ(DecifrarISSMap(cep), std::string("01310100") + std::string(8, '\0'));

  const std::string endereco = CampoISSMap(xml, "enderecoTomador");
  ASSERT_EQ(endereco.size(), 64u);
  EXPECT_EQ(DecifrarISSMap(endereco), n.Tomador.Endereco.Endereco + std::string(8, '\0'));

  // Amounts in the Brazilian form; a forced zero is still written, a zero tax left out.
  EXPECT_EQ(rtl::Trim(DecifrarISSMap(CampoISSMap(xml, "valorNota")).c_str()), "1234,50");
  EXPECT_EQ(rtl::Trim(DecifrarISSMap(CampoISSMap(xml, "valorDeducoes")).c_str()), ",00");
  EXPECT_EQ(XPath(xml, "count(//valorPIS)"), "0");
  EXPECT_EQ(XPath(xml, "count(//valorIss)"), "1");
  EXPECT_EQ(CampoISSMap(xml, "valorIss"), "");
  EXPECT_EQ(XPath(xml, "count(//emailTomador)"), "0");
  EXPECT_EQ(rtl::Trim(DecifrarISSMap(CampoISSMap(xml, "dataHoraEmissao")).c_str()), "2024-03-14T10:30:00");
  EXPECT_EQ(CampoISSMap(xml, "Key"), "CHAVE-ACESSO-1");
  EXPECT_EQ(rtl::Trim(DecifrarISSMap(CampoISSMap(xml, "Pass")).c_str()), "senha&1");
  n.Tomador.Endereco.CEP = "";
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  EXPECT_EQ(XPath(xml, "count(//cepTomador)"), "1");
  EXPECT_EQ(CampoISSMap(xml, "cepTomador"), "");
}

TEST(ISSMap, EmissaoNoAmbienteDeProducaoEDeTeste) {
  for (const bool homologacao : {false, true}) {
    SCOPED_TRACE(homologacao);
    TCenarioISSMap c;
    if (homologacao) c.t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
    c.t.nfse.NotasFiscais().New().NFSe() = NotaISSMap();
    c.peer.Responder("<?xml version=\"1.0\" encoding=\"UTF-8\"?><retorno><codigo>100</codigo>"
                     "</retorno>");
    c.t.nfse.Emitir("1", meAutomatico, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Method, "POST");
    EXPECT_EQ(q.Target, homologacao ? "/ws/teste/enviar/47" : "/ws/novo/enviar/47");
    EXPECT_EQ(q.Header("Content-Type").rfind("application/xml", 0), 0u);
    EXPECT_TRUE(XmlBemFormado(q.Body).ok);
    if (!homologacao)
      ConferirFixture("issmap-enviar.xml", PedidoHttp(q, {"Content-Type"}), kGoldensProvedores);
  }
}

TEST(ISSMap, CodigosDaResposta) {
  struct Caso {
    std::string resposta;
    const char* codigo;
    const char* descricao;
  };
  const Caso casos[] = {
      {"<retorno><codigo>205</codigo></retorno>", "205", "Senha Incorreta ou Inválida"},
      {"<retorno><codigo>999</codigo></retorno>", "999", "Código de erro não catalogado"},
      {"<retorno><mensagem>x</mensagem></retorno>", "", "Código de erro não catalogado"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.resposta);
    TCenarioISSMap c;
    c.peer.Responder(k.resposta);
    c.t.nfse.ConsultarNFSePorRps("15", "A", "1", "", "34028316000103");
    const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1) << ErrosDe(r);
    EXPECT_EQ(r.Erros.Items(0).Codigo, k.codigo);
    EXPECT_EQ(r.Erros.Items(0).Descricao, k.descricao);
  }
}

TEST(ISSMap, ConsultasPorCaminho) {
  TCenarioISSMap c;
  c.peer.Responder("<retorno><codigo>100</codigo></retorno>");
  c.t.nfse.ConsultarNFSePorRps("15/2", "A", "1", "", "340.283/16");
  ASSERT_TRUE(c.t.nfse.WebService().ConsultaNFSeporRps.Sucesso)
      << ErrosDe(c.t.nfse.WebService().ConsultaNFSeporRps);
  qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Target, "/ws/consulta/47/11222333000181/340.283%2F16/15%2F2");
  EXPECT_TRUE(q.Body.empty());
  ConferirFixture("issmap-consulta.xml", PedidoHttp(q, {}), kGoldensProvedores);

  TInfConsultaLinkNFSe link;
  link.NumeroRps = 15;
  c.t.nfse.ConsultarLinkNFSe(link);
  ASSERT_TRUE(c.t.nfse.WebService().ConsultaLinkNFSe.Sucesso);
  EXPECT_EQ(c.peer.Ultimo().Target, "/ws/QRCode/47/11222333000181/15");

  c.t.nfse.ConsultarNFSePorRps("15", "A", "1", "", "");
  ASSERT_EQ(c.t.nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 1);
  EXPECT_EQ(c.t.nfse.WebService().ConsultaNFSeporRps.Erros.Items(0).Codigo, "X127");
}

TEST(ISSMap, CartaDeCancelamento) {
  TCenarioISSMap c;
  c.peer.Responder("<retorno><codigo>100</codigo></retorno>");
  TInfCancelamento inf;
  inf.NumeroNFSe = "7";
  inf.NumeroRps = 15;
  inf.CNPJCPFTomador = "34028316000103";
  inf.MotCancelamento = "Erro de digitacao no valor";
  inf.CodCancelamento = "1";
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Target, "/ws/cancela/47");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  EXPECT_EQ(rtl::Trim(DecifrarISSMap(CampoISSMap(q.Body, "motivoCancelamento")).c_str()),
            "Erro de digitacao no valor");
  EXPECT_EQ(rtl::Trim(DecifrarISSMap(CampoISSMap(q.Body, "num_RPS")).c_str()), "15");
  EXPECT_EQ(CampoISSMap(q.Body, "Key"), "CHAVE-ACESSO-1");
  ConferirFixture("issmap-cancela.xml", PedidoHttp(q, {"Content-Type"}), kGoldensProvedores);

  const size_t antes = c.peer.Pedidos().size();
  inf.NumeroRps = 0;
  c.t.nfse.CancelarNFSe(inf);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X102");
  EXPECT_EQ(c.peer.Pedidos().size(), antes);
}

// The vendor's plain NFS-e: RETIDO other than N/S leaves the flag, MESCOMP 0 no competence.
TEST(ISSMap, LeituraDaNota) {
  TCenarioISSMap c;
  TNFSe n;
  n.Servico.Valores.IssRetido = stRetidoForaMunicipio;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      "<RETORNO><NOTA><COD>321</COD><RPS>ABC</RPS><SEQUENCIA>15</SEQUENCIA><DATA>14/03/2024"
      "</DATA><HORA>10:30:00</HORA><MESCOMP>0</MESCOMP><ANOCOMP>2024</ANOCOMP><RETIDO>X</RETIDO>"
      "<VALORTOTALSERVICOS>150.00</VALORTOTALSERVICOS><DEDUCAO>10.00</DEDUCAO><RETENCAO>3.00"
      "</RETENCAO><PIS>1.00</PIS><ALIQUOTA>2.5000</ALIQUOTA><DATACANCEL>15/03/2024</DATACANCEL>"
      "<HORACANCEL>08:00:00</HORACANCEL><SERVICOS><SERVICO><DESCRICAO>a;b</DESCRICAO>"
      "<QUANTIDADE>2</QUANTIDADE><VALOR>75.00</VALOR></SERVICO></SERVICOS></NOTA></RETORNO>",
      n, tipo, tratado));
  EXPECT_EQ(tipo, txmlNFSe);
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.CodigoVerificacao, "ABC");
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetidoForaMunicipio);
  EXPECT_EQ(n.Competencia, 0);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 150 - 10 - 3);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "a\r\nb");
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).ValorTotal, 150);
}

}  // namespace
}  // namespace nfse::teste

// SigISS 1.00, 1.01 and 1.03 on the local peer (no client certificate asked for): GerarNota
// with comma decimals and the RPC answer cleaned and read, the query and cancellation
// requests of each version with their values escaped, the password blanked in saved copies,
// and the message items sorted into errors and alerts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/sigiss_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kNs103SigISS = "https://sigiss.exemplo.invalid/ws/v1_03";

struct TCenarioSigISS : TCenarioSoap {
  explicit TCenarioSigISS(const std::string& versao = "1.00")
      : TCenarioSoap("SigISS", versao,
                     std::string("ProSoapAction=urn:sigiss_ws\r\nHomSoapAction=urn:sigiss_ws\r\n"
                                 "ProNameSpace=") +
                         kNs103SigISS + "\r\n",
                     "", qvtest::TPeerTls::OptionalClientCert) {}
};

// The RPC answer as the service sends it: typed, namespaced, escaped.
std::string RespostaSigISS(const std::string& operacao, const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>"
         "<ns1:" + operacao + "Response xmlns:ns1=\"urn:sigiss_ws\">" + corpo + "</ns1:" +
         operacao + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

std::string ItemSigISS(const std::string& id, const std::string& erro,
                       const std::string& processo) {
  return "<item xsi:type=\"tns:tcEstruturaDescricaoErros\"><id xsi:type=\"xsd:string\">" + id +
         "</id><DescricaoProcesso xsi:type=\"xsd:string\">" + processo +
         "</DescricaoProcesso><DescricaoErro xsi:type=\"xsd:string\">" + erro +
         "</DescricaoErro></item>";
}

std::string RetornoNotaSigISS(const std::string& resultado) {
  return "<RetornoNota xsi:type=\"tns:tcRetornoNota\"><Resultado xsi:type=\"xsd:int\">" +
         resultado + "</Resultado><Nota xsi:type=\"xsd:int\">4321</Nota><autenticidade "
         "xsi:type=\"xsd:string\">AB12</autenticidade><LinkImpressao xsi:type=\"xsd:string\">"
         "https://sigiss.exemplo.invalid/imp?n=4321&amp;amp;c=AB12</LinkImpressao></RetornoNota>";
}

TNFSe NotaSigISS() {
  TNFSe n = NotaRps();
  n.IdentificacaoRps.Numero = "12";
  n.IdentificacaoRps.Serie = "1";
  n.Servico.Valores.ValorServicos = 1500;
  n.Servico.Valores.BaseCalculo = 1500;
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.NomeFantasia = "Cliente";
  return n;
}

TEST(SigISS, CriadoPorVersao) {
  const std::pair<const char*, const std::type_info*> casos[] = {
      {"1.00", &typeid(TRUViNFSeProviderSigISS)},
      {"1.01", &typeid(TRUViNFSeProviderSigISS101)},
      {"1.03", &typeid(TRUViNFSeProviderSigISS103)}};
  for (const auto& [versao, tipo] : casos) {
    TCenarioSigISS c(versao);
    ASSERT_NE(c.t.nfse.Provider(), nullptr) << versao;
    EXPECT_EQ(typeid(*c.t.nfse.Provider()), *tipo) << versao;
  }
}

// The id, the comma decimals, the RPS block by type and version.
TEST(SigISS, DocumentoDoRps) {
  struct Caso {
    const char* versao;
    TTipoRPS tipo;
    bool rps;   // rps_num .. rps_ano
    bool prest; // dia_prest_servico ..
  };
  const Caso casos[] = {{"1.00", trRPS, true, false},
                        {"1.00", trNFConjugada, false, true},
                        {"1.03", trNFConjugada, true, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.versao) + " " + std::to_string(k.tipo));
    TCenarioSigISS c(k.versao);
    TNFSe n = NotaSigISS();
    n.IdentificacaoRps.Tipo = k.tipo;
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    EXPECT_EQ(n.InfID.ID, "000000000000121");
    EXPECT_EQ(XPath(xml, "string(//*[local-name()=\"valor\"])"), "1500,0000");
    EXPECT_EQ(XPath(xml, "count(//*[local-name()=\"rps_num\"])"), k.rps ? "1" : "0");
    EXPECT_EQ(XPath(xml, "count(//*[local-name()=\"rps_ano\"])"), k.rps ? "1" : "0");
    EXPECT_EQ(XPath(xml, "count(//*[local-name()=\"dia_prest_servico\"])"), k.prest ? "1" : "0");
    EXPECT_EQ(XPath(xml, "count(//*[local-name()=\"crc\"])"),
              std::string(k.versao) == "1.03" ? "0" : "1");
  }
}

// GerarNota with its action, the RPC answer's types and namespaces cleaned, the protocol,
// number and link read; the password blanked in every saved copy.
TEST(SigISS, EmissaoNoPeerESenhaOculta) {
  TCenarioSigISS c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSigISS();
  c.peer.Responder(RespostaSigISS(
      "GerarNota", RetornoNotaSigISS("1") +
                       "<DescricaoErros xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"tns:"
                       "tcEstruturaDescricaoErros[1]\">" +
                       ItemSigISS("", "Sem erros", "Nota gerada com sucesso") +
                       "</DescricaoErros>"));
  c.t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "AB12");
  EXPECT_EQ(r.NumeroNota, "4321");
  EXPECT_EQ(r.Link, "https://sigiss.exemplo.invalid/imp?n=4321&c=AB12");
  EXPECT_EQ(r.Alertas.Count(), 1);

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "urn:sigiss_ws#GerarNota");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("sigiss-gerarnota.xml", q.Body, kGoldensProvedores);
  // Sent with the password, kept without it.
  EXPECT_NE(q.Body.find(std::string("<senha>") + kSenhaWS + "</senha>"), std::string::npos);
  EXPECT_NE(c.t.nfse.NotasFiscais().Items(0).XmlRps.find("<senha></senha>"), std::string::npos)
      << c.t.nfse.NotasFiscais().Items(0).XmlRps;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("senha>") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find(kSenhaWS), std::string::npos) << e.path();
  }
  EXPECT_GT(salvos, 0);
}

// Errors and alerts from the message items, and a refused result without items.
TEST(SigISS, ItensDaResposta) {
  struct Caso {
    std::string itens;
    std::string resultado;
    std::vector<std::string> erros;
    int alertas;
  };
  const Caso casos[] = {
      {ItemSigISS("E12", "CNPJ invalido", "Erro ao gerar"), "0", {"E12"}, 0},
      {ItemSigISS("A3", "Aviso de prazo", "Nota gerada"), "1", {}, 1},
      {ItemSigISS("E7", "Senha invalida", ""), "0", {"E7"}, 0},
      {ItemSigISS("", "", "Processado com sucesso"), "1", {}, 1},
      {"", "0", {"0"}, 0},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.itens + " " + k.resultado);
    TCenarioSigISS c;
    c.t.nfse.NotasFiscais().New().NFSe() = NotaSigISS();
    c.peer.Responder(RespostaSigISS("GerarNota", RetornoNotaSigISS(k.resultado) +
                                                     "<DescricaoErros>" + k.itens +
                                                     "</DescricaoErros>"));
    c.t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
    EXPECT_EQ(CodigosDe(r.Erros), k.erros) << ErrosDe(r);
    EXPECT_EQ(r.Alertas.Count(), k.alertas);
    EXPECT_EQ(r.Sucesso, k.erros.empty());
  }
  TCenarioSigISS c;
  c.t.nfse.NotasFiscais().New().NFSe() = NotaSigISS();
  c.peer.Responder(RespostaSigISS(
      "GerarNota", "<DescricaoErros>" + ItemSigISS("E7", "Senha invalida", "") +
                       "</DescricaoErros>"));
  c.t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Senha invalida");
}

// The cancellation forms of the three versions, their refusals and escaped values.
TEST(SigISS, CancelamentoPorVersao) {
  struct Caso {
    const char* versao;
    const char* golden;
    const char* trecho;
  };
  const Caso casos[] = {
      {"1.00", "sigiss-cancelarnota.xml",
       "<CancelarNota xmlns=\"urn:sigiss_ws\"><DadosCancelaNota><ccm>1234567</ccm><cnpj>"
       "11222333000181</cnpj><senha>s3nh@Secreta</senha><nota>4321</nota><cMotivo>2</cMotivo>"
       "<xMotivo>Erro &amp; &lt;duplicidade&gt;</xMotivo><email></email></DadosCancelaNota>"},
      {"1.01", "sigiss101-cancelarnota.xml",
       "<CancelarNota xmlns=\"urn:sigiss_ws\"><DadosPrestador><ccm>1234567</ccm>"},
      {"1.03", "sigiss103-cancelarnota.xml",
       "<CancelarNota xmlns=\"https://sigiss.exemplo.invalid/ws/v1_03\"><DescricaoCancelaNota>"
       "<ccm>1234567</ccm><cnpj>11222333000181</cnpj><cpf>usuario</cpf>"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.versao);
    TCenarioSigISS c(k.versao);
    TInfCancelamento i;
    i.NumeroNFSe = "4321";
    c.t.nfse.CancelarNFSe(i);
    EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros),
              std::vector<std::string>{"X109"});
    i.CodCancelamento = "2";
    if (std::string(k.versao) != "1.03") {
      c.t.nfse.CancelarNFSe(i);
      EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros),
                std::vector<std::string>{"X110"});
    }
    EXPECT_TRUE(c.peer.Pedidos().empty());
    i.MotCancelamento = "Erro & <duplicidade>";
    c.peer.Responder(RespostaSigISS("CancelarNota", RetornoNotaSigISS("1")));
    c.t.nfse.CancelarNFSe(i);
    const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
    EXPECT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    EXPECT_TRUE(r.Sucesso);
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), "urn:sigiss_ws#CancelarNota");
    EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
    EXPECT_NE(q.Body.find(k.trecho), std::string::npos) << q.Body;
    ConferirFixture(k.golden, q.Body, kGoldensProvedores);
  }
}

// 1.00: DadosNota into the response and a saved note; 1.03: the mirror's identification
// and its note, and the refusals of the user and password.
TEST(SigISS, ConsultaPorNumero) {
  {
    TCenarioSigISS c;
    c.t.nfse.ConsultarNFSePorNumero("");
    EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros),
              std::vector<std::string>{"X108"});
    c.peer.Responder(RespostaSigISS(
        "ConsultarNotaPrestador",
        "<DadosNota xsi:type=\"tns:tcDadosNota\"><nota>4321</nota><num_rps>12</num_rps>"
        "<StatusNFe>Cancelada</StatusNFe><autenticidade>AB12</autenticidade><LinkImpressao>"
        "https://s.exemplo.invalid/i?a=1&amp;amp;b=2</LinkImpressao><dt_conversao>"
        "20240314103005</dt_conversao><emissao_rps>14 Mar 2024</emissao_rps><valor>1500,00"
        "</valor><aliquota_atividade>2,00</aliquota_atividade><iss>30,00</iss><ISSRetido>NAO"
        "</ISSRetido><descricao>Linha 1|Linha 2 &amp; fim</descricao></DadosNota>"));
    c.t.nfse.ConsultarNFSePorNumero("4321");
    const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    EXPECT_EQ(r.NumeroNota, "4321");
    EXPECT_EQ(r.NumeroRps, "12");
    EXPECT_EQ(r.CodigoVerificacao, "AB12");
    EXPECT_EQ(r.Link, "https://s.exemplo.invalid/i?a=1&b=2");
    ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = c.Nota(0);
    EXPECT_EQ(n.Numero, "4321");
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 14, 10, 30, 5, 0));
    EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2024, 3, 14));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1500);
    EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2 & fim");
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(q.Header("SOAPAction"), "urn:sigiss_ws#ConsultarNotaPrestador");
    ConferirFixture("sigiss-consultarnotaprestador.xml", q.Body, kGoldensProvedores);
  }
  TCenarioSigISS c("1.03");
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser.clear();
  c.t.nfse.ConsultarNFSePorNumero("4321");
  ASSERT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaNFSe.Erros), std::vector<std::string>{"X119"});
  EXPECT_EQ(c.t.nfse.WebService().ConsultaNFSe.Erros.Items(0).Descricao,
            "Emitente.WSUser não informado.");
  c.t.nfse.Configuracoes().Geral().Emitente().WSUser = "39053344705";
  c.peer.Responder(RespostaSigISS(
      "ConsultarNfseServicoPrestado",
      "<RetornoNota><EspelhoNfse><Nfse><IdentificacaoNfse><Numero>4321</Numero>"
      "<CodigoVerificacao>AB12</CodigoVerificacao><StatusNfse>1</StatusNfse>"
      "<DataEmissao>2024-03-14</DataEmissao></IdentificacaoNfse><DadosNfse><RpsNumero>12"
      "</RpsNumero><ValorServicos>1500.00</ValorServicos><TomadorRazaoSocial>Cliente"
      "</TomadorRazaoSocial></DadosNfse></Nfse></EspelhoNfse></RetornoNota>"));
  c.t.nfse.ConsultarNFSePorNumero("4321");
  const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "4321");
  EXPECT_EQ(r.NumeroRps, "12");
  EXPECT_EQ(r.Situacao, "1");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  EXPECT_EQ(c.Nota(0).Numero, "4321");
  EXPECT_EQ(c.Nota(0).Tomador.RazaoSocial, "Cliente");
  EXPECT_EQ(c.Nota(0).tpXML, txmlEspelho);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "urn:sigiss_ws#ConsultarNfseServicoPrestado");
  ConferirFixture("sigiss103-consultarnfseservicoprestado.xml", q.Body, kGoldensProvedores);
}

// The RPS read back by its root, also when its description says "Nota"; a date that does not
// parse stays empty.
TEST(SigISS, RpsLidoPelaRaiz) {
  TCenarioSigISS c;
  TNFSe n = NotaSigISS();
  n.Servico.Discriminacao = "Nota de servico";
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  TNFSe lida;
  TtpXML tipo = txmlNFSe;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(tipo, txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "12");
  EXPECT_EQ(lida.Servico.Discriminacao, "Nota de servico");
  EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, 1500);
  EXPECT_EQ(lida.DataEmissaoRps, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "3550308");

  TNFSe semData;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(
      "<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps><rps_num>1</rps_num><rps_dia>31"
      "</rps_dia><rps_mes>02</rps_mes><rps_ano>2024</rps_ano></DescricaoRps></GerarNota>",
      semData, tipo, tratado));
  EXPECT_EQ(semData.DataEmissaoRps, 0);
}

}  // namespace
}  // namespace nfse::teste

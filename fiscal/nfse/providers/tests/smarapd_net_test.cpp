// SmarAPD's own layout on the local peer (client certificate required): the nfd written and
// read back, the signed tbnfd batch and cancellation (xmlsec1) escaped after the user and the
// password hash (openssl), hashSenha blanked in saved copies, and the recorded answers read:
// receipt, NFS-e of a batch, link and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/smarapd_proprio.h"
#include "fiscal/nfse/providers/tests/soap_proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse::teste {
namespace {

constexpr const char* kNsSmarAPD = "http://nfse.smarapd.exemplo.invalid/sil";

struct TCenarioSmarAPD : TCenarioSoap {
  TCenarioSmarAPD()
      : TCenarioSoap("SmarAPD", "1.00",
                     std::string("ProNameSpace=") + kNsSmarAPD + "\r\nHomNameSpace=" + kNsSmarAPD +
                         "\r\n") {}
};

// An answer of the operation: its return holding `retorno` escaped, as the service sends it.
std::string RespostaSmarAPD(const std::string& operacao, const std::string& retorno,
                            bool escapar = true) {
  return Envelope("<ns2:" + operacao + "Response xmlns:ns2=\"" + kNsSmarAPD + "\"><return>" +
                  (escapar ? EscaparValorXml(retorno) : retorno) + "</return></ns2:" + operacao +
                  "Response>");
}

// The document without its default namespace, for plain XPath paths.
std::string SemNs(const std::string& xml) {
  return rtl::StringReplace(xml, std::string(" xmlns=\"") + kNsSmarAPD + "\"", "",
                            rtl::rfReplaceAll);
}

TNFSe NotaSmarAPD() {
  TNFSe n = NotaRps();
  n.Numero = "";
  n.IdentificacaoRps.Numero = "15";
  n.IdentificacaoRps.Serie = "A";
  n.Competencia = rtl::EncodeDate(2024, 5, 1);
  n.OutrasInformacoes = "Obs & <nota>";
  n.Tomador.RazaoSocial = "Cliente & Filhos";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "34.028.316/0001-03";
  n.Tomador.Endereco.CEP = "01310-100";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
  it.Descricao = "Manutenção";
  it.CodServ = "1401";
  it.Quantidade = 2;
  it.ValorUnitario = 12.5;
  it.Aliquota = 5;
  return n;
}

// The issued NFS-e as the batch query returns it.
std::string NotaFiscalSmarAPD(const std::string& numero, const std::string& rps,
                              const std::string& situacao = "Normal") {
  return "<tbnfd><nfdok><NewDataSet><NOTA_FISCAL><NumeroNota>" + numero +
         "</NumeroNota><ChaveValidacao>CV" + numero +
         "</ChaveValidacao><DataEmissao>14/03/2024</DataEmissao><NaturezaOperacao>1"
         "</NaturezaOperacao><Observacao>linha1;linha2</Observacao><SituacaoNf>" +
         situacao + "</SituacaoNf><NumeroRps>" + rps +
         "</NumeroRps><TimbreContribuinteLinha1>Empresa Teste</TimbreContribuinteLinha1>"
         "<TimbreContribuinteLinha2>Rua das Flores, 100 - Centro</TimbreContribuinteLinha2>"
         "<TimbreContribuinteLinha3>Centro - São Paulo - SP</TimbreContribuinteLinha3>"
         "<TimbreContribuinteLinha4>Inscrição Municipal: 12345 CPF/CNPJ: 11222333000181"
         "</TimbreContribuinteLinha4><ClienteNomeRazaoSocial>Cliente</ClienteNomeRazaoSocial>"
         "<ClienteCNPJCPF>34028316000103</ClienteCNPJCPF><CodigoAtividade>1401"
         "</CodigoAtividade><ImpostoRetido>false</ImpostoRetido><ISSQNCliente>3,00"
         "</ISSQNCliente><Pis>1,00</Pis><Cofins>2,00</Cofins>"
         "<ITENS><Quantidade>1</Quantidade><CodigoAtividade>1401</CodigoAtividade><Servico>"
         "Peças</Servico><ValorUnitario>100,00</ValorUnitario><ValorTotal>100,00</ValorTotal>"
         "<Aliquota>5,00</Aliquota><ImpostoRetido>false</ImpostoRetido></ITENS>"
         "<ITENS><Quantidade>1</Quantidade><CodigoAtividade>1401</CodigoAtividade><Servico>"
         "Mão de obra</Servico><ValorUnitario>50,00</ValorUnitario><ValorTotal>50,00"
         "</ValorTotal><Aliquota>2,00</Aliquota><ImpostoRetido>true</ImpostoRetido></ITENS>"
         "</NOTA_FISCAL></NewDataSet></nfdok></tbnfd>";
}

TEST(SmarAPD, CriadoPelaLinhaDoMunicipioENaoEnviaSemNameSpace) {
  TCenarioSmarAPD c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderSmarAPD));

  TCenarioSoap s("SmarAPD", "1.00", "");
  s.t.nfse.ConsultarLoteRps("R1", "");
  const TNFSeConsultaLoteRpsResponse& r = s.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_NE(r.Erros.Items(0).Descricao.find("ProNameSpace"), std::string::npos) << ErrosDe(r);
  EXPECT_TRUE(s.peer.Pedidos().empty());
}

// Uppercasing touches only a-z; the digest is openssl's over the same bytes.
TEST(SmarAPD, HashSenha) {
  for (const char* senha : {"abc", "ABC", "s3nh@Secreta", ""}) {
    SCOPED_TRACE(senha);
    std::string maiusculas = senha;
    for (char& ch : maiusculas) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const TResultado o =
        Executar("printf '%s' '" + maiusculas + "' | openssl dgst -sha1 -binary | base64");
    ASSERT_TRUE(o.ok) << o.saida;
    EXPECT_EQ(TRUViNFSeXWebserviceSmarAPD::HashSenha(senha), rtl::Trim(o.saida));
  }
  // "é" is not a-z: it keeps its case, so the two differ.
  EXPECT_NE(TRUViNFSeXWebserviceSmarAPD::HashSenha("é"),
            TRUViNFSeXWebserviceSmarAPD::HashSenha("É"));
}

// The table's choices, the alerts, and the RPS read back by the reader.
TEST(SmarAPD, NotaEscritaELidaDeVolta) {
  TCenarioSmarAPD c;
  struct Caso {
    const char* numero;
    const char* municipio;
    const char* documento;
    TnfseNaturezaOperacao natureza;
    TnfseSituacaoTributaria retido;
    const char* numeronfd;
    const char* tppessoa;
    const char* impostoretido;
  };
  for (const Caso& k : {Caso{"", "3550308", "39053344705", no1, stNormal, "0", "F", "false"},
                        Caso{"abc", "9999999", "39053344705", no1, stNenhum, "0", "O", "true"},
                        Caso{"1234", "3550308", "34028316000103", no400, stRetencao, "1234", "J",
                             "i"},
                        Caso{"0", "3550308", "", no1, stSubstituicao, "0", "J", "false"}}) {
    SCOPED_TRACE(k.numeronfd);
    TNFSe n = NotaSmarAPD();
    n.Numero = k.numero;
    n.Tomador.Endereco.CodigoMunicipio = k.municipio;
    n.Tomador.IdentificacaoTomador.CpfCnpj = k.documento;
    n.NaturezaOperacao = k.natureza;
    n.Servico.Valores.IssRetido = k.retido;
    std::string xml, alertas;
    c.t.nfse.Provider()->GerarXml(n, xml, alertas);
    EXPECT_TRUE(XmlBemFormado(xml).ok) << xml;
    EXPECT_EQ(xml.find(std::string("<nfd xmlns=\"") + kNsSmarAPD + "\">"), 0u) << xml;
    xml = SemNs(xml);
    EXPECT_EQ(XPath(xml, "string(/nfd/numeronfd)"), k.numeronfd);
    EXPECT_EQ(XPath(xml, "string(//tppessoa)"), k.tppessoa);
    EXPECT_EQ(XPath(xml, "string(//impostoretido)"), k.impostoretido);
    const bool semNumero = std::string(k.numeronfd) == "0";
    EXPECT_EQ(XPath(xml, "count(//numerort)"), semNumero ? "1" : "0");
    EXPECT_EQ(XPath(xml, "count(//dataemissaort)"), semNumero ? "1" : "0");
  }

  TNFSe n = NotaSmarAPD();
  n.Servico.Valores.ValorPis = 0;
  n.Servico.Valores.ValorDeducoes = 0;
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  const std::string plano = SemNs(xml);
  EXPECT_EQ(XPath(plano, "string(//fatorgerador)"), "052024");
  EXPECT_EQ(XPath(plano, "string(//pis)"), "0,00");
  EXPECT_EQ(XPath(plano, "string(//valorunitario)"), "12,5000");
  EXPECT_EQ(XPath(plano, "string(//dataemissao)"), "14/03/2024");
  EXPECT_EQ(XPath(plano, "string(//ceptomador)"), "01310100");
  EXPECT_EQ(XPath(plano, "count(//totaldeducoesconstrucao)"), "0");
  EXPECT_EQ(XPath(plano, "count(//tbfatura)"), "0");
  EXPECT_EQ(XPath(plano, "count(//faxtomador)"), "0");
  EXPECT_EQ(XPath(plano, "string(//observacao)"), "Obs & <nota>");

  // Read back, then written again: the same document.
  TNFSe lida;
  lida.Servico.Valores.IssRetido = stNormal;
  TtpXML tipo = txmlRPS;
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
  EXPECT_EQ(lida.tpXML, txmlRPS);
  EXPECT_EQ(lida.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(lida.Competencia, rtl::EncodeDate(2024, 5, 1));
  EXPECT_EQ(lida.Tomador.RazaoSocial, "Cliente & Filhos");
  EXPECT_EQ(lida.Tomador.Endereco.CodigoMunicipio, "0");
  ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
  EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0).ValorTotal, 25);
  lida.DataEmissao = n.DataEmissao;  // the layout keeps the day only
  lida.DataEmissaoRps = n.DataEmissaoRps;
  lida.Tomador.Endereco.CodigoMunicipio = n.Tomador.Endereco.CodigoMunicipio;
  std::string denovo;
  c.t.nfse.Provider()->GerarXml(lida, denovo, alertas);
  EXPECT_EQ(denovo, xml);

  // Without items tbservico is empty; 11 items are written with one alert; 11 instalments too.
  TNFSe vazia = NotaSmarAPD();
  vazia.Servico.ItemServico.Clear();
  c.t.nfse.Provider()->GerarXml(vazia, xml, alertas);
  EXPECT_EQ(XPath(SemNs(xml), "count(//tbservico/*)"), "0");
  EXPECT_EQ(XPath(SemNs(xml), "count(//tbservico)"), "1");
  TNFSe muitas = NotaSmarAPD();
  for (int i = 0; i < 10; ++i) muitas.Servico.ItemServico.New().Descricao = "x";
  c.t.nfse.Provider()->GerarXml(muitas, xml, alertas);
  EXPECT_EQ(XPath(SemNs(xml), "count(//servico)"), "11");
  size_t quantos = 0;
  for (size_t p = alertas.find("Máximo 10"); p != std::string::npos;
       p = alertas.find("Máximo 10", p + 1))
    ++quantos;
  EXPECT_EQ(quantos, 1u) << alertas;
}

// Three notes: one tbnfd of three bare nfd and the signature (xmlsec1), escaped in
// sil:nfdEntrada after the login; hashSenha blanked where saved; the receipt is read.
TEST(SmarAPD, EmissaoNoPeer) {
  TCenarioSmarAPD c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  for (int i = 0; i < 3; ++i) {
    TNFSe n = NotaSmarAPD();
    n.IdentificacaoRps.Numero = std::to_string(15 + i);
    c.t.nfse.NotasFiscais().New().NFSe() = n;
  }
  c.peer.Responder(RespostaSmarAPD(
      "nfdEntrada",
      "<nfd><recibo><codrecibo>R-778</codrecibo><datahora>14/03/2024</datahora></recibo></nfd>"));
  c.t.nfse.Emitir("45", meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = c.t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.Protocolo, "R-778");
  EXPECT_EQ(r.Data, rtl::EncodeDate(2024, 3, 14));

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("smarapd-nfdentrada.xml", q.Body, kGoldensProvedores);
  const std::string hash = TRUViNFSeXWebserviceSmarAPD::HashSenha(kSenhaWS);
  EXPECT_NE(q.Body.find(std::string("<sil:nfdEntrada xmlns:sil=\"") + kNsSmarAPD +
                        "\"><cpfUsuario>usuario</cpfUsuario><hashSenha>" + hash +
                        "</hashSenha><nfd>&lt;tbnfd&gt;&lt;nfd&gt;"),
            std::string::npos)
      << q.Body;
  const std::string lote = PayloadEscapado(q.Body, "nfd");
  EXPECT_TRUE(XmlBemFormado(lote).ok) << lote;
  EXPECT_EQ(XPath(lote, "count(/tbnfd/nfd)"), "3");
  EXPECT_EQ(lote.find("<nfd xmlns"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<observacao>Obs &amp; &lt;nota&gt;</observacao>"), std::string::npos);
  const TResultado s = VerificarAssinaturaIds(lote, {});
  EXPECT_TRUE(s.ok) << s.saida << lote;

  int salvos = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.File("salvar"))) {
    if (!e.is_regular_file()) continue;
    const std::string texto = qvtest::ReadFile(e.path().string());
    if (texto.find("hashSenha") == std::string::npos) continue;
    ++salvos;
    EXPECT_EQ(texto.find(hash), std::string::npos) << e.path();
  }
  EXPECT_GT(salvos, 0);

  // "Erro:" is an error with its text; Codigo without Descricao is nothing.
  c.peer.Responder(Envelope(std::string("<ns2:nfdEntradaResponse xmlns:ns2=\"") + kNsSmarAPD +
                            "\"><return>Erro: lote recusado</return><return><Codigo>9</Codigo>"
                            "<Descricao/></return></ns2:nfdEntradaResponse>"));
  c.t.nfse.Emitir("46", meLoteAssincrono, false);
  const TNFSeEmiteResponse& e = c.t.nfse.WebService().Emite;
  ASSERT_EQ(e.Erros.Count(), 1) << ErrosDe(e);
  EXPECT_EQ(e.Erros.Items(0).Codigo, "");
  EXPECT_EQ(e.Erros.Items(0).Descricao, "Erro: lote recusado");
  EXPECT_FALSE(e.Sucesso);
}

// A message naming a tag keeps its name between brackets; any other "&gt;" stays ">".
TEST(SmarAPD, MensagemQueCitaTag) {
  TCenarioSmarAPD c;
  c.t.Notas(1);
  c.peer.Responder(RespostaSmarAPD(
      "nfdEntrada", "Erro: tag &lt;numeronfd&gt; inválida (&gt;12)", false));
  c.t.nfse.Emitir("47", meLoteAssincrono, false);
  const TNFSeEmiteResponse& e = c.t.nfse.WebService().Emite;
  ASSERT_EQ(e.Erros.Count(), 1) << ErrosDe(e);
  EXPECT_EQ(e.Erros.Items(0).Descricao, "Erro: tag [numeronfd] inválida (>12)");
}

// Two NFS-e of a batch: one matched to its RPS, one appended; the last number stays; X101
// and X203.
TEST(SmarAPD, ConsultaDeLote) {
  TCenarioSmarAPD c;
  c.t.nfse.ConsultarLoteRps("", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros),
            std::vector<std::string>{"X101"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  c.t.nfse.NotasFiscais().New().NFSe() = NotaSmarAPD();
  c.peer.Responder(RespostaSmarAPD(
      "nfdSaida", NotaFiscalSmarAPD("501", "15") + NotaFiscalSmarAPD("502", "99", "Cancelada")));
  c.t.nfse.ConsultarLoteRps("R-778", "");
  const TNFSeConsultaLoteRpsResponse& r = c.t.nfse.WebService().ConsultaLoteRps;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "502");
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 2);
  const TNFSe& n = c.Nota(0);
  EXPECT_EQ(n.tpXML, txmlNFSe);
  EXPECT_EQ(n.Numero, "501");
  EXPECT_EQ(n.CodigoVerificacao, "CV501");
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(n.OutrasInformacoes, "linha1\r\nlinha2");
  EXPECT_EQ(n.Prestador.Endereco.Endereco, "Rua das Flores");
  EXPECT_EQ(n.Prestador.Endereco.Numero, "100");
  EXPECT_EQ(n.Prestador.Endereco.Bairro, "Centro");
  EXPECT_EQ(n.Prestador.Endereco.xMunicipio, "São Paulo");
  EXPECT_EQ(n.Prestador.Endereco.UF, "SP");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "12345");
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "11222333000181");
  const TValores& v = n.Servico.Valores;
  EXPECT_DOUBLE_EQ(v.ValorServicos, 150);
  EXPECT_DOUBLE_EQ(v.ValorIss, 3);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_DOUBLE_EQ(v.ValorIssRetido, 3);
  EXPECT_DOUBLE_EQ(v.RetencoesFederais, 3);
  // 150 less the note's own deductions (10), the retained ISS and the federal retentions.
  EXPECT_DOUBLE_EQ(v.ValorLiquidoNfse, 134);
  EXPECT_EQ(n.Servico.Discriminacao, "Peças\r\nMão de obra");
  const TNFSe& cancelada = c.Nota(1);
  EXPECT_EQ(cancelada.Numero, "502");
  EXPECT_EQ(cancelada.SituacaoNfse, snCancelado);
  EXPECT_EQ(cancelada.NfseCancelamento.DataHora, rtl::EncodeDate(2024, 3, 14));

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("smarapd-nfdsaida.xml", q.Body, kGoldensProvedores);
  EXPECT_EQ(PayloadEscapado(q.Body, "recibo"), "<recibo><codrecibo>R-778</codrecibo></recibo>");

  c.peer.Responder(RespostaSmarAPD("nfdSaida", "", false));
  c.t.nfse.ConsultarLoteRps("R-778", "");
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLoteRps.Erros),
            std::vector<std::string>{"X203"});
}

// The link and its key (found in any case); X108 and X112 before sending.
TEST(SmarAPD, ConsultaDeLink) {
  TCenarioSmarAPD c;
  TInfConsultaLinkNFSe i;
  c.t.nfse.ConsultarLinkNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLinkNFSe.Erros),
            std::vector<std::string>{"X108"});
  i.NumeroNFSe = "501";
  c.t.nfse.ConsultarLinkNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLinkNFSe.Erros),
            std::vector<std::string>{"X112"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  i.SerieNFSe = "A";
  for (const char* chave : {"&chave=ABCDEF123456", "&Chave=abcdef123456"}) {
    SCOPED_TRACE(chave);
    c.peer.Responder(RespostaSmarAPD(
        "urlNfd", std::string("<util><urlAutenticidade>https://n.exemplo.invalid/v?n=501") +
                      EscaparValorXml(chave) + "&amp;x=1</urlAutenticidade></util>"));
    c.t.nfse.ConsultarLinkNFSe(i);
    const TNFSeConsultaLinkNFSeResponse& r = c.t.nfse.WebService().ConsultaLinkNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
    EXPECT_EQ(r.Link, std::string("https://n.exemplo.invalid/v?n=501") + chave + "&x=1");
    EXPECT_EQ(rtl::UpperCase(r.Protocolo), "ABCDEF123456");
  }
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  ConferirFixture("smarapd-urlnfd.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("<sil:urlNfd xmlns:sil=\"" + std::string(kNsSmarAPD) +
                        "\"><codigoMunicipio>3550308</codigoMunicipio><numeroNfd>501</numeroNfd>"
                        "<serieNfd>A</serieNfd><inscricaoMunicipal>1234567</inscricaoMunicipal>"
                        "</sil:urlNfd>"),
            std::string::npos)
      << q.Body;
  EXPECT_EQ(q.Body.find("hashSenha"), std::string::npos);

  c.peer.Responder(RespostaSmarAPD("urlNfd", "<nada/>"));
  c.t.nfse.ConsultarLinkNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().ConsultaLinkNFSe.Erros),
            std::vector<std::string>{"X203"});
}

// The cancellation signed (xmlsec1), dated today, its reason escaped; X108 and X110.
TEST(SmarAPD, Cancelamento) {
  TCenarioSmarAPD c;
  TInfCancelamento i;
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X108"});
  i.NumeroNFSe = "501";
  c.t.nfse.CancelarNFSe(i);
  EXPECT_EQ(CodigosDe(c.t.nfse.WebService().CancelaNFSe.Erros), std::vector<std::string>{"X110"});
  EXPECT_TRUE(c.peer.Pedidos().empty());

  i.MotCancelamento = "Erro & <duplicidade>";
  c.peer.Responder(RespostaSmarAPD("nfdEntradaCancelar", "<ok/>"));
  const std::string hoje = rtl::FormatDateTime("dd/mm/yyyy", rtl::Date());
  c.t.nfse.CancelarNFSe(i);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << ErrosDe(r);
  EXPECT_TRUE(r.Sucesso);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  const std::string doc = PayloadEscapado(q.Body, "nfd");
  EXPECT_TRUE(XmlBemFormado(doc).ok) << doc;
  EXPECT_NE(doc.find("<nfd><inscricaomunicipalemissor>1234567</inscricaomunicipalemissor>"
                     "<numeronf>501</numeronf><motivocancelamento>Erro &amp; &lt;duplicidade&gt;"
                     "</motivocancelamento><datacancelamento>" + hoje + "</datacancelamento>"),
            std::string::npos)
      << doc;
  const TResultado s = VerificarAssinaturaIds(doc, {});
  EXPECT_TRUE(s.ok) << s.saida << doc;
  ConferirFixture("smarapd-nfdentradacancelar.xml",
                  rtl::StringReplace(q.Body, hoje, "DD/MM/AAAA", rtl::rfReplaceAll),
                  kGoldensProvedores);
}

}  // namespace
}  // namespace nfse::teste

// ISSCambe: the declaracaoPrestacaoServico of one RPS, the range query, both under the login
// header, at a local peer (no client certificate); the recorded answers read into the note.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/isscambe_proprio.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr const char* kNsCambe = "https://nfse.municipio.exemplo/nfse-ws/xmlschema/v1_0";

TNFSe NotaCambe() {
  TNFSe n;
  n.IdentificacaoRps.Numero = "77";
  n.DataEmissao = rtl::EncodeDate(2024, 3, 12);
  n.OptanteSimplesNacional = snNao;
  n.SituacaoTrib = tsImune;
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.Tipo = tpPJforaMunicipio;
  t.IdentificacaoTomador.CpfCnpj = "45997418000153";
  t.RazaoSocial = "Tomadora & Filhos";
  t.Endereco.Endereco = "Rua  Dois";
  t.Endereco.Numero = "20";
  t.Endereco.Bairro = "Centro";
  t.Endereco.CEP = "86180-000";
  t.Endereco.CodigoMunicipio = "4104303";
  t.Endereco.UF = "PR";
  t.Contato.Email = "a@b.com.br";
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoMunicipio = "4103701";
  n.Servico.Discriminacao = "Linha um\r\nLinha dois";
  TValores& v = n.Servico.Valores;
  v.Aliquota = 5;
  v.ValorServicos = 1000;
  v.BaseCalculo = 1000;
  v.ValorPis = 6.5;
  return n;
}

class TCenarioCambe {
public:
  explicit TCenarioCambe(const std::string& url) {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("PR");
    c.WebServices().SetSalvar(true);
    c.WebServices().SetAmbiente(dfe::taProducao);
    c.Geral().SetSalvar(true);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetConsultaAposCancelar(false);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11.222.333/0001-81";
    e.InscMun = "12.345";
    e.WSUser = "login<&>";
    e.WSSenha = "s3gr&do";
    qvtest::WriteFile(pasta.File("servicos.ini"),
                      "[4103701]\r\nNome=Cambe\r\nUF=PR\r\nProvedor=ISSCambe\r\nVersao=1.00\r\n"
                      "ProRecepcionar=" + url + "\r\nProNameSpace=" + kNsCambe + "\r\n");
    c.Arquivos().SetIniServicos(pasta.File("servicos.ini"));
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(4103701);
  }
  std::string Rps(TNFSe n, std::string* alertas = nullptr) {
    std::string xml, a;
    nfse.Provider()->GerarXml(n, xml, a);
    if (alertas != nullptr) *alertas = a;
    return xml;
  }
  std::string Salvos() const {
    std::string tudo;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta.Path()))
      if (e.is_regular_file() && e.path().filename() != "servicos.ini")
        tudo += qvtest::ReadFile(e.path().string());
    return tudo;
  }
  qvtest::TTempDir pasta;
  TRUViNFSeX nfse;
};

TPeerResponse EnvelopeCambe(const std::string& operacao, const std::string& conteudo) {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><") +
           operacao + " xmlns=\"" + kNsCambe + "\">" + conteudo + "</" + operacao +
           "></soap:Body></soap:Envelope>";
  return r;
}

// A recorded answer with the issued note: competence in two fields, the aliquot as a
// fraction, the exemption code, no ISSRetido.
constexpr const char* kNotaCambe =
    "<ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem></Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno>"
    "<ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe><numero>901</numero>"
    "<codigoVerificacao>XYZ9</codigoVerificacao>"
    "<linkImpressao>https://nfse.municipio.exemplo/ver?a=1&amp;b=2</linkImpressao>"
    "<dataEmissao>2024-03-12T10:20:30</dataEmissao><anoCompetencia>2024</anoCompetencia>"
    "<mesCompetencia>3</mesCompetencia><statusNFSe>NORMAL</statusNFSe></identificacaoNFSe>"
    "<dadosNFSe><dadosPrestador><prestadorCMC>12345</prestadorCMC>"
    "<prestadorRazaoSocial>Prestadora Ltda</prestadorRazaoSocial>"
    "<prestadorMunicipio>4103701</prestadorMunicipio></dadosPrestador>"
    "<dadosTomador><tipoTomador>2</tipoTomador><tomadorCPFCNPJ>45997418000153</tomadorCPFCNPJ>"
    "<tomadorRazaoSocial>Tomadora</tomadorRazaoSocial><tomadorMunicipio>4104303"
    "</tomadorMunicipio></dadosTomador></dadosNFSe>"
    "<demaisDados><optanteSimplesNacional>true</optanteSimplesNacional>"
    "<servicoISS>107</servicoISS><servicoDiscriminacao>Linha um;Linha dois"
    "</servicoDiscriminacao><servicoValor>1000.00</servicoValor>"
    "<valorBaseCalculo>1000.00</valorBaseCalculo><aliquota>0.05</aliquota>"
    "<valorISS>50.00</valorISS><valorPIS>6.50</valorPIS><ISSDevido>5</ISSDevido>"
    "<municipioPrestacao>4103701</municipioPrestacao></demaisDados></NFSe></EspelhoXML>"
    "</DadosNFSe></ListaDadosNFSeInfo>";

TEST(ISSCambe, SelecionadoPeloMunicipio) {
  TCenarioCambe t("https://127.0.0.1:1/ws");
  ASSERT_NE(t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*t.nfse.Provider()), typeid(TRUViNFSeProviderISSCambe));
}

// One RPS: the declaration inside GeracaoNFSeRequest under the login header (values
// escaped), no action, no certificate; the answer's note loaded and saved, the password in no
// saved copy.
TEST(ISSCambe, EmissaoComCabecalhoELeituraDaNota) {
  TTlsPeer peer([](const TPeerRequest&) { return EnvelopeCambe("GeracaoNFSeResponse", kNotaCambe); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioCambe t(peer.Url("/nfse-ws"));
  t.nfse.NotasFiscais().New().NFSe() = NotaCambe();
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_EQ(r.NumeroNota, "901");
  EXPECT_EQ(r.Link, "https://nfse.municipio.exemplo/ver?a=1&b=2");

  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"), "");
  EXPECT_TRUE(q.ClientSubject.empty());
  const TResultado x = XmlBemFormado(q.Body);
  EXPECT_TRUE(x.ok) << x.saida << q.Body;
  ConferirFixture("isscambe-gerar.xml", q.Body, kGoldensProvedores);
  EXPECT_NE(q.Body.find("<auth:authentication xmlns:auth=\"https://nfse.municipio.exemplo/"
                        "nfse-ws/security\"><auth:username>login&lt;&amp;&gt;</auth:username>"
                        "<auth:password>s3gr&amp;do</auth:password><auth:CNPJ>11222333000181"
                        "</auth:CNPJ></auth:authentication>"),
            std::string::npos)
      << q.Body;
  EXPECT_NE(q.Body.find(std::string("<GeracaoNFSeRequest xmlns=\"") + kNsCambe +
                        "\"><declaracaoPrestacaoServico><RPS><RPSNumero>77</RPSNumero>"
                        "<RPSDataEmissao>2024-03-12</RPSDataEmissao></RPS>"),
            std::string::npos)
      << q.Body;
  const std::string salvos = t.Salvos();
  EXPECT_NE(salvos.find("auth:password"), std::string::npos) << "nothing saved";
  EXPECT_EQ(salvos.find("s3gr"), std::string::npos);

  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 2);
  const TNotaFiscal& nota = t.nfse.NotasFiscais().Items(1);
  EXPECT_TRUE(nota.Confirmada);
  const TNFSe& n = nota.NFSe();
  EXPECT_EQ(n.Numero, "901");
  EXPECT_EQ(n.CodigoVerificacao, "XYZ9");
  EXPECT_EQ(n.Link, "https://nfse.municipio.exemplo/ver?a=1&b=2");
  EXPECT_EQ(n.Competencia, rtl::EncodeDate(2024, 3, 1));
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2024, 3, 12, 10, 20, 30, 0));
  EXPECT_EQ(n.SituacaoNfse, snNormal);
  EXPECT_DOUBLE_EQ(n.ValoresNfse.Aliquota, 5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 1000);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 6.5);
  EXPECT_EQ(n.SituacaoTrib, tsIsenta);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.Tipo, tpPJforaMunicipio);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "4103701");
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
}

// The writer's rules on the notes that tell them apart.
TEST(ISSCambe, CamposDaDeclaracao) {
  TCenarioCambe t("https://127.0.0.1:1/ws");
  std::string alertas;
  std::string xml = t.Rps(NotaCambe(), &alertas);
  for (const char* trecho :
       {"<dadosPrestador><prestadorCMC>12345</prestadorCMC></dadosPrestador>",
        "<tipoTomador>2</tipoTomador><tomadorCPFCNPJ>45997418000153</tomadorCPFCNPJ>",
        "<tomadorLogradouro>Rua  Dois</tomadorLogradouro>", "<tomadorCEP>86180000</tomadorCEP>",
        "<servicoISS>0107</servicoISS>", "<incentivoFiscal>false</incentivoFiscal>",
        "<optanteSimplesNacional>false</optanteSimplesNacional>", "<ISSDevido>5</ISSDevido>",
        "<servicoValor>1000.00</servicoValor>", "<tipoDeducao>1</tipoDeducao>",
        "<valorDeducao>0.00</valorDeducao>", "<valorPIS>6.50</valorPIS>"})
    EXPECT_NE(xml.find(trecho), std::string::npos) << trecho << "\n" << xml;
  EXPECT_NE(xml.find("<servicoDiscriminacao>Linha um"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("<tomadorPais>"), std::string::npos);
  EXPECT_EQ(xml.find("<paisPrestacao>"), std::string::npos);

  TNFSe semNumero = NotaCambe();
  semNumero.IdentificacaoRps.Numero = "";
  semNumero.Tomador.IdentificacaoTomador.CpfCnpj = "";
  semNumero.SituacaoTrib = tsIsenta;
  xml = t.Rps(semNumero);
  EXPECT_EQ(xml.find("<RPS>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("tomadorCPFCNPJ"), std::string::npos);
  EXPECT_NE(xml.find("<declaracaoPrestacaoServico><dadosPrestador>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<tipoTomador>2</tipoTomador>"), std::string::npos);
  EXPECT_NE(xml.find("<ISSDevido>5</ISSDevido>"), std::string::npos);
}

// The code tables both ways: "5" reads as tsIsenta, an unknown code as the first row.
TEST(ISSCambe, TabelasDeCodigos) {
  TCenarioCambe t("https://127.0.0.1:1/ws");
  IRUViNFSeXProvider& p = *t.nfse.Provider();
  bool ok = true;
  EXPECT_EQ(p.StrToSituacaoTrib(ok, "5"), tsIsenta);
  EXPECT_TRUE(ok);
  EXPECT_EQ(p.StrToSituacaoTrib(ok, "9"), tsTributadaNoPrestador);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.StrToTipoPessoa(ok, "5"), tpPJforaPais);
  EXPECT_EQ(p.StrToTipoPessoa(ok, "x"), tpPJdoMunicipio);
  EXPECT_FALSE(ok);
  EXPECT_EQ(p.TipoPessoaToStr(tpPFNaoIdentificada), "4");
}

// The range query: X105 / X106 before anything is sent; a period with one date sends no
// faixaData; the answer's messages with a text are errors, one without a text is not.
TEST(ISSCambe, ConsultaPorFaixaEMensagens) {
  std::string resposta = kNotaCambe;
  TTlsPeer peer([&](const TPeerRequest&) { return EnvelopeCambe("ConsultarNFSeResponse", resposta); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioCambe t(peer.Url("/nfse-ws"));
  t.nfse.ConsultarNFSePorFaixa("", "10");
  ASSERT_EQ(t.nfse.WebService().ConsultaNFSe.Erros.Count(), 1);
  EXPECT_EQ(t.nfse.WebService().ConsultaNFSe.Erros.Items(0).Codigo, "X105");
  t.nfse.ConsultarNFSePorFaixa("5", "");
  EXPECT_EQ(t.nfse.WebService().ConsultaNFSe.Erros.Items(0).Codigo, "X106");
  EXPECT_TRUE(peer.Requests().empty());

  t.nfse.ConsultarNFSePorFaixa("5", "10");
  const TNFSeConsultaNFSeResponse& r = t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Descricao;
  EXPECT_TRUE(r.Sucesso);
  EXPECT_NE(peer.Requests().back().Body.find(
                std::string("<ConsultarNFSeRequest xmlns=\"") + kNsCambe +
                "\"><servicosTomados>2</servicosTomados><faixaNumero><numeroInicial>5"
                "</numeroInicial><numeroFinal>10</numeroFinal><tipoFaixa>1</tipoFaixa>"
                "</faixaNumero><dadosPrestador><prestadorCMC>12345</prestadorCMC>"
                "</dadosPrestador></ConsultarNFSeRequest>"),
            std::string::npos)
      << peer.Requests().back().Body;
  EXPECT_TRUE(XmlBemFormado(peer.Requests().back().Body).ok);
  EXPECT_EQ(r.NumeroNota, "901");

  t.nfse.ConsultarNFSePorPeriodo(rtl::EncodeDate(2024, 3, 1), 0);
  EXPECT_EQ(peer.Requests().back().Body.find("faixaData"), std::string::npos);
  EXPECT_NE(peer.Requests().back().Body.find("<servicosTomados>2</servicosTomados>"
                                             "<dadosPrestador>"),
            std::string::npos);
  t.nfse.ConsultarNFSePorPeriodo(rtl::EncodeDate(2024, 3, 1), rtl::EncodeDate(2024, 3, 31));
  EXPECT_NE(peer.Requests().back().Body.find(
                "<faixaData><dataInicial>2024-03-01</dataInicial><dataFinal>2024-03-31"
                "</dataFinal><tipoFaixa>1</tipoFaixa></faixaData>"),
            std::string::npos)
      << peer.Requests().back().Body;

  resposta = "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>CMC "
             "invalido</Mensagem><Correcao>Verifique</Correcao></MensagemRetorno>"
             "</ListaMensagemRetorno>";
  t.nfse.ConsultarNFSePorFaixa("5", "10");
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "E10");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "CMC invalido");
  EXPECT_EQ(r.Erros.Items(0).Correcao, "Verifique");
  EXPECT_FALSE(r.Sucesso);
}

// A competence that is not a year and a month leaves Competencia 0; "CANCELADA" cancels.
TEST(ISSCambe, CompetenciaMalFormada) {
  TCenarioCambe t("https://127.0.0.1:1/ws");
  struct TCaso {
    const char* ano;
    const char* mes;
    rtl::TDateTime esperado;
  };
  const TCaso casos[] = {{"2024", "3", rtl::EncodeDate(2024, 3, 1)},
                         {"2024", "12", rtl::EncodeDate(2024, 12, 1)},
                         {"24", "3", 0},
                         {"2024", "13", 0},
                         {"", "", 0},
                         {"20x4", "3", 0}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.ano) + "/" + c.mes);
    const std::string xml =
        std::string("<R><ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe>"
                    "<numero>1</numero><anoCompetencia>") +
        c.ano + "</anoCompetencia><mesCompetencia>" + c.mes +
        "</mesCompetencia><statusNFSe>CANCELADA</statusNFSe></identificacaoNFSe></NFSe>"
        "</EspelhoXML></DadosNFSe></ListaDadosNFSeInfo></R>";
    TNFSe n;
    TtpXML tipo = txmlRPS;
    std::string tratado;
    ASSERT_TRUE(t.nfse.Provider()->LerXML(xml, n, tipo, tratado));
    EXPECT_EQ(tipo, txmlNFSe);
    EXPECT_EQ(n.Competencia, c.esperado);
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
  }
}

}  // namespace
}  // namespace nfse::teste

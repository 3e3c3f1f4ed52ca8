// WebFisco and the two systems on its layout, Facundo and FGMaiss: the EnvNfe documents of
// layouts 1.00 and 1.01, the RPC SOAP exchange of each service at a local peer (envelope,
// action, no client certificate), the recorded answers and the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "fiscal/nfse/providers/webfisco_proprio.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/datetime.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace nfse::teste {
namespace {

using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TTlsPeer;

constexpr int kMunicipio = 3550308;
constexpr const char* kAcaoProducao = "https://webfisco.exemplo/issqn/wservice/";
constexpr const char* kAcaoHomologacao = "https://homologa.webfisco.exemplo/issqn/wservice/";

// An RPS of a Simples non-optant to a Brazilian company, one service item.
TNFSe NotaWebFisco(const std::string& numero = "12") {
  TNFSe n;
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDate(2025, 3, 7);
  n.OptanteSimplesNacional = snNao;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "45997418000153";
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "998877";
  n.Tomador.RazaoSocial = "Tomadora & Filhos Ltda";
  n.Tomador.Endereco.xPais = "Brasil";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Tomador.Endereco.xMunicipio = "SP";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310-100";
  n.Tomador.Contato.Email = "compras@tomadora.com.br";
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.ItemListaServico = "01.01";
  TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
  i.ItemListaServico = "01.01";
  i.Aliquota = 2;
  i.ValorUnitario = 1500;
  i.Descricao = "Desenvolvimento de sistema";
  TValores& v = n.Servico.Valores;
  v.ValorServicos = 1500;
  v.ValorIss = 30;
  v.totTrib.pTotTribFed = 5.5;
  return n;
}

// A component whose municipality is served by `provedor` at `url`, with the action bases
// in the provider's section as an installer would give them.
class TCenarioWebFisco {
public:
  TCenarioWebFisco(const std::string& url, const std::string& provedor = "WebFisco",
                   TVersaoNFSe versao = ve100, bool comAcao = true) {
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpOpenSSL);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.WebServices().SetTimeOut(10000);
    c.WebServices().SetUF("SP");
    c.WebServices().SetSalvar(true);
    c.Geral().SetSalvar(true);
    c.Arquivos().SetPathSalvar(pasta.File("salvar"));
    c.Arquivos().SetPathNFSe(pasta.File("notas"));
    c.Arquivos().SetPathRPS(pasta.File("rps"));
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetCNPJPrefeitura("46395000000139");
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = "11222333000181";
    e.InscMun = "1234567";
    e.WSUser = "u<1&";
    e.WSSenha = "s3nh@";
    const std::string acoes = comAcao ? std::string("ProSoapAction=") + kAcaoProducao +
                                            "\r\nHomSoapAction=" + kAcaoHomologacao + "\r\n"
                                      : std::string();
    const std::string ini = pasta.File("servicos.ini");
    qvtest::WriteFile(ini, "[3550308]\r\nNome=Sao Paulo\r\nUF=SP\r\nProvedor=" + provedor +
                               "\r\nVersao=" + VersaoNFSeToStr(versao) +
                               "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
                               "\r\n[" + provedor + "]\r\n" + acoes);
    c.Arquivos().SetIniServicos(ini);
    nfse.LerCidades();
    c.Geral().SetCodigoMunicipio(kMunicipio);
    c.Geral().SetVersao(versao);
  }

  // The EnvNfe the provider's writer makes of `n`.
  std::string Rps(TNFSe n, std::string* alertas = nullptr) {
    std::string xml, a;
    nfse.Provider()->GerarXml(n, xml, a);
    if (alertas != nullptr) *alertas = a;
    return xml;
  }

  // Every file saved under the test folder, joined.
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

TPeerResponse Rpc(const std::string& operacao, const std::string& retorno) {
  TPeerResponse r;
  r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
  r.Body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><ns1:" +
      operacao + "Response xmlns:ns1=\"urn:" + operacao + "\"><return xsi:type=\"tns:" + operacao +
      "Retorno\">" + retorno + "</return></ns1:" + operacao + "Response></SOAP-ENV:Body>" +
      "</SOAP-ENV:Envelope>";
  return r;
}

// The content of the first `tag` element of `xml` (its attributes skipped); "?" when absent.
std::string Campo(const std::string& xml, std::string tag) {
  if (!tag.empty() && tag.back() == ' ') tag.pop_back();
  std::size_t i = 0;
  for (i = xml.find("<" + tag); i != std::string::npos; i = xml.find("<" + tag, i + 1)) {
    const char depois = xml[i + 1 + tag.size()];
    if (depois == '>' || depois == ' ' || depois == '/') break;
  }
  if (i == std::string::npos) return "?";
  const std::size_t fimInicio = xml.find('>', i);
  if (xml[fimInicio - 1] == '/') return "";
  const std::size_t fim = xml.find("</" + tag + ">", fimInicio);
  return xml.substr(fimInicio + 1, fim - fimInicio - 1);
}

// The municipality's row creates each class of the family for its version.
TEST(WebFisco, SelecionadoPeloMunicipio) {
  struct TCaso {
    const char* provedor;
    TVersaoNFSe versao;
    const std::type_info& classe;
  };
  const TCaso casos[] = {
      {"WebFisco", ve100, typeid(TRUViNFSeProviderWebFisco)},
      {"WebFisco", ve101, typeid(TRUViNFSeProviderWebFisco101)},
      {"Facundo", ve100, typeid(TRUViNFSeProviderFacundo)},
      {"Facundo", ve101, typeid(TRUViNFSeProviderFacundo101)},
      {"FGMaiss", ve100, typeid(TRUViNFSeProviderFGMaiss)},
      {"FGMaiss", ve101, typeid(TRUViNFSeProviderFGMaiss101)},
  };
  for (const TCaso& c : casos) {
    TCenarioWebFisco t("https://127.0.0.1:1/ws", c.provedor, c.versao);
    ASSERT_NE(t.nfse.Provider(), nullptr) << c.provedor;
    EXPECT_EQ(typeid(*t.nfse.Provider()), c.classe) << c.provedor << " " << VersaoNFSeToStr(c.versao);
  }
}

// One emission per class: the EnvNfe unchanged inside the RPC envelope, the system's action,
// no client certificate, the password never in a saved copy or in the note's kept RPS.
TEST(WebFisco, EmissaoDeCadaClasse) {
  struct TCaso {
    const char* provedor;
    TVersaoNFSe versao;
    const char* golden;
  };
  const TCaso casos[] = {
      {"WebFisco", ve100, "webfisco-envnfe.xml"},   {"WebFisco", ve101, "webfisco101-envnfe.xml"},
      {"Facundo", ve100, "facundo-envnfe.xml"},     {"Facundo", ve101, "facundo101-envnfe.xml"},
      {"FGMaiss", ve100, "fgmaiss-envnfe.xml"},     {"FGMaiss", ve101, "fgmaiss101-envnfe.xml"},
  };
  TTlsPeer peer([](const TPeerRequest&) { return Rpc("EnvNfe", "<okk>OK</okk>"); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.golden);
    TCenarioWebFisco t(peer.Url("/wsnfe"), c.provedor, c.versao);
    t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
    t.nfse.NotasFiscais().New().NFSe() = NotaWebFisco();
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.Situacao, "OK");
    const TPeerRequest q = peer.Requests().back();
    EXPECT_EQ(q.Header("SOAPAction"), std::string(kAcaoProducao) + "wsnfeenvia.php/EnvNfe");
    EXPECT_EQ(q.Header("Content-Type").rfind("text/xml", 0), 0u) << q.Header("Content-Type");
    EXPECT_TRUE(q.ClientSubject.empty()) << q.ClientSubject;
    ConferirFixture(c.golden, q.Body, kGoldensProvedores);
    const TResultado x = XmlBemFormado(q.Body);
    EXPECT_TRUE(x.ok) << x.saida;
    EXPECT_NE(q.Body.find("<EnvNfe><usuario xsi:type=\"xsd:string\">u&lt;1&amp;</usuario>"
                          "<pass xsi:type=\"xsd:string\">s3nh@</pass>"
                          "<prf xsi:type=\"xsd:string\">46.395.000/0001-39</prf>"
                          "<usr xsi:type=\"xsd:string\">11.222.333/0001-81</usr>"
                          "<ctr xsi:type=\"xsd:string\">12</ctr>"),
              std::string::npos)
        << q.Body;
    const std::string salvos = t.Salvos();
    EXPECT_NE(salvos.find("<pass"), std::string::npos) << "nothing saved";
    EXPECT_EQ(salvos.find("s3nh@"), std::string::npos);
    EXPECT_EQ(t.nfse.NotasFiscais().Items(0).XmlRps.find("s3nh@"), std::string::npos);
    EXPECT_NE(t.nfse.NotasFiscais().Items(0).XmlRps.find("<ctr"), std::string::npos);
  }
}

// Homologation: the zero CNPJ header without login, the test action.
TEST(WebFisco, HomologacaoSemLoginComAcaoDeTeste) {
  TTlsPeer peer([](const TPeerRequest&) { return Rpc("EnvNfe", "<okk>OK</okk>"); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioWebFisco t(peer.Url("/wsnfe"));
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taHomologacao);
  t.nfse.NotasFiscais().New().NFSe() = NotaWebFisco();
  t.nfse.Emitir("1", meUnitario, false);
  ASSERT_EQ(t.nfse.WebService().Emite.Erros.Count(), 0);
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"),
            std::string(kAcaoHomologacao) + "wsnfe_teste_homologacao.php/EnvNfe");
  EXPECT_NE(q.Body.find("<EnvNfe><prf xsi:type=\"xsd:string\">00.000.000/0000-00</prf>"
                        "<usr xsi:type=\"xsd:string\">11.222.333/0001-81</usr><ctr"),
            std::string::npos)
      << q.Body;
  EXPECT_EQ(q.Body.find("<usuario"), std::string::npos);
  EXPECT_EQ(q.Body.find("<pass"), std::string::npos);
}

// Without the installer's action base nothing is sent and the error names the key.
TEST(WebFisco, SemBaseDasAcoesNadaEEnviado) {
  TTlsPeer peer([](const TPeerRequest&) { return Rpc("EnvNfe", "<okk>OK</okk>"); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioWebFisco t(peer.Url("/wsnfe"), "FGMaiss", ve100, false);
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  t.nfse.NotasFiscais().New().NFSe() = NotaWebFisco();
  t.nfse.Emitir("1", meUnitario, false);
  const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_NE(r.Erros.Items(0).Descricao.find("ProSoapAction"), std::string::npos)
      << r.Erros.Items(0).Descricao;
  EXPECT_NE(r.Erros.Items(0).Descricao.find("FGMaiss"), std::string::npos);
  EXPECT_TRUE(peer.Requests().empty());
}

// The field rules of both layouts on the notes that tell them apart.
TEST(WebFisco, CamposDoEnvNfe) {
  TCenarioWebFisco t("https://127.0.0.1:1/ws");
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  struct TCaso {
    const char* nome;
    void (*preparar)(TNFSe&);
    std::vector<std::pair<std::string, std::string>> campos;  // tag, content ("?" absent)
  };
  const TCaso casos[] = {
      {"brasileiro",
       [](TNFSe&) {},
       {{"cnpjcpfnif", "45.997.418/0001-53"}, {"localestab", "BR"}, {"cid", "SP"},
        {"est", "SP"}, {"cep", "01310100"}, {"nifinf", ""}, {"pais", ""}, {"loc", "0000"},
        {"dataemissao", "07/03/2025"}, {"val", "1500.00"}, {"item1", "01.01"},
        {"aliq1", "2.00"}, {"val1", "1500.00"}, {"item2", ""}, {"aliq2", "0.00"},
        {"impfederal", "0.00"}, {"ssusr", "NAO"}, {"ssdtini", ""}, {"sittribpiscofins", "00"},
        {"bpis", ""}, {"cofins", ""}, {"liqpag", "1500.00"}, {"f1n", ""}, {"f12v", ""},
        {"sslimite", "NAO"}, {"ccib", "00000000"}}},
      {"sem país",
       [](TNFSe& n) { n.Tomador.Endereco.xPais = ""; },
       {{"localestab", "NAOINFORMADO"}, {"cnpjcpfnif", ""}, {"cid", ""}, {"est", ""},
        {"nifinf", ""}, {"nifmotivo", ""}, {"epr", ""}}},
      {"estrangeiro sem NIF",
       [](TNFSe& n) {
         n.Tomador.Endereco.xPais = "Argentina";
         n.Tomador.Endereco.UF = "Cordoba";
         n.Tomador.IdentificacaoTomador.cNaoNIF = tnnDispensado;
       },
       {{"localestab", "EXTERIOR"}, {"nifinf", "0"}, {"nifmotivo", "1"}, {"cnpjcpfnif", ""},
        {"pais", ""}, {"epr", "Cordoba"}, {"cid", ""}}},
      {"estrangeiro com NIF",
       [](TNFSe& n) {
         n.Tomador.Endereco.xPais = "ar";
         n.Tomador.IdentificacaoTomador.Nif = " 20-12345678-9 ";
       },
       {{"nifinf", "1"}, {"cnpjcpfnif", "20-12345678-9"}, {"nifmotivo", ""}, {"pais", "AR"}}},
      {"duas parcelas e CST 01",
       [](TNFSe& n) {
         for (int i = 1; i <= 2; ++i) {
           TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
           p.Parcela = std::to_string(i);
           p.DataVencimento = rtl::EncodeDate(2025, 3 + i, 10);
           p.Valor = 750;
         }
         n.Servico.Valores.CSTPis = cstPis01;
         n.Servico.Valores.AliquotaPis = 0.65;
         n.Servico.Valores.ValorPis = 9.75;
         n.Servico.MunicipioIncidencia = 3304557;
       },
       {{"f1n", "1"}, {"f1d", "10/04/2025"}, {"f2v", "750.00"}, {"f3n", ""}, {"f3v", ""},
        {"sittribpiscofins", "01"}, {"bpis", "0.00"}, {"apis", "0.65"}, {"pis", "9.75"},
        {"bcofins", "0.00"}, {"loc", "3550308"}}},
      {"Simples",
       [](TNFSe& n) {
         n.OptanteSimplesNacional = snSim;
         n.Prestador.Anexo = "III";
         n.Prestador.DataInicioAtividade = rtl::EncodeDate(2019, 5, 2);
         n.Servico.Valores.Aliquota = 2;
       },
       {{"impfederal", ""}, {"iteser1", "01.01"}, {"alqser1", "2.00"}, {"valser1", "1500.00"},
        {"ssusr", "SIM"}, {"ssanexo", "III"}, {"ssdtini", "02/05/2019"}}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFSe n = NotaWebFisco();
    c.preparar(n);
    const std::string xml = t.Rps(n);
    for (const auto& [tag, esperado] : c.campos) EXPECT_EQ(Campo(xml, tag), esperado) << tag;
  }
}

// Faults become alerts with the value written whole; a note without items is still written.
TEST(WebFisco, AlertasSemItensETamanho) {
  TCenarioWebFisco t("https://127.0.0.1:1/ws");
  TNFSe n = NotaWebFisco();
  n.Tomador.Endereco.xMunicipio = "Sao Paulo";
  std::string alertas;
  std::string xml = t.Rps(n, &alertas);
  EXPECT_EQ(Campo(xml, "cid"), "Sao Paulo");
  EXPECT_NE(alertas.find("cid"), std::string::npos) << alertas;
  EXPECT_NE(alertas.find("Tamanho maior que o máximo permitido"), std::string::npos);

  for (TVersaoNFSe versao : {ve100, ve101}) {
    SCOPED_TRACE(VersaoNFSeToStr(versao));
    TCenarioWebFisco v("https://127.0.0.1:1/ws", "WebFisco", versao);
    TNFSe semItens = NotaWebFisco();
    semItens.Servico.ItemServico.Clear();
    xml = v.Rps(semItens, &alertas);
    EXPECT_EQ(Campo(xml, "txt"), "");
    EXPECT_EQ(Campo(xml, "item1"), "");
    EXPECT_NE(alertas.find("/txt("), std::string::npos) << alertas;
    EXPECT_NE(alertas.find("/item1("), std::string::npos) << alertas;
  }
}

// Layout 1.01: its own order and tags, reform and foreign-trade fields only with values.
TEST(WebFisco, Layout101) {
  TCenarioWebFisco t("https://127.0.0.1:1/ws", "WebFisco", ve101);
  TNFSe n = NotaWebFisco();
  n.Tomador.Contato.Telefone = "1133334444";
  n.Servico.comExt.vincPrest = vpDesconhecido;
  n.Servico.comExt.mdic = 2;
  n.Servico.CodigoMunicipio = " ";
  n.Servico.Valores.CSTPis = cstPis01;
  n.Servico.Valores.BaseCalculoPisCofins = 1500;
  const std::string xml = t.Rps(n);
  EXPECT_NE(xml.find("<ctr xsi:type=\"xsd:string\">12</ctr><dataemissao"), std::string::npos)
      << xml;
  EXPECT_EQ(Campo(xml, "fone"), "1133334444");
  EXPECT_EQ(Campo(xml, "fon "), "?");
  EXPECT_EQ(Campo(xml, "cid"), "3550308");
  EXPECT_EQ(Campo(xml, "impfederal"), "5.50");
  EXPECT_EQ(Campo(xml, "issret"), "");
  EXPECT_EQ(Campo(xml, "infobrasopcao"), "");
  EXPECT_EQ(Campo(xml, "ccib"), "");
  EXPECT_EQ(Campo(xml, "infocomextvinculo"), "");
  EXPECT_EQ(Campo(xml, "compartdpsmdic"), "");
  EXPECT_EQ(Campo(xml, "loc"), "0000");
  EXPECT_EQ(Campo(xml, "bpis"), "1500.00");
  EXPECT_EQ(Campo(xml, "bcofins"), "1500.00");
  for (const char* ausente : {"f1n", "item2", "iteser1", "sslimite", "val"})
    EXPECT_EQ(Campo(xml, std::string(ausente) + " "), "?") << ausente;
}

// Written and read back: the fields the reader takes come back as they went.
TEST(WebFisco, RpsLidoDeVolta) {
  for (TVersaoNFSe versao : {ve100, ve101}) {
    SCOPED_TRACE(VersaoNFSeToStr(versao));
    TCenarioWebFisco t("https://127.0.0.1:1/ws", "WebFisco", versao);
    TNFSe n = NotaWebFisco();
    n.Tomador.Contato.Telefone = "1133334444";
    n.Servico.Evento.dtIni = rtl::EncodeDate(2025, 4, 1);
    n.Servico.Valores.CSTPis = cstPis01;
    n.Servico.Valores.tribFed.vBCPIRRF = 1500;
    n.Servico.Valores.AliquotaIr = 1.5;
    const std::string xml = t.Rps(n);
    TNFSe lida;
    TtpXML tipo = txmlNFSe;
    std::string tratado;
    ASSERT_TRUE(t.nfse.Provider()->LerXML(xml, lida, tipo, tratado));
    EXPECT_EQ(tipo, txmlRPS);
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "12");
    EXPECT_EQ(lida.DataEmissao, n.DataEmissao);
    EXPECT_EQ(lida.Tomador.RazaoSocial, n.Tomador.RazaoSocial);
    EXPECT_EQ(lida.Tomador.IdentificacaoTomador.CpfCnpj, "45.997.418/0001-53");
    EXPECT_EQ(lida.Servico.Evento.dtIni, n.Servico.Evento.dtIni);
    EXPECT_EQ(lida.Servico.Valores.CSTPis, cstPis01);
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.tribFed.vBCPIRRF, 1500);
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.AliquotaIr, 1.5);
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorIss, 30);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(lida.Servico.ItemServico.Items(0).Descricao, "Desenvolvimento de sistema");
    EXPECT_DOUBLE_EQ(lida.Servico.ItemServico.Items(0).ValorUnitario, 1500);
    // 1.01 names the phone fone, which the reader does not take, and carries no total.
    EXPECT_EQ(lida.Tomador.Contato.Telefone, versao == ve100 ? "1133334444" : "");
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.ValorServicos, versao == ve100 ? 1500 : 0);
    EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, versao == ve100 ? "SP" : "3550308");
  }
}

// A recorded query answer as an NFS-e.
constexpr const char* kConsulta =
    "<okk>OK</okk><nfenumero>345</nfenumero><nfedata>2025-03-07</nfedata>"
    "<nfehora>14:05:09</nfehora><nfeautenticacao>AB12CD</nfeautenticacao>"
    "<nfestatus>sim</nfestatus><nfenumerorps>12</nfenumerorps>"
    "<nfelink>https://nfe.exemplo/ver.php?n=345&amp;c=AB12CD</nfelink>"
    "<destinatariorsocial>Tomadora &amp; Filhos Ltda</destinatariorsocial>"
    "<nfenumfatura1>1</nfenumfatura1><nfedatfatura1>2025/04/10</nfedatfatura1>"
    "<nfevalfatura1>750.00</nfevalfatura1><nfenumfatura2>2</nfenumfatura2>"
    "<nfenumfatura4>4</nfenumfatura4><nfevalor>0.00</nfevalor>"
    "<nfevaltributavel>150.00</nfevaltributavel><nfevalpis>1.00</nfevalpis>"
    "<nfevalirrf>2.00</nfevalirrf><nfedescricaoservicos>Linha 1;Linha 2</nfedescricaoservicos>";

// The queries: the one-line request with the configured values escaped, the note stored.
TEST(WebFisco, ConsultaPorRpsEPorNumero) {
  TTlsPeer peer([](const TPeerRequest&) { return Rpc("ConsultaNfe", kConsulta); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioWebFisco t(peer.Url("/wsnfe"), "Facundo");
  t.nfse.Provider()->GetConfigGeral().QuebradeLinha = ";";
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);
  t.nfse.NotasFiscais().New().NFSe() = NotaWebFisco();
  t.nfse.ConsultarNFSePorRps("12", "A", "1");
  const TNFSeConsultaNFSeporRpsResponse& r = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(r.Erros.Count(), 0) << r.Erros.Items(0).Codigo << " " << r.Erros.Items(0).Descricao;
  const TPeerRequest q = peer.Requests().at(0);
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kAcaoProducao) + "wsnfeconsultaxml.php/ConsultaNfe");
  EXPECT_NE(q.Body.find("<ConsultaNfe><usuario xsi:type=\"xsd:string\">u&lt;1&amp;</usuario>"
                        "<pass xsi:type=\"xsd:string\">s3nh@</pass>"
                        "<prf xsi:type=\"xsd:string\">46395000000139</prf>"
                        "<usr xsi:type=\"xsd:string\">11222333000181</usr>"
                        "<ctr xsi:type=\"xsd:string\">12</ctr>"
                        "<tipo xsi:type=\"xsd:string\">2</tipo></ConsultaNfe>"),
            std::string::npos)
      << q.Body;
  EXPECT_TRUE(XmlBemFormado(q.Body).ok);
  EXPECT_EQ(r.NumeroNota, "345");
  EXPECT_EQ(r.NumeroRps, "12");
  EXPECT_EQ(r.CodigoVerificacao, "AB12CD");
  EXPECT_EQ(r.DescSituacao, "NFSe Cancelada");
  EXPECT_EQ(r.Link, "https://nfe.exemplo/ver.php?n=345&c=AB12CD");
  EXPECT_EQ(r.Data, rtl::EncodeDateTime(2025, 3, 7, 14, 5, 9, 0));
  ASSERT_EQ(t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "345");
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.Tomador.RazaoSocial, "Tomadora & Filhos Ltda");
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0).DataVencimento, rtl::EncodeDate(2025, 4, 10));
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 150);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorLiquidoNfse, 150);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.RetencoesFederais, 3);
  ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "Linha 1\r\nLinha 2");
  EXPECT_EQ(t.Salvos().find("s3nh@"), std::string::npos);

  // By NFS-e number: the note issued under that number is the one filled.
  t.nfse.ConsultarNFSePorNumero("345");
  const TNFSeConsultaNFSeResponse& p = t.nfse.WebService().ConsultaNFSe;
  ASSERT_EQ(p.Erros.Count(), 0) << p.Erros.Items(0).Codigo << " " << p.Erros.Items(0).Descricao;
  EXPECT_NE(peer.Requests().back().Body.find("<ctr xsi:type=\"xsd:string\">345</ctr>"
                                             "<tipo xsi:type=\"xsd:string\">1</tipo>"),
            std::string::npos);
  EXPECT_EQ(t.nfse.NotasFiscais().Count(), 1);
}

// The answers of the emission and of the cancellation, recorded, with what each must give.
TEST(WebFisco, RespostasGravadas) {
  std::string resposta;
  std::string operacao = "EnvNfe";
  TTlsPeer peer([&](const TPeerRequest&) { return Rpc(operacao, resposta); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioWebFisco t(peer.Url("/wsnfe"));
  t.nfse.Configuracoes().WebServices().SetAmbiente(dfe::taProducao);

  struct TEmissao {
    const char* retorno;
    bool sucesso;
    const char* codigo;
    const char* descricao;
  };
  const TEmissao emissoes[] = {
      {"<okk>OK</okk>", true, "", ""},
      {"<okk>RPS ja informado</okk>", false, "", "RPS ja informado"},
      {"<okk>ok</okk>", false, "", "ok"},
      {"<nada/>", false, "X999", "Resposta sem o elemento okk: o RPS não foi confirmado."},
  };
  for (const TEmissao& e : emissoes) {
    SCOPED_TRACE(e.retorno);
    resposta = e.retorno;
    t.nfse.NotasFiscais().Clear();
    t.nfse.NotasFiscais().New().NFSe() = NotaWebFisco();
    t.nfse.Emitir("1", meUnitario, false);
    const TNFSeEmiteResponse& r = t.nfse.WebService().Emite;
    EXPECT_EQ(r.Sucesso, e.sucesso);
    ASSERT_EQ(r.Erros.Count(), e.sucesso ? 0 : 1);
    if (!e.sucesso) {
      EXPECT_EQ(r.Erros.Items(0).Codigo, e.codigo);
      EXPECT_EQ(r.Erros.Items(0).Descricao, e.descricao);
    }
  }

  operacao = "CancelaNfe";
  struct TCancelamento {
    const char* retorno;
    bool sucesso;
    const char* sim;
    const char* link;
  };
  const TCancelamento cancelamentos[] = {
      {"<okk>https://nfe.exemplo/canc.php?n=345&amp;c=1</okk>", true, "SIM",
       "https://nfe.exemplo/canc.php?n=345&c=1"},
      {"<okk>www.nfe.exemplo/canc</okk>", true, "SIM", "www.nfe.exemplo/canc"},
      {"<okk>HTTPS://nfe.exemplo/canc</okk>", false, "NÃO", ""},
      {"<okk>Nota ja cancelada</okk>", false, "NÃO", ""},
  };
  for (const TCancelamento& c : cancelamentos) {
    SCOPED_TRACE(c.retorno);
    resposta = c.retorno;
    TInfCancelamento inf;
    inf.NumeroNFSe = "345";
    inf.NumeroRps = 12;
    inf.MotCancelamento = "Erro <no> valor & na data";
    t.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = t.nfse.WebService().CancelaNFSe;
    EXPECT_EQ(r.Sucesso, c.sucesso);
    EXPECT_EQ(r.RetCancelamento.Sucesso, c.sim);
    EXPECT_EQ(r.RetCancelamento.Link, c.link);
    ASSERT_EQ(r.Erros.Count(), c.sucesso ? 0 : 1);
    if (!c.sucesso) {
      EXPECT_EQ(r.Erros.Items(0).Codigo, "");
      EXPECT_EQ(r.Erros.Items(0).Descricao, r.RetCancelamento.MsgCanc);
    }
  }
  const TPeerRequest q = peer.Requests().back();
  EXPECT_EQ(q.Header("SOAPAction"), std::string(kAcaoProducao) + "wsnfecancela.php/CancelaNfe");
  EXPECT_NE(q.Body.find("<ctr xsi:type=\"xsd:string\">12</ctr><tipo xsi:type=\"xsd:string\">2"
                        "</tipo><obs xsi:type=\"xsd:string\">Erro &lt;no&gt; valor &amp; na data"
                        "</obs></CancelaNfe>"),
            std::string::npos)
      << q.Body;
  EXPECT_TRUE(XmlBemFormado(q.Body).ok);
}

// The input checks of the queries and the cancellation, in order; nothing is sent.
TEST(WebFisco, ConferenciasAntesDeEnviar) {
  TTlsPeer peer([](const TPeerRequest&) { return Rpc("CancelaNfe", "<okk>x</okk>"); },
                qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  TCenarioWebFisco t(peer.Url("/wsnfe"));
  struct TCaso {
    const char* nome;
    void (*preparar)(TConfiguracoesNFSe&, TInfCancelamento&);
    const char* codigo;
    const char* texto;
  };
  const TCaso casos[] = {
      {"sem números", [](TConfiguracoesNFSe&, TInfCancelamento& c) { c.NumeroNFSe = ""; }, "X134",
       "Número da NFSe ou RPS não informado."},
      {"sem motivo", [](TConfiguracoesNFSe&, TInfCancelamento& c) { c.MotCancelamento = ""; },
       "X110", "Motivo do Cancelamento não informado."},
      {"sem usuário",
       [](TConfiguracoesNFSe& g, TInfCancelamento&) { g.Geral().Emitente().WSUser = ""; }, "X119",
       "Emitente.WSUser não informado."},
      {"sem CNPJ da prefeitura",
       [](TConfiguracoesNFSe& g, TInfCancelamento&) { g.Geral().SetCNPJPrefeitura(""); }, "X133",
       "Geral.CNPJPrefeitura não informado."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TCenarioWebFisco u(peer.Url("/wsnfe"));
    TInfCancelamento inf;
    inf.NumeroNFSe = "345";
    inf.MotCancelamento = "Erro";
    c.preparar(u.nfse.Configuracoes(), inf);
    u.nfse.CancelarNFSe(inf);
    const TNFSeCancelaNFSeResponse& r = u.nfse.WebService().CancelaNFSe;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros.Items(0).Codigo, c.codigo);
    EXPECT_EQ(r.Erros.Items(0).Descricao, c.texto);
  }
  t.nfse.ConsultarNFSePorRps("", "", "");
  const TNFSeConsultaNFSeporRpsResponse& rps = t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_EQ(rps.Erros.Count(), 1);
  EXPECT_EQ(rps.Erros.Items(0).Codigo, "X102");
  EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
}  // namespace nfse::teste

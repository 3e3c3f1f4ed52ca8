// Prescon on the local peer (client certificate asked for): the token, the next number, the
// emission of notes as escaped JSON inside RPC operations, the cancellation and the GET of the
// NFS-e document, each request as its reviewed golden; the answers' bare texts read as data or
// as the vendor's coded errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/prescon_proprio.h"
#include "fiscal/nfse/providers/tests/rest_proprio_teste.h"
#include "platform/rtl/datetime.h"

namespace nfse::teste {
namespace {

constexpr const char* kTokenPrescon = "0123456789abcdef0123456789abcdef";
constexpr const char* kTokenMarcado = "tok&<en>";

struct TCenarioPrescon : TCenarioSoap {
  TCenarioPrescon()
      : TCenarioSoap("Prescon", "1.00", "", "EmailSuporte:suporte@prescon.invalid") {
    TEmitenteConfNFSe& e = t.nfse.Configuracoes().Geral().Emitente();
    e.InscMun = "123456";
    e.WSChaveAutoriz = kTokenMarcado;
  }
  TNFSeWebserviceResponse& Emitir() {
    t.nfse.Emitir("1", meAutomatico, false);
    return t.nfse.WebService().Emite;
  }
};

// The vendor's RPC answer: an operation response holding one "retorno" text.
std::string RespostaPrescon(const std::string& operacao, const std::string& retorno) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SOAP-ENV:Envelope "
         "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\" "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><ns1:" +
         operacao + "Response xmlns:ns1=\"urn:prescon\"><retorno xsi:type=\"xsd:string\">" +
         EscaparValorXml(retorno) + "</retorno></ns1:" + operacao +
         "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

TNFSe NotaPrescon(const std::string& numero) {
  TNFSe n = NotaRps();
  n.Numero = numero;
  n.Servico.Discriminacao = "Manutenção <compressor> & peças";
  n.Tomador.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  n.Tomador.Endereco.TipoLogradouro = "Av.";
  n.Tomador.Endereco.xMunicipio = "São Paulo";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310100";
  n.Prestador.Endereco.CodigoMunicipio = "3550308";
  return n;
}

std::string JsonDaNotaPrescon(TCenarioPrescon& c, const TNFSe& nota) {
  TNFSe n = nota;
  std::string xml, alertas;
  c.t.nfse.Provider()->GerarXml(n, xml, alertas);
  return xml;
}

TEST(Prescon, CriadoPelaLinhaDoMunicipio) {
  TCenarioPrescon c;
  ASSERT_NE(c.t.nfse.Provider(), nullptr);
  EXPECT_EQ(typeid(*c.t.nfse.Provider()), typeid(TRUViNFSeProviderPrescon));
}

// The 46 keys in the layout's order, judged by jq; every key present even for an empty note.
TEST(Prescon, JsonDaNotaTemAs46ChavesNaOrdem) {
  TCenarioPrescon c;
  const char* kChaves =
      "[\"im\",\"NumeroNota\",\"DataEmissao\",\"NomeTomador\",\"tipoDocTomador\","
      "\"documentoTomador\",\"InscricaoEstadualTomador\",\"logradouroTomador\",\"numeroTomador\","
      "\"complementoTomador\",\"bairroTomador\",\"cidadeTomador\",\"ufTomador\",\"PAISTomador\","
      "\"emailTomador\",\"logradouroServico\",\"CEPTomador\",\"numeroServico\","
      "\"complementoServico\",\"bairroServico\",\"cidadeServico\",\"ufServico\",\"issRetido\","
      "\"devidoNoLocal\",\"observacao\",\"INSS\",\"IRPJ\",\"CSLL\",\"COFINS\",\"PISPASEP\","
      "\"CEPServico\",\"PAISServico\",\"descricao\",\"atividade\",\"valor\",\"aliquota\","
      "\"deducaoMaterial\",\"descontoCondicional\",\"descontoIncondicional\",\"valorDeducao\","
      "\"baseCalculo\",\"valorIss\",\"valorTotalNota\",\"tipoEnquadramento\",\"tipoIss\","
      "\"hashMd5\"]";
  for (const TNFSe& n : {NotaPrescon("7"), TNFSe{}}) {
    const std::string json = JsonDaNotaPrescon(c, n);
    ASSERT_GE(json.size(), 2u);
    EXPECT_EQ(json.substr(json.size() - 2), "\r\n");
    const std::string compacto = json.substr(0, json.size() - 2);
    EXPECT_EQ(compacto.find_first_of("\r\n"), std::string::npos);
    const TResultado k = JqFiltro(compacto, "length == 1 and (.[0] | keys_unsorted) == " +
                                          std::string(kChaves) + " and .[0].hashMd5 == \"\"");
    EXPECT_TRUE(k.ok) << compacto << "\n" << k.saida;
    EXPECT_EQ(JqFiltro(compacto, ".[0] | [.INSS, .valor] | map(type) == [\"number\",\"number\"]").ok,
              true);
  }
  const TResultado v =
      JqFiltro(JsonDaNotaPrescon(c, NotaPrescon("7")),
         ".[0] | [.NumeroNota, .DataEmissao, .atividade, .valor, .aliquota, .tipoDocTomador, "
         ".logradouroTomador, .descricao, .tipoIss] == [\"7\", \"2024-03-14\", \"1401\", 1000, "
         "5, \"J\", \"Av. Avenida Paulista\", \"Manutenção <compressor> & peças\", \"F\"]");
  EXPECT_TRUE(v.ok) << v.saida;
}

TEST(Prescon, RegrasDosCamposDerivados) {
  struct Caso {
    const char* nome;
    void (*ajuste)(TNFSe&);
    const char* filtro;
  };
  const Caso casos[] = {
      {"simples e MEI", [](TNFSe& n) { n.OptanteSimplesNacional = snSim; n.OptanteMEISimei = snSim; },
       ".tipoEnquadramento == \"N\""},
      {"só MEI", [](TNFSe& n) { n.OptanteMEISimei = snSim; }, ".tipoEnquadramento == \"E\""},
      {"nenhum", [](TNFSe&) {}, ".tipoEnquadramento == \"\" and .issRetido == \"0\" and "
                                 ".devidoNoLocal == \"0\""},
      {"retido pelo tomador de fora",
       [](TNFSe& n) {
         n.Servico.Valores.IssRetido = stRetencao;
         n.Servico.ResponsavelRetencao = rtTomador;
         n.Tomador.Endereco.CodigoMunicipio = "3106200";
       },
       ".issRetido == \"1\" and .devidoNoLocal == \"0\""},
      {"retido pelo tomador do município",
       [](TNFSe& n) {
         n.Servico.Valores.IssRetido = stRetencao;
         n.Servico.ResponsavelRetencao = rtTomador;
       },
       ".issRetido == \"1\" and .devidoNoLocal == \"1\""},
      {"dedução de materiais, a primeira",
       [](TNFSe& n) {
         n.DeducaoMateriais = snSim;
         n.Servico.Deducao.New().TipoDeducao = tdSubEmpreitada;
         n.Servico.Deducao.Items(0).ValorDeduzir = 1;
         for (const double v : {30.5, 40.0}) {
           TDeducaoCollectionItem& d = n.Servico.Deducao.New();
           d.TipoDeducao = tdMateriais;
           d.ValorDeduzir = v;
         }
       },
       ".deducaoMaterial == 30.5"},
      {"dedução de materiais desligada",
       [](TNFSe& n) {
         n.DeducaoMateriais = snNao;
         TDeducaoCollectionItem& d = n.Servico.Deducao.New();
         d.TipoDeducao = tdMateriais;
         d.ValorDeduzir = 30.5;
       },
       ".deducaoMaterial == 0"},
      {"fixo mensal e pessoa física",
       [](TNFSe& n) {
         n.FrmRec = frmFixoMensal;
         n.Tomador.IdentificacaoTomador.Tipo = tpPF;
       },
       ".tipoIss == \"M\" and .tipoDocTomador == \"F\""},
      {"estrangeiro", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.Tipo = tpPJforaPais; },
       ".tipoDocTomador == \"E\""},
  };
  TCenarioPrescon c;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TNFSe n = NotaPrescon("7");
    k.ajuste(n);
    const TResultado r = JqFiltro(JsonDaNotaPrescon(c, n), ".[0] | " + std::string(k.filtro));
    EXPECT_TRUE(r.ok) << r.saida;
  }
}

// Two notes: the two arrays, each followed by "&#10;", escaped as the text of strJsonInvoice;
// the answer's number and authentication code filled in.
TEST(Prescon, EmissaoDeDuasNotas) {
  TCenarioPrescon c;
  c.t.nfse.Configuracoes().Geral().SetSalvar(true);
  c.t.nfse.Configuracoes().WebServices().SetSalvar(true);
  c.t.nfse.NotasFiscais().New().NFSe() = NotaPrescon("7");
  c.t.nfse.NotasFiscais().New().NFSe() = NotaPrescon("8");
  c.peer.Responder(RespostaPrescon(
      "setInvoice", "Sucesso. Nota: 7 gravada, cod.Autenticação: AB12CD34 em 14/03/2024"));
  TNFSeWebserviceResponse& r = c.Emitir();
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.NumeroNota, "7");
  EXPECT_EQ(c.t.nfse.WebService().Emite.CodigoVerificacao, "AB12CD34");

  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "POST");
  EXPECT_TRUE(q.Header("SOAPAction").empty());
  EXPECT_TRUE(XmlBemFormado(q.Body).ok) << q.Body;
  const std::string texto = XPath(q.Body, "string(//strJsonInvoice)");
  const size_t quebra = texto.find('\n');
  ASSERT_NE(quebra, std::string::npos) << texto;
  EXPECT_TRUE(JqFiltro(texto.substr(0, quebra), ".[0].NumeroNota == \"7\"").ok) << texto;
  EXPECT_TRUE(JqFiltro(texto.substr(quebra + 1), ".[0].NumeroNota == \"8\" and .[0].descricao == "
                                           "\"Manutenção <compressor> & peças\"").ok)
      << texto;
  EXPECT_EQ(XPath(q.Body, "string(//strToken)"), kTokenMarcado);
  EXPECT_NE(q.Body.find("}]&#10;[{"), std::string::npos);
  ConferirFixture("prescon-setinvoice.xml", PedidoHttp(q, {"Content-Type", "SOAPAction"}),
                  kGoldensProvedores);

  // The saved request keeps neither the token nor the password.
  std::string salvos;
  for (const auto& e : std::filesystem::recursive_directory_iterator(c.t.pasta.Path()))
    if (e.is_regular_file() && e.path().filename().string().find("-env-") != std::string::npos)
      salvos += qvtest::ReadFile(e.path().string());
  EXPECT_NE(salvos.find("setInvoice"), std::string::npos) << "no saved request read";
  EXPECT_EQ(salvos.find("tok&amp;"), std::string::npos);
  EXPECT_EQ(salvos.find(kTokenMarcado), std::string::npos);
}

// A batch whose second note has no usable number sends nothing; nor does one without token.
TEST(Prescon, RecusasAntesDoEnvio) {
  for (const char* numero : {"", "0", "12A"}) {
    SCOPED_TRACE(numero);
    TCenarioPrescon c;
    c.t.nfse.NotasFiscais().New().NFSe() = NotaPrescon("7");
    c.t.nfse.NotasFiscais().New().NFSe() = NotaPrescon(numero);
    TNFSeWebserviceResponse& r = c.Emitir();
    ASSERT_EQ(r.Erros.Count(), 1) << ErrosDe(r);
    EXPECT_EQ(r.Erros.Items(0).Codigo, "X999");
    EXPECT_EQ(r.Erros.Items(0).Descricao,
              "Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o "
              "próximo número do provedor.");
    EXPECT_TRUE(c.peer.Pedidos().empty());
  }
  TCenarioPrescon c;
  c.t.nfse.Configuracoes().Geral().Emitente().WSChaveAutoriz = "";
  c.t.nfse.NotasFiscais().New().NFSe() = NotaPrescon("7");
  TNFSeWebserviceResponse& r = c.Emitir();
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X125");
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

TEST(Prescon, TokenDe32CaracteresSemBrancos) {
  struct Caso {
    std::string retorno;
    bool sucesso;
  };
  const Caso casos[] = {{kTokenPrescon, true},
                        {"0123456789abcdef 123456789abcdef", false},
                        {"L001", false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.retorno);
    TCenarioPrescon c;
    c.t.nfse.Configuracoes().Geral().Emitente().WSSenha = "se<nh>a";
    c.peer.Responder(RespostaPrescon("getToken", k.retorno));
    c.t.nfse.GerarToken();
    const TNFSeGerarTokenResponse& r = c.t.nfse.WebService().GerarToken;
    EXPECT_EQ(r.Sucesso, k.sucesso) << ErrosDe(r);
    if (k.sucesso) {
      EXPECT_EQ(r.Token, k.retorno);
    } else {
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros.Items(0).Codigo, k.retorno);
    }
    const qvtest::TPeerRequest q = c.peer.Ultimo();
    EXPECT_EQ(XPath(q.Body, "string(//strSenha)"), "se<nh>a");
    if (k.sucesso)
      ConferirFixture("prescon-gettoken.xml", PedidoHttp(q, {"Content-Type", "SOAPAction"}),
                      kGoldensProvedores);
  }
  TCenarioPrescon c;
  c.t.nfse.Configuracoes().Geral().Emitente().WSSenha = "";
  c.t.nfse.GerarToken();
  ASSERT_EQ(c.t.nfse.WebService().GerarToken.Erros.Count(), 1);
  EXPECT_EQ(c.t.nfse.WebService().GerarToken.Erros.Items(0).Codigo, "X120");
  EXPECT_TRUE(c.peer.Pedidos().empty());
}

TEST(Prescon, ProximoNumeroPelaConsultaPorFaixa) {
  struct Caso {
    const char* retorno;
    bool sucesso;
  };
  for (const Caso& k : {Caso{"42", true}, Caso{"0", false}}) {
    SCOPED_TRACE(k.retorno);
    TCenarioPrescon c;
    c.peer.Responder(RespostaPrescon("getNextInvoice", k.retorno));
    c.t.nfse.ConsultarNFSePorFaixa("1", "10");
    const TNFSeConsultaNFSeResponse& r = c.t.nfse.WebService().ConsultaNFSe;
    EXPECT_EQ(r.Sucesso, k.sucesso) << ErrosDe(r);
    if (k.sucesso) {
      EXPECT_EQ(r.NumeroNota, "42");
      ConferirFixture("prescon-getnextinvoice.xml",
                      PedidoHttp(c.peer.Ultimo(), {"Content-Type", "SOAPAction"}),
                      kGoldensProvedores);
    } else {
      ASSERT_EQ(r.Erros.Count(), 1);
      EXPECT_EQ(r.Erros.Items(0).Codigo, "0");
    }
  }
}

TEST(Prescon, Cancelamento) {
  TCenarioPrescon c;
  c.peer.Responder(RespostaPrescon("setCancelNfeOnly", "Notas canceladas com sucesso"));
  TInfCancelamento inf;
  inf.NumeroNFSe = "7";
  inf.MotCancelamento = "Erro de digitação";
  inf.CodCancelamento = "1";
  c.t.nfse.CancelarNFSe(inf);
  const TNFSeCancelaNFSeResponse& r = c.t.nfse.WebService().CancelaNFSe;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  EXPECT_EQ(r.RetCancelamento.MsgCanc, "Notas canceladas com sucesso");
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  const TResultado j =
      JqFiltro(XPath(q.Body, "string(//strJsonCancelInvoice)"),
         ". == [{\"im\":\"123456\",\"numeroNota\":\"7\",\"motivoCancelamento\":\"Erro de digitacao\"}]");
  EXPECT_TRUE(j.ok) << q.Body << j.saida;
  ConferirFixture("prescon-setcancelnfeonly.xml", PedidoHttp(q, {"Content-Type", "SOAPAction"}),
                  kGoldensProvedores);

  // A refusal with its code; the missing answer element is X209.
  c.peer.Responder(RespostaPrescon("setCancelNfeOnly", "S002-numero"));
  c.t.nfse.CancelarNFSe(inf);
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "S002-numero");
  EXPECT_EQ(r.Erros.Items(0).Descricao, "Campo NumeroNota não encontrado no arquivo JSON");
  c.peer.Responder(RespostaPrescon("outra", "x"));
  c.t.nfse.CancelarNFSe(inf);
  ASSERT_GE(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(r.Erros.Count() - 1).Codigo, "X209");
}

// The NFS-e document by a GET whose code is one query value; read back into the note.
TEST(Prescon, ConsultaPorRpsBuscaODocumento) {
  TCenarioPrescon c;
  c.peer.Responder(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfe><NfeCabecalho><numeroNota>7</numeroNota>"
      "<dataEmissao>14/03/2024</dataEmissao><codigoAutenticacao>AB12</codigoAutenticacao>"
      "<notacancelada>1</notacancelada></NfeCabecalho><DadosPrestador><razaoSocial>Prestadora"
      "</razaoSocial><documento>11222333000181</documento><im>123456</im><endereco>Rua A"
      "</endereco><logradouro>Rua da Obra</logradouro><cidade>Campinas</cidade></DadosPrestador>"
      "<DadosTomador><razaoSocial>Cliente</razaoSocial><documento>34028316000103</documento>"
      "</DadosTomador><DetalhesServico><codigo>1401</codigo><descricao>Linha 1;Linha 2"
      "</descricao><valorServico>150.00</valorServico><aliquota>2.5%</aliquota><inss>1.00</inss>"
      "<pispasep>0.65</pispasep><issretido>0</issretido></DetalhesServico><Totais>"
      "<valorIss>3.75</valorIss><valorLiquidoNota>148.35</valorLiquidoNota><deducaoMaterial>"
      "10.00</deducaoMaterial></Totais></nfe>");
  c.t.nfse.NotasFiscais().New().NFSe() = NotaPrescon("7");
  c.t.nfse.NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero = "7";
  c.t.nfse.ConsultarNFSePorRps("7", "A", "1", "AB 12/&x");
  const TNFSeConsultaNFSeporRpsResponse& r = c.t.nfse.WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(r.Sucesso) << ErrosDe(r);
  const qvtest::TPeerRequest q = c.peer.Ultimo();
  EXPECT_EQ(q.Method, "GET");
  EXPECT_EQ(q.Target, "/ws?codigo=AB%2012%2F%26x&nome=xml");
  EXPECT_TRUE(q.Body.empty());
  ConferirFixture("prescon-nfserps.xml", PedidoHttp(q, {}), kGoldensProvedores);
  ASSERT_EQ(c.t.nfse.NotasFiscais().Count(), 1);
  const TNFSe& n = c.t.nfse.NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.Numero, "7");
  EXPECT_EQ(n.CodigoVerificacao, "AB12");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 14));
  EXPECT_EQ(n.SituacaoNfse, snCancelado);
  EXPECT_EQ(n.ConstrucaoCivil.Endereco.Endereco, "Rua da Obra");
  EXPECT_EQ(n.Servico.Discriminacao, "Linha 1\r\nLinha 2");
  EXPECT_DOUBLE_EQ(n.Servico.Valores.ValorServicos, 150);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2.5);
  EXPECT_NEAR(n.Servico.Valores.RetencoesFederais, 1.65, 1e-9);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  ASSERT_EQ(n.Servico.Deducao.Count(), 1);
  EXPECT_DOUBLE_EQ(n.Servico.Deducao.Items(0).ValorDeduzir, 10);

  c.t.nfse.ConsultarNFSePorRps("7", "A", "1", "");
  ASSERT_EQ(r.Erros.Count(), 1);
  EXPECT_EQ(r.Erros.Items(0).Codigo, "X117");
}

TEST(Prescon, DescricaoDosCodigos) {
  struct Caso {
    const char* codigo;
    std::string descricao;
  };
  const Caso casos[] = {
      {"S001", "Campo im não encontrado no arquivo JSON"},
      {"S001-qualquer coisa", "Campo im não encontrado no arquivo JSON"},
      {"S033", "Campo descrição não encontrado no arquivo JSON"},
      {"S024", ""},
      {"NF15",
       "Erro na sequência das Notas Fiscais onde 15 é o número da NF. Verificar com o "
       "responsável pela geração do  arquivo JSON se a numeração das notas fiscais estão de "
       "forma sequencial."},
      {"NF",
       "Erro na sequência das Notas Fiscais onde  é o número da NF. Verificar com o "
       "responsável pela geração do  arquivo JSON se a numeração das notas fiscais estão de "
       "forma sequencial."},
      {"DT3-x",
       "Erro na sequência das Data onde 3 é o número da NF. Verificar com o responsável pela "
       "geração do arquivo JSON se data de emissão está de forma sequencial."},
      {"erro",
       "Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor."},
      {"L002",
       "Erro interno. Entrar em contato com o suporte da Prescon Informaática."
       "(suporte@prescon.invalid)"},
      {"s001", ""},
      {"XYZ", ""},
  };
  TCenarioPrescon c;
  auto& p = dynamic_cast<TRUViNFSeProviderPrescon&>(*c.t.nfse.Provider());
  for (const Caso& k : casos) EXPECT_EQ(p.DescricaoCodigoRetorno(k.codigo), k.descricao) << k.codigo;
}

}  // namespace
}  // namespace nfse::teste
